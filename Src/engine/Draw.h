// The display frame: every screen draws into the back buffer of a two-buffer flip
// chain; what changes between frames is remembered as dirty rectangles. A frame is
// either full (the screen redraws everything and the chain flips) or small (only the
// dirty rectangles go from the back buffer to the visible buffer, without a flip).
//
// The frame routines run on the main thread only; the clock thread and the wait-cursor
// timer raise flags and leave the drawing to it.
#pragma once
#include <cstdint>

#include "engine/DirectDraw.h"
#include "platform/Blit.h"
#include "platform/Surface.h"

constexpr int SCREEN_WIDTH = 800;
constexpr int SCREEN_HEIGHT = 600;

// A changed area in screen pixels; right and bottom exclusive, all within 0..800 and
// 0..600.
using DirtyRect = PixelRect;
constexpr int MAX_DIRTY_RECTS = 20;

// The surfaces, made by CreateFrameSurfaces in this order and released by
// ReleaseFrameSurfaces. gPrimarySurface and gBackSurface stay the same objects across
// flips (the flip swaps their pixels), so a SurfaceView on gBackSurface stays valid.
extern Surface* gPrimarySurface;      // 800 × 600, front of the flip chain
extern Surface* gBackSurface;         // 800 × 600, every screen draws here
extern Surface* gMapSurface;          // 1920 × 1920, map picture with markers and units
extern Surface* gMapBackupSurface;    // 1920 × 1920, clean copy of the map picture
extern Surface* gCursorSaveSurface;   // 90 × 70, the screen under the software cursor
extern Surface* gAttackCursorSurface; // 90 × 70, keyed: composition of the attack cursor
extern Surface* gLabelSaveSurface;    // 300 × 60, the screen under the floating label
extern Surface* gLabelSurface;        // 300 × 60, keyed: the rendered floating label
extern Surface* gChatSurface;         // 420 × 200, keyed: the in-game chat window
extern Surface* gSavedScreenSurface;  // 800 × 600, keyed: a saved backdrop of the screen

// Display pixel format: always 5-6-5 here, so gRgb555 is 0 and gColourKey 0xF81F.
extern int32_t gRgb555;
extern uint16_t gColourKey;

// Frame state.
extern DirtyRect gDirtyRects[MAX_DIRTY_RECTS];
extern int16_t gDirtyRectCount;
extern uint8_t gDirtyOverflow; // set: the whole screen counts as dirty, the list is ignored
// Counts every AddDirtyRect call: equal counts at two moments mean nothing was drawn
// for the screen in between.
extern uint32_t gDirtyAdds;
extern int16_t gBackBufferIndex;  // 0 or 1: which chain buffer is the back buffer now
extern int16_t gBufferScrollX[2]; // the map scroll last drawn into each buffer; -1 forces a redraw
extern int16_t gBufferScrollY[2];
extern int32_t gFrameCount; // flips attempted
extern uint8_t gRedrawAll;  // the whole screen must be redrawn

// Drawing targets (inclusive bounds). CreateFrameSurfaces fills gBackView,
// gSavedScreenView, gMapView and gLabelView; the viewport and the cursor picture's view
// are set by their owners.
extern SurfaceView gBackView;
extern SurfaceView gSavedScreenView;
extern SurfaceView gMapViewportView;
extern SurfaceView gMapView;
extern SurfaceView gCursorComposeView;
extern SurfaceView gLabelView;

// Opens the display at 800 × 600 × 16 and makes the flip chain and the work surfaces in
// their order, each keyed one keyed with gColourKey. DD_OK, or the first failing result
// (what was made stays, for ReleaseFrameSurfaces).
DDResult CreateFrameSurfaces();
// Releases every surface of the frame and closes the display.
void ReleaseFrameSurfaces();

// Records a changed area: screen coordinates, right and bottom inclusive. The area is
// cut to the screen; one that lies wholly off the screen, or is inverted, records
// nothing. It joins the first entry it overlaps or touches (that entry becomes the
// bounding box of both); with no such entry it is appended, and the 21st sets
// gDirtyOverflow instead.
void AddDirtyRect(int left, int top, int right, int bottom);
// Empties the list and clears gDirtyOverflow.
void ClearDirtyRects();
// toBack: copies the dirty areas from the primary to the back buffer (after a flip);
// else from the back buffer to the primary, which is then presented (a frame without
// flip). Empties the list; 1 when every copy succeeded.
uint8_t CopyDirtyRects(uint8_t toBack);
// Shows the back buffer: cursor overlay, flip, then the dirty areas copied back so the
// new back buffer matches what is shown.
void FlipSurface();
// One frame step of the main loop and the modal loops: a full frame when
// CheckEdgeScroll asks for one, else the cursor overlay and the dirty rectangles.
void UpdateScreen();
// The frame last shown: noted after a present, and standing while nothing was drawn since,
// the pointer, its picture and the floating label are where they were and no clock
// request waits, so that a loop at rest need not present the same picture again.
// Forgotten when a run starts afresh.
void NoteShownFrame();
bool ShownFrameStands();
void ForgetShownFrame();
// Sets gRedrawAll and draws a full frame at once. The argument some callers pass (the
// air layer) changes nothing.
void RequestScreenUpdate(int unused = 0);

// Blits sourceRect of source to (x, y) of the back buffer, clipped to the screen;
// sourceRect is clipped in place (a left-right mirrored blit is clipped from the
// source's opposite side). 1 on success or when nothing is visible, 0 on failure.
uint8_t BltToBackClipped(int x, int y, Surface* source, PixelRect* sourceRect,
                         const BltEffects* effects, uint32_t flags);
// Blits into destRect of the back buffer without clipping; 1 or 0.
uint8_t BltToBack(Surface* source, PixelRect* sourceRect, PixelRect* destRect,
                  const BltEffects* effects, uint32_t flags);
// Makes the platform's own drawing visible before a dialog, message box or movie.
void FlipToGDI();
// Fills view with the given inclusive bounds on the back buffer.
void SetBackSurfaceView(SurfaceView* view, int left, int top, int right, int bottom);
// Copies the whole back buffer into gSavedScreenSurface.
void SaveScreenBackground();
// Copies gSavedScreenSurface onto the back buffer (without its key) and sets
// gDirtyOverflow.
void RestoreScreenBackground();
