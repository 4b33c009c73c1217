// Covers Src/editors/editmenu.cpp (the work in memory that no file holds) and the
// steps of the editors that would throw it away: each asks first, No keeps the work
// and the screen, and with nothing unsaved the step goes ahead without a question.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/Map.h"
#include "data/Scenario.h"
#include "data/ScenarioList.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "editors/Editmap.h"
#include "editors/Edithex.h"
#include "editors/Editscen.h"
#include "editors/Hexdata.h"
#include "editors/editmenu.h"
#include "engine/Gui.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "gamefile/Map.h"
#include "gamefile/Scenario.h"
#include "platform/Dialog.h"
#include "rules/GameState.h"
#include "rules/Unit.h"
#include "shell/Mainmenu.h"
#include "shell/Scenscrn.h"
#include "support/DialogWalk.h"
#include "support/HeadlessPlayer.h"
#include "support/ScreenPng.h"
#include "support/TestName.h"

namespace {

constexpr int COLUMN_X = 774; // the editor menu's and the hex data screen's buttons
int ColumnY(int k)
{
    return 42 + 30 * k;
}

// Answers every two-button prompt (Yes at 513, No at 552) and counts them; the next
// one asked is kept as the picture named `picture` when one is set.
struct Prompts {
    int asked = 0;
    std::string text;
    bool yes = false;
    std::string picture;
    int frames = 0;
    void Answer(HeadlessPlayer& player)
    {
        player.OnPresent([this, &player] {
            NullWindowSystem& w = player.platform().window;
            // A prompt is answered on its second frame: the first may not show it yet.
            frames = gGameMode == MODE_PROMPT ? frames + 1 : 0;
            if (frames < 2 || !w.queue.empty()) return;
            if (!picture.empty()) {
                EXPECT_TRUE(WriteScreenPng(player.artefacts() + picture + ".png"));
                picture.clear();
            }
            ++asked;
            text = gPromptText;
            w.PushClick(yes ? 513 : 552, 300);
        });
    }
};

// A scenario begun afresh on a map, then one of its settings changed.
void BeginWithAnEdit(HeadlessPlayer& player)
{
    player.Wait(2).Do([] {
        ClearScenarioUnits();
        ResetScenarioSettings();
        ASSERT_EQ(LoadMapFile("dunmere.map", true), 1);
        std::snprintf(gScenarioMapName, sizeof gScenarioMapName, "%s", "dunmere.map");
        BeginEditorWorkAfresh();
        EXPECT_FALSE(EditorWorkUnsaved());
        gScenarioHeader.totalTurns = 17;
        EXPECT_TRUE(EditorWorkUnsaved()) << "a setting changed";
    });
}

TEST(UnsavedWork, EveryWayOutOfTheEditorsAsksWhileTheScenarioIsUnsaved)
{
    HeadlessPlayer player(TestName());
    Prompts prompts;
    prompts.Answer(player);
    BeginWithAnEdit(player);
    struct Way {
        int32_t mode;
        int button; // right click on this column button; -1: the key below
        int32_t key;
    };
    // The map is unchanged throughout: the question comes from the scenario alone.
    const Way ways[] = {
        {MODE_EDITOR_MENU, 0, 0},   {MODE_EDITOR_MENU, 1, 0},        {MODE_EDITOR_MENU, 5, 0},
        {MODE_EDITOR_MENU, 13, 0},  {MODE_EDIT_HEX_DATA, 0, 0},      {MODE_EDIT_HEX_DATA, 3, 0},
        {MODE_EDIT_HEX_DATA, 6, 0}, {MODE_EDIT_MAP, -1, KEY_ESCAPE}, {MODE_EDIT_MAP, -1, KEY_F12},
    };
    int n = 0;
    for (const Way& way : ways) {
        player.Do([way] {
            if (way.mode == MODE_EDIT_HEX_DATA)
                EnterHexDataMode();
            else if (way.mode == MODE_EDIT_MAP)
                EnterMapEditor();
            else
                SetGameMode(way.mode, 1);
        });
        player.Wait(2);
        if (n == 0) player.Do([&prompts] { prompts.picture = "end-question"; });
        if (way.button >= 0)
            player.Do([&player, way] {
                player.platform().window.PushRightClick(COLUMN_X, ColumnY(way.button));
            });
        else
            player.Key(way.key);
        ++n;
        player.Wait(3).Do([&prompts, way, n] {
            SCOPED_TRACE(testing::Message() << "mode " << way.mode << " button " << way.button);
            EXPECT_EQ(prompts.asked, n);
            EXPECT_EQ(prompts.text, GuiText(TEXT_EDITOR_WORK_END));
            EXPECT_EQ(gGameMode, way.mode) << "No keeps the screen";
            EXPECT_EQ(+gScenarioHeader.totalTurns, 17);
        });
    }
    // With the work saved (here: marked so) the right click ends the program at once.
    player.Do([] {
        SetGameMode(MODE_EDITOR_MENU, 1);
        MarkScenarioSaved();
    });
    player.Wait(2).Do([&player] { player.platform().window.PushRightClick(COLUMN_X, ColumnY(1)); });
    player.Wait(4);
    player.Run();
    EXPECT_FALSE(player.scriptRanOut()) << "the right click ended the program";
    EXPECT_EQ(prompts.asked, n) << "no question with nothing unsaved";
}

TEST(UnsavedWork, ThePlacesThatThrowWorkAwayAskFirst)
{
    HeadlessPlayer player(TestName());
    Prompts prompts;
    prompts.Answer(player);
    BeginWithAnEdit(player);
    // The scenario list's OK on the new scenario's row: No stays with the edit.
    player.Do([] { SetGameMode(MODE_EDIT_SCENARIO, 1); });
    player.Wait(2).Do([&prompts] {
        gScenarioHeader.totalTurns = 17;
        prompts.picture = "open-other-question";
    });
    player.Click(676, 539).Wait(3).Do([&prompts] {
        EXPECT_EQ(prompts.asked, 1);
        EXPECT_EQ(prompts.text, GuiText(TEXT_OPEN_OTHER_SCENARIO));
        EXPECT_EQ(gGameMode, MODE_EDIT_SCENARIO);
        EXPECT_EQ(+gScenarioHeader.totalTurns, 17);
    });
    // Ctrl+L in the player editor: No stays there.
    player.Do([] {
        gCurrentPlayer = 0;
        SetGameMode(MODE_EDIT_PLAYERS, 1);
    });
    player.Wait(2).Key('l', KEYMOD_CTRL).Wait(3).Do([&prompts] {
        EXPECT_EQ(prompts.asked, 2);
        EXPECT_EQ(prompts.text, GuiText(TEXT_OPEN_OTHER_SCENARIO));
        EXPECT_EQ(gGameMode, MODE_EDIT_PLAYERS);
    });
    // The sides screen's count of two with a third player who owns a hex: No keeps him.
    player.Do([] {
        gPlayerTable[2].active = 1;
        gScenarioPlayers[2].nations[0] = 1;
        gHexMap[7][7].hexFlags = SetHexOwner(gHexMap[7][7].hexFlags, 2);
        SetGameMode(MODE_EDIT_SIDES, 1);
    });
    player.Wait(2).Do([&prompts] { prompts.picture = "drop-players-question"; });
    player.Click(132, 335).Wait(3).Do([&prompts] {
        EXPECT_EQ(prompts.asked, 3);
        EXPECT_EQ(prompts.text, GuiText(TEXT_DROP_PLAYERS));
        EXPECT_EQ(gPlayerTable[2].active, 1);
        EXPECT_EQ(HexOwner(gHexMap[7][7].hexFlags), 2) << "his hex stays his";
        EXPECT_EQ(gScenarioPlayers[2].nations[0], 1);
    });
    // The hex data screen's two clears, each on a map that holds what it clears.
    player.Do([] {
        gHexMap[3][4].hexFlags |= HEX_VICTORY;
        gHexMap[5][6].hexFlags = SetHexOwner(gHexMap[5][6].hexFlags, 0);
        EnterHexDataMode();
    });
    player.Wait(2).Do([&prompts] { prompts.picture = "clear-victory-question"; });
    player.Click(COLUMN_X, ColumnY(5)).Wait(3).Do([&prompts] {
        EXPECT_EQ(prompts.asked, 4);
        EXPECT_EQ(prompts.text, GuiText(TEXT_CLEAR_VICTORY_HEXES));
        EXPECT_TRUE(gHexMap[3][4].hexFlags & HEX_VICTORY) << "No keeps the victory hex";
    });
    player.Click(COLUMN_X, ColumnY(6)).Wait(3).Do([&prompts] {
        EXPECT_EQ(prompts.asked, 5);
        EXPECT_EQ(prompts.text, GuiText(TEXT_CLEAR_HEX_DATA));
        EXPECT_EQ(HexOwner(gHexMap[5][6].hexFlags), 0) << "No keeps the hex data";
        prompts.yes = true;
    });
    // Yes clears.
    player.Click(COLUMN_X, ColumnY(5)).Wait(3).Do([&prompts] {
        EXPECT_EQ(prompts.asked, 6);
        EXPECT_FALSE(gHexMap[3][4].hexFlags & HEX_VICTORY);
    });
    player.Click(COLUMN_X, ColumnY(6)).Wait(3).Do([&prompts] {
        EXPECT_EQ(prompts.asked, 7);
        EXPECT_EQ(HexOwner(gHexMap[5][6].hexFlags), -1);
    });
    player.Move(400, 500).Wait(3).Capture("after-the-clears");
    // With nothing left to clear, a clear asks nothing.
    player.Click(COLUMN_X, ColumnY(5)).Wait(3).Do([&prompts] { EXPECT_EQ(prompts.asked, 7); });
    // Yes on the scenario list's OK begins the new scenario.
    player.Do([] { SetGameMode(MODE_EDIT_SCENARIO, 1); });
    player.Wait(2).Click(676, 539).Wait(3).Do([&prompts] {
        EXPECT_EQ(prompts.asked, 8);
        EXPECT_EQ(gGameMode, MODE_MAP_CHOOSER);
        EXPECT_EQ(+gScenarioHeader.totalTurns, 10) << "the new scenario's turns";
        EXPECT_FALSE(EditorWorkUnsaved());
    });
    player.Run();
    EXPECT_TRUE(player.scriptRanOut());
}

} // namespace

namespace {

// The scenario dialog's Load Scenario (with the scenario changed) and Load Map (with
// the map changed) ask over the dialog first; No opens no file box and keeps both.
TEST(UnsavedWork, TheScenarioDialogAsksBeforeLoadingOverUnsavedWork)
{
    HeadlessPlayer player(TestName());
    std::vector<std::string> asked; // the captions of the questions seen, in order
    player.OnPresent([&asked] {
        const Dialog* d = TopDialog();
        if (!d || d->layout.id != -1) return;
        if (asked.empty() || asked.back() != d->layout.caption) asked.push_back(d->layout.caption);
    });
    int topAfterNo = 0, topAfterMapNo = 0;
    BeginWithAnEdit(player);
    player.Do([] { EnterHexDataMode(); });
    player.Wait(2).Click(COLUMN_X, ColumnY(0)).ClickWhere(Control(3)).Capture("load-question");
    player.Key(KEY_ESCAPE).Do([&topAfterNo] {
        topAfterNo = TopDialog() ? TopDialog()->layout.id : 0;
    });
    player.Do([] { gMapEditChanged = 1; })
        .ClickWhere(Control(6))
        .Key(KEY_ESCAPE)
        .Do([&topAfterMapNo] { topAfterMapNo = TopDialog() ? TopDialog()->layout.id : 0; });
    player.ClickWhere(Control(1056)).Wait(2);
    player.Run();
    EXPECT_EQ(asked, (std::vector<std::string>{"Load Scenario", "Load Map"}));
    EXPECT_EQ(topAfterNo, 114) << "no file box after No";
    EXPECT_EQ(topAfterMapNo, 114);
    EXPECT_EQ(+gScenarioHeader.totalTurns, 17) << "the edit stays";
    EXPECT_EQ(gMapEditChanged, 1);
}

} // namespace

namespace {

// A scenario opened from the list and only looked at, screen after screen, holds no
// work to lose: none of the screens changes what a save would write.
TEST(UnsavedWork, LookingThroughTheScreensChangesNothing)
{
    HeadlessPlayer player(TestName());
    std::vector<int32_t> unsavedOn;
    const auto check = [&unsavedOn] {
        if (EditorWorkUnsaved()) unsavedOn.push_back(gGameMode);
    };
    player.Wait(2).Do([] {
        ClearScenarioUnits();
        ResetScenarioSettings();
        BeginEditorWorkAfresh();
        SetGameMode(MODE_EDIT_SCENARIO, 1);
    });
    player.Wait(2).Do([] {
        for (int i = 0; i < gScenarioCount; ++i)
            if (std::string(gScenarioList[i].fileName) == "dunmere.scn")
                gSelectedScenario = int16_t(i);
        ASSERT_GE(gSelectedScenario, 0);
    });
    player.Click(676, 539)
        .Wait(4)
        .Do([] { ASSERT_EQ(gGameMode, MODE_EDIT_GAME_CONFIG); })
        .Do(check);
    player.Do([] { SetGameMode(MODE_EDIT_SIDES, 1); }).Wait(3).Do(check);
    player.Do([] {
        gCurrentPlayer = 0;
        SetGameMode(MODE_EDIT_PLAYERS, 1);
    });
    player.Wait(3).Do(check);
    player.Do([] { SetGameMode(MODE_EDITOR_MENU, 1); }).Wait(3).Do(check);
    player.Do([] { EnterHexDataMode(); }).Wait(3).Do(check);
    player.Do([] { EnterMapEditor(); }).Wait(3).Do(check);
    player.Run();
    EXPECT_TRUE(player.scriptRanOut());
    EXPECT_TRUE(unsavedOn.empty()) << "unsaved on mode " << unsavedOn.front();
}

} // namespace

namespace {

void PushClose(HeadlessPlayer& player)
{
    WindowMessage destroy;
    destroy.type = WM_DESTROY;
    player.platform().window.Push(destroy);
}

// The window's close and Ctrl+Q on the editor screens, each with an edit no file holds:
// both ask the editors' question and No keeps the screen and the edit; a Yes ends the
// program.
TEST(UnsavedWork, TheWindowsCloseAndTheQuitKeyAskOnTheEditorScreens)
{
    HeadlessPlayer player(TestName());
    Prompts prompts;
    prompts.Answer(player);
    BeginWithAnEdit(player);
    struct Way {
        const char* why;
        int32_t mode;
        bool key; // Ctrl+Q; else the window's close
        void (*edit)();
    };
    const Way ways[] = {
        {"the sides screen's close after a budget change", MODE_EDIT_SIDES, false,
         [] { gScenarioHeader.players[0].startPrestige += 100; }},
        {"Ctrl+Q there", MODE_EDIT_SIDES, true, [] {}},
        {"the settings screen's close after a change of the turns", MODE_EDIT_GAME_CONFIG, false,
         [] { gScenarioHeader.totalTurns = 18; }},
        {"Ctrl+Q there", MODE_EDIT_GAME_CONFIG, true, [] {}},
        // A painted map, the scenario as saved: the map's edit alone asks.
        {"the map editor's close after a map edit", MODE_EDIT_MAP, false,
         [] {
             MarkScenarioSaved();
             gMapEditChanged = 1;
         }},
    };
    int n = 0;
    for (const Way& way : ways) {
        player.Do([way] {
            gCurrentPlayer = 0;
            if (way.mode == MODE_EDIT_MAP)
                EnterMapEditor();
            else
                SetGameMode(way.mode, 1);
            way.edit();
        });
        player.Wait(2);
        if (n == 0) player.Do([&prompts] { prompts.picture = "close-question-sides"; });
        if (way.mode == MODE_EDIT_MAP)
            player.Do([&prompts] { prompts.picture = "close-question-map-editor"; });
        if (way.key)
            player.Key('q', KEYMOD_CTRL);
        else
            player.Do([&player] { PushClose(player); });
        ++n;
        player.Wait(3).Do([&prompts, way, n] {
            SCOPED_TRACE(way.why);
            EXPECT_EQ(prompts.asked, n);
            EXPECT_EQ(prompts.text, GuiText(TEXT_EDITOR_WORK_END));
            EXPECT_EQ(gGameMode, way.mode) << "No keeps the screen";
            EXPECT_TRUE(EditorWorkUnsaved()) << "and the edit";
        });
    }
    player.Wait(2).Capture("after-no-in-the-map-editor");
    player.Do([&prompts] { prompts.yes = true; });
    player.Do([&player] { PushClose(player); }).Wait(4);
    player.Run();
    EXPECT_FALSE(player.scriptRanOut()) << "Yes ended the program";
    EXPECT_EQ(prompts.asked, n + 1);
}

// Left by the leave tab with an edit not saved, the scenario waits in memory: the
// question says the edit is not saved; the start menu asks before any road that would
// replace it (No stays), its quit asks the editors' question, and the way back into the
// editor finds it as it was. Once a Yes gave it up, the editor starts empty, asking
// nothing more.
TEST(UnsavedWork, TheScenarioLeftInTheEditorIsNotLostWithoutAQuestion)
{
    HeadlessPlayer player(TestName());
    Prompts prompts;
    prompts.Answer(player);
    BeginWithAnEdit(player);
    constexpr int PLAY_BUTTON_X = 382, EDITORS_BUTTON_X = 572, MENU_Y = 555;
    player.Do([&prompts] {
        SetGameMode(MODE_EDIT_SIDES, 1);
        prompts.yes = true;
        prompts.picture = "leave-question";
    });
    player.Wait(2).Key(KEY_ESCAPE).Wait(4).Do([&prompts] {
        EXPECT_EQ(prompts.asked, 1);
        EXPECT_EQ(prompts.text, GuiText(TEXT_LEAVE_EDITOR_UNSAVED));
        ASSERT_EQ(gGameMode, MODE_START_MENU);
        prompts.yes = false;
        prompts.picture = "replace-question";
    });
    player.Click(PLAY_BUTTON_X, MENU_Y).Wait(4).Do([&prompts] {
        EXPECT_EQ(prompts.asked, 2);
        EXPECT_EQ(prompts.text, GuiText(927));
        EXPECT_EQ(gGameMode, MODE_START_MENU) << "No stays on the menu";
        EXPECT_EQ(+gScenarioHeader.totalTurns, 17);
    });
    // The menu's quit (Esc) asks the editors' question.
    player.Key(KEY_ESCAPE).Wait(4).Do([&prompts] {
        EXPECT_EQ(prompts.asked, 3);
        EXPECT_EQ(prompts.text, GuiText(TEXT_EDITOR_WORK_END));
        EXPECT_EQ(gGameMode, MODE_START_MENU);
    });
    player.Wait(2).Capture("menu-after-no");
    player.Click(EDITORS_BUTTON_X, MENU_Y).Wait(4).Do([&prompts] {
        EXPECT_EQ(prompts.asked, 3) << "the way back asks nothing: the scenario is kept";
        ASSERT_EQ(gGameMode, MODE_EDIT_SCENARIO);
        EXPECT_EQ(+gScenarioHeader.totalTurns, 17);
        prompts.yes = true;
    });
    // Left again; Yes on the play button gives the edit up.
    player.Key(KEY_ESCAPE).Wait(4).Do([] { ASSERT_EQ(gGameMode, MODE_START_MENU); });
    player.Click(PLAY_BUTTON_X, MENU_Y).Wait(4).Do([&prompts] {
        EXPECT_EQ(prompts.asked, 5);
        EXPECT_EQ(gGameMode, MODE_SCENARIO_SELECT);
        SetGameMode(MODE_START_MENU, 1);
    });
    player.Wait(3).Click(EDITORS_BUTTON_X, MENU_Y).Wait(4).Do([&prompts] {
        EXPECT_EQ(prompts.asked, 5);
        ASSERT_EQ(gGameMode, MODE_EDIT_SCENARIO);
        EXPECT_EQ(+gScenarioHeader.totalTurns, 10) << "a new scenario's turns";
    });
    player.Run();
    EXPECT_TRUE(player.scriptRanOut());
    ClearScenarioUnits();
}

// The hex editor's game menu: its "Quit to the desktop" asks the editors' question
// while an edit is not saved; its "quit game" keeps the scenario for the editor, as
// the leave tab does.
TEST(UnsavedWork, TheHexEditorsMenuNamesTheUnsavedWork)
{
    HeadlessPlayer player(TestName());
    Prompts prompts;
    prompts.Answer(player);
    BeginWithAnEdit(player);
    constexpr int OK_X = 513, OK_Y = 300;
    const auto openMenu = [&player] {
        player.Do([] {
            gCurrentPlayer = 0;
            gPlayerTable[0].active = 1;
            gScenarioPlayers[0].nations[0] = 1;
            SetGameMode(MODE_EDIT_HEX, 1);
        });
        player.Wait(2).Do([] { HexEditOptionsButton(); }).Wait(2);
    };
    openMenu();
    player.Do([&prompts] { prompts.picture = "desktop-question"; });
    player.Click(500, 252).Wait(1).Click(OK_X, OK_Y).Wait(4).Do([&prompts] {
        EXPECT_EQ(prompts.asked, 1);
        EXPECT_EQ(prompts.text, GuiText(TEXT_EDITOR_WORK_END));
    });
    openMenu();
    player.Click(500, 217).Wait(1).Click(OK_X, OK_Y).Wait(4).Do([] {
        ASSERT_EQ(gGameMode, MODE_START_MENU);
        EXPECT_EQ(gEditorScenarioKept, 1);
    });
    player.Click(572, 555).Wait(4).Do([] {
        ASSERT_EQ(gGameMode, MODE_EDIT_SCENARIO);
        EXPECT_EQ(+gScenarioHeader.totalTurns, 17) << "the edit came back with the editor";
    });
    player.Run();
    EXPECT_TRUE(player.scriptRanOut());
    ClearScenarioUnits();
}

} // namespace
