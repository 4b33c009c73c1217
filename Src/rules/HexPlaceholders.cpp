// Stand-ins for what the hex geometry and its overlays call in modules that are not
// built yet. Each is weak, so the real module's definition takes its place as soon as
// it is linked.
#include "rules/HexPlaceholders.h"

#include "engine/Draw.h"
#include "rules/Hex.h"

#define PLACEHOLDER __attribute__((weak))
