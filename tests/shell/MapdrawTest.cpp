// Map object drawing and the combat animations: what the viewer sees of each unit, the
// counters' facings and badges, the firing and explosion runs, the label texts, the
// roster boxes, the retreat and the helicopter's way out. Pixel checks run on small
// hand-made shape sets whose images each have a colour of their own; the pictures kept
// for review use the data set's art.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/Files.h"
#include "data/Text.h"
#include "engine/Cursor.h"
#include "ground/Debug.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Mapdraw.h"
#include "engine/Mapobj.h"
#include "engine/Mapview.h"
#include "engine/Shape.h"
#include "engine/ShapeWriter.h"
#include "engine/TextDraw.h"
#include "platform/Kernel.h"
#include "platform/null/NullPlatform.h"
#include "platform/Platform.h"
#include "rules/Airmission.h"
#include "rules/Hex.h"
#include "rules/Moves.h"
#include "shell/Init.h"
#include "shell/Kolvar97.h"
#include "shell/Mainscrn.h"
#include "support/CatalogueTest.h"
#include "support/ScreenPng.h"
#include "support/TestSupport.h"

namespace {

using namespace move_catalogue;

constexpr uint16_t GROUND = 0x4208;
constexpr int UNIT_SHAPE = 5;
constexpr int BRIDGE_SHAPE = 6;
constexpr int HELI_SHAPE = 7;

// Frame k of the fixture's unit set: 20 x 10, left half LeftOf(k), right half RightOf(k),
// so a mirrored frame shows its halves swapped.
uint16_t LeftOf(int k)
{
    return uint16_t(0x1000 + k);
}
uint16_t RightOf(int k)
{
    return uint16_t(0x2000 + k);
}
// Image n of a fixture set: a solid block of ColourOf(tag, n).
uint16_t ColourOf(int tag, int n)
{
    return uint16_t(tag * 0x400 + n);
}

ShapeWriterImage Solid(int w, int h, uint16_t colour, int xOffset = 0, int yOffset = 0)
{
    ShapeWriterImage img;
    img.width = w;
    img.height = h;
    img.xOffset = xOffset;
    img.yOffset = yOffset;
    img.boxWidth = w;
    img.boxHeight = h;
    img.pixels.assign(size_t(w) * size_t(h), colour);
    return img;
}

void Load(ShapeSet& set, const std::vector<ShapeWriterImage>& images)
{
    std::vector<uint8_t> bytes = BuildShapeFile(images);
    ASSERT_FALSE(bytes.empty());
    ASSERT_EQ(LoadShapeSetFromMemory(bytes.data(), uint32_t(bytes.size()), &set), 1);
}

void LoadSolidSet(ShapeSet& set, int tag, int count, int w, int h, int xOffset = 0, int yOffset = 0)
{
    std::vector<ShapeWriterImage> images;
    for (int n = 0; n < count; ++n)
        images.push_back(Solid(w, h, ColourOf(tag, n), xOffset, yOffset));
    Load(set, images);
}

void LoadUnitSet(ShapeSet& set, int base)
{
    std::vector<ShapeWriterImage> frames;
    for (int k = 0; k < 9; ++k) {
        ShapeWriterImage f = Solid(20, 10, 0);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x)
                f.pixels[size_t(y) * 20 + size_t(x)] =
                    x < 10 ? LeftOf(base + k) : RightOf(base + k);
        if (k == 0) f.xOffset = 27;
        frames.push_back(f);
    }
    Load(set, frames);
}

ShapeSet* const kFixtureSets[] = {&gUnitShapes[UNIT_SHAPE],
                                  &gUnitShapes[BRIDGE_SHAPE],
                                  &gUnitShapes[HELI_SHAPE],
                                  &gShapesMouse,
                                  &gShapesStrngm,
                                  &gShapesLeaders,
                                  &gShapesOlduInfo,
                                  &gShapesHex,
                                  &gShapesFire,
                                  &gShapesExplode,
                                  &gShapesInfoicn2};

// Records, at every full frame the animations' waits draw, which effect is up.
struct EffectFrame {
    int shape;
    int mirrored;
    int hotX, hotY;
};
std::vector<EffectFrame> gSeenFrames;
int gPictureAtFrame = -1;
std::string gPicturePath;

void RecordFrame()
{
    DrawMapView(gScrollX, gScrollY, 0);
    DrawAnimationLayer();
    for (int16_t a : gAnimObjects)
        if (a >= 0 && gMapObjects[a].kind == OBJECT_KIND_EFFECT)
            gSeenFrames.push_back({gMapObjects[a].shape, gMapObjects[a].mirrored,
                                   gMapObjects[a].hotX, gMapObjects[a].hotY});
    if (int(gSeenFrames.size()) == gPictureAtFrame && !gPicturePath.empty()) {
        EXPECT_TRUE(WriteScreenPng(gPicturePath));
        gPicturePath.clear();
    }
}

class MapDrawing : public MoveWorldTest {
  protected:
    void SetUp() override
    {
        MoveWorldTest::SetUp();
        SetPlatformServices(platform.Services());
        ASSERT_EQ(CreateFrameSurfaces(), DD_OK);
        ClearMapObjects();
        FillSurface(gMapSurface, GROUND);
        SetMapViewport(0, 22, 760, 571, 0);
        gMapPixelWidth = gMapPixelHeight = 1920;
        gScrollX = gScrollY = 0;
        World().Map(MAP_W, MAP_H, TERRAIN_CLEAR);
        gViewerSide = 0;
        gCurrentPlayer = 0;
        gShowUnitMarkers = 1;
        gBridgeShape = BRIDGE_SHAPE;
        savedDraw = gGameModeTable[MODE_MAP_BACKDROP].draw;
        gGameModeTable[MODE_MAP_BACKDROP].draw = RecordFrame;
        gGameMode = MODE_MAP_BACKDROP;
        gLastGameMode = MODE_MAP_BACKDROP;
        gAppActive = 1;
        gRedrawBackground = 0; // elements are not drawn while a backdrop redraw is due
        gSeenFrames.clear();
        gPictureAtFrame = -1;
        gPicturePath.clear();
    }
    void TearDown() override
    {
        gGameModeTable[MODE_MAP_BACKDROP].draw = savedDraw;
        gShowUnitMarkers = 1;     // as a fresh program shows them; a test switches them off
        gCursorPicture = nullptr; // it points into the cursor set freed below
        ClearMapObjects();
        for (ShapeSet* set : kFixtureSets)
            FreeShapeSet(set);
        ReleaseFrameSurfaces();
        DDReleaseAll();
        SetPlatformServices({});
        KernelSetFolders("", "");
        MoveWorldTest::TearDown();
    }

    void LoadFixtureShapes()
    {
        LoadUnitSet(gUnitShapes[UNIT_SHAPE], 0);
        LoadUnitSet(gUnitShapes[BRIDGE_SHAPE], 20);
        LoadSolidSet(gShapesMouse, 3, 36, 6, 6);
        LoadSolidSet(gShapesStrngm, 4, 264, 4, 4, 21, 36);
        LoadSolidSet(gShapesLeaders, 5, 6, 3, 3);
        LoadSolidSet(gShapesOlduInfo, 6, 17, 3, 3, 13, -21);
        LoadSolidSet(gShapesHex, 7, 1, 2, 2);
        // Fire frames 30 x 20 in a 40 x 30 box, placed at (2, 4) of it.
        std::vector<ShapeWriterImage> fire;
        for (int n = 0; n < 342; ++n) {
            ShapeWriterImage f = Solid(30, 20, ColourOf(8, n), 2, 4);
            f.boxWidth = 40;
            f.boxHeight = 30;
            fire.push_back(f);
        }
        Load(gShapesFire, fire);
        LoadSolidSet(gShapesExplode, 9, 13, 16, 12);
        std::vector<ShapeWriterImage> info;
        for (int n = 0; n < 80; ++n) {
            const bool box = n == 33 || n == 56 || n == 79;
            info.push_back(Solid(box ? 118 : 3, box ? 56 : 3, ColourOf(10, n)));
        }
        Load(gShapesInfoicn2, info);
        gEquipment[EQ_INFANTRY].iconShape = UNIT_SHAPE;
        gEquipment[EQ_TANK].iconShape = UNIT_SHAPE;
        gEquipment[EQ_HELICOPTER].iconShape = UNIT_SHAPE;
        gEquipment[EQ_AIR_DEFENCE].iconShape = UNIT_SHAPE;
    }

    void LoadDatasetShapes()
    {
        KernelSetFolders(DatasetDir(), user.path());
        InitShapeLibrary(0, COLOR_KEY_565);
        ASSERT_EQ(InitFastFile(GamePath(DatasetDir() + "corvex.dat").c_str(), 10), 1);
        const std::pair<const char*, ShapeSet*> files[] = {
            {"mouse.s16", &gShapesMouse},
            {"strngm.s16", &gShapesStrngm},
            {"leaders.s16", &gShapesLeaders},
            {"olduInfo.s16", &gShapesOlduInfo},
            {"hex.s16", &gShapesHex},
            {"fire.s16", &gShapesFire},
            {"explode.s16", &gShapesExplode},
            {"infoicn2.s16", &gShapesInfoicn2},
            {"m1a2abus.s16", &gUnitShapes[UNIT_SHAPE]},
            {"t90aru.s16", &gUnitShapes[BRIDGE_SHAPE]},
            {"ac23us.s16", &gUnitShapes[HELI_SHAPE]},
        };
        for (const auto& [file, set] : files)
            ASSERT_EQ(LoadShapeFile(file, set), 1) << file;
        CloseFastFile();
        gEquipment[EQ_INFANTRY].iconShape = UNIT_SHAPE;
        gEquipment[EQ_HELICOPTER].iconShape = HELI_SHAPE;
        gEquipment[EQ_TANK].iconShape = BRIDGE_SHAPE;
        gEquipment[EQ_INFANTRY].softAttack = gEquipment[EQ_INFANTRY].hardAttack = 6;
        gEquipment[EQ_AIR_DEFENCE].iconShape = BRIDGE_SHAPE;
    }

    // A unit on the map with its object at its hex's centre.
    UnitRecord& Place(int player, int ix, int equipment, int x, int y, int facing = 4)
    {
        UnitRecord& u = Put(player, ix, equipment, x, y);
        u.mapObject = CreateObjectBackBuffer(80, 60);
        MapObject& o = gMapObjects[u.mapObject];
        o.kind = OBJECT_KIND_UNIT;
        o.player = int16_t(player);
        o.unitIx = int16_t(ix);
        o.shape = -1;
        int px, py;
        HexToPixel(x, y, px, py);
        o.x = int16_t(px);
        o.y = int16_t(py);
        RebuildUnitMap();
        SetSpriteFacing(u.mapObject, facing);
        return u;
    }
    static uint16_t MapPixel(int x, int y) { return gMapSurface->row(y)[x]; }
    static void Centre(const UnitRecord& u, int& px, int& py) { HexToPixel(u.x, u.y, px, py); }

    NullPlatform platform;
    TempDir user;
    void (*savedDraw)() = nullptr;
};

// What the viewer sees of an enemy, by its sight level and the fog of war.
TEST_F(MapDrawing, AnEnemyShowsBySightLevelAndFog)
{
    LoadFixtureShapes();
    struct Case {
        int fog, level;
        bool picture, marker, badge;
    } cases[] = {
        {1, 1, false, false, false}, {0, 1, true, false, false}, {1, 2, false, true, false},
        {0, 2, false, true, false},  {1, 4, true, false, true},  {0, 4, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fog " << c.fog << ", level " << c.level);
        ClearMapObjects();
        FillSurface(gMapSurface, GROUND);
        UnitRecord& e = Place(1, 0, EQ_TANK, 5, 4);
        e.sight = uint8_t(c.level);
        gFogOfWar = uint8_t(c.fog);
        DrawMapObjects(1, 0);
        int px, py;
        Centre(e, px, py);
        EXPECT_EQ(MapPixel(px - 5, py) == LeftOf(4), c.picture);
        EXPECT_EQ(MapPixel(px, py) == ColourOf(3, 35), c.marker);
        // Player 1, strength 10: image 76, at the hex corner plus its offsets.
        EXPECT_EQ(MapPixel(px + 21 - 30, py + 36 - 25) == ColourOf(4, 76), c.badge);
        if (!c.picture && !c.marker) {
            EXPECT_EQ(MapPixel(px, py), GROUND);
        }
    }
}

// Facings 0..8 are drawn as they are; 9..15 as the frame 16 - facing, mirrored.
TEST_F(MapDrawing, FacingsPastEightAreMirrored)
{
    LoadFixtureShapes();
    struct Case {
        int facing, frame;
        bool mirrored;
    } cases[] = {{4, 4, false}, {12, 4, true}, {9, 7, true}, {8, 8, false}, {15, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.facing);
        ClearMapObjects();
        UnitRecord& u = Place(0, 0, EQ_INFANTRY, 4, 4, c.facing);
        DrawMapObjects(1, 0);
        int px, py;
        Centre(u, px, py);
        EXPECT_EQ(MapPixel(px - 10, py), c.mirrored ? RightOf(c.frame) : LeftOf(c.frame));
        EXPECT_EQ(MapPixel(px + 9, py), c.mirrored ? LeftOf(c.frame) : RightOf(c.frame));
    }
}

// The badges of own units: the strength badge by state, the leader star, the selection
// hexagon, the bridge, the can-fire markers, and an aircraft's marks lifted over a
// ground unit's.
TEST_F(MapDrawing, OwnUnitsCarryTheirBadges)
{
    LoadFixtureShapes();
    gFogOfWar = 1;
    UnitRecord& sel = Place(0, 0, EQ_INFANTRY, 3, 3);
    UnitRecord& done = Place(0, 1, EQ_INFANTRY, 5, 3);
    done.flags = 0; // may neither act nor fire
    UnitRecord& bridge = Place(0, 2, EQ_INFANTRY, 7, 3);
    bridge.flags |= UNIT_FLAG_BRIDGE;
    bridge.leaderSlot = 1;
    UnitRecord& ground = Place(0, 3, EQ_INFANTRY, 3, 6);
    UnitRecord& heli = Place(0, 4, EQ_HELICOPTER, 3, 6);
    UnitRecord& target = Place(1, 0, EQ_TANK, 3, 4); // next to the selected unit
    gEquipment[EQ_INFANTRY].softAttack = gEquipment[EQ_INFANTRY].hardAttack = 6;
    UnitRecord& far = Place(1, 1, EQ_TANK, 9, 7);
    (void)ground;
    gActiveUnit = 0;
    DrawMapObjects(1, 0);

    int px, py;
    Centre(sel, px, py);
    EXPECT_EQ(MapPixel(px - 29, py - 24), ColourOf(7, 0)) << "selection hexagon";
    EXPECT_EQ(MapPixel(px - 9, py + 11), ColourOf(4, 10)) << "player 0, strength 10";
    EXPECT_EQ(MapPixel(px + 13, py - 21), ColourOf(6, 16)) << "may still fire";
    Centre(done, px, py);
    EXPECT_EQ(MapPixel(px - 9, py + 11), ColourOf(4, 10 + 22)) << "may no longer act";
    EXPECT_NE(MapPixel(px + 13, py - 21), ColourOf(6, 16));
    Centre(bridge, px, py);
    EXPECT_EQ(MapPixel(px - 5, py), LeftOf(20 + 4)) << "the bridge shape";
    EXPECT_EQ(MapPixel(px + 7, py + 17), ColourOf(5, 0)) << "leader star of side 0";
    Centre(heli, px, py);
    EXPECT_EQ(MapPixel(px - 9, py + 11 - 8), ColourOf(4, 10)) << "aircraft badge, 8 higher";
    EXPECT_EQ(MapPixel(px + 13, py - 21 - 8), ColourOf(6, 16));
    Centre(target, px, py);
    EXPECT_EQ(MapPixel(px + 13, py - 21), ColourOf(6, 16)) << "in reach of the selected unit";
    Centre(far, px, py);
    EXPECT_NE(MapPixel(px + 13, py - 21), ColourOf(6, 16)) << "out of its range";

    // A scenario unit of player 0 in a campaign.
    sel.flags |= UNIT_FLAG_SCENARIO;
    gCampaignGame = 1;
    gCurrentPlayer = 1;
    DrawMapObjects(0, 0);
    Centre(sel, px, py);
    EXPECT_EQ(MapPixel(px - 9, py + 11), ColourOf(4, 10 + 44));
    EXPECT_NE(MapPixel(px - 29, py - 24), ColourOf(7, 0)) << "not the current player's";

    gShowUnitMarkers = 0;
    DrawMapObjects(0, 0);
    EXPECT_EQ(MapPixel(px - 9, py + 11), GROUND) << "markers switched off";
}

// A moving unit is drawn into the viewport at its place, and the map comes back where
// it stood in this buffer's last frame.
TEST_F(MapDrawing, TheAnimationLayerFollowsAMovingUnit)
{
    LoadFixtureShapes();
    UnitRecord& u = Place(0, 0, EQ_INFANTRY, 4, 4);
    MapObject& o = gMapObjects[u.mapObject];
    ActivateSprite(u.mapObject, 0);
    ASSERT_TRUE(o.flags & OBJECT_MOVING);
    FillSurface(gBackSurface, 0);
    DrawMapView(gScrollX, gScrollY, 0);
    DrawAnimationLayer();
    const int sx = gViewLeft + o.x - gScrollX, sy = gViewTop + o.y - gScrollY;
    EXPECT_EQ(gBackSurface->row(sy)[sx - 5], LeftOf(4));
    EXPECT_EQ(MapPixel(o.x - 5, o.y), GROUND) << "a moving unit is not on the map surface";
    o.x = int16_t(o.x + 100);
    DrawAnimationLayer();
    EXPECT_EQ(gBackSurface->row(sy)[sx - 5], GROUND) << "the old place is clean again";
    EXPECT_EQ(gBackSurface->row(sy)[sx + 95], LeftOf(4));
    DeactivateSprite(u.mapObject);
    EXPECT_EQ(MapPixel(o.x - 5, o.y), LeftOf(4)) << "at rest again on the map";
}

TEST_F(MapDrawing, FiringWithEveryObjectTakenDrawsNothing)
{
    LoadFixtureShapes();
    UnitRecord& u = Place(0, 0, EQ_TANK, 5, 5);
    while (CreateObjectBackBuffer(8, 8) >= 0) {
    }
    const bool trace = gDebugTrace;
    gDebugTrace = true;
    testing::internal::CaptureStderr();
    AnimateFiring(u.mapObject);
    const std::string err = testing::internal::GetCapturedStderr();
    gDebugTrace = trace;
    EXPECT_NE(err.find("Ran out of objects for firing"), std::string::npos) << err;
    EXPECT_TRUE(gSeenFrames.empty());
    EXPECT_FALSE(gMapObjects[u.mapObject].flags & OBJECT_MOVING) << "back at rest";
    for (int16_t a : gAnimObjects)
        EXPECT_EQ(a, -1);
    DrawMapObjects(0, 0);
    int px, py;
    Centre(u, px, py);
    EXPECT_EQ(MapPixel(px - 5, py), LeftOf(4)) << "and drawn at rest";
}

// The roster box's picture by the button's state, its leader star, attachment icons,
// unit picture and level badge.
TEST_F(MapDrawing, RosterBoxes)
{
    LoadFixtureShapes();
    UnitRecord& u = Put(0, 0, EQ_INFANTRY, 3, 3);
    u.attachments[0] = 3;
    u.attachments[1] = 4;
    u.leaderSlot = 1;
    u.level = 3;
    const uint16_t* back = nullptr;
    auto at = [&](int x, int y) { return gBackSurface->row(y)[x]; };
    struct Case {
        uint16_t flags;
        int box;
    } states[] = {{HOTSPOT_ACTIVE, 56},
                  {HOTSPOT_ACTIVE | HOTSPOT_INACTIVE, 33},
                  {HOTSPOT_ACTIVE | HOTSPOT_SELECTED, 79},
                  {HOTSPOT_ACTIVE | HOTSPOT_PRESSED, 79}};
    for (const Case& c : states) {
        HotspotRecord button{
            c.flags, {100, 200, 217, 255}, -1, -1, nullptr, nullptr, nullptr, nullptr, nullptr};
        DrawUnitRosterBox(&u, &button);
        EXPECT_EQ(at(100 + 60, 200 + 2), ColourOf(10, c.box)) << c.flags;
    }
    (void)back;
    HotspotRecord button{
        HOTSPOT_ACTIVE, {100, 200, 217, 255}, -1, -1, nullptr, nullptr, nullptr, nullptr, nullptr};
    DrawUnitRosterBox(&u, &button);
    EXPECT_EQ(at(104, 231), ColourOf(10, 7)) << "leader star";
    EXPECT_EQ(at(195, 206), ColourOf(10, 11)) << "attachment 3";
    EXPECT_EQ(at(195, 231), ColourOf(10, 10)) << "attachment 4";
    EXPECT_EQ(at(104, 206), ColourOf(10, 203 + 3 - 186)) << "level 3";
    // Frame 4 at left + frame 0's offset (27) + 8, its bottom 10 above the box's.
    EXPECT_EQ(at(135, 255 - 10 - 10), LeftOf(4));
    EXPECT_EQ(at(135, 255 - 10), ColourOf(10, 56));

    struct Badge {
        int level, grade, image;
    } badges[] = {{0, 0, 17}, {6, 0, 23}, {9, 0, 23}, {2, 1, 2}, {0, 2, 24}, {6, 2, 30}};
    for (const Badge& b : badges) {
        DrawUnitBadges(&button, &gEquipment[EQ_INFANTRY], b.level, b.grade);
        EXPECT_EQ(at(104, 206), ColourOf(10, b.image)) << b.level << "/" << b.grade;
    }
    // A helicopter's picture stands 20 above the bottom.
    DrawShape(&gBackView, &gShapesInfoicn2, 56, 100, 200);
    DrawUnitBadges(&button, &gEquipment[EQ_HELICOPTER], 0, 0);
    EXPECT_EQ(at(135, 255 - 20 - 10), LeftOf(4));
    EXPECT_EQ(at(135, 255 - 20 + 5), ColourOf(10, 56));
}

// The floating label's lines and the combat preview after it; an enemy the viewer has
// not identified gives nothing away.
TEST_F(MapDrawing, LabelAndPredictionTexts)
{
    const std::pair<int, const char*> lines[] = {
        {25, "Odds:"}, {26, " lose "}, {27, " kill "}, {28, "Ammo "}};
    for (const auto& [line, text] : lines)
        ASSERT_EQ(StoreTextLine(TEXT_MISC, line, text, 64), line);
    ASSERT_EQ(StoreTextLine(TEXT_EQUIP, EQ_INFANTRY, "Rifles", 64), EQ_INFANTRY);
    ASSERT_EQ(StoreTextLine(TEXT_UNIT_NAMES, 3, "Bravo", 64), 3);
    gUnitLabelStyle = 0;
    gGameMode = MODE_MAIN_MAP;
    UnitRecord& u = Put(0, 0, EQ_INFANTRY, 5, 5);
    u.nameIndex = EQ_INFANTRY;
    u.ammo = 7; // three and a half rounds show as 3
    gMouseX = -1;
    ShowUnitLabel(&u, false);
    EXPECT_TRUE(gFloatingTexts[0].active);
    EXPECT_STREQ(gFloatingTexts[0].text, "Rifles\nAmmo 3");
    // Centred on the unit's hex (the mouse is off the map), its top 40 above the centre.
    int px, py;
    HexToPixel(5, 5, px, py);
    EXPECT_EQ(gFloatingTexts[0].x, gViewLeft + px - gScrollX - GetTextWidth("Rifles") / 2);
    EXPECT_EQ(gFloatingTexts[0].y, gViewTop + py - gScrollY - 40);

    u.flags |= UNIT_FLAG_USER_NAME;
    u.nameIndex = 3;
    ShowCombatPrediction(&u, 2, 10);
    EXPECT_STREQ(gTextBuffer, "Odds: lose 2   kill 10 ");
    EXPECT_STREQ(gFloatingTexts[0].text, "Bravo\nRifles\nAmmo 3\nOdds: lose 2   kill 10 ");

    // Near the top left corner the box stays inside the viewport: centred on (30, 25)
    // it would start left of it and 15 pixels above its top.
    ASSERT_EQ(StoreTextLine(TEXT_UNIT_NAMES, 4, "Second Battalion of the Line", 64), 4);
    UnitRecord& corner = Put(0, 1, EQ_INFANTRY, 1, 0);
    corner.flags |= UNIT_FLAG_USER_NAME;
    corner.nameIndex = 4;
    ASSERT_GT(GetTextWidth("Second Battalion of the Line") / 2, 30);
    ShowUnitLabel(&corner, false);
    EXPECT_EQ(gFloatingTexts[0].x, std::max<int>(gViewLeft, 2)) << "floating texts start at 2";
    EXPECT_EQ(gFloatingTexts[0].y, gViewTop);

    UnitRecord& enemy = Put(1, 0, EQ_INFANTRY, 6, 6);
    enemy.nameIndex = EQ_INFANTRY;
    enemy.sight = 3;
    gFogOfWar = 1;
    HideFloatingText();
    ShowUnitLabel(&enemy, false);
    EXPECT_FALSE(gFloatingTexts[0].active);
    gFogOfWar = 0;
    ShowUnitLabel(&enemy, false);
    EXPECT_TRUE(gFloatingTexts[0].active);
    enemy.status = UNIT_STATUS_WAITING;
    HideFloatingText();
    ShowUnitLabel(&enemy, false);
    EXPECT_FALSE(gFloatingTexts[0].active) << "not on the map";
    FreeGlobalText();
}

// The unit label shows only on the screens that are the map, and there only over the
// map view: never over the column of buttons down its right edge, nor while the pointer
// rests on that column.
TEST_F(MapDrawing, TheLabelStaysOverTheMapView)
{
    ASSERT_EQ(StoreTextLine(TEXT_EQUIP, EQ_INFANTRY, "Rifles", 64), EQ_INFANTRY);
    gUnitLabelStyle = 0;
    SetMapViewport(0, 22, 799, 571, 0);            // the main map's whole view, under the buttons
    UnitRecord& u = Put(0, 0, EQ_INFANTRY, 17, 5); // centred under the buttons
    u.nameIndex = EQ_INFANTRY;
    struct Case {
        int32_t mode;
        int mouseX;
        bool shown;
        const char* why;
    } const cases[] = {
        {MODE_MAIN_MAP, -1, true, "the main map"},
        {MODE_DEPLOY, -1, true, "the deployment"},
        {MODE_MAIN_MAP, 774, false, "the pointer on the button column"},
        {MODE_START_MENU, -1, false, "the start menu after a game"},
        {MODE_MESSAGE_BOX, -1, false, "a message box over the map"},
        {MODE_PROMPT, -1, false, "a prompt over the map"},
        {MODE_SCORE, -1, false, "the score screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        gGameMode = c.mode;
        gMouseX = c.mouseX;
        gMouseY = 300;
        HideFloatingText();
        ShowUnitLabel(&u, false);
        EXPECT_EQ(gFloatingTexts[0].active != 0, c.shown);
        if (c.shown) { // its outline included, left of the buttons at 762
            EXPECT_LE(gFloatingTexts[0].x + gFloatingTexts[0].width + 2, 758);
        }
    }
    FreeGlobalText();
}

// In the info panel the name, the equipment and the ammunition fill the bottom bar's
// elements 5, 4 and 6; an enemy not yet identified leaves them blank.
TEST_F(MapDrawing, ThePanelLabelFillsTheBottomBar)
{
    ASSERT_EQ(StoreTextLine(TEXT_MISC, 28, "Ammo ", 64), 28);
    ASSERT_EQ(StoreTextLine(TEXT_EQUIP, EQ_INFANTRY, "Rifles", 64), EQ_INFANTRY);
    // Elements fill from their left and top up to, not including, their right and bottom.
    auto inked = [](int x1, int x2) {
        int n = 0;
        for (int y = 576; y < 594; ++y)
            for (int x = x1; x < x2; ++x)
                n += gBackSurface->row(y)[x] != TextColourToPixel16(TEXT_COLOUR_BLACK);
        return n;
    };
    gUnitLabelStyle = 1;
    UnitRecord& enemy = Put(1, 0, EQ_INFANTRY, 6, 6);
    enemy.nameIndex = EQ_INFANTRY;
    enemy.sight = 3;
    gFogOfWar = 1;
    FillSurface(gBackSurface, 0xFFFF);
    HideFloatingText();
    ShowUnitLabel(&enemy, false);
    EXPECT_FALSE(gFloatingTexts[0].active) << "the panel, not the floating label";
    EXPECT_EQ(inked(86, 241), 0);
    EXPECT_EQ(inked(242, 569), 0);
    EXPECT_EQ(inked(570, 712), 0);
    enemy.sight = 4;
    ShowUnitLabel(&enemy, false);
    EXPECT_GT(inked(86, 241), 0);
    EXPECT_GT(inked(242, 569), 0);
    EXPECT_GT(inked(570, 712), 0);
    gUnitLabelStyle = 0;
    FreeGlobalText();
}

TEST_F(MapDrawing, ARetreatMovesBothRecordsAndTheSprite)
{
    LoadFixtureShapes();
    UnitRecord& u = Place(0, 0, EQ_INFANTRY, 4, 4);
    u.entrenchLevel = 3;
    u.entrenchPoints = 20;
    UnitRecord copy = u;
    AnimateRetreat(&copy, 4, 5);
    for (const UnitRecord* r : {&copy, &u}) {
        EXPECT_EQ(int(r->x), 4);
        EXPECT_EQ(int(r->y), 5);
        EXPECT_EQ(r->entrenchLevel, 0);
        EXPECT_EQ(r->entrenchPoints, 0);
    }
    const MapObject& o = gMapObjects[u.mapObject];
    int px, py;
    HexToPixel(4, 5, px, py);
    EXPECT_EQ(o.x, px);
    EXPECT_EQ(o.y, py);
    EXPECT_FALSE(o.flags & OBJECT_MOVING);
    EXPECT_EQ(gAnimationBusy, 0);
    EXPECT_EQ(CountActivePathSlots(), 0);
    // It went down the screen, direction 12, and faces that way: frame 0.
    EXPECT_EQ(MapPixel(px - 5, py), LeftOf(0)) << "drawn at rest on the new hex";
}

// The four corners of a 12 x 10 map are (1, 1), (1, 8), (10, 1) and (10, 8).
TEST_F(MapDrawing, AHelicopterDrivenOffPicksItsWayOut)
{
    UnitRecord& heli = Put(1, 0, EQ_HELICOPTER, 7, 5);
    UnitRecord& plane = Put(0, 0, EQ_FIGHTER, 3, 3);
    auto reach = [](std::initializer_list<std::pair<int, int>> hexes) {
        ClearUnitMap();
        for (auto [x, y] : hexes)
            gUnitMap[y][x].moveValue = 2;
    };
    struct Case {
        const char* why;
        bool aircraft;
        std::initializer_list<std::pair<int, int>> reachable;
        int column, row;
    };
    const Case cases[] = {
        // From (7, 5): (10, 8) is 3 + 3/2 = 4 away, (10, 1) is 4 + 3/2 = 5.
        {"the nearest corner", true, {{1, 1}, {1, 8}, {10, 1}, {10, 8}}, 10, 8},
        // (1, 1) lies nearer the aircraft at (3, 3) than the unit; (1, 8) is 6 + 3/2 = 7
        // from the unit and 5 + 2/2 = 6 from the aircraft: nearer the aircraft too.
        {"corners by the aircraft are skipped", true, {{1, 1}, {1, 8}}, -1, -1},
        // No corner: columns 7..10, rows 5..8 away from the aircraft; (10, 8) is
        // 7 + 5/2 = 9 from it, the farthest.
        {"the far side", true, {{1, 1}, {8, 6}, {10, 8}, {9, 8}}, 10, 8},
        // Without an aircraft the reference is (1, 1): corner (1, 1) is skipped as
        // nearer to it; (1, 8) is 6 + 3/2 = 7 from the unit, 7 + 0 = 7 from (1, 1).
        {"no aircraft", false, {{1, 1}, {1, 8}}, 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        reach(c.reachable);
        gAirMissionUnit = c.aircraft ? &plane : nullptr;
        int column = -1, row = -1;
        const uint8_t found = PickAirEntryCorner(&heli, column, row);
        if (c.column < 0) {
            EXPECT_EQ(found, 0);
            continue;
        }
        EXPECT_EQ(found, 1);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(row, c.row);
    }
    gAirMissionUnit = &plane;
    // A tie on the far side goes to the later hex: (10, 5) and (10, 6) are both
    // 7 + 2/2 = 8 and 7 + 3/2 = 8 from (3, 3); the scan ends on (10, 6).
    reach({{10, 5}, {10, 6}});
    int column = -1, row = -1;
    EXPECT_EQ(PickAirEntryCorner(&heli, column, row), 1);
    EXPECT_EQ(column, 10);
    EXPECT_EQ(row, 6);
    heli.status = UNIT_STATUS_WAITING;
    EXPECT_EQ(PickAirEntryCorner(&heli, column, row), 0);
    gAirMissionUnit = nullptr;
}

// --- Pictures kept for review, with the data set's art ---------------------------------

class MapDrawingPictures : public MapDrawing {
  protected:
    void Ground()
    {
        // Olive ground, each hex a little lighter at its centre, a faint grid.
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                int c, r, c2, r2, c3, r3;
                uint16_t p = GROUND;
                if (PixelToHex(x, y, c, r)) {
                    const bool edge = !PixelToHex(x + 1, y, c2, r2) ||
                                      !PixelToHex(x, y + 1, c3, r3) || c2 != c || r2 != r ||
                                      c3 != c || r3 != r;
                    p = edge ? 0x3A06 : ((c + r) % 3 == 0 ? 0x5268 : 0x52A9);
                }
                gMapSurface->row(y)[x] = p;
            }
    }
};

TEST_F(MapDrawingPictures, RosterBoxesInTheirThreeStates)
{
    LoadDatasetShapes();
    FillSurface(gBackSurface, 0x2124);
    UnitRecord& u = Put(0, 0, EQ_INFANTRY, 3, 3);
    u.attachments[0] = 3;
    u.attachments[1] = 8;
    u.leaderSlot = 1;
    u.level = 3;
    const uint16_t states[] = {HOTSPOT_ACTIVE, HOTSPOT_ACTIVE | HOTSPOT_SELECTED,
                               HOTSPOT_ACTIVE | HOTSPOT_INACTIVE};
    for (int i = 0; i < 3; ++i) {
        HotspotRecord button{states[i], {int16_t(40 + 130 * i), 40, int16_t(157 + 130 * i), 95},
                             -1,        -1,
                             nullptr,   nullptr,
                             nullptr,   nullptr,
                             nullptr};
        DrawUnitRosterBox(&u, &button);
    }
    // Every level and grade, and the nine attachments, under them.
    for (int grade = 0; grade < 3; ++grade)
        for (int level = 0; level <= 6; ++level)
            DrawShape(&gBackView, &gShapesInfoicn2, LevelBadgeImage(level, grade), 40 + 26 * level,
                      120 + 26 * grade);
    for (int a = 1; a <= 9; ++a)
        DrawShape(&gBackView, &gShapesInfoicn2, AttachmentIcon(a), 40 + 26 * (a - 1), 210);
    // The strength badges: per player, may act, may not, a campaign's own unit.
    for (int player = 0; player < 4; ++player)
        for (int kind = 0; kind < 3; ++kind)
            for (int k = 0; k < 4; ++k)
                DrawShape(&gBackView, &gShapesStrngm, player * 66 + kind * 22 + 1 + 5 * k,
                          440 + (kind * 4 + k) * 26, 40 + player * 20);
    HotspotRecord heli{
        HOTSPOT_ACTIVE, {300, 240, 417, 295}, -1, -1, nullptr, nullptr, nullptr, nullptr, nullptr};
    UnitRecord& h = Put(0, 1, EQ_TANK, 4, 4);
    h.level = 5;
    h.flags |= UNIT_FLAG_GRADE_2;
    DrawUnitRosterBox(&h, &heli);
    EXPECT_TRUE(WriteScreenPng(ArtefactFolder("MapDrawing") + "roster-boxes.png"));
}

// The firing run by class and facing, shown frame by frame, mirrored for 9..15.
TEST_F(MapDrawing, FiringRunsThroughItsFramesByClassAndFacing)
{
    LoadFixtureShapes();
    EquipRecord& mlrs = DefineMoveEquip(30, CLASS_ARTILLERY, 0, 1);
    mlrs.flags |= EQUIP_MLRS;
    mlrs.iconShape = UNIT_SHAPE;
    DefineMoveEquip(31, CLASS_ARTILLERY, 0, 1).iconShape = UNIT_SHAPE;
    struct Case {
        int equipment, facing, first, count, mirrored;
    } cases[] = {
        {30, 10, 252 + 6 * 10, 10, 1}, // rocket artillery
        {31, 2, 90 + 2 * 10, 10, 0},   // other artillery
        {EQ_INFANTRY, 3, 180 + 3 * 8, 8, 0},
        {EQ_TANK, 12, 4 * 10, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.equipment);
        ClearMapObjects();
        UnitRecord& u = Place(0, 0, c.equipment, 5, 5, c.facing);
        gSeenFrames.clear();
        AnimateFiring(u.mapObject);
        ASSERT_FALSE(gSeenFrames.empty());
        std::vector<int> shown;
        for (const EffectFrame& f : gSeenFrames) {
            if (shown.empty() || shown.back() != f.shape) shown.push_back(f.shape);
            EXPECT_EQ(f.mirrored, c.mirrored);
        }
        std::vector<int> expected;
        for (int k = 0; k < c.count; ++k)
            expected.push_back(c.first + k);
        EXPECT_EQ(shown, expected);
        EXPECT_FALSE(gMapObjects[u.mapObject].flags & OBJECT_MOVING);
        for (int16_t a : gAnimObjects)
            EXPECT_EQ(a, -1) << "the effect is released";
    }
    // The frame's 40 x 30 box is centred on the unit: the image at (2, 4) of it, or
    // mirrored at (40 - 2 - 30, 4).
    ClearMapObjects();
    UnitRecord& u = Place(0, 0, EQ_TANK, 5, 5, 12);
    gSeenFrames.clear();
    AnimateFiring(u.mapObject);
    ASSERT_FALSE(gSeenFrames.empty());
    EXPECT_EQ(gSeenFrames[0].hotX, 2 + 30 - 20);
    EXPECT_EQ(gSeenFrames[0].hotY, 15 - 4);
    SetSpriteFacing(u.mapObject, 4);
    gSeenFrames.clear();
    AnimateFiring(u.mapObject);
    ASSERT_FALSE(gSeenFrames.empty());
    EXPECT_EQ(gSeenFrames[0].hotX, 20 - 2);
}

TEST_F(MapDrawing, AnExplosionPlaysThirteenFramesAndHidesTheUnit)
{
    LoadFixtureShapes();
    UnitRecord& u = Place(1, 0, EQ_TANK, 5, 5);
    AnimateExplosion(u.mapObject);
    std::vector<int> shown;
    for (const EffectFrame& f : gSeenFrames)
        if (shown.empty() || shown.back() != f.shape) shown.push_back(f.shape);
    // Frame 0 goes up with the first main-screen drawing, the waits show 1..12.
    std::vector<int> expected;
    for (int k = 1; k <= 12; ++k)
        expected.push_back(k);
    EXPECT_EQ(shown, expected);
    const MapObject& o = gMapObjects[u.mapObject];
    EXPECT_FALSE(o.flags & (OBJECT_REVEALED | OBJECT_DRAWN | OBJECT_MOVING));
    EXPECT_TRUE(o.flags & OBJECT_FOG_HIDDEN);
    for (int16_t a : gAnimObjects)
        EXPECT_EQ(a, -1);
}

TEST_F(MapDrawingPictures, MapPieceWithBadgesMarkersAndEffects)
{
    LoadDatasetShapes();
    Ground();
    gFogOfWar = 1;
    UnitRecord& sel = Place(0, 0, EQ_INFANTRY, 3, 3, 4);
    sel.leaderSlot = 1;
    DefineMoveEquip(32, CLASS_TANK, 0, 3).iconShape = UNIT_SHAPE; // an own tank
    UnitRecord& done = Place(0, 1, 32, 5, 3, 2);
    done.flags = 0;
    done.strength = 7;
    Place(0, 2, EQ_INFANTRY, 3, 6, 12);
    Place(0, 3, EQ_HELICOPTER, 3, 6, 10).strength = 8;
    UnitRecord& seen = Place(1, 0, EQ_TANK, 6, 5, 13);
    seen.sight = 2;
    UnitRecord& known = Place(1, 1, EQ_TANK, 3, 4, 12);
    known.strength = 9;
    gActiveUnit = 0;
    DrawMapObjects(1, 0);
    DrawMapView(gScrollX, gScrollY, 0);
    EXPECT_TRUE(WriteScreenPng(ArtefactFolder("MapDrawing") + "units-with-badges.png"));

    gSeenFrames.clear();
    gPictureAtFrame = 4;
    gPicturePath = ArtefactFolder("MapDrawing") + "firing.png";
    AnimateFiring(done.mapObject);
    EXPECT_TRUE(gPicturePath.empty()) << "the firing picture was taken";

    gSeenFrames.clear();
    gPictureAtFrame = 5;
    gPicturePath = ArtefactFolder("MapDrawing") + "explosion.png";
    AnimateExplosion(known.mapObject);
    EXPECT_TRUE(gPicturePath.empty()) << "the explosion picture was taken";
}

} // namespace
