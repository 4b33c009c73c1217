// Bodies of the stand-ins declared in ForcesPlaceholders.h; each goes when its own
// module is built. Weak, so the real definition takes its place once linked.
#include "shell/ForcesPlaceholders.h"

#include "engine/Gui.h"

#define PLACEHOLDER __attribute__((weak))

PLACEHOLDER int16_t gShownHighScore = -1;

