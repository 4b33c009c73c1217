// The national flags of flags1.s16: small flags (country - 1), large flags
// (country + 19), and the strategic view's unit dots in each nation's colour
// (country - 1 + 80; + 100 for a unit that may no longer act). Each flag is a simple
// drawing of the nation's own design, made at any size from the same description.
#include <algorithm>
#include <cmath>
#include <string>

#include "Art.h"
#include "InterfaceArt.h"

namespace {

// Paints flags and unit dots by country number and collects them as shape images in file order. A
// Flag pairs a canvas with its size, and its calls take positions as fractions, turn them into a
// pixel mask and paint that mask at once. Later calls cover earlier ones, so the order of calls
// within a country's case is the stacking order. FlagImage then ripples and rims the finished
// drawing, while Dot fills a plain colour. DrawFlagsFile gets each size from InterfaceImageSize
// and replaces the caller's images only once the whole set is done.
constexpr int COUNTRIES = 20;

// Positions run from 0 to 1 across the width and down the height, y growing downward. The canvas
// is held by reference, so it must outlive the Flag, and the const methods still paint on it. w
// and h must be that canvas's size.
struct Flag {
    Canvas& c;
    int w, h;

    void Band(float x0, float y0, float x1, float y1, Rgb colour) const
    {
        Mask m(w, h);
        // The arguments are two corners, but MaskRect wants a corner and a size. On a 30 x 20
        // flag, Band(0, 0.5, 1, 1) becomes a rectangle at (0, 10), 30 wide and 10 high.
        MaskRect(m, x0 * float(w), y0 * float(h), (x1 - x0) * float(w), (y1 - y0) * float(h));
        PaintMask(c, m, colour);
    }
    void Disc(float cx, float cy, float r, Rgb colour) const // r in heights
    {
        Mask m(w, h);
        // Both radii scale by the height, so the disc stays round on a flag wider than high: at 30
        // x 20, a radius of 0.3 is 6 px each way.
        MaskEllipse(m, cx * float(w), cy * float(h), r * float(h), r * float(h));
        PaintMask(c, m, colour);
    }
    void Star(float cx, float cy, float r, Rgb colour, float turn = 0) const
    {
        Mask m(w, h);
        Pt p[10];
        // Ten corners 36 degrees apart alternate between the full radius and 0.4 of it, giving
        // five points. The first stands straight up; a positive turn, in radians, rotates the star
        // clockwise on the screen.
        for (int i = 0; i < 10; ++i) {
            const float rr = (i % 2 ? 0.4f : 1.0f) * r * float(h);
            const float a = -1.5707963f + turn + float(i) * 0.6283185f;
            p[i] = {cx * float(w) + rr * std::cos(a), cy * float(h) + rr * std::sin(a)};
        }
        MaskPolygon(m, p);
        PaintMask(c, m, colour);
    }
    void Line(float x0, float y0, float x1, float y1, float width,
              Rgb colour) const // width in heights
    {
        Mask m(w, h);
        // Never thinner than one pixel, so fine lines survive on small flags: 0.035 of a 12 px
        // height would be only 0.42 px.
        MaskLine(m, {x0 * float(w), y0 * float(h)}, {x1 * float(w), y1 * float(h)},
                 std::max(1.0f, width * float(h)));
        PaintMask(c, m, colour);
    }
    void Stripes(int n, Rgb a, Rgb b) const
    {
        // Even stripes take colour a, so an odd n starts and ends with a, while an even n ends
        // with b.
        for (int i = 0; i < n; ++i)
            Band(0, float(i) / float(n), 1, float(i + 1) / float(n), i % 2 ? b : a);
    }
    // The crosses of the United Kingdom, in the box (x0, y0)-(x1, y1).
    void Union(float x0, float y0, float x1, float y1) const
    {
        const Rgb blue = RgbOf(20, 40, 110), white = RgbOf(245, 245, 245), red = RgbOf(200, 20, 40);
        Band(x0, y0, x1, y1, blue);
        const float sh = (y1 - y0);
        // Line widths count in flag heights, so they scale with the box's own height: in a box
        // half the flag high, the white diagonals are 0.1 of the flag's height. White goes down
        // before the thinner red, which leaves it a white border.
        Line(x0, y0, x1, y1, sh * 0.2f, white);
        Line(x1, y0, x0, y1, sh * 0.2f, white);
        Line(x0, y0, x1, y1, sh * 0.07f, red);
        Line(x1, y0, x0, y1, sh * 0.07f, red);
        const float mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
        // Half the upright arm's thickness, converted from heights to widths so that both arms
        // match in pixels: at 30 x 20 with a full box, 0.17 * 20 / 30 of the width is 3.4 px, the
        // same as 0.17 of the height.
        const float hw = sh * 0.17f * float(h) / float(w);
        Band(mx - hw, y0, mx + hw, y1, white);
        Band(x0, my - sh * 0.17f, x1, my + sh * 0.17f, white);
        Band(mx - hw * 0.55f, y0, mx + hw * 0.55f, y1, red);
        Band(x0, my - sh * 0.1f, x1, my + sh * 0.1f, red);
    }
};

constexpr Rgb RED = RgbOf(206, 30, 38), WHITE = RgbOf(246, 246, 240), YELLOW = RgbOf(250, 210, 20),
              BLACK = RgbOf(20, 20, 20), SKY = RgbOf(40, 170, 220);

void DrawFlag(const Flag& f, int country)
{
    // Countries count from 1; a number without a case gets a plain grey field.
    switch (country) {
    case 1: // United States
        f.Stripes(13, RED, WHITE);
        // The blue corner ends exactly on the lower edge of the seventh stripe.
        f.Band(0, 0, 0.42f, 7.0f / 13.0f, RgbOf(40, 50, 120));
        // Odd rows shift by half a column step. Below 20 px of height a star's radius would be
        // under 0.7 px, so the stars are left out and the blue stays plain.
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 5; ++k)
                if (f.h >= 20)
                    f.Star(0.05f + 0.08f * float(k) + (r % 2) * 0.04f, 0.07f + 0.12f * float(r),
                           0.035f, WHITE);
        break;
    case 2: // Russia
        f.Band(0, 0, 1, 1.0f / 3, WHITE);
        f.Band(0, 1.0f / 3, 1, 2.0f / 3, RgbOf(0, 60, 160));
        f.Band(0, 2.0f / 3, 1, 1, RED);
        break;
    case 3: // China
        f.Band(0, 0, 1, 1, RED);
        f.Star(0.17f, 0.27f, 0.16f, YELLOW);
        f.Star(0.33f, 0.1f, 0.05f, YELLOW, 0.4f);
        f.Star(0.4f, 0.2f, 0.05f, YELLOW, 0.8f);
        f.Star(0.4f, 0.35f, 0.05f, YELLOW, 0.2f);
        f.Star(0.33f, 0.45f, 0.05f, YELLOW, 0.6f);
        break;
    case 4: // Vietnam
        f.Band(0, 0, 1, 1, RED);
        f.Star(0.5f, 0.52f, 0.32f, YELLOW);
        break;
    case 5: // North Korea
        f.Band(0, 0, 1, 1, RgbOf(20, 70, 160));
        f.Band(0, 0.17f, 1, 0.83f, WHITE);
        // Covers the middle of the white band and leaves a white stripe of 0.05 of the height on
        // either side.
        f.Band(0, 0.22f, 1, 0.78f, RED);
        f.Disc(0.34f, 0.5f, 0.2f, WHITE);
        f.Star(0.34f, 0.51f, 0.19f, RED);
        break;
    case 6: // South Korea
        f.Band(0, 0, 1, 1, WHITE);
        f.Disc(0.5f, 0.5f, 0.25f, RgbOf(20, 60, 160));
        f.Band(0.25f, 0.2f, 0.75f, 0.5f, WHITE);
        f.Disc(0.5f, 0.5f, 0.25f, WHITE);
        {
            // The two halves of the circle: red above, blue below.
            Mask top(f.w, f.h), bottom(f.w, f.h);
            MaskEllipse(top, 0.5f * float(f.w), 0.5f * float(f.h), 0.25f * float(f.h),
                        0.25f * float(f.h));
            // Copied while the circle is still whole; each copy then loses the half that the other
            // keeps.
            bottom = top;
            Mask cut(f.w, f.h);
            MaskRect(cut, 0, 0.5f * float(f.h), float(f.w), float(f.h));
            MaskSubtract(top, cut);
            MaskSubtract(bottom, [&] {
                Mask upper(f.w, f.h);
                MaskRect(upper, 0, 0, float(f.w), 0.5f * float(f.h));
                return upper;
            }());
            PaintMask(f.c, top, RgbOf(200, 20, 50));
            PaintMask(f.c, bottom, RgbOf(20, 60, 160));
        }
        for (int i = 0; i < 4; ++i) {
            const float x = i % 2 ? 0.8f : 0.2f, y = i < 2 ? 0.22f : 0.78f;
            // Diagonally opposite corners share a slope: the bars fall to the right at top left
            // and bottom right, and rise to the right at the other two.
            const float dir = (i == 0 || i == 3) ? 1.0f : -1.0f;
            for (int k = -1; k <= 1; ++k)
                f.Line(x - 0.06f, y + dir * 0.05f * float(k) - 0.04f * dir, x + 0.06f,
                       y + dir * 0.05f * float(k) + 0.04f * dir, 0.035f, BLACK);
        }
        break;
    case 7: // Thailand
        f.Band(0, 0, 1, 1, RED);
        // Nested bands need no separate stripes: what stays visible is red, white, blue, white,
        // red in heights of 1:1:2:1:1.
        f.Band(0, 1.0f / 6, 1, 5.0f / 6, WHITE);
        f.Band(0, 2.0f / 6, 1, 4.0f / 6, RgbOf(40, 40, 110));
        break;
    case 8: // Germany
        f.Band(0, 0, 1, 1.0f / 3, BLACK);
        f.Band(0, 1.0f / 3, 1, 2.0f / 3, RgbOf(220, 0, 0));
        f.Band(0, 2.0f / 3, 1, 1, RgbOf(255, 204, 0));
        break;
    case 9: // United Kingdom
        f.Union(0, 0, 1, 1);
        break;
    case 10: // France
        f.Band(0, 0, 1.0f / 3, 1, RgbOf(0, 50, 150));
        f.Band(1.0f / 3, 0, 2.0f / 3, 1, WHITE);
        f.Band(2.0f / 3, 0, 1, 1, RgbOf(230, 30, 50));
        break;
    case 11: // Japan
        f.Band(0, 0, 1, 1, WHITE);
        f.Disc(0.5f, 0.5f, 0.3f, RgbOf(190, 0, 40));
        break;
    case 12: // Singapore
        f.Band(0, 0, 1, 0.5f, RED);
        f.Band(0, 0.5f, 1, 1, WHITE);
        f.Disc(0.18f, 0.25f, 0.17f, WHITE);
        // Bites a crescent out of the white disc, so it must have the field's red. At 30 x 20 the
        // left edges lie at 2.0 and 3.6 px, leaving a crescent 1.6 px thick there.
        f.Disc(0.22f, 0.25f, 0.15f, RED);
        for (int i = 0; i < 5; ++i) {
            const float a = -1.5707963f + float(i) * 1.2566371f;
            f.Star(0.3f + 0.05f * std::cos(a), 0.25f + 0.09f * std::sin(a), 0.035f, WHITE);
        }
        break;
    case 13: // Indonesia
        f.Band(0, 0, 1, 0.5f, RED);
        f.Band(0, 0.5f, 1, 1, WHITE);
        break;
    case 14: // Australia
        f.Band(0, 0, 1, 1, RgbOf(20, 40, 110));
        f.Union(0, 0, 0.5f, 0.5f);
        f.Star(0.25f, 0.75f, 0.13f, WHITE);
        f.Star(0.75f, 0.2f, 0.07f, WHITE);
        f.Star(0.62f, 0.45f, 0.07f, WHITE);
        f.Star(0.88f, 0.4f, 0.07f, WHITE);
        f.Star(0.75f, 0.82f, 0.07f, WHITE);
        break;
    case 15: // Mongolia
        f.Band(0, 0, 1.0f / 3, 1, RgbOf(196, 30, 40));
        f.Band(1.0f / 3, 0, 2.0f / 3, 1, RgbOf(0, 80, 160));
        f.Band(2.0f / 3, 0, 1, 1, RgbOf(196, 30, 40));
        f.Disc(1.0f / 6, 0.42f, 0.08f, YELLOW);
        f.Band(0.12f, 0.55f, 0.215f, 0.85f, YELLOW);
        f.Star(1.0f / 6, 0.2f, 0.07f, YELLOW);
        break;
    case 16: // Taiwan
        f.Band(0, 0, 1, 1, RED);
        f.Band(0, 0, 0.5f, 0.5f, RgbOf(0, 30, 140));
        f.Star(0.25f, 0.25f, 0.19f, WHITE);
        // The star's inner corners lie at 0.4 * 0.19 = 0.076, inside this disc, so the blue cuts
        // the points free from the centre. The smaller white disc then leaves a blue ring 0.02 of
        // the height wide.
        f.Disc(0.25f, 0.25f, 0.1f, RgbOf(0, 30, 140));
        f.Disc(0.25f, 0.25f, 0.08f, WHITE);
        break;
    case 17: // Ukraine
        f.Band(0, 0, 1, 0.5f, RgbOf(0, 90, 190));
        f.Band(0, 0.5f, 1, 1, RgbOf(255, 214, 0));
        break;
    case 18: // Kazakhstan
        f.Band(0, 0, 1, 1, SKY);
        f.Band(0.04f, 0, 0.1f, 1, YELLOW);
        f.Disc(0.55f, 0.42f, 0.16f, YELLOW);
        for (int i = 0; i < 16; ++i) {
            const float a = float(i) * 0.3926991f;
            // Turns heights into widths so that the ring of rays is round in pixels. The rays
            // start at 0.19, clear of the disc's 0.16.
            const float k = float(f.h) / float(f.w);
            f.Line(0.55f + std::cos(a) * 0.19f * k, 0.42f + std::sin(a) * 0.19f,
                   0.55f + std::cos(a) * 0.26f * k, 0.42f + std::sin(a) * 0.26f, 0.03f, YELLOW);
        }
        f.Line(0.38f, 0.72f, 0.72f, 0.72f, 0.06f, YELLOW);
        break;
    case 19: // Malaysia
        f.Stripes(14, RED, WHITE);
        // Ends on the lower edge of the eighth of the fourteen stripes. The second disc below must
        // repeat this blue, since it cuts the crescent.
        f.Band(0, 0, 0.5f, 8.0f / 14.0f, RgbOf(0, 0, 100));
        f.Disc(0.17f, 0.29f, 0.18f, YELLOW);
        f.Disc(0.2f, 0.29f, 0.15f, RgbOf(0, 0, 100));
        f.Star(0.33f, 0.29f, 0.12f, YELLOW);
        break;
    case 20: { // United Nations
        f.Band(0, 0, 1, 1, RgbOf(80, 150, 220));
        // The whole emblem gathers in one mask and is painted once. Line and ring widths are held
        // to at least a pixel, since 0.03 of a small flag's height would be less.
        Mask m(f.w, f.h);
        const float cx = 0.5f * float(f.w), cy = 0.48f * float(f.h), r = 0.3f * float(f.h);
        MaskRing(m, cx, cy, r, r - std::max(1.0f, 0.04f * float(f.h)));
        MaskRing(m, cx, cy, r * 0.55f, r * 0.55f - std::max(1.0f, 0.03f * float(f.h)));
        MaskLine(m, {cx - r, cy}, {cx + r, cy}, std::max(1.0f, 0.03f * float(f.h)));
        MaskLine(m, {cx, cy - r}, {cx, cy + r}, std::max(1.0f, 0.03f * float(f.h)));
        // The olive branches: two arcs of leaves under the globe.
        for (int side = -1; side <= 1; side += 2)
            for (int i = 0; i < 7; ++i) {
                // Angles start straight down and climb on each side from 0.35 to 2.33 radians,
                // leaving a gap at the foot and ending above the globe's middle.
                const float a = 1.5707963f + float(side) * (0.35f + 0.33f * float(i));
                MaskEllipse(m, cx + std::cos(a) * r * 1.28f, cy + std::sin(a) * r * 1.28f,
                            std::max(0.8f, 0.05f * float(f.h)), std::max(0.8f, 0.05f * float(f.h)));
            }
        PaintMask(f.c, m, WHITE);
        break;
    }
    default:
        f.Band(0, 0, 1, 1, RgbOf(150, 150, 140));
        break;
    }
}

ShapeWriterImage FlagImage(int country, int w, int h)
{
    Canvas c(w, h, UI_BLACK);
    DrawFlag({c, w, h}, country);
    // A light from the top left over the cloth, and a dark edge.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Depends on x alone, so the folds run vertically: brightness swings between 0.94 and
            // 1.06 over 1.2 waves across the width, whatever the size.
            const float wave = 1.0f + 0.06f * std::sin(float(x) / float(w) * 6.2831853f * 1.2f);
            c.At(x, y) = RgbScale(c.At(x, y), wave);
        }
    // Comes after the ripple, so the edge is not shaded by it.
    Rim(c, UI_BLACK, 0.35f, UI_BLACK, 0.6f);
    return CanvasImage(c);
}

// The dot of a unit on the strategic view: the colour the nation's units wear on the
// map, so every nation has a dot of its own (two flags may share their strongest
// colour; the unit colours are chosen apart). A unit that may no longer act keeps a
// dimmed, greyer trace of its colour, so its side still shows.
ShapeWriterImage Dot(int country, int w, int h, bool spent)
{
    const Rgb nation = Rgb565ToRgb(ArtNationColour(country));
    Canvas c(w, h, spent ? RgbScale(RgbGrey(nation, 0.45f), 0.6f) : nation);
    // Darkens the bottom row, then the right column; the corner pixel they share is darkened
    // twice.
    for (int x = 0; x < w; ++x)
        c.Blend(x, h - 1, UI_BLACK, 0.5f);
    for (int y = 0; y < h; ++y)
        c.Blend(w - 1, y, UI_BLACK, 0.5f);
    return CanvasImage(c);
}

} // namespace

bool DrawFlagsFile(const char* file, std::vector<ShapeWriterImage>& images)
{
    // The name must match exactly, and file must not be null. A false return, here or for an image
    // without a size, leaves the caller's images untouched.
    if (std::string(file) != "flags1.s16") return false;
    std::vector<ShapeWriterImage> out;
    for (int i = 0; i < 120; ++i) {
        int w, h;
        if (!InterfaceImageSize(file, i, &w, &h)) return false;
        // Each run of twenty images goes through the countries in the same order: 0, 20, 80 and
        // 100 are country 1, and 45 is country 6.
        const int country = i % COUNTRIES + 1;
        // Small and large flags differ only in the size looked up for their index.
        if (i < 40)
            out.push_back(FlagImage(country, w, h));
        else if (i < 80)
            out.push_back(PlainInterfaceImage(w, h)); // no screen draws these
        else
            out.push_back(Dot(country, w, h, i >= 100));
    }
    images = std::move(out);
    return true;
}
