// Covers Src/shell/Loadsave.cpp and Src/data/Savegame.cpp (an e-mail game).
// An e-mail game as two people play it on two machines: each side plays its turn, saves
// it as an ".eml" file and the other side loads that file with nothing else of the game
// in memory (the game state is wiped to a fresh machine's before every load). The state
// written by one side and the state read back by the other must agree. A wrong name for
// a slot that has one keeps the game closed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <string>

#include "data/Files.h"
#include "data/Equip.h"
#include "data/ScenarioList.h"
#include "data/Text.h"
#include "engine/Gui.h"
#include "engine/Draw.h"
#include "engine/PanelWell.h"
#include "engine/Hotspot.h"
#include "engine/Modal.h"
#include "gamefile/Savegame.h"
#include "platform/Window.h"
#include "rules/Combat.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Phase.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"
#include "shell/Gameopts.h"
#include "shell/Loadsave.h"
#include "shell/Mainmenu.h"
#include "shell/Scenscrn.h"
#include "support/HeadlessPlayer.h"
#include "support/HotSeatStart.h"
#include "support/MachineState.h"
#include "support/RulesActions.h"
#include "support/ScreenPng.h"
#include "support/World.h"

namespace {

// The start menu's e-mail button (the fourth of the row at x 370 + 38 i, y 543).
constexpr int EMAIL_BUTTON_X = 370 + 38 * 3 + 12, BUTTON_Y = 555;
// The e-mail menu's choices and OK.
constexpr int CHOICE_X = 290, NEW_GAME_Y = 251, LOAD_GAME_Y = 216, CHOICE_OK_X = 513,
              CHOICE_OK_Y = 304;
// The scenario screen's rows and Start button; the main bar's end-turn button.
constexpr int SCENARIO_ROW_X = 166, START_X = 253, START_Y = 556;
constexpr int END_TURN_X = 774, END_TURN_Y = 449;
constexpr const char* NAMES[2] = {"Alice", "Bruno"};

void ClickEntry(HeadlessPlayer& player, int16_t entry)
{
    player.ClickWhere([entry](int& x, int& y) {
        const HotspotRect& r = gLoadSaveButtons[size_t(entry)].rect;
        x = (r.left + r.right) / 2;
        y = (r.top + r.bottom) / 2;
        return true;
    });
}

// One action of the player on turn by calls: an attack on an adjacent enemy it sees,
// else a move of a unit that has not moved towards the nearest enemy. False when no
// unit has anything to do.
bool PlayOneAction()
{
    const int p = gCurrentPlayer;
    if (p < 0 || p >= MAX_PLAYERS) return false;
    for (UnitRecord& u : gUnits[p]) {
        if (u.status != UNIT_STATUS_ON_MAP || !IsGroundUnit(u)) continue;
        if (UnitRecord* e = AdjacentTarget(u)) {
            SetUnitActive(p, u.unitIx, KEEP_VIEW, MADE_HERE);
            return AttackByCalls(&u, e);
        }
    }
    for (UnitRecord& u : gUnits[p]) {
        if (u.status != UNIT_STATUS_ON_MAP || !IsGroundUnit(u) || !(u.flags & UNIT_FLAG_MAY_ACT) ||
            (u.flags & UNIT_FLAG_MOVED))
            continue;
        int bx, by;
        if (HexTowardNearestEnemy(u, false, bx, by) && MoveByCalls(&u, bx, by)) return true;
    }
    return false;
}

// A fresh machine: the game state as the program starts with it, keeping only this
// machine's own options, and no names of an e-mail game.
void WipeGame()
{
    ResetWorld(true);
    gEmailGameInfo = EmailGameInfo{};
    for (int t : {int(TEXT_SCENARIO), int(TEXT_SCENARIO_UNITS), int(TEXT_UNIT_NAMES)})
        for (int line = 0; line < TEXT_TABLE_LINES; ++line)
            FreeTextSlot(t, line);
}

// A snapshot without what a save does not carry: the network game's dice record, the
// map object that draws each unit (this machine's own handle, made anew by a load) and
// the bytes of a slot no unit holds (a unit that was destroyed leaves its old record in
// its slot; the file holds only the slots in use).
MachineState Comparable(MachineState s)
{
    std::memset(s.game.diceTable, 0, sizeof s.game.diceTable);
    s.game.randomSeed = 0;
    s.game.diceIndex = 0;
    for (auto& side : s.game.units)
        for (UnitRecord& u : side) {
            if (u.status == UNIT_STATUS_FREE) std::memset(&u, 0, sizeof u);
            u.mapObject = 0;
        }
    return s;
}

// What the player types into each text entry in turn: the text and the key that ends it
// (the entries run their own loop, which the script's steps do not reach).
struct Answer {
    std::string text;
    int32_t key;
};

struct Answers {
    std::deque<Answer> queue;
    int prompts = 0;
    std::string lastPrompt;
    // The length limit of the entry last answered: the name and the title entries follow
    // each other with no frame between them, and their limits tell them apart.
    int answered = -1;
    // Runs once when an entry opens (before its answer is typed).
    std::function<void()> onEntry;

    void Serve(NullWindowSystem& w)
    {
        if (!w.queue.empty()) return;
        if (gGameMode == MODE_PROMPT) {
            ++prompts;
            lastPrompt = gPromptText;
            w.PushClick(400, 300);
            return;
        }
        if (!gTextEntryOpen) {
            answered = -1;
            return;
        }
        if (answered == gTextEntryMaxLength || queue.empty()) return;
        answered = gTextEntryMaxLength;
        if (onEntry) onEntry();
        const Answer a = queue.front();
        queue.pop_front();
        for (int i = 0; i < 24; ++i)
            w.PushKey(KEY_BACKSPACE);
        w.PushText(a.text.c_str());
        w.PushKey(a.key);
    }
};

// E-mail menu, load choice, the file, OK: the name entry of the player on turn follows.
void LoadThroughEmailMenu(HeadlessPlayer& player, const std::string& file)
{
    player.Do([] { ASSERT_EQ(gGameMode, MODE_START_MENU); });
    player.Click(EMAIL_BUTTON_X, BUTTON_Y).Wait(4).Do([] {
        ASSERT_EQ(gGameMode, MODE_EMAIL_MENU);
        EXPECT_EQ(gEmailGame, 1);
        // The menu's words stand on a solid ground: between the choices and OK nothing of
        // the world map under the panel shows.
        int ground = 0, all = 0;
        for (int y = 265; y <= 280; ++y)
            for (int x = 380; x <= 490; ++x, ++all)
                ground += gPrimarySurface->row(y)[x] == PANEL_WELL_GROUND;
        EXPECT_EQ(ground, all);
    });
    player.Capture("0-email-menu");
    player.Click(CHOICE_X, LOAD_GAME_Y).Wait(40).Click(CHOICE_OK_X, CHOICE_OK_Y).Wait(4);
    player.Do([] {
        ASSERT_EQ(gGameMode, MODE_LOAD_GAME);
        EXPECT_EQ(gSaveKind, SAVE_KIND_EMAIL);
    });
    player.ClickWhere([file](int& x, int& y) {
        for (int i = 0; i < gSaveListCount && i < SAVE_LIST_ROWS; ++i)
            if (gSaveList[i].name && file == gSaveList[i].name) {
                const HotspotRect& r = gLoadSaveButtons[size_t(i)].rect;
                x = (r.left + r.right) / 2;
                y = (r.top + r.bottom) / 2;
                return true;
            }
        ADD_FAILURE() << file << " is not listed";
        return false;
    });
    player.Wait(3);
    ClickEntry(player, LS_OK);
}

} // namespace

TEST(EmailGame, TwoTurnsOfBothSidesTravelByFilesAlone)
{
    HeadlessPlayer player("EmailGame");
    Answers answers;
    MachineState written{}, read{};
    bool captureRead = false;
    player.OnPresent([&] { answers.Serve(player.platform().window); });
    answers.onEntry = [&] {
        // The name entry after a load: the state now is what the file brought.
        if (captureRead && gLastGameMode == MODE_START_MENU) {
            read = CaptureMachine();
            captureRead = false;
            if (gTurnNumber == 1 && gCurrentPlayer == 0)
                WriteScreenPng(player.artefacts() + "1-name-entry.png");
        }
    };

    // A new e-mail game: the first player's name, then the scenario screen with both
    // slots persons and their toggles greyed.
    player.Wait(10).Click(EMAIL_BUTTON_X, BUTTON_Y).Wait(4);
    player.Do([&] {
        ASSERT_EQ(gGameMode, MODE_EMAIL_MENU);
        answers.queue = {{NAMES[0], KEY_RETURN}};
    });
    player.Click(CHOICE_X, NEW_GAME_Y).Wait(40).Click(CHOICE_OK_X, CHOICE_OK_Y).Wait(10);
    player.Do([] {
        ASSERT_EQ(gGameMode, MODE_SCENARIO_SELECT);
        EXPECT_EQ(gEmailGame, 1);
        EXPECT_STREQ(gEmailGameInfo.names[0], NAMES[0]);
        EXPECT_EQ(gPlayerIsComputer[0], 0);
        EXPECT_EQ(gPlayerIsComputer[1], 0);
    });
    player.ClickWhere([](int& x, int& y) {
        for (int i = 0; i < gScenarioCount; ++i)
            if (gScenarioList[i].fileName &&
                std::strcmp(gScenarioList[i].fileName, "dunmere.scn") == 0) {
                const int row = i - gScenarioListTop;
                if (row < 0 || row >= SCENARIO_ROWS) break;
                x = SCENARIO_ROW_X;
                y = 218 + 33 * row + 14;
                return true;
            }
        ADD_FAILURE() << "dunmere.scn is not on the screen";
        return false;
    });
    player.Wait(2).Click(START_X, START_Y).Wait(20);

    int saves = 0, actions = 0;
    for (int turn = 1; turn <= 2; ++turn)
        for (int side = 0; side < 2; ++side) {
            const std::string file = "t" + std::to_string(turn) + "s" + std::to_string(side);
            // The between-turns screen of the side on turn: a click goes on to the map.
            player.ClickWhere([](int& x, int& y) {
                x = 400;
                y = 300;
                return gGameMode == MODE_WINNER;
            });
            player.Wait(10).Do([&, file, turn, side] {
                ASSERT_EQ(gGameMode, MODE_MAIN_MAP) << file;
                ASSERT_EQ(gTurnNumber, turn);
                ASSERT_EQ(gCurrentPlayer, side);
                ASSERT_EQ(gEmailGame, 1);
                for (int k = 0; k < 3; ++k)
                    actions += PlayOneAction();
            });
            player.Wait(5).Click(END_TURN_X, END_TURN_Y).Wait(5);
            if (turn == 1 && side == 0) player.Capture("2-save-screen");
            player.Do([&, file] {
                ASSERT_EQ(gGameMode, MODE_SAVE_GAME);
                EXPECT_EQ(gPlayerTable[gCurrentPlayer].done, 1);
                EXPECT_EQ(gSaveKind, SAVE_KIND_EMAIL);
                for (int i = 1; i < gSaveListCount; ++i) {
                    const std::string name = gSaveList[i].name ? gSaveList[i].name : "";
                    EXPECT_EQ(name.substr(name.size() - 4), ".eml") << name;
                }
                EXPECT_EQ(gSaveListCount, 1 + saves);
                answers.queue = {{file, KEY_RETURN}, {"turn of " + file, KEY_RETURN}};
            });
            // The new-file row, a name and a title; the saved message; the start menu.
            ClickEntry(player, LS_ROW_0);
            player.Wait(10).Do([&, file, side] {
                ASSERT_EQ(gGameMode, MODE_START_MENU);
                EXPECT_EQ(answers.lastPrompt, file + ".eml " + GetText(TEXT_GUI, 241));
                ++saves;
                written = CaptureMachine();
                WipeGame();
                captureRead = true;
                // The other side: the name of the player who plays next.
                answers.queue = {{NAMES[1 - side], KEY_RETURN}};
            });
            LoadThroughEmailMenu(player, file + ".eml");
            player.Wait(10);
            if (turn == 1 && side == 0) player.Capture("3-between-turns-after-load");
            player.Do([&, turn, side, file] {
                ASSERT_EQ(gGameMode, MODE_WINNER) << file;
                EXPECT_EQ(gEmailGame, 1);
                EXPECT_EQ(gCurrentPlayer, 1 - side);
                EXPECT_EQ(gTurnNumber, side == 0 ? turn : turn + 1);
                EXPECT_STREQ(gEmailGameInfo.names[0], NAMES[0]);
                EXPECT_STREQ(gEmailGameInfo.names[1], NAMES[1]);
                const MachineState a = Comparable(written), b = Comparable(read);
                const long at = FirstDifference(a, b);
                EXPECT_EQ(at, -1) << file << " differs first in " << GameStateMemberAt(at) << ": "
                                  << int(reinterpret_cast<const uint8_t*>(&a)[at]) << " written, "
                                  << int(reinterpret_cast<const uint8_t*>(&b)[at]) << " read";
            });
        }
    player.Do([&] {
        EXPECT_EQ(saves, 4);
        EXPECT_GE(actions, 8) << "the armies must act for the files to carry anything";
    });
    player.Run();
    EXPECT_FALSE(player.scriptRanOut() && saves != 4);
}

// The saved names: slot 0 Alice, slot 1 Bruno, on turn 2 with slot 0 done, so slot 1
// plays next. A wrong name shows text 444 and leaves the start menu with no game on;
// the stored names stay.
TEST(EmailGame, AWrongNameKeepsTheGameClosed)
{
    HeadlessPlayer player("EmailGameRefused");
    Answers answers;
    player.OnPresent([&] { answers.Serve(player.platform().window); });
    player.Wait(10).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(10);
    player.Do([&] {
        gTurnNumber = 2;
        gPlayerTable[0].done = 1;
        gCurrentPlayer = 0;
        std::snprintf(gEmailGameInfo.names[0], 21, "%s", NAMES[0]);
        std::snprintf(gEmailGameInfo.names[1], 21, "%s", NAMES[1]);
        char path[MAX_PATH_CHARS];
        MakeSavePath("turn2.eml", path);
        ASSERT_EQ(SaveGameFile(path, false, true), 1);
        WipeGame();
        SetGameMode(MODE_START_MENU, 1);
        answers.queue = {{"Mallory", KEY_RETURN}};
    });
    player.Wait(5);
    LoadThroughEmailMenu(player, "turn2.eml");
    player.Wait(10).Capture("refused").Do([&] {
        EXPECT_EQ(gGameMode, MODE_START_MENU);
        EXPECT_EQ(gEmailGame, 0);
        EXPECT_EQ(answers.prompts, 1);
        EXPECT_EQ(answers.lastPrompt, GetText(TEXT_GUI, 444));
        EXPECT_STREQ(gEmailGameInfo.names[1], NAMES[1]);
    });
    player.Run();
}

// A turn whose block names the player on turn with a bell in it could never be taken
// up: no entry types the bell, so every name would be refused. The file is refused as
// it is opened, saying why, and no name is asked for.
TEST(EmailGame, ATurnNamingAPlayerWithAControlCharacterIsRefusedSayingWhy)
{
    HeadlessPlayer player("EmailGameControlName");
    Answers answers;
    bool pictured = false;
    int promptFrames = 0;
    player.OnPresent([&] {
        // The refusal waits in a loop of its own: once it has been drawn it is pictured
        // there, then clicked away.
        if (gGameMode == MODE_PROMPT && !pictured && ++promptFrames < 4) return;
        if (gGameMode == MODE_PROMPT && !pictured) {
            WriteScreenPng(player.artefacts() + "bell-refused.png");
            pictured = true;
        }
        answers.Serve(player.platform().window);
    });
    player.Wait(10).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(10);
    player.Do([&] {
        gTurnNumber = 2;
        gPlayerTable[0].done = 1;
        gCurrentPlayer = 0;
        std::snprintf(gEmailGameInfo.names[0], 21, "%s", "Al\x07ice");
        std::snprintf(gEmailGameInfo.names[1], 21, "%s", NAMES[1]);
        char path[MAX_PATH_CHARS];
        MakeSavePath("bell.eml", path);
        ASSERT_EQ(SaveGameFile(path, false, true), 1);
        WipeGame();
        SetGameMode(MODE_START_MENU, 1);
        answers.queue = {{"Alice", KEY_RETURN}};
    });
    player.Wait(5);
    LoadThroughEmailMenu(player, "bell.eml");
    player.Wait(10).Do([&] {
        EXPECT_TRUE(pictured);
        EXPECT_EQ(answers.prompts, 1);
        EXPECT_NE(answers.lastPrompt.find("bell.eml"), std::string::npos) << answers.lastPrompt;
        EXPECT_NE(answers.lastPrompt.find("control character"), std::string::npos)
            << answers.lastPrompt;
        EXPECT_EQ(answers.queue.size(), 1u) << "no name was asked for";
        EXPECT_EQ(gGameMode, MODE_LOAD_GAME);
        EXPECT_STREQ(gEmailGameInfo.names[1], "");
    });
    player.Run();
}

// Saved after the first player's first turn: the second player gives the first one's
// name for his own slot. One name may not play both sides: it is refused with text 444
// and the slot stays unnamed.
TEST(EmailGame, ANameHeldByTheOtherSlotIsRefused)
{
    HeadlessPlayer player("EmailGameNameTaken");
    Answers answers;
    player.OnPresent([&] { answers.Serve(player.platform().window); });
    player.Wait(10).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(10);
    player.Do([&] {
        gTurnNumber = 1;
        gPlayerTable[0].done = 1;
        gCurrentPlayer = 0;
        std::snprintf(gEmailGameInfo.names[0], 21, "%s", NAMES[0]);
        gEmailGameInfo.names[1][0] = 0;
        char path[MAX_PATH_CHARS];
        MakeSavePath("turn1.eml", path);
        ASSERT_EQ(SaveGameFile(path, false, true), 1);
        WipeGame();
        SetGameMode(MODE_START_MENU, 1);
        answers.queue = {{NAMES[0], KEY_RETURN}};
    });
    player.Wait(5);
    LoadThroughEmailMenu(player, "turn1.eml");
    player.Wait(10).Capture("name-taken").Do([&] {
        EXPECT_EQ(gGameMode, MODE_START_MENU);
        EXPECT_EQ(gEmailGame, 0);
        EXPECT_EQ(answers.prompts, 1);
        EXPECT_EQ(answers.lastPrompt, GetText(TEXT_GUI, 444));
        EXPECT_STREQ(gEmailGameInfo.names[1], "");
    });
    player.Run();
}

// Esc on the first player's name goes back to the e-mail menu and stores nothing.
TEST(EmailGame, EscOnTheFirstNameGoesBack)
{
    HeadlessPlayer player("EmailGameEsc");
    Answers answers;
    player.OnPresent([&] { answers.Serve(player.platform().window); });
    player.Wait(10).Click(EMAIL_BUTTON_X, BUTTON_Y).Wait(4).Do([&] {
        answers.queue = {{"Alice", KEY_ESCAPE}};
    });
    player.Click(CHOICE_X, NEW_GAME_Y).Wait(40).Click(CHOICE_OK_X, CHOICE_OK_Y).Wait(10);
    player.Do([] {
        EXPECT_EQ(gGameMode, MODE_EMAIL_MENU);
        EXPECT_EQ(gEmailGame, 1);
        EXPECT_STREQ(gEmailGameInfo.names[0], "");
    });
    player.Run();
}
