// What the turn screens call in modules that are not built yet, declared by the names
// and forms those modules give them. The stand-ins in DeployPlaceholders.cpp are weak,
// so each module's own definition replaces its stand-in once linked.
#pragma once
#include <cstdint>

// --- Dossier -------------------------------------------------------------------------------
// The hexes the player captured in the current scenario (its dossier's capture count).
int32_t GetDossierCaptures(int player);
