// Stand-ins for what the main map screen calls in modules not built yet. Each does what
// a local game needs now and is weak, so the real definition takes its place.
#include "shell/MainscrnPlaceholders.h"

#include "engine/Gui.h"

#define PLACEHOLDER __attribute__((weak))

// Without campaign progress the campaign ends with its scenario.
PLACEHOLDER uint8_t AdvanceCampaign(int16_t, int16_t)
{
    SetGameMode(MODE_START_MENU, 1);
    return 0;
}

PLACEHOLDER uint8_t gSessionLost = 0;
