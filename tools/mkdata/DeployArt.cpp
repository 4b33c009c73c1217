// The deployment panel ("deploy.s16" image 0) and the score screen's reveal-map button
// face (button2.s16, shape 80).
//
// The panel stands at the right edge of the map screen, (620, 22) to (799, 571): an
// olive-steel plate with a sunken well on its left that holds the six list rows and
// the two scroll arrows, and on its right a column of sockets, one behind each button.
// Every place below is a screen position less the panel's corner.
#include <cmath>
#include <string>

#include "InterfaceArt.h"

namespace {

constexpr int PANEL_X = 620;
constexpr int PANEL_Y = 22;
constexpr int PANEL_W = 180;
constexpr int PANEL_H = 550;

// The list: rows of 118 x 56 from (633, 68), 72 apart; the arrows above and below.
constexpr int ROW_LEFT = 633 - PANEL_X;
constexpr int ROW_TOP = 68 - PANEL_Y;
constexpr int ROW_W = 118;
constexpr int ROW_H = 56;
constexpr int ROW_PITCH = 72;
constexpr int WELL_LEFT = 627 - PANEL_X;
constexpr int WELL_TOP = 37 - PANEL_Y;
constexpr int WELL_W = 130;
constexpr int WELL_H = 474;

// The button column: 26 x 26 buttons at x 762 and these screen rows.
constexpr int BUTTON_LEFT = 762 - PANEL_X;
constexpr int BUTTON_SIZE = 26;
// The editor's two buttons (71 and 428) show only in the hex data screen's deployment;
// they stand on the plate without a socket, so none stays empty in play.
constexpr int kButtonTops[] = {140, 212, 284, 356, 527};

void Sunken(Canvas& c, int x, int y, int w, int h, float depth)
{
    SunkenWell(c, x, y, w, h, depth);
}

ShapeWriterImage DeployPanel()
{
    Canvas c(PANEL_W, PANEL_H, UI_PANEL_DARK);
    Gradient(c, 0, 0, PANEL_W, PANEL_H, RgbScale(UI_PANEL_LIGHT, 0.95f),
             RgbScale(UI_PANEL_DARK, 0.8f));
    Grain(c, 0, 0, PANEL_W, PANEL_H, 2.5f, 0xDE910Bu);
    Bevel(c, 0, 0, PANEL_W, PANEL_H, 2, true);

    // The list well, and a slot under each row box so that an empty row still shows.
    Sunken(c, WELL_LEFT, WELL_TOP, WELL_W, WELL_H, 0.55f);
    for (int r = 0; r < 6; ++r) {
        const int y = ROW_TOP + ROW_PITCH * r;
        FillRect(c, ROW_LEFT - 1, y - 1, ROW_W + 2, ROW_H + 2, RgbOf(8, 10, 7), 0.45f);
        // A faint gold rule between the rows.
        if (r > 0) FillRect(c, ROW_LEFT + 6, y - 9, ROW_W - 12, 1, UI_GOLD, 0.28f);
    }

    // The column of sockets, and a groove that parts it from the list.
    FillRect(c, WELL_LEFT + WELL_W + 5, 8, 1, PANEL_H - 16, UI_BLACK, 0.35f);
    FillRect(c, WELL_LEFT + WELL_W + 6, 8, 1, PANEL_H - 16, RgbOf(255, 250, 225), 0.12f);
    for (int top : kButtonTops) {
        const int y = top - PANEL_Y;
        Sunken(c, BUTTON_LEFT - 2, y - 2, BUTTON_SIZE + 4, BUTTON_SIZE + 4, 0.6f);
    }

    // The title over the column, in gold with its shadow.
    Mask title(PANEL_W, PANEL_H);
    const char* text = "DEPLOY";
    const int tw = TextWidth(text);
    const int cx = BUTTON_LEFT + BUTTON_SIZE / 2;
    MaskText(title, cx - tw / 2, 14, text);
    PaintMask(c, title, UI_BLACK, 0.6f, 1, 1);
    PaintMask(c, title, UI_GOLD);
    return CanvasImage(c);
}

// The reveal-map face: an open eye over a hex with light going out from it.
void GlyphReveal(Mask& m)
{
    const float cx = float(m.width) / 2.0f, cy = float(m.height) / 2.0f + 1.5f;
    Mask lid(m.width, m.height);
    MaskEllipse(m, cx, cy, 8.5f, 5.0f);
    MaskEllipse(lid, cx, cy, 7.0f, 3.6f);
    MaskSubtract(m, lid);
    MaskEllipse(m, cx, cy, 2.6f, 2.6f);
    for (int i = 0; i < 5; ++i) {
        const float a = 3.1416f * (0.15f + 0.175f * float(i));
        const Pt from{cx + 7.0f * std::cos(a), cy - 4.5f - 3.0f * std::sin(a)};
        const Pt to{cx + 10.5f * std::cos(a), cy - 5.5f - 6.0f * std::sin(a)};
        MaskLine(m, from, to, 1.4f);
    }
}

constexpr int REVEAL_IMAGE = 80 - 68;

} // namespace

ShapeWriterImage RosterRowHighlight()
{
    return GoldFrameImage(118, 56, 1.15f, 0.55f);
}

bool DrawDeployScreenFile(const char* file, std::vector<ShapeWriterImage>& images)
{
    if (std::string(file) != "deploy.s16") return false;
    images = {DeployPanel()};
    return true;
}

bool DrawDeployButton(int image, ShapeWriterImage& normal, ShapeWriterImage& pressed,
                      ShapeWriterImage& inactive)
{
    if (image != REVEAL_IMAGE) return false;
    int w = 0, h = 0;
    if (!InterfaceImageSize("button2.s16", image, &w, &h)) return false;
    normal = PictureButton(w, h, GlyphReveal, PlainState::NORMAL);
    pressed = PictureButton(w, h, GlyphReveal, PlainState::PRESSED);
    inactive = PictureButton(w, h, GlyphReveal, PlainState::INACTIVE);
    return true;
}
