// Bodies of the stand-ins declared in CombatPlaceholders.h; each goes when its own
// module is built. Each is weak, so the real
// module's definition takes its place as soon as it is linked. None of them waits or
// animates: the rules run at full speed until the screens exist.
#include "rules/CombatPlaceholders.h"

#include "data/Equip.h"
#include "engine/Shape.h"
#include "rules/GameState.h"
#include "rules/Unit.h"

#define PLACEHOLDER __attribute__((weak))

PLACEHOLDER ShapeSet gShapesFlags1;

