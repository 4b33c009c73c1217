// Covers Src/editors/editmenu.cpp (leaving the tab-bar screens).
// Leaving any of the five tab-bar screens asks first, by Esc and by the leave tab alike;
// No keeps the screen and the scenario as they were, Yes opens the start menu with the
// scenario still in memory.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Map.h"
#include "data/Scenario.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "editors/Editplay.h"
#include "editors/Editscen.h"
#include "editors/editmenu.h"
#include "engine/Hotspot.h"
#include "engine/Gui.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "gamefile/Map.h"
#include "gamefile/Scenario.h"
#include "rules/GameState.h"
#include "shell/Mainmenu.h"
#include "support/HeadlessPlayer.h"
#include "support/TestName.h"

namespace {

TEST(EditorLeave, EscAndTheLeaveTabAskOnEveryTabBarScreen)
{
    HeadlessPlayer player(TestName());
    int prompts = 0;
    bool answerYes = false;
    std::string asked;
    player.OnPresent([&] {
        NullWindowSystem& w = player.platform().window;
        if (gGameMode != MODE_PROMPT || !w.queue.empty()) return;
        ++prompts;
        asked = gPromptText;
        w.PushClick(answerYes ? 513 : 552, 300);
    });
    player.Wait(2).Do([] {
        ClearScenarioUnits();
        ResetScenarioSettings();
        ASSERT_EQ(LoadMapFile("dunmere.map", true), 1);
        std::snprintf(gScenarioMapName, sizeof gScenarioMapName, "%s", "dunmere.map");
        gPlayerEditTool = TOOL_NONE;
    });
    const int32_t screens[] = {MODE_EDIT_SCENARIO, MODE_MAP_CHOOSER, MODE_EDIT_GAME_CONFIG,
                               MODE_EDIT_SIDES, MODE_EDIT_PLAYERS};
    for (int32_t mode : screens) {
        player.Do([&, mode] {
            gCurrentPlayer = 0;
            SetGameMode(mode, 1);
            gScenarioHeader.totalTurns = 17; // an edit that must outlive the question
            prompts = 0;
        });
        player.Wait(2).Key(KEY_ESCAPE).Wait(2).Click(558, 45).Wait(2).Do([&, mode] {
            SCOPED_TRACE(mode);
            EXPECT_EQ(prompts, 2) << "Esc and the leave tab both ask";
            EXPECT_EQ(asked, GuiText(TEXT_LEAVE_EDITOR_UNSAVED)) << "the edit is not saved";
            EXPECT_EQ(gGameMode, mode);
            EXPECT_EQ(gInEditor, 1);
            EXPECT_EQ(+gScenarioHeader.totalTurns, 17);
        });
    }
    // The save tab on a scenario without a map says so, and where a scenario is loaded
    // from, and keeps the screen.
    int messages = 0;
    player.Do([&] {
        gMapPictureIndex = -1;
        SetGameMode(MODE_EDIT_SCENARIO, 1);
    });
    player.Wait(2).Click(522, 45).Wait(2).Capture("save-tab-without-a-map").Do([&] {
        EXPECT_EQ(gGameMode, MODE_MESSAGE_BOX);
        EXPECT_STREQ(gMessageText, GuiText(369));
        EXPECT_NE(std::string(gMessageText).find("load a saved scenario from the scenario list"),
                  std::string::npos)
            << gMessageText;
        messages = 1;
        CloseMessageBox();
    });
    player.Wait(2).Do([&] {
        EXPECT_EQ(messages, 1);
        EXPECT_EQ(gGameMode, MODE_EDIT_SCENARIO);
    });
    player.Do([&] {
        answerYes = true;
        ASSERT_EQ(LoadMapFile("dunmere.map", true), 1);
        std::snprintf(gScenarioMapName, sizeof gScenarioMapName, "%s", "dunmere.map");
    });
    player.Key(KEY_ESCAPE).Wait(4).Do([] {
        EXPECT_EQ(gGameMode, MODE_START_MENU);
        EXPECT_EQ(gInEditor, 0);
        EXPECT_EQ(+gScenarioHeader.totalTurns, 17) << "the scenario stays in memory";
    });
    // Coming back, the designer finds it as he left it: map, settings and all.
    player.Click(572, 555).Wait(4).Do([] {
        ASSERT_EQ(gGameMode, MODE_EDIT_SCENARIO);
        EXPECT_EQ(+gScenarioHeader.totalTurns, 17);
        EXPECT_NE(gMapPictureIndex, -1);
        EXPECT_STREQ(gScenarioMapName, "dunmere.map");
        EXPECT_TRUE(gScenarioEditorButtons[2].flags & HOTSPOT_ACTIVE) << "the settings tab";
    });
    player.Wait(2).Capture("back-in-the-editor");
    // Once the start menu has opened anything else, another scenario may be in memory:
    // the editor starts empty again.
    player.Key(KEY_ESCAPE).Wait(4).Do([] {
        ASSERT_EQ(gGameMode, MODE_START_MENU);
        gActiveButton = 0; // a new game: the scenario list of play
        MainMenuClick();
    });
    player.Wait(4).Do([] {
        EXPECT_EQ(gGameMode, MODE_SCENARIO_SELECT);
        SetGameMode(MODE_START_MENU, 1);
    });
    player.Wait(4).Click(572, 555).Wait(4).Do([] {
        ASSERT_EQ(gGameMode, MODE_EDIT_SCENARIO);
        EXPECT_EQ(+gScenarioHeader.totalTurns, 10) << "a new scenario's turns";
        EXPECT_EQ(gMapPictureIndex, -1);
    });
    player.Run();
    EXPECT_TRUE(player.scriptRanOut());
    ClearScenarioUnits();
}

} // namespace

namespace {

// The extremes the settings and sides screens let a designer reach are written so that
// the loader takes them back: none lies outside the tables the loader checks.
TEST(EditorExtremes, TheLimitsTheEditorsAllowSaveAndLoadBack)
{
    HeadlessPlayer player(TestName());
    struct Limits {
        int16_t day, month, year;
        uint8_t climate, weather, ground, firstTurnDay, turns, air, offense, side, nation;
        int16_t airPoints;
        int32_t budget;
    };
    const Limits cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0},
        {31, 12, 127, 4, 3, 1, 1, 30, 100, 1, 1, 19, 95, 30000},
    };
    for (const Limits& c : cases) {
        player.Do([&player, c] {
            ClearScenarioUnits();
            ResetScenarioSettings();
            std::snprintf(gScenarioMapName, sizeof gScenarioMapName, "%s", "dunmere.map");
            gScenarioHeader.nameText = StoreTextLine(TEXT_SCENARIO, 0, "Limits", 31);
            ScenarioHeader& s = gScenarioHeader;
            s.day = c.day;
            s.month = c.month;
            s.year = c.year;
            s.climate = c.climate;
            s.startWeather = c.weather;
            s.groundCondition = c.ground;
            s.firstTurnDay = c.firstTurnDay;
            s.totalTurns = s.turnLimit[0] = s.turnLimit[1] = s.turnLimit[2] = c.turns;
            s.startAirSupremacy = c.air;
            s.offense[0] = s.offense[1] = c.offense;
            s.players[1].side = c.side;
            s.players[0].nations[0] = c.nation;
            s.players[0].baseAirPoints = c.airPoints;
            s.players[0].startPrestige = c.budget;
            char path[MAX_PATH_CHARS];
            std::snprintf(path, sizeof path, "%slimits.scn", (player.userDir() + "/").c_str());
            char written[MAX_PATH_CHARS]; // the writer leaves its last file's name in path
            std::snprintf(written, sizeof written, "%s", path);
            ASSERT_EQ(SaveScenarioFile(path, false), 1);
            ClearScenarioUnits();
            // Read back as the editor opens it: with no victory hex placed yet and both
            // sides attacking, a game of it is refused until the designer places some.
            const uint8_t inEditor = gInEditor;
            gInEditor = 1;
            const uint8_t loaded = LoadScenarioFile(written, false, true);
            gInEditor = inEditor;
            ASSERT_EQ(loaded, 1) << gLastLoadError;
            EXPECT_EQ(s.day, c.day);
            EXPECT_EQ(s.month, c.month);
            EXPECT_EQ(s.year, c.year);
            EXPECT_EQ(s.climate, c.climate);
            EXPECT_EQ(s.startWeather, c.weather);
            EXPECT_EQ(s.groundCondition, c.ground);
            EXPECT_EQ(s.firstTurnDay, c.firstTurnDay);
            EXPECT_EQ(s.totalTurns, c.turns);
            EXPECT_EQ(s.startAirSupremacy, c.air);
            EXPECT_EQ(s.players[1].side, c.side);
            EXPECT_EQ(s.players[0].nations[0], c.nation);
            EXPECT_EQ(s.players[0].baseAirPoints, c.airPoints);
            EXPECT_EQ(+s.players[0].startPrestige, c.budget);
        });
    }
    player.Run();
    ClearScenarioUnits();
}

} // namespace
