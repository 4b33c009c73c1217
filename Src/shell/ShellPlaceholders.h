// What start-up, the main loop, shut-down and the start screens call in modules that
// are not built yet, declared by the names and forms those modules will give them.
// The stand-ins in ShellPlaceholders.cpp are weak, so each module's own definition
// replaces its stand-in as soon as it is linked; when a module's header exists, it
// replaces the matching block here.
#pragma once
#include <cstdint>

#include "engine/AccelPlaceholders.h" // map picture size, strategic view, main bar, gReturnMode
#include "engine/GuiPlaceholders.h"   // ReceiveMessages

// --- Movies: built ---------------------------------------------------------------------
#include "engine/Movie.h"

// --- Map objects -------------------------------------------------------------------------
void ClearMapObjects();

// --- High scores: built ----------------------------------------------------------------
#include "shell/Highscore.h"

// --- Network, lobby ------------------------------------------------------------------
// 0 when a lobby started the program and its connection was made.
uint8_t ConnectUsingLobby();
extern uint8_t gKeepNetSession;
void CloseNetworkSession();
void RefreshSessionList();
