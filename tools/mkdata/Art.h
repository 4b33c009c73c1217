// The data set's drawing library: plain software drawing on 5-6-5 surfaces, for the
// pictures mkdata writes as shape files. Everything clips to the surface, and nothing
// draws from the game dice: textures come from a fixed hash, so every build makes the
// same pictures.
#pragma once
#include <cstdint>
#include <span>

#include "platform/Blit.h"
#include "platform/Surface.h"

struct ArtPoint {
    float x;
    float y;
};

// Colours. ArtShade scales a colour's brightness (100 keeps it, 50 halves it, 150
// lightens, each channel capped); ArtMix goes from a (t = 0) to b (t = 256).
constexpr uint16_t ArtRgb(int r, int g, int b)
{
    return Rgb565(uint8_t(r), uint8_t(g), uint8_t(b));
}
uint16_t ArtShade(uint16_t colour, int percent);
uint16_t ArtMix(uint16_t a, uint16_t b, int t);

constexpr uint16_t ART_KEY = COLOR_KEY_565;
constexpr uint16_t ART_BLACK = ArtRgb(0, 0, 0);
constexpr uint16_t ART_WHITE = ArtRgb(255, 255, 255);
// Countries 0..20 (0 any, 20 the United Nations): the colour a unit of that nation
// wears on its symbol.
uint16_t ArtNationColour(int country);

// Sizes the surface and fills it (ART_KEY: wholly transparent).
void ArtNewSurface(Surface& s, int width, int height, uint16_t fill = ART_KEY);

void ArtPutPixel(Surface& s, int x, int y, uint16_t colour);
void ArtFillRect(Surface& s, int x, int y, int width, int height, uint16_t colour);
void ArtFrameRect(Surface& s, int x, int y, int width, int height, uint16_t colour);
void ArtVerticalGradient(Surface& s, int x, int y, int width, int height, uint16_t top,
                         uint16_t bottom);
void ArtHorizontalGradient(Surface& s, int x, int y, int width, int height, uint16_t left,
                           uint16_t right);
// A raised edge of `thickness` pixels: light on the top and left, dark on the bottom
// and right (swap the two for a pressed look).
void ArtBevel(Surface& s, int x, int y, int width, int height, int thickness, uint16_t light,
              uint16_t dark);

void ArtLine(Surface& s, int x0, int y0, int x1, int y1, uint16_t colour);
// A line of any width, drawn as a filled quad.
void ArtThickLine(Surface& s, ArtPoint a, ArtPoint b, float width, uint16_t colour);
void ArtFillCircle(Surface& s, float cx, float cy, float radius, uint16_t colour);
void ArtCircle(Surface& s, float cx, float cy, float radius, uint16_t colour);
void ArtFillEllipse(Surface& s, float cx, float cy, float rx, float ry, uint16_t colour);
// Fills a polygon by the even-odd rule, sampling pixel centres.
void ArtFillPolygon(Surface& s, std::span<const ArtPoint> points, uint16_t colour);

// Varies the brightness of every non-key pixel of the rectangle by up to +-amplitude
// percent, by a fixed hash of the position and the seed.
void ArtNoise(Surface& s, int x, int y, int width, int height, int amplitude, uint32_t seed);
// Gives every key pixel that touches a drawn pixel (four-way) the colour: a one-pixel
// outline that keeps a picture legible on any ground.
void ArtOutline(Surface& s, uint16_t colour);

// Text in the game font, laid out in the box (FONT_ALIGN_* and FONT_WORD_WRAP flags of
// platform/Font.h). The font is opened from the system copy when the font layer has
// none open. Returns the height drawn, 0 when no font can be opened.
int ArtText(Surface& s, int x, int y, int width, int height, const char* text, uint16_t colour,
            uint32_t flags = 0);

// The fixed hash behind ArtNoise, for pictures that make their own textures: the same
// value on every build and machine.
uint32_t ArtHash(uint32_t x, uint32_t y, uint32_t seed);
