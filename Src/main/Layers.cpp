// The one place that knows every layer: it hands each lower layer what the upper ones
// give it.
#include "main/Layers.h"

#include "editors/RulesEditors.h"
#include "engine/RulesDisplay.h"
#include "network/RulesSenders.h"
#include "rules/Events.h"

void InstallLayers()
{
    AddRulesListener(&DisplayRulesListener());
    AddRulesListener(&NetworkRulesListener());
    AddRulesListener(&EditorsRulesListener());
}
