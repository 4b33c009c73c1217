// The shell's rows of the engine's tables, its entries of the lower layers' hook records
// and its listener of the rules.
#include "shell/ShellScreens.h"

#include "ai/AiHooks.h"
#include "engine/Cursor.h"
#include "engine/EngineHooks.h"
#include "engine/Gui.h"
#include "engine/MapLoad.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "engine/Movie.h"
#include "engine/Sound.h"
#include "gamefile/Hooks.h"
#include "rules/Airmission.h"
#include "rules/Events.h"
#include "rules/GameState.h"
#include "rules/RulesHooks.h"
#include "shell/Airsup.h"
#include "shell/Campaignscrn.h"
#include "shell/Deploy.h"
#include "shell/DeployPlace.h"
#include "shell/Dossier.h"
#include "shell/Forces.h"
#include "shell/Gameopts.h"
#include "shell/Highscore.h"
#include "shell/Init.h"
#include "shell/Kolvar97.h"
#include "shell/Loadsave.h"
#include "shell/Mapclick.h"
#include "shell/Mainmenu.h"
#include "shell/Mainscrn.h"
#include "shell/Purchscrn.h"
#include "shell/RulesScreens.h"
#include "shell/Scenscrn.h"
#include "shell/Unitcard.h"
#include "shell/Unitscrn.h"
#include "shell/Winner.h"

namespace {

// A mode row holds functions without arguments, so this one supplies the player. gCurrentPlayer is
// read each time the deployment screen is entered, not when the table is installed.
void InitDeployForCurrentPlayer()
{
    InitDeployScreen(gCurrentPlayer);
}

// Fits the one-argument draw function into a row's argumentless draw entry; a draw through the
// table therefore passes 1 every time.
void DrawAirSupremacyFull()
{
    DrawAirSupremacyScreen(1);
}

// clang-format off
const GameModeRow kShellModes[] = {
    {MODE_START_MENU,          {EnterStartScreen, DrawStartScreen, nullptr}},
    {MODE_TEXT_PAGE,           {EnterTextPage, DrawTextPage, nullptr}},
    {MODE_EMAIL_MENU,          {EnterModeSelect, DrawModeSelectScreen, nullptr}},
    {MODE_MAIN_MAP,            {InitMainScreen, DrawMainScreen, nullptr}},
    {MODE_PURCHASE,            {EnterPurchaseScreen, DrawPurchaseScreen, nullptr}},
    {MODE_UPGRADE,             {EnterPurchaseScreen, DrawPurchaseScreen, nullptr}},
    {MODE_EDITOR_PURCHASE,     {EnterPurchaseScreen, DrawPurchaseScreen, nullptr}},
    {MODE_SAVE_GAME,           {InitLoadSaveScreen, DrawLoadSaveScreen, nullptr}},
    {MODE_LOAD_GAME,           {InitLoadSaveScreen, DrawLoadSaveScreen, nullptr}},
    {MODE_SAVE_SCENARIO,       {InitLoadSaveScreen, DrawLoadSaveScreen, nullptr}},
    {MODE_OPTIONS_MENU,        {InitGameOptionsMenu, nullptr, DrawGameOptionsMenu}},
    {MODE_POPUP_MENU,          {InitPopupMenuMode, DrawMainScreen, nullptr}},
    {MODE_WINNER,              {EnterWinnerScreen, DrawWinnerScreen, nullptr}},
    {MODE_SCORE,               {EnterScoreScreen, DrawScoreScreen, nullptr}},
    {MODE_REVEALED_MAP,        {InitMainScreen, DrawMainScreen, nullptr}},
    {MODE_DOSSIER,             {InitDossierScreen, DrawDossierScreen, nullptr}},
    {MODE_HIGH_SCORES,         {InitHighScoreScreen, DrawHighScoreScreen, nullptr}},
    {MODE_INSPECT_UNIT,        {InitInspectUnitScreen, DrawInspectUnitScreen, nullptr}},
    {MODE_USER_SCENARIOS,      {EnterScenarioScreen, DrawScenarioScreen, nullptr}},
    {MODE_SCENARIO_SELECT,     {EnterScenarioScreen, DrawScenarioScreen, nullptr}},
    {MODE_CAMPAIGN_SELECT,     {InitCampaignScreen, DrawCampaignScreen, nullptr}},
    {MODE_FORCES,              {InitForcesScreen, DrawForcesScreen, nullptr}},
    {MODE_DEPLOY,              {InitDeployForCurrentPlayer, DrawMainScreen, nullptr}},
    {MODE_MOVIE_DSHOW,         {InitMovieScreen, DrawMainScreen, nullptr}},
    {MODE_UNIT_INFO,           {EnterUnitScreen, DrawUnitScreen, nullptr}},
    {MODE_NEW_EQUIPMENT,       {EnterNewEquipmentScreen, DrawNewEquipmentScreen, nullptr}},
    {MODE_MESSAGE_BOX,         {InitMainScreen, nullptr, DrawMessageText}},
    {MODE_AIR_MISSIONS,        {InitAirMissionScreen, DrawAirMissionScreen, nullptr}},
    {MODE_AIR_MISSION_FLIGHT,  {InitMainScreen, DrawMainScreen, nullptr}},
    {MODE_AIR_MISSION_TARGET,  {InitMainScreen, DrawMainScreen, nullptr}},
    {MODE_AIR_SUPREMACY,       {InitAirSupremacyScreen, DrawAirSupremacyFull, nullptr}},
    {MODE_STUB_52,             {EnterMode52, DrawMainScreen, nullptr}},
    {MODE_MOVIE,               {InitMovieScreen, DrawMainScreen, nullptr}},
};
// clang-format on

void InstallShellScreens()
{
    // The rows are a constant of static lifetime, so they stay valid after this call returns.
    InstallGameModes(kShellModes);
    // The key rows form a second table under the same mode numbers. A new screen needs a row there
    // only if it answers keys: MODE_MOVIE, for one, has a mode row and no key row.
    InstallShellKeyCommands();
    // Same enter and draw functions as the MODE_MAIN_MAP row, but written out separately: a change
    // to that row does not reach the fallback by itself.
    gGameModeFallback = {InitMainScreen, DrawMainScreen, nullptr};
}

} // namespace

void InstallShellLayer()
{
    InstallShellScreens();
    // The listener is handed over by address, so ShellRulesListener must return a reference to an
    // object that lasts as long as the rules may call it.
    AddRulesListener(&ShellRulesListener());
    InstallDeployPlace();
}

void InstallShellEngineHooks()
{
    // A reference, not a copy: the assignments below must land in the global record. Entries not
    // named here keep the value they had.
    EngineHooks& h = gEngineHooks;
    h.mainWndProc = MainWndProc;
    h.defaultWndProc = DefaultWndProc;
    h.restoreLostSurfaces = RestoreLostSurfaces;
    h.checkEdgeScroll = CheckEdgeScroll;
    h.drawMainScreen = DrawMainScreen;
    h.clearScreenBars = ClearScreenBars;
    h.serveModalTimeUp = ServeModalTimeUp;
    h.endGame = endgame;
    // gDisplayMade is tested at each quit request, not at installation, so the hook can be
    // installed before the display exists. While it is 0 the caller gets
    // QuitWithNoProgramRunning's own answer; after that RequestProgramEnd is called and the answer
    // is true.
    h.requestQuit = [](int line, const char* file) {
        if (!gDisplayMade) return QuitWithNoProgramRunning(line, file);
        RequestProgramEnd(line, file);
        return true;
    };
    h.exitError = ExitError;
    h.gameModeSwitching = CloseDeployPanelForMode;
}

void InstallShellRulesHooks()
{
    RulesHooks& h = gRulesHooks;
    h.shownPlacePanel = ShownDeployPanel;
    h.sortUnitsForDisplay = SortUnitsForDisplay;
    h.editingScreenShown = EditingScreenShown;
}

// A computer turn's moves are seen on the map.
void InstallShellAiHooks()
{
    // The strategic view is left by a toggle, hence the test: with gStrategicView at 1 the call
    // switches it off, while at 0 an untested call would switch it on just as the computer's moves
    // are to be seen.
    gAiHooks.showTurnOnMap = [] {
        CloseMainPanels();
        if (gStrategicView) ToggleStrategicMap();
    };
}

// The game files' hooks: the display (the engine's map view and sound, the shell's map
// objects) brings up what a load put in the game state. The engine may not include the
// game files (both stand on the rules), so the shell, on both, joins them.
void InstallShellGameFileHooks()
{
    GameFileHooks& h = gGameFileHooks;
    h.mapCommitted = BringUpLoadedMap;
    h.loadBegins = StartWaitCursor;
    // The load's own steps call the cursor's timer procedure directly, so it runs without waiting
    // for a timer.
    h.loadStep = CursorTimerProc;
    // Sets shape 0 whatever the cursor was before the load, since nothing here remembers the
    // earlier shape.
    h.loadEnds = [] { SetCursorShape(0); };
    // Both pointers are written without a test, so the caller must pass two valid addresses.
    h.readScroll = [](int16_t* x, int16_t* y) {
        *x = gScrollX;
        *y = gScrollY;
    };
    // The counterpart of readScroll: a pair read as 320, 96 goes back as 320, 96. It neither
    // clamps the position nor asks for a redraw, as the scroll keys do, so that is left to the
    // caller.
    h.setScroll = [](int16_t x, int16_t y) {
        gScrollX = x;
        gScrollY = y;
    };
    h.mapObjectsRestored = RestoreBlownBridges;
    h.unitsPlaced = DrawMapIcons;
    h.savedGameLoaded = PlayScenarioMusic;
    h.loadDamaged = ShowRefusal;
}

// The four hook installers only assign to their own global records, so repeating them changes
// nothing. InstallShellLayer registers tables and a listener through calls instead, so count on a
// single run.
void InstallShellPart()
{
    InstallShellLayer();
    InstallShellGameFileHooks();
    InstallShellRulesHooks();
    InstallShellAiHooks();
    InstallShellEngineHooks();
}
