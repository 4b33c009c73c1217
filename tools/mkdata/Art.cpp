// The software drawing library of the data set's pictures.
#include "Art.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/Font.h"

namespace {

int R5(uint16_t c)
{
    return (c >> 11) & 0x1F;
}
int G6(uint16_t c)
{
    return (c >> 5) & 0x3F;
}
int B5(uint16_t c)
{
    return c & 0x1F;
}
// Each channel is clamped before it is shifted, so a red of 40 becomes 31 and does not spill into
// other bits.
uint16_t Pack(int r, int g, int b)
{
    return uint16_t((std::clamp(r, 0, 31) << 11) | (std::clamp(g, 0, 63) << 5) |
                    std::clamp(b, 0, 31));
}

// A fixed integer hash: the same picture on every build and every machine.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed)
{
    // Unsigned arithmetic wraps the same way everywhere. The shifts bring high bits down into the
    // low ones, which a remainder such as the one in ArtNoise depends on.
    uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

} // namespace

uint32_t ArtHash(uint32_t x, uint32_t y, uint32_t seed)
{
    return Hash(x, y, seed);
}

// Percentages above 100 brighten until Pack's clamp stops them: a red of 20 gives 30 at 150 and 31
// at 200.
uint16_t ArtShade(uint16_t colour, int percent)
{
    return Pack(R5(colour) * percent / 100, G6(colour) * percent / 100, B5(colour) * percent / 100);
}

uint16_t ArtMix(uint16_t a, uint16_t b, int t)
{
    // t counts in 256ths, so 0 gives a and 256 gives b exactly. Halfway between reds 0 and 31, at
    // 128, the division rounds 15.5 down to 15.
    t = std::clamp(t, 0, 256);
    return Pack((R5(a) * (256 - t) + R5(b) * t) / 256, (G6(a) * (256 - t) + G6(b) * t) / 256,
                (B5(a) * (256 - t) + B5(b) * t) / 256);
}

uint16_t ArtNationColour(int country)
{
    // Distinct, mid-bright colours that keep a black outline and white marks legible.
    static constexpr uint16_t kColours[21] = {
        ArtRgb(150, 150, 140), // any nation
        ArtRgb(80, 120, 200),  ArtRgb(200, 60, 50),   ArtRgb(220, 170, 40),
        ArtRgb(230, 230, 235), ArtRgb(60, 160, 90),   ArtRgb(140, 90, 190),
        ArtRgb(230, 120, 40),  ArtRgb(100, 190, 200), ArtRgb(170, 120, 70),
        ArtRgb(120, 160, 60),  ArtRgb(210, 110, 150), ArtRgb(90, 90, 160),
        ArtRgb(180, 180, 90),  ArtRgb(60, 130, 130),  ArtRgb(190, 80, 110),
        ArtRgb(130, 170, 230), ArtRgb(160, 60, 60),   ArtRgb(110, 140, 110),
        ArtRgb(200, 150, 110), ArtRgb(90, 170, 235), // the United Nations
    };
    // A country outside the table takes the first entry's colour.
    return (country >= 0 && country < 21) ? kColours[country] : kColours[0];
}

void ArtNewSurface(Surface& s, int width, int height, uint16_t fill)
{
    s.Allocate(width, height);
    // Pixels holding ART_KEY count as empty; ArtNoise and ArtOutline test for the same value.
    s.hasColorKey = true;
    s.colorKey = ART_KEY;
    std::fill(s.pixels.begin(), s.pixels.end(), fill);
}

void ArtPutPixel(Surface& s, int x, int y, uint16_t colour)
{
    // Points off the surface are dropped, so ArtLine and ArtCircle may run past the edges.
    if (x >= 0 && y >= 0 && x < s.width && y < s.height) s.row(y)[x] = colour;
}

void ArtFillRect(Surface& s, int x, int y, int width, int height, uint16_t colour)
{
    // The ends are clipped, not the width: x -3 with width 10 fills columns 0 to 6. A rectangle
    // wholly outside leaves an empty range and draws nothing.
    const int x0 = std::max(x, 0), x1 = std::min(x + width, s.width);
    const int y0 = std::max(y, 0), y1 = std::min(y + height, s.height);
    for (int row = y0; row < y1; ++row)
        if (x1 > x0) std::fill_n(s.row(row) + x0, x1 - x0, colour);
}

void ArtFrameRect(Surface& s, int x, int y, int width, int height, uint16_t colour)
{
    ArtFillRect(s, x, y, width, 1, colour);
    ArtFillRect(s, x, y + height - 1, width, 1, colour);
    ArtFillRect(s, x, y, 1, height, colour);
    ArtFillRect(s, x + width - 1, y, 1, height, colour);
}

void ArtVerticalGradient(Surface& s, int x, int y, int width, int height, uint16_t top,
                         uint16_t bottom)
{
    // Dividing by height - 1 makes the last row exactly the bottom colour: five rows mix at 0, 64,
    // 128, 192 and 256. A single row takes the top colour, which also avoids dividing by zero.
    for (int row = 0; row < height; ++row)
        ArtFillRect(s, x, y + row, width, 1,
                    ArtMix(top, bottom, height > 1 ? row * 256 / (height - 1) : 0));
}

void ArtHorizontalGradient(Surface& s, int x, int y, int width, int height, uint16_t left,
                           uint16_t right)
{
    for (int col = 0; col < width; ++col)
        ArtFillRect(s, x + col, y, 1, height,
                    ArtMix(left, right, width > 1 ? col * 256 / (width - 1) : 0));
}

void ArtBevel(Surface& s, int x, int y, int width, int height, int thickness, uint16_t light,
              uint16_t dark)
{
    for (int i = 0; i < thickness; ++i) {
        const int w = width - 2 * i, h = height - 2 * i;
        // Each ring is two pixels smaller both ways, so a thick bevel on a small box stops once no
        // room is left: at height 4, after two rings.
        if (w <= 0 || h <= 0) break;
        ArtFillRect(s, x + i, y + i, w, 1, light);
        ArtFillRect(s, x + i, y + i, 1, h, light);
        // Drawn after the light edges, so the dark colour takes the top right and bottom left
        // corners.
        ArtFillRect(s, x + i, y + i + h - 1, w, 1, dark);
        ArtFillRect(s, x + i + w - 1, y + i, 1, h, dark);
    }
}

void ArtLine(Surface& s, int x0, int y0, int x1, int y1, uint16_t colour)
{
    // Bresenham's line: dy is held negative so that err weighs both axes in one sum. From (0,0) to
    // (3,1) it draws (0,0), (1,0), (2,1) and (3,1).
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        ArtPutPixel(s, x0, y0, colour);
        if (x0 == x1 && y0 == y1) break;
        // Both tests use this one value, taken before err changes, so a single pass can step
        // diagonally.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void ArtFillPolygon(Surface& s, std::span<const ArtPoint> points, uint16_t colour)
{
    if (points.size() < 3) return;
    float minY = points[0].y, maxY = points[0].y;
    for (const ArtPoint& p : points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const int y0 = std::max(0, int(std::floor(minY)));
    const int y1 = std::min(s.height - 1, int(std::ceil(maxY)));
    std::vector<float> xs;
    for (int y = y0; y <= y1; ++y) {
        // Rows are sampled at their pixel centres, as the columns are below.
        const float cy = float(y) + 0.5f;
        xs.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const ArtPoint& a = points[i];
            const ArtPoint& b = points[(i + 1) % points.size()];
            // One end is included and the other not, so a corner lying exactly on the sample line
            // is not counted twice where the outline passes through it. Level edges fail both
            // tests, which keeps the divisor from being zero.
            if ((a.y <= cy && b.y > cy) || (b.y <= cy && a.y > cy))
                xs.push_back(a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        // Sorted crossings pair up as entry and exit, which handles concave shapes; areas covered
        // twice by a self-crossing outline stay empty.
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Pixels whose centres lie inside the span.
            const int from = std::max(0, int(std::ceil(xs[i] - 0.5f)));
            // The right end is exclusive: crossings at 2.0 and 5.0 fill pixels 2 to 4, and a
            // neighbour starting at 5.0 begins at pixel 5, without gap or overlap.
            const int to = std::min(s.width - 1, int(std::ceil(xs[i + 1] - 0.5f)) - 1);
            if (to >= from) std::fill_n(s.row(y) + from, to - from + 1, colour);
        }
    }
}

void ArtThickLine(Surface& s, ArtPoint a, ArtPoint b, float width, uint16_t colour)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    // Without length there is no direction to divide by, so a dot of the line's width is drawn
    // instead.
    if (len <= 0.0f) {
        ArtFillCircle(s, a.x, a.y, width / 2, colour);
        return;
    }
    // The normal is scaled to half the width: from (0,0) to (10,0) at width 4 it is (0,2), giving
    // corners at y 2 and -2. The ends are cut flat at a and b.
    const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
    const ArtPoint quad[4] = {
        {a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
    ArtFillPolygon(s, quad, colour);
}

void ArtFillEllipse(Surface& s, float cx, float cy, float rx, float ry, uint16_t colour)
{
    const int y0 = std::max(0, int(std::floor(cy - ry)));
    const int y1 = std::min(s.height - 1, int(std::ceil(cy + ry)));
    for (int y = y0; y <= y1; ++y) {
        const float v = (float(y) + 0.5f - cy) / ry;
        // Skips rows whose centre lies outside the ellipse, which also keeps the square root's
        // argument from going negative.
        if (v * v > 1.0f) continue;
        const float half = rx * std::sqrt(1.0f - v * v);
        const int from = std::max(0, int(std::ceil(cx - half - 0.5f)));
        const int to = std::min(s.width - 1, int(std::ceil(cx + half - 0.5f)) - 1);
        if (to >= from) std::fill_n(s.row(y) + from, to - from + 1, colour);
    }
}

void ArtFillCircle(Surface& s, float cx, float cy, float radius, uint16_t colour)
{
    ArtFillEllipse(s, cx, cy, radius, radius, colour);
}

void ArtCircle(Surface& s, float cx, float cy, float radius, uint16_t colour)
{
    // Eight points per pixel of radius exceed the circumference of about 6.28, so neighbouring
    // points lie under a pixel apart. Small circles still get 16.
    const int steps = std::max(16, int(radius * 8));
    for (int i = 0; i < steps; ++i) {
        const float a = float(i) * 6.2831853f / float(steps);
        ArtPutPixel(s, int(std::floor(cx + radius * std::cos(a))),
                    int(std::floor(cy + radius * std::sin(a))), colour);
    }
}

void ArtNoise(Surface& s, int x, int y, int width, int height, int amplitude, uint32_t seed)
{
    if (amplitude <= 0) return;
    const int x0 = std::max(x, 0), x1 = std::min(x + width, s.width);
    const int y0 = std::max(y, 0), y1 = std::min(y + height, s.height);
    for (int row = y0; row < y1; ++row) {
        uint16_t* p = s.row(row);
        for (int col = x0; col < x1; ++col) {
            // Empty pixels stay empty, so the grain does not change the picture's outline.
            if (p[col] == ART_KEY) continue;
            // The remainder spans 0 to twice the amplitude and is shifted to centre on zero:
            // amplitude 10 shades between 90 and 110 percent. Hashing surface coordinates makes
            // the grain independent of the rectangle's origin.
            const int jitter =
                int(Hash(uint32_t(col), uint32_t(row), seed) % uint32_t(2 * amplitude + 1)) -
                amplitude;
            p[col] = ArtShade(p[col], 100 + jitter);
        }
    }
}

void ArtOutline(Surface& s, uint16_t colour)
{
    const int w = s.width, h = s.height;
    // The drawn pixels are recorded before painting; otherwise fresh outline pixels would count as
    // drawn and the outline would spread across the picture.
    std::vector<uint8_t> drawn(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const uint16_t* row = s.row(y);
        for (int x = 0; x < w; ++x)
            drawn[size_t(y) * size_t(w) + size_t(x)] = row[x] != ART_KEY;
    }
    for (int y = 0; y < h; ++y) {
        const uint8_t* d = drawn.data() + size_t(y) * size_t(w);
        uint16_t* row = s.row(y);
        for (int x = 0; x < w; ++x) {
            if (d[x]) continue;
            // Only the four direct neighbours count, so a pixel touching the shape just at a
            // corner stays empty.
            if ((x > 0 && d[x - 1]) || (x + 1 < w && d[x + 1]) || (y > 0 && d[x - w]) ||
                (y + 1 < h && d[x + w]))
                row[x] = colour;
        }
    }
}

int ArtText(Surface& s, int x, int y, int width, int height, const char* text, uint16_t colour,
            uint32_t flags)
{
    if (!text) return 0;
    // The font is opened on first use; if that fails, nothing is drawn and the result is 0.
    if (!FontIsOpen() && !FontOpen(FONT_SYSTEM_PATH)) return 0;
    const FontRect rect{x, y, x + width, y + height};
    // The layout rectangle keeps its full size while the clip is cut to the surface and names its
    // last pixel, hence the - 1: x 10 with width 20 gives a right edge of 30 but a clip of 29.
    const FontClip clip{std::max(x, 0), std::max(y, 0), std::min(x + width, s.width) - 1,
                        std::min(y + height, s.height) - 1};
    return FontDrawText(s, rect, clip, text, std::strlen(text), flags, colour);
}
