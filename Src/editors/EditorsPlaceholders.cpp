// Stand-ins for the scenario editor's screens (see the header). Each does what a game
// needs at this stage: the screens install no buttons and draw nothing, their keys do
// nothing. Each is weak, so the real module's definition takes its place.
#include "editors/EditorsPlaceholders.h"

#define PLACEHOLDER __attribute__((weak))

PLACEHOLDER void InitForcesEditor() {}
PLACEHOLDER void DrawForcesEditor() {}
PLACEHOLDER void InitLeaderScreen() {}
PLACEHOLDER void DrawLeaderScreen() {}

PLACEHOLDER void ForcesEditorExit() {}
PLACEHOLDER void LeaderScreenExit() {}

