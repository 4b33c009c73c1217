// The finished interface pictures: the start backdrop (shared by the start menu, the
// e-mail menu and the text page), the picture buttons, and the e-mail menu's panel,
// row faces and row highlight.
//
// The backdrop is a map table at dusk: contour lines and a faint hex grid under a
// vignette, a dark top bar for the corner text and the page title, two sunken sheets
// where the text page prints its two columns, the game's title beneath the right
// sheet and a tray that holds the menu's ten buttons.
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "InterfaceArt.h"

namespace {

constexpr int SCREEN_W = 800;
constexpr int SCREEN_H = 600;

// The start menu's buttons: left = 370 + 38 i, top 543, 25 x 25.
constexpr int MENU_LEFT = 370;
constexpr int MENU_STEP = 38;
constexpr int MENU_TOP = 543;
constexpr int BUTTON = 25;

// Button picture sets of button2.s16: normal, pressed and inactive images.
constexpr int PRESSED_OFFSET = 74;
constexpr int INACTIVE_OFFSET = 148;
constexpr int BUTTON_IMAGES = 74;
constexpr int HIGHLIGHT_IMAGE = 62;

// The text page's two columns (its elements 204..230 and 231..244), with a margin.
struct Box {
    int x, y, w, h;
};
// The left sheet is also the scenario screen's column: its description box, list and
// arrows (x 33..325, y 19..444) lie on it.
// The left sheet runs down to the screen's foot: the scenario screen's second side and
// its OK and cancel buttons stand below the lists, and must stand on the sheet, not on
// the band, which starts right of the sheet.
constexpr Box LEFT_SHEET{28, 28, 302, 562};
constexpr Box RIGHT_SHEET{422, 50, 302, 242};
constexpr int BAND_TOP = 528;
constexpr int BAND_LEFT = 338;
// The channel runs 10 px past the first and last of the menu's buttons, 7 px above
// and below them.
constexpr Box CHANNEL{MENU_LEFT - 10, MENU_TOP - 7, 9 * MENU_STEP + BUTTON + 20, BUTTON + 14};
constexpr int TOP_BAR = 22;

void Polyline(Mask& m, std::initializer_list<Pt> pts, float width)
{
    const Pt* prev = nullptr;
    for (const Pt& p : pts) {
        if (prev) {
            MaskLine(m, *prev, p, width);
            MaskEllipse(m, p.x, p.y, width / 2, width / 2);
        }
        prev = &p;
    }
    MaskEllipse(m, pts.begin()->x, pts.begin()->y, width / 2, width / 2);
}

// ---------------------------------------------------------------- the backdrop

void HexGrid(Canvas& c, Rgb colour, float a)
{
    Mask m(c.width, c.height);
    // Flat-topped hexes 60 x 50 on 45-px columns, odd columns half a hex lower.
    for (int col = -1; col * 45 < c.width + 60; ++col)
        for (int row = -1; row * 50 < c.height + 50; ++row) {
            const float x = float(col * 45) + 0.5f;
            const float y = float(row * 50 + ((col & 1) ? 25 : 0)) + 0.5f;
            const Pt p[6] = {{x + 15, y},      {x + 45, y},      {x + 60, y + 25},
                             {x + 45, y + 50}, {x + 15, y + 50}, {x, y + 25}};
            // Each hex draws its top, upper-right and lower-right edges; the
            // neighbours draw the rest.
            MaskLine(m, p[0], p[1], 1.0f);
            MaskLine(m, p[1], p[2], 1.0f);
            MaskLine(m, p[2], p[3], 1.0f);
        }
    PaintMask(c, m, colour, a);
}

void Contours(Canvas& c, uint32_t seed)
{
    // Height from smooth noise; a line where it crosses each step, every fifth
    // stronger, and a faint tint of height between.
    constexpr float SCALE = 1.0f / 150.0f;
    constexpr float STEPS = 16.0f;
    std::vector<float> h(size_t(c.width + 1) * size_t(c.height + 1));
    for (int y = 0; y <= c.height; ++y)
        for (int x = 0; x <= c.width; ++x)
            h[size_t(y) * size_t(c.width + 1) + size_t(x)] =
                ValueNoise(float(x) * SCALE + 3.1f, float(y) * SCALE + 7.7f, seed) * STEPS;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const float v = h[size_t(y) * size_t(c.width + 1) + size_t(x)];
            const float dx = h[size_t(y) * size_t(c.width + 1) + size_t(x + 1)] - v;
            const float dy = h[size_t(y + 1) * size_t(c.width + 1) + size_t(x)] - v;
            const float slope = std::max(0.02f, std::sqrt(dx * dx + dy * dy));
            const float f = v - std::floor(v);
            const float d = std::min(f, 1.0f - f) / slope; // distance in pixels
            const bool index = int(std::floor(v + 0.5f)) % 5 == 0;
            const float line = std::max(0.0f, 1.0f - d / (index ? 1.1f : 0.7f));
            Rgb& px = c.At(x, y);
            // Low ground a little greener, high ground a little browner.
            px = RgbMix(px, v / STEPS < 0.5f ? RgbOf(40, 56, 38) : RgbOf(66, 60, 44),
                        std::fabs(v / STEPS - 0.5f) * 0.7f);
            px = RgbMix(px, RgbOf(150, 160, 120), line * (index ? 0.22f : 0.12f));
        }
}

void Vignette(Canvas& c, float strength)
{
    const float cx = float(c.width) * 0.5f, cy = float(c.height) * 0.45f;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const float u = (float(x) - cx) / cx, v = (float(y) - cy) / cy;
            const float d = std::min(1.0f, (u * u + v * v) * 0.5f);
            c.At(x, y) = RgbScale(c.At(x, y), 1.0f - strength * d);
        }
}

// A sheet let into the table: darker, sunken, with gold corner marks. `shade` is how
// much it darkens what lies under it.
void Sheet(Canvas& c, const Box& b, float shade = 0.62f)
{
    // Its shadow falls inside along the top and left edges.
    FillRect(c, b.x, b.y, b.w, b.h, RgbOf(12, 15, 11), shade);
    for (int i = 0; i < 5; ++i) {
        const float a = 0.22f * float(5 - i) / 5.0f;
        FillRect(c, b.x + i, b.y + i, b.w - i, 1, UI_BLACK, a);
        FillRect(c, b.x + i, b.y + i + 1, 1, b.h - i - 1, UI_BLACK, a);
    }
    Bevel(c, b.x - 2, b.y - 2, b.w + 4, b.h + 4, 2, false, 0.9f);
    Mask m(c.width, c.height);
    const float L = 14.0f, T = 2.0f;
    const float x0 = float(b.x - 5), y0 = float(b.y - 5);
    const float x1 = float(b.x + b.w + 5), y1 = float(b.y + b.h + 5);
    MaskRect(m, x0, y0, L, T);
    MaskRect(m, x0, y0, T, L);
    MaskRect(m, x1 - L, y0, L, T);
    MaskRect(m, x1 - T, y0, T, L);
    MaskRect(m, x0, y1 - T, L, T);
    MaskRect(m, x0, y1 - L, T, L);
    MaskRect(m, x1 - L, y1 - T, L, T);
    MaskRect(m, x1 - T, y1 - L, T, L);
    PaintMask(c, m, UI_BLACK, 0.4f, 1, 1);
    PaintMask(c, m, UI_GOLD, 0.85f);
}

// Text in the game font with the one light's shadow (2 px down-right at 40 %).
void Label(Canvas& c, int x, int y, const char* text, Rgb colour, int scale = 1,
           bool centred = false)
{
    const int w = TextWidth(text) * scale;
    if (centred) x -= w / 2;
    Mask m(c.width, c.height);
    MaskText(m, x, y, text, scale);
    PaintMask(c, m, UI_BLACK, 0.4f, 2, 2);
    PaintMask(c, m, colour);
}

void Title(Canvas& c, int centreX, int top)
{
    const char* title = "VARNHOLT";
    // Three times the strike: the title sits on the world map and must leave room
    // for the scenario screen's markers.
    constexpr int SCALE = 3;
    const int w = TextWidth(title) * SCALE;
    // Letter-spaced: each letter laid apart by two strike pixels more.
    const int spacing = 2 * SCALE;
    const int total = w + spacing * int(std::strlen(title) - 1);
    Mask m(c.width, c.height);
    int x = centreX - total / 2;
    for (const char* p = title; *p; ++p) {
        const char letter[2] = {*p, 0};
        x += MaskText(m, x, top, letter, SCALE) + spacing;
    }
    // A deep shadow, a dark rim, the gold face lit from the top left.
    PaintMask(c, m, UI_BLACK, 0.4f, 3, 3);
    PaintMask(c, m, RgbOf(40, 28, 8), 0.9f, 1, 1);
    PaintMaskGradient(c, m, RgbOf(250, 224, 140), RgbOf(160, 110, 30), top + 6, top + 11 * SCALE);
    PaintMaskRelief(c, m, 1.0f);

    // A rule and the subtitle beneath.
    const int ruleY = top + 13 * SCALE + 4;
    Mask rule(c.width, c.height);
    MaskRect(rule, float(centreX - total / 2), float(ruleY), float(total), 1.5f);
    const Pt diamond[4] = {{float(centreX), float(ruleY) - 3.5f},
                           {float(centreX) + 4.5f, float(ruleY) + 0.75f},
                           {float(centreX), float(ruleY) + 5.0f},
                           {float(centreX) - 4.5f, float(ruleY) + 0.75f}};
    MaskPolygon(rule, diamond);
    PaintMask(c, rule, UI_BLACK, 0.4f, 2, 2);
    PaintMask(c, rule, UI_GOLD);
    Label(c, centreX, ruleY + 9, "OPERATIONS ON THE HEX MAP", UI_PARCHMENT, 1, true);
}

// The bottom band: a raised strip across the screen with a shallow channel that the
// start menu's buttons sit in, and the text page's done button at its right end.
void BottomBand(Canvas& c)
{
    const int top = BAND_TOP, h = SCREEN_H - BAND_TOP, left = BAND_LEFT, w = SCREEN_W - BAND_LEFT;
    FillRect(c, left, top - 3, w, 3, UI_BLACK, 0.35f);
    FillRect(c, left - 3, top, 3, h, UI_BLACK, 0.35f);
    Gradient(c, left, top, w, h, RgbScale(UI_PANEL_LIGHT, 0.95f), RgbScale(UI_PANEL_DARK, 0.75f));
    Grain(c, left, top, w, h, 2.5f, 515);
    FillRect(c, left, top, w, 1, RgbScale(UI_GOLD, 0.8f), 0.9f);
    FillRect(c, left, top + 1, w, 1, RgbOf(255, 250, 225), 0.18f);
    FillRect(c, left, top, 1, h, RgbScale(UI_GOLD, 0.8f), 0.9f);
    // The channel: sunken, a little darker.
    FillRect(c, CHANNEL.x, CHANNEL.y, CHANNEL.w, CHANNEL.h, RgbOf(18, 22, 16), 0.45f);
    Bevel(c, CHANNEL.x, CHANNEL.y, CHANNEL.w, CHANNEL.h, 2, false);
    // Rivets at both ends.
    for (int x : {BAND_LEFT + 14, SCREEN_W - 15})
        for (int y : {top + 16, SCREEN_H - 16}) {
            Mask m(c.width, c.height);
            MaskEllipse(m, float(x) + 0.5f, float(y) + 0.5f, 3.2f, 3.2f);
            PaintMask(c, m, UI_BLACK, 0.45f, 1, 1);
            PaintMask(c, m, RgbScale(UI_PANEL_LIGHT, 1.1f));
            PaintMaskRelief(c, m, 1.2f);
        }
}

// Faint drawings on the sheets, under the text page's lines: a compass rose on the
// left sheet, an operations sketch (unit boxes and an arrow of advance) on the right.
void SheetDrawings(Canvas& c)
{
    const Rgb ink = UI_PARCHMENT;
    Mask rose(c.width, c.height);
    const float cx = float(LEFT_SHEET.x + LEFT_SHEET.w / 2), cy = float(LEFT_SHEET.y + 215);
    MaskRing(rose, cx, cy, 96.0f, 94.5f);
    MaskRing(rose, cx, cy, 80.0f, 79.0f);
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * 0.7853982f - 1.5707963f;
        const float len = (i % 2) ? 62.0f : 104.0f, half = (i % 2) ? 7.0f : 11.0f;
        const float ux = std::cos(a), uy = std::sin(a);
        const Pt point[3] = {{cx + ux * len, cy + uy * len},
                             {cx - uy * half, cy + ux * half},
                             {cx + uy * half, cy - ux * half}};
        MaskPolygon(rose, point);
    }
    for (int i = 0; i < 72; ++i) {
        const float a = float(i) * 0.0872665f;
        const float r0 = (i % 6) ? 84.0f : 81.0f;
        MaskLine(rose, {cx + std::cos(a) * r0, cy + std::sin(a) * r0},
                 {cx + std::cos(a) * 90.0f, cy + std::sin(a) * 90.0f}, 0.9f);
    }
    PaintMask(c, rose, ink, 0.12f);

    Mask sketch(c.width, c.height);
    auto unit = [&](float x, float y, int kind) {
        const float w = 30, h = 20;
        Polyline(sketch, {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}}, 1.4f);
        if (kind == 0) { // foot soldiers
            MaskLine(sketch, {x, y}, {x + w, y + h}, 1.2f);
            MaskLine(sketch, {x + w, y}, {x, y + h}, 1.2f);
        } else { // armour
            MaskRing(sketch, x + w / 2, y + h / 2, 7.0f, 5.8f);
        }
    };
    const float x0 = float(RIGHT_SHEET.x), y0 = float(RIGHT_SHEET.y);
    unit(x0 + 40, y0 + 150, 1);
    unit(x0 + 84, y0 + 176, 0);
    unit(x0 + 200, y0 + 52, 0);
    Pt arrow[24];
    for (int i = 0; i < 24; ++i) {
        const float t = float(i) / 23.0f;
        arrow[i] = {x0 + 80 + 150 * t, y0 + 150 - 80 * t + 40 * t * (1 - t) * -1.5f};
    }
    for (int i = 0; i + 1 < 24; ++i)
        MaskLine(sketch, arrow[i], arrow[i + 1], 5.0f - 2.0f * float(i) / 23.0f);
    const Pt head[3] = {{arrow[23].x + 14, arrow[23].y - 10},
                        {arrow[23].x - 6, arrow[23].y - 10},
                        {arrow[23].x + 6, arrow[23].y + 8}};
    MaskPolygon(sketch, head);
    PaintMask(c, sketch, ink, 0.14f);
}

// The table itself: contours, the hex grid, the vignette and the top bar. The start
// backdrop adds its sheets, title and band; other full-screen pictures use it bare.
void TableGround(Canvas& c, uint32_t seed)
{
    Gradient(c, 0, 0, SCREEN_W, SCREEN_H, RgbOf(52, 60, 46), RgbOf(30, 35, 28));
    Contours(c, seed);
    HexGrid(c, RgbOf(190, 200, 160), 0.07f);
    Vignette(c, 0.45f);
    Grain(c, 0, 0, SCREEN_W, SCREEN_H, 2.0f, 3 + seed);
    FillRect(c, 0, 0, SCREEN_W, TOP_BAR, RgbOf(16, 19, 14), 0.9f);
    FillRect(c, 0, TOP_BAR, SCREEN_W, 1, RgbScale(UI_GOLD, 0.75f), 0.8f);
    FillRect(c, 0, TOP_BAR + 1, SCREEN_W, 2, UI_BLACK, 0.4f);
}

} // namespace

void TableGroundOf(Canvas& c, uint32_t seed)
{
    TableGround(c, seed);
}

void TableSheet(Canvas& c, int x, int y, int w, int h, float shade)
{
    Sheet(c, Box{x, y, w, h}, shade);
}

void ShadowLabel(Canvas& c, int x, int y, const char* text, Rgb colour, int scale, bool centred)
{
    Label(c, x, y, text, colour, scale, centred);
}

Canvas StartBackdropCanvas(bool title, bool band)
{
    Canvas c(SCREEN_W, SCREEN_H, UI_PANEL_DARK);
    TableGround(c, 41);
    // The table holds a map of the world, on which the scenario screen marks where
    // each scenario is fought; the right sheet lets it show through.
    WorldMapGround(c);
    Sheet(c, LEFT_SHEET);
    Sheet(c, RIGHT_SHEET, 0.4f);
    SheetDrawings(c);
    // Left of the sheet's middle, so that the markers of the scenarios in the south-east
    // keep clear of the subtitle.
    if (title) Title(c, RIGHT_SHEET.x + RIGHT_SHEET.w / 2 - 26, 342);
    if (band) BottomBand(c);
    return c;
}

namespace {

ShapeWriterImage StartBackdrop()
{
    return CanvasImage(StartBackdropCanvas());
}

// ---------------------------------------------------------------- the buttons

using State = PlainState;

using Glyph = std::function<void(Mask&)>;

} // namespace

ShapeWriterImage PictureButton(int w, int h, const std::function<void(Mask&)>& glyph,
                               PlainState state)
{
    Canvas c(w, h, UI_PANEL_DARK);
    const bool pressed = state == State::PRESSED;
    const int shift = pressed ? 1 : 0;
    if (pressed)
        Gradient(c, 0, 0, w, h, RgbScale(UI_PANEL_DARK, 0.75f), UI_PANEL_DARK);
    else
        Gradient(c, 0, 0, w, h, RgbScale(UI_PANEL_LIGHT, 1.12f), RgbScale(UI_PANEL_DARK, 0.9f));
    Grain(c, 0, 0, w, h, 2.0f, 11);
    if (glyph) {
        Mask m(w, h);
        glyph(m);
        PaintMask(c, m, UI_BLACK, 0.55f, shift + 1, shift + 1);
        PaintMask(c, m, pressed ? UI_GOLD : UI_PARCHMENT, 1.0f, shift, shift);
    }
    Bevel(c, 0, 0, w, h, 2, !pressed);
    // A dark rim keeps the button apart from any ground.
    Rim(c, UI_BLACK, 0.35f, UI_BLACK, 0.6f);
    if (state == State::INACTIVE)
        for (Rgb& px : c.colour)
            px = RgbScale(RgbGrey(px, 0.85f), 0.62f);
    return CanvasImage(c);
}

namespace {

// The glyphs, in a 25 x 25 frame (centre 12.5, 12.5).
void GlyphScenario(Mask& m) // a flag on its staff
{
    MaskRect(m, 7.0f, 4.5f, 1.8f, 16.5f);
    const Pt flag[5] = {{8.8f, 5.0f}, {14.0f, 4.2f}, {19.5f, 6.2f}, {19.5f, 12.2f}, {8.8f, 12.0f}};
    MaskPolygon(m, flag);
    MaskEllipse(m, 7.9f, 20.5f, 3.6f, 1.4f);
}
void GlyphCampaign(Mask& m) // three rank chevrons: a run of battles
{
    for (float y : {9.0f, 14.0f, 19.0f})
        Polyline(m, {{5.5f, y}, {12.5f, y - 4.5f}, {19.5f, y}}, 2.4f);
}
void GlyphNetwork(Mask& m) // three linked stations
{
    const Pt a{12.5f, 6.0f}, b{5.8f, 18.0f}, c{19.2f, 18.0f};
    MaskLine(m, a, b, 1.5f);
    MaskLine(m, b, c, 1.5f);
    MaskLine(m, c, a, 1.5f);
    for (const Pt& p : {a, b, c})
        MaskEllipse(m, p.x, p.y, 3.1f, 3.1f);
}
void GlyphEmail(Mask& m) // an envelope
{
    Polyline(m, {{4.5f, 7.5f}, {20.5f, 7.5f}, {20.5f, 18.5f}, {4.5f, 18.5f}, {4.5f, 7.5f}}, 1.6f);
    Polyline(m, {{5.0f, 8.0f}, {12.5f, 13.8f}, {20.0f, 8.0f}}, 1.6f);
}
void GlyphScores(Mask& m) // a star
{
    Pt star[10];
    for (int i = 0; i < 10; ++i) {
        const float r = (i % 2) ? 3.6f : 8.6f;
        const float a = -1.5707963f + float(i) * 0.6283185f;
        star[i] = {12.5f + r * std::cos(a), 13.2f + r * std::sin(a)};
    }
    MaskPolygon(m, star);
}
void GlyphEditor(Mask& m) // a pencil drawing a line
{
    MaskRect(m, 4.0f, 20.0f, 9.0f, 1.6f);
    MaskLine(m, {9.6f, 15.4f}, {18.0f, 7.0f}, 4.6f);
    Mask gap(m.width, m.height);
    MaskLine(gap, {14.2f, 9.0f}, {16.0f, 10.8f}, 1.0f);
    MaskSubtract(m, gap);
    const Pt tip[3] = {{7.6f, 13.8f}, {11.2f, 17.4f}, {5.8f, 19.2f}};
    MaskPolygon(m, tip);
    const Pt cap[4] = {{16.4f, 5.4f}, {17.6f, 4.2f}, {20.8f, 7.4f}, {19.6f, 8.6f}};
    MaskPolygon(m, cap);
}
void GlyphLoad(Mask& m) // an open folder with a page in it
{
    const Pt back[6] = {{4.0f, 7.0f},  {9.5f, 7.0f},   {11.0f, 8.8f},
                        {20.0f, 8.8f}, {20.0f, 19.5f}, {4.0f, 19.5f}};
    MaskPolygon(m, back);
    Mask cut(m.width, m.height);
    MaskRect(cut, 6.5f, 10.0f, 12.0f, 9.5f);
    MaskSubtract(m, cut);
    MaskRect(m, 7.5f, 10.5f, 10.0f, 1.4f);
    const Pt front[4] = {{6.0f, 13.0f}, {22.0f, 13.0f}, {19.5f, 20.0f}, {4.0f, 20.0f}};
    MaskPolygon(m, front);
}
void GlyphIntro(Mask& m) // a film frame with a play mark
{
    Polyline(m, {{4.5f, 5.5f}, {20.5f, 5.5f}, {20.5f, 19.5f}, {4.5f, 19.5f}, {4.5f, 5.5f}}, 1.6f);
    for (float x : {7.0f, 10.5f, 14.5f, 18.0f}) {
        MaskRect(m, x - 0.8f, 3.5f, 1.6f, 1.2f);
        MaskRect(m, x - 0.8f, 20.3f, 1.6f, 1.2f);
    }
    const Pt play[3] = {{10.0f, 8.5f}, {17.0f, 12.5f}, {10.0f, 16.5f}};
    MaskPolygon(m, play);
}
void GlyphCredits(Mask& m) // a page of names
{
    const Pt page[5] = {{6.0f, 4.0f}, {16.0f, 4.0f}, {19.5f, 7.5f}, {19.5f, 21.0f}, {6.0f, 21.0f}};
    MaskPolygon(m, page);
    Mask lines(m.width, m.height);
    for (float y : {9.5f, 12.8f, 16.1f})
        MaskRect(lines, 8.5f, y, 8.5f, 1.5f);
    MaskRect(lines, 8.5f, 6.2f, 5.0f, 1.5f);
    const Pt fold[3] = {{16.0f, 4.0f}, {16.0f, 7.5f}, {19.5f, 7.5f}};
    MaskPolygon(lines, fold);
    MaskSubtract(m, lines);
}
void GlyphClose(Mask& m) // a cross: leave, cancel, quit
{
    MaskLine(m, {6.5f, 6.5f}, {18.5f, 18.5f}, 3.0f);
    MaskLine(m, {18.5f, 6.5f}, {6.5f, 18.5f}, 3.0f);
}
void GlyphOk(Mask& m) // a tick
{
    Polyline(m, {{5.5f, 13.0f}, {10.0f, 17.5f}, {19.5f, 7.0f}}, 3.0f);
}

struct ButtonArt {
    int image;
    void (*glyph)(Mask&);
};
// The start menu's buttons by picture: scenario (96), campaign (97), network (99),
// e-mail (86), high scores (100), editors (101), load (68), introduction (103),
// credits (104), quit (88); and OK (98), used on the e-mail menu and the text page.
constexpr ButtonArt kButtons[] = {
    {28, GlyphScenario}, {29, GlyphCampaign}, {31, GlyphNetwork}, {18, GlyphEmail},
    {32, GlyphScores},   {33, GlyphEditor},   {0, GlyphLoad},     {35, GlyphIntro},
    {36, GlyphCredits},  {20, GlyphClose},    {30, GlyphOk},
};

// The highlight frame, laid over the button under the mouse: a gold ring with a dark
// rim, clear inside.
ShapeWriterImage HighlightFrame(int w, int h)
{
    Canvas c(w, h, UI_BLACK, 0.0f);
    Mask outer(w, h), inner(w, h);
    MaskRect(outer, 0, 0, float(w), float(h));
    MaskRect(inner, 2, 2, float(w - 4), float(h - 4));
    MaskSubtract(outer, inner);
    PaintMask(c, outer, UI_GOLD);
    Rim(c, RgbOf(255, 236, 160), 0.7f, RgbOf(120, 84, 20), 0.7f);
    return CanvasImage(c);
}

bool Button2(std::vector<ShapeWriterImage>& images)
{
    std::vector<ShapeWriterImage> out(BUTTON_IMAGES * 3);
    for (int i = 0; i < BUTTON_IMAGES; ++i) {
        int w = 0, h = 0;
        if (!InterfaceImageSize("button2.s16", i, &w, &h)) return false;
        void (*glyph)(Mask&) = nullptr;
        for (const ButtonArt& b : kButtons)
            if (b.image == i) glyph = b.glyph;
        if (i == HIGHLIGHT_IMAGE) {
            for (int s = 0; s < 3; ++s)
                out[size_t(i + s * BUTTON_IMAGES)] = HighlightFrame(w, h);
            continue;
        }
        if (DrawMainScreenButton(i, out[size_t(i)], out[size_t(i + PRESSED_OFFSET)],
                                 out[size_t(i + INACTIVE_OFFSET)]))
            continue;
        if (DrawScenarioScreenButton(i, out[size_t(i)], out[size_t(i + PRESSED_OFFSET)],
                                     out[size_t(i + INACTIVE_OFFSET)]))
            continue;
        if (DrawPurchaseButton(i, out[size_t(i)], out[size_t(i + PRESSED_OFFSET)],
                               out[size_t(i + INACTIVE_OFFSET)]))
            continue;
        if (DrawUnitInfoButton(i, out[size_t(i)], out[size_t(i + PRESSED_OFFSET)],
                               out[size_t(i + INACTIVE_OFFSET)]))
            continue;
        if (DrawForcesButton(i, out[size_t(i)], out[size_t(i + PRESSED_OFFSET)],
                             out[size_t(i + INACTIVE_OFFSET)]))
            continue;
        if (DrawDeployButton(i, out[size_t(i)], out[size_t(i + PRESSED_OFFSET)],
                             out[size_t(i + INACTIVE_OFFSET)]))
            continue;
        const Glyph g = glyph ? Glyph(glyph) : Glyph();
        out[size_t(i)] = PictureButton(w, h, g, State::NORMAL);
        out[size_t(i + PRESSED_OFFSET)] = PictureButton(w, h, g, State::PRESSED);
        out[size_t(i + INACTIVE_OFFSET)] = PictureButton(w, h, g, State::INACTIVE);
    }
    images = std::move(out);
    return true;
}

// ---------------------------------------------------------------- the e-mail menu

} // namespace

// The panel under the e-mail menu and the yes/no prompt (drawn at 60 % over the
// backdrop at (194, 184)), and the stand-in for the other screens' large panels.
void SunkenWell(Canvas& c, int x, int y, int w, int h, float depth, int steps, float shadow)
{
    FillRect(c, x, y, w, h, RgbOf(14, 17, 12), depth);
    for (int i = 0; i < steps; ++i) {
        const float a = shadow * float(steps - i) / float(steps);
        FillRect(c, x + i, y + i, w - i, 1, UI_BLACK, a);
        FillRect(c, x + i, y + i + 1, 1, h - i - 1, UI_BLACK, a);
    }
    Bevel(c, x - 2, y - 2, w + 4, h + 4, 2, false, 0.9f);
}

ShapeWriterImage GoldFrameImage(int w, int h, float gold, float shade)
{
    Canvas c(w, h, UI_BLACK, 0.0f);
    Mask outer(w, h), inner(w, h), rim(w, h), rimInner(w, h);
    MaskRect(outer, 0, 0, float(w), float(h));
    MaskRect(inner, 2, 2, float(w - 4), float(h - 4));
    MaskSubtract(outer, inner);
    MaskRect(rim, 2, 2, float(w - 4), float(h - 4));
    MaskRect(rimInner, 3, 3, float(w - 6), float(h - 6));
    MaskSubtract(rim, rimInner);
    PaintMask(c, outer, RgbScale(UI_GOLD, gold));
    PaintMask(c, rim, UI_BLACK, shade);
    return CanvasImage(c);
}

void GoldHairline(Canvas& c, int inset, float alpha)
{
    const int w = c.width, h = c.height, i = inset;
    FillRect(c, i, i, w - 2 * i, 1, UI_GOLD, alpha);
    FillRect(c, i, h - i - 1, w - 2 * i, 1, UI_GOLD, alpha);
    FillRect(c, i, i + 1, 1, h - 2 * i - 2, UI_GOLD, alpha);
    FillRect(c, w - i - 1, i + 1, 1, h - 2 * i - 2, UI_GOLD, alpha);
}

ShapeWriterImage FramedPanel(int w, int h, uint32_t seed)
{
    Canvas c(w, h, UI_PANEL_DARK);
    Gradient(c, 0, 0, w, h, RgbScale(UI_PANEL_LIGHT, 0.9f), RgbScale(UI_PANEL_DARK, 0.7f));
    Grain(c, 0, 0, w, h, 2.5f, seed);
    Bevel(c, 0, 0, w, h, 2, true);
    GoldHairline(c, 5, 0.7f);
    Rim(c, UI_BLACK, 0.4f, UI_BLACK, 0.7f);
    return CanvasImage(c);
}

ShapeWriterImage TableBackdrop()
{
    // Drawn once: every full-screen picture but the start backdrop is this same table.
    static const ShapeWriterImage table = [] {
        Canvas c(SCREEN_W, SCREEN_H, UI_PANEL_DARK);
        TableGround(c, 43);
        return CanvasImage(c);
    }();
    return table;
}

namespace {

// A choice row: a sunken bar with a round socket at the left; the label is printed
// 19 px in. Chosen, the socket holds a gold ball.
ShapeWriterImage ChoiceRow(int w, int h, bool chosen)
{
    Canvas c(w, h, UI_PANEL_DARK);
    Gradient(c, 0, 0, w, h, RgbScale(UI_PANEL_DARK, chosen ? 0.85f : 0.6f),
             RgbScale(UI_PANEL_DARK, chosen ? 1.05f : 0.8f));
    Bevel(c, 0, 0, w, h, 1, false);
    const float cx = 9.5f, cy = float(h) / 2.0f;
    Mask socket(w, h);
    MaskEllipse(socket, cx, cy, 5.5f, 5.5f);
    PaintMask(c, socket, RgbOf(14, 16, 12));
    Mask rim(w, h);
    MaskRing(rim, cx, cy, 5.5f, 4.5f);
    PaintMask(c, rim, UI_PARCHMENT, 0.35f);
    if (chosen) {
        Mask ball(w, h);
        MaskEllipse(ball, cx, cy, 3.3f, 3.3f);
        PaintMask(c, ball, UI_GOLD);
        Mask glint(w, h);
        MaskEllipse(glint, cx - 1.0f, cy - 1.1f, 1.2f, 1.0f);
        PaintMask(c, glint, RgbOf(255, 246, 200), 0.9f);
    }
    return CanvasImage(c);
}

// The row highlight: a gold frame, clear inside, over a row.
ShapeWriterImage RowHighlight(int w, int h)
{
    Canvas c(w, h, UI_BLACK, 0.0f);
    Mask m(w, h), inner(w, h);
    MaskRect(m, 0, 0, float(w), float(h));
    MaskRect(inner, 1.5f, 1.5f, float(w) - 3.0f, float(h) - 3.0f);
    MaskSubtract(m, inner);
    PaintMask(c, m, UI_GOLD);
    return CanvasImage(c);
}

bool Gamefunc(std::vector<ShapeWriterImage>& images)
{
    int pw, ph, rw, rh;
    if (!InterfaceImageSize("gamefunc.s16", 0, &pw, &ph) ||
        !InterfaceImageSize("gamefunc.s16", 2, &rw, &rh))
        return false;
    images.clear();
    images.push_back(FramedPanel(pw, ph, 77));
    images.push_back(RowHighlight(rw, rh));
    images.push_back(ChoiceRow(rw, rh, false));
    images.push_back(ChoiceRow(rw, rh, true));
    return true;
}

bool Start(std::vector<ShapeWriterImage>& images)
{
    images.clear();
    images.push_back(StartBackdrop());
    // The multiplayer screen's: the game room's ground and the grounds its cards'
    // buttons are restored from.
    images.push_back(GameRoomGround());
    images.push_back(PanelCardGround());
    images.push_back(SessionCardGround());
    // Image 4: the start backdrop without its bottom band, for the dossier that the
    // high-score table opens, whose panel reaches down over the band's place.
    images.push_back(CanvasImage(StartBackdropCanvas(true, false)));
    // Image 5: the start backdrop without its title, for the scenario settings, whose
    // labels and values stand where the title would be.
    images.push_back(CanvasImage(StartBackdropCanvas(false, true)));
    return true;
}

} // namespace

bool DrawFinishedInterfaceFile(const char* file, std::vector<ShapeWriterImage>& images)
{
    const std::string name(file);
    if (name == "start.s16") return Start(images);
    if (name == "button2.s16") return Button2(images);
    if (name == "gamefunc.s16") return Gamefunc(images);
    if (DrawNetworkScreenFile(file, images)) return true;
    if (DrawMainScreenFile(file, images)) return true;
    if (DrawScenarioScreenFile(file, images)) return true;
    if (DrawEditorButtonsFile(file, images)) return true;
    if (DrawPurchaseScreenFile(file, images)) return true;
    if (DrawForcesScreenFile(file, images)) return true;
    if (DrawDossierScreenFile(file, images)) return true;
    if (DrawDeployScreenFile(file, images)) return true;
    if (DrawLoadsaveScreenFile(file, images)) return true;
    if (DrawHighScoreScreenFile(file, images)) return true;
    if (DrawInspectScreenFile(file, images)) return true;
    if (name == "flags1.s16") return DrawFlagsFile(file, images);
    if (name == "fire.s16" || name == "explode.s16") return DrawEffectsFile(file, images);
    return DrawMarksFile(file, images);
}
