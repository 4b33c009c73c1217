// Covers Src/editors/Editside.cpp.
// The sides screen: nations taken from the palette and kept packed from the first slot,
// the number of players, and a dropped player's units and hexes gone with him; the air
// points' and the budget's steps.
#include <gtest/gtest.h>

#include <cstring>

#include "data/Map.h"
#include "data/Scenario.h"
#include "editors/Editscen.h"
#include "editors/Editside.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "engine/PanelWell.h"
#include "gamefile/Map.h"
#include "rules/GameState.h"
#include "support/HeadlessPlayer.h"
#include "support/TestName.h"

namespace {

// Screen points of the entries.
constexpr int PALETTE_Y = 172;
constexpr int PaletteX(int nation)
{
    constexpr int columns[9] = {175, 231, 287, 343, 399, 455, 512, 569, 626};
    return nation == 0 ? 136 : columns[(nation - 1) % 10] + 17;
}
constexpr int SlotX(int slot)
{
    constexpr int columns[5] = {259, 317, 357, 397, 437};
    return columns[slot] + 17;
}
constexpr int RowY(int player)
{
    return 294 + 41 * player;
}

TEST(SidesEditor, AirPointsAndBudgetStepAndWrapAtTheirEnds)
{
    struct Case {
        int value, up, down;
    };
    const Case air[] = {{95, 0, 90}, {0, 5, 95}, {23, 25, 15}, {20, 25, 15}};
    for (const Case& c : air) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(AirPointsUp(int16_t(c.value)), c.up);
        EXPECT_EQ(AirPointsDown(int16_t(c.value)), c.down);
    }
    // A budget past what the buttons reach (a file's) goes up to 0 and down to the top,
    // never to a negative number.
    const Case budget[] = {
        {30000, 0, 29500}, {0, 500, 30000}, {5200, 5500, 4500}, {40000, 0, 30000}};
    for (const Case& c : budget) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ArmyBudgetUp(c.value), c.up);
        EXPECT_EQ(ArmyBudgetDown(c.value), c.down);
    }
}

TEST(SidesEditor, NationsStayPackedAndADroppedPlayerLeavesNothingBehind)
{
    HeadlessPlayer player(TestName());
    // Dropping players who hold units and hexes asks first: yes.
    int questions = 0;
    player.OnPresent([&player, &questions] {
        NullWindowSystem& w = player.platform().window;
        if (gGameMode != MODE_PROMPT || !gPromptTwoButtons || !w.queue.empty()) return;
        ++questions;
        w.PushClick(513, 300);
    });
    player.Wait(2).Do([] {
        ClearScenarioUnits();
        ResetScenarioSettings();
        ASSERT_EQ(LoadMapFile("dunmere.map", true), 1);
        std::snprintf(gScenarioMapName, sizeof gScenarioMapName, "%s", "dunmere.map");
        gScenarioPlayers[0].nations[0] = 0; // OK waits for the first player's nation
        gScenarioPlayers[1].nations[1] = 5;
        SetGameMode(MODE_EDIT_SIDES, 1);
    });
    player.Wait(2).Do([] {
        EXPECT_TRUE(gSidesButtons[86].flags & HOTSPOT_INACTIVE) << "no first nation: no OK";
        EXPECT_TRUE(gSidesButtons[31].flags & HOTSPOT_SELECTED) << "two players";
    });
    // Nation 8 from the palette into player 1's slot 4 lands in slot 2, the first free.
    player.Click(PaletteX(8), PALETTE_Y).Click(SlotX(4), RowY(1)).Wait(2).Do([] {
        EXPECT_EQ(gPaletteNation, 8);
        const uint8_t* n = gScenarioPlayers[1].nations;
        EXPECT_EQ(n[0], 3);
        EXPECT_EQ(n[1], 5);
        EXPECT_EQ(n[2], 8);
        EXPECT_EQ(n[4], 0);
    });
    // Player 0 gets nation 1 in slot 0 (slot 3 clicked): OK comes alive.
    player.Click(PaletteX(1), PALETTE_Y).Click(SlotX(3), RowY(0)).Wait(2).Do([] {
        EXPECT_EQ(+gScenarioPlayers[0].nations[0], 1);
        EXPECT_TRUE(gSidesButtons[86].flags & HOTSPOT_ACTIVE);
    });
    // "None" on slot 0 of 3, 5, 8 leaves 5, 8 and an empty third slot.
    player.Click(PaletteX(0), PALETTE_Y).Click(SlotX(0), RowY(1)).Wait(2).Do([] {
        const uint8_t* n = gScenarioPlayers[1].nations;
        EXPECT_EQ(n[0], 5);
        EXPECT_EQ(n[1], 8);
        EXPECT_EQ(n[2], 0);
    });
    // Player 1 to the western side takes that side's stance.
    player.Click(220, RowY(1)).Wait(2).Do([] {
        EXPECT_EQ(+gScenarioPlayers[1].side, 1);
        EXPECT_EQ(gPlayerTable[1].side, 1);
    });
    // Four players, the new ones with a nation each and something on the map; then two.
    player.Click(132, RowY(3)).Wait(2).Do([] {
        EXPECT_EQ(gPlayerTable[3].active, 1);
        gScenarioPlayers[2].nations[0] = 4;
        gScenarioPlayers[3].nations[0] = 6;
        gUnits[3][0].status = UNIT_STATUS_WAITING;
        gHexMap[5][6].hexFlags = HEX_VICTORY | HEX_SUPPLY | HEX_TRIGGER_ZONE_0 | (4u << 5) | 6u;
        gHexMap[5][7].hexFlags = HEX_VICTORY | (1u << 5) | 1u; // player 0's: stays
        // The map editor's work, not saved yet: dropping a player must not lose it.
        gMapRecord.hexes[2][2].terrain = TERRAIN_SWAMP;
        gMapRecord.hexes[2][2].roads = 0x11;
        RefreshSidesAfterChange();
    });
    player.Move(SlotX(0), RowY(2)).Wait(6).Capture("four-players");
    player.Click(132, RowY(1)).Wait(2).Do([&questions] {
        EXPECT_EQ(questions, 1);
        EXPECT_EQ(gPlayerTable[2].active, 0);
        EXPECT_EQ(gPlayerTable[3].active, 0);
        EXPECT_EQ(+gScenarioPlayers[3].nations[0], 0);
        EXPECT_EQ(gUnits[3][0].status, UNIT_STATUS_FREE);
        EXPECT_EQ(+gHexMap[5][6].hexFlags, 0u) << "the dropped player's hex is bare";
        EXPECT_EQ(+gHexMap[5][7].hexFlags, HEX_VICTORY | (1u << 5) | 1u);
        EXPECT_NE(gMapPictureIndex, -1) << "the map is back on screen";
        EXPECT_EQ(gMapRecord.hexes[2][2].terrain, TERRAIN_SWAMP) << "the unsaved map edit stays";
        EXPECT_EQ(gMapRecord.hexes[2][2].roads, 0x11);
        EXPECT_TRUE(gSidesButtons[7].flags & HOTSPOT_INACTIVE) << "player 3's tab";
    });
    player.Wait(2).Capture("two-players");
    // Between the rows, where the backdrop's emblem lies, the table's well shows: after
    // the rows of the dropped players were drawn again as much as at first.
    player.Do([] {
        constexpr uint16_t ground = PANEL_WELL_GROUND;
        for (int x : {400, 520, 610})
            for (int p : {0, 1, 2}) {
                const int y = (RowY(p) + RowY(p + 1)) / 2;
                EXPECT_EQ(gBackSurface->row(y)[x], ground) << x << "," << y;
            }
    });
    player.Click(645, 492).Wait(2).Do([] {
        EXPECT_EQ(gGameMode, MODE_EDIT_PLAYERS);
        EXPECT_EQ(gCurrentPlayer, 0);
    });
    player.Run();
    EXPECT_TRUE(player.scriptRanOut());
    ClearScenarioUnits();
}

} // namespace
