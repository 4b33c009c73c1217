// The shared game state every machine of a network game holds alike.
#include "rules/GameState.h"

#include <cstring>

GameState gGameState{};

uint8_t gNetworkGame = 0;
uint8_t gAirLayer = 0;
uint8_t gMyPlayerSlot = NO_SLOT;
int16_t gTimeLimit = 0;

uint8_t gScenarioInPlay = 0;

namespace {

GameState gKeptState{};
bool gKeptValid = false;

// The state without what a look at the game changes: the recorded dice and the seed.
void WithoutDice(GameState& s)
{
    std::memset(s.diceTable, 0, sizeof s.diceTable);
    s.randomSeed = 0;
    s.diceIndex = 0;
}

} // namespace

void NoteScenarioStarted()
{
    gScenarioInPlay = 1;
    gKeptValid = false;
}

void NoteScenarioLeft()
{
    gScenarioInPlay = 0;
    gKeptValid = false;
}

void NoteGameStateKept()
{
    gKeptState = gGameState;
    WithoutDice(gKeptState);
    gKeptValid = true;
}

bool GameStateChangedSinceKept()
{
    if (!gKeptValid) return true;
    static GameState now;
    now = gGameState;
    WithoutDice(now);
    return std::memcmp(&now, &gKeptState, sizeof now) != 0;
}
