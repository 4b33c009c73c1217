// "brief.s16": the between-turns panel and the message box's pictures.
//
// Image 0 is the panel that the between-turns and score screens blend over the map at
// (134, 193), 60 % translucent: a framed olive-steel plate with a sunken title strip
// (the scenario's name, screen element 172) and a sunken well for the lines below it
// (elements 173..182), its columns parted by faint rules. Every text is light, so the
// wells are dark.
//
// Images 1..8 are the message box's frame, drawn opaque round the box's edge: the
// corners (1 top left, 3 top right, 5 bottom right, 7 bottom left) and the edges
// between them (2 top, 4 right, 6 bottom, 8 left), each edge a piece that repeats
// along its side. Image 9 is the box's ground, laid 60 % translucent over the screen
// in tiles: its texture wraps at its borders, so the tiles meet without a seam.
#include <cmath>

#include "InterfaceArt.h"
#include "Mkdata.h"
#include "engine/ShapeWriter.h"

namespace {

// The panel at (134, 193): its texts span x 176..642 and y 214..332 on the screen.
constexpr int PANEL_X = 134;
constexpr int PANEL_Y = 193;
constexpr int PANEL_W = 550;
constexpr int PANEL_H = 164;

// The frame: a band of BAND pixels round the box; corner pieces CORNER square.
constexpr int BAND = 6;
constexpr int CORNER = 12;
constexpr int EDGE = 12; // the length of one edge piece along its side
constexpr int TILE = 64;

// A well let into the plate: darker, its shadow inside along the top and left.
void Well(Canvas& c, int x, int y, int w, int h)
{
    FillRect(c, x, y, w, h, RgbOf(14, 17, 12), 0.72f);
    for (int i = 0; i < 3; ++i) {
        const float a = 0.25f * float(3 - i) / 3.0f;
        FillRect(c, x + i, y + i, w - i, 1, UI_BLACK, a);
        FillRect(c, x + i, y + i + 1, 1, h - i - 1, UI_BLACK, a);
    }
    Bevel(c, x - 2, y - 2, w + 4, h + 4, 2, false, 0.9f);
}

// A screen x, y as a point of the panel.
constexpr int PX(int screenX)
{
    return screenX - PANEL_X;
}
constexpr int PY(int screenY)
{
    return screenY - PANEL_Y;
}

ShapeWriterImage BetweenTurnsPanel()
{
    Canvas c(PANEL_W, PANEL_H, UI_PANEL_DARK);
    Gradient(c, 0, 0, PANEL_W, PANEL_H, RgbScale(UI_PANEL_LIGHT, 0.95f),
             RgbScale(UI_PANEL_DARK, 0.75f));
    Grain(c, 0, 0, PANEL_W, PANEL_H, 2.5f, 131);
    Bevel(c, 0, 0, PANEL_W, PANEL_H, 2, true);
    // The gold hairline inside the bevel, as on the e-mail panel and the prompt.
    FillRect(c, 5, 5, PANEL_W - 10, 1, UI_GOLD, 0.7f);
    FillRect(c, 5, PANEL_H - 6, PANEL_W - 10, 1, UI_GOLD, 0.7f);
    FillRect(c, 5, 6, 1, PANEL_H - 12, UI_GOLD, 0.7f);
    FillRect(c, PANEL_W - 6, 6, 1, PANEL_H - 12, UI_GOLD, 0.7f);

    // The title strip round element 172 (y 214..226), 8 px of room at each end.
    const int left = PX(176) - 8, right = PX(642) + 8;
    Well(c, left, PY(214) - 4, right - left, 13 + 8);
    // Gold rules under the strip, short of its ends.
    FillRect(c, left + 30, PY(214) + 21, right - left - 60, 1, UI_GOLD, 0.55f);
    // The lines well: three rows from y 238, 27 apart, 13 high (elements 173..181).
    Well(c, left, PY(238) - 5, right - left, 2 * 27 + 13 + 10);
    // Column rules between the three columns (x 176..398, 405..552, 562..642).
    FillRect(c, PX(401), PY(238) - 2, 1, 2 * 27 + 13 + 4, UI_PARCHMENT, 0.12f);
    FillRect(c, PX(557), PY(238) - 2, 1, 2 * 27 + 13 + 4, UI_PARCHMENT, 0.12f);
    // Faint row rules between the rows.
    for (int r = 1; r < 3; ++r)
        FillRect(c, left + 4, PY(238) + 27 * r - 7, right - left - 8, 1, UI_PARCHMENT, 0.07f);
    // The air supremacy line (element 182, y 319..331).
    Well(c, left, PY(319) - 4, right - left, 13 + 8);
    Rim(c, UI_BLACK, 0.4f, UI_BLACK, 0.7f);
    return CanvasImage(c);
}

// The whole frame of a box of 3 x CORNER, from which the eight pieces are cut, so that
// corners and edges are one drawing.
Canvas FrameSheet()
{
    const int s = 3 * CORNER;
    Canvas c(s, s, UI_BLACK, 0.0f);
    Mask band(s, s), hole(s, s);
    MaskRect(band, 0, 0, float(s), float(s));
    MaskRect(hole, float(BAND), float(BAND), float(s - 2 * BAND), float(s - 2 * BAND));
    MaskSubtract(band, hole);
    PaintMask(c, band, RgbScale(UI_PANEL_LIGHT, 0.95f));
    // A raised band: lit outside top and left, shaded outside bottom and right; its
    // inner edge the other way round, as a bevel seen from within the box.
    for (int i = 0; i < 2; ++i) {
        const float lit = 0.42f - 0.14f * float(i), dark = 0.55f - 0.18f * float(i);
        FillRect(c, i, i, s - 2 * i, 1, UI_PARCHMENT, lit);
        FillRect(c, i, i, 1, s - 2 * i, UI_PARCHMENT, lit);
        FillRect(c, i, s - 1 - i, s - 2 * i, 1, UI_BLACK, dark);
        FillRect(c, s - 1 - i, i, 1, s - 2 * i, UI_BLACK, dark);
    }
    // The gold hairline in the middle of the band.
    const int g = 3;
    FillRect(c, g, g, s - 2 * g, 1, UI_GOLD, 0.9f);
    FillRect(c, g, s - 1 - g, s - 2 * g, 1, UI_GOLD, 0.9f);
    FillRect(c, g, g, 1, s - 2 * g, UI_GOLD, 0.9f);
    FillRect(c, s - 1 - g, g, 1, s - 2 * g, UI_GOLD, 0.9f);
    // The inner edge: shaded along the top and left (the band's shadow falls into the
    // box), lit faintly along the bottom and right.
    const int in = BAND - 1;
    FillRect(c, in, in, s - 2 * in, 1, UI_BLACK, 0.6f);
    FillRect(c, in, in, 1, s - 2 * in, UI_BLACK, 0.6f);
    FillRect(c, in, s - 1 - in, s - 2 * in, 1, UI_PARCHMENT, 0.25f);
    FillRect(c, s - 1 - in, in, 1, s - 2 * in, UI_PARCHMENT, 0.25f);
    // A rivet in each corner, on the band where its two sides meet.
    for (const Pt p : {Pt{3.5f, 3.5f}, Pt{float(s) - 3.5f, 3.5f}, Pt{3.5f, float(s) - 3.5f},
                       Pt{float(s) - 3.5f, float(s) - 3.5f}}) {
        Mask head(s, s);
        MaskEllipse(head, p.x, p.y, 2.6f, 2.6f);
        PaintMask(c, head, UI_BLACK, 0.45f, 1, 1);
        PaintMask(c, head, UI_GOLD);
        Mask glint(s, s);
        MaskEllipse(glint, p.x - 0.7f, p.y - 0.7f, 1.0f, 1.0f);
        PaintMask(c, glint, RgbOf(255, 246, 200), 0.85f);
    }
    return c;
}

ShapeWriterImage Cut(const Canvas& from, int x, int y, int w, int h)
{
    Canvas c(w, h, UI_BLACK, 0.0f);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            c.At(i, j) = from.colour[size_t(y + j) * size_t(from.width) + size_t(x + i)];
            c.AlphaAt(i, j) = from.alpha[size_t(y + j) * size_t(from.width) + size_t(x + i)];
        }
    return CanvasImage(c);
}

// Value noise that wraps at the tile's borders: the four shifted copies mixed by the
// distance to each border, so the left column continues the right one.
float TileNoise(int x, int y, float scale, uint32_t seed)
{
    const float u = float(x) / float(TILE), v = float(y) / float(TILE);
    auto n = [&](int dx, int dy) {
        return ValueNoise(float(x + dx) * scale, float(y + dy) * scale, seed);
    };
    return n(0, 0) * (1 - u) * (1 - v) + n(-TILE, 0) * u * (1 - v) + n(0, -TILE) * (1 - u) * v +
           n(-TILE, -TILE) * u * v;
}

ShapeWriterImage GroundTile()
{
    Canvas c(TILE, TILE, UI_PANEL_DARK);
    const Rgb base = RgbScale(UI_PANEL_DARK, 0.62f);
    for (int y = 0; y < TILE; ++y)
        for (int x = 0; x < TILE; ++x) {
            // A faint cloud of the plate's texture and a fainter fine grain.
            const float cloud = TileNoise(x, y, 0.09f, 211) - 0.5f;
            const float grain = TileNoise(x, y, 0.6f, 223) - 0.5f;
            c.At(x, y) = RgbScale(base, 1.0f + 0.14f * cloud + 0.06f * grain);
        }
    return CanvasImage(c);
}

bool MakeBrief(MkdataContext& ctx)
{
    std::vector<ShapeWriterImage> images;
    images.push_back(BetweenTurnsPanel());
    const Canvas sheet = FrameSheet();
    const int far = 2 * CORNER, edgeFar = 3 * CORNER - BAND;
    images.push_back(Cut(sheet, 0, 0, CORNER, CORNER));        // 1 top left
    images.push_back(Cut(sheet, CORNER, 0, EDGE, BAND));       // 2 top
    images.push_back(Cut(sheet, far, 0, CORNER, CORNER));      // 3 top right
    images.push_back(Cut(sheet, edgeFar, CORNER, BAND, EDGE)); // 4 right
    images.push_back(Cut(sheet, far, far, CORNER, CORNER));    // 5 bottom right
    images.push_back(Cut(sheet, CORNER, edgeFar, EDGE, BAND)); // 6 bottom
    images.push_back(Cut(sheet, 0, far, CORNER, CORNER));      // 7 bottom left
    images.push_back(Cut(sheet, 0, CORNER, BAND, EDGE));       // 8 left
    images.push_back(GroundTile());                            // 9
    std::vector<uint8_t> bytes = BuildShapeFile(images);
    if (bytes.empty()) return MkdataFail("brief.s16: the shape writer refused the images");
    ctx.AddArchiveMember("brief.s16", std::move(bytes));
    return true;
}

static_assert(PANEL_X + PANEL_W <= 800 && PANEL_Y + PANEL_H <= 600, "the panel fits the screen");

// Before the interface step, which leaves a file made here as it is.
MkdataStep s("brief pictures", 70, MakeBrief);

} // namespace
