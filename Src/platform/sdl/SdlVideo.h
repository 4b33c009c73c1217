// What the SDL window and display layers share: the one SDL window, and the
// rectangle of it that shows the frame. Only Src/platform/sdl/ includes this.
#pragma once
#include <SDL.h>

#include "platform/Display.h"
#include "platform/Surface.h"

// The window made by the SDL window layer; null before Create and after Destroy.
SDL_Window* SdlMainWindow();
// Where the frame is shown in the window now (from the window's current size).
PresentRect SdlCurrentPresentRect();

// Our key code for an SDL key: characters as themselves, the others from 0x100.
int32_t TranslateSdlKey(SDL_Keycode key);

// Reads back what the display last presented inside its present rectangle, as 5-6-5
// pixels scaled back to 800 × 600 by sampling each frame pixel's centre (tests only).
// False when the display is not open or the renderer cannot read.
bool SdlReadPresentedFrame(Surface& out);
// The renderer's name ("software" under the dummy driver); empty when none.
const char* SdlRendererName();
