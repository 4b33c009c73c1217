// Stand-ins for the services that the mode switch and the screen buttons call in
// modules that are not built yet. Each does what a game needs at this stage: the
// screens' routines install no buttons and draw nothing, sound is silent, the cursor
// keeps no picture. Each is weak, so the real module's definition takes its place as
// soon as it is linked.
#include "engine/Gui.h"
#include "engine/GuiPlaceholders.h"
#include "engine/Capture.h"
#include "engine/Hotspot.h"
#include "platform/Window.h"

#define PLACEHOLDER __attribute__((weak))

PLACEHOLDER uint8_t gAppActive = 0;
PLACEHOLDER int32_t gMouseButtonDown = 0;
PLACEHOLDER int16_t gScrollX = 0;
PLACEHOLDER int16_t gScrollY = 0;
PLACEHOLDER uint8_t gChatBlink = 0;
PLACEHOLDER int32_t gRightButtonDown = 0;
PLACEHOLDER uint8_t gMusicFileMode = 0;

PLACEHOLDER void UpdateMusic() {}
PLACEHOLDER void PauseMusic() {}
PLACEHOLDER void ReceiveMessages() {}

// The shared handling: activation, the pointer and its buttons (fed to the screen's
// buttons at the last move's position), F11.
PLACEHOLDER int32_t DefaultWndProc(const WindowMessage& m)
{
    switch (m.type) {
    case WM_ACTIVATE:
        gAppActive = m.active;
        break;
    case WM_KEY_DOWN:
        if (m.key == KEY_F11) CaptureScreenToBmp();
        break;
    case WM_MOUSE_MOVE:
        gMouseX = m.x;
        gMouseY = m.y;
        break;
    case WM_LEFT_DOWN:
        gMouseButtonDown = 1;
        scanbuttons(SCAN_LEFT_DOWN, gMouseX, gMouseY);
        break;
    case WM_LEFT_UP:
        gMouseButtonDown = 0;
        scanbuttons(SCAN_LEFT_UP, gMouseX, gMouseY);
        break;
    case WM_RIGHT_DOWN:
        gRightButtonDown = 1;
        scanbuttons(SCAN_RIGHT_DOWN, gMouseX, gMouseY);
        break;
    case WM_RIGHT_UP:
        gRightButtonDown = 0;
        scanbuttons(0x205, gMouseX, gMouseY);
        break;
    default:
        break;
    }
    return 0;
}

PLACEHOLDER int32_t MainWndProc(const WindowMessage& m)
{
    if (m.type == WM_KEY_DOWN && m.key == KEY_F11) {
        CaptureScreenToBmp();
        return 0;
    }
    if (gGameMode == MODE_WAIT) return WaitWndProc(m);
    if (gGameMode == MODE_TEXT_ENTRY) return TextEntryWndProc(m);
    return DefaultWndProc(m);
}

PLACEHOLDER ShapeSet gShapesPurchase;
PLACEHOLDER ShapeSet gShapesDossier;
PLACEHOLDER ShapeSet gShapesLoadsave;
PLACEHOLDER ShapeSet gShapesOldescen;
PLACEHOLDER ShapeSet gShapesCareer;
PLACEHOLDER ShapeSet gShapesOldneqp;
PLACEHOLDER ShapeSet gShapesButton2;
PLACEHOLDER ShapeSet gShapesMgScen;
PLACEHOLDER ShapeSet gShapesStart;
PLACEHOLDER ShapeSet gShapesInfoicn2;
PLACEHOLDER ShapeSet gShapesMainbar;
PLACEHOLDER ShapeSet gShapesAudio;
PLACEHOLDER ShapeSet gShapesAirset;
PLACEHOLDER ShapeSet gShapesGamefunc;
PLACEHOLDER ShapeSet gShapesAirslct;
PLACEHOLDER ShapeSet gShapesInspunit;
PLACEHOLDER ShapeSet gShapesDialog;
PLACEHOLDER ShapeSet gShapesEdplshdn;
PLACEHOLDER ShapeSet gShapesScendesc;
PLACEHOLDER ShapeSet gShapesMouse;

PLACEHOLDER void DrawMapView(int16_t, int16_t, uint8_t) {}
PLACEHOLDER void DrawAnimationLayer() {}

// The two black bars of the map screens: top 0..21, bottom 572..600.
PLACEHOLDER void ClearScreenBars()
{
    const uint16_t black = TextColourToPixel16(7);
    FillRectPixel(0, 0, 800, 21, black);
    FillRectPixel(0, 572, 800, 600, black);
}

PLACEHOLDER int PlaySoundEffect(int, int)
{
    return -1;
}


// The screens, by their own names.
PLACEHOLDER void EnterStartScreen() {}
PLACEHOLDER void DrawStartScreen() {}
PLACEHOLDER void EnterTextPage() {}
PLACEHOLDER void DrawTextPage() {}
PLACEHOLDER void EnterModeSelect() {}
PLACEHOLDER void DrawModeSelectScreen() {}
PLACEHOLDER void InitMainScreen() {}
PLACEHOLDER void DrawMainScreen() {}
PLACEHOLDER void EnterPurchaseScreen() {}
PLACEHOLDER void DrawPurchaseScreen() {}
PLACEHOLDER void InitLoadSaveScreen() {}
PLACEHOLDER void DrawLoadSaveScreen() {}
PLACEHOLDER void InitGameOptionsMenu() {}
PLACEHOLDER void DrawGameOptionsMenu() {}
PLACEHOLDER void InitPopupMenuMode() {}
PLACEHOLDER void EnterWinnerScreen() {}
PLACEHOLDER void DrawWinnerScreen() {}
PLACEHOLDER void EnterScoreScreen() {}
PLACEHOLDER void DrawScoreScreen() {}
PLACEHOLDER void InitDossierScreen() {}
PLACEHOLDER void DrawDossierScreen() {}
PLACEHOLDER void InitHighScoreScreen() {}
PLACEHOLDER void DrawHighScoreScreen() {}
PLACEHOLDER void InitMultiplayerScreen() {}
PLACEHOLDER void DrawMultiplayerScreen() {}
PLACEHOLDER void InitInspectUnitScreen() {}
PLACEHOLDER void DrawInspectUnitScreen() {}
PLACEHOLDER void EnterScenarioScreen() {}
PLACEHOLDER void DrawScenarioScreen() {}
PLACEHOLDER void InitCampaignScreen() {}
PLACEHOLDER void DrawCampaignScreen() {}
PLACEHOLDER void InitMapChooserScreen() {}
PLACEHOLDER void DrawMapChooserScreen() {}
PLACEHOLDER void InitForcesScreen() {}
PLACEHOLDER void DrawForcesScreen() {}
PLACEHOLDER void InitDeployScreen(int16_t) {}
PLACEHOLDER void InitMovieScreen() {}
PLACEHOLDER void EnterUnitScreen() {}
PLACEHOLDER void DrawUnitScreen() {}
PLACEHOLDER void EnterNewEquipmentScreen() {}
PLACEHOLDER void DrawNewEquipmentScreen() {}
PLACEHOLDER void InitAirMissionScreen() {}
PLACEHOLDER void DrawAirMissionScreen() {}
PLACEHOLDER void InitAirSupremacyScreen() {}
PLACEHOLDER void DrawAirSupremacyScreen(uint8_t) {}
PLACEHOLDER void InitScenarioEditor() {}
PLACEHOLDER void DrawScenarioEditor() {}
PLACEHOLDER void InitPlayerEditor() {}
PLACEHOLDER void DrawPlayerEditorScreen() {}
PLACEHOLDER void InitGameConfigScreen() {}
PLACEHOLDER void DrawGameConfigScreen() {}
PLACEHOLDER void InitSidesScreen() {}
PLACEHOLDER void DrawSidesScreen() {}
PLACEHOLDER void InitForcesEditor() {}
PLACEHOLDER void DrawForcesEditor() {}
PLACEHOLDER void InitLeaderScreen() {}
PLACEHOLDER void DrawLeaderScreen() {}
PLACEHOLDER void InitPrestigeBucketsScreen() {}
PLACEHOLDER void DrawPrestigeBucketsScreen() {}
PLACEHOLDER void InitUnitEditor() {}
PLACEHOLDER void DrawUnitEditorScreen() {}
PLACEHOLDER void InitHexEditor() {}
PLACEHOLDER void DrawHexEditScreen() {}
PLACEHOLDER void InitEditorMenu() {}
PLACEHOLDER void DrawEditorMenu() {}
PLACEHOLDER void InitMapEditor() {}
PLACEHOLDER void DrawMapEditorScreen() {}
PLACEHOLDER void EnterHexDataMode() {}
PLACEHOLDER void UpdateEditorMapView() {}
PLACEHOLDER void EnterMode52() {}
