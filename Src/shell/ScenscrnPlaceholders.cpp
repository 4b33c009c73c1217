// Stand-ins for the dossiers: without them a game has no dossier to clear or name.
#include "shell/ScenscrnPlaceholders.h"

#define PLACEHOLDER __attribute__((weak))

PLACEHOLDER void ClearDossiers() {}
PLACEHOLDER void SetDossierLeaderName(int, const char*) {}
