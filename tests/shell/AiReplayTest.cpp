// Covers Src/ai (the whole opponent) with Src/rules/Random.cpp.
// Determinism: a game of the computer against the computer is recorded turn by turn
// (the state of the game's dice generator at the start of each turn, and the state
// after it) and replayed from the start with those dice. Before each turn of the replay
// everything the computer keeps outside the game state (its planning tables) is filled
// with rubbish, so that a turn which read leftovers of an earlier turn, or anything but
// the game state and the recorded dice, shows as a difference. After every turn the two states must
// be equal byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/AiMatch.h"
#include "ai/Ai.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/Unitmove.h"
#include "support/MachineState.h"

namespace {

// What the computer plans afresh at every turn: whatever it holds between turns must
// not change the next one.
void ScramblePlanning(uint8_t fill)
{
    std::memset(static_cast<void*>(gAiObjectives), fill, sizeof gAiObjectives);
    for (AiObjective& o : gAiObjectives) {
        for (UnitRecord*& u : o.units)
            u = nullptr;
        o.weights = nullptr;
    }
    gAiObjectiveCount = fill % AI_MAX_OBJECTIVES;
    std::memset(gAiThreatMap, fill, sizeof gAiThreatMap);
    std::memset(static_cast<void*>(gAiTargetHexes), fill, sizeof gAiTargetHexes);
    gAiTargetCount = fill % AI_MAX_TARGETS;
    std::memset(gAiNearestTarget, fill, sizeof gAiNearestTarget);
    std::memset(gAiFreeClassCounts, fill, sizeof gAiFreeClassCounts);
    gAiActionBudget = uint16_t(fill);
}

struct Turn {
    uint32_t dice;      // the generator at the turn's start
    MachineState after; // the state when the turn has been passed on
};

} // namespace

TEST(AiReplay, AReplayedComputerGameIsTheSameAfterEveryTurn)
{
    ASSERT_TRUE(LoadMatchData());
    int count = 0;
    const char* const* scenarios = MatchScenarios(&count);
    for (int s = 0; s < count; ++s) {
        SCOPED_TRACE(scenarios[s]);
        std::string why;
        ASSERT_TRUE(
            StartMatch(scenarios[s], 4242u + uint32_t(s), MATCH_COMPUTER, MATCH_COMPUTER, &why))
            << why;
        const MachineState start = CaptureMachine();
        const uint32_t startDice = gRandomState;
        std::vector<Turn> turns;
        // Six turns of each side, or to the end.
        for (int i = 0; i < 12 && !MatchDecided(); ++i) {
            const uint32_t dice = gRandomState;
            PlayMatchTurn();
            turns.push_back({dice, CaptureMachine()});
        }
        ASSERT_FALSE(turns.empty());

        // The replay starts as the game did: the scenario loaded afresh, which also lays
        // out again what this machine keeps beside the shared state (the map objects).
        ASSERT_TRUE(
            StartMatch(scenarios[s], 4242u + uint32_t(s), MATCH_COMPUTER, MATCH_COMPUTER, &why))
            << why;
        ASSERT_EQ(FirstDifference(start, CaptureMachine()), -1) << "the start differs";
        ASSERT_EQ(gRandomState, startDice);
        for (size_t i = 0; i < turns.size(); ++i) {
            ScramblePlanning(uint8_t(0x5A + 17 * i));
            gRandomState = turns[i].dice;
            PlayMatchTurn();
            const long at = FirstDifference(turns[i].after, CaptureMachine());
            ASSERT_EQ(at, -1) << "turn " << i << " differs first in " << GameStateMemberAt(at);
        }
    }
}
