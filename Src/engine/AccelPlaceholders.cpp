// Stand-ins for what the key commands call in modules not built yet: each does
// nothing or answers no. Weak, so the real definition takes its place once linked.
#include "engine/AccelPlaceholders.h"

#include "platform/Platform.h"

#define PLACEHOLDER __attribute__((weak))

PLACEHOLDER int32_t gReturnMode = 0;

PLACEHOLDER void PlayerEditorDeployCommand() {}
PLACEHOLDER void StartMPlayGameCommand() {}
PLACEHOLDER void PlayerEditorExitCommand() {}
PLACEHOLDER void ForcesEditorExit() {}
PLACEHOLDER void LeaderScreenExit() {}
