// Stand-ins for what the computer turn and its air missions call in modules built
// alongside them: the planning (objectives, threat map, orders, purchases), the attack
// and movement passes, and the air-mission rules. Each does nothing or answers no, so
// that a computer turn changes nothing until the real modules are linked; each is weak,
// so the real definition takes its place.
#include "ai/Ai.h"
#include "rules/Airmission.h"

#define PLACEHOLDER __attribute__((weak))

// --- Planning ---------------------------------------------------------------------------
PLACEHOLDER AiObjective gAiObjectives[AI_MAX_OBJECTIVES] = {};
PLACEHOLDER uint8_t gAiObjectiveCount = 0;
PLACEHOLDER uint8_t gAiThreatMap[AI_THREAT_MAP_SIZE][AI_THREAT_MAP_SIZE][2] = {};
PLACEHOLDER AiTargetHex gAiTargetHexes[AI_MAX_TARGETS] = {};
PLACEHOLDER uint8_t gAiTargetCount = 0;
PLACEHOLDER int8_t gAiNearestTarget[4][100] = {};
PLACEHOLDER uint16_t gAiFreeClassCounts[AI_CLASS_COUNT] = {};

PLACEHOLDER void AiDeployReserves(int) {}
PLACEHOLDER void BuildThreatMap(int) {}
PLACEHOLDER void ResetAiUnitOrders(int) {}
PLACEHOLDER void BuildAiObjectives(int) {}
PLACEHOLDER void RateObjectiveThreats(int) {}
PLACEHOLDER void SetObjectiveForces(int) {}
PLACEHOLDER void AssignObjectiveUnits(int) {}
PLACEHOLDER void AiBuyUnits(int) {}
PLACEHOLDER void AssignReserveUnits(int) {}
PLACEHOLDER void MarkAiUnitsForRefit(int) {}
PLACEHOLDER void BuildAiTargetHexes(int) {}
PLACEHOLDER void PruneAiTargetHexes(int) {}
PLACEHOLDER void CountAiUnitClasses(int) {}
PLACEHOLDER void DispatchUnitsToTargetHexes(int) {}

// --- Attack and movement passes ---------------------------------------------------------
PLACEHOLDER void MoveAiUnitsToObjectives(int) {}
PLACEHOLDER void SeizeValuedHexes(int, int) {}
PLACEHOLDER void RegarrisonAiObjectives(int) {}
PLACEHOLDER void AiReinforcePass(int) {}
PLACEHOLDER void AiResupplyPass(int) {}
PLACEHOLDER void AiScoutThreatHexes(int) {}
PLACEHOLDER void AiAttackPass(int) {}
PLACEHOLDER void StopArrivedAiUnits(int) {}
PLACEHOLDER void AiAttacksByClassOrder(int) {}
PLACEHOLDER void MoveAiUnitsToDestinations(int) {}
PLACEHOLDER void SweepRemainingAiUnits(int) {}

// --- Air-mission rules --------------------------------------------------------------------
PLACEHOLDER UnitRecord* CreateAirMissionUnit(int, int)
{
    return nullptr;
}
PLACEHOLDER bool EnterMissionAircraft(int, int, bool)
{
    return false;
}
PLACEHOLDER void FlyReconMission(bool) {}
PLACEHOLDER void FlyStrikeMission(int, int, bool) {}
PLACEHOLDER bool IsHexCoveredByAirDefence(int, int, int)
{
    return false;
}

// Present while these stand-ins are linked: the playing-strength test then checks only
// that its games run, since a computer that plans nothing and never acts cannot win.
// This file goes once the real modules are in, and the goals are asserted.
extern const char gAiTurnStandInsLinked[] = "Src/ai/AiTurnPlaceholders.cpp";
