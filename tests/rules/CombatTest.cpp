/*
 * Pins the combat rules to worked numbers, first one rule at a time and then through whole
 * attacks. The tests work on global state: they place units and terrain in the world,
 * LoadCombatant copies units into the combat slots, and the results are read back from the slots
 * or, after a whole attack, from the unit records. Because a slot holds a copy, a unit must be set
 * up before it is loaded, and values forced into a slot must come after the load. Where exact
 * rolls matter, the dice are read from a table filled beforehand, and its index afterwards tells
 * how many were used.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "data/Equip.h"
#include "rules/Airmission.h"
#include "rules/Combat.h"
#include "rules/Events.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Random.h"
#include "rules/Rating.h"
#include "rules/Unitmove.h"
#include "support/World.h"

namespace {

// Catalogue numbers of the fixture.
constexpr int EQ_INFANTRY = 20;
constexpr int EQ_TANK = 21;
constexpr int EQ_ARTILLERY = 22;
constexpr int EQ_ANTITANK = 23;
constexpr int EQ_RECON = 24;
constexpr int EQ_HELICOPTER = 25;
constexpr int EQ_BOMBER = 26;
constexpr int EQ_WEAK_INFANTRY = 27; // no hard attack

// Fills one catalogue entry in place and returns a reference to it, so that a caller can add what
// the parameters leave out, such as the close-combat rating or a longer range. The defaults given
// here enter the worked numbers below: value 20 is the base of a unit's worth, and range 1 lets a
// unit attack only its neighbours.
EquipRecord& DefineEquip(int number, uint8_t equipClass, uint8_t soft, uint8_t hard,
                         uint8_t groundDefense, uint8_t targetType)
{
    EquipRecord& e = gEquipment[number];
    // Ratings not given by the caller become 0. The artillery test relies on this: the infantry's
    // indirect defence is 0 because nobody sets it.
    e = EquipRecord{};
    e.index = int16_t(number);
    e.equipClass = equipClass;
    e.flags = EQUIP_DEFINED;
    e.softAttack = soft;
    e.hardAttack = hard;
    e.groundDefense = groundDefense;
    e.targetType = targetType;
    e.range = 1;
    e.move = 4;
    e.maxAmmo = 10;
    e.value = 20;
    return e;
}

// Builds the world in which the expected numbers hold. Tests with several cases call it again for
// each case, because a case may change the weather, the terrain or even the catalogue.
void ResetCombatWorld()
{
    ResetWorld();
    // The catalogue is rebuilt from nothing, since some cases set flags on an equipment record
    // that would otherwise reach the next case.
    std::fill(std::begin(gEquipment), std::end(gEquipment), EquipRecord{});
    // Attack, defence and pending losses must not survive from the last fight, as several tests
    // set only some of these values before they fire.
    for (CombatSlot& s : gCombatSlots)
        s = CombatSlot{};
    gMapColumns = MAX_MAP_COLUMNS;
    gMapRows = MAX_MAP_ROWS;
    // Each player gets a side of its own, so that units of player 0 and player 1 are enemies.
    for (int p = 0; p < 2; ++p) {
        gPlayerTable[p].active = 1;
        gPlayerTable[p].side = uint8_t(p);
    }
    gFogOfWar = 0;
    // Ammunition has to be limited here, or the case of a unit with none left could not be
    // refused.
    gLimitedAmmo = 1;
    gWeatherEffects = 1;
    gWeather = 0;
    gActiveUnit = -1;
    // A leftover 1 here would make PerformAttack refuse predictions, unless the overrun flag is
    // set too.
    gCombatInProgress = 0;
    gOverrunCheck = 0;
    gAirStrikePreview = 0;
    gDiceRecord = 0;
    gDiceReplay = 0;

    DefineEquip(EQ_INFANTRY, CLASS_INFANTRY, 6, 2, 5, TARGET_SOFT).closeCombat = 8;
    DefineEquip(EQ_TANK, CLASS_TANK, 7, 9, 10, TARGET_HARD).closeCombat = 4;
    // Range 3 lets the artillery fire from beyond the neighbouring hex, both as an attacker and in
    // support of another unit.
    EquipRecord& art = DefineEquip(EQ_ARTILLERY, CLASS_ARTILLERY, 9, 5, 4, TARGET_SOFT);
    art.range = 3;
    art.indirectDefense = 4;
    DefineEquip(EQ_ANTITANK, CLASS_ANTITANK, 3, 10, 6, TARGET_SOFT);
    DefineEquip(EQ_RECON, CLASS_RECON, 5, 3, 4, TARGET_HARD);
    EquipRecord& heli = DefineEquip(EQ_HELICOPTER, CLASS_HELICOPTER, 8, 8, 6, TARGET_HELI);
    // The medium decides the layer LoadCombatant gives the unit: air for this one, ground for the
    // infantry.
    heli.medium = MEDIUM_AIR;
    heli.airDefense = 6;
    EquipRecord& bomber = DefineEquip(EQ_BOMBER, CLASS_TAC_BOMBER, 10, 9, 5, TARGET_AIR);
    bomber.medium = MEDIUM_AIR;
    bomber.airDefense = 7;
    // The hard attack of 0 is the point of this entry: it makes an attack on a tank impossible.
    DefineEquip(EQ_WEAK_INFANTRY, CLASS_INFANTRY, 4, 0, 5, TARGET_SOFT);
}

void SetTerrain(int x, int y, int terrain)
{
    // The map is indexed by row first, so x and y change places here.
    gMapHexes[y][x].terrain = int16_t(terrain);
}

void GiveLeader(UnitRecord& u, int slot, uint8_t power)
{
    // The unit stores the leader's slot plus one: slot 0 is stored as 1. Leaders are kept for each
    // player, so two units of one player need different slots or the second call overwrites the
    // first leader. Call this before LoadCombatant, which copies the unit.
    u.leaderSlot = uint8_t(slot + 1);
    LeaderRecord& l = gLeaders[u.player][slot];
    l.leaderFlags = 1;
    l.power = power;
}

// The dice an action will replay, in the order of the rolls.
void ReplayDice(std::initializer_list<int> rolls, int fill = 1)
{
    // The list may hold at most DICE_TABLE_SIZE rolls. An empty list makes every die the fill.
    int i = 0;
    for (int r : rolls)
        gDiceTable[i++] = int16_t(r);
    // The default fill of 1 is a natural 1, which neither kills nor suppresses, so the dice a test
    // does not list have no effect on the result.
    for (; i < DICE_TABLE_SIZE; ++i)
        gDiceTable[i] = int16_t(fill);
    // Starting at 0 makes the index double as a count: after the action it equals the number of
    // dice rolled.
    gDiceIndex = 0;
    // Tests that call RollCombatLosses directly depend on this flag, while PerformAttack is told
    // by its own argument whether to replay or record.
    gDiceReplay = 1;
    gDiceRecord = 0;
}

// Everything outside the combat slots that an attack could change.
struct WorldSnapshot {
    // The combat slots are left out on purpose, since a prediction is allowed to fill them. The
    // unit map, the generator and the flags are held beside the game state because they are copied
    // from globals of their own.
    GameState state;
    UnitMapCell unitMap[UNIT_MAP_SIZE][UNIT_MAP_SIZE];
    uint8_t flags[5];
    uint32_t randomState;
    UnitRecord* missionUnit;

    static std::unique_ptr<WorldSnapshot> Take()
    {
        auto s = std::make_unique<WorldSnapshot>();
        // The comparison is over raw bytes, padding included, so the whole object is zeroed before
        // its fields are filled.
        std::memset(static_cast<void*>(s.get()), 0, sizeof(WorldSnapshot));
        // A byte copy carries the padding of the state along with its fields, which an assignment
        // need not do.
        std::memcpy(&s->state, &gGameState, sizeof gGameState);
        std::memcpy(s->unitMap, gUnitMap, sizeof gUnitMap);
        const uint8_t f[5] = {gDiceRecord, gDiceReplay, gCombatInProgress, gOverrunCheck,
                              gAirStrikePreview};
        std::memcpy(s->flags, f, sizeof f);
        s->randomState = gRandomState;
        // Only the pointer is kept: equal snapshots name the same aircraft by its address.
        s->missionUnit = gAirMissionUnit;
        return s;
    }
    bool operator==(const WorldSnapshot& o) const
    {
        // Meaningful only between two snapshots made by Take, which gives the padding a fixed
        // value.
        return std::memcmp(this, &o, sizeof *this) == 0;
    }
};

// Resets the world before and after each test, so that neither the tests here nor others in the
// same program see its units, catalogue or dice flags.
class CombatTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetCombatWorld(); }
    void TearDown() override
    {
        gDiceRecord = gDiceReplay = 0;
        ResetCombatWorld();
    }
};

// --- The expected losses --------------------------------------------------------------

struct EstimateCase {
    // Kills are rounded to the nearest whole: one killing face in ten shots is 10 × 1 / 20 = 0.5
    // and counts as 1, while 19 faces in four shots are 3.8 and count as 4. The suppression is the
    // raw sum; it is halved only when the fire is applied to a target.
    int odds, shots, kills, suppression;
    const char* why;
};
// Faces of a d20 that kill: 21 - 15 + odds, at least the natural 20 and never the
// natural 1; faces that only suppress: 11..14 moved by the odds. Kills count one
// suppression each, suppressing faces two.
constexpr EstimateCase kEstimates[] = {
    {0, 10, 3, 7, "6 killing and 4 suppressing faces: 3 kills, 3 + 4 suppression"},
    {10, 10, 8, 11, "16 killing faces leave 3 suppressing ones (2..4)"},
    {-8, 10, 1, 2, "only the natural 20 kills and 19 suppresses"},
    {20, 4, 4, 4, "19 faces kill, none is left to suppress"},
    {0, 0, 0, 0, "no shots"},
};

TEST_F(CombatTest, EstimateLossesCountsTheFacesOfTheDie)
{
    for (const EstimateCase& c : kEstimates) {
        SCOPED_TRACE(c.why);
        // Both start at a value no case expects, so the row without shots proves that 0 is really
        // written.
        uint8_t kills = 99, suppression = 99;
        EstimateLosses(COMBAT_KILL_THRESHOLD, c.odds, c.shots, &kills, &suppression);
        EXPECT_EQ(kills, c.kills);
        EXPECT_EQ(suppression, c.suppression);
    }
}

// --- Shots ----------------------------------------------------------------------------

struct ShotCase {
    // The slot gives the unit its part in the fight: 0 attacks, 1 is the target and 2 supports. A
    // leader power of 0 means no leader at all.
    int equipment, slot, dice, range;
    bool direct;
    int weather;
    int leaderPower;
    int shots;
    const char* why;
};
// The cuts are shares of the dice: 8 / 4 = 2 for infantry firing directly at range 2, 8 / 2 = 4
// for a tank. A cut never takes the last shot, so one die still gives one, but no dice give none.
constexpr ShotCase kShots[] = {
    {EQ_INFANTRY, 0, 8, 1, true, 0, 0, 8, "adjacent: every die"},
    {EQ_INFANTRY, 0, 8, 2, true, 0, 0, 2, "range 2 direct: a quarter"},
    {EQ_TANK, 0, 8, 2, true, 0, 0, 4, "a tank at range 2: half"},
    {EQ_ANTITANK, 0, 8, 2, true, 0, 0, 4, "an antitank unit at range 2: half"},
    {EQ_INFANTRY, 0, 8, 2, true, 0, 37, 8, "leader power 37 keeps all dice"},
    {EQ_INFANTRY, 0, 8, 2, true, 0, 4, 8, "leader power 4 keeps all dice"},
    {EQ_INFANTRY, 0, 8, 2, false, 0, 0, 8, "indirect fire is not cut"},
    {EQ_INFANTRY, 0, 1, 2, true, 0, 0, 1, "a quarter of one die is still one shot"},
    {EQ_ARTILLERY, 2, 8, 2, false, 0, 0, 4, "supporting artillery away from the defender: half"},
    {EQ_ARTILLERY, 0, 8, 2, false, 0, 0, 8, "the attacking artillery itself: all"},
    {EQ_BOMBER, 0, 8, 1, false, 2, 0, 4, "aircraft in rain: half"},
    {EQ_BOMBER, 0, 8, 1, false, 2, 18, 8, "leader power 18 flies in any weather"},
    {EQ_INFANTRY, 0, 0, 1, true, 0, 0, 0, "no dice, no fire"},
};

TEST_F(CombatTest, CountShots)
{
    for (const ShotCase& c : kShots) {
        SCOPED_TRACE(c.why);
        ResetCombatWorld();
        // Set after the reset, which returns the weather to 0.
        gWeather = uint8_t(c.weather);
        UnitRecord& u = PutUnit(0, 0, c.equipment, 5, 5);
        // The leader has to be there before the load, because CountShots works from the slot.
        if (c.leaderPower) GiveLeader(u, 0, uint8_t(c.leaderPower));
        ASSERT_TRUE(LoadCombatant(c.slot, &u));
        // Loading works out the dice from strength and suppression, so the number wanted by the
        // case replaces them afterwards.
        gCombatSlots[c.slot].dice = uint8_t(c.dice);
        EXPECT_EQ(CountShots(c.slot, 1, c.range, c.direct ? DIRECT_FIRE : INDIRECT_FIRE), c.shots);
    }
}

// --- One side's fire with fixed dice ----------------------------------------------------

struct RollCase {
    // Up to a difference of 4 the odds equal attack minus defence; beyond it they grow more
    // slowly, so that 5 still gives 4, 10 gives 6 and 30 gives 14. A kill adds one point of
    // suppression and a suppressing die two, and the sum is halved: a single kill therefore shows
    // 0 and a single suppressing die 1.
    int attack, defence, roll, kills, suppression;
    const char* why;
};
// One shot of slot 0 at slot 1; suppression is what the target takes (halved).
constexpr RollCase kRolls[] = {
    {10, 6, 11, 1, 0, "odds 4: 11 + 4 reaches 15"},
    {10, 6, 10, 0, 1, "odds 4: 10 + 4 only suppresses"},
    {11, 6, 10, 0, 1, "a difference of 5 still gives odds 4"},
    {16, 6, 9, 1, 0, "a difference of 10 gives odds 6: 9 + 6 kills"},
    {16, 6, 8, 0, 1, "odds 6, not 10: 8 + 6 only suppresses"},
    {3, 6, 18, 1, 0, "odds -3: 18 - 3 kills"},
    {3, 6, 17, 0, 1, "odds -3: 17 - 3 suppresses"},
    {1, 31, 20, 1, 0, "a natural 20 always kills"},
    {31, 1, 1, 0, 0, "a natural 1 never kills nor suppresses"},
    {31, 1, 2, 1, 0, "odds 14 make a 2 kill"},
};

TEST_F(CombatTest, RollCombatLossesAppliesOddsToEachDie)
{
    for (const RollCase& c : kRolls) {
        SCOPED_TRACE(c.why);
        ResetCombatWorld();
        UnitRecord& a = PutUnit(0, 0, EQ_INFANTRY, 5, 5);
        UnitRecord& d = PutUnit(1, 0, EQ_INFANTRY, 5, 6);
        ASSERT_TRUE(LoadCombatant(0, &a));
        ASSERT_TRUE(LoadCombatant(1, &d));
        // With one die the result of the fire is the result of that roll.
        gCombatSlots[0].dice = 1;
        // Attack and defence are forced here rather than worked out by ComputeCombatValues, so
        // terrain, level and leaders play no part in the odds.
        gCombatSlots[0].attack = int16_t(c.attack);
        gCombatSlots[1].defence = int16_t(c.defence);
        ReplayDice({c.roll});
        EXPECT_TRUE(RollCombatLosses(0, 1, 1, DIRECT_FIRE, RESOLVE));
        // Exactly one die is read even when the roll misses.
        EXPECT_EQ(gDiceIndex, 1);
        EXPECT_EQ(gCombatSlots[1].lossesTaken, c.kills);
        EXPECT_EQ(gCombatSlots[1].suppressionTaken, c.suppression);
    }
}

TEST_F(CombatTest, LeaderPowersMoveTheOdds)
{
    // Odds 0: a 14 misses the kill. Power 27 on the firer adds 2; power 13 on the
    // target takes 2 away again.
    struct Case {
        // The rolls lie at the edge of the kill, which needs 15: 13 + 2 = 15 kills, 16 - 2 = 14
        // does not, and with both powers 15 + 2 - 2 = 15 kills again.
        int firerPower, targetPower, roll, kills;
    } cases[] = {{0, 0, 14, 0}, {27, 0, 13, 1}, {0, 13, 16, 0}, {27, 13, 15, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roll);
        ResetCombatWorld();
        UnitRecord& a = PutUnit(0, 0, EQ_INFANTRY, 5, 5);
        UnitRecord& d = PutUnit(1, 0, EQ_INFANTRY, 5, 6);
        if (c.firerPower) GiveLeader(a, 0, uint8_t(c.firerPower));
        if (c.targetPower) GiveLeader(d, 0, uint8_t(c.targetPower));
        LoadCombatant(0, &a);
        LoadCombatant(1, &d);
        gCombatSlots[0].dice = 1;
        gCombatSlots[0].attack = 6;
        gCombatSlots[1].defence = 6;
        ReplayDice({c.roll});
        RollCombatLosses(0, 1, 1, DIRECT_FIRE, RESOLVE);
        EXPECT_EQ(gCombatSlots[1].lossesTaken, c.kills);
    }
}

TEST_F(CombatTest, KillsStopAtTheTargetsRemainingStrengthAndEarnExperience)
{
    UnitRecord& a = PutUnit(0, 0, EQ_INFANTRY, 5, 5);
    UnitRecord& d = PutUnit(1, 0, EQ_INFANTRY, 5, 6);
    // Set before loading, so that the slot starts with only 2 strength points left to lose.
    d.strength = 2;
    LoadCombatant(0, &a);
    LoadCombatant(1, &d);
    gCombatSlots[0].attack = 8;
    gCombatSlots[0].defence = 5;
    gCombatSlots[1].attack = 6;
    gCombatSlots[1].defence = 5;
    // A natural 20 kills at any odds, so five dice are certain to roll more kills than the target
    // has strength.
    ReplayDice({20, 20, 20, 20, 20});
    gCombatSlots[0].dice = 5;
    RollCombatLosses(0, 1, 1, DIRECT_FIRE, RESOLVE);
    EXPECT_EQ(gCombatSlots[1].lossesTaken, 2);
    // Five kills rolled, two taken; the suppression of all five counts: 5 / 2.
    EXPECT_EQ(gCombatSlots[1].suppressionTaken, 2);
    // a = max(1, 6 + 6 - 5) × 2 dice / 10 = 1; b = max(1, 5 + 6 - 8) = 3;
    // (1 + 3) × 2 kills / 2 = 4 for the firer, 2 × 2 for the target.
    EXPECT_EQ(gCombatSlots[0].unit.experience, 4);
    EXPECT_EQ(gCombatSlots[1].unit.experience, 4);
    // Firing costs 2 of the 10 rounds. The cost does not follow the dice: the five dice here and
    // the ten of a whole attack below use the same amount.
    EXPECT_EQ(gCombatSlots[0].unit.ammo, 8);
    EXPECT_TRUE(gCombatSlots[0].unit.flags & UNIT_FLAG_FIRE_SEEN);
}

TEST_F(CombatTest, ReconTurnsHalfItsLossesIntoSuppression)
{
    UnitRecord& a = PutUnit(0, 0, EQ_INFANTRY, 5, 5);
    UnitRecord& d = PutUnit(1, 0, EQ_RECON, 5, 6);
    LoadCombatant(0, &a);
    LoadCombatant(1, &d);
    gCombatSlots[0].attack = 6;
    gCombatSlots[0].dice = 5;
    // The target's defence is not set by this test and does not matter, because a natural 20 kills
    // whatever the odds are.
    ReplayDice({20, 20, 20, 20, 20});
    RollCombatLosses(0, 1, 1, DIRECT_FIRE, RESOLVE);
    // 5 kills: 2 become 4 suppression; (5 + 4) / 2 = 4.
    EXPECT_EQ(gCombatSlots[1].lossesTaken, 3);
    EXPECT_EQ(gCombatSlots[1].suppressionTaken, 4);
}

TEST_F(CombatTest, ExpectedLossesLeaderBendsTheDice)
{
    // Leader power 39 on the attacker: its fire does no worse than expected, and the
    // fire it takes no worse for it than expected. Odds 0 and 10 shots expect 3 kills
    // and 7 suppression.
    UnitRecord& a = PutUnit(0, 0, EQ_INFANTRY, 5, 5);
    UnitRecord& d = PutUnit(1, 0, EQ_INFANTRY, 5, 6);
    LoadCombatant(0, &a);
    LoadCombatant(1, &d);
    // Set by hand because this test calls the fire step alone; in a whole attack the leader's
    // power is what brings the rule into play.
    gCombatUseExpectedLosses = 1;
    gCombatSlots[0].attack = gCombatSlots[0].defence = 5;
    gCombatSlots[1].attack = gCombatSlots[1].defence = 5;
    // Ten natural 1s would do nothing, so the result is raised to the expected 3 kills and 7 / 2 =
    // 3 suppression.
    ReplayDice({}, 1);
    RollCombatLosses(0, 1, 1, DIRECT_FIRE, RESOLVE);
    EXPECT_EQ(gCombatSlots[1].lossesTaken, 3);
    EXPECT_EQ(gCombatSlots[1].suppressionTaken, 3);
    // Ten natural 20s would be ten kills, so here the rule works the other way and lowers them to
    // 3. The losses of the first fire are still pending and not applied, so slot 1 fires with all
    // its dice.
    ReplayDice({}, 20);
    RollCombatLosses(1, 0, 1, DIRECT_FIRE, RESOLVE);
    EXPECT_EQ(gCombatSlots[0].lossesTaken, 3);
    EXPECT_EQ(gCombatSlots[0].suppressionTaken, 3);
    // The flag is not among those ResetCombatWorld sets itself, so the test puts it back.
    gCombatUseExpectedLosses = 0;
}

TEST_F(CombatTest, PredictedFireUsesTheExpectedLossesAndRollsNoDice)
{
    UnitRecord& a = PutUnit(0, 0, EQ_INFANTRY, 5, 5);
    UnitRecord& d = PutUnit(1, 0, EQ_INFANTRY, 5, 6);
    LoadCombatant(0, &a);
    LoadCombatant(1, &d);
    gCombatSlots[0].attack = 5;
    gCombatSlots[1].defence = 5;
    // Odds 0 and ten shots expect 3 kills and 7 suppression, halved to 3. A prediction must leave
    // the dice, the ammunition and the experience alone, which the checks below confirm.
    RollCombatLosses(0, 1, 1, DIRECT_FIRE, PREDICT);
    EXPECT_EQ(gDiceIndex, 0);
    EXPECT_EQ(gCombatSlots[1].lossesTaken, 3);
    EXPECT_EQ(gCombatSlots[1].suppressionTaken, 3);
    EXPECT_EQ(gCombatSlots[0].unit.ammo, 10);
    EXPECT_EQ(gCombatSlots[0].unit.experience, 0);
}

// --- Loading and applying -------------------------------------------------------------

TEST_F(CombatTest, LoadCombatant)
{
    UnitRecord& a = PutUnit(0, 0, EQ_INFANTRY, 5, 5);
    a.level = 3;
    a.attachments[0] = ATTACHMENT_CAV;
    a.attachments[1] = ATTACHMENT_FIST;
    a.suppression = 4;
    // The unit is complete at this point; a later change to it would not show in the slot.
    ASSERT_TRUE(LoadCombatant(0, &a));
    const CombatSlot& s = gCombatSlots[0];
    // Value 20 + 5 for each attachment of side 0, × (3 + 1) / 2.
    EXPECT_EQ(s.worth, 60);
    EXPECT_EQ(s.remaining, 10);
    // The dice are the strength less the suppression, 10 - 4 = 6, while the remaining strength
    // stays at 10.
    EXPECT_EQ(s.dice, 6);
    EXPECT_EQ(s.layer, COMBAT_LAYER_GROUND);
    EXPECT_EQ(s.equip, &gEquipment[EQ_INFANTRY]);

    UnitRecord& d = PutUnit(1, 0, EQ_HELICOPTER, 5, 6);
    d.attachments[0] = ATTACHMENT_CAV;
    d.suppression = 12;
    ASSERT_TRUE(LoadCombatant(1, &d));
    // An attachment adds 3 to the value for side 1, where side 0 gets 5. At level 0 the factor is
    // (0 + 1) / 2, so the worth is 23 / 2 = 11 in whole numbers.
    EXPECT_EQ(gCombatSlots[1].worth, (20 + 3) / 2);
    EXPECT_EQ(gCombatSlots[1].dice, 0) << "suppression above the strength leaves no dice";
    EXPECT_EQ(gCombatSlots[1].layer, COMBAT_LAYER_AIR);

    // Loading the unit of slot 0 into slot 1 as well is allowed, but marked by a layer of its own.
    ASSERT_TRUE(LoadCombatant(1, &a));
    EXPECT_EQ(gCombatSlots[1].layer, COMBAT_LAYER_SAME_UNIT);

    // The slots used in these tests are 0 to 2. A slot number past them and a null unit are
    // refused by the return value.
    EXPECT_FALSE(LoadCombatant(3, &a));
    EXPECT_FALSE(LoadCombatant(0, nullptr));
    a.status = UNIT_STATUS_WAITING;
    EXPECT_FALSE(LoadCombatant(0, &a));
    // The preview lifts the rule that a unit must be on the map, but for slot 0 alone: the same
    // unit is still refused in slot 1.
    gAirStrikePreview = 1;
    EXPECT_TRUE(LoadCombatant(0, &a)) << "an aircraft being aimed loads from off the map";
    EXPECT_FALSE(LoadCombatant(1, &a));
}

TEST_F(CombatTest, ApplyCombatLossesNeverTakesMoreThanTheStrength)
{
    UnitRecord& d = PutUnit(1, 0, EQ_INFANTRY, 5, 6);
    d.strength = 5;
    LoadCombatant(1, &d);
    CombatSlot& s = gCombatSlots[1];
    s.lossesTaken = 3;
    s.suppressionTaken = 4;
    // Strength 5 less 3 leaves 2, and the 4 points of suppression are cut to those 2, so no dice
    // remain. The pending counts go back to 0 so that a second call cannot apply them again.
    ApplyCombatLosses(1, PREDICT, KEEP_SUPPRESSION);
    EXPECT_EQ(s.unit.strength, 2);
    EXPECT_EQ(s.remaining, 2);
    EXPECT_EQ(s.dice, 0);
    EXPECT_EQ(s.unit.suppression, 2) << "only what the strength could hold is kept";
    EXPECT_EQ(s.lossesTaken, 0);
    EXPECT_EQ(s.suppressionTaken, 0);

    // More losses than the 2 strength points left: the strength must stop at 0 and not wrap
    // around.
    s.lossesTaken = 4;
    s.suppressionTaken = 1;
    ApplyCombatLosses(1, RESOLVE, DROP_SUPPRESSION);
    // The slot still answers for the destroyed unit after its record on the map has been freed.
    EXPECT_EQ(s.unit.strength, 0);
    EXPECT_TRUE(IsCombatSlotDestroyed(1));
    EXPECT_EQ(gUnits[1][0].status, UNIT_STATUS_FREE) << "a destroyed unit leaves the map";
}

TEST_F(CombatTest, AddExperienceRaisesLevelsOneStepAtATime)
{
    struct Case {
        // Each level needs another 100 points, up to level 6. The experience itself goes on
        // growing past the last level, 700 + 500 = 1200, and the best level follows the level
        // upwards.
        int level, experience, points, newLevel;
        const char* why;
    } cases[] = {
        {0, 90, 250, 3, "340 points pass 100, 200 and 300 but not 400"},
        {5, 590, 20, 6, "610 reaches 600"},
        {6, 700, 500, 6, "no level past 6"},
        {2, 250, 0, 2, "nothing for no points"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        UnitRecord& u = PutUnit(0, 0, EQ_INFANTRY, 5, 5);
        u.level = u.bestLevel = uint8_t(c.level);
        u.experience = uint16_t(c.experience);
        AddExperience(uint16_t(c.points), &u);
        EXPECT_EQ(u.level, c.newLevel);
        EXPECT_EQ(u.bestLevel, c.newLevel);
        EXPECT_EQ(u.experience, c.experience + c.points);
    }
}

TEST_F(CombatTest, AddClamped)
{
    struct Case {
        // Mode 0 adds and mode 1 subtracts. A value of 0 stays 0 either way, so a bonus cannot
        // give an attack to a unit that has none, and a subtraction stops at 1: 2 less 3 gives 1.
        int value, mode, amount, result;
    } cases[] = {{5, 0, 3, 8}, {0, 0, 3, 0}, {5, 1, 3, 2}, {2, 1, 3, 1}, {0, 1, 3, 0}};
    for (const auto& c : cases) {
        int16_t v = int16_t(c.value);
        AddClamped(v, c.mode, c.amount);
        EXPECT_EQ(v, c.result) << c.value << " mode " << c.mode;
    }
}

// --- The modifier chain ----------------------------------------------------------------

// Infantry (soft 6, hard 2, defence 5) at (5, 5) attacks a tank (soft 7, hard 9,
// defence 10) at (5, 6) on clear terrain: attack 2 against the hard target, defence 5;
// the tank answers with 7 against soft, defence 10.
struct ChainCase {
    // The setup runs on the placed units before they are loaded. The four numbers are the
    // attacker's attack and defence, then the defender's attack and defence.
    const char* why;
    void (*setup)(UnitRecord& a, UnitRecord& d);
    int attA, attD, defA, defD;
};
// Each row differs from the plain one, 2 5 7 10, by one influence. A level adds 1 to attack and
// defence, a unit caught in a river or stream gives its enemy 4 on both, an attack or defend
// leader gives 2 on both, and each earlier attack on the defender takes 2 from its defence, down
// to 0.
const ChainCase kChain[] = {
    {"plain", [](UnitRecord&, UnitRecord&) {}, 2, 5, 7, 10},
    {"attacker level 2", [](UnitRecord& a, UnitRecord&) { a.level = 2; }, 4, 7, 7, 10},
    {"defender level 1", [](UnitRecord&, UnitRecord& d) { d.level = 1; }, 2, 5, 8, 11},
    {"defender in a river without a road",
     [](UnitRecord&, UnitRecord& d) { SetTerrain(d.x, d.y, TERRAIN_RIVER); }, 6, 9, 7, 10},
    {"attacker in a stream",
     [](UnitRecord& a, UnitRecord&) { SetTerrain(a.x, a.y, TERRAIN_STREAM); }, 2, 5, 11, 14},
    {"rain", [](UnitRecord&, UnitRecord&) { gWeather = 2; }, 2, 8, 7, 13},
    {"rain without weather effects",
     [](UnitRecord&, UnitRecord&) {
         // Rain alone adds 3 to both defences, 5 to 8 and 10 to 13, as the row above shows. With
         // weather effects switched off, the same rain leaves the plain numbers.
         gWeather = 2;
         gWeatherEffects = 0;
     },
     2, 5, 7, 10},
    {"defender entrenched 2 on a hill",
     [](UnitRecord&, UnitRecord& d) {
         // The hill gives 1 and the entrenchment 2, so the tank defends with 10 + 1 + 2 = 13.
         SetTerrain(d.x, d.y, TERRAIN_HILL);
         d.entrenchLevel = 2;
     },
     2, 5, 7, 13},
    {"an engineer leader cancels the entrenchment, not the hill",
     [](UnitRecord& a, UnitRecord& d) {
         SetTerrain(d.x, d.y, TERRAIN_HILL);
         d.entrenchLevel = 2;
         // The power takes away the entrenchment's 2 points and leaves the hill's 1: 10 + 1 = 11.
         GiveLeader(a, 0, 21);
     },
     2, 5, 7, 11},
    {"attacker entrenched 1 on a hill, not moved",
     [](UnitRecord& a, UnitRecord&) {
         // An attacker that stayed where it was also uses its ground: 5 + 1 for the hill + 1 for
         // the entrenchment = 7.
         SetTerrain(a.x, a.y, TERRAIN_HILL);
         a.entrenchLevel = 1;
     },
     2, 7, 7, 10},
    {"an attacker that moved has no cover",
     [](UnitRecord& a, UnitRecord&) {
         SetTerrain(a.x, a.y, TERRAIN_HILL);
         a.entrenchLevel = 1;
         // The flag costs the attacker both the hill and the entrenchment, which brings its
         // defence back to 5.
         a.flags |= UNIT_FLAG_MOVED;
     },
     2, 5, 7, 10},
    {"two earlier attacks on the defender",
     [](UnitRecord&, UnitRecord& d) { d.attacksReceived = 2; }, 2, 5, 7, 6},
    {"many earlier attacks stop at 0", [](UnitRecord&, UnitRecord& d) { d.attacksReceived = 9; }, 2,
     5, 7, 0},
    {"attack leader", [](UnitRecord& a, UnitRecord&) { GiveLeader(a, 0, POWER_ATTACK); }, 4, 7, 7,
     10},
    {"defend leader", [](UnitRecord&, UnitRecord& d) { GiveLeader(d, 0, POWER_DEFEND); }, 2, 5, 9,
     12},
    {"a leader of the attacker's side next to it",
     [](UnitRecord&, UnitRecord&) {
         // The bonus is the neighbour's level, 3, on both of the attacker's values: 2 + 3 = 5 and
         // 5 + 3 = 8.
         UnitRecord& l = PutUnit(0, 1, EQ_INFANTRY, 4, 5);
         l.level = 3;
         GiveLeader(l, 0, POWER_LEADER);
     },
     5, 8, 7, 10},
    {"a leader of the other side next to the attacker counts for nobody",
     [](UnitRecord&, UnitRecord&) {
         // The same hex, level and power as in the row before, but the unit is player 1's: none of
         // the four values may move.
         UnitRecord& l = PutUnit(1, 1, EQ_INFANTRY, 4, 5);
         l.level = 3;
         GiveLeader(l, 0, POWER_LEADER);
     },
     2, 5, 7, 10},
};

TEST_F(CombatTest, ComputeCombatValuesModifierChain)
{
    for (const ChainCase& c : kChain) {
        SCOPED_TRACE(c.why);
        ResetCombatWorld();
        UnitRecord& a = PutUnit(0, 0, EQ_INFANTRY, 5, 5);
        UnitRecord& d = PutUnit(1, 0, EQ_TANK, 5, 6);
        // Runs before the loads, because the chain reads attachments, levels and leaders from what
        // was loaded.
        c.setup(a, d);
        LoadCombatant(0, &a);
        LoadCombatant(1, &d);
        ASSERT_TRUE(ComputeCombatValues(0, 1, 1, NO_AMBUSH, NOT_CLOSE_COMBAT, FIND_FIST, NO_TRACE));
        EXPECT_EQ(gCombatSlots[0].attack, c.attA);
        EXPECT_EQ(gCombatSlots[0].defence, c.attD);
        EXPECT_EQ(gCombatSlots[1].attack, c.defA);
        EXPECT_EQ(gCombatSlots[1].defence, c.defD);
    }
}

TEST_F(CombatTest, ComputeCombatValuesSpecialMatchUps)
{
    // Infantry against antitank: +2 defence for the infantry; the antitank unit in
    // slot 1 gets +4 defence. Soft 6 +0 against soft, the antitank answers with soft 3.
    UnitRecord* a = &PutUnit(0, 0, EQ_INFANTRY, 5, 5);
    // Pointers rather than references, because each part of the test resets the world and places
    // new units.
    UnitRecord* d = &PutUnit(1, 0, EQ_ANTITANK, 5, 6);
    LoadCombatant(0, a);
    LoadCombatant(1, d);
    ASSERT_TRUE(ComputeCombatValues(0, 1, 1, NO_AMBUSH, NOT_CLOSE_COMBAT, FIND_FIST, NO_TRACE));
    EXPECT_EQ(gCombatSlots[0].attack, 6);
    EXPECT_EQ(gCombatSlots[0].defence, 7);
    EXPECT_EQ(gCombatSlots[1].attack, 3);
    EXPECT_EQ(gCombatSlots[1].defence, 10);

    // Close combat in a forest: both close-combat ratings (8), and the defender's
    // forest cover 2; the attacker fights on the defender's ground without cover.
    ResetCombatWorld();
    a = &PutUnit(0, 0, EQ_INFANTRY, 5, 5);
    d = &PutUnit(1, 0, EQ_INFANTRY, 5, 6);
    SetTerrain(5, 6, TERRAIN_FOREST);
    // ComputeCombatValues is told whether the combat is close and does not have to be asked, so
    // the test first makes sure that the situation it passes on is a real one.
    ASSERT_TRUE(IsCloseCombat(a, d, 1, NO_AMBUSH));
    LoadCombatant(0, a);
    LoadCombatant(1, d);
    ASSERT_TRUE(ComputeCombatValues(0, 1, 1, NO_AMBUSH, CLOSE_COMBAT, FIND_FIST, NO_TRACE));
    EXPECT_EQ(gCombatSlots[0].attack, 8);
    EXPECT_EQ(gCombatSlots[0].defence, 8);
    EXPECT_EQ(gCombatSlots[1].attack, 8);
    EXPECT_EQ(gCombatSlots[1].defence, 10);

    // Artillery at range 2 against an infantry it sees only partly (sight 3), with a
    // friendly FIST unit next to the target: soft 9 + 4, the infantry's indirect
    // defence 0 + 2; the infantry cannot answer and the artillery takes +3 defence for
    // being artillery only as a defender.
    ResetCombatWorld();
    a = &PutUnit(0, 0, EQ_ARTILLERY, 5, 4);
    d = &PutUnit(1, 0, EQ_INFANTRY, 5, 6);
    d->sight = 3;
    // The observer must stand next to the target, not next to the artillery; its attachment is
    // what adds the 4 points to the attack.
    PutUnit(0, 1, EQ_INFANTRY, 4, 6).attachments[0] = ATTACHMENT_FIST;
    LoadCombatant(0, a);
    LoadCombatant(1, d);
    ASSERT_TRUE(ComputeCombatValues(0, 1, 2, NO_AMBUSH, NOT_CLOSE_COMBAT, FIND_FIST, NO_TRACE));
    EXPECT_EQ(gCombatSlots[0].attack, 13);
    EXPECT_EQ(gCombatSlots[1].attack, 0);
    EXPECT_EQ(gCombatSlots[1].defence, 2);
}

TEST_F(CombatTest, ComputeCombatValuesRefusalLeavesNobodyFiring)
{
    // Infantry without a hard attack cannot attack a tank: refused, and values a fire
    // pass left in the slots must not let anybody fire afterwards.
    UnitRecord& a = PutUnit(0, 0, EQ_WEAK_INFANTRY, 5, 5);
    UnitRecord& d = PutUnit(1, 0, EQ_TANK, 5, 6);
    LoadCombatant(0, &a);
    LoadCombatant(1, &d);
    // Stands for what an earlier fire pass could leave behind. The refusal must overwrite it with
    // 0, because RollCombatLosses goes by these values and fires for any slot that has an attack.
    gCombatSlots[0].attack = gCombatSlots[1].attack = 9;
    EXPECT_FALSE(ComputeCombatValues(0, 1, 1, NO_AMBUSH, NOT_CLOSE_COMBAT, FIND_FIST, NO_TRACE));
    EXPECT_EQ(gCombatSlots[0].attack, 0);
    EXPECT_EQ(gCombatSlots[1].attack, 0);
    EXPECT_FALSE(RollCombatLosses(0, 1, 1, DIRECT_FIRE, PREDICT));
    EXPECT_FALSE(RollCombatLosses(1, 0, 1, DIRECT_FIRE, PREDICT));

    // With ambush the attacker's 0 stands and the tank still answers: soft 7, +4 for
    // the ambush.
    LoadCombatant(0, &a);
    LoadCombatant(1, &d);
    EXPECT_TRUE(ComputeCombatValues(0, 1, 1, AMBUSH, NOT_CLOSE_COMBAT, FIND_FIST, NO_TRACE));
    // The ambush lets the combat take place but does not turn an attack of 0 into something else.
    EXPECT_EQ(gCombatSlots[0].attack, 0);
    EXPECT_EQ(gCombatSlots[1].attack, 7 + 4);
}

// --- The validity tests -----------------------------------------------------------------

TEST_F(CombatTest, CanAttackRules)
{
    struct Case {
        const char* why;
        // The first unit is the one that fires and the second its target, also in the cases about
        // return fire.
        void (*setup)(UnitRecord& f, UnitRecord& t);
        int range, attacking, ambush;
        bool allowed;
    } cases[] = {
        {"plain attack", [](UnitRecord&, UnitRecord&) {}, 1, 1, 0, true},
        {"same side", [](UnitRecord&, UnitRecord& t) { t.side = 0; }, 1, 1, 0, false},
        {"no ammunition", [](UnitRecord& f, UnitRecord&) { f.ammo = 0; }, 1, 1, 0, false},
        {"no ammunition, unlimited",
         [](UnitRecord& f, UnitRecord&) {
             f.ammo = 0;
             gLimitedAmmo = 0;
         },
         1, 1, 0, true},
        {"already attacked", [](UnitRecord& f, UnitRecord&) { f.flags |= UNIT_FLAG_ATTACKED; }, 1,
         1, 0, false},
        {"already attacked may still return fire",
         [](UnitRecord& f, UnitRecord&) { f.flags |= UNIT_FLAG_ATTACKED; }, 1, 0, 0, true},
        {"out of range", [](UnitRecord&, UnitRecord&) {}, 2, 1, 0, false},
        {"moved into a river",
         [](UnitRecord& f, UnitRecord&) {
             // The flag and the terrain are both set: the refusal is for a unit that moved into
             // the river this turn.
             f.flags |= UNIT_FLAG_MOVED;
             SetTerrain(f.x, f.y, TERRAIN_RIVER);
         },
         1, 1, 0, false},
        {"moved into a river with a bridge engineer",
         [](UnitRecord& f, UnitRecord&) {
             f.flags |= UNIT_FLAG_MOVED;
             // The attachment lifts exactly the refusal of the case before.
             f.attachments[0] = ATTACHMENT_BRIDGE_ENG;
             SetTerrain(f.x, f.y, TERRAIN_RIVER);
         },
         1, 1, 0, true},
        {"a defence-only value",
         [](UnitRecord&, UnitRecord&) { gEquipment[EQ_INFANTRY].flags |= EQUIP_DEF_SOFT_ATTACK; },
         1, 1, 0, false},
        {"a defence-only value returns fire",
         [](UnitRecord&, UnitRecord&) { gEquipment[EQ_INFANTRY].flags |= EQUIP_DEF_SOFT_ATTACK; },
         1, 0, 0, true},
        {"no return fire",
         [](UnitRecord&, UnitRecord&) { gEquipment[EQ_INFANTRY].flags |= EQUIP_NO_RETURN_FIRE; }, 1,
         0, 0, false},
        {"an ambush on a leader with power 8",
         [](UnitRecord&, UnitRecord& t) { GiveLeader(t, 0, 8); }, 1, 1, 1, false},
        {"artillery gets no return fire",
         [](UnitRecord&, UnitRecord& t) {
             // A unit names its equipment in three fields, and a test that changes it sets all
             // three so that the rules find the same type whichever they read.
             t.equip = t.currentEquip = t.equipIds[0] = EQ_ARTILLERY;
         },
         1, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ResetCombatWorld();
        UnitRecord& f = PutUnit(0, 0, EQ_INFANTRY, 5, 5);
        UnitRecord& t = PutUnit(1, 0, EQ_INFANTRY, 5, 6);
        c.setup(f, t);
        // The distance is taken from the argument: in the out-of-range case the units stand side
        // by side and only the range passed is 2.
        EXPECT_EQ(CanAttack(&f, &t, c.range, c.attacking ? ATTACKING : RETURNING_FIRE,
                            c.ambush ? AMBUSH : NO_AMBUSH, NOT_CLOSE_COMBAT) != 0,
                  c.allowed);
    }
}

TEST_F(CombatTest, CloseCombatNeedsCloseTerrainAndNoRoadAcross)
{
    UnitRecord& a = PutUnit(0, 0, EQ_TANK, 5, 5);
    UnitRecord& d = PutUnit(1, 0, EQ_INFANTRY, 5, 6);
    EXPECT_FALSE(IsCloseCombat(&a, &d, 1, NO_AMBUSH)) << "clear terrain";
    SetTerrain(5, 6, TERRAIN_FOREST);
    EXPECT_TRUE(IsCloseCombat(&a, &d, 1, NO_AMBUSH));
    EXPECT_FALSE(IsCloseCombat(&a, &d, 2, NO_AMBUSH)) << "only at range 1";
    // The road bit is set in the attacker's hex, on the side towards the defender one row down.
    // This alone is enough to take the tank out of close combat.
    gMapHexes[5][5].roads = HexSideBit(HEX_DIR_DOWN);
    EXPECT_FALSE(IsCloseCombat(&a, &d, 1, NO_AMBUSH)) << "a tank along a road into the forest";
    a.equip = a.currentEquip = a.equipIds[0] = EQ_INFANTRY;
    EXPECT_TRUE(IsCloseCombat(&a, &d, 1, NO_AMBUSH)) << "infantry fights close anyway";
    // The road is still there from before; in a city it no longer helps the tank.
    SetTerrain(5, 6, TERRAIN_CITY);
    a.equip = a.currentEquip = a.equipIds[0] = EQ_TANK;
    EXPECT_TRUE(IsCloseCombat(&a, &d, 1, NO_AMBUSH)) << "a city is always close";
}

// --- Whole attacks ----------------------------------------------------------------------

// Two infantry units of strength 10 on clear terrain, next to each other: attack 6
// against defence 5 both ways, odds 1, and both fire at once (defender's dice first).
class AttackTest : public CombatTest {
  protected:
    // Tests that run several fights call this again by hand. It resets the world and points both
    // members at newly placed units, so changes to a unit have to follow it.
    void SetUp() override
    {
        CombatTest::SetUp();
        attacker = &PutUnit(0, 0, EQ_INFANTRY, 5, 5);
        defender = &PutUnit(1, 0, EQ_INFANTRY, 5, 6);
    }
    UnitRecord* attacker = nullptr;
    UnitRecord* defender = nullptr;
};

TEST_F(AttackTest, ReplayedAttackResolvesAndCopiesBack)
{
    // Defender: 13 and 10 suppress (+1 gives 14 and 11), 9 misses: 4 / 2 = 2.
    // Attacker: 14, 15, 19 and 20 kill: 4 kills, suppression 4 / 2 = 2.
    ReplayDice({13, 10, 9, 1, 1, 1, 1, 1, 1, 1, 14, 15, 19, 20, 1, 1, 1, 1, 1, 1});
    defender->entrenchLevel = 0;
    // With odds 1 a roll of 14 is the lowest that kills and 10 the lowest that suppresses.
    ASSERT_EQ(PerformAttack(attacker, defender, 1, NO_AMBUSH, RESOLVE, VERBOSE, REPLAY_DICE,
                            FROM_MESSAGE),
              1);
    // Ten dice for each side. The defender loses four points but still rolls all ten, because both
    // fire at once.
    EXPECT_EQ(gDiceIndex, 20);
    EXPECT_EQ(gUnits[0][0].strength, 10);
    EXPECT_EQ(gUnits[1][0].strength, 6);
    // a = (6 + 6 - 5) × 10 / 10 = 7, b = 5 + 6 - 6 = 5: 12 × 4 kills / 2.
    EXPECT_EQ(gUnits[0][0].experience, 24);
    // The unit fired at earns 2 points for each strength point it loses: 4 × 2 = 8.
    EXPECT_EQ(gUnits[1][0].experience, 8);
    EXPECT_EQ(gUnits[0][0].ammo, 8);
    EXPECT_EQ(gUnits[1][0].ammo, 8);
    EXPECT_EQ(gUnits[1][0].attacksReceived, 1);
    EXPECT_TRUE(gUnits[0][0].flags & UNIT_FLAG_ATTACKED);
    EXPECT_FALSE(gUnits[0][0].flags & UNIT_FLAG_MAY_FIRE);
    // Firing gives the attacker away, so its sight level afterwards is at least 3.
    EXPECT_GE(UnitSightLevel(gUnits[0][0]), 3);
    EXPECT_EQ(gUnits[1][0].suppression, 0) << "suppression lasts only this combat";
    EXPECT_FALSE(gCombatInProgress);
    // ReplayDice had switched this on; the attack switches it off when it ends, so that later
    // rolls do not go on reading the table.
    EXPECT_FALSE(gDiceReplay);
    EXPECT_FALSE(gDiceRecord);
}

// Leader power 39 holds the losses of its unit's attack to the expected ones; fire after
// that attack (a hidden air defence's, which runs outside any attack) is its own: odds 4
// and a 10 only suppress.
TEST_F(AttackTest, TheExpectedLossesPowerEndsWithItsAttack)
{
    GiveLeader(*attacker, 0, POWER_EXPECTED_LOSSES);
    ReplayDice({});
    ASSERT_EQ(
        PerformAttack(attacker, defender, 1, NO_AMBUSH, RESOLVE, QUIET, REPLAY_DICE, FROM_MESSAGE),
        1);
    ASSERT_TRUE(LoadCombatant(0, attacker));
    ASSERT_TRUE(LoadCombatant(1, defender));
    gCombatSlots[0].dice = 1;
    gCombatSlots[0].attack = 10;
    gCombatSlots[1].defence = 6;
    // Shows whether the power still acts: one shot at odds 4 has 10 killing faces, 10 / 20 = 0.5
    // rounds to one expected kill, and the leader would raise the result to it. Without the power,
    // 10 + 4 = 14 is one short of a kill.
    ReplayDice({10});
    EXPECT_TRUE(RollCombatLosses(0, 1, 1, DIRECT_FIRE, RESOLVE));
    EXPECT_EQ(gCombatSlots[1].lossesTaken, 0);
    EXPECT_EQ(gCombatSlots[1].suppressionTaken, 1);
}

TEST_F(AttackTest, DefenderEntrenchmentDropsByOneOrTwoInCloseCombat)
{
    defender->entrenchLevel = 3;
    defender->entrenchPoints = 7;
    // All dice are 1, so neither unit loses strength and the change in entrenchment comes from the
    // attack as such.
    ReplayDice({});
    PerformAttack(attacker, defender, 1, NO_AMBUSH, RESOLVE, QUIET, REPLAY_DICE, FROM_MESSAGE);
    EXPECT_EQ(gUnits[1][0].entrenchLevel, 2);
    EXPECT_EQ(gUnits[1][0].entrenchPoints, 0);

    ResetCombatWorld();
    SetUp();
    // The forest turns the same attack into close combat, which costs two levels instead of one: 3
    // to 1.
    SetTerrain(5, 6, TERRAIN_FOREST);
    defender->entrenchLevel = 3;
    ReplayDice({});
    PerformAttack(attacker, defender, 1, NO_AMBUSH, RESOLVE, QUIET, REPLAY_DICE, FROM_MESSAGE);
    EXPECT_EQ(gUnits[1][0].entrenchLevel, 1);
}

TEST_F(AttackTest, FireOrder)
{
    // Every die of the first sixteen is a 20: whoever fires first destroys the other.
    struct Case {
        const char* why;
        int ambush, attackerPower, defenderPower;
        int attackerStrength, defenderStrength, diceUsed;
    } cases[] = {
        {"both at once, the defender's dice first", 0, 0, 0, 0, 10, 20},
        {"a defender with the fire-order power: the attacker still fires first", 0, 0, 12, 10, 0,
         10},
        {"an attacker with the fire-order power fires first", 0, 12, 0, 10, 0, 10},
        {"both with the power: at once", 0, 12, 12, 0, 10, 20},
        {"ambush: the defender fires first", 1, 0, 0, 0, 10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ResetCombatWorld();
        SetUp();
        if (c.attackerPower) GiveLeader(*attacker, 0, uint8_t(c.attackerPower));
        if (c.defenderPower) GiveLeader(*defender, 0, uint8_t(c.defenderPower));
        // Ten 20s and then 1s. When both fire at once, the defender's dice use up all the 20s and
        // the attacker rolls 1s, so the attacker dies and twenty dice are gone. When one side
        // fires first, it gets the 20s and the other is destroyed before it rolls, after ten dice.
        ReplayDice({20, 20, 20, 20, 20, 20, 20, 20, 20, 20});
        // The ambush case passes range 0, the others range 1.
        ASSERT_EQ(PerformAttack(attacker, defender, c.ambush ? 0 : 1, c.ambush ? AMBUSH : NO_AMBUSH,
                                RESOLVE, QUIET, REPLAY_DICE, FROM_MESSAGE),
                  1);
        EXPECT_EQ(gUnits[0][0].strength, c.attackerStrength);
        EXPECT_EQ(gUnits[1][0].strength, c.defenderStrength);
        EXPECT_EQ(gDiceIndex, c.diceUsed);
    }
}

TEST_F(AttackTest, FullySuppressedUnitDoesNotFireButStillTakesFire)
{
    // Suppression equal to the strength leaves 10 - 10 = 0 dice.
    defender->suppression = 10;
    ReplayDice({}, 20);
    PerformAttack(attacker, defender, 1, NO_AMBUSH, RESOLVE, QUIET, REPLAY_DICE, FROM_MESSAGE);
    EXPECT_EQ(gUnits[0][0].strength, 10);
    EXPECT_EQ(gUnits[1][0].strength, 0);
    EXPECT_EQ(gDiceIndex, 10) << "only the attacker rolled";
}

TEST_F(AttackTest, RefusedAttackChangesNothing)
{
    // Set so that a refusal which cleared the flag on its way out would show in the snapshot.
    attacker->flags |= UNIT_FLAG_FREE_ACTION;
    defender->x = 5;
    defender->y = 8; // three hexes away, range 1 equipment
    const auto before = WorldSnapshot::Take();
    EXPECT_EQ(
        PerformAttack(attacker, defender, 3, NO_AMBUSH, RESOLVE, VERBOSE, RECORD_DICE, MADE_HERE),
        0);
    // The snapshot covers the dice flags and the generator too, so the request to record dice must
    // not have left a trace either.
    EXPECT_TRUE(*WorldSnapshot::Take() == *before);

    defender->status = UNIT_STATUS_WAITING;
    // A new snapshot is needed, because the test itself has just changed the status.
    const auto waiting = WorldSnapshot::Take();
    EXPECT_EQ(
        PerformAttack(attacker, defender, 1, NO_AMBUSH, RESOLVE, VERBOSE, RECORD_DICE, MADE_HERE),
        0);
    EXPECT_TRUE(*WorldSnapshot::Take() == *waiting);
}

TEST_F(AttackTest, PredictionFillsTheSlotsAndChangesNothingElse)
{
    // Bystanders the fire passes look at: artillery out of reach, a friendly tank.
    PutUnit(1, 1, EQ_ARTILLERY, 20, 20);
    PutUnit(0, 1, EQ_TANK, 4, 5);
    // Values other than 0, so that a prediction which reset or used the generator or the dice
    // table would be noticed.
    gRandomState = 12345;
    gDiceIndex = 7;
    gDiceTable[3] = 5;
    const auto before = WorldSnapshot::Take();
    ASSERT_EQ(
        PerformAttack(attacker, defender, 1, NO_AMBUSH, PREDICT, VERBOSE, RECORD_DICE, MADE_HERE),
        1);
    EXPECT_TRUE(*WorldSnapshot::Take() == *before);
    // Both sides expect 4 kills and 8 / 2 suppression from odds 1 and 10 shots.
    EXPECT_EQ(gCombatSlots[0].unit.strength, 6);
    EXPECT_EQ(gCombatSlots[1].unit.strength, 6);
    EXPECT_EQ(gCombatSlots[0].attack, 6);
    EXPECT_EQ(gCombatSlots[1].defence, 5);
    // Value 20 at level 0: 20 × (0 + 1) / 2 = 10.
    EXPECT_EQ(gCombatSlots[0].worth, 10);
}

TEST_F(AttackTest, PredictionIsRefusedDuringARealAttack)
{
    gCombatInProgress = 1;
    // A mark to recognise the slot by. The running attack is still using the slots, so a refused
    // prediction must return before it loads anything into them.
    gCombatSlots[0].unit.strength = 42;
    EXPECT_EQ(
        PerformAttack(attacker, defender, 1, NO_AMBUSH, PREDICT, QUIET, RECORD_DICE, MADE_HERE), 0);
    EXPECT_EQ(gCombatSlots[0].unit.strength, 42);

    // The attack's own overrun test may predict, and leaves the attack guarded.
    gOverrunCheck = 1;
    EXPECT_EQ(
        PerformAttack(attacker, defender, 1, NO_AMBUSH, PREDICT, QUIET, RECORD_DICE, MADE_HERE), 1);
    // The prediction must not clear the flag when it ends, or the attack around it would go on
    // unprotected against other predictions.
    EXPECT_EQ(gCombatInProgress, 1);
    gOverrunCheck = 0;
    gCombatInProgress = 0;
}

TEST_F(AttackTest, TankOverrunsAWeakDefender)
{
    // Tank (soft 7, defence 10) against infantry of strength 1 (hard 2, defence 5):
    // predicted, the infantry's one die at odds -8 expects nothing, the tank's ten at
    // odds 2 expect 4 kills of the 1 left. So the infantry goes without a shot.
    attacker->equip = attacker->currentEquip = attacker->equipIds[0] = EQ_TANK;
    defender->strength = 1;
    ReplayDice({});
    ASSERT_EQ(
        PerformAttack(attacker, defender, 1, NO_AMBUSH, RESOLVE, VERBOSE, RECORD_DICE, MADE_HERE),
        1);
    // The overrun is decided by prediction alone, so the index stays at 0 although the attack was
    // told to record.
    EXPECT_EQ(gDiceIndex, 0) << "no die was rolled";
    EXPECT_EQ(gUnits[1][0].status, UNIT_STATUS_FREE);
    const UnitRecord& tank = gUnits[0][0];
    // An overrun does not use up the attack: the unit gets a free action, and the flag for which
    // CanAttack refuses a further attack stays off.
    EXPECT_TRUE(tank.flags & UNIT_FLAG_FREE_ACTION);
    EXPECT_FALSE(tank.flags & UNIT_FLAG_ATTACKED);
    EXPECT_EQ(tank.strength, 10);
    // a = max(1, 2 + 6 - 10) × 1 / 10 = 0, b = 5 + 6 - 7 = 4: 4 × 1 kill.
    EXPECT_EQ(tank.experience, 4);
    // The ammunition is spent as in a fought attack, although no die was rolled.
    EXPECT_EQ(tank.ammo, 8);
    EXPECT_FALSE(gCombatInProgress);
}

// Hears whom an attack's message names.
class AttackNames final : public SenderEvents {
  public:
    // Names are appended, so an attack announced twice would show up as two entries.
    std::string heard;
    void AttackResolved(const UnitRecord* attacker, const UnitRecord* defender, int, CombatAmbush,
                        CombatVerbosity, AttackKind) override
    {
        // The numbers are turned into text during the call, while the records passed in still name
        // the units; afterwards the defender's slot is cleared.
        heard += std::to_string(int(attacker->player)) + "/" +
                 std::to_string(int(attacker->unitIx)) + " on " +
                 std::to_string(int(defender->player)) + "/" +
                 std::to_string(int(defender->unitIx)) + ";";
    }
};

// A defender destroyed by the attack, overrun or fought down, leaves a record that holds
// nothing of it, as a slot never used; the attack's message still names it.
TEST_F(AttackTest, ADestroyedDefenderLeavesAClearedRecordAndIsNamedInTheMessage)
{
    for (const bool overrun : {true, false}) {
        SCOPED_TRACE(overrun ? "overrun" : "fought");
        ResetCombatWorld();
        attacker = &PutUnit(0, 0, overrun ? EQ_TANK : EQ_INFANTRY, 5, 5);
        // Unit number 7 rather than 0, so that a name read from a cleared record could not pass
        // for the right one.
        defender = &PutUnit(1, 7, EQ_INFANTRY, 5, 6);
        defender->strength = 1;
        // Experience other than 0 makes it visible whether the record was really cleared.
        defender->experience = 230;
        // Every die a 20: the defender's one die and the attacker's ten all hit.
        ReplayDice({}, 20);
        AttackNames names;
        AddRulesListener(&names);
        const uint8_t done =
            PerformAttack(attacker, defender, 1, NO_AMBUSH, RESOLVE, QUIET, RECORD_DICE, MADE_HERE);
        // The listener is a local object, so it is removed before the assertion below, which
        // leaves the function at once when it fails.
        RemoveRulesListener(&names);
        ASSERT_EQ(done, 1);
        const UnitRecord cleared{};
        EXPECT_EQ(std::memcmp(&gUnits[1][7], &cleared, sizeof cleared), 0)
            << "status " << int(gUnits[1][7].status) << " experience " << gUnits[1][7].experience;
        EXPECT_EQ(names.heard, "0/0 on 1/7;");
        EXPECT_EQ(gUnits[0][0].status, UNIT_STATUS_ON_MAP);
    }
}

// A mission aircraft shot down ends its mission with what it had learnt: the type's
// experience less five points for each strength point it had lost before the fire.
TEST_F(CombatTest, AMissionAircraftShotDownStillStoresItsExperience)
{
    UnitRecord& b = PutUnit(0, 3, EQ_BOMBER, 5, 5);
    // Two points below the full 10, which are the losses from before the fire.
    b.strength = 8;
    b.experience = 120;
    b.airMission = AIR_MISSION_STRIKE;
    gAirMissionUnit = &b;
    ASSERT_TRUE(LoadCombatant(1, &b));
    // Takes the whole remaining strength, so applying the losses shoots the aircraft down while
    // its mission is still open.
    gCombatSlots[1].lossesTaken = 8;
    ApplyCombatLosses(1, RESOLVE, DROP_SUPPRESSION);
    // Must come after the losses are applied: the mission's end stores the experience with the
    // player, and only then may the record be empty.
    FinishAirMission();
    // The unary plus hands the check a plain number instead of a reference to the field.
    EXPECT_EQ(+gPlayerTable[0].missionExperience[AIR_MISSION_STRIKE], 120 - 5 * 2);
    EXPECT_EQ(+b.status, UNIT_STATUS_FREE);
    EXPECT_EQ(int(b.experience), 0);
    EXPECT_EQ(gAirMissionUnit, nullptr);
}

TEST_F(AttackTest, NoOverrunWhenTheTankWouldTakeLosses)
{
    // The tank expects 4 kills of a defender of strength 5: one survives, so the
    // attack is fought with dice: 5 of the defender's, then 10 of the tank's.
    attacker->equip = attacker->currentEquip = attacker->equipIds[0] = EQ_TANK;
    // Five dice at odds -8 expect no loss for the tank, as 5 × 1 / 20 rounds to 0. It is the one
    // defender left standing that rules out the overrun.
    defender->strength = 5;
    ReplayDice({});
    ASSERT_EQ(PerformAttack(attacker, defender, 1, NO_AMBUSH, RESOLVE, VERBOSE, REPLAY_DICE,
                            FROM_MESSAGE),
              1);
    EXPECT_EQ(gDiceIndex, 15);
    EXPECT_TRUE(gUnits[0][0].flags & UNIT_FLAG_ATTACKED);
}

// Two copies of the same world: the attack rolled and recorded on the first, replayed
// from the recorded dice on the second, must leave identical game states.
TEST_F(AttackTest, RecordedAndReplayedAttacksAgree)
{
    // Supporting artillery on both sides brings fire from other units into the recording, so the
    // dice have to be replayed in the right order across several fire passes.
    PutUnit(1, 1, EQ_ARTILLERY, 6, 7); // defensive artillery of the defender's side
    PutUnit(0, 1, EQ_ARTILLERY, 3, 5);
    SetTerrain(5, 6, TERRAIN_HILL);
    defender->entrenchLevel = 2;
    attacker->level = 2;
    // Taken after the setup is complete, so that both runs start from the same units, terrain and
    // levels. The unit map is saved separately because it is not part of the game state.
    const auto start = std::make_unique<GameState>(gGameState);
    UnitMapCell startMap[UNIT_MAP_SIZE][UNIT_MAP_SIZE];
    std::memcpy(startMap, gUnitMap, sizeof gUnitMap);

    gRandomState = 987654;
    ASSERT_EQ(PerformAttack(&gUnits[0][0], &gUnits[1][0], 1, NO_AMBUSH, RESOLVE, VERBOSE,
                            RECORD_DICE, MADE_HERE),
              1);
    // Without any dice rolled, the comparison at the end would say nothing about replaying.
    ASSERT_GT(gDiceIndex, 0);
    const auto recorded = std::make_unique<GameState>(gGameState);

    gGameState = *start;
    std::memcpy(gUnitMap, startMap, sizeof gUnitMap);
    // Has to follow the restore of the state, which brings back the dice table from before the
    // attack as well.
    std::memcpy(gDiceTable, recorded->diceTable, sizeof gDiceTable);
    gRandomState = 1; // the receiver's generator is somewhere else entirely
    ASSERT_EQ(PerformAttack(&gUnits[0][0], &gUnits[1][0], 1, NO_AMBUSH, RESOLVE, VERBOSE,
                            REPLAY_DICE, FROM_MESSAGE),
              1);
    // Compares the complete state byte by byte, so a difference in any unit, flag or counter fails
    // the test, not just one in the losses.
    EXPECT_EQ(std::memcmp(&gGameState, recorded.get(), sizeof(GameState)), 0);
}

} // namespace
