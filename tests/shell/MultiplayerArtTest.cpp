// Covers content/ (the multiplayer screen's pictures and texts).
// The multiplayer screen's pictures and texts in the data set: the cards, choices and
// the game room's ground fit the places the screen puts them, the texts printed on
// them read against what lies under them, and pictures of the cards and of a full
// game room are kept as artefacts to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>

#include "engine/DirectDraw.h"
#include "engine/Elements.h"
#include "engine/Hotspot.h"
#include "engine/Shape.h"
#include "platform/Blit.h"
#include "platform/Font.h"
#include "support/InterfaceData.h"
#include "support/ScreenPng.h"

namespace {

// Leaves the font as it found it, and the button offsets that resolving a picture
// number sets.
class MultiplayerArt : public InterfaceDataTest {
  protected:
    void SetUp() override
    {
        InterfaceDataTest::SetUp();
        offsets[0] = gButtonNormalOffset;
        offsets[1] = gButtonPressedOffset;
        offsets[2] = gButtonInactiveOffset;
    }
    void TearDown() override
    {
        if (openedFont) FontClose();
        gButtonNormalOffset = offsets[0];
        gButtonPressedOffset = offsets[1];
        gButtonInactiveOffset = offsets[2];
        InterfaceDataTest::TearDown();
    }
    bool OpenFont()
    {
        if (FontIsOpen()) return true;
        openedFont = FontOpen(FONT_SYSTEM_PATH);
        return openedFont;
    }
    bool openedFont = false;
    int16_t offsets[3] = {};
};

// The picture a button number shows in a state (0 normal, 1 selected, 2 greyed).
const ShapeImage* ButtonImage(int shape, int state)
{
    int16_t n = int16_t(shape);
    const ShapeSet* set = GetButtonShape(&n);
    if (!set) return nullptr;
    const int offset = state == 0   ? gButtonNormalOffset
                       : state == 1 ? gButtonPressedOffset
                                    : gButtonInactiveOffset;
    const int image = n + offset;
    return HasImage(set, image) ? &set->images[image] : nullptr;
}

double Luminance(double r, double g, double b)
{
    auto lin = [](double c) {
        c /= 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

// The mean colour of a rectangle of a surface (inclusive), as relative luminance.
double MeanLuminance(const Surface& s, int x1, int y1, int x2, int y2)
{
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) {
            const uint16_t p = s.row(y)[x];
            r += double(((p >> 11) & 31) * 255 / 31);
            g += double(((p >> 5) & 63) * 255 / 63);
            b += double((p & 31) * 255 / 31);
            ++n;
        }
    return Luminance(r / n, g / n, b / n);
}

double Contrast(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The text colours the screen prints in: 0 the default, 7 black (a chosen row), 9
// green (the rows and the description), 1, 6 and 5 the chat colours of slots 0, 2, 3.
double TextLuminance(int colour)
{
    switch (colour) {
    case 0:
        return Luminance(251, 251, 153);
    case 1:
        return Luminance(220, 220, 50);
    case 5:
        return Luminance(128, 255, 255);
    case 6:
        return Luminance(255, 255, 255);
    case 9:
        return Luminance(125, 255, 100);
    default:
        return Luminance(0, 0, 0);
    }
}

} // namespace

TEST_F(MultiplayerArt, CardsChoicesAndFramesHaveTheSizesTheScreenPlacesThemAt)
{
    // The field, the closed plate and the frames are drawn in their normal picture only: their
    // greyed and selected numbers are other buttons' pictures.
    const struct {
        int shape, width, height;
        bool threeStates;
    } cases[] = {
        {292, 209, 21, false},  // the entry card's text field (22, 57)-(230, 77)
        {293, 336, 66, false},  // the closed plate over an unused seat's plate
        {294, 258, 253, false}, // every card of the connection ... host-or-join panels
        {295, 290, 227, false}, // the session list's card
        {296, 328, 44, false},  // the time-limit frame
        {297, 20, 28, true},    // the radio button, level with a label in a 22-px rectangle
        {298, 46, 28, true},    {299, 46, 28, true},
        {300, 46, 28, true},    {301, 25, 25, true}, // the time-limit toggle beside Start and Leave
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        for (int state = 0; state < (c.threeStates ? 3 : 1); ++state) {
            const ShapeImage* image = ButtonImage(c.shape, state);
            ASSERT_NE(image, nullptr) << "state " << state;
            EXPECT_EQ(image->width, c.width) << "state " << state;
            EXPECT_EQ(image->height, c.height) << "state " << state;
        }
    }
    // The three players choices must tell apart in every state, and each state from
    // the others.
    auto same = [](const ShapeImage* a, const ShapeImage* b) {
        return a->surface->pixels == b->surface->pixels;
    };
    for (int state = 0; state < 3; ++state)
        for (int a = 298; a <= 300; ++a)
            for (int b = a + 1; b <= 300; ++b)
                EXPECT_FALSE(same(ButtonImage(a, state), ButtonImage(b, state)))
                    << a << " and " << b << " in state " << state;
    // 154 is also the game room's flag box, whose selected look marks a row for a swap.
    for (int shape : {154, 297, 298, 301}) {
        EXPECT_FALSE(same(ButtonImage(shape, 0), ButtonImage(shape, 1))) << shape;
        EXPECT_FALSE(same(ButtonImage(shape, 0), ButtonImage(shape, 2))) << shape;
    }
    // The cards' grounds the buttons are restored from are the cards themselves, so a
    // restored button shows the card's own face; the game room's ground covers the
    // screen.
    for (int n : {2, 3}) {
        SCOPED_TRACE(n);
        int16_t frame = int16_t(292 + n);
        const ShapeSet* set = GetButtonShape(&frame);
        ASSERT_TRUE(HasImage(&gShapesStart, n));
        EXPECT_TRUE(gShapesStart.images[n].surface->pixels == set->images[frame].surface->pixels);
    }
    EXPECT_EQ(gShapesStart.images[1].width, 800);
    EXPECT_EQ(gShapesStart.images[1].height, 600);
    // The help line (element 112) repaints from the start backdrop: under it the room's
    // ground must be the same, or each help text would leave a patch behind.
    const ScreenElement& help = kScreenElementLayout[112];
    const Surface& room = *gShapesStart.images[1].surface;
    const Surface& start = *gShapesStart.images[0].surface;
    int differing = 0;
    for (int y = help.y1; y <= help.y2; ++y)
        for (int x = help.x1; x <= help.x2; ++x)
            differing += room.row(y)[x] != start.row(y)[x];
    EXPECT_EQ(differing, 0);
}

// What is printed on a row or into the room's wells must read: a contrast of at least
// 4.5 between the text colour and the mean of what lies under the text.
TEST_F(MultiplayerArt, TextsReadOnTheRowsAndInTheGameRoomsWells)
{
    // Faces of pictures: the scenario rows (listed green, chosen black) and the entry
    // field the typed name or address prints black on.
    const struct {
        int shape, state, colour;
    } faces[] = {{155, 0, 9}, {155, 1, 7}, {292, 0, 7}};
    for (const auto& f : faces) {
        SCOPED_TRACE(testing::Message() << "shape " << f.shape << " state " << f.state);
        const ShapeImage* image = ButtonImage(f.shape, f.state);
        ASSERT_NE(image, nullptr);
        const Surface& s = *image->surface;
        const double under = MeanLuminance(s, 3, 5, s.width - 4, s.height - 6);
        EXPECT_GE(Contrast(under, TextLuminance(f.colour)), 4.5) << "colour " << f.colour;
    }
    // The session card's row bars, a name printed 28 px in: listed green, chosen pale.
    const Surface& sessions = *gShapesStart.images[3].surface;
    for (int row = 0; row < 5; ++row) {
        const int top = 41 + 31 * row;
        const double under = MeanLuminance(sessions, 13 + 28, top + 7, 13 + 229, top + 20);
        EXPECT_GE(Contrast(under, TextLuminance(9)), 4.5) << "row " << row;
        EXPECT_GE(Contrast(under, TextLuminance(0)), 4.5) << "row " << row;
    }

    // The room's elements repaint from the room's ground; under each the ground is a
    // well the texts read in. The chat prints in the slots' colours, outlined black.
    const Surface& ground = *gShapesStart.images[1].surface;
    const struct {
        int element;
        int colours[4];
    } wells[] = {
        {117, {9, 9, 9, 9}}, {105, {1, 9, 6, 5}}, {118, {0, 0, 0, 0}}, {113, {1, 1, 1, 1}},
        {114, {9, 9, 9, 9}}, {115, {6, 6, 6, 6}}, {116, {5, 5, 5, 5}},
    };
    for (const auto& w : wells) {
        SCOPED_TRACE(w.element);
        const ScreenElement& e = kScreenElementLayout[size_t(w.element)];
        EXPECT_EQ(int{e.code}, 186) << "repaints from the room's ground";
        EXPECT_EQ(int{e.bankOrColour}, 10);
        const double under = MeanLuminance(ground, e.x1, e.y1, e.x2, e.y2);
        for (int colour : w.colours)
            EXPECT_GE(Contrast(under, TextLuminance(colour)), 4.5) << "colour " << colour;
    }
    // The wells of the values the buttons print: each slot's prestige (green) and the
    // time limit (black), restored from the ground under them.
    for (int slot = 0; slot < 4; ++slot) {
        const int top = 267 + 69 * slot + 36;
        EXPECT_GE(Contrast(MeanLuminance(ground, 490, top + 5, 531, top + 19), TextLuminance(9)),
                  4.5)
            << "slot " << slot;
    }
    EXPECT_GE(Contrast(MeanLuminance(ground, 601, 557, 634, 575), TextLuminance(7)), 4.5);
}

TEST_F(MultiplayerArt, TheScreensTextsExist)
{
    for (int line : {111, 162, 223, 224, 225, 227, 228, 229, 230, 264, 326, 331,
                     332, 339, 340, 341, 342, 343, 344, 345, 346, 446, 451})
        EXPECT_TRUE(HasText(line)) << line;
    // The captions fit their cards' bands, the choices their rows.
    ASSERT_TRUE(OpenFont()) << FontLastError();
    auto width = [](int line) {
        const char* t = GetText(TEXT_GUI, line);
        return t ? FontTextWidth(t, std::strlen(t)) : 0;
    };
    for (int line : {229, 230, 264, 340, 341, 342})
        EXPECT_LE(width(line), 258 - 2 * 12) << line;
    EXPECT_LE(width(343), 290 - 2 * 12);
    for (int line : {223, 224, 225, 227, 228})
        EXPECT_LE(width(line), 230 - 2 * 8) << line;
}

namespace {

// A picture of the whole screen that the multiplayer screen's parts are drawn into where
// the screen puts them: buttons in a state, pictures, texts in the screen's colours, and
// the cards cascaded with their captions.
class ScreenCanvas {
  public:
    ScreenCanvas() { screen.Allocate(800, 600); }
    ScreenCanvas(const ScreenCanvas&) = delete;
    ScreenCanvas& operator=(const ScreenCanvas&) = delete;

    void Button(int number, int state, int x, int y, const SurfaceView* v = nullptr)
    {
        int16_t n = int16_t(number);
        const ShapeSet* set = GetButtonShape(&n);
        const int offset = state == 0   ? gButtonNormalOffset
                           : state == 1 ? gButtonPressedOffset
                                        : gButtonInactiveOffset;
        DrawShapeImage(v ? v : &view, set, n + offset, x, y, BLT_WAIT | BLT_KEYSRC, nullptr);
    }
    void Image(const ShapeSet& set, int n, int x, int y)
    {
        DrawShapeImage(&view, &set, n, x, y, BLT_WAIT | BLT_KEYSRC, nullptr);
    }
    void Text(const char* t, int x1, int y, int x2, int colour, uint32_t align)
    {
        const uint16_t colours[] = {Rgb565(251, 251, 153),
                                    Rgb565(220, 220, 50),
                                    0,
                                    0,
                                    0,
                                    Rgb565(128, 255, 255),
                                    Rgb565(255, 255, 255),
                                    Rgb565(0, 0, 0),
                                    0,
                                    Rgb565(125, 255, 100)};
        const FontClip clip{0, 0, 799, 599};
        FontDrawText(screen, {x1, y, x2 + 1, y + 14}, clip, t, std::strlen(t), align,
                     colours[colour]);
    }
    void Gui(int line, int x1, int y, int x2, int colour, uint32_t align)
    {
        const char* t = GetText(TEXT_GUI, line);
        if (t) Text(t, x1, y, x2, colour, align);
    }
    // A card at stack index i, `height` high (a short card is the picture's top and its
    // bottom 16 rows), with its caption.
    std::pair<int, int> Card(int i, int frame, int caption, int width, int height)
    {
        const int x = 13 * i + 53, y = 37 * i + 94;
        int16_t n = int16_t(frame);
        const ShapeSet* set = GetButtonShape(&n);
        const int h = set->images[n].height;
        SurfaceView top{x, y, x + width - 1, y + height - 1 - (h > height ? 16 : 0), &screen};
        DrawShapeImage(&top, set, n, 0, 0, BLT_WAIT | BLT_KEYSRC, nullptr);
        if (h > height) {
            SurfaceView edge{x, y + height - 16, x + width - 1, y + height - 1, &screen};
            DrawShapeImage(&edge, set, n, 0, 16 - h, BLT_WAIT | BLT_KEYSRC, nullptr);
        }
        Gui(caption, x, y + 16, x + width - 1, 0, FONT_ALIGN_CENTRE);
        return std::pair{x, y};
    }
    void NextBack(int x, int y, int by, int state)
    {
        Button(98, state, x + 197, y + by);
        Button(88, state, x + 231, y + by);
    }
    // A radio button in a 22-px rectangle, its label beside the picture.
    void Radio(int number, int x, int y, int line, bool chosen, int state)
    {
        Button(number, chosen ? 1 : state, x, y);
        const int w = number == 297 ? 20 : 46;
        Gui(line, x + w + 5, y + 8, x + 240, 0, FONT_ALIGN_LEFT);
    }

    Surface screen;
    SurfaceView view{0, 0, 799, 599, &screen};
};

// The host's path: connection, host or join, session name, player name, players.
void DrawTheHostsCards(ScreenCanvas& c)
{
    c.Image(gShapesStart, 0, 0, 0);
    auto [x, y] = c.Card(0, 294, 340, 258, 253);
    c.Radio(297, x + 20, y + 45, 223, false, 2);
    c.Radio(297, x + 20, y + 75, 224, true, 2);
    c.Radio(297, x + 20, y + 105, 225, false, 2);
    c.NextBack(x, y, 151, 2);
    std::tie(x, y) = c.Card(1, 294, 342, 258, 151);
    c.Radio(297, x + 20, y + 50, 228, false, 2);
    c.Radio(297, x + 20, y + 80, 227, true, 2);
    c.NextBack(x, y, 112, 2);
    std::tie(x, y) = c.Card(2, 294, 230, 258, 151);
    c.Button(292, 0, x + 22, y + 57);
    c.Text("Evening at Holm", x + 25, y + 60, x + 227, 7, FONT_ALIGN_LEFT);
    c.NextBack(x, y, 112, 2);
    std::tie(x, y) = c.Card(3, 294, 229, 258, 151);
    c.Button(292, 0, x + 22, y + 57);
    c.Text("Ansgar", x + 25, y + 60, x + 227, 7, FONT_ALIGN_LEFT);
    c.NextBack(x, y, 112, 2);
    std::tie(x, y) = c.Card(4, 294, 341, 258, 151);
    c.Radio(298, x + 20, y + 40, 965, false, 0);
    c.Radio(299, x + 20, y + 64, 966, true, 0);
    c.Radio(300, x + 20, y + 88, 967, false, 0);
    c.NextBack(x, y, 112, 0);
}

// The joiner's path over TCP/IP down to the session list, one session chosen.
void DrawTheJoinersSessionList(ScreenCanvas& c)
{
    c.Image(gShapesStart, 0, 0, 0);
    auto [x, y] = c.Card(0, 294, 340, 258, 253);
    c.Radio(297, x + 20, y + 45, 223, false, 2);
    c.Radio(297, x + 20, y + 75, 224, true, 2);
    c.Radio(297, x + 20, y + 105, 225, false, 2);
    std::tie(x, y) = c.Card(1, 294, 342, 258, 151);
    c.Radio(297, x + 20, y + 50, 228, true, 2);
    c.Radio(297, x + 20, y + 80, 227, false, 2);
    std::tie(x, y) = c.Card(2, 294, 229, 258, 151);
    std::tie(x, y) = c.Card(3, 294, 264, 258, 151);
    c.Button(292, 0, x + 22, y + 57);
    c.Text("192.168.1.20", x + 25, y + 60, x + 227, 7, FONT_ALIGN_LEFT);
    std::tie(x, y) = c.Card(4, 295, 343, 290, 227);
    const char* sessions[] = {"Border watch", "Evening at Holm", "Grey river", "Last ferry", ""};
    for (int r = 0; r < 5; ++r) {
        const bool chosen = r == 1;
        c.Button(297, chosen ? 1 : 0, x + 13, y + 41 + 31 * r);
        c.Text(sessions[r], x + 13 + 28, y + 41 + 31 * r + 7, x + 244, chosen ? 0 : 9,
               FONT_ALIGN_LEFT);
    }
    c.Button(110, 0, x + 252, y + 41);
    c.Button(109, 0, x + 252, y + 168);
    c.Button(98, 0, x + 218, y + 196);
    c.Button(88, 0, x + 252, y + 196);
}

// A full game room on the host: a three-player scenario, the time controls shown, a few
// lines of chat.
void DrawAFullGameRoom(ScreenCanvas& c)
{
    c.Image(gShapesStart, 1, 0, 0);
    c.Text("Host: every player has joined; Start is live.", 86, 4, 712, 9, FONT_ALIGN_CENTRE);
    const char* description[] = {"Three armies meet at the",
                                 "crossing of the Holm river.",
                                 "Each side holds a bridge",
                                 "and must take the other",
                                 "two before the snow comes.",
                                 "Victory hexes: 6.",
                                 "Turns: 18."};
    for (int i = 0; i < 7; ++i)
        c.Text(description[i], 44, 52 + 17 * i, 297, 9, FONT_ALIGN_LEFT);
    c.Button(110, 0, 302, 50);
    c.Button(109, 0, 302, 212);
    const char* scenarios[] = {"Crossing at Holm", "Three Bridges", "Winter Line", "Ridge of Arn"};
    for (int i = 0; i < 8; ++i) {
        const bool chosen = i == 0;
        c.Button(155, chosen ? 1 : 0, 33, 282 + 33 * i);
        if (i < 4)
            c.Text(scenarios[i], 33 + 9, 282 + 33 * i + 7, 299, chosen ? 7 : 9, FONT_ALIGN_LEFT);
    }
    c.Button(110, 0, 302, 282);
    c.Button(109, 0, 302, 516);
    const struct {
        const char* line;
        int colour;
    } chat[] = {{"<Ansgar> Welcome. Three bridges tonight.", 1},
                {"<Mirela> Ready when you are.", 9},
                {"<Tovik> I'll take the south side.", 6}};
    for (int i = 0; i < 3; ++i) {
        const FontClip clip{0, 0, 799, 599};
        const char* t = chat[i].line;
        const int y = 50 + 16 * i;
        for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
            FontDrawText(c.screen, {381 + dx, y + dy, 645 + dx, y + 14 + dy}, clip, t,
                         std::strlen(t), FONT_ALIGN_LEFT, Rgb565(0, 0, 0));
        c.Text(t, 381, y, 644, chat[i].colour, FONT_ALIGN_LEFT);
    }
    c.Button(110, 0, 650, 50);
    c.Button(109, 0, 650, 148);
    c.Button(155, 0, 380, 212);
    c.Text("Good luck, all_", 390, 218, 633, 0, FONT_ALIGN_LEFT);
    const char* names[] = {"Ansgar", "Mirela", "Tovik"};
    const int nations[] = {3, 7, 11};
    for (int slot = 0; slot < 3; ++slot) {
        const int top = 267 + 69 * slot;
        c.Button(154, slot == 1 ? 1 : 0, 380, top);
        c.Image(gShapesFlags1, nations[slot] - 1, 391, top + 7);
        c.Text(names[slot], 458, top + 8, 701, slot == 0 ? 1 : slot == 1 ? 9 : 6, FONT_ALIGN_LEFT);
        c.Button(109, 0, 458, top + 36);
        c.Text(slot == 2 ? "80" : "100", 486, top + 41, 535, 9, FONT_ALIGN_CENTRE);
        c.Button(110, 0, 538, top + 36);
    }
    // The fourth seat is not in this scenario: closed.
    c.Button(293, 0, 376, 267 + 69 * 3 - 4);
    c.Button(296, 0, 380, 545);
    c.Gui(968, 390, 560, 560, 9, FONT_ALIGN_LEFT);
    c.Button(109, 0, 570, 554);
    c.Text("5", 598, 559, 637, 7, FONT_ALIGN_CENTRE);
    c.Button(110, 0, 642, 554);
    c.Button(301, 1, 724, 455);
    c.Button(98, 0, 724, 499);
    c.Button(88, 0, 724, 543);
}

} // namespace

// Pictures of the host's cards cascaded as the screen lays them out, the joiner's
// session list, and a full game room, with texts and pictures where the screen puts
// them.
TEST_F(MultiplayerArt, PicturesOfTheCardsAndTheGameRoomAreKept)
{
    ASSERT_TRUE(OpenFont()) << FontLastError();
    const std::string folder = ArtefactFolder("multiplayer-art");
    ScreenCanvas canvas;
    DrawTheHostsCards(canvas);
    EXPECT_TRUE(WriteSurfacePng(&canvas.screen, folder + "host-cards.png"));
    DrawTheJoinersSessionList(canvas);
    EXPECT_TRUE(WriteSurfacePng(&canvas.screen, folder + "session-list.png"));
    DrawAFullGameRoom(canvas);
    EXPECT_TRUE(WriteSurfacePng(&canvas.screen, folder + "game-room.png"));
}
