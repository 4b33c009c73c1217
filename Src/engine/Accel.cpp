// Key commands: the accelerator table and what each command does in each mode.
#include "engine/Accel.h"

#include <algorithm>

#include "editors/editmenu.h"
#include "editors/Editconf.h"
#include "editors/Editforce.h"
#include "editors/Editplay.h"
#include "editors/Editscen.h"
#include "editors/Editside.h"
#include "editors/Loadmap.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Mapdraw.h"
#include "engine/Mapobj.h"
#include "engine/Mapview.h"
#include "gamefile/Savegame.h"
#include "network/Mplay.h"
#include "platform/Window.h"
#include "rules/Airmission.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Phase.h"
#include "rules/Place.h"
#include "rules/Random.h"
#include "rules/Transport.h"
#include "rules/Unit.h"
#include "shell/Airsup.h"
#include "shell/Campaignscrn.h"
#include "shell/Deploy.h"
#include "shell/Dossier.h"
#include "shell/Forces.h"
#include "shell/Gameopts.h"
#include "shell/Highscore.h"
#include "shell/Kolvar97.h"
#include "shell/Loadsave.h"
#include "shell/Mainmenu.h"
#include "shell/Mainscrn.h"
#include "shell/Purchscrn.h"
#include "shell/Scenscrn.h"
#include "shell/Unitcard.h"
#include "shell/Unitscrn.h"
#include "shell/Winner.h"

uint8_t gScrollStep = 16;

constexpr uint16_t NONE = 0;
constexpr uint16_t CTRL = KEYMOD_CTRL;
constexpr uint16_t ALT = KEYMOD_ALT;
constexpr uint16_t SHIFT = KEYMOD_SHIFT;

const AcceleratorEntry gAccelerators[ACCELERATOR_COUNT] = {
    {'1', NONE, IDM_STATUS},
    {'2', NONE, IDM_TEXT_PAGE},
    {'3', NONE, IDM_SOUND_TOGGLE},
    {'4', NONE, IDM_MUSIC_TOGGLE},
    {'5', NONE, IDM_UNUSED_5},
    {'6', NONE, IDM_HIDE_UNITS},
    {'7', NONE, IDM_HEX_GRID},
    {'8', NONE, IDM_UNIT_MARKERS},
    {'a', NONE, IDM_AIR_LAYER},
    {'a', CTRL, IDM_QUICK_SAVE},
    {'a', ALT, IDM_UNUSED_ALT_A},
    {'b', NONE, IDM_INSPECT_UNIT},
    {'c', NONE, IDM_CHAT},
    {'d', NONE, IDM_DEPLOY},
    {'e', ALT, IDM_AIR_TRANSPORT},
    {'e', SHIFT, IDM_END_TURN},
    {'f', NONE, IDM_FORCES},
    {'f', SHIFT, IDM_FULL_MAP},
    {'g', NONE, IDM_DOSSIER},
    {'l', NONE, IDM_AMMO_OPTION},
    {'l', CTRL, IDM_LOAD_GAME},
    {'m', NONE, IDM_AIR_MISSIONS},
    {'n', NONE, IDM_NEXT_UNIT},
    {'o', NONE, IDM_HOLD_UNIT},
    {'p', NONE, IDM_PREV_UNIT},
    {'q', CTRL, IDM_QUIT},
    {'r', NONE, IDM_PURCHASE},
    {'r', ALT, IDM_REINFORCE},
    {'r', SHIFT, IDM_UNUSED_SHIFT_R},
    {'s', NONE, IDM_STRATEGIC_VIEW},
    {'s', CTRL, IDM_SAVE_GAME},
    {'s', ALT, IDM_RESUPPLY},
    {'t', NONE, IDM_UNIT_LABEL_STYLE},
    {'v', NONE, IDM_UNIT_INFO},
    {KEY_KP_PLUS, NONE, IDM_SCROLL_STEP_UP},
    {KEY_DOWN, NONE, IDM_SCROLL_DOWN},
    {KEY_ESCAPE, NONE, IDM_ESCAPE},
    {KEY_LEFT, NONE, IDM_SCROLL_LEFT},
    {KEY_RIGHT, NONE, IDM_SCROLL_RIGHT},
    {KEY_SPACE, NONE, IDM_CENTER_UNIT},
    {KEY_KP_MINUS, NONE, IDM_SCROLL_STEP_DOWN},
    {KEY_UP, NONE, IDM_SCROLL_UP},
    {'w', NONE, IDM_WEATHER_OPTION},
    {'x', NONE, IDM_UNDO_MOVE},
};

uint16_t FindAcceleratorCommand(int32_t key, uint16_t mods)
{
    const uint16_t held = mods & (KEYMOD_SHIFT | KEYMOD_CTRL | KEYMOD_ALT);
    for (const AcceleratorEntry& e : gAccelerators)
        if (e.key == key && e.mods == held) return e.command;
    return 0;
}

bool TranslateAccelerator(const WindowMessage& message)
{
    if (message.type != WM_KEY_DOWN) return false;
    const uint16_t command = FindAcceleratorCommand(message.key, message.mods);
    if (!command) return false;
    HandleMenuCommand(command);
    return true;
}

namespace {

// The start menu's last entry: quit the game.
constexpr int16_t MAIN_MENU_QUIT = 9;

void PressMainBarButton(int16_t n)
{
    gActiveButton = n;
    MainBarButton();
}

void PressOptionsPanelButton(int16_t n)
{
    gActiveButton = n;
    OptionsPanelButton();
}

// A scenario is being played on these screens: there, keys act only on the local
// player's turn. The menus before and after a game take keys whoever played last.
bool InScenarioScreen(int32_t mode)
{
    switch (mode) {
    case MODE_MAIN_MAP:
    case MODE_PURCHASE:
    case MODE_UPGRADE:
    case MODE_OPTIONS_MENU:
    case MODE_POPUP_MENU:
    case MODE_REVEALED_MAP:
    case MODE_DOSSIER:
    case MODE_INSPECT_UNIT:
    case MODE_DEPLOY:
    case MODE_UNIT_INFO:
    case MODE_NEW_EQUIPMENT:
    case MODE_AIR_MISSIONS:
    case MODE_AIR_MISSION_FLIGHT:
    case MODE_AIR_MISSION_TARGET:
    case MODE_AIR_SUPREMACY:
        return true;
    default:
        return false;
    }
}

using EscapeFn = void (*)();

EscapeFn EscapeAction(int32_t mode)
{
    switch (mode) {
    case MODE_START_MENU:
        return [] {
            gActiveButton = MAIN_MENU_QUIT;
            MainMenuClick();
        };
    case MODE_TEXT_PAGE:
        return TextPageClick;
    case MODE_EMAIL_MENU:
        return EnterModeSelect;
    case MODE_MAIN_MAP:
        return [] { PressMainBarButton(MB_GAME_MENU); };
    case MODE_PURCHASE:
    case MODE_UPGRADE:
    case MODE_EDITOR_PURCHASE:
        return LeavePurchaseScreen;
    case MODE_SAVE_GAME:
    case MODE_LOAD_GAME:
    case MODE_SAVE_SCENARIO:
        return LeaveLoadSaveScreen;
    case MODE_OPTIONS_MENU:
        return LeaveGameOptionsMenu;
    case MODE_WINNER:
    case MODE_SCORE:
        return FullScreenButton;
    case MODE_REVEALED_MAP:
        return LeaveFinishedScenario;
    case MODE_DOSSIER:
        return LeaveDossierScreen;
    case MODE_HIGH_SCORES:
        return LeaveHighScoreScreen;
    case MODE_MULTIPLAYER:
        return StartMPlayGameCommand;
    case MODE_INSPECT_UNIT:
        return InspectUnitDone;
    case MODE_USER_SCENARIOS:
    case MODE_SCENARIO_SELECT:
        return ScenarioScreenBackHandler;
    case MODE_CAMPAIGN_SELECT:
        return LeaveCampaignScreen;
    case MODE_MAP_CHOOSER:
        return MapChooserExitCommand;
    case MODE_FORCES:
        return ForcesDoneCommand;
    case MODE_DEPLOY:
        return EndDeployment;
    case MODE_UNIT_INFO:
        return CloseUnitScreen;
    case MODE_NEW_EQUIPMENT:
        return ContinueFromNewEquipment;
    case MODE_AIR_MISSIONS:
        return LeaveAirMissionScreen;
    case MODE_AIR_MISSION_TARGET:
        return CancelAirMission;
    case MODE_AIR_SUPREMACY:
        return LeaveAirSupremacyScreen;
    case MODE_EDIT_SCENARIO:
        return ScenarioEditorExitCommand;
    case MODE_EDITOR_MENU:
        return EditorMenuExitCommand;
    case MODE_EDIT_PLAYERS:
        return PlayerEditorExitCommand;
    case MODE_EDIT_GAME_CONFIG:
        return LeaveGameConfig;
    case MODE_EDIT_SIDES:
        return SidesExitCommand;
    case MODE_EDIT_FORCES:
        return ForcesEditorExit;
    case MODE_EDIT_LEADERS:
        return LeaderScreenExit;
    default:
        return nullptr;
    }
}

// The map screen's key commands that stand for a button: each presses its entry of the
// main bar or the options panel, as a click would, when its guard (if any) allows.
enum class ButtonList : uint8_t { MainBar, OptionsPanel };
struct ButtonCommand {
    uint16_t command;
    ButtonList list;
    int16_t entry;
    bool (*guard)();
};

bool UndoAllowed()
{
    return CanUndoMove();
}
bool DeployAllowed()
{
    return HasUnitsToDeploy();
}
bool ChatAllowed()
{
    return gNetworkGame != 0;
}
bool GridAllowed()
{
    return !gStrategicView;
}

// clang-format off
constexpr ButtonCommand kMainMapButtonCommands[] = {
    {IDM_AIR_MISSIONS,     ButtonList::MainBar,      MB_AIR,         nullptr},
    {IDM_NEXT_UNIT,        ButtonList::MainBar,      MB_NEXT,        nullptr},
    {IDM_UNDO_MOVE,        ButtonList::MainBar,      MB_UNDO,        UndoAllowed},
    {IDM_PURCHASE,         ButtonList::MainBar,      MB_PURCHASE,    nullptr},
    {IDM_DEPLOY,           ButtonList::MainBar,      MB_DEPLOY,      DeployAllowed},
    {IDM_FORCES,           ButtonList::MainBar,      MB_FORCES,      nullptr},
    {IDM_AIR_LAYER,        ButtonList::MainBar,      MB_LAYER,       nullptr},
    {IDM_STRATEGIC_VIEW,   ButtonList::MainBar,      MB_STRATEGIC,   nullptr},
    {IDM_CHAT,             ButtonList::MainBar,      MB_CHAT,        ChatAllowed},
    {IDM_END_TURN,         ButtonList::MainBar,      MB_END_TURN,    nullptr},
    {IDM_UNIT_LABEL_STYLE, ButtonList::MainBar,      MB_LABEL_STYLE, nullptr},
    {IDM_STATUS,           ButtonList::OptionsPanel, OP_STATUS,      nullptr},
    {IDM_TEXT_PAGE,        ButtonList::OptionsPanel, OP_TEXT_PAGE,   nullptr},
    {IDM_HIDE_UNITS,       ButtonList::OptionsPanel, OP_HIDE_UNITS,  nullptr},
    {IDM_HEX_GRID,         ButtonList::OptionsPanel, OP_GRID,        GridAllowed},
};
// clang-format on

// 1 when the command is one of the button commands (pressed or refused by its guard).
bool MainMapButtonCommand(uint16_t command)
{
    for (const ButtonCommand& c : kMainMapButtonCommands) {
        if (c.command != command) continue;
        if (c.guard && !c.guard()) return true;
        if (c.list == ButtonList::MainBar)
            PressMainBarButton(int16_t(c.entry));
        else
            PressOptionsPanelButton(int16_t(c.entry));
        return true;
    }
    return false;
}

void MainMapCommand(uint16_t command)
{
    if (MainMapButtonCommand(command)) return;
    const bool local = !gNetworkGame;
    UnitRecord* unit = SelectedUnit();
    switch (command) {
    case IDM_INSPECT_UNIT:
        if (unit) {
            gInspectUnitPtr = unit;
            SetGameMode(MODE_INSPECT_UNIT, 1);
        }
        break;
    case IDM_UNIT_INFO:
        if (unit) {
            gUnitScreenUnit = unit;
            SetGameMode(MODE_UNIT_INFO, 1);
        }
        break;
    case IDM_HOLD_UNIT:
        if (unit) unit->flags ^= UNIT_FLAG_HOLD;
        break;
    case IDM_PREV_UNIT:
        gActiveUnit = FindPrevUnit();
        SetUnitActive(gCurrentPlayer, gActiveUnit, true, false);
        UpdateMainBarButtons();
        break;
    case IDM_SOUND_TOGGLE:
        ToggleSoundEffects();
        break;
    case IDM_MUSIC_TOGGLE:
        ToggleMusic();
        break;
    case IDM_UNIT_MARKERS:
        gShowUnitMarkers = gShowUnitMarkers ? 0 : 1;
        // The counters come off first, so that no old badge stays under the new ones.
        DrawMapObjects(0, 0);
        InvalidateScreen(1);
        break;
    case IDM_CENTER_UNIT:
        if (unit) ScrollToObject(unit->mapObject, true);
        break;
    // The unit screen's actions work on its unit: the keys hand them the selected one.
    case IDM_AIR_TRANSPORT:
        if (unit && CanFlyAirMission(unit, 2, unit->player)) {
            gUnitScreenUnit = unit;
            UnitScreenActionClick();
        }
        break;
    case IDM_RESUPPLY:
        if (UnitCanResupply(unit)) {
            gUnitScreenUnit = unit;
            ResupplyClick();
        }
        break;
    case IDM_REINFORCE:
        if (UnitCanReinforce(unit)) {
            gUnitScreenUnit = unit;
            ReinforceClick();
        }
        break;
    case IDM_SAVE_GAME:
    case IDM_LOAD_GAME:
        if (local) {
            gReturnMode = MODE_MAIN_MAP;
            SetGameMode(command == IDM_SAVE_GAME ? MODE_SAVE_GAME : MODE_LOAD_GAME, 1);
        }
        break;
    case IDM_QUICK_SAVE:
        if (local) QuickSave();
        break;
    case IDM_WEATHER_OPTION:
        if (local) gWeatherEffects = gWeatherEffects ? 0 : 1;
        break;
    case IDM_AMMO_OPTION:
        if (local) gLimitedAmmo = gLimitedAmmo ? 0 : 1;
        break;
    case IDM_DOSSIER:
        gShownHighScore = -1; // the own dossier, whatever the high-score screen showed last
        SetGameMode(MODE_DOSSIER, 1);
        break;
    case IDM_FULL_MAP:
        ToggleFullMapPanel();
        break;
    case IDM_SCROLL_UP:
    case IDM_SCROLL_DOWN: {
        const int step = command == IDM_SCROLL_UP ? -gScrollStep : gScrollStep;
        gScrollY = int16_t(gScrollY + step);
        ClampScrollPosition();
        gRedrawAll = 1;
        break;
    }
    case IDM_SCROLL_LEFT:
    case IDM_SCROLL_RIGHT: {
        const int step = command == IDM_SCROLL_LEFT ? -gScrollStep : gScrollStep;
        gScrollX = int16_t(gScrollX + step);
        ClampScrollPosition();
        gRedrawAll = 1;
        break;
    }
    case IDM_SCROLL_STEP_UP:
        gScrollStep = uint8_t(std::min(gScrollStep + 8, 80));
        break;
    case IDM_SCROLL_STEP_DOWN:
        if (gScrollStep > 8) gScrollStep = uint8_t(std::max(gScrollStep - 8, 8));
        break;
    default: // 5, Alt+A, Shift+R
        break;
    }
}

void DeployCommand(uint16_t command)
{
    switch (command) {
    case IDM_PURCHASE:
        gActiveButton = DEPLOY_BUY;
        DeployBuyButton();
        break;
    case IDM_AIR_LAYER:
        gActiveButton = DEPLOY_AIR_LAYER;
        ToggleMapViewFlag();
        break;
    case IDM_STRATEGIC_VIEW:
        gActiveButton = DEPLOY_STRATEGIC;
        DeployToggleHexView();
        break;
    case IDM_HEX_GRID:
        if (!gStrategicView) {
            gActiveButton = DEPLOY_HEX_GRID;
            ToggleHexGridButton();
        }
        break;
    case IDM_SCROLL_STEP_UP:
    case IDM_SCROLL_STEP_DOWN: {
        const int count = gFacingCount;
        if (count <= 0) break;
        gDeployFacing = command == IDM_SCROLL_STEP_UP
                            ? uint8_t((gDeployFacing + 1) % count)
                            : uint8_t((gDeployFacing + count - 1) % count);
        // Until a unit is placed there is no unit to turn: the facing alone steps.
        const int player = gCurrentPlayer;
        if (player < 0 || player >= 4 || gLastPlacedUnit < 0) break;
        const UnitRecord* placed = GetUnit(player, gLastPlacedUnit);
        if (!placed || placed->mapObject < 0) break;
        SetSpriteFacing(placed->mapObject, gDeployFacing);
        // Put back the map under every object first: drawn without that, the old frame
        // would stay under the new one and be saved as the unit's background.
        DrawMapObjects(0, 1);
        InvalidateScreen(0);
        break;
    }
    default:
        break;
    }
}

} // namespace

void HandleMenuCommand(uint16_t command)
{
    if (InScenarioScreen(gGameMode) && !IsLocalPlayersTurn()) {
        // On another player's turn only the chat key acts, and only over the map.
        if (command == IDM_CHAT && gNetworkGame && gGameMode == MODE_MAIN_MAP)
            PressMainBarButton(MB_CHAT);
        return;
    }
    if (command == IDM_ESCAPE) {
        if (EscapeFn fn = EscapeAction(gGameMode)) fn();
        return;
    }
    if (gGameMode == MODE_MAIN_MAP) MainMapCommand(command);

    if (gGameMode == MODE_START_MENU) {
        if (command == IDM_SOUND_TOGGLE) ToggleSoundEffects();
        if (command == IDM_MUSIC_TOGGLE) ToggleMusic();
    }
    if (gGameMode == MODE_EDIT_PLAYERS && command == IDM_DEPLOY) PlayerEditorDeployCommand();
    // On the player editor the load key opens the user folder's scenarios for editing.
    if (gGameMode == MODE_EDIT_PLAYERS && command == IDM_LOAD_GAME) PlayerEditorLoadCommand();
    // On the scenario list the air-mission key, M, opens the editor menu.
    if (gGameMode == MODE_EDIT_SCENARIO && command == IDM_AIR_MISSIONS) ScenarioListEditorMenuKey();
    if (gGameMode == MODE_DEPLOY) DeployCommand(command);
    if (command == IDM_QUIT) endgame(__LINE__, __FILE__);
    if (command == IDM_SCROLL_UP || command == IDM_SCROLL_DOWN) {
        const bool up = command == IDM_SCROLL_UP;
        switch (gGameMode) {
        case MODE_SAVE_GAME:
        case MODE_LOAD_GAME:
        case MODE_SAVE_SCENARIO:
            up ? ScrollSaveListUp() : ScrollSaveListDown();
            break;
        case MODE_USER_SCENARIOS:
        case MODE_SCENARIO_SELECT:
            up ? ScrollScenarioListUp() : ScrollScenarioListDown();
            break;
        case MODE_MAP_CHOOSER:
            up ? MapListScrollUp() : MapListScrollDown();
            break;
        default:
            break;
        }
    }
}
