// Air points and air supremacy: the pools, spending, refunds and mission experience.
#include "rules/Airpower.h"

#include <algorithm>

#include "data/Equip.h"
#include "data/Scenario.h"
#include "rules/Airmission.h"
#include "rules/Events.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/Unit.h"

// Keeps each player's air-point budget and what its tac bombers learn. Points are rolled into the
// scenario pool, moved to airPointsSpent as missions are paid, and partly returned by the refund,
// which then clears that count and the losses charged against it. Combat feeds the charge through
// CountAirMissionHit, so a loss counted after the refund is billed at the next one. Experience is
// held per player and mission type, stored from one aircraft's record and loaded into one flying
// the same type. The last functions turn supremacy into rows for its screen.
const uint8_t gSupremacyMissionList[6] = {4, 5, 1, 6, 2, 3};
uint8_t gSupremacyMissionAvailable[8];
uint8_t gSupremacyScreenSide = 0;

namespace {

bool IsMissionType(int type)
{
    return type >= 0 && type < AIR_MISSION_TYPES;
}

int16_t ClampPoints(int32_t points)
{
    return int16_t(std::clamp<int32_t>(points, INT16_MIN, INT16_MAX));
}

// The owner's record of a tac bomber flying a mission; null for any other unit.
PlayerRecord* MissionOwner(const UnitRecord* unit)
{
    // The callers index the owner's per-type arrays with airMission unchecked, relying on this
    // range test.
    if (!unit || !IsValidPlayer(unit->player) || !IsMissionType(unit->airMission)) return nullptr;
    const EquipRecord* e = UnitEquip(unit);
    if (!e || e->equipClass != CLASS_TAC_BOMBER) return nullptr;
    return &gPlayerTable[unit->player];
}

} // namespace

void RollAirMissionPoints()
{
    for (int i = 0; i < MAX_PLAYERS; ++i) {
        ScenarioPlayer& p = gScenarioPlayers[i];
        if (!gPlayerTable[i].active) {
            p.airPoints = 0;
            continue;
        }
        p.airPoints =
            ClampPoints(int32_t(p.baseAirPoints) + ROLL_DICE(AIR_POINT_DICE, AIR_POINT_DIE_SIDES));
    }
}

void ResetAirMissionCounters()
{
    for (PlayerRecord& p : gPlayerTable) {
        p.airPointsSpent = 0;
        for (int type = 0; type < AIR_MISSION_TYPES; ++type)
            p.missionKills[type] = 0;
    }
}

int16_t GetAirMissionBasePoints(int player)
{
    if (!IsValidPlayer(player) || !gPlayerTable[player].active) return 0;
    return gScenarioPlayers[player].baseAirPoints;
}

uint16_t GetAirSupremacy(int side)
{
    // A stored share above 100 would give side 0 a negative one.
    const int share = std::min<int>(gAirSupremacy, 100);
    if (side == 1) return uint16_t(share);
    if (side == 0) return uint16_t(100 - share);
    return 0;
}

uint8_t AirMissionAllowed(int, int)
{
    return 1;
}

uint8_t GetSideNation(int side)
{
    for (int i = 0; i < MAX_PLAYERS; ++i) {
        if (!gPlayerTable[i].active || gPlayerTable[i].side != side) continue;
        for (uint8_t nation : gScenarioPlayers[i].nations)
            if (nation > 0 && nation < NO_SIDE_NATION) return nation;
        // The first active slot decides for its side: without a usable nation there, later slots
        // are not searched.
        return NO_SIDE_NATION;
    }
    return NO_SIDE_NATION;
}

void SpendAirMissionPoints(int player, int type)
{
    if (!IsValidPlayer(player) || !IsMissionType(type)) return;
    ScenarioPlayer& pool = gScenarioPlayers[player];
    // A mission takes no more than the pool holds: with 5 points left and a cost of 8, 5 are paid
    // and 5 recorded as spent. A negative pool pays nothing; the inner max also keeps the clamp's
    // bounds in order.
    const int cost = std::clamp<int>(gAirMissionCosts[type], 0, std::max<int>(pool.airPoints, 0));
    pool.airPoints = int16_t(pool.airPoints - cost);
    PlayerRecord& p = gPlayerTable[player];
    p.airPointsSpent = uint16_t(std::min<int>(p.airPointsSpent + cost, UINT16_MAX));
}

void RefundAirMissionPoints(int player)
{
    if (!IsValidPlayer(player)) return;
    PlayerRecord& p = gPlayerTable[player];
    int32_t refund = int32_t(p.airPointsSpent) * GetAirSupremacy(p.side) / 100;
    p.airPointsSpent = 0;
    for (int type = 0; type < AIR_MISSION_TYPES; ++type) {
        p.missionsPlanned[type] = 0;
        // Ten strength points lost cost one full mission, rounded down per type. With 40 spent at
        // 60 % supremacy the refund starts at 24; 3 points lost at cost 12 charge 36 / 10 = 3,
        // leaving 21.
        const int32_t charge = int32_t(p.missionKills[type]) * gAirMissionCosts[type] / 10;
        refund = charge < refund ? refund - charge : 0;
        p.missionKills[type] = 0;
    }
    ScenarioPlayer& pool = gScenarioPlayers[player];
    pool.airPoints = ClampPoints(int32_t(pool.airPoints) + refund);
}

// Despite the array's name, ApplyCombatLosses passes the strength this unit lost, so missionKills
// holds the owner's own losses.
void CountAirMissionHit(UnitRecord* unit, int points)
{
    if (points <= 0) return;
    PlayerRecord* owner = MissionOwner(unit);
    if (!owner) return;
    const int type = unit->airMission;
    owner->missionKills[type] =
        uint16_t(std::min<int>(owner->missionKills[type] + points, UINT16_MAX));
}

// Overwrites the type's stored value rather than adding to it: experience 120 at strength 7 stores
// 120 - 15 = 105.
void StoreAirMissionExperience(UnitRecord* unit)
{
    PlayerRecord* owner = MissionOwner(unit);
    if (!owner) return;
    // Each strength point lost costs five points of what the type has learnt; a
    // strength above 10 stores nothing.
    int value = 0;
    if (unit->strength <= 10) value = int(unit->experience) - 5 * (10 - unit->strength);
    owner->missionExperience[unit->airMission] = uint16_t(value > 0 ? value : 0);
}

void LoadAirMissionExperience(UnitRecord* unit)
{
    PlayerRecord* owner = MissionOwner(unit);
    if (!owner) return;
    // Loading adds one point, and the cap keeps the level at 6 or below: a stored 249 gives
    // experience 250, level 2.
    const int experience =
        std::min<int>(owner->missionExperience[unit->airMission] + 1, MAX_MISSION_EXPERIENCE);
    unit->experience = uint16_t(experience);
    unit->level = uint8_t(experience / 100);
}

void WithdrawUnitFromMap(UnitRecord* unit)
{
    if (!unit) return;
    unit->flags &= ~UNIT_FLAG_MISSION_AIRCRAFT;
    unit->status = UNIT_STATUS_WAITING;
    NotifyDisplay(&DisplayEvents::UnitWithdrawn, unit);
}

int16_t SupremacySliderY(int percent)
{
    const int row = percent / SUPREMACY_STEP;
    if (row > SUPREMACY_ROWS) return 406;
    // Rows are 12 pixels apart: 100 % gives 153, 50 % gives 273 and 0 % gives 393.
    return int16_t(153 + (SUPREMACY_ROWS - std::max(row, 0)) * 12);
}

int MaxAffordableSupremacyRow()
{
    const int side = gSupremacyScreenSide > 1 ? 0 : gSupremacyScreenSide;
    const int current = GetAirSupremacy(side) / SUPREMACY_STEP;
    const int stepCost = gScenarioHeader.airCost[side];
    // Steps are priced from the current row: at 40 % (row 8) with 100 prestige and a step cost of
    // 30, row 11 costs 90 and row 12 costs 120, so the result is 55.
    int best = current;
    for (int row = current + 1; row <= SUPREMACY_ROWS; ++row)
        if ((row - current) * stepCost <= gPrestige[0]) best = row;
    return best * SUPREMACY_STEP;
}
