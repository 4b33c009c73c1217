// Stand-ins for what the map view reads of screens not built yet. Each is weak, so
// the real definition takes its place once linked.
#include "engine/Mapview.h"

#define PLACEHOLDER __attribute__((weak))

PLACEHOLDER int16_t gHexEditLayer = 0;
