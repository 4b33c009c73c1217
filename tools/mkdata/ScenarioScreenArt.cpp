// The scenario selection screen's pictures: the list rows and their highlight, the
// person and computer buttons, the prestige number box and the map marker of
// "mg_scen.s16"; the small up and down arrows of "button2.s16" that every list of the
// game scrolls with; and the world map that the start backdrop lays under its sheets,
// on which the markers show where each scenario is fought.
#include <algorithm>
#include <cmath>
#include <utility>
#include <string>
#include <vector>

#include "InterfaceArt.h"

namespace {

// mg_scen.s16: normal images from 0, pressed from 36, greyed from 72.
constexpr int MGSCEN_IMAGES = 115;
constexpr int MGSCEN_PRESSED = 36;
constexpr int MGSCEN_INACTIVE = 72;
constexpr int IMAGE_HIGHLIGHT = 1;
constexpr int IMAGE_COMPUTER = 7;
constexpr int IMAGE_PERSON = 8;
constexpr int IMAGE_MARKER_BUTTON = 9;
constexpr int IMAGE_NUMBER_BOX = 12;
constexpr int IMAGE_ROW = 13;
constexpr int IMAGE_MARKER = 45;
constexpr int HIGH_FIRST = 36, HIGH_LAST = 42;
constexpr int HOVER_FRAME_PRESSED = 38; // the pressed run of the hover frame: never drawn
constexpr int BUDGET_BOX_IMAGE = 42;
// Sizes from where the screen places them: rows 267 x 28, the toggles 26 x 27, the
// number box 41 x 27, the marker 25 x 25.
constexpr int ROW_W = 267, ROW_H = 28;
constexpr int TOGGLE_W = 26, TOGGLE_H = 27;
constexpr int BOX_W = 41, BOX_H = 27;
constexpr int MARKER = 25;

// button2.s16's arrows, 19 x 11: the size of most of the game's list arrows.
constexpr int ARROW_DOWN_IMAGE = 41;
constexpr int ARROW_UP_IMAGE = 42;
constexpr int ARROW_W = 19, ARROW_H = 11;

Canvas Greyed(Canvas c)
{
    return GreyedCanvas(std::move(c));
}

Canvas RowCanvas(bool chosen)
{
    return ListRowCanvas(ROW_W, ROW_H, chosen, true);
}

// The row highlight: a gold frame, clear inside, laid over the row under the mouse.
ShapeWriterImage RowHighlight()
{
    Canvas c(ROW_W, ROW_H, UI_BLACK, 0.0f);
    Mask m(ROW_W, ROW_H), inner(ROW_W, ROW_H);
    MaskRect(m, 0, 0, float(ROW_W), float(ROW_H));
    MaskRect(inner, 2, 2, float(ROW_W - 4), float(ROW_H - 4));
    MaskSubtract(m, inner);
    PaintMask(c, m, UI_GOLD);
    Rim(c, RgbOf(255, 236, 160), 0.8f, RgbOf(120, 84, 20), 0.8f);
    return CanvasImage(c);
}

// A screen with a keyboard before it: the computer plays.
void GlyphComputer(Mask& m)
{
    Mask screen(m.width, m.height);
    MaskRect(m, 5.0f, 4.5f, 16.0f, 11.5f);
    MaskRect(screen, 7.0f, 6.5f, 12.0f, 7.5f);
    MaskSubtract(m, screen);
    MaskRect(m, 9.0f, 9.0f, 4.0f, 1.2f); // a line of output
    MaskRect(m, 11.5f, 16.0f, 3.0f, 2.0f);
    const Pt keys[4] = {{4.0f, 19.0f}, {22.0f, 19.0f}, {23.5f, 22.5f}, {2.5f, 22.5f}};
    MaskPolygon(m, keys);
}

// Head and shoulders: a person plays.
void GlyphPerson(Mask& m)
{
    MaskEllipse(m, 13.0f, 8.5f, 4.3f, 4.6f);
    const Pt body[6] = {{4.0f, 23.0f},  {5.0f, 17.5f},  {9.0f, 14.5f},
                        {17.0f, 14.5f}, {21.0f, 17.5f}, {22.0f, 23.0f}};
    MaskPolygon(m, body);
}

// The number box: a sunken dark window with a gold hairline round it.
ShapeWriterImage NumberBox(PlainState state, int w = BOX_W, int h = BOX_H)
{
    Canvas c(w, h, UI_PANEL_DARK);
    Gradient(c, 0, 0, w, h, RgbOf(14, 18, 13), RgbOf(30, 36, 27));
    Bevel(c, 0, 0, w, h, 2, false);
    FillRect(c, 3, 3, w - 6, 1, UI_GOLD, 0.35f);
    FillRect(c, 3, h - 4, w - 6, 1, UI_GOLD, 0.35f);
    Rim(c, UI_BLACK, 0.5f, RgbOf(150, 160, 120), 0.3f);
    if (state == PlainState::PRESSED) {
        // Pressed or chosen (the game room marks a player row for a swap with it): a
        // gold frame round the box, which the flag or figures inside leave in view.
        Mask m(w, h), inner(w, h);
        MaskRect(m, 0.0f, 0.0f, float(w), float(h));
        MaskRect(inner, 2.5f, 2.5f, float(w) - 5.0f, float(h) - 5.0f);
        MaskSubtract(m, inner);
        PaintMask(c, m, UI_GOLD);
        PaintMaskRelief(c, m, 0.8f);
    }
    return CanvasImage(state == PlainState::INACTIVE ? Greyed(c) : c);
}

// The map marker: a gold ring with a red centre and a dark rim, its middle at (12, 12).
ShapeWriterImage Marker()
{
    Canvas c(MARKER, MARKER, UI_BLACK, 0.0f);
    const float m0 = 12.5f;
    Mask shadow(MARKER, MARKER), ring(MARKER, MARKER), dot(MARKER, MARKER), cross(MARKER, MARKER);
    MaskEllipse(shadow, m0, m0, 10.5f, 10.5f);
    MaskRing(ring, m0, m0, 9.5f, 6.5f);
    MaskEllipse(dot, m0, m0, 3.6f, 3.6f);
    for (float a : {0.0f, 1.5707963f}) {
        const float dx = std::cos(a), dy = std::sin(a);
        MaskLine(cross, {m0 + dx * 6.0f, m0 + dy * 6.0f}, {m0 + dx * 12.0f, m0 + dy * 12.0f}, 1.6f);
        MaskLine(cross, {m0 - dx * 6.0f, m0 - dy * 6.0f}, {m0 - dx * 12.0f, m0 - dy * 12.0f}, 1.6f);
    }
    PaintMask(c, shadow, UI_BLACK, 0.45f, 1, 1);
    PaintMask(c, cross, UI_BLACK, 0.9f);
    PaintMask(c, ring, UI_GOLD);
    PaintMaskRelief(c, ring, 1.0f);
    PaintMask(c, dot, RgbOf(210, 40, 30));
    Mask glint(MARKER, MARKER);
    MaskEllipse(glint, m0 - 1.2f, m0 - 1.2f, 1.2f, 1.0f);
    PaintMask(c, glint, RgbOf(255, 220, 200), 0.9f);
    return CanvasImage(c);
}

// A list arrow: a small raised plate with a gold-lit chevron pointing up or down.
ShapeWriterImage Arrow(bool up, PlainState state)
{
    const bool pressed = state == PlainState::PRESSED;
    Canvas c(ARROW_W, ARROW_H, UI_PANEL_DARK);
    if (pressed)
        Gradient(c, 0, 0, ARROW_W, ARROW_H, RgbScale(UI_PANEL_DARK, 0.7f), UI_PANEL_DARK);
    else
        Gradient(c, 0, 0, ARROW_W, ARROW_H, RgbScale(UI_PANEL_LIGHT, 1.15f),
                 RgbScale(UI_PANEL_DARK, 0.85f));
    const float s = pressed ? 1.0f : 0.0f;
    Mask m(ARROW_W, ARROW_H);
    const float top = 2.5f + s, bottom = 8.5f + s, cx = 9.5f + s;
    if (up) {
        const Pt t[3] = {{cx, top}, {cx + 5.5f, bottom}, {cx - 5.5f, bottom}};
        MaskPolygon(m, t);
    } else {
        const Pt t[3] = {{cx - 5.5f, top}, {cx + 5.5f, top}, {cx, bottom}};
        MaskPolygon(m, t);
    }
    PaintMask(c, m, UI_BLACK, 0.5f, 1, 1);
    PaintMask(c, m, pressed ? UI_GOLD : UI_PARCHMENT);
    Bevel(c, 0, 0, ARROW_W, ARROW_H, 1, !pressed);
    Rim(c, UI_BLACK, 0.35f, UI_BLACK, 0.65f);
    return CanvasImage(state == PlainState::INACTIVE ? Greyed(c) : c);
}

} // namespace

Canvas GreyedCanvas(Canvas c)
{
    for (Rgb& px : c.colour)
        px = RgbScale(RgbGrey(px, 0.85f), 0.62f);
    return c;
}

Canvas ListRowCanvas(int w, int h, bool chosen, bool diamond)
{
    Canvas c(w, h, UI_PANEL_DARK);
    if (chosen) {
        Gradient(c, 0, 0, w, h, RgbOf(238, 228, 190), RgbOf(196, 178, 120));
        Grain(c, 0, 0, w, h, 2.0f, 155);
        Bevel(c, 0, 0, w, h, 2, true);
    } else {
        Gradient(c, 0, 0, w, h, RgbOf(22, 27, 20), RgbOf(38, 44, 33));
        Grain(c, 0, 0, w, h, 2.0f, 156);
        Bevel(c, 0, 0, w, h, 2, false);
        FillRect(c, 4, h - 4, w - 8, 1, UI_GOLD, 0.25f);
    }
    if (diamond) {
        Mask m(w, h);
        const float cy = float(h) / 2.0f - 0.5f;
        const Pt d[4] = {{5.5f, cy - 3.5f}, {8.5f, cy}, {5.5f, cy + 3.5f}, {2.5f, cy}};
        MaskPolygon(m, d);
        PaintMask(c, m, chosen ? RgbOf(90, 60, 10) : UI_GOLD, 0.8f);
    }
    Rim(c, UI_BLACK, 0.4f, UI_BLACK, 0.6f);
    return c;
}

bool DrawScenarioScreenButton(int image, ShapeWriterImage& normal, ShapeWriterImage& pressed,
                              ShapeWriterImage& inactive)
{
    if (image != ARROW_UP_IMAGE && image != ARROW_DOWN_IMAGE) return false;
    const bool up = image == ARROW_UP_IMAGE;
    normal = Arrow(up, PlainState::NORMAL);
    pressed = Arrow(up, PlainState::PRESSED);
    inactive = Arrow(up, PlainState::INACTIVE);
    return true;
}

bool DrawScenarioScreenFile(const char* file, std::vector<ShapeWriterImage>& images)
{
    if (std::string(file) != "mg_scen.s16") return false;
    std::vector<ShapeWriterImage> out(MGSCEN_IMAGES);
    for (int i = 0; i < MGSCEN_IMAGES; ++i) {
        PlainState state = i >= MGSCEN_INACTIVE  ? PlainState::INACTIVE
                           : i >= MGSCEN_PRESSED ? PlainState::PRESSED
                                                 : PlainState::NORMAL;
        int base = i >= MGSCEN_INACTIVE  ? i - MGSCEN_INACTIVE
                   : i >= MGSCEN_PRESSED ? i - MGSCEN_PRESSED
                                         : i;
        // The editor's buttons at images 36..42 (the player editor's victory and trigger
        // tools, the sides, the night button, the budget box) lie past the normal run: their
        // pressed and greyed pictures follow 36 and 72 images on.
        for (int high = HIGH_FIRST; high <= HIGH_LAST; ++high)
            if (high != HOVER_FRAME_PRESSED &&
                (i == high || i == high + MGSCEN_PRESSED || i == high + MGSCEN_INACTIVE)) {
                base = high;
                state = i == high                    ? PlainState::NORMAL
                        : i == high + MGSCEN_PRESSED ? PlainState::PRESSED
                                                     : PlainState::INACTIVE;
            }
        if (i == IMAGE_HIGHLIGHT) {
            out[size_t(i)] = RowHighlight();
        } else if (i == IMAGE_MARKER || i == IMAGE_MARKER_BUTTON) {
            out[size_t(i)] = Marker();
        } else if (base == IMAGE_ROW) {
            const Canvas row = RowCanvas(state == PlainState::PRESSED);
            out[size_t(i)] = CanvasImage(state == PlainState::INACTIVE ? Greyed(row) : row);
        } else if (base == IMAGE_COMPUTER) {
            out[size_t(i)] = PictureButton(TOGGLE_W, TOGGLE_H, GlyphComputer, state);
        } else if (base == IMAGE_PERSON) {
            out[size_t(i)] = PictureButton(TOGGLE_W, TOGGLE_H, GlyphPerson, state);
        } else if (base >= 28 && base <= 35) {
            out[size_t(i)] = EditorTabPicture(base, state);
        } else if (DrawEditorMgScenImage(base, state, out[size_t(i)])) {
        } else if (base == IMAGE_NUMBER_BOX) {
            out[size_t(i)] = NumberBox(state);
        } else if (base == BUDGET_BOX_IMAGE) {
            out[size_t(i)] = NumberBox(state, 60, 28);
        } else {
            // The pictures of screens still to come.
            int w = 0, h = 0;
            if (!InterfaceImageSize(file, i, &w, &h)) return false;
            out[size_t(i)] = PlainInterfaceImage(w, h, state);
        }
    }
    images = std::move(out);
    return true;
}

// ---------------------------------------------------------------- the world map

namespace {

// Outlines of the land from the Atlantic to the western Pacific, in degrees (east
// longitude, north latitude), coarse enough for a picture 500 pixels wide.
using Outline = std::vector<Pt>;

const std::vector<Outline>& LandOutlines()
{
    static const std::vector<Outline> land = {
        // Eurasia with Arabia, India and Indochina.
        {{-9, 37},     {-9, 43},     {-2, 43.5},    {-1.5, 46},   {-4.5, 48},   {-1, 49.5},
         {2, 51},      {4, 52},      {5, 53.3},     {8.5, 54},    {8.3, 57},    {10.5, 57.5},
         {10.5, 55},   {12, 54.5},   {14, 54},      {19, 54.5},   {21, 55.5},   {21, 57},
         {24, 57},     {24, 58.5},   {23.5, 59.3},  {28, 59.7},   {30, 60},     {26, 60.4},
         {23, 60},     {21.5, 61},   {21.5, 63},    {25, 65},     {22, 65.8},   {21, 64.5},
         {19, 63.5},   {17.5, 62.5}, {17, 61},      {18.5, 60},   {19, 59.5},   {16.5, 57},
         {16, 56.2},   {14, 55.5},   {13, 55.4},    {12.5, 56.5}, {11, 58.5},   {10.5, 59.5},
         {8, 58},      {6, 58.3},    {5, 59},       {5, 62},      {8, 63.5},    {11, 64.5},
         {13, 66},     {15, 68.5},   {18, 69.8},    {20, 70},     {23, 70.8},   {26, 71},
         {28.5, 71},   {31, 70},     {33, 69.3},    {36, 69},     {41, 67.5},   {40, 66},
         {37, 66.3},   {35, 64.3},   {37, 63.8},    {40, 64.5},   {44, 66},     {44, 68.5},
         {53, 68.5},   {60, 69.5},   {67, 69},      {69, 73},     {73, 72.5},   {80, 73.5},
         {88, 75},     {100, 77.5},  {105, 77.7},   {113, 73.5},  {128, 73},    {140, 72.5},
         {150, 71.5},  {160, 69.5},  {170, 70},     {180, 69},    {180, 65},    {178, 62},
         {170, 60},    {163, 58},    {162, 56},     {156, 51},    {156, 57},    {160, 61},
         {152, 59},    {142, 59},    {136, 54.5},   {141, 52},    {140, 48},    {135, 43.5},
         {130, 42.5},  {129, 35.5},  {126.5, 34.5}, {126, 37.7},  {125, 39.5},  {122, 40.5},
         {121, 39},    {119, 37.2},  {122.5, 37},   {120, 34},    {122, 31},    {122, 29},
         {119.5, 25},  {116, 22.8},  {113, 22},     {110, 21},    {109, 21.5},  {106.5, 20},
         {106, 18},    {109, 15},    {109, 11.5},   {105, 8.6},   {104.8, 10},  {103, 11},
         {100, 13.5},  {99.5, 10},   {100.5, 7},    {103, 5},     {104, 1.3},   {101.5, 2.8},
         {98.5, 8},    {98, 13},     {97.5, 16.5},  {94.3, 16},   {94, 19},     {92, 21.5},
         {90, 22},     {87, 21.5},   {86.5, 20},    {80, 15.5},   {80, 10},     {77.5, 8},
         {76.5, 9.5},  {73, 17},     {72.5, 21},    {69, 22.5},   {67, 24.8},   {61.5, 25.2},
         {57, 25.7},   {56.3, 27},   {54, 26.7},    {50.5, 30},   {48, 30},     {48.5, 28.5},
         {50, 26},     {51.5, 24.2}, {56, 24.9},    {56.4, 26.3}, {57.7, 23.7}, {59.8, 22.5},
         {58.5, 20.5}, {55.5, 17.8}, {52, 16},      {48, 14},     {45, 12.8},   {43.4, 12.7},
         {43, 14.5},   {40.5, 17},   {39, 21.5},    {36.6, 25.7}, {35, 28},     {34.6, 29.5},
         {33.5, 28},   {32.6, 29.9}, {32.3, 31.3},  {34.2, 31.3}, {35, 33},     {36, 34.5},
         {36, 36.8},   {32, 36.1},   {29, 36.5},    {27, 37},     {26.3, 39.5}, {26, 40.6},
         {23.5, 40.5}, {22.6, 40},   {23, 38},      {22, 36.6},   {21, 37.7},   {19.5, 40},
         {19.4, 41.8}, {15.5, 44},   {13.6, 45.7},  {12.3, 45.4}, {13.6, 43.5}, {16, 41.5},
         {18.5, 40.2}, {16.5, 39.5}, {15.7, 38},    {15.8, 40},   {12, 42},     {10.5, 43},
         {8.8, 44.4},  {7.5, 43.8},  {5, 43.3},     {3, 43.3},    {3.2, 42},    {0.8, 41},
         {0, 39.5},    {-0.5, 38.3}, {-2, 36.7},    {-5.5, 36},   {-6.5, 36.9}},
        // Africa and Madagascar.
        {{-17.5, 14.7}, {-17, 21},     {-13, 27.5},   {-10, 29.5},   {-9.8, 31.5}, {-6.5, 34},
         {-5.8, 35.8},  {-2, 35.1},    {1, 36.5},     {5, 36.8},     {10, 37.3},   {11, 37},
         {10.2, 34.3},  {11, 33.3},    {15, 32.3},    {15.5, 31.4},  {19, 30.3},   {20, 31},
         {20, 32},      {22, 32.9},    {25, 31.8},    {29, 30.9},    {32.3, 31.3}, {32.5, 30},
         {33.5, 28},    {35, 24},      {37.2, 21},    {38.5, 18},    {39.5, 15.5}, {43, 12.6},
         {44.5, 10.5},  {51.2, 11.8},  {51, 10.5},    {48.5, 5.5},   {46, 2},      {41.5, -1.5},
         {40, -3},      {39, -6.5},    {40.5, -10.5}, {40.5, -15},   {36, -19},    {35.5, -24},
         {32.8, -26},   {32.5, -28.5}, {30, -31.5},   {27, -33.7},   {22, -34},    {20, -34.8},
         {18.4, -34},   {18, -31},     {15.5, -27},   {14.5, -22.5}, {11.8, -17},  {13.5, -12},
         {12, -5},      {9.5, -2},     {9.5, 3.5},    {8, 4.5},      {5, 6},       {1, 5.8},
         {-4, 5.2},     {-7.5, 4.4},   {-11.5, 6.8},  {-13.5, 9.5},  {-15, 11},    {-16.8, 12.5}},
        {{44, -25},
         {47, -25},
         {49.5, -17},
         {50.4, -15.5},
         {49.3, -12},
         {47, -15.5},
         {44, -17},
         {43.3, -22}},
        // Britain, Ireland, Iceland, the edge of Greenland, the Arctic islands.
        {{-5.7, 50},
         {1.5, 51.2},
         {1.7, 52.7},
         {0, 53.5},
         {-1.5, 55},
         {-2, 57},
         {-1.8, 57.6},
         {-4, 57.6},
         {-3, 58.6},
         {-5, 58.6},
         {-6.2, 57.5},
         {-5.6, 56},
         {-4.8, 54.8},
         {-3, 54},
         {-3, 53.3},
         {-4.6, 52.8},
         {-4.2, 51.7},
         {-5.2, 51.7},
         {-3, 51.4}},
        {{-6, 52.2},
         {-6.2, 54},
         {-5.8, 55.2},
         {-7.3, 55.3},
         {-8.5, 54.5},
         {-10, 53.5},
         {-10.3, 51.8},
         {-8, 51.6}},
        {{-22, 64}, {-24, 65.5}, {-22, 66.4}, {-16, 66.5}, {-13.5, 65}, {-18, 63.4}},
        {{-25, 70},
         {-22, 72.5},
         {-19, 75},
         {-18, 77},
         {-12, 81},
         {-40, 83},
         {-45, 60},
         {-43, 60},
         {-38, 65.5},
         {-32, 68}},
        {{52, 71.5}, {55, 75}, {62, 76.5}, {68, 76.8}, {57, 73}, {56, 71}},
        {{12, 78.5}, {16, 80}, {27, 80}, {22, 78}, {15, 77}},
        // The Mediterranean islands.
        {{12.4, 38}, {15.6, 38.2}, {15.2, 36.7}},
        {{8.4, 41}, {9.8, 41}, {9.6, 39}, {8.5, 39}},
        {{8.6, 42.5}, {9.5, 43}, {9.5, 41.4}},
        {{23.5, 35.3}, {26.3, 35.2}, {24.5, 34.9}},
        {{32.3, 35}, {34.6, 35.6}, {33.5, 34.6}},
        // Ceylon, Japan, Taiwan, Hainan, the Philippines.
        {{79.8, 6}, {80, 9.7}, {81.8, 7.5}, {81.2, 6.2}},
        {{130, 31.2},
         {131, 33.9},
         {132, 34.3},
         {135, 34.7},
         {136.8, 34.5},
         {139.8, 35},
         {140.9, 36.5},
         {141, 38.3},
         {142, 40},
         {141.4, 41.4},
         {140, 40.8},
         {140, 39.3},
         {139, 37.9},
         {137, 37},
         {136.5, 35.5},
         {133, 35.5},
         {130.9, 34.3},
         {129.7, 33.1}},
        {{140, 41.6}, {141, 43.2}, {141.8, 45.4}, {145.5, 43.3}, {143.3, 42}, {141, 41.8}},
        {{120.2, 22.6}, {120.7, 25}, {121.9, 25}, {121, 22}},
        {{108.6, 19.2}, {110.5, 20.1}, {111, 19.6}, {109.6, 18.2}},
        {{120, 16},
         {120.6, 18.5},
         {122.2, 18.5},
         {122.3, 17},
         {121.5, 15.5},
         {122, 14},
         {124, 13.5},
         {124, 12.5},
         {121, 13.7},
         {120.6, 14.5}},
        {{122, 7}, {123.5, 8.5}, {125.5, 9.8}, {126.5, 7}, {126, 6.3}, {125.3, 5.6}, {124, 7.2}},
        // The Indies: Sumatra, Java, Borneo, Celebes, New Guinea.
        {{95.3, 5.6},
         {97.5, 5.2},
         {100.3, 2.2},
         {104, -1},
         {106, -3},
         {105.8, -5.9},
         {104.5, -5.9},
         {102, -4},
         {100.5, -1.5},
         {98.5, 1.5}},
        {{105.2, -6.8},
         {106.5, -6},
         {108.5, -6.7},
         {111, -6.5},
         {114.5, -7.7},
         {114.4, -8.7},
         {111, -8.2},
         {108, -7.8},
         {106.5, -7.4}},
        {{115.5, -8.2}, {119, -8.3}, {119, -8.9}, {115.8, -8.9}},
        {{109, 1.5},
         {109.6, -1},
         {110.2, -3},
         {114.5, -3.6},
         {116.5, -3},
         {116, -1},
         {117.9, 1},
         {119, 5},
         {117, 7},
         {115.4, 5},
         {113.3, 3.2},
         {111, 1.7}},
        {{119.4, -5.5},
         {119.5, -3.5},
         {118.8, -2.5},
         {119.8, 0},
         {120.2, 0.8},
         {124.8, 1.5},
         {123.3, 0.5},
         {120.6, 0.5},
         {121.6, -1},
         {123.3, -0.9},
         {121.3, -1.9},
         {122.4, -3.5},
         {122.8, -4.8},
         {121.5, -4.7},
         {121, -2.8},
         {120.4, -3}},
        {{131, -1.3},
         {134, -0.8},
         {137, -1.5},
         {141, -2.6},
         {145.7, -4.8},
         {147.5, -6.2},
         {147.3, -8},
         {150, -10.3},
         {146.2, -8.9},
         {143.5, -9},
         {142.5, -9.3},
         {141, -9.1},
         {139, -8.1},
         {138, -8.4},
         {137.7, -5.2},
         {135.5, -4.4},
         {133, -4},
         {132, -2.8},
         {133.5, -2.2}},
        // Australia and Tasmania.
        {{113.5, -22},   {114, -26.5},   {115, -34},     {118, -35},    {123.5, -34},
         {126, -32.3},   {131, -31.5},   {135.5, -34.8}, {137.5, -33},  {138, -35.6},
         {140, -38},     {144, -38.3},   {146.5, -39},   {150, -37.5},  {153, -31},
         {153.5, -28},   {153, -25},     {150.8, -22.5}, {146.3, -19},  {145.3, -15},
         {143.5, -14},   {142.4, -10.7}, {141.5, -13.5}, {141.6, -17},  {139.5, -17.4},
         {136, -15},     {137, -12.2},   {132.5, -11.5}, {130.2, -13},  {129.4, -15},
         {125.5, -14.5}, {122.3, -17},   {121, -19.5},   {116.8, -20.6}},
        {{144.6, -40.7}, {148.3, -40.9}, {148, -43}, {146.8, -43.6}, {145.3, -42.2}},
    };
    return land;
}

// Inland seas, cut out of the land.
const std::vector<Outline>& InlandSeas()
{
    static const std::vector<Outline> seas = {
        {{28, 41.2},
         {28, 43.5},
         {30, 45.5},
         {33, 44.4},
         {35, 45.2},
         {38, 47},
         {39.5, 47},
         {38, 45},
         {40, 43.5},
         {41.5, 41.5},
         {36, 41.7},
         {33, 42},
         {29, 41}},
        {{47, 44.5},
         {49, 46.5},
         {52, 46.8},
         {53, 45.3},
         {51, 44.4},
         {52.8, 41.5},
         {54, 37.5},
         {51, 36.6},
         {49, 37.6},
         {49.5, 40.5},
         {47.5, 42.8}},
    };
    return seas;
}

// The projection: Mercator, 25 degrees west at x 300 to 155 east at x 800, 78 degrees
// north at y 23 (the foot of the top bar).
constexpr float MAP_LEFT = 300.0f, MAP_TOP = 23.0f;
// The map shows right of the left sheet, down to the bottom band.
constexpr int SHOWN_LEFT = 336, SHOWN_BOTTOM = 527;
constexpr float WEST = -25.0f, EAST = 155.0f, NORTH = 78.0f;
constexpr float PI = 3.14159265f;
constexpr float RADIUS = 500.0f / ((EAST - WEST) * PI / 180.0f);

float MercatorY(float lat)
{
    return std::log(std::tan(PI / 4.0f + lat * PI / 360.0f));
}

Pt Project(Pt lonLat)
{
    return {MAP_LEFT + (lonLat.x - WEST) * PI / 180.0f * RADIUS,
            MAP_TOP + RADIUS * (MercatorY(NORTH) - MercatorY(lonLat.y))};
}

void MaskOutline(Mask& m, const Outline& o)
{
    std::vector<Pt> px;
    px.reserve(o.size());
    for (const Pt& p : o)
        px.push_back(Project(p));
    MaskPolygon(m, px);
}

} // namespace

void WorldMapPoint(float lon, float lat, int* x, int* y)
{
    const Pt p = Project({lon, lat});
    *x = int(std::lround(p.x));
    *y = int(std::lround(p.y));
}

void WorldMapGround(Canvas& c)
{
    Mask land(c.width, c.height);
    for (const Outline& o : LandOutlines())
        MaskOutline(land, o);
    Mask lakes(c.width, c.height);
    for (const Outline& o : InlandSeas())
        MaskOutline(lakes, o);
    MaskSubtract(land, lakes);

    // The sea: deep slate blue over the table's contours, a little lighter near the
    // coasts; the land keeps the table's olive ground and its contour lines.
    const Rgb sea = RgbOf(30, 46, 60), shallows = RgbOf(52, 74, 86);
    const Rgb shore = RgbOf(206, 196, 150);
    for (int y = int(MAP_TOP); y <= SHOWN_BOTTOM && y < c.height; ++y)
        for (int x = SHOWN_LEFT; x < c.width; ++x) {
            const float cover = land.At(x, y);
            float lo = cover, hi = cover, near = 0.0f;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const float v = land.At(x + dx, y + dy);
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
            for (int r : {3, 6})
                for (const auto& [dx, dy] : {std::pair{r, 0}, {-r, 0}, {0, r}, {0, -r}})
                    near = std::max(near, land.At(x + dx, y + dy) * (r == 3 ? 1.0f : 0.6f));
            Rgb& px = c.At(x, y);
            const float water = 1.0f - cover;
            if (water > 0.0f) {
                const Rgb tint = RgbMix(sea, shallows, near * 0.7f);
                px = RgbMix(px, tint, water * 0.88f);
            } else {
                // Land a touch warmer, so it stands off the sea.
                px = RgbMix(px, RgbOf(78, 80, 52), 0.25f);
            }
            px = RgbMix(px, shore, (hi - lo) * 0.55f);
        }

    // Lines of longitude and latitude every 15 degrees, faint, over the sea and land.
    Mask grid(c.width, c.height);
    for (float lon = -15.0f; lon < EAST; lon += 15.0f) {
        const Pt a = Project({lon, NORTH}), b = Project({lon, -60.0f});
        MaskLine(grid, a, b, 0.8f);
    }
    for (float lat = -45.0f; lat <= 75.0f; lat += 15.0f) {
        const Pt a = Project({WEST, lat}), b = Project({EAST, lat});
        MaskLine(grid, a, b, lat == 0.0f ? 1.3f : 0.8f);
    }
    Mask shown(c.width, c.height);
    MaskRect(shown, float(SHOWN_LEFT), MAP_TOP, float(c.width - SHOWN_LEFT),
             float(SHOWN_BOTTOM) - MAP_TOP);
    for (size_t i = 0; i < grid.cover.size(); ++i)
        grid.cover[i] = std::min(grid.cover[i], shown.cover[i]);
    PaintMask(c, grid, RgbOf(190, 200, 170), 0.12f);
    // The map's left edge: a shadow and a gold hairline.
    FillRect(c, SHOWN_LEFT - 3, int(MAP_TOP), 3, SHOWN_BOTTOM - int(MAP_TOP), UI_BLACK, 0.35f);
    FillRect(c, SHOWN_LEFT - 1, int(MAP_TOP), 1, SHOWN_BOTTOM - int(MAP_TOP), UI_GOLD, 0.6f);
}
