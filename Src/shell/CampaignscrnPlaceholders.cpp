// Stand-ins for what the campaign selection screen calls in modules not built yet.
// Weak, so the real definition takes its place once linked.
#include "data/CampaignProgress.h"
#include "engine/Gui.h"
#include "rules/PhasePlaceholders.h"

#define PLACEHOLDER __attribute__((weak))

// Without the progression a begun campaign goes no further than handing slot 0 to the
// player and leaving the selection screen for the plain map backdrop.
PLACEHOLDER void StartCampaign()
{
    gMyPlayerSlot = 0;
    SetGameMode(MODE_MAP_BACKDROP, 1);
}
