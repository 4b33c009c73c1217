// Fire passes, retreat, advance and hex capture.
#include "rules/Firepass.h"

#include "data/CampaignProgress.h"
#include "data/Equip.h"
#include "data/Map.h"
#include "data/Scenario.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "rules/Airpower.h"
#include "rules/Combat.h"
#include "rules/Dossier.h"
#include "rules/Events.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Moves.h"
#include "rules/Random.h"
#include "rules/Rating.h"
#include "rules/Spotting.h"
#include "rules/Unitmove.h"
#include "rules/Victory.h"

const uint8_t kRetreatOffsets[8][2] = {
    {0, 0}, {7, 1}, {1, 7}, {6, 2}, {2, 6}, {3, 5}, {5, 3}, {4, 4},
};

namespace {

// The air mission of an aircraft that guards the hexes around it.
constexpr uint8_t AIR_MISSION_PATROL = 6;
// Helicopters and aircraft on this mission are not fired at by air defence that is
// built to fire only at helicopters when they attack.
constexpr uint8_t AIR_MISSION_TRANSPORT_HELI = 3;

bool HasAmmo(const UnitRecord* unit)
{
    return unit->ammo != 0 || !gLimitedAmmo;
}

// In a prediction with fog of war, the predicting side does not know of units it has
// not seen well enough; the overrun test sees everything.
bool HiddenFromPrediction(const UnitRecord* unit, CombatPrediction prediction, int bound)
{
    return prediction == PREDICT && gFogOfWar && !gOverrunCheck && UnitSightLevel(*unit) <= bound;
}

void RaiseSightToThree(UnitRecord& unit)
{
    if (UnitSightLevel(unit) < 3) SetUnitSightLevel(unit, 3);
}

// A player that fires for the defender's side against this attacker.
bool IsOpposingPlayer(int player, const UnitRecord& attacker)
{
    return player != attacker.player && gPlayerTable[player].active &&
           gPlayerTable[player].side != attacker.side;
}

bool LoadsWithDice(const UnitRecord* unit)
{
    return LoadCombatant(2, unit) && gCombatSlots[2].dice > 0;
}

// What every pass does once some unit fired: the announcement, the attacker's losses
// and the pause that lets the player read them.
void FinishPass(int attackerSlot, CombatPrediction prediction, int text, bool bothElements)
{
    if (prediction == RESOLVE) NotifyDisplay(&DisplayEvents::FirePassFired, text, bothElements);
    ApplyCombatLosses(attackerSlot, prediction, DROP_SUPPRESSION);
    if (prediction == RESOLVE) NotifyDisplay(&DisplayEvents::FirePassOver);
}

// After a pass's fire: the firing unit is seen, and a real pass writes slot 2's copy
// back into the unit table.
void CopyBackFirer(UnitRecord* unit, CombatPrediction prediction, bool raiseSight,
                   bool supportFired)
{
    if (prediction == PREDICT) return;
    if (raiseSight) RaiseSightToThree(gCombatSlots[2].unit);
    if (supportFired) gCombatSlots[2].unit.flags |= UNIT_FLAG_SUPPORT_FIRED;
    StoreUnitCopy(unit, gCombatSlots[2].unit);
}

// Artillery of the defender's side that can reach the attacker: on the map, not the
// defended unit itself, with ammunition, and known to the predicting side; distance is
// its distance to the attacker, within its range. Whether it has fired already is for
// each pass to judge.
bool ArtilleryInReach(const UnitRecord* unit, const UnitRecord& attacker,
                      const UnitRecord& defender, CombatPrediction prediction, int& distance)
{
    if (unit->status != UNIT_STATUS_ON_MAP || SameUnit(unit, &defender) ||
        CurrentEquipClass(unit) != CLASS_ARTILLERY || !HasAmmo(unit))
        return false;
    if (HiddenFromPrediction(unit, prediction, 2)) return false;
    distance = HexDistance(unit->x, unit->y, attacker.x, attacker.y);
    return distance <= GetUnitRange(unit);
}

// The ground and artillery fire passes share their preconditions: a ground attack by a
// unit of a class below artillery on a ground defender next to it.
bool IsSupportableGroundAttack(const CombatSlot& a, const CombatSlot& d, CombatAmbush ambush)
{
    return a.layer == COMBAT_LAYER_GROUND && d.layer == COMBAT_LAYER_GROUND &&
           a.unit.status == UNIT_STATUS_ON_MAP && d.unit.status == UNIT_STATUS_ON_MAP &&
           ambush == NO_AMBUSH && CurrentEquipClass(&a.unit) < CLASS_ARTILLERY &&
           HexDistance(a.unit.x, a.unit.y, d.unit.x, d.unit.y) <= 1;
}

UnitMapCell* UnitMapCellAt(int x, int y)
{
    if (x < 0 || y < 0 || x >= UNIT_MAP_SIZE || y >= UNIT_MAP_SIZE) return nullptr;
    return &gUnitMap[y][x];
}

bool IsAirLayerUnit(const UnitRecord* unit)
{
    const EquipRecord* e = UnitEquip(unit);
    return e && e->medium == MEDIUM_AIR;
}

// Keeps the occupancy of the unit map in step with a unit that changed hex outside a
// move (which refills the map itself).
void MoveUnitMapEntry(const UnitRecord& unit, int oldX, int oldY)
{
    bool air = IsAirLayerUnit(&unit);
    UnitMapCell* from = UnitMapCellAt(oldX, oldY);
    if (from) {
        uint8_t& p = air ? from->airPlayer : from->groundPlayer;
        uint8_t& u = air ? from->airUnit : from->groundUnit;
        if (p == unit.player && u == unit.unitIx) p = u = 255;
    }
    UnitMapCell* to = UnitMapCellAt(unit.x, unit.y);
    if (to) {
        (air ? to->airPlayer : to->groundPlayer) = unit.player;
        (air ? to->airUnit : to->groundUnit) = uint8_t(unit.unitIx);
    }
}

void DestroyInRetreat(CombatSlot& a, CombatSlot& d)
{
    UpdateDossier(&a.unit, &d.unit);
    RemoveUnit(&d.unit, ANIMATE, ON_EVERY_MACHINE);
    d.remaining = 0;
    NotifyDisplay(&DisplayEvents::UnitDestroyedInRetreat);
}

// The side of the player a unit belongs to, as the hex map records sides.
int UnitPlayerSide(const UnitRecord* unit)
{
    return GetPlayerSide(unit->player);
}

// Puts the dice flags back as a caller found them when it leaves.
struct DiceFlagsGuard {
    uint8_t record = gDiceRecord;
    uint8_t replay = gDiceReplay;
    ~DiceFlagsGuard()
    {
        gDiceRecord = record;
        gDiceReplay = replay;
    }
};

} // namespace

uint8_t FireAirCover(int attackerSlot, int defenderSlot, CombatPrediction prediction,
                     CombatAmbush ambush)
{
    CombatSlot* a = GetCombatSlot(attackerSlot);
    CombatSlot* d = GetCombatSlot(defenderSlot);
    if (!a || !d || !IsValidCombatPair(&a->unit, &d->unit, ambush, 1)) return 0;
    FistSupport fist = UnitHasAttachment(&d->unit, ATTACHMENT_FIST) ? FIST_STANDS_BY : FIND_FIST;
    int dx = d->unit.x, dy = d->unit.y;
    int attackerSide = a->unit.side;

    bool fired = false;
    // The six neighbours first, then the defender's own hex.
    constexpr uint8_t kDirections[7] = {0, 1, 3, 4, 5, 7, HEX_DIR_SELF};
    for (uint8_t direction : kDirections) {
        int x = dx, y = dy;
        if (!StepHex(direction, x, y) || !IsHexOnMap(x, y)) continue;
        const UnitMapCell& cell = gUnitMap[y][x];
        UnitRecord* unit = GetUnit(cell.airPlayer, cell.airUnit);
        if (!unit || unit->side == attackerSide || unit->status != UNIT_STATUS_ON_MAP ||
            unit->airMission != AIR_MISSION_PATROL || !HasAmmo(unit) ||
            unit->strength <= unit->suppression || HiddenFromPrediction(unit, prediction, 1))
            continue;
        if (!LoadsWithDice(unit)) continue;
        if (!ComputeCombatValues(2, attackerSlot, 1, NO_AMBUSH, NOT_CLOSE_COMBAT, fist,
                                 TraceOf(prediction)))
            continue;
        if (RollCombatLosses(2, attackerSlot, 1, INDIRECT_FIRE, prediction)) fired = true;
        CopyBackFirer(unit, prediction, false, false);
    }
    if (fired) FinishPass(attackerSlot, prediction, TEXT_AIR_COVER_FIRES, true);
    return fired;
}

uint8_t FireAirDefense(int attackerSlot, int defenderSlot, CombatPrediction prediction)
{
    CombatSlot* a = GetCombatSlot(attackerSlot);
    CombatSlot* d = GetCombatSlot(defenderSlot);
    if (!a || !d || a->layer != COMBAT_LAYER_AIR || d->layer == COMBAT_LAYER_AIR) return 0;
    const UnitRecord attacker = a->unit;
    const UnitRecord defender = d->unit;

    bool fired = false;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!IsOpposingPlayer(p, attacker)) continue;
        for (int i = 0; i < MAX_UNITS_PER_PLAYER; ++i) {
            UnitRecord* unit = &gUnits[p][i];
            if (unit->status != UNIT_STATUS_ON_MAP || SameUnit(unit, &defender)) continue;
            int cls = CurrentEquipClass(unit);
            if ((cls != CLASS_FLAK && cls != CLASS_AIR_DEFENSE) || !HasAmmo(unit) ||
                HiddenFromPrediction(unit, prediction, 2))
                continue;
            int distance = HexDistance(unit->x, unit->y, attacker.x, attacker.y);
            if (cls == CLASS_FLAK ? distance != 1 : distance > GetUnitRange(unit)) continue;
            if (!LoadsWithDice(unit)) continue;
            if (!ComputeCombatValues(2, attackerSlot, distance, NO_AMBUSH, NOT_CLOSE_COMBAT,
                                     FIND_FIST, TraceOf(prediction)))
                continue;
            // Only at an aircraft that cannot answer this unit's fire.
            if (a->attack != 0) continue;
            if (RollCombatLosses(2, attackerSlot, 1, INDIRECT_FIRE, prediction)) fired = true;
            CopyBackFirer(unit, prediction, true, false);
        }
    }
    if (fired) FinishPass(attackerSlot, prediction, TEXT_AIR_DEFENSE_FIRES, true);
    return fired;
}

uint8_t FireDefensiveArtillery(int attackerSlot, int defenderSlot, CombatPrediction prediction,
                               CombatAmbush ambush, CombatCloseness closeCombat)
{
    CombatSlot* a = GetCombatSlot(attackerSlot);
    CombatSlot* d = GetCombatSlot(defenderSlot);
    if (!a || !d || !IsSupportableGroundAttack(*a, *d, ambush)) return 0;
    if (closeCombat == CLOSE_COMBAT && UnitLeaderHasAbility(&a->unit, POWER_CLOSE_ASSAULT))
        return 0;
    const UnitRecord attacker = a->unit;
    const UnitRecord defender = d->unit;
    FistSupport fist = UnitHasAttachment(&defender, ATTACHMENT_FIST) ? FIST_STANDS_BY : FIND_FIST;

    UnitRecord* best = nullptr;
    int bestDistance = 0;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!IsOpposingPlayer(p, attacker)) continue;
        for (int i = 0; i < MAX_UNITS_PER_PLAYER; ++i) {
            UnitRecord* unit = &gUnits[p][i];
            int distance = 0;
            if (!ArtilleryInReach(unit, attacker, defender, prediction, distance)) continue;
            if ((unit->flags & UNIT_FLAG_SUPPORT_FIRED) &&
                !UnitLeaderHasAbility(unit, POWER_ARTILLERY_FIRES_AGAIN))
                continue;
            // Strictly nearer replaces: the first in player and unit order wins a tie.
            // The dice are looked at only once the nearest is known: a suppressed gun
            // nearest the attacker keeps the others silent.
            if (best && distance >= bestDistance) continue;
            best = unit;
            bestDistance = distance;
        }
    }
    if (!best || !LoadsWithDice(best)) return 0;

    ComputeCombatValues(2, attackerSlot, bestDistance, NO_AMBUSH, NOT_CLOSE_COMBAT, fist,
                        TraceOf(prediction));
    // Fire from further than next to the defended unit is cut to half its dice.
    int toDefender = HexDistance(best->x, best->y, defender.x, defender.y);
    if (!RollCombatLosses(2, attackerSlot, toDefender, INDIRECT_FIRE, prediction)) return 0;
    CopyBackFirer(best, prediction, true, true);
    int text = toDefender < 2 ? TEXT_ADJACENT_ARTILLERY_FIRES : TEXT_DISTANT_ARTILLERY_FIRES;
    FinishPass(attackerSlot, prediction, text, false);
    return 1;
}

uint8_t FireSupportingUnit(int attackerSlot, int defenderSlot, CombatPrediction prediction,
                           CombatAmbush ambush, CombatCloseness closeCombat)
{
    CombatSlot* a = GetCombatSlot(attackerSlot);
    CombatSlot* d = GetCombatSlot(defenderSlot);
    if (!a || !d || !IsSupportableGroundAttack(*a, *d, ambush)) return 0;
    const UnitRecord attacker = a->unit;
    const UnitRecord defender = d->unit;

    UnitRecord* chosen = nullptr;
    for (int p = 0; p < MAX_PLAYERS && !chosen; ++p) {
        if (!IsOpposingPlayer(p, attacker)) continue;
        for (int i = 0; i < MAX_UNITS_PER_PLAYER; ++i) {
            UnitRecord* unit = &gUnits[p][i];
            if (unit->status != UNIT_STATUS_ON_MAP || SameUnit(unit, &defender) ||
                !UnitLeaderHasAbility(unit, POWER_SUPPORTING_FIRE) || !HasAmmo(unit) ||
                (unit->flags & UNIT_FLAG_SUPPORT_FIRED) ||
                HiddenFromPrediction(unit, prediction, 2))
                continue;
            if (HexDistance(unit->x, unit->y, attacker.x, attacker.y) > 1 ||
                HexDistance(unit->x, unit->y, defender.x, defender.y) > 1)
                continue;
            if (!LoadsWithDice(unit)) continue;
            chosen = unit;
            break;
        }
    }
    if (!chosen) return 0;

    ComputeCombatValues(2, attackerSlot, 1, NO_AMBUSH, closeCombat, FIND_FIST, TraceOf(prediction));
    if (!RollCombatLosses(2, attackerSlot, 1, INDIRECT_FIRE, prediction)) return 0;
    CopyBackFirer(chosen, prediction, true, true);
    FinishPass(attackerSlot, prediction, TEXT_SUPPORT_FIRES, false);
    return 1;
}

uint8_t FireCounterBattery(int attackerSlot, int defenderSlot, CombatPrediction prediction,
                           CombatAmbush ambush)
{
    CombatSlot* a = GetCombatSlot(attackerSlot);
    CombatSlot* d = GetCombatSlot(defenderSlot);
    if (!a || !d || ambush == AMBUSH || CurrentEquipClass(&a->unit) != CLASS_ARTILLERY ||
        a->unit.status != UNIT_STATUS_ON_MAP || IsCombatSlotDestroyed(attackerSlot) ||
        UnitLeaderHasAbility(&a->unit, POWER_NO_COUNTER_BATTERY))
        return 0;
    const UnitRecord attacker = a->unit;
    const UnitRecord defender = d->unit;

    UnitRecord* best = nullptr;
    int bestDistance = 0;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!IsOpposingPlayer(p, attacker)) continue;
        for (int i = 0; i < MAX_UNITS_PER_PLAYER; ++i) {
            UnitRecord* unit = &gUnits[p][i];
            int distance = 0;
            if (!ArtilleryInReach(unit, attacker, defender, prediction, distance)) continue;
            const EquipRecord* e = UnitEquip(unit);
            if ((unit->flags & UNIT_FLAG_SUPPORT_FIRED) && !(e->flags & EQUIP_MLRS) &&
                !UnitLeaderHasAbility(unit, POWER_ARTILLERY_FIRES_AGAIN))
                continue;
            // An equal distance replaces: the last in player and unit order wins a tie.
            // As with defensive fire, only the nearest gun's dice decide.
            if (best && distance > bestDistance) continue;
            best = unit;
            bestDistance = distance;
        }
    }
    if (!best || !LoadsWithDice(best)) return 0;

    ComputeCombatValues(2, attackerSlot, bestDistance, NO_AMBUSH, NOT_CLOSE_COMBAT, FIND_FIST,
                        TraceOf(prediction));
    // Counter-battery fire always counts as fire from afar: half the dice.
    bool fired = RollCombatLosses(2, attackerSlot, 2, INDIRECT_FIRE, prediction);
    if (fired) CopyBackFirer(best, prediction, true, true);
    NotifyDisplay(&DisplayEvents::CounterBatteryLooked, fired && prediction == RESOLVE);
    if (!fired) return 0;
    ApplyCombatLosses(attackerSlot, prediction, DROP_SUPPRESSION);
    if (prediction == RESOLVE) NotifyDisplay(&DisplayEvents::FirePassOver);
    return 1;
}

uint8_t FireHiddenADA(bool recon, MessageOrigin fromMessage)
{
    if (!gFogOfWar) return 0;
    UnitRecord* target = GetUnit(gCurrentPlayer, gActiveUnit);
    if (!target) return 0;

    // An attack already recording keeps its table; whatever this machine found, it
    // finds again on the way out, so a later action does not record into or replay
    // from a stale table.
    DiceFlagsGuard restoreDice;
    if (fromMessage == FROM_MESSAGE) {
        gDiceReplay = 1;
        gDiceRecord = 0;
    } else if (!gDiceRecord) {
        ResetDiceTable();
        gDiceRecord = 1;
        gDiceReplay = 0;
    }

    int targetClass = CurrentEquipClass(target);
    if (target->status != UNIT_STATUS_ON_MAP || !IsAirClass(targetClass) ||
        !LoadCombatant(1, target))
        return 0;
    bool helicopterTarget =
        targetClass == CLASS_HELICOPTER || target->airMission == AIR_MISSION_TRANSPORT_HELI;

    UnitRecord* lastFirer = nullptr;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!gPlayerTable[p].active || gPlayerTable[p].side == target->side) continue;
        for (int i = 0; i < MAX_UNITS_PER_PLAYER; ++i) {
            UnitRecord* unit = &gUnits[p][i];
            if (unit->status != UNIT_STATUS_ON_MAP || !HasAmmo(unit)) continue;
            int cls = CurrentEquipClass(unit);
            if (cls != CLASS_FLAK && cls != CLASS_AIR_DEFENSE) continue;
            if (helicopterTarget && (UnitEquip(unit)->flags & EQUIP_DEF_HELI_ATTACK)) continue;
            int distance = HexDistance(unit->x, unit->y, target->x, target->y);
            // On a recon flight only what stands close by or has been seen gives itself
            // away by firing.
            if (recon && distance >= 2 && UnitSightLevel(*unit) <= 2) continue;
            if (cls == CLASS_FLAK) {
                if (distance != 1) continue;
            } else if (distance > GetUnitRange(unit) || (distance == 0 && !recon)) {
                continue;
            }
            if (!LoadsWithDice(unit)) continue;
            // The aircraft attacks and the air defence answers from ambush.
            ComputeCombatValues(1, 2, distance, AMBUSH, NOT_CLOSE_COMBAT, FIND_FIST, TRACE_VALUES);
            if (!RollCombatLosses(2, 1, 1, INDIRECT_FIRE, RESOLVE)) continue;
            RaiseSightToThree(gCombatSlots[2].unit);
            StoreUnitCopy(unit, gCombatSlots[2].unit);
            lastFirer = unit;
        }
    }

    if (lastFirer) {
        NotifyDisplay(&DisplayEvents::FirePassFired, TEXT_AIR_DEFENSE_FIRES, true);
        ApplyCombatLosses(1, RESOLVE, DROP_SUPPRESSION);
        NotifyDisplay(&DisplayEvents::FirePassOver);
        if (!IsCombatSlotDestroyed(1) && targetClass == CLASS_HELICOPTER) {
            // A helicopter sharing its hex with another aircraft is driven off it.
            bool shared = false;
            for (int p = 0; p < MAX_PLAYERS && !shared; ++p) {
                if (!gPlayerTable[p].active) continue;
                for (int i = 0; i < MAX_UNITS_PER_PLAYER && !shared; ++i) {
                    const UnitRecord* u = &gUnits[p][i];
                    shared = u->status == UNIT_STATUS_ON_MAP && !SameUnit(u, target) &&
                             u->x == target->x && u->y == target->y && IsAirLayerUnit(u);
                }
            }
            if (shared) {
                LoadCombatant(2, lastFirer);
                RetreatAfterCombat(2, 1, NOT_CLOSE_COMBAT, RETREAT_FORCED, fromMessage);
                StoreUnitCopy(lastFirer, gCombatSlots[2].unit);
                NotifyDisplay(&DisplayEvents::FirePassOver);
            }
        }
    }

    // A target destroyed by the fire has been removed; its copy must not bring it back.
    if (!IsCombatSlotDestroyed(1)) {
        *target = gCombatSlots[1].unit;
        target->flags |= UNIT_FLAG_ADA_ENGAGED;
    }
    if (fromMessage == MADE_HERE && !gDiceReplay)
        NotifySenders(&SenderEvents::HiddenAirDefenceFired, gCurrentPlayer, gActiveUnit, recon);
    NotifyDisplay(&DisplayEvents::HiddenAirDefenceOver);
    return lastFirer != nullptr;
}

uint8_t ReactionAttack(UnitRecord* moved, UnitRecord* reacting, MessageOrigin fromMessage)
{
    if (!moved || !reacting) return 0;
    // The mover is the attacker with ambush set, so the reacting unit fires first.
    // The other machines replay it as reaction fire, which marks the reacting unit.
    uint8_t made = 0;
    {
        AttackKindScope kind(fromMessage == FROM_MESSAGE ? ATTACK_BY_RULES : ATTACK_REACTION);
        made = PerformAttack(moved, reacting, 0, AMBUSH, RESOLVE, VERBOSE,
                             fromMessage == MADE_HERE ? RECORD_DICE : REPLAY_DICE, fromMessage);
    }
    if (!made) return 0;
    // It reacts once a turn.
    if (reacting->status == UNIT_STATUS_ON_MAP) reacting->flags |= UNIT_FLAG_SUPPORT_FIRED;
    return 1;
}

void TriggerReactionCombat(UnitRecord* moved, MessageOrigin fromMessage)
{
    // The acting machine sends each reaction as an attack of its own.
    if (fromMessage == FROM_MESSAGE) return;
    if (!moved || moved->status != UNIT_STATUS_ON_MAP || !IsGroundClass(CurrentEquipClass(moved)))
        return;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!gPlayerTable[p].active || gPlayerTable[p].side == moved->side) continue;
        for (int i = 0; i < MAX_UNITS_PER_PLAYER; ++i) {
            // A unit destroyed by an earlier reaction draws no more fire.
            if (moved->status != UNIT_STATUS_ON_MAP) return;
            UnitRecord* unit = &gUnits[p][i];
            if (unit->status != UNIT_STATUS_ON_MAP || (unit->flags & UNIT_FLAG_SUPPORT_FIRED) ||
                !UnitLeaderHasAbility(unit, POWER_REACTION_FIRE))
                continue;
            int distance = HexDistance(unit->x, unit->y, moved->x, moved->y);
            if (distance > 1 ||
                !CanAttack(unit, moved, distance, ATTACKING, AMBUSH, NOT_CLOSE_COMBAT))
                continue;
            NotifyDisplay(&DisplayEvents::UnitsFaceEachOther, moved, unit);
            if (!ReactionAttack(moved, unit, MADE_HERE)) continue;
            NotifyScreens(&ScreenEvents::ReactionFired);
            if (gActiveUnit != -1) {
                UnitRecord* active = GetUnit(gCurrentPlayer, gActiveUnit);
                if (active) FillMoveMaps(active, 255, 255);
            }
        }
    }
}

uint8_t HexBlocksFire(int x, int y, int direction, int side)
{
    int nx = x, ny = y;
    if (!StepHex(direction, nx, ny) || !IsHexOnMap(nx, ny)) return 0;
    if (IsCloseTerrain(GetHexTerrain(nx, ny))) return 1;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!gPlayerTable[p].active || gPlayerTable[p].side == side) continue;
        for (const UnitRecord& u : gUnits[p]) {
            if (u.status != UNIT_STATUS_ON_MAP || u.x != nx || u.y != ny) continue;
            int cls = CurrentEquipClass(&u);
            if (!IsAirClass(cls)) return 1;
        }
    }
    return 0;
}

uint8_t IsLineOfFireClear(int x1, int y1, int x2, int y2, int side)
{
    int direction = HexDirection(x1, y1, x2, y2);
    uint8_t mask = gHexDirectionMask;
    if (mask == 0) return !HexBlocksFire(x1, y1, direction, side);
    // Between two hexes that lie exactly sideways or diagonally, fire passes along
    // either of two hex rows; only both blocked stop it.
    int blocked = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (!(mask & (1u << bit))) continue;
        if (HexBlocksFire(x1, y1, bit, side) && ++blocked >= 2) return 0;
    }
    return 1;
}

uint8_t FindRetreatHex(const UnitRecord* unit, const UnitRecord* attacker, int16_t* outX,
                       int16_t* outY)
{
    if (!unit || !attacker) return 0;
    int coin = ROLL_DICE(1, 2) - 1;
    coin = coin < 0 ? 0 : coin > 1 ? 1 : coin;
    const EquipRecord* e = UnitEquip(unit);
    if (!e) return 0;
    bool airLayer = e->equipClass == CLASS_HELICOPTER;
    int away = HexDirection(attacker->x, attacker->y, unit->x, unit->y);

    for (const auto& pair : kRetreatOffsets) {
        int direction = (away + pair[coin]) % 8;
        if (!IsHexNeighbourDirection(direction)) continue;
        int x = unit->x, y = unit->y;
        if (!StepHex(direction, x, y)) continue;
        // The outer ring of the map is never a retreat hex.
        if (x <= 0 || y <= 0 || x >= gMapColumns - 1 || y >= gMapRows - 1 || !IsHexOnMap(x, y))
            continue;
        const UnitMapCell& cell = gUnitMap[y][x];
        if ((airLayer ? cell.airPlayer : cell.groundPlayer) != 255) continue;
        if (GetMoveCost(GetHexTerrain(x, y), e->moveMode, gGroundCondition) == MOVE_COST_IMPASSABLE)
            continue;
        *outX = int16_t(x);
        *outY = int16_t(y);
        return 1;
    }
    return 0;
}

uint8_t RetreatAfterCombat(int attackerSlot, int defenderSlot, CombatCloseness closeCombat,
                           RetreatForcing forced, MessageOrigin /*fromMessage*/)
{
    CombatSlot* a = GetCombatSlot(attackerSlot);
    CombatSlot* d = GetCombatSlot(defenderSlot);
    if (!a || !d || IsCombatSlotDestroyed(defenderSlot) ||
        UnitLeaderHasAbility(&d->unit, POWER_HOLDS_GROUND))
        return RETREAT_NONE;
    // Only a fully suppressed defender gives way.
    if (d->dice != 0 && forced == RETREAT_IF_SUPPRESSED) return RETREAT_NONE;
    if (forced == RETREAT_IF_SUPPRESSED) {
        int attackerClass = OwnEquipClass(&a->unit);
        if (attackerClass == CLASS_FORT || attackerClass == CLASS_ARTILLERY ||
            attackerClass == CLASS_TAC_BOMBER || IsNavalClass(attackerClass) ||
            a->layer != COMBAT_LAYER_GROUND || d->layer != COMBAT_LAYER_GROUND)
            return RETREAT_NONE;
        if (closeCombat == NOT_CLOSE_COMBAT && d->unit.entrenchLevel != 0) return RETREAT_NONE;
        const EquipRecord* e = UnitEquip(&d->unit);
        if (!e || e->equipClass == CLASS_FORT || e->move == 0) {
            DestroyInRetreat(*a, *d);
            return RETREAT_DESTROYED;
        }
    }
    int16_t x = 0, y = 0;
    if (!FindRetreatHex(&d->unit, &a->unit, &x, &y)) {
        DestroyInRetreat(*a, *d);
        return RETREAT_DESTROYED;
    }
    int oldX = d->unit.x, oldY = d->unit.y;
    AnimateRetreat(&d->unit, x, y);
    // The copy in the slot is what the attack writes back, so it must hold the new hex
    // whatever the animation did to the table record.
    d->unit.x = uint16_t(x);
    d->unit.y = uint16_t(y);
    d->unit.entrenchLevel = 0;
    d->unit.entrenchPoints = 0;
    MoveUnitMapEntry(d->unit, oldX, oldY);
    CaptureHex(&d->unit, ON_EVERY_MACHINE);
    return RETREAT_DONE;
}

void AdvanceIntoHex(int x, int y, MessageOrigin /*fromMessage*/)
{
    if (!IsHexOnMap(x, y) || GetHexTerrain(x, y) != TERRAIN_CITY) return;
    CombatSlot& a = gCombatSlots[0];
    // Nothing may stand in the way: the hex was the defender's and must be empty now.
    if (gUnitMap[y][x].groundPlayer != 255 && !(gUnitMap[y][x].groundPlayer == a.unit.player &&
                                                gUnitMap[y][x].groundUnit == a.unit.unitIx))
        return;
    int oldX = a.unit.x, oldY = a.unit.y;
    AnimateRetreat(&a.unit, x, y);
    a.unit.x = uint16_t(x);
    a.unit.y = uint16_t(y);
    a.unit.entrenchLevel = 0;
    a.unit.entrenchPoints = 0;
    MoveUnitMapEntry(a.unit, oldX, oldY);
    CaptureHex(&a.unit, ON_EVERY_MACHINE);
}

uint8_t CaptureHex(UnitRecord* unit, MessageOrigin fromMessage)
{
    if (!unit || unit->player >= MAX_PLAYERS) return 0;
    int x = unit->x, y = unit->y;
    if (!IsHexOnMap(x, y)) return 0;
    // A unit riding its transport takes nothing. A unit whose two equipment numbers
    // are the same (an upgraded unit) is on its own feet.
    if (unit->equipIds[1] != 0 && unit->currentEquip == unit->equipIds[1] &&
        unit->equipIds[1] != unit->equipIds[0])
        return 0;
    if (!IsGroundClass(OwnEquipClass(unit))) return 0;
    HexRecord& hex = gHexMap[y][x];
    uint32_t flags = hex.hexFlags;
    int side = UnitPlayerSide(unit);
    if (side > 1 || HexOwner(flags) < 0 || HexSide(flags) == side) return 0;

    gMoveUndo.captured = 1;
    gMoveUndo.capturedX = uint16_t(x);
    gMoveUndo.capturedY = uint16_t(y);
    gMoveUndo.capturePrestige = 0;
    gMoveUndo.capturedBefore = hex;

    flags = SetHexOwner(flags, unit->player);
    flags = side ? (flags | HEX_SIDE) : (flags & ~HEX_SIDE);
    flags = SetHexNation(flags, unit->country);
    if (GetHexTerrain(x, y) == TERRAIN_PORT) flags |= HEX_SUPPLY;

    // The marker is drawn from the hex record: the new owner must be in it first, or the
    // taken hex keeps showing the old owner's flag.
    hex.hexFlags = flags;
    NotifyDisplay(&DisplayEvents::HexCaptured, x, y);

    if (!(flags & HEX_CAPTURED)) {
        CountDossierCapture(0, unit->player);
        flags |= HEX_CAPTURED;
        int32_t prestige = 0;
        if (flags & HEX_SUPPLY) prestige += 25;
        if (flags & HEX_VICTORY) prestige += 25;
        if (prestige == 0) prestige = 10;
        if (UnitLeaderHasAbility(unit, POWER_DOUBLE_CAPTURE_PRESTIGE)) prestige *= 2;
        prestige = prestige * gPrestigeMod[unit->player] / 100;
        // The purse is 16 bits: a reward never wraps it round to nothing.
        int32_t purse = gPrestige[unit->player];
        if (prestige < 0) prestige = 0;
        if (purse + prestige > 0xFFFF) prestige = 0xFFFF - purse;
        gPrestige[unit->player] = uint16_t(purse + prestige);
        gMoveUndo.capturePrestige = int16_t(prestige);
    }

    if (flags & HexReactionZone(side)) {
        CloseUndo(UNDO_HEX_TAKEN);
        flags &= ~HexReactionZone(side);
        // The other side's scheduled reinforcements are called up: they enter at the
        // next turn's start.
        for (int p = 0; p < MAX_PLAYERS; ++p) {
            if (!gPlayerTable[p].active || gPlayerTable[p].side == side) continue;
            for (UnitRecord& u : gUnits[p])
                if (u.status == UNIT_STATUS_WAITING && u.arrivalTurn != 0)
                    u.arrivalTurn = uint8_t(gTurnNumber);
        }
    }
    hex.hexFlags = flags;

    // Only the machine that acts runs the trigger: it sends the event with its dice to
    // the others, whose playback of the move (or of the attack whose retreat or advance
    // took the hex, which passes as from a message everywhere) must not run it again.
    if (fromMessage == MADE_HERE && (flags & HexTriggerZone(side)) &&
        gTurnNumber <= gScenarioHeader.triggerEndTurn[side]) {
        CloseUndo(UNDO_HEX_TAKEN);
        RunCaptureTrigger(x, y, unit, fromMessage);
    }
    return 1;
}

void RunCaptureTrigger(int x, int y, UnitRecord* unit, MessageOrigin fromMessage)
{
    if (!unit || unit->player >= MAX_PLAYERS || !IsHexOnMap(x, y)) return;
    int side = UnitPlayerSide(unit);
    if (side > 1) return;
    gHexMap[y][x].hexFlags &= ~HexTriggerZone(side);

    // The flags this machine found come back on the way out: a trigger left recording
    // would keep a stale table for the next one and tell the peers no dice follow.
    DiceFlagsGuard restoreDice;
    int diceFollow = 0;
    if (fromMessage == MADE_HERE && !gDiceRecord) {
        ResetDiceTable();
        gDiceRecord = 1;
        gDiceReplay = 0;
        diceFollow = 1;
    }

    int event = ROLL_DICE(1, 5);
    NotifyDisplay(&DisplayEvents::TriggerSprung);
    int text = 0;
    switch (event) {
    case 1:
        if (gCampaignGame && unit->player == 0 && gCampaignScenarioIndex > 0 &&
            GetCampaignBonusChance() < 90) {
            SetCampaignBonusChance(100);
            text = TEXT_TRIGGER_BONUS_UNIT;
            break;
        }
        [[fallthrough]];
    case 2:
        if (GetAirSupremacy(side) >= 50) {
            ScenarioPlayer& slot = gScenarioPlayers[unit->player];
            slot.airPoints = int16_t(slot.airPoints + ROLL_DICE(3, 6));
            text = TEXT_TRIGGER_AIR_POINTS;
            break;
        }
        [[fallthrough]];
    case 3:
        if (unit->leaderSlot == 0) {
            unit->leaderPoints = 100;
            PromoteLeader(unit, 127, 1);
            if (unit->leaderSlot != 0) text = TEXT_TRIGGER_LEADER;
            break;
        }
        [[fallthrough]];
    case 4:
        if (unit->level < 6) {
            AddExperience(100, unit);
            text = TEXT_TRIGGER_EXPERIENCE;
            break;
        }
        [[fallthrough]];
    default: {
        // A negative prestige in the scenario would wrap round to a fortune.
        int16_t prestige = gScenarioHeader.triggerPrestige[side];
        if (prestige > 0) {
            ChangePrestige(uint16_t(prestige), unit->player, 0);
            if (gCampaignGame && unit->player == 0) AddCampaignTriggerPrestige(prestige);
        }
        text = TEXT_TRIGGER_PRESTIGE;
        break;
    }
    }

    if (text && (!gNetworkGame || GetPlayerSide(gMyPlayerSlot) == side))
        NotifyDisplay(&DisplayEvents::TriggerAnnounced, text);
    if (fromMessage == MADE_HERE)
        NotifySenders(&SenderEvents::TriggerFired, x, y, unit, diceFollow);
}
