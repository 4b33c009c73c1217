// Covers Src/shell/Kolvar97.cpp (the main loop and the modal loops on a turn clock that
// ran out) and the clock's place in the top bar.
// The main loop's handling of a turn clock that ran out: the turn is ended only in a
// running network scenario on the local player's turn, and not while a move is shown;
// a prompt or an entry left open does not keep it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Cursor.h"
#include "engine/Gui.h"
#include "engine/Mapobj.h"
#include "engine/Draw.h"
#include "engine/Modal.h"
#include "data/Text.h"
#include "engine/ScreenState.h"
#include "rules/Phase.h"
#include "rules/Place.h"
#include "shell/Mainscrn.h"
#include "shell/Chat.h"
#include "support/ScreenPng.h"
#include "support/TestName.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/Victory.h"
#include "support/HeadlessPlayer.h"
#include "support/HotSeatStart.h"
#include "support/Prompts.h"

TEST(TurnClock, TheMainLoopEndsTheTurnOnlyWhereTheClockMeansSomething)
{
    HeadlessPlayer player("TurnClock");
    ClosePromptsWithAClick(player);
    player.Wait(10).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(20);
    player.Do([] {
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
        ASSERT_EQ(int(gCurrentPlayer), 0);
    });

    struct Case {
        const char* why;
        uint8_t network, mySlot, result;
    };
    static const Case kIgnored[] = {
        {"outside a network game", 0, 255, RESULT_NONE},
        {"another machine's player is on turn", 1, 1, RESULT_NONE},
        {"the scenario has ended", 1, 0, 0},
    };
    for (const Case& c : kIgnored) {
        player.Do([&c] {
            gNetworkGame = c.network;
            gMyPlayerSlot = c.mySlot;
            gScenarioResult = c.result;
            gTurnTimeUp.store(1);
        });
        player.Wait(3).Do([&c] {
            SCOPED_TRACE(c.why);
            EXPECT_EQ(gTurnTimeUp.load(), 0) << "the flag is taken";
            EXPECT_EQ(int(gCurrentPlayer), 0) << "the turn was ended";
            EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
            gScenarioResult = RESULT_NONE;
        });
    }

    // On the local player's turn of a network game: not while a move is shown, then at
    // once when it is over.
    player.Do([] {
        gNetworkGame = 1;
        gMyPlayerSlot = 0;
        gAnimationBusy = 1;
        gTurnTimeUp.store(1);
    });
    player.Wait(3).Do([] {
        EXPECT_EQ(gTurnTimeUp.load(), 1) << "the flag waits for the move";
        EXPECT_EQ(int(gCurrentPlayer), 0);
        gAnimationBusy = 0;
    });
    player.Wait(5).Do([] {
        EXPECT_EQ(gTurnTimeUp.load(), 0);
        EXPECT_NE(int(gCurrentPlayer), 0) << "the clock did not end the turn";
        gNetworkGame = 0;
        gMyPlayerSlot = 255;
    });
    bool finished = false;
    player.Do([&] { finished = true; });
    player.Run();
    EXPECT_TRUE(finished);
}

namespace {

// Pixels of the top bar where the clock stands (screen elements 3 and 10).
std::vector<uint16_t> ClockPixels()
{
    std::vector<uint16_t> p;
    if (!gBackSurface) return p;
    for (int y = 2; y <= 19; ++y)
        for (int x = 560; x <= 712; ++x)
            p.push_back(gBackSurface->row(y)[x]);
    return p;
}

void ClickMainBar(HeadlessPlayer& player, int entry)
{
    player.ClickWhere([entry](int& x, int& y) {
        const HotspotRect& r = gMainBarButtons[entry].rect;
        x = (r.left + r.right) / 2;
        y = (r.top + r.bottom) / 2;
        return true;
    });
}

} // namespace

// A chat entry or a notice left open on the machine on turn does not keep the turn once
// its time is up: the window closes, the turn passes, the player is told why, and what
// was typed into the chat waits in its next entry. The clock stands in the top bar while
// the chat entry is open.
TEST(TurnClock, AWindowLeftOpenDoesNotKeepATurnWhoseTimeIsUp)
{
    HeadlessPlayer player(TestName());
    const std::string notice = "A notice the player leaves standing";
    const std::string typed = "half a li";
    enum class Open { CHAT_ENTRY, NOTICE };
    bool runOut = false;   // the window is to be left open until the time is up
    bool clockSet = false; // the running clock was wound for the entry
    int shownSince = 0;    // presents since the time ran out with the window up
    int promptFrames = 0;  // presents of the prompt now up
    bool clockInEntry = false;
    std::vector<std::string> told;
    std::string reopenedWith = "(none)";
    bool reopen = false;
    player.OnPresent([&] {
        NullWindowSystem& w = player.platform().window;
        if (!w.queue.empty()) return;
        if (gGameMode == MODE_PROMPT) {
            if (notice != gPromptText) {
                // A few frames on, so that the picture is of the prompt as shown.
                if (++promptFrames < 3) return;
                promptFrames = 0;
                told.push_back(gPromptText);
                WriteScreenPng(ArtefactFolder(TestName()) + "2-told.png");
                w.PushClick(400, 300);
            } else if (runOut) {
                runOut = false;
                shownSince = 0;
                gTurnTimeUp.store(1);
            } else if (++shownSince > 300) {
                w.PushClick(400, 300); // the old way: only a click closes it
            }
            return;
        }
        if (gGameMode != MODE_TEXT_ENTRY || !gTextEntryOpen) return;
        if (reopen) {
            reopen = false;
            reopenedWith = gTextEntryBuffer;
            w.PushKey(KEY_ESCAPE);
            return;
        }
        if (runOut) {
            if (!clockSet) {
                clockSet = true;
                gTurnClockMinutes = 4;
                gTurnClockSeconds = 30;
                gTurnClockLastTick = timeGetTime();
                gTurnClockOn = 5;
                gClockOutputs.turnClockRedraw = 1;
                w.PushText(typed.c_str());
                return;
            }
            if (typed != gTextEntryBuffer) return;
            const std::vector<uint16_t> shown = ClockPixels();
            DrawTurnClock();
            clockInEntry = !shown.empty() && shown == ClockPixels();
            WriteScreenPng(ArtefactFolder(TestName()) + "1-chat-entry-open.png");
            runOut = false;
            shownSince = 0;
            gTurnTimeUp.store(1);
        } else if (++shownSince > 300) {
            w.PushKey(KEY_ESCAPE);
        }
    });
    player.Wait(10).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(20);

    int16_t before = -1; // the slot on turn when the window opened
    for (Open open : {Open::CHAT_ENTRY, Open::NOTICE}) {
        player.Do([&] {
            ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
            gNetworkGame = 1;
            gMyPlayerSlot = uint8_t(gCurrentPlayer);
            UpdateMainBarButtons();
            before = gCurrentPlayer;
            told.clear();
            runOut = true;
        });
        if (open == Open::CHAT_ENTRY)
            ClickMainBar(player, MB_CHAT);
        else
            player.Do([&] { AskYesNo(notice.c_str(), 0); });
        player.Wait(5).Until([&] { return gCurrentPlayer != before && gGameMode == MODE_MAIN_MAP; },
                             20000, "the turn passes");
        player.Wait(5).Do([&, open] {
            SCOPED_TRACE(open == Open::CHAT_ENTRY ? "the chat entry" : "a notice");
            EXPECT_NE(gCurrentPlayer, before) << "the open window kept the turn";
            EXPECT_EQ(gTurnTimeUp.load(), 0);
            ASSERT_EQ(told.size(), 1u) << "the player was not told";
            EXPECT_EQ(told[0], GuiText(630));
            if (open == Open::CHAT_ENTRY) {
                EXPECT_TRUE(clockInEntry) << "no clock in the top bar over the chat entry";
                EXPECT_STREQ(gChatKeptText, typed.c_str());
            }
        });
        if (open == Open::CHAT_ENTRY) {
            // The window stayed open, its entry closed; the chat button closes it, and
            // opens it again with the next entry.
            player.Do([&] { EXPECT_TRUE(gChatWindowOpen); });
            ClickMainBar(player, MB_CHAT);
            player.Wait(5).Do([&] {
                EXPECT_FALSE(gChatWindowOpen);
                reopen = true;
            });
            ClickMainBar(player, MB_CHAT);
            player.Wait(10).Do([&] {
                EXPECT_EQ(reopenedWith, typed) << "what was typed is lost";
                EXPECT_EQ(gChatKeptText[0], 0);
            });
            ClickMainBar(player, MB_CHAT);
            player.Wait(5);
        }
    }
    bool finished = false;
    player.Do([&] {
        gNetworkGame = 0;
        gMyPlayerSlot = 255;
        gTurnClockOn = 0;
        finished = true;
    });
    player.Run();
    EXPECT_TRUE(finished);
}

// The clock of the player whose turn comes runs from the turn's start, also while the
// notice of his arrived reinforcements waits for his click.
TEST(TurnClock, TheNextPlayersClockRunsUnderTheArrivalsNotice)
{
    HeadlessPlayer player(TestName());
    int clockUnderNotice = -1;
    player.OnPresent([&] {
        NullWindowSystem& w = player.platform().window;
        if (gGameMode != MODE_PROMPT || !w.queue.empty()) return;
        if (GuiText(424) == std::string(gPromptText)) clockUnderNotice = gTurnClockOn;
        w.PushClick(400, 300);
    });
    player.Wait(10).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(20);
    player.Do([] {
        ASSERT_EQ(int(gCurrentPlayer), 0);
        gNetworkGame = 1;
        gMyPlayerSlot = 1;
        gTimeLimit = 3;
        gTurnClockOn = 0;
        // Slot 1 has a unit that arrived this turn.
        int arrived = -1;
        for (const UnitRecord& u : gUnits[1])
            if (u.status == UNIT_STATUS_ON_MAP) {
                arrived = u.unitIx;
                break;
            }
        ASSERT_GE(arrived, 0);
        gArrivedReinforcements[1] = {};
        gArrivedReinforcements[1].pending = 1;
        gArrivedReinforcements[1].units[0] = int16_t(arrived);
        // Slot 0's machine ended its turn.
        EndPlayerTurn(FROM_MESSAGE);
    });
    player.Wait(120).Do([&] {
        EXPECT_EQ(int(gCurrentPlayer), 1);
        EXPECT_EQ(clockUnderNotice, 3) << "the clock waited for the notice";
        gNetworkGame = 0;
        gMyPlayerSlot = 255;
        gTimeLimit = 0;
        gTurnClockOn = 0;
    });
    player.Run();
}
