// Stand-ins for what the main map screen calls in modules not built yet. Each does what
// a local game needs now and is weak, so the real definition takes its place.
#include "shell/MainscrnPlaceholders.h"

#include "engine/Gui.h"

#define PLACEHOLDER __attribute__((weak))

PLACEHOLDER uint8_t gSessionLost = 0;
