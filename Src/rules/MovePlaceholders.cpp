// Bodies of the stand-ins declared in MovePlaceholders.h; each goes when its own
// module is built. Each is weak, so the real module's definition takes its place as
// soon as it is linked.
#include "rules/MovePlaceholders.h"

#include "data/Map.h"
#include "data/Scenario.h"
#include "rules/GameState.h"
#include "rules/Unit.h"
#include "rules/UnitPlaceholders.h"
#include "rules/Unitmove.h"

#define PLACEHOLDER __attribute__((weak))

PLACEHOLDER void DeselectUnit()
{
    gActiveUnit = -1;
    RebuildUnitMap();
}

