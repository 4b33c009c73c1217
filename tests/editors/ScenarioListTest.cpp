// Covers Src/editors/Editscen.cpp.
// The scenario editor's list: entered from the start menu it starts from the defaults of
// a new scenario with no map; a listed scenario shows its description; OK on the new
// row opens the map chooser; Esc asks before leaving; the page arrows and the clearing
// of the hex data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/Scenario.h"
#include "data/ScenarioList.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "editors/Editscen.h"
#include "editors/editmenu.h"
#include "engine/Draw.h"
#include "engine/Elements.h"
#include "engine/TextDraw.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Mapview.h"
#include "engine/PanelWell.h"
#include "engine/Modal.h"
#include "gamefile/Scenario.h"
#include "rules/GameState.h"
#include "shell/Scenscrn.h"
#include "support/HeadlessPlayer.h"
#include "support/ScreenPng.h"
#include "support/TestName.h"
#include "support/TestSupport.h"

namespace {

constexpr int ROW_X = 214;
constexpr int NEW_ROW_Y = 132;
constexpr int FIRST_ROW_Y = 198;
constexpr int OK_X = 676, OK_Y = 540;

TEST(ScenarioList, FromTheStartMenuANewScenarioStartsFromTheDefaultsAndOpensTheMapChooser)
{
    HeadlessPlayer player(TestName());
    int prompts = 0;
    // The tab bar and the heading above the list, as the screen shows them before Esc
    // and as the question must leave them showing round its box.
    std::vector<uint16_t> before, during;
    auto topStrip = [] {
        std::vector<uint16_t> out;
        for (int y = 30; y < 184; ++y)
            out.insert(out.end(), gBackSurface->row(y), gBackSurface->row(y) + 800);
        return out;
    };
    player.OnPresent([&] {
        NullWindowSystem& w = player.platform().window;
        if (gGameMode != MODE_PROMPT || !w.queue.empty()) return;
        if (++prompts == 1) {
            WriteScreenPng(player.artefacts() + "leave-question.png");
            during = topStrip();
        }
        w.PushClick(552, 300); // No
    });
    player.Wait(2).Do([] {
        // A scenario was in memory: the start menu's road into the editor forgets it.
        gScenarioHeader.totalTurns = 33;
        gMapPictureIndex = 1;
        SetGameMode(MODE_START_MENU, 1);
        SetGameMode(MODE_EDIT_SCENARIO, 1);
    });
    player.Wait(2).Do([] {
        EXPECT_EQ(gInEditor, 1);
        EXPECT_EQ(gMapPictureIndex, -1);
        EXPECT_EQ(gSelectedScenario, -1) << "the new row starts selected";
        ASSERT_GE(gScenarioCount, 2) << "the data set's scenarios are listed";
        EXPECT_TRUE(gScenarioEditorButtons[2].flags & HOTSPOT_INACTIVE) << "no map: no settings";
        EXPECT_TRUE(gScenarioEditorButtons[4].flags & HOTSPOT_INACTIVE) << "no map: no players";
    });
    // Off the buttons the help line tells the key into the editor menu.
    player.Move(700, 580).Wait(4).Capture("editor-menu-key-help").Do([] {
        auto region = [] {
            const ScreenElement& e = gScreenElements[119];
            std::vector<uint16_t> out;
            for (int y = e.y1; y <= e.y2; ++y)
                out.insert(out.end(), gBackSurface->row(y) + e.x1, gBackSurface->row(y) + e.x2 + 1);
            return out;
        };
        const std::vector<uint16_t> shown = region();
        DrawElement(119);
        const std::vector<uint16_t> empty = region();
        SetTextColour(TEXT_COLOUR_DEFAULT);
        PrintInElement(119, "%s", GuiText(TEXT_EDITOR_MENU_KEY_HELP));
        EXPECT_TRUE(region() == shown) << "line 930 is the help line";
        EXPECT_FALSE(empty == shown);
    });
    player.Move(ROW_X, NEW_ROW_Y).Wait(4).Capture("scenario-list");
    player.Click(ROW_X, FIRST_ROW_Y).Wait(4).Do([] { EXPECT_EQ(gSelectedScenario, 0); });
    player.Capture("scenario-chosen");

    // Esc asks line 577; No keeps the screen and the choice.
    player.Move(700, 580).Wait(4).Do([&] { before = topStrip(); });
    player.Key(KEY_ESCAPE).Wait(2).Do([&] {
        ASSERT_EQ(before.size(), during.size());
        EXPECT_TRUE(before == during) << "the tabs and the heading stay under the question";
        EXPECT_EQ(prompts, 1);
        EXPECT_STREQ(gPromptText, GuiText(577));
        EXPECT_EQ(gGameMode, MODE_EDIT_SCENARIO);
        EXPECT_EQ(gSelectedScenario, 0);
        EXPECT_EQ(gInEditor, 1);
    });

    player.Click(ROW_X, NEW_ROW_Y).Wait(2).Do([] { EXPECT_EQ(gSelectedScenario, -1); });
    player.Click(OK_X, OK_Y).Wait(2).Do([] {
        EXPECT_EQ(gGameMode, MODE_MAP_CHOOSER);
        EXPECT_EQ(gScenarioList[0].title, nullptr) << "the list is freed on leaving";
        const ScenarioHeader& s = gScenarioHeader;
        EXPECT_EQ(s.totalTurns, 10);
        EXPECT_EQ(s.day, 7);
        EXPECT_EQ(s.month, 5);
        EXPECT_EQ(s.year, 5);
        EXPECT_EQ(s.firstTurnDay, 1);
        EXPECT_EQ(s.climate, 3);
        EXPECT_EQ(s.nameText, -1);
        EXPECT_EQ(s.startAirSupremacy, 50);
        EXPECT_EQ(gAirSupremacy, 50);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(s.turnLimit[i], 10);
        EXPECT_EQ(s.victoryHexes[0], 10);
        for (int side = 0; side < 2; ++side) {
            EXPECT_EQ(s.triggerEndTurn[side], 5);
            EXPECT_EQ(+s.triggerPrestige[side], 500);
            EXPECT_EQ(s.offense[side], 1);
        }
        EXPECT_EQ(s.players[0].nations[0], 1);
        EXPECT_EQ(s.players[0].side, 1);
        EXPECT_EQ(s.players[1].nations[0], 3);
        EXPECT_EQ(s.players[1].side, 0);
        EXPECT_EQ(s.players[2].nations[0], 0);
        for (const ScenarioPlayer& p : s.players) {
            EXPECT_EQ(+p.startPrestige, 5000);
            EXPECT_EQ(+p.baseAirPoints, 20);
            EXPECT_EQ(p.stance, 1);
        }
        EXPECT_EQ(gPlayerTable[0].active, 1);
        EXPECT_EQ(gPlayerTable[0].side, 1);
        EXPECT_EQ(gPlayerTable[1].active, 1);
        EXPECT_EQ(gPlayerTable[1].side, 0);
        EXPECT_EQ(gPlayerTable[2].active, 0);
        EXPECT_EQ(s.descIsUserFile, 1);
        EXPECT_STREQ(gScenarioDescription, GuiText(138));
        EXPECT_STREQ(gScenarioPath, GuiText(244));
    });
    player.Run();
    EXPECT_TRUE(player.scriptRanOut());
}

TEST(ScenarioList, PagesByElevenAndClearingHexDataReleasesOnlyTheNamesLines)
{
    // 15 scenarios: one page down shows list rows 4..14, a second changes nothing. No
    // screen is up: the rows' redraw must not reach a table or surface an earlier test
    // left behind.
    const int16_t savedCount = gScenarioCount, savedSelection = gSelectedScenario;
    HotspotRecord* const savedTable = gHotspotTable;
    const int16_t savedHotspots = gHotspotCount;
    gHotspotTable = nullptr;
    gHotspotCount = 0;
    gSelectedScenario = -1;
    gScenarioCount = 15;
    gScenarioListTop = 0;
    ScenarioListScrollDown();
    EXPECT_EQ(gScenarioListTop, 4);
    ScenarioListScrollDown();
    EXPECT_EQ(gScenarioListTop, 4);
    ScenarioListScrollUp();
    EXPECT_EQ(gScenarioListTop, 0);
    gScenarioCount = 3;
    ScenarioListScrollDown();
    EXPECT_EQ(gScenarioListTop, 0) << "one page holds them all";
    gScenarioCount = savedCount;
    gSelectedScenario = savedSelection;
    gHotspotTable = savedTable;
    gHotspotCount = savedHotspots;

    // A hex whose name number is 3 releases line 2 of the scenario texts; line 3 stays.
    // A name number the table cannot hold releases nothing; both records are zeroed.
    FreeScenarioText();
    for (auto& row : gHexMap)
        for (HexRecord& h : row)
            h = HexRecord{};
    ASSERT_EQ(StoreTextLine(TEXT_SCENARIO, 2, "Ostrava", 21), 2);
    ASSERT_EQ(StoreTextLine(TEXT_SCENARIO, 3, "Brno", 21), 3);
    gHexMap[4][5].nameNumber = 3;
    gHexMap[4][5].hexFlags = HEX_VICTORY;
    gHexMap[6][7].nameNumber = 60000;
    ClearScenarioHexData();
    EXPECT_STREQ(GetText(TEXT_SCENARIO, 2), "FREE") << "released: the slot is marked free";
    EXPECT_STREQ(GetText(TEXT_SCENARIO, 3), "Brno");
    EXPECT_EQ(+gHexMap[4][5].nameNumber, 0);
    EXPECT_EQ(+gHexMap[4][5].hexFlags, 0u);
    EXPECT_EQ(+gHexMap[6][7].nameNumber, 0);
    FreeScenarioText();
}

// Two files of one title are told apart by their file names, in the editor's list and
// the scenario screen's; a title of its own is shown alone.
TEST(ScenarioList, TitlesThatRepeatCarryTheirFileNames)
{
    HeadlessPlayer player(TestName());
    std::vector<std::string> rows, screenRows;
    player.Wait(2).Do([&] {
        // The data set's scenario saved again by the designer under another name.
        const std::string from = DatasetDir() + "scenario/", to = player.userDir() + "userscen/";
        std::filesystem::create_directories(to);
        std::filesystem::copy_file(from + "dunmere.scn", to + "ridge.scn");
        std::filesystem::copy_file(from + "dunmere_m.txt", to + "ridge_m.txt");
        SetGameMode(MODE_START_MENU, 1);
        SetGameMode(MODE_EDIT_SCENARIO, 1);
    });
    player.Wait(4).Capture("repeated-titles").Do([&] {
        char text[TEXT_MAX_LINE + 32];
        for (int i = 0; i < gScenarioCount; ++i) {
            ScenarioRowTitle(i, text, sizeof text);
            rows.push_back(text);
        }
        SetGameMode(MODE_SCENARIO_SELECT, 1);
    });
    player.Wait(4).Capture("repeated-titles-scenario-screen").Do([&] {
        char text[TEXT_MAX_LINE + 32];
        for (int i = 0; i < gScenarioCount; ++i) {
            ScenarioRowTitle(i, text, sizeof text);
            screenRows.push_back(text);
        }
    });
    player.Run();
    auto count = [&](const std::string& row) { return std::count(rows.begin(), rows.end(), row); };
    EXPECT_EQ(count("Dunmere Crossing (dunmere.scn)"), 1);
    EXPECT_EQ(count("Dunmere Crossing (ridge.scn)"), 1);
    EXPECT_EQ(count("Dunmere Crossing"), 0);
    for (const std::string& row : rows) {
        if (row.rfind("Dunmere Crossing", 0) != 0) {
            EXPECT_EQ(row.find(".scn"), std::string::npos) << "a title of its own: " << row;
        }
    }
    EXPECT_EQ(std::count(screenRows.begin(), screenRows.end(), "Dunmere Crossing (ridge.scn)"), 1);
}

// A scenario's description stands on a well over the backdrop's world map, and the
// new row's choice gives the backdrop back whole, without the last scenario's text.
TEST(ScenarioList, TheDescriptionStandsOnAWellAndGoesWithItsRow)
{
    HeadlessPlayer player(TestName());
    int ground = 0, other = 0;
    bool emptyAfterNewRow = false;
    std::vector<uint16_t> onEntry;
    auto box = [] {
        const ScreenElement& e = gScreenElements[270];
        std::vector<uint16_t> out;
        for (int y = e.y1; y <= e.y2; ++y)
            out.insert(out.end(), gBackSurface->row(y) + e.x1, gBackSurface->row(y) + e.x2 + 1);
        return out;
    };
    player.Wait(2).Do([] {
        SetGameMode(MODE_START_MENU, 1);
        SetGameMode(MODE_EDIT_SCENARIO, 1);
    });
    player.Wait(4).Do([&] { onEntry = box(); });
    player.Click(ROW_X, FIRST_ROW_Y).Wait(4).Capture("description").Do([&] {
        ASSERT_EQ(gSelectedScenario, 0);
        ASSERT_TRUE(gScenarioList[0].description);
        for (uint16_t p : box())
            (p == PANEL_WELL_GROUND ? ground : other)++;
    });
    player.Click(ROW_X, NEW_ROW_Y).Wait(4).Capture("new-row").Do([&] {
        emptyAfterNewRow = box() == onEntry;
    });
    player.Run();
    // Letters cover a small part of the box; the rest is the well's ground.
    EXPECT_GT(ground, 3 * other) << ground << " ground, " << other << " other";
    EXPECT_GT(other, 0) << "the description is printed";
    EXPECT_TRUE(emptyAfterNewRow);
}

} // namespace

namespace {

// A damaged copy of a scenario in the user folder, which is read in place of the data
// set's: the prompt names it as every refusal names a file, by its title and name, and
// shows the whole reason; the terminal names the copy that was read.
TEST(ScenarioList, ADamagedScenarioIsRefusedWholeNamingTheFileRead)
{
    HeadlessPlayer player(TestName());
    std::string refusal;
    int frames = 0;
    player.OnPresent([&] {
        NullWindowSystem& w = player.platform().window;
        if (gGameMode != MODE_PROMPT || !w.queue.empty()) return;
        // The prompt stands a few frames before it is clicked away.
        if (++frames < 3) return;
        if (refusal.empty()) {
            refusal = gPromptText;
            WriteScreenPng(player.artefacts() + "damaged-refused.png");
        }
        w.PushClick(400, 300);
        frames = 0;
    });
    const std::string copy = player.userDir() + "scenario/dunmere.scn";
    player.Wait(2).Do([&] {
        std::filesystem::create_directories(player.userDir() + "scenario");
        std::filesystem::copy_file(std::string(DatasetDir()) + "scenario/dunmere.scn", copy);
        // Four bytes more than its unit lists announce.
        std::FILE* f = std::fopen(copy.c_str(), "ab");
        ASSERT_NE(f, nullptr);
        std::fwrite("junk", 1, 4, f);
        std::fclose(f);
        SetGameMode(MODE_START_MENU, 1);
        SetGameMode(MODE_EDIT_SCENARIO, 1);
    });
    player.Wait(2).Do([] {
        for (int i = 0; i < gScenarioCount; ++i)
            if (gScenarioList[i].fileName &&
                std::strcmp(gScenarioList[i].fileName, "dunmere.scn") == 0)
                gSelectedScenario = int16_t(i);
        ASSERT_GE(gSelectedScenario, 0) << "the damaged copy is listed";
    });
    testing::internal::CaptureStderr();
    player.Click(OK_X, OK_Y).Wait(4).Capture("list-after-refusal");
    player.Run();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("the scenario " + copy + " does not load: "), std::string::npos)
        << "the file read is named: " << err;
    ASSERT_FALSE(refusal.empty());
    const std::string head = "\"Dunmere Crossing\" (dunmere.scn) cannot be loaded: ";
    EXPECT_EQ(refusal.compare(0, head.size(), head), 0) << refusal;
    // The loader's whole reason, to its last word.
    EXPECT_NE(refusal.find("the file holds"), std::string::npos) << refusal;
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(refusal.back()))) << refusal;
}

} // namespace
