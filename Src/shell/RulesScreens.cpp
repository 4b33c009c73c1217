// What the game's screens do when the rules report: the main bar and its status line
// follow the actions and the turns, and the between-turns and score screens open.
#include "shell/RulesScreens.h"

#include "engine/Cursor.h"
#include "engine/Gui.h"
#include "engine/Mapdraw.h"
#include "rules/Events.h"
#include "rules/GameState.h"
#include "shell/Mainscrn.h"
#include "shell/Winner.h"

namespace {

class RulesScreens final : public ScreenEvents {
  public:
    void ReactionFired() override
    {
        UpdateMainBarButtons();
        InvalidateScreen(1);
    }
    void UnitActionSettled() override { RefreshStatusLine(); }
    void AmbushFought() override { UpdateMainBarButtons(); }
    void UnitActionEnded() override
    {
        UpdateMainBarButtons();
        DrawMapObjects(0, 1);
    }

    void PlayerTurnStarted() override
    {
        UpdateMainBarButtons();
        SetTurnClock(gTimeLimit);
    }
    void PlayerOnTurn(int autoContinue) override { OpenWinnerScreen(autoContinue); }
    void ScenarioEnded() override { OpenScoreScreen(0); }
    void ScenarioEndedForSide(int side) override { OpenScoreScreen(side); }
};

} // namespace

ScreenEvents& ShellRulesListener()
{
    static RulesScreens screens;
    return screens;
}
