// The shell's rows of the engine's tables, its hooks and its listener of the rules.
#include "shell/ShellScreens.h"

#include "ai/Ai.h"
#include "engine/EngineHooks.h"
#include "engine/Gui.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "engine/Movie.h"
#include "rules/Airmission.h"
#include "rules/Events.h"
#include "rules/GameState.h"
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
#include "shell/Mainmenu.h"
#include "shell/Mainscrn.h"
#include "shell/Purchscrn.h"
#include "shell/RulesScreens.h"
#include "shell/Scenscrn.h"
#include "shell/Unitcard.h"
#include "shell/Unitscrn.h"
#include "shell/Winner.h"

namespace {

void InitDeployForCurrentPlayer()
{
    InitDeployScreen(gCurrentPlayer);
}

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
    InstallGameModes(kShellModes);
    InstallShellKeyCommands();
    gGameModeFallback = {InitMainScreen, DrawMainScreen, nullptr};
    gGameModeSwitchHook = CloseDeployPanelForMode;

    gEngineHooks.mainWndProc = MainWndProc;
    gEngineHooks.defaultWndProc = DefaultWndProc;
    gEngineHooks.restoreLostSurfaces = RestoreLostSurfaces;
    gEngineHooks.checkEdgeScroll = CheckEdgeScroll;
    gEngineHooks.drawMainScreen = DrawMainScreen;
    gEngineHooks.clearScreenBars = ClearScreenBars;
    gEngineHooks.serveModalTimeUp = ServeModalTimeUp;
    gEngineHooks.endGame = endgame;
    gEngineHooks.requestQuit = [](int line, const char* file) {
        if (!gDisplayMade) return false;
        RequestProgramEnd(line, file);
        return true;
    };
    gEngineHooks.exitError = ExitError;
}

// The screens' side of a computer turn's display.
void InstallAiTurnView()
{
    gAiTurnViewHook = [] {
        CloseMainPanels();
        if (gStrategicView) ToggleStrategicMap();
    };
}

} // namespace

void InstallShellLayer()
{
    InstallShellScreens();
    InstallAiTurnView();
    AddRulesListener(&ShellRulesListener());
    InstallDeployPlace();
}
