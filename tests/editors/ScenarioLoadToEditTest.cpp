// Covers Src/editors/Editscen.cpp (TakeScenarioToEdit) and the roads that load a
// scenario into the editor: the player editor's load key (the load screen), the
// scenario list and the scenario dialog of the hex data screen. Each brings the scenario's own
// description with it and counts the scenario as the one on disk; a refused load leaves the text in
// memory as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Scenario.h"
#include "data/ScenarioList.h"
#include "editors/Editmap.h"
#include "editors/Editplay.h"
#include "editors/Editscen.h"
#include "editors/Hexdata.h"
#include "editors/editmenu.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "gamefile/Map.h"
#include "gamefile/Scenario.h"
#include "rules/GameState.h"
#include "shell/Loadsave.h"
#include "shell/Scenscrn.h"
#include "support/DialogWalk.h"
#include "support/HeadlessPlayer.h"
#include "support/TestName.h"
#include "support/TestSupport.h"

namespace {

// The scenario dialog's Load Scenario and QUIT buttons.
constexpr int SD_LOAD = 3, SD_QUIT = 1056;

constexpr const char* DESIGNERS_TEXT = "Hold the ford until dusk; the bridge must stand.";

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return bytes.substr(0, bytes.find('\0'));
}

// The dunmere scenario saved by the editor into the user folder under name, with text
// as its description.
void SaveWithDescription(const char* name, const char* text)
{
    char path[MAX_PATH_CHARS];
    ASSERT_EQ(LoadScenarioFile(MakeScenarioPath("dunmere.scn", path), false, true), 1)
        << gLastLoadError;
    std::snprintf(gScenarioDescription, sizeof gScenarioDescription, "%s", text);
    MakeUserScenPath(name, path);
    char why[MAX_PATH_CHARS + 64];
    ASSERT_EQ(WriteEditorScenario(path, why, sizeof why), 1) << why;
}

// Every question is answered yes, every note closed.
void AnswerYes(HeadlessPlayer& player)
{
    player.OnPresent([&player] {
        NullWindowSystem& w = player.platform().window;
        if (gGameMode != MODE_PROMPT || !w.queue.empty()) return;
        w.PushClick(gPromptTwoButtons ? 513 : 400, 300);
    });
}

std::function<bool(int&, int&)> Centre(int entry)
{
    return [entry](int& x, int& y) {
        const HotspotRect& r = gLoadSaveButtons[size_t(entry)].rect;
        x = (r.left + r.right) / 2;
        y = (r.top + r.bottom) / 2;
        return true;
    };
}

// New scenario, a player's tab, Ctrl+L, Yes over the painted map, the saved scenario,
// OK: the scenario comes with the designer's description, and saved again it keeps it.
TEST(ScenarioLoadToEdit, TheLoadKeyBringsTheScenarioWithItsDescription)
{
    HeadlessPlayer player(TestName());
    AnswerYes(player);
    const std::string ply = player.userDir() + "userscen/ford.ply";
    player.Wait(2).Do([] {
        SaveWithDescription("ford.scn", DESIGNERS_TEXT);
        // A new scenario on the same map, its map painted and not saved.
        ClearScenarioUnits();
        ResetScenarioSettings();
        ASSERT_EQ(LoadMapFile("dunmere.map", true), 1);
        std::snprintf(gScenarioMapName, sizeof gScenarioMapName, "%s", "dunmere.map");
        gScenarioPlayers[0].nations[0] = 1;
        gPlayerTable[0].active = 1;
        BeginEditorWorkAfresh();
        gMapEditChanged = 1;
        gHexBrush.nameNumber = 3; // a name of the new scenario's table on the brush
        gCurrentPlayer = 0;
        gInEditor = 1;
        SetGameMode(MODE_EDIT_PLAYERS, 1);
    });
    player.Wait(2).Key('l', KEYMOD_CTRL).Wait(4).Do([] { ASSERT_EQ(gGameMode, MODE_LOAD_GAME); });
    player.ClickWhere([](int& x, int& y) {
        for (int i = 0; i < gSaveListCount; ++i)
            if (std::strcmp(gSaveList[i].name, "ford.scn") == 0) return Centre(LS_ROW_0 + i)(x, y);
        return false;
    });
    player.Wait(2).ClickWhere(Centre(LS_OK)).Wait(6).Do([] {
        ASSERT_EQ(gGameMode, MODE_EDIT_HEX);
        EXPECT_STREQ(gScenarioDescription, DESIGNERS_TEXT);
        EXPECT_FALSE(EditorWorkUnsaved()) << "the scenario and its map are the files'";
        EXPECT_EQ(gHexBrush.nameNumber, 0) << "the brush names no line of the old table";
        SetGameMode(MODE_EDIT_GAME_CONFIG, 1);
    });
    player.Wait(4).Capture("settings-after-load").Do([&ply] {
        char path[MAX_PATH_CHARS];
        MakeUserScenPath("ford.scn", path);
        char why[MAX_PATH_CHARS + 64];
        ASSERT_EQ(WriteEditorScenario(path, why, sizeof why), 1) << why;
        EXPECT_EQ(ReadText(ply), DESIGNERS_TEXT) << "the save keeps the designer's text";
    });
    player.Run();
    EXPECT_TRUE(player.scriptRanOut());
}

// From the editor's scenario list: a scenario refused by the loader leaves the text in
// memory alone, and one whose description file is gone comes with none, not with the
// text of the scenario before it.
TEST(ScenarioLoadToEdit, TheListBringsOnlyTheLoadedScenariosOwnDescription)
{
    HeadlessPlayer player(TestName());
    AnswerYes(player);
    const std::string user = player.userDir() + "userscen/";
    const auto select = [](const char* name) {
        for (int i = 0; i < gScenarioCount; ++i)
            if (gScenarioList[i].fileName && std::strcmp(gScenarioList[i].fileName, name) == 0)
                gSelectedScenario = int16_t(i);
        ASSERT_GE(gSelectedScenario, 0) << name << " is listed";
    };
    player.Wait(2).Do([&user] {
        SaveWithDescription("damaged.scn", "The damaged scenario's text.");
        // Four bytes more than its unit lists announce: the loader refuses it.
        std::ofstream(user + "damaged.scn", std::ios::binary | std::ios::app).write("junk", 4);
        SaveWithDescription("bare.scn", "A text whose file is then removed.");
        std::filesystem::remove(user + "bare.ply");
        gInEditor = 1;
        SetGameMode(MODE_EDIT_SCENARIO, 1);
    });
    player.Wait(2).Do([&select] {
        // The text of the scenario in memory, which a refused load must not touch.
        std::snprintf(gScenarioDescription, sizeof gScenarioDescription, "%s", DESIGNERS_TEXT);
        select("damaged.scn");
    });
    player.Click(676, 540).Wait(6).Do([&select] {
        ASSERT_EQ(gGameMode, MODE_EDIT_SCENARIO) << "the refused load keeps the list";
        EXPECT_STREQ(gScenarioDescription, DESIGNERS_TEXT);
        select("bare.scn");
    });
    player.Click(676, 540).Wait(6).Do([] {
        ASSERT_EQ(gGameMode, MODE_EDIT_GAME_CONFIG);
        EXPECT_STREQ(gScenarioDescription, "");
        EXPECT_FALSE(EditorWorkUnsaved());
    });
    player.Run();
    EXPECT_TRUE(player.scriptRanOut());
}

// The scenario dialog's Load Scenario: the hex data brush loses the name it carried, a
// line of the text table the load replaced, and the scenario comes with its description.
TEST(ScenarioLoadToEdit, TheDialogsLoadLeavesTheBrushNoNameOfTheScenarioBefore)
{
    HeadlessPlayer player(TestName());
    const std::string ford = GamePath(player.userDir() + "userscen/ford.scn");
    player.Wait(2).Do([] {
        SaveWithDescription("ford.scn", DESIGNERS_TEXT);
        ASSERT_EQ(LoadMapPicture(gMapRecord.mapPicture), 1);
        gMapEditChanged = 0;
        std::snprintf(gScenarioDescription, sizeof gScenarioDescription, "%s", "Another text.");
        MarkScenarioSaved();
        gHexBrush.nameNumber = 3;
        SetGameMode(MODE_EDITOR_MENU, 1);
    });
    player.Click(HEX_DATA_BUTTON_X, ButtonY(2)).Wait(2).Do([] {
        ASSERT_EQ(gGameMode, MODE_EDIT_HEX_DATA);
    });
    player.Click(HEX_DATA_BUTTON_X, ButtonY(0))
        .ClickWhere(Control(SD_LOAD))
        .Type(ford.c_str())
        .Key(KEY_RETURN)
        .ClickWhere(Control(SD_QUIT))
        .Wait(2)
        .Do([] {
            EXPECT_EQ(TopDialog(), nullptr);
            EXPECT_STREQ(gScenarioDescription, DESIGNERS_TEXT);
            EXPECT_EQ(gHexBrush.nameNumber, 0);
            EXPECT_FALSE(EditorWorkUnsaved());
        });
    player.Run();
    EXPECT_TRUE(player.scriptRanOut());
}

} // namespace
