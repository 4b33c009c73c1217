// Stand-ins for the main map screen and the map clicks while the two are built side by
// side: each module's own definitions replace its block here (they are weak).
#include "engine/Hotspot.h"
#include "shell/Mainscrn.h"
#include "shell/Mapclick.h"

#define PLACEHOLDER __attribute__((weak))

// --- The main map screen ------------------------------------------------------------------
PLACEHOLDER uint8_t gUnitLabelStyle = 0;
PLACEHOLDER int16_t gStatusLineHexX = -1;
PLACEHOLDER int16_t gStatusLineHexY = -1;
PLACEHOLDER uint8_t gStatusLineDirty = 0;
PLACEHOLDER int16_t gStatusUnitPlayer = -1;
PLACEHOLDER int16_t gStatusUnitIx = -1;
PLACEHOLDER uint8_t gAttackPredictionShown = 0;
PLACEHOLDER void DrawStatusLine() {}
PLACEHOLDER void CloseMainPanels() {}
PLACEHOLDER void RefreshHover() {}
