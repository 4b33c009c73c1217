// Stand-ins for what the editors call in the scenario editor's screens, which are not
// built yet, by the names those screens will give them. The bodies in
// EditorsPlaceholders.cpp are weak, so the real definitions replace them when linked.
#pragma once
#include <cstdint>

// 0 when the scenario in memory is complete, else the interface text line that says
// what it lacks (369: no map).
int16_t ValidateScenario();

// Empties the scenario in memory: header zeroed, scenario texts freed, units removed,
// hex data cleared.
void ClearScenarioUnits();
// Releases every hex name and zeroes every hex record of the scenario.
void ClearScenarioHexData();
