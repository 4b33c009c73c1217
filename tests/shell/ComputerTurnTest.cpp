// Covers Src/shell/Scenscrn.cpp and Src/ai (a person against the computer).
// A person against the computer on the default scenario, by clicks from the start menu:
// the scenario screen's toggle gives slot 1 to the computer, the person plays his first
// turn and ends it, the computer's between-turns screen is clicked away, the computer
// plays its whole turn on the main map by itself, and the person's between-turns screen
// of the next turn comes up. Pictures are kept during the computer's turn and after it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "data/ScenarioList.h"
#include "engine/Gui.h"
#include "engine/Mapobj.h"
#include "rules/GameState.h"
#include "rules/Phase.h"
#include "rules/Unit.h"
#include "rules/Victory.h"
#include "shell/Scenscrn.h"
#include "support/HeadlessPlayer.h"
#include "support/ScreenPng.h"

namespace {

constexpr int SCENARIO_BUTTON_X = 382, SCENARIO_BUTTON_Y = 555;
constexpr int ROW_X = 166;
constexpr int PERSON_X = 179, COMPUTER_X = 147, SLOT_1_Y = 556;
constexpr int START_X = 253, BOTTOM_Y = 556;
constexpr int END_TURN_X = 774, END_TURN_Y = 449;
constexpr int COMPUTER_SLOT = 1;
// Pictures kept while the computer plays: one every few hundred frames (a turn of
// animated moves and attacks runs to thousands), up to a few.
constexpr int FRAMES_PER_PICTURE = 400;
constexpr int MAX_PICTURES = 8;

int ListIndex(const char* file)
{
    for (int i = 0; i < gScenarioCount; ++i)
        if (gScenarioList[i].fileName && std::strcmp(gScenarioList[i].fileName, file) == 0)
            return i;
    return -1;
}

struct Positions {
    uint16_t x[MAX_UNITS_PER_PLAYER], y[MAX_UNITS_PER_PLAYER];
    uint8_t status[MAX_UNITS_PER_PLAYER];
};

Positions PositionsOf(int slot)
{
    Positions p{};
    for (int i = 0; i < MAX_UNITS_PER_PLAYER; ++i) {
        p.x[i] = gUnits[slot][i].x;
        p.y[i] = gUnits[slot][i].y;
        p.status[i] = gUnits[slot][i].status;
    }
    return p;
}

} // namespace

TEST(ComputerTurn, APersonEndsHisTurnTheComputerPlaysAndThePersonIsNext)
{
    HeadlessPlayer player("ComputerTurn");
    int framesInComputerTurn = 0, pictures = 0;
    player.OnPresent([&] {
        NullWindowSystem& w = player.platform().window;
        // A one-button prompt (arrived reinforcements) is closed by a click.
        if (gGameMode == MODE_PROMPT && w.queue.empty()) w.PushClick(400, 300);
        if (gGameMode != MODE_MAIN_MAP || gCurrentPlayer != COMPUTER_SLOT) return;
        if (framesInComputerTurn++ % FRAMES_PER_PICTURE != 0 || pictures >= MAX_PICTURES) return;
        char name[64];
        std::snprintf(name, sizeof name, "05-computer-turn-frame-%02d.png", pictures++);
        WriteScreenPng(player.artefacts() + name);
    });

    player.Wait(4).Click(SCENARIO_BUTTON_X, SCENARIO_BUTTON_Y).Wait(4).Do([] {
        ASSERT_EQ(gGameMode, MODE_SCENARIO_SELECT);
    });
    // Slot 1 to a person and back to the computer: the toggle holds the last choice.
    player.Click(PERSON_X, SLOT_1_Y).Wait(2).Do([] { EXPECT_EQ(gPlayerIsComputer[1], 0); });
    player.Click(COMPUTER_X, SLOT_1_Y).Wait(2).Do([] {
        EXPECT_EQ(gPlayerIsComputer[0], 0);
        EXPECT_EQ(gPlayerIsComputer[1], 1);
    });
    player.ClickWhere([](int& x, int& y) {
        const int row = ListIndex("dunmere.scn") - gScenarioListTop;
        EXPECT_TRUE(row >= 0 && row < SCENARIO_ROWS) << "dunmere is not on the screen";
        x = ROW_X;
        y = 218 + 33 * row + 14;
        return row >= 0 && row < SCENARIO_ROWS;
    });
    player.Move(600, 500).Wait(8).Capture("00-computer-chosen");
    player.Click(START_X, BOTTOM_Y).Wait(20).Do([] {
        ASSERT_EQ(gGameMode, MODE_WINNER);
        EXPECT_EQ(int(gCurrentPlayer), 0);
        EXPECT_EQ(gPlayerTable[0].computer, 0);
        EXPECT_EQ(gPlayerTable[COMPUTER_SLOT].computer, 1) << "the toggle did not reach the slot";
        EXPECT_EQ(gMyPlayerSlot, 0) << "one person, in slot 0";
    });
    player.Capture("01-person-between-turns-1");
    player.Click(300, 450).Wait(8).Do([] { ASSERT_EQ(gGameMode, MODE_MAIN_MAP); });
    player.Capture("02-person-turn-1");

    // The person ends his turn: the computer's turn opens on its between-turns screen.
    Positions before{};
    player.Click(END_TURN_X, END_TURN_Y).Wait(10).Do([&] {
        ASSERT_EQ(gGameMode, MODE_WINNER);
        EXPECT_EQ(int(gCurrentPlayer), COMPUTER_SLOT);
        EXPECT_EQ(int(gTurnNumber), 1);
        before = PositionsOf(COMPUTER_SLOT);
    });
    player.Capture("03-computer-between-turns-1");
    // Clicked away, the main map comes up and the computer plays without any input, to
    // the person's between-turns screen of turn 2.
    player.Click(400, 300).Wait(60).Do([&] {
        ASSERT_EQ(gScenarioResult, RESULT_NONE);
        ASSERT_EQ(gGameMode, MODE_WINNER) << "the computer's turn did not pass on";
        EXPECT_EQ(int(gCurrentPlayer), 0);
        EXPECT_EQ(int(gTurnNumber), 2);
        const Positions after = PositionsOf(COMPUTER_SLOT);
        const bool moved = std::memcmp(&before, &after, sizeof before) != 0;
        // What the computer did was shown on the map as it happened.
        if (moved) {
            EXPECT_GT(framesInComputerTurn, 0) << "the computer's moves were not shown";
        }
        std::printf("computer turn: %d frames shown, units %s\n", framesInComputerTurn,
                    moved ? "moved" : "unmoved");
    });
    player.Capture("06-person-between-turns-2");
    player.Click(300, 450).Wait(8).Do([] { EXPECT_EQ(gGameMode, MODE_MAIN_MAP); });
    player.Capture("07-person-turn-2-after-computer");
    player.Run();
    EXPECT_FALSE(player.scriptRanOut() && HasFailure());
    // The program's end released the map objects' surfaces with the rest: none is left
    // for a later run to draw through.
    for (int i = 0; i < MAX_MAP_OBJECTS; ++i)
        ASSERT_EQ(gMapObjects[i].surface, nullptr) << "map object " << i << " kept its surface";
}

// Both slots to the computer: after the first between-turns screen nobody clicks, and
// the two computers play on turn after turn by themselves.
TEST(ComputerTurn, TwoComputersPlayOnByThemselves)
{
    constexpr int COMPUTER_0_X = 147, SLOT_0_Y = 487;
    HeadlessPlayer player("ComputerTurnTwoComputers");
    player.Wait(4).Click(SCENARIO_BUTTON_X, SCENARIO_BUTTON_Y).Wait(4);
    player.Click(COMPUTER_0_X, SLOT_0_Y).Click(COMPUTER_X, SLOT_1_Y).Wait(2).Do([] {
        EXPECT_EQ(gPlayerIsComputer[0], 1);
        EXPECT_EQ(gPlayerIsComputer[1], 1);
    });
    player.ClickWhere([](int& x, int& y) {
        const int row = ListIndex("dunmere.scn") - gScenarioListTop;
        x = ROW_X;
        y = 218 + 33 * row + 14;
        return row >= 0 && row < SCENARIO_ROWS;
    });
    player.Click(START_X, BOTTOM_Y).Wait(20).Do([] {
        ASSERT_EQ(gGameMode, MODE_WINNER);
        EXPECT_EQ(gPlayerTable[0].computer, 1);
        EXPECT_EQ(gPlayerTable[1].computer, 1);
    });
    // Each step of the script waits for at least one pass of the main loop, and each
    // pass may play a whole computer turn: many short steps, not one long one.
    player.Click(400, 300);
    for (int i = 0; i < 40; ++i)
        player.Wait(10);
    player.Do([] {
        EXPECT_GE(int(gTurnNumber), 3) << "the computers stopped without a person to click";
    });
    player.Capture("after-two-computer-turns");
    player.Run();
}
