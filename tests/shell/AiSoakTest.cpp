// Covers Src/ai (the whole opponent) on every scenario of the data set.
// Soak: the computer against the computer on every scenario of the data set (the single
// scenarios and the campaign's) with a fixed set of seeds. No turn may run away (each
// ends with actions left in its budget) and the game state must be sound after every
// turn; each game's winner and last turn go to standard output. VARNHOLT_AI_SOAK_SEEDS
// asks for more seeds (bench/ai_soak.sh runs a hundred a scenario).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "rules/Victory.h"
#include "support/AiMatch.h"
#include "ai/Ai.h"
#include "rules/GameState.h"
#include "shell/Winner.h"

namespace {

int SeedCount()
{
    const char* env = std::getenv("VARNHOLT_AI_SOAK_SEEDS");
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 3;
}

// One game to its end: the state check after every turn, no turn out of its budget.
struct SoakGame {
    bool decided = false;
    bool slot1Won = false;
    int turn = 0;
    int result = RESULT_NONE; // as the campaign books it for slot 0: 0 brilliant .. 3 loss
    int held = 0, needed = 0; // the hexes slot 0's side must take, and how many it holds
};

// With campaign rules the victory counts only slot 0's side, by the scenario's
// thresholds and turn limits, as in the campaign.
SoakGame PlayToTheEnd(const char* scenario, uint32_t seed, MatchPlayer slot0, MatchPlayer slot1,
                      bool campaignRules = false)
{
    SoakGame g;
    std::string why;
    EXPECT_TRUE(StartMatch(scenario, seed, slot0, slot1, &why)) << why;
    if (!why.empty()) return g;
    gCampaignGame = campaignRules ? 1 : 0;
    const int passes = 2 * (gScenarioHeader.totalTurns + 1);
    int played = 0;
    for (; played < passes && !MatchDecided(); ++played) {
        const int slot = gCurrentPlayer, turn = gTurnNumber;
        uint16_t left = 0;
        PlayMatchTurn(&left);
        if (gPlayerTable[slot].computer) {
            EXPECT_NE(left, 0) << "slot " << slot << " ran out of its budget in turn " << turn;
        }
        const std::string bad = CheckMatchState();
        EXPECT_EQ(bad, "") << "after the turn of slot " << slot << " in turn " << turn;
        if (!bad.empty()) return g;
    }
    EXPECT_TRUE(MatchDecided()) << "no result after " << played << " turns";
    g.decided = MatchDecided();
    g.slot1Won = SlotWon(1);
    g.turn = gTurnNumber;
    const int side = gPlayerTable[0].side;
    g.result = gWinningSide == side ? int(gScenarioResult) : int(RESULT_LOSS);
    g.held = int8_t(CountVictoryHexes(side));
    g.needed = gVictoryHexCount[side];
    gCampaignGame = 0;
    return g;
}

} // namespace

TEST(AiSoak, ComputerAgainstComputerKeepsASoundStateOnEveryScenario)
{
    ASSERT_TRUE(LoadMatchData());
    int singles = 0, campaign = 0;
    const char* const* single = MatchScenarios(&singles);
    const char* const* camp = CampaignMatchScenarios(&campaign);
    std::vector<const char*> scenarios(single, single + singles);
    scenarios.insert(scenarios.end(), camp, camp + campaign);
    const int seeds = SeedCount();
    std::printf("%-14s %-6s %-8s %-4s %s\n", "scenario", "seed", "winner", "turn", "slot 0 holds");
    for (size_t s = 0; s < scenarios.size(); ++s)
        for (int k = 0; k < seeds; ++k) {
            const uint32_t seed = 7919u * uint32_t(k + 1) + uint32_t(s);
            SCOPED_TRACE(std::string(scenarios[s]) + " seed " + std::to_string(seed));
            const SoakGame g = PlayToTheEnd(scenarios[s], seed, MATCH_COMPUTER, MATCH_COMPUTER);
            if (HasFailure()) return;
            std::printf("%-14s %-6u slot %-3d %-4d %d/%d\n", scenarios[s], seed, g.slot1Won ? 1 : 0,
                        g.turn, g.held, g.needed);
        }
    std::fflush(stdout);
}

// The campaign's battles played alone, with the computer in slot 1 against a person who
// only ends his turns: no battle may be won that way. The clock of a single scenario
// gives the game to slot 0, so the computer must take what it may take back even where
// it mostly defends.
TEST(AiSoak, NoCampaignBattleIsWonAloneByEndingTurns)
{
    ASSERT_TRUE(LoadMatchData());
    int count = 0;
    const char* const* scenarios = CampaignMatchScenarios(&count);
    std::printf("%-14s %-6s %-8s %-4s %s\n", "scenario", "seed", "winner", "turn", "slot 0 holds");
    for (int s = 0; s < count; ++s)
        for (uint32_t seed : {11u, 2027u, 90001u}) {
            SCOPED_TRACE(std::string(scenarios[s]) + " seed " + std::to_string(seed));
            const SoakGame g = PlayToTheEnd(scenarios[s], seed, MATCH_PASSIVE, MATCH_COMPUTER);
            if (HasFailure()) return;
            std::printf("%-14s %-6u slot %-3d %-4d %d/%d\n", scenarios[s], seed, g.slot1Won ? 1 : 0,
                        g.turn, g.held, g.needed);
            EXPECT_TRUE(g.slot1Won) << "won by ending turns";
        }
    std::fflush(stdout);
}

// The campaign's battles as the campaign decides them, the computer on both sides: each
// ends, and the table gives the result slot 0 would book (brilliant victory, victory,
// minor victory or loss) and the turn.
TEST(AiSoak, TheCampaignsScenariosEndUnderTheCampaignsRules)
{
    ASSERT_TRUE(LoadMatchData());
    static constexpr const char* kResults[] = {"brilliant", "victory", "minor", "loss"};
    int count = 0;
    const char* const* scenarios = CampaignMatchScenarios(&count);
    std::printf("%-14s %-6s %-10s %-4s %s\n", "scenario", "seed", "result", "turn", "slot 0 holds");
    for (int s = 0; s < count; ++s)
        for (uint32_t seed : {5u, 404u, 77777u}) {
            SCOPED_TRACE(std::string(scenarios[s]) + " seed " + std::to_string(seed));
            const SoakGame g =
                PlayToTheEnd(scenarios[s], seed, MATCH_COMPUTER, MATCH_COMPUTER, true);
            if (HasFailure()) return;
            ASSERT_LE(g.result, RESULT_LOSS);
            std::printf("%-14s %-6u %-10s %-4d %d/%d\n", scenarios[s], seed, kResults[g.result],
                        g.turn, g.held, g.needed);
        }
    std::fflush(stdout);
}
