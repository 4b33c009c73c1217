// Covers Src/engine/Mapobj.cpp, and the moves as the display shows them
// (Src/rules/Moves.cpp with Src/engine/MoveDisplay.cpp).
// Map objects: the table, the save-under surfaces, facing, the path slots and the
// animated move, on the hand-made movement world with the null platform's surfaces.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <vector>

#include "data/Files.h"
#include "engine/Draw.h"
#include "engine/Mapobj.h"
#include "engine/ScreenState.h"
#include "engine/Shape.h"
#include "platform/Kernel.h"
#include "platform/null/NullPlatform.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "rules/Hex.h"
#include "rules/Moves.h"
#include "rules/Unit.h"
#include "support/CatalogueTest.h"
#include "support/ScreenPng.h"
#include "support/TestSupport.h"

namespace {

using namespace move_catalogue;

class MapObjects : public MoveWorldTest {
  protected:
    void SetUp() override
    {
        MoveWorldTest::SetUp();
        SetPlatformServices(platform.Services());
        ASSERT_EQ(CreateFrameSurfaces(), DD_OK);
        ClearMapObjects();
        // A map picture with a different value in every pixel of a row.
        for (int y = 0; y < gMapSurface->height; ++y) {
            uint16_t* row = gMapSurface->row(y);
            for (int x = 0; x < gMapSurface->width; ++x)
                row[x] = uint16_t((x * 7 + y * 13) & 0x7FFF);
        }
        clean = gMapSurface->pixels;
        World().Map(MAP_W, MAP_H, TERRAIN_CLEAR);
        gViewerSide = 0;
    }
    void TearDown() override
    {
        ClearMapObjects();
        ReleaseFrameSurfaces();
        DDReleaseAll();
        SetPlatformServices({});
        MoveWorldTest::TearDown();
    }
    // A unit of player 0 on the map with a map object on its hex.
    UnitRecord& PlaceWithObject(int ix, int x, int y)
    {
        UnitRecord& u = Put(0, ix, EQ_INFANTRY, x, y);
        u.sight = 4;
        RebuildUnitMap();
        u.mapObject = CreateObjectBackBuffer(80, 60);
        MapObject& o = gMapObjects[u.mapObject];
        o.kind = OBJECT_KIND_UNIT;
        o.player = 0;
        o.unitIx = int16_t(ix);
        o.hotX = 40;
        o.hotY = 30;
        int px, py;
        HexToPixel(x, y, px, py);
        o.x = int16_t(px);
        o.y = int16_t(py);
        return u;
    }
    NullPlatform platform;
    std::vector<uint16_t> clean;
};

TEST_F(MapObjects, TheTableHoldsFourHundredAndRefusesTheNext)
{
    for (int i = 0; i < MAX_MAP_OBJECTS; ++i)
        ASSERT_EQ(CreateObjectBackBuffer(8, 8), i);
    EXPECT_EQ(CreateObjectBackBuffer(8, 8), -1);
    ReleaseObjectBackBuffer(123);
    EXPECT_EQ(gMapObjects[123].surface, nullptr);
    EXPECT_EQ(CreateObjectBackBuffer(8, 8), 123) << "the freed slot is taken again";
    ClearMapObjects();
    EXPECT_EQ(CreateObjectBackBuffer(8, 8), 0);
}

TEST_F(MapObjects, SaveUnderThenRestoreGivesBackTheCleanMap)
{
    const int16_t a = CreateObjectBackBuffer(30, 20);
    const int16_t b = CreateObjectBackBuffer(30, 20);
    ASSERT_GE(b, 0);
    // Near the right and bottom edges the area moves inside: 1919 - 30 = 1889.
    ASSERT_EQ(SaveObjectBackBuffer(1900, 1910, a), 1);
    EXPECT_EQ(gMapObjects[a].savedArea[0], 1889);
    EXPECT_EQ(gMapObjects[a].savedArea[1], 1899);
    EXPECT_EQ(gMapObjects[a].savedArea[2], 1919);
    ASSERT_EQ(SaveObjectBackBuffer(-5, 100, b), 1);
    EXPECT_EQ(gMapObjects[b].savedArea[0], 0);
    gMapObjects[a].flags |= OBJECT_BACKGROUND_SAVED;
    gMapObjects[b].flags |= OBJECT_BACKGROUND_SAVED;
    // Sprites drawn over both areas.
    for (int y = 1890; y < 1919; ++y)
        for (int x = 1880; x < 1919; ++x)
            gMapSurface->row(y)[x] = 0xFFFF;
    for (int y = 100; y < 120; ++y)
        for (int x = 0; x < 30; ++x)
            gMapSurface->row(y)[x] = 0x1234;
    // Only the saved areas come back; the rest of the scribble stays.
    RestoreObjectBackBuffers();
    for (int y = 1899; y < 1919; ++y)
        for (int x = 1889; x < 1919; ++x)
            ASSERT_EQ(gMapSurface->row(y)[x], clean[size_t(y) * 1920 + x]) << x << "," << y;
    EXPECT_EQ(gMapSurface->row(1890)[1880], 0xFFFF);
    for (int y = 100; y < 120; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(gMapSurface->row(y)[x], clean[size_t(y) * 1920 + x]);
}

TEST_F(MapObjects, DirectionsAndTurning)
{
    struct Case {
        int x1, y1, direction, frame;
    } cases[] = {
        {10, 0, 0, 4},    // right
        {0, -10, 4, 8},   // up
        {-10, 0, 8, 12},  // left
        {0, 10, 12, 0},   // down
        {10, 10, 14, 2},  // down right: d = 2 × 10 / 10 = 2, then 16 - 2
        {-10, -5, 7, 11}, // left and a little up: d = 2 × 5 / 10 = 1, then 8 - 1
        {0, 0, 0, 4},     // no distance
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DirectionToTarget(0, 0, c.x1, c.y1), c.direction) << c.x1 << "," << c.y1;
        EXPECT_EQ(gFacingFrame[c.direction], c.frame);
    }
    const int16_t o = CreateObjectBackBuffer(8, 8);
    gMapObjects[o].kind = OBJECT_KIND_EFFECT;
    struct Turn {
        int from, to, next;
    } turns[] = {{15, 1, 0}, {1, 15, 0}, {2, 12, 1}, {2, 9, 3}, {12, 4, 11}, {5, 4, 4}};
    for (const Turn& t : turns) {
        gMapObjects[o].facing = int16_t(t.from);
        TurnSpriteOneStep(o, t.to);
        EXPECT_EQ(gMapObjects[o].facing, t.next) << t.from << " toward " << t.to;
    }
    SetSpriteFacing(o, 16);
    EXPECT_EQ(gMapObjects[o].facing, 0);
}

TEST_F(MapObjects, SegmentStepsCarryTheResidueToTheFirstStep)
{
    UnitRecord& u = PlaceWithObject(0, 3, 3);
    ClearPathSlot(0);
    gMovePaths[0].object = u.mapObject;
    BuildMovePathSegment(0, 100, 100, 110, 100);
    ASSERT_EQ(gMovePaths[0].steps, 2);
    EXPECT_EQ(gMovePaths[0].dx[0], 6);
    EXPECT_EQ(gMovePaths[0].dx[1], 4);
    EXPECT_EQ(gMovePaths[0].dy[0], 0);
    EXPECT_EQ(gMovePaths[0].frame[0], 4);
    EXPECT_EQ(gMovePaths[0].level[0], 4) << "the viewer's own unit shows fully";
    BuildMovePathSegment(0, 110, 100, 110, 92);
    ASSERT_EQ(gMovePaths[0].steps, 4);
    EXPECT_EQ(gMovePaths[0].dy[2] + gMovePaths[0].dy[3], -8);
    EXPECT_EQ(gMovePaths[0].frame[3], 8) << "up";
    EXPECT_EQ(CountActivePathSlots(), 1);
}

// A move down column 3 from row 2 to row 6: every hex of the column is passed in
// order, the sprite ends on the target's pixel and the map under it comes back clean.
TEST_F(MapObjects, AMoveStepsThroughEveryHexAndEndsOnTheTarget)
{
    UnitRecord& u = PlaceWithObject(0, 3, 2);
    gActiveUnit = 0;
    FillMoveMaps(&u, 255, 255);
    ASSERT_EQ(MoveUnit(0, 0, 3, 4, FIND_PATH, ANIMATE, NO_MAP_RETRY), 1);
    EXPECT_EQ(CountActivePathSlots(), 1);
    MapObject& o = gMapObjects[u.mapObject];
    ActivateSprite(u.mapObject, 0);
    std::vector<std::pair<int, int>> hexes;
    gFrameTime = 0;
    for (int guard = 0; StepMovingSprites() && guard < 1000; ++guard) {
        gFrameTime += 10;
        int c, r;
        ASSERT_TRUE(PixelToHex(o.x, o.y, c, r));
        if (hexes.empty() || hexes.back() != std::make_pair(c, r)) hexes.push_back({c, r});
    }
    const std::vector<std::pair<int, int>> expected = {{3, 2}, {3, 3}, {3, 4}};
    EXPECT_EQ(hexes, expected);
    int px, py;
    HexToPixel(3, 4, px, py);
    EXPECT_EQ(o.x, px);
    EXPECT_EQ(o.y, py);
    EXPECT_EQ(CountActivePathSlots(), 0);
    DeactivateSprite(u.mapObject);

    // The animated entry point: further down the column, then the map under the
    // sprite is put back and nothing of it remains.
    u.movePoints = gEquipment[EQ_INFANTRY].move;
    u.flags |= UNIT_FLAG_MAY_ACT;
    FillMoveMaps(&u, 255, 255);
    ASSERT_EQ(MoveUnitComplete(&u, 3, 6, NO_MESSAGE, MADE_HERE), 1);
    EXPECT_EQ(int(u.x), 3);
    EXPECT_EQ(int(u.y), 6);
    HexToPixel(3, 6, px, py);
    EXPECT_EQ(o.x, px);
    EXPECT_EQ(o.y, py);
    EXPECT_FALSE(o.flags & OBJECT_MOVING);
    EXPECT_EQ(gAnimationBusy, 0);
    RestoreObjectBackBuffers();
    EXPECT_TRUE(gMapSurface->pixels == clean);
}

// A quit asked for while a unit moves: the move is finished at once, rather than waiting
// for frames that a closing program no longer draws, and the quit stays queued for the
// loop that ends the program.
TEST_F(MapObjects, AQuitDuringAMoveFinishesItAtOnce)
{
    UnitRecord& u = PlaceWithObject(0, 3, 2);
    gActiveUnit = 0;
    u.movePoints = gEquipment[EQ_INFANTRY].move;
    u.flags |= UNIT_FLAG_MAY_ACT;
    FillMoveMaps(&u, 255, 255);
    platform.window.PostQuit(0);
    ASSERT_EQ(MoveUnitComplete(&u, 3, 4, NO_MESSAGE, MADE_HERE), 1);
    EXPECT_EQ(int(u.x), 3);
    EXPECT_EQ(int(u.y), 4);
    const MapObject& o = gMapObjects[u.mapObject];
    int px, py;
    HexToPixel(3, 4, px, py);
    EXPECT_EQ(o.x, px);
    EXPECT_EQ(o.y, py);
    EXPECT_FALSE(o.flags & OBJECT_MOVING);
    EXPECT_EQ(gAnimationBusy, 0);
    ASSERT_FALSE(platform.window.queue.empty());
    EXPECT_EQ(platform.window.queue.front().type, WM_QUIT);
    platform.window.queue.clear();
    gTurboMove = 0;
}

// The same for a retreat. The waits between its steps end at once while a quit is
// pending, and the clock then stands still: the retreat must still end, on its hex.
TEST_F(MapObjects, AQuitDuringARetreatFinishesItAtOnce)
{
    UnitRecord& u = PlaceWithObject(0, 3, 2);
    platform.window.PostQuit(0);
    // Run aside with a watchdog: a retreat that waits for steps that never come due
    // would hang the whole run.
    auto done = std::async(std::launch::async, [&u] { AnimateRetreat(&u, 3, 4); });
    if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        std::fputs("a retreat with a quit pending never ended\n", stderr);
        std::_Exit(1);
    }
    done.get();
    EXPECT_EQ(int(u.x), 3);
    EXPECT_EQ(int(u.y), 4);
    const MapObject& o = gMapObjects[u.mapObject];
    int px, py;
    HexToPixel(3, 4, px, py);
    EXPECT_EQ(o.x, px);
    EXPECT_EQ(o.y, py);
    EXPECT_FALSE(o.flags & OBJECT_MOVING);
    EXPECT_EQ(gAnimationBusy, 0);
    EXPECT_EQ(StepMovingSprites(), 0) << "the retreat's path was left running";
    ASSERT_FALSE(platform.window.queue.empty());
    EXPECT_EQ(platform.window.queue.front().type, WM_QUIT);
    platform.window.queue.clear();
}

TEST_F(MapObjects, AFullTableAndAUnitOffTheMap)
{
    for (int i = 0; i < MAX_MAP_OBJECTS; ++i)
        ASSERT_GE(CreateObjectBackBuffer(8, 8), 0);
    // A unit whose object could not be made still moves, without a sprite.
    UnitRecord& u = Put(0, 0, EQ_INFANTRY, 3, 2);
    RebuildUnitMap();
    gActiveUnit = 0;
    FillMoveMaps(&u, 255, 255);
    EXPECT_EQ(MoveUnitComplete(&u, 3, 4, NO_MESSAGE, MADE_HERE), 1);
    EXPECT_EQ(int(u.y), 4);
    EXPECT_EQ(CountActivePathSlots(), 0);
    // A unit that is not on the map does not move.
    UnitRecord& w = Put(0, 1, EQ_INFANTRY, 5, 5);
    w.status = UNIT_STATUS_WAITING;
    EXPECT_EQ(MoveUnitComplete(&w, 5, 6, NO_MESSAGE, MADE_HERE), 0);
    EXPECT_EQ(int(w.y), 5);
    EXPECT_EQ(MoveUnitComplete(&u, 3, 4, NO_MESSAGE, MADE_HERE), 1) << "already there";
    EXPECT_EQ(MoveUnitComplete(nullptr, 3, 4, NO_MESSAGE, MADE_HERE), 0);
}

// The data set's unit pictures at their facings over a plain map, copied to the
// screen and kept as a picture; the resting drawing leaves the map clean underneath.
TEST_F(MapObjects, UnitSpritesOverTheMapPicture)
{
    TempDir user;
    KernelSetFolders(DatasetDir(), user.path());
    InitShapeLibrary(0, COLOR_KEY_565);
    ASSERT_EQ(InitFastFile(GamePath(DatasetDir() + "corvex.dat").c_str(), 10), 1);
    ASSERT_EQ(LoadShapeFile("m1a2abus.s16", &gUnitShapes[5]), 1);
    ASSERT_EQ(LoadShapeFile("t90aru.s16", &gUnitShapes[6]), 1);
    gEquipment[EQ_INFANTRY].iconShape = 5;
    gEquipment[EQ_TANK].iconShape = 6;
    // Olive ground with darker hex centres.
    FillSurface(gMapSurface, 0x6B26);
    for (int y = 1; y < MAP_H - 1; ++y)
        for (int x = 1; x < MAP_W - 1; ++x) {
            int px, py;
            HexToPixel(x, y, px, py);
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    gMapSurface->row(py + dy)[px + dx] = 0x4200;
        }
    const std::vector<uint16_t> plain = gMapSurface->pixels;
    for (int i = 0; i < 8; ++i) {
        UnitRecord* unit = &PlaceWithObject(i, 1 + i, 2 + (i % 3));
        UnitRecord& u = *unit;
        if (i % 2) {
            u.currentEquip = uint16_t(EQ_TANK);
            u.player = 1;
            u.side = 1;
            gMapObjects[u.mapObject].player = 1;
            u.unitIx = int16_t(i);
            gUnits[1][i] = u;
            gUnits[0][i] = UnitRecord{};
            unit = &gUnits[1][i];
        }
        const int kept = unit->facing;
        SetSpriteFacing(unit->mapObject, i * 2); // 0, 2, .., 14: 9..15 drawn mirrored
        EXPECT_EQ(int(gMapObjects[unit->mapObject].facing), i * 2);
        EXPECT_EQ(int(unit->facing), kept) << "the picture turns, not the unit";
    }
    gFogOfWar = 0;
    RebuildUnitMap();
    DrawMapObjects(1, 0);
    EXPECT_FALSE(gMapSurface->pixels == plain) << "the units are drawn";
    PixelRect view{0, 0, 800, 600};
    ASSERT_EQ(DDBltFast(gBackSurface, 0, 0, gMapSurface, &view, 0), DD_OK);
    EXPECT_TRUE(WriteScreenPng(ArtefactFolder("MapObjects") + "unit-sprites.png"));
    RestoreObjectBackBuffers();
    EXPECT_TRUE(gMapSurface->pixels == plain) << "the map under every sprite comes back";
    ClearMapObjects();
    FreeShapeSet(&gUnitShapes[5]);
    FreeShapeSet(&gUnitShapes[6]);
    CloseFastFile();
    KernelSetFolders("", "");
}

} // namespace
