/*
 * Plays moves, attacks and turn ends by calling the rules directly, and finds units, targets and
 * hexes for them in the global unit table, unit map and movement map. The movement map holds one
 * unit's reach at a time, with 255 for a hex that is no legal target, so it is filled for the unit
 * in hand before it is read. The choosers only return a unit or hex; the caller passes it on to
 * MoveByCalls or AttackByCalls.
 */
#include "support/RulesActions.h"

#include "data/Equip.h"
#include "rules/Victory.h"
#include "rules/Combat.h"
#include "rules/Events.h"
#include "rules/Firepass.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Phase.h"
#include "rules/Place.h"
#include "rules/Spotting.h"
#include "rules/Unitmove.h"
#include "support/AboveRules.h"

bool MoveByCalls(UnitRecord* unit, int x, int y, MessageOrigin fromMessage)
{
    if (!SetUnitActive(unit->player, unit->unitIx, KEEP_VIEW, fromMessage)) return false;
    FillMoveMaps(unit, 255, 255);
    if (GetHexMoveValue(x, y) == 255) return false;
    // Has to come before MoveUnit, while the unit still stands where the move starts.
    SaveUndoState(unit);
    MoveUnit(unit->player, unit->unitIx, x, y, FIND_PATH, NO_ANIMATION, RETRY_WITH_ACTIVE);
    EndUnitAction(unit, true, fromMessage);
    // Reaction fire is an attack of its own, which the acting machine records and sends.
    TriggerReactionCombat(unit, fromMessage);
    return true;
}

bool AttackByCalls(UnitRecord* attacker, UnitRecord* defender, MessageOrigin fromMessage)
{
    const int range = HexDistance(attacker->x, attacker->y, defender->x, defender->y);
    if (!CanAttack(attacker, defender, range, ATTACKING, NO_AMBUSH, NOT_CLOSE_COMBAT)) return false;
    uint8_t made = 0;
    {
        // The braces end this object's life right after the attack, so the kind does not reach
        // into EndUnitAction below.
        AttackKindScope kind(fromMessage == FROM_MESSAGE ? ATTACK_BY_RULES : ATTACK_BY_CLICK);
        made = PerformAttack(attacker, defender, uint16_t(range), NO_AMBUSH, RESOLVE, VERBOSE,
                             fromMessage == MADE_HERE ? RECORD_DICE : REPLAY_DICE, fromMessage);
    }
    if (!made) return false;
    // An attacker lost in the fight has no action left to end, but the attack still counts as
    // made.
    if (attacker->status == UNIT_STATUS_ON_MAP) EndUnitAction(attacker, false, fromMessage);
    return true;
}

void EndTurnByCalls(MessageOrigin fromMessage)
{
    EndPlayerTurn(fromMessage);
    // The person now on turn here goes on from the between-turns screen to the map (a
    // machine that watches another's turn goes on by itself). The map screen's own init
    // is the interface's and stays out of the rules driven here.
    gAboveRules.leaveWinnerScreen();
}

void EndTurnsUntil(int slot)
{
    // The slot is checked after a turn has ended, so a slot already on turn goes round once
    // instead of returning at once. The count stops the loop for a slot that never comes up, and a
    // decided scenario stops it early.
    for (int i = 0; i < MAX_PLAYERS + 1 && gScenarioResult == RESULT_NONE; ++i) {
        EndTurnByCalls();
        if (gCurrentPlayer == slot) return;
    }
}

UnitRecord* FindUnit(int player, int equipment, int status)
{
    for (UnitRecord& u : gUnits[player])
        if (u.status == status && u.equipIds[0] == equipment) return &u;
    return nullptr;
}

UnitRecord* UnitAt(int x, int y, int layer)
{
    if (x < 0 || y < 0 || x >= UNIT_MAP_SIZE || y >= UNIT_MAP_SIZE) return nullptr;
    const UnitMapCell& c = gUnitMap[y][x];
    const int player = layer ? c.airPlayer : c.groundPlayer;
    const int ix = layer ? c.airUnit : c.groundUnit;
    // A layer without a unit holds a player number above 3, which must not reach GetUnit.
    if (player > 3) return nullptr;
    UnitRecord* u = GetUnit(player, ix);
    return u && u->status == UNIT_STATUS_ON_MAP ? u : nullptr;
}

bool IsGroundUnit(const UnitRecord& unit)
{
    const EquipRecord* e = UnitEquip(&unit);
    // Relies on the order of the class numbers: CLASS_FIGHTER and those above it are left out.
    return e && e->equipClass < CLASS_FIGHTER && e->move > 0;
}

UnitRecord* AdjacentTarget(const UnitRecord& unit)
{
    for (int q = 0; q < MAX_PLAYERS; ++q)
        for (UnitRecord& e : gUnits[q])
            if (e.status == UNIT_STATUS_ON_MAP && e.side != unit.side && IsGroundUnit(e) &&
                UnitSightLevel(e) >= 4 && HexDistance(unit.x, unit.y, e.x, e.y) == 1 &&
                CanAttack(&unit, &e, 1, ATTACKING, NO_AMBUSH, NOT_CLOSE_COMBAT))
                return &e;
    return nullptr;
}

bool HexTowardNearestEnemy(UnitRecord& unit, bool groundEnemiesOnly, int& x, int& y)
{
    const UnitRecord* nearest = nullptr;
    int best = 1 << 30;
    for (int q = 0; q < MAX_PLAYERS; ++q)
        for (const UnitRecord& e : gUnits[q])
            if (e.status == UNIT_STATUS_ON_MAP && e.side != unit.side &&
                (!groundEnemiesOnly || IsGroundUnit(e)) &&
                HexDistance(unit.x, unit.y, e.x, e.y) < best) {
                best = HexDistance(unit.x, unit.y, e.x, e.y);
                nearest = &e;
            }
    // x and y are untouched on this way out, while a failure further down leaves both at -1.
    if (!nearest) return false;
    // The movement map is the selection's own working table, not shared state: the
    // click fills it again for the unit it selects.
    FillMoveMaps(&unit, 255, 255);
    int bestDistance = 1 << 30;
    x = y = -1;
    for (int hy = 0; hy < gMapRows; ++hy)
        for (int hx = 0; hx < gMapColumns; ++hx) {
            // The unit's own hex is left out, so the hex chosen can lie farther from the enemy
            // than the unit stands now.
            if ((hx == unit.x && hy == unit.y) || GetHexMoveValue(hx, hy) == 255) continue;
            if (gUnitMap[hy][hx].groundPlayer < MAX_PLAYERS) continue; // a visible hex holder
            const int d = HexDistance(hx, hy, nearest->x, nearest->y);
            // Ties keep the first hex in row order: of distances 3, 2 and 2, the first 2 is taken.
            if (d < bestDistance) {
                bestDistance = d;
                x = hx;
                y = hy;
            }
        }
    return x >= 0;
}
