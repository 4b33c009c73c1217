// Scroll bars and palettes. A scroll bar is a vertical track with a 24-pixel thumb (an
// entry of the current button table); these routines turn the thumb's place into a list
// position and back. The callers keep step and positions between calls. The palette
// services act only when a palette object exists, and this 16-bit display makes none.
#pragma once
#include <cstdint>

constexpr int SCROLL_THUMB_HEIGHT = 24;

// positions = (itemCount - visibleRows) / rowsPerStep; step (hundredths of a pixel per
// position) = (trackBottom - trackTop - 24) * 100 / positions, 0 without positions.
void ComputeScrollStep(int16_t* step, int16_t* positions, int itemCount, int visibleRows,
                       int trackTop, int trackBottom, int rowsPerStep);
// The list index the thumb's top stands for; 0 for a thumb outside the button table or a
// list without positions.
int ScrollThumbToIndex(int16_t* step, int16_t* positions, int16_t thumb, int itemCount,
                       int visibleRows, int trackTop, int trackBottom, int rowsPerStep);
// A click on the track: the thumb moves to the mouse row; the new list index.
int ScrollClick(int16_t* step, int16_t* positions, int itemCount, int visibleRows, int trackTop,
                int trackBottom, int16_t thumb, int rowsPerStep);
// Places the thumb for a list position (after the arrow buttons scrolled the list).
void SetScrollThumb(int16_t* step, int16_t* positions, int itemCount, int visibleRows, int trackTop,
                    int trackBottom, int16_t thumb, int listIndex);
// While the left button drags the thumb: it follows the mouse row within the track.
void DragScrollThumb(int* listIndex, int16_t* step, int16_t* positions, int itemCount,
                     int visibleRows, int trackTop, int trackBottom, int16_t thumb,
                     int rowsPerStep);

// Set when a display palette exists (never on this display).
extern uint8_t gPaletteExists;
void NormalPalette();
void FadeInPalette();
