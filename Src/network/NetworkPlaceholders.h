// What the game calls in the network game's screens, which are not built yet: the
// multiplayer set-up screen with its game room, the start of a game from that room,
// and the drawing of the chat window. Declared by the names those screens will give
// them. The bodies in NetworkPlaceholders.cpp are weak, so a screen's own definition
// replaces its stand-in as soon as it is linked; this file goes when they all are.
#pragma once
#include <cstdint>

// --- Multiplayer set-up screen and game room ---------------------------------------
void InitMultiplayerScreen();
void DrawMultiplayerScreen();
// The game room's start command (Enter on the set-up screen).
void StartMPlayGameCommand();
// The set-up screen's top panel; 255 while no panel is up.
extern uint8_t gMultiplayerPanelTop;

// --- Chat window ---------------------------------------------------------------------
// Renders the chat lines from gChatOffset into the chat surface.
void DrawChatWindow();
// Copies the chat window to the screen.
void BlitChatWindow();
