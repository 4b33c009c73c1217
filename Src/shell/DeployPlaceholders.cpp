// Stand-ins for what the turn screens call in modules not built yet. Each is weak, so the real
// definition takes its place once linked.
#include "shell/DeployPlaceholders.h"

#define PLACEHOLDER __attribute__((weak))

// No dossiers are kept yet, so no captures are counted.
PLACEHOLDER int32_t GetDossierCaptures(int)
{
    return 0;
}
