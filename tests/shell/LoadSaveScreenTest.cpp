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
#include "platform/Kernel.h"
#include "platform/Window.h"
#include "rules/GameState.h"
#include "shell/Loadsave.h"
#include "shell/Mainmenu.h"
#include "support/HeadlessPlayer.h"
#include "support/HotSeatStart.h"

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
