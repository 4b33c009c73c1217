// Bodies of the stand-ins declared in UnitPlaceholders.h; each goes when its own module
// is built. Each is weak, so the real module's definition takes its place as soon as
// it is linked.
#include "rules/UnitPlaceholders.h"

#include "data/Equip.h"
#include "rules/GameState.h"
#include "rules/Rating.h"

#define PLACEHOLDER __attribute__((weak))


