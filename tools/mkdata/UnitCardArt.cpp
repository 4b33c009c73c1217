// The unit card's and the dossier's marks ("inspunit.s16"): image 0 the mark
// before each line of a unit's battle record, a small gold star; images 1..8 the eight
// kill categories as plaques with a side or top view of what was destroyed (air
// defence, antitank gun, artillery, infantry, recon car, tank, fighter, tactical
// bomber) over a dark plate, where the dossier prints its figures; images 9..16 the
// same plaques greyed and dimmed, for a category without kills.
#include <string>

#include "InterfaceArt.h"

namespace {

constexpr Rgb PLAQUE_TOP = RgbOf(0x4A, 0x54, 0x40);
constexpr Rgb PLAQUE_BOTTOM = RgbOf(0x1E, 0x24, 0x1A);
// The row where the plate under the picture begins.
constexpr int PLATE_TOP = 17;

// The pictures fill the plaque's upper part (rows 1..15), side views facing right and
// aircraft seen from above flying right.

// A wheeled launcher with two missiles raised towards the sky.
void GlyphAirDefence(Mask& m)
{
    const Pt body[5] = {{3.0f, 9.0f}, {21.0f, 9.0f}, {25.0f, 11.0f}, {25.0f, 13.0f}, {3.0f, 13.0f}};
    MaskPolygon(m, body);
    Mask hubs(m.width, m.height);
    for (float x : {7.0f, 13.0f, 20.0f}) {
        MaskEllipse(m, x, 13.5f, 2.1f, 2.1f);
        MaskEllipse(hubs, x, 13.5f, 0.8f, 0.8f);
    }
    MaskSubtract(m, hubs);
    MaskRect(m, 8.0f, 7.0f, 5.0f, 2.5f); // the rail's pivot
    MaskLine(m, {8.5f, 8.0f}, {19.0f, 2.5f}, 1.9f);
    MaskLine(m, {11.5f, 9.0f}, {22.5f, 3.5f}, 1.9f);
    const Pt tip1[3] = {{18.5f, 1.8f}, {22.5f, 0.8f}, {19.8f, 3.6f}};
    const Pt tip2[3] = {{22.0f, 2.8f}, {26.0f, 1.8f}, {23.3f, 4.6f}};
    MaskPolygon(m, tip1);
    MaskPolygon(m, tip2);
}

// A towed gun with a long, low barrel behind its shield.
void GlyphAntitank(Mask& m)
{
    const Pt shield[4] = {{8.5f, 3.5f}, {12.5f, 4.5f}, {13.0f, 11.0f}, {8.0f, 11.0f}};
    MaskPolygon(m, shield);
    MaskLine(m, {11.0f, 7.5f}, {25.5f, 6.5f}, 1.6f);
    MaskRect(m, 24.0f, 5.2f, 2.8f, 2.6f); // the muzzle brake
    MaskLine(m, {9.0f, 11.0f}, {1.5f, 14.5f}, 2.0f);
    MaskRing(m, 11.0f, 12.0f, 3.4f, 1.6f);
}

// A field howitzer: a heavy barrel raised high over a big wheel and its trail.
void GlyphArtillery(Mask& m)
{
    MaskLine(m, {9.0f, 10.0f}, {21.5f, 2.0f}, 2.6f);
    MaskRect(m, 20.5f, 0.8f, 2.6f, 2.6f);
    const Pt cradle[4] = {{6.0f, 8.0f}, {12.5f, 6.5f}, {13.5f, 10.5f}, {7.0f, 11.0f}};
    MaskPolygon(m, cradle);
    MaskLine(m, {8.0f, 11.5f}, {1.5f, 15.0f}, 2.0f);
    MaskRing(m, 11.5f, 11.5f, 3.8f, 2.1f);
    MaskEllipse(m, 11.5f, 11.5f, 0.9f, 0.9f);
}

// One rifle, muzzle up, from the butt at `butt` to the muzzle at `muzzle`: a broad
// stock, the action, a thin barrel and its bayonet.
void Rifle(Mask& m, Pt butt, Pt muzzle)
{
    const float dx = muzzle.x - butt.x, dy = muzzle.y - butt.y;
    const auto at = [&](float t) { return Pt{butt.x + dx * t, butt.y + dy * t}; };
    MaskLine(m, butt, at(0.32f), 3.0f);     // the stock
    MaskLine(m, at(0.3f), at(0.5f), 2.0f);  // the action and magazine
    MaskLine(m, at(0.5f), at(0.86f), 1.2f); // the barrel
    MaskLine(m, at(0.86f), muzzle, 0.8f);   // the bayonet
}

// The crossed rifles of the infantry.
void GlyphInfantry(Mask& m)
{
    Rifle(m, {6.5f, 15.5f}, {22.5f, 0.5f});
    Rifle(m, {21.5f, 15.5f}, {5.5f, 0.5f});
}

// An armoured car on three big wheels, a small turret and its aerial.
void GlyphRecon(Mask& m)
{
    const Pt body[6] = {{2.5f, 7.0f},   {19.0f, 6.0f}, {25.5f, 8.5f},
                        {25.5f, 11.5f}, {2.5f, 11.5f}, {2.0f, 9.0f}};
    MaskPolygon(m, body);
    const Pt turret[4] = {{8.0f, 3.0f}, {15.0f, 3.0f}, {16.5f, 6.5f}, {7.0f, 6.5f}};
    MaskPolygon(m, turret);
    MaskLine(m, {15.0f, 4.5f}, {22.0f, 4.5f}, 1.3f);
    MaskLine(m, {9.0f, 3.0f}, {6.0f, 0.0f}, 0.7f);
    Mask hubs(m.width, m.height);
    for (float x : {6.5f, 13.0f, 21.0f}) {
        MaskEllipse(m, x, 12.5f, 2.6f, 2.6f);
        MaskEllipse(hubs, x, 12.5f, 1.0f, 1.0f);
    }
    MaskSubtract(m, hubs);
}

// A tank: the turret and its long gun, the hull, the track with its road wheels.
void GlyphTank(Mask& m)
{
    const Pt turret[5] = {{9.0f, 1.5f}, {16.5f, 1.5f}, {19.0f, 3.5f}, {18.5f, 5.5f}, {8.0f, 5.5f}};
    MaskPolygon(m, turret);
    MaskLine(m, {18.0f, 3.3f}, {27.5f, 3.3f}, 1.5f);
    const Pt hull[6] = {{3.0f, 7.5f},  {7.5f, 5.5f},  {22.0f, 5.5f},
                        {26.0f, 8.0f}, {24.0f, 9.8f}, {3.0f, 9.8f}};
    MaskPolygon(m, hull);
    MaskRect(m, 5.0f, 10.0f, 18.0f, 5.0f);
    MaskEllipse(m, 5.0f, 12.5f, 2.5f, 2.5f);
    MaskEllipse(m, 23.0f, 12.5f, 2.5f, 2.5f);
    Mask wheels(m.width, m.height);
    for (int k = 0; k < 5; ++k)
        MaskRing(wheels, 5.5f + 4.2f * float(k), 12.5f, 1.7f, 0.7f);
    MaskSubtract(m, wheels);
}

// A fighter seen from above: swept wings and tail planes, the nose to the right.
void GlyphFighter(Mask& m)
{
    const Pt body[6] = {{1.5f, 6.8f},  {21.0f, 6.6f}, {27.5f, 8.0f},
                        {21.0f, 9.4f}, {1.5f, 9.2f},  {1.0f, 8.0f}};
    MaskPolygon(m, body);
    MaskEllipse(m, 21.0f, 8.0f, 2.6f, 1.0f); // the canopy's bulge
    const Pt wings[6] = {{14.5f, 8.0f}, {7.5f, 0.5f},   {11.5f, 0.5f},
                         {22.0f, 8.0f}, {11.5f, 15.5f}, {7.5f, 15.5f}};
    MaskPolygon(m, wings);
    const Pt tail[6] = {{6.0f, 8.0f}, {1.5f, 3.5f},  {3.2f, 3.5f},
                        {8.5f, 8.0f}, {3.2f, 12.5f}, {1.5f, 12.5f}};
    MaskPolygon(m, tail);
}

// A twin-engined bomber seen from above: straight wings, the nose to the right.
void GlyphBomber(Mask& m)
{
    MaskEllipse(m, 14.0f, 8.0f, 12.0f, 1.9f);
    MaskRect(m, 12.5f, 0.5f, 4.0f, 15.0f);
    MaskEllipse(m, 16.5f, 4.2f, 3.6f, 1.5f);
    MaskEllipse(m, 16.5f, 11.8f, 3.6f, 1.5f);
    MaskRect(m, 2.5f, 4.0f, 2.5f, 8.0f);
}

using Glyph = void (*)(Mask&);
constexpr Glyph kCategoryGlyphs[8] = {GlyphAirDefence, GlyphAntitank, GlyphArtillery, GlyphInfantry,
                                      GlyphRecon,      GlyphTank,     GlyphFighter,   GlyphBomber};

// A plaque with rounded corners: dark steel with a gold rim and the picture in
// parchment with its shadow. Without kills the whole is greyed and dimmed, so the
// categories that have some stand out.
ShapeWriterImage CategoryIcon(int w, int h, Glyph glyph, bool withKills)
{
    Canvas c(w, h, UI_BLACK, 0.0f);
    const float fw = float(w), fh = float(h), r = 3.0f;
    Mask plaque(w, h);
    MaskRect(plaque, r, 0.0f, fw - 2 * r, fh);
    MaskRect(plaque, 0.0f, r, fw, fh - 2 * r);
    for (const Pt& p : {Pt{r, r}, Pt{fw - r, r}, Pt{r, fh - r}, Pt{fw - r, fh - r}})
        MaskEllipse(plaque, p.x, p.y, r, r);
    PaintMaskGradient(c, plaque, PLAQUE_TOP, PLAQUE_BOTTOM, 0, h);
    Mask inner(w, h);
    MaskRect(inner, 1.5f, 1.5f, fw - 3.0f, fh - 3.0f);
    Mask rim = plaque;
    MaskSubtract(rim, inner);
    PaintMask(c, rim, UI_GOLD, 0.85f);
    PaintMaskRelief(c, plaque, 0.8f);
    // A dark name plate under the picture: a figure printed over the plaque's lower part
    // stays readable there.
    Mask plate(w, h);
    MaskRect(plate, 2.0f, float(PLATE_TOP), fw - 4.0f, fh - 2.0f - float(PLATE_TOP));
    PaintMask(c, plate, UI_BLACK, 0.55f);
    FillRect(c, 2, PLATE_TOP, w - 4, 1, UI_GOLD, 0.45f);
    Mask picture(w, h);
    glyph(picture);
    PaintMask(c, picture, UI_BLACK, 0.5f, 1, 1);
    PaintMask(c, picture, UI_PARCHMENT);
    PaintMaskRelief(c, picture, 0.35f);
    if (!withKills) {
        for (Rgb& p : c.colour)
            p = RgbScale(RgbGrey(p, 0.85f), 0.5f);
    }
    return CanvasImage(c);
}

// The battle-record mark: a gold star with its shadow on a clear ground.
ShapeWriterImage HistoryMark(int w, int h)
{
    Canvas c(w, h, UI_BLACK, 0.0f);
    Mask star(w, h);
    StarMask(star, w / 2.0f - 0.5f, h / 2.0f, w / 2.0f - 0.5f, w / 5.0f);
    PaintMask(c, star, UI_BLACK, 0.6f, 1, 1);
    PaintMaskGradient(c, star, RgbScale(UI_GOLD, 1.25f), RgbScale(UI_GOLD, 0.7f), 0, h);
    PaintMaskRelief(c, star, 0.6f);
    return CanvasImage(c);
}

} // namespace

bool DrawInspectScreenFile(const char* file, std::vector<ShapeWriterImage>& images)
{
    if (std::string(file) != "inspunit.s16") return false;
    std::vector<ShapeWriterImage> out;
    int w = 12, h = 12;
    if (!InterfaceImageSize(file, 0, &w, &h)) return false;
    out.push_back(HistoryMark(w, h));
    for (int dim = 0; dim < 2; ++dim)
        for (int c = 0; c < 8; ++c) {
            const int image = 1 + 8 * dim + c;
            if (!InterfaceImageSize(file, image, &w, &h)) return false;
            out.push_back(CategoryIcon(w, h, kCategoryGlyphs[c], dim == 0));
        }
    images = std::move(out);
    return true;
}
