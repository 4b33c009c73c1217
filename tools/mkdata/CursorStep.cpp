// The cursor pictures, "mouse.s16": the arrow, the attack cursor's frame and its loss
// digits, the eight turning frames of the wait cursor, the demolition cursors and the
// move and air-mission cursors, and the marker of a spotted but unidentified unit. Each
// is outlined in black so it stays legible on any ground. Frames pointing with their
// centre (1, 11, 12, 29..34) are drawn about the middle of their picture; the others
// point with their top-left corner. All fit the 80 × 60 the cursor overlay saves.
#include <cmath>
#include <cstdio>
#include <vector>

#include "Art.h"
#include "Mkdata.h"
#include "engine/ShapeWriter.h"
#include "platform/Font.h"

namespace {

constexpr uint16_t PARCHMENT = ArtRgb(0xE8, 0xE0, 0xC0);
constexpr uint16_t GOLD = ArtRgb(0xD8, 0xB0, 0x48);
constexpr uint16_t RED = ArtRgb(0xD0, 0x30, 0x28);
constexpr uint16_t GREEN = ArtRgb(0x58, 0xC0, 0x48);
constexpr uint16_t GREY = ArtRgb(0x90, 0x90, 0x88);
constexpr uint16_t STEEL = ArtRgb(0x55, 0x60, 0x4A);
constexpr float PI = 3.14159265f;

ShapeWriterImage Finish(Surface& s)
{
    ArtOutline(s, ART_BLACK);
    return ShapeImageFromSurface(s);
}

// The arrow: a shaded pointer from the top-left corner.
ShapeWriterImage Arrow()
{
    Surface s;
    ArtNewSurface(s, 20, 28);
    const ArtPoint body[] = {{1, 1}, {1, 21}, {6, 16}, {10, 25}, {13, 24}, {9, 15}, {16, 15}};
    ArtFillPolygon(s, body, PARCHMENT);
    const ArtPoint shade[] = {{1, 1}, {1, 21}, {4, 18}, {4, 6}};
    ArtFillPolygon(s, shade, ART_WHITE);
    return Finish(s);
}

// The attack cursor's frame, 60 × 50: a reticle in the middle, clear of the two flag
// boxes at (4, 9) and (34, 9) and the loss digits at (10, 27) and (41, 27), which the
// game composes around it.
ShapeWriterImage AttackFrame()
{
    Surface s;
    ArtNewSurface(s, 60, 50);
    ArtFrameRect(s, 1, 5, 58, 43, GOLD);
    ArtLine(s, 30, 6, 30, 46, GOLD);
    ArtCircle(s, 30, 25, 5.5f, RED);
    ArtCircle(s, 30, 25, 4.5f, RED);
    ArtFillCircle(s, 30, 25, 1.2f, RED);
    return Finish(s);
}

// A small crosshair (the frames named only by the hot-spot rule).
ShapeWriterImage Crosshair(uint16_t colour)
{
    Surface s;
    ArtNewSurface(s, 21, 21);
    ArtCircle(s, 10, 10, 7.0f, colour);
    ArtLine(s, 10, 1, 10, 7, colour);
    ArtLine(s, 10, 13, 10, 19, colour);
    ArtLine(s, 1, 10, 7, 10, colour);
    ArtLine(s, 13, 10, 19, 10, colour);
    return Finish(s);
}

// Wait frame n of 8: a dial whose bright segment turns a step clockwise each frame.
ShapeWriterImage WaitFrame(int n)
{
    Surface s;
    ArtNewSurface(s, 28, 28);
    ArtFillCircle(s, 13.5f, 13.5f, 12.0f, STEEL);
    for (int k = 0; k < 8; ++k) {
        const float a = -PI / 2 + float(k) * PI / 4;
        const int age = (n - k + 8) % 8; // 0: the segment lit now
        const uint16_t c = age == 0   ? GOLD
                           : age == 1 ? ArtShade(GOLD, 70)
                                      : ArtShade(PARCHMENT, 45);
        ArtThickLine(s, {13.5f + 5.0f * std::cos(a), 13.5f + 5.0f * std::sin(a)},
                     {13.5f + 10.0f * std::cos(a), 13.5f + 10.0f * std::sin(a)}, 3.0f, c);
    }
    ArtFillCircle(s, 13.5f, 13.5f, 2.0f, PARCHMENT);
    return Finish(s);
}

// A loss digit picture: the number in red on a dark plate.
ShapeWriterImage LossDigits(int loss)
{
    Surface s;
    ArtNewSurface(s, 17, 14);
    ArtFillRect(s, 0, 0, 17, 14, ArtRgb(0x28, 0x20, 0x18));
    char text[4];
    std::snprintf(text, sizeof text, "%d", loss);
    ArtText(s, 0, 0, 17, 14, text, loss ? RED : PARCHMENT, FONT_ALIGN_CENTRE);
    return Finish(s);
}

// Bridge demolition: the charge armed (three sticks of explosive bound together, the
// fuse lit and sparking), and the blast. Both are drawn about the middle of their
// picture, where the cursor points.
ShapeWriterImage Charge()
{
    Surface s;
    ArtNewSurface(s, 30, 30);
    constexpr uint16_t STICK = ArtRgb(0xC0, 0x38, 0x28);
    for (int k = 0; k < 3; ++k) {
        const int x = 8 + k * 5;
        ArtFillRect(s, x, 11, 5, 14, STICK);
        ArtLine(s, x, 11, x, 24, ArtShade(STICK, 140));        // lit from the left
        ArtLine(s, x + 4, 11, x + 4, 24, ArtShade(STICK, 55)); // shaded on the right
        ArtFillRect(s, x + 1, 10, 3, 1, ArtShade(STICK, 120));
    }
    ArtFillRect(s, 7, 15, 17, 3, ArtRgb(0x38, 0x30, 0x28)); // the binding
    ArtThickLine(s, {15, 10}, {20, 4}, 1.2f, PARCHMENT);    // the fuse
    ArtFillCircle(s, 21.5f, 3.5f, 2.4f, ArtRgb(0xFF, 0xD8, 0x50));
    ArtPutPixel(s, 24, 1, GOLD);
    ArtPutPixel(s, 25, 4, GOLD);
    ArtPutPixel(s, 19, 1, GOLD);
    return Finish(s);
}

ShapeWriterImage Blast()
{
    Surface s;
    ArtNewSurface(s, 30, 30);
    std::vector<ArtPoint> star;
    for (int k = 0; k < 16; ++k) {
        const float a = float(k) * PI / 8;
        const float r = (k % 2) ? 6.0f : 13.5f;
        star.push_back({14.5f + r * std::cos(a), 14.5f + r * std::sin(a)});
    }
    ArtFillPolygon(s, star, ArtRgb(0xF0, 0x90, 0x20));
    ArtFillCircle(s, 14.5f, 14.5f, 5.0f, ArtRgb(0xFF, 0xF0, 0x90));
    return Finish(s);
}

// Move and air-mission cursors: a legal carry or move (four green arrows), a mission on
// a legal target (a red reticle), and the two refusals (greyed, struck through).
ShapeWriterImage FourArrows(uint16_t colour, bool struck)
{
    Surface s;
    ArtNewSurface(s, 31, 31);
    for (int k = 0; k < 4; ++k) {
        const float a = float(k) * PI / 2;
        const float c = std::cos(a), d = std::sin(a);
        auto at = [&](float u, float v) {
            return ArtPoint{15 + u * c - v * d, 15 + u * d + v * c};
        };
        const ArtPoint head[] = {at(14, 0), at(8, -5), at(8, 5)};
        ArtFillPolygon(s, head, colour);
        ArtThickLine(s, at(3, 0), at(9, 0), 3.0f, colour);
    }
    if (struck) ArtThickLine(s, {4, 26}, {26, 4}, 2.5f, RED);
    return Finish(s);
}

ShapeWriterImage Target(uint16_t colour, bool struck)
{
    Surface s;
    ArtNewSurface(s, 31, 31);
    ArtCircle(s, 15, 15, 11.0f, colour);
    ArtCircle(s, 15, 15, 10.0f, colour);
    ArtCircle(s, 15, 15, 5.0f, colour);
    ArtLine(s, 15, 0, 15, 8, colour);
    ArtLine(s, 15, 22, 15, 30, colour);
    ArtLine(s, 0, 15, 8, 15, colour);
    ArtLine(s, 22, 15, 30, 15, colour);
    if (struck) ArtThickLine(s, {4, 26}, {26, 4}, 2.5f, RED);
    return Finish(s);
}

// A unit seen but not identified: a blank counter about a unit's size with a question
// mark, so it reads as "something stands here" on the map.
ShapeWriterImage Unidentified()
{
    Surface s;
    ArtNewSurface(s, 28, 22);
    ArtFillRect(s, 1, 1, 26, 20, STEEL);
    ArtBevel(s, 1, 1, 26, 20, 2, ArtShade(STEEL, 150), ArtShade(STEEL, 55));
    ArtFrameRect(s, 5, 5, 18, 12, ArtShade(STEEL, 70));
    ArtText(s, 5, 4, 18, 14, "?", PARCHMENT, FONT_ALIGN_CENTRE);
    return Finish(s);
}

bool MakeCursors(MkdataContext& ctx)
{
    std::vector<ShapeWriterImage> images;
    images.push_back(Arrow());         // 0
    images.push_back(AttackFrame());   // 1
    images.push_back(Crosshair(GREY)); // 2: not selected by any screen
    for (int n = 0; n < 8; ++n)        // 3..10
        images.push_back(WaitFrame(n));
    images.push_back(Crosshair(GOLD));      // 11
    images.push_back(Crosshair(PARCHMENT)); // 12
    for (int loss = 0; loss <= 15; ++loss)  // 13..28
        images.push_back(LossDigits(loss));
    images.push_back(Charge());                 // 29
    images.push_back(Blast());                  // 30
    images.push_back(FourArrows(GREEN, false)); // 31
    images.push_back(Target(RED, false));       // 32
    images.push_back(FourArrows(GREY, true));   // 33
    images.push_back(Target(GREY, true));       // 34
    images.push_back(Unidentified());           // 35
    std::vector<uint8_t> file = BuildShapeFile(images);
    if (file.empty()) return MkdataFail("mouse.s16: the cursor pictures do not form a shape file");
    ctx.AddArchiveMember("mouse.s16", std::move(file));
    return true;
}

MkdataStep s("cursors", 31, MakeCursors);

} // namespace
