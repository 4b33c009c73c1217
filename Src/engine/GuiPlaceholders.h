// Services that the mode switch and the screen buttons call in modules that are not
// built yet, declared by the names and forms those modules will give them. Each is
// defined by a small stand-in in GuiPlaceholders.cpp; when its module is built, its
// own header replaces the declaration here and its stand-in goes.
#pragma once
#include <cstdint>

// --- Program-wide state of the shell, the turn sequence and the chat ---------------
extern int32_t gMouseX, gMouseY; // the pointer at the last mouse move, screen pixels
extern int32_t gRightButtonDown; // the right button is held

// The network receive pump.
void ReceiveMessages();

// --- Music ------------------------------------------------------------------------
extern uint8_t gMusicFileMode; // a named music file plays
void UpdateMusic();
void PauseMusic();

// --- The screens' init and draw routines, by the screens' own names ---------------
#include "shell/Purchscrn.h"
void InitLoadSaveScreen();
void DrawLoadSaveScreen();
void InitGameOptionsMenu();
void DrawGameOptionsMenu();
void InitPopupMenuMode();
void InitDossierScreen();
void DrawDossierScreen();
#include "shell/Highscore.h"
void InitMultiplayerScreen();
void DrawMultiplayerScreen();
void InitInspectUnitScreen();
void DrawInspectUnitScreen();
void InitCampaignScreen();
void DrawCampaignScreen();
void InitForcesScreen();
void DrawForcesScreen();
#include "engine/Movie.h"
void EnterUnitScreen();
void DrawUnitScreen();
void InitAirSupremacyScreen();
void DrawAirSupremacyScreen(uint8_t full);
void InitScenarioEditor();
void DrawScenarioEditor();
void InitPlayerEditor();
void DrawPlayerEditorScreen();
void InitGameConfigScreen();
void DrawGameConfigScreen();
void InitSidesScreen();
void DrawSidesScreen();
void InitForcesEditor();
void DrawForcesEditor();
void InitLeaderScreen();
void DrawLeaderScreen();
void InitPrestigeBucketsScreen();
void DrawPrestigeBucketsScreen();
void InitUnitEditor();
void DrawUnitEditorScreen();
void InitHexEditor();
void DrawHexEditScreen();
#include "editors/Editmap.h"
#include "editors/editmenu.h"
#include "editors/Hexdata.h"
#include "editors/Loadmap.h"
void EnterMode52();
