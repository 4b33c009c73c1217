#include "rules/GameState.h"

GameState gGameState{};
