// Covers Src/shell/Kolvar97.cpp (the main loop on a turn clock that ran out).
// The main loop's handling of a turn clock that ran out: the turn is ended only in a
// running network scenario on the local player's turn, and not while a move is shown.
#include <gtest/gtest.h>

#include "engine/Cursor.h"
#include "engine/Gui.h"
#include "engine/Mapobj.h"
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
