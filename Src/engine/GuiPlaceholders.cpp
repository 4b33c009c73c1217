// Stand-ins for the services that the mode switch and the screen buttons call in
// modules that are not built yet. Each does what a game needs at this stage: the
// screens' routines install no buttons and draw nothing, the cursor
// keeps no picture. Each is weak, so the real module's definition takes its place as
// soon as it is linked.
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/TextDraw.h"
#include "engine/GuiPlaceholders.h"

#define PLACEHOLDER __attribute__((weak))


// The screens, by their own names.
PLACEHOLDER void InitPopupMenuMode() {}
PLACEHOLDER void InitMultiplayerScreen() {}
PLACEHOLDER void DrawMultiplayerScreen() {}
PLACEHOLDER void InitScenarioEditor() {}
PLACEHOLDER void DrawScenarioEditor() {}
PLACEHOLDER void InitPlayerEditor() {}
PLACEHOLDER void DrawPlayerEditorScreen() {}
PLACEHOLDER void InitGameConfigScreen() {}
PLACEHOLDER void DrawGameConfigScreen() {}
PLACEHOLDER void InitSidesScreen() {}
PLACEHOLDER void DrawSidesScreen() {}
PLACEHOLDER void InitForcesEditor() {}
PLACEHOLDER void DrawForcesEditor() {}
PLACEHOLDER void InitLeaderScreen() {}
PLACEHOLDER void DrawLeaderScreen() {}
PLACEHOLDER void InitPrestigeBucketsScreen() {}
PLACEHOLDER void DrawPrestigeBucketsScreen() {}
PLACEHOLDER void InitUnitEditor() {}
PLACEHOLDER void DrawUnitEditorScreen() {}
PLACEHOLDER void InitHexEditor() {}
PLACEHOLDER void DrawHexEditScreen() {}
PLACEHOLDER void EnterMode52() {}
