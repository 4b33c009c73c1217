// Stand-ins for what the leaders read from modules that are not built yet. Each is
// weak, so the real module's definition takes its place as soon as it is linked.
#include "rules/LeaderPlaceholders.h"

#define PLACEHOLDER __attribute__((weak))

PLACEHOLDER uint8_t gInEditor = 0;
PLACEHOLDER uint8_t gCampaignGame = 0;
