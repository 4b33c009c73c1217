// Covers Src/shell/Gameopts.cpp.
// The game-options menu as a player uses it over the main map: a single click marks a
// choice and lights OK, OK or a quick second click runs it, Cancel goes back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "engine/Shape.h"
#include "platform/Window.h"
#include "rules/GameState.h"
#include "shell/Gameopts.h"
#include "shell/Loadsave.h"
#include "shell/Mainmenu.h"
#include "support/HeadlessPlayer.h"
#include "support/HotSeatStart.h"
#include "support/ScreenPng.h"

namespace {

void ClickEntry(HeadlessPlayer& player, int16_t entry)
{
    player.ClickWhere([entry](int& x, int& y) {
        const HotspotRect& r = gGameOptionButtons[size_t(entry)].rect;
        x = (r.left + r.right) / 2;
        y = (r.top + r.bottom) / 2;
        return true;
    });
}

void OpenMenu(HeadlessPlayer& player)
{
    player.Do([] {
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
        gReturnMode = MODE_MAIN_MAP;
        SetGameMode(MODE_OPTIONS_MENU, 1);
    });
    player.Wait(5);
}

// Whether the menu's panel stands whole over the map: every opaque pixel of its picture
// shows as the picture has it, outside the rows and buttons drawn on it, so nothing of
// the map (counters, the hex grid) shows through.
bool PanelOpaque()
{
    const ShapeImage& panel = gShapesGamefunc.images[0];
    if (gShapesGamefunc.count < 1 || !panel.surface) return false;
    constexpr int MENU_X = 194, MENU_Y = 184;
    int opaque = 0, shown = 0;
    for (int y = 0; y < panel.height; ++y)
        for (int x = 0; x < panel.width; ++x) {
            const int sx = MENU_X + x, sy = MENU_Y + y;
            bool onEntry = false;
            for (int e = GO_QUIT_GAME; e <= GO_CANCEL; ++e) {
                const HotspotRect& r = gGameOptionButtons[size_t(e)].rect;
                onEntry = onEntry || (sx >= r.left - 2 && sx <= r.right + 2 && sy >= r.top - 2 &&
                                      sy <= r.bottom + 2);
            }
            const uint16_t p = panel.surface->row(y)[x];
            if (onEntry || (panel.surface->hasColorKey && p == panel.surface->colorKey)) continue;
            ++opaque;
            shown += gBackSurface->row(sy)[sx] == p;
        }
    return opaque > 1000 && shown == opaque;
}

} // namespace

TEST(GameOptions, MarkRunAndCancel)
{
    HeadlessPlayer player("GameOptions");
    player.Wait(10).Do([] { StartHotSeatScenario(); }).Wait(20);
    OpenMenu(player);
    player.Capture("1-menu").Do([] {
        ASSERT_EQ(gGameMode, MODE_OPTIONS_MENU);
        EXPECT_TRUE(PanelOpaque()) << "the map shows through the menu";
        EXPECT_EQ(gOptionSelected, -1);
        EXPECT_TRUE(gGameOptionButtons[GO_OK].flags & HOTSPOT_INACTIVE);
        EXPECT_FALSE(gGameOptionButtons[GO_SAVE].flags & HOTSPOT_INACTIVE);
    });
    // One click marks the row and does nothing else.
    ClickEntry(player, GO_LOAD);
    player.Wait(40).Capture("2-load-marked").Do([] {
        EXPECT_EQ(gGameMode, MODE_OPTIONS_MENU);
        EXPECT_EQ(gOptionSelected, GO_LOAD);
        EXPECT_FALSE(gGameOptionButtons[GO_OK].flags & HOTSPOT_INACTIVE);
    });
    // Cancel returns to the map.
    ClickEntry(player, GO_CANCEL);
    player.Wait(5).Do([] { EXPECT_EQ(gGameMode, MODE_MAIN_MAP); });
    // OK runs the marked choice: the load screen.
    OpenMenu(player);
    ClickEntry(player, GO_LOAD);
    player.Wait(40);
    ClickEntry(player, GO_OK);
    player.Wait(5).Do([] { EXPECT_EQ(gGameMode, MODE_LOAD_GAME); });
    player.Key(KEY_ESCAPE).Wait(5).Do([] { EXPECT_EQ(gGameMode, MODE_MAIN_MAP); });
    // A quick second click runs it too: the save screen.
    OpenMenu(player);
    ClickEntry(player, GO_SAVE);
    player.Wait(1);
    ClickEntry(player, GO_SAVE);
    player.Wait(5).Do([] { EXPECT_EQ(gGameMode, MODE_SAVE_GAME); });
    // In an e-mail game the save row cannot be chosen.
    player.Key(KEY_ESCAPE).Wait(5).Do([] { gEmailGame = 1; });
    OpenMenu(player);
    player.Do([] {
        EXPECT_TRUE(gGameOptionButtons[GO_SAVE].flags & HOTSPOT_INACTIVE);
        EXPECT_FALSE(gGameOptionButtons[GO_LOAD].flags & HOTSPOT_INACTIVE);
    });
    // Load marked, the pointer over quit: that row is framed in gold, the greyed save
    // row is not lit when the pointer crosses it.
    ClickEntry(player, GO_LOAD);
    player.Wait(40);
    const auto moveOver = [&player](int16_t entry) {
        const HotspotRect& r = gGameOptionButtons[size_t(entry)].rect;
        player.Move((r.left + r.right) / 2, (r.top + r.bottom) / 2).Wait(8);
    };
    const auto goldAt = [](int16_t entry) {
        const HotspotRect& r = gGameOptionButtons[size_t(entry)].rect;
        const uint16_t p = gBackSurface->row(r.top)[r.left + 60];
        const int red = ((p >> 11) & 31) * 255 / 31, blue = (p & 31) * 255 / 31;
        return red > 150 && blue < 110;
    };
    moveOver(GO_SAVE);
    player.Do([&] { EXPECT_FALSE(goldAt(GO_SAVE)); });
    moveOver(GO_QUIT_GAME);
    player.Capture("3-email-marked-hovered-greyed").Do([&] {
        EXPECT_TRUE(goldAt(GO_QUIT_GAME));
        EXPECT_FALSE(goldAt(GO_LOAD));
        EXPECT_TRUE(gGameOptionButtons[GO_LOAD].flags & HOTSPOT_SELECTED);
    });
    // Moving on puts the row back as it was.
    moveOver(GO_CANCEL);
    player.Do([&] {
        EXPECT_FALSE(goldAt(GO_QUIT_GAME));
        gEmailGame = 0;
    });
    player.Run();
}

// Esc in the strategic view opens the menu over the strategic picture the player was
// looking at, not over the close map stripped of its units: left of the menu the screen
// stays as it was.
TEST(GameOptions, EscInTheStrategicViewKeepsItsPictureBehindTheMenu)
{
    HeadlessPlayer player("GameOptionsStrategic");
    std::vector<uint16_t> before;
    auto leftOfTheMenu = [] {
        std::vector<uint16_t> out;
        for (int y = 30; y < 560; ++y)
            for (int x = 0; x < 190; ++x)
                out.push_back(gBackSurface->row(y)[x]);
        return out;
    };
    player.Wait(10).Do([] { StartHotSeatScenario(); }).Wait(20);
    player.Do([] {
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
        ToggleStrategicMap();
    });
    player.Wait(5).Capture("1-strategic").Do([&] {
        ASSERT_EQ(gStrategicView, 1);
        before = leftOfTheMenu();
    });
    player.Key(KEY_ESCAPE).Wait(5).Capture("2-menu-over-strategic").Do([&] {
        ASSERT_EQ(gGameMode, MODE_OPTIONS_MENU);
        EXPECT_TRUE(leftOfTheMenu() == before);
    });
    player.Run();
    gStrategicView = 0; // the view outlives the run; the next walk starts on the close map
}

// Saving from the menu ends in the one-button prompt "... saved.": it shows its OK, so
// the player sees how it closes, and Return closes it as a click would.
TEST(GameOptions, TheSavedPromptShowsItsOkAndClosesOnReturn)
{
    HeadlessPlayer player("GameOptionsSaved");
    int entries = 0, promptFrames = 0;
    bool okShown = false, pictured = false;
    std::string said;
    player.OnPresent([&] {
        NullWindowSystem& w = player.platform().window;
        if (!w.queue.empty()) return;
        if (gGameMode == MODE_PROMPT) {
            // Drawn a few frames first, then pictured and answered by the key.
            if (++promptFrames < 3) return;
            said = gPromptText;
            okShown = (gPromptButtons[0].flags & HOTSPOT_VISIBLE) &&
                      (gPromptButtons[0].flags & HOTSPOT_ACTIVE);
            pictured = WriteSurfacePng(gPrimarySurface, player.artefacts() + "2-saved-prompt.png");
            w.PushKey(KEY_RETURN);
            return;
        }
        // The name, then the title, each ended by Return.
        if (gTextEntryOpen && entries < 2 && gTextEntryMaxLength != (entries ? 20 : -1)) {
            ++entries;
            if (entries == 1) w.PushText("Keep");
            w.PushKey(KEY_RETURN);
        }
    });
    player.Wait(10).Do([] { StartHotSeatScenario(); }).Wait(20);
    OpenMenu(player);
    ClickEntry(player, GO_SAVE);
    player.Wait(1);
    ClickEntry(player, GO_SAVE);
    player.Wait(5).Capture("1-save-screen").Do([] { ASSERT_EQ(gGameMode, MODE_SAVE_GAME); });
    player.ClickWhere([](int& x, int& y) {
        const HotspotRect& r = gLoadSaveButtons[LS_ROW_0].rect;
        x = (r.left + r.right) / 2;
        y = (r.top + r.bottom) / 2;
        return true;
    });
    player.Wait(20).Do([&] {
        EXPECT_NE(said.find("saved"), std::string::npos) << said;
        EXPECT_TRUE(okShown) << "the prompt shows no button";
        EXPECT_TRUE(pictured);
        EXPECT_EQ(gGameMode, MODE_MAIN_MAP) << "Return did not close the prompt";
    });
    player.Run();
}
