// What the turn sequence, the victory test and the scenario list call in modules that
// are not built yet, declared by the names and forms those modules will give them (the
// same forms the other rules modules already declare). The bodies in
// PhasePlaceholders.cpp are weak, so each module's own definition replaces its stand-in
// as soon as it is linked; when a module's header exists, it replaces the matching
// block here.
#pragma once
#include <cstdint>

// --- Network session and game kinds -----------------------------------------------
extern uint8_t gMyPlayerSlot; // this machine's slot in a network game, 255 none
extern int16_t gTimeLimit;    // minutes a network turn may take, 0 no limit
void MessageEndTurn();
void MessageSetUnitActive(int player, int unitIx, bool redraw);

// --- Campaign progress and the choosing screens ------------------------------------
extern uint8_t gScenarioStartReview; // the start-of-scenario review of the army runs
#include "data/CampaignProgress.h"

// --- Turn clock, screens, map view -------------------------------------------------
// The between-turns and score screens, and the count of held victory hexes.
#include "shell/Winner.h"

// --- Purchase rules: built -------------------------------------------------------
#include "shell/Purchase.h"
