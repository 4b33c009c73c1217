// The multiplayer screen's pictures.
//
// "dialog.s16" holds the set-up cards and their choices. Its buttons (numbers 292..301)
// draw image n - 292, selected or pressed 10 on and greyed 5 on, so the greyed and
// selected images of the field and the three frames are other buttons' normal and
// greyed images: those four are drawn as plain pictures, in their normal image only.
//   0        the entry card's text field, 209 x 21, paper for the typed text
//   1        a closed plate, 336 x 66, even and hatched so it can be drawn clipped:
//            laid over a player plate whose seat the scenario does not use, or over
//            the time frame's place while the time controls are hidden
//   2        the card of panels 0..5, 258 x 253, even down the middle so a shorter
//            card can be drawn as its top and bottom edge
//   3        the session list's card, 290 x 227: the list well with its five row bars,
//            the arrows' groove and the Join and Back sockets
//   4        the time-limit frame, 328 x 44
//   5 15 10  the radio button, 20 x 28 (also the session rows' mark)
//   6..8     the 2, 3 and 4 players choices, 46 x 28 (selected 16..18, greyed 11..13)
//   9 19 14  the time-limit toggle, 25 x 25
// "start.s16" image 1 is the game room's ground: the start backdrop's table with a
// sheet for the scenarios (description well, list well), a sheet for the chat and the
// players (chat well, the entry row, four player plates, the time frame) and a column
// for the time, Start and Leave buttons; the room's text elements repaint from it.
// Images 2 and 3 are the two cards again, as their buttons are restored from.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "InterfaceArt.h"

namespace {

constexpr int DIALOG_IMAGES = 20;
constexpr int SELECTED = 10, GREYED = 5;

constexpr int IMAGE_FIELD = 0, IMAGE_CLOSED = 1, IMAGE_CARD = 2, IMAGE_SESSION_CARD = 3,
              IMAGE_TIME_FRAME = 4, IMAGE_RADIO = 5, IMAGE_PLAYERS_2 = 6, IMAGE_TIME_TOGGLE = 9;

// The cards. Coordinates inside a card. A card shorter than 253 is drawn as its top
// and its bottom 16 rows, so the middle (y 40..230) is even and holds nothing.
constexpr int CARD_W = 258, CARD_H = 253;
constexpr int SESSION_W = 290, SESSION_H = 227;
constexpr int CAPTION_X = 8, CAPTION_Y = 8, CAPTION_H = 24;
constexpr int BUTTON = 25;
// The entry card's text field (22, 57)-(230, 77).
constexpr int FIELD_W = 209, FIELD_H = 21;
// The session rows (13, 41 + 31 i), 232 x 28, the arrows and Join and Back.
constexpr int ROW_W = 232, ROW_H = 28;
constexpr int SESSION_ROW_X = 13, SESSION_ROW_Y = 41, SESSION_ROW_PITCH = 31, SESSION_ROWS = 5;
constexpr int ARROW_W = 19, ARROW_H = 11;
constexpr int SESSION_ARROW_X = 252, SESSION_UP_Y = 41, SESSION_DOWN_Y = 168;
constexpr int JOIN_X = 218, SESSION_BACK_X = 252, SESSION_BUTTON_Y = 196;

// The radio button: a socket centred 14 px down in a 20 x 28 picture, clear round it,
// so that it sits level with a label printed beside it in a 22-px rectangle and with a
// name centred in a 28-px row. The players choices add that many small figures.
constexpr int RADIO_W = 20, RADIO_H = 28, CHOICE_W = 46;

// The time-limit frame at (380, 545) on the screen, 328 x 44: its caption is printed
// 10 px in; the value (598, 554) 40 x 25 prints black, the arrows at 570 and 642.
constexpr int TIME_X = 380, TIME_Y = 545, TIME_W = 328, TIME_H = 44;
constexpr int TIME_VALUE_X = 598, TIME_VALUE_Y = 554, TIME_VALUE_W = 40, TIME_VALUE_H = 25;
constexpr int TIME_MINUS_X = 570, TIME_PLUS_X = 642, TIME_ARROW_Y = 554;

// The game room, in screen coordinates.
constexpr int SCREEN_W = 800, SCREEN_H = 600;
constexpr int LEFT_SHEET_X = 28, SHEET_Y = 28, LEFT_SHEET_W = 302, SHEET_H = 562;
constexpr int RIGHT_SHEET_X = 370, RIGHT_SHEET_W = 344;
constexpr int COLUMN_X = 720, COLUMN_W = 72;
// The description (element 117: 44..297 x 50..237) and its arrows.
constexpr int DESC_X = 36, DESC_Y = 44, DESC_W = 264, DESC_H = 200;
constexpr int LEFT_ARROW_X = 302, DESC_UP_Y = 50, DESC_DOWN_Y = 212;
// The scenario rows (33, 282 + 33 i), 267 x 28, eight of them, and their arrows.
constexpr int LIST_ROW_X = 33, LIST_ROW_Y = 282, LIST_ROW_PITCH = 33, LIST_ROWS = 8;
constexpr int LIST_ROW_W = 267, LIST_ROW_H = 28;
constexpr int LIST_UP_Y = 282, LIST_DOWN_Y = 516;
// The chat (element 105: 381..644 x 50..172), its arrows and the entry row at (380, 212).
constexpr int CHAT_X = 375, CHAT_Y = 44, CHAT_W = 272, CHAT_H = 136;
constexpr int CHAT_ARROW_X = 650, CHAT_UP_Y = 50, CHAT_DOWN_Y = 148;
constexpr int ENTRY_X = 380, ENTRY_Y = 212;
// The player rows at (380, 267 + 69 i), 328 x 34: the flag box (41 x 27) at the corner,
// the name (elements 113.. at 458..701); below, minus at 458, the prestige value in
// 486..535, plus at 538, 36 px down.
constexpr int PLAYER_X = 380, PLAYER_Y = 267, PLAYER_PITCH = 69, PLAYERS = 4;
constexpr int PLAYER_W = 328;
constexpr int FLAG_BOX_W = 41, FLAG_BOX_H = 27;
constexpr int PRESTIGE_DY = 36, PRESTIGE_MINUS_X = 458, PRESTIGE_VALUE_X = 486,
              PRESTIGE_VALUE_W = 50, PRESTIGE_VALUE_H = 25, PRESTIGE_PLUS_X = 538;
// The time-limit toggle, Start and Leave at x 724.
constexpr int COLUMN_BUTTON_X = 724;
constexpr int kColumnButtonY[] = {455, 499, 543};
constexpr const char* kColumnLabels[] = {"Time", "Start", "Leave"};

constexpr Rgb WELL = RgbOf(14, 17, 12);
constexpr Rgb INK = RgbOf(0xE8, 0xE0, 0xC0);
// The face black text is printed on: the typed name or address, the time value.
constexpr Rgb PAPER_TOP = RgbOf(236, 228, 196), PAPER_BOTTOM = RgbOf(206, 194, 150);

// ---------------------------------------------------------------- pieces

void Well(Canvas& c, int x, int y, int w, int h, float depth = 0.8f)
{
    SunkenWell(c, x, y, w, h, depth, 3, 0.22f);
}

// A sunken paper face for black text.
void PaperWell(Canvas& c, int x, int y, int w, int h)
{
    Gradient(c, x, y, w, h, PAPER_TOP, PAPER_BOTTOM);
    Grain(c, x, y, w, h, 1.5f, uint32_t(x * 31 + y));
    FillRect(c, x, y, w, 2, UI_BLACK, 0.25f);
    FillRect(c, x, y, 2, h, UI_BLACK, 0.2f);
    Bevel(c, x, y, w, h, 1, false);
}

// Lays a picture over the canvas with its corner at (x, y), at opacity a.
void Paste(Canvas& c, const Canvas& picture, int x, int y, float a)
{
    for (int py = 0; py < picture.height; ++py)
        for (int px = 0; px < picture.width; ++px)
            if (c.Inside(x + px, y + py))
                c.Blend(x + px, y + py,
                        picture.colour[size_t(py) * size_t(picture.width) + size_t(px)],
                        a * picture.alpha[size_t(py) * size_t(picture.width) + size_t(px)]);
}

// A recess a button or arrow stands in: a dark socket a little larger than it.
void Socket(Canvas& c, int x, int y, int w, int h)
{
    FillRect(c, x - 2, y - 2, w + 4, h + 4, WELL, 0.5f);
    Bevel(c, x - 2, y - 2, w + 4, h + 4, 1, false);
}

// The groove a list's arrows run along.
void Groove(Canvas& c, int x, int top, int bottom)
{
    FillRect(c, x, top, 5, bottom - top, UI_BLACK, 0.45f);
    FillRect(c, x + 4, top, 1, bottom - top, UI_PARCHMENT, 0.12f);
    for (int y = top + 10; y < bottom - 4; y += 24)
        FillRect(c, x - 2, y, 9, 1, UI_GOLD, 0.3f);
}

// The arrows' places with the groove between them.
void ArrowColumn(Canvas& c, int x, int upY, int downY)
{
    Socket(c, x, upY, ARROW_W, ARROW_H);
    Socket(c, x, downY, ARROW_W, ARROW_H);
    if (downY - upY > ARROW_H + 12) Groove(c, x + ARROW_W / 2 - 2, upY + ARROW_H + 5, downY - 4);
}

// Three linked stations: the network's emblem, centred on (cx, cy), r its radius.
void Emblem(Mask& m, float cx, float cy, float r)
{
    const Pt a{cx, cy - r}, b{cx - r * 0.87f, cy + r * 0.5f}, d{cx + r * 0.87f, cy + r * 0.5f};
    const float line = std::max(1.2f, r * 0.09f), dot = std::max(2.5f, r * 0.22f);
    MaskLine(m, a, b, line);
    MaskLine(m, b, d, line);
    MaskLine(m, d, a, line);
    for (const Pt& p : {a, b, d})
        MaskEllipse(m, p.x, p.y, dot, dot);
    MaskRing(m, cx, cy, r * 1.45f, r * 1.45f - line);
}

// A card: raised olive steel lit evenly (a short card is its top and bottom edge
// rows joined, so its shade must not change down the middle), the gold hairline, a
// sunken caption band ruled in gold.
Canvas Card(int w, int h, uint32_t seed)
{
    Canvas c(w, h, RgbScale(UI_PANEL_LIGHT, 0.86f));
    Gradient(c, 0, 0, w, CAPTION_Y + CAPTION_H + 8, RgbScale(UI_PANEL_LIGHT, 0.98f),
             RgbScale(UI_PANEL_LIGHT, 0.86f));
    Grain(c, 0, 0, w, h, 2.5f, seed);
    Bevel(c, 0, 0, w, h, 2, true);
    GoldHairline(c, 5, 0.7f);
    FillRect(c, CAPTION_X, CAPTION_Y, w - 2 * CAPTION_X, CAPTION_H, WELL, 0.55f);
    Bevel(c, CAPTION_X, CAPTION_Y, w - 2 * CAPTION_X, CAPTION_H, 1, false);
    FillRect(c, CAPTION_X + 6, CAPTION_Y + CAPTION_H + 3, w - 2 * CAPTION_X - 12, 1, UI_GOLD,
             0.45f);
    FillRect(c, CAPTION_X + 6, CAPTION_Y + CAPTION_H + 4, w - 2 * CAPTION_X - 12, 1, UI_BLACK,
             0.3f);
    Rim(c, UI_BLACK, 0.4f, UI_BLACK, 0.7f);
    return c;
}

Canvas SessionCard()
{
    Canvas c = Card(SESSION_W, SESSION_H, 0x5E5510u);
    const int wellH = SESSION_ROW_PITCH * (SESSION_ROWS - 1) + ROW_H + 6;
    Well(c, SESSION_ROW_X - 3, SESSION_ROW_Y - 3, ROW_W + 6, wellH, 0.6f);
    // A dark bar under each row: the name prints on it beside the row's radio button.
    const Canvas slot = ListRowCanvas(ROW_W, ROW_H, false, false);
    for (int r = 0; r < SESSION_ROWS; ++r)
        Paste(c, slot, SESSION_ROW_X, SESSION_ROW_Y + SESSION_ROW_PITCH * r, 1.0f);
    ArrowColumn(c, SESSION_ARROW_X, SESSION_UP_Y, SESSION_DOWN_Y);
    Socket(c, JOIN_X, SESSION_BUTTON_Y, BUTTON, BUTTON);
    Socket(c, SESSION_BACK_X, SESSION_BUTTON_Y, BUTTON, BUTTON);
    return c;
}

// The text field of the entry card: paper in a dark rim.
ShapeWriterImage EntryField()
{
    Canvas c(FIELD_W, FIELD_H, WELL);
    PaperWell(c, 0, 0, FIELD_W, FIELD_H);
    Rim(c, UI_BLACK, 0.6f, UI_PARCHMENT, 0.25f);
    return CanvasImage(c);
}

// A closed plate: dim olive steel with a faint diagonal hatch, the same all over.
ShapeWriterImage ClosedPlate()
{
    constexpr int W = PLAYER_W + 8, H = 66;
    Canvas c(W, H, RgbScale(UI_PANEL_DARK, 0.62f));
    Grain(c, 0, 0, W, H, 2.0f, 0xC105Eu);
    Mask hatch(W, H);
    for (int k = -H; k < W; k += 9)
        MaskLine(hatch, {float(k), float(H)}, {float(k + H), 0.0f}, 1.2f);
    PaintMask(c, hatch, UI_BLACK, 0.22f);
    PaintMask(c, hatch, UI_PARCHMENT, 0.05f, 1, 0);
    Bevel(c, 0, 0, W, H, 2, false, 0.8f);
    return CanvasImage(c);
}

// A round socket centred at (10, 14); chosen it holds a gold ball.
void RadioSocket(Canvas& c, bool chosen)
{
    const float cx = 10.0f, cy = 14.0f;
    Mask ring(c.width, c.height), socket(c.width, c.height);
    MaskEllipse(ring, cx, cy, 7.5f, 7.5f);
    MaskEllipse(socket, cx, cy, 6.0f, 6.0f);
    PaintMask(c, ring, UI_BLACK, 0.5f, 1, 1);
    PaintMask(c, ring, RgbScale(UI_PANEL_LIGHT, 1.2f));
    PaintMaskRelief(c, ring, 1.0f);
    PaintMask(c, socket, RgbOf(14, 16, 12));
    Mask rim(c.width, c.height);
    MaskRing(rim, cx, cy, 6.0f, 5.0f);
    PaintMask(c, rim, UI_BLACK, 0.6f);
    if (chosen) {
        Mask ball(c.width, c.height);
        MaskEllipse(ball, cx, cy, 4.0f, 4.0f);
        PaintMaskGradient(c, ball, RgbOf(250, 224, 140), RgbOf(170, 120, 30), int(cy) - 4,
                          int(cy) + 4);
        Mask glint(c.width, c.height);
        MaskEllipse(glint, cx - 1.3f, cy - 1.4f, 1.4f, 1.2f);
        PaintMask(c, glint, RgbOf(255, 248, 210), 0.9f);
    }
}

ShapeWriterImage Radio(PlainState state)
{
    Canvas c(RADIO_W, RADIO_H, UI_BLACK, 0.0f);
    RadioSocket(c, state == PlainState::PRESSED);
    return CanvasImage(state == PlainState::INACTIVE ? GreyedCanvas(c) : c);
}

// A helmeted figure, seen from the front, its head at (x, y).
void Figure(Mask& m, float x, float y, float s)
{
    MaskEllipse(m, x, y, 2.2f * s, 2.3f * s);
    MaskRect(m, x - 3.2f * s, y - 1.2f * s, 6.4f * s, 1.3f * s); // the helmet's brim
    const Pt body[5] = {{x - 3.8f * s, y + 9.0f * s},
                        {x - 2.8f * s, y + 3.4f * s},
                        {x + 2.8f * s, y + 3.4f * s},
                        {x + 3.8f * s, y + 9.0f * s},
                        {x, y + 9.8f * s}};
    MaskPolygon(m, body);
}

// The "n players" choice: the radio socket, then n small figures.
ShapeWriterImage PlayersChoice(int n, PlainState state)
{
    const bool chosen = state == PlainState::PRESSED;
    Canvas c(CHOICE_W, RADIO_H, UI_BLACK, 0.0f);
    RadioSocket(c, chosen);
    Mask people(CHOICE_W, RADIO_H);
    for (int i = 0; i < n; ++i)
        Figure(people, 23.5f + 6.5f * float(i), 9.5f, 1.0f);
    PaintMask(c, people, UI_BLACK, 0.5f, 1, 1);
    PaintMask(c, people, chosen ? UI_GOLD : UI_PARCHMENT, 0.95f);
    return CanvasImage(state == PlainState::INACTIVE ? GreyedCanvas(c) : c);
}

void GlyphHourglass(Mask& m)
{
    MaskRect(m, 6.0f, 4.0f, 13.0f, 2.0f);
    MaskRect(m, 6.0f, 19.0f, 13.0f, 2.0f);
    const Pt top[4] = {{7.5f, 6.0f}, {17.5f, 6.0f}, {13.3f, 12.5f}, {11.7f, 12.5f}};
    const Pt bottom[4] = {{11.7f, 12.5f}, {13.3f, 12.5f}, {17.5f, 19.0f}, {7.5f, 19.0f}};
    MaskPolygon(m, top);
    MaskPolygon(m, bottom);
}

// The time controls' frame, drawn where it lies on the room's ground: the caption's
// dark strip, the value's paper well and the arrows' sockets.
void TimeFrameAt(Canvas& c, int x, int y)
{
    Gradient(c, x, y, TIME_W, TIME_H, RgbScale(UI_PANEL_LIGHT, 0.95f),
             RgbScale(UI_PANEL_DARK, 0.8f));
    Grain(c, x, y, TIME_W, TIME_H, 2.5f, 0x71E1u);
    Bevel(c, x, y, TIME_W, TIME_H, 2, true);
    FillRect(c, x + 6, y + 8, TIME_MINUS_X - TIME_X - 14, TIME_H - 16, WELL, 0.45f);
    Bevel(c, x + 6, y + 8, TIME_MINUS_X - TIME_X - 14, TIME_H - 16, 1, false);
    PaperWell(c, x + TIME_VALUE_X - TIME_X, y + TIME_VALUE_Y - TIME_Y, TIME_VALUE_W, TIME_VALUE_H);
    const int arrowY = y + TIME_ARROW_Y - TIME_Y;
    Socket(c, x + TIME_MINUS_X - TIME_X, arrowY, ARROW_W, ARROW_H);
    Socket(c, x + TIME_PLUS_X - TIME_X, arrowY, ARROW_W, ARROW_H);
}

ShapeWriterImage TimeFrame()
{
    Canvas c(TIME_W, TIME_H, UI_PANEL_DARK);
    TimeFrameAt(c, 0, 0);
    Rim(c, UI_BLACK, 0.4f, UI_BLACK, 0.7f);
    return CanvasImage(c);
}

// ---------------------------------------------------------------- the game room

// A plate a player sits at: raised, its flag box's recess, the name's well, and below
// the prestige value's well between the minus and plus sockets, and the seat's number.
void PlayerPlate(Canvas& c, int slot)
{
    const int top = PLAYER_Y + PLAYER_PITCH * slot;
    const int x = PLAYER_X - 4, y = top - 4, w = PLAYER_W + 8, h = 66;
    FillRect(c, x + 3, y + 3, w, h, UI_BLACK, 0.35f);
    Gradient(c, x, y, w, h, RgbScale(UI_PANEL_LIGHT, 0.9f), RgbScale(UI_PANEL_DARK, 0.72f));
    Grain(c, x, y, w, h, 2.5f, 0x9A7E0u + uint32_t(slot));
    Bevel(c, x, y, w, h, 2, true);
    FillRect(c, PLAYER_X - 1, top - 1, FLAG_BOX_W + 2, FLAG_BOX_H + 2, WELL, 0.7f);
    Well(c, 454, top + 4, PLAYER_X + PLAYER_W - 454, 19, 0.85f);
    const int py = top + PRESTIGE_DY;
    Socket(c, PRESTIGE_MINUS_X, py, ARROW_W, ARROW_H);
    Socket(c, PRESTIGE_PLUS_X, py, ARROW_W, ARROW_H);
    // The value is printed centred in its 25-px rectangle, so its line starts 5 px down;
    // the labels beside it stand on the same line.
    Well(c, PRESTIGE_VALUE_X, py, PRESTIGE_VALUE_W, PRESTIGE_VALUE_H, 0.9f);
    ShadowLabel(c, PRESTIGE_VALUE_X + PRESTIGE_VALUE_W + 28, py + 5, "% prestige",
                RgbScale(INK, 0.6f));
    const std::string seat = "Player " + std::to_string(slot + 1);
    ShadowLabel(c, PLAYER_X + 2, py + 5, seat.c_str(), RgbScale(INK, 0.7f));
}

Canvas GameRoomCanvas()
{
    Canvas c(SCREEN_W, SCREEN_H, UI_PANEL_DARK);
    TableGroundOf(c, 41);
    WorldMapGround(c);
    TableSheet(c, LEFT_SHEET_X, SHEET_Y, LEFT_SHEET_W, SHEET_H, 0.62f);
    TableSheet(c, RIGHT_SHEET_X, SHEET_Y, RIGHT_SHEET_W, SHEET_H, 0.7f);
    TableSheet(c, COLUMN_X, SHEET_Y, COLUMN_W, SHEET_H, 0.55f);

    // The scenarios: the description, then the list of those for the players chosen.
    Well(c, DESC_X, DESC_Y, DESC_W, DESC_H, 0.75f);
    for (int y = DESC_Y + 21; y < DESC_Y + DESC_H - 8; y += 17)
        FillRect(c, DESC_X + 8, y, DESC_W - 16, 1, UI_PARCHMENT, 0.05f);
    ArrowColumn(c, LEFT_ARROW_X, DESC_UP_Y, DESC_DOWN_Y);
    ShadowLabel(c, LIST_ROW_X + 2, 256, "Scenarios", UI_GOLD);
    FillRect(c, LIST_ROW_X + 70, 263, LIST_ROW_W - 70, 1, UI_GOLD, 0.4f);
    const int listH = LIST_ROW_PITCH * (LIST_ROWS - 1) + LIST_ROW_H + 8;
    Well(c, LIST_ROW_X - 4, LIST_ROW_Y - 4, LIST_ROW_W + 6, listH, 0.6f);
    for (int r = 0; r < LIST_ROWS; ++r) {
        const int y = LIST_ROW_Y + LIST_ROW_PITCH * r;
        FillRect(c, LIST_ROW_X, y, LIST_ROW_W, LIST_ROW_H, WELL, 0.35f);
        Bevel(c, LIST_ROW_X, y, LIST_ROW_W, LIST_ROW_H, 1, false, 0.6f);
    }
    ArrowColumn(c, LEFT_ARROW_X, LIST_UP_Y, LIST_DOWN_Y);
    Mask mark(c.width, c.height);
    Emblem(mark, float(LEFT_SHEET_X + LEFT_SHEET_W / 2), 570.0f, 7.0f);
    PaintMask(c, mark, INK, 0.15f);

    // The chat, the line being typed (its row's face is on the ground too: the typed
    // line's element repaints from the ground inside the row), and the players.
    Well(c, CHAT_X, CHAT_Y, CHAT_W, CHAT_H, 0.8f);
    ArrowColumn(c, CHAT_ARROW_X, CHAT_UP_Y, CHAT_DOWN_Y);
    ShadowLabel(c, ENTRY_X + 2, 191, "Message to all players", RgbScale(INK, 0.85f));
    Socket(c, ENTRY_X, ENTRY_Y, LIST_ROW_W, LIST_ROW_H);
    Paste(c, ListRowCanvas(LIST_ROW_W, LIST_ROW_H, false, true), ENTRY_X, ENTRY_Y, 1.0f);
    for (int slot = 0; slot < PLAYERS; ++slot)
        PlayerPlate(c, slot);
    // The time controls' frame as the ground: the value repaints from it.
    TimeFrameAt(c, TIME_X, TIME_Y);

    // The column: the emblem, then the time limit, Start and Leave.
    Mask emblem(c.width, c.height);
    Emblem(emblem, float(COLUMN_X + COLUMN_W / 2), 96.0f, 18.0f);
    PaintMask(c, emblem, UI_BLACK, 0.35f, 1, 1);
    PaintMask(c, emblem, UI_GOLD, 0.5f);
    for (int i = 0; i < 3; ++i) {
        Socket(c, COLUMN_BUTTON_X, kColumnButtonY[i], BUTTON, BUTTON);
        ShadowLabel(c, COLUMN_BUTTON_X + BUTTON + 5, kColumnButtonY[i] + 6, kColumnLabels[i], INK);
    }
    return c;
}

} // namespace

ShapeWriterImage GameRoomGround()
{
    return CanvasImage(GameRoomCanvas());
}

ShapeWriterImage PanelCardGround()
{
    return CanvasImage(Card(CARD_W, CARD_H, 0x6E7A11u));
}

ShapeWriterImage SessionCardGround()
{
    return CanvasImage(SessionCard());
}

bool DrawNetworkScreenFile(const char* file, std::vector<ShapeWriterImage>& images)
{
    if (std::string(file) != "dialog.s16") return false;
    std::vector<ShapeWriterImage> out(DIALOG_IMAGES);
    out[IMAGE_FIELD] = EntryField();
    out[IMAGE_CLOSED] = ClosedPlate();
    out[IMAGE_CARD] = PanelCardGround();
    out[IMAGE_SESSION_CARD] = SessionCardGround();
    out[IMAGE_TIME_FRAME] = TimeFrame();
    // 10 and 11 (the field's and the closed plate's selected numbers) are the greyed
    // radio and "2 players"; the frames' greyed and selected numbers (7..9, 12..14) are
    // the "3" and "4" players and the toggle: the frames, the field and the closed plate
    // show their normal image only.
    out[IMAGE_RADIO] = Radio(PlainState::NORMAL);
    out[IMAGE_RADIO + SELECTED] = Radio(PlainState::PRESSED);
    out[IMAGE_RADIO + GREYED] = Radio(PlainState::INACTIVE);
    for (int n = 2; n <= 4; ++n) {
        const int base = IMAGE_PLAYERS_2 + n - 2;
        out[size_t(base)] = PlayersChoice(n, PlainState::NORMAL);
        out[size_t(base + SELECTED)] = PlayersChoice(n, PlainState::PRESSED);
        out[size_t(base + GREYED)] = PlayersChoice(n, PlainState::INACTIVE);
    }
    out[IMAGE_TIME_TOGGLE] = PictureButton(BUTTON, BUTTON, GlyphHourglass, PlainState::NORMAL);
    out[IMAGE_TIME_TOGGLE + SELECTED] =
        PictureButton(BUTTON, BUTTON, GlyphHourglass, PlainState::PRESSED);
    out[IMAGE_TIME_TOGGLE + GREYED] =
        PictureButton(BUTTON, BUTTON, GlyphHourglass, PlainState::INACTIVE);
    images = std::move(out);
    return true;
}
