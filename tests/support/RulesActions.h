// A player's actions done by calls into the rules, each doing what the game's own entry
// point does around them (the map click of a move, the attack click), without a display.
#pragma once
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"

// Selects the unit, moves it along the path its movement map gives and ends its action as
// the move entry point does. False when the unit could not be made active or the hex is
// no legal target. fromMessage plays the move as a receiving machine does: nothing is
// sent, and no ambush or reaction fire starts here (the acting machine sends those attacks
// as their own messages).
bool MoveByCalls(UnitRecord* unit, int x, int y, MessageOrigin fromMessage = MADE_HERE);
// Checks CanAttack at the hexes' distance and performs the attack with recorded dice, or,
// from a message, with the dice in gDiceTable. False when the attack is not allowed or
// was refused.
bool AttackByCalls(UnitRecord* attacker, UnitRecord* defender,
                   MessageOrigin fromMessage = MADE_HERE);
// The end-turn button of the player on turn (from a message: its playback).
void EndTurnByCalls(MessageOrigin fromMessage = MADE_HERE);
// Ends turns until player `slot` is on turn again (at most one full round).
void EndTurnsUntil(int slot);

// The first unit of the player whose own equipment is that catalogue number.
UnitRecord* FindUnit(int player, int equipment, int status = UNIT_STATUS_ON_MAP);
// The unit standing on a hex in its layer (ground 0, air 1), or null.
UnitRecord* UnitAt(int x, int y, int layer = 0);
// Of the hexes the last movement map reaches, the one nearest to (tx, ty) that
// satisfies `ok`; false when none does.
template <typename Ok> bool NearestReachable(int tx, int ty, int& outX, int& outY, Ok ok)
{
    int best = 1 << 30;
    for (int y = 0; y < gMapRows; ++y)
        for (int x = 0; x < gMapColumns; ++x) {
            if (GetHexMoveValue(x, y) == 255 || !ok(x, y)) continue;
            const int d = HexDistance(x, y, tx, ty);
            if (d < best) {
                best = d;
                outX = x;
                outY = y;
            }
        }
    return best != (1 << 30);
}

// What the plain test players of the walks do, by the same simple rules.
// A unit that moves on the ground: no aircraft, no ship or fixed gun without movement.
bool IsGroundUnit(const UnitRecord& unit);
// The first enemy ground unit next to unit that unit sees and may attack; null if none.
UnitRecord* AdjacentTarget(const UnitRecord& unit);
// The free hex within unit's reach nearest the enemy unit nearest to it (only enemy
// ground units with groundEnemiesOnly); fills the unit's movement map for it. False when
// there is no enemy or no hex to go to.
bool HexTowardNearestEnemy(UnitRecord& unit, bool groundEnemiesOnly, int& x, int& y);
