// The blitter on 5-6-5 memory surfaces.
#include "platform/Blit.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Blits between 16-bit surfaces by working out once which pixels of a rectangle are visible on
// both sides and then looping over just those. BlitCopy and BlitBlend get that range from
// VisibleSpan, one call per axis, and hand rows to the copy helpers or the blend functions.
// BlitStretch clips its destination with ClipRectTo and looks source columns up in a table,
// falling back to BlitCopy when nothing is scaled. No state is kept between calls; everything
// comes in through the arguments.
bool RectInside(const PixelRect& r, int width, int height)
{
    // The strict comparisons of left with right and top with bottom reject empty and inverted
    // rectangles too, so a caller may index with the rectangle once this is true.
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= width &&
           r.bottom <= height;
}

// Each edge is limited on its own, so a rectangle wholly outside comes out inverted: left 900 and
// right 950 on a width of 800 give 900..800, a Width() of -100. Callers test for <= 0, not for ==
// 0.
PixelRect ClipRectTo(const PixelRect& r, int width, int height)
{
    return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, int32_t(width)),
            std::min(r.bottom, int32_t(height))};
}

namespace {

// The offsets i (0..count-1) along one axis that land inside the destination (dstPos + i
// in 0..dstSize) and read inside the source. The source position of offset i is
// srcStart + i, or srcEnd - 1 - i when mirrored.
struct Span {
    int first, last; // last exclusive
};
Span VisibleSpan(int dstPos, int dstSize, int srcStart, int srcEnd, int srcSize, bool mirrored)
{
    const int count = srcEnd - srcStart;
    // A negative destination position hides the leading offsets: dstPos -3 with 10 pixels and
    // dstSize 8 starts at offset 3 and ends at min(10, 11) = 10, so offsets 3..9 land on columns
    // 0..6.
    int first = std::max(0, -dstPos);
    int last = std::min(count, dstSize - dstPos);
    if (!mirrored) {
        first = std::max(first, -srcStart);
        last = std::min(last, srcSize - srcStart);
    } else {
        // srcEnd - 1 - i within 0..srcSize - 1
        first = std::max(first, srcEnd - srcSize);
        // Offset i reads srcEnd - 1 - i, which stays at 0 or above while i < srcEnd. With srcEnd
        // 12 and srcSize 10 the lower limit is 2, and offset 2 reads column 9, the last one there
        // is.
        last = std::min(last, srcEnd);
    }
    // An invisible span is returned as first == last, so last - first cannot be negative for the
    // callers.
    return {first, std::max(first, last)};
}

inline void CopyRowKeyed(uint16_t* d, const uint16_t* s, int n, uint16_t key)
{
    // Written as an unconditional select so the compiler can vectorise it.
    for (int i = 0; i < n; ++i) {
        const uint16_t p = s[i];
        d[i] = p == key ? d[i] : p;
    }
}

// sLast points at the source pixel that belongs to d[0], and the source is read backwards from
// there. Handing over the left end instead would read in front of the rectangle.
inline void CopyRowMirrored(uint16_t* d, const uint16_t* sLast, int n, bool keyed, uint16_t key)
{
    if (keyed) {
        for (int i = 0; i < n; ++i) {
            const uint16_t p = sLast[-i];
            d[i] = p == key ? d[i] : p;
        }
    } else {
        for (int i = 0; i < n; ++i)
            d[i] = sLast[-i];
    }
}

} // namespace

int BlitCopy(Surface& dst, int x, int y, const Surface& src, const PixelRect& srcRect,
             uint32_t flags)
{
    if (srcRect.right <= srcRect.left || srcRect.bottom <= srcRect.top) return 0;
    const bool mirrorX = flags & BLIT_MIRROR_LR;
    const bool mirrorY = flags & BLIT_MIRROR_UD;
    const bool keyed = flags & BLIT_KEYED;
    const Span cols = VisibleSpan(x, dst.width, srcRect.left, srcRect.right, src.width, mirrorX);
    const Span rows = VisibleSpan(y, dst.height, srcRect.top, srcRect.bottom, src.height, mirrorY);
    const int n = cols.last - cols.first;
    if (n <= 0 || rows.last <= rows.first) return 0;

    // Copying a surface onto itself with overlap needs the rows in a safe order; only
    // the plain copy can overlap in a way memmove handles row by row.
    const bool self = &dst == &src;
    // Moving a picture down within its own surface must start at the bottom row. Moving rows 0..9
    // to y = 2 from the top would overwrite row 2 with row 0 before row 2 had been read.
    const bool reverseRows = self && !mirrorY && y > srcRect.top;
    for (int k = 0; k < rows.last - rows.first; ++k) {
        const int j = reverseRows ? rows.last - 1 - k : rows.first + k;
        const int sy = mirrorY ? srcRect.bottom - 1 - j : srcRect.top + j;
        uint16_t* d = dst.row(y + j) + (x + cols.first);
        const uint16_t* srow = src.row(sy);
        if (!mirrorX) {
            const uint16_t* s = srow + srcRect.left + cols.first;
            if (keyed)
                CopyRowKeyed(d, s, n, src.colorKey);
            else
                std::memmove(d, s, size_t(n) * 2);
        } else {
            // The first visible destination column takes the rightmost source column less the
            // offsets clipped away: for source columns 0..9 with 3 clipped on the left it starts
            // at column 6 and runs down.
            const uint16_t* sLast = srow + (srcRect.right - 1 - cols.first);
            CopyRowMirrored(d, sLast, n, keyed, src.colorKey);
        }
    }
    return n * (rows.last - rows.first);
}

int BlitStretch(Surface& dst, const PixelRect& dstRect, const Surface& src,
                const PixelRect& srcRect, uint32_t flags)
{
    const int dw = dstRect.Width(), dh = dstRect.Height();
    const int sw = srcRect.Width(), sh = srcRect.Height();
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return 0;
    // Without scaling, the sampling below would pick the same pixels one for one, so the row
    // copier does the work.
    if (dw == sw && dh == sh) return BlitCopy(dst, dstRect.left, dstRect.top, src, srcRect, flags);
    const bool mirrorX = flags & BLIT_MIRROR_LR;
    const bool mirrorY = flags & BLIT_MIRROR_UD;
    const bool keyed = flags & BLIT_KEYED;
    // Only the loop bounds are clipped. Offsets are still measured from the uncut dstRect, so a
    // picture partly off the surface keeps its scale and position.
    const PixelRect clip = ClipRectTo(dstRect, dst.width, dst.height);
    if (clip.Width() <= 0 || clip.Height() <= 0) return 0;

    // Source column of each destination column, sampled at pixel centres; -1 where the
    // sample falls off the source surface.
    std::vector<int> columns(size_t(clip.Width()));
    for (int dx = clip.left; dx < clip.right; ++dx) {
        const int i = dx - dstRect.left;
        // The centre of destination pixel i is (i + 0.5) * sw / dw, doubled to stay in integers.
        // Two columns stretched to four give 0, 0, 1, 1; four shrunk to two give 1 and 3. The
        // product is taken in 64 bits so that it cannot overflow int.
        int offset = int((int64_t(2 * i + 1) * sw) / (2 * int64_t(dw)));
        int sx = mirrorX ? srcRect.right - 1 - offset : srcRect.left + offset;
        columns[size_t(dx - clip.left)] = (sx >= 0 && sx < src.width) ? sx : -1;
    }
    int covered = 0;
    for (int dy = clip.top; dy < clip.bottom; ++dy) {
        const int j = dy - dstRect.top;
        const int offset = int((int64_t(2 * j + 1) * sh) / (2 * int64_t(dh)));
        const int sy = mirrorY ? srcRect.bottom - 1 - offset : srcRect.top + offset;
        if (sy < 0 || sy >= src.height) continue;
        const uint16_t* s = src.row(sy);
        uint16_t* d = dst.row(dy);
        for (int dx = clip.left; dx < clip.right; ++dx) {
            const int sx = columns[size_t(dx - clip.left)];
            if (sx < 0) continue;
            const uint16_t p = s[sx];
            if (!keyed || p != src.colorKey) d[dx] = p;
            // Keyed pixels count as covered, but those whose sample falls off the source do not,
            // as they leave the loop earlier.
            ++covered;
        }
    }
    return covered;
}

void FillRect(Surface& dst, const PixelRect& rect, uint16_t pixel)
{
    const PixelRect r = ClipRectTo(rect, dst.width, dst.height);
    if (r.Width() <= 0 || r.Height() <= 0) return;
    for (int y = r.top; y < r.bottom; ++y)
        std::fill_n(dst.row(y) + r.left, r.Width(), pixel);
}

// The weights add up to 100, so 100 gives the source and 0 the target exactly; between them the
// division drops the fraction, as in 31 * 50 / 100 = 15. percent is not checked here and must be
// 0..100, or a channel can spill into its neighbour.
uint16_t BlendPixel565(uint16_t source, uint16_t target, int percent)
{
    const int q = 100 - percent;
    const int b = ((source & 0x1F) * percent + (target & 0x1F) * q) / 100;
    const int g = (((source >> 5) & 0x3F) * percent + ((target >> 5) & 0x3F) * q) / 100;
    const int r = (((source >> 11) & 0x1F) * percent + ((target >> 11) & 0x1F) * q) / 100;
    return uint16_t((r << 11) | (g << 5) | b);
}

// Green has five bits here and red starts at bit 10, so 5-6-5 pixels passed in would mix their
// channels.
uint16_t BlendPixel555(uint16_t source, uint16_t target, int percent)
{
    const int q = 100 - percent;
    const int b = ((source & 0x1F) * percent + (target & 0x1F) * q) / 100;
    const int g = (((source >> 5) & 0x1F) * percent + ((target >> 5) & 0x1F) * q) / 100;
    const int r = (((source >> 10) & 0x1F) * percent + ((target >> 10) & 0x1F) * q) / 100;
    return uint16_t((target & 0x8000) | (r << 10) | (g << 5) | b);
}

int BlitBlend(Surface& dst, int x, int y, const Surface& src, const PixelRect& srcRect, int percent,
              uint16_t key, bool rgb555)
{
    if (srcRect.right <= srcRect.left || srcRect.bottom <= srcRect.top) return 0;
    // The pixel functions rely on this range.
    percent = std::clamp(percent, 0, 100);
    const Span cols = VisibleSpan(x, dst.width, srcRect.left, srcRect.right, src.width, false);
    const Span rows = VisibleSpan(y, dst.height, srcRect.top, srcRect.bottom, src.height, false);
    const int n = cols.last - cols.first;
    if (n <= 0 || rows.last <= rows.first) return 0;
    for (int j = rows.first; j < rows.last; ++j) {
        const uint16_t* s = src.row(srcRect.top + j) + srcRect.left + cols.first;
        uint16_t* d = dst.row(y + j) + x + cols.first;
        for (int i = 0; i < n; ++i) {
            // The key is the caller's argument; the colorKey of src plays no part in a blend.
            if (s[i] == key) continue;
            d[i] = rgb555 ? BlendPixel555(s[i], d[i], percent) : BlendPixel565(s[i], d[i], percent);
        }
    }
    return n * (rows.last - rows.first);
}
