// What the unit information screen calls in modules that are not built yet, by the
// names those modules will give them. The bodies in UnitscrnPlaceholders.cpp are weak,
// so each module's own definition replaces its stand-in as soon as it is linked.
#pragma once
#include <cstdint>

struct UnitRecord;

// --- Campaign and the new-equipment step ----------------------------------------------
extern int16_t gCampaignFromYear, gCampaignFromMonth, gCampaignToYear, gCampaignToMonth;
void ShowNewEquipment(uint8_t country, int16_t fromYear, int16_t fromMonth, int16_t toYear,
                      int16_t toMonth);
