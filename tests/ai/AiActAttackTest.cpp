// Covers Src/ai/AiAttack.cpp.
// The computer opponent's attack grading and its attack passes.
#include <gtest/gtest.h>

#include <utility>

#include "ai/Ai.h"
#include "rules/Combat.h"
#include "rules/Spotting.h"
#include "support/AiWorldTest.h"

namespace {

using namespace ai_act_catalogue;

struct GradeCase {
    const char* what;
    uint8_t aStr, aRem, dStr, dRem;
    int16_t aw, dw;
    uint8_t entrenched, entrenchLevel, defenderClass;
    uint8_t holding, victory, mode;
    uint8_t grade, score, accepted;
};

AiAttackRating RatingFor(const GradeCase& c)
{
    AiAttackRating r{};
    r.holding = c.holding;
    r.onVictoryHex = c.victory;
    r.mode = c.mode;
    return r;
}

AiAttackOutcome OutcomeFor(const GradeCase& c)
{
    return {c.aStr, c.aRem,       c.dStr,          c.dRem,         c.aw,
            c.dw,   c.entrenched, c.entrenchLevel, c.defenderClass};
}

} // namespace

// Grades, scores and acceptance worked out by hand from the grading rules; every row
// names the branch it takes.
TEST(AiActGrading, OutcomesGradeAndScoreByHand)
{
    constexpr uint8_t INF = CLASS_INFANTRY, ART = CLASS_ARTILLERY, REC = CLASS_RECON;
    // clang-format off
    const GradeCase cases[] = {
        // what                            aS aR  dS dR  aw  dw  en lv cls  ho vi mo  gr sc ok
        {"kill, unhurt, free to act",      10, 10, 10, 0, 10, 10, 0, 0, INF, 0, 0, 4, 8, 1, 1},
        {"attacker destroyed",             10, 0, 10, 8, 10, 10, 0, 0, INF, 1, 0, 1, 1, 6, 0},
        {"attacker left with one point",   10, 1, 10, 7, 10, 10, 0, 0, INF, 1, 0, 2, 2, 6, 0},
        {"nobody hurt, not dug in",        10, 10, 10, 10, 10, 10, 0, 0, INF, 1, 0, 1, 7, 8, 0},
        {"nobody hurt, dug in",            10, 10, 10, 10, 10, 10, 1, 2, INF, 1, 0, 1, 7, 7, 1},
        {"found dug in, level now 0",      10, 10, 10, 10, 10, 10, 1, 0, INF, 1, 0, 1, 7, 8, 0},
        {"only the attacker hurt",         10, 8, 10, 10, 10, 10, 0, 0, INF, 1, 0, 2, 4, 8, 0},
        {"better, five killed",            10, 9, 10, 5, 10, 10, 0, 0, INF, 1, 0, 1, 6, 3, 1},
        {"better, five killed, kill pass", 10, 9, 10, 5, 10, 10, 0, 0, INF, 1, 0, 4, 6, 3, 0},
        {"better, four killed",            10, 9, 10, 6, 10, 20, 0, 0, INF, 1, 0, 1, 6, 4, 1},
        {"worse, light losses",            10, 6, 10, 9, 10, 10, 0, 0, INF, 1, 0, 2, 4, 6, 1},
        {"worse, heavy losses",            10, 4, 10, 9, 10, 10, 0, 0, INF, 0, 0, 1, 4, 6, 0},
        {"even exchange",                  10, 8, 10, 8, 10, 10, 0, 0, INF, 1, 0, 1, 5, 5, 0},
        {"even exchange, from place",      10, 8, 10, 8, 10, 10, 0, 0, INF, 1, 0, 0, 5, 5, 1},
        {"even exchange on a victory hex", 10, 8, 10, 8, 10, 10, 0, 0, INF, 1, 1, 0, 3, 5, 0},
        {"even exchange with artillery",   10, 8, 10, 8, 10, 10, 0, 0, ART, 1, 0, 1, 6, 4, 1},
        {"even exchange with recon",       10, 8, 10, 8, 10, 10, 0, 0, REC, 1, 0, 1, 5, 4, 0},
        {"cheap losses for a dear target", 10, 8, 10, 8, 5, 40, 0, 0, INF, 1, 0, 1, 6, 4, 1},
        {"grade does not go below 0",      10, 0, 10, 8, 10, 10, 0, 0, INF, 1, 1, 1, 0, 6, 0},
        {"kill pass, one point left",      10, 10, 10, 1, 10, 10, 0, 0, INF, 0, 0, 4, 8, 2, 1},
        {"kill pass, three killed",        10, 10, 10, 7, 10, 10, 0, 0, INF, 0, 0, 4, 8, 4, 0},
        {"three killed, default mode",     10, 10, 10, 7, 10, 10, 0, 0, INF, 0, 0, 1, 8, 4, 1},
        {"kill pass, artillery brought to 2", 10, 9, 10, 5, 10, 10, 0, 0, ART, 1, 0, 4, 7, 2, 1},
    };
    // clang-format on
    for (const GradeCase& c : cases) {
        AiAttackRating r = RatingFor(c);
        const AiAttackOutcome o = OutcomeFor(c);
        EXPECT_EQ(GradeAiAttack(&r, &o), c.accepted) << c.what;
        EXPECT_EQ(r.attackerGrade, c.grade) << c.what;
        EXPECT_EQ(r.defenderScore, c.score) << c.what;
    }
}

// A destroyed target (score 1) is taken in every mode from grade 4 on, in mode 2 from
// grade 2 on.
TEST(AiActGrading, DestroyedTargetThresholdsByMode)
{
    struct Setup {
        uint8_t aRem;
        int16_t aw;
        uint8_t victory, grade;
    };
    // Better (6) less two on a victory hex; neither better nor worse (5) less two;
    // one point left (2); destroyed (1).
    const Setup setups[] = {{9, 10, 1, 4}, {9, 50, 1, 3}, {1, 10, 0, 2}, {0, 10, 0, 1}};
    for (int mode = 0; mode <= 4; ++mode)
        for (const Setup& s : setups) {
            const GradeCase c{"", 10,        s.aRem,        10, 0, s.aw, 10, 0, 0, CLASS_INFANTRY,
                              1,  s.victory, uint8_t(mode), 0,  0, 0};
            AiAttackRating r = RatingFor(c);
            const AiAttackOutcome o = OutcomeFor(c);
            const uint8_t accepted = GradeAiAttack(&r, &o);
            EXPECT_EQ(r.defenderScore, 1);
            EXPECT_EQ(r.attackerGrade, s.grade);
            EXPECT_EQ(accepted, s.grade >= (mode == 2 ? 2 : 4))
                << "mode " << mode << " grade " << int(s.grade);
        }
}

class AiActAttack : public AiActWorld {};

TEST_F(AiActAttack, AnAttackThatMayNotBeMadeScoresUntouched)
{
    UnitRecord* a = Place(0, EQ_AI_INFANTRY, 10, 10);
    UnitRecord* far = Place(1, EQ_AI_WEAK, 10, 13);
    UnitRecord* friendly = Place(0, EQ_AI_WEAK, 10, 11);
    ASSERT_TRUE(a && far && friendly);
    for (UnitRecord* t : {far, friendly}) {
        AiAttackRating r{};
        r.attacker = a;
        r.target = t;
        r.range = uint16_t(HexDistance(a->x, a->y, t->x, t->y));
        r.mode = 1;
        EXPECT_EQ(RateAiAttack(&r), 0);
        EXPECT_EQ(r.defenderScore, 8);
        EXPECT_EQ(r.attackerGrade, 7);
    }
}

TEST_F(AiActAttack, TacBomberOnlyStrikesItsOwnHex)
{
    UnitRecord* bomber = Place(0, EQ_AI_BOMBER, 10, 10);
    UnitRecord* below = Place(1, EQ_AI_WEAK, 10, 10);
    UnitRecord* next = Place(1, EQ_AI_WEAK, 10, 11);
    ASSERT_TRUE(bomber && below && next);
    EXPECT_EQ(FindAiAttackTarget(bomber, 0, 1, nullptr, nullptr), below);
    RemoveUnit(below, NO_ANIMATION, FROM_MESSAGE);
    RebuildUnitMap();
    EXPECT_EQ(FindAiAttackTarget(bomber, 0, 1, nullptr, nullptr), nullptr);
}

// A fighter looks for aircraft around it and, on its own hex, at the ground below.
TEST_F(AiActAttack, FighterSeesTheGroundOnlyBelowItself)
{
    gEquipment[EQ_AI_FIGHTER].softAttack = 20;
    UnitRecord* fighter = Place(0, EQ_AI_FIGHTER, 10, 10);
    UnitRecord* next = Place(1, EQ_AI_WEAK, 10, 11);
    ASSERT_TRUE(fighter && next);
    EXPECT_EQ(FindAiAttackTarget(fighter, 0, 1, nullptr, nullptr), nullptr);
    UnitRecord* below = Place(1, EQ_AI_WEAK, 10, 10);
    ASSERT_TRUE(below);
    EXPECT_EQ(FindAiAttackTarget(fighter, 0, 1, nullptr, nullptr), below);
}

TEST_F(AiActAttack, TargetsMustBeSeenAndTiesGoToTheFirstColumn)
{
    UnitRecord* a = Place(0, EQ_AI_INFANTRY, 10, 10);
    UnitRecord* hidden = Place(1, EQ_AI_WEAK, 9, 10);
    UnitRecord* seen = Place(1, EQ_AI_WEAK, 11, 10);
    ASSERT_TRUE(a && hidden && seen);
    SetUnitSightLevel(*hidden, 1);
    EXPECT_EQ(FindAiAttackTarget(a, 0, 1, nullptr, nullptr), seen);
    gFogOfWar = 0;
    EXPECT_EQ(FindAiAttackTarget(a, 0, 1, nullptr, nullptr), hidden);
}

TEST_F(AiActAttack, ClassOutsideTheTablesNeverAttacks)
{
    UnitRecord* odd = Place(0, EQ_AI_ODD, 10, 10);
    UnitRecord* weak = Place(1, EQ_AI_WEAK, 11, 10);
    ASSERT_TRUE(odd && weak);
    EXPECT_EQ(FindAiAttackTarget(odd, 0, 1, nullptr, nullptr), nullptr);
    AiAttackPass(0);
    AiAttacksByClassOrder(0);
    EXPECT_FALSE(odd->flags & UNIT_FLAG_ATTACKED);
    EXPECT_EQ(int(weak->strength), 10);
}

// With one action left the move to the firing position and the extra action for it
// leave the budget at 0 rather than wrapping it round.
TEST_F(AiActAttack, MoveToAttackPositionSpendsTheLastActionWithoutWrapping)
{
    UnitRecord* a = Place(0, EQ_AI_INFANTRY, 5, 10);
    UnitRecord* weak = Place(1, EQ_AI_WEAK, 9, 10);
    ASSERT_TRUE(a && weak);
    gAiActionBudget = 1;
    EXPECT_EQ(MoveToAttackPosition(a, 1), weak);
    EXPECT_EQ(HexDistance(a->x, a->y, weak->x, weak->y), 1);
    EXPECT_EQ(gAiActionBudget, 0);
    // The next pass sees no budget and does nothing.
    AiAttacksByClassOrder(0);
    EXPECT_EQ(int(weak->strength), 10);
}

// The firing position is chosen before the move; after it the attack is asked for
// again, and a unit that waded into a river may not fire out of it.
TEST_F(AiActAttack, AttackAfterTheMoveIsCheckedAgain)
{
    for (const bool river : {false, true}) {
        SCOPED_TRACE(river ? "river" : "clear");
        SetUp();
        const int terrain = river ? TERRAIN_RIVER : TERRAIN_CLEAR;
        World().Terrain(8, 10, terrain);
        World().Terrain(8, 11, terrain);
        // The target's other sides are water: the attack can only come from column 8.
        for (const auto& [x, y] : {std::pair{9, 9}, {9, 11}, {10, 10}, {10, 11}})
            World().Terrain(x, y, TERRAIN_OCEAN);
        // Strong enough that even from the river the prediction is worth taking.
        gEquipment[EQ_AI_INFANTRY].softAttack = 30;
        UnitRecord* a = Place(0, EQ_AI_INFANTRY, 7, 10);
        UnitRecord* weak = Place(1, EQ_AI_WEAK, 9, 10);
        ASSERT_TRUE(a && weak);
        AiAttacksByClassOrder(0);
        EXPECT_EQ(int(a->x), 8);
        EXPECT_EQ(int(a->y), 10);
        EXPECT_EQ((a->flags & UNIT_FLAG_ATTACKED) != 0, !river);
        EXPECT_EQ(weak->strength < 10 || weak->status != UNIT_STATUS_ON_MAP, !river);
    }
}

// The kill pass takes only the nearly destroyed: the infantry next to a weak unit
// attacks, the one next to a tank does not.
TEST_F(AiActAttack, KillPassTakesOnlyNearlyDestroyedTargets)
{
    UnitRecord* killer = Place(0, EQ_AI_INFANTRY, 6, 10);
    UnitRecord* weak = Place(1, EQ_AI_WEAK, 7, 10);
    UnitRecord* holder = Place(0, EQ_AI_INFANTRY, 14, 10);
    UnitRecord* tank = Place(1, EQ_AI_TANK, 15, 10);
    ASSERT_TRUE(killer && weak && holder && tank);
    weak->strength = 2;
    AiAttackPass(0);
    EXPECT_TRUE(killer->flags & UNIT_FLAG_ATTACKED);
    EXPECT_FALSE(holder->flags & UNIT_FLAG_ATTACKED);
    EXPECT_EQ(int(tank->strength), 10);
}

// Artillery (round 1) fires before infantry (round 4), whatever their order in the
// unit table: the infantry finds its target gone.
TEST_F(AiActAttack, ClassRoundsLetArtilleryFireFirst)
{
    UnitRecord* infantry = Place(0, EQ_AI_INFANTRY, 9, 10);
    UnitRecord* gun = Place(0, EQ_AI_ARTILLERY, 10, 13);
    UnitRecord* weak = Place(1, EQ_AI_WEAK, 10, 10);
    ASSERT_TRUE(infantry && gun && weak);
    ASSERT_LT(int(infantry->unitIx), int(gun->unitIx));
    weak->strength = 1;
    AiAttacksByClassOrder(0);
    EXPECT_TRUE(gun->flags & UNIT_FLAG_ATTACKED);
    EXPECT_NE(int(weak->status), UNIT_STATUS_ON_MAP);
    EXPECT_FALSE(infantry->flags & UNIT_FLAG_ATTACKED);
}
