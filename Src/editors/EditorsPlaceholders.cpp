// Stand-ins for the scenario editor's screens (see the header). Each does what a game
// needs at this stage and is weak, so the real module's definition takes its place.
#include "editors/EditorsPlaceholders.h"

#include "engine/Mapview.h"

#define PLACEHOLDER __attribute__((weak))

// Only the map is checked until the scenario validation is built.
PLACEHOLDER int16_t ValidateScenario()
{
    return gMapPictureIndex == -1 ? 369 : 0;
}
