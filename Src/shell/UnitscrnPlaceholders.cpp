// Bodies of the stand-ins declared in UnitscrnPlaceholders.h; each goes when its own
// module is built. Weak, so the real definition takes its place once linked.
#include "shell/UnitscrnPlaceholders.h"

#define PLACEHOLDER __attribute__((weak))

PLACEHOLDER int16_t gCampaignFromYear = 0;
PLACEHOLDER int16_t gCampaignFromMonth = 0;
PLACEHOLDER int16_t gCampaignToYear = 0;
PLACEHOLDER int16_t gCampaignToMonth = 0;

// The step hands the next scenario over to play; with no campaign built there is none.
PLACEHOLDER void ShowNewEquipment(uint8_t, int16_t, int16_t, int16_t, int16_t) {}
