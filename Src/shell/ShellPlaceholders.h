// What start-up, the main loop, shut-down and the start screens call in modules that
// are not built yet, declared by the names and forms those modules will give them.
// The stand-ins in ShellPlaceholders.cpp are weak, so each module's own definition
// replaces its stand-in as soon as it is linked; when a module's header exists, it
// replaces the matching block here.
#pragma once
#include <cstdint>

#include "platform/Window.h"
#include "engine/GuiPlaceholders.h" // UpdateMusic, PauseMusic, ReceiveMessages
#include "engine/Modal.h"
#include "engine/Sound.h"

// --- Cursor timer and clock thread --------------------------------------------------
// Started once after start-up; while the application is inactive its passes pause.
// StopClockThread ends it and waits for it (shut-down, before the surfaces go).
void StartClockThread();
void StopClockThread();

// --- Key commands ------------------------------------------------------------------
// The command the accelerator table gives a key-down message, 0 for none.
uint16_t TranslateAccelerator(const WindowMessage& message);

// --- Movies ----------------------------------------------------------------------------
uint8_t InitQuickTime();
uint8_t PlayMovie(const char* name);

// --- Map objects, map view, main screen ------------------------------------------------
void ClearMapObjects();
extern int16_t gMapPixelWidth;
extern int16_t gMapPixelHeight;
extern uint8_t gStrategicView;
extern uint8_t gPanelFlags;
void PlaceAudioSliderKnobs();
void MainBarButton();

// --- High scores ----------------------------------------------------------------------
uint8_t LoadHighScores();

// --- Network, lobby, computer opponent ------------------------------------------------
// 0 when a lobby started the program and its connection was made.
uint8_t ConnectUsingLobby();
extern uint8_t gKeepNetSession;
void CloseNetworkSession();
void RefreshSessionList();
void RunAiTurn(int16_t player);
