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
