// Smooth drawing for the interface pictures, dithered to 5-6-5.
#include "InterfaceArt.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Art.h"
#include "platform/Blit.h"
#include "platform/Font.h"
#include "platform/Surface.h"

namespace {

// Builds small pictures in two stages: geometry and text accumulate as coverage in a Mask, and the
// painting functions hand that coverage to Canvas::Blend as opacity. Sample does the counting for
// polygons, ellipses and rings, while rectangles and lines go through the polygon test. Relief and
// grain instead rewrite canvas colours in place, so they have to follow the paint they modify.
// CanvasImage comes last, since it reduces the float colours to 16 bits and turns alpha into a
// plain yes or no.
constexpr int SUB = 4; // samples per pixel side

float Clamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// Calls fn(x, y, weight) for every sample of the mask's pixels that inside() holds,
// within the bounding box.
template <typename Inside>
void Sample(Mask& m, float x0, float y0, float x1, float y1, Inside inside)
{
    // The last column is included, and a shape wholly off the mask gives px0 > px1, so the loops
    // do not run.
    const int px0 = std::max(0, int(std::floor(x0))),
              px1 = std::min(m.width - 1, int(std::ceil(x1)));
    const int py0 = std::max(0, int(std::floor(y0))),
              py1 = std::min(m.height - 1, int(std::ceil(y1)));
    constexpr float w = 1.0f / float(SUB * SUB);
    for (int py = py0; py <= py1; ++py)
        for (int px = px0; px <= px1; ++px) {
            int hits = 0;
            // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel, symmetric about its
            // centre.
            for (int sy = 0; sy < SUB; ++sy)
                for (int sx = 0; sx < SUB; ++sx)
                    hits += inside(float(px) + (float(sx) + 0.5f) / SUB,
                                   float(py) + (float(sy) + 0.5f) / SUB);
            if (hits) {
                float& c = m.cover[size_t(py) * size_t(m.width) + size_t(px)];
                // Coverage adds up and is capped at 1. Two shapes that meet inside a pixel with 8
                // hits each fill it completely, leaving no seam, but two that overlap on the same
                // 8 samples also count as full.
                c = std::min(1.0f, c + float(hits) * w);
            }
        }
}

// Holds each of 0..15 once, so CanvasImage gets sixteen evenly spaced rounding thresholds per
// cell.
const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

} // namespace

Rgb RgbMix(Rgb a, Rgb b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb RgbScale(Rgb c, float f)
{
    // Only the upper end is capped here; CanvasImage clamps both ends when it packs.
    return {std::min(255.0f, c.r * f), std::min(255.0f, c.g * f), std::min(255.0f, c.b * f)};
}

Rgb RgbGrey(Rgb c, float amount)
{
    // The weights add up to 1, so a colour that is already grey keeps its level.
    const float y = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return RgbMix(c, {y, y, y}, amount);
}

Canvas::Canvas(int w, int h, Rgb fill, float a)
    : width(w), height(h), colour(size_t(w) * size_t(h), fill), alpha(size_t(w) * size_t(h), a)
{
}

void Canvas::Blend(int x, int y, Rgb c, float a)
{
    // Pixels off the canvas are dropped here, before At and AlphaAt, which do not check their
    // coordinates.
    if (!Inside(x, y) || a <= 0.0f) return;
    a = Clamp01(a);
    float& under = AlphaAt(x, y);
    Rgb& px = At(x, y);
    // A clear pixel takes the colour unmixed. Otherwise the canvas's hidden fill, such as the
    // black under the firing frames, would darken soft edges.
    if (under <= 0.0f) {
        px = c;
        under = a;
        return;
    }
    px = RgbMix(px, c, a);
    // Opacity covers part of what was still clear: 0.5 laid over 0.5 gives 0.75, and the sum
    // cannot pass 1.
    under = under + a * (1.0f - under);
}

void MaskPolygon(Mask& m, std::span<const Pt> points)
{
    // Also keeps points[0] and size() - 1 below from being evaluated on an empty span.
    if (points.size() < 3) return;
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const Pt& p : points) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    Sample(m, x0, y0, x1, y1, [&](float x, float y) {
        bool in = false;
        // j trails i and starts at the last point, so the closing edge is tested without repeating
        // the first point.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Pt& a = points[i];
            const Pt& b = points[j];
            // Counts edges crossed to the right of the sample; an odd count is inside, so winding
            // does not matter and doubly enclosed areas become holes. The first test also rules
            // out horizontal edges, so the division never has a zero divisor.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    });
}

void MaskRect(Mask& m, float x, float y, float w, float h)
{
    const Pt quad[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    MaskPolygon(m, quad);
}

void MaskEllipse(Mask& m, float cx, float cy, float rx, float ry)
{
    Sample(m, cx - rx, cy - ry, cx + rx, cy + ry, [&](float x, float y) {
        const float u = (x - cx) / rx, v = (y - cy) / ry;
        return u * u + v * v <= 1.0f;
    });
}

void MaskRing(Mask& m, float cx, float cy, float outer, float inner)
{
    Sample(m, cx - outer, cy - outer, cx + outer, cy + outer, [&](float x, float y) {
        // Compares squared distances, which spares a square root per sample; an inner radius of 0
        // gives a full disc.
        const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d <= outer * outer && d >= inner * inner;
    });
}

void MaskLine(Mask& m, Pt a, Pt b, float width)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    // Coincident ends have no direction, and the next line divides by the length.
    if (len <= 0.0f) return;
    // The unit normal times half the width. From (0,0) to (10,0) at width 2 it is (0,1), giving a
    // quad from y -1 to 1 that ends flush with both points.
    const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
    const Pt quad[4] = {
        {a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
    MaskPolygon(m, quad);
}

void MaskSubtract(Mask& m, const Mask& cut)
{
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            float& c = m.cover[size_t(y) * size_t(m.width) + size_t(x)];
            // Both masks are aligned at their top-left corners; At reads 0 outside cut, so a
            // smaller cut leaves the rest alone.
            c = std::max(0.0f, c - cut.At(x, y));
        }
}

int TextWidth(const char* text)
{
    // Opens the font on first need, so callers need no setup; a failed open reads as zero width.
    if (!FontIsOpen() && !FontOpen(FONT_SYSTEM_PATH)) return 0;
    return FontTextWidth(text, std::strlen(text));
}

int MaskText(Mask& m, int x, int y, const char* text, int scale)
{
    const int w = TextWidth(text);
    if (w <= 0) return 0;
    // The strike's own pixels first.
    constexpr uint16_t INK = 0xFFFF;
    const int h = FONT_LINE_HEIGHT;
    Surface glyphs;
    // One spare column on each side of the text. Both branches below shift left by the first one,
    // so the text still starts at x.
    glyphs.Allocate(w + 2, h);
    const FontRect rect{1, 0, w + 1, h};
    const FontClip clip{0, 0, w + 1, h - 1};
    FontDrawText(glyphs, rect, clip, text, std::strlen(text), FONT_ALIGN_LEFT, INK);
    // Reading 0 outside the strike lets the bilinear step ask for neighbours at -1 or past the
    // end.
    auto ink = [&](int gx, int gy) {
        return (gx < 0 || gy < 0 || gx >= glyphs.width || gy >= glyphs.height)
                   ? 0.0f
                   : (glyphs.row(gy)[gx] == INK ? 1.0f : 0.0f);
    };
    if (scale <= 1) {
        for (int gy = 0; gy < h; ++gy)
            for (int gx = 0; gx < glyphs.width; ++gx)
                if (ink(gx, gy) > 0.0f && x + gx - 1 >= 0 && x + gx - 1 < m.width && y + gy >= 0 &&
                    y + gy < m.height)
                    m.cover[size_t(y + gy) * size_t(m.width) + size_t(x + gx - 1)] = 1.0f;
        return w;
    }
    // Scaled: the strike's pixels read as a smooth field (bilinear), cut at one half
    // with a soft edge one output pixel wide; steps of the strike become rounded.
    for (int oy = 0; oy < h * scale; ++oy)
        for (int ox = 0; ox < glyphs.width * scale; ++ox) {
            const int mx = x + ox - scale, my = y + oy;
            if (mx < 0 || my < 0 || mx >= m.width || my >= m.height) continue;
            // Maps an output pixel's centre to strike coordinates in which whole numbers are pixel
            // centres. At scale 2, ox 0 gives -0.25, so ix is -1 and fx 0.75.
            const float gx = (float(ox) + 0.5f) / float(scale) - 0.5f;
            const float gy = (float(oy) + 0.5f) / float(scale) - 0.5f;
            const int ix = int(std::floor(gx)), iy = int(std::floor(gy));
            const float fx = gx - float(ix), fy = gy - float(iy);
            const float v = ink(ix, iy) * (1 - fx) * (1 - fy) + ink(ix + 1, iy) * fx * (1 - fy) +
                            ink(ix, iy + 1) * (1 - fx) * fy + ink(ix + 1, iy + 1) * fx * fy;
            // The ramp steepens with the scale to keep the edge equally soft. At scale 4, v 0.5
            // stays 0.5, 0.6 becomes 0.86 and 0.65 is already full.
            const float edge = Clamp01((v - 0.5f) * float(scale) * 0.9f + 0.5f);
            float& c = m.cover[size_t(my) * size_t(m.width) + size_t(mx)];
            // Takes the larger value instead of adding, so text over an existing shape does not
            // thicken its soft edges.
            c = std::max(c, edge);
        }
    return w * scale;
}

void PaintMask(Canvas& c, const Mask& m, Rgb colour, float a, int dx, int dy)
{
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            const float v = m.cover[size_t(y) * size_t(m.width) + size_t(x)];
            if (v > 0.0f) c.Blend(x + dx, y + dy, colour, v * a);
        }
}

void PaintMaskGradient(Canvas& c, const Mask& m, Rgb top, Rgb bottom, int y0, int y1)
{
    for (int y = 0; y < m.height; ++y) {
        // Rows above y0 keep the top colour and rows below y1 the bottom one; an empty or reversed
        // range paints everything in the top colour.
        const float t = y1 > y0 ? Clamp01(float(y - y0) / float(y1 - y0)) : 0.0f;
        const Rgb col = RgbMix(top, bottom, t);
        for (int x = 0; x < m.width; ++x) {
            const float v = m.cover[size_t(y) * size_t(m.width) + size_t(x)];
            if (v > 0.0f) c.Blend(x, y, col, v);
        }
    }
}

void PaintMaskRelief(Canvas& c, const Mask& m, float strength)
{
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            const float v = m.At(x, y);
            // The mask may be larger than the canvas, and At below is unchecked.
            if (v <= 0.0f || !c.Inside(x, y)) continue;
            // Where the shape ends towards the light the edge is lit; away from it, shaded.
            const float lit = v - m.At(x - 1, y - 1);
            // Inside the shape both differences are 0 and the colour stays. A fully covered pixel
            // with nothing at its upper left has lit 1 and moves 55 % towards the light at
            // strength 1.
            const float shade = v - m.At(x + 1, y + 1);
            Rgb& px = c.At(x, y);
            if (lit > 0.0f) px = RgbMix(px, {255, 255, 240}, Clamp01(lit * 0.55f * strength));
            if (shade > 0.0f) px = RgbMix(px, UI_BLACK, Clamp01(shade * 0.5f * strength));
        }
}

void FillRect(Canvas& c, int x, int y, int w, int h, Rgb colour, float a)
{
    for (int row = std::max(0, y); row < std::min(c.height, y + h); ++row)
        for (int col = std::max(0, x); col < std::min(c.width, x + w); ++col)
            c.Blend(col, row, colour, a);
}

void Gradient(Canvas& c, int x, int y, int w, int h, Rgb top, Rgb bottom)
{
    for (int row = std::max(0, y); row < std::min(c.height, y + h); ++row) {
        // Measured from the unclipped y, so a rectangle partly off the canvas keeps its ramp.
        // Dividing by h - 1 puts the exact bottom colour on the last row, and a single row takes
        // the top colour.
        const Rgb col = RgbMix(top, bottom, h > 1 ? float(row - y) / float(h - 1) : 0.0f);
        for (int x1 = std::max(0, x); x1 < std::min(c.width, x + w); ++x1)
            c.Blend(x1, row, col, 1.0f);
    }
}

void Bevel(Canvas& c, int x, int y, int w, int h, int thickness, bool raised, float strength)
{
    const Rgb light{255, 250, 225}, dark{0, 0, 0};
    for (int i = 0; i < thickness; ++i) {
        // The outermost ring is strongest and the inner ones fainter, which rounds the edge.
        const float k = strength * (i == 0 ? 0.45f : 0.25f);
        const Rgb tl = raised ? light : dark, br = raised ? dark : light;
        const float ktl = raised ? k : k * 1.1f, kbr = raised ? k * 1.1f : k * 0.6f;
        for (int col = x + i; col < x + w - i; ++col) {
            c.Blend(col, y + i, tl, ktl);
            c.Blend(col, y + h - 1 - i, br, kbr);
        }
        // Starts and stops one pixel short, because the column loop has already blended this
        // ring's corners.
        for (int row = y + i + 1; row < y + h - 1 - i; ++row) {
            c.Blend(x + i, row, tl, ktl);
            c.Blend(x + w - 1 - i, row, br, kbr);
        }
    }
}

void Rim(Canvas& c, Rgb lit, float litOpacity, Rgb shaded, float shadedOpacity)
{
    for (int x = 0; x < c.width; ++x) {
        c.Blend(x, 0, lit, litOpacity);
        c.Blend(x, c.height - 1, shaded, shadedOpacity);
    }
    // Corners are blended by both loops: on a solid canvas with litOpacity 0.5, the top-left pixel
    // ends 75 % lit.
    for (int y = 0; y < c.height; ++y) {
        c.Blend(0, y, lit, litOpacity);
        c.Blend(c.width - 1, y, shaded, shadedOpacity);
    }
}

void Grain(Canvas& c, int x, int y, int w, int h, float percent, uint32_t seed)
{
    for (int row = std::max(0, y); row < std::min(c.height, y + h); ++row)
        for (int col = std::max(0, x); col < std::min(c.width, x + w); ++col) {
            // The hash becomes -1..1 in steps of 0.001, so percent 3 gives factors from 0.97 to
            // 1.03. It depends on canvas position, not on the rectangle's origin.
            const float j =
                (float(ArtHash(uint32_t(col), uint32_t(row), seed) % 2001u) / 1000.0f - 1.0f) *
                percent / 100.0f;
            c.At(col, row) = RgbScale(c.At(col, row), 1.0f + j);
        }
}

float ValueNoise(float x, float y, uint32_t seed)
{
    auto octave = [&](float fx, float fy, uint32_t s) {
        const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
        float tx = fx - float(ix), ty = fy - float(iy);
        // Easing flattens the slope at both ends of a cell, so no creases show along the lattice
        // lines.
        tx = tx * tx * (3 - 2 * tx);
        ty = ty * ty * (3 - 2 * ty);
        auto v = [&](int a, int b) {
            return float(ArtHash(uint32_t(a), uint32_t(b), s) & 0xFFFF) / 65535.0f;
        };
        const float top = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * tx;
        const float bot = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * tx;
        return top + (bot - top) * ty;
    };
    // The weights add up to 1, which keeps the result in 0..1; the changed seed gives the finer
    // octave its own values.
    return octave(x, y, seed) * 0.7f + octave(x * 2.03f, y * 2.03f, seed + 77) * 0.3f;
}

void Panel(Canvas& c, int x, int y, int w, int h, bool raised, uint32_t seed)
{
    if (raised)
        Gradient(c, x, y, w, h, UI_PANEL_LIGHT, UI_PANEL_DARK);
    else
        Gradient(c, x, y, w, h, RgbScale(UI_PANEL_DARK, 0.8f), RgbScale(UI_PANEL_LIGHT, 0.85f));
    // Seed 0 means no grain. Grain goes before the bevel so that the edge lines stay even.
    if (seed) Grain(c, x, y, w, h, 3.0f, seed);
    const int t = (w >= 8 && h >= 8) ? 2 : 1;
    Bevel(c, x, y, w, h, t, raised);
}

Rgb Rgb565ToRgb(uint16_t p)
{
    const int r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
    // Repeats the high bits in the low ones so the full range is reached: 31 becomes 255 instead
    // of 248, and 0 stays 0.
    return {float((r << 3) | (r >> 2)), float((g << 2) | (g >> 4)), float((b << 3) | (b >> 2))};
}

ShapeWriterImage CanvasImage(const Canvas& c)
{
    ShapeWriterImage img;
    img.width = c.width;
    img.height = c.height;
    img.pixels.resize(size_t(c.width) * size_t(c.height));
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const size_t i = size_t(y) * size_t(c.width) + size_t(x);
            // Alpha is used only for this choice; a pixel at 0.5 or more is written in its full
            // colour.
            if (c.alpha[i] < 0.5f) {
                img.pixels[i] = COLOR_KEY_565;
                continue;
            }
            // One step of 5 bits is 8 levels, of 6 bits 4: the threshold spreads
            // each channel's rounding over the 4 x 4 cell.
            const float d = (float(kBayer[y & 3][x & 3]) + 0.5f) / 16.0f;
            // Rounds up or down by the cell's threshold. A value of 100 in 32 levels scales to
            // 12.16, so 3 of the 16 cells give 13 and the others 12.
            auto q = [&](float v, int levels) {
                const float scaled = std::clamp(v, 0.0f, 255.0f) * float(levels - 1) / 255.0f;
                return std::min(levels - 1, int(scaled + d));
            };
            uint16_t p = uint16_t((q(c.colour[i].r, 32) << 11) | (q(c.colour[i].g, 64) << 5) |
                                  q(c.colour[i].b, 32));
            // Flipping the lowest blue bit shifts blue by a single step, which keeps a solid pixel
            // from reading as transparent.
            if (p == COLOR_KEY_565) p = uint16_t(p ^ 0x0001); // never the key by chance
            img.pixels[i] = p;
        }
    return img;
}

ShapeWriterImage PlainInterfaceImage(int width, int height, PlainState state)
{
    // Untextured, so that the plain pictures pack small.
    Canvas c(width, height, UI_PANEL_DARK);
    Panel(c, 0, 0, width, height, state != PlainState::PRESSED, 0);
    // Laid over the finished panel, so the bevel darkens with the face.
    if (state == PlainState::PRESSED) FillRect(c, 0, 0, width, height, UI_BLACK, 0.2f);
    // Greys first, then dims, and leaves alpha alone. The dark panel colour (60, 68, 52) ends near
    // (39, 40, 38).
    if (state == PlainState::INACTIVE)
        for (Rgb& px : c.colour)
            px = RgbScale(RgbGrey(px, 0.85f), 0.62f);
    return CanvasImage(c);
}
