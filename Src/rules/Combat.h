// Combat resolution: one attack of one unit on another, from the validity tests to the
// copy of the results back into the unit table. Every attack of the game goes through
// PerformAttack; the same entry point also predicts an attack, leaving the expected
// outcome in gCombatSlots and changing nothing else, which is what the map cursor's
// preview and the computer opponent's grading read.
//
// The fire passes of the units that are not the two combatants (rules/Firepass.h)
// work on the same slots through LoadCombatant, ComputeCombatValues, RollCombatLosses
// and ApplyCombatLosses.
#pragma once
#include <cstdint>

#include "data/Map.h"
#include "rules/CallFlags.h"
#include "rules/Leader.h"
#include "rules/Unit.h"

struct EquipRecord;

// The layer a combatant fights in (CombatSlot::layer).
enum CombatLayer : uint8_t {
    COMBAT_LAYER_GROUND = 0,
    COMBAT_LAYER_AIR = 1,       // current class 10..13
    COMBAT_LAYER_NAVAL = 2,     // classes 14..21
    COMBAT_LAYER_SAME_UNIT = 3, // slot 1 holds the very unit of slot 0
    COMBAT_LAYER_NONE = 4,      // the slot has no equipment
};

// Where the fire comes from, which chooses the defence rating used against it.
enum AttackFrom : uint8_t {
    ATTACK_FROM_GROUND = 0,
    ATTACK_FROM_AIR = 1,
    ATTACK_FROM_INDIRECT = 2,
};

// The working record of one combatant. It lives only in memory; `unit` is a full copy
// of the unit that the attack changes and PerformAttack writes back at its end.
struct CombatSlot {
    const EquipRecord* equip; // the unit's current equipment, null for none
    UnitRecord unit;
    int16_t attack;           // final attack value against the other combatant
    int16_t defence;          // final defence value
    int16_t initiative;       // cleared at load; combat sets nothing here
    int16_t worth;            // base combat value × (level + 1) / 2
    uint8_t suppressionTaken; // suppression inflicted by fire not yet applied
    uint8_t lossesTaken;      // strength points killed by fire not yet applied
    uint8_t remaining;        // strength at load minus the losses applied; 0 destroyed
    uint8_t dice;             // effective strength: the shots start from it
    uint8_t layer;            // CombatLayer
};

constexpr int COMBAT_SLOT_COUNT = 3;
// 0 the attacker, 1 the defender, 2 a third unit that fires in a fire pass.
extern CombatSlot gCombatSlots[COMBAT_SLOT_COUNT];

// A die result (after the odds) that kills one strength point, and one that only
// suppresses.
constexpr int16_t COMBAT_KILL_THRESHOLD = 15;
constexpr int16_t COMBAT_SUPPRESSION_THRESHOLD = 11;

// Set at the start of every real attack and cleared at its every exit; a prediction
// asked for while it is set (a preview during an attack's animation) is refused.
extern uint8_t gCombatInProgress;
// Set while the overrun test runs its prediction inside a real attack.
extern uint8_t gOverrunCheck;
// The attacker of the current attack has leader power 39: its dice are bent towards
// the expected losses.
extern uint8_t gCombatUseExpectedLosses;
// A prediction found the defender entrenched (read by the computer opponent).
extern uint8_t gPredictedDefenderEntrenched;
// An aircraft that is not yet on the map is being tested against a target (air
// mission aiming); only then may a unit off the map load into slot 0.
extern uint8_t gAirStrikePreview;

// The defence bonus of each terrain type (also read by the computer opponent).
extern const uint8_t gTerrainCover[TERRAIN_COUNT];

// City, forest, jungle and mountain: where fighting at range 1 is close combat and
// where fire at range 2 is blocked.
bool IsCloseTerrain(int terrain);

// 1 when the attack was resolved (or predicted), 0 when it was refused: out of range,
// a unit that cannot be loaded, or a prediction asked for while a real attack runs.
// recordDice set: this machine rolls and records; clear: the recorded dice are
// replayed. fromMessage other than MADE_HERE: the attack message is not sent. A
// refused attack changes nothing. CanAttack is not tested here; callers test it first.
uint8_t PerformAttack(UnitRecord* attacker, UnitRecord* defender, uint16_t range,
                      CombatAmbush ambush, CombatPrediction prediction, CombatVerbosity verbose,
                      CombatDice recordDice, MessageOrigin fromMessage);
// A forecast of the attack: the expected outcome is left in gCombatSlots and nothing else
// changes. A forecast rolls no dice and sends nothing, so it takes neither flag; verbose
// shows the expected losses. 0 when it was refused, as PerformAttack.
uint8_t ForecastAttack(UnitRecord* attacker, UnitRecord* defender, uint16_t range,
                       CombatVerbosity verbose);

uint8_t CanAttack(const UnitRecord* firer, const UnitRecord* target, int range, FireRole attacking,
                  CombatAmbush ambush, CombatCloseness closeCombat);
// Direct ground fire (fire whose dice are cut at range 2).
uint8_t IsValidCombatPair(const UnitRecord* attacker, const UnitRecord* defender,
                          CombatAmbush ambush, uint8_t allowHelicopter);
uint8_t IsCloseCombat(const UnitRecord* attacker, const UnitRecord* defender, int range,
                      CombatAmbush ambush);

CombatSlot* GetCombatSlot(int n);
bool IsCombatSlotDestroyed(int n);
uint8_t GetCombatLayer(int n);
uint8_t LoadCombatant(int slot, const UnitRecord* unit);

// Writes attack and defence of both slots; 0 when the attacker may not attack (without
// ambush) or neither side has an attack value. quiet only silences the trace.
uint8_t ComputeCombatValues(int attackerSlot, int defenderSlot, int range, CombatAmbush ambush,
                            CombatCloseness closeCombat, FistSupport fist, CombatTrace quiet);
// A forecast's values are not traced.
inline CombatTrace TraceOf(CombatPrediction prediction)
{
    return prediction == PREDICT ? NO_TRACE : TRACE_VALUES;
}
// One side's fire; 0 when the firing slot has no attack or no shots.
uint8_t RollCombatLosses(int firingSlot, int targetSlot, int range, FireKind direct,
                         CombatPrediction prediction);
uint16_t CountShots(int firingSlot, int targetSlot, int range, FireKind direct);
// The expected kills and suppression of `shots` dice at these odds.
void EstimateLosses(int16_t killThreshold, int odds, int shots, uint8_t* kills,
                    uint8_t* suppression);
void ApplyCombatLosses(int slot, CombatPrediction prediction, SuppressionKeeping keepSuppression);
void AddExperience(uint16_t points, UnitRecord* unit);
// A campaign keeps, for each unit slot of player 0 and level 1..6, the campaign scenario
// (label index + 1) the level was first reached in.
void RecordCampaignLevelReached(int unitIx, int level);
void MarkAttackerFired(CombatPrediction prediction);
// 0 no cover, 1 terrain only, 2 entrenchment and terrain.
uint8_t GetEntrenchRule(const UnitRecord* unit, const UnitRecord* opponent, int terrain);
// mode 0 adds the amount to a value that is not 0; mode 1 subtracts it from a value
// that is not 0, to no less than 1. A zero value stays zero.
void AddClamped(int16_t& value, int mode, int amount);
uint16_t UnitBaseCombatValue(const UnitRecord* unit);
// The slot has no dice left; outside a prediction this is announced with a wait.
uint8_t IsAttackerSpent(int slot, CombatPrediction prediction);
// The name a unit shows the player in the combat read-out: under fog a unit that is not
// identified shows its equipment's name.
const char* ShownUnitName(const UnitRecord* unit);
