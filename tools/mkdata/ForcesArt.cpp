// The forces roster's and the air supremacy screen's pictures: the translucent air
// panel (also the unit information screen's), the supremacy bar, the slider's scale,
// the info box, the mission icons dark and lit, the roster's strength buttons and the
// faces of its dossier and show-on-map buttons.
#include <cmath>
#include <string>

#include "InterfaceArt.h"

namespace {

using State = PlainState;

constexpr Rgb SKY_DARK = RgbOf(0x22, 0x30, 0x3C);
constexpr Rgb SKY_LIGHT = RgbOf(0x5A, 0x7A, 0x90);
constexpr Rgb BAR_FULL_TOP = RgbOf(0xF0, 0xD0, 0x70);
constexpr Rgb BAR_FULL_BOTTOM = RgbOf(0xB0, 0x80, 0x28);

// ------------------------------------------------------------------------ airset

// The unit, inspect, dossier and air screens lay this panel at 60 % over the map, so
// four tenths of whatever terrain lies under it always show through. A deep, even steel
// keeps that share dark, and the screens' light text reads as well over sand as over
// forest or sea. A gold frame with corner brackets holds it together.
constexpr Rgb AIR_PANEL_TOP = RgbOf(0x26, 0x2C, 0x22);
constexpr Rgb AIR_PANEL_BOTTOM = RgbOf(0x10, 0x13, 0x0E);

void CornerBrackets(Canvas& c, int inset, int length, int thickness, Rgb colour, float a)
{
    const int w = c.width, h = c.height, i = inset, l = length, t = thickness;
    for (int sx = 0; sx < 2; ++sx)
        for (int sy = 0; sy < 2; ++sy) {
            const int x = sx ? w - i - l : i, y = sy ? h - i - t : i;
            const int vx = sx ? w - i - t : i, vy = sy ? h - i - l : i;
            FillRect(c, x, y, l, t, colour, a);
            FillRect(c, vx, vy, t, l, colour, a);
        }
}

ShapeWriterImage AirPanel(int w, int h)
{
    Canvas c(w, h, AIR_PANEL_BOTTOM);
    Gradient(c, 0, 0, w, h, AIR_PANEL_TOP, AIR_PANEL_BOTTOM);
    Grain(c, 0, 0, w, h, 1.5f, 4711);
    Bevel(c, 0, 0, w, h, 2, true, 0.8f);
    GoldHairline(c, 5, 0.8f);
    Bevel(c, 8, 8, w - 16, h - 16, 1, false, 0.7f);
    CornerBrackets(c, 10, 18, 2, UI_GOLD, 0.75f);
    CornerBrackets(c, 12, 14, 1, UI_BLACK, 0.5f);
    Rim(c, UI_BLACK, 0.4f, UI_BLACK, 0.7f);
    return CanvasImage(c);
}

// The bar: image 1 the empty well, image 2 the lit fill.
ShapeWriterImage BarFill(int w, int h, bool full)
{
    Canvas c(w, h, UI_BLACK);
    if (full) {
        Gradient(c, 0, 0, w, h, BAR_FULL_TOP, BAR_FULL_BOTTOM);
        FillRect(c, 0, 1, w, 1, RgbOf(255, 244, 200), 0.5f);
    } else {
        Gradient(c, 0, 0, w, h, RgbOf(0x18, 0x1C, 0x14), RgbOf(0x30, 0x36, 0x28));
        FillRect(c, 0, 0, w, 1, UI_BLACK, 0.6f);
    }
    // Every tenth of the bar a notch, so that a share reads at a glance.
    for (int k = 1; k < 10; ++k)
        FillRect(c, k * w / 10, h - 3, 1, 3, UI_BLACK, 0.35f);
    return CanvasImage(c);
}

// The slider's scale: a sunken channel with a tick at each 5 % place of the knob's
// centre (13 pixels below the place of its top, 12 pixels apart from 100 % at the top),
// long ticks every 25 %.
ShapeWriterImage SliderScale(int w, int h)
{
    Canvas c(w, h, UI_PANEL_DARK);
    Gradient(c, 0, 0, w, h, RgbScale(UI_PANEL_DARK, 0.8f), RgbScale(UI_PANEL_DARK, 0.55f));
    Bevel(c, 0, 0, w, h, 1, false);
    const int mid = w / 2;
    FillRect(c, mid - 2, 6, 4, h - 12, UI_BLACK, 0.85f);
    FillRect(c, mid - 1, 6, 1, h - 12, RgbOf(0x80, 0x88, 0x70), 0.6f);
    for (int r = 0; r <= 20; ++r) {
        const int y = (20 - r) * 12 + 13;
        if (y >= h - 1) continue;
        const bool major = r % 5 == 0;
        const int len = major ? 7 : 4;
        const Rgb tick = major ? UI_GOLD : UI_PARCHMENT;
        FillRect(c, 1, y, len, 1, tick, major ? 0.95f : 0.6f);
        FillRect(c, w - 1 - len, y, len, 1, tick, major ? 0.95f : 0.6f);
    }
    return CanvasImage(c);
}

// The info box behind the supremacy bar and the prestige lines.
ShapeWriterImage InfoBox(int w, int h)
{
    Canvas c(w, h, UI_PANEL_DARK);
    Gradient(c, 0, 0, w, h, RgbScale(UI_PANEL_DARK, 0.9f), RgbScale(UI_PANEL_DARK, 0.6f));
    Grain(c, 0, 0, w, h, 2.0f, 815);
    Bevel(c, 0, 0, w, h, 2, false);
    // A gold rule between the bar's side and the figures' side.
    FillRect(c, 67, 6, 1, h - 12, UI_GOLD, 0.6f);
    Rim(c, UI_BLACK, 0.6f, RgbOf(0x90, 0x98, 0x80), 0.4f);
    return CanvasImage(c);
}

void Aircraft(Mask& m, float cx, float cy, float span, float length)
{
    const Pt body[4] = {{cx - 1.6f, cy - length / 2},
                        {cx + 1.6f, cy - length / 2},
                        {cx + 1.6f, cy + length / 2},
                        {cx - 1.6f, cy + length / 2}};
    MaskPolygon(m, body);
    const Pt wing[4] = {
        {cx - span / 2, cy + 1.5f}, {cx, cy - 4.0f}, {cx + span / 2, cy + 1.5f}, {cx, cy + 0.5f}};
    MaskPolygon(m, wing);
    const Pt tail[4] = {{cx - span / 5, cy + length / 2},
                        {cx, cy + length / 2 - 4.0f},
                        {cx + span / 5, cy + length / 2},
                        {cx, cy + length / 2 - 1.0f}};
    MaskPolygon(m, tail);
}

// The mission glyphs, by image 5..11 (dark) and 12..18 (lit).
void MissionGlyph(Mask& m, int kind)
{
    switch (kind) {
    case 0: { // strike at air defences: a launcher's dish under a diving jet
        MaskRing(m, 14.0f, 27.0f, 8.0f, 6.0f);
        MaskRect(m, 6.0f, 27.0f, 16.0f, 8.0f);
        MaskLine(m, {14.0f, 27.0f}, {19.0f, 21.0f}, 1.6f);
        Aircraft(m, 27.0f, 13.0f, 16.0f, 14.0f);
        MaskLine(m, {24.0f, 20.0f}, {18.0f, 26.0f}, 1.2f);
        break;
    }
    case 1: { // ground attack: a jet over a falling bomb
        Aircraft(m, 20.0f, 11.0f, 22.0f, 14.0f);
        MaskEllipse(m, 20.0f, 27.0f, 3.2f, 5.5f);
        MaskLine(m, {17.0f, 33.0f}, {23.0f, 33.0f}, 1.4f);
        break;
    }
    case 2: { // reconnaissance: a lens over the ground
        MaskRing(m, 18.0f, 18.0f, 10.0f, 7.0f);
        MaskLine(m, {25.0f, 25.0f}, {33.0f, 33.0f}, 3.2f);
        MaskEllipse(m, 15.0f, 15.0f, 2.2f, 2.2f);
        break;
    }
    case 3: { // any other mission: one aircraft
        Aircraft(m, 20.0f, 20.0f, 26.0f, 22.0f);
        break;
    }
    case 4: { // combat patrol: a fighter on its circuit
        MaskRing(m, 20.0f, 20.0f, 15.0f, 13.4f);
        Aircraft(m, 20.0f, 20.0f, 18.0f, 16.0f);
        break;
    }
    case 5: { // air transport: a broad-winged carrier
        Aircraft(m, 20.0f, 20.0f, 32.0f, 24.0f);
        MaskRect(m, 16.5f, 12.0f, 7.0f, 14.0f);
        break;
    }
    default: { // airborne drop: a parachute
        Mask canopy(m.width, m.height);
        MaskEllipse(m, 20.0f, 15.0f, 13.0f, 9.0f);
        MaskRect(canopy, 4.0f, 15.0f, 32.0f, 12.0f);
        MaskSubtract(m, canopy);
        MaskLine(m, {8.0f, 15.5f}, {20.0f, 30.0f}, 1.1f);
        MaskLine(m, {32.0f, 15.5f}, {20.0f, 30.0f}, 1.1f);
        MaskLine(m, {20.0f, 15.5f}, {20.0f, 30.0f}, 1.1f);
        MaskEllipse(m, 20.0f, 32.0f, 2.4f, 2.4f);
        MaskRect(m, 18.5f, 33.5f, 3.0f, 4.0f);
        break;
    }
    }
}

// A mission icon: a sky-blue roundel with the glyph, lit in parchment and gold; dark,
// the whole is greyed and dim (the mission cannot be flown).
ShapeWriterImage MissionIcon(int w, int h, int kind, bool lit)
{
    Canvas c(w, h, UI_BLACK, 0.0f);
    Mask disc(w, h);
    MaskEllipse(disc, w / 2.0f, h / 2.0f, w / 2.0f - 0.5f, h / 2.0f - 0.5f);
    PaintMaskGradient(c, disc, SKY_LIGHT, SKY_DARK, 0, h);
    PaintMaskRelief(c, disc, 1.0f);
    Mask ring(w, h);
    MaskRing(ring, w / 2.0f, h / 2.0f, w / 2.0f - 0.5f, w / 2.0f - 2.5f);
    PaintMask(c, ring, UI_GOLD, lit ? 1.0f : 0.5f);
    Mask glyph(w, h);
    MissionGlyph(glyph, kind);
    PaintMask(c, glyph, UI_BLACK, 0.45f, 1, 1);
    PaintMask(c, glyph, lit ? UI_PARCHMENT : RgbOf(0xA0, 0xA0, 0x98));
    if (!lit) {
        for (Rgb& p : c.colour)
            p = RgbScale(RgbGrey(p, 0.8f), 0.6f);
    }
    return CanvasImage(c);
}

bool Airset(std::vector<ShapeWriterImage>& images)
{
    constexpr int PANEL_W = 340, PANEL_H = 490;
    constexpr int INFO_W = 290, INFO_H = 44;
    constexpr int ICON = 40;
    std::vector<ShapeWriterImage> out;
    out.push_back(AirPanel(PANEL_W, PANEL_H));
    out.push_back(BarFill(65, 10, false));
    out.push_back(BarFill(65, 10, true));
    out.push_back(SliderScale(20, 279));
    out.push_back(InfoBox(INFO_W, INFO_H));
    for (int lit = 0; lit < 2; ++lit)
        for (int kind = 0; kind < 7; ++kind)
            out.push_back(MissionIcon(ICON, ICON, kind, lit != 0));
    images = std::move(out);
    return true;
}

// ------------------------------------------------------------------------ airslct

void GlyphStrengthUp(Mask& m) // one strength point more: a plus over a rising bar
{
    MaskRect(m, 10.5f, 4.0f, 4.0f, 12.0f);
    MaskRect(m, 6.5f, 8.0f, 12.0f, 4.0f);
    const Pt bar[4] = {{5.0f, 21.0f}, {20.0f, 17.0f}, {20.0f, 20.5f}, {5.0f, 22.5f}};
    MaskPolygon(m, bar);
}

void GlyphStrengthDown(Mask& m) // one point less: a minus over a falling bar
{
    MaskRect(m, 6.5f, 8.0f, 12.0f, 4.0f);
    const Pt bar[4] = {{5.0f, 17.0f}, {20.0f, 21.0f}, {20.0f, 22.5f}, {5.0f, 20.5f}};
    MaskPolygon(m, bar);
}

// The air mission screen draws its mission and Fly faces (AirMissionArt.cpp); the
// roster draws its two strength buttons (normal 17, 18; pressed 25, 26; greyed 9, 10).
// The rest keep plain faces.
bool Airslct(std::vector<ShapeWriterImage>& images)
{
    constexpr int COUNT = 27;
    std::vector<ShapeWriterImage> out;
    for (int i = 0; i < COUNT; ++i) {
        int w = 0, h = 0;
        if (!InterfaceImageSize("airslct.s16", i, &w, &h)) return false;
        const State state = i <= 10 ? State::INACTIVE : i >= 19 ? State::PRESSED : State::NORMAL;
        const int base = i <= 10 ? i : i >= 19 ? i - 16 : i - 8;
        ShapeWriterImage face;
        if (DrawAirMissionFace(base, w, h, state, face))
            out.push_back(std::move(face));
        else if (base == 9 || base == 10)
            out.push_back(
                PictureButton(w, h, base == 10 ? GlyphStrengthUp : GlyphStrengthDown, state));
        else
            out.push_back(PlainInterfaceImage(w, h, state));
    }
    images = std::move(out);
    return true;
}

// ------------------------------------------------------------------------ button2

void GlyphDossier(Mask& m) // the dossier: a folder with a star on it
{
    const Pt folder[6] = {{4.0f, 7.0f},  {10.0f, 7.0f},  {12.0f, 9.0f},
                          {21.0f, 9.0f}, {21.0f, 20.0f}, {4.0f, 20.0f}};
    MaskPolygon(m, folder);
    Mask star(m.width, m.height);
    StarMask(star, 12.5f, 14.8f, 4.6f, 1.9f);
    MaskSubtract(m, star);
}

void GlyphShowOnMap(Mask& m) // show on the map: a pin over a hex
{
    const float cx = 12.5f, cy = 17.0f, r = 6.5f;
    Pt hex[6];
    for (int k = 0; k < 6; ++k) {
        const float a = float(k) * 3.14159265f / 3.0f;
        hex[k] = {cx + r * std::cos(a), cy + r * 0.62f * std::sin(a)};
    }
    Mask inner(m.width, m.height);
    MaskPolygon(m, hex);
    Pt inside[6];
    for (int k = 0; k < 6; ++k)
        inside[k] = {cx + (hex[k].x - cx) * 0.7f, cy + (hex[k].y - cy) * 0.7f};
    MaskPolygon(inner, inside);
    MaskSubtract(m, inner);
    MaskEllipse(m, cx, 8.0f, 4.2f, 4.2f);
    const Pt tip[3] = {{cx - 3.4f, 10.0f}, {cx + 3.4f, 10.0f}, {cx, 17.0f}};
    MaskPolygon(m, tip);
    Mask hole(m.width, m.height);
    MaskEllipse(hole, cx, 8.0f, 1.5f, 1.5f);
    MaskSubtract(m, hole);
}

} // namespace

void AirMissionGlyph(Mask& m, int kind)
{
    MissionGlyph(m, kind);
}

bool DrawForcesScreenFile(const char* file, std::vector<ShapeWriterImage>& images)
{
    const std::string name(file);
    if (name == "airset.s16") return Airset(images);
    if (name == "airslct.s16") return Airslct(images);
    return false;
}

bool DrawForcesButton(int image, ShapeWriterImage& normal, ShapeWriterImage& pressed,
                      ShapeWriterImage& inactive)
{
    constexpr int DOSSIER_IMAGE = 79 - 68, SHOW_ON_MAP_IMAGE = 94 - 68;
    void (*glyph)(Mask&) = image == DOSSIER_IMAGE       ? GlyphDossier
                           : image == SHOW_ON_MAP_IMAGE ? GlyphShowOnMap
                                                        : nullptr;
    if (!glyph) return false;
    int w = 25, h = 25;
    InterfaceImageSize("button2.s16", image, &w, &h);
    normal = PictureButton(w, h, glyph, State::NORMAL);
    pressed = PictureButton(w, h, glyph, State::PRESSED);
    inactive = PictureButton(w, h, glyph, State::INACTIVE);
    return true;
}
