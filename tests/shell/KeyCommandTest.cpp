// Key commands: the accelerator table as data, and what each key does by screen.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/Files.h"
#include "engine/Accel.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Mapobj.h"
#include "engine/Mapview.h"
#include "engine/ScreenState.h"
#include "platform/Window.h"
#include "rules/GameState.h"
#include "rules/Place.h"
#include "rules/Random.h"
#include "shell/Deploy.h"
#include "shell/Gameopts.h"
#include "shell/Loadsave.h"
#include "shell/Mainscrn.h"
#include "shell/Chat.h"
#include "support/TestSupport.h"

namespace {

TEST(AcceleratorTable, EveryKeyIsOneCommandWithExactModifiers)
{
    std::set<std::pair<int32_t, uint16_t>> keys;
    std::set<uint16_t> commands;
    for (const AcceleratorEntry& e : gAccelerators) {
        EXPECT_TRUE(keys.insert({e.key, e.mods}).second) << e.key;
        EXPECT_TRUE(commands.insert(e.command).second) << e.command;
        EXPECT_GE(e.command, 40002);
        EXPECT_LE(e.command, 40053);
        EXPECT_EQ(FindAcceleratorCommand(e.key, e.mods), e.command);
    }
    EXPECT_EQ(keys.size(), 44u);

    struct Case {
        int32_t key;
        uint16_t mods;
        uint16_t command;
    } const cases[] = {
        {'a', 0, IDM_AIR_LAYER},
        {'a', KEYMOD_CTRL, IDM_QUICK_SAVE},
        {'a', KEYMOD_ALT, IDM_UNUSED_ALT_A},
        {'a', KEYMOD_SHIFT, 0},
        {'s', KEYMOD_CTRL | KEYMOD_SHIFT, 0}, // modifiers must match exactly
        {'e', 0, 0},
        {'e', KEYMOD_SHIFT, IDM_END_TURN},
        {'q', 0, 0},
        {'q', KEYMOD_CTRL, IDM_QUIT},
        {KEY_KP_PLUS, 0, IDM_SCROLL_STEP_UP},
        {'+', 0, 0}, // only the keypad's
        {KEY_ESCAPE, 0, IDM_ESCAPE},
        {KEY_F11, 0, 0}, // the window procedure's, not a command
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindAcceleratorCommand(c.key, c.mods), c.command) << c.key << " " << c.mods;

    WindowMessage up;
    up.type = WM_KEY_UP;
    up.key = KEY_ESCAPE;
    EXPECT_FALSE(TranslateAccelerator(up));
}

// The dispatch over the table, with recording rows in place of the screens' own.
std::vector<std::string> gKeyCalls;

void RecordCommand(uint16_t command)
{
    gKeyCalls.push_back("command " + std::to_string(command));
}
void RecordEscape()
{
    gKeyCalls.push_back("escape");
}
void RecordOtherTurn(uint16_t command)
{
    gKeyCalls.push_back("other turn " + std::to_string(command));
}

TEST(KeyCommandTable, TheCurrentModesRowTakesEachCommand)
{
    const KeyCommandRow savedMenu = gKeyCommandTable[MODE_START_MENU];
    const KeyCommandRow savedMap = gKeyCommandTable[MODE_MAIN_MAP];
    const KeyCommandModeRow rows[] = {
        {MODE_START_MENU, {RecordCommand, RecordEscape, RecordOtherTurn}},
        {MODE_MAIN_MAP, {RecordCommand, RecordEscape, RecordOtherTurn}},
        {0, {RecordCommand, RecordEscape, RecordOtherTurn}}, // outside the table: ignored
        {GAME_MODE_LAST + 1, {RecordCommand, RecordEscape, RecordOtherTurn}},
    };
    InstallKeyCommands(rows);
    gCurrentPlayer = 0;
    gPlayerTable[0].computer = 0;
    gNetworkGame = 1;
    gMyPlayerSlot = 1; // slot 0 is on turn

    struct Case {
        int32_t mode;
        uint16_t command;
        std::vector<std::string> calls;
    } const cases[] = {
        // A menu outside a scenario takes keys whoever is on turn.
        {MODE_START_MENU, IDM_STATUS, {"command 40023"}},
        {MODE_START_MENU, IDM_ESCAPE, {"escape"}},
        // The map on another machine's turn: only its other-turn handler hears the key.
        {MODE_MAIN_MAP, IDM_STATUS, {"other turn 40023"}},
        {MODE_MAIN_MAP, IDM_ESCAPE, {"other turn 40046"}},
        // A scenario screen without a row, and numbers outside the table: nothing.
        {MODE_AIR_MISSION_FLIGHT, IDM_STATUS, {}},
        {0, IDM_STATUS, {}},
        {GAME_MODE_LAST + 1, IDM_ESCAPE, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        gGameMode = c.mode;
        gKeyCalls.clear();
        HandleMenuCommand(c.command);
        EXPECT_EQ(gKeyCalls, c.calls) << c.command;
    }
    gMyPlayerSlot = 0; // this machine's turn: the map's row takes the key itself
    gGameMode = MODE_MAIN_MAP;
    gKeyCalls.clear();
    HandleMenuCommand(IDM_STATUS);
    EXPECT_EQ(gKeyCalls, std::vector<std::string>{"command 40023"});

    gKeyCommandTable[MODE_START_MENU] = savedMenu;
    gKeyCommandTable[MODE_MAIN_MAP] = savedMap;
    gGameMode = 0;
    gCurrentPlayer = -1;
    gNetworkGame = 0;
    gMyPlayerSlot = 255;
}

class Keys : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The end of turn quick-saves: into this test's own folders.
        ASSERT_TRUE(InitDataPaths());
        gCurrentPlayer = 0;
        gPlayerTable[0].computer = 0;
        gMyPlayerSlot = 255;
        gNetworkGame = 0;
        gGameMode = MODE_MAIN_MAP;
        gActiveButton = -1;
        gActiveUnit = -1;
        gScrollStep = 16;
        gScrollX = gScrollY = 0;
        gViewLeft = 0;
        gViewTop = 22;
        gViewRight = 799;
        gViewBottom = 571;
        gMapPixelWidth = 1000;
        gMapPixelHeight = 700;
    }
    void TearDown() override
    {
        gGameMode = gLastGameMode = 0;
        gCurrentPlayer = -1;
        gNetworkGame = 0;
        gMyPlayerSlot = 255;
        gLastPlacedUnit = -1;
        gDeployFacing = 0;
        // The panel keys leave their switches as the next test expects to find them.
        gHideUnits = 0;
        gPanelFlags = 0;
        gChatWindowOpen = 0;
        // Key T switches the unit label into the info panel; the next walk expects it
        // floating beside the unit, as a fresh program shows it.
        gUnitLabelStyle = 0;
    }
    static void Press(int32_t key, uint16_t mods = 0)
    {
        WindowMessage m;
        m.type = WM_KEY_DOWN;
        m.key = key;
        m.mods = mods;
        EXPECT_TRUE(TranslateAccelerator(m)) << key;
    }

    TestFolders folders;
};

// Which main-bar button each key of the map screen works (-1: none).
// Esc acts once for each press: the repeats of a held key, which may have closed a notice
// over the game room, neither leave the screen nor start the game; other keys repeat.
TEST(KeyCommandTable, AHeldEscActsOnceAndOtherKeysRepeat)
{
    const KeyCommandRow saved = gKeyCommandTable[MODE_START_MENU];
    const KeyCommandModeRow rows[] = {
        {MODE_START_MENU, {RecordCommand, RecordEscape, RecordOtherTurn}}};
    InstallKeyCommands(rows);
    gGameMode = MODE_START_MENU;
    gKeyCalls.clear();
    WindowMessage m;
    m.type = WM_KEY_DOWN;
    for (const int32_t key : {int32_t(KEY_ESCAPE), int32_t(KEY_KP_PLUS)})
        for (const uint8_t repeat : {0, 1, 1}) {
            m.key = key;
            m.repeat = repeat;
            EXPECT_TRUE(TranslateAccelerator(m)) << key;
        }
    const std::string step = "command " + std::to_string(IDM_SCROLL_STEP_UP);
    EXPECT_EQ(gKeyCalls, (std::vector<std::string>{"escape", step, step, step}));
    gKeyCommandTable[MODE_START_MENU] = saved;
    gGameMode = 0;
}

TEST_F(Keys, MapScreenKeysWorkTheirButtons)
{
    struct Case {
        int32_t key;
        uint16_t mods;
        int16_t button;
    } const cases[] = {
        {'m', 0, 0},
        {'n', 0, 1},
        {'r', 0, 3},
        {'f', 0, 5},
        {'a', 0, 6},
        {'s', 0, 7},
        {'e', KEYMOD_SHIFT, 11},
        {'t', 0, 18},
        {KEY_ESCAPE, 0, 12},
        {'x', 0, -1}, // no move to undo
        {'d', 0, -1}, // nothing to deploy
        {'c', 0, -1}, // no chat outside a network game
        {'5', 0, -1},
        {'a', KEYMOD_ALT, -1},
        {'r', KEYMOD_SHIFT, -1},
        {'1', 0, 0},
        {'2', 0, 1},
        {'6', 0, 3},
        {'7', 0, 4}, // options panel
    };
    for (const Case& c : cases) {
        gActiveButton = -1;
        Press(c.key, c.mods);
        if (c.key == KEY_ESCAPE) {
            // The options button opens its menu, whose own table takes over; Cancel
            // brings the map back.
            EXPECT_EQ(gGameMode, MODE_OPTIONS_MENU);
            LeaveGameOptionsMenu();
            EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
            continue;
        }
        EXPECT_EQ(gActiveButton, c.button) << c.key;
        // The end of turn goes on to what follows the turn, key 1 opens the scenario
        // status, key 2 the text page, the forces button the roster and the purchase key
        // its screen; every other key stays on the map.
        if (c.button == 5)
            EXPECT_EQ(gGameMode, MODE_FORCES) << c.key;
        else if (c.key == 'r' && c.mods == 0)
            EXPECT_EQ(gGameMode, MODE_PURCHASE) << c.key;
        else if (c.key == '1')
            EXPECT_EQ(gGameMode, MODE_WINNER);
        else if (c.button != 11 && c.key != '2') {
            EXPECT_EQ(gGameMode, MODE_MAIN_MAP) << c.key;
        }
        gGameMode = MODE_MAIN_MAP;
        gCurrentPlayer = 0;
    }
    gStrategicView = 1;
    gActiveButton = -1;
    Press('7');
    EXPECT_EQ(gActiveButton, -1);
    gStrategicView = 0;

    // With the chat window open the key closes it, so no chat entry waits for typing.
    gNetworkGame = 1;
    gChatWindowOpen = 1;
    Press('c');
    EXPECT_EQ(gActiveButton, 8);
    EXPECT_EQ(gChatWindowOpen, 0);
}

TEST_F(Keys, ArrowKeysScrollWithinThePictureAndTheStepStaysInRange)
{
    Press(KEY_UP);
    EXPECT_EQ(gScrollY, 0);
    gScrollY = 5;
    Press(KEY_UP); // 5 - 16 stops at 0
    EXPECT_EQ(gScrollY, 0);
    for (int i = 0; i < 20; ++i)
        Press(KEY_DOWN);
    EXPECT_EQ(gScrollY, 700 - 550 - 1);
    for (int i = 0; i < 20; ++i)
        Press(KEY_RIGHT);
    EXPECT_EQ(gScrollX, 1000 - 800 - 1);
    Press(KEY_LEFT);
    EXPECT_EQ(gScrollX, 199 - 16);

    gMapPixelWidth = 680; // a picture narrower than the view: 0, never negative
    gScrollX = 0;
    Press(KEY_RIGHT);
    EXPECT_EQ(gScrollX, 0);

    gScrollStep = 80;
    Press(KEY_KP_PLUS);
    EXPECT_EQ(gScrollStep, 80);
    gScrollStep = 8;
    Press(KEY_KP_MINUS);
    EXPECT_EQ(gScrollStep, 8);
    Press(KEY_KP_PLUS);
    EXPECT_EQ(gScrollStep, 16);
}

TEST_F(Keys, SaveAndOptionKeysOnlyOutsideNetworkGames)
{
    gNetworkGame = 1;
    gMyPlayerSlot = 0;
    Press('s', KEYMOD_CTRL);
    EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
    const uint8_t weather = gWeatherEffects;
    Press('w');
    EXPECT_EQ(gWeatherEffects, weather);

    gNetworkGame = 0;
    gReturnMode = 0;
    Press('s', KEYMOD_CTRL);
    EXPECT_EQ(gGameMode, MODE_SAVE_GAME);
    EXPECT_EQ(gReturnMode, MODE_MAIN_MAP);
    gGameMode = MODE_MAIN_MAP;
    Press('w');
    EXPECT_NE(gWeatherEffects, weather);
    const uint8_t ammo = gLimitedAmmo;
    Press('l');
    EXPECT_NE(gLimitedAmmo, ammo);
    Press('g');
    EXPECT_EQ(gGameMode, MODE_DOSSIER);
}

TEST_F(Keys, OnAnotherPlayersTurnOnlyChatActsOverTheMap)
{
    gNetworkGame = 1;
    gMyPlayerSlot = 1; // slot 0 is on turn
    for (int32_t key : {int32_t(KEY_ESCAPE), int32_t('m'), int32_t('s')}) {
        gActiveButton = -1;
        Press(key);
        EXPECT_EQ(gActiveButton, -1) << key;
    }
    gChatWindowOpen = 1; // the key closes it: no chat entry waits for typing
    Press('c');
    EXPECT_EQ(gActiveButton, 8);
    EXPECT_EQ(gChatWindowOpen, 0);

    // The menus outside a scenario take keys whoever was on turn last.
    gGameMode = MODE_START_MENU;
    gActiveButton = -1;
    Press(KEY_ESCAPE);
    EXPECT_EQ(gActiveButton, 9);
}

TEST_F(Keys, DeploymentFacingStepsAndWrapsWithoutAPlacedUnit)
{
    gGameMode = MODE_DEPLOY;
    gLastPlacedUnit = -1;
    gDeployFacing = 0;
    Press(KEY_KP_MINUS);
    EXPECT_EQ(gDeployFacing, gFacingCount - 1);
    Press(KEY_KP_PLUS);
    EXPECT_EQ(gDeployFacing, 0);
    Press('r');
    EXPECT_EQ(gActiveButton, 3);
    // The buy key leaves the panel for the purchase screen.
    EXPECT_EQ(gGameMode, MODE_PURCHASE);
    gGameMode = MODE_DEPLOY;
    Press('s');
    EXPECT_EQ(gActiveButton, 5);
}

TEST_F(Keys, KeysOfScreensNotBuiltDoNothing)
{
    for (int32_t mode : {int32_t(MODE_STUB_52), int32_t(MODE_WAIT), 99}) {
        gGameMode = mode;
        gActiveButton = -1;
        for (const AcceleratorEntry& e : gAccelerators) {
            if (e.command == IDM_QUIT) continue;
            HandleMenuCommand(e.command);
        }
        EXPECT_EQ(gGameMode, mode);
        EXPECT_EQ(gActiveButton, -1);
    }
}

} // namespace
