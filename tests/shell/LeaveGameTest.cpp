// Covers the ways the program ends (Src/shell/Kolvar97.cpp, the close handling of
// Src/engine/Modal.cpp and Src/platform/Dialog.cpp): a game in play is never lost to
// one key or the window's close without the game menu's question, and every way the
// window closes goes through the one orderly shut-down.
#include <gtest/gtest.h>

#include <signal.h>

#include <functional>
#include <string>
#include <vector>

#include "data/Text.h"
#include "engine/Accel.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Modal.h"
#include "engine/ScreenState.h"
#include "platform/Dialog.h"
#include "platform/Kernel.h"
#include "platform/Window.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Victory.h"
#include "shell/Kolvar97.h"
#include "shell/Loadsave.h"
#include "shell/Settings.h"
#include "shell/ShellHooks.h"
#include "support/HeadlessPlayer.h"
#include "support/HotSeatStart.h"
#include "support/ScreenPng.h"
#include "support/TestName.h"

namespace {

constexpr const char* LEAVE_QUESTION = "Leave the game and return to the desktop?";

void PushDestroy(HeadlessPlayer& player)
{
    WindowMessage destroy;
    destroy.type = WM_DESTROY;
    player.platform().window.Push(destroy);
}

// Where the close comes from: a step of the script, or (for the loops that hold the
// script while they run) the first frame that shows the state the close is meant for.
struct CloseCase {
    const char* why;
    std::function<void(HeadlessPlayer&)> setUp; // script steps up to the close
    std::function<bool()> closeWhen;            // null: setUp pushes the close itself
};

// Watches the frames for the game's question: counts it, keeps one picture of it, and
// answers with the key given (Esc: stay).
struct QuestionWatch {
    int asked = 0;
    std::string text;
    bool pictured = false;
    void Install(HeadlessPlayer& player, const std::string& picture, int32_t answer,
                 std::function<bool()> closeWhen)
    {
        player.OnPresent([this, &player, picture, answer, closeWhen, pushed = false]() mutable {
            NullWindowSystem& w = player.platform().window;
            if (closeWhen && !pushed && closeWhen()) {
                pushed = true;
                PushDestroy(player);
                return;
            }
            if (!w.queue.empty()) return;
            // A note of one button (a save's confirmation) is read and closed.
            if (gGameMode == MODE_PROMPT && !gPromptTwoButtons) {
                w.PushKey(KEY_RETURN);
                return;
            }
            // Once the player chose to stay, the entry or dialog he was in is left by
            // Esc, as he would leave it.
            if (asked > 0 && !gQuitQuestionOpen && (gTextEntryOpen || DialogDepth() > 0)) {
                w.PushKey(KEY_ESCAPE);
                return;
            }
            if (!gQuitQuestionOpen || asked > 0) return;
            ++asked;
            text = gPromptText;
            if (!picture.empty())
                pictured = WriteSurfacePng(gPrimarySurface, player.artefacts() + picture + ".png");
            w.PushKey(answer);
        });
    }
};

} // namespace

// In play, each way of ending asks the game menu's question over the screen as it
// stands; Esc (no) keeps the game and the window, and the loop that was running goes on.
TEST(LeaveGame, EveryWayOutOfAGameInPlayAsksFirst)
{
    const std::vector<CloseCase> cases = {
        {"the window's close on the map", [](HeadlessPlayer& p) { p.Do([&p] { PushDestroy(p); }); },
         nullptr},
        {"Ctrl+Q on the map", [](HeadlessPlayer& p) { p.Key('q', KEYMOD_CTRL); }, nullptr},
        {"the close while a save name is typed",
         [](HeadlessPlayer& p) {
             p.Do([] {
                 gReturnMode = MODE_MAIN_MAP;
                 SetGameMode(MODE_SAVE_GAME, 1);
             });
             p.Wait(3).Click(300, 249);
         },
         [] { return gTextEntryOpen && gGameMode == MODE_TEXT_ENTRY; }},
        {"the close during a timed wait",
         [](HeadlessPlayer& p) { p.Do([] { EXPECT_EQ(WaitMilliseconds(800, 0), 1); }); },
         [] { return gGameMode == MODE_WAIT; }},
        {"the close while a dialog is open",
         [](HeadlessPlayer& p) { p.Do([] { RunMessageDialog("Note", "A dialog", false); }); },
         [] { return DialogDepth() > 0; }},
        {"the close while the computer plays",
         [](HeadlessPlayer& p) {
             p.Do([&p] {
                 gPlayerTable[gCurrentPlayer].computer = 1;
                 PushDestroy(p);
             });
         },
         nullptr},
    };
    int n = 0;
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.why);
        HeadlessPlayer player("LeaveGame" + std::to_string(++n));
        QuestionWatch watch;
        watch.Install(player, "question", KEY_ESCAPE, c.closeWhen);
        bool wentOn = false;
        player.Wait(5).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(5);
        c.setUp(player);
        player.Wait(20).Do([&] { wentOn = true; });
        EXPECT_EQ(player.Run(), EXIT_QUIT);
        EXPECT_EQ(watch.asked, 1);
        EXPECT_EQ(watch.text, LEAVE_QUESTION);
        EXPECT_TRUE(watch.pictured);
        EXPECT_TRUE(wentOn) << "the game did not go on after the player chose to stay";
        // The script's own close at the end was answered yes: the program ended by it.
        EXPECT_TRUE(player.scriptRanOut());
    }
}

// A yes leaves as the game menu's exit does: the others are told (lost connection) and
// the program ends at once, with the settings written.
TEST(LeaveGame, YesLeavesTheGameAsTheMenusExitDoes)
{
    HeadlessPlayer player(TestName());
    QuestionWatch watch;
    watch.Install(player, "", KEY_RETURN, nullptr);
    static std::vector<int> quits;
    quits.clear();
    bool ranOn = false;
    player.Wait(5)
        .Do([] {
            ASSERT_TRUE(StartHotSeatScenario());
            gShellHooks.sendPlayerQuit = [](int, int leaves) { quits.push_back(leaves); };
            gHexGridOn = 1;
        })
        .Wait(5)
        .Key('q', KEYMOD_CTRL)
        .Wait(5)
        .Do([&] { ranOn = true; });
    EXPECT_EQ(player.Run(), EXIT_QUIT);
    EXPECT_EQ(watch.asked, 1);
    EXPECT_FALSE(ranOn);
    EXPECT_FALSE(player.scriptRanOut());
    EXPECT_EQ(quits, std::vector<int>{1});
    std::vector<uint8_t> settings;
    ASSERT_TRUE(KernelReadHostFile(player.userDir() + SETTINGS_FILE_NAME, settings));
    ASSERT_GE(settings.size(), 11u);
    EXPECT_EQ(settings[10], 1) << "the grid switched on in the run was not kept";
}

// With nothing to lose the close ends the program at once, as it always did: no game,
// a game just saved (its file holds all of it), a game whose scenario has ended.
TEST(LeaveGame, NothingToLoseEndsAtOnce)
{
    struct Case {
        const char* why;
        std::function<void(HeadlessPlayer&)> setUp;
    };
    const std::vector<Case> cases = {
        {"the start menu", [](HeadlessPlayer&) {}},
        {"a game just quick-saved",
         [](HeadlessPlayer& p) {
             p.Do([] { ASSERT_TRUE(StartHotSeatScenario()); })
                 .Wait(5)
                 .Key('a', KEYMOD_CTRL)
                 .Wait(5)
                 .Do([] { EXPECT_FALSE(GameInPlayUnsaved()); });
         }},
        {"a scenario that has ended",
         [](HeadlessPlayer& p) {
             p.Do([] {
                 ASSERT_TRUE(StartHotSeatScenario());
                 gScenarioResult = RESULT_MINOR_VICTORY;
             });
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        HeadlessPlayer player("LeaveGameAtOnce" + std::to_string(++n));
        QuestionWatch watch;
        watch.Install(player, "", KEY_ESCAPE, nullptr);
        bool ranOn = false;
        player.Wait(5);
        c.setUp(player);
        player.Wait(5).Do([&] { PushDestroy(player); }).Wait(5).Do([&] { ranOn = true; });
        EXPECT_EQ(player.Run(), EXIT_QUIT);
        EXPECT_EQ(watch.asked, 0);
        EXPECT_FALSE(ranOn);
        EXPECT_FALSE(player.scriptRanOut());
    }
}

// However the window closes, the settings are written and the session is closed: in a
// text entry, a timed wait, a dialog, or by a quit posted without the shut-down.
TEST(LeaveGame, EveryCloseWritesTheSettingsAndClosesTheSession)
{
    const std::vector<CloseCase> cases = {
        {"a text entry",
         [](HeadlessPlayer& p) { p.Do([] { InputText(20, 0, "", [](const char*) {}); }); },
         [] { return gTextEntryOpen != 0; }},
        {"a timed wait", [](HeadlessPlayer& p) { p.Do([] { WaitMilliseconds(2000, 0); }); },
         [] { return gGameMode == MODE_WAIT; }},
        {"a dialog",
         [](HeadlessPlayer& p) { p.Do([] { RunMessageDialog("Note", "Text", false); }); },
         [] { return DialogDepth() > 0; }},
        {"a posted quit",
         [](HeadlessPlayer& p) { p.Do([&p] { p.platform().window.PostQuit(0); }); }, nullptr},
    };
    static int closes = 0;
    int n = 0;
    // The session's close is counted here, and put back for the tests that follow.
    const auto realClose = gShellHooks.closeSession;
    struct PutBack {
        decltype(gShellHooks.closeSession) close;
        ~PutBack() { gShellHooks.closeSession = close; }
    } putBack{realClose};
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.why);
        closes = 0;
        HeadlessPlayer player("LeaveGameShutDown" + std::to_string(++n));
        QuestionWatch watch;
        watch.Install(player, "", KEY_ESCAPE, c.closeWhen);
        bool ranOn = false;
        player.Wait(5).Do([] {
            gHexGridOn = 1;
            gShellHooks.closeSession = [] { ++closes; };
        });
        c.setUp(player);
        player.Wait(5).Do([&] { ranOn = true; });
        EXPECT_EQ(player.Run(), EXIT_QUIT);
        EXPECT_FALSE(ranOn);
        EXPECT_FALSE(player.scriptRanOut());
        EXPECT_EQ(closes, 1);
        std::vector<uint8_t> settings;
        ASSERT_TRUE(KernelReadHostFile(player.userDir() + SETTINGS_FILE_NAME, settings));
        ASSERT_GE(settings.size(), 11u);
        EXPECT_EQ(settings[10], 1);
    }
}

namespace {

// The system's request to end (a log-out's SIGTERM, Ctrl+C's SIGINT, the terminal's
// SIGHUP) ends the program at once and in order, with no question: over the game's
// question already up, over a dialog, and on the map of a game in play. A second
// signal while the first is served changes nothing.
TEST(LeaveGame, TheSystemsSignalsEndInOrderWithoutAQuestion)
{
    struct Case {
        int signal;
        const char* why;
        std::function<void(HeadlessPlayer&)> setUp; // steps up to the state signalled in
        std::function<bool()> signalWhen;           // the frame that shows that state
    };
    const std::vector<Case> cases = {
        {SIGTERM, "SIGTERM over the game's question",
         [](HeadlessPlayer& p) { p.Do([&p] { PushDestroy(p); }); },
         [] { return gQuitQuestionOpen && gGameMode == MODE_PROMPT; }},
        {SIGINT, "SIGINT over a dialog",
         [](HeadlessPlayer& p) { p.Do([] { RunMessageDialog("Note", "A dialog", false); }); },
         [] { return DialogDepth() > 0; }},
        {SIGHUP, "SIGHUP on the map", [](HeadlessPlayer&) {},
         [] { return gGameMode == MODE_MAIN_MAP; }},
    };
    static int closes = 0;
    static std::vector<int> quits;
    const auto realClose = gShellHooks.closeSession;
    const auto realQuit = gShellHooks.sendPlayerQuit;
    struct PutBack {
        decltype(gShellHooks.closeSession) close;
        decltype(gShellHooks.sendPlayerQuit) quit;
        ~PutBack()
        {
            gShellHooks.closeSession = close;
            gShellHooks.sendPlayerQuit = quit;
        }
    } putBack{realClose, realQuit};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        closes = 0;
        quits.clear();
        HeadlessPlayer player("LeaveGameSignal" + std::to_string(++n));
        int questions = 0, signalled = 0;
        bool pictured = false;
        player.OnPresent([&, c] {
            if (gQuitQuestionOpen && gGameMode == MODE_PROMPT && !signalled) {
                if (!questions++)
                    pictured =
                        WriteSurfacePng(gPrimarySurface, player.artefacts() + "question.png");
            }
            if (signalled < 2 && c.signalWhen()) {
                // The second comes before the first is served: it must not get in the way.
                ++signalled;
                raise(c.signal);
                ++signalled;
                raise(c.signal);
            }
        });
        bool ranOn = false;
        player.Wait(5).Do([] {
            ASSERT_TRUE(StartHotSeatScenario());
            gHexGridOn = 1;
            gShellHooks.closeSession = [] { ++closes; };
            gShellHooks.sendPlayerQuit = [](int, int leaves) { quits.push_back(leaves); };
        });
        player.Wait(5);
        c.setUp(player);
        player.Wait(20).Do([&] { ranOn = true; });
        EXPECT_EQ(player.Run(), EXIT_QUIT);
        EXPECT_EQ(signalled, 2);
        EXPECT_FALSE(ranOn) << "the program went on after the signal";
        EXPECT_FALSE(player.scriptRanOut());
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(quits, std::vector<int>{1}) << "the others are told, as by the menu's exit";
        if (c.signal == SIGTERM) {
            EXPECT_EQ(questions, 1) << "the question the player's close opened";
            EXPECT_TRUE(pictured);
        } else {
            EXPECT_EQ(questions, 0) << "the signal asks nothing";
        }
        std::vector<uint8_t> settings;
        ASSERT_TRUE(KernelReadHostFile(player.userDir() + SETTINGS_FILE_NAME, settings));
        ASSERT_GE(settings.size(), 11u);
        EXPECT_EQ(settings[10], 1) << "the settings were written";
    }
}

} // namespace
