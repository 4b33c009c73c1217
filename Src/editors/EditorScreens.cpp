// The editors' rows of the game-mode and key-command tables, their entries of the
// shell's hook record and their listener of the rules.
#include "editors/EditorScreens.h"

#include "editors/Editconf.h"
#include "editors/Editforce.h"
#include "editors/Edithex.h"
#include "editors/Editmap.h"
#include "editors/editmenu.h"
#include "editors/Editplay.h"
#include "editors/Editpres.h"
#include "editors/Editscen.h"
#include "editors/Editside.h"
#include "editors/Editunit.h"
#include "editors/Hexdata.h"
#include "editors/Loadmap.h"
#include "editors/RulesEditors.h"
#include "engine/Accel.h"
#include "engine/Gui.h"
#include "rules/Events.h"
#include "rules/GameState.h"
#include "shell/Deploy.h"
#include "shell/Mainscrn.h"
#include "shell/ShellHooks.h"

namespace {

// The editors' deployment panels place under the editor's relaxed rules.
void InitEditorDeploy()
{
    // The flag goes up before InitDeployScreen runs, so the screen is already set up under it. The
    // panel opens for gCurrentPlayer, the player the editor was last showing.
    gEditorDeploy = 1;
    InitDeployScreen(gCurrentPlayer);
}

// clang-format off
const GameModeRow kEditorModes[] = {
    {MODE_MAP_CHOOSER,         {InitMapChooserScreen, DrawMapChooserScreen, nullptr}},
    {MODE_EDIT_SCENARIO,       {InitScenarioEditor, DrawScenarioEditor, nullptr}},
    {MODE_EDIT_PLAYERS,        {InitPlayerEditor, DrawPlayerEditorScreen, nullptr}},
    {MODE_EDIT_GAME_CONFIG,    {InitGameConfigScreen, DrawGameConfigScreen, nullptr}},
    {MODE_EDIT_SIDES,          {InitSidesScreen, DrawSidesScreen, nullptr}},
    {MODE_EDIT_FORCES,         {InitForcesEditor, DrawForcesEditor, nullptr}},
    {MODE_EDIT_LEADERS,        {InitLeaderScreen, DrawLeaderScreen, nullptr}},
    {MODE_EDIT_PLAYER_VALUES,  {InitPrestigeBucketsScreen, DrawPrestigeBucketsScreen, nullptr}},
    {MODE_EDIT_UNIT,           {InitUnitEditor, DrawUnitEditorScreen, nullptr}},
    {MODE_EDIT_HEX,            {InitHexEditor, DrawHexEditScreen, nullptr}},
    {MODE_EDIT_DEPLOY,         {InitEditorDeploy, DrawMainScreen, nullptr}},
    {MODE_EDITOR_MENU,         {InitEditorMenu, DrawEditorMenu, nullptr}},
    {MODE_EDIT_MAP,            {InitMapEditor, DrawMapEditorScreen, nullptr}},
    {MODE_EDIT_HEX_DEPLOY,     {InitEditorDeploy, DrawMainScreen, nullptr}},
    {MODE_EDIT_HEX_DATA,       {EnterHexDataMode, UpdateEditorMapView, nullptr}},
};
// clang-format on

void MapChooserCommand(uint16_t command)
{
    // A command is a single value, so at most one of these tests passes; a command that matches
    // neither does nothing on this screen.
    if (command == IDM_SCROLL_UP) MapListScrollUp();
    if (command == IDM_SCROLL_DOWN) MapListScrollDown();
}

// On the scenario list the air-mission key, M, opens the editor menu.
void ScenarioListCommand(uint16_t command)
{
    if (command == IDM_AIR_MISSIONS) ScenarioListEditorMenuKey();
}

// On the player editor the load key opens the user folder's scenarios for editing.
void PlayerEditorCommand(uint16_t command)
{
    // The deploy key calls the same function as the deploy button's click in gPlayerEditorButtons,
    // so a change to that function reaches both.
    if (command == IDM_DEPLOY) PlayerEditorDeployCommand();
    if (command == IDM_LOAD_GAME) PlayerEditorLoadCommand();
}

// clang-format off
const KeyCommandModeRow kEditorKeys[] = {
    {MODE_MAP_CHOOSER,      {MapChooserCommand, MapChooserExitCommand}},
    {MODE_EDIT_SCENARIO,    {ScenarioListCommand, ScenarioEditorExitCommand}},
    {MODE_EDIT_PLAYERS,     {PlayerEditorCommand, PlayerEditorExitCommand}},
    {MODE_EDIT_GAME_CONFIG, {.escape = LeaveGameConfig}},
    {MODE_EDIT_SIDES,       {.escape = SidesExitCommand}},
    {MODE_EDIT_FORCES,      {.escape = ForcesEditorExit}},
    {MODE_EDIT_LEADERS,     {.escape = LeaderScreenExit}},
    {MODE_EDITOR_MENU,      {.escape = EditorMenuExitCommand}},
};
// clang-format on

void InstallEditorScreens()
{
    // Both tables are keyed by game mode. A new editor screen needs a row in kEditorModes, and one
    // in kEditorKeys only if it answers keys: MODE_EDIT_UNIT, for example, has a mode row and no
    // key row.
    InstallGameModes(kEditorModes);
    InstallKeyCommands(kEditorKeys);
}

} // namespace

// Registers the screens first and then the listener of the rules. The listener is handed over by
// address, so the object behind EditorsRulesListener must stay alive for as long as rules events
// can arrive.
void InstallEditorsLayer()
{
    InstallEditorScreens();
    AddRulesListener(&EditorsRulesListener());
}

// Fills five entries of gShellHooks by plain assignment and leaves the rest of the record as it
// was. Through them the shell reaches the editors without naming their functions.
void InstallEditorsShellHooks()
{
    gShellHooks.mapEditorWndProc = MapEditorWndProc;
    // The lambda captures nothing and writes a global, so it has no lifetime to look after. Player
    // numbers count from 0, so 0 is the first player.
    gShellHooks.editFirstPlayer = [] { gHexEditPlayer = 0; };
    gShellHooks.takeScenarioToEdit = TakeScenarioToEdit;
    gShellHooks.editorWorkUnsaved = EditorWorkUnsaved;
    // This is the same function InitPlayerEditor calls after a scenario has come in from the load
    // screen.
    gShellHooks.forgetEditorWork = BeginEditorWorkAfresh;
}

void InstallEditorsPart()
{
    InstallEditorsLayer();
    InstallEditorsShellHooks();
}
