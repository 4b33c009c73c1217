// Bodies of the stand-ins declared in PhasePlaceholders.h that no other module defines
// yet; each is weak and goes when its own module is built.
#include "rules/PhasePlaceholders.h"

#include "data/Scenario.h"
#include "data/Victory.h"
#include "engine/Gui.h"
#include "rules/GameState.h"

#define PLACEHOLDER __attribute__((weak))

PLACEHOLDER int16_t gTimeLimit = 0;

// No network session exists yet, so there is nobody to tell.
PLACEHOLDER void MessageEndTurn() {}
PLACEHOLDER void MessageSetUnitActive(int, int, bool) {}

