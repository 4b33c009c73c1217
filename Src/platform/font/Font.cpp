// The font layer on SDL2_ttf. It needs no display: glyphs are rendered into
// 8-bit surfaces of the library's own and copied into the game's 5-6-5 surface
// pixel by pixel, so the target's colour key never bleeds into the text.
#include "platform/Font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <mutex>
#include <string>

#include "platform/CodePage.h"
#include "platform/Kernel.h"
#include "platform/Surface.h"

namespace {

std::mutex gFontMutex;
TTF_Font* gFont = nullptr;
bool gTtfStarted = false;
std::string gFontError;
// Advance of each byte; the font has no kerning, so a line is as wide as the sum
// of its bytes (checked when the table is built).
int gAdvance[256] = {};

bool IsControl(uint8_t byte)
{
    return byte < 0x20 || byte == 0x7F;
}

bool IsLineBreak(char c)
{
    return c == '\n' || c == '\r';
}

// Lays out one text line without its line break; emit(start, length, width).
template <typename Emit>
int LayOutLine(const char* text, size_t start, size_t end, int maxWidth, bool wrap, Emit&& emit)
{
    if (!wrap) {
        emit(start, end - start, FontTextWidth(text + start, end - start));
        return 1;
    }
    int count = 0;
    size_t lineStart = start;
    for (;;) {
        size_t q = lineStart;
        size_t lastEnd = lineStart;
        int width = 0;
        bool any = false;
        for (;;) {
            int spaceWidth = 0;
            while (q < end && text[q] == ' ')
                spaceWidth += gAdvance[uint8_t(text[q++])];
            if (q == end) {
                // Blanks after the last word stay on the last line, as typed.
                emit(lineStart, end - lineStart, width + spaceWidth);
                return count + 1;
            }
            const size_t wordStart = q;
            int wordWidth = 0;
            while (q < end && text[q] != ' ')
                wordWidth += gAdvance[uint8_t(text[q++])];
            // The first word of a line is taken whatever its width: a word is
            // never split, so an overlong one gets a line of its own.
            if (!any || width + spaceWidth + wordWidth <= maxWidth) {
                width += spaceWidth + wordWidth;
                lastEnd = q;
                any = true;
                if (q == end) {
                    emit(lineStart, end - lineStart, width);
                    return count + 1;
                }
                continue;
            }
            emit(lineStart, lastEnd - lineStart, width);
            ++count;
            lineStart = wordStart;
            break;
        }
    }
}

template <typename Emit>
int LayOut(const char* text, size_t length, int maxWidth, uint32_t flags, Emit&& emit)
{
    if (!text) return 0;
    const bool wrap = (flags & FONT_WORD_WRAP) != 0;
    int count = 0;
    size_t p = 0;
    while (p < length) {
        size_t e = p;
        while (e < length && !IsLineBreak(text[e]))
            ++e;
        count += LayOutLine(text, p, e, maxWidth, wrap, emit);
        if (e < length) e += (text[e] == '\r' && e + 1 < length && text[e + 1] == '\n') ? 2 : 1;
        p = e;
    }
    return count;
}

// Renders one line and copies its glyph pixels to (x, y) on the target, clipped.
bool DrawLine(Surface& target, const FontClip& clip, int x, int y, const char* text, size_t length,
              uint16_t pixel)
{
    std::string utf8;
    utf8.reserve(length + 8);
    for (size_t i = 0; i < length; ++i) {
        const uint8_t b = uint8_t(text[i]);
        if (!IsControl(b)) AppendUtf8(utf8, Cp1252CodePoint(b));
    }
    if (utf8.empty()) return true;
    SDL_Surface* glyphs = TTF_RenderUTF8_Solid(gFont, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) return false;
    // Solid rendering gives 8-bit pixels: 0 the background, anything else ink.
    const int left = std::max({clip.left, 0, x});
    const int right = std::min({clip.right, target.width - 1, x + glyphs->w - 1});
    const int top = std::max({clip.top, 0, y});
    const int bottom = std::min({clip.bottom, target.height - 1, y + glyphs->h - 1});
    const auto* src = static_cast<const uint8_t*>(glyphs->pixels);
    for (int ty = top; ty <= bottom; ++ty) {
        const uint8_t* srow = src + size_t(ty - y) * size_t(glyphs->pitch);
        uint16_t* drow = target.row(ty);
        for (int tx = left; tx <= right; ++tx)
            if (srow[tx - x]) drow[tx] = pixel;
    }
    SDL_FreeSurface(glyphs);
    return true;
}

void CloseLocked()
{
    if (gFont) TTF_CloseFont(gFont);
    gFont = nullptr;
    std::fill(std::begin(gAdvance), std::end(gAdvance), 0);
}

} // namespace

bool FontOpen(const std::string& hostPath)
{
    std::lock_guard<std::mutex> lock(gFontMutex);
    CloseLocked();
    if (!gTtfStarted) {
        if (TTF_Init() != 0) {
            gFontError = std::string("font library: ") + TTF_GetError();
            return false;
        }
        gTtfStarted = true;
    }
    if (!KernelIsRegularFile(hostPath)) {
        gFontError = hostPath + ": " + KernelLastError();
        return false;
    }
    // Size 0 picks the bitmap strike of the file, the 13-pixel face.
    gFont = TTF_OpenFont(hostPath.c_str(), 0);
    if (!gFont) {
        gFontError = hostPath + ": " + TTF_GetError();
        return false;
    }
    TTF_SetFontKerning(gFont, 0);
    for (int b = 0; b < 256; ++b) {
        if (IsControl(uint8_t(b))) continue;
        std::string one;
        AppendUtf8(one, Cp1252CodePoint(uint8_t(b)));
        int w = 0, h = 0;
        if (TTF_SizeUTF8(gFont, one.c_str(), &w, &h) == 0) gAdvance[b] = w;
    }
    gFontError.clear();
    return true;
}

void FontClose()
{
    std::lock_guard<std::mutex> lock(gFontMutex);
    CloseLocked();
}

bool FontIsOpen()
{
    return gFont != nullptr;
}

const char* FontLastError()
{
    return gFontError.c_str();
}

int FontHeight()
{
    return gFont ? TTF_FontHeight(gFont) : 0;
}

int FontAscent()
{
    return gFont ? TTF_FontAscent(gFont) : 0;
}

int FontCharWidth(uint8_t byte)
{
    return gAdvance[byte];
}

int FontTextWidth(const char* text, size_t length)
{
    if (!text) return 0;
    int width = 0;
    for (size_t i = 0; i < length; ++i)
        width += gAdvance[uint8_t(text[i])];
    return width;
}

int FontWrapText(const char* text, size_t length, int maxWidth, uint32_t flags,
                 std::vector<FontLine>& lines)
{
    return LayOut(text, length, maxWidth, flags, [&](size_t start, size_t len, int width) {
        lines.push_back(FontLine{start, len, width});
    });
}

int FontCountLines(const char* text, size_t length, int maxWidth, uint32_t flags)
{
    return LayOut(text, length, maxWidth, flags, [](size_t, size_t, int) {});
}

void FontMeasureText(const char* text, size_t length, int maxWidth, uint32_t flags, int* width,
                     int* height)
{
    int widest = 0;
    const int count = LayOut(text, length, maxWidth, flags,
                             [&](size_t, size_t, int w) { widest = std::max(widest, w); });
    if (width) *width = widest;
    if (height) *height = count * FONT_LINE_HEIGHT;
}

int FontDrawText(Surface& target, const FontRect& rect, const FontClip& clip, const char* text,
                 size_t length, uint32_t flags, uint16_t pixel)
{
    if (!text || target.pixels.empty()) return 0;
    std::lock_guard<std::mutex> lock(gFontMutex);
    if (!gFont) return 0;
    std::vector<FontLine> lines;
    FontWrapText(text, length, rect.right - rect.left, flags, lines);
    const uint32_t align = flags & FONT_ALIGN_MASK;
    int y = rect.top;
    for (const FontLine& line : lines) {
        int x = rect.left;
        if (align == FONT_ALIGN_CENTRE)
            x = rect.left + (rect.right - rect.left - line.width) / 2;
        else if (align == FONT_ALIGN_RIGHT)
            x = rect.right - line.width;
        if (!DrawLine(target, clip, x, y, text + line.start, line.length, pixel)) return 0;
        y += FONT_LINE_HEIGHT;
    }
    return int(lines.size()) * FONT_LINE_HEIGHT;
}

std::string Cp1252ToUtf8(const char* text, size_t length)
{
    std::string out;
    if (!text) return out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i)
        AppendUtf8(out, Cp1252CodePoint(uint8_t(text[i])));
    return out;
}

std::string Utf8ToCp1252(const char* text, size_t length)
{
    std::string out;
    if (!text) return out;
    size_t i = 0;
    while (i < length) {
        size_t next = i;
        const int32_t cp = DecodeUtf8(text, length, i, &next);
        out += char(cp < 0 ? uint8_t('?') : Cp1252FromCodePoint(uint32_t(cp)));
        i = next;
    }
    return out;
}
