// Covers the hook records as the start-up fills them (main/Layers.cpp): every entry the
// program relies on is filled by a layer above; the test seams are left to the tests.
#include <gtest/gtest.h>

#include "ai/AiHooks.h"
#include "engine/EngineHooks.h"
#include "gamefile/Hooks.h"
#include "rules/RulesHooks.h"
#include "shell/ShellHooks.h"

namespace {

// One row of the checklist: a hook and whether it was found filled. The answer is worked out when
// the row is built, so a row holds a result and not the hook itself.
struct Entry {
    // Record and member, as in "engine endGame"; it is the only thing a failure prints to tell
    // which hook is missing.
    const char* name;
    // For the engine, rules, ai and gamefile records this means not null; for the shell record it
    // means different from the default entry.
    bool filled;
};

} // namespace

// The body installs nothing itself: it reads the global records as they stand, so the hooks must
// be in place before it runs, and a test that ran earlier in the same process and left one changed
// can alter the result.
TEST(HookRecords, TheStartUpFillsEveryEntryTheProgramUses)
{
    // The shell's entries start as do-nothing stand-ins, so filled means replaced.
    const ShellHooks empty;
    // A reference to the live record, to be compared member by member with the fresh one above. A
    // null test would pass here even for an entry nobody had replaced.
    const ShellHooks& s = gShellHooks;
    // The list is kept by hand: a hook added to one of the records goes unchecked until it gets a
    // row here. If sendChat still held its default, both sides would be equal, filled would be
    // false and "shell sendChat" would be reported.
    const Entry program[] = {
        {"engine mainWndProc", gEngineHooks.mainWndProc != nullptr},
        {"engine defaultWndProc", gEngineHooks.defaultWndProc != nullptr},
        {"engine restoreLostSurfaces", gEngineHooks.restoreLostSurfaces != nullptr},
        {"engine checkEdgeScroll", gEngineHooks.checkEdgeScroll != nullptr},
        {"engine drawMainScreen", gEngineHooks.drawMainScreen != nullptr},
        {"engine clearScreenBars", gEngineHooks.clearScreenBars != nullptr},
        {"engine serveModalTimeUp", gEngineHooks.serveModalTimeUp != nullptr},
        {"engine endGame", gEngineHooks.endGame != nullptr},
        {"engine requestQuit", gEngineHooks.requestQuit != nullptr},
        {"engine exitError", gEngineHooks.exitError != nullptr},
        {"engine gameModeSwitching", gEngineHooks.gameModeSwitching != nullptr},
        {"engine serveNetworkWhileWaiting", gEngineHooks.serveNetworkWhileWaiting != nullptr},
        {"engine blitChatWindow", gEngineHooks.blitChatWindow != nullptr},
        {"rules shownPlacePanel", gRulesHooks.shownPlacePanel != nullptr},
        {"rules sortUnitsForDisplay", gRulesHooks.sortUnitsForDisplay != nullptr},
        {"rules editingScreenShown", gRulesHooks.editingScreenShown != nullptr},
        {"ai showTurnOnMap", gAiHooks.showTurnOnMap != nullptr},
        {"gamefile mapCommitted", gGameFileHooks.mapCommitted != nullptr},
        {"gamefile loadBegins", gGameFileHooks.loadBegins != nullptr},
        {"gamefile loadStep", gGameFileHooks.loadStep != nullptr},
        {"gamefile loadEnds", gGameFileHooks.loadEnds != nullptr},
        {"gamefile readScroll", gGameFileHooks.readScroll != nullptr},
        {"gamefile setScroll", gGameFileHooks.setScroll != nullptr},
        {"gamefile mapObjectsRestored", gGameFileHooks.mapObjectsRestored != nullptr},
        {"gamefile unitsPlaced", gGameFileHooks.unitsPlaced != nullptr},
        {"gamefile savedGameLoaded", gGameFileHooks.savedGameLoaded != nullptr},
        {"shell playIncomingMessages", s.playIncomingMessages != empty.playIncomingMessages},
        {"shell refreshSessionList", s.refreshSessionList != empty.refreshSessionList},
        {"shell sessionOpen", s.sessionOpen != empty.sessionOpen},
        {"shell closeSession", s.closeSession != empty.closeSession},
        {"shell connectUsingLobby", s.connectUsingLobby != empty.connectUsingLobby},
        {"shell sendPlayerQuit", s.sendPlayerQuit != empty.sendPlayerQuit},
        {"shell sendChat", s.sendChat != empty.sendChat},
        {"shell drawChatWindow", s.drawChatWindow != empty.drawChatWindow},
        {"shell mapEditorWndProc", s.mapEditorWndProc != empty.mapEditorWndProc},
        {"shell editFirstPlayer", s.editFirstPlayer != empty.editFirstPlayer},
    };
    // EXPECT and not ASSERT, so one run names every unfilled hook instead of stopping at the
    // first.
    for (const Entry& e : program)
        EXPECT_TRUE(e.filled) << e.name;
}
