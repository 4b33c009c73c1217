// The map view: pictures read from their tiles, the grid they give, scroll clamps,
// markers drawn and erased, centring, and pictures of the map and strategic views.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/Equip.h"
#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Map.h"
#include "data/Scenario.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/InterfaceShapes.h"
#include "engine/Mapobj.h"
#include "engine/Mapview.h"
#include "engine/ScreenState.h"
#include "engine/Shape.h"
#include "engine/ShapeWriter.h"
#include "platform/Kernel.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Phase.h"
#include "rules/Unit.h"
#include "support/ScreenPng.h"
#include "support/TestSupport.h"
#include "support/World.h"

namespace {

// Checks that map pictures load from tile files, get their hex grid and are drawn, scrolled and
// marked correctly. The fixture below owns three surfaces and lends them to the engine through
// global pointers and views, so tests read engine results straight from those surfaces and the
// scroll and view globals. A derived fixture adds the data set's archive, flag shapes and a real
// map picture for the marker and strategic view tests. LoadMapPicture comes before drawing or
// erasing, since it fills both the map and its marker-free backup. Globals outlive a test, so what
// is lent or changed must be taken back or set afresh.
class MapView : public ::testing::Test {
  protected:
    Surface map, backup, back;
    void SetUp() override
    {
        ResetWorld();
        map.Allocate(1920, 1920);
        backup.Allocate(1920, 1920);
        back.Allocate(800, 600);
        gMapSurface = &map;
        gMapBackupSurface = &backup;
        gBackSurface = &back;
        // View bounds are inclusive, so a surface 1920 wide ends at 1919.
        gMapView = {0, 0, 1919, 1919, &map};
        gBackView = {0, 0, 799, 599, &back};
        // -1 names no picture, so a number left by an earlier test cannot match the picture a test
        // is about to load.
        gMapPictureIndex = -1;
        gGameMode = 0;
        gScrollX = gScrollY = 0;
        SetMapViewport(0, 0, 799, 599, 0);
    }
    void TearDown() override
    {
        // The surfaces are this test's own: no view may keep drawing into them.
        gMapSurface = gMapBackupSurface = gBackSurface = nullptr;
        // The views point into this fixture's surfaces, which go with it; the viewport
        // goes back to the main screen's.
        gMapView = gBackView = SurfaceView{};
        SetMapViewport(0, 22, 799, 571, 0);
        // SetMapViewport fills this view too, so it is cleared after that call; the other order
        // would leave it set.
        gMapViewportView = SurfaceView{};
        gScrollX = gScrollY = 0;
        KernelSetFolders("", "");
    }
};

// One colour fills the whole tile, so a single pixel read from the map tells which tile landed
// there.
ShapeWriterImage Tile(int width, int height, uint16_t pixel)
{
    ShapeWriterImage t;
    t.width = width;
    t.height = height;
    t.pixels.assign(size_t(width) * size_t(height), pixel);
    return t;
}

TEST_F(MapView, TilesAreReadRowByRowAndSizeThePicture)
{
    TestFolders folders;
    // Picture 3 of 2 × 2 tiles, each of its own colour; tile (2, 0) is missing, so row
    // 0 ends after two tiles.
    const uint16_t colours[2][2] = {{0x1111, 0x2222}, {0x3333, 0x4444}};
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 2; ++r) {
            // The file name holds the picture in two digits, then the column, then the row: c = 1,
            // r = 0 gives map0310.s16 in colour 0x3333, which must appear at x 640..1279, y
            // 0..479.
            const ShapeWriterImage t = Tile(640, 480, colours[c][r]);
            folders.program.write("map/map03" + std::to_string(c) + std::to_string(r) + ".s16",
                                  BuildShapeFile({&t, 1}));
        }
    const ShapeWriterImage big = Tile(640, 480, 0x5555);
    folders.program.write("map/map1200.s16", BuildShapeFile({&big, 1}));
    ASSERT_TRUE(InitDataPaths());

    ASSERT_EQ(LoadMapPicture(3), 1) << gLastLoadError;
    EXPECT_EQ(gMapPictureIndex, 3);
    EXPECT_EQ(gMapPixelWidth, 1320) << "1280 wide, narrow: 40 more";
    EXPECT_EQ(gMapPixelHeight, 960);
    EXPECT_EQ(map.row(100)[100], 0x1111);
    EXPECT_EQ(map.row(100)[700], 0x3333); // column 1, row 0
    EXPECT_EQ(map.row(500)[100], 0x2222); // column 0, row 1
    EXPECT_EQ(map.row(959)[1279], 0x4444);
    EXPECT_EQ(map.row(100)[1300], 0) << "past the picture stays black";
    EXPECT_EQ(backup.pixels, map.pixels) << "no markers: the backup is the bare picture";
    // PixelToHex(1279, 959): column 29 (centre x 1290, nearer than 1245), row 19 (odd
    // column: centre y 975); one more each way.
    EXPECT_EQ(gMapColumns, 30);
    EXPECT_EQ(gMapRows, 20);

    // The same picture again: put back, padded once only.
    map.row(5)[5] = 0x7777;
    ASSERT_EQ(LoadMapPicture(3), 1);
    EXPECT_EQ(gMapPixelWidth, 1320);
    EXPECT_EQ(map.row(5)[5], 0x1111);

    // Two-digit pictures take no leading 0.
    ASSERT_EQ(LoadMapPicture(12), 1);
    EXPECT_EQ(map.row(0)[0], 0x5555);
    EXPECT_EQ(gMapPixelWidth, 680);

    // No tile (0, 0): refused, the picture on screen stays.
    EXPECT_EQ(LoadMapPicture(7), 0);
    EXPECT_EQ(LoadMapPicture(-1), 0);
    EXPECT_EQ(gMapPictureIndex, 12);
    EXPECT_EQ(map.row(0)[0], 0x5555);
}

// Compares the grid worked out from each picture's pixel size with the columns and rows stored in
// the map file that names the picture.
TEST_F(MapView, EveryMapOfTheDataSetLoadsWithItsOwnGrid)
{
    KernelSetFolders(DatasetDir(), DatasetDir());
    ASSERT_TRUE(InitDataPaths());
    int maps = 0;
    for (const auto& entry : std::filesystem::directory_iterator(DatasetDir() + "scenario")) {
        if (entry.path().extension() != ".map") continue;
        ++maps;
        const std::string name = entry.path().stem().string();
        auto record = std::make_unique<MapRecord>();
        ASSERT_EQ(ReadMapFile(name.c_str(), true, *record), 1) << gLastLoadError;
        // Cleared for each map, so the grid compared below must come from this load and not from
        // the map before it.
        gMapPictureIndex = -1;
        gMapColumns = gMapRows = 0;
        ASSERT_EQ(LoadMapPicture(record->mapPicture), 1) << name;
        EXPECT_EQ(gMapColumns, record->columns) << name;
        EXPECT_EQ(gMapRows, record->rows) << name;
        // Takes the narrow-picture allowance off again: 1320 gives back 1280, while a full 1920
        // has had nothing added and stays.
        const int width = gMapPixelWidth - (gMapPixelWidth < 1880 + 40 ? 40 : 0);
        EXPECT_GT(width, 0) << name;
        EXPECT_LE(width, 1920);
        EXPECT_LE(gMapPixelHeight, 1920);
    }
    // Guards against passing without having checked anything, as a folder with no .map files would
    // skip the loop body entirely.
    EXPECT_GE(maps, 4);
}

// The largest scroll is picture size less view size less 1. For the first case the view is 620 ×
// 550, so 1920 - 620 - 1 = 1299 and 1440 - 550 - 1 = 889. When the picture is smaller than the
// view that limit is negative, and the scroll becomes 0.
TEST_F(MapView, ScrollStaysInsideThePicture)
{
    struct Case {
        int left, top, right, bottom; // viewport
        int width, height;            // picture, allowance included
        int scrollX, scrollY, wantX, wantY;
    } cases[] = {
        {0, 21, 619, 570, 1920, 1440, 5000, 5000, 1299, 889},
        {0, 21, 619, 570, 1920, 1440, -30, -1, 0, 0},
        {0, 21, 619, 570, 1920, 1440, 700, 400, 700, 400},
        // One tile (680 wide after its allowance) under an 800 × 550 view: from 0.
        {0, 21, 799, 570, 680, 480, 300, 200, 0, 0},
    };
    for (const Case& c : cases) {
        gMapPixelWidth = int16_t(c.width);
        gMapPixelHeight = int16_t(c.height);
        SetMapViewport(c.left, c.top, c.right, c.bottom, 0);
        gScrollX = int16_t(c.scrollX);
        gScrollY = int16_t(c.scrollY);
        ClampScrollPosition();
        EXPECT_EQ(gScrollX, c.wantX) << c.scrollX;
        EXPECT_EQ(gScrollY, c.wantY) << c.scrollY;
    }
    // Left and right given in the wrong order are swapped. The two calls after it reach outside
    // the 800 × 600 screen, one at right 800 and one at left -1, and must leave the viewport as it
    // was.
    SetMapViewport(799, 0, 0, 599, 0);
    EXPECT_EQ(gViewLeft, 0);
    EXPECT_EQ(gViewRight, 799);
    EXPECT_EQ(gMapViewportView.right, 799);
    SetMapViewport(0, 0, 800, 599, 0);
    SetMapViewport(-1, 0, 10, 10, 0);
    EXPECT_EQ(gViewRight, 799);
    EXPECT_EQ(gViewLeft, 0);
}

TEST_F(MapView, CentringOnHexesAndObjects)
{
    gMapPixelWidth = 1920;
    gMapPixelHeight = 1440;
    SetMapViewport(0, 21, 619, 570, 0); // 620 × 550
    // Hex (10, 10): centre (435, 500); 435 - 310, 500 - 275.
    CenterViewOnHex(10, 10);
    EXPECT_EQ(gScrollX, 125);
    EXPECT_EQ(gScrollY, 225);
    // Hex (1, 0), centre (30, 25): clamped to the corner.
    CenterViewOnHex(1, 0);
    EXPECT_EQ(gScrollX, 0);
    EXPECT_EQ(gScrollY, 0);

    MapObject& o = gMapObjects[5];
    o = MapObject{};
    o.x = 300;
    o.y = 200;
    o.hotX = 20;
    o.hotY = 10;
    o.width = 40;
    o.height = 20; // box 280..320 × 190..210, centre (300, 200)
    EXPECT_FALSE(ScrollToObject(5, false)) << "in view by the margins";
    // The result tells that the view was centred, not that it moved: the scroll was 0, 0 before
    // and is clamped to 0, 0 again.
    EXPECT_TRUE(ScrollToObject(5, true)) << "forced: centred all the same";
    EXPECT_EQ(gScrollX, 0); // 300 - 310, clamped
    EXPECT_EQ(gScrollY, 0);
    o.x = 1000;
    o.y = 900; // box 980..1020 × 890..910
    EXPECT_TRUE(ScrollToObject(5, false));
    EXPECT_EQ(gScrollX, 1000 - 310);
    EXPECT_EQ(gScrollY, 900 - 275);
    // Bit 0x80 makes the object refused even when forced, and so does an index just outside the
    // table at either end.
    o.flags = 0x80;
    EXPECT_FALSE(ScrollToObject(5, true));
    EXPECT_FALSE(ScrollToObject(-1, true));
    EXPECT_FALSE(ScrollToObject(MAX_MAP_OBJECTS, true));

    // A pair: centres (300, 200) and (1500, 1200), midpoint (900, 700).
    MapObject& a = gMapObjects[6];
    MapObject& b = gMapObjects[7];
    // Blank objects have no size and no hot spot offset, so their centre is simply x, y.
    a = MapObject{};
    b = MapObject{};
    a.x = 300;
    a.y = 200;
    b.x = 1500;
    b.y = 1200;
    gScrollX = gScrollY = 0;
    // One of the two in view is enough to leave the scroll alone, although b lies far outside.
    EXPECT_FALSE(ScrollToShowPair(6, 7)) << "a spans into the view";
    a.x = 1000;
    a.y = 900; // both right of the view's right margin; midpoint (1250, 1050)
    EXPECT_TRUE(ScrollToShowPair(6, 7));
    EXPECT_EQ(gScrollX, 1250 - 310);
    EXPECT_EQ(gScrollY, 1050 - 275);
    // These are references into gMapObjects, so this blanks the shared slots 5, 6 and 7 for later
    // tests.
    o = a = b = MapObject{};
}

class MapMarkers : public MapView {
  protected:
    void SetUp() override
    {
        // The override replaces the base version, so it is called by hand, and first: the surfaces
        // and views must stand before a test loads a picture.
        MapView::SetUp();
        KernelSetFolders(DatasetDir(), DatasetDir());
        ASSERT_TRUE(InitDataPaths());
        const std::string archive = GamePath(DatasetDir() + "corvex.dat");
        ASSERT_EQ(InitFastFile(archive.c_str(), 10), 1) << gLastLoadError;
        ASSERT_TRUE(LoadShapeFile("flags1.s16", &gShapesFlags1));
        ASSERT_TRUE(LoadShapeFile("vicflags.s16", &gShapesVicflags));
        auto record = std::make_unique<MapRecord>();
        ASSERT_EQ(ReadMapFile("dunmere", true, *record), 1) << gLastLoadError;
        picture = record->mapPicture;
    }
    // Undoes SetUp in reverse, the base class last. GoogleTest also runs this after a fatal
    // failure in SetUp, when some of these may not have been loaded.
    void TearDown() override
    {
        FreeShapeSet(&gShapesFlags1);
        FreeShapeSet(&gShapesVicflags);
        CloseFastFile();
        MapView::TearDown();
    }
    int picture = 0;
};

TEST_F(MapMarkers, DrawnMarkersEraseToTheCleanPicture)
{
    // gHexMap takes the row first, so these are hexes (5, 4), (8, 6) and (2, 3) in the column, row
    // order that EraseHexMarker takes below. They are set before the load because LoadMapPicture
    // draws the markers. The third has a nation but neither the victory nor the supply flag.
    gHexMap[4][5].hexFlags = SetHexNation(HEX_VICTORY | HEX_SUPPLY, 2);
    gHexMap[6][8].hexFlags = SetHexNation(HEX_VICTORY, 1);
    gHexMap[3][2].hexFlags = SetHexNation(0, 3);
    ASSERT_EQ(LoadMapPicture(int16_t(picture)), 1);
    EXPECT_NE(map.pixels, backup.pixels) << "markers are drawn on the map, not the backup";

    SetMapViewport(0, 21, 799, 570, 0);
    DrawMapView(gScrollX, gScrollY, 0);
    EXPECT_TRUE(WriteScreenPng(ArtefactFolder("MapView") + "markers.png"));
    // The view's corner shows the map pixel at the scroll position.
    EXPECT_EQ(back.row(21)[0], map.row(gScrollY)[gScrollX]);

    gStrategicView = 0;
    DrawStrategicMap();
    EXPECT_TRUE(WriteScreenPng(ArtefactFolder("MapView") + "strategic.png"));

    EraseHexMarker(5, 4);
    EraseHexMarker(8, 6);
    EraseHexMarker(2, 3);
    // Comparing whole surfaces also catches marker pixels left outside the erased hexes.
    EXPECT_EQ(map.pixels, backup.pixels);
}

// Each case draws the strategic view twice, with units hidden and then shown; any difference
// between the frames is the unit's dot. On the air layer the class of the equipment in current use
// decides, so infantry in an air transport shows and a fighter on a sea transport does not. In the
// fog an enemy shows at sight level 2 but not at 1, and OBJECT_FOG_HIDDEN hides even an own unit
// at level 4.
TEST_F(MapMarkers, StrategicViewDotsFollowTheLayerAndWhatTheViewerSees)
{
    struct Case {
        const char* why;
        uint8_t airLayer, ownClass, currentClass, fog, side, sightLevel;
        uint32_t objectFlags;
        bool dot;
    };
    constexpr Case kCases[] = {
        {"ground unit, ground layer", 0, CLASS_INFANTRY, CLASS_INFANTRY, 0, 0, 0, 0, true},
        {"fighter, ground layer", 0, CLASS_FIGHTER, CLASS_FIGHTER, 0, 0, 0, 0, true},
        {"ground unit, air layer", 1, CLASS_INFANTRY, CLASS_INFANTRY, 0, 0, 0, 0, false},
        {"air defence is not an aircraft", 1, CLASS_AIR_DEFENSE, CLASS_AIR_DEFENSE, 0, 0, 0, 0,
         false},
        {"fighter, air layer", 1, CLASS_FIGHTER, CLASS_FIGHTER, 0, 0, 0, 0, true},
        {"helicopter, air layer", 1, CLASS_HELICOPTER, CLASS_HELICOPTER, 0, 0, 0, 0, true},
        {"air transport, air layer", 1, CLASS_AIR_TRANSPORT, CLASS_AIR_TRANSPORT, 0, 0, 0, 0, true},
        {"submarine, air layer", 1, CLASS_SUBMARINE, CLASS_SUBMARINE, 0, 0, 0, 0, false},
        {"infantry flown in, air layer", 1, CLASS_INFANTRY, CLASS_AIR_TRANSPORT, 0, 0, 0, 0, true},
        {"fighter carried by a sea transport", 1, CLASS_FIGHTER, CLASS_SEA_TRANSPORT, 0, 0, 0, 0,
         false},
        {"unseen enemy in the fog", 0, CLASS_INFANTRY, CLASS_INFANTRY, 1, 1, 1, 0, false},
        {"spotted enemy in the fog", 0, CLASS_INFANTRY, CLASS_INFANTRY, 1, 1, 2, 0, true},
        {"own unit under a fog-hidden object", 0, CLASS_INFANTRY, CLASS_INFANTRY, 1, 0, 4,
         OBJECT_FOG_HIDDEN, false},
    };
    ASSERT_EQ(LoadMapPicture(int16_t(picture)), 1);
    SetMapViewport(0, 21, 799, 570, 0);
    // The loop overwrites the class of these two shared catalogue entries, so both are kept to be
    // put back at the end.
    const EquipRecord saved[2] = {gEquipment[1], gEquipment[2]};
    gCurrentPlayer = 0;
    gViewerSide = 0;
    gLastGameMode = 26; // no screen bars: the frame is the viewport alone
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        gEquipment[1].equipClass = c.ownClass;
        gEquipment[2].equipClass = c.currentClass;
        UnitRecord& u = gUnits[0][0];
        u = UnitRecord{};
        u.equipIds[0] = 1;
        // Entry 1 is the unit's own equipment and entry 2 its carrier, used when the case gives
        // two different classes.
        u.currentEquip = c.currentClass == c.ownClass ? 1 : 2;
        u.status = UNIT_STATUS_ON_MAP;
        u.country = 1;
        u.side = c.side;
        u.x = 6;
        u.y = 5;
        // Ties the unit to gMapObjects[0], whose flags carry the case's fog-hidden bit.
        u.mapObject = 0;
        SetUnitSightLevel(u, c.sightLevel);
        gMapObjects[0] = MapObject{};
        gMapObjects[0].flags = c.objectFlags;
        gFogOfWar = c.fog;
        gAirLayer = c.airLayer;

        gHideUnits = 1;
        DrawStrategicMap();
        // A copy, because the second draw overwrites the same back surface.
        const std::vector<uint16_t> without = back.pixels;
        gHideUnits = 0;
        DrawStrategicMap();
        EXPECT_EQ(back.pixels != without, c.dot);
    }
    gEquipment[1] = saved[0];
    gEquipment[2] = saved[1];
    gMapObjects[0] = MapObject{};
    gAirLayer = 0;
    gFogOfWar = 0;
    gLastGameMode = 0;
}

// In this mode and layer the marker comes from the player named in the hex's deployment field.
// Player 1 has nation 3, so hex (5, 4) gets flag image 2, one less than the nation. Hex (8, 6) has
// a victory flag too, but its field names no player and it must stay bare.
TEST_F(MapMarkers, DeploymentLayerShowsThePlayersNationOnly)
{
    gGameMode = 46;
    gHexEditLayer = 4;
    gScenarioPlayers[1].nations[0] = 3;
    gHexMap[4][5].hexFlags = SetHexDeployPlayer(HEX_VICTORY, 1);
    gHexMap[6][8].hexFlags = HEX_VICTORY | (7u << 26); // a field naming no player
    ASSERT_EQ(LoadMapPicture(int16_t(picture)), 1);
    const Surface clean = backup;
    // Only the flag of hex (5, 4) is drawn: copy it back and nothing else differs.
    int cx, cy, w, h;
    HexToPixel(5, 4, cx, cy);
    w = gShapesFlags1.images[2].width;
    h = gShapesFlags1.images[2].height;
    EXPECT_NE(map.pixels, clean.pixels);
    // The flag is centred on cx and its foot stands 25 pixels, half a hex's height, below cy.
    // Right and bottom of this source rectangle are exclusive, unlike the view bounds: top cy - h
    // + 25 plus h gives cy + 25.
    BlitCopy(map, cx - w / 2, cy - h + 25, clean,
             {cx - w / 2, cy - h + 25, cx - w / 2 + w, cy + 25}, 0);
    EXPECT_EQ(map.pixels, clean.pixels);
    gGameMode = 0;
    gHexEditLayer = 0;
}

} // namespace
