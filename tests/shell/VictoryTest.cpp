// The scenario list, the tables derived from a loaded scenario, the victory test and
// the start prestige.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "data/CampaignProgress.h"
#include "data/Equip.h"
#include "data/Files.h"
#include "data/ScenarioList.h"
#include "data/Text.h"
#include "engine/Gui.h"
#include "engine/Sound.h"
#include "gamefile/Scenario.h"
#include "rules/GameState.h"
#include "rules/Phase.h"
#include "rules/Victory.h"
#include "support/TestSupport.h"
#include "support/World.h"

namespace {

// Scratch slots in the global equipment table. SetUp fills both and TearDown empties both, so a
// test that needs another equipment record has to clear it itself.
constexpr int EQ_TANK = 20;
constexpr int EQ_SUPPLY_TRUCK = 21;

// Base fixture for tests that work directly on the game's global tables. It brings the globals
// they read to a known start. Each test then adds its players with Slot first, since VictoryHex
// reads a player's side from the table, and only then its hexes and units.
class VictoryTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ResetWorld();
        // The map starts as large as the grid, so no hex is cut off by the map's edge unless a
        // test narrows the map itself.
        gMapColumns = HEX_MAP_COLUMNS;
        gMapRows = HEX_MAP_ROWS;
        ClearPlayerTable();
        gVictoryHexCount[0] = gVictoryHexCount[1] = 0;
        gAirfieldCount = 0;
        gCampaignGame = 0;
        gCampaignScenarioIndex = 0;
        gCampaignState = CampaignState{}; // no prestige the last battle gave back
        gTurnNumber = 1;
        gGameMode = MODE_MAIN_MAP;
        // A modifier is a percentage: at 100 a budget of 800 stays 800, so a test sees scaling
        // only in a slot whose modifier it changes.
        for (int32_t& m : gPrestigeMod)
            m = 100;
        gEquipment[EQ_TANK] = EquipRecord{};
        gEquipment[EQ_TANK].index = EQ_TANK;
        gEquipment[EQ_TANK].equipClass = CLASS_TANK;
        gEquipment[EQ_TANK].flags = EQUIP_DEFINED;
        // The truck starts as a copy of the finished tank record, so this must follow the tank's
        // lines. Index, class and flags are then replaced; left as copied, the index would still
        // name the tank.
        gEquipment[EQ_SUPPLY_TRUCK] = gEquipment[EQ_TANK];
        gEquipment[EQ_SUPPLY_TRUCK].index = EQ_SUPPLY_TRUCK;
        gEquipment[EQ_SUPPLY_TRUCK].equipClass = CLASS_TRUCK;
        gEquipment[EQ_SUPPLY_TRUCK].flags = EQUIP_DEFINED | EQUIP_CSB;
    }
    // The records live in a global table that outlasts the test, so they are emptied here rather
    // than left for whatever runs next in the same program.
    void TearDown() override
    {
        gEquipment[EQ_TANK] = EquipRecord{};
        gEquipment[EQ_SUPPLY_TRUCK] = EquipRecord{};
        gCampaignGame = 0;
        ResetWorld();
    }

    // ASSERT_EQ leaves only this helper when it fails: the test is marked failed but goes on, with
    // the slot's computer flag not written.
    static void Slot(int slot, int side, bool computer)
    {
        ASSERT_EQ(SetPlayerSlot(slot, side, STANCE_DEFENSIVE), 1);
        gPlayerTable[slot].computer = computer ? 1 : 0;
    }

    // A victory hex that the side of startOwner held when the scenario loaded (so the
    // other side must take it), now owned by holder (-1 none).
    static void VictoryHex(int x, int y, int startOwner, int holder)
    {
        // The start side is kept as one bit, set for side 1. With player 1 on side 1, startOwner 1
        // sets the bit and puts the hex among those side 0 must take; startOwner 0 leaves it clear
        // and gives the hex to side 1's list.
        uint32_t f = HEX_VICTORY;
        if (gPlayerTable[startOwner].side == 1) f |= HEX_START_SIDE;
        // The whole flag word is replaced, so any bit a test wants besides these must be set after
        // this call. The grid is indexed row first, [y][x].
        gHexMap[y][x].hexFlags = SetHexOwner(f, holder);
    }

    // A unit of the player worth 10 × value (full strength, no grade, no attachment).
    static UnitRecord& Unit(int player, int ix, int equipment, int value)
    {
        // The value belongs to the equipment, not to the unit: a later call with the same
        // equipment and another value changes the worth of the units already made from it.
        gEquipment[equipment].value = decltype(EquipRecord::value)(value);
        return NewUnit(player, ix, equipment);
    }
};

// --- Sides and the hex tables -----------------------------------------------------

TEST_F(VictoryTest, PlayerAndVictoryHexSides)
{
    Slot(1, 1, false);
    // Only the side is written and the slot stays inactive, so the expected 2 shows that
    // GetPlayerSide looks at the active flag before the side. 2 stands for no side, also for slot
    // numbers outside the table.
    gPlayerTable[2].side = 1; // inactive
    EXPECT_EQ(GetPlayerSide(1), 1);
    EXPECT_EQ(GetPlayerSide(2), 2);
    EXPECT_EQ(GetPlayerSide(4), 2);
    EXPECT_EQ(GetPlayerSide(-1), 2);

    gHexMap[3][4].hexFlags = HEX_VICTORY;
    gHexMap[3][5].hexFlags = HEX_VICTORY | HEX_START_SIDE;
    // Both side bits are set but HEX_VICTORY is not: the side bits alone must not make this a
    // victory hex.
    gHexMap[3][6].hexFlags = HEX_START_SIDE | HEX_SIDE;
    struct Case {
        int x, y;
        uint8_t want;
        const char* why;
    };
    // The cases give column then row, the reverse of the index order above: {4, 3} is
    // gHexMap[3][4].
    constexpr Case kCases[] = {
        {4, 3, 1, "held by side 0 at the start: side 1 must take it"},
        {5, 3, 0, "held by side 1 at the start: side 0 must take it"},
        {6, 3, 2, "no victory hex"},
        {-1, 3, 2, "off the grid"},
        {45, 3, 2, "off the grid"},
        {4, 40, 2, "off the grid"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(GetVictoryHexSide(c.x, c.y), c.want);
    }
}

TEST_F(VictoryTest, VictoryHexListsGoRowByRowAndTakeTheOwnersSide)
{
    Slot(0, 0, false);
    Slot(1, 1, true);
    VictoryHex(5, 1, 1, 1);  // side 0 must take it
    VictoryHex(2, 3, 1, -1); // side 0 must take it
    VictoryHex(7, 1, 0, 1);  // side 1 must take it; side 1 holds it now
    // The side bit is put wrong on purpose here and at (3, 2), so the checks on HEX_SIDE below
    // pass only if building the lists sets it again from the owner.
    gHexMap[1][7].hexFlags &= ~HEX_SIDE;
    VictoryHex(3, 2, 0, 0);
    gHexMap[2][3].hexFlags |= HEX_SIDE; // stale: the owner is on side 0
    VictoryHex(40, 1, 1, -1);
    // Without this, the hex at column 40, held by side 1 at the start, would be a third entry in
    // side 0's list and the count of 2 below would fail.
    gMapColumns = 30; // column 40 lies outside the map
    // A result left from an earlier game: building the lists must also put it back to none.
    gScenarioResult = RESULT_VICTORY;

    BuildVictoryHexLists();
    EXPECT_EQ(gScenarioResult, RESULT_NONE);
    ASSERT_EQ(gVictoryHexCount[0], 2);
    // The scan goes by row and then by column, so (5, 1) comes before (2, 3) although its column
    // is higher.
    EXPECT_EQ(int(gVictoryHexes[0][0].column), 5);
    EXPECT_EQ(int(gVictoryHexes[0][0].row), 1);
    EXPECT_EQ(int(gVictoryHexes[0][1].column), 2);
    EXPECT_EQ(int(gVictoryHexes[0][1].row), 3);
    EXPECT_EQ(int(gVictoryHexes[0][1].listed), 1);
    ASSERT_EQ(gVictoryHexCount[1], 2);
    EXPECT_EQ(int(gVictoryHexes[1][0].column), 7);
    EXPECT_EQ(int(gVictoryHexes[1][1].column), 3);
    EXPECT_TRUE(gHexMap[1][7].hexFlags & HEX_SIDE) << "owner on side 1";
    EXPECT_FALSE(gHexMap[2][3].hexFlags & HEX_SIDE) << "owner on side 0";

    // 30 columns by 2 rows add 60 hexes for side 0 to the 2 already there. The list has to stop at
    // its capacity and not write past its end.
    for (int x = 0; x < 30; ++x)
        for (int y = 10; y < 12; ++y)
            VictoryHex(x, y, 1, -1);
    BuildVictoryHexLists();
    EXPECT_EQ(gVictoryHexCount[0], MAX_VICTORY_HEXES);
}

TEST_F(VictoryTest, AirfieldsArePairedWithTheHexThatHoldsThem)
{
    Slot(0, 0, false);
    // The hexes are marked in another order than the list is expected in: (30, 30) is set before
    // (10, 30), yet row 30 is listed from left to right, so (10, 30) comes first.
    for (auto [x, y] : {std::pair{4, 4}, {4, 5}, {20, 20}, {30, 30}, {10, 30}, {10, 31}})
        gMapHexes[y][x].terrain = TERRAIN_AIRFIELD;
    gHexMap[4][4].hexFlags = SetHexOwner(0, 0);
    gHexMap[30][30].hexFlags = SetHexOwner(0, 0);

    BuildAirfieldList();
    struct Want {
        int16_t x, y, holderX, holderY;
        const char* why;
    };
    constexpr Want kWant[] = {
        {4, 4, 4, 4, "owned: holds itself"},
        {4, 5, 4, 4, "unowned beside an owned airfield: held by it"},
        {20, 20, 20, 20, "unowned and alone: itself"},
        {10, 30, 10, 30, "unowned beside another unowned airfield: itself"},
        {30, 30, 30, 30, "owned"},
        {10, 31, 10, 31, "unowned below another unowned airfield: itself"},
    };
    ASSERT_EQ(gAirfieldCount, 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(kWant[i].why);
        EXPECT_EQ(gAirfieldList[i].x, kWant[i].x);
        EXPECT_EQ(gAirfieldList[i].y, kWant[i].y);
        EXPECT_EQ(gAirfieldList[i].holderX, kWant[i].holderX);
        EXPECT_EQ(gAirfieldList[i].holderY, kWant[i].holderY);
    }
}

TEST_F(VictoryTest, PortsAndHexSidesFollowTheirOwners)
{
    Slot(0, 0, false);
    Slot(1, 1, false);
    gPlayerTable[3].side = 1; // inactive: counts as side 0
    gMapHexes[1][1].terrain = TERRAIN_PORT;
    gMapHexes[1][2].terrain = TERRAIN_PORT;
    gHexMap[1][1].hexFlags = SetHexOwner(0, 1);
    gHexMap[1][3].hexFlags = SetHexOwner(0, 1);
    // Both side bits start out wrong for an owner on side 0, so UpdateHexSides has to clear bits
    // as well as set them.
    gHexMap[2][1].hexFlags = SetHexOwner(HEX_SIDE | HEX_START_SIDE, 0);
    gHexMap[2][2].hexFlags = SetHexOwner(HEX_SIDE | HEX_START_SIDE, 3);
    gHexMap[2][3].hexFlags = HEX_SIDE; // no owner: left alone

    MarkOwnedPorts();
    EXPECT_TRUE(gHexMap[1][1].hexFlags & HEX_SUPPLY) << "owned port";
    EXPECT_FALSE(gHexMap[1][2].hexFlags & HEX_SUPPLY) << "port without an owner";
    EXPECT_FALSE(gHexMap[1][3].hexFlags & HEX_SUPPLY) << "owned, but no port";

    UpdateHexSides();
    // The update rewrites the start side along with the current side, so afterwards an owned hex
    // counts as held by its present owner's side from the start.
    const uint32_t both = HEX_SIDE | HEX_START_SIDE;
    EXPECT_EQ(gHexMap[1][1].hexFlags & both, both) << "owner on side 1";
    EXPECT_EQ(gHexMap[2][1].hexFlags & both, 0u) << "owner on side 0";
    EXPECT_EQ(gHexMap[2][2].hexFlags & both, 0u) << "inactive owner";
    EXPECT_EQ(gHexMap[2][3].hexFlags & both, HEX_SIDE);
}

TEST_F(VictoryTest, FriendlyHexes)
{
    Slot(0, 0, false);
    Slot(1, 1, false);
    gMapHexes[5][5].terrain = TERRAIN_PORT;
    gHexMap[2][2].hexFlags = SetHexOwner(HEX_SUPPLY, 0);
    // Owned by player 0 but with the start bit of side 1, which is how a captured hex looks. The
    // next line gives the same flags to a port, so the terrain alone makes the two results differ.
    gHexMap[2][3].hexFlags = SetHexOwner(HEX_SUPPLY | HEX_START_SIDE | HEX_SIDE, 0);
    gHexMap[5][5].hexFlags = SetHexOwner(HEX_SUPPLY | HEX_START_SIDE | HEX_SIDE, 0);
    gHexMap[2][4].hexFlags = SetHexOwner(0, 0);
    gHexMap[2][6].hexFlags = SetHexOwner(HEX_SUPPLY | HEX_START_SIDE, 1);
    // Each of the next three units departs from this one in a single respect that should stop it
    // from supplying: still deploying, waiting off the map, or other equipment.
    Unit(0, 0, EQ_SUPPLY_TRUCK, 5).x = 8;
    gUnits[0][0].y = 8;
    Unit(0, 1, EQ_SUPPLY_TRUCK, 5).x = 9;
    gUnits[0][1].y = 8;
    gUnits[0][1].flags |= UNIT_FLAG_DEPLOYING;
    Unit(0, 2, EQ_SUPPLY_TRUCK, 5).x = 10;
    gUnits[0][2].y = 8;
    gUnits[0][2].status = UNIT_STATUS_WAITING;
    Unit(0, 3, EQ_TANK, 5).x = 11;
    gUnits[0][3].y = 8;

    struct Case {
        int x, y, player;
        bool withUnits;
        uint8_t want;
        const char* why;
    };
    // Player 4 is asked about (2, 2), which is friendly for player 0, so the 0 expected there
    // comes from the player number and not from the hex.
    constexpr Case kCases[] = {
        {2, 2, 0, false, 1, "own supply hex, own side's from the start"},
        {3, 2, 0, false, 0, "a supply hex taken from the other side"},
        {5, 5, 0, false, 1, "a port taken from the other side"},
        {4, 2, 0, false, 0, "no supply bit"},
        {6, 2, 0, false, 0, "the other side's supply hex"},
        {6, 2, 1, false, 1, "the other side's supply hex, for that side"},
        {8, 8, 0, true, 1, "a supply unit stands on it"},
        {8, 8, 0, false, 0, "units asked not to count"},
        {8, 8, 1, true, 0, "another player's supply unit"},
        {9, 8, 0, true, 0, "the supply unit is still deploying"},
        {10, 8, 0, true, 0, "the supply unit is not on the map"},
        {11, 8, 0, true, 0, "a unit without supply equipment"},
        {2, 2, 4, true, 0, "no such player"},
        {-1, 2, 0, true, 0, "off the grid"},
        {2, 40, 0, true, 0, "off the grid"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(IsFriendlyHex(c.x, c.y, c.player, c.withUnits), c.want);
    }
}

// --- Victory and the end of a scenario ----------------------------------------------

// Player 0 (a person, side 0) must take three hexes; side 1 must take one.
class CheckVictoryTest : public VictoryTest {
  protected:
    // The base SetUp empties the player table, so the two slots can be filled only after it.
    void SetUp() override
    {
        VictoryTest::SetUp();
        Slot(0, 0, false);
        Slot(1, 1, true);
        // With 10 turns, turn 11 is the first one past the end; the cases below use it for time
        // having run out.
        gScenarioHeader.totalTurns = 10;
    }
    // Sets the board for one case. Hold(2, false) gives player 0 columns 2 and 3 of row 2, and
    // leaves column 4 and side 1's target at (10, 10) with their first holders.
    void Hold(int sideZeroHeld, bool sideOneHoldsItsHex)
    {
        for (int i = 0; i < 3; ++i)
            VictoryHex(2 + i, 2, 1, i < sideZeroHeld ? 0 : 1);
        VictoryHex(10, 10, 0, sideOneHoldsItsHex ? 1 : 0);
        // Rebuilding also clears the result and any forced result, so cases run in a loop do not
        // affect each other. Whatever a test wants to force must therefore be set after Hold.
        BuildVictoryHexLists();
        // The lists follow who held a hex at the start, not who holds it now, so the counts stay 3
        // and 1 for every argument.
        ASSERT_EQ(gVictoryHexCount[0], 3);
        ASSERT_EQ(gVictoryHexCount[1], 1);
    }
};

TEST_F(CheckVictoryTest, CampaignByVictoryHexThresholds)
{
    gCampaignGame = 1;
    gScenarioHeader.victoryHexes[0] = 3;
    gScenarioHeader.victoryHexes[1] = 2;
    gScenarioHeader.victoryHexes[2] = 1;
    struct Case {
        int held;
        bool lostOwn;
        int16_t turn;
        uint8_t want;
        const char* why;
    };
    // Only the top threshold ends the battle early; the lower two are looked at once the turns are
    // over. In the last case 3 hexes would be a brilliant victory, but the lost hex outweighs
    // them.
    constexpr Case kCases[] = {
        {3, false, 4, RESULT_BRILLIANT_VICTORY, "3 held at turn 4: brilliant at once"},
        {2, false, 5, RESULT_NONE, "2 held before the end: not yet"},
        {2, false, 11, RESULT_VICTORY, "2 held after the last turn"},
        {1, false, 11, RESULT_MINOR_VICTORY, "1 held after the last turn"},
        {0, false, 11, RESULT_LOSS, "none held after the last turn"},
        {3, true, 4, RESULT_LOSS, "the other side took back one of its hexes"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        Hold(c.held, c.lostOwn);
        gTurnNumber = c.turn;
        // 2 names no side, so a value still at 2 after the call shows that CheckVictory did not
        // write it.
        gWinningSide = 2;
        EXPECT_EQ(CheckVictory(), c.want);
        EXPECT_EQ(gScenarioResult, c.want);
        EXPECT_EQ(gWinningSide, c.want == RESULT_NONE ? 2 : 0);
    }
}

// A campaign scenario whose slot 0 is inactive has no campaign side: nothing is counted
// for a side 2, and the end of the last turn still decides.
TEST_F(CheckVictoryTest, CampaignWithoutSlotZeroWaitsForTheLastTurn)
{
    gCampaignGame = 1;
    gScenarioHeader.victoryHexes[0] = 3;
    Hold(3, false);
    // Done after Hold, so the three hexes are already owned by player 0. With slot 0 active this
    // board would reach the threshold of 3 at turn 4.
    gPlayerTable[0].active = 0;
    gTurnNumber = 4;
    gWinningSide = 2;
    EXPECT_EQ(CheckVictory(), RESULT_NONE);
    EXPECT_EQ(gWinningSide, 2);
    gTurnNumber = 11;
    EXPECT_EQ(CheckVictory(), RESULT_LOSS);
    EXPECT_EQ(gWinningSide, 2) << "no side to tell it for";
}

TEST_F(CheckVictoryTest, CampaignByTurnLimitsWhenEveryHexMustBeTaken)
{
    gCampaignGame = 1;
    gScenarioHeader.turnLimit[0] = 4;
    gScenarioHeader.turnLimit[1] = 6;
    gScenarioHeader.turnLimit[2] = 8;
    struct Case {
        int held;
        int16_t turn;
        uint8_t want, wantSide;
        const char* why;
    };
    // Holding all three, turn 5 is past the limit of 4 but within 6, so it gives the middle
    // result. Turn 9 is past 8 and loses at once, although the scenario itself runs to turn 10.
    constexpr Case kCases[] = {
        {3, 4, RESULT_BRILLIANT_VICTORY, 0, "all taken by the first limit"},
        {3, 5, RESULT_VICTORY, 0, "by the second"},
        {3, 8, RESULT_MINOR_VICTORY, 0, "by the third"},
        {3, 9, RESULT_LOSS, 0, "all taken, but past every limit"},
        {2, 5, RESULT_NONE, 2, "not all taken"},
        {2, 11, RESULT_LOSS, 1, "time ran out: told for the side facing slot 0"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        Hold(c.held, false);
        gTurnNumber = c.turn;
        gWinningSide = 2;
        EXPECT_EQ(CheckVictory(), c.want);
        EXPECT_EQ(gWinningSide, c.wantSide);
    }
}

TEST_F(CheckVictoryTest, SingleScenario)
{
    struct Case {
        uint8_t offense0, offense1;
        int held;
        bool sideOneHoldsItsHex;
        bool playerOneHuman, playerZeroComputer;
        int16_t turn;
        uint8_t want, wantSide;
        const char* why;
    };
    // Offense 1 asks for a side's whole list, offense 0 for a single hex. Side 1 is the defender
    // in every case and has one target, so taking that hex is enough for it.
    constexpr Case kCases[] = {
        {1, 0, 3, false, false, false, 3, RESULT_VICTORY, 0, "the attacker holds its whole list"},
        {1, 0, 2, false, false, false, 3, RESULT_NONE, 2, "the attacker lacks one"},
        {0, 0, 1, false, false, false, 3, RESULT_VICTORY, 0, "a defender needs one"},
        {1, 0, 0, true, true, false, 3, RESULT_VICTORY, 1, "side 1 takes its hex"},
        {1, 0, 0, true, false, false, 3, RESULT_LOSS, 0,
         "the computer's victory is the person's loss"},
        {1, 0, 0, true, false, true, 3, RESULT_VICTORY, 1, "no person plays: it stays"},
        {1, 0, 3, true, false, false, 3, RESULT_NONE, 2,
         "each side holds a hex of the other's list: neither wins"},
        {1, 0, 2, false, false, false, 11, RESULT_LOSS, 1, "past the last turn"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        gScenarioHeader.offense[0] = c.offense0;
        gScenarioHeader.offense[1] = c.offense1;
        // Both computer flags are written for each case, since they would otherwise carry over
        // from the case before.
        gPlayerTable[0].computer = c.playerZeroComputer;
        gPlayerTable[1].computer = !c.playerOneHuman;
        Hold(c.held, c.sideOneHoldsItsHex);
        gTurnNumber = c.turn;
        gWinningSide = 2;
        EXPECT_EQ(CheckVictory(), c.want);
        EXPECT_EQ(gWinningSide, c.wantSide);
    }
}

TEST_F(CheckVictoryTest, ForcedResultWinsAndIsClearedByTheNextLoad)
{
    Hold(3, false);
    gScenarioHeader.offense[0] = 1;
    // Entry 0 names the side and entry 1 the result. The board alone would give side 0 a victory,
    // so the side 1 expected below can only come from the forced pair.
    gForcedResult[0] = 1;
    gForcedResult[1] = RESULT_BRILLIANT_VICTORY;
    EXPECT_EQ(CheckVictory(), RESULT_BRILLIANT_VICTORY);
    EXPECT_EQ(gWinningSide, 1);

    BuildVictoryHexLists();
    EXPECT_GE(gForcedResult[0], 2) << "a quit in the last game must not decide this one";
    EXPECT_EQ(CheckVictory(), RESULT_VICTORY);
    EXPECT_EQ(gWinningSide, 0);
}

TEST_F(CheckVictoryTest, EndOfScenario)
{
    Hold(3, false);
    gScenarioHeader.offense[0] = 1;
    // Side 0 already holds its whole list here, yet at turn 10 of 10 the check returns 0 and
    // leaves the result unset.
    gTurnNumber = 10;
    EXPECT_EQ(CheckEndOfScenario(), 0) << "before the last turn only captures decide";
    EXPECT_EQ(gScenarioResult, RESULT_NONE);

    gTurnNumber = 11;
    EXPECT_EQ(CheckEndOfScenario(), 1);
    EXPECT_EQ(gScenarioResult, RESULT_VICTORY);

    // A result already set ends the scenario at any turn and is kept: the board would give a full
    // victory, but the minor one stays.
    gTurnNumber = 2;
    gScenarioResult = RESULT_MINOR_VICTORY;
    EXPECT_EQ(CheckEndOfScenario(), 1);
    EXPECT_EQ(gScenarioResult, RESULT_MINOR_VICTORY);

    EXPECT_EQ(EndScenarioForSide(1), 1);
    EXPECT_EQ(gGameMode, MODE_SCORE);
}

// --- Prestige at the start and the music --------------------------------------------

TEST_F(VictoryTest, StartPrestige)
{
    struct Case {
        int32_t start;
        int32_t mod;
        int units, value; // units of 10 × value each
        uint16_t want;
        const char* why;
    };
    // The order is scale, limit, then charge. In the fourth case 60000 - 66300 is -6300, which
    // would wrap to 59236 in 16 bits, so the purse has to stop at 0.
    constexpr Case kCases[] = {
        {3000, 150, 1, 120, 3300, "3000 x 150 / 100 - 1200"},
        {3000, -1, 1, 120, 1800, "a negative modifier leaves the budget"},
        {20000, 500, 0, 0, 60000, "at most 60000"},
        {60000, 100, 26, 255, 0, "a charge of 66300 empties the purse"},
        {-50, 100, 0, 0, 0, "a negative budget counts as none"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        ClearPlayerTable();
        Slot(0, 0, false);
        gScenarioPlayers[0].startPrestige = c.start;
        gPrestigeMod[0] = c.mod;
        // Units from the case before would be charged again, so the slot is emptied first.
        for (auto& u : gUnits[0])
            u = UnitRecord{};
        for (int i = 0; i < c.units; ++i)
            Unit(0, i, EQ_TANK, c.value);
        SetStartPrestige(false);
        EXPECT_EQ(gPrestige[0], c.want);
    }
}

TEST_F(VictoryTest, StartPrestigeOfAKeptArmy)
{
    Slot(0, 0, false);
    Slot(1, 1, true);
    Slot(2, 1, false);
    gPlayerTable[2].active = 0;
    gScenarioPlayers[0].startPrestige = 5000;
    gScenarioPlayers[1].startPrestige = 800;
    gPrestige[0] = 2000;
    gPrestige[2] = 99;
    gPrestigeMod[0] = 150;
    Unit(0, 0, EQ_TANK, 30);                             // the army: 300
    Unit(0, 1, EQ_TANK, 30).flags |= UNIT_FLAG_SCENARIO; // given by the scenario
    Unit(1, 0, EQ_TANK, 30);

    // The kept purse is scaled by the slot's modifier like a new one.
    gCampaignScenarioIndex = 0;
    SetStartPrestige(true);
    // 2000 x 150 / 100. The scenario's own budget of 5000 plays no part for a kept army; it would
    // have given 7500.
    EXPECT_EQ(gPrestige[0], 3000) << "the first scenario charges nothing";
    EXPECT_EQ(gPrestige[1], 800 - 300) << "the computer gets its budget less its units";
    EXPECT_EQ(gPrestige[2], 99) << "an inactive slot is left alone";

    // The call above replaced the purse with 3000, so it is set back; otherwise the modifier would
    // be applied a second time.
    gPrestige[0] = 2000;
    gCampaignScenarioIndex = 2;
    SetStartPrestige(true);
    EXPECT_EQ(gPrestige[0], 3000 - 300) << "later: the army's own units are charged";

    gPrestige[0] = 50000;
    SetStartPrestige(true);
    // 50000 x 150 / 100 is 75000, cut to 60000 before the 300 is taken off. Charging first would
    // leave the full 60000.
    EXPECT_EQ(gPrestige[0], 60000 - 300) << "scaled, then held to the purse's limit";
}

TEST_F(VictoryTest, ScenarioMusicFollowsPlayerZerosNation)
{
    struct Case {
        uint8_t nation, track;
    };
    constexpr Case kCases[] = {{1, 1}, {3, 0}, {7, 0}, {0, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(int(c.nation));
        // No case expects track 3, so a call that sets nothing fails each of them.
        gMusicTrack = 3;
        gScenarioPlayers[0].nations[0] = c.nation;
        PlayScenarioMusic();
        EXPECT_EQ(gMusicTrack, c.track);
    }
}

// --- The scenario list ---------------------------------------------------------------

class ScenarioListTest : public VictoryTest {
  protected:
    // The six files differ in what the list filters on: c1 is hidden in the game's folder, e1 is
    // hidden in the user's, d1 has no title, and b1 alone has three players.
    void SetUp() override
    {
        VictoryTest::SetUp();
        gLanguage = LANGUAGE_ENGLISH;
        std::snprintf(gScenarioDir, sizeof gScenarioDir, "%s",
                      GamePath(scenarioDir.path()).c_str());
        std::snprintf(gUserScenDir, sizeof gUserScenDir, "%s", GamePath(userDir.path()).c_str());
        Write(scenarioDir, "a1", 2, false, "Alpha");
        Write(scenarioDir, "b1", 3, false, "beta");
        Write(scenarioDir, "c1", 2, true, "Gamma");
        Write(scenarioDir, "d1", 2, false, nullptr);
        Write(userDir, "e1", 2, true, "Delta");
        Write(userDir, "f1", 2, false, "epsilon");
    }
    void TearDown() override
    {
        FreeScenarioList();
        VictoryTest::TearDown();
    }

    // A scenario of that many player slots; a title of null writes no "_m" file.
    static void Write(const TempDir& dir, const std::string& stem, int players, bool hidden,
                      const char* title)
    {
        ScenarioHeader h{};
        h.hidden = hidden ? 1 : 0;
        // A slot counts as a player when its first nation is not 0, hence p + 1; the slots beyond
        // stay 0 from the empty header.
        for (int p = 0; p < players; ++p)
            h.players[p].nations[0] = uint8_t(p + 1);
        const auto* bytes = reinterpret_cast<const uint8_t*>(&h);
        dir.write(stem + ".scn", std::vector<uint8_t>(bytes, bytes + sizeof h));
        if (title) dir.write(stem + "_m.txt", std::string(title) + "\r\n");
    }

    // The titles are copied into strings, so the result stays valid when the list is rebuilt or
    // freed.
    static std::vector<std::string> Titles()
    {
        std::vector<std::string> out;
        for (int i = 0; i < gScenarioCount; ++i)
            out.push_back(gScenarioList[i].title);
        return out;
    }

    // As members of the fixture, the folders exist before SetUp runs and go only after TearDown.
    TempDir scenarioDir, userDir;
};

TEST_F(ScenarioListTest, FiltersByPlayersAndHiddenAndSortsTitles)
{
    using Titles_ = std::vector<std::string>;
    // 0 asks for any number of players. Sorting by bytes would put "Delta" before "beta", as
    // capitals come first; the expected order ignores case.
    BuildScenarioList(0);
    EXPECT_EQ(Titles(), (Titles_{"Alpha", "beta", "Delta", "epsilon"}))
        << "hidden ones only from the user folder, none without a title";
    ASSERT_EQ(gScenarioCount, 4);
    EXPECT_STREQ(gScenarioList[0].fileName, "a1.scn");
    EXPECT_STREQ(gScenarioList[2].fileName, "e1.scn");
    EXPECT_EQ(gScenarioList[1].players[2].nations[0], 3);
    EXPECT_EQ(gScenarioList[1].players[3].nations[0], 0);

    // Delta has two players as well, but it is hidden, and with a player count given it is not
    // listed.
    BuildScenarioList(2);
    EXPECT_EQ(Titles(), (Titles_{"Alpha", "epsilon"}));
    BuildScenarioList(3);
    EXPECT_EQ(Titles(), (Titles_{"beta"}));

    // The second argument limits the list to the user's folder, so Alpha and beta drop out.
    BuildScenarioList(0, true);
    EXPECT_EQ(Titles(), (Titles_{"Delta", "epsilon"}));

    FreeScenarioList();
    EXPECT_EQ(gScenarioCount, 0);
    EXPECT_EQ(gScenarioList[0].title, nullptr);
}

TEST_F(ScenarioListTest, EmptyFoldersGiveAnEmptyList)
{
    TempDir empty;
    std::snprintf(gScenarioDir, sizeof gScenarioDir, "%s", GamePath(empty.path()).c_str());
    std::snprintf(gUserScenDir, sizeof gUserScenDir, "%s", GamePath(empty.path()).c_str());
    BuildScenarioList(0);
    EXPECT_EQ(gScenarioCount, 0);
}

TEST_F(ScenarioListTest, SortIgnoresCaseAndKeepsTheOrderOfEqualTitles)
{
    const char* titles[] = {"beta", "Alpha", "alpha", "ALPHA", "Beta"};
    for (int i = 0; i < 5; ++i) {
        // The entries are filled by hand with strdup because TearDown frees the list, so each
        // string must be its own heap block. The file name records the starting position.
        gScenarioList[i].title = strdup(titles[i]);
        gScenarioList[i].fileName = strdup(std::to_string(i).c_str());
    }
    gScenarioCount = 5;
    SortScenarioList();
    // The three spellings of alpha started at 1, 2 and 3 and keep that order, followed by beta
    // from 0 and Beta from 4. An unstable sort could mix them within a group.
    const char* wantFiles[] = {"1", "2", "3", "0", "4"};
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(gScenarioList[i].fileName, wantFiles[i]) << i;
}

} // namespace
