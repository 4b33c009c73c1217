// What the scenario selection screen calls in the dossiers, which are not built yet.
// The stand-ins in ScenscrnPlaceholders.cpp are weak, so the dossiers' own definitions
// replace them once linked.
#pragma once

// Clears the four player dossiers for a new game.
void ClearDossiers();
// The commander's name in the slot's dossier (at most 49 characters are kept).
void SetDossierLeaderName(int slot, const char* name);
