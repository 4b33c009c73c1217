// The game-mode switch and the draw hub.
#include "engine/Gui.h"

#include "editors/Editmap.h"
#include "editors/editmenu.h"
#include "editors/Editconf.h"
#include "editors/Editforce.h"
#include "editors/Edithex.h"
#include "editors/Editplay.h"
#include "editors/Editpres.h"
#include "editors/Editscen.h"
#include "editors/Editside.h"
#include "editors/Editunit.h"
#include "editors/Hexdata.h"
#include "editors/Loadmap.h"
#include "engine/Accel.h"
#include "engine/Cursor.h"
#include "engine/Draw.h"
#include "engine/Hotspot.h"
#include "engine/Mapdraw.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "engine/Movie.h"
#include "engine/TextDraw.h"
#include "network/Mpscreen.h"
#include "rules/Airmission.h"
#include "rules/GameState.h"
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

int32_t gGameMode = 0;
int32_t gLastGameMode = 0;
int32_t gModalBaseMode = 0;
int16_t gRedrawBackground = 0;

namespace {

// Mode 1 shows the bare map and takes no clicks. The table stays installed but
// counts as empty, so reinstalling it (SetHotspotList recounts) brings it back.
void InitMapBackdrop()
{
    gHotspotCount = -1;
}

void DrawMapBackdrop()
{
    // This buffer now shows the map at the current position (see the per-buffer
    // memory of the frame code); the other buffer keeps its own.
    RefreshMapView(true, 0);
    DrawAnimationLayer();
    ClearScreenBars();
}

void InitDeployForCurrentPlayer()
{
    InitDeployScreen(gCurrentPlayer);
}

// The editors' deployment panels place under the editor's relaxed rules.
void InitEditorDeploy()
{
    gEditorDeploy = 1;
    InitDeployScreen(gCurrentPlayer);
}

void DrawAirSupremacyFull()
{
    DrawAirSupremacyScreen(1);
}

} // namespace

GameModeEntry gGameModeTable[GAME_MODE_LAST + 1] = {
    {nullptr, nullptr, nullptr},
    /* 1 */ {InitMapBackdrop, DrawMapBackdrop, nullptr},
    /* 2 */ {EnterStartScreen, DrawStartScreen, nullptr},
    /* 3 */ {EnterTextPage, DrawTextPage, nullptr},
    /* 4 */ {EnterModeSelect, DrawModeSelectScreen, nullptr},
    /* 5 */ {InitMainScreen, DrawMainScreen, nullptr},
    /* 6 */ {EnterPurchaseScreen, DrawPurchaseScreen, nullptr},
    /* 7 */ {EnterPurchaseScreen, DrawPurchaseScreen, nullptr},
    /* 8 */ {EnterPurchaseScreen, DrawPurchaseScreen, nullptr},
    /* 9 */ {InitLoadSaveScreen, DrawLoadSaveScreen, nullptr},
    /* 10 */ {InitLoadSaveScreen, DrawLoadSaveScreen, nullptr},
    /* 11 */ {InitLoadSaveScreen, DrawLoadSaveScreen, nullptr},
    /* 12 */ {InitGameOptionsMenu, nullptr, DrawGameOptionsMenu},
    /* 13 */ {InitPopupMenuMode, DrawMainScreen, nullptr},
    /* 14 */ {EnterWinnerScreen, DrawWinnerScreen, nullptr},
    /* 15 */ {EnterScoreScreen, DrawScoreScreen, nullptr},
    /* 16 */ {InitMainScreen, DrawMainScreen, nullptr},
    /* 17 */ {InitDossierScreen, DrawDossierScreen, nullptr},
    /* 18 */ {InitHighScoreScreen, DrawHighScoreScreen, nullptr},
    /* 19 */ {InitMultiplayerScreen, DrawMultiplayerScreen, nullptr},
    /* 20 */ {InitInspectUnitScreen, DrawInspectUnitScreen, nullptr},
    /* 21 */ {EnterScenarioScreen, DrawScenarioScreen, nullptr},
    /* 22 */ {EnterScenarioScreen, DrawScenarioScreen, nullptr},
    /* 23 */ {InitCampaignScreen, DrawCampaignScreen, nullptr},
    /* 24 */ {InitMapChooserScreen, DrawMapChooserScreen, nullptr},
    /* 25 */ {InitForcesScreen, DrawForcesScreen, nullptr},
    /* 26 */ {InitDeployForCurrentPlayer, DrawMainScreen, nullptr},
    /* 27 */ {InitWaitMode, nullptr, nullptr},
    /* 28 */ {InitPromptMode, nullptr, DrawPromptScreen},
    /* 29 */ {nullptr, nullptr, nullptr},
    /* 30 */ {InitMovieScreen, DrawMainScreen, nullptr},
    /* 31 */ {EnterUnitScreen, DrawUnitScreen, nullptr},
    /* 32 */ {EnterNewEquipmentScreen, DrawNewEquipmentScreen, nullptr},
    /* 33 */ {InitMainScreen, nullptr, DrawMessageText},
    /* 34 */ {InitAirMissionScreen, DrawAirMissionScreen, nullptr},
    /* 35 */ {InitMainScreen, DrawMainScreen, nullptr},
    /* 36 */ {InitMainScreen, DrawMainScreen, nullptr},
    /* 37 */ {InitAirSupremacyScreen, DrawAirSupremacyFull, nullptr},
    /* 38 */ {InitScenarioEditor, DrawScenarioEditor, nullptr},
    /* 39 */ {InitPlayerEditor, DrawPlayerEditorScreen, nullptr},
    /* 40 */ {InitGameConfigScreen, DrawGameConfigScreen, nullptr},
    /* 41 */ {InitSidesScreen, DrawSidesScreen, nullptr},
    /* 42 */ {InitForcesEditor, DrawForcesEditor, nullptr},
    /* 43 */ {InitLeaderScreen, DrawLeaderScreen, nullptr},
    /* 44 */ {InitPrestigeBucketsScreen, DrawPrestigeBucketsScreen, nullptr},
    /* 45 */ {InitUnitEditor, DrawUnitEditorScreen, nullptr},
    /* 46 */ {InitHexEditor, DrawHexEditScreen, nullptr},
    /* 47 */ {InitEditorDeploy, DrawMainScreen, nullptr},
    /* 48 */ {InitEditorMenu, DrawEditorMenu, nullptr},
    /* 49 */ {InitMapEditor, DrawMapEditorScreen, nullptr},
    /* 50 */ {InitEditorDeploy, DrawMainScreen, nullptr},
    /* 51 */ {EnterHexDataMode, UpdateEditorMapView, nullptr},
    /* 52 */ {EnterMode52, DrawMainScreen, nullptr},
    /* 53 */ {InitMovieScreen, DrawMainScreen, nullptr},
};

bool IsOverlayMode(int32_t mode)
{
    return mode == MODE_OPTIONS_MENU || mode == MODE_WAIT || mode == MODE_PROMPT ||
           mode == MODE_TEXT_ENTRY || mode == MODE_MESSAGE_BOX;
}

void (*GameModeInit(int32_t mode))()
{
    if (mode < GAME_MODE_FIRST || mode > GAME_MODE_LAST) return InitMainScreen;
    return gGameModeTable[mode].init;
}

void (*GameModeDraw(int32_t mode))()
{
    if (mode < GAME_MODE_FIRST || mode > GAME_MODE_LAST_DRAWN) return DrawMainScreen;
    return gGameModeTable[mode].draw;
}

namespace {

void DrawOverlayPart(int32_t mode)
{
    if (mode < GAME_MODE_FIRST || mode > GAME_MODE_LAST) return;
    if (auto overlay = gGameModeTable[mode].overlay) overlay();
}

// The screen under the current overlay. That screen can itself be an overlay: the
// options menu's exit prompt runs over mode 12, which draws over its own base. The
// prompt records that base in gModalBaseMode, so the stack is drawn bottom up. Only
// that one extra level exists, and a base that is itself an overlay (or the
// overlay's own number) is left out rather than followed.
void DrawBaseScreen(int32_t screen)
{
    if (!IsOverlayMode(screen)) {
        if (auto draw = GameModeDraw(screen)) draw();
        return;
    }
    if (!IsOverlayMode(gModalBaseMode)) {
        if (auto draw = GameModeDraw(gModalBaseMode)) draw();
    }
    DrawOverlayPart(screen);
}

} // namespace

void SetGameMode(int32_t mode, uint8_t redraw)
{
    if (mode == gGameMode) return;
    // However a deployment ends (its done button, the turn clock, the end of the
    // scenario), its panel goes with it.
    CloseDeployPanelForMode(mode);
    gDirtyOverflow = 1;
    SetCursorShape(0);
    HideFloatingText();
    gLastGameMode = gGameMode;
    gGameMode = mode;
    if (auto init = GameModeInit(mode)) init();
    if (redraw) InvalidateScreen(1);
}

void InitPopupMenuMode() {}

void RestoreLastGameMode()
{
    const int32_t overlay = gGameMode;
    gRedrawAll = 1;
    SetGameMode(gLastGameMode, 0);
    gLastGameMode = overlay;
}

uint8_t DrawScreen()
{
    if (!gAppActive) return 0;
    if (IsOverlayMode(gGameMode)) {
        DrawBaseScreen(gLastGameMode);
        DrawOverlayPart(gGameMode);
    } else {
        DrawBaseScreen(gGameMode);
    }
    FlipSurface();
    gRedrawAll = 0;
    return 1;
}

uint8_t InvalidateScreen(uint8_t redrawNow)
{
    gRedrawAll = 1;
    gRedrawBackground = 1;
    gDirtyOverflow = 1;
    if (redrawNow) return DrawScreen();
    return 1;
}
