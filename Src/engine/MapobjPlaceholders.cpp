// Bodies of the stand-ins declared in MapobjPlaceholders.h; each goes when its own
// module is built.
#include "engine/MapobjPlaceholders.h"

#define PLACEHOLDER __attribute__((weak))

// No network session exists yet, so there is nobody to tell.
PLACEHOLDER void MessageMoveUnit(int, int, int, int) {}
