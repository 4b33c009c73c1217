// The computer opponent: the turn of a player slot the computer plays, its picture of
// the map (objectives, threat map, target hexes), the orders it gives its units, its
// purchases and deployment, its air missions, and the attack and movement passes that
// carry the orders out. Every action goes through the rules' own entry points
// (MoveUnitComplete, PerformAttack, BuyUnit, PlaceUnit, ReinforceUnit, ResupplyUnit and
// the air-mission functions), so it is animated, recorded and sent like a person's.
//
// The planning tables below are rebuilt at the start of every computer turn and mean
// nothing between turns; the orders live in the unit records (aiOrder, aiTargetX,
// aiTargetY) and are left as they are between turns and in saved files.
#pragma once
#include <cstdint>

#include "rules/CallFlags.h"
#include "rules/Unit.h"

// ---- The turn (AiTurn.cpp) ----------------------------------------------------------

constexpr uint16_t AI_ACTION_BUDGET = 10000;

// Actions left in the current computer turn; every phase and unit loop stops at 0.
extern uint16_t gAiActionBudget;
extern uint16_t gAiBudgetStart;
// The planning phases run only while this is not 0 (1 at program start).
extern int32_t gAiPlanningEnabled;

// Takes one action from the budget; never wraps below 0.
void SpendAiAction();
// The whole turn of a computer-played slot; returns when the turn is played.
void RunAiTurn(int16_t player);
void PlanAiObjectives(int player);
void PlanAiTargetHexes(int player);
void PlanAiDispatch(int player);
void AiDisembarkUnits(int player);

// ---- Objectives, threat map and target hexes (AiPlan.cpp) ---------------------------

constexpr int AI_MAX_OBJECTIVES = 30;
constexpr int AI_OBJECTIVE_UNITS = 5;
constexpr int AI_THREAT_HEXES = 4;
constexpr int AI_MAX_TARGETS = 30;
constexpr int AI_THREAT_MAP_SIZE = 50;
// A class index outside the tables counts as class 0 (weight 0, no target, never
// attacks, not counted).
constexpr int AI_CLASS_COUNT = 22;

struct AiObjective {
    int16_t x, y;
    uint8_t supplyHex;     // the hex is a friendly supply hex: only these get purchases
    uint8_t value;         // 1..3, the sort key
    uint8_t unitsNeeded;   // 0, 1 or 3
    uint8_t unitsAssigned; // entries used in units, at most 5
    uint8_t nearestEnemy;  // distance of the nearest enemy of classes 1..4, 255 none
    uint8_t enemiesNear;   // enemy units of classes 1..9 but forts within distance 5
    UnitRecord* units[AI_OBJECTIVE_UNITS];
    const uint8_t* weights; // gAiWeightsClose or gAiWeightsOpen by the hex's terrain
};

struct AiThreatHex {
    int16_t x, y;
    uint16_t strength; // the threat map's counter at the hex
};

struct AiTargetHex {
    int16_t x, y;
    int16_t nearestUnits; // scratch counters of PruneAiTargetHexes, 0 outside it
    int16_t sameWayUnits;
    uint8_t naval; // hex bit 30: a target for naval units
};

extern AiObjective gAiObjectives[AI_MAX_OBJECTIVES];
extern uint8_t gAiObjectiveCount;
// [row][column][0 enemy units, 1 own-side units] within two hexes.
extern uint8_t gAiThreatMap[AI_THREAT_MAP_SIZE][AI_THREAT_MAP_SIZE][2];
extern AiThreatHex gAiEnemyThreatHexes[AI_THREAT_HEXES];
extern AiThreatHex gAiOwnThreatHexes[AI_THREAT_HEXES];
extern uint8_t gAiEnemyThreatCount;
extern uint8_t gAiOwnThreatCount;
extern AiTargetHex gAiTargetHexes[AI_MAX_TARGETS];
extern uint8_t gAiTargetCount;
extern int8_t gAiNearestTarget[4][100];

void BuildAiObjectives(int player);
// The slot written, or 30 when the table is full and the hex ranks last.
int AddAiObjective(int x, int y, int value, int player);
void RateObjectiveThreats(int player);
void SetObjectiveForces(int player);
uint8_t IsNearThreatHex(const AiObjective* objective);
// 0..3: how much the hex is worth to the player; own 1 asks for a hex of its side, 0 for
// an enemy or unowned one.
uint8_t RateObjectiveHex(int x, int y, int player, int own);
// 1 when the objective's garrison needs improving. The indexes are into its units
// (5 when missing), the weights by its weight table (0 when missing).
uint8_t RateObjectiveGarrison(const AiObjective* objective, uint8_t* occupantIndex,
                              uint8_t* bestIndex, uint8_t* occupantWeight, uint8_t* bestWeight);
void BuildThreatMap(int player);
uint16_t GetEnemyThreatThreshold();
uint16_t GetOwnThreatThreshold();
int AddEnemyThreatHex(int x, int y, uint16_t strength);
int AddOwnThreatHex(int x, int y, uint16_t strength);
void BuildAiTargetHexes(int player);
void PruneAiTargetHexes(int player);

// ---- Unit orders (AiOrders.cpp) -----------------------------------------------------

// AiOrder, the orders of UnitRecord::aiOrder, stands beside the record (rules/Unit.h).

extern const uint8_t gAiWeightsClose[AI_CLASS_COUNT];
extern const uint8_t gAiWeightsOpen[AI_CLASS_COUNT];
extern const uint8_t gAiWeightsFill[AI_CLASS_COUNT];
extern uint16_t gAiFreeClassCounts[AI_CLASS_COUNT];

// The weight of a class in a table; 0 for a class outside it.
uint8_t AiClassWeight(const uint8_t* weights, int equipClass);
void ResetAiUnitOrders(int player);
void MarkAiUnitsForRefit(int player);
// 1 when an airfield was found; it becomes the unit's target hex.
uint8_t FindAirfieldForUnit(UnitRecord* unit, int strict);
uint8_t SendAirTransportToAirfield(UnitRecord* unit);
void AssignObjectiveUnits(int player);
void AssignUnitsToObjective(AiObjective* objective, int side, int mode);
void AssignReserveUnits(int player);
// Index into units of the heaviest that reaches (x, y), 255 none; the occupant, when
// given, is not an obstacle.
uint8_t PickObjectiveMover(UnitRecord* const* units, const uint8_t* weights, int count,
                           const UnitRecord* occupant, int x, int y);
void CountAiUnitClasses(int player);
void DispatchUnitsToTargetHexes(int player);

// ---- Purchases and deployment (AiBuy.cpp) -------------------------------------------

extern const uint8_t gAiBuyClassByStance[2][10];

void AiDeployReserves(int player);
void AiDeployUnit(UnitRecord* unit);
void AiBuyUnits(int player);
// Equipment index of the better of two, -1 when both are missing.
int16_t PickBetterEquipment(int16_t candidate, int16_t current, int stance);

// ---- Air missions (AiAir.cpp) -------------------------------------------------------

void AiFlyAirMission1(int player);
void AiFlyAirMission4(int player);
void AiFlyAirMission5(int player);
void AiFlyAirMission5Covered(int player);
uint8_t HasCoverUnitNear(int player, int x, int y, int distance);

// ---- Attack grading and attack passes (AiAttack.cpp) --------------------------------

struct AiAttackRating {
    UnitRecord* attacker;
    UnitRecord* target;
    uint8_t attackerGrade; // 1 worst .. 7 best, adjusted
    uint8_t defenderScore; // 1 destroyed .. 8 untouched
    uint16_t range;        // hex distance between the two
    uint8_t holding;
    uint8_t mode; // 0 from place, 1 default, 2 offensive/support, 4 kill pass
    uint8_t onVictoryHex;
};

extern const uint8_t gAiAttackThreshold[9][5];
extern const uint8_t gAiTargetLayer[AI_CLASS_COUNT];
extern const uint8_t gAiAttackRound[AI_CLASS_COUNT];

// What a prediction left for the grading: the two units' strengths before and after,
// the combat slots' worth, whether the defender was found entrenched (and its level),
// and the class of the defender's own equipment.
struct AiAttackOutcome {
    uint8_t attackerStrength, attackerRemaining;
    uint8_t defenderStrength, defenderRemaining;
    int16_t attackerWorth, defenderWorth;
    uint8_t defenderEntrenched; // the prediction's gPredictedDefenderEntrenched
    uint8_t defenderEntrenchLevel;
    uint8_t defenderOwnClass;
};

uint8_t RateAiAttack(AiAttackRating* rating);
// The grading half of RateAiAttack: fills attackerGrade and defenderScore from a
// predicted outcome and the rating's holding, mode and onVictoryHex; 1 when accepted.
uint8_t GradeAiAttack(AiAttackRating* rating, const AiAttackOutcome* outcome);
UnitRecord* FindAiAttackTarget(UnitRecord* unit, int holding, int mode, uint8_t* grade,
                               uint8_t* score);
UnitRecord* MoveToAttackPosition(UnitRecord* unit, int mode);
void AiAttackFromPlace(UnitRecord* unit);
void AiAttackPass(int player);
void AiAttacksByClassOrder(int player);

// ---- Movement passes and positioning (AiMove.cpp) -----------------------------------

void MoveAiUnitTo(UnitRecord* unit, int x, int y);
uint8_t RetreatAiUnit(UnitRecord* unit);
void FindSafeHex(UnitRecord* unit, int16_t* x, int16_t* y, int wide);
uint8_t IsEnemyNear(int x, int y, int side, int wide);
uint8_t IsEnemyThreatAt(int hx, int hy, int x, int y, int side, int wide, int layer);
uint8_t MoveToAiDestination(UnitRecord* unit, int near, int keepHalf);
uint8_t ApproachAiDestination(UnitRecord* unit, int keepHalf);
void FindHexTowardDestination(UnitRecord* unit, int tx, int ty, int16_t* x, int16_t* y, int avoid,
                              int reserve);
uint8_t IsApproachHexUsable(int x, int y, int side, int avoid, int reserve);
uint8_t AiUnitArrived(const UnitRecord* unit);
void DismountAiUnit(UnitRecord* unit, int slot, MessageSending send);
void PositionSupportUnit(UnitRecord* unit, int notHere);
int16_t RateHexThreat(UnitRecord* unit, int x, int y, int ignoreArtillery);
uint8_t IsCoveredByOwnAirDefense(int x, int y, int player);
uint8_t IsEnemyInFireRange(UnitRecord* unit, int x, int y, int range);
uint8_t IsOwnUnitInRange(UnitRecord* unit, int x, int y, int range);

void MoveAiUnitsToObjectives(int player);
void RegarrisonAiObjectives(int player);
void SeizeValuedHexes(int player, int value);
void AiReinforcePass(int player);
void AiResupplyPass(int player);
void AiScoutThreatHexes(int player);
void StopArrivedAiUnits(int player);
void MoveAiUnitsToDestinations(int player);
void SweepRemainingAiUnits(int player);
