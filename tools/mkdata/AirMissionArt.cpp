// The air mission screen's faces in "airslct.s16": the four mission buttons (and the
// spare one between them) as olive-steel plates with the mission's roundel, lit gold
// when chosen, and the Fly button's take-off glyph. The panel, the info box and the
// supremacy bar are the air panels' own pictures of "airset.s16" (ForcesArt.cpp).
#include "InterfaceArt.h"

namespace {

using State = PlainState;

constexpr Rgb SKY_TOP = RgbOf(0x6A, 0x8E, 0xA8);
constexpr Rgb SKY_BOTTOM = RgbOf(0x26, 0x38, 0x48);

// The mission glyph of each base image 3..7 (shapes 266..270).
constexpr int kGlyphOfBase[5] = {0, 1, 2, 3, 4};
constexpr int FIRST_MISSION_BASE = 3, LAST_MISSION_BASE = 7, FLY_BASE = 8;

void Greyed(Canvas& c)
{
    for (Rgb& p : c.colour)
        p = RgbScale(RgbGrey(p, 0.85f), 0.6f);
}

// A plate with the roundel in its middle. Chosen (the pressed picture), the plate
// sinks, its face moves 1 px down-right and the roundel's ring and glyph turn gold.
ShapeWriterImage MissionFace(int w, int h, int kind, State state)
{
    const bool down = state == State::PRESSED;
    Canvas c(w, h, UI_PANEL_DARK);
    Gradient(c, 0, 0, w, h, down ? RgbScale(UI_PANEL_DARK, 0.8f) : UI_PANEL_LIGHT,
             down ? RgbScale(UI_PANEL_DARK, 0.55f) : UI_PANEL_DARK);
    Grain(c, 0, 0, w, h, 2.0f, 266u + uint32_t(kind));
    Bevel(c, 0, 0, w, h, 2, !down);
    const int shift = down ? 1 : 0;
    const float cx = w / 2.0f + float(shift), cy = h / 2.0f + float(shift);
    const float r = float(h) / 2.0f - 2.5f;

    Mask disc(w, h);
    MaskEllipse(disc, cx, cy, r, r);
    PaintMask(c, disc, UI_BLACK, 0.45f, 1, 1);
    PaintMaskGradient(c, disc, SKY_TOP, SKY_BOTTOM, int(cy - r), int(cy + r));
    PaintMaskRelief(c, disc, 0.8f);
    Mask ring(w, h);
    MaskRing(ring, cx, cy, r, r - 1.8f);
    PaintMask(c, ring, down ? UI_GOLD : RgbScale(UI_GOLD, 0.7f));

    // The glyphs are drawn for a 40 x 40 box: drawn there and laid in the disc.
    Mask box(40, 40);
    AirMissionGlyph(box, kind);
    Mask glyph(w, h);
    const float scale = (2.0f * r - 4.0f) / 40.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float gx = (float(x) + 0.5f - cx) / scale + 20.0f;
            const float gy = (float(y) + 0.5f - cy) / scale + 20.0f;
            glyph.cover[size_t(y) * size_t(w) + size_t(x)] = box.At(int(gx), int(gy));
        }
    PaintMask(c, glyph, UI_BLACK, 0.5f, 1, 1);
    PaintMask(c, glyph, down ? RgbOf(0xF4, 0xD8, 0x78) : UI_PARCHMENT);
    // Small gold rivets in the plate's corners.
    for (int k = 0; k < 4; ++k) {
        const int x = (k & 1) ? w - 6 : 4, y = (k & 2) ? h - 6 : 4;
        FillRect(c, x + shift, y + shift, 2, 2, UI_GOLD, 0.6f);
    }
    Rim(c, UI_BLACK, 0.3f, UI_BLACK, 0.7f);
    if (state == State::INACTIVE) Greyed(c);
    return CanvasImage(c);
}

// Fly: an aircraft climbing away to the top right over a runway line.
void GlyphTakeOff(Mask& m)
{
    const Pt body[4] = {{5.5f, 17.5f}, {18.5f, 6.5f}, {20.0f, 8.0f}, {7.0f, 19.0f}};
    MaskPolygon(m, body);
    const Pt wing[4] = {{9.0f, 8.5f}, {12.5f, 9.0f}, {15.5f, 17.0f}, {12.0f, 15.0f}};
    MaskPolygon(m, wing);
    const Pt tail[3] = {{5.0f, 13.5f}, {8.0f, 14.5f}, {8.5f, 18.0f}};
    MaskPolygon(m, tail);
    MaskRect(m, 3.0f, 20.5f, 19.0f, 1.6f);
}

} // namespace

bool DrawAirMissionFace(int base, int w, int h, PlainState state, ShapeWriterImage& out)
{
    if (base >= FIRST_MISSION_BASE && base <= LAST_MISSION_BASE) {
        out = MissionFace(w, h, kGlyphOfBase[base - FIRST_MISSION_BASE], state);
        return true;
    }
    if (base == FLY_BASE) {
        out = PictureButton(w, h, GlyphTakeOff, state);
        return true;
    }
    return false;
}
