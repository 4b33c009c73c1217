// The shared game state every machine of a network game holds alike.
#include "rules/GameState.h"

GameState gGameState{};

uint8_t gNetworkGame = 0;
uint8_t gAirLayer = 0;
uint8_t gMyPlayerSlot = NO_SLOT;
int16_t gTimeLimit = 0;
