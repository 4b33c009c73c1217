// The shell's rows of the key-command table: what each key does on the game's screens.
#include "shell/ShellScreens.h"

#include <algorithm>

#include "data/Text.h"
#include "data/TextLines.h"
#include "gamefile/Savegame.h"
#include "engine/Accel.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/HexDraw.h"
#include "engine/Hotspot.h"
#include "engine/Mapdraw.h"
#include "engine/Mapobj.h"
#include "engine/Mapview.h"
#include "engine/ScreenState.h"
#include "engine/TextDraw.h"
#include "engine/TextFormat.h"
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
#include "shell/DeployPlace.h"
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
#include "shell/Settings.h"
#include "shell/Unitcard.h"
#include "shell/Unitscrn.h"
#include "shell/Winner.h"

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

// The map screen's key commands that stand for a button: each presses its entry of the
// main bar or the options panel, as a click would, when its guard (if any) allows; a key
// its guard refuses says why on the status line, when it has a line for it, and a key
// that switches a view says what it shows now.
enum class ButtonList : uint8_t { MainBar, OptionsPanel };
struct ButtonCommand {
    uint16_t command;
    ButtonList list;
    int16_t entry;
    bool (*guard)();
    int (*refusal)();
    int (*said)();
};

bool UndoAllowed()
{
    return CanUndoMove();
}
bool DeployAllowed()
{
    return HasUnitsToDeploy();
}
int NothingToDeploy()
{
    return TEXT_NOTHING_TO_DEPLOY;
}
bool ChatAllowed()
{
    return gNetworkGame != 0;
}
int ChatNetworkOnly()
{
    return TEXT_CHAT_NETWORK_ONLY;
}
bool GridAllowed()
{
    return !gStrategicView;
}
int LayerShown()
{
    return gAirLayer ? TEXT_AIR_LAYER_SHOWN : TEXT_GROUND_LAYER_SHOWN;
}
int LabelStyleShown()
{
    return gUnitLabelStyle ? TEXT_LABELS_IN_BAR : TEXT_LABELS_FLOAT;
}

// clang-format off
constexpr ButtonCommand kMainMapButtonCommands[] = {
    {IDM_AIR_MISSIONS,     ButtonList::MainBar,      MB_AIR,         nullptr,       nullptr, nullptr},
    {IDM_NEXT_UNIT,        ButtonList::MainBar,      MB_NEXT,        nullptr,       nullptr, nullptr},
    {IDM_UNDO_MOVE,        ButtonList::MainBar,      MB_UNDO,        UndoAllowed,   UndoRefusalLine, nullptr},
    {IDM_PURCHASE,         ButtonList::MainBar,      MB_PURCHASE,    nullptr,       nullptr, nullptr},
    {IDM_DEPLOY,           ButtonList::MainBar,      MB_DEPLOY,      DeployAllowed, NothingToDeploy, nullptr},
    {IDM_FORCES,           ButtonList::MainBar,      MB_FORCES,      nullptr,       nullptr, nullptr},
    {IDM_AIR_LAYER,        ButtonList::MainBar,      MB_LAYER,       nullptr,       nullptr, LayerShown},
    {IDM_STRATEGIC_VIEW,   ButtonList::MainBar,      MB_STRATEGIC,   nullptr,       nullptr, nullptr},
    {IDM_CHAT,             ButtonList::MainBar,      MB_CHAT,        ChatAllowed,   ChatNetworkOnly, nullptr},
    {IDM_END_TURN,         ButtonList::MainBar,      MB_END_TURN,    nullptr,       nullptr, nullptr},
    {IDM_UNIT_LABEL_STYLE, ButtonList::MainBar,      MB_LABEL_STYLE, nullptr,       nullptr, LabelStyleShown},
    {IDM_STATUS,           ButtonList::OptionsPanel, OP_STATUS,      nullptr,       nullptr, nullptr},
    {IDM_TEXT_PAGE,        ButtonList::OptionsPanel, OP_TEXT_PAGE,   nullptr,       nullptr, nullptr},
    {IDM_HIDE_UNITS,       ButtonList::OptionsPanel, OP_HIDE_UNITS,  nullptr,       nullptr, nullptr},
    {IDM_HEX_GRID,         ButtonList::OptionsPanel, OP_GRID,        GridAllowed,   nullptr, nullptr},
};
// clang-format on

// 1 when the command is one of the button commands (pressed or refused by its guard).
bool MainMapButtonCommand(uint16_t command)
{
    for (const ButtonCommand& c : kMainMapButtonCommands) {
        if (c.command != command) continue;
        if (c.guard && !c.guard()) {
            if (c.refusal) ShowStatusNotice(GuiText(c.refusal()));
            return true;
        }
        if (c.list == ButtonList::MainBar)
            PressMainBarButton(int16_t(c.entry));
        else
            PressOptionsPanelButton(int16_t(c.entry));
        if (c.said) ShowStatusNotice(GuiText(c.said()));
        return true;
    }
    return false;
}

// A key that acts on the selected unit says so when there is none.
bool HaveUnit(const UnitRecord* unit)
{
    if (!unit) ShowStatusNotice(GuiText(TEXT_NO_UNIT_SELECTED));
    return unit != nullptr;
}

void MainMapCommand(uint16_t command)
{
    if (MainMapButtonCommand(command)) return;
    const bool local = !gNetworkGame;
    UnitRecord* unit = SelectedUnit();
    char notice[TEXT_BUFFER_SIZE];
    switch (command) {
    case IDM_INSPECT_UNIT:
        if (HaveUnit(unit)) {
            gInspectUnitPtr = unit;
            SetGameMode(MODE_INSPECT_UNIT, 1);
        }
        break;
    case IDM_UNIT_INFO:
        if (HaveUnit(unit)) {
            gUnitScreenUnit = unit;
            SetGameMode(MODE_UNIT_INFO, 1);
        }
        break;
    // A held unit is passed over by the next- and previous-unit keys for this turn.
    case IDM_HOLD_UNIT:
        if (HaveUnit(unit)) {
            unit->flags ^= UNIT_FLAG_HOLD;
            ShowStatusNotice(
                GuiText((unit->flags & UNIT_FLAG_HOLD) ? TEXT_UNIT_HELD : TEXT_UNIT_RELEASED));
            UpdateMainBarButtons();
        }
        break;
    case IDM_PREV_UNIT:
        gActiveUnit = FindPrevUnit();
        SetUnitActive(gCurrentPlayer, gActiveUnit, SCROLL_TO_UNIT, MADE_HERE);
        UpdateMainBarButtons();
        break;
    case IDM_SOUND_TOGGLE:
        ToggleSoundEffects();
        ShowStatusNotice(GuiText(gSettings.soundOn ? TEXT_SOUND_ON : TEXT_SOUND_OFF));
        break;
    case IDM_MUSIC_TOGGLE:
        ToggleMusic();
        ShowStatusNotice(GuiText(gSettings.musicOn ? TEXT_MUSIC_ON : TEXT_MUSIC_OFF));
        break;
    case IDM_UNIT_MARKERS:
        gShowUnitMarkers = gShowUnitMarkers ? 0 : 1;
        // The counters come off first, so that no old badge stays under the new ones.
        DrawMapObjects(0, 0);
        InvalidateScreen(1);
        break;
    case IDM_CENTER_UNIT:
        if (HaveUnit(unit)) ScrollToObject(unit->mapObject, true);
        break;
    // The unit screen's actions work on its unit: the keys hand them the selected one, or
    // say why it cannot have them, as the screen's greyed buttons do.
    case IDM_AIR_TRANSPORT:
        if (!HaveUnit(unit)) break;
        if (CanFlyAirMission(unit, AIR_MISSION_AIR_TRANSPORT, unit->player)) {
            gUnitScreenUnit = unit;
            UnitScreenActionClick();
        } else {
            FormatAirTransportRefusal(unit, notice, sizeof notice);
            ShowStatusNotice(notice);
        }
        break;
    case IDM_RESUPPLY:
    case IDM_REINFORCE: {
        if (!HaveUnit(unit)) break;
        const bool reinforce = command == IDM_REINFORCE;
        if (reinforce ? UnitCanReinforce(unit) : UnitCanResupply(unit)) {
            gUnitScreenUnit = unit;
            if (reinforce)
                ReinforceClick();
            else
                ResupplyClick();
        } else {
            FormatSupplyRefusal(unit, reinforce, notice, sizeof notice);
            ShowStatusNotice(notice);
        }
        break;
    }
    // A network game is neither saved nor loaded, and keeps the rules it began with on
    // every machine: these keys say so there.
    case IDM_SAVE_GAME:
    case IDM_LOAD_GAME:
        if (local) {
            gReturnMode = MODE_MAIN_MAP;
            SetGameMode(command == IDM_SAVE_GAME ? MODE_SAVE_GAME : MODE_LOAD_GAME, 1);
        } else {
            ShowStatusNotice(
                GuiText(command == IDM_SAVE_GAME ? TEXT_NETWORK_NO_SAVE : TEXT_NETWORK_NO_LOAD));
        }
        break;
    case IDM_QUICK_SAVE:
        if (local)
            QuickSaveFromMap(true);
        else
            ShowStatusNotice(GuiText(TEXT_NETWORK_NO_SAVE));
        break;
    // A rule switched by one key says so on the status line, and to what.
    case IDM_WEATHER_OPTION:
        if (local) {
            gWeatherEffects = gWeatherEffects ? 0 : 1;
            ShowStatusNotice(
                GuiText(gWeatherEffects ? TEXT_WEATHER_EFFECTS_ON : TEXT_WEATHER_EFFECTS_OFF));
        } else {
            ShowStatusNotice(GuiText(TEXT_NETWORK_RULES_KEPT));
        }
        break;
    case IDM_AMMO_OPTION:
        if (local) {
            gLimitedAmmo = gLimitedAmmo ? 0 : 1;
            ShowStatusNotice(GuiText(gLimitedAmmo ? TEXT_LIMITED_AMMO_ON : TEXT_LIMITED_AMMO_OFF));
        } else {
            ShowStatusNotice(GuiText(TEXT_NETWORK_RULES_KEPT));
        }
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
        // Another hex lies under the still pointer now.
        ShowStatusUnderPointer();
        break;
    }
    case IDM_SCROLL_LEFT:
    case IDM_SCROLL_RIGHT: {
        const int step = command == IDM_SCROLL_LEFT ? -gScrollStep : gScrollStep;
        gScrollX = int16_t(gScrollX + step);
        ClampScrollPosition();
        gRedrawAll = 1;
        ShowStatusUnderPointer();
        break;
    }
    // The arrow keys' step says what it is now, or that it is at its end already.
    case IDM_SCROLL_STEP_UP:
    case IDM_SCROLL_STEP_DOWN: {
        const bool up = command == IDM_SCROLL_STEP_UP;
        const uint8_t before = gScrollStep;
        if (up)
            gScrollStep = uint8_t(std::min(gScrollStep + 8, 80));
        else if (gScrollStep > 8)
            gScrollStep = uint8_t(std::max(gScrollStep - 8, 8));
        int line = TEXT_SCROLL_STEP_NOW;
        const char* fallback = "The arrow keys now scroll %d pixels a step";
        if (gScrollStep == before) {
            line = up ? TEXT_SCROLL_STEP_MOST : TEXT_SCROLL_STEP_LEAST;
            fallback = up ? "The arrow keys scroll %d pixels a step, the most already"
                          : "The arrow keys scroll %d pixels a step, the least already";
        }
        FormatTextLine(notice, sizeof notice, GuiText(line), "d", fallback, int(gScrollStep));
        ShowStatusNotice(notice);
        break;
    }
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

// On another player's turn only the chat key acts, and only over the map.
void MainMapOtherTurnCommand(uint16_t command)
{
    if (command == IDM_CHAT && gNetworkGame) PressMainBarButton(MB_CHAT);
}

void StartMenuCommand(uint16_t command)
{
    if (command == IDM_SOUND_TOGGLE) ToggleSoundEffects();
    if (command == IDM_MUSIC_TOGGLE) ToggleMusic();
}

void SaveListCommand(uint16_t command)
{
    if (command == IDM_SCROLL_UP) ScrollSaveListUp();
    if (command == IDM_SCROLL_DOWN) ScrollSaveListDown();
}

void ScenarioListCommand(uint16_t command)
{
    if (command == IDM_SCROLL_UP) ScrollScenarioListUp();
    if (command == IDM_SCROLL_DOWN) ScrollScenarioListDown();
}

void StartMenuEscape()
{
    gActiveButton = MAIN_MENU_QUIT;
    MainMenuClick();
}

void MainMapEscape()
{
    PressMainBarButton(MB_GAME_MENU);
}

// The screens that wait for a click to go on take Space (and Esc) as the click.
void ContinueScreenCommand(uint16_t command)
{
    if (command == IDM_CENTER_UNIT) PressContinueKey();
}

void ContinueScreenEscape()
{
    PressContinueKey();
}

// clang-format off
const KeyCommandModeRow kShellKeys[] = {
    {MODE_START_MENU,         {StartMenuCommand, StartMenuEscape}},
    {MODE_TEXT_PAGE,          {.escape = TextPageClick}},
    {MODE_EMAIL_MENU,         {.escape = EnterModeSelect}},
    {MODE_MAIN_MAP,           {MainMapCommand, MainMapEscape, MainMapOtherTurnCommand}},
    {MODE_PURCHASE,           {.escape = LeavePurchaseScreen}},
    {MODE_UPGRADE,            {.escape = LeavePurchaseScreen}},
    {MODE_EDITOR_PURCHASE,    {.escape = LeavePurchaseScreen}},
    {MODE_SAVE_GAME,          {SaveListCommand, LeaveLoadSaveScreen}},
    {MODE_LOAD_GAME,          {SaveListCommand, LeaveLoadSaveScreen}},
    {MODE_SAVE_SCENARIO,      {SaveListCommand, LeaveLoadSaveScreen}},
    {MODE_OPTIONS_MENU,       {.escape = LeaveGameOptionsMenu}},
    {MODE_WINNER,             {ContinueScreenCommand, FullScreenButton}},
    {MODE_MESSAGE_BOX,        {ContinueScreenCommand, ContinueScreenEscape}},
    {MODE_SCORE,              {.escape = FullScreenButton}},
    {MODE_REVEALED_MAP,       {.escape = LeaveFinishedScenario}},
    {MODE_DOSSIER,            {.escape = LeaveDossierScreen}},
    {MODE_HIGH_SCORES,        {.escape = LeaveHighScoreScreen}},
    {MODE_INSPECT_UNIT,       {.escape = InspectUnitDone}},
    {MODE_USER_SCENARIOS,     {ScenarioListCommand, ScenarioScreenBackHandler}},
    {MODE_SCENARIO_SELECT,    {ScenarioListCommand, ScenarioScreenBackHandler}},
    {MODE_CAMPAIGN_SELECT,    {.escape = LeaveCampaignScreen}},
    {MODE_FORCES,             {.escape = ForcesDoneCommand}},
    {MODE_DEPLOY,             {DeployCommand, EndDeployment}},
    {MODE_UNIT_INFO,          {.escape = CloseUnitScreen}},
    {MODE_NEW_EQUIPMENT,      {.escape = ContinueFromNewEquipment}},
    {MODE_AIR_MISSIONS,       {.escape = LeaveAirMissionScreen}},
    {MODE_AIR_MISSION_TARGET, {.escape = CancelAirMission}},
    {MODE_AIR_SUPREMACY,      {.escape = LeaveAirSupremacyScreen}},
};
// clang-format on

} // namespace

void InstallShellKeyCommands()
{
    InstallKeyCommands(kShellKeys);
}
