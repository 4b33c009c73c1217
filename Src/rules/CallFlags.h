// Named values for the flag parameters of the rules' calls, so that a call says what it
// asks: PerformAttack(attacker, target, range, NO_AMBUSH, RESOLVE, VERBOSE, RECORD_DICE,
// MADE_HERE) rather than a row of zeros and ones. Each kind is a scoped enum of its own,
// taken by its parameter, so a flag in another flag's slot or a bare number does not
// compile; `using enum` keeps the short names. A flag a caller computes is chosen where
// it is computed (m.verbose ? VERBOSE : QUIET), and a flag stored in a record or a
// message keeps its byte there, converted at that one place.
#pragma once
#include <cstdint>

// fromMessage: where an action comes from, and so whether the other machines are told.
// Only MADE_HERE is sent; a callee that plays a received message differently (replays
// its dice, trusts its target) tests for FROM_MESSAGE alone.
enum class MessageOrigin : uint8_t {
    MADE_HERE = 0,        // an action this machine makes: the others are told
    FROM_MESSAGE = 1,     // a received message played here, which is not sent again
    ON_EVERY_MACHINE = 2, // a step that every machine works out for itself as part of what
                          // they all play (a fight's losses, a turn change, the end of an
                          // air mission): nothing is sent
    THIS_MACHINE_ONLY = 3 // a change no other machine holds (the editors' tables, an
                          // aircraft whose purchase was never sent): nothing is sent
};
using enum MessageOrigin;
// send, sendMessage: whether the other machines are told.
enum class MessageSending : uint8_t { NO_MESSAGE = 0, SEND_MESSAGE = 1 };
using enum MessageSending;

// prediction: a forecast that changes nothing, or the real fight.
enum class CombatPrediction : uint8_t { RESOLVE = 0, PREDICT = 1 };
using enum CombatPrediction;
// ambush: the attacker is a moving unit caught by a hidden one.
enum class CombatAmbush : uint8_t { NO_AMBUSH = 0, AMBUSH = 1 };
using enum CombatAmbush;
// closeCombat: fighting at range 1 in close terrain.
enum class CombatCloseness : uint8_t { NOT_CLOSE_COMBAT = 0, CLOSE_COMBAT = 1 };
using enum CombatCloseness;
// verbose: the attack is announced and shown on screen.
enum class CombatVerbosity : uint8_t { QUIET = 0, VERBOSE = 1 };
using enum CombatVerbosity;
// recordDice: this machine rolls and records the dice, or the recorded dice are replayed.
enum class CombatDice : uint8_t { REPLAY_DICE = 0, RECORD_DICE = 1 };
using enum CombatDice;
// CanAttack's attacking: the firer attacks, or answers the target's attack.
enum class FireRole : uint8_t { RETURNING_FIRE = 0, ATTACKING = 1 };
using enum FireRole;
// ComputeCombatValues' fist: a FIST is known to stand by the defender, or is looked for.
enum class FistSupport : uint8_t { FIND_FIST = 0, FIST_STANDS_BY = 1 };
using enum FistSupport;
// ComputeCombatValues' quiet: the developer trace of the values is silenced.
enum class CombatTrace : uint8_t { TRACE_VALUES = 0, NO_TRACE = 1 };
using enum CombatTrace;
// direct: direct ground fire, whose dice are cut at range 2.
enum class FireKind : uint8_t { INDIRECT_FIRE = 0, DIRECT_FIRE = 1 };
using enum FireKind;
// keepSuppression: the target keeps the suppression it took after the attack.
enum class SuppressionKeeping : uint8_t { DROP_SUPPRESSION = 0, KEEP_SUPPRESSION = 1 };
using enum SuppressionKeeping;
// RetreatAfterCombat's forced: any defender retreats, not only a fully suppressed one.
enum class RetreatForcing : uint8_t { RETREAT_IF_SUPPRESSED = 0, RETREAT_FORCED = 1 };
using enum RetreatForcing;

// skipTest: the placement test is left out.
enum class PlacementTest : uint8_t { TEST_PLACEMENT = 0, SKIP_TEST = 1 };
using enum PlacementTest;
// spot (and the air mission's third): the placed unit spots around its hex.
enum class PlacementSpotting : uint8_t { NO_SPOTTING = 0, SPOT_AROUND = 1 };
using enum PlacementSpotting;

// MoveUnit's direct: a one-step path straight to the hex, not one searched on the
// movement map.
enum class MovePath : uint8_t { FIND_PATH = 0, DIRECT_STEP = 1 };
using enum MovePath;
// animate: the move's picture runs its path.
enum class MoveAnimation : uint8_t { NO_ANIMATION = 0, ANIMATE = 1 };
using enum MoveAnimation;
// report: a hex the last movement map does not reach is tried once more on the map of
// the current player's active unit.
enum class MoveMapRetry : uint8_t { NO_MAP_RETRY = 0, RETRY_WITH_ACTIVE = 1 };
using enum MoveMapRetry;

// SetUnitActive's scroll: the view scrolls to the unit.
enum class ViewScroll : uint8_t { KEEP_VIEW = 0, SCROLL_TO_UNIT = 1 };
using enum ViewScroll;
// SetupUnitMapObject's keepValues: a saved game's strength and mount are kept, or a
// fresh scenario unit starts at full strength aboard its transport.
enum class UnitValues : uint8_t { RESET_VALUES = 0, KEEP_VALUES = 1 };
using enum UnitValues;
