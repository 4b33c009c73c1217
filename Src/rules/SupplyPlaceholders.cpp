// Stand-ins for what supply, resupply and reinforcement call in modules that are not
// built yet. Each is weak, so the real module's definition takes its place as soon as
// it is linked.
#include "rules/SupplyPlaceholders.h"

#include "rules/GameState.h"

#define PLACEHOLDER __attribute__((weak))

// No network session exists yet, so there is nobody to tell.
PLACEHOLDER void MessageReplacements(const UnitRecord*, int, int) {}

PLACEHOLDER int16_t gEquipList[MAX_EQUIPMENT];
PLACEHOLDER int16_t gEquipListCount = 0;

// Until the purchase rules exist: the equipment of exactly that country, without the
// side groups, most valuable first (the price of grade 0 grows with the value).
PLACEHOLDER void CollectPurchaseList(int equipClass, int country, int year, int month,
                                     int forComputer, int includeNoBuy)
{
    gEquipListCount = 0;
    for (int i = 0; i < MAX_EQUIPMENT; ++i) {
        const EquipRecord& e = gEquipment[i];
        if (forComputer ? (e.flags & EQUIP_NO_AI_BUY) : ((e.flags & EQUIP_NO_BUY) && !includeNoBuy))
            continue;
        if (e.equipClass != equipClass || e.country != country) continue;
        if (!(e.startYear < year || (e.startYear == year && e.startMonth <= month))) continue;
        int at = gEquipListCount;
        for (int k = 0; k < gEquipListCount; ++k)
            if (gEquipment[gEquipList[k]].value < e.value) {
                at = k;
                break;
            }
        for (int k = gEquipListCount; k > at; --k)
            gEquipList[k] = gEquipList[k - 1];
        gEquipList[at] = int16_t(i);
        ++gEquipListCount;
    }
}

PLACEHOLDER CampaignState gCampaignState;
