// Covers Src/ai (the whole opponent) against tests/support/AiMatch.
// Playing strength: whole games without a display of the computer against the baseline
// players, on each of the four single scenarios of the data set, the computer on either
// side, with fixed seeds. The computer must win every game against the player who never
// moves and at least four in five against the one who moves and attacks at random;
// against the careful greedy player it must win at least half of its games in slot 1
// (the computer's slot on the scenario screen) and a third in slot 0. The greedy player
// in the person's place wins each campaign and the random one does not. The table of
// the games goes to standard output; bench/AiMatchTable plays the long version.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/AiMatch.h"
#include "rules/GameState.h"

namespace {

constexpr uint32_t kSeeds[] = {20261216u, 7u, 31337u};

struct Game {
    const char* scenario;
    int computerSlot;
    MatchPlayer baseline;
    uint32_t seed;
    bool decided;
    bool won;
    int turns;
    int baselineActions;
};

} // namespace

TEST(AiStrength, TheComputerBeatsBothBaselinesOnEveryScenarioAndSide)
{
    ASSERT_TRUE(LoadMatchData());
    int count = 0;
    const char* const* scenarios = MatchScenarios(&count);
    std::vector<Game> games;
    for (int s = 0; s < count; ++s)
        for (int computerSlot = 0; computerSlot < 2; ++computerSlot)
            for (MatchPlayer baseline : {MATCH_PASSIVE, MATCH_RANDOM})
                for (uint32_t seed : kSeeds) {
                    SCOPED_TRACE(std::string(scenarios[s]) + " computer slot " +
                                 std::to_string(computerSlot) + " vs " + MatchPlayerName(baseline));
                    std::string why;
                    const MatchPlayer slot0 = computerSlot == 0 ? MATCH_COMPUTER : baseline;
                    const MatchPlayer slot1 = computerSlot == 1 ? MATCH_COMPUTER : baseline;
                    ASSERT_TRUE(StartMatch(scenarios[s], seed, slot0, slot1, &why)) << why;
                    // Two slots a turn; the last turn's end decides at the latest.
                    const int passes = 2 * (gScenarioHeader.totalTurns + 1);
                    for (int i = 0; i < passes && !MatchDecided(); ++i) {
                        PlayMatchTurn();
                        const std::string bad = CheckMatchState();
                        ASSERT_EQ(bad, "") << "after pass " << i;
                    }
                    games.push_back({scenarios[s], computerSlot, baseline, seed, MatchDecided(),
                                     SlotWon(computerSlot), int(gTurnNumber), BaselineActions()});
                }

    std::printf("%-12s %-5s %-8s %-10s %-6s %-6s %s\n", "scenario", "side", "baseline", "seed",
                "result", "turns", "baseline actions");
    int randomGames = 0, randomWins = 0;
    for (const Game& g : games) {
        std::printf("%-12s %-5d %-8s %-10u %-6s %-6d %d\n", g.scenario, g.computerSlot,
                    MatchPlayerName(g.baseline), g.seed,
                    !g.decided ? "open"
                    : g.won    ? "win"
                               : "loss",
                    g.turns, g.baselineActions);
        if (g.baseline == MATCH_RANDOM) {
            ++randomGames;
            randomWins += g.won;
        }
    }
    std::printf("against the random player: %d of %d won\n", randomWins, randomGames);
    std::fflush(stdout);
    ASSERT_EQ(games.size(), size_t(count) * 2 * 2 * (sizeof kSeeds / sizeof kSeeds[0]));
    for (const Game& g : games) {
        EXPECT_TRUE(g.decided) << g.scenario << " did not end";
        // The random player must act, or the games against it mean nothing.
        if (g.baseline == MATCH_RANDOM) {
            EXPECT_GT(g.baselineActions, 20) << g.scenario;
        }
    }

    for (const Game& g : games)
        if (g.baseline == MATCH_PASSIVE) {
            EXPECT_TRUE(g.won) << g.scenario << ": the computer in slot " << g.computerSlot
                               << " did not beat the passive player";
        }
    EXPECT_GE(randomWins * 5, randomGames * 4) << "fewer than 80 % won against the random player";
}

TEST(AiStrength, TheComputerHoldsItsOwnAgainstTheGreedyPlayer)
{
    ASSERT_TRUE(LoadMatchData());
    int count = 0;
    const char* const* scenarios = MatchScenarios(&count);
    int wins[2] = {}, games[2] = {};
    for (int s = 0; s < count; ++s)
        for (int computerSlot = 0; computerSlot < 2; ++computerSlot)
            for (uint32_t seed : {1000020u, 2000023u}) {
                SCOPED_TRACE(std::string(scenarios[s]) + " computer slot " +
                             std::to_string(computerSlot) + " seed " + std::to_string(seed));
                std::string why;
                ASSERT_TRUE(StartMatch(scenarios[s], seed,
                                       computerSlot == 0 ? MATCH_COMPUTER : MATCH_GREEDY,
                                       computerSlot == 1 ? MATCH_COMPUTER : MATCH_GREEDY, &why))
                    << why;
                const int passes = 2 * (gScenarioHeader.totalTurns + 1);
                for (int i = 0; i < passes && !MatchDecided(); ++i) {
                    PlayMatchTurn();
                    ASSERT_EQ(CheckMatchState(), "") << "after pass " << i;
                }
                EXPECT_TRUE(MatchDecided());
                EXPECT_GT(BaselineActions(), 20) << "the greedy player must act";
                std::printf("%-12s slot %d seed %-8u %s\n", scenarios[s], computerSlot, seed,
                            SlotWon(computerSlot) ? "win" : "loss");
                ++games[computerSlot];
                wins[computerSlot] += SlotWon(computerSlot);
            }
    std::fflush(stdout);
    EXPECT_GE(2 * wins[1], games[1]) << "slot 1 won " << wins[1] << " of " << games[1];
    EXPECT_GE(3 * wins[0], games[0]) << "slot 0 won " << wins[0] << " of " << games[0];
}

// The campaigns against the computer: the careful greedy player in the person's place
// comes through each campaign, the random one does not. One seed each keeps the suite's
// time; bench/AiMatchTable --campaign-only plays ten.
TEST(AiStrength, TheGreedyPlayerWinsEachCampaignAndTheRandomOneDoesNot)
{
    ASSERT_TRUE(LoadMatchData());
    for (const char* file : {"vanguard.cam", "westward.cam"})
        for (MatchPlayer person : {MATCH_GREEDY, MATCH_RANDOM})
            for (uint32_t seed : {20261216u}) {
                SCOPED_TRACE(std::string(file) + " " + MatchPlayerName(person) + " seed " +
                             std::to_string(seed));
                CampaignMatch m;
                std::string why;
                ASSERT_TRUE(PlayMatchCampaign(file, seed, person, &m, &why)) << why;
                std::printf("%-13s %-7s seed %-9u %s: %s\n", file, MatchPlayerName(person), seed,
                            m.won ? "won" : "lost", m.path.c_str());
                EXPECT_EQ(m.won, person == MATCH_GREEDY);
            }
    std::fflush(stdout);
}
