// Bodies of the stand-ins declared in CombatPlaceholders.h and of the fire passes of
// rules/Firepass.h; each goes when its own module is built. Each is weak, so the real
// module's definition takes its place as soon as it is linked. None of them waits or
// animates: the rules run at full speed until the screens exist.
#include "rules/CombatPlaceholders.h"

#include "data/Equip.h"
#include "engine/Shape.h"
#include "rules/Firepass.h"
#include "rules/GameState.h"
#include "rules/Unit.h"

#define PLACEHOLDER __attribute__((weak))

PLACEHOLDER UnitRecord* gAirMissionCargo = nullptr;
PLACEHOLDER uint8_t gCampaignGame = 0;
PLACEHOLDER ShapeSet gShapesFlags1;

PLACEHOLDER void WaitSeconds(int, uint8_t) {}

PLACEHOLDER bool ScrollToShowPair(int, int)
{
    return false;
}
PLACEHOLDER void RotateUnitToTarget(UnitRecord*, const UnitRecord*) {}
PLACEHOLDER void AnimateFiring(int) {}
PLACEHOLDER void ShowCombatPrediction(const UnitRecord*, int, int) {}

// Strength lost by a mission bomber counts against its owner's mission type.
PLACEHOLDER void CountAirMissionHit(UnitRecord* unit, int points)
{
    if (!unit || points <= 0 || unit->player >= MAX_PLAYERS) return;
    const EquipRecord* e = UnitEquip(unit);
    if (!e || e->equipClass != CLASS_TAC_BOMBER || unit->airMission >= AIR_MISSION_TYPES) return;
    uint16_t& kills = gPlayerTable[unit->player].missionKills[unit->airMission];
    kills = uint16_t(kills + points);
}

PLACEHOLDER void StoreAirMissionExperience(UnitRecord* unit)
{
    if (!unit || unit->player >= MAX_PLAYERS) return;
    const EquipRecord* e = UnitEquip(unit);
    if (!e || e->equipClass != CLASS_TAC_BOMBER || unit->airMission >= AIR_MISSION_TYPES) return;
    const uint16_t kept = uint16_t(unit->experience - 5 * (10 - unit->strength));
    gPlayerTable[unit->player].missionExperience[unit->airMission] = int16_t(kept) > 0 ? kept : 0;
}

PLACEHOLDER void UpdateDossier(const UnitRecord*, const UnitRecord*) {}
PLACEHOLDER void RecordCampaignLevelReached(int, int) {}

PLACEHOLDER uint8_t CheckVictory()
{
    return 255;
}
PLACEHOLDER uint8_t EndScenarioForSide(int)
{
    return 1;
}

// No network session exists yet, so there is nobody to tell.
PLACEHOLDER void MessageAttackUnit(const UnitRecord*, const UnitRecord*, int, uint8_t, uint8_t) {}

// --- Fire passes: until they exist no third unit fires, nothing retreats or advances.
PLACEHOLDER uint8_t FireAirCover(int, int, uint8_t, uint8_t)
{
    return 0;
}
PLACEHOLDER uint8_t FireAirDefense(int, int, uint8_t)
{
    return 0;
}
PLACEHOLDER uint8_t FireDefensiveArtillery(int, int, uint8_t, uint8_t, uint8_t)
{
    return 0;
}
PLACEHOLDER uint8_t FireSupportingUnit(int, int, uint8_t, uint8_t, uint8_t)
{
    return 0;
}
PLACEHOLDER uint8_t FireCounterBattery(int, int, uint8_t, uint8_t)
{
    return 0;
}
PLACEHOLDER uint8_t RetreatAfterCombat(int, int, uint8_t, uint8_t, uint8_t)
{
    return RETREAT_NONE;
}
PLACEHOLDER void AdvanceIntoHex(int, int, uint8_t) {}
PLACEHOLDER uint8_t IsLineOfFireClear(int, int, int, int, int)
{
    return 1;
}
