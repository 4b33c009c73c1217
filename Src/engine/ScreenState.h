// The state of the pointer, the frame clock and the map display's switches: written by
// the main loop and the screens, read by the cursor, the map drawing and the modal
// loops, so it lives with the display.
#pragma once
#include <cstdint>

#include "rules/GameState.h"

// --- The main loop -------------------------------------------------------------------------
// The pointer of the last mouse move, in screen pixels (i32, as the map code reads it).
extern int32_t gMouseX, gMouseY;
extern int32_t gMouseButtonDown, gRightButtonDown;
// The clock of the frame being drawn; the animations step by it.
extern uint32_t gFrameTime;
// The program's window has the focus; nothing is drawn while it has not.
extern uint8_t gAppActive;

// --- The map display's switches ------------------------------------------------------------
extern uint8_t gUnitLabelStyle; // 0 labels float beside the unit, 1 in the info panel
extern uint8_t gHideUnits;      // the unit counters are hidden
// The attack preview is on the cursor.
extern uint8_t gAttackPredictionShown;

// --- The chat window -----------------------------------------------------------------------
extern int32_t gChatWindowOpen;
extern uint8_t gChatBlink; // a line came while the window was closed
