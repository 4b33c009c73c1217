// The orders the computer opponent gives its units each turn, before any of them acts:
// refits first, then the garrisons of the objectives by class weight, reserves drawn
// from further away, and the free units sent to the target hexes class by class.
#include "ai/Ai.h"

#include "data/Equip.h"
#include "data/Scenario.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Rating.h"
#include "rules/Supply.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"
#include "rules/Victory.h"

//                                            0  inf tank rec  AT flak fort trk art  AD
const uint8_t gAiWeightsClose[AI_CLASS_COUNT] = {0, 5, 2, 2, 4, 0, 0, 0, 1, 1};
const uint8_t gAiWeightsOpen[AI_CLASS_COUNT] = {0, 2, 3, 1, 5, 0, 0, 0, 1, 1};
const uint8_t gAiWeightsFill[AI_CLASS_COUNT] = {0, 2, 1, 1, 3, 0, 0, 0, 1, 5};
uint16_t gAiFreeClassCounts[AI_CLASS_COUNT];

namespace {

// A unit that may take this many replacement points goes to refit.
constexpr int REFIT_REPLACEMENTS = 4;
// The box around an objective searched for its garrison.
constexpr int GARRISON_REACH = 3;
// An air defence unit that reaches this far fights as artillery.
constexpr int LONG_RANGE_AIR_DEFENSE = 4;
// A unit that weighs this much on an objective of at least the same value stays there.
constexpr int FIXED_GARRISON_WEIGHT = 5;
constexpr int MAX_CANDIDATES = 100;

bool OnMap(const UnitRecord& u)
{
    return u.status == UNIT_STATUS_ON_MAP;
}

bool IsAirUnit(const UnitRecord* u)
{
    return IsAirClass(CurrentEquipClass(u));
}

void SetOrder(UnitRecord* u, uint8_t order, int x, int y)
{
    u->aiOrder = order;
    u->aiTargetX = int16_t(x);
    u->aiTargetY = int16_t(y);
}

void AddToObjective(AiObjective* o, UnitRecord* u)
{
    if (o->unitsAssigned < AI_OBJECTIVE_UNITS) o->units[o->unitsAssigned++] = u;
}

// The weight table key of a garrison candidate: an air defence gun that reaches far is
// counted as artillery.
int GarrisonClass(const UnitRecord* u)
{
    const int own = GetBaseEquipType(u);
    const EquipRecord* e = GetEquip(u->equipIds[0]);
    if (own == CLASS_AIR_DEFENSE && e && e->range > LONG_RANGE_AIR_DEFENSE) return CLASS_ARTILLERY;
    return own;
}

// A candidate that already holds another objective worth at least as much, where its
// class weighs heavily, stays where it is.
bool HoldsOtherObjective(const AiObjective* objective, const UnitRecord* u)
{
    for (int i = 0; i < gAiObjectiveCount; ++i) {
        const AiObjective& other = gAiObjectives[i];
        if (&other == objective || other.x != u->x || other.y != u->y) continue;
        if (other.value >= objective->value &&
            AiClassWeight(other.weights, CurrentEquipClass(u)) >= FIXED_GARRISON_WEIGHT)
            return true;
    }
    return false;
}

} // namespace

uint8_t AiClassWeight(const uint8_t* weights, int equipClass)
{
    if (!weights || equipClass < 0 || equipClass >= AI_CLASS_COUNT) return 0;
    return weights[equipClass];
}

void ResetAiUnitOrders(int player)
{
    if (!IsValidPlayer(player)) return;
    for (UnitRecord& u : gUnits[player]) {
        if (u.status == UNIT_STATUS_FREE) continue;
        if (ComputeReplacements(&u) < REFIT_REPLACEMENTS) {
            u.aiOrder = AI_ORDER_NONE;
            continue;
        }
        u.aiOrder = AI_ORDER_REINFORCE;
        if (IsAirUnit(&u) && !FindAirfieldForUnit(&u, 0)) u.aiOrder = AI_ORDER_NONE;
    }
    // The units of allies played by a person carry no plan of their own: orders given
    // to them in an earlier computer turn (as garrison) are forgotten, so that they
    // count as garrison again in this one.
    if (!IsActiveSlot(player)) return;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (p == player || !IsActiveSlot(p) || gPlayerTable[p].computer ||
            gPlayerTable[p].side != gPlayerTable[player].side)
            continue;
        for (UnitRecord& u : gUnits[p])
            if (u.status != UNIT_STATUS_FREE) u.aiOrder = AI_ORDER_NONE;
    }
}

void MarkAiUnitsForRefit(int player)
{
    if (!gLimitedAmmo || !IsValidPlayer(player)) return;
    // Only the computer player's own units refit: no pass acts on an ally's orders.
    for (UnitRecord& u : gUnits[player]) {
        if (!OnMap(u)) continue;
        if (u.aiOrder != AI_ORDER_NONE && u.ammo != 0) continue;
        // A full load of the unit's own equipment, also while it rides its transport.
        UnitRecord own = u;
        SetUnitCurrentEquip(own, u.equipIds[0]);
        const int maxAmmo = GetMaxAmmo(&own);
        if (2 * maxAmmo != 0 && u.ammo < maxAmmo) u.aiOrder = AI_ORDER_RESUPPLY;
        if (u.aiOrder == AI_ORDER_RESUPPLY && ComputeReplacements(&u) != 0)
            u.aiOrder = AI_ORDER_REINFORCE;
        if (IsAirUnit(&u) && !FindAirfieldForUnit(&u, 0)) u.aiOrder = AI_ORDER_NONE;
    }
}

uint8_t FindAirfieldForUnit(UnitRecord* unit, int strict)
{
    if (!unit) return 0;
    int best = -1, bestScore = -1, bestDistance = 0;
    const int count = gAirfieldCount < MAX_AIRFIELDS ? gAirfieldCount : MAX_AIRFIELDS;
    for (int i = 0; i < count; ++i) {
        const AirfieldEntry& a = gAirfieldList[i];
        if (!IsHexOnMap(a.x, a.y)) continue;
        if (HexOwner(GetHexState(a.holderX, a.holderY)) != int(unit->player)) continue;
        const UnitMapCell& cell = gUnitMap[a.y][a.x];
        const bool airFree = cell.airPlayer >= MAX_PLAYERS;
        const bool groundFree = cell.groundPlayer >= MAX_PLAYERS;
        // Every owned airfield is found; how free it is only ranks it.
        const int score = !airFree ? 0 : (strict && !groundFree) ? 1 : 2;
        const int d = HexDistance(unit->x, unit->y, a.x, a.y);
        if (score > bestScore || (score == bestScore && d < bestDistance)) {
            best = i;
            bestScore = score;
            bestDistance = d;
        }
    }
    if (best < 0) return 0;
    unit->aiTargetX = gAirfieldList[best].x;
    unit->aiTargetY = gAirfieldList[best].y;
    return 1;
}

uint8_t SendAirTransportToAirfield(UnitRecord* unit)
{
    if (!unit || unit->aiOrder != AI_ORDER_NONE) return 0;
    if (CurrentEquipClass(unit) != CLASS_AIR_TRANSPORT) return 0;
    const EquipRecord* own = GetEquip(unit->equipIds[0]);
    if (own && own->transportType == TRANSPORT_AIRBORNE) return 0;
    if (!FindAirfieldForUnit(unit, 1)) return 0;
    unit->aiOrder = AI_ORDER_TARGET;
    return 1;
}

void AssignObjectiveUnits(int player)
{
    if (!IsActiveSlot(player)) return;
    const int side = gPlayerTable[player].side;
    for (int i = 0; i < gAiObjectiveCount; ++i)
        AssignUnitsToObjective(&gAiObjectives[i], side, 1);
    for (int i = 0; i < gAiObjectiveCount; ++i)
        AssignUnitsToObjective(&gAiObjectives[i], side, 0);
}

void AssignUnitsToObjective(AiObjective* objective, int side, int mode)
{
    if (!objective || objective->unitsAssigned >= objective->unitsNeeded ||
        objective->unitsAssigned >= AI_OBJECTIVE_UNITS)
        return;
    const uint8_t* weights = mode == 1 ? objective->weights : gAiWeightsFill;

    UnitRecord* candidates[MAX_CANDIDATES];
    uint8_t keys[MAX_CANDIDATES];
    int count = 0;
    const int x0 = objective->x - GARRISON_REACH < 1 ? 1 : objective->x - GARRISON_REACH;
    const int y0 = objective->y - GARRISON_REACH < 1 ? 1 : objective->y - GARRISON_REACH;
    const int x1 = objective->x + GARRISON_REACH < MapColumnCount() - 2
                       ? objective->x + GARRISON_REACH
                       : MapColumnCount() - 2;
    const int y1 = objective->y + GARRISON_REACH < MapRowCount() - 2 ? objective->y + GARRISON_REACH
                                                                     : MapRowCount() - 2;
    for (int x = x0; x <= x1 && count < MAX_CANDIDATES; ++x)
        for (int y = y0; y <= y1 && count < MAX_CANDIDATES; ++y) {
            const UnitMapCell& cell = gUnitMap[y][x];
            if (cell.groundPlayer >= MAX_PLAYERS || cell.groundUnit >= MAX_UNITS_PER_PLAYER)
                continue;
            UnitRecord* u = &gUnits[cell.groundPlayer][cell.groundUnit];
            if (!OnMap(*u) || GetPlayerSide(u->player) != side) continue;
            if (u->aiOrder != AI_ORDER_NONE || HoldsOtherObjective(objective, u)) continue;
            keys[count] = uint8_t(GarrisonClass(u));
            candidates[count++] = u;
        }

    while (objective->unitsAssigned < objective->unitsNeeded &&
           objective->unitsAssigned < AI_OBJECTIVE_UNITS) {
        int best = -1;
        uint8_t bestWeight = 0;
        for (int i = 0; i < count; ++i) {
            UnitRecord* u = candidates[i];
            if (u->aiOrder != AI_ORDER_NONE) continue;
            const uint8_t w = AiClassWeight(weights, keys[i]);
            const bool onHex = u->x == objective->x && u->y == objective->y;
            if (w > bestWeight || (mode == 1 && w == bestWeight && onHex)) {
                best = i;
                bestWeight = w;
            }
        }
        if (best < 0 || bestWeight == 0) return;
        SetOrder(candidates[best], AI_ORDER_OBJECTIVE, objective->x, objective->y);
        AddToObjective(objective, candidates[best]);
        if (mode == 1) return;
    }
}

void AssignReserveUnits(int player)
{
    if (!IsValidPlayer(player)) return;
    for (int i = 0; i < gAiObjectiveCount; ++i) {
        AiObjective& o = gAiObjectives[i];
        bool first = true;
        while (o.unitsAssigned < AI_OBJECTIVE_UNITS) {
            uint8_t occIx, bestIx, occW, bestW;
            const uint8_t improve = RateObjectiveGarrison(&o, &occIx, &bestIx, &occW, &bestW);
            const uint8_t* weights;
            int bar;
            if (o.unitsAssigned < o.unitsNeeded) {
                weights = first ? o.weights : gAiWeightsFill;
                bar = first ? 1 : 3;
            } else {
                if (!improve || bestW > 2) break;
                weights = o.weights;
                bar = 4;
            }
            first = false;

            UnitRecord* pick = nullptr;
            int pickDistance = 0;
            for (UnitRecord& u : gUnits[player]) {
                if (!OnMap(u) || u.aiOrder != AI_ORDER_NONE) continue;
                const int c = GetBaseEquipType(&u);
                const EquipRecord* own = GetEquip(u.equipIds[0]);
                if (c < CLASS_INFANTRY || c > CLASS_AIR_DEFENSE || !own || own->move == 0) continue;
                if (AiClassWeight(weights, c) < bar) continue;
                const int d = ApproxDistance(u.x, u.y, o.x, o.y);
                if (d > u.movePoints) continue;
                if (!pick || d < pickDistance) {
                    pick = &u;
                    pickDistance = d;
                }
            }
            if (!pick) break;
            SetOrder(pick, AI_ORDER_OBJECTIVE, o.x, o.y);
            AddToObjective(&o, pick);
        }
    }
}

uint8_t PickObjectiveMover(UnitRecord* const* units, const uint8_t* weights, int count,
                           const UnitRecord* occupant, int x, int y)
{
    if (!units) return 255;
    const int skipPlayer = occupant ? occupant->player : 255;
    const int skipUnit = occupant ? occupant->unitIx : 255;
    uint8_t best = 255;
    uint8_t bestWeight = 0;
    for (int i = 0; i < count && i < 255; ++i) {
        UnitRecord* u = units[i];
        // A unit off the map leaves the movement map as the last unit filled it; an
        // ally's unit is the ally's to move; the occupant cannot replace itself.
        if (!u || !OnMap(*u)) continue;
        if (IsValidPlayer(gCurrentPlayer) && u->player != gCurrentPlayer) continue;
        if (occupant && SameUnit(u, occupant)) continue;
        const uint8_t w = AiClassWeight(weights, GetBaseEquipType(u));
        if (w <= bestWeight) continue;
        FillMoveMaps(u, skipPlayer, skipUnit);
        if (GetHexMoveValue(x, y) != 255) {
            best = uint8_t(i);
            bestWeight = w;
        }
    }
    return best;
}

void CountAiUnitClasses(int player)
{
    for (uint16_t& c : gAiFreeClassCounts)
        c = 0;
    if (!IsValidPlayer(player)) return;
    for (UnitRecord& u : gUnits[player]) {
        if (!OnMap(u) || u.aiOrder != AI_ORDER_NONE) continue;
        if (SendAirTransportToAirfield(&u)) continue;
        const int c = GetBaseEquipType(&u);
        if (c > CLASS_NONE && c < AI_CLASS_COUNT) ++gAiFreeClassCounts[c];
    }
}

void DispatchUnitsToTargetHexes(int player)
{
    if (gAiTargetCount == 0 || !IsValidPlayer(player)) return;
    const int targets = gAiTargetCount < AI_MAX_TARGETS ? gAiTargetCount : AI_MAX_TARGETS;
    int firstNaval = -1;
    for (int i = 0; i < targets && firstNaval < 0; ++i)
        if (gAiTargetHexes[i].naval) firstNaval = i;
    auto nextNaval = [&](int t) {
        for (int i = t + 1; i < targets; ++i)
            if (gAiTargetHexes[i].naval) return i;
        return firstNaval;
    };

    int t = 0;
    for (int c = CLASS_INFANTRY; c < AI_CLASS_COUNT; ++c) {
        const bool naval = IsNavalClass(c);
        if (naval) {
            if (firstNaval < 0) break;
            if (c == CLASS_SUBMARINE) t = firstNaval;
        }
        while (gAiFreeClassCounts[c] != 0) {
            const AiTargetHex& target = gAiTargetHexes[t];
            // Only the computer player's own units: the free class counts are its own,
            // and an ally's units are the ally's to move.
            UnitRecord* pick = nullptr;
            int pickDistance = 0;
            for (UnitRecord& u : gUnits[player]) {
                if (u.aiOrder != AI_ORDER_NONE || !OnMap(u) || GetBaseEquipType(&u) != c) continue;
                const int d = ApproxDistance(u.x, u.y, target.x, target.y);
                if (!pick || d < pickDistance) {
                    pick = &u;
                    pickDistance = d;
                }
            }
            if (!pick) break;
            SetOrder(pick, AI_ORDER_TARGET, target.x, target.y);
            --gAiFreeClassCounts[c];
            t = naval ? nextNaval(t) : (t + 1 < targets ? t + 1 : 0);
        }
    }
}
