// Marks drawn on the map over units and hexes: strength badges, leader stars, victory
// and supply marks, the selection hexagon; and a stand-by cursor set for a data set
// whose cursor file no other step drew.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "InterfaceArt.h"

namespace {

// The strength badge sits in the hex's lower middle: drawn at the hex's corner plus
// its offsets, so the offsets place it.
constexpr int BADGE_W = 18;
constexpr int BADGE_H = 12;
constexpr int BADGE_X = 14; // left of the middle, beside the leader star
constexpr int BADGE_Y = 36; // its bottom 2 px above the hex's
constexpr int PLAYERS = 4;
constexpr int STRENGTHS = 22; // 0..21 for each kind of badge

// The four player slots' badge colours: clearly apart on every terrain.
constexpr Rgb kPlayerColour[PLAYERS] = {RgbOf(52, 92, 170), RgbOf(176, 48, 40), RgbOf(52, 128, 62),
                                        RgbOf(184, 132, 36)};

void PaintNumber(Canvas& c, int number, Rgb colour, int box)
{
    char text[8];
    std::snprintf(text, sizeof text, "%d", number);
    Mask m(c.width, c.height);
    const int w = TextWidth(text);
    // The strike's digits stand 2..10 px below its top.
    MaskText(m, (box - w) / 2, (c.height - 13) / 2, text);
    PaintMask(c, m, UI_BLACK, 0.5f, 1, 1);
    PaintMask(c, m, colour);
}

// kind 0: may act; 1: may no longer act (greyed); 2: a campaign's own unit (gold rim).
ShapeWriterImage StrengthBadge(int player, int strength, int kind)
{
    Canvas c(BADGE_W, BADGE_H, UI_BLACK, 0.0f);
    Rgb face = kPlayerColour[player];
    // Dimmed but still in its player's colour, so whose unit it is stays plain.
    if (kind == 1) face = RgbScale(RgbGrey(face, 0.55f), 0.6f);
    Mask body(BADGE_W, BADGE_H);
    MaskRect(body, 0.5f, 0.5f, BADGE_W - 1.0f, BADGE_H - 1.0f);
    PaintMask(c, body, kind == 2 ? UI_GOLD : RgbOf(16, 16, 16));
    Gradient(c, 1, 1, BADGE_W - 2, BADGE_H - 2, RgbScale(face, 1.2f), RgbScale(face, 0.8f));
    PaintNumber(c, strength, kind == 1 ? RgbOf(200, 200, 190) : RgbOf(255, 255, 255), BADGE_W);
    ShapeWriterImage img = CanvasImage(c);
    img.xOffset = BADGE_X;
    img.yOffset = BADGE_Y;
    return img;
}

} // namespace

void StarMask(Mask& m, float cx, float cy, float outer, float inner)
{
    Pt star[10];
    for (int i = 0; i < 10; ++i) {
        const float r = (i % 2) ? inner : outer;
        const float a = -1.5707963f + float(i) * 0.6283185f;
        star[i] = {cx + r * std::cos(a), cy + r * std::sin(a)};
    }
    MaskPolygon(m, star);
}

namespace {

ShapeWriterImage Star(int size, Rgb colour)
{
    Canvas c(size, size, UI_BLACK, 0.0f);
    Mask m(size, size);
    const float h = float(size) / 2.0f;
    StarMask(m, h, h + 0.4f, h - 0.5f, h * 0.42f);
    Mask rim(size, size);
    StarMask(rim, h, h + 0.4f, h + 0.6f, h * 0.42f + 0.9f);
    PaintMask(c, rim, RgbOf(30, 22, 6));
    PaintMask(c, m, colour);
    PaintMaskRelief(c, m, 1.0f);
    return CanvasImage(c);
}

// The editor's trigger and reaction zone marks: a ring or a square, two colours.
ShapeWriterImage ZoneMark(int n)
{
    constexpr int S = 16;
    Canvas c(S, S, UI_BLACK, 0.0f);
    Mask m(S, S);
    if (n % 2 == 0)
        MaskRing(m, 8, 8, 7, 4.5f);
    else {
        MaskRect(m, 1, 1, 14, 14);
        Mask in(S, S);
        MaskRect(in, 3.5f, 3.5f, 9, 9);
        MaskSubtract(m, in);
    }
    PaintMask(c, m, UI_BLACK, 0.6f, 1, 1);
    PaintMask(c, m, n < 4 ? RgbOf(240, 200, 60) : RgbOf(90, 200, 230));
    return CanvasImage(c);
}

// Victory (a gold pennant), supply (a crate) and both, standing on the mark's bottom.
ShapeWriterImage VictorySupply(int n)
{
    int w = 20, h = 20;
    InterfaceImageSize("vicflags.s16", n, &w, &h);
    Canvas c(w, h, UI_BLACK, 0.0f);
    Mask shape(w, h);
    const float b = float(h) - 1.0f;
    const bool crate = n == 0 || n == 2, flag = n == 1 || n == 2;
    Mask box(w, h), pennant(w, h);
    if (crate) {
        const float x = n == 2 ? 9.0f : 5.0f;
        MaskRect(box, x, b - 8, 10, 8);
    }
    if (flag) {
        const float x = n == 2 ? 3.0f : 7.0f;
        MaskRect(pennant, x, b - 17, 1.6f, 17);
        const Pt cloth[3] = {{x + 1.6f, b - 17}, {x + 10.5f, b - 13.5f}, {x + 1.6f, b - 10}};
        MaskPolygon(pennant, cloth);
    }
    for (Mask* m : {&box, &pennant}) {
        Mask rim(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float v = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        v = std::max(v, m->At(x + dx, y + dy));
                rim.cover[size_t(y) * size_t(w) + size_t(x)] = v;
            }
        PaintMask(c, rim, RgbOf(20, 16, 8));
    }
    PaintMask(c, box, RgbOf(176, 132, 78));
    if (crate) {
        const int x = n == 2 ? 9 : 5;
        FillRect(c, x, int(b) - 5, 10, 1, RgbOf(110, 76, 40));
        FillRect(c, x + 4, int(b) - 8, 2, 8, RgbOf(110, 76, 40));
    }
    PaintMask(c, pennant, UI_GOLD);
    PaintMaskRelief(c, pennant, 0.8f);
    return CanvasImage(c);
}

// Flat-topped hex outline, 60 x 50.
void HexOutline(Mask& m, float inset, float width)
{
    const float w = float(m.width), h = float(m.height);
    const Pt p[6] = {
        {15 + inset * 0.5f, inset},         {w - 15 - inset * 0.5f, inset}, {w - inset, h / 2},
        {w - 15 - inset * 0.5f, h - inset}, {15 + inset * 0.5f, h - inset}, {inset, h / 2}};
    for (int i = 0; i < 6; ++i)
        MaskLine(m, p[i], p[(i + 1) % 6], width);
}

ShapeWriterImage SelectionHex()
{
    Canvas c(60, 50, UI_BLACK, 0.0f);
    Mask dark(60, 50), gold(60, 50);
    HexOutline(dark, 1.5f, 3.2f);
    HexOutline(gold, 1.5f, 1.8f);
    PaintMask(c, dark, UI_BLACK, 0.7f);
    PaintMask(c, gold, RgbOf(250, 220, 110));
    return CanvasImage(c);
}

// Stand-by cursors: the arrow in every frame, the attack frame as a red hex and the
// unidentified-unit marker as a query in a box.
ShapeWriterImage Arrow(int w, int h)
{
    Canvas c(w, h, UI_BLACK, 0.0f);
    Mask m(w, h), rim(w, h);
    const Pt arrow[7] = {{1, 1}, {1, 17}, {5, 13}, {8, 20}, {11, 19}, {8, 12.5f}, {13, 12.5f}};
    MaskPolygon(m, arrow);
    const Pt outer[7] = {{0, -0.5f},     {0, 19.5f},  {4.8f, 15},    {7.6f, 21.8f},
                         {12.8f, 19.8f}, {10, 13.6f}, {15.2f, 13.6f}};
    MaskPolygon(rim, outer);
    PaintMask(c, rim, UI_BLACK);
    PaintMask(c, m, RgbOf(250, 250, 240));
    return CanvasImage(c);
}

ShapeWriterImage AttackHex(int w, int h)
{
    Canvas c(w, h, UI_BLACK, 0.0f);
    Mask m(w, h);
    HexOutline(m, 1.5f, 2.5f);
    PaintMask(c, m, RgbOf(230, 50, 30));
    return CanvasImage(c);
}

ShapeWriterImage UnknownUnit(int w, int h)
{
    Canvas c(w, h, UI_BLACK, 0.0f);
    FillRect(c, w / 2 - 10, h / 2 - 8, 20, 16, RgbOf(20, 20, 20));
    FillRect(c, w / 2 - 9, h / 2 - 7, 18, 14, RgbOf(150, 150, 140));
    Mask q(w, h);
    MaskText(q, w / 2 - TextWidth("?") / 2, h / 2 - 7, "?");
    PaintMask(c, q, UI_BLACK);
    return CanvasImage(c);
}

bool Sized(const char* file, int n, int* w, int* h)
{
    return InterfaceImageSize(file, n, w, h);
}

} // namespace

bool DrawMarksFile(const char* file, std::vector<ShapeWriterImage>& images)
{
    const std::string name(file);
    std::vector<ShapeWriterImage> out;
    if (name == "strngm.s16") {
        for (int p = 0; p < PLAYERS; ++p)
            for (int kind = 0; kind < 3; ++kind)
                for (int s = 0; s < STRENGTHS; ++s)
                    out.push_back(StrengthBadge(p, s, kind));
    } else if (name == "leaders.s16") {
        out.push_back(Star(12, UI_GOLD));
        out.push_back(Star(12, RgbOf(210, 214, 222)));
        for (int i = 2; i < 6; ++i)
            out.push_back(ZoneMark(i));
    } else if (name == "vicflags.s16") {
        for (int i = 0; i < 3; ++i)
            out.push_back(VictorySupply(i));
    } else if (name == "hex.s16") {
        out.push_back(SelectionHex());
    } else if (name == "mouse.s16") {
        for (int i = 0; i < 36; ++i) {
            int w, h;
            if (!Sized(file, i, &w, &h)) return false;
            out.push_back(i == 1 ? AttackHex(w, h) : i == 35 ? UnknownUnit(w, h) : Arrow(w, h));
        }
    } else {
        return false;
    }
    images = std::move(out);
    return true;
}
