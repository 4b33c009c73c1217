// What the unit information screen calls in modules that are not built yet, by the
// names those modules will give them. The bodies in UnitscrnPlaceholders.cpp are weak,
// so each module's own definition replaces its stand-in as soon as it is linked.
#pragma once
#include <cstdint>

struct UnitRecord;

// --- Campaign progress and the new-equipment step: built ------------------------------
#include "data/CampaignProgress.h"
#include "shell/Winner.h"
