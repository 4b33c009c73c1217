// The main map screen's pictures: the frame pieces of its top and bottom bars
// ("mainbar.s16"), the audio panel with its slider track ("audio.s16"), and the faces
// of the buttons of its four lists and the slider knob in "button2.s16".
//
// The bars are black for the status line's text; each end carries a bevelled plate of
// the interface's olive steel, and the text between the plates stands on black. The
// audio panel is a column of the same steel down the right edge, with a socket behind
// each button and a scale of the sixteen volume levels beside each track.
#include <cmath>
#include <string>

#include "InterfaceArt.h"

namespace {

constexpr int BUTTON = 25;

// --- Button faces ------------------------------------------------------------------------

using Face = PlainState;

// A raised bevelled face with the glyph, as every picture button of the game: pressed,
// face and glyph move 1 px down-right, the bevel turns over and the glyph turns gold;
// inactive, the whole is greyed and dimmed.
ShapeWriterImage ButtonFace(void (*glyph)(Mask&), Face state)
{
    return PictureButton(BUTTON, BUTTON, glyph, state);
}

void Outline(Mask& m, std::initializer_list<Pt> pts, float width)
{
    const Pt* prev = nullptr;
    for (const Pt& p : pts) {
        if (prev) MaskLine(m, *prev, p, width);
        MaskEllipse(m, p.x, p.y, width / 2, width / 2);
        prev = &p;
    }
}

void HexOutline(Mask& m, float cx, float cy, float r, float width)
{
    Pt p[7];
    for (int i = 0; i < 7; ++i) {
        const float a = float(i % 6) * 1.0471976f;
        p[i] = {cx + r * std::cos(a), cy + r * 0.85f * std::sin(a)};
    }
    for (int i = 0; i < 6; ++i)
        MaskLine(m, p[i], p[i + 1], width);
}

// The glyphs, in the 25 x 25 frame (centre 12.5, 12.5).
void GlyphAircraft(Mask& m) // air missions: an aircraft seen from above
{
    MaskEllipse(m, 12.5f, 12.5f, 1.9f, 9.0f);
    const Pt wing[4] = {{3.0f, 13.5f}, {12.5f, 9.0f}, {22.0f, 13.5f}, {12.5f, 12.5f}};
    MaskPolygon(m, wing);
    const Pt tail[4] = {{8.5f, 20.8f}, {12.5f, 18.0f}, {16.5f, 20.8f}, {12.5f, 20.0f}};
    MaskPolygon(m, tail);
}
void GlyphNextUnit(Mask& m) // the next unit: a unit box and a chevron beyond it
{
    Outline(m, {{3.5f, 8.0f}, {14.0f, 8.0f}, {14.0f, 17.0f}, {3.5f, 17.0f}, {3.5f, 8.0f}}, 1.6f);
    MaskLine(m, {3.5f, 8.0f}, {14.0f, 17.0f}, 1.2f);
    MaskLine(m, {14.0f, 8.0f}, {3.5f, 17.0f}, 1.2f);
    Outline(m, {{16.5f, 7.5f}, {21.5f, 12.5f}, {16.5f, 17.5f}}, 2.4f);
}
void GlyphUndo(Mask& m) // undo the last move: an arrow turning back
{
    Pt arc[14];
    for (int i = 0; i < 14; ++i) {
        const float a = -0.2f + float(i) * 0.26f; // from right, round the bottom, to left
        arc[i] = {12.5f + 7.0f * std::cos(a - 3.1416f), 13.5f - 7.0f * std::sin(a - 3.1416f)};
    }
    for (int i = 0; i + 1 < 14; ++i)
        MaskLine(m, arc[i], arc[i + 1], 2.2f);
    const Pt head[3] = {{1.8f, 12.0f}, {9.2f, 12.0f}, {5.5f, 17.5f}};
    MaskPolygon(m, head);
}
void GlyphPurchase(Mask& m) // purchase: a stack of coins
{
    for (int i = 0; i < 3; ++i) {
        const float y = 18.5f - float(i) * 4.5f;
        MaskRect(m, 6.0f, y - 2.0f, 13.0f, 4.0f);
        MaskEllipse(m, 12.5f, y + 2.0f, 6.5f, 1.8f);
    }
    MaskEllipse(m, 12.5f, 7.0f, 6.5f, 2.0f);
    Mask cut(m.width, m.height);
    for (int i = 0; i < 3; ++i)
        MaskRect(cut, 6.0f, 20.2f - float(i) * 4.5f, 13.0f, 0.8f);
    MaskSubtract(m, cut);
}
void GlyphDeploy(Mask& m) // deployment: an arrow coming down onto a hex
{
    HexOutline(m, 12.5f, 17.5f, 7.0f, 1.6f);
    MaskRect(m, 11.3f, 2.5f, 2.4f, 8.0f);
    const Pt head[3] = {{7.5f, 9.5f}, {17.5f, 9.5f}, {12.5f, 15.5f}};
    MaskPolygon(m, head);
}
void GlyphRoster(Mask& m) // the forces roster: a list of units
{
    for (int i = 0; i < 4; ++i) {
        const float y = 5.5f + float(i) * 4.6f;
        MaskRect(m, 4.0f, y, 4.0f, 3.0f);
        MaskRect(m, 10.0f, y + 0.6f, 11.0f, 1.8f);
    }
}
void GlyphLayers(Mask& m) // air or ground layer: two stacked sheets
{
    const Pt low[4] = {{3.0f, 16.0f}, {12.5f, 11.5f}, {22.0f, 16.0f}, {12.5f, 20.5f}};
    MaskPolygon(m, low);
    Mask gap(m.width, m.height);
    const Pt mid[4] = {{1.5f, 10.5f}, {12.5f, 5.0f}, {23.5f, 10.5f}, {12.5f, 16.8f}};
    MaskPolygon(gap, mid);
    MaskSubtract(m, gap);
    const Pt high[4] = {{3.0f, 10.5f}, {12.5f, 6.0f}, {22.0f, 10.5f}, {12.5f, 15.0f}};
    MaskPolygon(m, high);
}
void GlyphStrategic(Mask& m) // the strategic view: a cluster of hexes in a frame
{
    HexOutline(m, 12.5f, 12.5f, 4.2f, 1.3f);
    HexOutline(m, 6.2f, 9.0f, 4.2f, 1.3f);
    HexOutline(m, 18.8f, 16.0f, 4.2f, 1.3f);
    for (float x : {2.5f, 22.5f})
        for (float y : {2.5f, 22.5f}) {
            const float dx = x < 12 ? 1.0f : -1.0f, dy = y < 12 ? 1.0f : -1.0f;
            MaskLine(m, {x, y}, {x + dx * 4.0f, y}, 1.5f);
            MaskLine(m, {x, y}, {x, y + dy * 4.0f}, 1.5f);
        }
}
void GlyphChat(Mask& m) // chat: a speech bubble
{
    MaskEllipse(m, 12.5f, 10.5f, 9.0f, 6.5f);
    const Pt tail[3] = {{7.0f, 14.0f}, {11.0f, 15.5f}, {5.0f, 21.0f}};
    MaskPolygon(m, tail);
    Mask dots(m.width, m.height);
    for (float x : {8.5f, 12.5f, 16.5f})
        MaskEllipse(dots, x, 10.5f, 1.3f, 1.3f);
    MaskSubtract(m, dots);
}
void GlyphGear(Mask& m) // the options panel: a gear
{
    MaskRing(m, 12.5f, 12.5f, 6.8f, 2.6f);
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * 0.7853982f;
        const float c = std::cos(a), s = std::sin(a);
        MaskLine(m, {12.5f + c * 5.5f, 12.5f + s * 5.5f}, {12.5f + c * 9.3f, 12.5f + s * 9.3f},
                 3.0f);
    }
    Mask hole(m.width, m.height);
    MaskEllipse(hole, 12.5f, 12.5f, 2.6f, 2.6f);
    MaskSubtract(m, hole);
}
void GlyphFullMap(Mask& m) // the full-map panel: four arrows to the corners
{
    const float c = 12.5f;
    for (float dx : {-1.0f, 1.0f})
        for (float dy : {-1.0f, 1.0f}) {
            MaskLine(m, {c + dx * 2.5f, c + dy * 2.5f}, {c + dx * 8.0f, c + dy * 8.0f}, 1.8f);
            const Pt tip{c + dx * 9.5f, c + dy * 9.5f};
            const Pt head[3] = {tip, {tip.x - dx * 5.5f, tip.y}, {tip.x, tip.y - dy * 5.5f}};
            MaskPolygon(m, head);
        }
}
void GlyphEndTurn(Mask& m) // end of turn: an hourglass
{
    MaskRect(m, 6.0f, 3.5f, 13.0f, 2.0f);
    MaskRect(m, 6.0f, 19.5f, 13.0f, 2.0f);
    const Pt top[3] = {{7.5f, 5.5f}, {17.5f, 5.5f}, {12.5f, 12.5f}};
    const Pt bottom[3] = {{12.5f, 12.5f}, {17.5f, 19.5f}, {7.5f, 19.5f}};
    MaskPolygon(m, top);
    MaskPolygon(m, bottom);
    Mask sand(m.width, m.height);
    const Pt upper[3] = {{9.2f, 6.8f}, {15.8f, 6.8f}, {12.5f, 11.0f}};
    MaskPolygon(sand, upper);
    MaskSubtract(m, sand);
}
void GlyphMenu(Mask& m) // the game-options menu: three bars
{
    for (float y : {6.5f, 11.5f, 16.5f})
        MaskRect(m, 5.0f, y, 15.0f, 2.4f);
}
void GlyphStatus(Mask& m) // scenario status: a bar chart on its base line
{
    MaskRect(m, 4.0f, 19.5f, 17.0f, 1.6f);
    MaskRect(m, 5.5f, 12.0f, 3.6f, 7.5f);
    MaskRect(m, 10.7f, 6.0f, 3.6f, 13.5f);
    MaskRect(m, 15.9f, 9.5f, 3.6f, 10.0f);
}
void GlyphBook(Mask& m) // the text page: an open book
{
    const Pt left[4] = {{3.0f, 7.0f}, {12.0f, 8.5f}, {12.0f, 20.0f}, {3.0f, 18.5f}};
    const Pt right[4] = {{13.0f, 8.5f}, {22.0f, 7.0f}, {22.0f, 18.5f}, {13.0f, 20.0f}};
    MaskPolygon(m, left);
    MaskPolygon(m, right);
    Mask lines(m.width, m.height);
    for (int i = 0; i < 3; ++i) {
        const float y = 11.0f + float(i) * 2.8f;
        MaskLine(lines, {5.0f, y - 0.6f}, {10.5f, y + 0.4f}, 0.9f);
        MaskLine(lines, {14.5f, y + 0.4f}, {20.0f, y - 0.6f}, 0.9f);
    }
    MaskSubtract(m, lines);
}
void GlyphMixer(Mask& m) // the audio panel: two sliders with their knobs
{
    for (float x : {8.5f, 16.5f})
        MaskRect(m, x - 0.8f, 4.0f, 1.6f, 17.0f);
    MaskRect(m, 5.5f, 13.0f, 6.0f, 3.2f);
    MaskRect(m, 13.5f, 7.0f, 6.0f, 3.2f);
}
void GlyphEye(Mask& m) // hide or show units: an eye
{
    Mask lid(m.width, m.height);
    MaskEllipse(m, 12.5f, 12.5f, 9.5f, 5.5f);
    MaskEllipse(lid, 12.5f, 12.5f, 7.8f, 4.0f);
    MaskSubtract(m, lid);
    MaskEllipse(m, 12.5f, 12.5f, 2.8f, 2.8f);
}
void GlyphGrid(Mask& m) // the hex grid
{
    HexOutline(m, 8.0f, 8.5f, 4.6f, 1.3f);
    HexOutline(m, 15.0f, 12.5f, 4.6f, 1.3f);
    HexOutline(m, 8.0f, 16.5f, 4.6f, 1.3f);
}
void GlyphBulb(Mask& m) // tips: a light bulb
{
    MaskEllipse(m, 12.5f, 10.0f, 6.0f, 6.0f);
    const Pt neck[4] = {{9.0f, 14.0f}, {16.0f, 14.0f}, {15.0f, 18.0f}, {10.0f, 18.0f}};
    MaskPolygon(m, neck);
    MaskRect(m, 10.0f, 19.0f, 5.0f, 1.4f);
    MaskRect(m, 10.7f, 21.0f, 3.6f, 1.4f);
    Mask shine(m.width, m.height);
    MaskRing(shine, 12.5f, 10.0f, 3.6f, 2.6f);
    MaskSubtract(m, shine);
}
void GlyphMusic(Mask& m) // music on or off: two beamed notes
{
    MaskEllipse(m, 7.5f, 18.0f, 3.0f, 2.3f);
    MaskEllipse(m, 17.0f, 16.0f, 3.0f, 2.3f);
    MaskRect(m, 9.4f, 6.5f, 1.6f, 11.5f);
    MaskRect(m, 18.9f, 4.5f, 1.6f, 11.5f);
    const Pt beam[4] = {{9.4f, 6.5f}, {20.5f, 4.5f}, {20.5f, 7.5f}, {9.4f, 9.5f}};
    MaskPolygon(m, beam);
}
void GlyphSpeaker(Mask& m) // sound effects on or off: a speaker with its sound
{
    MaskRect(m, 3.5f, 9.5f, 4.0f, 6.0f);
    const Pt cone[4] = {{7.0f, 9.5f}, {12.5f, 5.0f}, {12.5f, 20.0f}, {7.0f, 15.5f}};
    MaskPolygon(m, cone);
    for (float r : {4.5f, 8.0f}) {
        Pt arc[7];
        for (int i = 0; i < 7; ++i) {
            const float a = -0.8f + float(i) * 0.2667f;
            arc[i] = {13.0f + r * std::cos(a), 12.5f + r * std::sin(a)};
        }
        for (int i = 0; i + 1 < 7; ++i)
            MaskLine(m, arc[i], arc[i + 1], 1.5f);
    }
}

// The button pictures by image of "button2.s16" (button number - 68).
struct FaceArt {
    int image;
    void (*glyph)(Mask&);
};
constexpr FaceArt kFaces[] = {
    {37, GlyphAircraft}, {1, GlyphNextUnit}, {3, GlyphUndo},     {13, GlyphPurchase},
    {10, GlyphDeploy},   {21, GlyphRoster},  {8, GlyphLayers},   {7, GlyphStrategic},
    {19, GlyphChat},     {22, GlyphGear},    {23, GlyphFullMap}, {9, GlyphEndTurn},
    {15, GlyphMenu},     {61, GlyphStatus},  {34, GlyphBook},    {17, GlyphMixer},
    {16, GlyphEye},      {14, GlyphGrid},    {71, GlyphBulb},    {38, GlyphMusic},
    {39, GlyphSpeaker},
};

// The music and sound buttons are toggles: pressed while on, raised while off. Raised,
// the glyph is struck through, so that "off" reads at a glance.
void StrikeThrough(Mask& m)
{
    MaskLine(m, {4.5f, 20.5f}, {20.5f, 4.5f}, 2.4f);
}
void GlyphMusicOff(Mask& m)
{
    GlyphMusic(m);
    StrikeThrough(m);
}
void GlyphSpeakerOff(Mask& m)
{
    GlyphSpeaker(m);
    StrikeThrough(m);
}
constexpr FaceArt kOffFaces[] = {{38, GlyphMusicOff}, {39, GlyphSpeakerOff}};

// --- The slider knob --------------------------------------------------------------------------

constexpr int KNOB_IMAGE = 43;
constexpr int KNOB_W = 10;
constexpr int KNOB_H = 17;

// A brass pointer beside the track, its tip at the knob's middle row pointing at the
// scale; pressed (being dragged) it glows.
ShapeWriterImage Knob(Face state)
{
    Canvas c(KNOB_W, KNOB_H, UI_BLACK, 0.0f);
    Mask body(KNOB_W, KNOB_H);
    const Pt shape[5] = {{0.5f, 1.0f}, {5.5f, 1.0f}, {9.7f, 8.5f}, {5.5f, 16.0f}, {0.5f, 16.0f}};
    MaskPolygon(body, shape);
    PaintMask(c, body, RgbOf(40, 28, 8));
    Mask face(KNOB_W, KNOB_H);
    const Pt inner[5] = {{1.5f, 2.0f}, {5.0f, 2.0f}, {8.5f, 8.5f}, {5.0f, 15.0f}, {1.5f, 15.0f}};
    MaskPolygon(face, inner);
    const bool lit = state == Face::PRESSED;
    PaintMaskGradient(c, face, lit ? RgbOf(255, 236, 160) : RgbOf(236, 200, 110),
                      lit ? RgbOf(210, 150, 50) : RgbOf(150, 104, 30), 2, 15);
    PaintMaskRelief(c, face, 1.0f);
    Mask groove(KNOB_W, KNOB_H);
    MaskRect(groove, 2.0f, 8.0f, 5.0f, 1.0f);
    PaintMask(c, groove, RgbOf(60, 40, 10), 0.8f);
    if (state == Face::INACTIVE)
        for (Rgb& px : c.colour)
            px = RgbScale(RgbGrey(px, 0.85f), 0.62f);
    return CanvasImage(c);
}

// --- The bars --------------------------------------------------------------------------------

constexpr int BAR_PIECE_W = 796;
constexpr int BAR_PIECE_H = 30;
constexpr int END_W = 4;
// The plates sit in rows 2..20 of a piece: inside the top bar (0..21) where the piece is
// at y 0, and at the top of the bottom bar (572..599) where it is at y 570.
constexpr int PLATE_TOP = 2;
constexpr int PLATE_H = 19;
// The status line's text runs from x 86 to 712; the plates take the ends.
constexpr int LEFT_PLATE_W = 84;
constexpr int RIGHT_PLATE_X = 715;

void Rivet(Canvas& c, float x, float y)
{
    Mask m(c.width, c.height);
    MaskEllipse(m, x, y, 2.2f, 2.2f);
    PaintMask(c, m, UI_BLACK, 0.45f, 1, 1);
    PaintMask(c, m, RgbScale(UI_PANEL_LIGHT, 1.15f));
    PaintMaskRelief(c, m, 1.2f);
}

void Plate(Canvas& c, int x, int w, bool rightOpen, uint32_t seed)
{
    const int y = PLATE_TOP, h = PLATE_H;
    Gradient(c, x, y, w, h, RgbScale(UI_PANEL_LIGHT, 1.05f), RgbScale(UI_PANEL_DARK, 0.8f));
    Grain(c, x, y, w, h, 2.5f, seed);
    // A plate that runs on into the right end piece leaves its right bevel to it.
    Bevel(c, x, y, rightOpen ? w + 2 : w, h, 2, true);
    FillRect(c, x + 4, y + h / 2, w - (rightOpen ? 4 : 8), 1, UI_GOLD, 0.55f);
    Rivet(c, float(x) + 6.5f, float(y) + 5.0f);
    Rivet(c, float(x) + 6.5f, float(y + h) - 5.5f);
    if (!rightOpen) {
        Rivet(c, float(x + w) - 6.5f, float(y) + 5.0f);
        Rivet(c, float(x + w) - 6.5f, float(y + h) - 5.5f);
    }
    // A small compass star in the middle of the plate.
    Mask star(c.width, c.height);
    const float cx = float(x) + float(w) / 2.0f, cy = float(y) + float(h) / 2.0f;
    const Pt points[8] = {{cx, cy - 6.5f},        {cx + 1.6f, cy - 1.6f}, {cx + 6.5f, cy},
                          {cx + 1.6f, cy + 1.6f}, {cx, cy + 6.5f},        {cx - 1.6f, cy + 1.6f},
                          {cx - 6.5f, cy},        {cx - 1.6f, cy - 1.6f}};
    MaskPolygon(star, points);
    PaintMask(c, star, UI_BLACK, 0.4f, 1, 1);
    PaintMask(c, star, UI_GOLD);
}

ShapeWriterImage BarPiece()
{
    Canvas c(BAR_PIECE_W, BAR_PIECE_H, UI_BLACK, 0.0f);
    Plate(c, 0, LEFT_PLATE_W, false, 301);
    Plate(c, RIGHT_PLATE_X, BAR_PIECE_W - RIGHT_PLATE_X, true, 302);
    return CanvasImage(c);
}

// The right end of the right plate: the last 4 columns with its bevel and rim.
ShapeWriterImage BarEnd(uint32_t seed)
{
    Canvas c(END_W, BAR_PIECE_H, UI_BLACK, 0.0f);
    Gradient(c, 0, PLATE_TOP, END_W, PLATE_H, RgbScale(UI_PANEL_LIGHT, 1.05f),
             RgbScale(UI_PANEL_DARK, 0.8f));
    Grain(c, 0, PLATE_TOP, END_W, PLATE_H, 2.5f, seed);
    FillRect(c, 0, PLATE_TOP, END_W, 2, RgbOf(255, 250, 225), 0.25f);
    FillRect(c, 0, PLATE_TOP + PLATE_H - 2, END_W, 2, UI_BLACK, 0.45f);
    FillRect(c, END_W - 2, PLATE_TOP, 2, PLATE_H, UI_BLACK, 0.45f);
    return CanvasImage(c);
}

// --- The audio panel --------------------------------------------------------------------------

constexpr int PANEL_X = 751, PANEL_Y = 22;
constexpr int PANEL_W = 49, PANEL_H = 550;
constexpr int TRACK_X = 770, TRACK_W = 12, TRACK_H = 174;
constexpr int MUSIC_TRACK_Y = 82, SOUND_TRACK_Y = 332;
// The knob's middle row at level n: music 250 - 11 n, sound 502 - 11 n.
constexpr int MUSIC_LEVEL0_Y = 250, SOUND_LEVEL0_Y = 502, LEVEL_STEP = 11;
constexpr int BUTTON_TOPS[3] = {41, 293, 527};
constexpr int BUTTON_LEFT = 762;

void Scale(Canvas& c, int level0Y)
{
    for (int n = 0; n <= 15; ++n) {
        const int y = level0Y - LEVEL_STEP * n - PANEL_Y;
        const bool major = n % 5 == 0;
        const int x = TRACK_X + TRACK_W + 2 - PANEL_X;
        FillRect(c, x + 1, y + 1, major ? 8 : 5, 1, UI_BLACK, 0.45f);
        FillRect(c, x, y, major ? 8 : 5, 1, major ? UI_GOLD : UI_PARCHMENT, major ? 0.9f : 0.55f);
    }
}

ShapeWriterImage AudioPanel()
{
    Canvas c(PANEL_W, PANEL_H, UI_PANEL_DARK);
    Gradient(c, 0, 0, PANEL_W, PANEL_H, RgbScale(UI_PANEL_LIGHT, 0.95f),
             RgbScale(UI_PANEL_DARK, 0.8f));
    Grain(c, 0, 0, PANEL_W, PANEL_H, 2.5f, 417);
    Bevel(c, 0, 0, PANEL_W, PANEL_H, 2, true);
    FillRect(c, 4, 4, 1, PANEL_H - 8, UI_GOLD, 0.5f);
    // Sockets behind the three buttons.
    for (int top : BUTTON_TOPS) {
        const int x = BUTTON_LEFT - PANEL_X - 2, y = top - PANEL_Y - 2;
        FillRect(c, x, y, BUTTON + 4, BUTTON + 4, RgbOf(14, 17, 12), 0.55f);
        Bevel(c, x, y, BUTTON + 4, BUTTON + 4, 1, false);
    }
    Scale(c, MUSIC_LEVEL0_Y);
    Scale(c, SOUND_LEVEL0_Y);
    // The track's shadow on the panel.
    for (int y0 : {MUSIC_TRACK_Y, SOUND_TRACK_Y})
        FillRect(c, TRACK_X - PANEL_X + 2, y0 - PANEL_Y + 2, TRACK_W, TRACK_H, UI_BLACK, 0.3f);
    Rim(c, UI_BLACK, 0.4f, UI_BLACK, 0.7f);
    return CanvasImage(c);
}

// A sunken groove, loud at the top: a gold fill that fades downwards.
ShapeWriterImage Track()
{
    Canvas c(TRACK_W, TRACK_H, RgbOf(14, 16, 12));
    Gradient(c, 3, 3, TRACK_W - 6, TRACK_H - 6, RgbScale(UI_GOLD, 0.85f), RgbOf(40, 36, 20));
    Bevel(c, 0, 0, TRACK_W, TRACK_H, 2, false);
    Rim(c, UI_BLACK, 0.5f, RgbOf(255, 250, 225), 0.25f);
    return CanvasImage(c);
}

} // namespace

bool DrawMainScreenButton(int image, ShapeWriterImage& normal, ShapeWriterImage& pressed,
                          ShapeWriterImage& inactive)
{
    if (image == KNOB_IMAGE) {
        normal = Knob(Face::NORMAL);
        pressed = Knob(Face::PRESSED);
        inactive = Knob(Face::INACTIVE);
        return true;
    }
    for (const FaceArt& f : kFaces)
        if (f.image == image) {
            normal = ButtonFace(f.glyph, Face::NORMAL);
            for (const FaceArt& off : kOffFaces)
                if (off.image == image) normal = ButtonFace(off.glyph, Face::NORMAL);
            pressed = ButtonFace(f.glyph, Face::PRESSED);
            inactive = ButtonFace(f.glyph, Face::INACTIVE);
            return true;
        }
    return false;
}

bool DrawMainScreenFile(const char* file, std::vector<ShapeWriterImage>& images)
{
    const std::string name(file);
    if (name == "mainbar.s16") {
        images = {BarPiece(), BarEnd(303), BarEnd(304)};
        return true;
    }
    if (name == "audio.s16") {
        images = {Track(), AudioPanel()};
        return true;
    }
    return false;
}
