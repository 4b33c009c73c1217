// Named values for the flag parameters of the rules' calls, so that a call says what it
// asks: PerformAttack(attacker, target, range, NO_AMBUSH, PREDICT, QUIET, RECORD_DICE,
// MADE_HERE) rather than a row of zeros and ones. Each is an unscoped enum with a fixed
// type, so it converts to the parameter's own type (bool or uint8_t) and the functions
// keep their parameters; a flag a caller computes is passed as it stands.
#pragma once
#include <cstdint>

// fromMessage: a received message played here, which is not sent again, or an action
// this machine makes.
enum MessageOrigin : uint8_t { MADE_HERE = 0, FROM_MESSAGE = 1 };
// send, sendMessage: whether the other machines are told.
enum MessageSending : uint8_t { NO_MESSAGE = 0, SEND_MESSAGE = 1 };

// prediction: a forecast that changes nothing, or the real fight.
enum CombatPrediction : uint8_t { RESOLVE = 0, PREDICT = 1 };
// ambush: the attacker is a moving unit caught by a hidden one.
enum CombatAmbush : uint8_t { NO_AMBUSH = 0, AMBUSH = 1 };
// closeCombat: fighting at range 1 in close terrain.
enum CombatCloseness : uint8_t { NOT_CLOSE_COMBAT = 0, CLOSE_COMBAT = 1 };
// verbose: the attack is announced and shown on screen.
enum CombatVerbosity : uint8_t { QUIET = 0, VERBOSE = 1 };
// recordDice: this machine rolls and records the dice, or the recorded dice are replayed.
enum CombatDice : uint8_t { REPLAY_DICE = 0, RECORD_DICE = 1 };
// CanAttack's attacking: the firer attacks, or answers the target's attack.
enum FireRole : uint8_t { RETURNING_FIRE = 0, ATTACKING = 1 };
// ComputeCombatValues' fist: a FIST is known to stand by the defender, or is looked for.
enum FistSupport : uint8_t { FIND_FIST = 0, FIST_STANDS_BY = 1 };
// ComputeCombatValues' quiet: the developer trace of the values is silenced.
enum CombatTrace : uint8_t { TRACE_VALUES = 0, NO_TRACE = 1 };
// direct: direct ground fire, whose dice are cut at range 2.
enum FireKind : uint8_t { INDIRECT_FIRE = 0, DIRECT_FIRE = 1 };
// keepSuppression: the target keeps the suppression it took after the attack.
enum SuppressionKeeping : uint8_t { DROP_SUPPRESSION = 0, KEEP_SUPPRESSION = 1 };
// RetreatAfterCombat's forced: any defender retreats, not only a fully suppressed one.
enum RetreatForcing : uint8_t { RETREAT_IF_SUPPRESSED = 0, RETREAT_FORCED = 1 };

// skipTest: the placement test is left out.
enum PlacementTest : uint8_t { TEST_PLACEMENT = 0, SKIP_TEST = 1 };
// spot (and the air mission's third): the placed unit spots around its hex.
enum PlacementSpotting : uint8_t { NO_SPOTTING = 0, SPOT_AROUND = 1 };

// MoveUnit's direct: a one-step path straight to the hex, not one searched on the
// movement map.
enum MovePath : uint8_t { FIND_PATH = 0, DIRECT_STEP = 1 };
// animate: the move's picture runs its path.
enum MoveAnimation : uint8_t { NO_ANIMATION = 0, ANIMATE = 1 };
// report: a hex the last movement map does not reach is tried once more on the map of
// the current player's active unit.
enum MoveMapRetry : uint8_t { NO_MAP_RETRY = 0, RETRY_WITH_ACTIVE = 1 };

// SetUnitActive's scroll: the view scrolls to the unit.
enum ViewScroll : uint8_t { KEEP_VIEW = 0, SCROLL_TO_UNIT = 1 };
// SetupUnitMapObject's keepValues: a saved game's strength and mount are kept, or a
// fresh scenario unit starts at full strength aboard its transport.
enum UnitValues : uint8_t { RESET_VALUES = 0, KEEP_VALUES = 1 };
