// The turn of a computer-played slot: the preparatory phases, the planning of the
// picture of the map and of the units' orders, then the fixed sequence of action
// phases under the action budget. The turn is one call from the main loop, which
// passes the turn on when it returns.
#include <cstdint>

#include "ai/Ai.h"
#include "data/Victory.h"
#include "engine/Mapview.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/Transport.h"
#include "rules/Unit.h"
#include "shell/Mainscrn.h"

uint16_t gAiActionBudget = 0;
uint16_t gAiBudgetStart = 0;
int32_t gAiPlanningEnabled = 1;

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

// The action phases, in their fixed order. Each phase after which the turn ends once
// the scenario is decided returns false then.
void RunActionPhases(int player)
{
    MoveAiUnitsToObjectives(player);
    if (!BudgetLeft()) return;
    SeizeValuedHexes(player, 3);
    if (ScenarioDecided() || !BudgetLeft()) return;
    RegarrisonAiObjectives(player);
    if (ScenarioDecided() || !BudgetLeft()) return;
    AiReinforcePass(player);
    if (ScenarioDecided() || !BudgetLeft()) return;
    SeizeValuedHexes(player, 2);
    SeizeValuedHexes(player, 1);
    if (ScenarioDecided() || !BudgetLeft()) return;
    AiResupplyPass(player);
    if (ScenarioDecided() || !BudgetLeft()) return;
    AiScoutThreatHexes(player);
    if (!BudgetLeft()) return;
    AiFlyAirMission4(player);
    AiFlyAirMission1(player);
    AiFlyAirMission4(player);
    if (ScenarioDecided() || !BudgetLeft()) return;
    if (CoveredStrikeDue(player)) AiFlyAirMission5Covered(player);
    if (ScenarioDecided() || !BudgetLeft()) return;
    AiAttackPass(player);
    if (ScenarioDecided() || !BudgetLeft()) return;
    StopArrivedAiUnits(player);
    if (ScenarioDecided() || !BudgetLeft()) return;
    AiAttacksByClassOrder(player);
    if (ScenarioDecided() || !BudgetLeft()) return;
    AiAttacksByClassOrder(player);
    if (ScenarioDecided() || !BudgetLeft()) return;
    AiFlyAirMission4(player);
    AiFlyAirMission5(player);
    if (ScenarioDecided() || !BudgetLeft()) return;
    MoveAiUnitsToDestinations(player);
    if (ScenarioDecided() || !BudgetLeft()) return;
    SweepRemainingAiUnits(player);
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

    CloseMainPanels();
    if (gStrategicView) ToggleStrategicMap();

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
        DisembarkUnit(&unit, gDisembarkHexes[0].x, gDisembarkHexes[0].y, false);
    }
}
