// The multiplayer screen's pictures.
//
// "dialog.s16" holds the set-up cards and their choices. Its buttons (numbers 292..301)
// draw image n - 292, selected or pressed 10 on and greyed 5 on, so the greyed images
// of the three frames (7, 8, 9) are the normal images of the "3" and "4" players
// choices and the time-limit toggle: the frames are drawn as plain pictures, in their
// normal image only.
//   2        the card of panels 0..5, 258 x 253: a caption band, a socket for the
//            Next and Back buttons at the bottom right, a faint emblem
//   3        the session list's card, 290 x 227: the list well with its five rows,
//            the scroll groove and the Join and Back sockets in a column at the right
//   4        the time-limit frame laid under the time controls, 334 x 52
//   5 15 10  a choice row, 230 x 28: the radio buttons and the session rows
//   6..8     the 2, 3 and 4 players choices, 64 x 56 (selected 16..18, greyed 11..13)
//   9 19 14  the time-limit toggle, 25 x 25
// "start.s16" image 1 is the game room's ground: the start backdrop's table with a
// sheet for the scenarios (description well, list well), a sheet for the chat and the
// players (chat well, entry socket, four player plates) and a column for the time,
// Start and Leave buttons. Images 2 and 3 are the two cards as their buttons are
// restored from: card-sized, read at a button's place inside its card; image 2 also
// holds the text field's well of the shared entry card.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "InterfaceArt.h"

namespace {

constexpr int DIALOG_IMAGES = 20;
constexpr int SELECTED = 10, GREYED = 5;

constexpr int IMAGE_CARD = 2, IMAGE_SESSION_CARD = 3, IMAGE_TIME_FRAME = 4, IMAGE_ROW = 5;
constexpr int IMAGE_PLAYERS_2 = 6, IMAGE_TIME_TOGGLE = 9;

// The cards. Coordinates inside a card.
constexpr int CARD_W = 258, CARD_H = 253;
constexpr int SESSION_W = 290, SESSION_H = 227;
constexpr int CAPTION_X = 8, CAPTION_Y = 6, CAPTION_H = 22;
// Next and Back on every card of panels 0..5, 25 x 25.
constexpr int BUTTON = 25;
constexpr int NEXT_X = 188, BACK_X = 220, CARD_BUTTON_Y = 214;
// The entry card's text field (22, 57)-(230, 77).
constexpr int FIELD_X = 22, FIELD_Y = 57, FIELD_W = 209, FIELD_H = 21;
// The session rows (13, 41 + 31 i), the arrows and the Join and Back column.
constexpr int ROW_W = 230, ROW_H = 28;
constexpr int SESSION_ROW_X = 13, SESSION_ROW_Y = 41, SESSION_ROW_PITCH = 31, SESSION_ROWS = 5;
constexpr int ARROW_W = 19, ARROW_H = 11;
constexpr int SESSION_ARROW_X = 250, SESSION_UP_Y = 41, SESSION_DOWN_Y = 107;
constexpr int SESSION_BUTTON_X = 247, JOIN_Y = 131, SESSION_BACK_Y = 165;

// The players choices.
constexpr int CHOICE_W = 64, CHOICE_H = 56;

// The time-limit frame at (378, 543) on the screen; places inside it.
constexpr int TIME_W = 334, TIME_H = 52;
constexpr int TIME_X = 378, TIME_Y = 543;
constexpr int TIME_MINUS_X = 400 - TIME_X, TIME_PLUS_X = 454 - TIME_X, TIME_ARROW_Y = 554 - TIME_Y;
constexpr int TIME_VALUE_X = 422 - TIME_X, TIME_VALUE_Y = 547 - TIME_Y, TIME_VALUE_W = 28,
              TIME_VALUE_H = 22;

// The game room, in screen coordinates.
constexpr int SCREEN_W = 800, SCREEN_H = 600;
constexpr int LEFT_SHEET_X = 28, SHEET_Y = 28, LEFT_SHEET_W = 302, SHEET_H = 562;
constexpr int RIGHT_SHEET_X = 370, RIGHT_SHEET_W = 344;
constexpr int COLUMN_X = 720, COLUMN_W = 72;
// The description (element 117: 44..297 x 50..237) and its arrows.
constexpr int DESC_X = 36, DESC_Y = 44, DESC_W = 268, DESC_H = 200;
constexpr int LEFT_ARROW_X = 307, DESC_UP_Y = 46, DESC_DOWN_Y = 231;
// The scenario rows (33, 282 + 33 i), 267 x 28, eight of them, and their arrows.
constexpr int LIST_ROW_X = 33, LIST_ROW_Y = 282, LIST_ROW_PITCH = 33, LIST_ROWS = 8;
constexpr int LIST_ROW_W = 267, LIST_ROW_H = 28;
constexpr int LIST_UP_Y = 282, LIST_DOWN_Y = 531;
// The chat (element 105: 381..644 x 50..172), its arrows and the entry row at (380, 212).
constexpr int CHAT_X = 375, CHAT_Y = 44, CHAT_W = 274, CHAT_H = 136;
constexpr int CHAT_ARROW_X = 652, CHAT_UP_Y = 46, CHAT_DOWN_Y = 168;
constexpr int ENTRY_X = 380, ENTRY_Y = 212;
// The player rows at (380, 267 + 69 i): the flag box (41 x 27) at the corner, the
// prestige value (elements 106.. at 424..447), its two arrows below it, the name
// (elements 113.. at 458..701).
constexpr int PLAYER_X = 380, PLAYER_Y = 267, PLAYER_PITCH = 69, PLAYERS = 4;
constexpr int FLAG_BOX_W = 41, FLAG_BOX_H = 27;
// Start, Leave and the time-limit toggle at x 724.
constexpr int COLUMN_BUTTON_X = 724;
constexpr int kColumnButtonY[] = {455, 499, 543};
constexpr const char* kColumnLabels[] = {"Time", "Start", "Leave"};

constexpr Rgb WELL = RgbOf(14, 17, 12);
constexpr Rgb INK = RgbOf(0xE8, 0xE0, 0xC0);

// ---------------------------------------------------------------- pieces

void Well(Canvas& c, int x, int y, int w, int h, float depth = 0.8f)
{
    SunkenWell(c, x, y, w, h, depth, 3, 0.22f);
}

// Lays a picture over the canvas with its corner at (x, y), at opacity a.
void Paste(Canvas& c, const Canvas& picture, int x, int y, float a)
{
    for (int py = 0; py < picture.height; ++py)
        for (int px = 0; px < picture.width; ++px)
            if (c.Inside(x + px, y + py))
                c.Blend(x + px, y + py, picture.colour[size_t(py) * size_t(picture.width) + size_t(px)],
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

// A card: raised olive steel, the gold hairline, a sunken caption band ruled in gold.
Canvas Card(int w, int h, uint32_t seed)
{
    Canvas c(w, h, UI_PANEL_DARK);
    Gradient(c, 0, 0, w, h, RgbScale(UI_PANEL_LIGHT, 0.95f), RgbScale(UI_PANEL_DARK, 0.72f));
    Grain(c, 0, 0, w, h, 2.5f, seed);
    Bevel(c, 0, 0, w, h, 2, true);
    GoldHairline(c, 5, 0.7f);
    FillRect(c, CAPTION_X, CAPTION_Y, w - 2 * CAPTION_X, CAPTION_H, WELL, 0.55f);
    Bevel(c, CAPTION_X, CAPTION_Y, w - 2 * CAPTION_X, CAPTION_H, 1, false);
    FillRect(c, CAPTION_X + 6, CAPTION_Y + CAPTION_H + 3, w - 2 * CAPTION_X - 12, 1, UI_GOLD, 0.45f);
    FillRect(c, CAPTION_X + 6, CAPTION_Y + CAPTION_H + 4, w - 2 * CAPTION_X - 12, 1, UI_BLACK, 0.3f);
    Rim(c, UI_BLACK, 0.4f, UI_BLACK, 0.7f);
    return c;
}

Canvas PanelCard()
{
    Canvas c = Card(CARD_W, CARD_H, 0x6E7A11u);
    // The emblem, engraved faintly in the empty lower left.
    Mask m(CARD_W, CARD_H);
    Emblem(m, 56.0f, 196.0f, 22.0f);
    PaintMask(c, m, UI_BLACK, 0.25f, 1, 1);
    PaintMask(c, m, INK, 0.1f);
    // Next and Back in one socket.
    Socket(c, NEXT_X, CARD_BUTTON_Y, BACK_X - NEXT_X + BUTTON, BUTTON);
    return c;
}

Canvas SessionCard()
{
    Canvas c = Card(SESSION_W, SESSION_H, 0x5E5510u);
    const int wellX = SESSION_ROW_X - 3, wellY = SESSION_ROW_Y - 3;
    const int wellH = SESSION_ROW_PITCH * (SESSION_ROWS - 1) + ROW_H + 6;
    Well(c, wellX, wellY, ROW_W + 6, wellH, 0.6f);
    // A slot under each row, so an empty row still reads as a place.
    const Canvas slot = ListRowCanvas(ROW_W, ROW_H, false, false);
    for (int r = 0; r < SESSION_ROWS; ++r)
        Paste(c, slot, SESSION_ROW_X, SESSION_ROW_Y + SESSION_ROW_PITCH * r, 0.6f);
    ArrowColumn(c, SESSION_ARROW_X, SESSION_UP_Y, SESSION_DOWN_Y);
    Socket(c, SESSION_BUTTON_X, JOIN_Y, BUTTON, BUTTON);
    Socket(c, SESSION_BUTTON_X, SESSION_BACK_Y, BUTTON, BUTTON);
    return c;
}

// A choice row: a dark bar; chosen, the lit parchment face black text reads on, with
// a gold edge.
ShapeWriterImage ChoiceRow(PlainState state)
{
    Canvas c = ListRowCanvas(ROW_W, ROW_H, state == PlainState::PRESSED, false);
    if (state == PlainState::PRESSED) {
        Mask m(ROW_W, ROW_H), inner(ROW_W, ROW_H);
        MaskRect(m, 1.0f, 1.0f, float(ROW_W) - 2.0f, float(ROW_H) - 2.0f);
        MaskRect(inner, 2.5f, 2.5f, float(ROW_W) - 5.0f, float(ROW_H) - 5.0f);
        MaskSubtract(m, inner);
        PaintMask(c, m, UI_GOLD, 0.9f);
    }
    return CanvasImage(state == PlainState::INACTIVE ? GreyedCanvas(c) : c);
}

// A helmeted figure, seen from the front, its head at (x, y).
void Figure(Mask& m, float x, float y, float s)
{
    MaskEllipse(m, x, y, 3.2f * s, 3.4f * s);
    MaskRect(m, x - 4.6f * s, y - 1.6f * s, 9.2f * s, 1.6f * s); // the helmet's brim
    const Pt body[5] = {{x - 5.5f * s, y + 12.0f * s},
                        {x - 4.0f * s, y + 4.8f * s},
                        {x + 4.0f * s, y + 4.8f * s},
                        {x + 5.5f * s, y + 12.0f * s},
                        {x, y + 13.0f * s}};
    MaskPolygon(m, body);
}

// The "n players" choice: the number large, n figures in a row beneath it.
ShapeWriterImage PlayersChoice(int n, PlainState state)
{
    const bool pressed = state == PlainState::PRESSED;
    Canvas c(CHOICE_W, CHOICE_H, UI_PANEL_DARK);
    if (pressed)
        Gradient(c, 0, 0, CHOICE_W, CHOICE_H, RgbOf(238, 228, 190), RgbOf(190, 170, 110));
    else
        Gradient(c, 0, 0, CHOICE_W, CHOICE_H, RgbScale(UI_PANEL_LIGHT, 1.1f),
                 RgbScale(UI_PANEL_DARK, 0.85f));
    Grain(c, 0, 0, CHOICE_W, CHOICE_H, 2.0f, 600u + uint32_t(n));
    const int shift = pressed ? 1 : 0;
    const Rgb face = pressed ? RgbOf(60, 40, 8) : UI_PARCHMENT;
    const std::string number = std::to_string(n);
    Mask digits(CHOICE_W, CHOICE_H);
    const int w = TextWidth(number.c_str()) * 2;
    MaskText(digits, CHOICE_W / 2 - w / 2 + shift, 4 + shift, number.c_str(), 2);
    PaintMask(c, digits, UI_BLACK, pressed ? 0.2f : 0.5f, 1, 1);
    PaintMask(c, digits, pressed ? RgbOf(90, 60, 10) : UI_GOLD);
    Mask people(CHOICE_W, CHOICE_H);
    const float s = 0.9f, step = 12.5f;
    const float first = float(CHOICE_W) / 2.0f - step * float(n - 1) / 2.0f;
    for (int i = 0; i < n; ++i)
        Figure(people, first + step * float(i) + float(shift), 37.0f + float(shift), s);
    PaintMask(c, people, UI_BLACK, 0.4f, 1, 1);
    PaintMask(c, people, face, 0.9f);
    Bevel(c, 0, 0, CHOICE_W, CHOICE_H, 2, !pressed);
    if (pressed) {
        Mask m(CHOICE_W, CHOICE_H), inner(CHOICE_W, CHOICE_H);
        MaskRect(m, 2.0f, 2.0f, float(CHOICE_W) - 4.0f, float(CHOICE_H) - 4.0f);
        MaskRect(inner, 3.5f, 3.5f, float(CHOICE_W) - 7.0f, float(CHOICE_H) - 7.0f);
        MaskSubtract(m, inner);
        PaintMask(c, m, UI_GOLD, 0.9f);
    }
    Rim(c, UI_BLACK, 0.35f, UI_BLACK, 0.6f);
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

// The frame of the time controls: a plate with the value's well, sockets for its
// arrows and the caption.
ShapeWriterImage TimeFrame()
{
    Canvas c(TIME_W, TIME_H, UI_PANEL_DARK);
    Gradient(c, 0, 0, TIME_W, TIME_H, RgbScale(UI_PANEL_LIGHT, 0.95f), RgbScale(UI_PANEL_DARK, 0.75f));
    Grain(c, 0, 0, TIME_W, TIME_H, 2.5f, 0x71E1u);
    Bevel(c, 0, 0, TIME_W, TIME_H, 2, true);
    GoldHairline(c, 4, 0.6f);
    Well(c, TIME_VALUE_X, TIME_VALUE_Y, TIME_VALUE_W, TIME_VALUE_H, 0.9f);
    Socket(c, TIME_MINUS_X, TIME_ARROW_Y, ARROW_W, ARROW_H);
    Socket(c, TIME_PLUS_X, TIME_ARROW_Y, ARROW_W, ARROW_H);
    const int textX = TIME_PLUS_X + ARROW_W + 12;
    ShadowLabel(c, textX, 11, "Minutes for each turn", INK);
    ShadowLabel(c, textX, 26, "0: no time limit", RgbScale(INK, 0.75f));
    Rim(c, UI_BLACK, 0.4f, UI_BLACK, 0.7f);
    return CanvasImage(c);
}

// ---------------------------------------------------------------- the game room

// A plate a player sits at: raised, its flag box's recess, the prestige value's well
// with its arrows below, the name's well, and the seat's number.
void PlayerPlate(Canvas& c, int slot)
{
    const int top = PLAYER_Y + PLAYER_PITCH * slot;
    const int x = PLAYER_X - 4, y = top - 4, w = 338, h = 66;
    FillRect(c, x + 3, y + 3, w, h, UI_BLACK, 0.35f);
    Gradient(c, x, y, w, h, RgbScale(UI_PANEL_LIGHT, 0.9f), RgbScale(UI_PANEL_DARK, 0.72f));
    Grain(c, x, y, w, h, 2.5f, 0x9A7E0u + uint32_t(slot));
    Bevel(c, x, y, w, h, 2, true);
    FillRect(c, PLAYER_X - 1, top - 1, FLAG_BOX_W + 2, FLAG_BOX_H + 2, WELL, 0.7f);
    Well(c, 423, top + 3, 26, 21, 0.9f);
    Socket(c, 427, top + 27, ARROW_W, ARROW_H);
    Socket(c, 427, top + 40, ARROW_W, ARROW_H);
    Well(c, 454, top + 4, 252, 19, 0.85f);
    FillRect(c, 458, top + 33, 244, 1, UI_GOLD, 0.3f);
    FillRect(c, 458, top + 34, 244, 1, UI_BLACK, 0.25f);
    const std::string seat = "Player " + std::to_string(slot + 1);
    ShadowLabel(c, 458, top + 39, seat.c_str(), RgbScale(INK, 0.7f));
    // The flag box's place reads as a seat even before a flag is there.
    Mask m(c.width, c.height);
    Emblem(m, float(PLAYER_X) + 20.5f, float(top) + 45.0f, 6.0f);
    PaintMask(c, m, INK, 0.12f);
}

Canvas GameRoomCanvas()
{
    Canvas c(SCREEN_W, SCREEN_H, UI_PANEL_DARK);
    TableGroundOf(c, 41);
    WorldMapGround(c);
    TableSheet(c, LEFT_SHEET_X, SHEET_Y, LEFT_SHEET_W, SHEET_H, 0.62f);
    TableSheet(c, RIGHT_SHEET_X, SHEET_Y, RIGHT_SHEET_W, SHEET_H, 0.62f);
    TableSheet(c, COLUMN_X, SHEET_Y, COLUMN_W, SHEET_H, 0.55f);

    // The scenarios: the description, then the list of those for the players chosen.
    Well(c, DESC_X, DESC_Y, DESC_W, DESC_H, 0.75f);
    for (int y = DESC_Y + 21; y < DESC_Y + DESC_H - 8; y += 17)
        FillRect(c, DESC_X + 8, y, DESC_W - 16, 1, UI_PARCHMENT, 0.05f);
    ArrowColumn(c, LEFT_ARROW_X, DESC_UP_Y, DESC_DOWN_Y);
    ShadowLabel(c, LIST_ROW_X + 2, 256, "Scenarios", UI_GOLD);
    FillRect(c, LIST_ROW_X + 70, 263, 230 - 70, 1, UI_GOLD, 0.4f);
    const int listH = LIST_ROW_PITCH * (LIST_ROWS - 1) + LIST_ROW_H + 8;
    Well(c, LIST_ROW_X - 4, LIST_ROW_Y - 4, LIST_ROW_W + 8, listH, 0.6f);
    for (int r = 0; r < LIST_ROWS; ++r) {
        const int y = LIST_ROW_Y + LIST_ROW_PITCH * r;
        FillRect(c, LIST_ROW_X, y, LIST_ROW_W, LIST_ROW_H, WELL, 0.35f);
        Bevel(c, LIST_ROW_X, y, LIST_ROW_W, LIST_ROW_H, 1, false, 0.6f);
    }
    ArrowColumn(c, LEFT_ARROW_X, LIST_UP_Y, LIST_DOWN_Y);
    Mask rose(c.width, c.height);
    Emblem(rose, float(LEFT_SHEET_X + LEFT_SHEET_W / 2), 568.0f, 7.0f);
    PaintMask(c, rose, INK, 0.15f);

    // The chat, the line being typed, and the players.
    Well(c, CHAT_X, CHAT_Y, CHAT_W, CHAT_H, 0.8f);
    ArrowColumn(c, CHAT_ARROW_X, CHAT_UP_Y, CHAT_DOWN_Y);
    ShadowLabel(c, ENTRY_X + 2, 190, "Message to all players", RgbScale(INK, 0.85f));
    // The entry row's face is on the ground as well: the typed line's element
    // repaints from the ground inside the row.
    Socket(c, ENTRY_X, ENTRY_Y, LIST_ROW_W, LIST_ROW_H);
    Paste(c, ListRowCanvas(LIST_ROW_W, LIST_ROW_H, false, true), ENTRY_X, ENTRY_Y, 1.0f);
    for (int slot = 0; slot < PLAYERS; ++slot)
        PlayerPlate(c, slot);
    // The time controls' frame lies in a dark recess; the value's element repaints
    // from it inside the frame's well.
    Well(c, TIME_X, TIME_Y, TIME_W, TIME_H, 0.55f);

    // The column: the emblem, then time limit, Start and Leave.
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
    Canvas c = PanelCard();
    Well(c, FIELD_X, FIELD_Y, FIELD_W, FIELD_H, 0.9f);
    return CanvasImage(c);
}

ShapeWriterImage SessionCardGround()
{
    return CanvasImage(SessionCard());
}

bool DrawNetworkScreenFile(const char* file, std::vector<ShapeWriterImage>& images)
{
    if (std::string(file) != "dialog.s16") return false;
    std::vector<ShapeWriterImage> out(DIALOG_IMAGES);
    // The numbers 292 and 293 draw nothing on any screen: small plain plates.
    for (int i : {0, 1})
        out[size_t(i)] = PlainInterfaceImage(20, 20);
    out[IMAGE_CARD] = CanvasImage(PanelCard());
    out[IMAGE_SESSION_CARD] = CanvasImage(SessionCard());
    out[IMAGE_TIME_FRAME] = TimeFrame();
    // A frame is never selected: its selected image is the greyed "3" or "4" players
    // choice or the greyed toggle; 10 and 11 (the unused numbers' selected images)
    // are the greyed row and "2" players choice.
    out[IMAGE_ROW] = ChoiceRow(PlainState::NORMAL);
    out[IMAGE_ROW + SELECTED] = ChoiceRow(PlainState::PRESSED);
    out[IMAGE_ROW + GREYED] = ChoiceRow(PlainState::INACTIVE);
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
