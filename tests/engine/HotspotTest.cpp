// Screen buttons: scanbuttons driven with mouse messages against recorded callbacks,
// the table's state functions, the button picture numbers and the picture an entry
// shows in each state.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/Text.h"
#include "engine/Cursor.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/InterfaceShapes.h"
#include "engine/ScreenState.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"

namespace {

std::vector<std::string> gEvents;

void Record(const char* what)
{
    gEvents.push_back(std::string(what) + " " + std::to_string(gActiveButton));
}
void OnClick()
{
    Record("click");
}
void OnRight()
{
    Record("right");
}
void OnHover()
{
    Record("hover");
}

constexpr uint16_t A = HOTSPOT_ACTIVE;
constexpr uint16_t V = HOTSPOT_VISIBLE;

enum Entry {
    BUTTON_A,      // plain button
    BUTTON_B,      // plain button with a right click
    GREYED_C,      // visible, not active, over the panel
    PANEL_D,       // a large active area behind C and E
    GREYED_PASS_E, // visible, not active, pass-through, over the panel
    NO_CLICK_F,    // active without a click, over G
    BEHIND_G,      // behind F
    KEEP_H,        // stays the target while held
    REPEAT_R,      // clicks on the press and on each repeat
    PASS_P,        // active, pass-through, over Q
    BEHIND_Q,      // behind P
    ENTRY_COUNT,
};

HotspotRecord gTable[] = {
    {A | V, {10, 10, 49, 29}, -1, -1, nullptr, nullptr, OnClick, nullptr, OnHover},
    {A | V, {60, 10, 99, 29}, -1, -1, nullptr, nullptr, OnClick, OnRight, OnHover},
    {V, {10, 40, 49, 59}, -1, -1, nullptr, nullptr, OnClick, OnRight, OnHover},
    {A, {0, 35, 120, 70}, -1, -1, nullptr, nullptr, OnClick, OnRight, OnHover},
    {V | HOTSPOT_PASS_THROUGH,
     {60, 40, 99, 59},
     -1,
     -1,
     nullptr,
     nullptr,
     OnClick,
     OnRight,
     OnHover},
    {A | V, {130, 10, 169, 29}, -1, -1, nullptr, nullptr, nullptr, nullptr, OnHover},
    {A, {125, 5, 175, 35}, -1, -1, nullptr, nullptr, OnClick, nullptr, OnHover},
    {A | V | HOTSPOT_KEEP_PRESSED,
     {200, 10, 239, 29},
     -1,
     -1,
     nullptr,
     nullptr,
     OnClick,
     nullptr,
     OnHover},
    {A | V | HOTSPOT_REPEAT,
     {250, 10, 289, 29},
     -1,
     -1,
     nullptr,
     nullptr,
     OnClick,
     nullptr,
     OnHover},
    {A | HOTSPOT_PASS_THROUGH,
     {300, 10, 339, 29},
     -1,
     -1,
     nullptr,
     nullptr,
     OnClick,
     nullptr,
     OnHover},
    {A, {295, 5, 345, 35}, -1, -1, nullptr, nullptr, OnClick, nullptr, OnHover},
    {HOTSPOT_END, {0, 0, 799, 599}, -1, -1, nullptr, nullptr, OnClick, nullptr, OnHover},
};
HotspotRecord gPristine[ENTRY_COUNT + 1];

using Events = std::vector<std::string>;

class HotspotTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        static bool saved = false;
        if (!saved) std::memcpy(gPristine, gTable, sizeof gTable);
        saved = true;
        std::memcpy(gTable, gPristine, sizeof gTable);
        SetHotspotList(nullptr);
        SetHotspotList(gTable);
        gMouseButtonDown = 0;
        gEvents.clear();
    }
    void TearDown() override
    {
        SetHotspotList(nullptr);
        gMouseButtonDown = 0;
    }
    bool Pressed(int entry) const { return gTable[entry].flags & HOTSPOT_PRESSED; }
    // The window procedure's order: the button state first, then the message.
    uint8_t Down(int x, int y)
    {
        gMouseButtonDown = 1;
        return scanbuttons(SCAN_LEFT_DOWN, x, y);
    }
    uint8_t Up(int x, int y)
    {
        gMouseButtonDown = 0;
        return scanbuttons(SCAN_LEFT_UP, x, y);
    }
};

TEST_F(HotspotTest, TableEndsAtTheEndFlagAlone)
{
    EXPECT_EQ(gHotspotCount, ENTRY_COUNT);
    EXPECT_EQ(CountHotspots(nullptr), 0);
    // An entry whose flags merely include 0x8000 is not the end.
    HotspotRecord table[] = {
        {HOTSPOT_END | HOTSPOT_ACTIVE,
         {0, 0, 9, 9},
         -1,
         -1,
         nullptr,
         nullptr,
         OnClick,
         nullptr,
         nullptr},
        {HOTSPOT_END, {0, 0, 9, 9}, -1, -1, nullptr, nullptr, OnClick, nullptr, nullptr},
    };
    EXPECT_EQ(CountHotspots(table), 1);
    // The end entry itself is never hit, though its rectangle covers the screen.
    EXPECT_EQ(scanbuttons(SCAN_QUERY, 700, 500), 0);
    EXPECT_EQ(gActiveButton, -1);
}

TEST_F(HotspotTest, HitTestIsInclusiveOnAllFourSides)
{
    struct Case {
        int x, y, expected;
    };
    const Case cases[] = {
        {10, 10, BUTTON_A}, {49, 29, BUTTON_A}, {10, 29, BUTTON_A}, {49, 10, BUTTON_A},
        {9, 10, -1},        {50, 10, -1},       {10, 9, -1},        {10, 30, -1},
        {60, 20, BUTTON_B}, {0, 35, PANEL_D},   {120, 70, PANEL_D}, {121, 70, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(scanbuttons(SCAN_QUERY, c.x, c.y), c.expected >= 0 ? 1 : 0);
        EXPECT_EQ(gActiveButton, c.expected);
    }
    EXPECT_TRUE(gEvents.empty()); // a query calls nothing
}

TEST_F(HotspotTest, PressShowsPressedAndReleaseClicks)
{
    EXPECT_EQ(Down(20, 20), 1);
    EXPECT_TRUE(Pressed(BUTTON_A));
    EXPECT_EQ(gPressedButton, BUTTON_A);
    EXPECT_TRUE(gEvents.empty());
    EXPECT_EQ(Up(20, 20), 1);
    EXPECT_FALSE(Pressed(BUTTON_A));
    EXPECT_EQ(gPressedButton, -1);
    EXPECT_EQ(gEvents, (Events{"click 0"}));
}

TEST_F(HotspotTest, DragOntoAnotherButtonMovesThePress)
{
    Down(20, 20);
    EXPECT_EQ(scanbuttons(SCAN_MOUSE_MOVE, 70, 20), 1);
    EXPECT_FALSE(Pressed(BUTTON_A));
    EXPECT_TRUE(Pressed(BUTTON_B));
    EXPECT_EQ(gPressedButton, BUTTON_B);
    Up(70, 20);
    EXPECT_EQ(gEvents, (Events{"hover 1", "click 1"}));
    EXPECT_FALSE(Pressed(BUTTON_B));
}

TEST_F(HotspotTest, MovingOffEveryEntryUnpresses)
{
    Down(20, 20);
    EXPECT_EQ(scanbuttons(SCAN_MOUSE_MOVE, 400, 400), 0);
    EXPECT_FALSE(Pressed(BUTTON_A));
    EXPECT_EQ(gPressedButton, -1);
    EXPECT_EQ(Up(400, 400), 0);
    EXPECT_TRUE(gEvents.empty());
}

TEST_F(HotspotTest, ReleaseWithoutAClickGoesOnBehind)
{
    EXPECT_EQ(Up(140, 20), 1);
    EXPECT_EQ(gEvents, (Events{"click 6"}));
    EXPECT_EQ(gActiveButton, BEHIND_G);
}

TEST_F(HotspotTest, RightClick)
{
    EXPECT_EQ(scanbuttons(SCAN_RIGHT_DOWN, 70, 20), 1);
    EXPECT_EQ(gEvents, (Events{"right 1"}));
    gEvents.clear();
    // A has no right click and nothing lies behind it.
    EXPECT_EQ(scanbuttons(SCAN_RIGHT_DOWN, 20, 20), 0);
    EXPECT_TRUE(gEvents.empty());
    EXPECT_FALSE(Pressed(BUTTON_A));
}

TEST_F(HotspotTest, InactiveEntries)
{
    // A greyed visible entry swallows every button message.
    EXPECT_EQ(Down(20, 50), 1);
    EXPECT_EQ(scanbuttons(SCAN_RIGHT_DOWN, 20, 50), 1);
    EXPECT_EQ(Up(20, 50), 1);
    EXPECT_TRUE(gEvents.empty());
    EXPECT_FALSE(Pressed(PANEL_D));
    EXPECT_FALSE(Pressed(GREYED_C));

    // One that passes through does not: the panel behind it takes the release.
    EXPECT_EQ(Up(70, 50), 1);
    EXPECT_EQ(gEvents, (Events{"click 3"}));
    gEvents.clear();

    // Neither does a hidden inactive entry.
    gTable[GREYED_C].flags = 0;
    EXPECT_EQ(Up(20, 50), 1);
    EXPECT_EQ(gEvents, (Events{"click 3"}));
}

TEST_F(HotspotTest, HoverAndPassThrough)
{
    EXPECT_EQ(scanbuttons(SCAN_MOUSE_MOVE, 20, 20), 1);
    // A greyed entry still shows its hover (its help text); it is not pressed.
    gMouseButtonDown = 1;
    EXPECT_EQ(scanbuttons(SCAN_MOUSE_MOVE, 20, 50), 1);
    EXPECT_FALSE(Pressed(GREYED_C));
    gMouseButtonDown = 0;
    // A pass-through entry calls no hover; the entry behind it does.
    EXPECT_EQ(scanbuttons(SCAN_MOUSE_MOVE, 310, 20), 1);
    EXPECT_EQ(gEvents, (Events{"hover 0", "hover 2", "hover 10"}));
}

TEST_F(HotspotTest, RepeatButtonsClickOnThePressAndEachRepeat)
{
    EXPECT_EQ(Down(260, 20), 1);
    EXPECT_EQ(gEvents, (Events{"click 8"}));
    EXPECT_EQ(scanbuttons(SCAN_REPEAT_PRESS, 260, 20), 1);
    EXPECT_EQ(scanbuttons(SCAN_REPEAT_PRESS, 260, 20), 1);
    EXPECT_EQ(Up(260, 20), 1);
    EXPECT_EQ(gEvents, (Events{"click 8", "click 8", "click 8"}));
    EXPECT_FALSE(Pressed(REPEAT_R));

    // A repeat over an ordinary button is taken but clicks nothing.
    gEvents.clear();
    EXPECT_EQ(scanbuttons(SCAN_REPEAT_PRESS, 20, 20), 1);
    EXPECT_TRUE(gEvents.empty());
}

TEST_F(HotspotTest, KeepPressedStaysTheTargetWhileHeld)
{
    Down(210, 20);
    EXPECT_EQ(scanbuttons(SCAN_MOUSE_MOVE, 20, 20), 1);
    EXPECT_EQ(gActiveButton, KEEP_H);
    EXPECT_TRUE(Pressed(KEEP_H));
    EXPECT_FALSE(Pressed(BUTTON_A));
    EXPECT_EQ(gEvents, (Events{"hover 7"}));

    // Released elsewhere, it comes back up along with the entry it was released on.
    Up(20, 20);
    EXPECT_FALSE(Pressed(KEEP_H));
    EXPECT_FALSE(Pressed(BUTTON_A));
    EXPECT_EQ(gPressedButton, -1);
}

TEST_F(HotspotTest, InstallingATableDropsTheOldPress)
{
    Down(20, 20);
    static HotspotRecord other[] = {
        HOTSPOT_TABLE_END,
    };
    SetHotspotList(other);
    EXPECT_FALSE(Pressed(BUTTON_A));
    EXPECT_EQ(gPressedButton, -1);
    EXPECT_EQ(gHotspotCount, 0);

    // The same table again keeps its state but is counted anew.
    SetHotspotList(gTable);
    Down(20, 20);
    gHotspotCount = -1;
    SetHotspotList(gTable);
    EXPECT_EQ(gHotspotCount, ENTRY_COUNT);
    EXPECT_TRUE(Pressed(BUTTON_A));
    EXPECT_EQ(gPressedButton, BUTTON_A);
}

TEST_F(HotspotTest, StateFunctionsStayInsideTheTable)
{
    const uint16_t before = gTable[ENTRY_COUNT].flags;
    SetButtonActive(gHotspotCount, 1);
    SetButtonActive(-1, 0);
    ToggleButton(gHotspotCount);
    SetButtonVisible(gHotspotCount, 0);
    SetListButtonActive(gTable, ENTRY_COUNT, 0);
    EXPECT_EQ(gTable[ENTRY_COUNT].flags, before);

    SetButtonActive(BUTTON_A, 0);
    EXPECT_EQ(gTable[BUTTON_A].flags, V | HOTSPOT_INACTIVE);
    SetButtonActive(BUTTON_A, 1);
    EXPECT_EQ(gTable[BUTTON_A].flags, A | V);
    ToggleButton(BUTTON_B);
    EXPECT_TRUE(gTable[BUTTON_B].flags & HOTSPOT_SELECTED);
    ToggleButton(BUTTON_B);
    EXPECT_FALSE(gTable[BUTTON_B].flags & HOTSPOT_SELECTED);
    SetButtonVisible(PANEL_D, 1);
    EXPECT_EQ(gTable[PANEL_D].flags, A | V);
    SetButtonVisible(PANEL_D, 0);
    EXPECT_EQ(gTable[PANEL_D].flags, A);
}

// --- Rows of buttons -------------------------------------------------------------------

// Button k of a row is its first rectangle moved k steps, with the row's kind, picture,
// text and callbacks unless it names its own.
TEST(HotspotRowTest, ButtonsStandAStepApartWithTheRowsOrTheirOwnFaces)
{
    constexpr HotspotRow row{.first = HotspotEdges(10, 20, 35, 45),
                             .stepX = 30,
                             .stepY = -5,
                             .flags = HOTSPOT_BUTTON,
                             .shape = 7,
                             .text = 40,
                             .calls = {.click = OnClick, .hover = OnHover}};
    struct Case {
        HotspotRecord got;
        uint16_t flags;
        HotspotRect rect;
        int16_t shape, text;
    };
    const Case cases[] = {
        {row[0], HOTSPOT_BUTTON, {10, 20, 35, 45}, 7, 40},
        {row[3], HOTSPOT_BUTTON, {100, 5, 125, 30}, 7, 40},
        {row.Button(2, 9, -1), HOTSPOT_BUTTON, {70, 10, 95, 35}, 9, -1},
        {row.Button(1, 8, 41, HOTSPOT_INACTIVE), HOTSPOT_INACTIVE, {40, 15, 65, 40}, 8, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect.left);
        EXPECT_EQ(c.got.flags, c.flags);
        EXPECT_EQ(c.got.rect.left, c.rect.left);
        EXPECT_EQ(c.got.rect.top, c.rect.top);
        EXPECT_EQ(c.got.rect.right, c.rect.right);
        EXPECT_EQ(c.got.rect.bottom, c.rect.bottom);
        EXPECT_EQ(c.got.buttonShape, c.shape);
        EXPECT_EQ(c.got.textId, c.text);
        EXPECT_EQ(c.got.click, &OnClick);
        EXPECT_EQ(c.got.hover, &OnHover);
        EXPECT_EQ(c.got.rightClick, nullptr);
    }
    const HotspotRow other = row.WithCalls({.rightClick = OnRight});
    EXPECT_EQ(other[1].rightClick, &OnRight);
    EXPECT_EQ(other[1].click, nullptr);
    EXPECT_EQ(other[1].rect.left, 40);
}

// Laying out n buttons writes exactly n entries, each with its own picture and text
// when the row is given them, and leaves the entries around them alone.
TEST(HotspotRowTest, LayingOutFillsExactlyItsEntries)
{
    HotspotRecord t[5];
    for (HotspotRecord& h : t)
        h = HOTSPOT_TABLE_END;
    const int16_t shapes[3] = {4, 6, 5};
    const int16_t texts[3] = {95, 97, 98};
    LayHotspotRow(&t[1], 3, {.first = HotspotSized(29, 143, 53, 50), .stepY = 58, .flags = A},
                  shapes, texts);
    EXPECT_EQ(t[0].flags, HOTSPOT_END);
    EXPECT_EQ(t[4].flags, HOTSPOT_END);
    const int16_t tops[3] = {143, 201, 259};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const HotspotRecord& h = t[1 + k];
        EXPECT_EQ(h.flags, A);
        EXPECT_EQ(h.rect.left, 29);
        EXPECT_EQ(h.rect.right, 81);
        EXPECT_EQ(h.rect.top, tops[k]);
        EXPECT_EQ(h.rect.bottom, tops[k] + 49);
        EXPECT_EQ(h.buttonShape, shapes[k]);
        EXPECT_EQ(h.textId, texts[k]);
    }
    LayHotspotRow(&t[0], 2, {.first = HotspotEdges(0, 0, 9, 9), .stepX = 10, .shape = 3});
    EXPECT_EQ(t[1].buttonShape, 3);
    EXPECT_EQ(t[1].textId, -1);
    EXPECT_EQ(t[1].rect.left, 10);
    EXPECT_EQ(t[2].buttonShape, shapes[1]) << "beyond n nothing is written";
}

// A fresh state is the one the screens start from: no table, no entry hit, pressed or
// highlighted, drawing not suspended.
TEST(HotspotStateTest, AFreshStateHasNoTableAndNoEntries)
{
    const HotspotState saved = gHotspotState;
    gHotspotState = HotspotState{};
    EXPECT_EQ(gHotspotTable, nullptr);
    EXPECT_EQ(gHotspotCount, 0);
    EXPECT_EQ(gActiveButton, -1);
    EXPECT_EQ(gPressedButton, -1);
    EXPECT_EQ(gLastActiveButton, -1);
    EXPECT_EQ(gHotspotRepeatPress, 0);
    EXPECT_EQ(gHotspotDrawSuspended, 0);
    gHotspotState = saved;
}

// --- Button picture numbers -------------------------------------------------------

TEST(ButtonShapes, NumbersToFileImageAndOffsets)
{
    struct Case {
        int16_t number;
        ShapeSet* set;
        int16_t image, normal, pressed, inactive;
    };
    const Case cases[] = {
        {0, &gShapesPurchase, 0, 0, 7, 14},     {10, &gShapesPurchase, 10, 0, 7, 14},
        {11, &gShapesDossier, 0, 0, 0, 0},      {14, &gShapesLoadsave, 0, 0, 10, 20},
        {15, &gShapesOldescen, -20, 0, 19, 38}, {63, &gShapesOldescen, 28, 0, 19, 38},
        {64, &gShapesCareer, 0, 0, 0, 0},       {66, &gShapesOldneqp, 1, 0, 0, 0},
        {67, &gShapesButton2, -1, 0, 74, 148},  {130, &gShapesButton2, 62, 0, 74, 148},
        {141, &gShapesButton2, 73, 0, 74, 148}, {142, &gShapesMgScen, 0, 0, 36, 72},
        {185, &gShapesStart, 0, 0, 0, 0},       {241, &gShapesInfoicn2, 55, 0, 23, 0},
        {245, &gShapesMainbar, 3, 0, 0, 0},     {246, &gShapesAudio, 0, 0, 0, 0},
        {259, &gShapesAirset, 11, 7, 7, 0},     {262, &gShapesGamefunc, 2, 0, 1, 0},
        {263, &gShapesAirslct, 0, 8, 16, 0},    {291, &gShapesInspunit, 17, 8, 0, 8},
        {292, &gShapesDialog, 0, 0, 10, 5},     {307, &gShapesEdplshdn, 5, 0, 0, 0},
        {309, &gShapesScendesc, 1, 0, 1, 0},    {333, &gShapesEdbutton, 23, 0, 24, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        int16_t n = c.number;
        EXPECT_EQ(GetButtonShape(&n), c.set);
        EXPECT_EQ(n, c.image);
        EXPECT_EQ(gButtonNormalOffset, c.normal);
        EXPECT_EQ(gButtonPressedOffset, c.pressed);
        EXPECT_EQ(gButtonInactiveOffset, c.inactive);
    }
    for (int16_t number : {int16_t(-1), int16_t(334), int16_t(1000)}) {
        SCOPED_TRACE(number);
        int16_t n = number;
        EXPECT_EQ(GetButtonShape(&n), nullptr);
        EXPECT_EQ(n, number);
    }
}

// The ranges cover 0..333 once each, in order, and each file has one set.
TEST(ButtonShapes, RangesCoverEveryNumberOnce)
{
    int next = 0;
    for (int i = 0; i < BUTTON_SHAPE_RANGES; ++i) {
        const ButtonShapeRange& r = gButtonShapeRanges[i];
        SCOPED_TRACE(r.file);
        EXPECT_EQ(r.first, next);
        EXPECT_LE(r.first, r.last);
        EXPECT_NE(r.set, nullptr);
        EXPECT_NE(std::strstr(r.file, ".s16"), nullptr);
        next = r.last + 1;
        for (int j = 0; j < i; ++j) {
            EXPECT_NE(gButtonShapeRanges[j].set, r.set);
            EXPECT_STRNE(gButtonShapeRanges[j].file, r.file);
        }
    }
    EXPECT_EQ(next, BUTTON_SHAPE_LAST + 1);
}

// --- The picture an entry shows ---------------------------------------------------

// A stand-in "purchase.s16": 15 one-colour images of 4 × 3 pixels, image i filled
// with pixel 100 + i, image 0 placed 2 right and 1 down of its anchor.
class HotspotPictureTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        saved = gShapesPurchase;
        savedView = gBackView;
        screen.Allocate(800, 600);
        gBackView = {0, 0, 799, 599, &screen};
        for (int i = 0; i < 15; ++i) {
            surfaces[i].Allocate(4, 3);
            for (uint16_t& p : surfaces[i].pixels)
                p = uint16_t(100 + i);
            surfaces[i].hasColorKey = true;
            images[i] = {4, 3, i == 0 ? 2 : 0, i == 0 ? 1 : 0, 0, 0, &surfaces[i]};
        }
        gShapesPurchase = {15, images};
        gChatBlink = 0;
        gRedrawBackground = 0;
        gGameMode = MODE_MAIN_MAP;
    }
    void TearDown() override
    {
        gShapesPurchase = saved;
        gBackView = savedView;
        gChatBlink = 0;
        SetHotspotList(nullptr);
    }
    // The pixel at the picture's place (the base image's offsets from the anchor).
    int Shown(uint16_t flags)
    {
        entry[0] = {flags,  {100, 200, 140, 230}, 0, -1, nullptr, nullptr, nullptr, nullptr,
                    nullptr};
        entry[1] = {HOTSPOT_END, {}, -1, -1, nullptr, nullptr, nullptr, nullptr, nullptr};
        for (uint16_t& p : screen.pixels)
            p = 0;
        DrawHotspot(entry, 0);
        EXPECT_EQ(screen.row(200)[100], 0) << "drawn at the anchor, not at the offsets";
        return screen.row(201)[102] - 100;
    }

    Surface screen;
    Surface surfaces[15];
    ShapeImage images[15];
    ShapeSet saved;
    SurfaceView savedView;
    HotspotRecord entry[2];
};

TEST_F(HotspotPictureTest, ImageByState)
{
    struct Case {
        uint16_t flags;
        int image;
        const char* why;
    };
    const Case cases[] = {
        {V, 0, "normal"},
        {V | HOTSPOT_PRESSED, 7, "pressed"},
        {V | HOTSPOT_SELECTED, 7, "selected"},
        {V | HOTSPOT_INACTIVE, 14, "inactive"},
        {V | HOTSPOT_SELECTED | HOTSPOT_INACTIVE, 7, "selection wins over grey"},
        {HOTSPOT_PICTURE | HOTSPOT_PRESSED, 0, "a plain picture has no state"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(Shown(c.flags), c.image);
    }
    EXPECT_EQ(Shown(0), -100) << "neither visible nor a picture: nothing drawn";
}

TEST_F(HotspotPictureTest, BlinkAlternatesWhileChatBlinks)
{
    const uint16_t flags = V | HOTSPOT_BLINK | HOTSPOT_INACTIVE;
    EXPECT_EQ(Shown(flags), 14) << "no blinking while no chat line waits";
    gChatBlink = 1;
    entry[0] = {flags, {100, 200, 140, 230}, 0, -1, nullptr, nullptr, nullptr, nullptr, nullptr};
    entry[1] = {HOTSPOT_END, {}, -1, -1, nullptr, nullptr, nullptr, nullptr, nullptr};
    const int expected[] = {0, 7, 0, 7};
    for (int image : expected) {
        DrawHotspot(entry, 0);
        EXPECT_EQ(screen.row(201)[102] - 100, image);
    }
}

TEST_F(HotspotPictureTest, DrawCallbacksAndSuspension)
{
    static std::vector<std::string> calls;
    calls.clear();
    entry[0] = {V | HOTSPOT_PRE_DRAW | HOTSPOT_POST_DRAW,
                {100, 200, 140, 230},
                0,
                -1,
                [](int16_t i) { calls.push_back("pre " + std::to_string(i)); },
                [](int16_t i) { calls.push_back("post " + std::to_string(i)); },
                nullptr,
                nullptr,
                nullptr};
    entry[1] = {HOTSPOT_END, {}, -1, -1, nullptr, nullptr, nullptr, nullptr, nullptr};
    DrawHotspot(entry, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"pre 0", "post 0"}));

    // No pre-draw while the backdrop is being redrawn.
    calls.clear();
    gRedrawBackground = 1;
    DrawHotspot(entry, 0);
    gRedrawBackground = 0;
    EXPECT_EQ(calls, (std::vector<std::string>{"post 0"}));

    // Nothing at all while drawing is suspended, or for an index past the end.
    calls.clear();
    gHotspotDrawSuspended = 1;
    DrawHotspot(entry, 0);
    gHotspotDrawSuspended = 0;
    DrawHotspot(entry, 1);
    DrawHotspot(entry, -1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(HotspotPictureTest, ScenarioListEntry25HasNoPicture)
{
    static HotspotRecord table[27];
    for (HotspotRecord& h : table)
        h = {V, {100, 200, 140, 230}, 0, -1, nullptr, nullptr, nullptr, nullptr, nullptr};
    table[26].flags = HOTSPOT_END;
    gGameMode = MODE_SCENARIO_SELECT;
    DrawHotspot(table, 25);
    EXPECT_EQ(screen.row(201)[102], 0);
    DrawHotspot(table, 24);
    EXPECT_EQ(screen.row(201)[102], 100);
}

} // namespace

// --- Help texts ---------------------------------------------------------------------

class HotspotHelpTest : public ::testing::Test {
  protected:
    static constexpr int LINE = 999;
    void SetUp() override
    {
        savedLine = gTextTables[TEXT_GUI][LINE];
        gTextTables[TEXT_GUI][LINE] = helpText;
        table[0] = {A | V,   {500, 300, 560, 320}, -1, LINE, nullptr, nullptr, nullptr,
                    nullptr, ShowHotspotHelp};
        table[1] = {A | V,   {600, 300, 660, 320}, -1, -1, nullptr, nullptr, nullptr,
                    nullptr, ShowHotspotHelp};
        table[2] = {A | HOTSPOT_PASS_THROUGH,
                    {700, 300, 760, 320},
                    -1,
                    LINE,
                    nullptr,
                    nullptr,
                    nullptr,
                    nullptr,
                    ShowHotspotHelp};
        table[3] = {HOTSPOT_END, {}, -1, -1, nullptr, nullptr, nullptr, nullptr, nullptr};
        SetHotspotList(table);
        gLastActiveButton = -1;
        HideFloatingText();
    }
    void TearDown() override
    {
        gTextTables[TEXT_GUI][LINE] = savedLine;
        HideFloatingText();
        SetHotspotList(nullptr);
        gGameMode = 0;
    }

    char helpText[16] = "Ends the turn";
    char* savedLine = nullptr;
    HotspotRecord table[4];
};

TEST_F(HotspotHelpTest, PlaceDependsOnTheScreen)
{
    const int w = GetTextWidth(helpText);
    ASSERT_GT(w, 0);
    struct Case {
        int mode, x, y;
    };
    const Case cases[] = {
        // Over the map the text stands on a plate: the plate's corner sits its margin
        // up and left of where the words go.
        {MODE_MAIN_MAP, 500 - w - 15 - LABEL_BACKING_MARGIN, 300 + 10 - 5 - LABEL_BACKING_MARGIN},
        {MODE_START_MENU, 500 - w, 300 - 15},
        {MODE_PURCHASE, 400 - w / 2, 5},
        {MODE_EDIT_DEPLOY, 400 - w / 2, 5},
        {MODE_LOAD_GAME, 394 - w / 2, 83},
        {MODE_DOSSIER, 399 - w / 2, 67},
        {MODE_UNIT_INFO, 387 - w / 2, 484},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        gGameMode = c.mode;
        gLastActiveButton = -1;
        HideFloatingText();
        EXPECT_EQ(scanbuttons(SCAN_MOUSE_MOVE, 510, 310), 1);
        EXPECT_EQ(gFloatingTexts[0].active, 1);
        EXPECT_EQ(gFloatingTexts[0].x, c.x);
        EXPECT_EQ(gFloatingTexts[0].y, c.y);
        EXPECT_STREQ(gFloatingTexts[0].text, helpText);
        EXPECT_EQ(gLastActiveButton, 0);
    }
}

TEST_F(HotspotHelpTest, ShownOncePerEntryAndHiddenWithoutText)
{
    gGameMode = MODE_MAIN_MAP;
    scanbuttons(SCAN_MOUSE_MOVE, 510, 310);
    ASSERT_EQ(gFloatingTexts[0].active, 1);
    // Still on the same entry: the help is left as it is, even when hidden meanwhile.
    HideFloatingText();
    scanbuttons(SCAN_MOUSE_MOVE, 520, 310);
    EXPECT_EQ(gFloatingTexts[0].active, 0);

    // An entry without a text hides it.
    gLastActiveButton = -1;
    scanbuttons(SCAN_MOUSE_MOVE, 510, 310);
    ASSERT_EQ(gFloatingTexts[0].active, 1);
    scanbuttons(SCAN_MOUSE_MOVE, 610, 310);
    EXPECT_EQ(gFloatingTexts[0].active, 0);
    EXPECT_EQ(gLastActiveButton, 1);

    // A pass-through entry shows no help, even when it has a text; its hover is not
    // even called, so the help of the entry before stays the last one.
    scanbuttons(SCAN_MOUSE_MOVE, 510, 310);
    scanbuttons(SCAN_MOUSE_MOVE, 710, 310);
    EXPECT_EQ(gLastActiveButton, 0);
    gActiveButton = 2;
    ShowHotspotHelp();
    EXPECT_EQ(gFloatingTexts[0].active, 0);
    EXPECT_EQ(gLastActiveButton, 2);
}
