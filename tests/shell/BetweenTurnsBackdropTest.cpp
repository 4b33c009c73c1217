// Covers Src/shell/Winner.cpp (the map behind its panel).
// The map behind the between-turns panel. When two people share the screen it shows no
// units, so neither sees the other side's; against the computer the units stay. Compared
// pixel by pixel with the clean map that each unit's save-under holds, outside the panel.
#include <gtest/gtest.h>

#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Mapobj.h"
#include "engine/Mapview.h"
#include "rules/GameState.h"
#include "rules/Phase.h"
#include "shell/Mainmenu.h"
#include "shell/Winner.h"
#include "support/HeadlessPlayer.h"
#include "support/HotSeatStart.h"

namespace {

// The top of the between-turns panel laid over the map.
constexpr int PANEL_Y = 193;

struct Seen {
    int compared = 0, differing = 0;
};

// Pixels of the screen where units stand, against the map under them: above the
// panel, where nothing of the screen's own covers the map.
Seen CompareWithCleanMap()
{
    Seen seen;
    for (const MapObject& o : gMapObjects) {
        if (o.kind != OBJECT_KIND_UNIT || !(o.flags & OBJECT_BACKGROUND_SAVED) || !o.surface)
            continue;
        for (int y = 0; y < o.height && y < o.surface->height; ++y)
            for (int x = 0; x < o.width && x < o.surface->width; ++x) {
                const int sx = gViewLeft + o.savedArea[0] + x - gScrollX;
                const int sy = gViewTop + o.savedArea[1] + y - gScrollY;
                if (sx < gViewLeft || sx >= gViewRight || sy < gViewTop || sy >= PANEL_Y) continue;
                ++seen.compared;
                seen.differing += gBackSurface->row(sy)[sx] != o.surface->row(y)[x];
            }
    }
    return seen;
}

} // namespace

TEST(BetweenTurnsBackdrop, ShowsNoUnitsWhenPeopleShareTheScreen)
{
    struct Case {
        bool secondIsComputer;
        const char* png;
    };
    for (const Case c : {Case{false, "hot-seat"}, Case{true, "against-the-computer"}}) {
        SCOPED_TRACE(c.png);
        HeadlessPlayer player(std::string("BetweenTurnsBackdrop-") + c.png);
        player.Wait(10).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(20);
        player.Do([c] {
            gPlayerTable[1].computer = c.secondIsComputer ? 1 : 0;
            OpenWinnerScreen(0);
        });
        player.Wait(5).Capture(c.png).Do([c] {
            ASSERT_EQ(gGameMode, MODE_WINNER);
            const Seen seen = CompareWithCleanMap();
            ASSERT_GT(seen.compared, 500) << "units stand in view outside the panel";
            if (c.secondIsComputer)
                EXPECT_GT(seen.differing, seen.compared / 10) << "the units are drawn";
            else
                EXPECT_EQ(seen.differing, 0) << "a unit shows behind the panel";
        });
        player.Click(400, 300).Wait(6).Capture(std::string(c.png) + "-after").Do([] {
            // Once the next player takes over, his map shows the units again.
            EXPECT_GT(CompareWithCleanMap().differing, 0);
        });
        player.Run();
    }
}
