// Our own blitter on 5-6-5 memory surfaces: copies with a source colour key, mirrors,
// nearest-pixel stretches, colour fills and the translucent blend. Every routine clips
// to both surfaces, so none ever reads or writes outside a surface; callers that must
// refuse a rectangle outside a surface (as a display blit does) check it first.
#pragma once
#include <cstdint>

#include "platform/Surface.h"

// A pixel rectangle; right and bottom are exclusive.
struct PixelRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool operator==(const PixelRect&) const = default;
};

constexpr uint32_t BLIT_KEYED = 1u << 0;     // skip source pixels equal to the source's colorKey
constexpr uint32_t BLIT_MIRROR_LR = 1u << 1; // left-right mirror of the source rectangle
constexpr uint32_t BLIT_MIRROR_UD = 1u << 2; // up-down mirror of the source rectangle

// True when r is not empty and lies wholly within a surface of width × height.
bool RectInside(const PixelRect& r, int width, int height);
// r cut to 0..width × 0..height; may come out empty (Width() or Height() <= 0).
PixelRect ClipRectTo(const PixelRect& r, int width, int height);

// Copies srcRect of src to (x, y) of dst, one source pixel to one destination pixel.
// A mirrored copy is the mirror image of the whole source rectangle, clipped afterwards:
// when the destination is cut on the left, the mirrored picture loses the source columns
// that would have landed there, which are its rightmost ones. Returns the number of
// destination pixels covered (keyed pixels included), 0 when nothing is visible.
int BlitCopy(Surface& dst, int x, int y, const Surface& src, const PixelRect& srcRect,
             uint32_t flags);

// Scales srcRect of src into dstRect of dst with nearest-pixel sampling (pixel centres);
// equal sizes give the same result as BlitCopy. Mirror and key flags as BlitCopy.
// Returns the number of destination pixels covered.
int BlitStretch(Surface& dst, const PixelRect& dstRect, const Surface& src,
                const PixelRect& srcRect, uint32_t flags);

// Fills rect of dst (clipped) with one pixel value.
void FillRect(Surface& dst, const PixelRect& rect, uint16_t pixel);
inline void FillSurfacePixels(Surface& dst, uint16_t pixel)
{
    FillRect(dst, {0, 0, dst.width, dst.height}, pixel);
}

// Mixes srcRect of src into dst at (x, y): each pixel of the source that differs from
// key gets, per colour channel, (source × percent + target × (100 - percent)) / 100,
// integer division. rgb555 chooses the 5-5-5 layout, in which bit 15 of the target is
// kept. Clipped as BlitCopy; returns the number of destination pixels covered.
int BlitBlend(Surface& dst, int x, int y, const Surface& src, const PixelRect& srcRect, int percent,
              uint16_t key, bool rgb555 = false);

uint16_t BlendPixel565(uint16_t source, uint16_t target, int percent);
uint16_t BlendPixel555(uint16_t source, uint16_t target, int percent);

// 5-6-5 to 5-5-5: blue kept, green and red down one bit with green's lowest bit dropped.
constexpr uint16_t Rgb565To555(uint16_t p)
{
    return uint16_t((p & 0x1F) | ((p >> 1) & 0x7FE0));
}
// 5-5-5 to 5-6-5: the 5-bit green widened to 6 bits by repeating its top bit, so that
// full green stays full and Rgb565To555 gives the 5-5-5 value back.
constexpr uint16_t Rgb555To565(uint16_t p)
{
    const uint16_t red = (p >> 10) & 0x1F;
    const uint16_t green = (p >> 5) & 0x1F;
    const uint16_t blue = p & 0x1F;
    return uint16_t((red << 11) | (((green << 1) | (green >> 4)) << 5) | blue);
}
// 5-6-5 to 8-bit channels, each widened by repeating its top bits (31 gives 255).
constexpr uint8_t Red565(uint16_t p)
{
    return uint8_t(((p >> 11) << 3) | (p >> 13));
}
constexpr uint8_t Green565(uint16_t p)
{
    return uint8_t((((p >> 5) & 0x3F) << 2) | ((p >> 9) & 0x3));
}
constexpr uint8_t Blue565(uint16_t p)
{
    return uint8_t(((p & 0x1F) << 3) | ((p >> 2) & 0x7));
}
constexpr uint16_t Rgb565(uint8_t r, uint8_t g, uint8_t b)
{
    return uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}
