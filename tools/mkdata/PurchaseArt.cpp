// The purchase screen's pictures: its three panels ("purchase.s16" images 1..3, laid at
// 60 % over the map; image 2 also stands behind the forces roster), the seven class
// tabs in their three states, and the faces of its buttons in "button2.s16": disband,
// upgrade, the nine attachments and the three grades.
//
// Class tabs carry the map symbol of their class (the frame of a unit counter with the
// class's mark inside) over a short name; attachment buttons their short code; grade
// buttons none, one or two chevrons.
#include <cmath>
#include <string>

#include "InterfaceArt.h"

namespace {

using Face = PlainState;

// ---------------------------------------------------------------- the panels

// A panel of the interface's steel, lighter at the top, with a gold hairline inside
// its bevel and, under the title band, a darker well where the lists stand.
ShapeWriterImage TranslucentPanel(int w, int h, uint32_t seed)
{
    Canvas c(w, h, UI_PANEL_DARK);
    Gradient(c, 0, 0, w, h, RgbScale(UI_PANEL_LIGHT, 0.95f), RgbScale(UI_PANEL_DARK, 0.65f));
    Grain(c, 0, 0, w, h, 2.0f, seed);
    Bevel(c, 0, 0, w, h, 2, true);
    GoldHairline(c, 5, 0.65f);
    // The well: sunken, a little darker.
    const int top = 22;
    FillRect(c, 9, top, w - 18, h - top - 10, RgbOf(16, 19, 14), 0.35f);
    Bevel(c, 9, top, w - 18, h - top - 10, 1, false, 0.8f);
    Rim(c, UI_BLACK, 0.4f, UI_BLACK, 0.7f);
    return CanvasImage(c);
}

// ---------------------------------------------------------------- class tabs

constexpr int TAB_W = 53, TAB_H = 50;

// The mark inside a counter frame of 30 x 20 whose corner is (x, y).
using Mark = void (*)(Mask&, float x, float y);

void MarkAirDefence(Mask& m, float x, float y) // a dome over the base line
{
    Pt arc[9];
    for (int i = 0; i < 9; ++i) {
        const float a = 3.1416f * float(i) / 8.0f;
        arc[i] = {x + 15.0f - 9.0f * std::cos(a), y + 17.0f - 9.0f * std::sin(a)};
    }
    for (int i = 0; i + 1 < 9; ++i)
        MaskLine(m, arc[i], arc[i + 1], 1.6f);
}
void MarkAntitank(Mask& m, float x, float y) // an inverted V
{
    MaskLine(m, {x + 1.0f, y + 19.0f}, {x + 15.0f, y + 1.0f}, 1.6f);
    MaskLine(m, {x + 15.0f, y + 1.0f}, {x + 29.0f, y + 19.0f}, 1.6f);
}
void MarkArtillery(Mask& m, float x, float y) // a round shot
{
    MaskEllipse(m, x + 15.0f, y + 10.0f, 3.6f, 3.6f);
}
void MarkInfantry(Mask& m, float x, float y) // the crossed frame
{
    MaskLine(m, {x, y}, {x + 30.0f, y + 20.0f}, 1.6f);
    MaskLine(m, {x + 30.0f, y}, {x, y + 20.0f}, 1.6f);
}
void MarkRecon(Mask& m, float x, float y) // one diagonal
{
    MaskLine(m, {x, y + 20.0f}, {x + 30.0f, y}, 1.6f);
}
void MarkTank(Mask& m, float x, float y) // a track ring
{
    MaskRing(m, x + 15.0f, y + 10.0f, 7.0f, 5.4f);
    Mask inner(m.width, m.height);
    MaskRect(inner, x + 8.0f, y + 7.4f, 14.0f, 5.2f);
    MaskSubtract(m, inner);
    MaskRect(m, x + 8.0f, y + 5.5f, 14.0f, 1.6f);
    MaskRect(m, x + 8.0f, y + 12.9f, 14.0f, 1.6f);
}
void MarkHelicopter(Mask& m, float x, float y) // a bow tie: the rotor
{
    const Pt left[3] = {{x + 5.0f, y + 4.0f}, {x + 15.0f, y + 10.0f}, {x + 5.0f, y + 16.0f}};
    const Pt right[3] = {{x + 25.0f, y + 4.0f}, {x + 15.0f, y + 10.0f}, {x + 25.0f, y + 16.0f}};
    MaskPolygon(m, left);
    MaskPolygon(m, right);
}

struct TabArt {
    Mark mark;
    const char* name;
};
// In tab order: air defence, antitank, artillery, infantry, recon, tank, helicopter.
const TabArt kTabs[7] = {
    {MarkAirDefence, "Air Def"}, {MarkAntitank, "Anti-tk"}, {MarkArtillery, "Artillery"},
    {MarkInfantry, "Infantry"},  {MarkRecon, "Recon"},      {MarkTank, "Tanks"},
    {MarkHelicopter, "Heli"},
};

ShapeWriterImage ClassTab(const TabArt& art, Face state)
{
    Canvas c(TAB_W, TAB_H, UI_PANEL_DARK);
    const bool pressed = state == Face::PRESSED;
    if (pressed)
        Gradient(c, 0, 0, TAB_W, TAB_H, RgbScale(UI_PANEL_DARK, 0.7f), UI_PANEL_DARK);
    else
        Gradient(c, 0, 0, TAB_W, TAB_H, RgbScale(UI_PANEL_LIGHT, 1.1f),
                 RgbScale(UI_PANEL_DARK, 0.85f));
    Grain(c, 0, 0, TAB_W, TAB_H, 2.0f, 61);
    const int shift = pressed ? 1 : 0;
    const float x = 11.5f, y = 6.5f;
    Mask sym(TAB_W, TAB_H);
    Mask frame(TAB_W, TAB_H), hole(TAB_W, TAB_H);
    MaskRect(frame, x - 1.0f, y - 1.0f, 32.0f, 22.0f);
    MaskRect(hole, x + 0.6f, y + 0.6f, 28.8f, 18.8f);
    MaskSubtract(frame, hole);
    art.mark(sym, x, y);
    // The counter's ground in the class's own light blue, the frame and mark dark.
    Mask ground(TAB_W, TAB_H);
    MaskRect(ground, x, y, 30.0f, 20.0f);
    PaintMask(c, ground, pressed ? RgbOf(150, 170, 190) : RgbOf(128, 160, 196), 1.0f, shift, shift);
    PaintMask(c, frame, RgbOf(14, 16, 12), 1.0f, shift, shift);
    PaintMask(c, sym, RgbOf(14, 16, 12), 1.0f, shift, shift);
    Mask label(TAB_W, TAB_H);
    const int tw = TextWidth(art.name);
    MaskText(label, (TAB_W - tw) / 2, 31, art.name);
    PaintMask(c, label, UI_BLACK, 0.5f, shift + 1, shift + 1);
    PaintMask(c, label, pressed ? UI_GOLD : UI_PARCHMENT, 1.0f, shift, shift);
    Bevel(c, 0, 0, TAB_W, TAB_H, 2, !pressed);
    Rim(c, UI_BLACK, 0.35f, UI_BLACK, 0.6f);
    if (state == Face::INACTIVE)
        for (Rgb& px : c.colour)
            px = RgbScale(RgbGrey(px, 0.85f), 0.6f);
    return CanvasImage(c);
}

// ---------------------------------------------------------------- button faces

void GlyphDisband(Mask& m) // a unit counter struck through
{
    Mask frame(m.width, m.height), hole(m.width, m.height);
    MaskRect(frame, 4.0f, 7.0f, 18.0f, 12.0f);
    MaskRect(hole, 5.6f, 8.6f, 14.8f, 8.8f);
    MaskSubtract(frame, hole);
    for (size_t i = 0; i < m.cover.size(); ++i)
        m.cover[i] = std::max(m.cover[i], frame.cover[i]);
    MaskLine(m, {3.0f, 22.0f}, {23.0f, 4.0f}, 2.4f);
}
void GlyphUpgrade(Mask& m) // an arrow rising out of a counter
{
    Mask frame(m.width, m.height), hole(m.width, m.height);
    MaskRect(frame, 4.0f, 14.0f, 18.0f, 9.0f);
    MaskRect(hole, 5.6f, 15.6f, 14.8f, 5.8f);
    MaskSubtract(frame, hole);
    for (size_t i = 0; i < m.cover.size(); ++i)
        m.cover[i] = std::max(m.cover[i], frame.cover[i]);
    MaskRect(m, 11.6f, 7.0f, 2.8f, 10.0f);
    const Pt head[3] = {{6.5f, 8.5f}, {13.0f, 1.8f}, {19.5f, 8.5f}};
    MaskPolygon(m, head);
}

void Chevron(Mask& m, float y)
{
    MaskLine(m, {5.5f, y}, {13.0f, y + 6.0f}, 2.4f);
    MaskLine(m, {13.0f, y + 6.0f}, {20.5f, y}, 2.4f);
}
void GlyphGrade0(Mask& m) // no grade: an empty bar
{
    MaskRect(m, 6.0f, 12.0f, 14.0f, 2.2f);
}
void GlyphGrade1(Mask& m)
{
    Chevron(m, 9.0f);
}
void GlyphGrade2(Mask& m)
{
    Chevron(m, 5.5f);
    Chevron(m, 12.5f);
}

// The attachments' short codes, 1..9.
const char* const kAttachmentCodes[9] = {"CV", "EN", "AD", "BE", "AH", "AT", "CS", "FI", "MU"};

ShapeWriterImage CodeButton(int w, int h, const char* code, Face state)
{
    return PictureButton(
        w, h,
        [code, w](Mask& m) {
            const int tw = TextWidth(code);
            MaskText(m, (w - tw) / 2, 6, code);
            MaskRect(m, 5.0f, 20.0f, float(w - 10), 1.4f);
        },
        state);
}

struct FaceArt {
    int image;
    void (*glyph)(Mask&);
};
constexpr FaceArt kFaces[] = {
    {24, GlyphDisband}, {25, GlyphUpgrade}, {68, GlyphGrade0}, {69, GlyphGrade1}, {70, GlyphGrade2},
};

// The attachment buttons 1..8 are images 45..52, the ninth image 66.
int AttachmentOfImage(int image)
{
    if (image >= 45 && image <= 52) return image - 44;
    if (image == 66) return 9;
    return 0;
}

} // namespace

bool DrawPurchaseScreenFile(const char* file, std::vector<ShapeWriterImage>& images)
{
    if (std::string(file) != "purchase.s16") return false;
    std::vector<ShapeWriterImage> out;
    out.push_back(TableBackdrop());
    for (int i = 1; i <= 3; ++i) {
        int w = 0, h = 0;
        if (!InterfaceImageSize(file, i, &w, &h)) return false;
        out.push_back(TranslucentPanel(w, h, uint32_t(300 + i)));
    }
    for (Face state : {Face::NORMAL, Face::PRESSED, Face::INACTIVE})
        for (const TabArt& t : kTabs)
            out.push_back(ClassTab(t, state));
    images = std::move(out);
    return true;
}

bool DrawPurchaseButton(int image, ShapeWriterImage& normal, ShapeWriterImage& pressed,
                        ShapeWriterImage& inactive)
{
    int w = 0, h = 0;
    if (!InterfaceImageSize("button2.s16", image, &w, &h)) return false;
    if (const int a = AttachmentOfImage(image)) {
        normal = CodeButton(w, h, kAttachmentCodes[a - 1], Face::NORMAL);
        pressed = CodeButton(w, h, kAttachmentCodes[a - 1], Face::PRESSED);
        inactive = CodeButton(w, h, kAttachmentCodes[a - 1], Face::INACTIVE);
        return true;
    }
    for (const FaceArt& f : kFaces)
        if (f.image == image) {
            normal = PictureButton(w, h, f.glyph, Face::NORMAL);
            pressed = PictureButton(w, h, f.glyph, Face::PRESSED);
            inactive = PictureButton(w, h, f.glyph, Face::INACTIVE);
            return true;
        }
    return false;
}
