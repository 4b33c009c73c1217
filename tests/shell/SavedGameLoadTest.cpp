// Covers Src/shell/Loadsave.cpp (loading from the start menu).
// A saved game loaded from the start menu's load button, as a player would: the game
// comes back on the main map as it was saved.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "data/Files.h"
#include "data/LoadError.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "gamefile/Savegame.h"
#include "rules/GameState.h"
#include "shell/Loadsave.h"
#include "support/HeadlessPlayer.h"
#include "support/HotSeatStart.h"
#include "support/MachineState.h"

namespace {

// The start menu's load button: the seventh of the row at x 370 + 38 i, y 543.
constexpr int LOAD_BUTTON_X = 370 + 38 * 6 + 12, LOAD_BUTTON_Y = 555;

void ClickEntry(HeadlessPlayer& player, int16_t entry)
{
    player.ClickWhere([entry](int& x, int& y) {
        const HotspotRect& r = gLoadSaveButtons[size_t(entry)].rect;
        x = (r.left + r.right) / 2;
        y = (r.top + r.bottom) / 2;
        return true;
    });
}

} // namespace

TEST(SavedGameLoad, TheStartMenusLoadButtonBringsTheSavedGameBack)
{
    HeadlessPlayer player("SavedGameLoad");
    MachineState saved;
    int16_t turn = 0, current = -1;
    player.Wait(10).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(10);
    player.Do([&] {
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
        gPrestige[0] = 1234; // something a fresh start would not have
        std::snprintf(gSaveTitle, sizeof gSaveTitle, "%s", "Before the crossing");
        char path[MAX_PATH_CHARS];
        MakeSavePath("crossing.sav", path);
        ASSERT_EQ(SaveGameFile(path, false, false), 1) << gLastLoadError;
        saved = CaptureMachine();
        turn = gTurnNumber;
        current = gCurrentPlayer;
        // Back to the start menu with the game in memory changed, as after playing on.
        gPrestige[0] = 7;
        SetGameMode(MODE_START_MENU, 1);
    });
    player.Wait(10).Click(LOAD_BUTTON_X, LOAD_BUTTON_Y).Wait(10).Do([] {
        ASSERT_EQ(gGameMode, MODE_LOAD_GAME);
        ASSERT_GE(gSaveListCount, 1);
    });
    player.Capture("1-load-list");
    ClickEntry(player, 0);
    player.Wait(3);
    ClickEntry(player, LS_OK);
    player.Wait(20).Capture("2-loaded").Do([&] {
        EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
        EXPECT_EQ(gPrestige[0], 1234);
        EXPECT_EQ(gTurnNumber, turn);
        EXPECT_EQ(gCurrentPlayer, current);
        EXPECT_EQ(FirstDifference(saved, CaptureMachine()), -1);
        // The units are on the map again, drawn: each has its map object.
        for (int ix = 0; ix < MAX_UNITS_PER_PLAYER; ++ix) {
            const UnitRecord& u = gUnits[0][ix];
            if (u.status == UNIT_STATUS_ON_MAP) {
                EXPECT_GE(int(u.mapObject), 0) << ix;
            }
        }
    });
    player.Close();
    EXPECT_EQ(player.Run(), 0);
}
