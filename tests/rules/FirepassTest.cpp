// Fire passes, retreat, advance and hex capture on a small hand-built world: an empty
// clear map, two player slots on two sides, and a few catalogue entries made for the
// roles each test needs. Who fires is told by the marks a real pass leaves on the
// firing unit (sight level, UNIT_FLAG_SUPPORT_FIRED), never by the dice.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "data/Scenario.h"
#include "rules/Combat.h"
#include "rules/Firepass.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Random.h"
#include "rules/Spotting.h"
#include "rules/Transport.h"
#include "rules/Unitmove.h"
#include "support/CatalogueTest.h"
#include "support/RulesActions.h"

namespace {

using namespace unit_catalogue;

constexpr int EQ_INF = 20;
constexpr int EQ_ART = 21;
constexpr int EQ_ADA = 22;
constexpr int EQ_FLAK = 23;
constexpr int EQ_FIGHTER = 24;
constexpr int EQ_FORT = 25;
constexpr int EQ_HELI = 26;
constexpr int EQ_STATIC = 27; // a ground unit that cannot move
constexpr int EQ_HELI_ONLY_FLAK = 28;
// DefineFireEquipment leaves this entry alone. The undo test fills it from the infantry entry
// before it places such a unit.
constexpr int EQ_RECON = 29;

// Fills the entries through one pointer that moves from record to record. The tests place their
// units by these ranges: infantry and flak 1, air defence 2, artillery 3. An air-defence unit
// three hexes off is expected to be silent only because its range is 2, so changing a range here
// changes the outcome of tests further down.
void DefineFireEquipment()
{
    EquipRecord* e = &DefineEquip(EQ_INF, CLASS_INFANTRY, 1);
    e->softAttack = 6;
    e->hardAttack = 2;
    e->closeCombat = 6;
    e->groundDefense = 6;
    e->indirectDefense = 6;
    e->airDefense = 6;
    e->targetType = TARGET_SOFT;
    e->range = 1;
    e->move = 3;
    e->maxAmmo = 10;

    e = &DefineEquip(EQ_ART, CLASS_ARTILLERY, 2);
    e->softAttack = 8;
    e->hardAttack = 6;
    e->groundDefense = 3;
    e->indirectDefense = 4;
    e->targetType = TARGET_SOFT;
    e->range = 3;
    e->move = 2;
    e->maxAmmo = 10;

    e = &DefineEquip(EQ_ADA, CLASS_AIR_DEFENSE, 2);
    e->airAttack = 3;
    e->heliAttack = 3;
    e->groundDefense = 4;
    e->targetType = TARGET_SOFT;
    e->range = 2;
    e->move = 2;
    e->maxAmmo = 10;

    e = &DefineEquip(EQ_FLAK, CLASS_FLAK, 2);
    e->airAttack = 3;
    e->heliAttack = 3;
    e->softAttack = 2;
    e->groundDefense = 4;
    e->targetType = TARGET_SOFT;
    e->range = 1;
    e->move = 2;
    e->maxAmmo = 10;

    *(e = &DefineEquip(EQ_HELI_ONLY_FLAK, CLASS_FLAK, 2)) = gEquipment[EQ_FLAK];
    // The assignment copies the whole flak record, its index included. The index has to be set
    // back, or this entry would go on calling itself EQ_FLAK.
    e->index = EQ_HELI_ONLY_FLAK;
    // With this flag the hidden air-defence test expects the gun to fire at a fighter next to it
    // but to hold its fire at a helicopter on the same hex.
    e->flags |= EQUIP_DEF_HELI_ATTACK;

    e = &DefineEquip(EQ_FIGHTER, CLASS_FIGHTER, 1);
    e->airAttack = 8;
    // With no soft attack the fighter cannot answer a soft flak unit, which is what lets flak fire
    // at it. Tests that need an aircraft able to hit ground units raise the value after SetUp.
    e->softAttack = 0;
    e->groundDefense = 15;
    e->airDefense = 15;
    e->targetType = TARGET_AIR;
    e->medium = MEDIUM_AIR;
    e->moveMode = MOVE_MODE_AIR;
    e->range = 1;
    e->move = 10;
    e->maxAmmo = 10;

    e = &DefineEquip(EQ_HELI, CLASS_HELICOPTER, 1);
    e->softAttack = 5;
    e->groundDefense = 15;
    e->airDefense = 15;
    e->targetType = TARGET_HELI;
    e->medium = MEDIUM_AIR;
    e->moveMode = MOVE_MODE_AIR;
    e->range = 1;
    e->move = 8;
    e->maxAmmo = 10;

    e = &DefineEquip(EQ_FORT, CLASS_FORT, 2);
    e->softAttack = 4;
    e->groundDefense = 10;
    e->targetType = TARGET_HARD;
    e->range = 1;

    *(e = &DefineEquip(EQ_STATIC, CLASS_INFANTRY, 2)) = gEquipment[EQ_INF];
    // As above, the copied index must be replaced. What sets this entry apart from infantry is the
    // zero move below, which turns a retreat into destruction.
    e->index = EQ_STATIC;
    e->move = 0;
}

// The world that the fire tests share. Tests with several cases call SetUp again for each case,
// with no TearDown in between, so it must work any number of times and reset whatever a case may
// have changed: flags, catalogue edits, undo data and prestige modifiers. A new global that a case
// alters needs its reset here as well.
class FireWorld : public UnitWorldTest {
  protected:
    void SetUp() override
    {
        UnitWorldTest::SetUp();
        DefineFireEquipment();
        for (int p = 0; p < 2; ++p) {
            gPlayerTable[p].active = 1;
            gPlayerTable[p].side = uint8_t(p);
        }
        gDiceRecord = gDiceReplay = 0;
        gNetworkGame = 0;
        gCombatInProgress = gOverrunCheck = 0;
        gCurrentPlayer = 0;
        gGroundCondition = 0;
        // The undo starts out open, so that a test which finds 0 afterwards knows that the action
        // under test closed it.
        gUndoAvailable = 1;
        gMoveUndo = MoveUndoSnapshot{};
        // The value is the share of side 1, and side 0 holds the rest, so 50 favours nobody.
        gScenarioHeader.airSupremacy = 50;
        // The modifier is a percentage: at 100 a capture pays its plain amount, and at 150 a
        // payment of 25 becomes 37.
        for (int32_t& m : gPrestigeMod)
            m = 100;
        RebuildUnitMap();
    }
    void TearDown() override
    {
        gDiceRecord = gDiceReplay = 0;
        gCurrentPlayer = 0;
        UnitWorldTest::TearDown();
        ClearUnitMap();
    }

    // A unit of the player on (x, y), seen by everybody, with ammunition; the unit map
    // is rebuilt so the layers hold it.
    static UnitRecord& Put(int player, int ix, int equipment, int x, int y)
    {
        UnitRecord& u = Place(player, ix, equipment);
        u.x = uint16_t(x);
        u.y = uint16_t(y);
        // The side comes from the player table, so SetUp must have filled that first. Here player
        // 0 is side 0 and player 1 is side 1.
        u.side = gPlayerTable[player].side;
        u.ammo = 10;
        SetUnitSightLevel(u, 4);
        // Later changes to x or y through the returned reference do not reach the map layers until
        // the next rebuild, for instance by another Put.
        RebuildUnitMap();
        return u;
    }

    static void SetTerrain(int x, int y, int terrain)
    {
        // The map arrays are indexed row first, [y][x], while the helpers and the case tables give
        // x first.
        gMapHexes[y][x].terrain = int16_t(terrain);
    }

    // The next rolls come from this table, as on a machine playing a message.
    static void Replay(std::initializer_list<int16_t> dice)
    {
        // The table is reset before it is filled, and the flags are switched last. Replay takes
        // dice from the table where record writes fresh rolls into it, so just one of the two may
        // be on.
        ResetDiceTable();
        int i = 0;
        for (int16_t d : dice)
            gDiceTable[i++] = d;
        gDiceReplay = 1;
        gDiceRecord = 0;
    }

    // Puts the attacker in combat slot 0 and the defender in slot 1, the numbers that the fire
    // passes are then given. The slots hold copies of the units, so leaders, entrenchment and
    // other changes must be made before this call. A failed ASSERT here leaves only this helper;
    // the calling test goes on.
    static void LoadPair(const UnitRecord& attacker, const UnitRecord& defender)
    {
        ASSERT_TRUE(LoadCombatant(0, &attacker));
        ASSERT_TRUE(LoadCombatant(1, &defender));
    }

    static bool SupportFired(const UnitRecord& u)
    {
        return (u.flags & UNIT_FLAG_SUPPORT_FIRED) != 0;
    }
};

struct Hex {
    int x, y;
};

// --- Finding the retreat hex ----------------------------------------------------------

// Defender on (10, 10), an even column; its neighbours: 0 (10, 9), 1 (11, 9),
// 3 (11, 10), 4 (10, 11), 5 (9, 10), 7 (9, 9). The attacker stands on (10, 9), so
// straight away is direction 4. Coin 1 (die 1) tries 4, 3, 5, 7, 1, 0; coin 2 tries
// 4, 5, 3, 1, 7, 0.
struct RetreatSearchCase {
    std::vector<Hex> blocked; // ocean, which infantry cannot enter
    int16_t die;
    // When this is false, FindRetreatHex must return 0 and the expected hex is not looked at.
    bool found;
    Hex expected;
    const char* why;
};

TEST_F(FireWorld, RetreatTriesAwayFromTheAttackerFirstAndTowardsItLast)
{
    // With (10, 11) blocked, coin 1 moves on to direction 3, which is (11, 10), and coin 2 to
    // direction 5, which is (9, 10). With all three blocked, coin 1 reaches direction 7, (9, 9),
    // and coin 2 direction 1, (11, 9).
    const RetreatSearchCase cases[] = {
        {{}, 1, true, {10, 11}, "straight away first"},
        {{}, 2, true, {10, 11}, "the coin does not change the first choice"},
        {{{10, 11}}, 1, true, {11, 10}, "first side by coin 1"},
        {{{10, 11}}, 2, true, {9, 10}, "first side by coin 2"},
        {{{10, 11}, {11, 10}, {9, 10}}, 1, true, {9, 9}, "wider side by coin 1"},
        {{{10, 11}, {11, 10}, {9, 10}}, 2, true, {11, 9}, "wider side by coin 2"},
        {{{10, 11}, {11, 10}, {9, 10}, {9, 9}, {11, 9}},
         1,
         false,
         {0, 0},
         "only the attacker's own hex is left"},
    };
    for (const RetreatSearchCase& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh world for each case: ocean hexes and units left from the pass before would block
        // directions that this case expects to be open.
        SetUp();
        const UnitRecord& attacker = Put(0, 0, EQ_INF, 10, 9);
        const UnitRecord& defender = Put(1, 0, EQ_INF, 10, 10);
        for (const Hex& h : c.blocked)
            SetTerrain(h.x, h.y, TERRAIN_OCEAN);
        Replay({c.die});
        // No map hex has these coordinates, so a search that reports success without writing its
        // result fails the comparison.
        int16_t x = -1, y = -1;
        EXPECT_EQ(FindRetreatHex(&defender, &attacker, &x, &y), c.found ? 1 : 0);
        if (c.found) {
            EXPECT_EQ(x, c.expected.x);
            EXPECT_EQ(y, c.expected.y);
        }
    }
}

TEST_F(FireWorld, RetreatGoesTowardsAnAttackerTwoHexesAwayWhenNothingElseIsFree)
{
    // The attacker is two hexes up the column, so straight away is still direction 4, but
    // direction 0, (10, 9), is now empty. It comes last in the order 4, 3, 5, 7, 1, 0 and is
    // reached because the other five are blocked.
    const UnitRecord& attacker = Put(0, 0, EQ_INF, 10, 8);
    const UnitRecord& defender = Put(1, 0, EQ_INF, 10, 10);
    Put(1, 1, EQ_INF, 10, 11); // a unit blocks as surely as terrain
    for (Hex h : {Hex{11, 10}, Hex{9, 10}, Hex{9, 9}, Hex{11, 9}})
        SetTerrain(h.x, h.y, TERRAIN_OCEAN);
    Replay({1});
    int16_t x = -1, y = -1;
    ASSERT_EQ(FindRetreatHex(&defender, &attacker, &x, &y), 1);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 9);
}

TEST_F(FireWorld, RetreatNeverEndsOnTheMapsOuterRing)
{
    struct RingCase {
        int columns, rows;
        Hex attacker, defender;
        std::vector<Hex> blocked;
        Hex expected;
        const char* why;
    };
    // Odd column 1: neighbours 0 (1, 9), 1 (2, 10), 3 (2, 11), 4 (1, 11), 5 (0, 11),
    // 7 (0, 10). Attacked from (2, 10), straight away is 5.
    const RingCase cases[] = {
        {45, 40, {2, 10}, {1, 10}, {}, {1, 11}, "column 0 is skipped for the next side"},
        {45, 40, {2, 10}, {1, 10}, {{1, 11}}, {2, 11}, "then the other side, inward"},
        // A 12 × 10 map: column 11 and row 9 are the ring.
        {12, 10, {10, 7}, {10, 8}, {}, {9, 8}, "last row and last column are skipped"},
    };
    for (const RingCase& c : cases) {
        SCOPED_TRACE(c.why);
        SetUp();
        // Each case states its own map size, set after SetUp, so the small map of one pass cannot
        // decide the result of another.
        gMapColumns = int16_t(c.columns);
        gMapRows = int16_t(c.rows);
        const UnitRecord& attacker = Put(0, 0, EQ_INF, c.attacker.x, c.attacker.y);
        const UnitRecord& defender = Put(1, 0, EQ_INF, c.defender.x, c.defender.y);
        for (const Hex& h : c.blocked)
            SetTerrain(h.x, h.y, TERRAIN_OCEAN);
        Replay({1});
        int16_t x = -1, y = -1;
        ASSERT_EQ(FindRetreatHex(&defender, &attacker, &x, &y), 1);
        EXPECT_EQ(x, c.expected.x);
        EXPECT_EQ(y, c.expected.y);
    }
}

TEST_F(FireWorld, RetreatCoinIsRecordedForThePeers)
{
    const UnitRecord& attacker = Put(0, 0, EQ_INF, 10, 9);
    const UnitRecord& defender = Put(1, 0, EQ_INF, 10, 10);
    ResetDiceTable();
    gDiceRecord = 1;
    int16_t x, y;
    ASSERT_EQ(FindRetreatHex(&defender, &attacker, &x, &y), 1);
    // The first choice, (10, 11), is free, so the coin decides nothing here, and yet exactly one
    // die must be recorded. A peer takes dice from the table in order, and a roll made only when
    // it mattered would shift the ones after it.
    EXPECT_EQ(gDiceIndex, 1);
    EXPECT_TRUE(gDiceTable[0] == 1 || gDiceTable[0] == 2);
}

// --- Retreat after combat -------------------------------------------------------------

struct RetreatCase {
    const char* why;
    int attackerEquip, defenderEquip;
    uint8_t dice; // the defender's dice left after the fire
    uint8_t entrench;
    uint8_t holdsGround; // leader power 35
    uint8_t closeCombat, forced;
    bool noFreeHex;
    // The result of RetreatAfterCombat: 0 the defender stays, 1 it has moved back, 2 it is
    // destroyed.
    uint8_t expected;
};

TEST_F(FireWorld, RetreatAfterCombatDecidesWhoGivesWay)
{
    // The rows show which rule wins. Being forced overrides dice that are left, but not leader
    // power 35. Entrenchment holds a unit outside close combat and not in it. A unit that has to
    // go but cannot, because it is a fort, has no movement or finds no free hex, is lost.
    const RetreatCase cases[] = {
        {"fully suppressed defender retreats", EQ_INF, EQ_INF, 0, 0, 0, 0, 0, false, 1},
        {"a defender with dice stays", EQ_INF, EQ_INF, 3, 0, 0, 0, 0, false, 0},
        {"forced, it goes even with dice", EQ_INF, EQ_INF, 3, 0, 0, 0, 1, false, 1},
        {"leader power 35 holds even when forced", EQ_INF, EQ_INF, 0, 0, 1, 0, 1, false, 0},
        {"artillery drives nobody back", EQ_ART, EQ_INF, 0, 0, 0, 0, 0, false, 0},
        {"aircraft drive nobody back", EQ_FIGHTER, EQ_INF, 0, 0, 0, 0, 0, false, 0},
        {"entrenched, outside close combat", EQ_INF, EQ_INF, 0, 2, 0, 0, 0, false, 0},
        {"entrenched, in close combat", EQ_INF, EQ_INF, 0, 2, 0, 1, 0, false, 1},
        {"a fort is destroyed", EQ_INF, EQ_FORT, 0, 0, 0, 0, 0, false, 2},
        {"a unit that cannot move is destroyed", EQ_INF, EQ_STATIC, 0, 0, 0, 0, 0, false, 2},
        {"no free hex destroys it", EQ_INF, EQ_INF, 0, 0, 0, 0, 0, true, 2},
    };
    for (const RetreatCase& c : cases) {
        SCOPED_TRACE(c.why);
        SetUp();
        UnitRecord& attacker = Put(0, 0, c.attackerEquip, 10, 9);
        UnitRecord& defender = Put(1, 0, c.defenderEquip, 10, 10);
        defender.entrenchLevel = c.entrench;
        if (c.holdsGround) GiveLeader(defender, 35);
        if (c.noFreeHex)
            for (Hex h : {Hex{10, 11}, Hex{11, 10}, Hex{9, 10}, Hex{9, 9}, Hex{11, 9}})
                SetTerrain(h.x, h.y, TERRAIN_OCEAN);
        LoadPair(attacker, defender);
        // Written into the loaded slot after LoadPair, in place of a fight: 0 dice stands for a
        // defender that the fire has fully suppressed.
        gCombatSlots[1].dice = c.dice;
        // Fixes the coin. Direction 4 is tried first whatever the coin says, so a retreat in this
        // table ends on (10, 11) unless the case blocks it.
        Replay({1});

        EXPECT_EQ(RetreatAfterCombat(0, 1, c.closeCombat ? CLOSE_COMBAT : NOT_CLOSE_COMBAT,
                                     c.forced ? RETREAT_FORCED : RETREAT_IF_SUPPRESSED, MADE_HERE),
                  c.expected);
        // The unary plus in the checks below hands EXPECT_EQ a plain integer value instead of a
        // reference to the record's field.
        const UnitRecord& slotCopy = gCombatSlots[1].unit;
        if (c.expected == 1) {
            // Straight away from the attacker; both the slot copy (which the attack
            // writes back) and the unit map hold the new hex.
            EXPECT_EQ(+slotCopy.x, 10);
            EXPECT_EQ(+slotCopy.y, 11);
            EXPECT_EQ(slotCopy.entrenchLevel, 0);
            EXPECT_EQ(gUnitMap[11][10].groundPlayer, 1);
            EXPECT_EQ(gUnitMap[11][10].groundUnit, 0);
            // 255 marks an empty ground layer: the hex the defender left must be given up as well
            // as the new one taken.
            EXPECT_EQ(gUnitMap[10][10].groundPlayer, 255);
        } else if (c.expected == 2) {
            // Destruction shows in the unit table itself, where the slot becomes free again, and
            // not just in the combat slot's copy.
            EXPECT_EQ(gUnits[1][0].status, UNIT_STATUS_FREE);
        } else {
            EXPECT_EQ(+slotCopy.x, 10);
            EXPECT_EQ(+slotCopy.y, 10);
            EXPECT_EQ(gUnits[1][0].status, UNIT_STATUS_ON_MAP);
        }
    }
}

TEST_F(FireWorld, RetreatTakesTheHexItFallsBackToButSetsOffNoTrigger)
{
    UnitRecord& attacker = Put(0, 0, EQ_INF, 10, 9);
    UnitRecord& defender = Put(1, 0, EQ_INF, 10, 10);
    // Keeps the trigger's turn limit far off, so that an expired limit cannot be the reason why
    // the trigger stays unused.
    gScenarioHeader.triggerEndTurn[1] = 99;
    // The hex behind the defender belongs to player 0 and carries the trigger bit for side 1, the
    // side that falls back onto it. An ordinary capture by that side could set it off.
    gHexMap[11][10].hexFlags = SetHexOwner(0, 0) | HEX_TRIGGER_ZONE_1;
    // Every other way out is water, so the coin cannot matter.
    for (Hex h : {Hex{11, 10}, Hex{9, 10}, Hex{9, 9}, Hex{11, 9}})
        SetTerrain(h.x, h.y, TERRAIN_OCEAN);
    LoadPair(attacker, defender);
    gCombatSlots[1].dice = 0;
    ResetDiceTable();
    gDiceRecord = 1; // the machine that performs the attack

    ASSERT_EQ(RetreatAfterCombat(0, 1, NOT_CLOSE_COMBAT, RETREAT_IF_SUPPRESSED, MADE_HERE), 1);
    uint32_t flags = gHexMap[11][10].hexFlags;
    EXPECT_EQ(HexOwner(flags), 1);
    EXPECT_EQ(HexSide(flags), 1);
    EXPECT_TRUE(flags & HEX_TRIGGER_ZONE_1) << "no machine runs a trigger for a retreat";
}

// --- Advance --------------------------------------------------------------------------

TEST_F(FireWorld, AdvanceMovesIntoACityOnlyAndTakesIt)
{
    // Forest is the contrast: the hex is just as empty and next to the attacker, but the unit must
    // stay on row 10 and the hex must keep its owner, player 1.
    for (int terrain : {int(TERRAIN_CITY), int(TERRAIN_FOREST)}) {
        SCOPED_TRACE(terrain);
        SetUp();
        UnitRecord& attacker = Put(0, 0, EQ_INF, 10, 10);
        SetTerrain(10, 11, terrain);
        gHexMap[11][10].hexFlags = SetHexOwner(HEX_SIDE, 1);
        // Only the attacker's slot is loaded, since the hex to enter is empty and no defender is
        // involved. The advance moves the slot's copy, which is why the check below reads
        // gCombatSlots.
        ASSERT_TRUE(LoadCombatant(0, &attacker));
        AdvanceIntoHex(10, 11, MADE_HERE);
        bool city = terrain == TERRAIN_CITY;
        EXPECT_EQ(+gCombatSlots[0].unit.y, city ? 11 : 10);
        EXPECT_EQ(HexOwner(gHexMap[11][10].hexFlags), city ? 0 : 1);
    }
}

// --- Hex capture ----------------------------------------------------------------------

struct CaptureCase {
    const char* why;
    uint32_t before;
    int terrain;
    uint8_t doublePrestige; // leader power 43
    int32_t prestigeMod;
    uint8_t captured;
    int prestige;
    uint32_t after;
};

// Player 0 (side 0, country 1) takes hexes of player 1 (side 1): owner field 2,
// side bit set.
constexpr uint32_t kEnemyHex = (2u << 5) | HEX_SIDE | 7u;  // held by player 1, nation 7
// The owner field starts at bit 5 and holds the player plus one: 1 << 5 is player 0, 2 << 5 is
// player 1, and 0 means that nobody owns the hex. The low bits hold the nation, which changes from
// 7 to 1. The side bit is gone because player 0 is on side 0.
constexpr uint32_t kTaken = (1u << 5) | 1u | HEX_CAPTURED; // player 0, side 0, nation 1

TEST_F(FireWorld, CaptureSetsOwnerSideNationAndPaysTheFirstTime)
{
    // A plain hex pays 10, supply or victory 25, and both together 50. HEX_CAPTURED stays set for
    // good, so a hex that changes hands again pays nothing. A port gains its supply bit before the
    // payment is worked out and so pays 25 and not 10. The modifier row gives 25 * 150 / 100 = 37,
    // the half being dropped.
    const CaptureCase cases[] = {
        {"no owner", 0, TERRAIN_CLEAR, 0, 100, 0, 0, 0},
        {"own side already", (1u << 5), TERRAIN_CLEAR, 0, 100, 0, 0, (1u << 5)},
        {"plain hex pays 10", kEnemyHex, TERRAIN_CLEAR, 0, 100, 1, 10, kTaken},
        {"supply hex pays 25", kEnemyHex | HEX_SUPPLY, TERRAIN_CLEAR, 0, 100, 1, 25,
         kTaken | HEX_SUPPLY},
        {"victory hex pays 25", kEnemyHex | HEX_VICTORY, TERRAIN_CLEAR, 0, 100, 1, 25,
         kTaken | HEX_VICTORY},
        {"supply and victory pay 50", kEnemyHex | HEX_SUPPLY | HEX_VICTORY, TERRAIN_CLEAR, 0, 100,
         1, 50, kTaken | HEX_SUPPLY | HEX_VICTORY},
        {"a port becomes a supply hex and pays for it", kEnemyHex, TERRAIN_PORT, 0, 100, 1, 25,
         kTaken | HEX_SUPPLY},
        {"taken before: no prestige", kEnemyHex | HEX_CAPTURED, TERRAIN_CLEAR, 0, 100, 1, 0,
         kTaken},
        {"leader power 43 doubles", kEnemyHex, TERRAIN_CLEAR, 1, 100, 1, 20, kTaken},
        {"the prestige modifier applies: 25 x 150 / 100", kEnemyHex | HEX_SUPPLY, TERRAIN_CLEAR, 0,
         150, 1, 37, kTaken | HEX_SUPPLY},
        {"other bits stay", kEnemyHex | HEX_START_SIDE | SetHexDeployPlayer(0, 1), TERRAIN_CLEAR, 0,
         100, 1, 10, kTaken | HEX_START_SIDE | SetHexDeployPlayer(0, 1)},
    };
    for (const CaptureCase& c : cases) {
        SCOPED_TRACE(c.why);
        SetUp();
        UnitRecord& u = Put(0, 0, EQ_INF, 5, 5);
        if (c.doublePrestige) GiveLeader(u, 43);
        // Set after SetUp, which puts all the modifiers back to 100.
        gPrestigeMod[0] = c.prestigeMod;
        gPrestige[0] = 100;
        SetTerrain(5, 5, c.terrain);
        gHexMap[5][5].hexFlags = c.before;
        EXPECT_EQ(CaptureHex(&u, MADE_HERE), c.captured);
        EXPECT_EQ(+gHexMap[5][5].hexFlags, c.after);
        EXPECT_EQ(gPrestige[0], 100 + c.prestige);
        // The undo record must agree with the return value, also when nothing was captured. The
        // prestige stored in it is compared only after a capture.
        EXPECT_EQ(gMoveUndo.captured, c.captured);
        if (c.captured) {
            EXPECT_EQ(+gMoveUndo.capturePrestige, c.prestige);
        }
    }
}

TEST_F(FireWorld, CaptureKeepsTheHexAsItWasForTheUndo)
{
    UnitRecord& u = Put(0, 0, EQ_INF, 6, 3);
    // The unit stands on x = 6, y = 3. With two different numbers, a swap of row and column in the
    // undo record would show.
    gHexMap[3][6] = HexRecord{kEnemyHex | HEX_SUPPLY, 12};
    ASSERT_EQ(CaptureHex(&u, MADE_HERE), 1);
    EXPECT_EQ(gMoveUndo.captured, 1);
    EXPECT_EQ(+gMoveUndo.capturedX, 6);
    EXPECT_EQ(+gMoveUndo.capturedY, 3);
    EXPECT_EQ(+gMoveUndo.capturePrestige, 25);
    // The hex is kept with its old owner, side and nation, before the capture rewrites them. An
    // undo needs this as well as the prestige paid.
    EXPECT_EQ(+gMoveUndo.capturedBefore.hexFlags, kEnemyHex | HEX_SUPPLY);
    EXPECT_EQ(+gMoveUndo.capturedBefore.nameNumber, 12);
    EXPECT_EQ(+gHexMap[3][6].nameNumber, 12);
}

TEST_F(FireWorld, OnlyAGroundUnitOnItsOwnFeetCaptures)
{
    struct MountCase {
        const char* why;
        int own, transport, current;
        uint8_t expected;
    };
    const MountCase cases[] = {
        {"infantry on foot", EQ_INF, EQ_TRUCK, EQ_INF, 1},
        {"infantry riding its truck", EQ_INF, EQ_TRUCK, EQ_TRUCK, 0},
        // An upgrade writes the new equipment into both numbers: still on foot.
        {"upgraded unit with both numbers the same", EQ_INF, EQ_INF, EQ_INF, 1},
        {"a helicopter", EQ_HELI, 0, EQ_HELI, 0},
    };
    for (const MountCase& c : cases) {
        SCOPED_TRACE(c.why);
        SetUp();
        UnitRecord& u = Put(0, 0, c.own, 5, 5);
        u.equipIds[1] = uint16_t(c.transport);
        // Riding shows as a current number equal to the transport number. That test alone would
        // take the upgraded unit for a mounted one, since its two numbers are the same; it counts
        // as riding only if the current number also differs from its own.
        u.currentEquip = uint16_t(c.current);
        gHexMap[5][5].hexFlags = kEnemyHex;
        EXPECT_EQ(CaptureHex(&u, MADE_HERE), c.expected);
    }
}

TEST_F(FireWorld, ReactionZoneCallsUpTheOtherSidesReinforcements)
{
    gTurnNumber = 4;
    UnitRecord& u = Put(0, 0, EQ_INF, 5, 5);
    UnitRecord& scheduled = Put(1, 0, EQ_INF, 20, 20);
    scheduled.status = UNIT_STATUS_WAITING;
    // Due on turn 9 while the game is on turn 4: being called up pulls the arrival forward to the
    // current turn.
    scheduled.arrivalTurn = 9;
    UnitRecord& byHand = Put(1, 1, EQ_INF, 0, 0);
    byHand.status = UNIT_STATUS_WAITING;
    byHand.arrivalTurn = 0;
    UnitRecord& own = Put(0, 1, EQ_INF, 21, 21);
    own.status = UNIT_STATUS_WAITING;
    own.arrivalTurn = 9;
    // The bit is picked by the side that takes the hex. Side 0 captures, so zone 0 is used up and
    // the waiting units of side 1 are called, while zone 1 waits for a capture by side 1.
    gHexMap[5][5].hexFlags = kEnemyHex | HEX_REACTION_ZONE_0 | HEX_REACTION_ZONE_1;

    ASSERT_EQ(CaptureHex(&u, MADE_HERE), 1);
    EXPECT_EQ(scheduled.arrivalTurn, 4);
    EXPECT_EQ(byHand.arrivalTurn, 0) << "units placed by hand are not scheduled";
    EXPECT_EQ(own.arrivalTurn, 9) << "the capturer's own side is not called up";
    EXPECT_FALSE(gHexMap[5][5].hexFlags & HEX_REACTION_ZONE_0);
    EXPECT_TRUE(gHexMap[5][5].hexFlags & HEX_REACTION_ZONE_1) << "the other side's bit stays";
    // Calling up units is final, so the move that caused it can no longer be taken back.
    EXPECT_EQ(gUndoAvailable, 0);
}

TEST_F(FireWorld, TriggerRunsOnlyUpToTheSidesLastTriggerTurn)
{
    // The limit is inclusive: with triggerEndTurn 4 the trigger runs on turn 4 and no longer on
    // turn 5. The capture itself succeeds on both turns, and only the trigger bit, the undo and
    // the dice differ.
    for (int turn : {4, 5}) {
        SCOPED_TRACE(turn);
        SetUp();
        gTurnNumber = int16_t(turn);
        gScenarioHeader.triggerEndTurn[0] = 4;
        UnitRecord& u = Put(0, 0, EQ_INF, 5, 5);
        gHexMap[5][5].hexFlags = kEnemyHex | HEX_TRIGGER_ZONE_0;
        ASSERT_EQ(CaptureHex(&u, MADE_HERE), 1);
        bool ran = turn <= 4;
        EXPECT_EQ((gHexMap[5][5].hexFlags & HEX_TRIGGER_ZONE_0) == 0, ran);
        EXPECT_EQ(gUndoAvailable, ran ? 0 : 1);
        // The trigger records its own die and leaves the flags as it found them.
        EXPECT_EQ(gDiceIndex > 0, ran);
        EXPECT_EQ(gDiceRecord, 0);
        EXPECT_EQ(gDiceReplay, 0);
    }
}

// A machine that plays a peer's move or attack takes the hex but leaves the trigger to
// the peer's own message, whether or not dice are being replayed just then: else the
// event would run twice there, or only on the receivers.
// A move may be taken back only while nothing final came of it: every way the end of an
// action makes a move final leaves the undo refused.
TEST_F(FireWorld, AMoveIsFinalOnceItShowedTookOrFoughtAnything)
{
    enum After { NOTHING, ATTACK };
    struct Case {
        const char* why;
        int equipment;
        int toY;
        // Run after SetUp, which would otherwise wipe the enemy or the hex flags that it puts in
        // place.
        std::function<void()> world;
        After after;
        bool undo;
        UndoRefusal refusal; // what the player is told when the undo is refused
    };
    // Returns a function that places the enemy later. It captures by value, since x, y and sight
    // are gone by the time it is called. Sight 0 hides the unit and 4 shows it fully.
    auto enemy = [](int x, int y, int sight) {
        return [=] {
            UnitRecord& e = Put(1, 0, EQ_INF, x, y);
            SetUnitSightLevel(e, sight);
        };
    };
    auto endHex = [](uint32_t flags) { return [=] { gHexMap[12][10].hexFlags = flags; }; };
    // Infantry has 3 movement points and starts on (10, 10). In the ambush case it heads for (10,
    // 13) with the hidden enemy on (10, 12), right on its way. In the other enemy cases the enemy
    // stands just beyond the hex where the move ends.
    const Case cases[] = {
        {"a plain move", EQ_INF, 12, [] {}, NOTHING, true, UNDO_NO_MOVE},
        {"the move showed an enemy", EQ_INF, 12, enemy(10, 13, 0), NOTHING, false,
         UNDO_ENEMY_FOUND},
        {"the move took a hex", EQ_INF, 12, endHex(kEnemyHex), NOTHING, false, UNDO_HEX_TAKEN},
        {"the hex called up reinforcements", EQ_INF, 12, endHex(kEnemyHex | HEX_REACTION_ZONE_0),
         NOTHING, false, UNDO_HEX_TAKEN},
        {"the hex set off a trigger", EQ_INF, 12, endHex(kEnemyHex | HEX_TRIGGER_ZONE_0), NOTHING,
         false, UNDO_HEX_TAKEN},
        {"a hidden enemy ambushed the move", EQ_INF, 13, enemy(10, 12, 0), NOTHING, false,
         UNDO_AMBUSHED},
        {"the unit attacked after its move", EQ_INF, 12, enemy(10, 13, 4), ATTACK, false,
         UNDO_ATTACKED},
        {"a recon unit attacked with points to spare", EQ_RECON, 11, enemy(10, 12, 4), ATTACK,
         false, UNDO_ATTACKED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SetUp();
        gMyPlayerSlot = 255;
        gScenarioHeader.triggerEndTurn[0] = 9;
        // Recon is infantry with another class and 6 movement points. It moves one hex and so has
        // points left when it attacks, which shows that unspent movement does not keep the undo
        // open.
        gEquipment[EQ_RECON] = gEquipment[EQ_INF];
        gEquipment[EQ_RECON].index = EQ_RECON;
        gEquipment[EQ_RECON].equipClass = CLASS_RECON;
        gEquipment[EQ_RECON].move = 6;
        c.world();
        UnitRecord& u = Put(0, 0, c.equipment, 10, 10);
        u.movePoints = gEquipment[c.equipment].move;
        u.flags = UNIT_FLAG_MAY_ACT | UNIT_FLAG_MAY_FIRE;
        ASSERT_TRUE(MoveByCalls(&u, 10, c.toY));
        if (c.after == ATTACK) {
            // Checked between move and attack, so that a refusal afterwards can only come from the
            // attack.
            ASSERT_TRUE(CanUndoMove()) << "the move alone could still be taken back";
            ASSERT_TRUE(AttackByCalls(&u, &gUnits[1][0]));
        }
        EXPECT_EQ(CanUndoMove(), c.undo);
        if (!c.undo) {
            EXPECT_EQ(int(WhyNoUndo()), int(c.refusal));
        }
    }
    // Selecting a unit afresh leaves nothing to take back, whatever made the last move final.
    SetUp();
    UnitRecord& u = Put(0, 0, EQ_INF, 10, 10);
    // Puts in a refusal with a definite reason. Selecting the unit must replace it with
    // UNDO_NO_MOVE instead of carrying it over to the new selection.
    CloseUndo(UNDO_ENEMY_FOUND);
    SetUnitActive(0, u.unitIx, KEEP_VIEW, MADE_HERE);
    EXPECT_EQ(int(WhyNoUndo()), int(UNDO_NO_MOVE));
    // With -1 no unit is active, and that reason is now reported instead of the missing move.
    gActiveUnit = -1;
    EXPECT_EQ(int(WhyNoUndo()), int(UNDO_NO_UNIT));
}

TEST_F(FireWorld, OnlyTheActingMachineRunsATrigger)
{
    // The middle case matters most: a message is being played but no dice are being replayed, so
    // gDiceReplay alone could not tell the receiver to leave the trigger to its sender.
    const struct {
        bool fromMessage;
        uint8_t replay;
        bool runs;
    } cases[] = {{false, 0, true}, {true, 0, false}, {true, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fromMessage << " replay " << int(c.replay));
        SetUp();
        gTurnNumber = 1;
        gScenarioHeader.triggerEndTurn[0] = 4;
        UnitRecord& u = Put(0, 0, EQ_INF, 5, 5);
        gHexMap[5][5].hexFlags = kEnemyHex | HEX_TRIGGER_ZONE_0;
        gDiceReplay = c.replay;
        ASSERT_EQ(CaptureHex(&u, c.fromMessage ? FROM_MESSAGE : MADE_HERE), 1);
        // The trigger clears its bit when it runs, so a bit that is still set shows that it was
        // left alone even though the hex was captured.
        EXPECT_EQ((gHexMap[5][5].hexFlags & HEX_TRIGGER_ZONE_0) == 0, c.runs);
        gDiceReplay = 0;
    }
}

// --- Trigger events -------------------------------------------------------------------

struct TriggerCase {
    const char* why;
    // The first entry is the event die. An event that needs a further roll takes the next entry,
    // and the 3d6 for air points come as one entry that holds their sum.
    std::vector<int16_t> dice;
    uint8_t airSupremacyOfSide1; // side 0 holds the rest
    bool hasLeader;
    uint8_t level;
    int16_t triggerPrestige;
    int airPointsGain, experienceGain, prestigeGain;
};

TEST_F(FireWorld, TriggerEventsFallThroughUntilOneApplies)
{
    // An event that does not apply passes on to the next without another event roll. In {1, 3}
    // event 1 needs a campaign, so event 2 runs and takes the 3 as air points. With side 1 at 60,
    // side 0 holds only 40, so event 2 is skipped, as is 3 for a unit that has a leader, and 4
    // gives 100 experience.
    const TriggerCase cases[] = {
        {"2: air points 3d6", {2, 11}, 40, true, 2, 40, 11, 0, 0},
        {"2 without air supremacy falls to 4 for a led unit", {2}, 60, true, 2, 40, 0, 100, 0},
        {"1 outside a campaign falls through to 2", {1, 3}, 40, true, 2, 40, 3, 0, 0},
        {"4: experience", {4}, 40, true, 2, 40, 0, 100, 0},
        {"4 at level 6 falls to 5: prestige", {4}, 40, true, 6, 40, 0, 0, 40},
        {"5: prestige", {5}, 40, false, 0, 40, 0, 0, 40},
        {"a negative prestige takes nothing", {5}, 40, false, 0, -40, 0, 0, 0},
    };
    for (const TriggerCase& c : cases) {
        SCOPED_TRACE(c.why);
        SetUp();
        UnitRecord& u = Put(0, 0, EQ_INF, 5, 5);
        if (c.hasLeader) GiveLeader(u, 9);
        u.level = u.bestLevel = c.level;
        u.experience = uint16_t(c.level * 100);
        gScenarioHeader.airSupremacy = c.airSupremacyOfSide1;
        gScenarioHeader.triggerPrestige[0] = c.triggerPrestige;
        // Starting amounts above zero let the checks below notice a loss as well as a gain, which
        // the row with negative prestige depends on.
        gScenarioPlayers[0].airPoints = 5;
        gPrestige[0] = 100;
        gHexMap[5][5].hexFlags = kTaken | HEX_TRIGGER_ZONE_0 | HEX_TRIGGER_ZONE_1;
        ResetDiceTable();
        // Does the work of Replay by hand, because that helper takes an initializer list and the
        // dice of a case are a vector.
        for (size_t i = 0; i < c.dice.size(); ++i)
            gDiceTable[i] = c.dice[i];
        gDiceReplay = 1;

        RunCaptureTrigger(5, 5, &u, FROM_MESSAGE);
        EXPECT_EQ(+gScenarioPlayers[0].airPoints, 5 + c.airPointsGain);
        EXPECT_EQ(+u.experience, c.level * 100 + c.experienceGain);
        EXPECT_EQ(gPrestige[0], 100 + c.prestigeGain);
        // The bit of the acting side is used up even when the event gave nothing, as with a
        // prestige of -40. The other side's bit has to survive.
        EXPECT_FALSE(gHexMap[5][5].hexFlags & HEX_TRIGGER_ZONE_0);
        EXPECT_TRUE(gHexMap[5][5].hexFlags & HEX_TRIGGER_ZONE_1);
        EXPECT_EQ(gDiceReplay, 1) << "a replaying caller keeps replaying";
    }
}

TEST_F(FireWorld, TriggerGivesALeaderToAUnitWithout)
{
    UnitRecord& u = Put(0, 0, EQ_INF, 5, 5);
    gScenarioHeader.airSupremacy = 60; // side 0 holds 40: event 2 falls through
    gHexMap[5][5].hexFlags = kTaken | HEX_TRIGGER_ZONE_0;
    Replay({3});
    RunCaptureTrigger(5, 5, &u, FROM_MESSAGE);
    // Slot 0 means that the unit has no leader, so any other value shows that one was assigned.
    EXPECT_NE(u.leaderSlot, 0);
    EXPECT_EQ(+u.experience, 0) << "event 3 happened; 4 did not";
}

// --- Line of fire ---------------------------------------------------------------------

struct BlockerAt {
    Hex at;
    int terrain; // -1: no change
    int player;  // -1: no unit
    int equipment;
};
struct LineCase {
    const char* why;
    Hex from, to;
    std::vector<BlockerAt> blockers;
    uint8_t clear;
};

TEST_F(FireWorld, LineOfFireAtRangeTwo)
{
    // Fire is stopped only when each of the hexes between is blocked. From (4, 4) to (6, 4) a
    // forest on (5, 3) leaves (5, 4) open, so the line is clear until that hex is blocked as well.
    // Ground units of the enemy block, own units and aircraft do not.
    const LineCase cases[] = {
        {"open ground", {4, 4}, {4, 6}, {}, 1},
        {"forest between", {4, 4}, {4, 6}, {{{4, 5}, TERRAIN_FOREST, -1, 0}}, 0},
        {"city between", {4, 4}, {4, 6}, {{{4, 5}, TERRAIN_CITY, -1, 0}}, 0},
        {"mountain between", {4, 4}, {4, 6}, {{{4, 5}, TERRAIN_MOUNTAIN, -1, 0}}, 0},
        {"a hill does not block", {4, 4}, {4, 6}, {{{4, 5}, TERRAIN_HILL, -1, 0}}, 1},
        {"an enemy ground unit between", {4, 4}, {4, 6}, {{{4, 5}, -1, 1, EQ_INF}}, 0},
        {"an own unit between", {4, 4}, {4, 6}, {{{4, 5}, -1, 0, EQ_INF}}, 1},
        {"an enemy aircraft between", {4, 4}, {4, 6}, {{{4, 5}, -1, 1, EQ_FIGHTER}}, 1},
        // Two columns to the right: (5, 3) and (5, 4) lie between.
        {"one of two rows blocked", {4, 4}, {6, 4}, {{{5, 3}, TERRAIN_FOREST, -1, 0}}, 1},
        {"both rows blocked",
         {4, 4},
         {6, 4},
         {{{5, 3}, TERRAIN_FOREST, -1, 0}, {{5, 4}, TERRAIN_JUNGLE, -1, 0}},
         0},
        // Exact diagonal down right: (5, 4) and (4, 5).
        {"diagonal, forest and enemy",
         {4, 4},
         {5, 5},
         {{{5, 4}, TERRAIN_FOREST, -1, 0}, {{4, 5}, -1, 1, EQ_INF}},
         0},
        {"diagonal, one side open", {4, 4}, {5, 5}, {{{4, 5}, -1, 1, EQ_INF}}, 1},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.why);
        SetUp();
        // Counts only the units placed, so a blocker made of terrain alone takes no unit index.
        int ix = 0;
        for (const BlockerAt& b : c.blockers) {
            if (b.terrain >= 0) SetTerrain(b.at.x, b.at.y, b.terrain);
            if (b.player >= 0) Put(b.player, ix++, b.equipment, b.at.x, b.at.y);
        }
        // The last argument is the point of view of the firing side: with 0, units of player 1 are
        // the enemies and units of player 0 are its own.
        EXPECT_EQ(IsLineOfFireClear(c.from.x, c.from.y, c.to.x, c.to.y, 0), c.clear);
    }
}

// --- Air defence against an attacking aircraft ---------------------------------------

struct AirDefenseCase {
    const char* why;
    int equipment;
    Hex at;              // the attacking fighter stands on (10, 10)
    uint8_t fighterSoft; // the fighter's attack on the soft air-defence unit
    uint8_t fired;
};

TEST_F(FireWorld, AirDefenseFiresOnlyAtAnAircraftThatCannotAnswer)
{
    // Air defence needs only its range of 2: (10, 12) is two hexes from the aircraft and (10, 13)
    // is three. Flak must stand next to the aircraft and also holds its fire when the aircraft has
    // an attack against it, so raising the soft attack from 0 to 5 silences flak but not air
    // defence.
    const AirDefenseCase cases[] = {
        {"air defence in range", EQ_ADA, {10, 12}, 0, 1},
        {"air defence gets no return fire, whatever the aircraft carries", EQ_ADA, {11, 10}, 5, 1},
        {"air defence out of range", EQ_ADA, {10, 13}, 0, 0},
        {"flak next to the aircraft", EQ_FLAK, {11, 10}, 0, 1},
        {"flak the aircraft can strike", EQ_FLAK, {11, 10}, 5, 0},
        {"flak two hexes away", EQ_FLAK, {10, 12}, 0, 0},
    };
    for (const AirDefenseCase& c : cases) {
        SCOPED_TRACE(c.why);
        SetUp();
        // Written after SetUp, which sets the fighter's soft attack back to 0 for each case.
        gEquipment[EQ_FIGHTER].softAttack = c.fighterSoft;
        UnitRecord& fighter = Put(0, 0, EQ_FIGHTER, 10, 10);
        UnitRecord& target = Put(1, 0, EQ_INF, 10, 11);
        UnitRecord& ada = Put(1, 1, c.equipment, c.at.x, c.at.y);
        SetUnitSightLevel(ada, 1);
        LoadPair(fighter, target);
        EXPECT_EQ(FireAirDefense(0, 1, RESOLVE), c.fired);
        // The gun starts at sight level 1, and firing raises it to 3. That rise is the mark to
        // look for, since air defence does not set the support flag.
        EXPECT_EQ(UnitSightLevel(ada), c.fired ? 3 : 1);
        EXPECT_FALSE(SupportFired(ada)) << "air defence is not limited to once a turn";
    }
}

TEST_F(FireWorld, PredictedFireIgnoresUnseenUnitsAndWritesNothing)
{
    struct SeenCase {
        uint8_t sight;
        uint8_t overrunCheck;
        uint8_t fired;
    };
    // A prediction counts a gun only from sight level 3 upwards, so that it does not give away
    // what the player has not seen. The overrun check is the exception: there a gun at level 2
    // counts too.
    for (SeenCase c : {SeenCase{2, 0, 0}, SeenCase{3, 0, 1}, SeenCase{2, 1, 1}}) {
        SCOPED_TRACE(c.sight);
        SetUp();
        UnitRecord& fighter = Put(0, 0, EQ_FIGHTER, 10, 10);
        UnitRecord& target = Put(1, 0, EQ_INF, 10, 11);
        UnitRecord& ada = Put(1, 1, EQ_ADA, 10, 12);
        SetUnitSightLevel(ada, c.sight);
        LoadPair(fighter, target);
        gOverrunCheck = c.overrunCheck;
        // Taken after LoadPair and after the overrun flag is set, so a difference can only come
        // from the pass itself. The comparison also covers the cases where the pass reports fire.
        const GameState before = gGameState;
        EXPECT_EQ(FireAirDefense(0, 1, PREDICT), c.fired);
        EXPECT_EQ(std::memcmp(&before, &gGameState, sizeof(GameState)), 0);
        gOverrunCheck = 0;
    }
}

// --- Air cover ------------------------------------------------------------------------

TEST_F(FireWorld, PatrollingAircraftCoverTheDefenderAndItsNeighbours)
{
    struct CoverCase {
        const char* why;
        Hex at;
        uint8_t mission;
        uint8_t fired;
    };
    // Mission 6 is the patrol. The defender stands on (10, 11), so (10, 12) is next to it and (10,
    // 13) is two hexes away. An aircraft may share the defender's hex, because ground and air
    // units are kept in separate layers.
    const CoverCase cases[] = {
        {"patrol over a neighbour", {10, 12}, 6, 1},
        {"patrol over the defender", {10, 11}, 6, 1},
        {"patrol two hexes off", {10, 13}, 6, 0},
        {"another mission", {10, 12}, 4, 0},
    };
    for (const CoverCase& c : cases) {
        SCOPED_TRACE(c.why);
        SetUp();
        // The catalogue entry has no soft attack, and the cover needs one to fire at infantry.
        gEquipment[EQ_FIGHTER].softAttack = 6;
        UnitRecord& attacker = Put(0, 0, EQ_INF, 10, 10);
        UnitRecord& defender = Put(1, 0, EQ_INF, 10, 11);
        UnitRecord& cover = Put(1, 1, EQ_FIGHTER, c.at.x, c.at.y);
        cover.airMission = c.mission;
        // Ammunition is the measure here: it is noted before the pass and must drop in exactly
        // those cases where the pass reports fire.
        uint8_t ammo = cover.ammo;
        LoadPair(attacker, defender);
        EXPECT_EQ(FireAirCover(0, 1, RESOLVE, NO_AMBUSH), c.fired);
        EXPECT_EQ(cover.ammo < ammo, c.fired == 1) << "real fire spends ammunition";
    }
}

// --- Defensive artillery, supporting fire and counter-battery ---------------------------

struct ArtilleryCase {
    const char* why;
    std::vector<Hex> guns;         // player 1's artillery, unit indexes 1, 2, ...
    std::vector<int> alreadyFired; // of those, by index
    int fireAgainLeader;           // the index of a gun with leader power 6, 0 none
    int expectedFirer;             // index, 0 none
};

// Attacker: player 0 infantry on (10, 10); defender: player 1 infantry on (10, 11).
TEST_F(FireWorld, DefensiveArtilleryNearestToTheAttackerFires)
{
    // The distance is measured to the attacker on (10, 10): (10, 13) is three hexes off and (12,
    // 10) two, so gun 2 fires. On equal distance the first gun found keeps the job. A gun on (10,
    // 14) is four hexes away, beyond the artillery's range of 3.
    const ArtilleryCase cases[] = {
        {"the nearer of two", {{10, 13}, {12, 10}}, {}, 0, 2},
        {"a tie goes to the first", {{10, 12}, {10, 8}}, {}, 0, 1},
        {"one that fired this turn stands aside", {{12, 10}, {10, 13}}, {1}, 0, 2},
        {"unless its leader lets it fire again", {{12, 10}, {10, 13}}, {1}, 1, 1},
        {"the attacker out of every gun's range", {{10, 14}}, {}, 0, 0},
    };
    for (const ArtilleryCase& c : cases) {
        SCOPED_TRACE(c.why);
        SetUp();
        UnitRecord& attacker = Put(0, 0, EQ_INF, 10, 10);
        UnitRecord& defender = Put(1, 0, EQ_INF, 10, 11);
        // Index 0 is the defender, so the guns start at 1. This is also what lets 0 mean no gun in
        // the case table.
        for (size_t i = 0; i < c.guns.size(); ++i)
            Put(1, int(i) + 1, EQ_ART, c.guns[i].x, c.guns[i].y);
        for (int ix : c.alreadyFired)
            gUnits[1][ix].flags |= UNIT_FLAG_SUPPORT_FIRED;
        if (c.fireAgainLeader) GiveLeader(gUnits[1][c.fireAgainLeader], 6);
        LoadPair(attacker, defender);
        EXPECT_EQ(FireDefensiveArtillery(0, 1, RESOLVE, NO_AMBUSH, NOT_CLOSE_COMBAT),
                  c.expectedFirer ? 1 : 0);
        for (size_t i = 0; i < c.guns.size(); ++i) {
            int ix = int(i) + 1;
            // A gun may carry the mark for two reasons: it fired just now, or the case had set it
            // beforehand. Checking all the guns also shows when the wrong one answered.
            bool marked =
                c.expectedFirer == ix ||
                std::find(c.alreadyFired.begin(), c.alreadyFired.end(), ix) != c.alreadyFired.end();
            EXPECT_EQ(SupportFired(gUnits[1][ix]), marked) << "gun " << ix;
            if (c.expectedFirer == ix) {
                EXPECT_EQ(UnitSightLevel(gUnits[1][ix]), 4);
            }
        }
    }
}

TEST_F(FireWorld, DefensiveFireNeedsAGroundAttackOnANeighbour)
{
    struct PreconditionCase {
        const char* why;
        int attackerEquip;
        Hex defenderAt;
        uint8_t ambush;
    };
    // Each row breaks one condition and keeps the rest, and both passes are expected to return 0
    // for it.
    const PreconditionCase cases[] = {
        {"artillery attacker", EQ_ART, {10, 11}, 0},
        {"ambush", EQ_INF, {10, 11}, 1},
        {"defender two hexes away", EQ_INF, {10, 12}, 0},
        {"aircraft attacker", EQ_FIGHTER, {10, 11}, 0},
    };
    for (const PreconditionCase& c : cases) {
        SCOPED_TRACE(c.why);
        SetUp();
        UnitRecord& attacker = Put(0, 0, c.attackerEquip, 10, 10);
        UnitRecord& defender = Put(1, 0, EQ_INF, c.defenderAt.x, c.defenderAt.y);
        // The gun is two hexes from the attacker and within range, and the supporting unit touches
        // the attacker and has leader power 38. If they stay silent, it is because of the kind of
        // attack and not because nobody could reach.
        UnitRecord& gun = Put(1, 1, EQ_ART, 12, 10);
        UnitRecord& support = Put(1, 2, EQ_INF, 11, 10);
        GiveLeader(support, 38);
        LoadPair(attacker, defender);
        EXPECT_EQ(
            FireDefensiveArtillery(0, 1, RESOLVE, c.ambush ? AMBUSH : NO_AMBUSH, NOT_CLOSE_COMBAT),
            0);
        EXPECT_EQ(
            FireSupportingUnit(0, 1, RESOLVE, c.ambush ? AMBUSH : NO_AMBUSH, NOT_CLOSE_COMBAT), 0);
        EXPECT_FALSE(SupportFired(gun));
        EXPECT_FALSE(SupportFired(support));
    }
}

TEST_F(FireWorld, SupportingUnitMustStandNextToBothCombatants)
{
    struct SupportCase {
        const char* why;
        Hex at;
        bool alreadyFired;
        uint8_t fired;
    };
    // (11, 10) touches both (10, 10) and (10, 11); (9, 9) touches only the attacker.
    const SupportCase cases[] = {
        {"next to both", {11, 10}, false, 1},
        {"next to the attacker only", {9, 9}, false, 0},
        {"fired already this turn", {11, 10}, true, 0},
    };
    for (const SupportCase& c : cases) {
        SCOPED_TRACE(c.why);
        SetUp();
        UnitRecord& attacker = Put(0, 0, EQ_INF, 10, 10);
        UnitRecord& defender = Put(1, 0, EQ_INF, 10, 11);
        UnitRecord& support = Put(1, 1, EQ_INF, c.at.x, c.at.y);
        // The leader is given in all three cases, so silence comes from the position or from
        // having fired already.
        GiveLeader(support, 38);
        if (c.alreadyFired) support.flags |= UNIT_FLAG_SUPPORT_FIRED;
        LoadPair(attacker, defender);
        EXPECT_EQ(FireSupportingUnit(0, 1, RESOLVE, NO_AMBUSH, NOT_CLOSE_COMBAT), c.fired);
        EXPECT_EQ(SupportFired(support), c.fired || c.alreadyFired);
    }
}

// Attacker: player 0 artillery on (10, 10); defender: player 1 infantry on (10, 12).
TEST_F(FireWorld, CounterBatteryNearestGunAnswersAndTheLastWinsATie)
{
    struct CounterCase {
        const char* why;
        std::vector<Hex> guns;
        int firedIndex; // a gun that fired this turn, 0 none
        bool mlrs;      // that gun is a rocket launcher
        int expectedFirer;
    };
    // Here the later gun wins a tie, the opposite of defensive artillery: (10, 13) and (10, 7) are
    // both three hexes from the attacker and gun 2 answers. If gun 2 has fired already, gun 1
    // takes over, unless the equipment has the rocket launcher flag.
    const CounterCase cases[] = {
        {"the nearer of two", {{10, 13}, {11, 10}}, 0, false, 2},
        {"a tie goes to the last", {{10, 13}, {10, 7}}, 0, false, 2},
        {"one that fired stands aside", {{10, 13}, {10, 7}}, 2, false, 1},
        {"a rocket launcher fires again", {{10, 13}, {10, 7}}, 2, true, 2},
    };
    for (const CounterCase& c : cases) {
        SCOPED_TRACE(c.why);
        SetUp();
        // The flag belongs to the shared catalogue entry, so both guns and the attacker become
        // rocket launchers. It decides the case only through gun 2, the one that has already
        // fired.
        if (c.mlrs) gEquipment[EQ_ART].flags |= EQUIP_MLRS;
        UnitRecord& attacker = Put(0, 0, EQ_ART, 10, 10);
        UnitRecord& defender = Put(1, 0, EQ_INF, 10, 12);
        for (size_t i = 0; i < c.guns.size(); ++i)
            Put(1, int(i) + 1, EQ_ART, c.guns[i].x, c.guns[i].y);
        if (c.firedIndex) gUnits[1][c.firedIndex].flags |= UNIT_FLAG_SUPPORT_FIRED;
        LoadPair(attacker, defender);
        EXPECT_EQ(FireCounterBattery(0, 1, RESOLVE, NO_AMBUSH), 1);
        for (size_t i = 0; i < c.guns.size(); ++i) {
            int ix = int(i) + 1;
            EXPECT_EQ(SupportFired(gUnits[1][ix]), ix == c.expectedFirer || ix == c.firedIndex)
                << "gun " << ix;
        }
    }
}

TEST_F(FireWorld, CounterBatteryAnswersOnlyArtilleryOutsideAnAmbush)
{
    for (int attackerEquip : {EQ_INF, EQ_ART}) {
        for (CombatAmbush ambush : {NO_AMBUSH, AMBUSH}) {
            SCOPED_TRACE(attackerEquip * 10 + int(ambush));
            SetUp();
            UnitRecord& attacker = Put(0, 0, attackerEquip, 10, 10);
            UnitRecord& defender = Put(1, 0, EQ_INF, 10, 11);
            // Three hexes from the attacker, just within the range of 3, so a silent gun can only
            // be due to the attacker's class or the ambush.
            UnitRecord& gun = Put(1, 1, EQ_ART, 10, 13);
            LoadPair(attacker, defender);
            uint8_t expected = attackerEquip == EQ_ART && ambush == NO_AMBUSH;
            EXPECT_EQ(FireCounterBattery(0, 1, RESOLVE, ambush), expected);
            EXPECT_EQ(SupportFired(gun), expected == 1);
        }
    }
}

// The nearest gun is chosen before its dice are looked at: when it is fully
// suppressed, the pass stays silent rather than handing the fire to a farther gun.
TEST_F(FireWorld, ASuppressedNearestGunSilencesThePass)
{
    struct SilencedCase {
        const char* why;
        int attackerEquip;
        Hex defenderAt;
        Hex nearGun, farGun;
        bool counterBattery;
    };
    const SilencedCase cases[] = {
        {"defensive fire", EQ_INF, {10, 11}, {12, 10}, {10, 13}, false},
        {"counter-battery", EQ_ART, {10, 12}, {11, 10}, {10, 13}, true},
    };
    for (const SilencedCase& c : cases) {
        // The fresh pass is the control: it proves that the near gun would answer from this
        // position, so the silence in the second pass comes from suppression alone.
        for (bool suppressed : {false, true}) {
            SCOPED_TRACE(std::string(c.why) + (suppressed ? ", suppressed" : ", fresh"));
            SetUp();
            UnitRecord& attacker = Put(0, 0, c.attackerEquip, 10, 10);
            UnitRecord& defender = Put(1, 0, EQ_INF, c.defenderAt.x, c.defenderAt.y);
            UnitRecord& nearGun = Put(1, 1, EQ_ART, c.nearGun.x, c.nearGun.y);
            UnitRecord& farGun = Put(1, 2, EQ_ART, c.farGun.x, c.farGun.y);
            // Suppression equal to strength leaves the gun with no dice to fire.
            if (suppressed) nearGun.suppression = nearGun.strength;
            LoadPair(attacker, defender);
            uint8_t fired = c.counterBattery ? FireCounterBattery(0, 1, RESOLVE, NO_AMBUSH)
                                             : FireDefensiveArtillery(0, 1, RESOLVE, NO_AMBUSH,
                                                                      NOT_CLOSE_COMBAT);
            EXPECT_EQ(fired, suppressed ? 0 : 1);
            EXPECT_EQ(SupportFired(nearGun), !suppressed);
            EXPECT_FALSE(SupportFired(farGun)) << "the farther gun never answers";
        }
    }
}

TEST_F(FireWorld, PredictedPassesLeaveTheGameAsItWas)
{
    UnitRecord& attacker = Put(0, 0, EQ_ART, 10, 10);
    UnitRecord& defender = Put(1, 0, EQ_INF, 10, 11);
    Put(1, 1, EQ_ART, 10, 13);
    LoadPair(attacker, defender);
    // Taken after the combat slots are loaded, so that only what the prediction does can make a
    // difference. The gun three hexes away would answer, so the pass gets as far as working out
    // its fire.
    const GameState before = gGameState;
    EXPECT_EQ(FireCounterBattery(0, 1, PREDICT, NO_AMBUSH), 1);
    EXPECT_EQ(std::memcmp(&before, &gGameState, sizeof(GameState)), 0);
    EXPECT_EQ(gDiceIndex, 0) << "a prediction rolls no dice";
}

// --- Hidden air defence ---------------------------------------------------------------

struct HiddenAdaCase {
    const char* why;
    int equipment;
    Hex at; // the aircraft (the active unit) stands on (10, 10)
    uint8_t sight;
    bool recon;
    int targetEquip;
    uint8_t fired;
};

TEST_F(FireWorld, HiddenAirDefenseFiresAtTheActiveAircraft)
{
    // Air defence reaches two hexes but does not fire from the aircraft's own hex, except at a
    // recon flight. On a recon flight a gun two hexes away must have been seen, at level 3 or
    // more, before it fires. Flak again needs to be next to the aircraft.
    const HiddenAdaCase cases[] = {
        {"air defence in range", EQ_ADA, {10, 12}, 1, false, EQ_FIGHTER, 1},
        {"air defence under the aircraft", EQ_ADA, {10, 10}, 1, false, EQ_FIGHTER, 0},
        {"under a recon flight", EQ_ADA, {10, 10}, 1, true, EQ_FIGHTER, 1},
        {"recon: unseen and two hexes off", EQ_ADA, {10, 12}, 2, true, EQ_FIGHTER, 0},
        {"recon: seen and two hexes off", EQ_ADA, {10, 12}, 3, true, EQ_FIGHTER, 1},
        {"flak next to it", EQ_FLAK, {10, 11}, 1, false, EQ_FIGHTER, 1},
        {"flak two hexes off", EQ_FLAK, {10, 12}, 1, false, EQ_FIGHTER, 0},
        {"helicopter-only flak at a fighter", EQ_HELI_ONLY_FLAK, {10, 11}, 1, false, EQ_FIGHTER, 1},
        {"helicopter-only flak at a helicopter", EQ_HELI_ONLY_FLAK, {10, 11}, 1, false, EQ_HELI, 0},
        {"a ground unit is no target", EQ_ADA, {10, 12}, 1, false, EQ_INF, 0},
    };
    for (const HiddenAdaCase& c : cases) {
        SCOPED_TRACE(c.why);
        SetUp();
        UnitRecord& target = Put(0, 3, c.targetEquip, 10, 10);
        gCurrentPlayer = 0;
        // FireHiddenADA is given no target: it finds the aircraft through gCurrentPlayer and
        // gActiveUnit, so both must point to it before the call.
        gActiveUnit = 3;
        UnitRecord& ada = Put(1, 0, c.equipment, c.at.x, c.at.y);
        SetUnitSightLevel(ada, c.sight);

        EXPECT_EQ(FireHiddenADA(c.recon, MADE_HERE), c.fired);
        EXPECT_EQ(UnitSightLevel(ada), c.fired ? 3 : c.sight);
        bool isAircraft = c.targetEquip != EQ_INF;
        // The mark is set on an active aircraft even when no gun could fire, as in the cases that
        // are out of range. It tells that the check was made, not that the aircraft was hit.
        EXPECT_EQ((target.flags & UNIT_FLAG_ADA_ENGAGED) != 0, isAircraft);
    }
}

TEST_F(FireWorld, HiddenAirDefenseNeedsFogOfWarAndAnActiveUnit)
{
    UnitRecord& target = Put(0, 3, EQ_FIGHTER, 10, 10);
    UnitRecord& ada = Put(1, 0, EQ_ADA, 10, 12);
    SetUnitSightLevel(ada, 1);
    gCurrentPlayer = 0;
    gActiveUnit = 3;
    // The two conditions are tested one at a time: first an active unit without fog, then fog
    // without an active unit. The other tests in this group do not set the fog and count on the
    // base fixture to switch it on.
    gFogOfWar = 0;
    EXPECT_EQ(FireHiddenADA(false, MADE_HERE), 0);
    gFogOfWar = 1;
    gActiveUnit = -1;
    EXPECT_EQ(FireHiddenADA(false, MADE_HERE), 0);
    EXPECT_EQ(UnitSightLevel(ada), 1);
    // Both calls give up before they mark the aircraft, so a later check is still open to it.
    EXPECT_EQ(target.flags & UNIT_FLAG_ADA_ENGAGED, 0u);
}

TEST_F(FireWorld, HiddenAirDefenseLeavesTheDiceFlagsAsItFoundThem)
{
    struct FlagCase {
        bool fromMessage;
        uint8_t record, replay;
    };
    const FlagCase cases[] = {
        {false, 0, 0}, // a move's end on the acting machine
        {true, 0, 0},  // a received move on a peer
        {false, 1, 0}, // inside an action that records
        {true, 0, 1},  // inside a replayed action
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fromMessage << int(c.record) << int(c.replay));
        SetUp();
        Put(0, 3, EQ_FIGHTER, 10, 10);
        gCurrentPlayer = 0;
        gActiveUnit = 3;
        Put(1, 0, EQ_ADA, 10, 12);
        // Set last, just before the call. The function has to record or replay its own dice even
        // when both flags are 0, and must then put back what it found and not simply clear them.
        gDiceRecord = c.record;
        gDiceReplay = c.replay;
        FireHiddenADA(false, c.fromMessage ? FROM_MESSAGE : MADE_HERE);
        EXPECT_EQ(gDiceRecord, c.record);
        EXPECT_EQ(gDiceReplay, c.replay);
    }
}

TEST_F(FireWorld, HiddenAirDefenseReplaysThePeersDice)
{
    // Recording on one machine and replaying on a second copy of the same state give
    // the same units.
    Put(0, 3, EQ_FIGHTER, 10, 10);
    gCurrentPlayer = 0;
    gActiveUnit = 3;
    Put(1, 0, EQ_ADA, 10, 12);
    Put(1, 1, EQ_FLAK, 10, 11);
    gEquipment[EQ_ADA].airAttack = 14; // odds that make the dice matter
    const GameState start = gGameState;
    // Neither dice flag is on at this point. The call records its rolls itself because the action
    // is made here, and the state copied below therefore holds them in its dice table.
    ASSERT_EQ(FireHiddenADA(false, MADE_HERE), 1);
    const GameState acted = gGameState;

    gGameState = start;
    // Copied after the restore, which has just brought back the old dice table along with the rest
    // of the state. The map layers are then rebuilt to match the units.
    std::memcpy(gDiceTable, acted.diceTable, sizeof(gDiceTable));
    RebuildUnitMap();
    ASSERT_EQ(FireHiddenADA(false, FROM_MESSAGE), 1);
    // Only the units are compared: they must match byte for byte, while the dice table and other
    // working values may differ.
    EXPECT_EQ(std::memcmp(&acted.units, &gGameState.units, sizeof(acted.units)), 0);
}

TEST_F(FireWorld, HiddenAirDefenseDrivesAHelicopterOffAHexItShares)
{
    for (bool shared : {true, false}) {
        SCOPED_TRACE(shared);
        SetUp();
        Put(0, 4, EQ_FIGHTER, 20, 20);
        // The comma joins the two assignments into one statement, so both depend on the if. The
        // map still shows the fighter on (20, 20) until the Put on the next line rebuilds it.
        if (shared) gUnits[0][4].x = 10, gUnits[0][4].y = 10;
        UnitRecord& heli = Put(0, 3, EQ_HELI, 10, 10);
        gCurrentPlayer = 0;
        gActiveUnit = 3;
        Put(1, 0, EQ_FLAK, 10, 11);
        ASSERT_EQ(FireHiddenADA(false, MADE_HERE), 1);
        // The position means nothing if the helicopter was shot down, so the test stops here in
        // that case.
        ASSERT_EQ(heli.status, UNIT_STATUS_ON_MAP);
        // On the hex it shares with its own fighter the helicopter must give way by one hex. Alone
        // on the hex, it stays where it is under the same fire.
        int moved = HexDistance(10, 10, heli.x, heli.y);
        EXPECT_EQ(moved, shared ? 1 : 0);
        EXPECT_EQ(gDiceRecord, 0);
    }
}

// --- Reaction fire --------------------------------------------------------------------

TEST_F(FireWorld, ReactionFireComesFromLeadersNextToTheMovedUnit)
{
    UnitRecord& moved = Put(0, 0, EQ_INF, 10, 10);
    UnitRecord& adjacent = Put(1, 0, EQ_INF, 10, 11);
    UnitRecord& far = Put(1, 1, EQ_INF, 10, 12);
    GiveLeader(adjacent, 31);
    far.leaderSlot = 1; // the same leader record: power 31 too
    // The call for a peer's move has to come first. A reaction that is carried out leaves the
    // support mark on the unit, and the check after this line would then prove nothing.
    TriggerReactionCombat(&moved, FROM_MESSAGE);
    EXPECT_FALSE(SupportFired(adjacent)) << "a peer's move: its reactions come as messages";
    TriggerReactionCombat(&moved);
    EXPECT_TRUE(SupportFired(adjacent));
    // Both units have the same leader power, so only the distance of two hexes keeps this one out.
    EXPECT_FALSE(SupportFired(far));
    EXPECT_EQ(gDiceRecord, 0);
    EXPECT_EQ(gCombatInProgress, 0);
}

TEST_F(FireWorld, NoReactionToAircraftOrFromUnitsThatFired)
{
    // Each pass has just one reason for silence: the helicopter meets a unit that is still free to
    // fire, and the infantry meets one that has already fired.
    for (bool aircraft : {true, false}) {
        SCOPED_TRACE(aircraft);
        SetUp();
        UnitRecord& moved = Put(0, 0, aircraft ? EQ_HELI : EQ_INF, 10, 10);
        UnitRecord& reacting = Put(1, 0, EQ_INF, 10, 11);
        GiveLeader(reacting, 31);
        if (!aircraft) reacting.flags |= UNIT_FLAG_SUPPORT_FIRED;
        // Ammunition is compared because the support mark is already set in the second pass and
        // could not show another shot.
        uint8_t ammo = reacting.ammo;
        TriggerReactionCombat(&moved);
        EXPECT_EQ(reacting.ammo, ammo) << "it did not fire";
    }
}

} // namespace
