// The high-score screen's panel ("career.s16" image 0), laid at 60 % over the start
// backdrop with its corner at (120, 170): five rows, each with a socket for its
// dossier button on the left and sunken slots for the name, the score and the title,
// a socket for the done button at the bottom right, and a gold star to each side of
// it. Every place below is a screen position less the panel's corner.
#include <string>

#include "InterfaceArt.h"

namespace {

constexpr int PANEL_X = 120, PANEL_Y = 170;
constexpr int ROWS = 5, ROW_PITCH = 37;
// The dossier button (133, 180)-(158, 205) and the row (169, 180)-(653, 195).
constexpr int BUTTON_LEFT = 133 - PANEL_X, BUTTON_TOP = 180 - PANEL_Y, BUTTON_SIZE = 26;
constexpr int ROW_TOP = 180 - PANEL_Y, ROW_H = 16;
// The name, score and title slots: screen elements 183, 188 and 193.
constexpr int kSlotLeft[3] = {169 - PANEL_X, 391 - PANEL_X, 435 - PANEL_X};
constexpr int kSlotRight[3] = {377 - PANEL_X, 420 - PANEL_X, 653 - PANEL_X};
// The done button (627, 370)-(652, 395).
constexpr int DONE_LEFT = 627 - PANEL_X, DONE_TOP = 370 - PANEL_Y;
constexpr Rgb PANEL_TOP = RgbOf(0x2A, 0x31, 0x25), PANEL_BOTTOM = RgbOf(0x14, 0x18, 0x11);

void Sunken(Canvas& c, int x, int y, int w, int h, float depth)
{
    SunkenWell(c, x, y, w, h, depth, 2, 0.2f);
}

ShapeWriterImage Panel(int w, int h)
{
    // Laid at 60 % over the bright start backdrop: a deep ground and near-black slots
    // keep the backdrop's share dark enough for the names, scores and titles to read.
    Canvas c(w, h, PANEL_BOTTOM);
    Gradient(c, 0, 0, w, h, PANEL_TOP, PANEL_BOTTOM);
    Grain(c, 0, 0, w, h, 1.5f, 0x5C0BE5u);
    Bevel(c, 0, 0, w, h, 2, true);
    GoldHairline(c, 5, 0.7f);

    for (int r = 0; r < ROWS; ++r) {
        const int y = ROW_TOP + ROW_PITCH * r;
        Sunken(c, BUTTON_LEFT, BUTTON_TOP + ROW_PITCH * r, BUTTON_SIZE, BUTTON_SIZE, 0.6f);
        for (int s = 0; s < 3; ++s)
            Sunken(c, kSlotLeft[s] - 3, y - 1, kSlotRight[s] - kSlotLeft[s] + 7, ROW_H + 2, 1.0f);
        // A gold rule under each row but the last parts the places.
        if (r + 1 < ROWS) {
            const int rule = y + ROW_H + (ROW_PITCH - ROW_H) / 2 + 2;
            FillRect(c, kSlotLeft[0], rule, kSlotRight[2] - kSlotLeft[0], 1, UI_GOLD, 0.3f);
            FillRect(c, kSlotLeft[0], rule + 1, kSlotRight[2] - kSlotLeft[0], 1, UI_BLACK, 0.25f);
        }
    }

    Sunken(c, DONE_LEFT - 1, DONE_TOP - 1, BUTTON_SIZE + 2, BUTTON_SIZE + 2, 0.6f);

    // A row of stars along the bottom, the honours the table keeps.
    Mask stars(w, h);
    const float cy = float(DONE_TOP + BUTTON_SIZE / 2);
    for (int i = 0; i < 3; ++i)
        StarMask(stars, float(kSlotLeft[1] + 10 + 34 * i), cy, 11.0f, 4.5f);
    PaintMask(c, stars, UI_BLACK, 0.5f, 1, 1);
    PaintMaskGradient(c, stars, RgbScale(UI_GOLD, 1.2f), RgbScale(UI_GOLD, 0.7f), int(cy) - 11,
                      int(cy) + 11);
    PaintMaskRelief(c, stars, 0.6f);

    Rim(c, UI_BLACK, 0.4f, UI_BLACK, 0.7f);
    return CanvasImage(c);
}

} // namespace

bool DrawHighScoreScreenFile(const char* file, std::vector<ShapeWriterImage>& images)
{
    if (std::string(file) != "career.s16") return false;
    int w = 0, h = 0;
    if (!InterfaceImageSize(file, 0, &w, &h)) return false;
    std::vector<ShapeWriterImage> out;
    out.push_back(Panel(w, h));
    images = std::move(out);
    return true;
}
