// Leaders: class powers, the powers a unit may draw, allocation of leader slots,
// promotion and leader names.
#include <gtest/gtest.h>

#include <cstring>

#include "data/Text.h"
#include "support/CatalogueTest.h"

namespace {

using namespace leader_catalogue;

// Checks how a unit comes by a leader and what that leader gives it. A unit names its leader by a
// slot number counted from 1 into its player's row of gLeaders, with 0 for none, while AllocLeader
// and FreeLeader count the same slots from 0. Most tests place units, script the rolls with
// ReplayDice, call a rule and read the result from the shared unit, leader and dice state. A
// promotion uses its rolls in a fixed order: the chance, then the name, then one or more draws for
// the power. gDiceIndex therefore shows how far it got.
class Leaders : public LeaderWorldTest {};

// Classes without a leader power give 0, and so must class numbers that name no class, such as -1
// and 255.
TEST_F(Leaders, ClassPowerByEquipmentClass)
{
    const struct {
        int equipClass, power;
    } cases[] = {
        {CLASS_NONE, 0},          {CLASS_INFANTRY, 1},
        {CLASS_TANK, 2},          {CLASS_RECON, 3},
        {CLASS_ANTI_TANK, 4},     {CLASS_FLAK, 0},
        {CLASS_FORT, 0},          {CLASS_TRUCK, 0},
        {CLASS_ARTILLERY, 6},     {CLASS_AIR_DEFENSE, 5},
        {CLASS_FIGHTER, 0},       {CLASS_TACTICAL_BOMBER, 8},
        {CLASS_HELICOPTER, 7},    {CLASS_AIR_TRANSPORT, 0},
        {CLASS_SUBMARINE, 0},     {CLASS_CARRIER, 0},
        {CLASS_LIGHT_CRUISER, 0}, {-1, 0},
        {CLASS_COUNT, 0},         {255, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.equipClass);
        EXPECT_EQ(GetClassLeaderPower(c.equipClass), c.power);
    }
}

TEST_F(Leaders, AbilityIsEitherPowerOfTheUnitsOwnLeader)
{
    UnitRecord& u = Place(0, 0, EQ_TANK);
    EXPECT_FALSE(UnitLeaderHasAbility(&u, 0)) << "no leader";
    u.leaderSlot = 3;
    // Slot 3 on the unit is entry 2 of the row. The leader holds powers 31 and 2, so asking for 9
    // must fail.
    gLeaders[0][2] = LeaderRecord{LEADER_IN_USE, {}, 0, 31, 2};
    EXPECT_TRUE(UnitLeaderHasAbility(&u, 2));
    EXPECT_TRUE(UnitLeaderHasAbility(&u, 31));
    EXPECT_FALSE(UnitLeaderHasAbility(&u, 9));
    EXPECT_EQ(GetUnitLeader(&u), &gLeaders[0][2]);

    // Slot numbers and players read from files are not trusted.
    u.leaderSlot = 16;
    // Slot 16 is one past the largest slot number, 15, so the lookup has to stop before it indexes
    // the row.
    EXPECT_FALSE(UnitLeaderHasAbility(&u, 31));
    EXPECT_EQ(GetUnitLeader(&u), nullptr);
    u.leaderSlot = 3;
    // The slot is valid again here, so only the player number, which has no row in gLeaders, can
    // make the lookup fail.
    u.player = 7;
    EXPECT_FALSE(UnitLeaderHasAbility(&u, 31));
    EXPECT_FALSE(UnitLeaderHasAbility(nullptr, 31));
}

// A slot counts as taken when a unit names it, not because its record is flagged. All three
// records start out flagged, but only the one a unit on the map names survives the allocation; the
// stale ones are cleared.
TEST_F(Leaders, AllocTakesTheFirstSlotNoUnitNamesAndNamesItByNation)
{
    gScenarioPlayers[0].nations[0] = 8; // Germany: names from line 163
    for (int i = 0; i < 3; ++i)
        gLeaders[0][i].leaderFlags = LEADER_IN_USE;
    // Slot 2 is entry 1, the one record that must be kept.
    Place(0, 4, EQ_INFANTRY).leaderSlot = 2;
    // Neither a free slot's record nor a slot number past the table keeps a leader.
    Place(0, 5, EQ_INFANTRY, 1, 1, UNIT_STATUS_FREE).leaderSlot = 3;
    Place(0, 6, EQ_INFANTRY).leaderSlot = 200;

    World().ReplayDice({5});
    EXPECT_EQ(AllocLeader(0), 0);
    EXPECT_EQ(gLeaders[0][0].leaderFlags & LEADER_IN_USE, LEADER_IN_USE);
    EXPECT_EQ(int(gLeaders[0][0].leaderName), 163 + 5 - 1);
    EXPECT_EQ(gLeaders[0][1].leaderFlags & LEADER_IN_USE, LEADER_IN_USE) << "named by unit 4";
    EXPECT_EQ(gLeaders[0][2].leaderFlags & LEADER_IN_USE, 0);
    // Clearing stale records must stay within the allocating player's own row.
    for (int p = 1; p < MAX_PLAYERS; ++p)
        for (const LeaderRecord& l : gLeaders[p])
            EXPECT_EQ(int(l.leaderFlags), 0);

    // Until a unit names it, the slot just taken is free again at the next allocation.
    World().ReplayDice({1});
    EXPECT_EQ(AllocLeader(0), 0);
    EXPECT_EQ(int(gLeaders[0][0].leaderName), 163);
}

TEST_F(Leaders, AllocRefusesBadPlayersAndAFullTable)
{
    EXPECT_EQ(AllocLeader(-1), -1);
    EXPECT_EQ(AllocLeader(4), -1);
    // Units name all slots from 1 up while no record is flagged in use, so the names alone make
    // the table full.
    for (int i = 0; i < LEADERS_PER_PLAYER; ++i)
        Place(1, i, EQ_INFANTRY).leaderSlot = uint8_t(i + 1);
    EXPECT_EQ(AllocLeader(1), -1);
}

// FreeLeader takes the index counted from 0, so 14 is the last valid one and 15 is already outside
// the row.
TEST_F(Leaders, FreeLeaderClearsOnlyAValidSlot)
{
    for (auto& l : gLeaders[2])
        l.leaderFlags = LEADER_IN_USE;
    FreeLeader(2, 14);
    EXPECT_EQ(int(gLeaders[2][14].leaderFlags), 0);
    // Comparing a copy of the whole game state shows a stray write anywhere in it, not just in the
    // leader row.
    const GameState before = gGameState;
    FreeLeader(2, 15);
    FreeLeader(2, -1);
    FreeLeader(4, 0);
    FreeLeader(-1, 0);
    EXPECT_EQ(std::memcmp(&before, &gGameState, sizeof(GameState)), 0);
}

// A slot number above 15 is replaced by 0 in the unit itself, so later code finds a unit without a
// leader.
TEST_F(Leaders, LoadedLeaderSlotPastTheTableNamesNone)
{
    const struct {
        int loaded, kept;
    } cases[] = {{0, 0}, {1, 1}, {15, 15}, {16, 0}, {255, 0}};
    for (const auto& c : cases) {
        UnitRecord u{};
        u.leaderSlot = uint8_t(c.loaded);
        CheckLoadedLeaderSlot(u);
        EXPECT_EQ(u.leaderSlot, c.kept) << c.loaded;
    }
}

// --- Promotion ---------------------------------------------------------------------

TEST_F(Leaders, ChanceIsLeaderPointsPlusTen)
{
    // 30 points: a roll of 40 wins, 41 fails.
    UnitRecord& u = Place(0, 0, EQ_INFANTRY);
    u.leaderPoints = 30;
    // The chance is 30 + 10 = 40, so 41 fails, and the next roll, 7, is added to the points: 30 +
    // 7 = 37.
    World().ReplayDice({41, 7});
    PromoteLeader(&u, 0, 0);
    EXPECT_EQ(u.leaderSlot, 0);
    EXPECT_EQ(u.leaderPoints, 37) << "a failure adds a roll of 1..10";
    EXPECT_EQ(gDiceIndex, 2);

    u.leaderPoints = 30;
    // 40 just wins; 5 then picks the name and 1 the power, 1 + 8 = 9, the lowest that can be
    // drawn.
    World().ReplayDice({40, 5, 1});
    PromoteLeader(&u, 0, 0);
    ASSERT_EQ(u.leaderSlot, 1);
    const LeaderRecord& l = gLeaders[0][0];
    EXPECT_EQ(l.leaderFlags & LEADER_IN_USE, LEADER_IN_USE);
    EXPECT_EQ(int(l.leaderName), 373 + 5 - 1) << "United States names";
    EXPECT_EQ(l.classPower, 1);
    EXPECT_EQ(l.power, 9);
    // Winning a leader neither spends the points nor adds to them.
    EXPECT_EQ(u.leaderPoints, 30);
}

TEST_F(Leaders, PresetPowerAlwaysPromotes)
{
    const struct {
        int equipment, preset, powerRoll;
        int classPower, power;
        const char* why;
    } cases[] = {
        {EQ_INFANTRY, 127, 2, 1, 10, "127 keeps the drawn power"},
        {EQ_TANK, 31, 2, 2, 31, "a preset replaces the drawn power"},
        {EQ_HELICOPTER, 127, 1, 7, 9, "a helicopter's class power is 7"},
        {EQ_ARTILLERY, 42, 1, 6, 42, "artillery class power"},
        {EQ_TANK, 60, 2, 2, 10, "a preset outside 9..43 is no power"},
        {EQ_TANK, 5, 2, 2, 10, "nor is a class power"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Reset();
        UnitRecord& u = Place(0, 0, c.equipment);
        // A chance roll of 100 loses for any unit with fewer than 90 points, so the preset is what
        // promotes here. The chance is rolled all the same: without it the name and power rolls
        // would each move up one place.
        World().ReplayDice({100, 1, c.powerRoll});
        PromoteLeader(&u, c.preset, 0);
        ASSERT_EQ(u.leaderSlot, 1);
        EXPECT_EQ(gLeaders[0][0].classPower, c.classPower);
        EXPECT_EQ(gLeaders[0][0].power, c.power);
    }
}

TEST_F(Leaders, OnlyLandUnitsWithAClassPowerWinLeaders)
{
    // Plain infantry has class power 1 and could win a leader, so here the EQUIP_CSB flag alone
    // must bar it.
    DefineFieldEquip(30, CLASS_INFANTRY).flags |= EQUIP_CSB;
    for (int equipment : std::initializer_list<int>{
             EQ_FIGHTER, EQ_TAC_BOMBER, EQ_AIR_TRANSPORT, EQ_FORT, EQ_SUBMARINE, EQ_BATTLESHIP,
             EQ_CARRIER, EQ_TRUCK, EQ_FLAK, EQ_SUPPLY_BASE, 30, 0}) {
        SCOPED_TRACE(equipment);
        Reset();
        // Entry 30 belongs to this test and not to the fixture, so it is defined again after each
        // Reset.
        DefineFieldEquip(30, CLASS_INFANTRY).flags |= EQUIP_CSB;
        UnitRecord& u = Place(0, 0, equipment);
        // A roll of 1 and the preset 127 would both promote an eligible unit, so an empty slot can
        // only mean that the equipment was refused.
        World().ReplayDice({1, 1, 1});
        PromoteLeader(&u, 127, 0);
        EXPECT_EQ(u.leaderSlot, 0);
        EXPECT_EQ(gDiceIndex, 0) << "no roll for a unit that cannot win";
    }

    // Eligibility is that of the unit's own equipment, not of the truck it rides.
    UnitRecord& rider = Place(0, 1, EQ_INFANTRY);
    rider.currentEquip = EQ_TRUCK;
    rider.equip = EQ_TRUCK;
    rider.equipIds[1] = EQ_TRUCK;
    World().ReplayDice({1, 1, 2});
    PromoteLeader(&rider, 0, 0);
    EXPECT_EQ(rider.leaderSlot, 1);
    // 1 is the class power of infantry; a truck's would be 0.
    EXPECT_EQ(gLeaders[0][0].classPower, 1);

    // A unit that has a leader is left alone.
    World().ReplayDice({1, 1, 1});
    PromoteLeader(&rider, 127, 0);
    EXPECT_EQ(rider.leaderSlot, 1);
    EXPECT_EQ(gDiceIndex, 0);
}

TEST_F(Leaders, FullLeaderTableGivesNoLeaderAndKeepsThePoints)
{
    // Units 1 and up take every slot, which leaves unit 0 as the candidate with nowhere to put a
    // leader.
    for (int i = 1; i <= LEADERS_PER_PLAYER; ++i)
        Place(0, i, EQ_INFANTRY).leaderSlot = uint8_t(i);
    UnitRecord& u = Place(0, 0, EQ_INFANTRY);
    u.leaderPoints = 30;
    // The chance roll of 1 wins against 40, but no slot is free. This is not a failed roll, so no
    // points are added either.
    World().ReplayDice({1, 9, 9});
    PromoteLeader(&u, 0, 1);
    EXPECT_EQ(u.leaderSlot, 0);
    EXPECT_EQ(u.leaderPoints, 30);
    EXPECT_EQ(gDiceIndex, 1) << "no name and no power drawn";
}

TEST_F(Leaders, DrawRejectsPowersThatDoNotSuitTheUnit)
{
    // 17 + 8 = 25 is for aircraft only, 34 + 8 = 42 for artillery only; 1 + 8 = 9 suits all.
    UnitRecord& u = Place(0, 0, EQ_INFANTRY);
    // The rolls are the chance, the name, two refused powers and the accepted one, which makes the
    // five counted below.
    World().ReplayDice({1, 1, 17, 34, 1});
    PromoteLeader(&u, 0, 0);
    ASSERT_EQ(u.leaderSlot, 1);
    EXPECT_EQ(gLeaders[0][0].power, 9);
    EXPECT_EQ(gDiceIndex, 5);
}

TEST_F(Leaders, DrawEndsWhenTheDiceKeepShowingARefusedPower)
{
    // Every roll 17 gives power 25, which no ground unit may take; the draw settles on
    // the next power upwards that suits the unit.
    const struct {
        // From 25 infantry moves up one step to 26. Artillery may not take 26 either and ends at
        // 27, while a helicopter may keep 25.
        int equipment, power;
    } cases[] = {{EQ_INFANTRY, 26}, {EQ_ARTILLERY, 27}, {EQ_HELICOPTER, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.equipment);
        Reset();
        UnitRecord& u = Place(0, 0, c.equipment);
        World().ReplayDice({1, 1});
        // With the rest of the table filled with 17, drawing again can never bring a different
        // power, so the draw needs an end of its own.
        for (int i = 2; i < DICE_TABLE_SIZE; ++i)
            gDiceTable[i] = 17;
        PromoteLeader(&u, 0, 0);
        ASSERT_EQ(u.leaderSlot, 1);
        EXPECT_EQ(gLeaders[0][0].power, c.power);
    }

    // Past the end of a replayed table every roll is the mean: 100 / 2 = 50 wins at
    // chance 100, the name is roll 41 of 83, the power roll 17 again.
    Reset();
    UnitRecord& u = Place(0, 0, EQ_INFANTRY);
    u.leaderPoints = 90;
    gDiceReplay = 1;
    // The index starts at the table's end, so even the first roll is a mean. Powers 9 to 43 make a
    // die of 35, and 35 / 2 = 17 gives the refused 25 again.
    gDiceIndex = DICE_TABLE_SIZE;
    PromoteLeader(&u, 0, 0);
    ASSERT_EQ(u.leaderSlot, 1);
    EXPECT_EQ(int(gLeaders[0][0].leaderName), 373 + 41 - 1);
    EXPECT_EQ(gLeaders[0][0].power, 26);
}

// --- Powers that suit a unit -------------------------------------------------------

TEST_F(Leaders, AbilitySuitsUnitByClass)
{
    // Each of these entries differs from the fixture's plain one in a single property, so the
    // table below can show that a flag or the range decides, and not the class alone. Power 37,
    // for example, suits a tank of range 2 but not one of range 1.
    constexpr int EQ_ENGINEERS = 30, EQ_LIGHT_INFANTRY = 31, EQ_LONG_TANK = 32, EQ_LONG_AT = 33;
    DefineFieldEquip(EQ_ENGINEERS, CLASS_INFANTRY).flags |= EQUIP_ENGINEER_2;
    DefineFieldEquip(EQ_LIGHT_INFANTRY, CLASS_INFANTRY).flags |= EQUIP_LIGHT_INFANTRY;
    DefineFieldEquip(EQ_LONG_TANK, CLASS_TANK).range = 2;
    DefineFieldEquip(EQ_LONG_AT, CLASS_ANTI_TANK).range = 2;

    // Powers 0, 8 and 44 lie outside the drawable 9 to 43 and suit no unit, even where 8 is the
    // unit's own class power.
    const struct {
        int power, equipment;
        bool suits;
    } cases[] = {
        {11, EQ_INFANTRY, true},     {11, EQ_ARTILLERY, false},
        {12, EQ_AIR_DEFENCE, false}, {40, EQ_TANK, true},
        {17, EQ_INFANTRY, true},     {17, EQ_TANK, false},
        {41, EQ_RECON, false},       {18, EQ_FIGHTER, true},
        {25, EQ_HELICOPTER, true},   {38, EQ_AIR_TRANSPORT, true},
        {18, EQ_INFANTRY, false},    {19, EQ_TANK, false},
        {19, EQ_INFANTRY, true},     {19, EQ_AIR_DEFENCE, false},
        {21, EQ_INFANTRY, true},     {21, EQ_ENGINEERS, false},
        {21, EQ_TANK, false},        {24, EQ_RECON, false},
        {24, EQ_HELICOPTER, false},  {24, EQ_TANK, true},
        {27, EQ_AIR_DEFENCE, false}, {27, EQ_AIR_TRANSPORT, false},
        {27, EQ_ARTILLERY, true},    {28, EQ_ARTILLERY, false},
        {28, EQ_INFANTRY, true},     {28, EQ_LIGHT_INFANTRY, false},
        {30, EQ_INFANTRY, true},     {30, EQ_ANTITANK, true},
        {30, EQ_AIR_DEFENCE, true},  {30, EQ_TANK, false},
        {31, EQ_TANK, true},         {31, EQ_INFANTRY, false},
        {33, EQ_FIGHTER, false},     {43, EQ_TANK, true},
        {16, EQ_ARTILLERY, false},   {26, EQ_HELICOPTER, false},
        {35, EQ_TANK, true},         {37, EQ_ARTILLERY, false},
        {37, EQ_TANK, false},        {37, EQ_LONG_TANK, true},
        {37, EQ_LONG_AT, false},     {42, EQ_ARTILLERY, true},
        {42, EQ_TANK, false},        {9, EQ_FIGHTER, true},
        {39, EQ_FORT, true},         {8, EQ_TAC_BOMBER, false},
        {44, EQ_INFANTRY, false},    {0, EQ_INFANTRY, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "power " << c.power << ", equipment " << c.equipment);
        const UnitRecord& u = Place(0, 0, c.equipment);
        EXPECT_EQ(AbilitySuitsUnit(c.power, &u), c.suits);
    }

    // The class is that of the current equipment: infantry on its truck is a truck.
    UnitRecord& rider = Place(0, 0, EQ_INFANTRY);
    // Power 17 suits infantry on foot. This differs from promotion, where the unit's own equipment
    // decides who may win a leader.
    rider.currentEquip = EQ_TRUCK;
    rider.equip = EQ_TRUCK;
    EXPECT_FALSE(AbilitySuitsUnit(17, &rider));
    EXPECT_FALSE(AbilitySuitsUnit(9, nullptr));
}

// Power 14 needs a campaign game or the editor, and the reward flag rules it out even in a
// campaign.
TEST_F(Leaders, CheapUpgradesOnlyInCampaignOrEditorAndNotForRewards)
{
    UnitRecord& u = Place(0, 0, EQ_TANK);
    EXPECT_FALSE(AbilitySuitsUnit(14, &u));
    gCampaignGame = 1;
    EXPECT_TRUE(AbilitySuitsUnit(14, &u));
    u.flags |= UNIT_FLAG_REWARD;
    EXPECT_FALSE(AbilitySuitsUnit(14, &u));
    // The campaign flag goes off and the reward flag is cleared below, so the editor flag alone
    // has to allow the power.
    gCampaignGame = 0;
    gInEditor = 1;
    u.flags &= ~UNIT_FLAG_REWARD;
    EXPECT_TRUE(AbilitySuitsUnit(14, &u));
}

// --- Names -------------------------------------------------------------------------

TEST_F(Leaders, NameLinesByNation)
{
    // Nation 20 draws from 103 to 212, the joined ranges of nations 9, 10, 8 and 13. Numbers
    // without a range of their own, such as 0, 21 and -1, fall back to that of nation 1.
    const struct {
        int nation, first, last;
    } cases[] = {
        {1, 373, 455},  {2, 273, 312},  {17, 273, 312}, {3, 0, 66},     {16, 0, 66},
        {4, 343, 372},  {5, 67, 102},   {6, 67, 102},   {7, 313, 342},  {8, 163, 192},
        {9, 103, 132},  {10, 133, 162}, {11, 213, 242}, {12, 486, 508}, {19, 486, 508},
        {13, 193, 212}, {14, 456, 485}, {15, 243, 272}, {18, 509, 528}, {20, 103, 212},
        {0, 373, 455},  {21, 373, 455}, {-1, 373, 455},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nation);
        const int count = c.last - c.first + 1;
        // The lowest and highest roll, then rolls no die of that size shows, as a
        // replayed table from another machine could hold them.
        World().ReplayDice({1, count, count + 500, -7});
        // No range contains -1, so an index left unwritten would show.
        int16_t index = -1;
        PickLeaderNameIndex(index, c.nation);
        EXPECT_EQ(index, c.first);
        PickLeaderNameIndex(index, c.nation);
        EXPECT_EQ(index, c.last);
        PickLeaderNameIndex(index, c.nation);
        EXPECT_EQ(index, c.last);
        PickLeaderNameIndex(index, c.nation);
        EXPECT_EQ(index, c.first);
    }
}

TEST_F(Leaders, LeaderNameIsTheLineOfTheNamesTable)
{
    static char name[] = "Hans Brenner";
    // The text tables outlive this test, so each replaced pointer is kept and put back. The checks
    // in between are EXPECT and not ASSERT, because a failed ASSERT would return before the
    // restore.
    char* const saved = gTextTables[TEXT_NAMES][164];
    gTextTables[TEXT_NAMES][164] = name;
    World().ReplayDice({2, 3});
    EXPECT_STREQ(GetLeaderName(8), "Hans Brenner");
    gTextTables[TEXT_NAMES][164] = saved;
    // A names file without that line gives an empty name, not a null.
    char* const missing = gTextTables[TEXT_NAMES][165];
    gTextTables[TEXT_NAMES][165] = nullptr;
    EXPECT_STREQ(GetLeaderName(8), "");
    gTextTables[TEXT_NAMES][165] = missing;
}

} // namespace
