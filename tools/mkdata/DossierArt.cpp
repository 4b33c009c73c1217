// The dossier's medal pictures ("dossier.s16" images 0..2, one per kind of medal): a
// ribbon hanging from a bar with the decoration under it, gold, silver and bronze.
#include <algorithm>
#include <string>

#include "InterfaceArt.h"

namespace {

// The two metal colours are the top and bottom of the gradient on the bar and decoration;
// metalDark alone also paints the ring and the disc's inner circle.
struct MedalLook {
    Rgb ribbon, stripe, metalLight, metalDark;
    int points; // 5 a star, 4 a cross, 0 a disc
};

// The index is the image number in the file, so reordering the entries reorders the pictures.
constexpr MedalLook kMedals[3] = {
    {RgbOf(0xA8, 0x20, 0x28), RgbOf(0xF0, 0xE8, 0xD0), RgbOf(0xF8, 0xE0, 0x78),
     RgbOf(0x98, 0x70, 0x18), 5},
    {RgbOf(0x20, 0x40, 0x90), RgbOf(0xE8, 0xE8, 0xE8), RgbOf(0xF0, 0xF0, 0xF4),
     RgbOf(0x70, 0x78, 0x84), 4},
    {RgbOf(0x28, 0x68, 0x30), RgbOf(0xE0, 0xC8, 0x40), RgbOf(0xE0, 0x98, 0x58),
     RgbOf(0x78, 0x48, 0x20), 0},
};

// Paints back to front, one mask per part, each as large as the canvas so that all parts share its
// coordinates; a later part covers an earlier one where they overlap.
ShapeWriterImage Medal(int w, int h, const MedalLook& look)
{
    Canvas c(w, h, UI_BLACK, 0.0f);
    const float cx = w / 2.0f;
    // The ribbon: a tapering band from the top bar down to the ring.
    const int ribbonH = h * 9 / 20;
    Mask ribbon(w, h);
    const Pt band[4] = {
        {2.0f, 3.0f}, {w - 2.0f, 3.0f}, {cx + 4.0f, float(ribbonH)}, {cx - 4.0f, float(ribbonH)}};
    MaskPolygon(ribbon, band);
    PaintMaskGradient(c, ribbon, RgbScale(look.ribbon, 1.2f), RgbScale(look.ribbon, 0.8f), 3,
                      ribbonH);
    Mask stripe(w, h);
    const Pt mid[4] = {{cx - 2.5f, 3.0f},
                       {cx + 2.5f, 3.0f},
                       {cx + 1.0f, float(ribbonH)},
                       {cx - 1.0f, float(ribbonH)}};
    MaskPolygon(stripe, mid);
    PaintMask(c, stripe, look.stripe, 0.9f);
    // Relief comes after the stripe, and through the whole ribbon's mask, so the shading runs over
    // both.
    PaintMaskRelief(c, ribbon, 0.5f);
    // The bar it hangs from.
    Mask bar(w, h);
    MaskRect(bar, 1.0f, 0.0f, w - 2.0f, 4.0f);
    PaintMaskGradient(c, bar, look.metalLight, look.metalDark, 0, 4);
    PaintMaskRelief(c, bar, 0.8f);
    // The ring and the decoration.
    const float dy = ribbonH + (h - ribbonH) / 2.0f + 1.0f;
    // The smaller of the width and height limits keeps the decoration inside the picture. At 26 x
    // 52, ribbonH is 23, dy is 38.5 and r is min(12, 13.5) = 12, so it spans y 26.5 to 50.5.
    const float r = std::min(w / 2.0f - 1.0f, (h - ribbonH) / 2.0f - 1.0f);
    Mask ring(w, h);
    MaskRing(ring, cx, float(ribbonH) + 1.5f, 2.5f, 1.2f);
    PaintMask(c, ring, look.metalDark);
    Mask deco(w, h);
    if (look.points == 5) {
        StarMask(deco, cx, dy, r, r * 0.45f);
    } else if (look.points == 4) {
        // Twelve corners in order round the outline; each arm is 0.6 r wide, about 7 pixels when r
        // is 12.
        const Pt cross[12] = {
            {cx - r * 0.3f, dy - r}, {cx + r * 0.3f, dy - r}, {cx + r * 0.3f, dy - r * 0.3f},
            {cx + r, dy - r * 0.3f}, {cx + r, dy + r * 0.3f}, {cx + r * 0.3f, dy + r * 0.3f},
            {cx + r * 0.3f, dy + r}, {cx - r * 0.3f, dy + r}, {cx - r * 0.3f, dy + r * 0.3f},
            {cx - r, dy + r * 0.3f}, {cx - r, dy - r * 0.3f}, {cx - r * 0.3f, dy - r * 0.3f}};
        MaskPolygon(deco, cross);
    } else {
        MaskEllipse(deco, cx, dy, r, r);
    }
    PaintMaskGradient(c, deco, look.metalLight, look.metalDark, int(dy - r), int(dy + r));
    PaintMaskRelief(c, deco, 1.0f);
    if (look.points == 0) {
        Mask inner(w, h);
        MaskRing(inner, cx, dy, r * 0.7f, r * 0.55f);
        PaintMask(c, inner, look.metalDark, 0.8f);
    }
    return CanvasImage(c);
}

} // namespace

bool DrawDossierScreenFile(const char* file, std::vector<ShapeWriterImage>& images)
{
    // Any other name returns false with images untouched.
    if (std::string(file) != "dossier.s16") return false;
    std::vector<ShapeWriterImage> out;
    for (int kind = 0; kind < 3; ++kind) {
        // These sizes stand if the lookup writes nothing, as its result is not checked.
        int w = 26, h = 52;
        InterfaceImageSize("dossier.s16", kind, &w, &h);
        out.push_back(Medal(w, h, kMedals[kind]));
    }
    images = std::move(out);
    return true;
}
