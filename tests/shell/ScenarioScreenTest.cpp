// Covers Src/shell/Scenscrn.cpp.
// The scenario selection screen as a player meets it: from the start menu's scenario
// button, through every scenario of the list with its description, flags and marker,
// the prestige and person/computer choices, the back button, a start with both sides
// at this machine, and damaged files beside the good ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/Scenario.h"
#include "data/ScenarioList.h"
#include "data/Text.h"
#include "engine/Elements.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Modal.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"
#include "platform/Window.h"
#include "rules/GameState.h"
#include "rules/Victory.h"
#include "shell/Init.h"
#include "shell/Scenscrn.h"
#include "support/HeadlessPlayer.h"
#include "support/PrestigeSteps.h"
#include "support/ScreenPng.h"
#include "support/TestName.h"
#include "support/TestSupport.h"

namespace {

// The start menu's scenario button and the middle of the screen's own buttons.
constexpr int SCENARIO_BUTTON_X = 382, SCENARIO_BUTTON_Y = 555;
constexpr int ROW_X = 166;
int RowY(int row)
{
    return 218 + 33 * row + 14;
}
constexpr int ARROW_X = 316;
constexpr int DESC_UP_Y = 41, DESC_DOWN_Y = 185, LIST_UP_Y = 231, LIST_DOWN_Y = 430;
constexpr int PRESTIGE_X = 98;
constexpr int UP_0_Y = 465, DOWN_0_Y = 510, UP_1_Y = 534, DOWN_1_Y = 579;
constexpr int COMPUTER_X = 147, PERSON_X = 179, SLOT_0_Y = 487, SLOT_1_Y = 556;
constexpr int BACK_X = 284, START_X = 253, BOTTOM_Y = 556;

bool Selected(int entry)
{
    return gScenarioButtons[entry].flags & HOTSPOT_SELECTED;
}
bool Active(int entry)
{
    return gScenarioButtons[entry].flags & HOTSPOT_ACTIVE;
}

// The list index of a scenario file, -1 when it is not listed.
int ListIndex(const char* file)
{
    for (int i = 0; i < gScenarioCount; ++i)
        if (gScenarioList[i].fileName && std::strcmp(gScenarioList[i].fileName, file) == 0)
            return i;
    return -1;
}

// The list holds more than a page: a click on the arrow that brings a file's row
// nearer the page, none when it is on the page already. Two of them reach any row of
// a list up to three pages long.
std::function<bool(int&, int&)> ArrowTowards(const char* file);
HeadlessPlayer& ScrollTo(HeadlessPlayer& player, const char* file)
{
    return player.ClickWhere(ArrowTowards(file)).Wait(2).ClickWhere(ArrowTowards(file)).Wait(2);
}

// A click on the row that shows a file (the list is sorted by title, so its place is
// looked up when the step runs).
std::function<bool(int&, int&)> RowOf(const char* file)
{
    return [file](int& x, int& y) {
        const int row = ListIndex(file) - gScenarioListTop;
        EXPECT_TRUE(row >= 0 && row < SCENARIO_ROWS) << file << " is not on the screen";
        if (row < 0 || row >= SCENARIO_ROWS) return false;
        x = ROW_X;
        y = RowY(row);
        return true;
    };
}

std::function<bool(int&, int&)> ArrowTowards(const char* file)
{
    return [file](int& x, int& y) {
        const int index = ListIndex(file);
        if (index < 0) return false;
        x = ARROW_X;
        if (index < gScenarioListTop)
            y = LIST_UP_Y;
        else if (index >= gScenarioListTop + SCENARIO_ROWS)
            y = LIST_DOWN_Y;
        else
            return false;
        return true;
    };
}

HeadlessPlayer& OpenScreen(HeadlessPlayer& player)
{
    return player.Wait(4)
        .Do([] { ASSERT_EQ(gGameMode, MODE_START_MENU); })
        .Click(SCENARIO_BUTTON_X, SCENARIO_BUTTON_Y)
        .Wait(4)
        .Do([] { ASSERT_EQ(gGameMode, MODE_SCENARIO_SELECT); });
}

std::vector<char> ReadHostFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteHostFile(const std::string& path, const void* bytes, size_t size)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f) << path;
    std::fwrite(bytes, 1, size, f);
    std::fclose(f);
}

void WriteHostText(const std::string& path, const std::string& text)
{
    WriteHostFile(path, text.data(), text.size());
}

} // namespace

// The table as data: every entry on the screen, every clickable one with a click, every
// picture and help text in the data set, and the help texts short enough for the line.
TEST(ScenarioScreen, EveryEntryHasItsPictureTextAndHandler)
{
    HeadlessPlayer player(TestName());
    player.Wait(2).Do([] {
        ASSERT_EQ(CountHotspots(gScenarioButtons), SCENARIO_ENTRIES);
        const ScreenElement& help = gScreenElements[SCENARIO_HELP_ELEMENT];
        for (int i = 0; i < SCENARIO_ENTRIES; ++i) {
            SCOPED_TRACE(i);
            const HotspotRecord& h = gScenarioButtons[i];
            EXPECT_EQ(h.hover, ScenarioScreenHover);
            if (h.flags & HOTSPOT_ACTIVE && i != SCENARIO_PRESTIGE_NUMBER_0 &&
                i != SCENARIO_PRESTIGE_NUMBER_1) {
                EXPECT_TRUE(h.click);
            }
            if (h.textId >= 0 && i != SCENARIO_FLAG_0 && i != SCENARIO_FLAG_1) {
                const char* text = GetText(TEXT_GUI, h.textId);
                ASSERT_TRUE(text && *text && std::strcmp(text, "-") != 0) << h.textId;
                EXPECT_LE(GetTextWidth(text), help.x2 - help.x1) << text;
            }
        }
        EXPECT_GT(gShapesMgScen.count, uint32_t(MGSCEN_MARKER));
        const char* userStart = GetText(TEXT_GUI, 458);
        ASSERT_TRUE(userStart);
        EXPECT_LE(GetTextWidth(userStart), help.x2 - help.x1);
    });
    player.Run();
}

TEST(ScenarioScreen, APlayerPicksEachScenarioSetsTheSidesAndGoesBack)
{
    HeadlessPlayer player(TestName());
    // The start menu shares the backdrop with its world map.
    player.Wait(4).Capture("00-start-menu");
    OpenScreen(player).Move(400, 300).Wait(8).Do([] {
        EXPECT_GE(gScenarioCount, 4);
        EXPECT_EQ(gSelectedScenario, -1);
        EXPECT_FALSE(Active(SCENARIO_START)) << "nothing to start before a choice";
        // Slot 0 is a person, slot 1 the computer, every prestige at 100 percent.
        EXPECT_TRUE(Selected(SCENARIO_PERSON_0) && !Selected(SCENARIO_COMPUTER_0));
        EXPECT_TRUE(Selected(SCENARIO_COMPUTER_1) && !Selected(SCENARIO_PERSON_1));
        EXPECT_EQ(gPlayerIsComputer[0], 0);
        EXPECT_EQ(gPlayerIsComputer[1], 1);
        for (int32_t mod : gPrestigeMod)
            EXPECT_EQ(mod, 100);
        EXPECT_EQ(gScenarioListRefused, 0);
    });
    player.Capture("0-list");

    // Each scenario in turn: its description, its two flags, its marker on the map.
    for (const char* file : {"dunmere.scn", "kaldvik.scn", "sarrat.scn", "serelau.scn"}) {
        ScrollTo(player, file).ClickWhere(RowOf(file)).Wait(3).Do([file] {
            SCOPED_TRACE(file);
            ASSERT_EQ(gSelectedScenario, ListIndex(file));
            const ScenarioListEntry& e = gScenarioList[gSelectedScenario];
            EXPECT_TRUE(Active(SCENARIO_START));
            EXPECT_EQ(gScenarioButtons[SCENARIO_FLAG_0].buttonShape, e.players[0].nations[0] - 1);
            EXPECT_EQ(gScenarioButtons[SCENARIO_FLAG_1].buttonShape, e.players[1].nations[0] - 1);
            const HotspotRect& m = gScenarioButtons[SCENARIO_MARKER].rect;
            EXPECT_EQ(m.left, e.players[0].locationX);
            EXPECT_EQ(m.top, e.players[0].locationY);
            EXPECT_EQ(m.right, m.left + 25);
            ASSERT_TRUE(e.description);
            // Only the chosen row is drawn selected.
            for (int row = 0; row < SCENARIO_ROWS; ++row)
                EXPECT_EQ(Selected(row), gScenarioListTop + row == gSelectedScenario) << row;
        });
        player.Move(600, 500).Wait(8).Capture(std::string("1-") + file);
    }

    // The row under the pointer gets its highlight bar.
    player.Move(ROW_X, RowY(2)).Wait(8).Do([] { EXPECT_EQ(gLastActiveButton, 2); });
    player.Capture("1-row-hover");

    // The description scrolls a line at a time, down to its last seven lines and back.
    player.ClickWhere(RowOf("sarrat.scn")).Wait(3);
    for (int i = 0; i < 30; ++i)
        player.Click(ARROW_X, DESC_DOWN_Y).Wait(1);
    player.Wait(3).Do([] {
        EXPECT_GT(gDescriptionLines, SCENARIO_DESC_LINES) << "the description needs no scroll";
        EXPECT_EQ(gDescriptionScroll, gDescriptionLines - SCENARIO_DESC_LINES);
    });
    player.Capture("2-description-scrolled");
    player.Click(ARROW_X, DESC_UP_Y).Wait(3).Do([] {
        EXPECT_EQ(gDescriptionScroll, gDescriptionLines - SCENARIO_DESC_LINES - 1);
    });
    for (int i = 0; i < 30; ++i)
        player.Click(ARROW_X, DESC_UP_Y).Wait(1);
    player.Wait(3).Do([] { EXPECT_EQ(gDescriptionScroll, 0); });

    // Prestige in steps of 25: 100 up to 500, one more wraps to 0, one down wraps to 500.
    StepThePrestige(player, {PRESTIGE_X, UP_0_Y, DOWN_0_Y, UP_1_Y, DOWN_1_Y});
    // Held, an arrow stops at the end it reaches.
    HoldThePrestige(player, {PRESTIGE_X, UP_0_Y, DOWN_0_Y, UP_1_Y, DOWN_1_Y});
    player.Capture("2-prestige-held");

    // Person and computer: each pair keeps exactly one of its two buttons down.
    player.Click(COMPUTER_X, SLOT_0_Y).Wait(2).Do([] {
        EXPECT_EQ(gPlayerIsComputer[0], 1);
        EXPECT_TRUE(Selected(SCENARIO_COMPUTER_0) && !Selected(SCENARIO_PERSON_0));
        EXPECT_EQ(gPlayerIsComputer[1], 1) << "slot 0's button changed slot 1";
    });
    player.Click(PERSON_X, SLOT_1_Y).Wait(2).Do([] {
        EXPECT_EQ(gPlayerIsComputer[1], 0);
        EXPECT_TRUE(Selected(SCENARIO_PERSON_1) && !Selected(SCENARIO_COMPUTER_1));
    });
    player.Move(PERSON_X, SLOT_1_Y).Wait(8).Capture("3-sides-and-prestige");
    player.Click(PERSON_X, SLOT_0_Y).Click(COMPUTER_X, SLOT_1_Y).Wait(2).Do([] {
        EXPECT_EQ(gPlayerIsComputer[0], 0);
        EXPECT_EQ(gPlayerIsComputer[1], 1);
    });

    // Back to the start menu; the list is let go.
    player.Click(BACK_X, BOTTOM_Y).Wait(4).Do([] {
        EXPECT_EQ(gGameMode, MODE_START_MENU);
        EXPECT_EQ(gScenarioCount, 0);
    });
    // Coming again, the screen starts afresh.
    OpenScreen(player).Do([] {
        EXPECT_EQ(gSelectedScenario, -1);
        EXPECT_EQ(gPrestigeMod[0], 100);
        EXPECT_EQ(gPlayerIsComputer[1], 1);
        EXPECT_GE(gScenarioCount, 4);
    });
    // Esc leaves as the back button does.
    player.Key(KEY_ESCAPE).Wait(4).Do([] { EXPECT_EQ(gGameMode, MODE_START_MENU); });
    player.Run();
    EXPECT_FALSE(player.scriptRanOut() && HasFailure());
}

// Both slots set to "person" and a second click on the chosen row: a hot-seat game.
TEST(ScenarioScreen, ASecondClickOnTheChosenRowStartsAHotSeatGame)
{
    HeadlessPlayer player(TestName());
    player.OnPresent([&] {
        if (gGameMode == MODE_PROMPT && player.platform().window.queue.empty())
            player.platform().window.PushClick(400, 300);
    });
    OpenScreen(player)
        .Click(PERSON_X, SLOT_1_Y)
        .Click(PRESTIGE_X, DOWN_1_Y)
        .ClickWhere(RowOf("dunmere.scn"))
        .Wait(3)
        .Do([] { EXPECT_EQ(gGameMode, MODE_SCENARIO_SELECT) << "one click only chooses"; })
        .ClickWhere(RowOf("dunmere.scn"))
        .Wait(20)
        .Do([] {
            // The between-turns screen, or the main map while it stands in.
            EXPECT_TRUE(gGameMode == MODE_WINNER || gGameMode == MODE_MAIN_MAP) << gGameMode;
            EXPECT_STREQ(gScenarioMapName, "dunmere.map");
            EXPECT_EQ(gPlayerTable[0].computer, 0);
            EXPECT_EQ(gPlayerTable[1].computer, 0);
            EXPECT_EQ(gPlayerTable[0].active, 1);
            EXPECT_EQ(gPlayerTable[1].active, 1);
            EXPECT_EQ(gPlayerTable[2].active, 0);
            EXPECT_EQ(gPlayerTable[3].active, 0);
            // The sides and stances come from the file: dunmere's slot 0 is side 1.
            EXPECT_EQ(gPlayerTable[0].side, 1);
            EXPECT_EQ(gPlayerTable[1].side, 0);
            EXPECT_EQ(gPlayerTable[1].stance, 1);
            EXPECT_EQ(gMyPlayerSlot, 255) << "two people at this machine";
            EXPECT_EQ(gPrestigeMod[1], 75);
            EXPECT_EQ(gTurnNumber, 1);
            EXPECT_EQ(gScenarioCount, 0) << "the list is let go once play starts";
        })
        .Capture("hot-seat-start");
    player.Run();
}

// With the defaults the computer plays slot 1 and this machine is slot 0.
TEST(ScenarioScreen, TheStartButtonPlaysAgainstTheComputerByDefault)
{
    HeadlessPlayer player(TestName());
    player.OnPresent([&] {
        if (gGameMode == MODE_PROMPT && player.platform().window.queue.empty())
            player.platform().window.PushClick(400, 300);
    });
    OpenScreen(player)
        .Click(START_X, BOTTOM_Y)
        .Wait(3)
        .Do([] { EXPECT_EQ(gGameMode, MODE_SCENARIO_SELECT) << "started with nothing chosen"; })
        .ClickWhere(ArrowTowards("kaldvik.scn"))
        .Wait(2)
        .ClickWhere(RowOf("kaldvik.scn"))
        .Click(START_X, BOTTOM_Y)
        .Wait(20)
        .Do([] {
            EXPECT_NE(gGameMode, MODE_SCENARIO_SELECT);
            EXPECT_STREQ(gScenarioMapName, "kaldvik.map");
            EXPECT_EQ(gPlayerTable[0].computer, 0);
            EXPECT_EQ(gPlayerTable[1].computer, 1);
            EXPECT_EQ(gMyPlayerSlot, 0);
        });
    player.Run();
}

// Damaged files beside the good ones: one too short to read is left out and named, one
// whose body is cut short is listed but refused at the start with the reason, and the
// screen stays usable: the good scenarios still start.
TEST(ScenarioScreen, DamagedScenarioFilesAreReportedAndTheOthersStillLoad)
{
    HeadlessPlayer player(TestName());
    const std::string folder = player.userDir() + "scenario/";
    std::filesystem::create_directories(folder);
    WriteHostText(folder + "broken.scn", "not a scenario");
    WriteHostText(folder + "broken_m.txt", "Broken\r\n");
    // The whole header but only part of the unit lists.
    const std::vector<char> good = ReadHostFile(DatasetDir() + "scenario/dunmere.scn");
    ASSERT_GT(good.size(), sizeof(ScenarioHeader) + 40);
    WriteHostFile(folder + "cutshort.scn", good.data(), sizeof(ScenarioHeader) + 30);
    WriteHostText(folder + "cutshort_m.txt", "Cut Short\r\n");

    std::string prompt;
    player.OnPresent([&] {
        if (gGameMode == MODE_PROMPT && player.platform().window.queue.empty()) {
            prompt = gPromptText;
            player.platform().window.PushClick(400, 300);
        }
    });
    testing::internal::CaptureStderr();
    OpenScreen(player).Move(600, 500).Wait(8).Do([] {
        EXPECT_EQ(ListIndex("broken.scn"), -1);
        EXPECT_GE(ListIndex("cutshort.scn"), 0);
        EXPECT_GE(ListIndex("dunmere.scn"), 0);
        EXPECT_EQ(gScenarioListRefused, 1);
        EXPECT_STREQ(gScenarioListRefusedName, "broken.scn");
    });
    player.Capture("0-damaged-file-noted");
    int refusedIndex = -1;
    player.ClickWhere(RowOf("cutshort.scn"))
        .Click(PERSON_X, SLOT_1_Y)
        .Click(PRESTIGE_X, UP_0_Y)
        .Wait(2)
        .Do([&] { refusedIndex = gSelectedScenario; })
        .Click(START_X, BOTTOM_Y)
        .Wait(10)
        .Do([&] {
            // The player's choices outlast the refusal.
            EXPECT_EQ(gSelectedScenario, refusedIndex);
            EXPECT_EQ(gPlayerIsComputer[1], 0);
            EXPECT_EQ(gPrestigeMod[0], 125);
            EXPECT_NE(prompt.find("\"Cut Short\" (cutshort.scn) cannot be loaded: "),
                      std::string::npos)
                << prompt;
            EXPECT_EQ(gGameMode, MODE_SCENARIO_SELECT);
            EXPECT_EQ(gHotspotTable, gScenarioButtons);
            // The list is there again for the next choice.
            EXPECT_GE(ListIndex("dunmere.scn"), 0);
        });
    player.Capture("1-after-refused-start");
    player.ClickWhere(RowOf("serelau.scn")).Click(START_X, BOTTOM_Y).Wait(20).Do([] {
        EXPECT_NE(gGameMode, MODE_SCENARIO_SELECT);
        EXPECT_STREQ(gScenarioMapName, "serelau.map");
    });
    player.Run();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("broken.scn"), std::string::npos) << err;
    EXPECT_NE(err.find("cutshort.scn does not load"), std::string::npos) << err;
}

// A damaged scenario of the user folder that is chosen and started: the prompt names it
// by its title and file name, as the load screen names its files, and the terminal line
// names the file that was read, once, as the machine names it.
TEST(ScenarioScreen, ARefusedStartNamesTheFileOnceAsThePlayerKnowsIt)
{
    HeadlessPlayer player(TestName());
    const std::string folder = player.userDir() + "userscen/";
    std::filesystem::create_directories(folder);
    const std::vector<char> good = ReadHostFile(DatasetDir() + "scenario/dunmere.scn");
    ASSERT_GT(good.size(), 9000u);
    WriteHostFile(folder + "dmg.scn", good.data(), 9000);
    WriteHostText(folder + "dmg_m.txt", "Damaged\r\n");
    std::string prompt;
    int shown = 0;
    player.OnPresent([&] {
        // The prompt is answered once it has been on the screen for a frame.
        if (gGameMode != MODE_PROMPT || !player.platform().window.queue.empty()) return;
        if (++shown < 3) return;
        prompt = gPromptText;
        WriteScreenPng(ArtefactFolder(TestName()) + "refusal.png");
        player.platform().window.PushClick(400, 300);
    });
    testing::internal::CaptureStderr();
    OpenScreen(player)
        .Move(600, 500)
        .Wait(4)
        .ClickWhere(RowOf("dmg.scn"))
        .Click(START_X, BOTTOM_Y)
        .Wait(10)
        .Do([] { EXPECT_EQ(gGameMode, MODE_SCENARIO_SELECT); });
    player.Run();
    const std::string err = testing::internal::GetCapturedStderr();

    const std::string head = "\"Damaged\" (dmg.scn) cannot be loaded: ";
    ASSERT_EQ(prompt.compare(0, head.size(), head), 0) << prompt;
    const std::string why = prompt.substr(head.size());
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(why.find("dmg.scn"), std::string::npos) << "named once: " << prompt;
    EXPECT_EQ(prompt.find_first_of("/\\"), std::string::npos) << "no folders: " << prompt;

    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t end; (end = err.find('\n', at)) != std::string::npos; at = end + 1)
        if (err.substr(at, end - at).find("dmg.scn") != std::string::npos)
            lines.push_back(err.substr(at, end - at));
    ASSERT_EQ(lines.size(), 1u) << err;
    const std::string read = folder + "dmg.scn";
    EXPECT_EQ(lines[0], "Varnholt: the scenario " + read + " does not load: " + why) << err;
}

// Nine scenarios: Down from the top shows the last seven, Up comes back; a click on a
// row past the end chooses nothing that can start.
TEST(ScenarioScreen, TheListScrollsBySevenWithinItsLength)
{
    HeadlessPlayer player(TestName());
    const std::string folder = player.userDir() + "scenario/";
    std::filesystem::create_directories(folder);
    const std::vector<char> good = ReadHostFile(DatasetDir() + "scenario/dunmere.scn");
    for (int i = 1; i <= 5; ++i) {
        const std::string stem = "zcopy" + std::to_string(i);
        WriteHostFile(folder + stem + ".scn", good.data(), good.size());
        WriteHostText(folder + stem + "_m.txt", "Zz Copy " + std::to_string(i) + "\r\n");
    }
    // The data set's eleven scenarios and the five copies: a page of seven, then the
    // last page, which starts at 16 - 7.
    OpenScreen(player)
        .Do([] { ASSERT_EQ(gScenarioCount, 16); })
        .Click(ARROW_X, LIST_DOWN_Y)
        .Wait(3)
        .Do([] { EXPECT_EQ(gScenarioListTop, 7); })
        .Click(ARROW_X, LIST_DOWN_Y)
        .Wait(3)
        .Do([] { EXPECT_EQ(gScenarioListTop, 9); })
        .Move(600, 500)
        .Wait(8)
        .Capture("scrolled-down")
        .Click(ARROW_X, LIST_DOWN_Y)
        .Wait(2)
        .Do([] { EXPECT_EQ(gScenarioListTop, 9); })
        .Click(ARROW_X, LIST_UP_Y)
        .Wait(2)
        .Do([] { EXPECT_EQ(gScenarioListTop, 2); })
        .Click(ARROW_X, LIST_UP_Y)
        .Wait(2)
        .Do([] { EXPECT_EQ(gScenarioListTop, 0); })
        .Key(KEY_DOWN)
        .Wait(2)
        .Do([] { EXPECT_EQ(gScenarioListTop, 7); })
        .Key(KEY_UP)
        .Wait(2)
        .Do([] { EXPECT_EQ(gScenarioListTop, 0); });
    player.Run();
}

// A list shorter than the rows: a click below its end starts nothing and shows no marker.
// The data set lists more than a screenful, so the list is cut to six entries here (the
// entries past the count keep their texts until the list is freed).
TEST(ScenarioScreen, AnEmptyRowChoosesNothingThatStarts)
{
    HeadlessPlayer player(TestName());
    OpenScreen(player)
        .Do([] { gScenarioCount = std::min<int16_t>(gScenarioCount, SCENARIO_ROWS - 1); })
        .Click(ROW_X, RowY(6))
        .Wait(2)
        .Click(START_X, BOTTOM_Y)
        .Wait(4)
        .Do([] {
            EXPECT_EQ(gGameMode, MODE_SCENARIO_SELECT);
            EXPECT_EQ(gSelectedScenario, 6);
            EXPECT_EQ(StartSelectedScenario(), 0);
        })
        .Click(ROW_X, RowY(6))
        .Wait(4)
        .Do([] { EXPECT_EQ(gGameMode, MODE_SCENARIO_SELECT) << "a second click on nothing"; });
    player.Run();
}

// Both sides to the computer: nobody has to click, so the scenario plays on by itself
// until it is decided, by its objectives or at the end of its last turn.
TEST(ScenarioScreen, AScenarioWithBothSidesToTheComputerRunsToItsEnd)
{
    HeadlessPlayer player(TestName());
    player.OnPresent([&] {
        NullWindowSystem& w = player.platform().window;
        if (gGameMode == MODE_PROMPT && w.queue.empty()) w.PushClick(400, 300);
        // Past the screen between the turns, as its own button would go on.
        if (gGameMode == MODE_WINNER && gScenarioResult == RESULT_NONE)
            SetGameMode(MODE_MAIN_MAP, 1);
    });
    OpenScreen(player)
        .Click(COMPUTER_X, SLOT_0_Y)
        .ClickWhere(RowOf("dunmere.scn"))
        .Do([] { gMyPlayerSlot = 1; })
        .Click(START_X, BOTTOM_Y);
    for (int i = 0; i < 60; ++i)
        player.Wait(10);
    player.Do([&] {
        EXPECT_EQ(gPlayerTable[0].computer, 1);
        EXPECT_EQ(gPlayerTable[1].computer, 1);
        EXPECT_EQ(gMyPlayerSlot, 1) << "no person plays, so this machine's slot stays";
        EXPECT_EQ(gScenarioHeader.totalTurns, 22);
        EXPECT_NE(gScenarioResult, RESULT_NONE) << "still running on turn " << gTurnNumber;
        EXPECT_LE(gTurnNumber, gScenarioHeader.totalTurns + 1);
    });
    player.Run();
}
