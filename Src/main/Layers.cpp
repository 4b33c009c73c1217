// The one place that knows every layer: it hands each lower layer what the upper ones
// give it.
//
// Each layer that is reached from above has one hook record, and each upper layer
// fills its part of it in one installer:
//
//   record         header                  filled by
//   KernelHooks    platform/KernelHooks.h  nobody (its entry is a test seam)
//   DialogHost     platform/Dialog.h       engine    InstallDialogHost, at the
//                                                    program's start (InitApp), once
//                                                    the texts and font it draws are in
//   RulesHooks     rules/RulesHooks.h      shell     InstallShellRulesHooks
//   GameFileHooks  gamefile/Hooks.h        main      InstallGameFileHooks
//   AiHooks        ai/AiHooks.h            shell     InstallShellAiHooks
//   EngineHooks    engine/EngineHooks.h    shell     InstallShellEngineHooks
//                                          network   InstallNetworkEngineHooks
//   ProtocolHooks  protocol/ProtocolHooks.h
//                                          network   InstallNetworkProtocolHooks
//   ShellHooks     shell/ShellHooks.h      network   InstallNetworkShellHooks
//                                          editors   InstallEditorsShellHooks
//
// Every record keeps one way. Each entry is a plain function pointer, never null: its
// default, in the record's own member initializer, does nothing and returns the
// neutral value (0, false, DD_OK, null), or, where doing nothing would be wrong, the
// fallback the program needs, which the entry's comment names (the engine's requestQuit
// ends the program in order, its exitError writes to standard error and aborts, the
// shell's mapEditorWndProc routes as on any screen, the dialog host's printable takes
// 0x20..0x7E). Callers call an entry directly (gEngineHooks.drawMainScreen()), with
// no test for null and no wrapper; an installer overwrites entries; a test that puts
// a record back assigns Record{}, or Record{}.entry for one entry.
//
// The layers' own Install*Layer calls put in their rows of the engine's mode and key
// tables and their listeners of the rules' events. Those rows are tables, not hook
// records: an empty slot in one is a mode without that handling.
#include "main/Layers.h"

#include "editors/EditorScreens.h"
#include "engine/Cursor.h"
#include "engine/EngineLayer.h"
#include "engine/MapLoad.h"
#include "engine/Modal.h"
#include "engine/Mapview.h"
#include "engine/Sound.h"
#include "gamefile/Hooks.h"
#include "network/NetworkScreens.h"
#include "shell/Mapclick.h"
#include "shell/ShellScreens.h"

namespace {

// The game files' hooks: the display (the engine's map view and sound, the shell's map
// objects) brings up what a load put in the game state. The engine may not include the
// game files (both stand on the rules), so the installer joins them here.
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
    h.loadDamaged = ShowRefusal;
}

} // namespace

void InstallLayers()
{
    InstallEngineLayer();
    InstallShellLayer();
    InstallNetworkLayer();
    InstallEditorsLayer();

    InstallGameFileHooks();
    InstallShellRulesHooks();
    InstallShellAiHooks();
    InstallShellEngineHooks();
    InstallNetworkEngineHooks();
    InstallNetworkShellHooks();
    InstallNetworkProtocolHooks();
    InstallEditorsShellHooks();
}
