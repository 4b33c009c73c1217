// Covers Src/editors/Loadmap.cpp.
// The map chooser and the editor tab bar: the map files of the scenario folder sorted
// and shown without extension, paged by 13, rows past the last file that choose
// nothing, names the scenario cannot hold left out, and OK loading the map into the
// new scenario; the tabs' flags and the editor's order of screens.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "data/Files.h"
#include "data/ScenarioList.h"
#include "editors/Editmap.h"
#include "editors/Loadmap.h"
#include "editors/editmenu.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Mapview.h"
#include "rules/GameState.h"
#include "support/HeadlessPlayer.h"
#include "support/TestName.h"
#include "support/TestSupport.h"

namespace {

void UseScenarioFolder(const std::string& folder)
{
    std::snprintf(gScenarioDir, sizeof gScenarioDir, "%s", GamePath(folder).c_str());
}

// Another screen's table, every entry of which counts its draws.
int gOtherDraws = 0;
void CountDraw(int16_t)
{
    ++gOtherDraws;
}
struct OtherScreen {
    HotspotRecord table[41];
    OtherScreen()
    {
        for (int i = 0; i < 40; ++i)
            table[i] = {HOTSPOT_VISIBLE | HOTSPOT_ACTIVE | HOTSPOT_POST_DRAW,
                        {0, 0, 9, 9},
                        -1,
                        -1,
                        nullptr,
                        CountDraw,
                        nullptr,
                        nullptr,
                        nullptr};
        table[40] = HOTSPOT_TABLE_END;
        SetHotspotList(table);
        gOtherDraws = 0;
    }
    ~OtherScreen() { SetHotspotList(nullptr); }
};

void Click(int entry)
{
    gActiveButton = int16_t(entry);
    gMapChooserButtons[entry].click();
}

TEST(MapChooser, ListsSortsPagesAndLeavesOutWhatCannotBeLoadedBack)
{
    TestFolders folders;
    TempDir dir;
    // The chooser is not shown: another screen's table is the active one, and the
    // chooser's row updates must draw nothing of it.
    const OtherScreen other;
    for (const char* name : {"b.map", "A.MAP", "c.Map", "notes.txt"})
        dir.write(name, std::string("x"));
    dir.write("a-name-far-too-long.map", std::string("x")); // 23 characters
    UseScenarioFolder(dir.path());
    ScanMapFiles();
    ASSERT_EQ(gEditorListCount, 3);
    EXPECT_STREQ(gScenarioList[0].fileName, "A.MAP");
    EXPECT_STREQ(gScenarioList[1].fileName, "b.map");
    EXPECT_STREQ(gScenarioList[2].fileName, "c.Map");

    // A row past the last file chooses nothing; OK with nothing chosen does nothing (the
    // chooser's own mode stays, whatever a test before left in the mode).
    gGameMode = MODE_MAP_CHOOSER;
    gMapChooserSelection = -1;
    gMapChooserTop = 0;
    Click(10 + 5);
    EXPECT_EQ(gMapChooserSelection, -1);
    LoadChosenMap();
    EXPECT_NE(gGameMode, MODE_EDIT_GAME_CONFIG);
    Click(10 + 1);
    EXPECT_EQ(gMapChooserSelection, 1);
    // With 3 files the down arrow changes nothing.
    MapListScrollDown();
    EXPECT_EQ(gMapChooserTop, 0);

    // 20 files: one page down shows rows 7..19, a second changes nothing.
    for (int i = 0; i < 17; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "m%02d.map", i);
        dir.write(name, std::string("x"));
    }
    ScanMapFiles();
    ASSERT_EQ(gEditorListCount, 20);
    gMapChooserTop = 0;
    MapListScrollDown();
    EXPECT_EQ(gMapChooserTop, 7);
    MapListScrollDown();
    EXPECT_EQ(gMapChooserTop, 7);
    MapListScrollUp();
    EXPECT_EQ(gMapChooserTop, 0);

    // More than 200 files: the list stops at its 200 entries.
    for (int i = 0; i < 190; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "z%03d.map", i);
        dir.write(name, std::string("x"));
    }
    ScanMapFiles();
    EXPECT_EQ(gEditorListCount, MAX_SCENARIO_LIST);
    FreeMapFileList();
    EXPECT_EQ(gScenarioList[0].fileName, nullptr);
    EXPECT_EQ(gOtherDraws, 0) << "the chooser's rows drew into another screen's table";
}

TEST(MapChooser, OkLoadsTheChosenMapIntoTheNewScenario)
{
    HeadlessPlayer player(TestName());
    TempDir dir;
    std::filesystem::copy_file(DatasetDir() + "scenario/dunmere.map", dir.file("Dunmere.map"));
    std::filesystem::copy_file(DatasetDir() + "scenario/kaldvik.map", dir.file("kaldvik.map"));
    player.Wait(2).Do([&] {
        UseScenarioFolder(dir.path());
        gMapPictureIndex = -1;
        std::memset(gScenarioMapName, 0, sizeof gScenarioMapName);
        SetGameMode(MODE_MAP_CHOOSER, 1);
    });
    player.Wait(2).Do([] {
        ASSERT_EQ(gEditorListCount, 2);
        EXPECT_EQ(gMapChooserSelection, 0);
        EXPECT_TRUE(gMapChooserButtons[2].flags & HOTSPOT_INACTIVE) << "no map: no settings tab";
    });
    player.Move(214, 165).Wait(8).Capture("map-chooser");
    player.Click(214, 165).Click(676, 528).Wait(2).Do([] {
        EXPECT_EQ(gGameMode, MODE_EDIT_GAME_CONFIG);
        EXPECT_STREQ(gScenarioMapName, "kaldvik.map");
        EXPECT_EQ(gScenarioList[0].fileName, nullptr) << "the list is freed on leaving";
    });
    player.Run();
    EXPECT_TRUE(player.scriptRanOut());
}

TEST(EditorTabs, OwnTabAndTabOneStartInactiveAndTheOrderOfScreensHolds)
{
    HotspotRecord table[11] = {};
    FillEditorTabBar(table, 2, nullptr, nullptr, nullptr);
    EXPECT_TRUE(table[2].flags & HOTSPOT_SELECTED);
    EXPECT_TRUE(table[2].flags & HOTSPOT_ACTIVE) << "the settings screen's own tab stays active";
    EXPECT_TRUE(table[1].flags & HOTSPOT_INACTIVE);
    EXPECT_TRUE(table[9].flags & HOTSPOT_ACTIVE);
    EXPECT_EQ(table[8].rect.left, 510);
    FillEditorTabBar(table, 0, nullptr, nullptr, nullptr);
    EXPECT_TRUE(table[0].flags & HOTSPOT_INACTIVE);

    struct Case {
        int32_t mode;
        int16_t player;
        bool nextActive;
        int32_t next;
    };
    const Case cases[] = {
        {MODE_MAP_CHOOSER, 0, false, MODE_EDIT_GAME_CONFIG},
        {MODE_EDIT_SCENARIO, 0, false, MODE_EDIT_GAME_CONFIG},
        {MODE_EDIT_GAME_CONFIG, 0, false, MODE_EDIT_SIDES},
        {MODE_EDIT_SIDES, 0, false, MODE_EDIT_PLAYERS},
        {MODE_EDIT_PLAYERS, 0, true, MODE_EDIT_PLAYERS},
        {MODE_EDIT_PLAYERS, 0, false, MODE_SAVE_SCENARIO},
        {MODE_EDIT_PLAYERS, 3, true, MODE_SAVE_SCENARIO},
        {MODE_MAIN_MAP, 0, false, MODE_START_MENU},
    };
    const int32_t savedMode = gGameMode;
    for (const Case& c : cases) {
        gGameMode = c.mode;
        gCurrentPlayer = c.player;
        for (PlayerRecord& p : gPlayerTable)
            p.active = 0;
        if (c.player < 3) gPlayerTable[c.player + 1].active = c.nextActive ? 1 : 0;
        EXPECT_EQ(NextEditorMode(), c.next) << c.mode << " player " << c.player;
    }
    gGameMode = savedMode;
}

} // namespace
