// Covers Src/ai/AiMove.cpp.
// The computer opponent's movement passes and positioning.
#include <gtest/gtest.h>

#include "ai/Ai.h"
#include "gamefile/Scenario.h"
#include "rules/Random.h"
#include "rules/Supply.h"
#include "data/Files.h"
#include "support/AiWorldTest.h"

using namespace ai_act_catalogue;

class AiActMove : public AiActWorld {
  protected:
    static void Order(UnitRecord* u, int order, int x, int y)
    {
        u->aiOrder = uint8_t(order);
        u->aiTargetX = int16_t(x);
        u->aiTargetY = int16_t(y);
    }
    // The only objective: a value-3 hex at (10, 10) needing one unit, garrisoned by the
    // occupant and one other listed unit.
    static void OneObjective(UnitRecord* occupant, UnitRecord* other, const uint8_t* weights)
    {
        AiObjective& o = gAiObjectives[0];
        o = AiObjective{};
        o.x = 10;
        o.y = 10;
        o.value = 3;
        o.unitsNeeded = 1;
        o.unitsAssigned = 2;
        o.units[0] = occupant;
        o.units[1] = other;
        o.weights = weights;
        gAiObjectiveCount = 1;
    }
};

// Threat of one enemy, worked out by hand for an infantry unit (soft target, ground
// defence 6, indirect defence 4) on clear terrain: the tank (soft attack 8, range 1)
// beats the defence by 2 (+4), halved beyond its range, nothing beyond range + 4;
// artillery (soft attack 12) against indirect defence 4 beats it by more than 4 (+6).
TEST_F(AiActMove, HexThreatByHand)
{
    UnitRecord* u = Place(0, EQ_AI_INFANTRY, 10, 10);
    ASSERT_TRUE(u);
    struct Case {
        int equipment, x, y, ignoreArtillery, threat;
    } cases[] = {
        {EQ_AI_TANK, 10, 11, 0, 4},      // distance 1
        {EQ_AI_TANK, 10, 13, 0, 2},      // distance 3: beyond range 1, halved
        {EQ_AI_TANK, 10, 16, 0, 0},      // distance 6: beyond range + 4
        {EQ_AI_ARTILLERY, 10, 13, 0, 6}, // distance 3, in range
        {EQ_AI_ARTILLERY, 10, 13, 1, 0}, // artillery left out
        {EQ_AI_FIGHTER, 10, 11, 0, 0},   // no soft attack
    };
    for (const Case& c : cases) {
        UnitRecord* e = Place(1, c.equipment, c.x, c.y);
        ASSERT_TRUE(e);
        EXPECT_EQ(RateHexThreat(u, 10, 10, c.ignoreArtillery), c.threat)
            << c.equipment << " at " << c.x << "," << c.y;
        RemoveUnit(e, NO_ANIMATION, FROM_MESSAGE);
    }
    // A terrain number from outside the table reads as clear.
    UnitRecord* tank = Place(1, EQ_AI_TANK, 10, 11);
    ASSERT_TRUE(tank);
    World().Terrain(10, 10, 77);
    EXPECT_EQ(RateHexThreat(u, 10, 10, 0), 4);
}

// A unit whose target hex is taken stays when its cover there is already 4 (infantry
// dug in to level 4 in the open), and moves to better cover near the target when its
// own is 3.
TEST_F(AiActMove, UnreachableTargetWithCoverFourStays)
{
    for (const int level : {3, 4}) {
        SCOPED_TRACE(level);
        SetUp();
        UnitRecord* u = Place(0, EQ_AI_INFANTRY, 10, 10);
        UnitRecord* blocker = Place(1, EQ_AI_TANK, 10, 8);
        ASSERT_TRUE(u && blocker);
        World().Terrain(9, 10, TERRAIN_CITY); // next to the unit, 2 from the target: cover 6
        u->entrenchLevel = uint8_t(level);
        u->ammo = 0; // nothing to fire first
        Order(u, AI_ORDER_OBJECTIVE, 10, 8);
        const uint8_t moved = MoveToAiDestination(u, 1, 0);
        if (level == 4) {
            EXPECT_EQ(moved, 0);
            EXPECT_EQ(int(u->x), 10);
            EXPECT_EQ(int(u->y), 10);
        } else {
            EXPECT_EQ(moved, 1);
            EXPECT_EQ(int(u->x), 9);
            EXPECT_EQ(int(u->y), 10);
        }
    }
}

// A free unit heads for whatever its target fields hold; after CreateUnit that is the
// corner (0, 0), which no unit can enter, so it takes the best cover near it.
TEST_F(AiActMove, FreeUnitHeadsForItsTargetFields)
{
    UnitRecord* u = Place(0, EQ_AI_INFANTRY, 4, 3);
    ASSERT_TRUE(u);
    ASSERT_EQ(int(u->aiOrder), AI_ORDER_NONE);
    ASSERT_EQ(int(u->aiTargetX), 0);
    ASSERT_EQ(int(u->aiTargetY), 0);
    World().Terrain(2, 2, TERRAIN_FOREST);
    SweepRemainingAiUnits(0);
    EXPECT_EQ(int(u->x), 2);
    EXPECT_EQ(int(u->y), 2);
}

// The same retreat from the same enemy goes to the left edge of the movement box when
// the die shows 1 (columns ascending) and to the right edge when it shows 3 (columns
// descending), top and bottom respectively.
TEST_F(AiActMove, RetreatChoosesTheCornerByTheDice)
{
    for (const int die : {1, 3}) {
        SCOPED_TRACE(die);
        SetUp();
        UnitRecord* u = Place(0, EQ_AI_INFANTRY, 10, 10);
        UnitRecord* enemy = Place(1, EQ_AI_TANK, 10, 8);
        ASSERT_TRUE(u && enemy);
        u->ammo = 0;
        gDiceTable[0] = int16_t(die);
        gDiceIndex = 0;
        gDiceReplay = 1;
        EXPECT_EQ(RetreatAiUnit(u), 1);
        gDiceReplay = 0;
        EXPECT_EQ(int(u->x), die == 1 ? 7 : 13);
        if (die == 1)
            EXPECT_LT(int(u->y), 10);
        else
            EXPECT_GT(int(u->y), 10);
        EXPECT_EQ(IsEnemyNear(u->x, u->y, u->side, 0), 0);
    }
}

// A defensive player's unit dug in to level 3 sits out the last sweep on turns 1 to 3;
// on turn 4, or for an offensive player, it moves.
TEST_F(AiActMove, EntrenchedDefenderSkipsTheLastSweepEarly)
{
    struct Case {
        int turn, stance, moves;
    } cases[] = {{1, STANCE_DEFENSIVE, 0},
                 {3, STANCE_DEFENSIVE, 0},
                 {4, STANCE_DEFENSIVE, 1},
                 {1, STANCE_OFFENSIVE, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn * 10 + c.stance);
        SetUp();
        gTurnNumber = int16_t(c.turn);
        gPlayerTable[0].stance = uint8_t(c.stance);
        UnitRecord* u = Place(0, EQ_AI_INFANTRY, 10, 10);
        ASSERT_TRUE(u);
        u->entrenchLevel = 3;
        Order(u, AI_ORDER_OBJECTIVE, 10, 12);
        SweepRemainingAiUnits(0);
        EXPECT_EQ(u->x == 10 && u->y == 12, c.moves == 1);
    }
}

// Air defence that can reach a hex covering an enemy aircraft goes to such a hex, even
// though a hex far from every enemy is less threatened.
TEST_F(AiActMove, AirDefenceStaysWithAircraftInRange)
{
    UnitRecord* ad = Place(0, EQ_AI_AIR_DEF, 10, 10);
    UnitRecord* plane = Place(1, EQ_AI_FIGHTER, 14, 10);
    UnitRecord* tank = Place(1, EQ_AI_TANK, 15, 11);
    ASSERT_TRUE(ad && plane && tank);
    PositionSupportUnit(ad, 0);
    EXPECT_LE(ApproxDistance(ad->x, ad->y, plane->x, plane->y), 2);
    EXPECT_TRUE(ad->x != 10 || ad->y != 10);
}

// The objective's occupant is never its own replacement: when no other listed unit can
// reach the hex it stays; when one can, it makes room and that one moves in.
TEST_F(AiActMove, ObjectiveOccupantIsNotItsOwnReplacement)
{
    static const uint8_t weights[AI_CLASS_COUNT] = {0, 2, 5}; // infantry 2, tank 5
    for (const bool reachable : {false, true}) {
        SCOPED_TRACE(reachable ? "reachable" : "out of reach");
        SetUp();
        UnitRecord* occupant = Place(0, EQ_AI_INFANTRY, 10, 10);
        UnitRecord* other = Place(0, EQ_AI_TANK, reachable ? 13 : 30, 10);
        ASSERT_TRUE(occupant && other);
        occupant->ammo = 0;
        Order(occupant, AI_ORDER_OBJECTIVE, 10, 10);
        Order(other, AI_ORDER_OBJECTIVE, 10, 10);
        OneObjective(occupant, other, weights);
        MoveAiUnitsToObjectives(0);
        if (reachable) {
            EXPECT_TRUE(occupant->x != 10 || occupant->y != 10);
            EXPECT_EQ(int(other->x), 10);
            EXPECT_EQ(int(other->y), 10);
        } else {
            EXPECT_EQ(int(occupant->x), 10);
            EXPECT_EQ(int(occupant->y), 10);
        }
        gAiObjectives[0] = AiObjective{};
    }
}

// Only an aircraft sent to its airfield flies there in the refit pass; a free one stays.
TEST_F(AiActMove, RefitPassFliesOnlyAircraftWithTheOrder)
{
    for (const int order : {AI_ORDER_NONE, AI_ORDER_REINFORCE}) {
        SCOPED_TRACE(order);
        SetUp();
        UnitRecord* plane = Place(0, EQ_AI_FIGHTER, 10, 10);
        ASSERT_TRUE(plane);
        plane->ammo = 0;
        plane->strength = 4;
        Order(plane, order, 14, 10);
        AiReinforcePass(0);
        EXPECT_EQ(plane->x == 14 && plane->y == 10, order == AI_ORDER_REINFORCE);
    }
}

// Towards a target out of reach the unit takes the reachable hex nearest to it, the
// first of equals in the scan (columns from the right edge, rows from the top): with
// all 3 points the column 3 to the right, keeping half only the column 2 to the right.
TEST_F(AiActMove, ApproachTakesTheNearestHexTowardsTheTarget)
{
    struct Case {
        int keepHalf, x, y;
    } cases[] = {{0, 13, 9}, {1, 12, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keepHalf);
        SetUp();
        UnitRecord* u = Place(0, EQ_AI_INFANTRY, 10, 10);
        ASSERT_TRUE(u);
        u->ammo = 0;
        Order(u, AI_ORDER_TARGET, 20, 10);
        EXPECT_EQ(ApproachAiDestination(u, c.keepHalf), 1);
        EXPECT_EQ(int(u->x), c.x);
        EXPECT_EQ(int(u->y), c.y);
    }
}

// An empty enemy supply hex (value 2) is taken by a unit of classes 1..4 from the box
// around it; artillery is never sent, and a unit holding a more valuable own objective
// (value 3) stays although it is scanned first and could reach the hex.
TEST_F(AiActMove, SeizeSendsOnlyLineUnitsThatAreFree)
{
    gHexMap[10][12].hexFlags = HEX_SUPPLY | (2u << 5);             // player 1's (side 0)
    gHexMap[10][10].hexFlags = HEX_VICTORY | (1u << 5) | HEX_SIDE; // player 0's own
    UnitRecord* holder = Place(0, EQ_AI_INFANTRY, 10, 10);
    UnitRecord* gun = Place(0, EQ_AI_ARTILLERY, 11, 10);
    UnitRecord* infantry = Place(0, EQ_AI_INFANTRY, 12, 12);
    ASSERT_TRUE(gun && holder && infantry);
    Order(holder, AI_ORDER_OBJECTIVE, 10, 10);
    ASSERT_EQ(RateObjectiveHex(12, 10, 0, 0), 2);
    ASSERT_EQ(RateObjectiveHex(10, 10, 0, 1), 3);
    SeizeValuedHexes(0, 3); // no enemy hex of value 3
    EXPECT_EQ(int(infantry->y), 12);
    SeizeValuedHexes(0, 2);
    EXPECT_EQ(int(holder->x), 10);
    EXPECT_EQ(int(gun->x), 11);
    EXPECT_EQ(int(infantry->x), 12);
    EXPECT_EQ(int(infantry->y), 10);
}

// A recon unit scouts the first enemy concentration its side sees little of and that
// lies within its movement.
TEST_F(AiActMove, ReconScoutsTheFirstPoorlySeenThreatHex)
{
    UnitRecord* recon = Place(0, EQ_AI_RECON, 10, 10);
    ASSERT_TRUE(recon);
    recon->ammo = 0;
    gAiEnemyThreatHexes[0] = {14, 10, 5}; // well seen
    gAiEnemyThreatHexes[1] = {10, 30, 5}; // beyond its movement
    gAiEnemyThreatHexes[2] = {13, 13, 4};
    gAiEnemyThreatCount = 3;
    GetSpotCell(14, 10)->spot[recon->side] = 5;
    AiScoutThreatHexes(0);
    EXPECT_EQ(int(recon->aiTargetX), 13);
    EXPECT_EQ(int(recon->aiTargetY), 13);
    EXPECT_TRUE(recon->x != 10 || recon->y != 10);
}

// Every pass run over the loaded scenario's units for both players in turn for a few
// rounds, each unit sent towards an enemy as the planning would: the units stay on the
// map's inner hexes, no two share a layer of a hex, and the budget only goes down.
TEST_F(AiActMove, PassesKeepTheLoadedScenarioSound)
{
    char path[MAX_PATH_CHARS];
    MakeScenarioPath("dunmere.scn", path);
    ASSERT_EQ(LoadScenarioFile(path, false, true), 1) << gLastLoadError;
    ResetPlayerUnitFlags(0);
    RebuildUnitMap();
    int attacks = 0;
    for (int round = 0; round < 12 && gScenarioResult == 255; ++round) {
        const int player = round % 2;
        gCurrentPlayer = int16_t(player);
        gTurnNumber = int16_t(1 + round / 2);
        int enemy = 0;
        for (UnitRecord& u : gUnits[player]) {
            if (u.status != UNIT_STATUS_ON_MAP) continue;
            for (int n = 0; n < MAX_UNITS_PER_PLAYER; ++n) {
                const UnitRecord& e = gUnits[1 - player][(enemy + n) % MAX_UNITS_PER_PLAYER];
                if (e.status != UNIT_STATUS_ON_MAP) continue;
                u.aiOrder = AI_ORDER_TARGET;
                u.aiTargetX = int16_t(e.x);
                u.aiTargetY = int16_t(e.y);
                enemy = (enemy + n + 1) % MAX_UNITS_PER_PLAYER;
                break;
            }
        }
        gAiActionBudget = AI_ACTION_BUDGET;
        MoveAiUnitsToObjectives(player);
        SeizeValuedHexes(player, 3);
        RegarrisonAiObjectives(player);
        AiReinforcePass(player);
        SeizeValuedHexes(player, 2);
        SeizeValuedHexes(player, 1);
        AiResupplyPass(player);
        AiScoutThreatHexes(player);
        AiAttackPass(player);
        StopArrivedAiUnits(player);
        AiAttacksByClassOrder(player);
        AiAttacksByClassOrder(player);
        MoveAiUnitsToDestinations(player);
        SweepRemainingAiUnits(player);
        EXPECT_LE(gAiActionBudget, AI_ACTION_BUDGET);
        bool taken[MAX_MAP_ROWS][MAX_MAP_COLUMNS][2] = {};
        for (int p = 0; p < MAX_PLAYERS; ++p)
            for (const UnitRecord& u : gUnits[p]) {
                if (u.status != UNIT_STATUS_ON_MAP) continue;
                if (p == player && (u.flags & UNIT_FLAG_ATTACKED)) ++attacks;
                ASSERT_TRUE(u.x >= 1 && u.x < MapColumnCount() - 1 && u.y >= 1 &&
                            u.y < MapRowCount() - 1)
                    << p << ":" << u.unitIx;
                const EquipRecord* e = UnitEquip(&u);
                const int layer = e && e->medium == MEDIUM_AIR ? 1 : 0;
                EXPECT_FALSE(taken[u.y][u.x][layer]) << "two units on " << u.x << "," << u.y;
                taken[u.y][u.x][layer] = true;
            }
        ResetPlayerUnitFlags(1 - player);
    }
    EXPECT_GT(attacks, 0); // the armies met
}

// A weakened occupant sent to refit is reinforced where it stands; when it cannot be
// (an enemy next to it) it makes room for a listed unit that can take its place.
TEST_F(AiActMove, WeakenedOccupantRefitsInPlaceOrMakesRoom)
{
    static const uint8_t weights[AI_CLASS_COUNT] = {0, 2, 5}; // infantry 2, tank 5
    for (const bool enemyNext : {false, true}) {
        SCOPED_TRACE(enemyNext ? "enemy next to it" : "alone");
        SetUp();
        UnitRecord* occupant = Place(0, EQ_AI_INFANTRY, 10, 10);
        UnitRecord* other = Place(0, EQ_AI_TANK, 13, 10);
        ASSERT_TRUE(occupant && other);
        if (enemyNext) {
            ASSERT_TRUE(Place(1, EQ_AI_WEAK, 10, 9));
        }
        occupant->ammo = 0;
        occupant->strength = 5;
        Order(occupant, AI_ORDER_REINFORCE, 10, 10);
        Order(other, AI_ORDER_OBJECTIVE, 10, 10);
        ASSERT_EQ(CanReinforceUnit(occupant), !enemyNext);
        OneObjective(occupant, other, weights);
        MoveAiUnitsToObjectives(0);
        if (enemyNext) {
            EXPECT_EQ(int(other->x), 10);
            EXPECT_EQ(int(other->y), 10);
        } else {
            EXPECT_GT(int(occupant->strength), 5);
            EXPECT_EQ(int(occupant->x), 10);
            EXPECT_EQ(int(occupant->y), 10);
        }
        gAiObjectives[0] = AiObjective{};
    }
}

// A unit that has spent part of its movement keeps what is left: the dismount before a
// seizure or an attack switches nothing for a unit on its own equipment, and a unit
// riding its truck stays aboard. The recon (6 points, 2 left) must not reach an empty
// enemy supply hex four hexes off.
TEST_F(AiActMove, DismountLeavesOwnEquipmentAndRidersAlone)
{
    int truck = 0;
    for (int i = 1; i < 980 && !truck; ++i)
        if (gEquipment[i].equipClass == CLASS_TRUCK && (gEquipment[i].flags & EQUIP_DEFINED))
            truck = i;
    ASSERT_GT(truck, 0) << "the catalogue holds no truck";
    struct Case {
        const char* what;
        bool riding;
    } cases[] = {{"own equipment, points spent", false}, {"riding its truck", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        UnitRecord* u = Place(0, EQ_AI_RECON, 10, 10);
        ASSERT_TRUE(u);
        u->equipIds[1] = uint16_t(truck);
        if (c.riding) SetUnitCurrentEquip(*u, uint16_t(truck));
        u->movePoints = 2;
        const UnitRecord kept = *u;
        DismountAiUnit(u, 0, SEND_MESSAGE);
        EXPECT_EQ(std::memcmp(&kept, u, sizeof kept), 0);
    }

    SetUp();
    gHexMap[10][14].hexFlags = HEX_SUPPLY | (2u << 5); // player 1's (side 0)
    UnitRecord* recon = Place(0, EQ_AI_RECON, 10, 10);
    ASSERT_TRUE(recon);
    recon->movePoints = 2;
    SeizeValuedHexes(0, 2);
    EXPECT_NE(int(recon->x), 14) << "the recon went four hexes on two points";
    EXPECT_LE(HexDistance(10, 10, recon->x, recon->y), 2);
}
