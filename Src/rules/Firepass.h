// Fire passes, retreat, advance and hex capture: the fire of units that are not the two
// combatants of an attack, and what an attack or a move does to the map afterwards.
//
// Every pass works through the combat slots of the attack in progress: the firing unit
// is loaded into slot 2 (slot 1 for hidden air-defence fire), the combat rules compute
// its values and roll or predict its fire, and what the target took is applied. In
// prediction mode the passes run too, without texts, waits or writes into the unit
// table, so that the preview includes their fire.
#pragma once
#include <cstdint>

#include "rules/CallFlags.h"

struct UnitRecord;

// Retreat direction offsets, added (modulo 8) to the direction from the attacker to the
// retreating unit and searched in order; one coin toss per retreat picks the element of
// every pair. Straight away first, then the two sides, the wider sides, and straight
// back towards the attacker last.
extern const uint8_t kRetreatOffsets[8][2];

// Results of RetreatAfterCombat.
enum RetreatResult : uint8_t {
    RETREAT_NONE = 0,
    RETREAT_DONE = 1,
    RETREAT_DESTROYED = 2,
};

// Before the combatants fire, in this order; each returns 1 when some unit fired.
// Patrolling aircraft over the defender's hex and its neighbours.
uint8_t FireAirCover(int attackerSlot, int defenderSlot, CombatPrediction prediction,
                     CombatAmbush ambush);
// Flak and air defence against an attacking aircraft that cannot fire back at them.
uint8_t FireAirDefense(int attackerSlot, int defenderSlot, CombatPrediction prediction);
// The nearest artillery of the defender's side that can reach the attacker.
uint8_t FireDefensiveArtillery(int attackerSlot, int defenderSlot, CombatPrediction prediction,
                               CombatAmbush ambush, CombatCloseness closeCombat);
// The first unit with leader power 38 next to both combatants.
uint8_t FireSupportingUnit(int attackerSlot, int defenderSlot, CombatPrediction prediction,
                           CombatAmbush ambush, CombatCloseness closeCombat);
// After the combatants' fire: enemy artillery answers an artillery attacker.
uint8_t FireCounterBattery(int attackerSlot, int defenderSlot, CombatPrediction prediction,
                           CombatAmbush ambush);

// Hidden air defence fires at gCurrentPlayer's active aircraft. recon is 1 from the
// recon air mission, 0 from the end of a move. Leaves the dice flags as it found them.
uint8_t FireHiddenADA(bool recon, MessageOrigin fromMessage);
// Units with leader power 31 fire at an enemy ground unit that moved next to them.
// One reaction: the attack with the mover as ambushed attacker, and the mark that the
// reacting unit has reacted this turn. A peer's reaction is played here too (from a
// message, with its dice replayed), since the attack alone does not carry the mark.
uint8_t ReactionAttack(UnitRecord* moved, UnitRecord* reacting, MessageOrigin fromMessage);
// fromMessage: the move is a peer's playback; its reactions arrive as their own attacks,
// so nothing fires here.
void TriggerReactionCombat(UnitRecord* moved, MessageOrigin fromMessage = MADE_HERE);

// Range-2 fire from (x1, y1) to (x2, y2) by a unit of that side.
uint8_t IsLineOfFireClear(int x1, int y1, int x2, int y2, int side);
// The neighbour of (x, y) in that direction stops fire: close terrain, or a ground or
// naval unit of another side on it.
uint8_t HexBlocksFire(int x, int y, int direction, int side);

// After the combatants' fire: a fully suppressed defender (or any, when forced)
// retreats, or is destroyed when it cannot. Returns a RetreatResult.
uint8_t RetreatAfterCombat(int attackerSlot, int defenderSlot, CombatCloseness closeCombat,
                           RetreatForcing forced, MessageOrigin fromMessage);
// The free hex unit falls back to, away from attacker; 1 when there is one.
uint8_t FindRetreatHex(const UnitRecord* unit, const UnitRecord* attacker, int16_t* outX,
                       int16_t* outY);
// Slot 0's unit moves into the defender's former hex when that is a city.
void AdvanceIntoHex(int x, int y, MessageOrigin fromMessage);
// A unit that ends on an owned hex of the other side takes it; 1 when it did.
uint8_t CaptureHex(UnitRecord* unit, MessageOrigin fromMessage);
// The one-shot event of a trigger hex captured by unit.
void RunCaptureTrigger(int x, int y, UnitRecord* unit, MessageOrigin fromMessage);
