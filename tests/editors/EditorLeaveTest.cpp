// Leaving any of the five tab-bar screens asks first, by Esc and by the leave tab alike;
// No keeps the screen and the scenario as they were, Yes opens the start menu with the
// scenario still in memory.
#include <gtest/gtest.h>

#include <string>

#include "data/Map.h"
#include "data/Scenario.h"
#include "data/Text.h"
#include "editors/Editplay.h"
#include "editors/Editscen.h"
#include "engine/Gui.h"
#include "engine/Modal.h"
#include "rules/GameState.h"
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
            EXPECT_EQ(asked, GuiText(577));
            EXPECT_EQ(gGameMode, mode);
            EXPECT_EQ(gInEditor, 1);
            EXPECT_EQ(gScenarioHeader.totalTurns, 17);
        });
    }
    player.Do([&] { answerYes = true; });
    player.Key(KEY_ESCAPE).Wait(4).Do([] {
        EXPECT_EQ(gGameMode, MODE_START_MENU);
        EXPECT_EQ(gInEditor, 0);
        EXPECT_EQ(gScenarioHeader.totalTurns, 17) << "the scenario stays in memory";
    });
    player.Run();
    EXPECT_TRUE(player.scriptRanOut());
    ClearScenarioUnits();
}

} // namespace
