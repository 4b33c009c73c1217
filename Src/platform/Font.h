// The font layer: the game's one font, measured and drawn into 5-6-5 surfaces.
//
// Every text of the game is Windows-1252. The layer lays text out by one wrap
// routine (FontWrapText) that drawing and measuring both use, so a text is always
// drawn in exactly the lines it was measured in. Lines are a fixed 14 pixels apart;
// the font's own strike is 13 pixels high with an ascent of 11.
//
// Rectangles here are half-open: right and bottom are the first column and row
// outside. Clip rectangles are inclusive, like the bounds of a drawing view.
//
// The layer needs no display. It is not meant to be called from two threads at
// once, but it guards its library calls so that a stray call cannot corrupt it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Surface;

constexpr int FONT_LINE_HEIGHT = 14;
// The font file's name in the game's program folder (the data set copies it there).
constexpr const char* FONT_FILE_NAME = "ms_sans_serif.ttf";
// Where Debian's fonts-wine package installs it; the fallback for tests and for a
// program folder without its own copy.
constexpr const char* FONT_SYSTEM_PATH = "/usr/share/wine/fonts/ms_sans_serif.ttf";

// Layout flags.
constexpr uint32_t FONT_ALIGN_LEFT = 0x0;
constexpr uint32_t FONT_ALIGN_CENTRE = 0x1;
constexpr uint32_t FONT_ALIGN_RIGHT = 0x2;
constexpr uint32_t FONT_ALIGN_MASK = 0x3;
// Break lines between words where the next word would pass the right edge. Without
// it only line breaks in the text start new lines.
constexpr uint32_t FONT_WORD_WRAP = 0x10;

struct FontRect {
    int left, top, right, bottom; // half-open
};
struct FontClip {
    int left, top, right, bottom; // inclusive
};

// One laid-out line: bytes [start, start + length) of the text, width in pixels.
struct FontLine {
    size_t start;
    size_t length;
    int width;
};

// Opens the font file (a host path). Returns false when the library or the file
// fails; FontLastError says why. Opening again replaces the open font.
bool FontOpen(const std::string& hostPath);
void FontClose();
bool FontIsOpen();
const char* FontLastError();
int FontHeight(); // 0 while no font is open
int FontAscent();

// The advance of one byte of Windows-1252 text; control bytes take no room.
int FontCharWidth(uint8_t byte);
// The width of length bytes laid on one line.
int FontTextWidth(const char* text, size_t length);

// The one wrap routine. Cuts text into lines at line breaks ("\r\n", "\n", "\r")
// and, with FONT_WORD_WRAP, between words so that no line passes maxWidth unless a
// single word is wider on its own (it is then kept whole). The blanks at a wrap
// point belong to neither line. An empty text, or a text that ends in a line
// break, has no line after its last break. Appends to lines and returns the count.
int FontWrapText(const char* text, size_t length, int maxWidth, uint32_t flags,
                 std::vector<FontLine>& lines);
// Just the number of lines of the same layout.
int FontCountLines(const char* text, size_t length, int maxWidth, uint32_t flags);

// Measures the layout in a box maxWidth wide: the widest line and lines × 14.
void FontMeasureText(const char* text, size_t length, int maxWidth, uint32_t flags, int* width,
                     int* height);

// Draws the text laid out in rect: line n at rect.top + 14 n, each aligned inside
// rect's width by the flags. Pixels of the glyphs become `pixel`; nothing else of
// the surface changes (a transparent background), and nothing is written outside
// clip or the surface. Returns the laid-out height (lines × 14), 0 for no text, no
// font or a failed render.
int FontDrawText(Surface& target, const FontRect& rect, const FontClip& clip, const char* text,
                 size_t length, uint32_t flags, uint16_t pixel);

// Windows-1252 to UTF-8 and back by the conversion of platform/CodePage.h: every byte
// comes back unchanged; a character the code page does not hold, and a malformed
// sequence, becomes one '?'.
std::string Cp1252ToUtf8(const char* text, size_t length);
std::string Utf8ToCp1252(const char* text, size_t length);
