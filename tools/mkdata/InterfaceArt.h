// Drawing for the interface pictures: a canvas in 8-bit-per-channel colour with
// coverage (so edges are smooth), rounded to 5-6-5 once at the end with an ordered
// 4 x 4 dither, so gradients show no bands. The light falls from the top left.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/ShapeWriter.h"

struct Rgb {
    float r, g, b; // 0..255
};

constexpr Rgb RgbOf(int r, int g, int b)
{
    return {float(r), float(g), float(b)};
}
Rgb RgbMix(Rgb a, Rgb b, float t); // a at 0, b at 1
Rgb RgbScale(Rgb c, float f);      // brightness, each channel capped at 255
Rgb RgbGrey(Rgb c, float amount);  // towards its own grey: 0 keeps it, 1 is grey

// The interface palette.
constexpr Rgb UI_PANEL_DARK = RgbOf(0x3C, 0x44, 0x34);
constexpr Rgb UI_PANEL_LIGHT = RgbOf(0x55, 0x60, 0x4A);
constexpr Rgb UI_PARCHMENT = RgbOf(0xE8, 0xE0, 0xC0);
constexpr Rgb UI_GOLD = RgbOf(0xD8, 0xB0, 0x48);
constexpr Rgb UI_BLACK = RgbOf(0, 0, 0);

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<Rgb> colour;
    std::vector<float> alpha; // 0 transparent .. 1 solid

    Canvas() = default;
    Canvas(int w, int h, Rgb fill, float a = 1.0f);
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Rgb& At(int x, int y) { return colour[size_t(y) * size_t(width) + size_t(x)]; }
    float& AlphaAt(int x, int y) { return alpha[size_t(y) * size_t(width) + size_t(x)]; }
    // Lays colour over the pixel with the given opacity; a transparent pixel takes it.
    void Blend(int x, int y, Rgb c, float a);
};

// Coverage of a shape, sampled 4 x 4 per pixel; drawn into, then painted.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<float> cover;

    Mask(int w, int h) : width(w), height(h), cover(size_t(w) * size_t(h), 0.0f) {}
    float At(int x, int y) const
    {
        return (x < 0 || y < 0 || x >= width || y >= height)
                   ? 0.0f
                   : cover[size_t(y) * size_t(width) + size_t(x)];
    }
};

struct Pt {
    float x, y;
};

// Adds shapes to a mask (coordinates in pixels; a pixel's centre is at +0.5).
void MaskPolygon(Mask& m, std::span<const Pt> points);
void MaskRect(Mask& m, float x, float y, float w, float h);
void MaskEllipse(Mask& m, float cx, float cy, float rx, float ry);
void MaskRing(Mask& m, float cx, float cy, float outer, float inner);
void MaskLine(Mask& m, Pt a, Pt b, float width);
// Takes the second mask's coverage out of the first.
void MaskSubtract(Mask& m, const Mask& cut);
// Text in the game's own font, scaled up by `scale` with smooth edges (1 keeps the
// strike's own pixels); the text's left edge at x, top of the strike at y. Returns
// the width in pixels, 0 when no font opens.
int MaskText(Mask& m, int x, int y, const char* text, int scale = 1);
int TextWidth(const char* text); // in the game font, unscaled

// Paints a colour through a mask, offset by (dx, dy), at opacity a.
void PaintMask(Canvas& c, const Mask& m, Rgb colour, float a = 1.0f, int dx = 0, int dy = 0);
// Paints a vertical gradient (top colour at y0, bottom at y1) through a mask.
void PaintMaskGradient(Canvas& c, const Mask& m, Rgb top, Rgb bottom, int y0, int y1);
// The one light: the mask's top-left edges lit, bottom-right edges shaded.
void PaintMaskRelief(Canvas& c, const Mask& m, float strength);

void FillRect(Canvas& c, int x, int y, int w, int h, Rgb colour, float a = 1.0f);
void Gradient(Canvas& c, int x, int y, int w, int h, Rgb top, Rgb bottom);
// A raised (or, swapped, sunken) bevel of `thickness` pixels inside the rectangle.
void Bevel(Canvas& c, int x, int y, int w, int h, int thickness, bool raised,
           float strength = 1.0f);
// A one-pixel rim round the whole canvas: `lit` on the top and left edges, `shaded`
// on the bottom and right, each laid over at its opacity.
void Rim(Canvas& c, Rgb lit, float litOpacity, Rgb shaded, float shadedOpacity);
// A bevelled olive-steel panel with a little texture.
void Panel(Canvas& c, int x, int y, int w, int h, bool raised, uint32_t seed);
// Varies brightness by up to +-percent by a fixed hash (the same picture every build).
void Grain(Canvas& c, int x, int y, int w, int h, float percent, uint32_t seed);
// Smooth value noise in 0..1 with two octaves; the same for the same arguments.
float ValueNoise(float x, float y, uint32_t seed);

// The canvas as a shape image: dithered to 5-6-5, pixels under half cover transparent.
ShapeWriterImage CanvasImage(const Canvas& c);
// Unpacks a shape image's pixels into 8-bit colour (for previews).
Rgb Rgb565ToRgb(uint16_t p);

// A plain image: an olive-steel bevelled panel of the size, for screens to come;
// pressed it is sunken and darker, greyed it is desaturated and dim.
enum class PlainState { NORMAL, PRESSED, INACTIVE };
ShapeWriterImage PlainInterfaceImage(int width, int height, PlainState state = PlainState::NORMAL);

// A picture button of the size (25 x 25 on the screens' button rows): a raised bevelled
// face with the glyph; pressed, face and glyph move 1 px down-right, the bevel turns
// over and the glyph turns gold; inactive, the whole is greyed and dimmed.
ShapeWriterImage PictureButton(int w, int h, const std::function<void(Mask&)>& glyph,
                               PlainState state);
// A five-pointed star centred on (cx, cy): points at radius outer, notches at inner.
void StarMask(Mask& m, float cx, float cy, float outer, float inner);

// A full-screen map-table backdrop, and a framed raised panel: the start backdrop's
// ground and the e-mail panel's look, for the other screens' big pictures.
ShapeWriterImage TableBackdrop();
// The start backdrop, which the editor screens share, as a canvas to draw on; a screen
// with its own panels may leave out the game's title, and one whose panel reaches the
// foot of the screen the start menu's bottom band.
Canvas StartBackdropCanvas(bool title = true, bool band = true);
// Image 0 of "oldescen.s16", the prestige table editor's backdrop.
ShapeWriterImage PrestigeTableBackdrop();
// Image 4 of "oldescen.s16", the unit editor's backdrop.
ShapeWriterImage UnitEditorBackdrop();
// Images 6..9 of "oldescen.s16": the hex-property editor's pennant of player 0..3.
ShapeWriterImage PlayerPennant(int player);
ShapeWriterImage FramedPanel(int width, int height, uint32_t seed);
// The gold hairline the panels draw `inset` pixels inside their bevel.
void GoldHairline(Canvas& c, int inset, float alpha);
// A highlight frame on a clear ground: a 2-pixel gold border of the given brightness
// with a dark line of the given opacity inside it.
ShapeWriterImage GoldFrameImage(int w, int h, float gold, float shade);
// A sunken well: a dark ground at the given opacity, a soft inner shadow of `steps`
// rows on the top and left, and the bevel turned over round it.
void SunkenWell(Canvas& c, int x, int y, int w, int h, float depth, int steps = 3,
                float shadow = 0.22f);

// A list row of the size: a sunken dark bar with a gold hairline at its foot; chosen,
// a lit parchment face on which text prints dark. With `diamond` a small gold diamond
// stands before the text.
Canvas ListRowCanvas(int w, int h, bool chosen, bool diamond);
// A picture greyed and dimmed, as every inactive button is.
Canvas GreyedCanvas(Canvas c);
// The map table every full-screen picture starts from: contours, the hex grid, the
// vignette and the top bar.
void TableGroundOf(Canvas& c, uint32_t seed);
// A sheet let into the table (darker, sunken, gold corner marks), as the start
// backdrop's; `shade` is how much it darkens what lies under it.
void TableSheet(Canvas& c, int x, int y, int w, int h, float shade);
// Text in the game font with the one light's shadow (2 px down-right at 40 %); the
// left edge at x, or centred on x.
void ShadowLabel(Canvas& c, int x, int y, const char* text, Rgb colour, int scale = 1,
                 bool centred = false);
// The multiplayer screen's pictures: the cards, rows and choices of "dialog.s16", and
// images 1..3 of "start.s16" (the game room's ground and the two cards' grounds).
bool DrawNetworkScreenFile(const char* file, std::vector<ShapeWriterImage>& images);
ShapeWriterImage GameRoomGround();
ShapeWriterImage PanelCardGround();
ShapeWriterImage SessionCardGround();

// The size the data set gives image n of an interface file; false when it has none.
bool InterfaceImageSize(const char* file, int image, int* width, int* height);
// Fills images with the finished pictures of a file that has them; false (images
// untouched) for a file that is drawn plainly.
bool DrawFinishedInterfaceFile(const char* file, std::vector<ShapeWriterImage>& images);
// The map marks among them (strength badges, leader stars, victory and supply marks,
// the selection hexagon) and the national flags; the same contract.
bool DrawMarksFile(const char* file, std::vector<ShapeWriterImage>& images);
bool DrawFlagsFile(const char* file, std::vector<ShapeWriterImage>& images);
// The main map screen's bars and audio panel, and its buttons' three images (false for
// an image of button2.s16 that is not one of them).
bool DrawMainScreenFile(const char* file, std::vector<ShapeWriterImage>& images);
bool DrawMainScreenButton(int image, ShapeWriterImage& normal, ShapeWriterImage& pressed,
                          ShapeWriterImage& inactive);
// The scenario screen's "mg_scen.s16" and its list arrows of button2.s16 (images 41
// and 42); the same contracts.
bool DrawScenarioScreenFile(const char* file, std::vector<ShapeWriterImage>& images);
bool DrawScenarioScreenButton(int image, ShapeWriterImage& normal, ShapeWriterImage& pressed,
                              ShapeWriterImage& inactive);
// The editor columns' faces ("edbutton.s16"); the same contract.
bool DrawEditorButtonsFile(const char* file, std::vector<ShapeWriterImage>& images);
// The scenario editor's tab pictures, images 28..35 of "mg_scen.s16" (players 1-4, then
// the scenario list, the map chooser, the settings and the sides), in the state.
ShapeWriterImage EditorTabPicture(int image, PlainState state);
// The settings screen's pictures of "mg_scen.s16" by base image: the hover frames (2, 4),
// the climate, weather, ground and first-turn choices (14..23, 41) and the attacker and
// defender buttons (26, 27); false for another image.
bool DrawEditorMgScenImage(int base, PlainState state, ShapeWriterImage& out);
// The world map under the start backdrop's sheets (right of x 336), and where a place
// (degrees east, degrees north) lies on it.
void WorldMapGround(Canvas& c);
void WorldMapPoint(float lon, float lat, int* x, int* y);
// The purchase screen's panels and class tabs, and its buttons' faces in button2.s16.
bool DrawPurchaseScreenFile(const char* file, std::vector<ShapeWriterImage>& images);
bool DrawPurchaseButton(int image, ShapeWriterImage& normal, ShapeWriterImage& pressed,
                        ShapeWriterImage& inactive);
// The unit information screen's buttons and the detail panels' ability icons (false
// for an image of button2.s16 that is not one of them).
bool DrawUnitInfoButton(int image, ShapeWriterImage& normal, ShapeWriterImage& pressed,
                        ShapeWriterImage& inactive);
// The forces roster's and air supremacy screen's files and button faces; the same
// contracts.
bool DrawForcesScreenFile(const char* file, std::vector<ShapeWriterImage>& images);
bool DrawDossierScreenFile(const char* file, std::vector<ShapeWriterImage>& images);
bool DrawForcesButton(int image, ShapeWriterImage& normal, ShapeWriterImage& pressed,
                      ShapeWriterImage& inactive);
// The air panels' mission glyphs in a 40 x 40 box: 0 air-defence strike, 1 ground
// attack, 2 reconnaissance, 3 any other, 4 patrol, 5 air transport, 6 airborne drop.
void AirMissionGlyph(Mask& m, int kind);
// The air mission screen's faces in "airslct.s16" by base image (3..6 the mission
// buttons, 8 Fly) in the state; false for a base image that is not one of them.
bool DrawAirMissionFace(int base, int w, int h, PlainState state, ShapeWriterImage& out);
// The deployment panel ("deploy.s16") and the score screen's reveal-map face; the
// same contracts as the main screen's.
bool DrawDeployScreenFile(const char* file, std::vector<ShapeWriterImage>& images);
bool DrawDeployButton(int image, ShapeWriterImage& normal, ShapeWriterImage& pressed,
                      ShapeWriterImage& inactive);
// The file screen's panel, its hovered row's frame and its faces ("loadsave.s16");
// the same contract.
bool DrawLoadsaveScreenFile(const char* file, std::vector<ShapeWriterImage>& images);
// The high-score panel ("career.s16"); the same contract.
bool DrawHighScoreScreenFile(const char* file, std::vector<ShapeWriterImage>& images);
// The battle-record mark and the kill-category icons ("inspunit.s16"); the same contract.
bool DrawInspectScreenFile(const char* file, std::vector<ShapeWriterImage>& images);
// The frame laid over a roster row under the pointer ("infoicn2.s16" image 32): a gold
// ring round the 118 x 56 box, clear inside so the unit stays in view.
constexpr int ROSTER_ROW_HIGHLIGHT_IMAGE = 32;
ShapeWriterImage RosterRowHighlight();
// The firing and explosion frames.
bool DrawEffectsFile(const char* file, std::vector<ShapeWriterImage>& images);
