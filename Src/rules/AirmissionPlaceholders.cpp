// Bodies of the stand-ins declared in AirmissionPlaceholders.h; each goes when its own
// module is built. Weak, so the real definition takes its place once linked.
#include "rules/AirmissionPlaceholders.h"

#define PLACEHOLDER __attribute__((weak))

// No network session exists yet, so there is nobody to tell.
PLACEHOLDER void MessageAirMission(int, int, int, int, int) {}
