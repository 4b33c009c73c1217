// The unit marks of the map and the roster lists: the can-fire marker of
// "olduInfo.s16" (image 16) and the roster pictures of "infoicn2.s16": the level
// badges (0..6 grade 1, 17..23 grade 0, 24..30 grade 2), the leader star (7), the nine
// attachment icons (8..16), the box highlight (32), the unit box in its three states (33 inactive,
// 56 normal, 79 selected) and the detail panels' badges and rating icons (34..55, pressed 57..78).
// The other images of the two files are the plain pictures of screens still to come, drawn as the
// interface step draws them. Also the detail panels' ability icons and the unit information
// screen's buttons of "button2.s16".
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "InterfaceArt.h"
#include "Mkdata.h"

namespace {

constexpr int ICON = 20;

// A small round plate with a dark rim, lit from the top left: the ground every icon
// of the box stands on.
void IconPlate(Canvas& c, Rgb face)
{
    Mask rim(c.width, c.height), body(c.width, c.height);
    MaskRect(rim, 0.5f, 0.5f, float(c.width) - 1, float(c.height) - 1);
    MaskRect(body, 1.5f, 1.5f, float(c.width) - 3, float(c.height) - 3);
    PaintMask(c, rim, RgbOf(12, 14, 10));
    PaintMaskGradient(c, body, RgbScale(face, 1.25f), RgbScale(face, 0.8f), 1, c.height - 2);
    Bevel(c, 1, 1, c.width - 2, c.height - 2, 1, true, 0.8f);
}

// The can-fire marker: a red reticle bead with a light core, legible on any ground.
ShapeWriterImage CanFireMarker()
{
    constexpr int S = 12;
    Canvas c(S, S, UI_BLACK, 0.0f);
    Mask outer(S, S), bead(S, S), core(S, S);
    MaskEllipse(outer, 6, 6, 5.8f, 5.8f);
    MaskEllipse(bead, 6, 6, 4.6f, 4.6f);
    MaskEllipse(core, 5.3f, 5.3f, 1.7f, 1.7f);
    PaintMask(c, outer, RgbOf(16, 10, 6));
    PaintMaskGradient(c, bead, RgbOf(250, 110, 70), RgbOf(160, 30, 16), 1, 11);
    PaintMask(c, core, RgbOf(255, 236, 200));
    ShapeWriterImage img = CanvasImage(c);
    // From the hex centre: the hex's upper right, clear of the unit symbol and the
    // strength badge.
    img.xOffset = 13;
    img.yOffset = -21;
    return img;
}

// The editors' deployment mark of a hex (bits 26-28 = player + 1): a small shield in the
// player's colour with his number, at the hex's upper right, clear of the zone marks on
// the upper left and the flags at the foot. Values past the four players are grey.
ShapeWriterImage DeployMark(int value)
{
    constexpr int S = 16;
    constexpr Rgb kColours[4] = {RgbOf(52, 92, 170), RgbOf(176, 48, 40), RgbOf(52, 128, 62),
                                 RgbOf(200, 150, 40)};
    const Rgb colour = value >= 1 && value <= 4 ? kColours[value - 1] : RgbOf(120, 120, 120);
    Canvas c(S, S, UI_BLACK, 0.0f);
    Mask outer(S, S), face(S, S), digit(S, S);
    const Pt rim[5] = {{0.5f, 0.5f}, {15.5f, 0.5f}, {15.5f, 10.0f}, {8.0f, 15.5f}, {0.5f, 10.0f}};
    const Pt in[5] = {{2.0f, 2.0f}, {14.0f, 2.0f}, {14.0f, 9.3f}, {8.0f, 13.6f}, {2.0f, 9.3f}};
    MaskPolygon(outer, rim);
    MaskPolygon(face, in);
    const char text[2] = {char(value >= 1 && value <= 9 ? '0' + value : '?'), 0};
    MaskText(digit, 5, 3, text);
    PaintMask(c, outer, RgbOf(16, 12, 8));
    PaintMaskGradient(c, face, RgbScale(colour, 1.25f), RgbScale(colour, 0.75f), 2, 14);
    PaintMask(c, digit, UI_BLACK, 0.5f, 1, 1);
    PaintMask(c, digit, UI_PARCHMENT);
    ShapeWriterImage img = CanvasImage(c);
    img.xOffset = 36; // drawn at centre x + offset - 30, centre y + offset - 65
    img.yOffset = 43;
    return img;
}

// A level badge: the experience level as a numeral on a plate of the grade's metal.
ShapeWriterImage LevelBadge(int level, int grade)
{
    Canvas c(ICON, ICON, UI_BLACK, 0.0f);
    const Rgb metal = grade == 1   ? RgbOf(150, 156, 160)
                      : grade == 2 ? UI_GOLD
                                   : RgbOf(150, 104, 56);
    IconPlate(c, metal);
    char text[4];
    std::snprintf(text, sizeof text, "%d", level);
    Mask m(ICON, ICON);
    MaskText(m, (ICON - TextWidth(text)) / 2, 3, text);
    PaintMask(c, m, UI_BLACK, 0.55f, 1, 1);
    PaintMask(c, m, grade == 2 ? RgbOf(40, 24, 6) : RgbOf(255, 252, 236));
    return CanvasImage(c);
}

ShapeWriterImage LeaderStar()
{
    Canvas c(ICON, ICON, UI_BLACK, 0.0f);
    Mask m(ICON, ICON), rim(ICON, ICON);
    StarMask(rim, 10, 10.6f, 9.8f, 4.6f);
    StarMask(m, 10, 10.6f, 8.4f, 3.7f);
    PaintMask(c, rim, RgbOf(40, 28, 6));
    PaintMaskGradient(c, m, RgbOf(255, 226, 120), RgbOf(200, 140, 40), 2, 18);
    PaintMaskRelief(c, m, 1.0f);
    return CanvasImage(c);
}

// The attachment icons, by attachment code 1..9: a plate with the unit-symbol sign of
// what the attachment adds.
ShapeWriterImage AttachmentIconImage(int attachment)
{
    Canvas c(ICON, ICON, UI_BLACK, 0.0f);
    IconPlate(c, RgbOf(0x5C, 0x68, 0x50));
    Mask m(ICON, ICON);
    const Rgb ink = UI_PARCHMENT;
    switch (attachment) {
    case 1: // cavalry: the recon slash
        MaskLine(m, {4, 16}, {16, 4}, 2.2f);
        break;
    case 2: { // combat engineers: the engineer's bridge-and-posts sign
        MaskLine(m, {4, 7}, {16, 7}, 2.0f);
        MaskLine(m, {5, 7}, {5, 14}, 2.0f);
        MaskLine(m, {10, 7}, {10, 14}, 2.0f);
        MaskLine(m, {15, 7}, {15, 14}, 2.0f);
        break;
    }
    case 3: // air defence: the dome
        MaskRing(m, 10, 15, 7.5f, 5.5f);
        MaskRect(m, 3, 15, 14, 2);
        break;
    case 4: { // bridging engineers: an arched span over water
        MaskLine(m, {3, 8}, {17, 8}, 2.0f);
        MaskRing(m, 10, 16, 6.2f, 4.4f);
        Mask cut(ICON, ICON);
        MaskRect(cut, 0, 15, 20, 5);
        MaskSubtract(m, cut);
        MaskLine(m, {4, 15.5f}, {16, 15.5f}, 1.2f);
        break;
    }
    case 5: { // attack helicopters: the rotor bow-tie
        const Pt a[3] = {{3, 6}, {10, 10}, {3, 14}};
        const Pt b[3] = {{17, 6}, {10, 10}, {17, 14}};
        MaskPolygon(m, a);
        MaskPolygon(m, b);
        break;
    }
    case 6: // anti-tank: the inverted V
        MaskLine(m, {3.5f, 16}, {10, 4.5f}, 2.2f);
        MaskLine(m, {16.5f, 16}, {10, 4.5f}, 2.2f);
        break;
    case 7: // combat service support: the supply bar and wheel
        MaskLine(m, {4, 7}, {16, 7}, 2.0f);
        MaskRing(m, 10, 13, 3.8f, 2.2f);
        break;
    case 8: { // fire support team: the observer's triangle with its eye
        const Pt t[3] = {{10, 3.5f}, {17, 16}, {3, 16}};
        MaskPolygon(m, t);
        Mask eye(ICON, ICON);
        MaskEllipse(eye, 10, 11.5f, 2.0f, 2.0f);
        MaskSubtract(m, eye);
        break;
    }
    default: { // extra munitions: a shell standing upright
        MaskRect(m, 7.5f, 8, 5, 9);
        const Pt tip[3] = {{7.5f, 8}, {12.5f, 8}, {10, 3}};
        MaskPolygon(m, tip);
        MaskRect(m, 7, 15.5f, 6, 1.5f);
        break;
    }
    }
    PaintMask(c, m, UI_BLACK, 0.55f, 1, 1);
    PaintMask(c, m, ink);
    return CanvasImage(c);
}

// The unit box of the roster lists, 118 x 56: a raised olive-steel frame round a
// sunken field where the unit stands, with a lighter column on each side for the
// badges. Selected, the frame is gold; inactive, all of it is greyed and dimmed.
ShapeWriterImage RosterBox(PlainState state)
{
    constexpr int W = 118, H = 56;
    Canvas c(W, H, UI_PANEL_DARK);
    const bool selected = state == PlainState::PRESSED;
    Panel(c, 0, 0, W, H, true, 31);
    // The field: sunken, a little darker, with a soft vignette of map ground.
    Gradient(c, 3, 3, W - 6, H - 6, RgbOf(0x34, 0x3A, 0x2C), RgbOf(0x44, 0x4C, 0x38));
    Grain(c, 3, 3, W - 6, H - 6, 4.0f, 77);
    Bevel(c, 3, 3, W - 6, H - 6, 1, false);
    // The badge columns.
    FillRect(c, 4, 4, 20, H - 8, RgbOf(0x2A, 0x30, 0x24), 0.55f);
    FillRect(c, 94, 4, 20, H - 8, RgbOf(0x2A, 0x30, 0x24), 0.55f);
    if (selected) {
        for (int i = 0; i < 2; ++i) {
            FillRect(c, i, i, W - 2 * i, 1, UI_GOLD);
            FillRect(c, i, H - 1 - i, W - 2 * i, 1, RgbScale(UI_GOLD, 0.7f));
            FillRect(c, i, i, 1, H - 2 * i, UI_GOLD);
            FillRect(c, W - 1 - i, i, 1, H - 2 * i, RgbScale(UI_GOLD, 0.7f));
        }
        FillRect(c, 3, 3, W - 6, H - 6, UI_GOLD, 0.08f);
    }
    if (state == PlainState::INACTIVE)
        for (Rgb& px : c.colour)
            px = RgbScale(RgbGrey(px, 0.85f), 0.62f);
    return CanvasImage(c);
}

// ------------------------------------------------------------ the detail badges
// The badges and rating icons of the unit detail panels (images 34..55, pressed
// 57..78): 44 x 53 cells of a 4 x 4 grid whose rating values are printed under each
// icon before the icons are drawn. So each picture is a plaque with its sign, and the
// rest of the cell stays transparent where the values of its own row and of the row
// above fall.

constexpr int BADGE_W = 44, BADGE_H = 53;
constexpr int PLAQUE_H = 37;

// Plaque colours by what the badge tells: the unit's kind and supplies, its attacks,
// its defences.
constexpr Rgb TINT_INFO = RgbOf(0x5C, 0x68, 0x50);
constexpr Rgb TINT_ATTACK = RgbOf(0x84, 0x4E, 0x34);
constexpr Rgb TINT_DEFENCE = RgbOf(0x4A, 0x5A, 0x70);
constexpr Rgb TINT_HARD = RgbOf(0x66, 0x6A, 0x6C);

// A sign drawn round the plaque's centre (cx, cy).
struct Sign {
    Mask& m;
    float cx, cy;
    Pt P(float x, float y) const { return {cx + x, cy + y}; }
    void Line(float x0, float y0, float x1, float y1, float w) const
    {
        MaskLine(m, P(x0, y0), P(x1, y1), w);
    }
    void Ellipse(float x, float y, float rx, float ry) const
    {
        MaskEllipse(m, cx + x, cy + y, rx, ry);
    }
    void Ring(float x, float y, float outer, float inner) const
    {
        MaskRing(m, cx + x, cy + y, outer, inner);
    }
    void Rect(float x, float y, float w, float h) const { MaskRect(m, cx + x, cy + y, w, h); }
    void Poly(std::initializer_list<Pt> pts) const
    {
        std::vector<Pt> v;
        for (Pt p : pts)
            v.push_back(P(p.x, p.y));
        MaskPolygon(m, v);
    }
};

using SignFn = void (*)(const Sign&);

// Cuts a shape out of the sign drawn so far.
template <typename F> void Cut(const Sign& s, F&& shape)
{
    Mask cut(s.m.width, s.m.height);
    shape(Sign{cut, s.cx, s.cy});
    MaskSubtract(s.m, cut);
}

void SignHelicopter(const Sign& s) // side view: cabin, tail boom, rotor
{
    s.Ellipse(-3, 2, 8, 5);
    s.Line(4, 1, 14, -1, 2.2f);
    s.Line(13, -4, 14, 3, 1.6f);
    s.Line(-15, -6, 11, -6, 1.6f);
    s.Rect(-4, -6, 2, 4);
    s.Line(-9, 9, 3, 9, 1.4f);
    s.Line(-6, 6, -7, 9, 1.2f);
    s.Line(0, 6, 1, 9, 1.2f);
    Cut(s, [](const Sign& c) { c.Ellipse(-7, 0, 2.6f, 2.2f); });
}

void SignShip(const Sign& s) // a transport hull with its bridge, on a wave line
{
    s.Poly({{-15, 0}, {15, 0}, {11, 7}, {-12, 7}});
    s.Rect(2, -6, 8, 6);
    s.Rect(4, -10, 2.5f, 4);
    s.Rect(-11, -3, 11, 3);
    for (float x = -14; x < 14; x += 7)
        s.Line(x, 11, x + 3.5f, 9.5f, 1.3f), s.Line(x + 3.5f, 9.5f, x + 7, 11, 1.3f);
}

void SignSoldier(const Sign& s) // a soldier's figure: soft targets
{
    s.Ellipse(0, -10, 3.2f, 3.2f);
    s.Poly({{-5, -5}, {5, -5}, {4, 4}, {-4, 4}});
    s.Line(-3, 4, -5, 12, 2.6f);
    s.Line(3, 4, 5, 12, 2.6f);
    s.Line(-5, -4, -8, 4, 2.2f);
    s.Line(5, -4, 8, 3, 2.2f);
}

void SignArmour(const Sign& s) // a tank seen from the side: hard targets
{
    s.Poly({{-14, 2}, {14, 2}, {11, 9}, {-11, 9}});
    s.Poly({{-7, -5}, {5, -5}, {7, 2}, {-9, 2}});
    s.Line(4, -2.5f, 16, -4.5f, 2);
    Cut(s, [](const Sign& c) {
        for (float x : {-7.5f, -2.5f, 2.5f, 7.5f})
            c.Ellipse(x, 5.8f, 1.5f, 1.5f);
    });
}

void SignAmmunition(const Sign& s) // three rounds standing
{
    for (float x : {-8.0f, 0.0f, 8.0f}) {
        s.Rect(x - 2.5f, -4, 5, 12);
        s.Poly({{x - 2.5f, -4}, {x + 2.5f, -4}, {x, -11}});
        s.Rect(x - 3, 9, 6, 2);
    }
}

void SignSpotting(const Sign& s) // an open eye
{
    s.Poly({{-14, 0}, {-7, -6}, {0, -8}, {7, -6}, {14, 0}, {7, 6}, {0, 8}, {-7, 6}});
    Cut(s, [](const Sign& c) { c.Ellipse(0, 0, 5.5f, 5.5f); });
    s.Ellipse(0, 0, 3.5f, 3.5f);
}

void SignProfile(const Sign& s) // a standing figure against a height scale
{
    s.Ellipse(-4, -9, 3, 3);
    s.Poly({{-9, -5}, {1, -5}, {1, 11}, {-9, 11}});
    s.Line(7, -12, 7, 11, 1.4f);
    for (float y = -12; y <= 11; y += 4.6f)
        s.Line(7, y, 11, y, 1.4f);
}

void SignTracks(const Sign& s) // a track run over its road wheels
{
    s.Ring(-9, 0, 6, 4);
    s.Ring(9, 0, 6, 4);
    Cut(s, [](const Sign& c) { c.Rect(-9, -6, 18, 12); });
    s.Rect(-9, -6, 18, 2);
    s.Rect(-9, 4, 18, 2);
    for (float x : {-9.0f, -3.0f, 3.0f, 9.0f})
        s.Ellipse(x, 0, 2.2f, 2.2f);
    s.Rect(-10, -12, 20, 4);
}

void SignWaves(const Sign& s) // a bow cutting the waves: on and in water
{
    s.Poly({{-12, -2}, {8, -2}, {13, -9}, {12, 2}, {-10, 2}});
    for (float y : {6.0f, 11.0f})
        for (float x = -14; x < 14; x += 7)
            s.Line(x, y, x + 3.5f, y - 1.8f, 1.5f), s.Line(x + 3.5f, y - 1.8f, x + 7, y, 1.5f);
}

void SignWings(const Sign& s) // an aircraft from above
{
    s.Poly({{0, -13},
            {1.8f, -10},
            {1.8f, -3},
            {14, 2},
            {14, 5},
            {1.8f, 2},
            {1.5f, 8},
            {6, 11},
            {6, 13},
            {0, 12},
            {-6, 13},
            {-6, 11},
            {-1.5f, 8},
            {-1.8f, 2},
            {-14, 5},
            {-14, 2},
            {-1.8f, -3},
            {-1.8f, -10}});
}

void SignBoots(const Sign& s) // two footprints: on foot
{
    for (int k = 0; k < 2; ++k) {
        const float x = k ? 5.0f : -5.0f, y = k ? -5.0f : 3.0f;
        s.Ellipse(x, y - 2, 3.2f, 5);
        s.Ellipse(x, y + 6, 2.6f, 2.4f);
    }
}

void SignRange(const Sign& s) // a shell's arc from the gun to the target
{
    s.Ring(0, 8, 13, 11.2f);
    Cut(s, [](const Sign& c) { c.Rect(-16, 8, 32, 16); });
    s.Poly({{13.8f, 11}, {9.5f, 4}, {16, 4}});
    s.Rect(-16, 9, 6, 2.5f);
    s.Ring(12.5f, 10, 3, 1.6f);
}

// The attacks: a reticle round what is attacked.
void Reticle(const Sign& s)
{
    s.Ring(0, 0, 12.5f, 11);
    s.Line(0, -15, 0, -8, 1.6f);
    s.Line(0, 8, 0, 15, 1.6f);
    s.Line(-15, 0, -8, 0, 1.6f);
    s.Line(8, 0, 15, 0, 1.6f);
}

void SignSoftAttack(const Sign& s)
{
    Reticle(s);
    s.Ellipse(0, -4.5f, 2, 2);
    s.Poly({{-3, -2}, {3, -2}, {2.5f, 3}, {-2.5f, 3}});
    s.Line(-1.5f, 3, -2.5f, 7, 1.8f);
    s.Line(1.5f, 3, 2.5f, 7, 1.8f);
}

void SignCloseCombat(const Sign& s) // crossed blades
{
    s.Line(-11, -11, 9, 9, 2.2f);
    s.Line(11, -11, -9, 9, 2.2f);
    s.Line(4, 9, 9, 4, 2);
    s.Line(-4, 9, -9, 4, 2);
    s.Line(8, 8, 12, 12, 2.6f);
    s.Line(-8, 8, -12, 12, 2.6f);
}

void SignHeliAttack(const Sign& s)
{
    Reticle(s);
    s.Ellipse(-1.5f, 1, 4, 2.8f);
    s.Line(2, 0.5f, 7, -0.5f, 1.4f);
    s.Line(-7, -3, 5, -3, 1.2f);
}

void SignHardAttack(const Sign& s)
{
    Reticle(s);
    s.Rect(-6, 0, 12, 4);
    s.Rect(-3, -3, 6, 3);
    s.Line(2, -1.8f, 8, -3.5f, 1.3f);
}

void SignAirAttack(const Sign& s)
{
    Reticle(s);
    s.Poly({{0, -6},
            {1, -2},
            {7, 1},
            {7, 2.5f},
            {1, 1},
            {1, 4},
            {3, 5.5f},
            {-3, 5.5f},
            {-1, 4},
            {-1, 1},
            {-7, 2.5f},
            {-7, 1},
            {-1, -2}});
}

// The defences: a shield with what it holds off.
void Shield(const Sign& s)
{
    s.Poly({{-11, -12}, {11, -12}, {11, 0}, {6, 8}, {0, 12}, {-6, 8}, {-11, 0}});
}

void SignCloseDefence(const Sign& s)
{
    Shield(s);
    Cut(s, [](const Sign& c) {
        c.Line(-6, -7, 5, 4, 1.8f);
        c.Line(6, -7, -5, 4, 1.8f);
    });
}

void SignGroundDefence(const Sign& s)
{
    Shield(s);
    Cut(s, [](const Sign& c) {
        c.Rect(-6, -2, 12, 4);
        c.Rect(-3, -5.5f, 6, 3.5f);
        c.Line(2, -4, 8, -5.5f, 1.3f);
    });
}

void SignAirDefence(const Sign& s)
{
    Shield(s);
    Cut(s, [](const Sign& c) {
        c.Poly({{0, -9},
                {1, -5},
                {6.5f, -2},
                {6.5f, -0.5f},
                {1, -2},
                {1, 2},
                {3, 3.5f},
                {-3, 3.5f},
                {-1, 2},
                {-1, -2},
                {-6.5f, -0.5f},
                {-6.5f, -2},
                {-1, -5}});
    });
}

void SignIndirectDefence(const Sign& s) // the shield under a falling shell's arc
{
    s.Ring(-2, 0, 14, 12.4f);
    Cut(s, [](const Sign& c) {
        c.Rect(-18, -1, 36, 18);
        c.Rect(-18, -16, 14, 15);
    });
    s.Poly({{12.4f, 1}, {9, -4}, {15.5f, -3.5f}});
    s.Poly({{-8, -3}, {6, -3}, {6, 4}, {3, 9}, {-1, 12}, {-5, 9}, {-8, 4}});
}

struct BadgeArt {
    int image; // the normal image; pressed is 23 on
    int row;   // the grid row the badge sits in: where its plaque stands in the cell
    Rgb tint;
    SignFn sign;
};

constexpr BadgeArt kBadges[] = {
    {34, 0, TINT_INFO, SignHelicopter},         // 220 air-mobile transport
    {35, 0, TINT_INFO, SignShip},               // 221 naval transport
    {37, 0, TINT_INFO, SignSoldier},            // 223 soft target
    {38, 0, TINT_HARD, SignArmour},             // 224 hard, air or helicopter target
    {39, 0, TINT_INFO, SignAmmunition},         // 225 ammunition
    {40, 0, TINT_INFO, SignSpotting},           // 226 spotting
    {41, 1, TINT_INFO, SignProfile},            // 227 profile
    {42, 1, TINT_INFO, SignTracks},             // 228 tracked and the other ground modes
    {43, 1, TINT_INFO, SignWaves},              // 229 naval and amphibious
    {44, 1, TINT_INFO, SignWings},              // 230 air
    {45, 1, TINT_INFO, SignBoots},              // 231 on foot, submerged
    {46, 1, TINT_INFO, SignRange},              // 232 range
    {47, 1, TINT_ATTACK, SignSoftAttack},       // 233 soft attack
    {48, 2, TINT_ATTACK, SignCloseCombat},      // 234 close combat
    {49, 2, TINT_ATTACK, SignHeliAttack},       // 235 helicopter attack
    {50, 2, TINT_ATTACK, SignHardAttack},       // 236 hard attack
    {51, 2, TINT_ATTACK, SignAirAttack},        // 237 air attack
    {52, 3, TINT_DEFENCE, SignCloseDefence},    // 238 close defence
    {53, 3, TINT_DEFENCE, SignGroundDefence},   // 239 ground defence
    {54, 3, TINT_DEFENCE, SignAirDefence},      // 240 air defence
    {55, 3, TINT_DEFENCE, SignIndirectDefence}, // 241 indirect defence
};

// The plaque's top in the cell by grid row. The values print 38..50 below the top of
// row 0, 44..56 in row 1, 51..65 in row 2 and 53..65 in row 3, so the plaques step
// down a little row by row and keep clear of them.
int PlaqueTop(int row)
{
    constexpr int tops[4] = {0, 4, 10, 15};
    return tops[row];
}

// The badge whose normal (34..55) or pressed (57..78) image n is; null for none.
const BadgeArt* BadgeOfImage(int n)
{
    for (const BadgeArt& b : kBadges)
        if (b.image == n || b.image + 23 == n) return &b;
    return nullptr;
}

ShapeWriterImage DetailBadge(const BadgeArt& art, bool pressed)
{
    Canvas c(BADGE_W, BADGE_H, UI_BLACK, 0.0f);
    const int top = PlaqueTop(art.row);
    const int shift = pressed ? 1 : 0;
    FillRect(c, 0, top, BADGE_W, PLAQUE_H, RgbOf(12, 14, 10));
    if (pressed)
        Gradient(c, 1, top + 1, BADGE_W - 2, PLAQUE_H - 2, RgbScale(art.tint, 0.62f),
                 RgbScale(art.tint, 0.85f));
    else
        Gradient(c, 1, top + 1, BADGE_W - 2, PLAQUE_H - 2, RgbScale(art.tint, 1.3f),
                 RgbScale(art.tint, 0.78f));
    Grain(c, 1, top + 1, BADGE_W - 2, PLAQUE_H - 2, 3.0f, uint32_t(art.image * 31));
    Bevel(c, 1, top + 1, BADGE_W - 2, PLAQUE_H - 2, 2, !pressed, 0.9f);
    Mask m(BADGE_W, BADGE_H);
    art.sign(Sign{m, BADGE_W / 2.0f, top + PLAQUE_H / 2.0f});
    PaintMask(c, m, UI_BLACK, 0.55f, shift + 1, shift + 1);
    PaintMask(c, m, pressed ? UI_GOLD : UI_PARCHMENT, 1.0f, shift, shift);
    if (pressed) {
        // The gold rim of the badge that is pointed at.
        for (int x = 0; x < BADGE_W; ++x)
            c.Blend(x, top, UI_GOLD, 0.9f), c.Blend(x, top + PLAQUE_H - 1, UI_GOLD, 0.7f);
        for (int y = top; y < top + PLAQUE_H; ++y)
            c.Blend(0, y, UI_GOLD, 0.9f), c.Blend(BADGE_W - 1, y, UI_GOLD, 0.7f);
    }
    return CanvasImage(c);
}

// The highlight laid over a unit box or a roster row (image 32): a gold frame with a
// dark rim inside and out, clear in the middle so the box shows through.
ShapeWriterImage BoxHighlight()
{
    constexpr int W = 118, H = 56;
    Canvas c(W, H, UI_BLACK, 0.0f);
    Mask outer(W, H), inner(W, H), gold(W, H), hole(W, H);
    MaskRect(outer, 0, 0, W, H);
    MaskRect(inner, 4, 4, W - 8, H - 8);
    MaskSubtract(outer, inner);
    MaskRect(gold, 1, 1, W - 2, H - 2);
    MaskRect(hole, 3, 3, W - 6, H - 6);
    MaskSubtract(gold, hole);
    PaintMask(c, outer, RgbOf(40, 28, 6));
    PaintMaskGradient(c, gold, RgbOf(255, 226, 120), RgbOf(190, 130, 36), 0, H);
    return CanvasImage(c);
}

// The plain picture the interface step gives an image of a file.
ShapeWriterImage Plain(const char* file, int image, PlainState state)
{
    int w = ICON, h = ICON;
    InterfaceImageSize(file, image, &w, &h);
    return PlainInterfaceImage(w, h, state);
}

bool MakeUnitMarks(MkdataContext& ctx)
{
    std::vector<ShapeWriterImage> oldu;
    for (int i = 0; i < 16; ++i)
        oldu.push_back(i >= 1 && i <= 7 ? DeployMark(i)
                                        : Plain("olduInfo.s16", i, PlainState::NORMAL));
    oldu.push_back(CanFireMarker());

    std::vector<ShapeWriterImage> info;
    for (int i = 0; i < 80; ++i) {
        if (i <= 6)
            info.push_back(LevelBadge(i, 1));
        else if (i == 7)
            info.push_back(LeaderStar());
        else if (i <= 16)
            info.push_back(AttachmentIconImage(i - 7 == 3 ? 4 : i - 7 == 4 ? 3 : i - 7));
        else if (i >= 17 && i <= 23)
            info.push_back(LevelBadge(i - 17, 0));
        else if (i >= 24 && i <= 30)
            info.push_back(LevelBadge(i - 24, 2));
        else if (i == 32)
            info.push_back(BoxHighlight());
        else if (i == 33)
            info.push_back(RosterBox(PlainState::INACTIVE));
        else if (i == 56)
            info.push_back(RosterBox(PlainState::NORMAL));
        else if (i == 79)
            info.push_back(RosterBox(PlainState::PRESSED));
        else if (const BadgeArt* b = BadgeOfImage(i))
            info.push_back(DetailBadge(*b, i >= 57));
        else
            info.push_back(
                Plain("infoicn2.s16", i, i <= 45 ? PlainState::PRESSED : PlainState::NORMAL));
    }
    info[ROSTER_ROW_HIGHLIGHT_IMAGE] = RosterRowHighlight();
    for (auto& [name, images] :
         {std::pair{"olduInfo.s16", &oldu}, std::pair{"infoicn2.s16", &info}}) {
        std::vector<uint8_t> bytes = BuildShapeFile(*images);
        if (bytes.empty()) return MkdataFail("%s: the shape writer refused the images", name);
        ctx.AddArchiveMember(name, std::move(bytes));
    }
    return true;
}

// Before the interface step, which leaves a file that is already made alone.
MkdataStep s("unit marks", 80, MakeUnitMarks);

// ------------------------------------------------------------ the ability icons
// The 20 x 20 ability icons of the detail panels, images 53..60 of "button2.s16"
// (shapes 121..128), each in the three states of that file.

void AbilityAssault(const Sign& s) // a pick: it breaks entrenchments
{
    s.Line(-5, 6, 4, -3, 2);
    s.Poly({{-1, -6}, {4, -5.5f}, {7, -1}, {6, 1}, {3.5f, -2.5f}, {-1.5f, -4}});
}
void AbilityDemolition(const Sign& s) // a charge bursting
{
    s.Poly({{0, -7},
            {1.8f, -2.5f},
            {6.5f, -4},
            {3.2f, 0},
            {7, 3},
            {2, 2.5f},
            {1, 7},
            {-1.5f, 2.8f},
            {-6, 5},
            {-3.2f, 0.5f},
            {-7, -3},
            {-2, -2.5f}});
}
void AbilityLightInfantry(const Sign& s) // a running figure
{
    s.Ellipse(1.5f, -5.5f, 1.8f, 1.8f);
    s.Line(1, -3, -1, 2, 2);
    s.Line(-1, 2, -4.5f, 6.5f, 1.6f);
    s.Line(-1, 2, 3, 4, 1.6f);
    s.Line(3, 4, 3, 7, 1.6f);
    s.Line(0.5f, -2, 4.5f, 0, 1.4f);
    s.Line(0.5f, -2, -3.5f, -1, 1.4f);
}
void AbilityBridging(const Sign& s) // a bridge span on its piers
{
    s.Rect(-7, -3, 14, 2);
    s.Rect(-5.5f, -1, 1.8f, 5);
    s.Rect(3.7f, -1, 1.8f, 5);
    s.Line(-7, 6, -3.5f, 4.8f, 1.2f);
    s.Line(-3.5f, 4.8f, 0, 6, 1.2f);
    s.Line(0, 6, 3.5f, 4.8f, 1.2f);
    s.Line(3.5f, 4.8f, 7, 6, 1.2f);
}
void AbilityEntrench(const Sign& s) // a spade
{
    s.Line(0, -7, 0, 2, 1.8f);
    s.Rect(-2.5f, -8, 5, 1.8f);
    s.Poly({{-3.5f, 1}, {3.5f, 1}, {3, 5}, {0, 7.5f}, {-3, 5}});
}
void AbilityRiverCrossing(const Sign& s) // an arrow over the river
{
    s.Line(-7, -2, 4, -2, 1.8f);
    s.Poly({{3, -5.5f}, {7.5f, -2}, {3, 1.5f}});
    for (float y : {3.0f, 6.5f}) {
        s.Line(-7, y, -3.5f, y - 1.4f, 1.2f);
        s.Line(-3.5f, y - 1.4f, 0, y, 1.2f);
        s.Line(0, y, 3.5f, y - 1.4f, 1.2f);
        s.Line(3.5f, y - 1.4f, 7, y, 1.2f);
    }
}
void AbilityParatroop(const Sign& s) // a parachute's canopy and lines
{
    s.Ellipse(0, -3, 7, 4.5f);
    Cut(s, [](const Sign& c) { c.Rect(-8, -2.5f, 16, 6); });
    s.Line(-6.5f, -3, 0, 4, 1);
    s.Line(6.5f, -3, 0, 4, 1);
    s.Line(0, -3, 0, 4, 1);
    s.Ellipse(0, 5.5f, 1.8f, 1.8f);
}
void AbilitySupply(const Sign& s) // a supply crate
{
    s.Rect(-6, -5, 12, 10);
    Cut(s, [](const Sign& c) { c.Rect(-4.5f, -3.5f, 9, 7); });
    s.Line(-4.5f, -3.5f, 4.5f, 3.5f, 1.4f);
    s.Line(4.5f, -3.5f, -4.5f, 3.5f, 1.4f);
}

struct AbilityArt {
    int image;
    Rgb tint;
    SignFn sign;
};

constexpr Rgb TINT_ENGINEER = RgbOf(0x7A, 0x66, 0x3E);
constexpr AbilityArt kAbilities[] = {
    {53, TINT_ENGINEER, AbilityAssault},       // 121 engineer: entrenchment counts for nothing
    {54, TINT_ENGINEER, AbilityDemolition},    // 122 engineer: attacks level entrenchment
    {55, TINT_INFO, AbilityLightInfantry},     // 123 light infantry
    {56, TINT_ENGINEER, AbilityBridging},      // 124 engineer: bridging
    {57, TINT_ENGINEER, AbilityEntrench},      // 125 engineer: entrenches faster
    {58, TINT_ENGINEER, AbilityRiverCrossing}, // 126 engineer: crosses rivers
    {59, TINT_INFO, AbilityParatroop},         // 127 paratroops
    {60, TINT_INFO, AbilitySupply},            // 128 combat service support
};

ShapeWriterImage AbilityIcon(const AbilityArt& art, PlainState state)
{
    int w = ICON, h = ICON;
    InterfaceImageSize("button2.s16", art.image, &w, &h);
    Canvas c(w, h, UI_BLACK, 0.0f);
    const bool pressed = state == PlainState::PRESSED;
    const int shift = pressed ? 1 : 0;
    IconPlate(c, pressed ? RgbScale(art.tint, 0.7f) : art.tint);
    Mask m(w, h);
    art.sign(Sign{m, w / 2.0f, h / 2.0f});
    PaintMask(c, m, UI_BLACK, 0.55f, shift + 1, shift + 1);
    PaintMask(c, m, pressed ? UI_GOLD : UI_PARCHMENT, 1.0f, shift, shift);
    if (state == PlainState::INACTIVE)
        for (Rgb& px : c.colour)
            px = RgbScale(RgbGrey(px, 0.85f), 0.62f);
    return CanvasImage(c);
}

} // namespace

bool DrawUnitInfoButton(int image, ShapeWriterImage& normal, ShapeWriterImage& pressed,
                        ShapeWriterImage& inactive)
{
    for (const AbilityArt& a : kAbilities)
        if (a.image == image) {
            normal = AbilityIcon(a, PlainState::NORMAL);
            pressed = AbilityIcon(a, PlainState::PRESSED);
            inactive = AbilityIcon(a, PlainState::INACTIVE);
            return true;
        }
    int w = 25, h = 25;
    if (!InterfaceImageSize("button2.s16", image, &w, &h)) return false;
    std::function<void(Mask&)> glyph;
    switch (image) {
    case 4: // air transport: an aircraft climbing away
        glyph = [](Mask& m) {
            const Sign s{m, 12.5f, 12.5f};
            s.Poly({{8, -8},
                    {9, -5},
                    {3, -1},
                    {3, 4},
                    {6, 6.5f},
                    {5.5f, 8},
                    {1, 6},
                    {-2, 9},
                    {-4, 8},
                    {-2, 4},
                    {-7, 3},
                    {-8, 1},
                    {-2, 0},
                    {3, -6}});
            s.Line(-9, 9, -5, 5, 1.2f);
        };
        break;
    case 5: // resupply: a fuel can beside a round
        glyph = [](Mask& m) {
            const Sign s{m, 12.5f, 12.5f};
            s.Poly({{-8, -4}, {-4, -8}, {1, -8}, {1, 8}, {-8, 8}});
            Cut(s, [](const Sign& c) { c.Rect(-6, -1, 5, 1.5f); });
            s.Rect(4, -2, 4, 10);
            s.Poly({{4, -2}, {8, -2}, {6, -8}});
        };
        break;
    case 6:  // reinforce, grade 0: one chevron and a plus
    case 73: // grade 1 (shape 141): two chevrons
    case 72: // grade 2 (shape 140): three chevrons
        glyph = [image](Mask& m) {
            const Sign s{m, 12.5f, 12.5f};
            s.Rect(-1.2f, -9, 2.4f, 8);
            s.Rect(-4, -6.2f, 8, 2.4f);
            const int chevrons = image == 6 ? 1 : image == 73 ? 2 : 3;
            for (int i = 0; i < chevrons; ++i) {
                const float y = 8.5f - 3.6f * float(i);
                s.Line(-7, y, 0, y - 4, 2.1f);
                s.Line(7, y, 0, y - 4, 2.1f);
            }
        };
        break;
    case 27: // rename: a pencil over a line
        glyph = [](Mask& m) {
            const Sign s{m, 12.5f, 12.5f};
            s.Line(-5, 4, 6, -7, 3.2f);
            s.Poly({{-7.5f, 7.5f}, {-6.6f, 2.6f}, {-2.6f, 6.6f}});
            s.Rect(-8, 8.5f, 16, 1.5f);
        };
        break;
    default:
        return false;
    }
    normal = PictureButton(w, h, glyph, PlainState::NORMAL);
    pressed = PictureButton(w, h, glyph, PlainState::PRESSED);
    inactive = PictureButton(w, h, glyph, PlainState::INACTIVE);
    return true;
}
