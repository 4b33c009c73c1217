// The computer opponent's movement passes and positioning.
#include <gtest/gtest.h>

#include "AiActWorld.h"
#include "ai/Ai.h"
#include "rules/Random.h"

class AiActMove : public AiActWorld {
  protected:
    static void Order(UnitRecord* u, int order, int x, int y)
    {
        u->aiOrder = uint8_t(order);
        u->aiTargetX = int16_t(x);
        u->aiTargetY = int16_t(y);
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
        RemoveUnit(e, false, true);
    }
    // A terrain number from outside the table reads as clear.
    UnitRecord* tank = Place(1, EQ_AI_TANK, 10, 11);
    ASSERT_TRUE(tank);
    SetTerrain(10, 10, 77);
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
        SetTerrain(9, 10, TERRAIN_CITY); // next to the unit, 2 from the target: cover 6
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
    SetTerrain(2, 2, TERRAIN_FOREST);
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
