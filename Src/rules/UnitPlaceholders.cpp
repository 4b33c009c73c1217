// Bodies of the stand-ins declared in UnitPlaceholders.h; each goes when its own module
// is built. Each is weak, so the real module's definition takes its place as soon as
// it is linked.
#include "rules/UnitPlaceholders.h"

#include "data/Equip.h"
#include "rules/GameState.h"
#include "rules/Rating.h"

#define PLACEHOLDER __attribute__((weak))

// No network session exists yet, so there is nobody to tell.
PLACEHOLDER void MessageChangeMount(const UnitRecord*, int, int) {}

PLACEHOLDER uint16_t ComputeUnitWorth(const UnitRecord* unit)
{
    if (!unit) return 0;
    const EquipRecord* own = GetEquip(unit->equipIds[0]);
    if (!own) return 0;
    int m = unit->maxStrength;
    int s = GetMaxStrength(unit);
    int f;
    if (m < s)
        f = m * 10 / s;
    else
        f = UnitLeaderHasAbility(unit, POWER_CHEAP_UPGRADE) ? 10 : (m - s) * 2 + 10;
    int worth = ApplyGradePrice(GetUnitGrade(unit), f * own->value);
    for (uint8_t a : unit->attachments)
        if (a) worth += unit->side == 1 ? 30 : 50;
    return uint16_t(worth);
}

PLACEHOLDER CreateArmyListEntry gCreateArmyListMap[MAX_PLAYERS][MAX_UNITS_PER_PLAYER];
static const bool sCreateArmyListCleared = [] {
    for (auto& player : gCreateArmyListMap)
        for (auto& e : player)
            e = {-1, -1};
    return true;
}();
