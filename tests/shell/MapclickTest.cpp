// Clicks on the main map over the data set's first scenario.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/Equip.h"
#include "data/Text.h"
#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Map.h"
#include "data/Scenario.h"
#include "engine/Cursor.h"
#include "engine/DirectDraw.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/HexDraw.h"
#include "engine/TextDraw.h"
#include "engine/Hotspot.h"
#include "engine/Mapobj.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "engine/Shape.h"
#include "engine/Sound.h"
#include "gamefile/Map.h"
#include "gamefile/Scenario.h"
#include "platform/Blit.h"
#include "platform/Kernel.h"
#include "platform/null/NullPlatform.h"
#include "rules/Bridge.h"
#include "rules/Combat.h"
#include "rules/Firepass.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Phase.h"
#include "rules/Random.h"
#include "rules/Spotting.h"
#include "rules/Events.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"
#include "shell/Init.h"
#include "shell/Kolvar97.h"
#include "shell/Mainscrn.h"
#include "shell/Mapclick.h"
#include "shell/Settings.h"
#include "shell/Unitscrn.h"
#include "support/ScreenPng.h"
#include "support/TestSupport.h"
#include "support/World.h"

namespace {

class MapClicks : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        sUser = new TempDir;
        KernelSetFolders(DatasetDir(), sUser->path());
    }
    static void TearDownTestSuite()
    {
        KernelSetFolders("", "");
        delete sUser;
        sUser = nullptr;
    }

    void SetUp() override
    {
        SetPlatformServices(platform.Services());
        ASSERT_EQ(CreateFrameSurfaces(), DD_OK);
        ASSERT_EQ(InitBlitTargets(), 1);
        ASSERT_TRUE(InitDataPaths());
        ASSERT_EQ(InitFastFile(GamePath(DatasetDir() + "corvex.dat").c_str(), 10), 1)
            << gLastLoadError;
        const std::string catalogue = GamePath(DatasetDir() + "equip97.eqp");
        ASSERT_TRUE(LoadEquipmentFile(catalogue.c_str())) << gLastLoadError;
        ASSERT_EQ(LoadInterfaceShapes(), 1) << gLastLoadError;

        gNetworkGame = 0;
        gMyPlayerSlot = 255;
        gFogOfWar = 1;
        gAirLayer = 0;
        gStrategicView = 0;
        gHexGridOn = 0;
        gAnimationBusy = 0;
        gTurboMove = 0;
        gBridgeDemolitionArmed = 0;
        gHideUnits = 0;
        // The main map's shading, whatever screen a test before left in charge of it.
        SetShadeCallback(ShadeSelectedUnitView);
        gUnitScreenUnit = nullptr;
        gRandomState = 12345;
        ResetWorld();
        gCurrentPlayer = gActiveUnit = -1;
        gTurnNumber = 1;
        SetMapViewport(0, 22, 799, 571, 0);
        char path[MAX_PATH_CHARS];
        MakeScenarioPath("dunmere.scn", path);
        ASSERT_EQ(LoadScenarioFile(path, false, true), 1) << gLastLoadError;
        StartScenarioPlay(true, 0);
        gGameMode = MODE_MAIN_MAP;
        ASSERT_TRUE(IsLocalPlayersTurn());
        DrawMapObjects(0, 1);
    }
    void TearDown() override
    {
        gCurrentPlayer = gActiveUnit = -1;
        gGameMode = gLastGameMode = 0;
        ResetWorld();
        FreeAllShapes();
        CloseFastFile();
        ReleaseFrameSurfaces();
        DDReleaseAll();
        SetPlatformServices({});
    }

    // Puts the pointer on the centre of a hex, the view centred on it first.
    static void PointAt(int x, int y, bool centre = true)
    {
        if (centre) CenterViewOnHex(x, y);
        int px, py;
        HexToPixel(x, y, px, py);
        gMouseX = px - gScrollX + gViewLeft;
        gMouseY = py - gScrollY + gViewTop;
    }
    static void LeftClickAt(int x, int y)
    {
        PointAt(x, y);
        MapLeftClick();
    }
    static void RightClickAt(int x, int y)
    {
        PointAt(x, y);
        MapRightClick();
    }
    static UnitRecord* UnitAt(int x, int y, int layer = 0)
    {
        const UnitMapCell& c = gUnitMap[y][x];
        const int player = layer ? c.airPlayer : c.groundPlayer;
        const int ix = layer ? c.airUnit : c.groundUnit;
        if (player > 3) return nullptr;
        UnitRecord* u = GetUnit(player, ix);
        return u && u->status == UNIT_STATUS_ON_MAP ? u : nullptr;
    }
    // The screen as the main map shows it: the view and its sprites.
    static void DrawMap()
    {
        std::fill(gBackSurface->pixels.begin(), gBackSurface->pixels.end(), uint16_t(0));
        DrawMapObjects(0, 1);
        DrawMapView(gScrollX, gScrollY, 0);
    }

    // A close look: the map around a hex, four times as large, over the whole screen.
    static void DrawCloseUp(int x, int y)
    {
        int px, py;
        HexToPixel(x, y, px, py);
        const PixelRect source{px - 100, py - 75, px + 100, py + 75};
        BlitStretch(*gBackSurface, {0, 0, 800, 600}, *gMapSurface, source, 0);
    }

    NullPlatform platform;
    static TempDir* sUser;
};
TempDir* MapClicks::sUser = nullptr;

// The pieces of the scenario the tests use: player 0 (side 1) is on turn, with an
// infantry squad at (12, 8), a tank at (11, 13) and an engineer squad at (13, 12); the
// valley road crosses the river by the bridge of hex (15, 13), player 1's squad
// standing guard across it at (16, 13).
constexpr int BRIDGE_X = 15, BRIDGE_Y = 13;

UnitRecord* Unit(int player, int ix)
{
    UnitRecord* u = GetUnit(player, ix);
    return u && u->status == UNIT_STATUS_ON_MAP ? u : nullptr;
}

// Moves a unit to a hex by hand, as a scenario could have placed it.
void Place(UnitRecord* u, int x, int y)
{
    u->x = uint16_t(x);
    u->y = uint16_t(y);
    if (u->mapObject >= 0) {
        int px, py;
        HexToPixel(x, y, px, py);
        gMapObjects[u->mapObject].x = int16_t(px);
        gMapObjects[u->mapObject].y = int16_t(py);
    }
    RebuildUnitMap();
}

// A neighbour of the hex that no unit holds (ground or air) and that is not the river.
bool FreeNeighbour(int x, int y, int& nx, int& ny)
{
    for (int d : {0, 1, 3, 4, 5, 7}) {
        int cx = x, cy = y;
        if (!StepHex(d, cx, cy)) continue;
        const UnitMapCell& c = gUnitMap[cy][cx];
        if (c.groundPlayer <= 3 || c.airPlayer <= 3) continue;
        if (GetHexTerrain(cx, cy) == TERRAIN_RIVER) continue;
        nx = cx;
        ny = cy;
        return true;
    }
    return false;
}

TEST_F(MapClicks, AClickWhileAUnitMovesOnlyFinishesTheMove)
{
    UnitRecord* squad = Unit(0, 1);
    ASSERT_TRUE(squad);
    ASSERT_EQ(SetUnitActive(0, 1, KEEP_VIEW, MADE_HERE), 1);
    const GameState before = gGameState;
    for (auto click : {MapLeftClick, MapRightClick}) {
        gAnimationBusy = 1;
        gTurboMove = 0;
        PointAt(squad->x + 2, squad->y, false);
        click();
        EXPECT_EQ(gTurboMove, 1);
        EXPECT_EQ(std::memcmp(&before, &gGameState, sizeof before), 0);
    }
    gAnimationBusy = 0;
}

TEST_F(MapClicks, SelectMoveAndDeselect)
{
    UnitRecord* squad = Unit(0, 1);
    ASSERT_TRUE(squad);
    const int startX = squad->x, startY = squad->y;
    LeftClickAt(startX, startY);
    EXPECT_EQ(gActiveUnit, 1) << "a click on an own unit selects it";

    // The hex two columns on, when the movement map reaches it, else any it reaches.
    int tx = -1, ty = -1;
    FillMoveMaps(squad, 255, 255);
    for (int y = 0; y < gMapRows && tx < 0; ++y)
        for (int x = 0; x < gMapColumns && tx < 0; ++x)
            if (GetHexMoveValue(x, y) != 255 && HexDistance(x, y, startX, startY) == 2 &&
                !UnitAt(x, y) && !UnitAt(x, y, 1)) {
                tx = x;
                ty = y;
            }
    ASSERT_GE(tx, 0) << "the squad reaches no free hex two away";

    // What the rules do for that move, driven by calls on a copy of the game.
    const GameState start = gGameState;
    const int16_t startActive = gActiveUnit;
    const uint32_t seed = gRandomState;
    FillMoveMaps(squad, 255, 255);
    SaveUndoState(squad);
    MoveUnit(0, 1, tx, ty, FIND_PATH, NO_ANIMATION, NO_MAP_RETRY);
    EndUnitAction(squad, true, MADE_HERE);
    TriggerReactionCombat(squad, MADE_HERE);
    const UnitRecord expected = *squad;
    gGameState = start;
    gActiveUnit = startActive;
    gRandomState = seed;
    RebuildUnitMap();

    LeftClickAt(tx, ty);
    EXPECT_EQ(+squad->x, tx);
    EXPECT_EQ(+squad->y, ty);
    EXPECT_EQ(+squad->movePoints, +expected.movePoints);
    EXPECT_EQ(+squad->flags, +expected.flags);
    EXPECT_EQ(UnitAt(tx, ty), squad);
    EXPECT_EQ(UnitAt(startX, startY), nullptr);
    DrawMap();
    EXPECT_TRUE(WriteScreenPng(ArtefactFolder("MapClicks") + "after-move.png"));

    // A click on the selected unit's own hex lets it go.
    ASSERT_EQ(SetUnitActive(0, 1, KEEP_VIEW, MADE_HERE), 1);
    LeftClickAt(tx, ty);
    EXPECT_EQ(gActiveUnit, -1);
}

TEST_F(MapClicks, AClickOnAHexTheUnitCannotReachMovesNothing)
{
    UnitRecord* squad = Unit(0, 1);
    ASSERT_EQ(SetUnitActive(0, 1, KEEP_VIEW, MADE_HERE), 1);
    FillMoveMaps(squad, 255, 255);
    int fx = -1, fy = -1;
    for (int y = 0; y < gMapRows && fx < 0; ++y)
        for (int x = 0; x < gMapColumns && fx < 0; ++x)
            if (GetHexMoveValue(x, y) == 255 && !UnitAt(x, y) && !UnitAt(x, y, 1)) {
                fx = x;
                fy = y;
            }
    ASSERT_GE(fx, 0);
    const int x = squad->x, y = squad->y;
    LeftClickAt(fx, fy);
    EXPECT_EQ(+squad->x, x);
    EXPECT_EQ(+squad->y, y);
    EXPECT_EQ(gActiveUnit, 1) << "the selection stays";
}

TEST_F(MapClicks, AnAttackClickRunsTheAttackAndEndsTheAction)
{
    UnitRecord* tank = Unit(0, 4);
    UnitRecord* enemy = Unit(1, 1);
    ASSERT_TRUE(tank && enemy);
    int nx, ny;
    ASSERT_TRUE(FreeNeighbour(tank->x, tank->y, nx, ny));
    Place(enemy, nx, ny);
    SetUnitSightLevel(*enemy, 4);
    ASSERT_EQ(SetUnitActive(0, 4, KEEP_VIEW, MADE_HERE), 1);
    ASSERT_EQ(CanAttack(tank, enemy, 1, ATTACKING, NO_AMBUSH, NOT_CLOSE_COMBAT), 1);

    // The attack as the rules make it, with the same dice.
    const GameState start = gGameState;
    const uint32_t seed = gRandomState;
    ASSERT_EQ(PerformAttack(tank, enemy, 1, NO_AMBUSH, RESOLVE, VERBOSE, RECORD_DICE, MADE_HERE),
              1);
    EndUnitAction(tank, false, MADE_HERE);
    const UnitRecord tankAfter = *tank, enemyAfter = *enemy;
    gGameState = start;
    gRandomState = seed;
    RebuildUnitMap();
    ASSERT_EQ(SetUnitActive(0, 4, KEEP_VIEW, MADE_HERE), 1);

    LeftClickAt(nx, ny);
    EXPECT_EQ(+tank->flags, +tankAfter.flags);
    EXPECT_TRUE(tank->flags & UNIT_FLAG_ATTACKED);
    EXPECT_EQ(+enemy->strength, +enemyAfter.strength);
    EXPECT_EQ(+enemy->suppression, +enemyAfter.suppression);
    EXPECT_EQ(+tank->x, +tankAfter.x) << "an attack click does not move the attacker";
}

TEST_F(MapClicks, AnUnattackableTargetGivesWayToTheUnitOfTheOtherLayer)
{
    UnitRecord* tank = Unit(0, 4);
    UnitRecord* ground = Unit(1, 1);
    UnitRecord* aircraft = Unit(1, 12);
    ASSERT_TRUE(tank && ground && aircraft);
    int nx, ny;
    ASSERT_TRUE(FreeNeighbour(tank->x, tank->y, nx, ny));
    Place(ground, nx, ny);
    Place(aircraft, nx, ny);
    SetUnitSightLevel(*ground, 4);
    SetUnitSightLevel(*aircraft, 4);
    ASSERT_EQ(SetUnitActive(0, 4, KEEP_VIEW, MADE_HERE), 1);
    ASSERT_EQ(CanAttack(tank, aircraft, 1, ATTACKING, NO_AMBUSH, NOT_CLOSE_COMBAT), 0)
        << "a tank cannot fire at aircraft";
    ASSERT_EQ(CanAttack(tank, ground, 1, ATTACKING, NO_AMBUSH, NOT_CLOSE_COMBAT), 1);

    // The air layer is shown, so the click means the aircraft first.
    gAirLayer = 1;
    const uint8_t groundBefore = ground->attacksReceived, airBefore = aircraft->attacksReceived;
    LeftClickAt(nx, ny);
    EXPECT_TRUE(tank->flags & UNIT_FLAG_ATTACKED) << "the tank fired";
    EXPECT_EQ(+ground->attacksReceived, groundBefore + 1);
    EXPECT_EQ(+aircraft->attacksReceived, airBefore);
}

TEST_F(MapClicks, RightClickOpensTheScreenOfASeenUnitOnly)
{
    UnitRecord* own = Unit(0, 1);
    UnitRecord* enemy = Unit(1, 7);
    ASSERT_TRUE(own && enemy);
    struct Case {
        int sight;
        bool opens;
        const char* why;
    } const cases[] = {
        {3, false, "seen but not identified: nothing happens"},
        {4, true, "identified"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SetUnitSightLevel(*enemy, c.sight);
        gUnitScreenUnit = nullptr;
        ASSERT_EQ(SetUnitActive(0, 1, KEEP_VIEW, MADE_HERE), 1);
        SetCursorShape(CURSOR_ATTACK);
        RightClickAt(enemy->x, enemy->y);
        EXPECT_EQ(gUnitScreenUnit, c.opens ? enemy : nullptr);
        EXPECT_EQ(gActiveUnit, 1) << "the selection stays";
        EXPECT_EQ(gCursorShape.load(), c.opens ? CURSOR_ARROW : CURSOR_ATTACK);
    }
    gUnitScreenUnit = nullptr;
    RightClickAt(own->x, own->y);
    EXPECT_EQ(gUnitScreenUnit, own);
}

TEST_F(MapClicks, RightClickOnAnEmptyHexDeselects)
{
    UnitRecord* squad = Unit(0, 1);
    int nx, ny;
    ASSERT_TRUE(FreeNeighbour(squad->x, squad->y, nx, ny));
    // An enemy the viewer has not spotted reads as an empty hex.
    UnitRecord* hidden = Unit(1, 2);
    Place(hidden, nx, ny);
    SetUnitSightLevel(*hidden, 0);
    ASSERT_EQ(SetUnitActive(0, 1, KEEP_VIEW, MADE_HERE), 1);
    RightClickAt(nx, ny);
    EXPECT_EQ(gActiveUnit, -1);
    EXPECT_EQ(gUnitScreenUnit, nullptr);
    EXPECT_EQ(gBridgeDemolitionArmed, 0);
}

TEST_F(MapClicks, RightClickWhileAnotherSlotIsOnTurnLeavesItsSelection)
{
    gNetworkGame = 1;
    gMyPlayerSlot = 1; // player 0 is on turn, on another machine
    ASSERT_FALSE(IsLocalPlayersTurn());
    ASSERT_EQ(SetUnitActive(0, 1, KEEP_VIEW, MADE_HERE), 1);
    UnitRecord* squad = Unit(0, 1);
    int nx, ny;
    ASSERT_TRUE(FreeNeighbour(squad->x, squad->y, nx, ny));
    RightClickAt(nx, ny);
    EXPECT_EQ(gActiveUnit, 1);
    // Its units may still be looked at.
    RightClickAt(squad->x, squad->y);
    EXPECT_EQ(gUnitScreenUnit, squad);
    gNetworkGame = 0;
    gMyPlayerSlot = 255;
}

class Bridges : public MapClicks {
  protected:
    void SetUp() override
    {
        MapClicks::SetUp();
        engineer = Unit(0, 3);
        ASSERT_TRUE(engineer);
        ASSERT_EQ(FindMapObjectAt(BRIDGE_X, BRIDGE_Y), 0);
        // Beside the bridge, on this side of the river.
        int d = -1;
        for (int k : {0, 1, 3, 4, 5, 7}) {
            int x = BRIDGE_X, y = BRIDGE_Y;
            if (StepHex(k, x, y) && x < BRIDGE_X && !UnitAt(x, y) && !UnitAt(x, y, 1)) {
                d = k;
                ex = x;
                ey = y;
                break;
            }
        }
        ASSERT_GE(d, 0);
        Place(engineer, ex, ey);
        ASSERT_EQ(SetUnitActive(0, 3, KEEP_VIEW, MADE_HERE), 1);
    }
    UnitRecord* engineer = nullptr;
    int ex = -1, ey = -1;
};

TEST_F(Bridges, RightClickArmsTheDemolitionAndLeftClickBlowsTheBridge)
{
    // The roads the bridge carries, and the neighbours they lead to, worked out from the
    // map: each road bit d of the bridge hex has bit d + 4 in the neighbour that way.
    const uint8_t roads = gMapHexes[BRIDGE_Y][BRIDGE_X].roads;
    ASSERT_EQ(roads, 0x82) << "the valley road leaves the bridge by sides 1 and 7";
    int n1x = BRIDGE_X, n1y = BRIDGE_Y, n7x = BRIDGE_X, n7y = BRIDGE_Y;
    ASSERT_TRUE(StepHex(1, n1x, n1y));
    ASSERT_TRUE(StepHex(7, n7x, n7y));
    const uint8_t n1 = gMapHexes[n1y][n1x].roads, n7 = gMapHexes[n7y][n7x].roads;
    ASSERT_TRUE(n1 & (1u << 5));
    ASSERT_TRUE(n7 & (1u << 3));

    const std::vector<uint16_t> standing = gMapSurface->pixels;
    DrawCloseUp(BRIDGE_X, BRIDGE_Y);
    EXPECT_TRUE(WriteScreenPng(ArtefactFolder("MapClicks") + "bridge-standing-close.png"));
    RightClickAt(BRIDGE_X, BRIDGE_Y);
    EXPECT_EQ(gBridgeDemolitionArmed, 1);
    EXPECT_EQ(gCursorShape.load(), 29);
    EXPECT_EQ(gActiveUnit, 3) << "arming keeps the engineer selected";

    const uint32_t flags = engineer->flags;
    LeftClickAt(BRIDGE_X, BRIDGE_Y);
    EXPECT_EQ(gMapHexes[BRIDGE_Y][BRIDGE_X].roads, 0);
    EXPECT_EQ(gMapHexes[n1y][n1x].roads, n1 & ~(1u << 5));
    EXPECT_EQ(gMapHexes[n7y][n7x].roads, n7 & ~(1u << 3));
    EXPECT_EQ(+engineer->flags, (flags | 0x40u | 0x100000u) & ~0x2000u);
    EXPECT_EQ(gMapObjectState[0], 1);
    EXPECT_EQ(gActiveUnit, -1);
    EXPECT_EQ(gCursorShape.load(), 30);
    EXPECT_NE(gMapSurface->pixels, standing) << "the picture shows the bridge blown";
    {
        // Nothing is selected now, so nothing is shaded: around the bridge the map shows
        // its clean copy, which holds the blown bridge too.
        int cx, cy, differ = 0;
        HexToPixel(BRIDGE_X, BRIDGE_Y, cx, cy);
        for (int y = cy - 22; y <= cy + 22; ++y)
            for (int x = cx - 22; x <= cx + 22; ++x)
                differ += gMapSurface->row(y)[x] != gMapBackupSurface->row(y)[x];
        EXPECT_EQ(differ, 0);
    }
    // Taking the grid off reads the picture afresh: the bridge stays down in it.
    const std::vector<uint16_t> blownPicture = gMapSurface->pixels;
    ToggleHexGrid();
    ToggleHexGrid();
    ASSERT_EQ(gHexGridOn, 0);
    EXPECT_EQ(gMapSurface->pixels, blownPicture);
    DrawMap();
    EXPECT_TRUE(WriteScreenPng(ArtefactFolder("MapClicks") + "bridge-blown.png"));
    DrawCloseUp(BRIDGE_X, BRIDGE_Y);
    EXPECT_TRUE(WriteScreenPng(ArtefactFolder("MapClicks") + "bridge-blown-close.png"));

    // The blown state lives in the shared game state: a snapshot taken now and put back
    // over a freshly loaded scenario brings it back whole.
    const GameState blown = gGameState;
    char path[MAX_PATH_CHARS];
    MakeScenarioPath("dunmere.scn", path);
    ASSERT_EQ(LoadScenarioFile(path, false, true), 1);
    ASSERT_EQ(gMapHexes[BRIDGE_Y][BRIDGE_X].roads, roads);
    gGameState = blown;
    EXPECT_EQ(gMapHexes[BRIDGE_Y][BRIDGE_X].roads, 0);
    EXPECT_EQ(gMapObjectState[0], 1);

    // A saved game reads the map file again after the map-object state: the roads come
    // back from the file and are cut again.
    char mapName[sizeof gScenarioMapName + 1] = {};
    std::memcpy(mapName, gScenarioMapName, sizeof gScenarioMapName);
    ASSERT_EQ(LoadMapFile(mapName, true), 1);
    ASSERT_EQ(gMapHexes[BRIDGE_Y][BRIDGE_X].roads, roads);
    RestoreBlownBridges();
    EXPECT_EQ(gMapHexes[BRIDGE_Y][BRIDGE_X].roads, 0);
    EXPECT_EQ(gMapHexes[n1y][n1x].roads, n1 & ~(1u << 5));
    EXPECT_EQ(gMapHexes[n7y][n7x].roads, n7 & ~(1u << 3));
}

TEST_F(Bridges, TheStatusLineDisarmingTheDemolitionKeepsTheBridge)
{
    RightClickAt(BRIDGE_X, BRIDGE_Y);
    ASSERT_EQ(gBridgeDemolitionArmed, 1);
    ASSERT_EQ(gCursorShape.load(), CURSOR_DEMOLITION_ARMED);
    // The pointer moves on to the engineer's hex: the status line disarms, and the
    // cursor is the arrow again.
    PointAt(ex, ey, false);
    DrawStatusLine();
    EXPECT_EQ(gBridgeDemolitionArmed, 0);
    EXPECT_EQ(gCursorShape.load(), 0) << "the demolition cursor stays after the disarm";
    LeftClickAt(BRIDGE_X, BRIDGE_Y);
    EXPECT_EQ(gMapHexes[BRIDGE_Y][BRIDGE_X].roads, 0x82);
    EXPECT_EQ(gMapObjectState[0], 0);
    EXPECT_FALSE(engineer->flags & UNIT_FLAG_ATTACKED);
}

TEST_F(Bridges, WhoMayBlowABridge)
{
    struct Case {
        const char* why;
        void (*change)(UnitRecord& engineer);
    } const cases[] = {
        {"it has fired this turn", [](UnitRecord& u) { u.flags |= UNIT_FLAG_ATTACKED; }},
        {"the bridge is marked to stand", [](UnitRecord&) { gScenarioMarkers[0] = 1; }},
        {"the bridge is already down", [](UnitRecord&) { gMapObjectState[0] = 1; }},
        {"infantry without engineers",
         [](UnitRecord& u) { SetUnitCurrentEquip(u, Unit(0, 1)->equipIds[0]); }},
        {"not beside the bridge",
         [](UnitRecord& u) {
             int x = u.x, y = u.y;
             for (int d : {0, 1, 3, 4, 5, 7}) {
                 int cx = x, cy = y;
                 if (StepHex(d, cx, cy) && HexDistance(cx, cy, BRIDGE_X, BRIDGE_Y) == 2 &&
                     !UnitAt(cx, cy)) {
                     Place(&u, cx, cy);
                     return;
                 }
             }
         }},
    };
    const GameState start = gGameState;
    ASSERT_EQ(CanDemolishBridge(engineer, BRIDGE_X, BRIDGE_Y), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        gGameState = start;
        gScenarioMarkers[0] = 0;
        RebuildUnitMap();
        ASSERT_EQ(SetUnitActive(0, 3, KEEP_VIEW, MADE_HERE), 1);
        c.change(*engineer);
        EXPECT_EQ(CanDemolishBridge(engineer, BRIDGE_X, BRIDGE_Y), -1);
        RightClickAt(BRIDGE_X, BRIDGE_Y);
        EXPECT_EQ(gBridgeDemolitionArmed, 0) << "nothing to arm: the click deselects";
        EXPECT_EQ(gActiveUnit, -1);
        const GameState refused = gGameState;
        EXPECT_EQ(DemolishBridge(engineer, BRIDGE_X, BRIDGE_Y, FROM_MESSAGE), 0);
        EXPECT_EQ(std::memcmp(&refused, &gGameState, sizeof refused), 0)
            << "a refusal changes nothing";
    }
    gScenarioMarkers[0] = 0;
}

// Writes down the demolitions it hears as "player/unit at column,row".
class DemolitionRecorder final : public SenderEvents {
  public:
    std::vector<std::string> heard;
    void BridgeDemolished(const UnitRecord* engineer, int column, int row) override
    {
        heard.push_back(std::to_string(engineer->player) + "/" + std::to_string(engineer->unitIx) +
                        " at " + std::to_string(column) + "," + std::to_string(row));
    }
};

TEST_F(Bridges, OnlyThisMachinesOwnDemolitionIsHeard)
{
    DemolitionRecorder recorder;
    AddRulesListener(&recorder);
    const GameState start = gGameState;
    RightClickAt(BRIDGE_X, BRIDGE_Y);
    LeftClickAt(BRIDGE_X, BRIDGE_Y);
    const std::vector<std::string> once = {"0/3 at " + std::to_string(BRIDGE_X) + "," +
                                           std::to_string(BRIDGE_Y)};
    EXPECT_EQ(recorder.heard, once);
    // The bridge is down: a second try is refused and tells no one.
    EXPECT_EQ(DemolishBridge(engineer, BRIDGE_X, BRIDGE_Y, MADE_HERE), 0);
    EXPECT_EQ(recorder.heard, once);

    // The same demolition received from another machine is played, silently.
    gGameState = start;
    RebuildUnitMap();
    recorder.heard.clear();
    EXPECT_EQ(DemolishBridge(engineer, BRIDGE_X, BRIDGE_Y, FROM_MESSAGE), 1);
    EXPECT_EQ(gMapObjectState[0], 1);
    EXPECT_TRUE(recorder.heard.empty());
    RemoveRulesListener(&recorder);
}

TEST_F(Bridges, AReceivedDemolitionPlaysLikeTheClick)
{
    RightClickAt(BRIDGE_X, BRIDGE_Y);
    const GameState start = gGameState;
    LeftClickAt(BRIDGE_X, BRIDGE_Y);
    const GameState clicked = gGameState;

    gGameState = start;
    RebuildUnitMap();
    EXPECT_EQ(DemolishBridge(engineer, BRIDGE_X, BRIDGE_Y, FROM_MESSAGE), 1);
    DeselectUnit(); // the click lets the engineer go; the sender's own message follows
    EXPECT_EQ(std::memcmp(&clicked, &gGameState, sizeof clicked), 0);
}

TEST_F(MapClicks, AClickOnTheStrategicViewJumpsThere)
{
    ToggleStrategicMap();
    ASSERT_EQ(gStrategicView, 1);
    const PixelRect r = StrategicMapRect(
        gMapPixelWidth >= MAP_NARROW_WIDTH ? gMapPixelWidth : gMapPixelWidth - MAP_NARROW_PADDING,
        gMapPixelHeight);
    const int pw =
        gMapPixelWidth >= MAP_NARROW_WIDTH ? gMapPixelWidth : gMapPixelWidth - MAP_NARROW_PADDING;
    const int ph = gMapPixelHeight;
    // A quarter of the way across and three quarters down the scaled picture.
    gMouseX = r.left + (r.right - r.left) / 4;
    gMouseY = r.top + (r.bottom - r.top) * 3 / 4;
    const int mapX = (gMouseX - r.left) * pw / (r.right - r.left);
    const int mapY = (gMouseY - r.top) * ph / (r.bottom - r.top);
    CenterViewOnPixel(mapX, mapY);
    const int16_t wantX = gScrollX, wantY = gScrollY;
    gScrollX = gScrollY = 0;
    gRedrawAll = 0;
    MapLeftClick();
    EXPECT_EQ(gStrategicView, 0);
    EXPECT_EQ(gScrollX, wantX);
    EXPECT_EQ(gScrollY, wantY);
    EXPECT_EQ(gRedrawAll, 1);

    // The right click jumps the same way; beside the picture nothing happens.
    ToggleStrategicMap();
    gScrollX = gScrollY = 0;
    MapRightClick();
    EXPECT_EQ(gStrategicView, 0);
    EXPECT_EQ(gScrollX, wantX);
    ToggleStrategicMap();
    if (r.left > gViewLeft) {
        gMouseX = gViewLeft;
        MapLeftClick();
        EXPECT_EQ(gStrategicView, 1) << "a click beside the scaled map stays there";
    }
    if (gStrategicView) ToggleStrategicMap();
}

} // namespace

// A move that a hidden enemy stops short of the hex clicked says so beside the pointer;
// a move that arrives says nothing.
TEST_F(MapClicks, AMoveStoppedShortByAHiddenEnemySaysSo)
{
    UnitRecord* squad = Unit(0, 1);
    ASSERT_EQ(SetUnitActive(0, 1, KEEP_VIEW, MADE_HERE), 1);
    FillMoveMaps(squad, 255, 255);
    // A free hex three away that the squad reaches, every free neighbour of which then
    // takes an unseen enemy: the last step in runs into one of them.
    int tx = -1, ty = -1;
    for (int y = 0; y < gMapRows && tx < 0; ++y)
        for (int x = 0; x < gMapColumns && tx < 0; ++x)
            if (GetHexMoveValue(x, y) != 255 && HexDistance(x, y, squad->x, squad->y) == 3 &&
                !UnitAt(x, y) && !UnitAt(x, y, 1)) {
                tx = x;
                ty = y;
            }
    ASSERT_GE(tx, 0);
    int placed = 0;
    for (int ix = 0; ix < MAX_UNITS_PER_PLAYER && placed < 6; ++ix) {
        UnitRecord* enemy = Unit(1, ix);
        if (!enemy || IsAirClass(CurrentEquipClass(enemy))) continue;
        int nx, ny;
        if (!FreeNeighbour(tx, ty, nx, ny)) break;
        Place(enemy, nx, ny);
        SetUnitSightLevel(*enemy, 0);
        ++placed;
    }
    ASSERT_GT(placed, 0);
    HideFloatingText();
    ASSERT_EQ(InitGlobalText(), 1) << "the words said are the interface text's";
    LeftClickAt(tx, ty);
    EXPECT_FALSE(squad->x == tx && squad->y == ty) << "the move was not stopped";
    EXPECT_TRUE(gFloatingTexts[0].active);
    EXPECT_STREQ(gFloatingTexts[0].text, "Stopped short: a hidden enemy unit was in the way");
    FreeGlobalText();
}
