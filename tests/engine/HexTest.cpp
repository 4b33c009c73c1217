// The hex geometry, terrain and units of a hex (rules/Hex), and what engine/HexDraw
// draws of the hexes: the shading, the grid and the hex under a screen point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "data/Equip.h"
#include "data/Files.h"
#include "data/LoadError.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/HexDraw.h"
#include "engine/Hotspot.h"
#include "engine/Mapobj.h"
#include "engine/Mapview.h"
#include "engine/ShapeWriter.h"
#include "rules/Airmission.h"
#include "rules/Combat.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Phase.h"
#include "rules/Place.h"
#include "rules/Unitmove.h"
#include "support/TestSupport.h"
#include "support/World.h"

namespace {

// These are indices into gEquipment. SetUp empties that table and fills just these three entries,
// so no test here depends on the real catalogue.
constexpr int EQ_GROUND = 21;
constexpr int EQ_AIR = 22;
constexpr int EQ_AIR_DEFENSE = 23;

// A 10 × 8 map with no units; three catalogue entries: a ground unit, an aircraft and
// an air defence unit.
class HexWorld : public ::testing::Test {
  protected:
    // Derived fixtures call this first and then change what they need, since it resets the world
    // and would undo settings made before it.
    void SetUp() override
    {
        ResetWorld();
        // The map is kept smaller than the 45 × 40 grid behind it, so tests can tell a hex off the
        // map from one off the grid.
        gMapColumns = 10;
        gMapRows = 8;
        std::fill(std::begin(gEquipment), std::end(gEquipment), EquipRecord{});
        DefineEquip(EQ_GROUND, CLASS_TANK, MEDIUM_SURFACE);
        DefineEquip(EQ_AIR, CLASS_FIGHTER, MEDIUM_AIR);
        DefineEquip(EQ_AIR_DEFENSE, CLASS_AIR_DEFENSE, MEDIUM_SURFACE);
        // -1 stands for no selected unit and no current player; a test that needs a selection sets
        // both.
        gActiveUnit = -1;
        gCurrentPlayer = -1;
        gViewerSide = 0;
        gFogOfWar = 1;
        gAirLayer = 0;
        gAirStrikePreview = 0;
        gAirMissionUnit = nullptr;
        gAllTerrainClear = 0;
        gRgb555 = 0;
        gGameMode = MODE_MAIN_MAP;
        gPlaceSelected = -1;
        // The shade masks are global. Marks left by an earlier picture would make ShadeHex treat
        // fresh pixels as darkened already.
        ClearShadeMasks();
    }
    void TearDown() override
    {
        // These pointers may refer to a fixture member or to a table on a test's stack, so they
        // are cleared before that storage goes away.
        gMapSurface = nullptr;
        gMapBackupSurface = nullptr;
        gHotspotTable = nullptr;
        gHotspotCount = 0;
        gHexGridOn = 0;
        gRgb555 = 0;
        for (auto& o : gMapObjects)
            o = MapObject{};
        gActiveUnit = -1;
        gCurrentPlayer = -1;
        // Every other world reads the terrain of its map: a test that turns it all to
        // clear gives it back.
        gAllTerrainClear = 0;
    }

    // Overwrites the class, medium and flags of one entry. The medium matters most here, as
    // PutUnit picks the map layer from it.
    static void DefineEquip(int number, uint8_t equipClass, uint8_t medium)
    {
        EquipRecord& e = gEquipment[number];
        e.index = int16_t(number);
        e.equipClass = equipClass;
        e.medium = medium;
        e.flags = EQUIP_DEFINED;
    }

    // Puts a unit on the map in the layer of its equipment, with map object `object`.
    static UnitRecord& PutUnit(int player, int ix, int equip, int x, int y, int side,
                               int object = -1)
    {
        // A unit exists in two places that must agree: its record in gUnits, and the map cell that
        // names it by player and index. PutUnit writes both.
        UnitRecord& u = gUnits[player][ix];
        u.player = uint8_t(player);
        u.unitIx = int16_t(ix);
        u.side = uint8_t(side);
        u.status = UNIT_STATUS_ON_MAP;
        u.equip = uint32_t(equip);
        u.equipIds[0] = uint16_t(equip);
        u.currentEquip = uint16_t(equip);
        u.x = uint16_t(x);
        u.y = uint16_t(y);
        u.mapObject = int16_t(object);
        // Units start at sight level 4; the fog test lowers this to try the levels where an enemy
        // disappears.
        SetUnitSightLevel(u, 4);
        // The unit map is indexed row first. Only the layer of the unit's medium is written, so a
        // ground unit and an aircraft can share a hex, as on (6, 6) in the picking test.
        UnitMapCell& c = gUnitMap[y][x];
        if (gEquipment[equip].medium == MEDIUM_AIR) {
            c.airPlayer = uint8_t(player);
            c.airUnit = uint8_t(ix);
        } else {
            c.groundPlayer = uint8_t(player);
            c.groundUnit = uint8_t(ix);
        }
        return u;
    }
};

// --- Neighbours and directions ------------------------------------------------------

struct StepCase {
    // For a refused step ex and ey repeat the start, because StepHex must leave the coordinates
    // alone when it returns false.
    int direction, x, y;
    bool ok;
    int ex, ey;
    const char* why;
};
// The same code moves differently by column parity: code 1 leads from (4, 3) to (5, 2) but from
// (5, 3) to (6, 3). Codes 2 and 6 lead to the next and previous column; from an even column they
// end on the same hexes as 3 and 5.
constexpr StepCase kSteps[] = {
    // From an even column the upper neighbours are one row up.
    {0, 4, 3, true, 4, 2, "even: up"},
    {1, 4, 3, true, 5, 2, "even: upper right"},
    {2, 4, 3, true, 5, 3, "even: next column"},
    {3, 4, 3, true, 5, 3, "even: lower right"},
    {4, 4, 3, true, 4, 4, "even: down"},
    {5, 4, 3, true, 3, 3, "even: lower left"},
    {6, 4, 3, true, 3, 3, "even: previous column"},
    {7, 4, 3, true, 3, 2, "even: upper left"},
    // From an odd column, which sits half a hex lower, the lower ones are a row down.
    {0, 5, 3, true, 5, 2, "odd: up"},
    {1, 5, 3, true, 6, 3, "odd: upper right"},
    {3, 5, 3, true, 6, 4, "odd: lower right"},
    {4, 5, 3, true, 5, 4, "odd: down"},
    {5, 5, 3, true, 4, 4, "odd: lower left"},
    {7, 5, 3, true, 4, 3, "odd: upper left"},
    {8, 5, 3, true, 5, 3, "the hex itself"},
    {9, 5, 3, true, 5, 3, "codes above 8 stay put"},
    // Map edges of the 10 × 8 map.
    {1, 4, 0, false, 4, 0, "upper right of an even column in row 0"},
    {1, 5, 0, true, 6, 0, "upper right of an odd column in row 0"},
    {0, 3, 0, false, 3, 0, "up from row 0"},
    {5, 0, 4, false, 0, 4, "lower left of column 0"},
    {7, 1, 0, true, 0, 0, "upper left of an odd column in row 0"},
    {3, 9, 7, false, 9, 7, "lower right of the last column, last row"},
    {3, 8, 7, true, 9, 7, "lower right of an even column in the last row"},
    {4, 8, 7, false, 8, 7, "down from the last row"},
    {2, 9, 2, false, 9, 2, "past the last column"},
    {-1, 4, 3, false, 4, 3, "a negative code is no step"},
};

// StepHex changes its arguments in place, so each call gets fresh copies. Every row runs with int
// and again with int16_t coordinates, as callers may hold either.
TEST_F(HexWorld, StepHexFollowsTheDirectionTableAndStopsAtTheEdge)
{
    for (const StepCase& c : kSteps) {
        SCOPED_TRACE(c.why);
        int x = c.x, y = c.y;
        EXPECT_EQ(StepHex(c.direction, x, y), c.ok);
        EXPECT_EQ(x, c.ex);
        EXPECT_EQ(y, c.ey);
        int16_t sx = int16_t(c.x), sy = int16_t(c.y);
        EXPECT_EQ(StepHex(c.direction, sx, sy), c.ok);
        EXPECT_EQ(sx, c.ex);
        EXPECT_EQ(sy, c.ey);
    }
}

// Over the whole map: a step to a neighbour and the opposite step come back, the
// neighbour is at distance 1, and HexDirection names the step taken.
TEST_F(HexWorld, NeighbourStepsAreConsistentWithDistanceAndDirection)
{
    for (int y = 0; y < gMapRows; ++y)
        for (int x = 0; x < gMapColumns; ++x)
            for (uint8_t d : kHexNeighbourDirections) {
                SCOPED_TRACE(testing::Message() << "hex " << x << "," << y << " dir " << int(d));
                int nx = x, ny = y;
                // At the map's edge a neighbour may be missing, and such a step has nothing to
                // compare.
                if (!StepHex(d, nx, ny)) continue;
                EXPECT_EQ(HexDistance(x, y, nx, ny), 1);
                EXPECT_EQ(HexDirection(x, y, nx, ny), d);
                int bx = nx, by = ny;
                // The way back must exist, since the start hex is on the map. For example, code 1
                // from (4, 3) gives (5, 2), and its opposite, 5, leads from that odd column down
                // to (4, 3).
                ASSERT_TRUE(StepHex(OppositeHexDirection(d), bx, by));
                EXPECT_EQ(bx, x);
                EXPECT_EQ(by, y);
            }
}

TEST(HexDirections, NeighbourCodesAndOpposites)
{
    // Codes 2 and 6 point straight right and left, where a hex has a corner and no side, so they
    // do not count as neighbour directions.
    for (int d = 0; d < 8; ++d)
        EXPECT_EQ(IsHexNeighbourDirection(d), d != 2 && d != 6) << d;
    EXPECT_FALSE(IsHexNeighbourDirection(8));
    // The opposite lies four codes further round the circle of eight: 1 gives 5, and 7 gives 11,
    // which wraps to 3.
    EXPECT_EQ(OppositeHexDirection(1), 5);
    EXPECT_EQ(OppositeHexDirection(7), 3);
    EXPECT_EQ(OppositeHexDirection(2), 6);
    // A side's bit is 1 shifted left by its code, so code 3 gives 8.
    EXPECT_EQ(HexSideBit(3), 0x08);
}

struct DirectionCase {
    int x1, y1, x2, y2;
    int expected;
    uint8_t mask;
    const char* why;
};
// The mask is nonzero when the target lies exactly between two directions, and then has the bits
// of both: 0x18 is codes 3 and 4, 0x0A is codes 1 and 3 around a level 2. In half rows, with odd
// columns one lower, (4, 4) is at 8 and (5, 5) at 11: three halves down for one column is the tie.
// (5, 6), at 13, is steeper and gives plain 4.
constexpr DirectionCase kDirections[] = {
    {4, 4, 4, 4, 0, 0x00, "same hex"},
    {4, 4, 5, 4, 3, 0x00, "lower right neighbour of an even column"},
    {4, 4, 4, 2, 0, 0x00, "straight up"},
    {4, 4, 4, 6, 4, 0x00, "straight down"},
    {0, 0, 2, 0, 2, 0x0A, "same row two columns right"},
    {2, 0, 0, 0, 6, 0xA0, "same row two columns left"},
    {4, 4, 5, 5, 3, 0x18, "exact diagonal down right"},
    {4, 4, 3, 5, 5, 0x30, "exact diagonal down left"},
    {4, 4, 5, 2, 1, 0x03, "exact diagonal up right"},
    {4, 4, 3, 2, 7, 0x81, "exact diagonal up left"},
    {4, 4, 5, 6, 4, 0x00, "steeper than the diagonal"},
    {4, 4, 6, 5, 3, 0x00, "flatter than the diagonal"},
    {4, 4, 8, 3, 1, 0x00, "far right, a little up"},
};

TEST(HexDirections, DirectionAndMask)
{
    for (const DirectionCase& c : kDirections) {
        SCOPED_TRACE(c.why);
        // No row expects 0x55, so a call that forgets to write the mask fails, also where 0 is
        // expected.
        gHexDirectionMask = 0x55;
        EXPECT_EQ(HexDirection(c.x1, c.y1, c.x2, c.y2), c.expected);
        EXPECT_EQ(gHexDirectionMask, c.mask);
    }
}

// --- Distances -------------------------------------------------------------------------

struct DistanceCase {
    int x1, y1, x2, y2, expected;
    const char* why;
};
// Each column crossed also allows half a row of vertical movement for free. From (1, 1) to (4, 5)
// the heights in half rows are 3 and 10, so 7 halves; three columns absorb 3 of them, and the
// other 4 are two whole rows, giving 3 + 2 = 5.
constexpr DistanceCase kDistances[] = {
    {4, 4, 4, 4, 0, "same hex"},
    {2, 2, 3, 2, 1, "neighbour in the next, odd column"},
    {4, 4, 5, 3, 1, "upper right of an even column"},
    {5, 3, 6, 4, 1, "lower right of an odd column"},
    {2, 2, 2, 5, 3, "straight down"},
    {0, 0, 4, 0, 4, "along a row"},
    {0, 0, 3, 0, 3, "along a row ending in an odd column"},
    {1, 1, 4, 5, 5, "three columns and a long way down"},
    {4, 5, 1, 1, 5, "the same, backwards"},
    {8, 0, 0, 3, 8, "wide beats tall"},
    {6, 0, 0, 3, 6, "as wide as tall"},
};

TEST(HexDistances, HexDistance)
{
    for (const DistanceCase& c : kDistances) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(HexDistance(c.x1, c.y1, c.x2, c.y2), c.expected);
    }
}

// The estimate works on plain column and row differences and ignores the half-row shift of odd
// columns: 4 and 2 give 4 + 1 = 5, while 1 and 5 give 5 + 0 = 5 because the half is cut to an
// integer.
TEST(HexDistances, ApproxDistanceAddsHalfTheShorterAxis)
{
    const DistanceCase cases[] = {
        {0, 0, 4, 2, 5, "wider than tall"},
        {0, 0, 1, 5, 5, "taller than wide, half of 1 rounds down"},
        {3, 3, 0, 0, 4, "equal axes take the upright rule"},
        {0, 0, 0, 0, 0, "same hex"},
    };
    for (const DistanceCase& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(ApproxDistance(c.x1, c.y1, c.x2, c.y2), c.expected);
    }
}

// --- Pixels ----------------------------------------------------------------------------

TEST(HexPixels, CentresOfHexes)
{
    // Columns are 45 pixels apart and rows 50, with odd columns 25 lower. Column x is centred at
    // 45x - 15, so column 0 has its centre at -15, left of the picture.
    int px, py;
    HexToPixel(1, 0, px, py);
    EXPECT_EQ(px, 30);
    EXPECT_EQ(py, 25);
    HexToPixel(2, 3, px, py);
    EXPECT_EQ(px, 75);
    EXPECT_EQ(py, 150);
    EXPECT_EQ(HexToPixelX(0), -15);
    EXPECT_EQ(HexToPixelY(7, 2), 125);
}

TEST(HexPixels, EveryCentreConvertsBackToItsHex)
{
    // The loops cover the largest grid, not the current map, as this test has no world set up.
    // Column 0 is included although its centres have a negative x.
    for (int y = 0; y < MAX_MAP_ROWS; ++y)
        for (int x = 0; x < MAX_MAP_COLUMNS; ++x) {
            // -9 is no valid coordinate here, so an output that was never written shows up in the
            // comparison.
            int px, py, hx = -9, hy = -9;
            HexToPixel(x, y, px, py);
            ASSERT_TRUE(PixelToHex(px, py, hx, hy)) << x << "," << y;
            EXPECT_EQ(hx, x);
            EXPECT_EQ(hy, y);
        }
}

struct PixelCase {
    int px, py;
    int ex, ey;
    const char* why;
};
// Worked from the centres: hex (2, 3) is centred at (75, 150), (2, 2) at (75, 100),
// (1, 3) at (30, 175), (3, 3) at (120, 175).
constexpr PixelCase kBorderPixels[] = {
    {75, 126, 2, 3, "just inside the top edge"},
    {75, 124, 2, 2, "just above it, in the hex above"},
    {75, 174, 2, 3, "just inside the bottom edge"},
    {46, 150, 2, 3, "just inside the left corner"},
    {44, 150, 1, 3, "just past it, in the lower-left neighbour"},
    {100, 160, 3, 3, "past the lower-right edge"},
    {95, 140, 2, 3, "inside the lower-right edge"},
};

TEST(HexPixels, PixelsNearBordersFallInTheNearestHex)
{
    for (const PixelCase& c : kBorderPixels) {
        SCOPED_TRACE(c.why);
        int x = -9, y = -9;
        EXPECT_TRUE(PixelToHex(c.px, c.py, x, y));
        EXPECT_EQ(x, c.ex);
        EXPECT_EQ(y, c.ey);
    }
    int x, y;
    // This pixel is well left of column 0, so no hex is found; x and y are not read afterwards.
    EXPECT_FALSE(PixelToHex(-100, 10, x, y));
}

TEST(HexPixels, ScreenToHexReadsOnlyInsideTheViewport)
{
    // No fixture restores the view here, so the test saves it and puts it back itself. The order
    // of this list must match the indices used at the end.
    const int16_t saved[6] = {gViewLeft, gViewTop, gViewRight, gViewBottom, gScrollX, gScrollY};
    // The viewport's origin and the scroll position are all nonzero and different, so leaving out
    // either offset, or swapping the axes, gives another hex.
    gViewLeft = 10;
    gViewTop = 20;
    gViewRight = 500;
    gViewBottom = 400;
    gScrollX = 100;
    gScrollY = 50;
    // Hex (4, 4) is centred at map pixel (165, 200): screen (165 - 100 + 10, 200 - 50 + 20).
    int x = -9, y = -9;
    EXPECT_TRUE(ScreenToHex(75, 170, x, y));
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 4);
    EXPECT_TRUE(ScreenToHex(10, 20, x, y)) << "the corners belong to the viewport";
    EXPECT_TRUE(ScreenToHex(500, 400, x, y));
    // The next four points each lie one pixel outside a different edge: left, right, top and
    // bottom.
    EXPECT_FALSE(ScreenToHex(9, 170, x, y));
    EXPECT_FALSE(ScreenToHex(501, 170, x, y));
    EXPECT_FALSE(ScreenToHex(75, 19, x, y));
    EXPECT_FALSE(ScreenToHex(75, 401, x, y));
    // The checks above are EXPECT and not ASSERT, so a failure still reaches these lines and the
    // view is restored.
    gViewLeft = saved[0];
    gViewTop = saved[1];
    gViewRight = saved[2];
    gViewBottom = saved[3];
    gScrollX = saved[4];
    gScrollY = saved[5];
}

// --- Hex accessors ---------------------------------------------------------------------

TEST_F(HexWorld, TerrainRoadsAndStateReadTheMapAndTheScenario)
{
    // The map arrays are indexed row first while the accessors take the column first; the check of
    // (2, 3) below would catch a swap of the two.
    gMapHexes[2][3].terrain = 5;
    gMapHexes[2][3].roads = HexSideBit(HEX_DIR_DOWN);
    gMapHexes[2][12].terrain = 6; // inside the grid, beyond this map's 10 columns
    // Hex (0, 0) gets a value of its own because GetMapHex falls back to that hex for coordinates
    // off the grid, and the 9 shows it. The 0x11 below does the same for GetHexState.
    gMapHexes[0][0].terrain = 9;
    gMapHexes[4][4].terrain = 77; // an edit in memory gone wrong
    gHexMap[0][0].hexFlags = 0x11;
    // This flag lies above bit 15, so a state cut to 16 bits would read as 0.
    gHexMap[3][2].hexFlags = 0x20000;

    EXPECT_EQ(GetHexTerrain(3, 2), 5);
    EXPECT_TRUE(HexHasRoad(3, 2));
    EXPECT_FALSE(HexHasRoad(2, 3));
    EXPECT_EQ(GetHexTerrain(12, 2), 0) << "off the map reads as clear";
    EXPECT_FALSE(HexHasRoad(-1, 0));
    EXPECT_EQ(GetHexTerrain(4, 4), 0) << "a terrain outside the table reads as clear";
    EXPECT_EQ(GetMapHex(12, 2), 6) << "the raw field checks only the 45 × 40 grid";
    EXPECT_EQ(GetMapHex(45, 2), 9);
    EXPECT_EQ(GetMapHex(3, -1), 9);
    EXPECT_EQ(GetHexState(2, 3), 0x20000u);
    EXPECT_EQ(GetHexState(-1, 5), 0x11u);
    EXPECT_EQ(GetHexState(3, 40), 0x11u);

    // The switch affects the terrain alone; the road on the same hex is still reported.
    gAllTerrainClear = 1;
    EXPECT_EQ(GetHexTerrain(3, 2), 0);
    EXPECT_TRUE(HexHasRoad(3, 2));
}

// --- Units on a hex --------------------------------------------------------------------

TEST_F(HexWorld, MarkAndUnmarkHideAndShowTheLayersUnit)
{
    // Two units share the hex, with map objects 7 and 8, so each call can be checked for touching
    // its own layer's object and not the other.
    PutUnit(0, 1, EQ_GROUND, 3, 3, 0, 7);
    PutUnit(1, 2, EQ_AIR, 3, 3, 1, 8);
    gMapObjects[7].flags = OBJECT_ALLOCATED;
    gMapObjects[8].flags = OBJECT_ALLOCATED;

    MarkHexUnit(3, 3, 1);
    EXPECT_EQ(gMapObjects[8].flags, OBJECT_ALLOCATED | OBJECT_FOG_HIDDEN);
    EXPECT_EQ(gMapObjects[7].flags, OBJECT_ALLOCATED);
    MarkHexUnit(3, 3, 0);
    EXPECT_EQ(gMapObjects[7].flags, OBJECT_ALLOCATED | OBJECT_FOG_HIDDEN);

    // Unmarking does two things: it clears the fog flag and sets OBJECT_DRAWN, which was not set
    // before.
    UnmarkHexUnit(3, 3, 1);
    EXPECT_EQ(gMapObjects[8].flags, OBJECT_ALLOCATED | OBJECT_DRAWN);
    // Object 7 is still hidden from the ground call above. Were layer 2 taken for the ground, the
    // unmark would clear its flag.
    MarkHexUnit(3, 3, 2);
    UnmarkHexUnit(3, 3, 2);
    EXPECT_EQ(gMapObjects[7].flags, OBJECT_ALLOCATED | OBJECT_FOG_HIDDEN) << "layer 2 is none";

    // Nothing is compared here: the calls need only return, for a hex without a unit and for
    // coordinates outside the map.
    MarkHexUnit(4, 4, 0); // empty hex
    MarkHexUnit(-1, 60, 0);
}

TEST_F(HexWorld, PickUnitAtHexChoosesTheLayer)
{
    // Hex (6, 6) holds a ground unit and an aircraft, (2, 2) an aircraft alone. Unit 8, the air
    // defence, stands apart on (1, 1), so selecting it shows that its rule does not depend on the
    // hex it is on.
    PutUnit(1, 3, EQ_GROUND, 6, 6, 1);
    PutUnit(0, 5, EQ_AIR, 6, 6, 0);
    PutUnit(0, 6, EQ_AIR, 2, 2, 0);
    PutUnit(0, 7, EQ_GROUND, 6, 5, 0);
    PutUnit(0, 8, EQ_AIR_DEFENSE, 1, 1, 0);
    gCurrentPlayer = 0;

    struct Case {
        int x, y;
        bool honour;
        int active;
        uint8_t airLayer;
        bool ok;
        int player, unit;
        const char* why;
    };
    // With honour set, the active unit can turn the choice round. Active unit 5 is the aircraft on
    // (6, 6), so with the air layer shown the pick is the ground unit below. Active unit 6 is on
    // (2, 2), so the same pick on (6, 6) stays with the shown layer.
    const Case cases[] = {
        {6, 6, false, -1, 0, true, 1, 3, "ground layer shown: the ground unit"},
        {6, 6, false, -1, 1, true, 0, 5, "air layer shown: the aircraft"},
        {2, 2, false, -1, 0, true, 0, 6, "the other layer when the shown one is empty"},
        {6, 6, true, 5, 1, true, 1, 3, "the selected aircraft's hex: the ground unit below"},
        {6, 6, true, 6, 1, true, 0, 5, "selection elsewhere: the shown layer"},
        {6, 6, true, 8, 0, true, 0, 5, "air defence aims at the other layer anywhere"},
        {2, 2, true, 6, 1, true, 0, 6, "nothing below the selected aircraft: itself"},
        {4, 4, false, -1, 0, false, 0, 0, "an empty hex"},
        {50, 4, false, -1, 0, false, 0, 0, "off the unit map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        gActiveUnit = int16_t(c.active);
        gAirLayer = c.airLayer;
        int16_t player = -1, unit = -1;
        EXPECT_EQ(PickUnitAtHex(c.x, c.y, c.honour, true, &player, &unit), c.ok);
        // The outputs count only after a successful pick; the zeros in the failing rows are
        // fillers.
        if (c.ok) {
            EXPECT_EQ(player, c.player);
            EXPECT_EQ(unit, c.unit);
        }
    }
    // The output pointers may be null. The call still records both units of the hex in gHexAirUnit
    // and gHexGroundUnit, whichever layer would be picked.
    PickUnitAtHex(6, 6, false, false, nullptr, nullptr);
    EXPECT_EQ(gHexAirUnit, &gUnits[0][5]);
    EXPECT_EQ(gHexGroundUnit, &gUnits[1][3]);
    // A pick off the map must also clear the recorded unit, or a later reader would see the one
    // from the hex before.
    PickUnitAtHex(50, 4, false, false, nullptr, nullptr);
    EXPECT_EQ(gHexAirUnit, nullptr);
}

TEST_F(HexWorld, PickUnitAtHexHidesUnspottedEnemiesUnderFog)
{
    UnitRecord& enemy = PutUnit(1, 3, EQ_GROUND, 6, 6, 1);
    gViewerSide = 0;
    // The limit lies between levels 1 and 2: under fog an enemy at 1 is not found, unless the
    // caller allows hidden units, and at 2 it is.
    SetUnitSightLevel(enemy, 1);
    int16_t player, unit;
    EXPECT_FALSE(PickUnitAtHex(6, 6, false, false, &player, &unit));
    EXPECT_TRUE(PickUnitAtHex(6, 6, false, true, &player, &unit)) << "hidden units allowed";
    SetUnitSightLevel(enemy, 2);
    EXPECT_TRUE(PickUnitAtHex(6, 6, false, false, &player, &unit));
    // Level 0 stays in force for the last two checks, so the viewer's side and then the missing
    // fog must each be enough to show the unit.
    SetUnitSightLevel(enemy, 0);
    gViewerSide = 1;
    EXPECT_TRUE(PickUnitAtHex(6, 6, false, false, &player, &unit)) << "own side";
    gViewerSide = 0;
    gFogOfWar = 0;
    EXPECT_TRUE(PickUnitAtHex(6, 6, false, false, &player, &unit)) << "no fog";
}

// --- Shading ---------------------------------------------------------------------------

// A map picture of 5-6-5 pixels whose channels vary from pixel to pixel, including
// values at and below the darkening step.
class ShadeWorld : public HexWorld {
  protected:
    Surface picture;
    std::vector<uint16_t> original;

    // The base fixture runs first, as it clears the shade masks; its TearDown also drops the
    // pointer to this picture.
    void SetUp() override
    {
        HexWorld::SetUp();
        picture.Allocate(480, 420);
        // The modulo keeps each channel inside its bits, 0 to 31 or 0 to 63. Channels too dark to
        // lower sit beside ones that are lowered, so an exact restore works only if shading
        // remembers each channel separately.
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                picture.row(y)[x] = uint16_t(((x * 7 + y) % 32) << 11 | ((x + y * 3) % 64) << 5 |
                                             ((x * 5 + y * 11) % 32));
        // Unchanged compares with this copy. A test that paints pixels of its own must take the
        // copy again before it shades.
        original = picture.pixels;
        gMapSurface = &picture;
    }

    static uint16_t Rgb565(int r, int g, int b) { return uint16_t(r << 11 | g << 5 | b); }
    bool Unchanged() const { return picture.pixels == original; }
};

// The steps are 6 for red and blue and 12 for green: 20, 40, 20 becomes 14, 28, 14. A channel is
// lowered only when it is above its step, so 6 and 12 stay while a blue of 7 becomes 1.
TEST_F(ShadeWorld, DarkeningLowersEachChannelByItsStepOnce)
{
    // Hex (2, 3): centre (75, 150).
    picture.row(150)[75] = Rgb565(20, 40, 20);
    picture.row(151)[76] = Rgb565(6, 12, 7); // red and green at their step stay put
    original = picture.pixels;

    ShadeHex(2, 3, 0);
    EXPECT_EQ(picture.row(150)[75], Rgb565(14, 28, 14));
    EXPECT_EQ(picture.row(151)[76], Rgb565(6, 12, 1));
    // Blue alone was lowered on this pixel, and only plane 0 is marked. Restoring relies on these
    // marks, since the pixel by itself does not tell which channels changed.
    EXPECT_TRUE(IsPixelShaded(0, 76, 151));
    EXPECT_FALSE(IsPixelShaded(1, 76, 151));
    EXPECT_FALSE(IsPixelShaded(2, 76, 151));

    const std::vector<uint16_t> once = picture.pixels;
    // The marks also stop a second darkening; without them a channel of 20 would go from 14 on to
    // 8.
    ShadeHex(2, 3, 0);
    EXPECT_EQ(picture.pixels, once) << "darkening twice changes nothing";

    ShadeHex(2, 3, 1);
    EXPECT_TRUE(Unchanged()) << "restoring gives back the exact picture";
    EXPECT_FALSE(IsPixelShaded(0, 76, 151));
}

TEST_F(ShadeWorld, DarkeningCoversTheHexRowsOnly)
{
    // Hex (2, 3): left = 75 - 29 = 46, top = 150 - 24 = 126; row 0 covers 46 + 15 ..
    // 46 + 45, row 25 (y 151) covers 46 .. 106.
    picture.row(126)[60] = picture.row(126)[61] = picture.row(126)[91] = picture.row(126)[92] =
        Rgb565(31, 63, 31);
    picture.row(151)[45] = picture.row(151)[46] = picture.row(151)[106] = picture.row(151)[107] =
        Rgb565(31, 63, 31);
    original = picture.pixels;

    ShadeHex(2, 3, 0);
    EXPECT_EQ(picture.row(126)[60], original[126 * 480 + 60]);
    EXPECT_NE(picture.row(126)[61], original[126 * 480 + 61]);
    EXPECT_NE(picture.row(126)[91], original[126 * 480 + 91]);
    EXPECT_EQ(picture.row(126)[92], original[126 * 480 + 92]);
    EXPECT_EQ(picture.row(151)[45], original[151 * 480 + 45]);
    EXPECT_NE(picture.row(151)[46], original[151 * 480 + 46]);
    EXPECT_NE(picture.row(151)[106], original[151 * 480 + 106]);
    EXPECT_EQ(picture.row(151)[107], original[151 * 480 + 107]);
    EXPECT_EQ(picture.row(125)[75], original[125 * 480 + 75]) << "above the first row";
    // The hex is 50 rows high, from y 126 to 175, so 176 is the first row below it.
    EXPECT_EQ(picture.row(176)[75], original[176 * 480 + 75]) << "below the last row";
}

TEST_F(ShadeWorld, RestoringWhatWasNeverDarkenedChangesNothing)
{
    ShadeHex(3, 3, 1);
    EXPECT_TRUE(Unchanged());
    // Despite its name ShadeAllHexes takes shading off; with no marks set it has nothing to add
    // back.
    ShadeAllHexes();
    EXPECT_TRUE(Unchanged());
}

TEST_F(ShadeWorld, ManyHexesDarkenedThenAllRestoredGiveThePictureBack)
{
    // Darkening two hexes out of three leaves many dark neighbours, whose outlines share pixels:
    // (61, 126) is in the middle row of hex (1, 2) and the first row of hex (2, 3). The marks make
    // sure it is lowered once and raised once.
    for (int y = 0; y < gMapRows; ++y)
        for (int x = 0; x < gMapColumns; ++x)
            if ((x + y) % 3 != 0) ShadeHex(x, y, 0);
    EXPECT_FALSE(Unchanged());
    // Hex (4, 4) was darkened by the loop, as 8 % 3 is 2, and is restored early. Hex (5, 4) was
    // skipped, as 9 % 3 is 0, and is added now.
    ShadeHex(4, 4, 1);
    ShadeHex(5, 4, 0);
    ShadeAllHexes();
    EXPECT_TRUE(Unchanged());
    EXPECT_EQ(gRedrawAll, 1);
}

TEST_F(ShadeWorld, NothingHappensOffThePictureOrOnABusySurface)
{
    ShadeHex(0, 3, 0);  // column 0 is centred left of the picture
    ShadeHex(10, 3, 0); // past this map's columns
    ShadeHex(3, -1, 0);
    EXPECT_TRUE(Unchanged());

    // Widening the map puts columns 10 and 11 on it, so from here the picture's size is what
    // decides and not the map's.
    gMapColumns = 12;
    ShadeHex(11, 3, 0); // centre at x 480, one past this surface's width
    EXPECT_TRUE(Unchanged());
    ShadeHex(10, 3, 0); // centre at x 435: the rows are cut at the surface's right edge
    EXPECT_FALSE(Unchanged());
    ShadeAllHexes();
    EXPECT_TRUE(Unchanged());

    // While the surface is locked by someone else ShadeHex has to give up without changing pixels.
    SurfaceLock lock;
    ASSERT_EQ(DDLock(&picture, nullptr, &lock), DD_OK);
    ShadeHex(3, 3, 0);
    DDUnlock(&picture);
    EXPECT_TRUE(Unchanged());
}

TEST_F(ShadeWorld, FiveFiveFivePixelsUseStepSixInEveryChannel)
{
    // In this format green has 5 bits as well, so its step is 6 and not 12; all three channels go
    // from 20 to 14 and back.
    gRgb555 = 1;
    picture.row(150)[75] = uint16_t(20 << 10 | 20 << 5 | 20);
    original = picture.pixels;
    ShadeHex(2, 3, 0);
    EXPECT_EQ(picture.row(150)[75], uint16_t(14 << 10 | 14 << 5 | 14));
    ShadeHex(2, 3, 1);
    EXPECT_TRUE(Unchanged());
}

TEST_F(ShadeWorld, RestoringAPixelDrawnOverDoesNotSpillIntoTheNextChannel)
{
    ShadeHex(2, 3, 0);
    // The fixture's pixel here is red 3, green 13, blue 9, so green and blue were lowered and
    // marked. Adding the steps to white would give green 75 and blue 37, which do not fit their
    // bits; the result must stop at the channel's maximum.
    picture.row(150)[75] = Rgb565(31, 63, 31); // something drew over the shaded pixel
    ShadeHex(2, 3, 1);
    EXPECT_EQ(picture.row(150)[75], Rgb565(31, 63, 31));
}

TEST_F(ShadeWorld, MainMapShadesTheHexesTheActiveUnitReaches)
{
    PutUnit(0, 0, EQ_GROUND, 3, 3, 0);
    gPlayerTable[0].side = 0;
    gCurrentPlayer = 0;
    gActiveUnit = 0;
    gViewerSide = 0;
    // All cells start as not reached, so only the cells set below can be shaded.
    for (auto& row : gUnitMap)
        for (auto& c : row)
            c.moveValue = MOVE_NOT_REACHED;
    gUnitMap[3][3].moveValue = 5;
    gUnitMap[3][4].moveValue = 2;
    // MOVE_OCCUPIED is a flag on top of a move value: the hex is within reach, but another unit
    // stands there, so it is not shaded.
    gUnitMap[4][4].moveValue = MOVE_OCCUPIED | 3;
    gUnitMap[2][4].moveValue = MOVE_BLOCKED;

    // Looks at the hex's centre pixel in all three planes, because a channel at or below its step
    // is never marked.
    auto shaded = [](int x, int y) {
        int px, py;
        HexToPixel(x, y, px, py);
        return IsPixelShaded(0, px, py) || IsPixelShaded(1, px, py) || IsPixelShaded(2, px, py);
    };
    ShadeSelectedUnitView();
    EXPECT_TRUE(shaded(3, 3));
    EXPECT_TRUE(shaded(4, 3));
    EXPECT_FALSE(shaded(4, 4)) << "occupied by a friend";
    EXPECT_FALSE(shaded(4, 2)) << "blocked";
    EXPECT_FALSE(shaded(5, 5)) << "not reached";

    PutUnit(0, 1, EQ_AIR, 5, 5, 0);
    struct Case {
        int8_t computer;
        uint8_t viewer;
        int16_t active;
        const char* why;
    };
    const Case nothingShown[] = {
        {1, 0, 0, "a computer slot"},
        {0, 1, 0, "another side's view"},
        {0, 0, 1, "an aircraft"},
        {0, 0, -1, "no selected unit"},
    };
    // Each round first shades a valid selection and asserts that it shows, then changes one
    // condition. An unchanged picture after that proves two things: nothing new was shaded, and
    // the old shading was taken off.
    for (const Case& c : nothingShown) {
        SCOPED_TRACE(c.why);
        gPlayerTable[0].computer = 0;
        gViewerSide = 0;
        gActiveUnit = 0;
        ShadeSelectedUnitView();
        ASSERT_FALSE(Unchanged());
        gPlayerTable[0].computer = uint8_t(c.computer);
        gViewerSide = c.viewer;
        gActiveUnit = c.active;
        ShadeSelectedUnitView();
        EXPECT_TRUE(Unchanged());
    }
}

TEST_F(ShadeWorld, DeploymentShowsNothingInTheEditorOrWithoutASelection)
{
    PutUnit(0, 0, EQ_GROUND, 3, 3, 0);
    gCurrentPlayer = 0;
    // One hex is darkened before each call, so the checks also prove that the old shading is
    // removed.
    ShadeHex(4, 4, 0);
    // A selection exists during both editor modes, so the mode alone must suppress the shading.
    // The third round reverses this: no editor mode, but no selection.
    gPlaceSelected = 0;
    gGameMode = MODE_EDIT_DEPLOY;
    ShadeUnitReach();
    EXPECT_TRUE(Unchanged());
    ShadeHex(4, 4, 0);
    gGameMode = MODE_EDIT_HEX_DEPLOY;
    ShadeUnitReach();
    EXPECT_TRUE(Unchanged());
    ShadeHex(4, 4, 0);
    gGameMode = MODE_MAIN_MAP;
    gPlaceSelected = -1;
    ShadeUnitReach();
    EXPECT_TRUE(Unchanged());
    ShadeHex(4, 4, 0);
    ShadeAllCallback();
    EXPECT_TRUE(Unchanged());
}

// --- Grid ------------------------------------------------------------------------------

class GridWorld : public HexWorld {
  protected:
    Surface picture, backup;
    // The map is cut to 3 × 3 so that edge hexes are close at hand, and the picture is white, so a
    // pixel of value 0 can only come from the grid.
    void SetUp() override
    {
        HexWorld::SetUp();
        gMapColumns = 3;
        gMapRows = 3;
        picture.Allocate(200, 200);
        std::fill(picture.pixels.begin(), picture.pixels.end(), uint16_t(0xFFFF));
        // A copy by value: drawing on the picture leaves the backup white.
        backup = picture;
        gMapSurface = &picture;
        gMapBackupSurface = &backup;
        gMapPictureIndex = 0;
    }
    bool Black(int x, int y) const { return picture.row(y)[x] == 0; }
};

TEST_F(GridWorld, GridDrawsEachSharedEdgeTowardExistingNeighbours)
{
    // The outline's corner is the hex's centre less 29 and 25. A hex draws its upper edges, and
    // only toward a neighbour that exists, so the map's outer border stays free of lines.
    DrawHexGrid(0);
    // Hex (1, 1): centre (30, 75), so its outline's corner is (1, 50); it has a hex
    // above, so its top edge runs from (16, 50) to (45, 50).
    EXPECT_TRUE(Black(16, 50));
    EXPECT_TRUE(Black(44, 50));
    // Hex (1, 0) has nothing above: no top edge along row 0.
    EXPECT_FALSE(Black(30, 0));
    // Hex (1, 2): corner (1, 100); its upper-right neighbour (2, 2) exists, so the edge
    // starts at (45, 100).
    EXPECT_TRUE(Black(45, 100));
    // Hex (2, 2) is in the last column: no upper-right edge past it. Its corner is
    // (46, 75); the edge would start at (90, 75).
    EXPECT_FALSE(Black(91, 76));
    // The bottom row's lower edges are never drawn: nothing below hex (1, 2).
    EXPECT_FALSE(Black(30, 149));
}

TEST_F(GridWorld, ToggleDrawsTheGridAndTakesItOffAgain)
{
    // Taking the grid off reads the picture again from its tile: the same white picture.
    TestFolders folders;
    ShapeWriterImage tile;
    tile.width = tile.height = 200;
    tile.pixels.assign(200 * 200, 0xFFFF);
    folders.program.write("map/map0000.s16", BuildShapeFile({&tile, 1}));
    ASSERT_TRUE(InitDataPaths());
    // The fixture set the index to 0 without loading a file; -1 makes it differ from the picture
    // requested next.
    gMapPictureIndex = -1;
    ASSERT_EQ(LoadMapPicture(0), 1) << gLastLoadError << " " << gMapDir;

    // A hex is darkened first to show that the toggle removes shading before it draws; lines over
    // shaded pixels would otherwise leave marks that no longer match the picture.
    ShadeHex(1, 1, 0);
    ToggleHexGrid();
    EXPECT_EQ(gHexGridOn, 1);
    EXPECT_TRUE(Black(16, 50));
    EXPECT_FALSE(IsPixelShaded(0, 30, 75)) << "the grid is drawn on the unshaded picture";

    ToggleHexGrid();
    EXPECT_EQ(gHexGridOn, 0);
    EXPECT_EQ(picture.pixels, backup.pixels);
}

TEST_F(GridWorld, GridButtonShowsTheNewStateExceptOnTheMainMapBar)
{
    // The table lives on the stack and ends with a HOTSPOT_END record that gHotspotCount leaves
    // out. TearDown clears the global pointer to it.
    HotspotRecord table[3]{};
    table[0].flags = HOTSPOT_ACTIVE;
    table[0].buttonShape = 7;
    table[1].flags = HOTSPOT_ACTIVE;
    table[1].buttonShape = 9;
    table[2].flags = HOTSPOT_END;
    gHotspotTable = table;
    gHotspotCount = 2;
    // Button 1 is the active one, so its HOTSPOT_SELECTED flag must follow the grid's state.
    gActiveButton = 1;
    gGameMode = MODE_EDIT_HEX;

    ToggleHexGridButton();
    EXPECT_EQ(gHexGridOn, 1);
    EXPECT_TRUE(table[1].flags & HOTSPOT_SELECTED);
    ToggleHexGridButton();
    EXPECT_EQ(gHexGridOn, 0);
    EXPECT_FALSE(table[1].flags & HOTSPOT_SELECTED);

    // The grid is off again here. With main map mode and shape 105 on the first hotspot the grid
    // still toggles, but the active button keeps its flag clear.
    gGameMode = MODE_MAIN_MAP;
    table[0].buttonShape = 105;
    ToggleHexGridButton();
    EXPECT_EQ(gHexGridOn, 1);
    EXPECT_FALSE(table[1].flags & HOTSPOT_SELECTED);
    // The fixture's TearDown does not reset the active button, so the test does it.
    gActiveButton = -1;
}

} // namespace
