// Text drawing, measuring, the input cursor and floating labels.
#include "engine/TextDraw.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "data/Text.h"
#include "engine/EngineHooks.h"
#include "engine/InterfaceShapes.h"
#include "engine/ScreenState.h"
#include "ground/Alloc.h"
#include "engine/Cursor.h" // RenderLabelText
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Mapview.h"
#include "engine/Shape.h"
#include "platform/Blit.h"
#include "platform/Clock.h"
#include "platform/Font.h"
#include "platform/Kernel.h"
#include "rules/Rating.h"

// Prints, measures and lays out text on 16-bit surfaces. The print functions format into one
// shared buffer under a recursive lock, then pass through a few helpers to a single routine that
// clips, draws in the current colour and marks the back buffer dirty. Measuring and line counting
// use the same font and word-wrap flag as drawing, so alignment and scrolling agree with what
// appears. Screen elements first restore their own background, then get a black shadow and the
// text on top. A small table of floating labels, of which slot 0 reaches the overlay, and a few
// text-table helpers complete it.
uint32_t gTextColour = 0x0099FBFBu;
// Every formatted print overwrites this buffer. A string passed as a %s argument must not lie
// inside it, because vsnprintf may not read from the memory it writes.
char gTextBuffer[TEXT_BUFFER_SIZE];
char gScratchText[SCRATCH_TEXT_SIZE] = {};
FloatingText gFloatingTexts[FLOATING_TEXT_SLOTS];
// Element text and input text keep separate phases, so drawing both in one frame does not make one
// consume the other's blink.
BlinkPhase gElementCursorBlink = {0, 0};
BlinkPhase gInputCursorBlink = {0, 0};

namespace {

// Guards gTextBuffer and gTextColour across one print call.
std::recursive_mutex gTextMutex;
// Set once opening the font failed, so that every later call does not try again;
// CreateTextFont and DeleteTextFont clear it.
bool gFontFailed = false;

struct Rgb {
    uint8_t r, g, b;
};
// The row number is the colour index, so the order matters. If TEXT_COLOUR_COUNT grew without a
// new row, the added colour would silently be black.
constexpr Rgb kTextColours[TEXT_COLOUR_COUNT] = {
    {251, 251, 153}, {220, 220, 50},  {255, 128, 64}, {255, 0, 0},     {0, 0, 255},
    {128, 255, 255}, {255, 255, 255}, {0, 0, 0},      {0, 50, 0},      {125, 255, 100},
    {255, 75, 0},    {255, 255, 0},   {255, 64, 0},   {200, 200, 200},
};

// An index out of range, negative ones included, gives row 0 instead of reading past the table.
Rgb ColourOf(int index)
{
    return (index >= 1 && index < TEXT_COLOUR_COUNT) ? kTextColours[index] : kTextColours[0];
}

// Red goes in the lowest byte. Row 0, (251, 251, 153), packs to 0x0099FBFB, the value gTextColour
// starts with.
uint32_t PackRgb(Rgb c)
{
    return uint32_t(c.r) | (uint32_t(c.g) << 8) | (uint32_t(c.b) << 16);
}

// Keeps the top bits of each component and drops the rest. (255, 128, 64) gives 31, 32, 8 and so
// 0xFC08 in the 5-6-5 layout, or 31, 16, 8 and so 0x7E08 when gRgb555 is set.
uint16_t PixelOfRgb(uint32_t rgb)
{
    const uint32_t r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
    if (gRgb555) return uint16_t(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    return uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// Opens the font on first need, so drawing and measuring work without an earlier CreateTextFont
// call.
bool EnsureFont()
{
    if (FontIsOpen()) return true;
    if (gFontFailed) return false;
    return CreateTextFont() != 0;
}

// Formats into gTextBuffer, cut to its size; false for a missing format.
VARNHOLT_PRINTF(1, 0) bool FormatText(const char* format, va_list args)
{
    if (!format) return false;
    // The result is the length the full text would have had, so a cut text still counts as
    // success. Only a negative result, a formatting error, empties the buffer.
    const int n = std::vsnprintf(gTextBuffer, sizeof gTextBuffer, format, args);
    if (n < 0) gTextBuffer[0] = '\0';
    return true;
}

// Draws the laid-out text on the surface, kept inside clip (inclusive), and marks
// the drawn lines dirty when the surface is the back buffer. Returns the height.
int DrawLaidOut(Surface* surface, const TextRect& rect, FontClip clip, const char* text,
                uint32_t format)
{
    if (!surface || !text || !*text || !EnsureFont()) return 0;
    // The clip is inclusive while the rectangle's right and bottom are exclusive, hence the - 1
    // below: a rectangle from 10 to 110 may touch columns 10 to 109.
    clip.left = std::max({clip.left, rect.left, 0});
    clip.top = std::max({clip.top, rect.top, 0});
    clip.right = std::min({clip.right, rect.right - 1, surface->width - 1});
    clip.bottom = std::min({clip.bottom, rect.bottom - 1, surface->height - 1});
    const uint32_t flags = (format & FONT_ALIGN_MASK) | FONT_WORD_WRAP;
    // The layout box stays unclipped. Wrapping and alignment follow the full rectangle and the
    // clip only trims pixels; clipping the box would move the line breaks.
    const FontRect box{rect.left, rect.top, rect.right, rect.bottom};
    const int height =
        FontDrawText(*surface, box, clip, text, std::strlen(text), flags, PixelOfRgb(gTextColour));
    // Only rows that can have changed are reported: text 32 pixels high at top 100 dirties down to
    // row 131, or to the clip's bottom if that comes first.
    if (height > 0 && surface == gBackSurface && clip.left <= clip.right) {
        const int bottom = std::min(clip.bottom, rect.top + height - 1);
        if (clip.top <= bottom) AddDirtyRect(clip.left, clip.top, clip.right, bottom);
    }
    return height;
}

FontClip ClipOfView(const SurfaceView& view)
{
    return FontClip{view.left, view.top, view.right, view.bottom};
}

// A view without a surface stands for the back buffer. The view itself must not be null; callers
// check that first.
Surface* SurfaceOfView(const SurfaceView* view)
{
    return view->surface ? view->surface : gBackSurface;
}

// View edges are inclusive, so 10 to 19 is 10 pixels wide. This is the wrap width for counting and
// finding lines.
int ViewWidth(const SurfaceView* view)
{
    return view ? view->right - view->left + 1 : 0;
}

// The box is given relative to the view's corner, with right and bottom exclusive. The caller must
// hold gTextMutex, since the shared buffer is filled here and read again by the drawing.
VARNHOLT_PRINTF(7, 0)
void PrintInBox(int left, int top, int right, int bottom, const SurfaceView* view, uint32_t format,
                const char* fmt, va_list args)
{
    if (!view || !FormatText(fmt, args)) return;
    const TextRect rect{view->left + left, view->top + top, view->left + right, view->top + bottom};
    DrawLaidOut(SurfaceOfView(view), rect, ClipOfView(*view), gTextBuffer, format);
}

// A shape bank of the element table: which interface set its pictures come from,
// the number its codes count from, and where the picture's corner sits.
enum AnchorKind : uint8_t { ANCHOR_FIXED, ANCHOR_ELEMENT_CORNER, ANCHOR_BANK1 };
struct ShapeBank {
    uint8_t bank;
    ShapeSet* set;
    int16_t base;
    AnchorKind kind;
    int16_t x, y;
};

// Several banks share one set and base and differ only in the anchor. A bank number missing here,
// such as 4, makes the element draw nothing.
const ShapeBank kShapeBanks[] = {
    {1, &gShapesPurchase, 0, ANCHOR_BANK1, 0, 0},
    {2, &gShapesDossier, 11, ANCHOR_FIXED, 0, 0},
    {3, &gShapesPurchase, 0, ANCHOR_FIXED, 105, 38},
    {5, &gShapesLoadsave, 14, ANCHOR_FIXED, 194, 78},
    {6, &gShapesOldescen, 35, ANCHOR_FIXED, 0, 0},
    {7, &gShapesBrief, 25, ANCHOR_FIXED, 134, 193},
    {8, &gShapesCareer, 64, ANCHOR_FIXED, 120, 170},
    {9, &gShapesOldneqp, 65, ANCHOR_FIXED, 111, 64},
    {10, &gShapesStart, 185, ANCHOR_FIXED, 0, 0},
    {11, &gShapesMgScen, 142, ANCHOR_ELEMENT_CORNER, 0, 0},
    {12, &gShapesStart, 185, ANCHOR_FIXED, 0, 0},
    {13, &gShapesAirset, 248, ANCHOR_FIXED, 218, 44},
    {14, &gShapesAirset, 248, ANCHOR_FIXED, 264, 48},
    {15, &gShapesGamefunc, 260, ANCHOR_FIXED, 194, 184},
    {16, &gShapesAirset, 248, ANCHOR_FIXED, 231, 46},
    {17, &gShapesPurchase, 0, ANCHOR_FIXED, 18, 40},
    {18, &gShapesPurchase, 0, ANCHOR_FIXED, 103, 40},
    {19, &gShapesPurchase, 0, ANCHOR_FIXED, 620, 40},
};

void DrawElementPicture(const ScreenElement& e)
{
    const ShapeBank* bank = nullptr;
    for (const ShapeBank& b : kShapeBanks)
        if (b.bank == e.bankOrColour) bank = &b;
    // Codes count from the bank's base: code 38 in bank 6 is image 38 - 35 = 3.
    if (!bank) return;
    // A code below the bank's base names no picture (the bank-10 elements).
    const int image = e.code - bank->base;
    if (image < 0) return;
    int ax = bank->x, ay = bank->y;
    // The table's x and y hold unless the kind replaces them. Bank 1 decides by code: 3 has a
    // place of its own, 0 keeps the table's corner, and the others sit at the element's corner.
    if (bank->kind == ANCHOR_ELEMENT_CORNER) {
        ax = e.x1;
        ay = e.y1;
    } else if (bank->kind == ANCHOR_BANK1) {
        if (e.code == 3) {
            ax = 318;
            ay = 37;
        } else if (e.code != 0) {
            ax = e.x1;
            ay = e.y1;
        }
    } else if (e.bankOrColour == 6 && e.code == 38) {
        ax = 272;
        ay = 199;
    }
    // The view limits drawing to the element, and the offset is taken from the view's corner. With
    // anchor 105 and an element at x1 = 120 the offset is -15, so the picture stays put on screen
    // and the element shows its own part of it.
    SurfaceView view{e.x1, e.y1, e.x2, e.y2, gBackSurface};
    DrawShape(&view, bank->set, image, ax - e.x1, ay - e.y1);
}

// Copies (x1, y1)-(x2, y2), right and bottom exclusive, of a source surface taken at
// (sx, sy) onto the back buffer, unkeyed.
void CopyToBack(const Surface* source, int sx, int sy, const ScreenElement& e)
{
    if (!source || !gBackSurface) return;
    const PixelRect from{sx, sy, sx + (e.x2 - e.x1), sy + (e.y2 - e.y1)};
    if (from.Width() <= 0 || from.Height() <= 0) return;
    BlitCopy(*gBackSurface, e.x1, e.y1, *source, from, 0);
    AddDirtyRect(e.x1, e.y1, e.x2, e.y2);
}

void PrintElementText(int element, const char* text)
{
    const ScreenElement e = gScreenElements[size_t(element)];
    // A negative coordinate marks an element that is not printed; its background is left alone
    // too.
    if (e.x1 < 0 || e.y1 < 0 || e.x2 < 0 || e.y2 < 0) return;
    const uint32_t remembered = gTextColour;
    const uint32_t align = e.flags & ELEMENT_ALIGN_MASK;
    int x = e.x1;
    // The start is computed by hand because the text is drawn left-aligned below. For x1 = 100, x2
    // = 300 and a text 80 wide, x = 100 + 100 - 40 = 160. Wrapped elements ignore it and start at
    // x1.
    if (align == ELEMENT_CENTRE)
        x = e.x1 + (e.x2 - e.x1) / 2 - GetTextWidth(text) / 2;
    else if (align == ELEMENT_RIGHT)
        x = e.x2 - GetTextWidth(text);
    const int y = e.y1;
    // The background must come before the text: it wipes the previous words, and drawn later it
    // would cover the new ones.
    DrawElement(element);
    if (e.flags & ELEMENT_WRAPPED) {
        // The shadow's view is moved by one pixel but equally wide, so both passes break their
        // lines at the same places.
        const SurfaceView shadow{e.x1 + 1, e.y1 + 1, e.x2 + 1, e.y2 + 1, gBackSurface};
        const SurfaceView inside{e.x1, e.y1, e.x2, e.y2, gBackSurface};
        SetTextColour(TEXT_COLOUR_BLACK);
        PrintLastLines(0, text, &shadow, 0);
        gTextColour = remembered;
        PrintLastLines(0, text, &inside, 0);
    } else {
        SetTextColour(TEXT_COLOUR_BLACK);
        DrawTextInRect(x + 1, y + 1, text, &gBackView, TEXT_FORMAT_LEFT);
        gTextColour = remembered;
        DrawTextInRect(x, y, text, &gBackView, TEXT_FORMAT_LEFT);
    }
    gTextColour = remembered;
}

} // namespace

// --- Colours and font ----------------------------------------------------------------

void SetTextColour(int index)
{
    gTextColour = PackRgb(ColourOf(index));
}

void GetTextColourRGB(int index, uint32_t* out)
{
    if (out) *out = PackRgb(ColourOf(index));
}

uint16_t TextColourToPixel16(int index)
{
    return PixelOfRgb(PackRgb(ColourOf(index)));
}

// Reading the bonus flag also clears it, so the next rating is green unless the flag is set again.
void SetRatingColour()
{
    SetTextColour(gRatingBonusShown ? TEXT_COLOUR_BONUS : TEXT_COLOUR_GREEN);
    gRatingBonusShown = 0;
}

uint8_t CreateTextFont()
{
    // Clearing the mark first lets an explicit call try again after a failure. The system path is
    // tried only when the file in the program's folder does not open.
    gFontFailed = false;
    if (FontOpen(KernelProgramDir() + FONT_FILE_NAME) || FontOpen(FONT_SYSTEM_PATH)) return 1;
    DebugPrintf("ERROR : no text font: %s\n", FontLastError());
    gFontFailed = true;
    return 0;
}

void DeleteTextFont()
{
    FontClose();
    gFontFailed = false;
}

// --- Drawing ---------------------------------------------------------------------------

int DrawTextOnSurface(const TextRect* rect, int x, int y, Surface* surface, const char* text,
                      uint32_t format)
{
    // Returns the height in pixels, whereas DrawTextInRect returns whole lines.
    if (!rect || !surface) return 0;
    std::lock_guard<std::recursive_mutex> lock(gTextMutex);
    const TextRect moved{rect->left + x, rect->top + y, rect->right + x, rect->bottom + y};
    return DrawLaidOut(surface, moved, FontClip{0, 0, surface->width - 1, surface->height - 1},
                       text, format);
}

int DrawTextInRect(int x, int y, const char* text, const SurfaceView* view, uint32_t format)
{
    if (!view || !text || !*text) return 0;
    std::lock_guard<std::recursive_mutex> lock(gTextMutex);
    // The view's rectangle moved by (x, y): the text wraps at the view's width and
    // is kept inside the view.
    const TextRect rect{view->left + x, view->top + y, view->right + 1 + x, view->bottom + 1 + y};
    // For a view from 100 to 199 and x = 10 the rectangle runs from 110 to 210: lines still wrap
    // at 100 pixels, but nothing is drawn past column 199.
    return DrawLaidOut(SurfaceOfView(view), rect, ClipOfView(*view), text, format) /
           TEXT_LINE_HEIGHT;
}

void PrintXY(int x, int y, const SurfaceView* view, const char* format, ...)
{
    // The lock covers both formatting and drawing, so no other print can replace the buffer in
    // between. It has to be recursive because DrawTextInRect takes it again.
    std::lock_guard<std::recursive_mutex> lock(gTextMutex);
    va_list args;
    va_start(args, format);
    const bool ok = FormatText(format, args);
    va_end(args);
    if (ok) DrawTextInRect(x, y, gTextBuffer, view, TEXT_FORMAT_LEFT);
}

void PrintInBoxCentered(int left, int top, int right, int bottom, const SurfaceView* view,
                        const char* format, ...)
{
    std::lock_guard<std::recursive_mutex> lock(gTextMutex);
    va_list args;
    va_start(args, format);
    PrintInBox(left, top, right, bottom, view, TEXT_FORMAT_CENTRE, format, args);
    va_end(args);
}

void PrintInBoxRight(int left, int top, int right, int bottom, const SurfaceView* view,
                     const char* format, ...)
{
    std::lock_guard<std::recursive_mutex> lock(gTextMutex);
    va_list args;
    va_start(args, format);
    PrintInBox(left, top, right, bottom, view, TEXT_FORMAT_RIGHT, format, args);
    va_end(args);
}

void PrintInElement(int element, const char* format, ...)
{
    std::lock_guard<std::recursive_mutex> lock(gTextMutex);
    va_list args;
    va_start(args, format);
    const bool ok = FormatText(format, args);
    va_end(args);
    // The element number is checked here because PrintElementText indexes the table without a
    // check.
    if (ok && IsScreenElement(element)) PrintElementText(element, gTextBuffer);
}

void PrintLastLines(int n, const char* text, const SurfaceView* view, uint8_t cursor)
{
    if (!text || !view) return;
    std::lock_guard<std::recursive_mutex> lock(gTextMutex);
    const char* from = FindLastLines(text, n, view);
    if (!from) return;
    if (cursor) {
        // The bar is added after the starting line has been found, so a blinking cursor never
        // changes which lines are skipped.
        const std::string withCursor = std::string(from) + "|";
        DrawTextInRect(0, 0, withCursor.c_str(), view, TEXT_FORMAT_LEFT);
    } else {
        DrawTextInRect(0, 0, from, view, TEXT_FORMAT_LEFT);
    }
}

uint8_t StepBlinkPhase(BlinkPhase& phase, uint32_t now)
{
    // Flips at most once per call, however long the gap. With a last change at 1000, a call at
    // 1100 leaves the phase alone and one at 1101 flips it.
    if (ClockElapsed(phase.lastChange, now) > 100) {
        phase.on = !phase.on;
        phase.lastChange = now;
    }
    return phase.on;
}

void PrintInElementWithCursor(int element, const char* text)
{
    std::lock_guard<std::recursive_mutex> lock(gTextMutex);
    const char* shown = text ? text : "";
    // The text goes in as an argument, not as the format, so a percent sign typed by the player
    // prints as itself.
    if (StepBlinkPhase(gElementCursorBlink, timeGetTime()))
        PrintInElement(element, "%s|", shown);
    else
        PrintInElement(element, "%s", shown);
}

void PrintInputText(int n, const char* text, const SurfaceView* view)
{
    std::lock_guard<std::recursive_mutex> lock(gTextMutex);
    PrintLastLines(n, text, view, StepBlinkPhase(gInputCursorBlink, timeGetTime()));
}

void DrawElement(int element)
{
    if (!IsScreenElement(element) || gRedrawBackground) return;
    const ScreenElement e = gScreenElements[size_t(element)];
    // Codes from 0 up are pictures; the negative ones handled below name a kind of background.
    // Other negative codes draw nothing.
    if (e.code >= 0) {
        DrawElementPicture(e);
    } else if (e.code == ELEMENT_BACK_SAVED_SCREEN) {
        CopyToBack(gSavedScreenSurface, e.x1, e.y1, e);
    } else if (e.code == ELEMENT_BACK_MAP) {
        // Turns the element's screen position into a map position: with scroll 500, view left 10
        // and x1 = 110 the copy starts at map column 600.
        CopyToBack(gMapSurface, gScrollX + e.x1 - gViewLeft, gScrollY + e.y1 - gViewTop, e);
    } else if (e.code == ELEMENT_BACK_FILL) {
        FillRectPixel(e.x1, e.y1, e.x2, e.y2, TextColourToPixel16(e.bankOrColour));
    }
}

void FillRectPixel(int left, int top, int right, int bottom, uint16_t pixel)
{
    if (!gBackSurface) return;
    FillRect(*gBackSurface, PixelRect{left, top, right, bottom}, pixel);
    AddDirtyRect(left, top, right, bottom);
}

// --- Measuring -------------------------------------------------------------------------

void MeasureText(const char* text, int* width, int* height, int* lines, const TextRect* rect)
{
    int w = 0, h = 0;
    if (text && EnsureFont()) {
        // Without a rectangle the text wraps at 800 pixels; of the rectangle only the width
        // counts.
        const int maxWidth = rect ? rect->right - rect->left : 800;
        FontMeasureText(text, std::strlen(text), maxWidth, FONT_WORD_WRAP, &w, &h);
    }
    if (width) *width = w;
    // The 3 extra pixels are added even for empty text, which thus measures 3 high. The line count
    // uses the unpadded height.
    if (height) *height = h + 3;
    if (lines) *lines = h / TEXT_LINE_HEIGHT;
}

// This is the width of a layout wrapped at 800 pixels, not of one endless line.
int GetTextWidth(const char* text)
{
    const TextRect screen{0, 0, 800, 600};
    int width = 0;
    MeasureText(text, &width, nullptr, nullptr, &screen);
    return width;
}

// Copies separators unchanged and cuts only words wider than the width. If four letters of a
// ten-letter word fit at a time, it comes out as pieces of 4, 4 and 2 with line breaks between
// them.
std::string BreakOverlongWords(const char* text, int width)
{
    std::string out;
    if (!text) return out;
    auto ends = [](char c) { return c == ' ' || c == '\n' || c == '\r'; };
    for (const char* p = text; *p;) {
        if (ends(*p)) {
            out += *p++;
            continue;
        }
        const char* end = p;
        while (*end && !ends(*end))
            ++end;
        std::string word(p, end);
        while (word.size() > 1 && GetTextWidth(word.c_str()) > width) {
            // Each cut takes at least one character, even if that one is too wide, so the loop
            // ends for any width.
            size_t fits = 1;
            while (fits < word.size() && GetTextWidth(word.substr(0, fits + 1).c_str()) <= width)
                ++fits;
            out.append(word, 0, fits).append(1, '\n');
            word.erase(0, fits);
        }
        out += word;
        p = end;
    }
    return out;
}

int CountWrappedLines(const char* text, const SurfaceView* view)
{
    if (!text || !view || !EnsureFont()) return 0;
    return FontCountLines(text, std::strlen(text), ViewWidth(view), FONT_WORD_WRAP);
}

const char* FindLastLines(const char* text, int n, const SurfaceView* view)
{
    if (!text) return nullptr;
    if (n <= 0 || !view || !EnsureFont()) return text;
    // The same layout that draws the text: line n starts where the first n end.
    std::vector<FontLine> lines;
    FontWrapText(text, std::strlen(text), ViewWidth(view), FONT_WORD_WRAP, lines);
    // Skipping as many lines as there are, or more, gives the whole text, not an empty one: of
    // five lines, n = 3 starts at the fourth and n = 5 at the first. The result points into the
    // caller's text and lives only as long as it does.
    if (size_t(n) >= lines.size()) return text;
    return text + lines[size_t(n)].start;
}

// --- Floating texts --------------------------------------------------------------------

int AllocFloatingTextSlot()
{
    // The lowest free slot wins and is marked active at once, so a second call cannot hand it out
    // again.
    for (int i = 0; i < FLOATING_TEXT_SLOTS; ++i) {
        if (!gFloatingTexts[i].active) {
            gFloatingTexts[i].active = 1;
            gFloatingTexts[i].text[0] = '\0';
            return i;
        }
    }
    return -1;
}

int ShowFloatingText(int x, int y, int slot, const char* text)
{
    // When no slot is free the -1 stays and the range check below returns it. A slot named by the
    // caller is overwritten even if it is active.
    if (slot == -1) slot = AllocFloatingTextSlot();
    if (slot < 0 || slot >= FLOATING_TEXT_SLOTS) return -1;
    FloatingText& f = gFloatingTexts[slot];
    f.x = int16_t(std::max(x, 2));
    f.y = int16_t(std::max(y, 2));
    std::snprintf(f.text, sizeof f.text, "%s", text ? text : "");
    f.active = 1;
    // The overlay shows slot 0 only; rendering another slot would put its words
    // into slot 0's label.
    if (slot == 0) RenderLabelText(f.text);
    return slot;
}

int ShowFloatingTextOnPlate(int x, int y, const char* text)
{
    // The flag must be set before the call, since slot 0 is rendered inside it, and cleared
    // afterwards so that later labels are not backed.
    gCursorOverlay.labelBacked = 1;
    const int slot = ShowFloatingText(x - LABEL_BACKING_MARGIN, y - LABEL_BACKING_MARGIN, 0, text);
    gCursorOverlay.labelBacked = 0;
    return slot;
}

uint8_t HideFloatingText()
{
    // Only the active mark is cleared; text and position stay. The old state tells the caller
    // whether a label was showing.
    const uint8_t was = gFloatingTexts[0].active;
    gFloatingTexts[0].active = 0;
    return was;
}

void RedrawChatOverlay()
{
    if (!gChatWindowOpen) return;
    // Text entry and waiting count as over the map only when they were entered from it.
    const bool overMap =
        gGameMode == MODE_MAIN_MAP || ((gGameMode == MODE_TEXT_ENTRY || gGameMode == MODE_WAIT) &&
                                       gLastGameMode == MODE_MAIN_MAP);
    if (overMap) gEngineHooks.blitChatWindow();
}

// --- Text tables and names -------------------------------------------------------------

int CountTextEntries(int table)
{
    if (table < 0 || table >= TEXT_TABLE_COUNT) return 0;
    int count = 0;
    for (int line = 0; line < TEXT_TABLE_LINES; ++line)
        if (gTextTables[table][line] && gTextTables[table][line][0]) ++count;
    return count;
}

void ResetScenarioUnitNames()
{
    // A reference, so freeing and refilling act on the table's own entry. The old entry must be
    // null or come from the C heap, and pointers taken from it earlier become invalid. If the
    // allocation fails the entry is left null, which CountTextEntries accepts.
    char*& entry = gTextTables[TEXT_SCENARIO_UNITS][0];
    std::free(entry);
    entry = static_cast<char*>(GAME_CALLOC(1, sizeof "dummy"));
    if (entry) std::memcpy(entry, "dummy", sizeof "dummy");
}
