// The moving passes of a computer turn and the movement helpers the attack passes use:
// garrisoning objectives, seizing empty valued hexes, refitting, scouting, heading for
// the order's target hex or as near as this turn allows, falling back to a safe hex,
// and placing artillery, air defence and recon where they are least threatened.
//
// Every move is the animated, recorded move a person makes (MoveUnitComplete after a
// fresh movement map); every move that happened takes one action from the turn's
// budget, and the loops stop when it is spent.
#include <cstdint>

#include "ai/Ai.h"
#include "ai/AiActHelpers.h"
#include "data/Equip.h"
#include "data/Scenario.h"
#include "rules/Combat.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Moves.h"
#include "rules/Random.h"
#include "rules/Rating.h"
#include "rules/Spotting.h"
#include "rules/Supply.h"
#include "rules/Transport.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"

using namespace aiact;

namespace {

// Column value meaning no hex was found; a result is tested by its column alone.
constexpr int16_t NO_HEX = -1;

// Reads the movement map as last filled, so FillMoveMaps must have run for the same unit just
// before. 255 marks a hex it cannot get to; any other value must be at least the reserve. With a
// reserve of 3, a hex valued 3 passes and one valued 2 does not.
bool Reachable(int x, int y, int reserve)
{
    const uint8_t v = GetHexMoveValue(x, y);
    return v != 255 && v >= reserve;
}

// The move itself; 1 when it happened (the unit changed hex, or met its end on the way).
uint8_t DoMove(UnitRecord* unit, int x, int y)
{
    // The old position is kept because the move overwrites it, and the result is judged by
    // comparing the two.
    const int ox = unit->x, oy = unit->y;
    FillMoveMaps(unit, 255, 255);
    MoveUnitComplete(unit, x, y, SEND_MESSAGE, MADE_HERE);
    return uint8_t(!OnMap(unit) || unit->x != ox || unit->y != oy);
}

// The unit fires where it stands first when it has a full unit of ammunition and has
// not attacked; then it goes to the hex. 1 when it left the map, already stood there
// or moved.
uint8_t AttackFirstAndGo(UnitRecord* unit, int x, int y)
{
    // The attacked flag keeps a unit from firing twice when several passes handle it in the same
    // turn.
    if (unit->ammo > 1 && !(unit->flags & UNIT_FLAG_ATTACKED)) {
        AiAttackFromPlace(unit);
        SpendAiAction();
        // The shot can cost the unit its life; a unit off the map must not be moved, and the
        // caller's errand counts as carried out.
        if (!OnMap(unit)) return 1;
    }
    if (unit->x == x && unit->y == y) return 1;
    const uint8_t moved = DoMove(unit, x, y);
    // A unit flagged as having attacked moves on without a second charge, since its shot was the
    // action. One that has not attacked pays for the move.
    if (moved && !(unit->flags & UNIT_FLAG_ATTACKED)) SpendAiAction();
    return moved;
}

// Tells whether an occupant can be asked to leave its hex: the player's own, free to act, neither
// moved nor done, and with equipment that can move at all. Callers test this before they look for
// a replacement.
bool MobileReady(const UnitRecord* u, int player)
{
    if (!OnMap(u) || u->player != player) return false;
    if (u->flags & (UNIT_FLAG_MOVED | UNIT_FLAG_DONE)) return false;
    if (!(u->flags & UNIT_FLAG_MAY_ACT)) return false;
    const EquipRecord* e = UnitEquip(u);
    return e && e->move > 0;
}

// Without a weight table every unit weighs 0, so no comparison of weights can favour one.
uint8_t WeightOf(const uint8_t* weights, const UnitRecord* u)
{
    return weights ? weights[OwnEquipClass(u)] : 0;
}

// The objective's listed units that the player may move: its own, on the map, and not
// the one left out (the occupant never replaces itself).
int ObjectiveMovers(const AiObjective& o, int player, const UnitRecord* leaveOut, UnitRecord** out)
{
    int n = 0;
    // The count is capped at the size of the list, so the loop stays inside it; the caller's array
    // must hold AI_OBJECTIVE_UNITS entries.
    const int count = o.unitsAssigned < AI_OBJECTIVE_UNITS ? o.unitsAssigned : AI_OBJECTIVE_UNITS;
    for (int i = 0; i < count; ++i) {
        UnitRecord* u = o.units[i];
        if (!OnMap(u) || u->player != player || u == leaveOut) continue;
        out[n++] = u;
    }
    return n;
}

// The heaviest listed unit that reaches the objective; the occupant, when given, is no
// obstacle. The unit map is rebuilt after, since a fill that leaves out the occupant
// also leaves it out of the layers.
UnitRecord* PickMover(const AiObjective& o, int player, UnitRecord* occupant, UnitRecord* leaveOut,
                      UnitRecord** candidates, int* count)
{
    *count = ObjectiveMovers(o, player, leaveOut, candidates);
    // The answer is an index into the candidates; one at or past the count means that none of them
    // will do.
    const uint8_t k = PickObjectiveMover(candidates, o.weights, *count, occupant, o.x, o.y);
    if (occupant) RebuildUnitMap();
    return k < *count ? candidates[k] : nullptr;
}

// An objective is worth a move only when its rating asks for one, a listed unit came out as the
// best, and there is a weight table to choose by.
bool ObjectiveWanted(AiObjective& o)
{
    uint8_t occIx = 5, bestIx = 5, occW = 0, bestW = 0;
    if (!RateObjectiveGarrison(&o, &occIx, &bestIx, &occW, &bestW)) return false;
    return bestIx < AI_OBJECTIVE_UNITS && o.weights != nullptr;
}

// The hex must be empty by now: the mover is picked with no occupant to see past. When no listed
// unit gets there, nothing moves and no action is spent.
void FillEmptyObjective(AiObjective& o, int player, UnitRecord* leaveOut)
{
    UnitRecord* c[AI_OBJECTIVE_UNITS];
    int n = 0;
    if (UnitRecord* m = PickMover(o, player, nullptr, leaveOut, c, &n)) MoveAiUnitTo(m, o.x, o.y);
}

// Whether a ground, naval or air unit heads back for its refit instead of standing.
void RefitElsewhere(UnitRecord* u, int player, int order)
{
    // Only a unit whose order matches the running pass is sent away; the others keep their place.
    if (u->aiOrder != order) return;
    const int cls = CurrentEquipClass(u);
    // Classes from fighter to air transport go to their own target hex, as near as they can get
    // this turn. All other classes stay on a hex that rates 3 and otherwise fall back to a safe
    // one.
    if (cls < CLASS_FIGHTER || cls > CLASS_AIR_TRANSPORT) {
        if (RateObjectiveHex(u->x, u->y, player, 1) != 3) RetreatAiUnit(u);
    } else if (!MoveToAiDestination(u, 0, 0)) {
        ApproachAiDestination(u, 0);
    }
}

} // namespace

// Moves without firing first, unlike AttackFirstAndGo. A unit already on the hex, or one that
// could not leave its own, costs no action.
void MoveAiUnitTo(UnitRecord* unit, int x, int y)
{
    if (!OnMap(unit) || (unit->x == x && unit->y == y)) return;
    if (DoMove(unit, x, y)) SpendAiAction();
}

// Only orders 1 to 3 can be fulfilled by standing on the target hex; a unit with any other order
// never counts as arrived, wherever it stands.
uint8_t AiUnitArrived(const UnitRecord* unit)
{
    return uint8_t(unit && unit->aiOrder >= 1 && unit->aiOrder <= 3 && unit->x == unit->aiTargetX &&
                   unit->y == unit->aiTargetY);
}

void DismountAiUnit(UnitRecord* unit, int slot, MessageSending send)
{
    // A unit already on the asked equipment is left as it is: taking it again would
    // give it back the movement points it has spent. A unit riding its transport stays
    // aboard; the landing is the disembark phase's.
    if (!unit || slot < 0 || slot > 1) return;
    // Slot 1 holds the transport, so a unit riding it is left alone whichever slot is asked for.
    if (unit->currentEquip == unit->equipIds[1] || unit->currentEquip == unit->equipIds[slot])
        return;
    if (CanSwitchEquipment(unit, slot)) SwitchUnitEquipment(unit, slot, send);
}

// A unit on the given layer counts when it is of the other side, its player is active and its
// sight level is above 1. In the wide test it must also have the hex x, y within its own spotting
// range: an enemy 4 hexes off that spots 3 does not count.
uint8_t IsEnemyThreatAt(int hx, int hy, int x, int y, int side, int wide, int layer)
{
    const UnitRecord* u = LayerUnit(hx, hy, layer);
    if (!u || u->side == side || !IsActiveSlot(u->player) || UnitSightLevel(*u) <= 1) return 0;
    if (wide && ApproxDistance(hx, hy, x, y) > GetSpottingRange(u, false)) return 0;
    return 1;
}

// The narrow test takes any counted enemy up to 2 columns and rows away. The wide one looks up to
// 6 away but leaves the verdict to each enemy's spotting range. Both layers are searched, so
// aircraft count as well.
uint8_t IsEnemyNear(int x, int y, int side, int wide)
{
    const int r = wide ? 6 : 2;
    for (int hx = FirstColumn(x - r); hx <= LastColumn(x + r); ++hx)
        for (int hy = FirstRow(y - r); hy <= LastRow(y + r); ++hy)
            if (IsEnemyThreatAt(hx, hy, x, y, side, wide, 0) ||
                IsEnemyThreatAt(hx, hy, x, y, side, wide, 1))
                return 1;
    return 0;
}

// Gives the first reachable hex with no enemy near, in a sweep whose corner and direction are
// rolled; it is not the nearest or the best covered. The outputs stay NO_HEX when there is none.
// The movement map is left filled for this unit.
void FindSafeHex(UnitRecord* unit, int16_t* outX, int16_t* outY, int wide)
{
    *outX = *outY = NO_HEX;
    if (!OnMap(unit)) return;
    FillMoveMaps(unit, 255, 255);
    const int ux = unit->x, uy = unit->y, r = unit->movePoints;
    const int x0 = FirstColumn(ux - r), x1 = LastColumn(ux + r);
    const int y0 = FirstRow(uy - r), y1 = LastRow(uy + r);
    // One of four sweeps is rolled, so that units do not all fall back towards the same corner.
    const int order = ROLL_DICE(1, 4);
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    // An empty box ends here, before its sizes are used as divisors or multiplied into a hex
    // count.
    if (w <= 0 || h <= 0) return;
    // One counter drives all four sweeps. In a box 3 wide and 5 high, step 4 is column x0, row y0
    // + 4 in the first sweep, but column x0 + 1, row y0 + 1 in the second. Sweeps 3 and 4 mirror
    // these from the opposite corner.
    for (int i = 0; i < w * h; ++i) {
        int x, y;
        switch (order) {
        case 1:
            x = x0 + i / h, y = y0 + i % h;
            break;
        case 2:
            y = y0 + i / w, x = x0 + i % w;
            break;
        case 3:
            x = x1 - i / h, y = y1 - i % h;
            break;
        default:
            y = y1 - i / w, x = x1 - i % w;
            break;
        }
        // The unit's own hex is a valid answer whatever the map says of it, so a unit may be told
        // that it is already well placed.
        if (!(x == ux && y == uy) && GetHexMoveValue(x, y) == 255) continue;
        if (IsEnemyNear(x, y, unit->side, wide)) continue;
        *outX = int16_t(x);
        *outY = int16_t(y);
        return;
    }
}

// Returns 0 without a shot when no safe hex exists. A result of 1 does not prove that the hex was
// vacated: the safe hex may be the one the unit stands on. Callers that need the hex empty must
// look at the layer again.
uint8_t RetreatAiUnit(UnitRecord* unit)
{
    int16_t x, y;
    FindSafeHex(unit, &x, &y, 0);
    if (x == NO_HEX) return 0;
    return AttackFirstAndGo(unit, x, y);
}

// Goes to the target hex if it can be reached this turn, otherwise to the best cover close around
// it, within 3 hexes when near is set and 1 when not. Returns 0 when neither is to be had, and
// callers then usually fall back on ApproachAiDestination.
uint8_t MoveToAiDestination(UnitRecord* unit, int near, int keepHalf)
{
    if (!OnMap(unit)) return 0;
    const int tx = unit->aiTargetX, ty = unit->aiTargetY;
    // Half the points, rounded down, must be left on arrival: a unit with 5 keeps at least 2.
    const int reserve = keepHalf ? unit->movePoints / 2 : 0;
    const int rb = near ? 3 : 1;
    const int cls = CurrentEquipClass(unit);
    // How much the unit makes of a hex's cover: infantry twice as much in close terrain,
    // the support units and helicopters as it is, every other class half.
    auto adjusted = [cls](int x, int y) {
        // For terrain with cover 3, infantry counts 6 if it is close terrain and 3 if not,
        // artillery counts 3, and a tank counts 3 / 2 = 1.
        const int t = TerrainOf(x, y);
        const int c = gTerrainCover[t];
        if (cls == CLASS_INFANTRY) return IsCloseTerrain(t) ? c * 2 : c;
        if (cls == CLASS_ARTILLERY || cls == CLASS_AIR_DEFENSE || cls == CLASS_HELICOPTER) return c;
        return c / 2;
    };
    const int ux = unit->x, uy = unit->y;
    // Away from the target the present cover is worth nothing, so any cover near the target beats
    // it. Close to the target the entrenchment is added, so that a dug-in unit does not leave for
    // a hex that is hardly better.
    const int cover = HexDistance(ux, uy, tx, ty) > rb ? 0 : adjusted(ux, uy) + unit->entrenchLevel;

    FillMoveMaps(unit, 255, 255);
    int gx = NO_HEX, gy = NO_HEX;
    // The target itself is taken whatever its cover. Only when it is out of reach does cover
    // decide, and a unit that already has 4 or more then stays. With cover 2 and entrenchment 1 it
    // has 3, and needs a hex of at least 4 to move.
    if (Reachable(tx, ty, reserve)) {
        gx = tx;
        gy = ty;
    } else if (cover < 4) {
        int best = cover;
        for (int x = FirstColumn(tx - rb); x <= LastColumn(tx + rb); ++x)
            for (int y = FirstRow(ty - rb); y <= LastRow(ty + rb); ++y) {
                // The unit's own hex is left out because its cover, with entrenchment, is already
                // the value to beat.
                if ((x == ux && y == uy) || !Reachable(x, y, reserve)) continue;
                const int c = adjusted(x, y);
                if (c > best) {
                    best = c;
                    gx = x;
                    gy = y;
                }
            }
    }
    if (gx == NO_HEX) return 0;
    return AttackFirstAndGo(unit, gx, gy);
}

// Takes the unit as far towards its target as this turn allows, firing first if it can. Orders 1
// to 4 are accepted, one more than AiUnitArrived knows; a unit of order 4 on its target is stopped
// by the search, which finds nothing nearer.
uint8_t ApproachAiDestination(UnitRecord* unit, int keepHalf)
{
    if (!OnMap(unit) || unit->aiOrder < 1 || unit->aiOrder > 4 || AiUnitArrived(unit)) return 0;
    const int reserve = keepHalf ? unit->movePoints / 2 : 0;
    int16_t x, y;
    // The zero turns off the avoidance of enemies, so the approach may end next to one.
    FindHexTowardDestination(unit, unit->aiTargetX, unit->aiTargetY, &x, &y, 0, reserve);
    if (x == NO_HEX) return 0;
    return AttackFirstAndGo(unit, x, y);
}

// Finds the usable hex nearest to the target and leaves it in the outputs, or NO_HEX when none is
// strictly nearer than where the unit stands. It refills the movement map for the unit.
void FindHexTowardDestination(UnitRecord* unit, int tx, int ty, int16_t* outX, int16_t* outY,
                              int avoid, int reserve)
{
    *outX = *outY = NO_HEX;
    if (!OnMap(unit)) return;
    FillMoveMaps(unit, 255, 255);
    const int ux = unit->x, uy = unit->y, r = unit->movePoints;
    // Starting from the unit's own distance keeps it from stepping sideways or back.
    int best = ApproxDistance(ux, uy, tx, ty);
    const int x0 = FirstColumn(ux - r), x1 = LastColumn(ux + r);
    const int y0 = FirstRow(uy - r), y1 = LastRow(uy + r);
    // Only the part of the box towards the target is scanned: the columns from the
    // near or far edge, the rows from the top or the bottom edge, down to the unit's.
    int cFrom = x0, cTo = x1, cStep = 1, rFrom = y0, rTo = y1, rStep = 1;
    // The scan order settles ties, since the first hex at a given distance is kept. For a unit in
    // column 10 with 4 movement points and a target to the lower right, the columns run from 14
    // down to 10 and the rows from the bottom of the box up to the unit's own.
    switch (HexDirection(ux, uy, tx, ty)) {
    case HEX_DIR_UP:
        rTo = uy;
        break;
    case HEX_DIR_UPPER_RIGHT:
        cFrom = x1, cTo = ux, cStep = -1, rTo = uy;
        break;
    case HEX_DIR_RIGHT:
        cFrom = x1, cTo = ux, cStep = -1;
        break;
    case HEX_DIR_LOWER_RIGHT:
        cFrom = x1, cTo = ux, cStep = -1, rFrom = y1, rTo = uy, rStep = -1;
        break;
    case HEX_DIR_DOWN:
        rFrom = y1, rTo = uy, rStep = -1;
        break;
    case HEX_DIR_LOWER_LEFT:
        cTo = ux, rFrom = y1, rTo = uy, rStep = -1;
        break;
    case HEX_DIR_LEFT:
        cTo = ux;
        break;
    case HEX_DIR_UPPER_LEFT:
        cTo = ux, rTo = uy;
        break;
    default:
        return; // on the target: nothing is nearer
    }
    // The end test follows the sign of the step, so both ends are included in either direction.
    for (int x = cFrom; cStep > 0 ? x <= cTo : x >= cTo; x += cStep)
        for (int y = rFrom; rStep > 0 ? y <= rTo : y >= rTo; y += rStep) {
            const int d = ApproxDistance(x, y, tx, ty);
            // The distance is compared first because the usability test may search a whole box for
            // enemies.
            if (d >= best || !IsApproachHexUsable(x, y, unit->side, avoid, reserve)) continue;
            best = d;
            *outX = int16_t(x);
            *outY = int16_t(y);
        }
}

// Relies on the movement map of the unit being routed. With avoid set, a hex that a counted enemy
// could spot is refused too, by the wide test of IsEnemyNear.
uint8_t IsApproachHexUsable(int x, int y, int side, int avoid, int reserve)
{
    if (!Reachable(x, y, reserve)) return 0;
    return uint8_t(!avoid || !IsEnemyNear(x, y, side, 1));
}

// The distance must be less than the gun's range: an air defence unit with range 3 covers hexes up
// to 2 away, not 3.
uint8_t IsCoveredByOwnAirDefense(int x, int y, int player)
{
    if (!IsValidPlayer(player)) return 0;
    for (const UnitRecord& u : gUnits[player])
        if (OnMap(&u) && CurrentEquipClass(&u) == CLASS_AIR_DEFENSE &&
            ApproxDistance(u.x, u.y, x, y) < GetUnitRange(&u))
            return 1;
    return 0;
}

// Asks what the unit could shoot at if it stood on x, y, so its present position plays no part.
// Artillery looks for anything that is not in the air; every other class looks for aircraft.
uint8_t IsEnemyInFireRange(UnitRecord* unit, int x, int y, int range)
{
    if (!unit) return 0;
    const bool artillery = CurrentEquipClass(unit) == CLASS_ARTILLERY;
    const EquipRecord* own = UnitEquip(unit);
    const bool noHeli = own && (own->flags & EQUIP_DEF_HELI_ATTACK);
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!IsActiveSlot(p)) continue;
        for (const UnitRecord& u : gUnits[p]) {
            if (!OnMap(&u) || u.side == unit->side || !IsSeen(&u)) continue;
            if (ApproxDistance(u.x, u.y, x, y) > range) continue;
            const EquipRecord* e = UnitEquip(&u);
            if (!e) continue;
            const bool air = e->medium == MEDIUM_AIR;
            // A unit whose equipment fires at helicopters only in defence gains nothing from
            // having one in range, so helicopters are passed over for it while other aircraft
            // still count.
            if (artillery ? !air : air && !(noHeli && CurrentEquipClass(&u) == CLASS_HELICOPTER))
                return 1;
        }
    }
    return 0;
}

// Tells whether the hex would let the unit support one of its own. The unit itself is skipped, or
// it would find itself near every hex around it; helicopters are skipped too. Here a distance
// equal to the range counts.
uint8_t IsOwnUnitInRange(UnitRecord* unit, int x, int y, int range)
{
    if (!unit || !IsValidPlayer(unit->player)) return 0;
    for (const UnitRecord& u : gUnits[unit->player])
        if (&u != unit && OnMap(&u) && CurrentEquipClass(&u) != CLASS_HELICOPTER &&
            ApproxDistance(u.x, u.y, x, y) <= range)
            return 1;
    return 0;
}

// Adds up, over the enemy units, how dangerous the hex would be for this unit: each gives 6, 4, 2
// or nothing by how its attack compares with the defence, and half that from beyond its range.
// Lower is better, and 0 is also the answer for a unit without equipment.
int16_t RateHexThreat(UnitRecord* unit, int x, int y, int ignoreArtillery)
{
    const EquipRecord* own = unit ? UnitEquip(unit) : nullptr;
    if (!own) return 0;
    // The mask keeps the type within 0 to 3, which makes it a valid index into the table of four
    // flags below.
    const int T = own->targetType & 3;
    const bool airTarget = T >= TARGET_AIR;
    const int terrain = TerrainOf(x, y);
    // An aircraft sees no cover: the terrain under it counts as open.
    const bool close = !airTarget && IsCloseTerrain(terrain);
    int groundDef, airDef = own->airDefense, artilleryDef;
    if (!airTarget) {
        groundDef = (close ? own->closeCombat : own->groundDefense) + gTerrainCover[terrain];
        artilleryDef = own->indirectDefense;
    } else {
        groundDef = own->groundDefense;
        // So high a defence takes artillery out of the sum for aircraft: an attack would have to
        // exceed 196 to add anything.
        artilleryDef = 200;
    }
    // The order must follow the target type values, soft, hard, air, helicopter, since the table
    // is indexed by them.
    static constexpr uint32_t kDefensiveOnly[4] = {EQUIP_DEF_SOFT_ATTACK, EQUIP_DEF_HARD_ATTACK,
                                                   EQUIP_DEF_AIR_ATTACK, EQUIP_DEF_HELI_ATTACK};
    int threat = 0;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!IsActiveSlot(p)) continue;
        for (const UnitRecord& u : gUnits[p]) {
            if (!OnMap(&u) || u.side == unit->side) continue;
            const EquipRecord* e = UnitEquip(&u);
            if (!e) continue;
            const int cls = CurrentEquipClass(&u);
            if (ignoreArtillery && cls == CLASS_ARTILLERY) continue;
            const int value = T == TARGET_SOFT   ? e->softAttack
                              : T == TARGET_HARD ? e->hardAttack
                              : T == TARGET_AIR  ? e->airAttack
                                                 : e->heliAttack;
            if (value == 0) continue;
            const int range = GetUnitRange(&u);
            const int d = ApproxDistance(u.x, u.y, x, y);
            // The margin of 4 hexes takes in enemies that are not in range yet but could close in;
            // they count half.
            if (d > range + 4) continue;
            // Own air defence over the hex cancels enemy helicopters, except when the unit is
            // itself a helicopter.
            if (cls == CLASS_HELICOPTER && T != TARGET_HELI &&
                IsCoveredByOwnAirDefense(x, y, unit->player))
                continue;
            // An enemy that uses this attack only in defence will not open fire on the unit, so it
            // is no threat.
            if (e->flags & kDefensiveOnly[T]) continue;
            // In close terrain the fight is close combat on both sides, matching the choice of
            // groundDef above. Artillery and helicopters strike from outside it and keep their
            // normal attack value.
            const int a =
                cls != CLASS_ARTILLERY && cls != CLASS_HELICOPTER && close ? e->closeCombat : value;
            const int def = cls == CLASS_ARTILLERY    ? artilleryDef
                            : cls == CLASS_HELICOPTER ? airDef
                                                      : groundDef;
            // With defence 5, an attack of 10 adds 6, attacks of 6 to 9 add 4, attacks of 2 to 5
            // add 2, and an attack of 1 adds nothing. Beyond range these become 3, 2 and 1.
            int add = 0;
            if (def + 4 < a)
                add = 6;
            else if (def < a)
                add = 4;
            else if (def < a + 4)
                add = 2;
            if (d > range) add /= 2;
            threat += add;
        }
    }
    return int16_t(threat);
}

// Lists every hex the unit can reach, rates each one and moves to the best. Artillery and air
// defence first want a hex from which they can be of use, and weigh threat and cover only among
// equals; other classes go by threat and cover alone. With notHere set, its present hex is no
// choice.
void PositionSupportUnit(UnitRecord* unit, int notHere)
{
    if (!OnMap(unit) || !(unit->flags & UNIT_FLAG_MAY_ACT) || (unit->flags & UNIT_FLAG_DONE))
        return;
    const int cls = CurrentEquipClass(unit);
    const bool tiers = cls == CLASS_ARTILLERY || cls == CLASS_AIR_DEFENSE;
    const int r = tiers ? int(GetUnitRange(unit)) : 1;
    FillMoveMaps(unit, 255, 255);
    const int ux = unit->x, uy = unit->y;
    const int columns = MapColumnCount(), rows = MapRowCount();
    struct Hex {
        uint8_t x, y;
    };
    // Room for every hex of the largest map, so the fill below needs no bounds test.
    Hex reach[MAX_MAP_COLUMNS * MAX_MAP_ROWS];
    int count = 0;
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y) {
            const bool here = x == ux && y == uy;
            if (here ? notHere != 0 : GetHexMoveValue(x, y) == 255) continue;
            reach[count++] = {uint8_t(x), uint8_t(y)};
        }

    // Tiers of artillery and air defence: 0 nothing near, 1 near own units, 2 an enemy
    // in fire range. A higher tier once seen forgets the best so far and rules out the
    // lower ones.
    int tier = 0;
    int bestX = NO_HEX, bestY = NO_HEX, bestThreat = 0, bestCover = 0;
    for (int i = 0; i < count; ++i) {
        const int x = reach[i].x, y = reach[i].y;
        if (tiers) {
            int hexTier = 0;
            // An enemy in range is tested first; once such a hex is known, looking for own units
            // is skipped, as tier 1 could no longer win.
            if (IsEnemyInFireRange(unit, x, y, r))
                hexTier = 2;
            else if (tier < 2 && IsOwnUnitInRange(unit, x, y, r))
                hexTier = 1;
            if (hexTier < tier) continue;
            if (hexTier > tier) {
                tier = hexTier;
                bestX = NO_HEX;
            }
        }
        const int t = RateHexThreat(unit, x, y, 0);
        const int c = TerrainCover(x, y);
        // A hex wins outright when its threat is lower by more than 2. Otherwise its threat must
        // not be higher, and it needs more cover, or equal cover and less threat. Against threat 6
        // and cover 2, threat 3 with no cover wins, threat 4 with no cover loses, and threat 6
        // with cover 3 wins.
        if (bestX == NO_HEX || t + 2 < bestThreat ||
            (t <= bestThreat && (c > bestCover || (c == bestCover && t < bestThreat)))) {
            bestX = x;
            bestY = y;
            bestThreat = t;
            bestCover = c;
        }
    }
    // When the best hex is the one it stands on, MoveAiUnitTo does nothing and no action is spent.
    if (bestX != NO_HEX) MoveAiUnitTo(unit, bestX, bestY);
}

// Goes through the objectives in list order and puts a listed unit on each one that wants it. An
// occupant that is ready is refitted or swapped out; a foreign or spent one leaves the objective
// as it is.
void MoveAiUnitsToObjectives(int player)
{
    if (!IsValidPlayer(player)) return;
    RebuildUnitMap();
    const int n = gAiObjectiveCount < AI_MAX_OBJECTIVES ? gAiObjectiveCount : AI_MAX_OBJECTIVES;
    for (int i = 0; i < n && gAiActionBudget != 0; ++i) {
        AiObjective& o = gAiObjectives[i];
        if (!ObjectiveWanted(o)) continue;
        UnitRecord* occupant = LayerUnit(o.x, o.y, 0);
        UnitRecord* leftOut = nullptr;
        if (occupant) {
            if (!MobileReady(occupant, player)) continue;
            // A weakened occupant refits where it stands when it can; otherwise it makes
            // room for a unit that can take its place.
            if (occupant->aiOrder == AI_ORDER_REINFORCE && CanReinforceUnit(occupant)) {
                ReinforceUnit(occupant, MADE_HERE);
                SpendAiAction();
                continue;
            }
            // A swap takes two moves, the occupant out and the other unit in, so it is not begun
            // with a single action left.
            if (gAiActionBudget <= 1) continue;
            UnitRecord* c[AI_OBJECTIVE_UNITS];
            int count = 0;
            // The replacement is looked for before the occupant leaves, so that the hex is not
            // given up with nobody able to take it.
            if (!PickMover(o, player, occupant, occupant, c, &count)) continue;
            if (!RetreatAiUnit(occupant)) continue;
            // The retreat can report success with the unit still in place, and the hex may then
            // not be treated as empty.
            if (LayerUnit(o.x, o.y, 0)) continue;
            // Left out of the next choice, or the unit that has just made room could be picked to
            // go back.
            leftOut = occupant;
        }
        FillEmptyObjective(o, player, leftOut);
        if (Decided()) return;
    }
}

// Like MoveAiUnitsToObjectives, but an occupant yields only to a heavier unit and is not refitted
// here.
void RegarrisonAiObjectives(int player)
{
    if (!IsValidPlayer(player)) return;
    RebuildUnitMap();
    const int n = gAiObjectiveCount < AI_MAX_OBJECTIVES ? gAiObjectiveCount : AI_MAX_OBJECTIVES;
    for (int i = 0; i < n && gAiActionBudget != 0; ++i) {
        AiObjective& o = gAiObjectives[i];
        if (!ObjectiveWanted(o)) continue;
        UnitRecord* occupant = LayerUnit(o.x, o.y, 0);
        if (!occupant) {
            FillEmptyObjective(o, player, nullptr);
        } else if (MobileReady(occupant, player) && gAiActionBudget > 1) {
            UnitRecord* c[AI_OBJECTIVE_UNITS];
            int count = 0;
            UnitRecord* m = PickMover(o, player, occupant, occupant, c, &count);
            // The order of the tests matters: the occupant is sent away only once a strictly
            // heavier mover is known, and the hex is checked after it has gone. Equal weights
            // change nothing.
            if (m && WeightOf(o.weights, m) > WeightOf(o.weights, occupant) &&
                RetreatAiUnit(occupant) && !LayerUnit(o.x, o.y, 0))
                FillEmptyObjective(o, player, occupant);
        }
        if (Decided()) return;
    }
}

// For each empty hex that rates exactly the given value, tries the player's ground units up to 5
// columns and rows away until one stands on it. Call it with one value at a time, as hexes of
// other ratings are passed over.
void SeizeValuedHexes(int player, int value)
{
    if (!IsValidPlayer(player)) return;
    RebuildUnitMap();
    const int columns = MapColumnCount(), rows = MapRowCount();
    for (int x = 0; x < columns; ++x) {
        for (int y = 0; y < rows; ++y) {
            if (gAiActionBudget == 0) return;
            if (LayerUnit(x, y, 0) || RateObjectiveHex(x, y, player, 0) != value) continue;
            bool next = false;
            for (int bx = FirstColumn(x - 5); bx <= LastColumn(x + 5) && !next; ++bx) {
                for (int by = FirstRow(y - 5); by <= LastRow(y + 5) && !next; ++by) {
                    UnitRecord* u = LayerUnit(bx, by, 0);
                    if (!u || u->player != player || GetCurrentEquipSlot(u) == 1) continue;
                    if (u->flags & (UNIT_FLAG_MOVED | UNIT_FLAG_DONE)) continue;
                    // A unit that holds its own target is not drawn off when that hex rates higher
                    // than the one to be seized.
                    if (AiUnitArrived(u) && RateObjectiveHex(u->x, u->y, player, 1) > value)
                        continue;
                    const int own = OwnEquipClass(u);
                    if (own < CLASS_INFANTRY || own > CLASS_ANTI_TANK) continue;
                    // The switch comes before the map is filled, because reach depends on the
                    // equipment in use.
                    DismountAiUnit(u, 0, SEND_MESSAGE);
                    FillMoveMaps(u, 255, 255);
                    if (GetHexMoveValue(x, y) != 255) MoveAiUnitTo(u, x, y);
                    // A unit that stopped short or was lost leaves the hex open, and the search
                    // goes on to the next one nearby.
                    next = (OnMap(u) && u->x == x && u->y == y) || gAiActionBudget == 0;
                }
            }
            if (Decided()) return;
        }
    }
}

namespace {

// The refit passes: every unit on the map that is not done is refitted where it stands
// when the rules allow it; otherwise a unit with that order goes to refit elsewhere.
void RefitPass(int player, bool (*canRefit)(UnitRecord*), void (*refit)(UnitRecord*, MessageOrigin),
               int order)
{
    // The test and the refit come in as functions, so both passes share one loop. A refit on the
    // spot is charged here; a unit sent elsewhere pays through the movement helpers.
    if (!IsValidPlayer(player)) return;
    for (int i = 0; i < MAX_UNITS_PER_PLAYER && gAiActionBudget != 0; ++i) {
        UnitRecord* u = &gUnits[player][i];
        if (!OnMap(u) || (u->flags & UNIT_FLAG_DONE)) continue;
        if (canRefit(u)) {
            refit(u, MADE_HERE);
            SpendAiAction();
        } else {
            RefitElsewhere(u, player, order);
        }
        if (Decided()) return;
    }
}

} // namespace

void AiReinforcePass(int player)
{
    RefitPass(player, CanReinforceUnit, ReinforceUnit, AI_ORDER_REINFORCE);
}

void AiResupplyPass(int player)
{
    // The lambda gives RefitPass a plain function pointer that takes just the unit.
    RefitPass(
        player, [](UnitRecord* u) { return CanResupplyUnit(u); }, ResupplyUnit, AI_ORDER_RESUPPLY);
}

// Sends each unmoved recon unit towards the first listed threat hex that its side sees poorly and
// that lies close enough, then shifts it to a less exposed hex.
void AiScoutThreatHexes(int player)
{
    if (!IsValidPlayer(player) || gAiEnemyThreatCount == 0) return;
    RebuildUnitMap();
    const int n = gAiEnemyThreatCount < AI_THREAT_HEXES ? gAiEnemyThreatCount : AI_THREAT_HEXES;
    for (int i = 0; i < MAX_UNITS_PER_PLAYER && gAiActionBudget != 0; ++i) {
        UnitRecord* u = &gUnits[player][i];
        if (!OnMap(u) || CurrentEquipClass(u) != CLASS_RECON) continue;
        if (u->flags & (UNIT_FLAG_MOVED | UNIT_FLAG_DONE)) continue;
        const int side = u->side & 1;
        int k = 0;
        for (; k < n; ++k) {
            const AiThreatHex& h = gAiEnemyThreatHexes[k];
            // The distance must be below the movement points: with 6 points, a hex 5 away
            // qualifies and one 6 away does not. Sight is read anew for each unit, so what an
            // earlier one uncovered counts.
            if (GetSpotCell(h.x, h.y)->spot[side] < 5 &&
                HexDistance(u->x, u->y, h.x, h.y) < u->movePoints)
                break;
        }
        if (k == n) continue;
        // The unit's former target is overwritten, since the helpers below steer by these fields.
        u->aiTargetX = gAiEnemyThreatHexes[k].x;
        u->aiTargetY = gAiEnemyThreatHexes[k].y;
        // Half the points are held back on the way so that PositionSupportUnit has some left to
        // work with.
        if (!MoveToAiDestination(u, 1, 1)) ApproachAiDestination(u, 1);
        PositionSupportUnit(u, 0);
        if (Decided()) return;
    }
}

// Clearing the flag pins a unit that has reached its target: MobileReady and PositionSupportUnit
// both refuse a unit without it.
void StopArrivedAiUnits(int player)
{
    if (!IsValidPlayer(player)) return;
    for (UnitRecord& u : gUnits[player])
        if (OnMap(&u) && !(u.flags & UNIT_FLAG_DONE) && AiUnitArrived(&u))
            u.flags &= ~UNIT_FLAG_MAY_ACT;
}

// Moves only units that can reach their target or good cover beside it this turn. The result is
// not looked at, and no approach is tried for the rest.
void MoveAiUnitsToDestinations(int player)
{
    if (!IsValidPlayer(player)) return;
    for (int i = 0; i < MAX_UNITS_PER_PLAYER && gAiActionBudget != 0; ++i) {
        UnitRecord* u = &gUnits[player][i];
        if (!OnMap(u) || (u->flags & UNIT_FLAG_DONE)) continue;
        if (u->aiOrder < 1 || u->aiOrder > 3 || AiUnitArrived(u)) continue;
        MoveToAiDestination(u, 1, 0);
    }
}

// Gives each unit that is not done one more chance to move: artillery to its best firing place,
// the others to their target or towards it.
void SweepRemainingAiUnits(int player)
{
    if (!IsValidPlayer(player)) return;
    for (int i = 0; i < MAX_UNITS_PER_PLAYER && gAiActionBudget != 0; ++i) {
        UnitRecord* u = &gUnits[player][i];
        if (!OnMap(u) || (u->flags & UNIT_FLAG_DONE)) continue;
        // On the defensive a well dug-in unit holds in the early turns: with entrenchment 3 it
        // stays through turn 3 and may move from turn 4.
        if (u->entrenchLevel >= gTurnNumber && gPlayerTable[player].stance == STANCE_DEFENSIVE)
            continue;
        if (CurrentEquipClass(u) == CLASS_ARTILLERY)
            PositionSupportUnit(u, 0);
        else if (!MoveToAiDestination(u, 1, 0))
            ApproachAiDestination(u, 0);
        if (Decided()) return;
    }
}
