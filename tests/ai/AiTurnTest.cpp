// The frame of a computer turn: the action budget that never wraps, the slots that get
// no turn, and the landing of units that ride a transport before planning.
#include <gtest/gtest.h>

#include <string>

#include "ai/Ai.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "support/AiMatch.h"
#include "support/MachineState.h"

TEST(AiTurn, TheActionBudgetStopsAtZero)
{
    // Two steps may each take an action between two tests: the second must not wrap
    // the budget round to 65535 and reopen every guarded phase.
    struct Case {
        uint16_t before, spends, after;
    } cases[] = {{10000, 1, 9999}, {2, 2, 0}, {1, 2, 0}, {0, 1, 0}, {0, 3, 0}};
    for (const Case& c : cases) {
        gAiActionBudget = c.before;
        for (int i = 0; i < c.spends; ++i)
            SpendAiAction();
        EXPECT_EQ(gAiActionBudget, c.after) << c.before << " less " << c.spends;
    }
}

TEST(AiTurn, AnInactiveSlotOrANetworkGameGetsNoTurn)
{
    std::string why;
    ASSERT_TRUE(StartMatch("dunmere.scn", 99u, MATCH_PASSIVE, MATCH_COMPUTER, &why)) << why;
    gPlayerTable[2].active = 0;
    for (int16_t slot : {int16_t(2), int16_t(-1), int16_t(4), int16_t(1)}) {
        SCOPED_TRACE(slot);
        gNetworkGame = slot == 1 ? 1 : 0;
        gAiActionBudget = 7;
        gActiveUnit = 3;
        const uint32_t dice = gRandomState;
        const MachineState before = CaptureMachine();
        RunAiTurn(slot);
        EXPECT_EQ(gActiveUnit, -1);
        gActiveUnit = 3;
        EXPECT_EQ(FirstDifference(before, CaptureMachine()), -1);
        EXPECT_EQ(gRandomState, dice) << "no die was rolled";
        EXPECT_EQ(gAiActionBudget, 7) << "the action phases did not start";
    }
    gNetworkGame = 0;
}

TEST(AiTurn, AnActiveSlotGetsTheFullBudget)
{
    std::string why;
    ASSERT_TRUE(StartMatch("kaldvik.scn", 5u, MATCH_COMPUTER, MATCH_PASSIVE, &why)) << why;
    gAiActionBudget = 0;
    gAiBudgetStart = 0;
    RunAiTurn(0);
    EXPECT_EQ(gAiBudgetStart, AI_ACTION_BUDGET);
    EXPECT_GT(gAiActionBudget, 0) << "an opening turn cannot need ten thousand actions";
}
