// The turn of a computer-played slot: the preparatory phases, the planning of the
// picture of the map and of the units' orders, then the fixed sequence of action
// phases under the action budget. The turn is one call from the main loop, which
// passes the turn on when it returns.
#include <cstdint>

#include "ai/Ai.h"
#include "ai/AiHooks.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/Transport.h"
#include "rules/Unit.h"
#include "rules/Victory.h"

uint16_t gAiActionBudget = 0;
uint16_t gAiBudgetStart = 0;
int32_t gAiPlanningEnabled = 1;
AiHooks gAiHooks;

namespace {

bool BudgetLeft()
{
    return gAiActionBudget != 0;
}

bool ScenarioDecided()
{
    return gScenarioResult != RESULT_NONE;
}

// The covered strike flies in half the turns of an offensive computer player and in a
// fifth of the others'; the draw goes through the recorded dice like every roll.
bool CoveredStrikeDue(int player)
{
    if (gScenarioPlayers[player].stance == STANCE_OFFENSIVE) return ROLL_DICE(1, 4) < 3;
    return ROLL_DICE(1, 5) == 1;
}

// One action phase: what it runs, whether it waits for a budget left, and whether the
// turn ends after it once the scenario is decided. A phase of two or three passes has
// its check after the last; the second attack pass is a phase of its own, checked too.
struct ActionPhase {
    void (*run)(int player);
    bool guarded;
    bool checked;
};

constexpr ActionPhase kActionPhases[] = {
    {MoveAiUnitsToObjectives, false, false},
    {[](int p) { SeizeValuedHexes(p, 3); }, true, true},
    {RegarrisonAiObjectives, true, true},
    {AiReinforcePass, true, true},
    {[](int p) {
         SeizeValuedHexes(p, 2);
         SeizeValuedHexes(p, 1);
     },
     true, true},
    {AiResupplyPass, true, true},
    {AiScoutThreatHexes, true, false},
    {[](int p) {
         AiFlyAirMission4(p);
         AiFlyAirMission1(p);
         AiFlyAirMission4(p);
     },
     true, true},
    {[](int p) {
         if (CoveredStrikeDue(p)) AiFlyAirMission5Covered(p);
     },
     true, true},
    {AiAttackPass, true, true},
    {StopArrivedAiUnits, true, true},
    {AiAttacksByClassOrder, true, true},
    {AiAttacksByClassOrder, true, true},
    {[](int p) {
         AiFlyAirMission4(p);
         AiFlyAirMission5(p);
     },
     true, true},
    {MoveAiUnitsToDestinations, true, true},
    {SweepRemainingAiUnits, true, false},
};

// The action phases, in their fixed order; the twelfth and thirteenth entries are the two
// attack passes of phase 12.
void RunActionPhases(int player)
{
    int number = 0;
    for (const ActionPhase& phase : kActionPhases) {
        // The second attack pass belongs to phase 12.
        if (&phase != &kActionPhases[12]) ++number;
        if (phase.guarded && !BudgetLeft()) return;
        gAiHooks.actionPhaseBegins(number);
        phase.run(player);
        if (phase.checked && ScenarioDecided()) return;
    }
}

} // namespace

void SpendAiAction()
{
    // Two steps may each take an action between two tests of the budget; at 0 it stays
    // there, so that the bound on runaway loops holds.
    if (gAiActionBudget != 0) --gAiActionBudget;
}

void RunAiTurn(int16_t player)
{
    gActiveUnit = -1;
    if (!IsActiveSlot(player)) return;
    // Only the computer opponent's own machine plays its turn; in a network game no slot
    // is the computer's, whatever a start message carried.
    if (gNetworkGame) return;

    gAiHooks.showTurnOnMap();

    if (gAiPlanningEnabled) {
        AiDeployReserves(player);
        AiDisembarkUnits(player);
        BuildThreatMap(player);
        ResetAiUnitOrders(player);
        PlanAiObjectives(player);
        MarkAiUnitsForRefit(player);
        PlanAiTargetHexes(player);
        PlanAiDispatch(player);
    }

    gAiBudgetStart = gAiActionBudget = AI_ACTION_BUDGET;
    RunActionPhases(player);
}

void PlanAiObjectives(int player)
{
    BuildAiObjectives(player);
    RateObjectiveThreats(player);
    SetObjectiveForces(player);
    AssignObjectiveUnits(player);
    AiBuyUnits(player);
    AssignReserveUnits(player);
}

void PlanAiTargetHexes(int player)
{
    BuildAiTargetHexes(player);
    PruneAiTargetHexes(player);
}

void PlanAiDispatch(int player)
{
    CountAiUnitClasses(player);
    DispatchUnitsToTargetHexes(player);
}

void AiDisembarkUnits(int player)
{
    if (!IsValidPlayer(player)) return;
    for (UnitRecord& unit : gUnits[player]) {
        if (unit.status != UNIT_STATUS_ON_MAP || unit.equipIds[1] == 0 ||
            unit.currentEquip != unit.equipIds[1])
            continue;
        if (!CanSwitchEquipment(&unit, 0)) continue;
        // The landing hexes are those of this unit: the switch test may answer from the
        // unit's own move mode and leave another unit's list behind.
        if (!FindDisembarkHexes(&unit)) continue;
        DisembarkUnit(&unit, gDisembarkHexes[0].x, gDisembarkHexes[0].y, MADE_HERE);
    }
}
