// The engine's part of the start-up: what the rules raise, the display shows.
#include "engine/EngineLayer.h"

#include "engine/HexDraw.h"
#include "engine/MoveDisplay.h"
#include "engine/RulesDisplay.h"
#include "rules/Events.h"

void InstallEngineLayer()
{
    AddRulesListener(&DisplayRulesListener());
    AddRulesListener(&MoveDisplayListener());
    AddRulesListener(&HexDrawListener());
    InstallRulesQuestions(&DisplayAnswers());
}
