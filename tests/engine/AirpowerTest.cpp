// Air points: the roll at scenario load, spending, the refund at a new turn and the
// mission experience of tac bombers; the supremacy shares and the slider's bounds.
#include "engine/Mapobj.h"
#include "support/CatalogueTest.h"

namespace {

using namespace deploy_catalogue;

// Runs the air point rules on a small world where slot 0 plays side 0 and slot 1 plays side 1.
// Each test writes the global player, dice or supremacy state, calls one rule and reads the same
// globals back, so a table row must set every value its result depends on. The dice switches are
// globals too and outlive a test, which is why the fixture turns them off again before the base
// class tears down.
class AirpowerTest : public DeployWorldTest {
  protected:
    void SetUp() override
    {
        DeployWorldTest::SetUp();
        gScenarioPlayers[0].baseAirPoints = 20;
        gScenarioPlayers[1].baseAirPoints = 5;
        gScenarioPlayers[2].baseAirPoints = 30; // slot 2 is not in the game
        // Leftover points in the unused slot show that the load roll writes 0 there instead of
        // skipping it.
        gScenarioPlayers[2].airPoints = 44;
    }
    void TearDown() override
    {
        gDiceReplay = 0;
        gDiceRecord = 0;
        ResetDiceTable();
        DeployWorldTest::TearDown();
    }
    static int16_t Pool(int player) { return gScenarioPlayers[player].airPoints; }
    static void SetPool(int player, int16_t points) { gScenarioPlayers[player].airPoints = points; }
};

TEST_F(AirpowerTest, TheLoadRollAddsThreeFourSidedDiceToTheBase)
{
    ResetDiceTable();
    // An entry holds the total of a whole roll, not a single die: 20 + 7 gives slot 0 its 27, and
    // 5 + 12 gives slot 1 its 17.
    gDiceTable[0] = 7;
    gDiceTable[1] = 12;
    gDiceReplay = 1;
    RollAirMissionPoints();
    EXPECT_EQ(Pool(0), 27);
    EXPECT_EQ(Pool(1), 17);
    EXPECT_EQ(Pool(2), 0) << "an inactive slot gets nothing";
    EXPECT_EQ(gDiceIndex, 2) << "one roll per active slot";

    // Rolled for real, the roll is recorded for the peers and lies in 3..12.
    gDiceReplay = 0;
    // The replay left the index at 2. The reset rewinds it, so slot 0's new roll is recorded in
    // entry 0, where the checks look.
    ResetDiceTable();
    gDiceRecord = 1;
    RollAirMissionPoints();
    // The pool still held 27 from the replay, so this also proves that a load replaces the old
    // points and does not add to them.
    EXPECT_EQ(Pool(0) - 20, +gDiceTable[0]);
    EXPECT_GE(+gDiceTable[0], 3);
    EXPECT_LE(+gDiceTable[0], 12);
    EXPECT_EQ(GetAirMissionBasePoints(0), 20);
    EXPECT_EQ(GetAirMissionBasePoints(2), 0);
    EXPECT_EQ(GetAirMissionBasePoints(7), 0);
}

TEST_F(AirpowerTest, SpendingTakesAtMostWhatThePoolHolds)
{
    struct Case {
        int16_t pool;
        int type;
        int16_t left;
        uint16_t spent;
        const char* why;
    };
    // The amount taken is the smaller of cost and pool, and the spent counter records what was
    // really taken: a pool of 3 against a cost of 10 ends at 0 with 3 spent.
    const Case cases[] = {
        {12, 5, 2, 10, "type 5 costs 10"},
        {12, 1, 10, 2, "type 1 costs 2"},
        {3, 5, 0, 3, "less in the pool than the cost"},
        {0, 6, 0, 0, "an empty pool"},
        {-4, 6, -4, 0, "a pool below zero pays nothing"},
        {12, 0, 12, 0, "type 0 is free"},
        {12, 8, 12, 0, "no type 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SetPool(1, c.pool);
        gPlayerTable[1].airPointsSpent = 0;
        SpendAirMissionPoints(1, c.type);
        EXPECT_EQ(Pool(1), +c.left);
        // The unary plus promotes both sides to int and hands the macro a temporary, not a
        // reference to the record's field.
        EXPECT_EQ(+gPlayerTable[1].airPointsSpent, +c.spent);
    }
}

TEST_F(AirpowerTest, TheRefundFollowsSupremacyLessTheLosses)
{
    struct Case {
        int player;
        uint8_t supremacy; // of side 1
        uint16_t spent;
        int lossType;
        uint16_t losses;
        int16_t refund;
        const char* why;
    };
    // The refund is the side's share of the spent points, rounded down, less losses times mission
    // cost over 10, also rounded down, and not below 0. With 10 spent at 100 % and 3 lost on type
    // 5, that is 10 - 3 * 10 / 10 = 7.
    const Case cases[] = {
        {1, 100, 10, 0, 0, 10, "full supremacy gives everything back"},
        {1, 50, 7, 0, 0, 3, "half of 7, rounded down"},
        {0, 50, 7, 0, 0, 3, "side 0 holds the other half"},
        {0, 30, 10, 0, 0, 7, "side 0 holds 70 %"},
        {1, 0, 10, 0, 0, 0, "no supremacy, nothing back"},
        {1, 100, 10, 5, 3, 7, "3 strength lost on a type-5 mission (cost 10) costs 3"},
        {1, 100, 10, 1, 4, 10, "4 lost on a type-1 mission (cost 2): 8 / 10 = 0"},
        {1, 100, 4, 5, 9, 0, "losses beyond the refund leave nothing, never less"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        gAirSupremacy = c.supremacy;
        PlayerRecord& p = gPlayerTable[c.player];
        // Starting from 1 shows that the refund is added to the pool and does not overwrite it.
        SetPool(c.player, 1);
        p.airPointsSpent = c.spent;
        p.missionKills[c.lossType] = c.losses;
        p.missionsPlanned[3] = 2;
        RefundAirMissionPoints(c.player);
        EXPECT_EQ(Pool(c.player), 1 + c.refund);
        EXPECT_EQ(+p.airPointsSpent, 0);
        // Losses must not carry over: the 3 left on type 5 would otherwise cut the next refund as
        // well.
        EXPECT_EQ(+p.missionKills[c.lossType], 0);
        EXPECT_EQ(+p.missionsPlanned[3], 0);
    }
}

TEST_F(AirpowerTest, ResetClearsSpendingAndLossesOfEverySlot)
{
    for (PlayerRecord& p : gPlayerTable) {
        p.airPointsSpent = 9;
        p.missionKills[7] = 3;
        p.missionExperience[2] = 40;
    }
    ResetAirMissionCounters();
    for (const PlayerRecord& p : gPlayerTable) {
        EXPECT_EQ(+p.airPointsSpent, 0);
        EXPECT_EQ(+p.missionKills[7], 0);
        EXPECT_EQ(+p.missionExperience[2], 40) << "experience is kept";
    }
}

TEST_F(AirpowerTest, SupremacyShares)
{
    // Only side 1's share is stored; side 0 gets the rest, 100 - 35 = 65, and a number that is no
    // side gets 0.
    gAirSupremacy = 35;
    EXPECT_EQ(GetAirSupremacy(1), 35);
    EXPECT_EQ(GetAirSupremacy(0), 65);
    EXPECT_EQ(GetAirSupremacy(2), 0);
    EXPECT_EQ(GetAirSupremacy(-1), 0);
    // A share above 100 from a file must not hand side 0 a negative one.
    gAirSupremacy = 150;
    EXPECT_EQ(GetAirSupremacy(1), 100);
    EXPECT_EQ(GetAirSupremacy(0), 0);
    EXPECT_EQ(AirMissionAllowed(0, 7), 1);
}

TEST_F(AirpowerTest, TheNationOfASideIsThatOfItsFirstActiveSlot)
{
    gPlayerTable[3].active = 1;
    gPlayerTable[3].side = 1;
    gScenarioPlayers[3].nations[0] = 7;
    EXPECT_EQ(GetSideNation(0), COUNTRY_CHINA);
    EXPECT_EQ(GetSideNation(1), COUNTRY_US);
    // With slot 1 out, the search moves on to slot 3, the next active one on side 1.
    gPlayerTable[1].active = 0;
    EXPECT_EQ(GetSideNation(1), 7);
    gPlayerTable[3].active = 0;
    EXPECT_EQ(GetSideNation(1), NO_SIDE_NATION);
}

TEST_F(AirpowerTest, HitsOnMissionAircraftAreCountedByMissionType)
{
    UnitRecord& bomber = OnMap(1, 0, EQ_BOMBER, 4, 4);
    bomber.airMission = 5;
    CountAirMissionHit(&bomber, 3);
    CountAirMissionHit(&bomber, 2);
    CountAirMissionHit(&bomber, 0);
    // A negative hit must not lower the count: 3 + 2 stays 5 and does not become 1.
    CountAirMissionHit(&bomber, -4);
    EXPECT_EQ(+gPlayerTable[1].missionKills[5], 5);

    UnitRecord& jet = OnMap(1, 1, EQ_JET, 5, 5);
    jet.airMission = 5;
    CountAirMissionHit(&jet, 3);
    bomber.airMission = 9;
    CountAirMissionHit(&bomber, 3);
    EXPECT_EQ(+gPlayerTable[1].missionKills[5], 5) << "only tac bombers on a known mission";
}

TEST_F(AirpowerTest, MissionExperienceIsStoredLessTheLossesAndLoadedBack)
{
    UnitRecord& bomber = OnMap(1, 0, EQ_BOMBER, 4, 4);
    bomber.airMission = 3;
    struct Case {
        uint8_t strength;
        uint16_t experience;
        uint16_t stored;
        const char* why;
    };
    // Each strength point below 10 costs 5 experience: at strength 7, 450 - 3 * 5 = 435.
    const Case cases[] = {
        {7, 450, 435, "three points lost cost 15"},
        {10, 20, 20, "nothing lost"},
        {2, 30, 0, "losses beyond the experience store 0"},
        {12, 500, 0, "a strength above 10 stores 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        bomber.strength = c.strength;
        bomber.experience = c.experience;
        StoreAirMissionExperience(&bomber);
        EXPECT_EQ(+gPlayerTable[1].missionExperience[3], +c.stored);
    }

    gPlayerTable[1].missionExperience[3] = 435;
    LoadAirMissionExperience(&bomber);
    // Loading adds one point to the stored value and caps the result at 600; the level follows at
    // one per 100 points, so 436 is level 4.
    EXPECT_EQ(+bomber.experience, 436);
    EXPECT_EQ(+bomber.level, 4);
    gPlayerTable[1].missionExperience[3] = 650;
    LoadAirMissionExperience(&bomber);
    EXPECT_EQ(+bomber.experience, 600);
    EXPECT_EQ(+bomber.level, 6);

    UnitRecord& jet = OnMap(1, 1, EQ_JET, 5, 5);
    jet.airMission = 3;
    // The slot still holds 650 for this mission type, so a jet that wrongly loaded it would not
    // keep its 80.
    jet.experience = 80;
    LoadAirMissionExperience(&jet);
    EXPECT_EQ(+jet.experience, 80) << "only tac bombers learn by mission type";
}

TEST_F(AirpowerTest, TheSliderScale)
{
    struct Case {
        int percent;
        int16_t y;
    };
    // Each full 5 % moves the slider up 12 pixels from 393: 50 % is 10 steps, 393 - 120 = 273. 4 %
    // is no full step yet, and 105 % lands on 406, below the zero position.
    const Case cases[] = {{100, 153}, {95, 165}, {50, 273}, {0, 393}, {4, 393}, {105, 406}};
    for (const Case& c : cases)
        EXPECT_EQ(SupremacySliderY(c.percent), +c.y) << c.percent;
}

// The slider reaches up only as far as the prestige of slot 0 pays for; without
// prestige it stays at the current level.
TEST_F(AirpowerTest, TheSliderTopIsWhatThePrestigeAffords)
{
    gSupremacyScreenSide = 1;
    gScenarioHeader.airCost[1] = 10;
    gScenarioHeader.airCost[0] = 40;
    struct Case {
        uint8_t supremacy;
        int side;
        uint16_t prestige;
        int top;
        const char* why;
    };
    // The result is a percentage despite the name. Each 5 % step costs the side's airCost: 25
    // prestige at 10 a step buys two, so 40 becomes 50 and the odd 5 buys nothing. Side 0 starts
    // from 100 - 40 = 60.
    const Case cases[] = {
        {40, 1, 0, 40, "no prestige: the current level"},
        {40, 1, 25, 50, "25 pays two steps of 10"},
        {40, 1, 60000, 100, "never beyond 100 %"},
        {40, 0, 80, 70, "side 0 at 60 % pays 40 a step"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        gAirSupremacy = c.supremacy;
        gSupremacyScreenSide = uint8_t(c.side);
        gPrestige[0] = c.prestige;
        EXPECT_EQ(MaxAffordableSupremacyRow(), +c.top);
    }
}

TEST_F(AirpowerTest, AWithdrawnAircraftWaitsOffTheMap)
{
    UnitRecord& bomber = OnMap(1, 0, EQ_BOMBER, 4, 4);
    // Both flags are set by hand first, as the checks that they are gone would pass on a unit that
    // never had them.
    bomber.flags |= UNIT_FLAG_MISSION_AIRCRAFT;
    bomber.mapObject = CreateObjectBackBuffer(60, 50);
    gMapObjects[bomber.mapObject].flags |= 0x100;
    WithdrawUnitFromMap(&bomber);
    EXPECT_EQ(+bomber.status, UNIT_STATUS_WAITING);
    EXPECT_FALSE(bomber.flags & UNIT_FLAG_MISSION_AIRCRAFT);
    EXPECT_FALSE(gMapObjects[bomber.mapObject].flags & 0x100);
}

} // namespace
