// Soak: the computer against the computer on every scenario of the data set with a
// fixed set of seeds. No turn may run away (each ends with actions left in its budget)
// and the game state must be sound after every turn. VARNHOLT_AI_SOAK_SEEDS asks for
// more seeds (bench/ai_soak.sh runs a hundred a scenario).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/AiMatch.h"
#include "ai/Ai.h"
#include "rules/GameState.h"

namespace {

int SeedCount()
{
    const char* env = std::getenv("VARNHOLT_AI_SOAK_SEEDS");
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 3;
}

} // namespace

TEST(AiSoak, ComputerAgainstComputerKeepsASoundStateOnEveryScenario)
{
    ASSERT_TRUE(LoadMatchData());
    int count = 0;
    const char* const* scenarios = MatchScenarios(&count);
    const int seeds = SeedCount();
    for (int s = 0; s < count; ++s)
        for (int k = 0; k < seeds; ++k) {
            const uint32_t seed = 7919u * uint32_t(k + 1) + uint32_t(s);
            SCOPED_TRACE(std::string(scenarios[s]) + " seed " + std::to_string(seed));
            std::string why;
            ASSERT_TRUE(StartMatch(scenarios[s], seed, MATCH_COMPUTER, MATCH_COMPUTER, &why))
                << why;
            const int passes = 2 * (gScenarioHeader.totalTurns + 1);
            int played = 0;
            for (; played < passes && !MatchDecided(); ++played) {
                const int slot = gCurrentPlayer, turn = gTurnNumber;
                uint16_t left = 0;
                PlayMatchTurn(&left);
                ASSERT_NE(left, 0) << "slot " << slot << " ran out of its budget in turn " << turn;
                const std::string bad = CheckMatchState();
                ASSERT_EQ(bad, "") << "after the turn of slot " << slot << " in turn " << turn;
            }
            EXPECT_TRUE(MatchDecided()) << "no result after " << played << " computer turns";
        }
}
