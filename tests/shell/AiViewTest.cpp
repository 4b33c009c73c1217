// Covers shell/AiView: a computer turn is played on the close map with no panel over it,
// whatever the screen showed when the turn began.
#include <gtest/gtest.h>

#include "ai/Ai.h"
#include "ai/AiHooks.h"
#include "engine/Gui.h"
#include "engine/Mapview.h"
#include "rules/GameState.h"
#include "shell/Mainscrn.h"
#include "support/HeadlessPlayer.h"
#include "support/HotSeatStart.h"
#include "support/TestName.h"

namespace {

// What the screen showed as the first action phase began.
uint8_t gStrategicAtFirstPhase = 255;
uint16_t gPanelsAtFirstPhase = 0xffff;

} // namespace

TEST(AiView, AComputerTurnLeavesTheStrategicViewAndClosesThePanels)
{
    HeadlessPlayer player(TestName());
    player.Wait(2).Do([] { StartHotSeatScenario(); }).Wait(12);
    // The options panel, over the strategic view.
    player.Do([] {
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
        ToggleStrategicMap();
    });
    player.Wait(4).Click(774, 365 + 12).Wait(4).Do([] {
        ASSERT_EQ(gStrategicView, 1);
        ASSERT_EQ(gPanelFlags, PANEL_OPTIONS);
        // Only the look at the screen: the turn's actions are spent before they start.
        gAiHooks.actionPhaseBegins = [](int phase) {
            if (phase != 1) return;
            gStrategicAtFirstPhase = gStrategicView;
            gPanelsAtFirstPhase = gPanelFlags;
            gAiActionBudget = 0;
        };
        gAiPlanningEnabled = 0;
        RunAiTurn(gCurrentPlayer);
        gAiPlanningEnabled = 1;
        gAiHooks.actionPhaseBegins = AiHooks{}.actionPhaseBegins;
        EXPECT_EQ(gStrategicAtFirstPhase, 0);
        EXPECT_EQ(gPanelsAtFirstPhase & (PANEL_OPTIONS | PANEL_AUDIO), 0);
    });
    player.Run();
    gStrategicView = 0;
}
