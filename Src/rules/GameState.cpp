// The shared game state every machine of a network game holds alike.
#include "rules/GameState.h"

GameState gGameState{};
