// Stand-ins for what supply, resupply and reinforcement call in modules that are not
// built yet. Each is weak, so the real module's definition takes its place as soon as
// it is linked.
#include "rules/SupplyPlaceholders.h"

#include "rules/GameState.h"

#define PLACEHOLDER __attribute__((weak))

// No network session exists yet, so there is nobody to tell.
PLACEHOLDER void MessageReplacements(const UnitRecord*, int, int) {}
