// Supply, resupply and reinforcement: units refill their ammunition (resupply) and
// their strength (replacements, "reinforcement" on the screens) when they have not used
// their turn, no enemy is next to them and supply reaches them: aircraft by an own
// airfield or carrier, ships in an own port, ground units anywhere. Replacements raise
// strength but dilute experience. The campaign's draw of a free prototype unit lives
// here as well.
#pragma once
#include <cstdint>

#include "rules/CallFlags.h"
#include "rules/Unit.h"

// Enemy units (of active slots of the other side) on the hex and its six neighbours,
// counting only the unit's own layer: air against air, surface against surface.
int16_t FindAdjacentEnemy(int x, int y, const UnitRecord* unit);
// (x, y) is an airfield of the airfield list whose holding hex is owned by the
// player's side.
bool IsOwnSupplySource(int x, int y, int player);
// The unit's hex or a neighbour is an own airfield; or a fighter or tac bomber stands
// on the hex of a friendly carrier.
bool IsNearOwnAirfield(const UnitRecord* unit);
// A friendly supply base (EQUIP_CSB) stands within 2 hexes; the unit itself counts.
bool IsNearSupplyUnit(const UnitRecord* unit);
// A port (terrain 12) whose owner is of the given side.
bool IsOwnPort(int x, int y, int side);

// The half units of ammunition a resupply brings: 0 at or above max; else max, a
// quarter of it on sand away from a base, at least 1 and at most what is missing.
uint8_t ResupplyAmount(int ammo, int maximum, bool atBase, int terrain);
// Whether the unit may be resupplied where it stands, and by how much.
bool ComputeResupply(const UnitRecord* unit, int adjacentEnemies, uint8_t& amount,
                     bool skipLocationTest);
bool CanResupplyUnit(const UnitRecord* unit);
// Refills the unit's ammunition and ends its turn. Sends no message: the end-of-turn
// resupply runs on every machine by itself, and a player's own resupply is sent by
// the action that asks for it.
void ResupplyUnit(UnitRecord* unit, MessageOrigin fromMessage);
// At the end of the player's turn: every unit on the map that did nothing is resupplied.
void AutoResupplyPlayer(int player);
// At the start of a scenario: every used slot of the player gets full ammunition.
void RefillAmmoPlayer(int player);

// The strength points the unit may take now. May lower maxStrength to what the unit's
// experience allows.
uint8_t ComputeReplacements(UnitRecord* unit);
// Why ComputeReplacements would give the unit nothing, asked without changing it.
enum class ReplacementBar : uint8_t {
    None,                  // it may take strength points
    FullStrength,          // it stands at the strength it may be brought back to
    EarlierReinforcements, // its earlier reinforcements keep it below that strength
    Prestige,              // its player cannot pay for one point
};
ReplacementBar WhyNoReplacements(const UnitRecord* unit);
// Replacement points cost no prestige.
uint16_t GetReplacementCost(const UnitRecord* unit);
// The strength points a reinforcement brings where the unit stands, with the
// experience the unit will have and the prestige it costs.
uint8_t ComputeReinforcement(UnitRecord* unit, int adjacentEnemies, uint16_t& newExperience,
                             uint16_t& cost, bool skipLocationTest);
bool CanReinforceUnit(UnitRecord* unit);
void ReinforceUnit(UnitRecord* unit, MessageOrigin fromMessage);

// The campaign's reward draw before a scenario: the equipment number of a free
// prototype unit, 0 for none.
int16_t RandomUnitEvent();
