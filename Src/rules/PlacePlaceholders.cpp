// Bodies of the stand-ins declared in PlacePlaceholders.h; each goes when its own
// module is built. Each is weak, so the real module's definition takes its place as
// soon as it is linked.
#include "rules/PlacePlaceholders.h"

#include "data/Equip.h"
#include "data/Scenario.h"
#include "rules/GameState.h"
#include "rules/Place.h"
#include "rules/UnitPlaceholders.h"

#define PLACEHOLDER __attribute__((weak))

PLACEHOLDER int32_t gMouseX = 0;
PLACEHOLDER int32_t gMouseY = 0;
PLACEHOLDER uint8_t gAnimationBusy = 0;

