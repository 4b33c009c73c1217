// The one place that knows every layer: it hands each lower layer what the upper ones
// give it.
#include "main/Layers.h"

#include "editors/EditorScreens.h"
#include "engine/Cursor.h"
#include "engine/EngineLayer.h"
#include "engine/MapLoad.h"
#include "engine/Mapview.h"
#include "engine/Sound.h"
#include "gamefile/Hooks.h"
#include "network/NetworkScreens.h"
#include "shell/Mapclick.h"
#include "shell/ShellScreens.h"

namespace {

// The game files' hooks: the display brings up what a load put in the game state.
void InstallGameFileHooks()
{
    GameFileHooks& h = gGameFileHooks;
    h.mapCommitted = BringUpLoadedMap;
    h.loadBegins = StartWaitCursor;
    h.loadStep = CursorTimerProc;
    h.loadEnds = [] { SetCursorShape(0); };
    h.readScroll = [](int16_t* x, int16_t* y) {
        *x = gScrollX;
        *y = gScrollY;
    };
    h.setScroll = [](int16_t x, int16_t y) {
        gScrollX = x;
        gScrollY = y;
    };
    h.mapObjectsRestored = RestoreBlownBridges;
    h.unitsPlaced = DrawMapIcons;
    h.savedGameLoaded = PlayScenarioMusic;
}

} // namespace

void InstallLayers()
{
    InstallEngineLayer();
    InstallGameFileHooks();
    InstallShellLayer();
    InstallNetworkLayer();
    InstallEditorsLayer();
}
