// What the main map screen calls in modules that are not built yet, declared by the
// names and forms those modules give them. The stand-ins in MainscrnPlaceholders.cpp
// are weak, so each module's own definition replaces its stand-in once linked.
#pragma once
#include <cstdint>

struct UnitRecord;

// --- Scenario status, campaign, network session --------------------------------------------
// Books the result of the scenario just played; 1 when the next scenario was loaded.
uint8_t AdvanceCampaign(int16_t scenarioIndex, int16_t result);
extern uint8_t gSessionLost; // the network session has ended
