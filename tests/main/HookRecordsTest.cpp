// Covers the hook records as the start-up fills them (main/Layers.cpp): every entry the
// program relies on is filled by a layer above; the test seams are left to the tests.
#include <gtest/gtest.h>

#include "ai/AiHooks.h"
#include "engine/EngineHooks.h"
#include "gamefile/Hooks.h"
#include "platform/Dialog.h"
#include "platform/KernelHooks.h"
#include "protocol/ProtocolHooks.h"
#include "rules/RulesHooks.h"
#include "shell/ShellHooks.h"

namespace {

// One compared hook. The comparison is made while the table is being built and only its result is
// kept, so hooks with different signatures can stand in the same list.
struct Entry {
    // The record and the member, as a failure prints them. The loops know an entry by nothing
    // else, so a new row needs a name that leads back to its hook.
    const char* name;
    // The result the row expects, true when all is well. Its sense depends on the table: in seams
    // it means the hook still equals its default, in program that it differs from it.
    bool filled;
};

} // namespace

// Reads the global records as they stand and neither fills nor calls a hook, so the start-up's
// filling must have run in this process before the test does.
TEST(HookRecords, TheStartUpFillsEveryEntryTheProgramUses)
{
    // Every entry starts as its record's default, so filled means replaced.
    const EngineHooks engine0{};
    // The fresh records are separate objects, so filling the global ones leaves these defaults
    // untouched as the yardstick for both tables.
    const RulesHooks rules0{};
    const AiHooks ai0{};
    const GameFileHooks files0{};
    const ShellHooks shell0{};
    const ProtocolHooks protocol0{};
    // References, not copies: the rows below read the live records through short names, and const
    // keeps the test from changing them.
    const EngineHooks& e = gEngineHooks;
    const RulesHooks& r = gRulesHooks;
    const AiHooks& a = gAiHooks;
    const GameFileHooks& g = gGameFileHooks;
    const ShellHooks& s = gShellHooks;
    const ProtocolHooks& n = gProtocolHooks;

    // The comparison holds across the libraries: a default made in this file is the
    // default of the records the libraries made, as the test seams nobody filled and
    // the dialog host outside a run show.
    const DialogHost dialog0{};
    // These rows guard the ones after them. If a default made here differed from the same default
    // made in a library, every != below would hold even for a hook nobody filled, and the test
    // would pass for nothing. The rows use == for that reason. A test in the same process that
    // sets one of these seams has to put the default back, or its row fails here.
    const Entry seams[] = {
        {"engine mainLoopPassDone", e.mainLoopPassDone == engine0.mainLoopPassDone},
        {"ai actionPhaseBegins", a.actionPhaseBegins == ai0.actionPhaseBegins},
        {"kernel commitStep", gKernelHooks.commitStep == KernelHooks{}.commitStep},
        {"dialog lastFrame", gDialogHost.lastFrame == dialog0.lastFrame},
        {"dialog present", gDialogHost.present == dialog0.present},
        {"dialog pass", gDialogHost.pass == dialog0.pass},
        {"dialog idle", gDialogHost.idle == dialog0.idle},
        {"dialog other", gDialogHost.other == dialog0.other},
        {"dialog closing", gDialogHost.closing == dialog0.closing},
        {"dialog printable", gDialogHost.printable == dialog0.printable},
    };
    for (const Entry& entry : seams)
        EXPECT_TRUE(entry.filled) << entry.name << " is not its default";

    // Here the rows use !=. Had nothing replaced endGame, e.endGame would equal engine0.endGame,
    // filled would be false and the failure would name "engine endGame". A row shows that a hook
    // was replaced, not by which function. The list is kept by hand, so a new hook is checked only
    // once it has a row.
    const Entry program[] = {
        {"engine mainWndProc", e.mainWndProc != engine0.mainWndProc},
        {"engine defaultWndProc", e.defaultWndProc != engine0.defaultWndProc},
        {"engine restoreLostSurfaces", e.restoreLostSurfaces != engine0.restoreLostSurfaces},
        {"engine checkEdgeScroll", e.checkEdgeScroll != engine0.checkEdgeScroll},
        {"engine drawMainScreen", e.drawMainScreen != engine0.drawMainScreen},
        {"engine clearScreenBars", e.clearScreenBars != engine0.clearScreenBars},
        {"engine serveModalTimeUp", e.serveModalTimeUp != engine0.serveModalTimeUp},
        {"engine endGame", e.endGame != engine0.endGame},
        {"engine requestQuit", e.requestQuit != engine0.requestQuit},
        {"engine exitError", e.exitError != engine0.exitError},
        {"engine gameModeSwitching", e.gameModeSwitching != engine0.gameModeSwitching},
        {"engine serveNetworkWhileWaiting",
         e.serveNetworkWhileWaiting != engine0.serveNetworkWhileWaiting},
        {"engine blitChatWindow", e.blitChatWindow != engine0.blitChatWindow},
        {"rules shownPlacePanel", r.shownPlacePanel != rules0.shownPlacePanel},
        {"rules sortUnitsForDisplay", r.sortUnitsForDisplay != rules0.sortUnitsForDisplay},
        {"rules editingScreenShown", r.editingScreenShown != rules0.editingScreenShown},
        {"ai showTurnOnMap", a.showTurnOnMap != ai0.showTurnOnMap},
        {"gamefile mapCommitted", g.mapCommitted != files0.mapCommitted},
        {"gamefile loadBegins", g.loadBegins != files0.loadBegins},
        {"gamefile loadStep", g.loadStep != files0.loadStep},
        {"gamefile loadEnds", g.loadEnds != files0.loadEnds},
        {"gamefile readScroll", g.readScroll != files0.readScroll},
        {"gamefile setScroll", g.setScroll != files0.setScroll},
        {"gamefile mapObjectsRestored", g.mapObjectsRestored != files0.mapObjectsRestored},
        {"gamefile unitsPlaced", g.unitsPlaced != files0.unitsPlaced},
        {"gamefile savedGameLoaded", g.savedGameLoaded != files0.savedGameLoaded},
        {"gamefile loadDamaged", g.loadDamaged != files0.loadDamaged},
        {"shell playIncomingMessages", s.playIncomingMessages != shell0.playIncomingMessages},
        {"shell refreshSessionList", s.refreshSessionList != shell0.refreshSessionList},
        {"shell sessionOpen", s.sessionOpen != shell0.sessionOpen},
        {"shell closeSession", s.closeSession != shell0.closeSession},
        {"shell connectUsingLobby", s.connectUsingLobby != shell0.connectUsingLobby},
        {"shell sendPlayerQuit", s.sendPlayerQuit != shell0.sendPlayerQuit},
        {"shell sendChat", s.sendChat != shell0.sendChat},
        {"shell drawChatWindow", s.drawChatWindow != shell0.drawChatWindow},
        {"shell mapEditorWndProc", s.mapEditorWndProc != shell0.mapEditorWndProc},
        {"shell editFirstPlayer", s.editFirstPlayer != shell0.editFirstPlayer},
        {"shell editorWorkUnsaved", s.editorWorkUnsaved != shell0.editorWorkUnsaved},
        {"shell forgetEditorWork", s.forgetEditorWork != shell0.forgetEditorWork},
        {"protocol playMessage", n.playMessage != protocol0.playMessage},
        {"protocol systemMessage", n.systemMessage != protocol0.systemMessage},
        {"protocol messageEvaluated", n.messageEvaluated != protocol0.messageEvaluated},
        {"protocol pumpWindow", n.pumpWindow != protocol0.pumpWindow},
        {"protocol sessionPlayers", n.sessionPlayers != protocol0.sessionPlayers},
        {"protocol mayDisbandUnit", n.mayDisbandUnit != protocol0.mayDisbandUnit},
        {"protocol fatalExit", n.fatalExit != protocol0.fatalExit},
    };
    // EXPECT_TRUE carries on after a failure, so one run names every unfilled hook and not just
    // the first.
    for (const Entry& entry : program)
        EXPECT_TRUE(entry.filled) << entry.name;
}
