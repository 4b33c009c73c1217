// The unit marks of the map and the roster lists: the can-fire marker of
// "olduInfo.s16" (image 16) and the roster pictures of "infoicn2.s16": the level
// badges (0..6 grade 1, 17..23 grade 0, 24..30 grade 2), the leader star (7), the nine
// attachment icons (8..16) and the unit box in its three states (33 inactive, 56
// normal, 79 selected). The other images of the two files are the plain pictures of
// screens still to come, drawn as the interface step draws them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "InterfaceArt.h"
#include "Mkdata.h"

namespace {

constexpr int ICON = 20;
constexpr Rgb MARK_RED = RgbOf(214, 58, 36);
constexpr Rgb PLATE = RgbOf(0x2E, 0x34, 0x28);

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
        oldu.push_back(Plain("olduInfo.s16", i, PlainState::NORMAL));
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
        else if (i == 33)
            info.push_back(RosterBox(PlainState::INACTIVE));
        else if (i == 56)
            info.push_back(RosterBox(PlainState::NORMAL));
        else if (i == 79)
            info.push_back(RosterBox(PlainState::PRESSED));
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

} // namespace
