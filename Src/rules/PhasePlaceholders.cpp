// Bodies of the stand-ins declared in PhasePlaceholders.h that no other module defines
// yet; each is weak and goes when its own module is built.
#include "rules/PhasePlaceholders.h"

#include "data/Scenario.h"
#include "data/Victory.h"
#include "engine/Gui.h"
#include "rules/GameState.h"

#define PLACEHOLDER __attribute__((weak))

PLACEHOLDER int16_t gTimeLimit = 0;

// No network session exists yet, so there is nobody to tell.
PLACEHOLDER void MessageEndTurn() {}
PLACEHOLDER void MessageSetUnitActive(int, int, bool) {}

// The campaign progress is not kept yet, so no trigger prestige has been earned.
PLACEHOLDER uint16_t GetCampaignTriggerPrestige()
{
    return 0;
}

// The two nation groups as the purchase rules hold them: China, then the United
// States. The group lists end in zeros that count, so country 0 falls in group 0.
PLACEHOLDER uint8_t GetNationSide(int country)
{
    if (country == 3 || country == 0) return 0;
    if (country == 1) return 1;
    return 2;
}
