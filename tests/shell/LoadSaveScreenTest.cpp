// The save and load screens as a player uses them over a hot-seat game: a new save
// from the new-file row with a name and a title, a second click on a listed save to
// write over it, a save under another name that replaces the row's file, the load
// list of both kinds sorted by name whatever the case, a load and Cancel.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "data/Files.h"
#include "data/Savegame.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Modal.h"
#include "engine/TextDraw.h"
#include "data/Text.h"
#include "engine/Draw.h"
#include "platform/Kernel.h"
#include "platform/Window.h"
#include "rules/GameState.h"
#include "shell/Loadsave.h"
#include "shell/Mainmenu.h"
#include "support/HeadlessPlayer.h"
#include "support/HotSeatStart.h"
#include "support/ScreenPng.h"

namespace {

std::string SavePath(const char* name)
{
    char path[MAX_PATH_CHARS];
    MakeSavePath(name, path);
    return path;
}

bool Exists(const char* name)
{
    GameFile f = OpenGameFile(SavePath(name).c_str());
    if (f == GAMEFILE_NONE) return false;
    CloseGameFile(f);
    return true;
}

std::string TitleOf(const char* name)
{
    char* t = ReadSaveTitle(SavePath(name).c_str());
    std::string s = t ? t : "<none>";
    delete[] t;
    return s;
}

std::vector<std::string> Listed()
{
    std::vector<std::string> names;
    for (int i = 0; i < gSaveListCount; ++i)
        names.push_back(gSaveList[i].name ? gSaveList[i].name : "");
    return names;
}

void ClickRow(HeadlessPlayer& player, int16_t entry)
{
    player.ClickWhere([entry](int& x, int& y) {
        const HotspotRect& r = gLoadSaveButtons[size_t(entry)].rect;
        x = (r.left + r.right) / 2;
        y = (r.top + r.bottom) / 2;
        return true;
    });
}

void Open(HeadlessPlayer& player, int32_t mode)
{
    player.Do([mode] {
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
        gReturnMode = MODE_MAIN_MAP;
        SetGameMode(mode, 1);
    });
    player.Wait(5);
}

// What the player answers to each text entry in turn (the entries run their own loop,
// which the script's steps do not reach): backspaces to clear, the text, then the key
// that ends it.
// The help of the Cancel button and of OK on the save screen (interface text lines).
constexpr int TEXT_CANCEL_LINE = 110, TEXT_SAVE_LINE = 235;

struct Answer {
    int backspaces;
    const char* text;
    int32_t key;
};

} // namespace

TEST(LoadSaveScreen, SaveListOverwriteSortLoadAndCancel)
{
    HeadlessPlayer player("LoadSaveScreen");
    int prompts = 0;
    std::deque<Answer> answers;
    // The name entry (20 characters) and the title entry (200) follow each other with no
    // frame between them: the length tells them apart.
    int answeredLength = -1;
    player.OnPresent([&] {
        NullWindowSystem& w = player.platform().window;
        if (!w.queue.empty()) return;
        if (gGameMode == MODE_PROMPT) {
            ++prompts;
            w.PushClick(400, 300);
        }
        if (!gTextEntryOpen) {
            answeredLength = -1;
            return;
        }
        if (answeredLength == gTextEntryMaxLength || answers.empty()) return;
        const Answer a = answers.front();
        answers.pop_front();
        answeredLength = gTextEntryMaxLength;
        for (int i = 0; i < a.backspaces; ++i)
            w.PushKey(KEY_BACKSPACE);
        w.PushText(a.text);
        w.PushKey(a.key);
    });
    player.Wait(10).Do([] { StartHotSeatScenario(); }).Wait(20);

    // A new save: the new-file row, a name, a title.
    Open(player, MODE_SAVE_GAME);
    player.Capture("1-save-empty").Do([] {
        ASSERT_EQ(gGameMode, MODE_SAVE_GAME);
        ASSERT_EQ(gSaveListCount, 1); // the new-file row alone
        EXPECT_EQ(gSaveList[0].isNew, 1);
    });
    player.Do([&] { answers = {{0, "Zulu", KEY_RETURN}, {0, "Second day", KEY_RETURN}}; });
    ClickRow(player, LS_ROW_0);
    player.Wait(10);
    player.Do([&prompts] {
        EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
        EXPECT_EQ(prompts, 1);
        EXPECT_TRUE(Exists("Zulu.sav"));
        EXPECT_EQ(TitleOf("Zulu.sav"), "Second day");
    });

    // Two more by hand: a campaign save and one whose name sorts between them.
    player.Do([] {
        std::snprintf(gSaveTitle, SAVE_TITLE_BYTES, "%s", "camp");
        ASSERT_TRUE(SaveGameFile(SavePath("alpha.csv").c_str(), true, false));
        std::snprintf(gSaveTitle, SAVE_TITLE_BYTES, "%s", "mid");
        ASSERT_TRUE(SaveGameFile(SavePath("Mike.sav").c_str(), false, false));
        std::snprintf(gSaveTitle, SAVE_TITLE_BYTES, "%s", "same stem");
        ASSERT_TRUE(SaveGameFile(SavePath("alpha.sav").c_str(), false, false));
    });

    // The save list holds only ".sav" files, sorted without regard to case, after the
    // new-file row; a second click on a listed save writes over it at once.
    Open(player, MODE_SAVE_GAME);
    player.Capture("4-save-list").Do([] {
        const std::vector<std::string> want = {gSaveList[0].name, "alpha.sav", "Mike.sav",
                                               "Zulu.sav"};
        EXPECT_EQ(Listed(), want);
    });
    // Mike.sav: the name entry opens with its name; Esc at the title saves nothing and
    // keeps the row selected, so the next click on it writes over it at once.
    player.Do([&] { answers = {{0, "", KEY_RETURN}, {0, "", KEY_ESCAPE}}; });
    ClickRow(player, int16_t(LS_ROW_0 + 2));
    player.Wait(5).Capture("5-after-escape");
    player.Do([&prompts] {
        EXPECT_EQ(gGameMode, MODE_SAVE_GAME);
        EXPECT_EQ(gSaveSelected, 2);
        EXPECT_EQ(prompts, 1);
    });
    ClickRow(player, int16_t(LS_ROW_0 + 2));
    player.Wait(10).Do([&prompts] {
        EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
        EXPECT_EQ(prompts, 2);
        EXPECT_EQ(TitleOf("Mike.sav"), "mid");
    });
    Open(player, MODE_SAVE_GAME);
    // Typed over: a new name replaces the row's file.
    player.Do([&] { answers = {{4, "Yankee", KEY_RETURN}, {0, "", KEY_RETURN}}; });
    ClickRow(player, int16_t(LS_ROW_0 + 3)); // Zulu.sav
    player.Wait(10);
    player.Do([&prompts] {
        EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
        EXPECT_EQ(prompts, 3);
        EXPECT_TRUE(Exists("Yankee.sav"));
        EXPECT_FALSE(Exists("Zulu.sav"));
        EXPECT_EQ(TitleOf("Yankee.sav"), "Second day"); // the row's title was kept
    });

    // The load list: both kinds, sorted by name; a ".csv" sorts before the ".sav" of
    // the same stem. Nothing selected: OK does nothing.
    Open(player, MODE_LOAD_GAME);
    player.Capture("6-load-list").Do([] {
        ASSERT_EQ(gGameMode, MODE_LOAD_GAME);
        const std::vector<std::string> want = {"alpha.csv", "alpha.sav", "Mike.sav", "Yankee.sav"};
        EXPECT_EQ(Listed(), want);
        EXPECT_TRUE(gLoadSaveButtons[LS_OK].flags & HOTSPOT_INACTIVE);
    });
    ClickRow(player, LS_OK);
    player.Wait(2).Do([] { EXPECT_EQ(gGameMode, MODE_LOAD_GAME); });
    // Two clicks 600 ms apart select twice but do not load.
    ClickRow(player, int16_t(LS_ROW_0 + 2));
    player.Wait(40);
    ClickRow(player, int16_t(LS_ROW_0 + 2));
    player.Wait(2).Capture("7-selected").Do([] {
        EXPECT_EQ(gGameMode, MODE_LOAD_GAME);
        EXPECT_EQ(gSaveSelected, 2);
        EXPECT_STREQ(gSaveTitle, "mid");
    });
    // Cancel goes back to the map; OK on a selected row loads it and enters the map.
    ClickRow(player, LS_CANCEL);
    player.Wait(5).Do([] { EXPECT_EQ(gGameMode, MODE_MAIN_MAP); });
    Open(player, MODE_LOAD_GAME);
    ClickRow(player, int16_t(LS_ROW_0 + 1));
    player.Wait(40);
    ClickRow(player, LS_OK);
    player.Wait(10).Do([] { EXPECT_EQ(gGameMode, MODE_MAIN_MAP); });
    player.Run();
}

// Ten saves: the Down key moves the list on by at most eight and no further than the
// last full page (entry 2 at the top); Up goes back to the start.
TEST(LoadSaveScreen, ScrollByPages)
{
    HeadlessPlayer player("LoadSaveScroll");
    player.Wait(10).Do([] { StartHotSeatScenario(); }).Wait(20);
    player.Do([] {
        for (int i = 0; i < 10; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "game%02d.sav", i);
            gSaveTitle[0] = 0;
            ASSERT_TRUE(SaveGameFile(SavePath(name).c_str(), false, false));
        }
    });
    Open(player, MODE_LOAD_GAME);
    player.Do([] {
        ASSERT_EQ(gSaveListCount, 10);
        EXPECT_EQ(gSaveListTop, 0);
        // Rows past the list's end take no clicks.
        EXPECT_TRUE(gLoadSaveButtons[7].flags & HOTSPOT_ACTIVE);
    });
    player.Key(KEY_DOWN).Wait(2).Capture("1-down").Do([] {
        EXPECT_EQ(gSaveListTop, 2);
        EXPECT_STREQ(gSaveList[gSaveListTop].name, "game02.sav");
    });
    player.Key(KEY_DOWN).Wait(2).Do([] { EXPECT_EQ(gSaveListTop, 2); });
    player.Key(KEY_UP).Wait(2).Do([] { EXPECT_EQ(gSaveListTop, 0); });
    player.Run();
}

namespace {

// The back buffer's pixel, split into 8-bit channels.
struct Px {
    int r, g, b;
};
Px PixelAt(int x, int y)
{
    const uint16_t p = gBackSurface->row(y)[x];
    return {((p >> 11) & 31) * 255 / 31, ((p >> 5) & 63) * 255 / 63, (p & 31) * 255 / 31};
}
// The hovered row's frame is gold: strong red and green, little blue.
bool Gold(Px p)
{
    return p.r > 150 && p.g > 110 && p.b < 110;
}

void MoveOver(HeadlessPlayer& player, int16_t entry)
{
    const HotspotRect& r = gLoadSaveButtons[size_t(entry)].rect;
    player.Move((r.left + r.right) / 2, (r.top + r.bottom) / 2).Wait(8);
}

bool FloatingHelpIs(int line)
{
    const char* want = GetText(TEXT_GUI, line);
    return gFloatingTexts[0].active && want && std::string(gFloatingTexts[0].text) == want;
}

} // namespace

// The screens as a player sees them: the save screen over the map with a row under the
// pointer, its buttons' help, the message after writing over a save, and the load
// screen opened from the start menu with a list longer than its eight rows and a
// selected save's title.
TEST(LoadSaveScreen, HoverHelpAndTheLookOfEachState)
{
    HeadlessPlayer player("LoadSaveLook");
    bool promptCaptured = false;
    int promptFrames = 0;
    int answeredLength = -1;
    player.OnPresent([&] {
        NullWindowSystem& w = player.platform().window;
        if (!w.queue.empty()) return;
        if (gGameMode == MODE_PROMPT) {
            // A few frames for the prompt to show whole, then its picture, then the click.
            if (++promptFrames < 4) return;
            if (!promptCaptured) {
                promptCaptured = WriteScreenPng(player.artefacts() + "4-saved-over-prompt.png");
                return;
            }
            w.PushClick(400, 300);
        }
        // The name entry keeps the row's name; Esc at the title keeps the row selected.
        // The two entries follow with no frame between: the length tells them apart.
        if (!gTextEntryOpen) {
            answeredLength = -1;
            return;
        }
        if (answeredLength == gTextEntryMaxLength) return;
        answeredLength = gTextEntryMaxLength;
        w.PushKey(gTextEntryMaxLength > SAVE_NAME_CHARS ? KEY_ESCAPE : KEY_RETURN);
    });
    player.Wait(10).Do([] { StartHotSeatScenario(); }).Wait(20);
    player.Do([] {
        for (int i = 0; i < 11; ++i) {
            char name[24];
            std::snprintf(name, sizeof name, "Ford crossing %02d.sav", i);
            std::snprintf(gSaveTitle, SAVE_TITLE_BYTES,
                          "Turn %d: the bridgehead over the river holds; the armour waits in "
                          "the woods to the west for the weather to clear.",
                          i + 1);
            ASSERT_TRUE(SaveGameFile(SavePath(name).c_str(), false, false));
        }
    });

    // Over the map: the panel is translucent, so the map shows through its middle.
    Open(player, MODE_SAVE_GAME);
    const int16_t row = int16_t(LS_ROW_0 + 2);
    const int frameX = gLoadSaveButtons[size_t(row)].rect.left + 200;
    Px before{};
    player.Do([&] {
        ASSERT_EQ(gSaveListCount, 12); // the new-file row and the eleven saves
        before = PixelAt(frameX, gLoadSaveButtons[size_t(row)].rect.top);
        EXPECT_FALSE(Gold(before));
    });
    MoveOver(player, row);
    player.Capture("1-save-hovered-row").Do([&] {
        const HotspotRect& r = gLoadSaveButtons[size_t(row)].rect;
        EXPECT_TRUE(Gold(PixelAt(frameX, r.top))) << "the hovered row is framed";
        EXPECT_TRUE(Gold(PixelAt(r.right, r.top + 10))) << "to its right end";
        // Rows have no help text: none floats.
        EXPECT_FALSE(gFloatingTexts[0].active);
    });
    // Leaving the row erases the frame back to the backdrop.
    MoveOver(player, LS_CANCEL);
    player.Capture("2-save-cancel-help").Do([&] {
        const Px after = PixelAt(frameX, gLoadSaveButtons[size_t(row)].rect.top);
        EXPECT_EQ(after.r, before.r);
        EXPECT_EQ(after.g, before.g);
        EXPECT_EQ(after.b, before.b);
        EXPECT_TRUE(FloatingHelpIs(TEXT_CANCEL_LINE));
        // The help stands in the panel's top band, above the title box.
        EXPECT_GE(gFloatingTexts[0].y, 78);
        EXPECT_LE(gFloatingTexts[0].y + gFloatingTexts[0].height, 101);
    });
    MoveOver(player, LS_OK);
    player.Do([] { EXPECT_TRUE(FloatingHelpIs(TEXT_SAVE_LINE)); });

    // A listed save chosen, its name kept and the title entry left: the row stays
    // selected with its title shown; a second click writes over it and says so.
    ClickRow(player, row);
    player.Wait(5).Capture("3-save-selected").Do([&] {
        EXPECT_EQ(gGameMode, MODE_SAVE_GAME);
        // The whole screen was drawn again; the row under the pointer keeps its frame.
        EXPECT_TRUE(Gold(PixelAt(frameX, gLoadSaveButtons[size_t(row)].rect.top)));
        EXPECT_EQ(gSaveSelected, 2);
        EXPECT_NE(std::string(gSaveTitle).find("Turn 2:"), std::string::npos);
    });
    ClickRow(player, row);
    player.Wait(10).Do([&] {
        EXPECT_TRUE(promptCaptured);
        EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
    });

    // From the start menu: the panel alone over the start backdrop.
    player.Do([] { SetGameMode(MODE_START_MENU, 1); }).Wait(10);
    player.Click(370 + 38 * 6 + 12, 555).Wait(10).Do([] {
        ASSERT_EQ(gGameMode, MODE_LOAD_GAME);
        EXPECT_EQ(gSaveListCount, 11);
        EXPECT_TRUE(gLoadSaveButtons[7].flags & HOTSPOT_VISIBLE);
    });
    ClickRow(player, int16_t(LS_ROW_0 + 4));
    player.Wait(40);
    MoveOver(player, int16_t(LS_ROW_0 + 5));
    player.Capture("5-load-from-start-selected").Do([] {
        EXPECT_EQ(gSaveSelected, 4);
        EXPECT_NE(std::string(gSaveTitle).find("Turn 5:"), std::string::npos);
    });
    // The second page: the last eight of the eleven, the selection kept.
    player.Key(KEY_DOWN).Wait(3).Capture("6-load-second-page").Do([] {
        EXPECT_EQ(gSaveListTop, 3);
        EXPECT_EQ(gSaveSelected, 4);
    });
    player.Close();
    player.Run();
}
