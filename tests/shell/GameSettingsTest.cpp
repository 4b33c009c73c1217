// Covers Src/shell/Gameopts.cpp and Src/shell/Settings.cpp.
// The settings a player sets on the main map, set by clicks as he sets them: the hex
// grid and the tips on the options panel, music and sound off and both volumes on the
// audio panel. He leaves through the options menu's "quit to the desktop" and its yes;
// the settings file keeps every value, and the next start reads them back.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Modal.h"
#include "platform/Kernel.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "shell/Gameopts.h"
#include "shell/Kolvar97.h"
#include "shell/Mainmenu.h"
#include "shell/Settings.h"
#include "support/HeadlessPlayer.h"
#include "support/HotSeatStart.h"

namespace {

// The right-hand column's buttons are 26 wide at x 762; the centre of the one whose
// top edge is at y.
constexpr int COLUMN_X = 762 + 12;
int Centre(int top)
{
    return top + 12;
}
// Main bar: the options panel at 365, the game menu at 527. Options panel: audio at
// 203, grid at 311, tips at 365, close at 527. Audio panel: music at 41, sound at 293,
// back at 527; the tracks run down x 760..799.
constexpr int BAR_OPTIONS = 365, BAR_GAME_MENU = 527;
constexpr int PANEL_AUDIO = 203, PANEL_GRID = 311, PANEL_TIPS = 365, PANEL_CLOSE = 527;
constexpr int AUDIO_MUSIC = 41, AUDIO_SOUND = 293, AUDIO_BACK = 527;
// A click on a track puts the knob's top 8 above the pointer. Music: the knob at
// 150 - 8 = 142 lies in level 9's band (242 - 11 * 9 - 3 .. + 11 = 140..151): 9 * 6 =
// 54 %. Sound: at 425 - 8 = 417, level 7's band (494 - 77 - 5 .. + 11 = 412..423): 42 %.
constexpr int MUSIC_TRACK_Y = 150, SOUND_TRACK_Y = 425;
constexpr int MUSIC_VOLUME = 54, SOUND_VOLUME = 42;
// The yes button of a two-button prompt.
constexpr int YES_X = 513, YES_Y = 300;

void ClickOption(HeadlessPlayer& player, int16_t entry)
{
    const HotspotRect& r = gGameOptionButtons[size_t(entry)].rect;
    player.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

} // namespace

TEST(GameSettings, EveryOptionSetOnTheMapIsKeptAndReadBack)
{
    HeadlessPlayer player("GameSettings");
    int exitPrompts = 0;
    player.OnPresent([&] {
        NullWindowSystem& w = player.platform().window;
        if (gGameMode == MODE_PROMPT && w.queue.empty()) {
            ++exitPrompts;
            w.PushClick(YES_X, YES_Y);
        }
    });
    player.Wait(10).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(20);
    player.Do([] {
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
        // A first run: the program's own settings.
        ASSERT_EQ(gHexGridOn, 0);
        ASSERT_EQ(gShowTips, 1);
        ASSERT_EQ(gSettings.musicOn, 1);
        ASSERT_EQ(gSettings.soundOn, 1);
        ASSERT_EQ(gSettings.musicVolume, 100);
        ASSERT_EQ(gSettings.soundVolume, 100);
    });
    // The options panel: grid on, tips off.
    player.Click(COLUMN_X, Centre(BAR_OPTIONS)).Wait(5);
    player.Click(COLUMN_X, Centre(PANEL_GRID)).Wait(5);
    player.Click(COLUMN_X, Centre(PANEL_TIPS)).Wait(5).Capture("1-options-panel").Do([] {
        EXPECT_EQ(gHexGridOn, 1);
        EXPECT_EQ(gShowTips, 0);
    });
    // The audio panel: music and sound off, both volumes down.
    player.Click(COLUMN_X, Centre(PANEL_AUDIO)).Wait(5);
    player.Click(COLUMN_X, Centre(AUDIO_MUSIC)).Wait(5);
    player.Click(COLUMN_X, Centre(AUDIO_SOUND)).Wait(5);
    player.Click(COLUMN_X, MUSIC_TRACK_Y).Wait(5);
    player.Click(COLUMN_X, SOUND_TRACK_Y).Wait(5).Capture("2-audio-panel").Do([] {
        EXPECT_EQ(gSettings.musicOn, 0);
        EXPECT_EQ(gSettings.soundOn, 0);
        EXPECT_EQ(gSettings.musicVolume, MUSIC_VOLUME);
        EXPECT_EQ(gSettings.soundVolume, SOUND_VOLUME);
    });
    // Back to the main bar, the game menu, quit to the desktop, yes.
    player.Click(COLUMN_X, Centre(AUDIO_BACK)).Wait(5);
    player.Click(COLUMN_X, Centre(PANEL_CLOSE)).Wait(5);
    player.Click(COLUMN_X, Centre(BAR_GAME_MENU)).Wait(5).Do([] {
        ASSERT_EQ(gGameMode, MODE_OPTIONS_MENU);
    });
    ClickOption(player, GO_EXIT);
    player.Wait(40).Capture("3-exit-marked");
    ClickOption(player, GO_OK);
    player.Wait(20);

    EXPECT_EQ(player.Run(), EXIT_QUIT);
    EXPECT_FALSE(player.scriptRanOut()) << "the exit's yes did not end the program";
    EXPECT_EQ(exitPrompts, 1);

    // The file as written: music 54, sound 42, the two reserved 127s, music off, sound
    // off, grid on, tips off.
    std::vector<uint8_t> written;
    ASSERT_TRUE(KernelReadHostFile(player.userDir() + SETTINGS_FILE_NAME, written));
    ASSERT_EQ(written.size(), 40u);
    const std::vector<uint8_t> expected = {
        MUSIC_VOLUME, 0, SOUND_VOLUME, 0, 127, 0, 127, 0, 0, 0, 1, 0};
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.begin() + 12), expected);

    // The next start over the same user folder takes them all.
    HeadlessPlayer again("GameSettingsAgain");
    again.InUserFolder(player.userDir()).Wait(2).Do([] {
        EXPECT_EQ(gHexGridOn, 1);
        EXPECT_EQ(gShowTips, 0);
        EXPECT_EQ(gSettings.musicOn, 0);
        EXPECT_EQ(gSettings.soundOn, 0);
        EXPECT_EQ(gSettings.musicVolume, MUSIC_VOLUME);
        EXPECT_EQ(gSettings.soundVolume, SOUND_VOLUME);
    });
    again.Close();
    again.Run();
}
