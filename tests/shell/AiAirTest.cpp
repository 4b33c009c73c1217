// The computer's air missions on a cleared map of the default scenario with units put
// down by hand: the cover test, the strike on air defence by the air points it needs,
// reconnaissance only under fog of war, and an attack flown only where the prediction
// destroys the target.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/AiMatch.h"
#include "ai/Ai.h"
#include "data/Equip.h"
#include "rules/Airmission.h"
#include "rules/Combat.h"
#include "rules/GameState.h"
#include "rules/Unitmove.h"
#include "shell/Mainscrn.h"
#include "support/ScreensRest.h"
#include "support/World.h"

namespace {

constexpr int COMPUTER = 1;
constexpr int ENEMY = 0;

// The first catalogue entry of a class, for a country of the player when one fits.
int EquipmentOfClass(int equipClass, int player)
{
    const uint8_t nation = gScenarioPlayers[player].nations[0];
    int any = -1;
    for (int i = 1; i < gEquipmentCount; ++i) {
        if (gEquipment[i].equipClass != equipClass) continue;
        if (gEquipment[i].country == nation) return i;
        if (any < 0) any = i;
    }
    return any;
}

class AiAir : public ::testing::Test {
  protected:
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(StartMatch("dunmere.scn", 77u, MATCH_PASSIVE, MATCH_COMPUTER, &why)) << why;
        // An empty map: only the units each test puts down.
        for (auto& player : gUnits)
            for (UnitRecord& u : player)
                u = UnitRecord{};
        RebuildUnitMap();
        gCurrentPlayer = COMPUTER;
        gFogOfWar = 1;
    }
    // The match started the scenario's play on the computer's turn, which greyed the
    // map's buttons: a test after this one finds them as a fresh program has them.
    void TearDown() override { PutScreensToRest(); }

    UnitRecord& Put(int player, int ix, int equipClass, int x, int y)
    {
        const int e = EquipmentOfClass(equipClass, player);
        EXPECT_GT(e, 0) << "no equipment of class " << equipClass;
        UnitRecord& u = PutUnit(player, ix, e > 0 ? e : 1, x, y);
        u.country = gScenarioPlayers[player].nations[0];
        return u;
    }

    static int Points() { return gScenarioPlayers[COMPUTER].airPoints; }
    static int UnitsInUse(int player)
    {
        int n = 0;
        for (const UnitRecord& u : gUnits[player])
            n += u.status != UNIT_STATUS_FREE;
        return n;
    }
};

} // namespace

TEST_F(AiAir, CoverNeedsAStrongTankInfantryOrHelicopterWithinTheDistance)
{
    struct Case {
        int equipClass, strength, dx;
        uint8_t expected;
    } cases[] = {
        {CLASS_TANK, 8, 5, 1},       {CLASS_INFANTRY, 10, 3, 1},
        {CLASS_HELICOPTER, 8, 0, 1}, {CLASS_TANK, 7, 2, 0}, // not strong enough
        {CLASS_TANK, 10, 6, 0},                             // too far
        {CLASS_ARTILLERY, 10, 1, 0},                        // not a covering class
        {CLASS_RECON, 10, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "class " << c.equipClass << " strength " << c.strength << " at " << c.dx);
        for (UnitRecord& u : gUnits[COMPUTER])
            u = UnitRecord{};
        RebuildUnitMap();
        // Along a row the distance is the column difference.
        UnitRecord& u = Put(COMPUTER, 0, c.equipClass, 10 + c.dx, 10);
        u.strength = uint8_t(c.strength);
        EXPECT_EQ(HasCoverUnitNear(COMPUTER, 10, 10, 5), c.expected);
        // Units of another player or off the map give no cover.
        u.status = UNIT_STATUS_WAITING;
        EXPECT_EQ(HasCoverUnitNear(COMPUTER, 10, 10, 5), 0);
    }
    Put(ENEMY, 0, CLASS_TANK, 10, 10);
    EXPECT_EQ(HasCoverUnitNear(COMPUTER, 10, 10, 5), 0) << "the enemy's own tank";
    EXPECT_EQ(HasCoverUnitNear(7, 10, 10, 5), 0);
}

// The remaining tests fly real missions: they need the air-mission rules
// (Src/rules/Airmission.cpp), which the stand-ins here replace with "no aircraft".

TEST_F(AiAir, StrikesOnAirDefenceStartAtFifteenPointsAndGoOnWhileTenRemain)
{
    struct Case {
        int points;
        int allowedAfter[3]; // what the strikes can leave, by how many flew; -1 unused
    } cases[] = {
        {14, {14, -1, -1}},
        {15, {10, 5, -1}},
        {24, {19, 14, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " air points");
        SetUp();
        UnitRecord& ada = Put(ENEMY, 0, CLASS_AIR_DEFENSE, 12, 12);
        SetUnitSightLevel(ada, 3);
        Put(COMPUTER, 0, CLASS_INFANTRY, 20, 20);
        gScenarioPlayers[COMPUTER].airPoints = int16_t(c.points);
        AiFlyAirMission4(COMPUTER);
        const int after = Points();
        EXPECT_TRUE(after == c.allowedAfter[0] || after == c.allowedAfter[1] ||
                    after == c.allowedAfter[2])
            << "left " << after;
        // While the air defence stands it is struck again until fewer than 10 remain.
        if (gUnits[ENEMY][0].status == UNIT_STATUS_ON_MAP && c.points >= 15) {
            EXPECT_LT(after, 10);
        }
        EXPECT_EQ(gAirMissionUnit, nullptr) << "an aircraft was left behind";
    }
}

TEST_F(AiAir, ReconnaissanceFliesOnlyUnderFogOfWar)
{
    for (int fog : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "fog " << fog);
        SetUp();
        gFogOfWar = uint8_t(fog);
        UnitRecord& target = Put(ENEMY, 0, CLASS_INFANTRY, 14, 12);
        SetUnitSightLevel(target, 2);
        Put(COMPUTER, 0, CLASS_ARTILLERY, 12, 12); // two hexes off: within its range
        gScenarioPlayers[COMPUTER].airPoints = 2;
        AiFlyAirMission1(COMPUTER);
        EXPECT_EQ(Points(), fog ? 0 : 2) << "the recon mission costs 2";
    }
}

TEST_F(AiAir, AnAttackFliesOnlyWhereThePredictionDestroysTheTarget)
{
    // A prediction that destroyed its defender leaves slot 1 at no strength; the next
    // target must be judged by its own prediction.
    UnitRecord& weak = Put(ENEMY, 1, CLASS_INFANTRY, 30, 20);
    weak.strength = 1;
    UnitRecord& shooter = Put(COMPUTER, 1, CLASS_TANK, 29, 20);
    PerformAttack(&shooter, &weak, 1, NO_AMBUSH, PREDICT, QUIET, RECORD_DICE, MADE_HERE);
    ASSERT_EQ(gCombatSlots[1].unit.strength, 0) << "the fixture's prediction must destroy";
    for (UnitRecord* u : {&weak, &shooter})
        u->status = UNIT_STATUS_FREE;
    RebuildUnitMap();

    // A full-strength identified unit that one strike cannot destroy.
    UnitRecord& strong = Put(ENEMY, 0, CLASS_TANK, 12, 12);
    SetUnitSightLevel(strong, 4);
    strong.entrenchLevel = 5;
    gScenarioPlayers[COMPUTER].airPoints = 30;
    const UnitRecord kept = strong;
    AiFlyAirMission5(COMPUTER);
    EXPECT_EQ(Points(), 30) << "no attack was to be flown";
    EXPECT_EQ(std::memcmp(&kept, &strong, sizeof kept), 0) << "the target was touched";
    EXPECT_EQ(UnitsInUse(COMPUTER), 0) << "the refused aircraft stays in the unit table";
    EXPECT_EQ(gAirMissionUnit, nullptr);
    EXPECT_EQ(gAirStrikePreview, 0);

    // A unit of one strength point in the open is destroyed by the prediction: the
    // attack flies and costs its 10 points.
    UnitRecord& last = Put(ENEMY, 1, CLASS_INFANTRY, 20, 14);
    SetUnitSightLevel(last, 4);
    last.strength = 1;
    AiFlyAirMission5(COMPUTER);
    EXPECT_EQ(Points(), 20) << "the attack on the weak unit was not flown";
    EXPECT_EQ(std::memcmp(&kept, &strong, sizeof kept), 0) << "the strong unit was struck";
}

// The covered strike: a strong identified enemy near one of the computer's own strong
// units, its tanks before its other units.
TEST_F(AiAir, TheCoveredStrikeHitsAStrongIdentifiedUnitNearOwnCoverTanksFirst)
{
    struct Case {
        const char* why;
        int strength, sight, coverDx;
        bool flies;
    } const cases[] = {
        {"strong, identified, covered", 10, 4, 3, true},
        {"the cover stands too far", 10, 4, 6, false},
        {"seven strength points are not strong", 7, 4, 3, false},
        {"not identified", 10, 3, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SetUp();
        UnitRecord& target = Put(ENEMY, 0, CLASS_TANK, 12, 12);
        target.strength = uint8_t(c.strength);
        SetUnitSightLevel(target, c.sight);
        Put(COMPUTER, 0, CLASS_TANK, 12 + c.coverDx, 12).strength = 10;
        gScenarioPlayers[COMPUTER].airPoints = 10;
        const UnitRecord kept = target;
        AiFlyAirMission5Covered(COMPUTER);
        EXPECT_EQ(Points(), c.flies ? 0 : 10) << "a strike costs 10";
        if (!c.flies) {
            EXPECT_EQ(std::memcmp(&kept, &target, sizeof kept), 0);
        }
        EXPECT_EQ(gAirMissionUnit, nullptr) << "an aircraft was left behind";
    }

    // Two targets and points for one strike: the tank of the later slot goes first.
    SetUp();
    UnitRecord& infantry = Put(ENEMY, 0, CLASS_INFANTRY, 12, 12);
    UnitRecord& tank = Put(ENEMY, 1, CLASS_TANK, 20, 12);
    for (UnitRecord* u : {&infantry, &tank}) {
        u->strength = 10;
        SetUnitSightLevel(*u, 4);
    }
    Put(COMPUTER, 0, CLASS_INFANTRY, 16, 12).strength = 10; // four hexes from both
    gScenarioPlayers[COMPUTER].airPoints = 10;
    const UnitRecord infantryBefore = infantry, tankBefore = tank;
    AiFlyAirMission5Covered(COMPUTER);
    EXPECT_EQ(Points(), 0);
    EXPECT_EQ(std::memcmp(&infantryBefore, &infantry, sizeof infantry), 0)
        << "the infantry was struck before the tank";
    EXPECT_NE(std::memcmp(&tankBefore, &tank, sizeof tank), 0) << "the tank was not struck";
}

// A hex with a unit in each layer, while the person looks at the air layer: the strike
// aimed at the tank on the ground hits the tank, not the helicopter over it, and the map
// shows the air layer again afterwards.
TEST_F(AiAir, AStrikeHitsTheUnitOfTheTargetsOwnLayer)
{
    UnitRecord& tank = Put(ENEMY, 0, CLASS_TANK, 12, 12);
    UnitRecord& helicopter = Put(ENEMY, 1, CLASS_HELICOPTER, 12, 12);
    tank.strength = helicopter.strength = 10;
    SetUnitSightLevel(tank, 4);
    SetUnitSightLevel(helicopter, 2); // seen, not identified: no target itself
    RebuildUnitMap();
    ASSERT_EQ(gUnitMap[12][12].groundUnit, 0);
    ASSERT_EQ(gUnitMap[12][12].airUnit, 1);
    Put(COMPUTER, 0, CLASS_TANK, 14, 12).strength = 10;
    gScenarioPlayers[COMPUTER].airPoints = 10;
    gAirLayer = 1;
    AiFlyAirMission5Covered(COMPUTER);
    EXPECT_EQ(Points(), 0) << "the strike was not flown";
    // Struck is attacked: the count of attacks the unit took this turn.
    EXPECT_EQ(tank.attacksReceived, 1) << "the tank was not struck";
    EXPECT_EQ(helicopter.attacksReceived, 0) << "the helicopter over it was struck";
    EXPECT_EQ(helicopter.strength, 10);
    EXPECT_EQ(gAirLayer, 1) << "the person's layer was not given back";
    gAirLayer = 0;
}

// An aircraft that fails to enter the map has still been paid for. Both attack missions
// then stop as the strike on air defence does once fewer than 10 points are left, so no
// later attack flies for less than its cost. The aircraft cannot enter here because the
// turn is the enemy's: it is never made the active unit.
TEST_F(AiAir, AttacksEndWhenAFailedEntryLeftTooFewPoints)
{
    struct Case {
        const char* what;
        void (*fly)(int);
    } cases[] = {{"attack on destroyable units", AiFlyAirMission5},
                 {"covered attack", AiFlyAirMission5Covered}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (int i = 0; i < 2; ++i) {
            UnitRecord& target = Put(ENEMY, i, CLASS_INFANTRY, 12 + 6 * i, 12);
            SetUnitSightLevel(target, 4);
            // Destroyed by the prediction for the one, strong enough for the other.
            target.strength = c.fly == AiFlyAirMission5 ? 1 : 10;
        }
        Put(COMPUTER, 0, CLASS_TANK, 15, 14).strength = 10; // cover for both targets
        gScenarioPlayers[COMPUTER].airPoints = 15;
        gCurrentPlayer = ENEMY;
        c.fly(COMPUTER);
        EXPECT_EQ(Points(), 5) << "one attack paid, none after it";
        EXPECT_EQ(gAirMissionUnit, nullptr);
        EXPECT_EQ(UnitsInUse(COMPUTER), 1) << "an aircraft was left in the unit table";
    }
}
