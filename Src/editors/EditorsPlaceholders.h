// Stand-ins for what the editors call in the scenario editor's screens, which are not
// built yet, by the names those screens will give them. The bodies in
// EditorsPlaceholders.cpp are weak, so the real definitions replace them when linked.
#pragma once
#include <cstdint>

#include "editors/Editscen.h"

// 0 when the scenario in memory is complete, else the interface text line that says
// what it lacks (369: no map).
int16_t ValidateScenario();
