// What the main map screen calls in modules that are not built yet, declared by the
// names and forms those modules give them. The stand-ins in MainscrnPlaceholders.cpp
// are weak, so each module's own definition replaces its stand-in once linked.
#pragma once
#include <cstdint>

struct UnitRecord;

// --- Campaign progress: built ----------------------------------------------------------------
#include "data/CampaignProgress.h"

// --- Network session ---------------------------------------------------------------------------
extern uint8_t gSessionLost; // the network session has ended
