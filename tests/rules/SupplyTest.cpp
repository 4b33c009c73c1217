// Supply, resupply and reinforcement, and the campaign's reward unit.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/CatalogueTest.h"

namespace {

using namespace leader_catalogue;

// Sets up small battle situations and checks the rules that refill ammunition, replace lost men
// and hand out a reward unit. Tests write units, terrain, owners and airfields straight into the
// shared world state, then call the rule functions. Questions such as CanResupplyUnit and
// ComputeReplacements are checked by their answers, actions such as ResupplyUnit and ReinforceUnit
// by the fields they leave in the unit record. Table rows whose actions or settings would spill
// into the next row start with Reset. The reward tests also script the dice with ReplayDice, so
// both the order and the number of rolls matter there.
class Supply : public LeaderWorldTest {};

// Compares whole records byte by byte, so a change to a field that no test names still shows.
// Padding would count too, so it suits a record and its own earlier copy, not two records built
// separately.
bool SameRecord(const UnitRecord& a, const UnitRecord& b)
{
    return std::memcmp(&a, &b, sizeof(UnitRecord)) == 0;
}

// --- Where supply reaches --------------------------------------------------------------

TEST_F(Supply, AdjacentEnemiesCountOnlyTheOtherSideInTheSameLayer)
{
    // Neighbours of the even column hex (10, 10): (10, 9), (11, 9), (11, 10), (10, 11),
    // (9, 10), (9, 9).
    const UnitRecord& u = Place(0, 0, EQ_INFANTRY, 10, 10);
    // With nothing but the unit itself on the map the count is 0, so the unit does not count
    // itself.
    EXPECT_EQ(FindAdjacentEnemy(10, 10, &u), 0);
    Place(1, 0, EQ_INFANTRY, 11, 10);
    Place(1, 1, EQ_TANK, 9, 9);
    Place(1, 2, EQ_TANK, 12, 10);   // two hexes away
    Place(1, 3, EQ_FIGHTER, 10, 9); // air layer
    // Stands on a neighbouring hex by its coordinates, but a waiting unit is not on the map and
    // must not count.
    Place(1, 4, EQ_TANK, 10, 11, UNIT_STATUS_WAITING);
    Place(0, 1, EQ_TANK, 9, 10); // own side
    // The record is cleared first so that the slot is inactive; the side alone must not turn its
    // units into enemies.
    gPlayerTable[2] = PlayerRecord{};
    gPlayerTable[2].side = 1; // inactive slot of the other side
    Place(2, 0, EQ_TANK, 10, 9);
    // The two are the infantry on (11, 10) and the tank on (9, 9). Each of the other units fails
    // one condition: distance, layer, status, side or an active player.
    EXPECT_EQ(FindAdjacentEnemy(10, 10, &u), 2);

    const UnitRecord& flier = Place(0, 2, EQ_FIGHTER, 10, 10);
    // The same hex seen from the air layer: the fighter on (10, 9) counts now, and the ground
    // enemies drop out.
    EXPECT_EQ(FindAdjacentEnemy(10, 10, &flier), 1);
    // The enemy on the hex itself counts.
    Place(1, 5, EQ_INFANTRY, 10, 10);
    // The two neighbours found before plus the infantry sharing the hex make 3.
    EXPECT_EQ(FindAdjacentEnemy(10, 10, &u), 3);
}

TEST_F(Supply, OwnSupplySourceIsAnAirfieldWhoseHolderIsOfThePlayersSide)
{
    AddOwnAirfield(12, 10, 0);
    EXPECT_TRUE(IsOwnSupplySource(12, 10, 0));
    EXPECT_FALSE(IsOwnSupplySource(12, 10, 1));
    EXPECT_FALSE(IsOwnSupplySource(12, 10, 4));
    // A negative number cannot index a player table, so it has to be answered with false, not
    // looked up.
    EXPECT_FALSE(IsOwnSupplySource(12, 10, -1));
    EXPECT_FALSE(IsOwnSupplySource(11, 10, 0)) << "not in the airfield list";

    // An airfield without an owner belongs to whoever holds the neighbour named for it.
    World().Terrain(20, 20, TERRAIN_AIRFIELD);
    // The first pair is the airfield's hex, the second the neighbour that decides its holder.
    // Owning (21, 20) is therefore enough below, although (20, 20) itself gets no owner.
    gAirfieldList[gAirfieldCount++] = AirfieldEntry{20, 20, 21, 20};
    EXPECT_FALSE(IsOwnSupplySource(20, 20, 1)) << "holder has no owner";
    World().Own(21, 20, 1);
    EXPECT_TRUE(IsOwnSupplySource(20, 20, 1));

    // Entries and counts come from derived tables of loaded files: off-map holders and
    // wild counts are refused, not followed.
    gAirfieldList[gAirfieldCount++] = AirfieldEntry{30, 30, 99, -4};
    EXPECT_FALSE(IsOwnSupplySource(30, 30, 0));
    gAirfieldCount = 30000;
    // No entry was added for this hex, so there is no early hit and the search runs to its limit.
    // That limit must not be the bare count of 30000.
    EXPECT_FALSE(IsOwnSupplySource(40, 39, 0));
    gAirfieldCount = -5;
    // This airfield was found at the start of the test; a negative count must read as an empty
    // list, even though the entry is still there.
    EXPECT_FALSE(IsOwnSupplySource(12, 10, 0));
}

TEST_F(Supply, AircraftAreSuppliedNextToAnOwnAirfieldOrOnAFriendlyCarrier)
{
    AddOwnAirfield(12, 10, 0);
    AddOwnAirfield(30, 10, 1);
    const struct {
        int equipment, x, y;
        bool near;
        const char* why;
    } cases[] = {
        {EQ_FIGHTER, 12, 10, true, "on the airfield"},
        {EQ_FIGHTER, 11, 10, true, "next to it"},
        {EQ_FIGHTER, 10, 10, false, "two hexes away"},
        {EQ_FIGHTER, 30, 10, false, "an enemy airfield"},
    };
    // Each row places the fighter in the same slot again, while the two airfields stay as they
    // are.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const UnitRecord& u = Place(0, 0, c.equipment, c.x, c.y);
        EXPECT_EQ(IsNearOwnAirfield(&u), c.near);
    }

    // The carriers stand far from both airfields, so in the rows below nothing but the carrier can
    // supply the aircraft.
    Place(0, 1, EQ_CARRIER, 20, 20);
    Place(1, 1, EQ_CARRIER, 25, 25);
    gPlayerTable[2] = PlayerRecord{}; // inactive slot of side 0
    Place(2, 1, EQ_CARRIER, 5, 30);
    const struct {
        int equipment, x, y;
        bool near;
        const char* why;
    } carriers[] = {
        {EQ_FIGHTER, 20, 20, true, "fighter on a friendly carrier"},
        {EQ_TAC_BOMBER, 20, 20, true, "tac bomber on a friendly carrier"},
        {EQ_HELICOPTER, 20, 20, false, "no helicopter lands on carriers"},
        {EQ_FIGHTER, 21, 20, false, "next to the carrier is not on it"},
        {EQ_FIGHTER, 25, 25, false, "an enemy carrier"},
        {EQ_FIGHTER, 5, 30, false, "a carrier of an inactive slot"},
    };
    for (const auto& c : carriers) {
        SCOPED_TRACE(c.why);
        // The hex and the kind of aircraft both matter: a helicopter on (20, 20) gets nothing
        // where a fighter does.
        const UnitRecord& u = Place(0, 0, c.equipment, c.x, c.y);
        EXPECT_EQ(IsNearOwnAirfield(&u), c.near);
    }
}

TEST_F(Supply, SupplyBaseReachesTwoHexes)
{
    const UnitRecord& u = Place(0, 0, EQ_INFANTRY, 10, 10);
    EXPECT_FALSE(IsNearSupplyUnit(&u));
    UnitRecord& base = Place(0, 1, EQ_SUPPLY_BASE, 13, 10); // three hexes
    EXPECT_FALSE(IsNearSupplyUnit(&u));
    // The base is moved by writing its column alone, with no rebuilding step, so the answer has to
    // follow the position in the unit record.
    base.x = 12;
    EXPECT_TRUE(IsNearSupplyUnit(&u));
    // The base changes hands in three steps: new player number, copy into player 1's slot, then
    // clearing the old slot. Since base refers to that old slot, clearing it before the copy would
    // lose the unit.
    base.player = 1;
    gUnits[1][1] = base;
    base = UnitRecord{};
    EXPECT_FALSE(IsNearSupplyUnit(&u)) << "an enemy supply base";

    // Distance 0 lies within the reach, so the base needs no second one beside it.
    const UnitRecord& own = Place(0, 2, EQ_SUPPLY_BASE, 30, 30);
    EXPECT_TRUE(IsNearSupplyUnit(&own)) << "a supply base supplies itself";
}

// --- Resupply ------------------------------------------------------------------------------

TEST_F(Supply, ResupplyAmount)
{
    // Away from a base, sand limits the refill to a quarter of the maximum, not of what is
    // missing: with 4 of 12 that is 12 / 4 = 3, where 8 / 4 would give 2. The result is then held
    // between 1 and the missing amount: 2 / 4 = 0 becomes 1, and with 11 of 12 the 3 becomes 1.
    const struct {
        int ammo, maximum;
        bool atBase;
        int terrain, amount;
        const char* why;
    } cases[] = {
        {4, 12, false, TERRAIN_CLEAR, 8, "up to the maximum"},
        {4, 12, false, TERRAIN_SAND, 3, "a quarter on sand"},
        {4, 12, true, TERRAIN_SAND, 8, "at a base sand does not matter"},
        {11, 12, false, TERRAIN_SAND, 1, "never more than is missing"},
        {0, 2, false, TERRAIN_SAND, 1, "at least one"},
        {12, 12, false, TERRAIN_CLEAR, 0, "full"},
        {13, 12, false, TERRAIN_CLEAR, 0, "above the maximum"},
        {0, 0, false, TERRAIN_CLEAR, 0, "no ammunition at all"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(ResupplyAmount(c.ammo, c.maximum, c.atBase, c.terrain), c.amount);
    }
}

TEST_F(Supply, GroundUnitIsResuppliedWhereItStands)
{
    // 6 shots are 12 half units; 4 of them left.
    const struct {
        // The ammo here is the expected result: 4 + 8 = 12 on clear ground and 4 + 12 / 4 = 7 on
        // sand.
        int terrain, ammo;
    } cases[] = {{TERRAIN_CLEAR, 12}, {TERRAIN_SAND, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.terrain);
        Reset();
        World().Terrain(10, 10, c.terrain);
        UnitRecord& u = Place(0, 0, EQ_INFANTRY, 10, 10);
        u.ammo = 4;
        // Both permissions are granted beforehand so that the exact flag comparison below proves
        // that resupplying takes them away.
        u.flags = UNIT_FLAG_MAY_FIRE | UNIT_FLAG_MAY_ACT;
        EXPECT_TRUE(CanResupplyUnit(&u));
        ResupplyUnit(&u, MADE_HERE);
        EXPECT_EQ(u.ammo, c.ammo);
        EXPECT_EQ(uint32_t(u.flags), UNIT_FLAG_DONE | UNIT_FLAG_ATTACKED);
        EXPECT_FALSE(CanResupplyUnit(&u)) << "the unit has used its turn";
    }
}

TEST_F(Supply, FighterGetsTheFullAmountOnlyNextToItsAirfield)
{
    AddOwnAirfield(12, 10, 0);
    // Under the sand rule an empty fighter would get 12 / 4 = 3, so the 12 expected at the end can
    // come only from the exemption at a base.
    World().Terrain(11, 10, TERRAIN_SAND);
    UnitRecord& far = Place(0, 0, EQ_FIGHTER, 10, 10);
    EXPECT_FALSE(CanResupplyUnit(&far));
    // The action is called in spite of the refusal: it has to check the rule itself and leave both
    // the ammunition and the flags alone.
    ResupplyUnit(&far, MADE_HERE);
    EXPECT_EQ(far.ammo, 0);
    EXPECT_EQ(uint32_t(far.flags), 0u);

    UnitRecord& near = Place(0, 1, EQ_FIGHTER, 11, 10);
    EXPECT_TRUE(CanResupplyUnit(&near));
    ResupplyUnit(&near, MADE_HERE);
    EXPECT_EQ(near.ammo, 12) << "an aircraft at its base is not cut on sand";
}

TEST_F(Supply, ShipsNeedAPortOfTheirSide)
{
    const struct {
        int terrain, owner;
        bool supplied;
        const char* why;
    } cases[] = {
        {TERRAIN_PORT, 0, true, "own port"},
        {TERRAIN_PORT, 1, false, "enemy port"},
        {TERRAIN_PORT, -1, false, "port without an owner"},
        {TERRAIN_OCEAN, 0, false, "open sea"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Reset();
        World().Terrain(5, 5, c.terrain);
        // An owner of -1 means that the call is skipped, which leaves the port without an owner
        // after Reset.
        if (c.owner >= 0) World().Own(5, 5, c.owner);
        UnitRecord& ship = Place(0, 0, EQ_BATTLESHIP, 5, 5);
        // The ship lacks both ammunition and men, so a refusal below must come from the place and
        // not from a full unit.
        ship.ammo = 2;
        ship.strength = 5;
        EXPECT_EQ(CanResupplyUnit(&ship), c.supplied);
        EXPECT_EQ(CanReinforceUnit(&ship), c.supplied);
    }
}

TEST_F(Supply, TurnUsedOrMovedAwayFromSupplyStopsBoth)
{
    const struct {
        uint32_t flags;
        // Movement points can be spent without the moved flag being set; either one alone is
        // enough to bar the unit.
        int moveLoss;
        // A base in column 12 is two hexes from the unit and lifts the bar on a moved unit; column
        // 13 is three hexes away and does not.
        int baseX; // column of a supply base in row 10, 0 none
        uint8_t status;
        bool allowed;
        const char* why;
    } cases[] = {
        {0, 0, 0, UNIT_STATUS_ON_MAP, true, "fresh"},
        {UNIT_FLAG_DONE, 0, 0, UNIT_STATUS_ON_MAP, false, "done"},
        {UNIT_FLAG_ATTACKED, 0, 0, UNIT_STATUS_ON_MAP, false, "attacked"},
        {UNIT_FLAG_FREE_ACTION, 0, 0, UNIT_STATUS_ON_MAP, false, "free action"},
        {UNIT_FLAG_MOVED, 0, 0, UNIT_STATUS_ON_MAP, false, "moved"},
        {0, 1, 0, UNIT_STATUS_ON_MAP, false, "spent movement points"},
        {UNIT_FLAG_MOVED, 0, 12, UNIT_STATUS_ON_MAP, true, "moved, supply base 2 away"},
        {UNIT_FLAG_MOVED, 0, 13, UNIT_STATUS_ON_MAP, false, "moved, supply base 3 away"},
        {0, 0, 0, UNIT_STATUS_WAITING, false, "not on the map"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Reset();
        if (c.baseX) Place(0, 1, EQ_SUPPLY_BASE, c.baseX, 10);
        UnitRecord& u = Place(0, 0, EQ_INFANTRY, 10, 10, c.status);
        u.flags = c.flags;
        u.movePoints = uint8_t(u.movePoints - c.moveLoss);
        // Both shortages are set in every row, so the unit's state and supply decide the answer,
        // not a lack of need.
        u.ammo = 4;
        u.strength = 6;
        EXPECT_EQ(CanResupplyUnit(&u), c.allowed);
        EXPECT_EQ(CanReinforceUnit(&u), c.allowed);
    }
}

TEST_F(Supply, NeitherNextToAnEnemy)
{
    UnitRecord& u = Place(0, 0, EQ_INFANTRY, 10, 10);
    u.ammo = 4;
    u.strength = 6;
    Place(1, 0, EQ_TANK, 10, 11);
    EXPECT_FALSE(CanResupplyUnit(&u));
    EXPECT_FALSE(CanReinforceUnit(&u));
    // Copied after the two questions, so the comparison covers exactly what ResupplyUnit does to
    // the record.
    const UnitRecord before = u;
    ResupplyUnit(&u, MADE_HERE);
    EXPECT_TRUE(SameRecord(u, before));
    ReinforceUnit(&u, MADE_HERE);
    EXPECT_EQ(u.strength, 6);
    EXPECT_EQ(u.ammo, 4);
    EXPECT_EQ(u.replacements, 0);
    // Starts at 99 to show that a refused call still writes 0 and does not leave the caller's old
    // value behind.
    uint8_t amount = 99;
    EXPECT_FALSE(ComputeResupply(&u, 1, amount, true));
    EXPECT_EQ(amount, 0);
}

TEST_F(Supply, EndOfTurnResupplyTakesUnitsThatDidNothing)
{
    const struct {
        uint32_t flags;
        int moveLoss;
        int ammo;
    } units[] = {
        {0, 0, 12},
        {UNIT_FLAG_MOVED, 0, 4},
        {0, 1, 4},
        {UNIT_FLAG_DONE, 0, 4},
        {UNIT_FLAG_ATTACKED, 0, 4},
    };
    for (int i = 0; i < 5; ++i) {
        UnitRecord& u = Place(0, i, EQ_INFANTRY, 2 + 3 * i, 2);
        // A single flag or one spent movement point is enough to lose the refill; the untouched
        // unit goes from 4 to 12.
        u.flags = units[i].flags;
        u.movePoints = uint8_t(u.movePoints - units[i].moveLoss);
        u.ammo = 4;
    }
    // Idle, short of ammunition and far from any enemy, so it could be refilled; it has to stay at
    // 4 because the call names player 0.
    Place(1, 0, EQ_INFANTRY, 30, 30).ammo = 4;
    AutoResupplyPlayer(0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(gUnits[0][i].ammo, units[i].ammo) << i;
    EXPECT_EQ(gUnits[1][0].ammo, 4) << "another player";

    // Its unit still qualifies, so the inactive player is the one reason left for no refill. The
    // numbers 4 and -1 after it must change nothing either.
    gPlayerTable[1].active = 0;
    AutoResupplyPlayer(1);
    AutoResupplyPlayer(4);
    AutoResupplyPlayer(-1);
    EXPECT_EQ(gUnits[1][0].ammo, 4);
}

TEST_F(Supply, RefillAtStartFillsEveryUsedSlot)
{
    // Ammunition is stored in half units, so 200 shots ask for 400. Cut down to a byte that would
    // be 400 - 256 = 144, hence the check for 255 below.
    DefineFieldEquip(40, CLASS_INFANTRY).maxAmmo = 200;
    Place(0, 0, EQ_INFANTRY);
    // Waiting units are filled before they reach the map; the free slot after this one is passed
    // over.
    Place(0, 1, EQ_INFANTRY, 0, 0, UNIT_STATUS_WAITING);
    Place(0, 2, EQ_INFANTRY, 0, 0, UNIT_STATUS_FREE);
    Place(0, 3, 40);
    Place(1, 0, EQ_INFANTRY);
    RefillAmmoPlayer(0);
    EXPECT_EQ(gUnits[0][0].ammo, 12);
    EXPECT_EQ(gUnits[0][1].ammo, 12);
    EXPECT_EQ(gUnits[0][2].ammo, 0);
    EXPECT_EQ(gUnits[0][3].ammo, 255) << "400 half units do not fit the byte; it stays full";
    EXPECT_EQ(gUnits[1][0].ammo, 0);
    gPlayerTable[1].active = 0;
    RefillAmmoPlayer(1);
    EXPECT_EQ(gUnits[1][0].ammo, 0);
}

// --- Replacements ------------------------------------------------------------------------------

TEST_F(Supply, Replacements)
{
    enum Where { ANYWHERE, SAND, SAND_IN_EDITOR, SAND_IN_REVIEW };
    const struct {
        // Earlier reinforcements are taken off the missing men, up to 3: 6 of 10 after two gives 4
        // - 2 = 2, after five 4 - 3 = 1. With 8 of 10 after four, 2 - 3 falls below zero and gives
        // 0. A CSU attachment or the leader power of 36 removes this deduction.
        int equipment, strength, maxStrength, level, earlier;
        bool csu;
        int leaderPower;
        Where where;
        // Computing the points may also correct the stored maximum: at level 0 a maximum of 12
        // comes back as 10. At level 2 the 12 stays, but without a CSU the men are still counted
        // to the base of 10, so 6 gives 4. On sand the quarter is of the missing men, unlike
        // ammunition: 8 / 4 = 2, and 2 / 4 = 0 is raised to 1.
        int points, maxAfter;
        const char* why;
        ReplacementBar bar; // asked before the unit is reinforced
    } cases[] = {
        {EQ_INFANTRY, 6, 10, 0, 0, false, 0, ANYWHERE, 4, 10, "up to full", ReplacementBar::None},
        {EQ_INFANTRY, 6, 10, 0, 2, false, 0, ANYWHERE, 2, 10, "two earlier reinforcements",
         ReplacementBar::None},
        {EQ_INFANTRY, 6, 10, 0, 5, false, 0, ANYWHERE, 1, 10, "earlier ones count up to 3",
         ReplacementBar::None},
        {EQ_INFANTRY, 9, 10, 0, 1, false, 0, ANYWHERE, 0, 10, "one short after one earlier",
         ReplacementBar::EarlierReinforcements},
        {EQ_INFANTRY, 8, 10, 0, 4, false, 0, ANYWHERE, 0, 10, "two short after three and more",
         ReplacementBar::EarlierReinforcements},
        {EQ_INFANTRY, 6, 10, 0, 2, false, 36, ANYWHERE, 4, 10, "leader power 36",
         ReplacementBar::None},
        {EQ_INFANTRY, 6, 12, 2, 0, true, 0, ANYWHERE, 6, 12, "CSU: to the raised maximum",
         ReplacementBar::None},
        {EQ_INFANTRY, 6, 12, 2, 2, true, 0, ANYWHERE, 6, 12, "CSU ignores earlier ones",
         ReplacementBar::None},
        {EQ_INFANTRY, 6, 12, 2, 0, false, 0, ANYWHERE, 4, 12, "without CSU: to the base",
         ReplacementBar::None},
        {EQ_INFANTRY, 6, 12, 0, 0, false, 0, ANYWHERE, 4, 10, "level 0 cannot hold 12",
         ReplacementBar::None},
        {EQ_INFANTRY, 6, 12, 0, 0, true, 0, ANYWHERE, 4, 10, "not even with CSU",
         ReplacementBar::None},
        {EQ_INFANTRY, 3, 8, 0, 0, false, 0, ANYWHERE, 5, 8, "a lowered maximum",
         ReplacementBar::None},
        {EQ_INFANTRY, 12, 12, 2, 0, false, 0, ANYWHERE, 0, 12, "above the base already",
         ReplacementBar::FullStrength},
        {EQ_BATTLESHIP, 5, 10, 0, 0, false, 0, ANYWHERE, 1, 10, "battleship: 1",
         ReplacementBar::None},
        {EQ_CARRIER, 5, 10, 0, 0, false, 0, ANYWHERE, 1, 10, "carrier: 1", ReplacementBar::None},
        {EQ_SUBMARINE, 5, 10, 0, 0, false, 0, ANYWHERE, 2, 10, "submarine: 2",
         ReplacementBar::None},
        {EQ_INFANTRY, 2, 10, 0, 0, false, 0, SAND, 2, 10, "a quarter on sand",
         ReplacementBar::None},
        {EQ_INFANTRY, 8, 10, 0, 0, false, 0, SAND, 1, 10, "at least 1 on sand",
         ReplacementBar::None},
        {EQ_INFANTRY, 10, 10, 0, 0, false, 0, SAND, 0, 10, "nothing for a full unit on sand",
         ReplacementBar::FullStrength},
        {EQ_INFANTRY, 2, 10, 0, 0, false, 0, SAND_IN_EDITOR, 8, 10, "the editor ignores sand",
         ReplacementBar::None},
        {EQ_INFANTRY, 2, 10, 0, 0, false, 0, SAND_IN_REVIEW, 8, 10, "so does the review",
         ReplacementBar::None},
        {EQ_CHINESE_INFANTRY, 10, 15, 0, 0, false, 0, ANYWHERE, 5, 15, "15-man infantry",
         ReplacementBar::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Reset();
        if (c.where != ANYWHERE) World().Terrain(10, 10, TERRAIN_SAND);
        // Both switches are written in every row, so a true from one row is taken back in the
        // next.
        gInEditor = c.where == SAND_IN_EDITOR;
        gScenarioStartReview = c.where == SAND_IN_REVIEW;
        UnitRecord& u = Place(0, 0, c.equipment, 10, 10);
        u.strength = uint8_t(c.strength);
        u.maxStrength = uint8_t(c.maxStrength);
        u.level = uint8_t(c.level);
        u.replacements = uint8_t(c.earlier);
        if (c.csu) u.attachments[1] = ATTACHMENT_CSU;
        if (c.leaderPower) {
            // Slot 1 on the unit goes with index 0 in the player's leader list: the slot number is
            // one higher than the index.
            u.leaderSlot = 1;
            gLeaders[0][0] = LeaderRecord{LEADER_IN_USE, {}, 0, uint8_t(c.leaderPower), 1};
        }
        // Has to come before ComputeReplacements, which may rewrite the maximum strength; asked
        // afterwards, the reason would be judged on a changed record.
        EXPECT_EQ(WhyNoReplacements(&u), c.bar);
        EXPECT_EQ(u.maxStrength, c.maxStrength) << "asking changes nothing";
        EXPECT_EQ(ComputeReplacements(&u), c.points);
        EXPECT_EQ(u.maxStrength, c.maxAfter);
    }
}

TEST_F(Supply, MaximumStrengthFollowsTheOwnEquipmentWhileRiding)
{
    // Chinese infantry on its truck keeps its 15 men: showing or reinforcing the unit
    // must not cut its maximum to a truck's 10.
    UnitRecord& u = Place(0, 0, EQ_CHINESE_INFANTRY);
    u.equipIds[1] = EQ_TRUCK;
    u.currentEquip = EQ_TRUCK;
    u.equip = EQ_TRUCK;
    u.strength = 10;
    u.maxStrength = 15;
    // 15 - 10 = 5 men are missing. Measured against the truck's 10 the unit would count as full
    // and get none.
    EXPECT_EQ(ComputeReplacements(&u), 5);
    EXPECT_EQ(u.maxStrength, 15);
}

TEST_F(Supply, ReinforcementDilutesExperience)
{
    // The new experience is the average over old and new men, the new ones bringing 100 for each
    // grade. 300 with 5 old and 5 new men gives 300 * 5 / 10 = 150; grade 1 gives (0 * 5 + 100 *
    // 5) / 10 = 50; grade 2 gives (200 * 6 + 200 * 4) / 10 = 200. The level follows as experience
    // / 100, so 150 is level 1.
    const struct {
        uint32_t gradeFlag;
        int experience, strength;
        int points, newExperience, level;
    } cases[] = {
        {0, 300, 5, 5, 150, 1},
        {UNIT_FLAG_GRADE_1, 0, 5, 5, 50, 0},
        {UNIT_FLAG_GRADE_2, 200, 6, 4, 200, 2},
        {0, 450, 9, 1, 405, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.experience);
        Reset();
        gPrestige[0] = 500;
        UnitRecord& u = Place(0, 0, EQ_INFANTRY);
        u.flags = c.gradeFlag | UNIT_FLAG_MAY_FIRE | UNIT_FLAG_MAY_ACT;
        u.experience = uint16_t(c.experience);
        u.level = uint8_t(c.experience / 100);
        u.strength = uint8_t(c.strength);
        u.ammo = 4;

        // The cost starts at 99 so that the 0 expected below must have been written by the call.
        uint16_t experience = 0, cost = 99;
        EXPECT_EQ(ComputeReinforcement(&u, 0, experience, cost, false), c.points);
        EXPECT_EQ(experience, c.newExperience);
        EXPECT_EQ(cost, 0);

        // The action has to arrive at the same men and experience that the computation announced
        // just before.
        ReinforceUnit(&u, MADE_HERE);
        EXPECT_EQ(u.strength, c.strength + c.points);
        EXPECT_EQ(int(u.experience), c.newExperience);
        EXPECT_EQ(u.level, c.level);
        EXPECT_EQ(u.replacements, 1);
        EXPECT_EQ(u.ammo, 12) << "reinforcement refills the ammunition too";
        EXPECT_EQ(u.flags & (UNIT_FLAG_DONE | UNIT_FLAG_MAY_FIRE | UNIT_FLAG_MAY_ACT),
                  UNIT_FLAG_DONE);
        EXPECT_EQ(gPrestige[0], 500) << "replacements cost no prestige";
    }
}

TEST_F(Supply, ReinforceTwiceCountsEachTime)
{
    // 2 of 10 men: first 8 (to full), then after losses of 5, 5 − 1 = 4.
    UnitRecord& u = Place(0, 0, EQ_INFANTRY);
    u.strength = 2;
    ReinforceUnit(&u, MADE_HERE);
    EXPECT_EQ(u.strength, 10);
    u.strength = 5;
    // The first reinforcement marked the unit as done, which would bar the second; clearing the
    // flags stands for a new turn.
    u.flags = 0;
    ReinforceUnit(&u, MADE_HERE);
    EXPECT_EQ(u.strength, 9);
    EXPECT_EQ(u.replacements, 2);
}

TEST_F(Supply, ReinforcingAFullUnitOnlyResupplies)
{
    UnitRecord& u = Place(0, 0, EQ_INFANTRY);
    u.ammo = 4;
    const uint16_t purse = gPrestige[0];
    EXPECT_FALSE(CanReinforceUnit(&u));
    // Unlike a unit next to an enemy, a full one is not turned away here: CanReinforceUnit says
    // no, yet the action still refills the ammunition and ends the turn.
    ReinforceUnit(&u, MADE_HERE);
    EXPECT_EQ(u.strength, 10);
    EXPECT_EQ(u.replacements, 0) << "no reinforcement counted for no men";
    EXPECT_EQ(gPrestige[0], purse);
    EXPECT_GT(u.ammo, 4) << "the resupply that goes with it still comes";
    EXPECT_EQ(uint32_t(u.flags) & (UNIT_FLAG_DONE | UNIT_FLAG_MAY_ACT | UNIT_FLAG_MAY_FIRE),
              UNIT_FLAG_DONE)
        << "the action takes the unit's turn";
}

TEST_F(Supply, AircraftAreReinforcedOnlyAtAnOwnAirfield)
{
    AddOwnAirfield(12, 10, 0);
    UnitRecord& far = Place(0, 0, EQ_FIGHTER, 10, 10);
    far.strength = 4;
    UnitRecord& near = Place(0, 1, EQ_FIGHTER, 11, 10);
    near.strength = 4;
    uint16_t experience = 0, cost = 0;
    EXPECT_EQ(ComputeReinforcement(&far, 0, experience, cost, false), 0);
    // With the last argument true the place is not tested, and the far fighter gets the same 10 -
    // 4 = 6 men as the near one.
    EXPECT_EQ(ComputeReinforcement(&far, 0, experience, cost, true), 6) << "test skipped";
    EXPECT_EQ(ComputeReinforcement(&near, 0, experience, cost, false), 6);
}

// --- The reward unit ------------------------------------------------------------------------

class RewardUnit : public Supply {
  protected:
    // Tanks of player 0's nation (1), listed by value, most valuable first; the
    // scenario is of month 5 of year 5.
    static void DefineTanks()
    {
        struct Tank {
            int number, year, month, value;
            bool noBuy;
            int country;
        };
        // The rows that must be passed over are as important as the others: if one of them rolled,
        // it would use up a die and shift the scripted rolls of the tanks after it.
        const Tank tanks[] = {
            {46, 16, 1, 95, false, 1}, // after year 15: not in the list
            {40, 8, 1, 90, true, 1},   // D
            {41, 7, 3, 80, false, 1},  // B
            {42, 6, 1, 70, false, 1},  // A
            {47, 9, 1, 65, false, 1},  // H
            {43, 4, 1, 60, false, 1},  // C: older than the scenario
            {48, 10, 1, 55, true, 1},  // I
            {44, 5, 5, 50, false, 1},  // E: of the scenario's own month
            {45, 9, 1, 99, false, 2},  // another nation
        };
        for (const Tank& t : tanks) {
            EquipRecord& e = DefineFieldEquip(t.number, CLASS_TANK, uint8_t(t.country));
            e.startYear = uint8_t(t.year);
            e.startMonth = uint8_t(t.month);
            e.value = uint8_t(t.value);
            if (t.noBuy) e.flags |= EQUIP_NO_BUY;
        }
    }
};

TEST_F(RewardUnit, ChanceGrowsByTwentyAtEachRoll)
{
    DefineTanks();
    // The chance is raised before the roll, from 0 to 20, so a roll of 20 just misses. A miss uses
    // this one die and keeps the raised chance.
    World().ReplayDice({20});
    EXPECT_EQ(RandomUnitEvent(), 0) << "the roll must lie below the chance";
    EXPECT_EQ(int(gCampaignState.bonusChance), 20);
    EXPECT_EQ(gDiceIndex, 1);

    // The chance goes from 20 to 40, and 39 lies just below it. The ones after it serve the choice
    // of class and the rolls of the tanks.
    World().ReplayDice({39, 1, 1, 1, 1, 1});
    EXPECT_NE(RandomUnitEvent(), 0);
    EXPECT_EQ(int(gCampaignState.bonusChance), 0) << "a reward resets the chance";

    // The chance stops at the top of its field instead of wrapping negative.
    gCampaignState.bonusChance = 32760;
    World().ReplayDice({100, 1, 1, 1, 1, 1});
    EXPECT_NE(RandomUnitEvent(), 0);
}

TEST_F(RewardUnit, NewestPrototypesCompeteByRoll)
{
    // In list order D, B, A, H, C, I, E: D and I are never sold and always roll; B and A
    // roll while they are older than the best date so far; H is younger than A or B
    // once one of them is chosen; C and E are not newer than the scenario.
    DefineTanks();
    // First row traced: D rolls 500 and leads, B rolls 400 and loses, A rolls 600 and takes the
    // lead. H is younger than A and gets no roll, so the 100 goes to I, which loses, and 42 wins.
    // In the last row D leads with 900 but sets no date limit, so H takes a fifth roll.
    const struct {
        std::vector<int> rolls; // after the chance and the class
        int choice;
        const char* why;
    } cases[] = {
        {{500, 400, 600, 100}, 42, "A beats D; H is younger than A"},
        {{500, 700, 600, 100}, 41, "B beats D; A rolls and loses; H is younger than B"},
        {{500, 400, 600, 900}, 48, "I, never sold, beats A"},
        {{900, 400, 600, 100, 100}, 40, "D keeps the best date open: H rolls too"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        gCampaignState.bonusChance = 0;
        // The 19 passes the first chance of 20 and the 1 picks the tanks; the row's own rolls
        // follow from index 2.
        World().ReplayDice({19, 1});
        for (size_t i = 0; i < c.rolls.size(); ++i)
            gDiceTable[2 + i] = int16_t(c.rolls[i]);
        EXPECT_EQ(RandomUnitEvent(), c.choice);
        // Checking the dice used catches a tank that rolled or was skipped wrongly even when the
        // winner is still right: 6 for the rows of four rolls, 7 for the last.
        EXPECT_EQ(gDiceIndex, int(2 + c.rolls.size()));
    }
}

TEST_F(RewardUnit, ClassesAreTriedFromARandomPlaceAndWrap)
{
    // Only tanks (the first class of the list) exist; starting at air defence (7) or at
    // helicopters (2) the search reaches them after wrapping.
    EquipRecord& e = DefineFieldEquip(50, CLASS_TANK);
    // January of year 6 is later than the scenario's month, so this tank qualifies as a prototype.
    e.startYear = 6;
    e.startMonth = 1;
    for (int start : {7, 2, 1}) {
        SCOPED_TRACE(start);
        gCampaignState.bonusChance = 0;
        // One die for the chance, one for the class to start at, and a single roll because there
        // is just one candidate.
        World().ReplayDice({1, start, 300});
        EXPECT_EQ(RandomUnitEvent(), 50);
    }
    // With the only tank gone the search goes round all the classes and finds nothing. Empty
    // classes take no dice, so the count stays at the 2 used for the chance and the class.
    gEquipment[50] = EquipRecord{};
    gCampaignState.bonusChance = 0;
    World().ReplayDice({1, 3});
    EXPECT_EQ(RandomUnitEvent(), 0);
    EXPECT_EQ(int(gCampaignState.bonusChance), 20) << "nothing found: the chance stays raised";
    EXPECT_EQ(gDiceIndex, 2);
}

} // namespace
