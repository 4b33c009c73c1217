// Covers Src/editors/Editpres.cpp.
// The prestige table editor: each turn's arrows step its value by 10 within 0..9990,
// the common arrows write one value into all thirty turns starting from 0 on every
// entry, only the current player's table changes, and OK leads to the hex editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "editors/Edithex.h"
#include "editors/Editpres.h"
#include "data/Text.h"
#include "engine/Draw.h"
#include "engine/Elements.h"
#include "engine/Gui.h"
#include "engine/PanelWell.h"
#include "engine/TextDraw.h"
#include "rules/GameState.h"
#include "support/HeadlessPlayer.h"
#include "support/TestName.h"

namespace {

// The middle of turn i's arrows (five columns of six turns).
constexpr int UpX(int i)
{
    return 54 + 120 * (i / 6) + 12;
}
constexpr int DownX(int i)
{
    return 118 + 120 * (i / 6) + 12;
}
constexpr int ArrowY(int i)
{
    return 241 + 27 * (i % 6) + 5;
}
constexpr int COMMON_UP_X = 426, COMMON_DOWN_X = 490, COMMON_Y = 424;

void ClearTables()
{
    for (auto& p : gScenarioPlayers)
        for (size_t t = 0; t < sizeof p.prestigePerTurn / sizeof(int16_t); ++t)
            p.prestigePerTurn[t] = 0;
}

TEST(PrestigeTable, StepsStayWithinTheirRange)
{
    struct Case {
        int value, up, down;
    };
    const Case cases[] = {
        {9985, 9990, 9975}, {9990, 9990, 9980}, {5, 15, 0}, {0, 10, 0}, {120, 130, 110}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(PrestigeStepUp(int16_t(c.value)), c.up);
        EXPECT_EQ(PrestigeStepDown(int16_t(c.value)), c.down);
    }
}

TEST(PrestigeTable, ArrowsEditTheCurrentPlayersTurnsAndOkLeadsToTheHexEditor)
{
    HeadlessPlayer player(TestName());
    player.Wait(2).Do([] {
        ClearTables();
        for (int i = 0; i < PRESTIGE_TURNS; ++i)
            gScenarioPlayers[1].prestigePerTurn[i] = int16_t(100 * i);
        gScenarioPlayers[1].prestigePerTurn[0] = 9985;
        gScenarioPlayers[0].prestigePerTurn[3] = 70;
        gScenarioPlayers[1].nations[0] = 3; // China
        // The hex editor, which the table returns to, edits (and makes current) this player.
        gHexEditPlayer = 1;
        gCurrentPlayer = 1;
        SetGameMode(MODE_EDIT_PLAYER_VALUES, 1);
    });
    player.Wait(4).Capture("loaded-table");
    // The heading (centred over the table) and the common arrows' label (right-aligned
    // beside them) reach onto the backdrop's map: each stands on a well's dark ground,
    // so a pixel just left of its first letter is that ground.
    player.Do([] {
        // The heading says whose table it is.
        char title[128];
        PrestigeTableTitle(title, sizeof title);
        EXPECT_EQ(std::string(title).rfind("Player 2, China: ", 0), 0u) << title;
        const struct {
            int element;
            const char* text;
            bool centred;
        } labels[] = {{154, title, true}, {155, GuiText(445), false}};
        for (const auto& l : labels) {
            const ScreenElement& e = gScreenElements[size_t(l.element)];
            const int w = GetTextWidth(l.text);
            const int x = (l.centred ? e.x1 + (e.x2 - e.x1) / 2 - w / 2 : e.x2 - w) - 3;
            EXPECT_EQ(gBackSurface->row(e.y1 + 7)[x], PANEL_WELL_GROUND) << l.text;
        }
    });
    // Turn 1 (the first box) up twice: 9985 -> 9990, and there it stays; turn 30 (the
    // last) down; turn 8 (second column, second row) up.
    player.Click(UpX(0), ArrowY(0)).Click(UpX(0), ArrowY(0)).Click(DownX(29), ArrowY(29));
    player.Click(UpX(7), ArrowY(7)).Wait(2).Do([] {
        const int16_t* t = gScenarioPlayers[1].prestigePerTurn;
        EXPECT_EQ(gGameMode, MODE_EDIT_PLAYER_VALUES);
        EXPECT_EQ(t[0], 9990);
        EXPECT_EQ(t[29], 2890);
        EXPECT_EQ(t[7], 710);
        EXPECT_EQ(t[6], 600) << "the neighbouring box is left alone";
        EXPECT_EQ(+gScenarioPlayers[0].prestigePerTurn[3], 70) << "another player's table";
    });
    player.Wait(2).Capture("edited");
    // The common value starts at 0: its first up writes 10 everywhere, whatever the
    // turns held.
    player.Click(COMMON_UP_X, COMMON_Y).Wait(2).Do([] {
        EXPECT_EQ(gPrestigeCommonValue, 10);
        for (int i = 0; i < PRESTIGE_TURNS; ++i)
            EXPECT_EQ(+gScenarioPlayers[1].prestigePerTurn[i], 10) << "turn " << i + 1;
    });
    player.Click(COMMON_UP_X, COMMON_Y).Click(COMMON_UP_X, COMMON_Y).Wait(4).Capture("common-30");
    player.Click(COMMON_DOWN_X, COMMON_Y).Wait(2).Do([] {
        EXPECT_EQ(+gScenarioPlayers[1].prestigePerTurn[12], 20);
        EXPECT_EQ(+gScenarioPlayers[0].prestigePerTurn[3], 70);
    });
    // OK leaves for the hex editor; back on the screen the common value is 0 again, so
    // its down arrow clears the table.
    player.Click(608, 424).Wait(2).Do([] {
        EXPECT_EQ(gGameMode, MODE_EDIT_HEX);
        EXPECT_EQ(gCurrentPlayer, 1);
        SetGameMode(MODE_EDIT_PLAYER_VALUES, 1);
    });
    player.Wait(2).Do([] { EXPECT_EQ(gPrestigeCommonValue, 0); });
    player.Click(COMMON_DOWN_X, COMMON_Y).Wait(2).Do([] {
        for (int i = 0; i < PRESTIGE_TURNS; ++i)
            EXPECT_EQ(+gScenarioPlayers[1].prestigePerTurn[i], 0) << "turn " << i + 1;
    });
    player.Run();
    EXPECT_TRUE(player.scriptRanOut());
    ClearTables();
    gCurrentPlayer = 0;
    gHexEditPlayer = 0;
}

} // namespace
