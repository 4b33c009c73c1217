// A player's actions done by calls into the rules, each doing what the game's own entry
// point does around them (the map click of a move, the attack click), without a display.
#pragma once

struct UnitRecord;

// Selects the unit, moves it along the path its movement map gives and ends its action as
// the move entry point does. False when the unit could not be made active or the hex is
// no legal target. fromMessage plays the move as a receiving machine does: nothing is
// sent, and no ambush or reaction fire starts here (the acting machine sends those attacks
// as their own messages).
bool MoveByCalls(UnitRecord* unit, int x, int y, bool fromMessage = false);
// Checks CanAttack at the hexes' distance and performs the attack with recorded dice, or,
// from a message, with the dice in gDiceTable. False when the attack is not allowed or
// was refused.
bool AttackByCalls(UnitRecord* attacker, UnitRecord* defender, bool fromMessage = false);

// What the plain test players of the walks do, by the same simple rules.
// A unit that moves on the ground: no aircraft, no ship or fixed gun without movement.
bool IsGroundUnit(const UnitRecord& unit);
// The first enemy ground unit next to unit that unit sees and may attack; null if none.
UnitRecord* AdjacentTarget(const UnitRecord& unit);
// The free hex within unit's reach nearest the enemy unit nearest to it (only enemy
// ground units with groundEnemiesOnly); fills the unit's movement map for it. False when
// there is no enemy or no hex to go to.
bool HexTowardNearestEnemy(UnitRecord& unit, bool groundEnemiesOnly, int& x, int& y);
