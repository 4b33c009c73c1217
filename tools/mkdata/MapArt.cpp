// The terrain painter that draws map pictures from the maps' hexes.
#include "MapArt.h"

#include <algorithm>
#include <cmath>

#include "Art.h"
#include "rules/Hex.h"

namespace {

// ---- Colour, noise ----------------------------------------------------------------

struct Rgb {
    float r, g, b;
};
Rgb Mix(Rgb a, Rgb b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Scale(Rgb a, float k)
{
    return {a.r * k, a.g * k, a.b * k};
}

float Hash01(int x, int y, uint32_t seed)
{
    return float(ArtHash(uint32_t(x), uint32_t(y), seed) & 0xFFFF) / 65535.0f;
}
// Value noise: hashed lattice values, smoothly interpolated; 0..1.
float Noise(float x, float y, uint32_t seed)
{
    const float fx0 = std::floor(x), fy0 = std::floor(y);
    const int x0 = int(fx0), y0 = int(fy0);
    float fx = x - fx0, fy = y - fy0;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const float a = Hash01(x0, y0, seed), b = Hash01(x0 + 1, y0, seed);
    const float c = Hash01(x0, y0 + 1, seed), d = Hash01(x0 + 1, y0 + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}
// Two octaves.
float Noise2(float x, float y, float scale, uint32_t seed)
{
    return 0.65f * Noise(x / scale, y / scale, seed) +
           0.35f * Noise(x * 3 / scale, y * 3 / scale, seed + 101);
}

constexpr Rgb C(int r, int g, int b)
{
    return {float(r), float(g), float(b)};
}
uint16_t To565(Rgb c)
{
    return ArtRgb(std::clamp(int(c.r), 0, 255), std::clamp(int(c.g), 0, 255),
                  std::clamp(int(c.b), 0, 255));
}

// ---- Shade floor --------------------------------------------------------------------

// Reach and deployment shading takes a fixed step off each channel and leaves a channel
// at or below that step as it is, so a dark green whose red and blue sit under the step
// would lose only its green and turn blue. Every channel of the picture is kept above
// the step (green with a level to spare, which also holds on a 5-5-5 display). The
// grounds below are chosen above that floor, so only the darkest strokes of the
// features (outlines, loopholes, shadows) meet it.
int LiftChannel(int v, int floor)
{
    return v < floor ? floor : v;
}
// The steps on 5-6-5 pixels, as ShadeHex (rules/Hex.cpp) takes them: 6 of red and
// blue, 12 of green.
constexpr int FLOOR_RED_BLUE = 6 + 1;
constexpr int FLOOR_GREEN = 12 + 2;

void LiftAboveShadeSteps(Surface& s)
{
    for (uint16_t& p : s.pixels) {
        const int r = LiftChannel(p >> 11, FLOOR_RED_BLUE);
        const int g = LiftChannel((p >> 5) & 63, FLOOR_GREEN);
        const int b = LiftChannel(p & 31, FLOOR_RED_BLUE);
        p = uint16_t((r << 11) | (g << 5) | b);
    }
}

// ---- Terrain ground -----------------------------------------------------------------

bool IsWater(int t)
{
    return t == TERRAIN_OCEAN || t == TERRAIN_LAKE;
}
bool IsRiverLike(int t)
{
    return t == TERRAIN_RIVER || t == TERRAIN_STREAM || t == TERRAIN_IMPASSABLE_RIVER;
}
float RiverWidth(int t)
{
    switch (t) {
    case TERRAIN_STREAM:
        return 4.5f;
    case TERRAIN_RIVER:
        return 9.0f;
    case TERRAIN_IMPASSABLE_RIVER:
        return 14.0f;
    default:
        return 0.0f;
    }
}

struct Ground {
    Rgb a, b;
    float scale;
};
// The two colours a terrain's ground varies between and the size of its blotches.
// River hexes, towns and the like stand on meadow; their marks are drawn on top.
Ground GroundOf(int t)
{
    switch (t) {
    case TERRAIN_CITY:
        return {C(176, 170, 150), C(156, 150, 132), 10};
    case TERRAIN_AIRFIELD:
        return {C(166, 186, 110), C(150, 172, 98), 22};
    case TERRAIN_FOREST:
        return {C(76, 114, 66), C(62, 98, 62), 14};
    case TERRAIN_JUNGLE:
        return {C(62, 86, 64), C(58, 74, 60), 12};
    case TERRAIN_HILL:
        return {C(164, 156, 98), C(140, 132, 82), 16};
    case TERRAIN_MOUNTAIN:
        return {C(142, 134, 122), C(114, 106, 98), 12};
    case TERRAIN_SAND:
        return {C(226, 208, 154), C(208, 188, 132), 24};
    case TERRAIN_SWAMP:
        return {C(100, 112, 72), C(82, 96, 66), 10};
    case TERRAIN_OCEAN:
        return {C(62, 96, 156), C(60, 84, 140), 40};
    case TERRAIN_FORTIFICATION:
        return {C(150, 156, 100), C(132, 136, 86), 12};
    case TERRAIN_PORT:
        return {C(170, 166, 154), C(148, 146, 136), 10};
    case TERRAIN_ESCARPMENT:
        return {C(168, 150, 106), C(144, 126, 88), 12};
    case TERRAIN_ROUGH:
        return {C(156, 146, 118), C(128, 120, 98), 7};
    case TERRAIN_LAKE:
        return {C(66, 120, 176), C(56, 106, 162), 30};
    case TERRAIN_RICE_FIELDS:
        return {C(128, 178, 80), C(106, 160, 72), 14};
    case TERRAIN_LAKE_REGION:
        return {C(144, 170, 92), C(124, 152, 80), 18};
    default:
        return {C(150, 174, 92), C(128, 156, 78), 20}; // meadow
    }
}

Rgb GroundColour(int t, float x, float y)
{
    const Ground g = GroundOf(t);
    const uint32_t seed = uint32_t(t) * 977u + 13u;
    float n = Noise2(x, y, g.scale, seed);
    Rgb c = Mix(g.a, g.b, n);
    const float grain = Hash01(int(x), int(y), seed + 7) - 0.5f;
    switch (t) {
    case TERRAIN_OCEAN:
    case TERRAIN_LAKE: {
        // Long low swell and short wavelets, lit on their crests.
        const float swell = Noise(x / 22, y / 6, seed + 3);
        c = Mix(c, Scale(g.a, 1.18f), std::max(0.0f, swell - 0.6f) * 1.6f);
        return Scale(c, 1.0f + grain * 0.03f);
    }
    case TERRAIN_SAND: {
        // Dune ridges: a sawtooth across the wind, lit on the windward slope.
        const float w = (x * 0.8f + y * 0.6f) / 9.0f + Noise(x / 40, y / 40, seed + 5) * 5;
        const float saw = w - std::floor(w);
        const float shade = saw < 0.75f ? 1.0f + saw * 0.08f : 0.88f;
        return Scale(c, shade + grain * 0.04f);
    }
    case TERRAIN_RICE_FIELDS: {
        // Paddies on a slightly skewed grid, parted by pale dykes; some stand in water.
        const float u = x + y * 0.18f, v = y - x * 0.1f;
        const int cu = int(std::floor(u / 11)), cv = int(std::floor(v / 8));
        const float fu = u - float(cu) * 11, fv = v - float(cv) * 8;
        if (fu < 1.2f || fv < 1.2f) return C(176, 184, 120);
        const float k = Hash01(cu, cv, seed + 9);
        Rgb paddy = k < 0.3f ? C(112, 156, 150) : (k < 0.65f ? C(120, 172, 78) : C(96, 150, 66));
        return Scale(paddy, 0.96f + n * 0.08f + grain * 0.04f);
    }
    default:
        return Scale(c, 1.0f + grain * 0.07f);
    }
}

// ---- Hex lookup ---------------------------------------------------------------------

// The picture's hexes are a little flatter than regular ones: measured with y
// stretched by this, the nearest centre is the hex a pixel lies in.
constexpr float HEX_Y_STRETCH = 52.0f / 50.0f;

struct Nearest {
    int ax, ay, bx, by; // the nearest and second nearest hex (may be off the map)
    float edge;         // distance to the edge between them, in pixels
};

Nearest FindNearest(float px, float py)
{
    float d1 = 1e30f, d2 = 1e30f;
    int h1x = 0, h1y = 0, h2x = 0, h2y = 0;
    float c1x = 0, c1y = 0, c2x = 0, c2y = 0;
    const int col = int(std::floor((px - 30.0f) / 45.0f + 0.5f)) + 1;
    for (int c = col - 1; c <= col + 1; ++c) {
        const float cx = float((c - 1) * 45 + 30);
        const float off = (c & 1) ? 25.0f : 0.0f;
        const int row = int(std::floor((py - off) / 50.0f + 0.5f));
        for (int r = row - 1; r <= row + 1; ++r) {
            const float cy = float(r * 50) + off;
            const float dx = px - cx, dy = (py - cy) * HEX_Y_STRETCH;
            const float d = dx * dx + dy * dy;
            if (d < d1) {
                d2 = d1, h2x = h1x, h2y = h1y, c2x = c1x, c2y = c1y;
                d1 = d, h1x = c, h1y = r, c1x = cx, c1y = cy;
            } else if (d < d2) {
                d2 = d, h2x = c, h2y = r, c2x = cx, c2y = cy;
            }
        }
    }
    const float ex = c2x - c1x, ey = (c2y - c1y) * HEX_Y_STRETCH;
    const float len = std::sqrt(ex * ex + ey * ey);
    return {h1x, h1y, h2x, h2y, (d2 - d1) / (2.0f * len)};
}

struct MapView {
    const MapRecord& map;
    int Terrain(int x, int y) const
    {
        // Hexes past the edge of the map look like the nearest hex on it.
        x = std::clamp(x, 0, map.columns - 1);
        y = std::clamp(y, 0, map.rows - 1);
        return map.hexes[y][x].terrain;
    }
    bool On(int x, int y) const { return x >= 0 && y >= 0 && x < map.columns && y < map.rows; }
    uint8_t Roads(int x, int y) const { return On(x, y) ? map.hexes[y][x].roads : 0; }
};

// The neighbour in direction d, without the map's bounds (direction codes of Hex.h).
void Step(int d, int x, int y, int& nx, int& ny)
{
    const bool odd = x & 1;
    nx = x, ny = y;
    switch (d) {
    case 0:
        ny = y - 1;
        break;
    case 1:
        nx = x + 1, ny = odd ? y : y - 1;
        break;
    case 3:
        nx = x + 1, ny = odd ? y + 1 : y;
        break;
    case 4:
        ny = y + 1;
        break;
    case 5:
        nx = x - 1, ny = odd ? y + 1 : y;
        break;
    case 7:
        nx = x - 1, ny = odd ? y : y - 1;
        break;
    default:
        break;
    }
}

ArtPoint Centre(int x, int y)
{
    return {float((x - 1) * 45 + 30), float(y * 50 + ((x & 1) ? 25 : 0))};
}

// ---- Ground pass --------------------------------------------------------------------

void PaintGround(const MapView& m, Surface& s)
{
    static constexpr float kBayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    for (int y = 0; y < s.height; ++y) {
        uint16_t* row = s.row(y);
        for (int x = 0; x < s.width; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            const Nearest n = FindNearest(px, py);
            int ta = m.Terrain(n.ax, n.ay), tb = m.Terrain(n.bx, n.by);
            if (IsRiverLike(ta)) ta = TERRAIN_CLEAR;
            if (IsRiverLike(tb)) tb = TERRAIN_CLEAR;
            Rgb c;
            if (ta == tb) {
                c = GroundColour(ta, px, py);
            } else {
                const bool coast = IsWater(ta) != IsWater(tb);
                // A ragged edge: coasts wander further than the edges between lands.
                float e = n.edge + (Noise(px / 9, py / 9, 31) - 0.5f) * (coast ? 12.0f : 6.0f);
                if (e < 0) {
                    std::swap(ta, tb);
                    e = -e;
                }
                const Rgb own = GroundColour(ta, px, py);
                if (!coast) {
                    const float t = std::max(0.0f, 0.5f - e / 10.0f);
                    c = t > 0 ? Mix(own, GroundColour(tb, px, py), t) : own;
                } else if (IsWater(ta)) {
                    // Shallows lighten towards the shore, with a line of surf.
                    c = Mix(own, C(118, 176, 204), std::max(0.0f, 1.0f - e / 9.0f) * 0.75f);
                    if (e < 1.5f) c = Mix(c, C(226, 236, 232), 0.65f);
                } else {
                    c = e < 3.0f ? Mix(own, C(216, 202, 152), 1.0f - e / 3.0f) : own;
                }
            }
            // Rounded once to 5-6-5, through an ordered dither so gradients show no bands.
            const float d = (kBayer[y & 3][x & 3] + 0.5f) / 16.0f;
            const int r = std::clamp(int(c.r * 31.0f / 255.0f + d), 0, 31);
            const int g = std::clamp(int(c.g * 63.0f / 255.0f + d), 0, 63);
            const int b = std::clamp(int(c.b * 31.0f / 255.0f + d), 0, 31);
            row[x] = uint16_t((r << 11) | (g << 5) | b);
        }
    }
}

// ---- Sprite helpers -----------------------------------------------------------------

struct Rng {
    uint32_t state;
    Rng(int x, int y, uint32_t salt) : state(ArtHash(uint32_t(x), uint32_t(y), salt) | 1u) {}
    uint32_t Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    float Unit() { return float(Next() & 0xFFFFFF) / float(0xFFFFFF); }
    float Range(float a, float b) { return a + (b - a) * Unit(); }
};

// Darkens (percent below 100) or lightens what is already there, inside an ellipse:
// shadows keep the texture under them.
void ShadeEllipse(Surface& s, float cx, float cy, float rx, float ry, int percent)
{
    const int y0 = std::max(0, int(std::floor(cy - ry))), y1 = std::min(s.height - 1, int(cy + ry));
    const int x0 = std::max(0, int(std::floor(cx - rx))), x1 = std::min(s.width - 1, int(cx + rx));
    for (int y = y0; y <= y1; ++y) {
        uint16_t* row = s.row(y);
        const float v = (float(y) + 0.5f - cy) / ry;
        for (int x = x0; x <= x1; ++x) {
            const float u = (float(x) + 0.5f - cx) / rx;
            if (u * u + v * v <= 1.0f) row[x] = ArtShade(row[x], percent);
        }
    }
}

void ShadePolygon(Surface& s, std::initializer_list<ArtPoint> pts, int percent)
{
    // Drawn into a mask first, so that overlapping edges are shaded once.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const ArtPoint& p : pts) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const int ox = int(std::floor(minX)), oy = int(std::floor(minY));
    Surface mask;
    ArtNewSurface(mask, int(maxX) - ox + 2, int(maxY) - oy + 2);
    std::vector<ArtPoint> local;
    for (const ArtPoint& p : pts)
        local.push_back({p.x - float(ox), p.y - float(oy)});
    ArtFillPolygon(mask, local, ART_BLACK);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            const int sx = x + ox, sy = y + oy;
            if (mask.row(y)[x] == ART_KEY || sx < 0 || sy < 0 || sx >= s.width || sy >= s.height)
                continue;
            s.row(sy)[sx] = ArtShade(s.row(sy)[sx], percent);
        }
}

// A random point well inside the hex around (cx, cy).
ArtPoint InHex(Rng& rng, ArtPoint c, float reach)
{
    for (;;) {
        const float u = rng.Range(-1, 1), v = rng.Range(-1, 1);
        if (u * u + v * v > 1.0f) continue;
        return {c.x + u * 27.0f * reach, c.y + v * 22.0f * reach};
    }
}

// count random points in the hex, back to front so that nearer sprites overlap.
std::vector<ArtPoint> Scatter(Rng& rng, ArtPoint c, int count, float reach)
{
    std::vector<ArtPoint> at;
    for (int i = 0; i < count; ++i)
        at.push_back(InHex(rng, c, reach));
    std::sort(at.begin(), at.end(), [](ArtPoint a, ArtPoint b) { return a.y < b.y; });
    return at;
}

// ---- Features -----------------------------------------------------------------------

void Trees(Surface& s, ArtPoint c, Rng& rng, bool jungle)
{
    for (const ArtPoint& p : Scatter(rng, c, jungle ? 22 : 12, jungle ? 1.05f : 0.95f)) {
        const float r = jungle ? rng.Range(4.5f, 7.0f) : rng.Range(3.6f, 5.4f);
        ShadeEllipse(s, p.x + 2.5f, p.y + 2.5f, r, r * 0.9f, 60);
        if (jungle) {
            // Broad canopies of several lobes, deep green with bright wet highlights.
            const Rgb body = Mix(C(20, 66, 38), C(32, 88, 44), rng.Unit());
            for (int k = 0; k < 3; ++k) {
                const float a = float(k) * 2.1f + rng.Unit();
                ArtFillCircle(s, p.x + std::cos(a) * r * 0.45f, p.y + std::sin(a) * r * 0.45f,
                              r * 0.7f, To565(body));
            }
            ArtFillCircle(s, p.x - r * 0.3f, p.y - r * 0.35f, r * 0.38f, ArtRgb(70, 140, 58));
            ArtPutPixel(s, int(p.x - r * 0.4f), int(p.y - r * 0.45f), ArtRgb(140, 200, 90));
        } else {
            const Rgb body = Mix(C(48, 100, 46), C(70, 118, 50), rng.Unit());
            ArtFillCircle(s, p.x, p.y, r, To565(body));
            ArtFillCircle(s, p.x + r * 0.25f, p.y + r * 0.3f, r * 0.55f, To565(Scale(body, 0.8f)));
            ArtFillCircle(s, p.x - r * 0.3f, p.y - r * 0.3f, r * 0.45f, ArtRgb(104, 150, 70));
        }
    }
}

void Hills(Surface& s, ArtPoint c, Rng& rng)
{
    for (const ArtPoint& p : Scatter(rng, c, 3, 0.6f)) {
        const float rx = rng.Range(10, 14), ry = rng.Range(6.5f, 8.5f);
        ShadeEllipse(s, p.x + 3, p.y + 2.5f, rx, ry, 62);
        ArtFillEllipse(s, p.x, p.y, rx, ry, ArtRgb(134, 124, 76));
        ArtFillEllipse(s, p.x - rx * 0.15f, p.y - ry * 0.18f, rx * 0.8f, ry * 0.75f,
                       ArtRgb(158, 148, 92));
        ArtFillEllipse(s, p.x - rx * 0.3f, p.y - ry * 0.35f, rx * 0.5f, ry * 0.45f,
                       ArtRgb(184, 174, 116));
        ArtFillEllipse(s, p.x - rx * 0.4f, p.y - ry * 0.5f, rx * 0.22f, ry * 0.2f,
                       ArtRgb(206, 198, 142));
    }
}

void Peaks(Surface& s, ArtPoint c, Rng& rng)
{
    for (const ArtPoint& p : Scatter(rng, c, 3, 0.6f)) {
        const float w = rng.Range(12, 16), h = rng.Range(19, 26);
        const float base = p.y + h * 0.45f, apexX = p.x + rng.Range(-2, 2), apexY = base - h;
        ShadePolygon(s, {{apexX + 3, apexY + 2}, {p.x + w + 5, base + 2}, {p.x - w + 3, base + 2}},
                     55);
        const ArtPoint left[3] = {{apexX, apexY}, {p.x + 1, base}, {p.x - w, base}};
        const ArtPoint right[3] = {{apexX, apexY}, {p.x + w, base}, {p.x + 1, base}};
        ArtFillPolygon(s, left, ArtRgb(172, 164, 152));
        ArtFillPolygon(s, right, ArtRgb(100, 92, 86));
        // Snow on the upper third, bright on the lit face.
        const float t = 0.34f;
        const ArtPoint snowL[4] = {{apexX, apexY},
                                   {apexX + (p.x + 1 - apexX) * t, apexY + h * t},
                                   {apexX + (p.x - w - apexX) * t * 0.5f, apexY + h * t * 0.8f},
                                   {apexX + (p.x - w - apexX) * t, apexY + h * t}};
        ArtFillPolygon(s, snowL, ArtRgb(248, 248, 252));
        const ArtPoint snowR[3] = {{apexX, apexY},
                                   {apexX + (p.x + w - apexX) * t, apexY + h * t},
                                   {apexX + (p.x + 1 - apexX) * t, apexY + h * t}};
        ArtFillPolygon(s, snowR, ArtRgb(196, 204, 216));
    }
}

void Dunes(Surface& s, ArtPoint c, Rng& rng)
{
    for (int i = 0; i < 4; ++i) {
        const ArtPoint p = InHex(rng, c, 0.8f);
        ArtFillCircle(s, p.x, p.y, 1.3f, ArtRgb(150, 140, 84)); // scrub
        ShadeEllipse(s, p.x + 1, p.y + 1, 1.6f, 1.2f, 80);
    }
}

void Swamp(Surface& s, ArtPoint c, Rng& rng)
{
    for (int i = 0; i < 5; ++i) {
        const ArtPoint p = InHex(rng, c, 0.8f);
        const float rx = rng.Range(3.5f, 7), ry = rng.Range(2, 3.5f);
        ArtFillEllipse(s, p.x, p.y, rx + 1, ry + 1, ArtRgb(70, 80, 52));
        ArtFillEllipse(s, p.x, p.y, rx, ry, ArtRgb(58, 96, 104));
        ArtFillEllipse(s, p.x - rx * 0.3f, p.y - ry * 0.3f, rx * 0.4f, ry * 0.3f,
                       ArtRgb(104, 150, 156));
    }
    for (int i = 0; i < 16; ++i) {
        const ArtPoint p = InHex(rng, c, 0.95f);
        for (int k = -1; k <= 1; ++k) {
            const int x = int(p.x) + k * 2, top = int(p.y) - 4 + std::abs(k);
            ArtLine(s, x, int(p.y), x + k, top, ArtRgb(54, 74, 34));
            ArtPutPixel(s, x + k, top, ArtRgb(190, 176, 96));
        }
    }
}

void Stones(Surface& s, ArtPoint c, Rng& rng)
{
    for (int i = 0; i < 15; ++i) {
        const ArtPoint p = InHex(rng, c, 0.95f);
        const float r = rng.Range(1.6f, 3.4f);
        ShadeEllipse(s, p.x + 1.5f, p.y + 1.5f, r, r * 0.8f, 60);
        ArtFillEllipse(s, p.x, p.y, r, r * 0.8f, ArtRgb(120, 116, 110));
        ArtFillEllipse(s, p.x - r * 0.3f, p.y - r * 0.3f, r * 0.5f, r * 0.4f,
                       ArtRgb(184, 180, 170));
    }
}

void Pools(Surface& s, ArtPoint c, Rng& rng)
{
    for (int i = 0; i < 3; ++i) {
        const ArtPoint p = InHex(rng, c, 0.55f);
        const float rx = rng.Range(6, 10), ry = rng.Range(4, 6.5f);
        ArtFillEllipse(s, p.x, p.y, rx + 1.5f, ry + 1.5f, ArtRgb(200, 196, 150));
        ArtFillEllipse(s, p.x, p.y, rx, ry, ArtRgb(62, 116, 176));
        ArtFillEllipse(s, p.x + 1, p.y + 1, rx * 0.6f, ry * 0.55f, ArtRgb(50, 98, 160));
        ArtFillEllipse(s, p.x - rx * 0.4f, p.y - ry * 0.4f, rx * 0.3f, ry * 0.2f,
                       ArtRgb(130, 180, 214));
    }
}

// A building block seen from above: a shadow, a roof lit on its top and left edges.
void Block(Surface& s, int x, int y, int w, int h, uint16_t roof)
{
    for (int yy = y + 2; yy < y + h + 2; ++yy)
        for (int xx = x + 2; xx < x + w + 2; ++xx)
            if (xx >= x + w || yy >= y + h)
                if (xx >= 0 && yy >= 0 && xx < s.width && yy < s.height)
                    s.row(yy)[xx] = ArtShade(s.row(yy)[xx], 58);
    ArtFillRect(s, x, y, w, h, roof);
    ArtFillRect(s, x, y, w, 1, ArtShade(roof, 135));
    ArtFillRect(s, x, y, 1, h, ArtShade(roof, 125));
    ArtFillRect(s, x, y + h - 1, w, 1, ArtShade(roof, 70));
    ArtFillRect(s, x + w - 1, y, 1, h, ArtShade(roof, 75));
    if (w > 5) ArtFillRect(s, x + 1, y + h / 2, w - 2, 1, ArtShade(roof, 88)); // ridge
}

void Town(Surface& s, ArtPoint c, Rng& rng)
{
    static constexpr uint16_t kRoofs[4] = {ArtRgb(168, 82, 62), ArtRgb(136, 130, 124),
                                           ArtRgb(186, 150, 108), ArtRgb(150, 96, 72)};
    for (int gy = -3; gy <= 2; ++gy)
        for (int gx = -4; gx <= 3; ++gx) {
            const float bx = c.x + float(gx) * 8 + 1, by = c.y + float(gy) * 8 + 1;
            const float u = (bx + 3 - c.x) / 27.0f, v = (by + 3 - c.y) / 22.0f;
            if (u * u + v * v > 1.0f) continue;
            if (rng.Unit() < 0.1f) continue; // a square or a yard
            const int w = 5 + int(rng.Next() % 3), h = 4 + int(rng.Next() % 3);
            Block(s, int(bx), int(by), w, h, kRoofs[rng.Next() % 4]);
        }
}

void Airfield(Surface& s, ArtPoint c, Rng& rng)
{
    const float a = rng.Range(-0.5f, 0.5f);
    const float ux = std::cos(a), uy = std::sin(a), vx = -uy, vy = ux;
    auto at = [&](float u, float v) {
        return ArtPoint{c.x + u * ux + v * vx, c.y + u * uy + v * vy};
    };
    const float L = 25, W = 4.5f;
    ShadePolygon(s, {at(-L + 1, -W + 2), at(L + 1, -W + 2), at(L + 1, W + 2), at(-L + 1, W + 2)},
                 70);
    const ArtPoint strip[4] = {at(-L, -W), at(L, -W), at(L, W), at(-L, W)};
    ArtFillPolygon(s, strip, ArtRgb(86, 88, 92));
    for (float u = -L + 7; u < L - 6; u += 6)
        ArtThickLine(s, at(u, 0), at(u + 3, 0), 1.2f, ART_WHITE); // centre line
    for (float side : {-1.0f, 1.0f})
        for (float v = -W + 1.5f; v < W - 1; v += 1.6f)
            ArtThickLine(s, at(side * (L - 1.5f), v), at(side * (L - 4), v), 0.9f, ART_WHITE);
    // Apron and a hangar beside the strip.
    const ArtPoint apron[4] = {at(-6, W + 1), at(8, W + 1), at(8, W + 9), at(-6, W + 9)};
    ArtFillPolygon(s, apron, ArtRgb(126, 126, 122));
    const ArtPoint hangar = at(1, W + 14);
    Block(s, int(hangar.x) - 5, int(hangar.y) - 3, 10, 7, ArtRgb(150, 156, 160));
}

void Fortification(Surface& s, ArtPoint c, Rng& rng)
{
    // A zigzag trench on an arc, its earth thrown up in a pale berm.
    std::vector<ArtPoint> line;
    const float a0 = rng.Range(0, 6.28f);
    for (int i = 0; i <= 12; ++i) {
        const float a = a0 + float(i) * 0.36f, r = (i & 1) ? 15.0f : 19.0f;
        line.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r * 0.8f});
    }
    for (size_t i = 0; i + 1 < line.size(); ++i)
        ArtThickLine(s, {line[i].x - 1.2f, line[i].y - 1.2f},
                     {line[i + 1].x - 1.2f, line[i + 1].y - 1.2f}, 2.6f, ArtRgb(194, 178, 130));
    for (size_t i = 0; i + 1 < line.size(); ++i)
        ArtThickLine(s, line[i], line[i + 1], 2.2f, ArtRgb(78, 62, 42));
    for (int k = 0; k < 2; ++k) {
        const ArtPoint p = InHex(rng, c, 0.35f);
        ShadeEllipse(s, p.x + 2.5f, p.y + 2.5f, 5, 4, 55);
        ArtFillEllipse(s, p.x, p.y, 5, 4, ArtRgb(150, 150, 142));
        ArtFillEllipse(s, p.x - 1, p.y - 1, 3.2f, 2.4f, ArtRgb(186, 186, 178));
        ArtFillRect(s, int(p.x) - 2, int(p.y) + 1, 5, 1, ArtRgb(30, 30, 30)); // loophole
    }
}

void Escarpment(Surface& s, ArtPoint c, Rng& rng)
{
    // A cliff running across the hex; its face looks down and to the right, away
    // from the light, so it shows dark with pale rock at its lip.
    std::vector<ArtPoint> lip;
    const float x0 = c.x + rng.Range(-6, 0);
    for (int i = 0; i <= 8; ++i) {
        const float y = c.y - 24 + float(i) * 6;
        lip.push_back({x0 + float(i) * 1.2f + rng.Range(-2.5f, 2.5f), y});
    }
    for (size_t i = 0; i + 1 < lip.size(); ++i) {
        const ArtPoint a = lip[i], b = lip[i + 1];
        ShadePolygon(s, {a, b, {b.x + 12, b.y + 2}, {a.x + 12, a.y + 2}}, 72);
        const ArtPoint face[4] = {a, b, {b.x + 6, b.y + 1}, {a.x + 6, a.y + 1}};
        ArtFillPolygon(s, face, ArtRgb(96, 76, 54));
        for (float t = 0.2f; t < 1.0f; t += 0.4f)
            ArtLine(s, int(a.x + (b.x - a.x) * t + 1), int(a.y + (b.y - a.y) * t),
                    int(a.x + (b.x - a.x) * t + 5), int(a.y + (b.y - a.y) * t + 1),
                    ArtRgb(70, 54, 38));
        ArtThickLine(s, a, b, 1.8f, ArtRgb(214, 196, 150));
    }
}

void Port(Surface& s, const MapView& m, int hx, int hy, ArtPoint c, Rng& rng)
{
    // Piers out into every neighbouring water, warehouses on the quay.
    for (int d : kHexNeighbourDirections) {
        int nx, ny;
        Step(d, hx, hy, nx, ny);
        if (!IsWater(m.Terrain(nx, ny))) continue;
        const ArtPoint n = Centre(nx, ny);
        const float dx = n.x - c.x, dy = n.y - c.y, len = std::sqrt(dx * dx + dy * dy);
        const ArtPoint a{c.x + dx / len * 8, c.y + dy / len * 8};
        const ArtPoint b{c.x + dx / len * 38, c.y + dy / len * 38};
        ArtThickLine(s, {a.x + 2, a.y + 2}, {b.x + 2, b.y + 2}, 6, ArtRgb(30, 56, 96));
        ArtThickLine(s, a, b, 6, ArtRgb(170, 164, 150));
        ArtThickLine(s, a, b, 2, ArtRgb(196, 190, 176));
        for (float t = 0.3f; t < 1.0f; t += 0.25f)
            ArtFillRect(s, int(a.x + (b.x - a.x) * t), int(a.y + (b.y - a.y) * t), 2, 2,
                        ArtRgb(60, 50, 40));
    }
    for (int k = 0; k < 3; ++k) {
        const ArtPoint p = InHex(rng, c, 0.45f);
        Block(s, int(p.x) - 6, int(p.y) - 3, 12, 6,
              k == 1 ? ArtRgb(176, 96, 64) : ArtRgb(140, 138, 132));
    }
}

void Features(const MapView& m, Surface& s)
{
    struct Item {
        int x, y;
        ArtPoint c;
    };
    std::vector<Item> order;
    for (int y = 0; y < m.map.rows; ++y)
        for (int x = 0; x < m.map.columns; ++x)
            order.push_back({x, y, Centre(x, y)});
    // Back to front, so that what stands lower on the picture overlaps what is above.
    std::stable_sort(order.begin(), order.end(),
                     [](const Item& a, const Item& b) { return a.c.y < b.c.y; });
    for (const Item& it : order) {
        Rng rng(it.x, it.y, 0x5EEDu);
        switch (m.Terrain(it.x, it.y)) {
        case TERRAIN_FOREST:
            Trees(s, it.c, rng, false);
            break;
        case TERRAIN_JUNGLE:
            Trees(s, it.c, rng, true);
            break;
        case TERRAIN_HILL:
            Hills(s, it.c, rng);
            break;
        case TERRAIN_MOUNTAIN:
            Peaks(s, it.c, rng);
            break;
        case TERRAIN_SAND:
            Dunes(s, it.c, rng);
            break;
        case TERRAIN_SWAMP:
            Swamp(s, it.c, rng);
            break;
        case TERRAIN_ROUGH:
            Stones(s, it.c, rng);
            break;
        case TERRAIN_LAKE_REGION:
            Pools(s, it.c, rng);
            break;
        case TERRAIN_CITY:
            Town(s, it.c, rng);
            break;
        case TERRAIN_AIRFIELD:
            Airfield(s, it.c, rng);
            break;
        case TERRAIN_FORTIFICATION:
            Fortification(s, it.c, rng);
            break;
        case TERRAIN_ESCARPMENT:
            Escarpment(s, it.c, rng);
            break;
        case TERRAIN_PORT:
            Port(s, m, it.x, it.y, it.c, rng);
            break;
        default:
            break;
        }
    }
}

// ---- Rivers -------------------------------------------------------------------------

// The sides by which water leaves a river hex: towards river hexes, the sea and lakes,
// and off the map where the river reaches its edge.
std::vector<int> RiverExits(const MapView& m, int x, int y)
{
    std::vector<int> exits;
    for (int d : kHexNeighbourDirections) {
        int nx, ny;
        Step(d, x, y, nx, ny);
        if (m.On(nx, ny)) {
            const int t = m.map.hexes[ny][nx].terrain;
            if (IsRiverLike(t) || IsWater(t)) exits.push_back(d);
        } else if ((d == 0 && y == 0) || (d == 4 && y == m.map.rows - 1)) {
            exits.push_back(d);
        }
    }
    return exits;
}

// Walks the winding course from a hex centre to the middle of one of its sides,
// calling fn(point, t) with t from 0 (centre) to 1 (side).
template <typename Fn> void Course(int x, int y, int d, Fn fn)
{
    int nx, ny;
    Step(d, x, y, nx, ny);
    const ArtPoint a = Centre(x, y), b0 = Centre(nx, ny);
    const ArtPoint b{(a.x + b0.x) / 2, (a.y + b0.y) / 2};
    const float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
    // The bend belongs to the side, so both halves that meet there agree on it.
    const int sx = std::min(x, nx) * 2 + std::max(x, nx),
              sy = std::min(y, ny) * 2 + std::max(y, ny);
    const float bend =
        (Hash01(sx, sy, 77) - 0.5f) * 9.0f * (x < nx || (x == nx && y < ny) ? 1 : -1);
    const int steps = int(len);
    for (int i = 0; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        const float w = std::sin(t * 3.14159f) * bend;
        fn(ArtPoint{a.x + dx * t - dy / len * w, a.y + dy * t + dx / len * w}, t);
    }
}

void Rivers(const MapView& m, Surface& s)
{
    // Banks first, then water, then the light on the water, so that every join is clean.
    for (int pass = 0; pass < 3; ++pass)
        for (int y = 0; y < m.map.rows; ++y)
            for (int x = 0; x < m.map.columns; ++x) {
                const int t = m.map.hexes[y][x].terrain;
                if (!IsRiverLike(t)) continue;
                const float own = RiverWidth(t);
                std::vector<int> exits = RiverExits(m, x, y);
                const uint16_t water = t == TERRAIN_STREAM  ? ArtRgb(84, 146, 204)
                                       : t == TERRAIN_RIVER ? ArtRgb(54, 108, 180)
                                                            : ArtRgb(34, 68, 134);
                for (int d : exits) {
                    int nx, ny;
                    Step(d, x, y, nx, ny);
                    const int nt = m.Terrain(nx, ny);
                    const float other =
                        IsRiverLike(nt) ? RiverWidth(nt) : (IsWater(nt) ? own * 1.6f : own);
                    Rng rng(x * 8 + d, y, 0xF10u);
                    Course(x, y, d, [&](ArtPoint p, float tt) {
                        const float r = (own + (own + other) / 2 * tt - own * tt) / 2;
                        if (pass == 0)
                            ArtFillCircle(s, p.x + 0.5f, p.y + 0.5f, r + 1.6f, ArtRgb(92, 100, 62));
                        else if (pass == 1)
                            ArtFillCircle(s, p.x, p.y, r, water);
                        else if (t != TERRAIN_STREAM)
                            ArtFillCircle(s, p.x - r * 0.25f, p.y - r * 0.3f,
                                          std::max(0.8f, r * 0.3f), ArtShade(water, 125));
                    });
                    if (pass == 2 && t == TERRAIN_IMPASSABLE_RIVER) {
                        // White water over rocks.
                        Course(x, y, d, [&](ArtPoint p, float) {
                            if (rng.Unit() < 0.18f)
                                ArtFillEllipse(s, p.x + rng.Range(-4, 4), p.y + rng.Range(-4, 4),
                                               1.8f, 1.0f, ArtRgb(210, 226, 236));
                        });
                    }
                }
                if (exits.empty() && pass == 1)
                    ArtFillCircle(s, Centre(x, y).x, Centre(x, y).y, own, water);
            }
}

// ---- Roads and bridges --------------------------------------------------------------

// The half of a road that lies in hex (x, y), from its centre (or the river bank for a
// bridge) to the middle of side d.
struct RoadHalf {
    ArtPoint from, to;
};
RoadHalf HalfRoad(const MapView& m, int x, int y, int d)
{
    int nx, ny;
    Step(d, x, y, nx, ny);
    const ArtPoint a = Centre(x, y), n = Centre(nx, ny);
    const ArtPoint b{(a.x + n.x) / 2, (a.y + n.y) / 2};
    const int t = m.map.hexes[y][x].terrain;
    if (!IsRiverLike(t)) return {a, b};
    const float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
    const float start = RiverWidth(t) / 2 + 8;
    return {{a.x + dx / len * start, a.y + dy / len * start}, b};
}

bool IsPaved(int t)
{
    return t == TERRAIN_CITY || t == TERRAIN_PORT;
}

void Roads(const MapView& m, Surface& s)
{
    for (int pass = 0; pass < 2; ++pass)
        for (int y = 0; y < m.map.rows; ++y)
            for (int x = 0; x < m.map.columns; ++x) {
                const uint8_t bits = m.map.hexes[y][x].roads;
                if (!bits) continue;
                const int t = m.map.hexes[y][x].terrain;
                const bool paved = IsPaved(t);
                const float w = (paved ? 6.0f : 4.0f) + (pass == 0 ? 2.0f : 0.0f);
                const uint16_t colour =
                    pass == 0 ? (paved ? ArtRgb(66, 66, 66) : ArtRgb(104, 82, 56))
                              : (paved ? ArtRgb(152, 150, 146) : ArtRgb(186, 158, 108));
                std::vector<int> sides;
                for (int d : kHexNeighbourDirections)
                    if (bits & HexSideBit(d)) sides.push_back(d);
                if (sides.size() == 2 && !IsRiverLike(t)) {
                    // A road that only passes through bends smoothly past the centre
                    // instead of kinking at it.
                    const ArtPoint a = HalfRoad(m, x, y, sides[0]).to,
                                   b = HalfRoad(m, x, y, sides[1]).to;
                    const ArtPoint k = Centre(x, y);
                    ArtPoint prev = a;
                    for (int i = 1; i <= 12; ++i) {
                        const float u = float(i) / 12, v = 1 - u;
                        const ArtPoint p{v * v * a.x + 2 * u * v * k.x + u * u * b.x,
                                         v * v * a.y + 2 * u * v * k.y + u * u * b.y};
                        ArtThickLine(s, prev, p, w, colour);
                        ArtFillCircle(s, p.x, p.y, w / 2, colour);
                        prev = p;
                    }
                    ArtFillCircle(s, a.x, a.y, w / 2, colour);
                    continue;
                }
                for (int d : sides) {
                    const RoadHalf h = HalfRoad(m, x, y, d);
                    ArtThickLine(s, h.from, h.to, w, colour);
                    ArtFillCircle(s, h.from.x, h.from.y, w / 2, colour);
                    ArtFillCircle(s, h.to.x, h.to.y, w / 2, colour);
                }
            }
}

void BridgeDeck(Surface& s, const MapView& m, int x, int y, bool broken)
{
    const int t = m.map.hexes[y][x].terrain;
    const ArtPoint c = Centre(x, y);
    const float reach = RiverWidth(t) / 2 + 9;
    const uint8_t bits = m.map.hexes[y][x].roads;
    for (int pass = 0; pass < 3; ++pass)
        for (int d : kHexNeighbourDirections) {
            if (!(bits & HexSideBit(d))) continue;
            const RoadHalf h = HalfRoad(m, x, y, d);
            const float dx = h.to.x - c.x, dy = h.to.y - c.y, len = std::sqrt(dx * dx + dy * dy);
            const ArtPoint end{c.x + dx / len * reach, c.y + dy / len * reach};
            // A broken span stops short of the middle with ragged ends.
            const float from = broken ? reach * 0.45f : 0.0f;
            const ArtPoint start{c.x + dx / len * from, c.y + dy / len * from};
            if (pass == 0)
                ArtThickLine(s, {start.x + 2.5f, start.y + 3}, {end.x + 2.5f, end.y + 3}, 10,
                             ArtRgb(24, 48, 88));
            else if (pass == 1)
                ArtThickLine(s, start, end, 10, ArtRgb(62, 54, 46)); // parapets
            else {
                ArtThickLine(s, start, end, 6, ArtRgb(196, 186, 166)); // deck
                if (broken) {
                    ArtFillCircle(s, start.x, start.y, 2.5f, ArtRgb(40, 34, 30));
                    ArtFillCircle(s, start.x + dx / len * 2, start.y + dy / len * 2, 1.5f,
                                  ArtRgb(110, 96, 80));
                }
            }
        }
    if (!broken) {
        ArtFillCircle(s, c.x + 2.5f, c.y + 3, 5, ArtRgb(24, 48, 88));
        ArtFillCircle(s, c.x, c.y, 5, ArtRgb(62, 54, 46));
        ArtFillCircle(s, c.x, c.y, 3, ArtRgb(196, 186, 166));
    } else {
        // Rubble in the water where the span fell.
        Rng rng(x, y, 0xB10u);
        for (int i = 0; i < 7; ++i) {
            const float px = c.x + rng.Range(-5, 5), py = c.y + rng.Range(-5, 5);
            ArtFillEllipse(s, px, py, rng.Range(1, 2.2f), rng.Range(0.8f, 1.6f),
                           ArtRgb(120, 112, 100));
        }
        ShadeEllipse(s, c.x, c.y, 14, 12, 80);
    }
}

} // namespace

bool MapArtPictureSize(int columns, int rows, int& width, int& height)
{
    if (columns < 1 || rows < 1 || columns > MAX_MAP_COLUMNS || rows > MAX_MAP_ROWS) return false;
    // Every pixel row of the last hex is tried from the widest and tallest down.
    const int lastX = columns - 1, lastY = rows - 1;
    const int right = HexToPixelX(lastX) + 30, bottom = HexToPixelY(lastX, lastY) + 25;
    for (int h = std::min(bottom, MAP_PICTURE_SIZE); h > bottom - 50 && h > 1; --h)
        for (int w = std::min(right, MAP_PICTURE_SIZE); w > right - 60 && w > 1; --w) {
            int x1, y1, x2, y2;
            if (PixelToHex(w - 1, h - 1, x1, y1) && PixelToHex(w, h, x2, y2) && x1 == lastX &&
                y1 == lastY && x2 == lastX && y2 == lastY) {
                width = w, height = h;
                return true;
            }
        }
    return false;
}

bool MapArtDraw(const MapRecord& map, MapArtPicture& out)
{
    int w = 0, h = 0;
    if (!MapArtPictureSize(map.columns, map.rows, w, h)) return false;
    const MapView m{map};
    Surface& s = out.surface;
    s.Allocate(w, h);
    PaintGround(m, s);
    Features(m, s);
    Rivers(m, s);
    Roads(m, s);
    out.bridges.clear();
    for (int y = 0; y < map.rows; ++y)
        for (int x = 0; x < map.columns; ++x) {
            if (!IsRiverLike(map.hexes[y][x].terrain) || !map.hexes[y][x].roads) continue;
            MapArtBridge b;
            b.column = x, b.row = y;
            const ArtPoint c = Centre(x, y);
            const int half = MAP_ART_BRIDGE_SIZE / 2;
            b.left = std::clamp(int(c.x) - half, 0, w - MAP_ART_BRIDGE_SIZE);
            b.top = std::clamp(int(c.y) - half, 0, h - MAP_ART_BRIDGE_SIZE);
            // The blown bridge is drawn on a copy of the picture before any deck.
            Surface scratch = s;
            BridgeDeck(scratch, m, x, y, true);
            b.blown.Allocate(MAP_ART_BRIDGE_SIZE, MAP_ART_BRIDGE_SIZE);
            for (int yy = 0; yy < MAP_ART_BRIDGE_SIZE; ++yy)
                std::copy_n(scratch.row(b.top + yy) + b.left, MAP_ART_BRIDGE_SIZE, b.blown.row(yy));
            out.bridges.push_back(std::move(b));
        }
    for (MapArtBridge& b : out.bridges) {
        BridgeDeck(s, m, b.column, b.row, false);
        LiftAboveShadeSteps(b.blown);
    }
    LiftAboveShadeSteps(s);
    return true;
}

namespace {

// One pixel of a picture under winter: vegetation (greens and the yellow-greens of
// hills and fields) lies under snow, lit by its old brightness, so open ground turns
// white and tree crowns stay dark spruce; standing water freezes to pale ice. Rock,
// roads, roofs, runways and the open sea keep their colours, so every terrain and road
// still reads.
uint16_t Wintry(uint16_t p, int terrain, int x, int y)
{
    const float r = float((p >> 11) & 31) * 255 / 31, g = float((p >> 5) & 63) * 255 / 63,
                b = float(p & 31) * 255 / 31;
    const float lum = 0.30f * r + 0.59f * g + 0.11f * b;
    const float grain = Hash01(x, y, 4711) - 0.5f;
    Rgb c{r, g, b};
    const bool waterish = b > r + 20 && b >= g - 6;
    if (terrain == TERRAIN_OCEAN) return p;
    if (waterish) {
        // Lakes and rivers: ice, a little bluer where the water was deep.
        c = Mix(C(206, 220, 232), C(168, 190, 210), std::clamp((140 - lum) / 80, 0.0f, 1.0f));
        c = Scale(c, 1.0f + grain * 0.05f);
    } else if (g > r - 12 && g > b + 16 && r < 215) {
        if (lum > 92)
            c = Mix(C(200, 208, 220), C(250, 250, 252), std::clamp((lum - 92) / 70, 0.0f, 1.0f));
        else
            c = Mix(C(26, 44, 40), C(74, 92, 88), std::clamp(lum / 92, 0.0f, 1.0f));
        c = Scale(c, 1.0f + grain * 0.04f);
    } else {
        return p;
    }
    return To565(c);
}

} // namespace

void MapArtWinter(const MapRecord& map, MapArtPicture& art)
{
    const MapView m{map};
    auto pass = [&](Surface& s, int left, int top) {
        for (int y = 0; y < s.height; ++y) {
            uint16_t* row = s.row(y);
            for (int x = 0; x < s.width; ++x) {
                const int px = left + x, py = top + y;
                const Nearest n = FindNearest(float(px) + 0.5f, float(py) + 0.5f);
                row[x] = Wintry(row[x], m.Terrain(n.ax, n.ay), px, py);
            }
        }
    };
    pass(art.surface, 0, 0);
    for (MapArtBridge& b : art.bridges)
        pass(b.blown, b.left, b.top);
}
