// Stand-ins for the parts of the computer opponent that the attack and movement passes
// call and that are built alongside them: the turn's action budget and the planning
// tables and ratings. Each is weak, so the real module's definition takes its place as
// soon as it is linked. The ratings do the little the passes need to run on a local
// game; the tables start empty.
#include <cstdint>

#include "ai/Ai.h"
#include "data/Equip.h"
#include "data/Scenario.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"

#define PLACEHOLDER __attribute__((weak))

PLACEHOLDER uint16_t gAiActionBudget = 0;

// The budget never wraps: with nothing left it stays at 0.
PLACEHOLDER void SpendAiAction()
{
    if (gAiActionBudget != 0) --gAiActionBudget;
}

PLACEHOLDER AiObjective gAiObjectives[AI_MAX_OBJECTIVES] = {};
PLACEHOLDER uint8_t gAiObjectiveCount = 0;
PLACEHOLDER AiThreatHex gAiEnemyThreatHexes[AI_THREAT_HEXES] = {};
PLACEHOLDER uint8_t gAiEnemyThreatCount = 0;

PLACEHOLDER uint8_t RateObjectiveHex(int x, int y, int player, int own)
{
    if (!IsValidPlayer(player)) return 0;
    const uint32_t h = GetHexState(x, y);
    const int side = (h & HEX_OWNER_MASK) ? ((h & HEX_SIDE) ? 1 : 0) : 2;
    const int mine = gPlayerTable[player].side;
    if (own ? side != mine : side == mine) return 0;
    if (h & (HEX_VICTORY | HEX_AI_KEY)) return 3;
    if (!(h & HEX_OWNER_MASK)) return 0;
    if ((h & HEX_SUPPLY) && !(h & HEX_CAPTURED)) return 2;
    return 1;
}

static int StandInClass(const UnitRecord* u)
{
    const EquipRecord* e = GetEquip(u->equipIds[0]);
    const int c = e ? e->equipClass : 0;
    return c >= 0 && c < AI_CLASS_COUNT ? c : 0;
}

PLACEHOLDER uint8_t RateObjectiveGarrison(const AiObjective* o, uint8_t* occupantIndex,
                                          uint8_t* bestIndex, uint8_t* occupantWeight,
                                          uint8_t* bestWeight)
{
    uint8_t oi = 5, bi = 5, ow = 0, bw = 0;
    if (o && o->unitsNeeded != 0 && o->weights) {
        const int n = o->unitsAssigned < AI_OBJECTIVE_UNITS ? o->unitsAssigned : AI_OBJECTIVE_UNITS;
        for (int i = 0; i < n; ++i) {
            const UnitRecord* u = o->units[i];
            if (!u || u->status != UNIT_STATUS_ON_MAP) continue;
            const bool ready =
                !(u->flags & (UNIT_FLAG_DONE | UNIT_FLAG_MOVED)) && (u->flags & UNIT_FLAG_MAY_ACT);
            const EquipRecord* e = UnitEquip(u);
            if (!ready && !(e && e->move != 0)) continue;
            const uint8_t w = o->weights[StandInClass(u)];
            if (u->x == o->x && u->y == o->y) {
                oi = uint8_t(i);
                ow = w;
            } else if (bi == 5 || w > bw) {
                bi = uint8_t(i);
                bw = w;
            }
        }
    }
    if (occupantIndex) *occupantIndex = oi;
    if (bestIndex) *bestIndex = bi;
    if (occupantWeight) *occupantWeight = ow;
    if (bestWeight) *bestWeight = bw;
    return uint8_t(o && o->unitsNeeded != 0 && o->weights && (ow < 3 || ow < bw));
}

PLACEHOLDER uint8_t PickObjectiveMover(UnitRecord* const* units, const uint8_t* weights, int count,
                                       const UnitRecord* occupant, int x, int y)
{
    uint8_t best = 255;
    int bestWeight = 0;
    if (!units || !weights) return best;
    for (int i = 0; i < count && i < 255; ++i) {
        UnitRecord* u = units[i];
        if (!u || u->status != UNIT_STATUS_ON_MAP) continue;
        const int w = weights[StandInClass(u)];
        if (w <= bestWeight) continue;
        FillMoveMaps(u, occupant ? occupant->player : 255, occupant ? occupant->unitIx : 255);
        if (GetHexMoveValue(x, y) != 255) {
            best = uint8_t(i);
            bestWeight = w;
        }
    }
    return best;
}
