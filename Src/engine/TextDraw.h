// Text drawing: the one game font in one of 14 text colours, printed at a point of
// a view, in a box, or into a screen element (engine/Elements.h), which repaints its
// own background first; text measurement; the blinking input cursor; floating labels.
//
// The printf-style calls format into the shared gTextBuffer, cut to its size. Text
// that comes from data or from the user is always the argument of a "%s" format.
// All of it runs on the main thread; a lock keeps a stray call from another thread
// from tearing the shared buffer and colour.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "ground/Debug.h"
#include "engine/Elements.h"
#include "platform/Surface.h"

constexpr int TEXT_BUFFER_SIZE = 1500;
constexpr int TEXT_COLOUR_COUNT = 14;
constexpr int TEXT_LINE_HEIGHT = 14;

// Text colour indexes by their use on the screens.
enum TextColourIndex : uint8_t {
    TEXT_COLOUR_DEFAULT = 0, // pale yellow; also every index outside 1..13
    TEXT_COLOUR_YELLOW = 1,
    TEXT_COLOUR_ORANGE = 2,
    TEXT_COLOUR_RED = 3,
    TEXT_COLOUR_BLUE = 4,
    TEXT_COLOUR_CYAN = 5,
    TEXT_COLOUR_WHITE = 6,
    TEXT_COLOUR_BLACK = 7, // shadows, outlines and bar fills
    TEXT_COLOUR_DARK_GREEN = 8,
    TEXT_COLOUR_GREEN = 9,
    TEXT_COLOUR_RED_ORANGE = 10,
    TEXT_COLOUR_BRIGHT_YELLOW = 11,
    TEXT_COLOUR_BONUS = 12, // a rating raised by an attachment
    TEXT_COLOUR_GREY = 13,
};

// Layout flags of DrawTextOnSurface and DrawTextInRect; word wrapping is always on.
constexpr uint32_t TEXT_FORMAT_LEFT = 0x0;
constexpr uint32_t TEXT_FORMAT_CENTRE = 0x1;
constexpr uint32_t TEXT_FORMAT_RIGHT = 0x2;

// A text rectangle: right and bottom are the first column and row outside it.
struct TextRect {
    int32_t left, top, right, bottom;
};

// The current text colour as an RGB value, red in the low byte.
extern uint32_t gTextColour;
extern char gTextBuffer[TEXT_BUFFER_SIZE];
// A text being put together for one message or one file name, by whoever needs it next.
constexpr int SCRATCH_TEXT_SIZE = 1500;
extern char gScratchText[SCRATCH_TEXT_SIZE];

// One floating text label. Slot 0 is the label the cursor overlay shows.
constexpr int FLOATING_TEXT_SLOTS = 10;
constexpr int FLOATING_TEXT_LENGTH = 127;
struct FloatingText {
    uint8_t active;
    int16_t x;
    int16_t y;
    int16_t width; // of the rendered label, set when it is rendered
    int16_t height;
    char text[FLOATING_TEXT_LENGTH];
};
extern FloatingText gFloatingTexts[FLOATING_TEXT_SLOTS];

// --- Colours and font ----------------------------------------------------------------

void SetTextColour(int index);
// The RGB value of an index (red in the low byte).
void GetTextColourRGB(int index, uint32_t* out);
// The colour as a display pixel, 5-5-5 while gRgb555 is set, else 5-6-5.
uint16_t TextColourToPixel16(int index);
// Colour 12 after a rating that included an attachment bonus, else 9; clears the flag.
void SetRatingColour();
// Opens the font from the program folder (Debian's copy when the folder has none).
// Drawing opens it on first use; 1 when it is open.
uint8_t CreateTextFont();
void DeleteTextFont();

// --- Drawing ---------------------------------------------------------------------------

// Draws the text in rect moved by (x, y) on the surface, in the current colour over
// a transparent background, word-wrapped, aligned by format. Returns the height of
// the drawn text (lines × 14), 0 when nothing was drawn.
int DrawTextOnSurface(const TextRect* rect, int x, int y, Surface* surface, const char* text,
                      uint32_t format);
// Draws the text at (x, y) of the view (on gBackSurface when the view has none),
// wrapped to the view's width and kept inside the view. What it drew on the back
// buffer is marked dirty. Returns the number of lines, 0 when nothing was drawn.
int DrawTextInRect(int x, int y, const char* text, const SurfaceView* view, uint32_t format);
// printf-style text at (x, y) relative to the view, left-aligned.
void PrintXY(int x, int y, const SurfaceView* view, const char* format, ...) VARNHOLT_PRINTF(4, 5);
// printf-style text centred or right-aligned in the box (left, top, right, bottom)
// relative to the view's origin; right and bottom are outside the box.
void PrintInBoxCentered(int left, int top, int right, int bottom, const SurfaceView* view,
                        const char* format, ...) VARNHOLT_PRINTF(6, 7);
void PrintInBoxRight(int left, int top, int right, int bottom, const SurfaceView* view,
                     const char* format, ...) VARNHOLT_PRINTF(6, 7);
// printf-style text into screen element 0..270: background, one-pixel black shadow,
// then the text in the current colour.
void PrintInElement(int element, const char* format, ...) VARNHOLT_PRINTF(2, 3);
// The text without its first n wrapped lines, in the view; cursor appends a "|".
void PrintLastLines(int n, const char* text, const SurfaceView* view, uint8_t cursor);
// The text in the element followed by a "|" that blinks.
void PrintInElementWithCursor(int element, const char* text);
// The line of a text entry: PrintLastLines with a blinking cursor.
void PrintInputText(int n, const char* text, const SurfaceView* view);
// Repaints an element's background (nothing while gRedrawBackground is set).
void DrawElement(int element);
// Fills the back buffer from (left, top) up to, not including, (right, bottom).
void FillRectPixel(int left, int top, int right, int bottom, uint16_t pixel);

// --- Measuring -------------------------------------------------------------------------

// Word-wrapped measurement in rect's width: width of the widest line, height of the
// lines + 3, and the number of lines.
void MeasureText(const char* text, int* width, int* height, int* lines, const TextRect* rect);
// The width of the text in an 800 × 600 box.
int GetTextWidth(const char* text);
// The text with line breaks put into every word wider than `width`, so that a text
// wrapped at that width shows whole: such a word goes on below in pieces that each fit,
// where the wrapping alone would cut it at the edge. Other words are left as they are.
std::string BreakOverlongWords(const char* text, int width);
// The number of lines the text takes wrapped to the view's width.
int CountWrappedLines(const char* text, const SurfaceView* view);
// Where the text goes on once its first n wrapped lines are left out: the text itself
// for n <= 0 or n at or past its line count. Null for a null text.
const char* FindLastLines(const char* text, int n, const SurfaceView* view);

// --- Floating texts --------------------------------------------------------------------

// Shows the text (cut to 126 characters) at (x, y), both at least 2, in a slot (-1:
// the first free one). Returns the slot, or -1 when there is none.
int ShowFloatingText(int x, int y, int slot, const char* text);
// The same text on a plate of panel steel, for words that float over the map: the words
// stand at (x, y) as ShowFloatingText puts them, the plate round them. Slot 0.
int ShowFloatingTextOnPlate(int x, int y, const char* text);
// The first inactive slot, marked active with its text cleared; -1 when all are taken.
int AllocFloatingTextSlot();
// Takes the cursor's label (slot 0) down; returns whether it was showing.
uint8_t HideFloatingText();
// Copies the chat window to the screen again while it is open over the main map.
void RedrawChatOverlay();

// --- Text tables and names -------------------------------------------------------------

// The number of non-empty strings of text table 0..8; 0 for any other number.
int CountTextEntries(int table);
// Entry 0 of the scenario unit-name table becomes a fresh "dummy".
void ResetScenarioUnitNames();

// --- Blink phases (exposed for the tests) ----------------------------------------------

struct BlinkPhase {
    uint8_t on;
    uint32_t lastChange; // milliseconds
};
extern BlinkPhase gElementCursorBlink;
extern BlinkPhase gInputCursorBlink;
// Flips the phase when more than 100 ms have passed since its last change; returns it.
uint8_t StepBlinkPhase(BlinkPhase& phase, uint32_t now);
