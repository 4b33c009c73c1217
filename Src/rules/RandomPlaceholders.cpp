// Stand-ins for what the dice read from modules that are not built yet. Each is weak,
// so the real module's definition takes its place as soon as it is linked.
#include "rules/Random.h"

#define PLACEHOLDER __attribute__((weak))

// No network session exists yet: every game is played on this machine.
PLACEHOLDER uint8_t gNetworkGame = 0;
