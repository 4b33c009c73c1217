// The file screen's pictures ("loadsave.s16"): image 0 the panel the load and save
// screens stand on, image 1 the frame laid over a list row under the pointer, and the
// file's button faces (2..9 normal, 10..19 pressed, 20 greyed).
//
// The panel stands at (194, 78), 412 x 444: a band at the top where the hovered
// button's help is printed, the sunken title box, the list well with its eight row
// slots, the scroll groove between the two arrows on the right, and two sockets for
// OK and Cancel. Every place below is a screen position less the panel's corner.
#include <string>

#include "InterfaceArt.h"

namespace {

constexpr int PANEL_X = 194;
constexpr int PANEL_Y = 78;

// The title box (230, 99)-(547, 211), inclusive.
constexpr int TITLE_LEFT = 230 - PANEL_X, TITLE_TOP = 99 - PANEL_Y;
constexpr int TITLE_W = 547 - 230 + 1, TITLE_H = 211 - 99 + 1;
// The rows (229, 240 + 27 i)-(556, 259 + 27 i).
constexpr int ROW_LEFT = 229 - PANEL_X, ROW_TOP = 240 - PANEL_Y;
constexpr int ROW_W = 556 - 229 + 1, ROW_H = 259 - 240 + 1, ROW_PITCH = 27, ROWS = 8;
// The arrows' places (556, 233)-(574, 243) and (556, 434)-(574, 444).
constexpr int ARROW_LEFT = 556 - PANEL_X, ARROW_W = 574 - 556 + 1;
constexpr int ARROW_UP_TOP = 233 - PANEL_Y, ARROW_DOWN_BOTTOM = 444 - PANEL_Y;
// OK (513, 470) and Cancel (552, 470), 25 x 25 faces.
constexpr int BUTTON_TOP = 470 - PANEL_Y, BUTTON_SIZE = 25;
constexpr int kButtonLefts[] = {513 - PANEL_X, 552 - PANEL_X};
// The help line: centred on x 394, its top at y 83.
constexpr int HELP_TOP = 83 - PANEL_Y;

constexpr Rgb WELL = RgbOf(14, 17, 12);

// A sunken well: darker ground, a soft inner shadow on the top and left, the bevel
// turned over round it.
void Sunken(Canvas& c, int x, int y, int w, int h, float depth)
{
    SunkenWell(c, x, y, w, h, depth);
}

ShapeWriterImage Panel(int w, int h)
{
    Canvas c(w, h, UI_PANEL_DARK);
    Gradient(c, 0, 0, w, h, RgbScale(UI_PANEL_LIGHT, 0.95f), RgbScale(UI_PANEL_DARK, 0.7f));
    Grain(c, 0, 0, w, h, 2.5f, 0x10AD5Au);
    Bevel(c, 0, 0, w, h, 2, true);
    GoldHairline(c, 5, 0.7f);

    // The help band: a slim dark strip the help text stands in, ruled in gold below.
    FillRect(c, 10, HELP_TOP - 1, w - 20, 15, WELL, 0.35f);
    FillRect(c, 14, HELP_TOP + 15, w - 28, 1, UI_GOLD, 0.35f);

    // The title box, sunken, with a faint parchment rule for each line of text.
    Sunken(c, TITLE_LEFT, TITLE_TOP, TITLE_W, TITLE_H, 0.85f);
    for (int y = TITLE_TOP + 18; y < TITLE_TOP + TITLE_H - 6; y += 14)
        FillRect(c, TITLE_LEFT + 8, y, TITLE_W - 16, 1, UI_PARCHMENT, 0.06f);

    // A gold rule parts the title from the list.
    const int rule = (TITLE_TOP + TITLE_H + ARROW_UP_TOP) / 2;
    FillRect(c, 24, rule, w - 48, 1, UI_GOLD, 0.45f);
    FillRect(c, 24, rule + 1, w - 48, 1, UI_BLACK, 0.3f);

    // The list well and a slot under each row, so an empty row still reads as a place.
    const int listTop = ARROW_UP_TOP;
    const int listBottom = ARROW_DOWN_BOTTOM + 1;
    Sunken(c, ROW_LEFT - 4, listTop, ROW_W + ARROW_W + 4, listBottom - listTop, 0.6f);
    for (int r = 0; r < ROWS; ++r) {
        const int y = ROW_TOP + ROW_PITCH * r;
        Gradient(c, ROW_LEFT, y, ROW_W, ROW_H, RgbScale(UI_PANEL_DARK, 0.6f),
                 RgbScale(UI_PANEL_DARK, 0.8f));
        Bevel(c, ROW_LEFT, y, ROW_W, ROW_H, 1, false);
    }

    // The scroll groove between the arrows.
    const int grooveX = ARROW_LEFT + ARROW_W / 2 - 2;
    const int grooveTop = ARROW_UP_TOP + 14, grooveBottom = ARROW_DOWN_BOTTOM - 14;
    FillRect(c, grooveX, grooveTop, 5, grooveBottom - grooveTop, UI_BLACK, 0.45f);
    FillRect(c, grooveX + 4, grooveTop, 1, grooveBottom - grooveTop, UI_PARCHMENT, 0.12f);
    for (int y = grooveTop + 10; y < grooveBottom - 4; y += 24)
        FillRect(c, grooveX - 2, y, 9, 1, UI_GOLD, 0.3f);

    // The sockets behind OK and Cancel.
    for (int left : kButtonLefts)
        Sunken(c, left - 2, BUTTON_TOP - 2, BUTTON_SIZE + 4, BUTTON_SIZE + 4, 0.6f);

    Rim(c, UI_BLACK, 0.4f, UI_BLACK, 0.7f);
    return CanvasImage(c);
}

// The row under the pointer: a gold frame with a dark inner line, clear inside so the
// row's name stays legible.
ShapeWriterImage RowHighlight(int w, int h)
{
    return GoldFrameImage(w, h, 1.1f, 0.5f);
}

PlainState FaceState(int image)
{
    if (image >= 20) return PlainState::INACTIVE;
    if (image >= 10) return PlainState::PRESSED;
    return PlainState::NORMAL;
}

} // namespace

bool DrawLoadsaveScreenFile(const char* file, std::vector<ShapeWriterImage>& images)
{
    if (std::string(file) != "loadsave.s16") return false;
    constexpr int IMAGES = 21;
    std::vector<ShapeWriterImage> out;
    for (int i = 0; i < IMAGES; ++i) {
        int w = 0, h = 0;
        if (!InterfaceImageSize(file, i, &w, &h)) return false;
        if (i == 0)
            out.push_back(Panel(w, h));
        else if (i == 1)
            out.push_back(RowHighlight(w, h));
        else
            out.push_back(PlainInterfaceImage(w, h, FaceState(i)));
    }
    images = std::move(out);
    return true;
}
