// Screen buttons. Every clickable thing on every screen is an entry of a button table:
// a rectangle with state flags, an optional picture and label, and up to five
// callbacks. A screen's init makes one of its static tables current; scanbuttons
// feeds the mouse messages to it; DrawHotspot shows an entry in its state.
#pragma once
#include <cstdint>

struct ShapeSet;
struct SurfaceView;

enum HotspotFlags : uint16_t {
    HOTSPOT_ACTIVE = 0x0001,       // presses, releases and right presses act on it
    HOTSPOT_LABEL = 0x0002,        // draw the text of the text id
    HOTSPOT_VISIBLE = 0x0004,      // draw the picture in its state; swallows clicks when inactive
    HOTSPOT_SELECTED = 0x0008,     // toggled on: the pressed picture
    HOTSPOT_PRESSED = 0x0010,      // held down by the left button: the pressed picture
    HOTSPOT_INACTIVE = 0x0020,     // greyed: the inactive picture
    HOTSPOT_BLINK_PHASE = 0x0040,  // phase of a blinking entry, flipped on each draw
    HOTSPOT_PICTURE = 0x0080,      // the picture without a state (when not VISIBLE)
    HOTSPOT_CENTRE_LABEL = 0x0100, // label centred on the entry, else right of the picture
    HOTSPOT_KEEP_PRESSED = 0x0200, // stays the target while the button is held off it
    HOTSPOT_PASS_THROUGH = 0x0400, // moves go on to later entries; no hover, no help
    HOTSPOT_POST_DRAW = 0x0800,    // call postDraw after drawing
    HOTSPOT_PRE_DRAW = 0x1000,     // call preDraw before the picture (not on a backdrop redraw)
    HOTSPOT_BLINK = 0x2000,        // alternate pressed and normal while gChatBlink is set
    HOTSPOT_REPEAT = 0x4000,       // click on the press and every repeat, not on the release
    HOTSPOT_END = 0x8000,          // the entry that ends a table: flags exactly this
};

// Flag sets the screen tables share: a picture button (drawn over its restored
// background), one that acts on the press and every repeat while held, and one with
// more drawn over its picture.
constexpr uint16_t HOTSPOT_BUTTON = HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW;
constexpr uint16_t HOTSPOT_REPEAT_BUTTON = HOTSPOT_BUTTON | HOTSPOT_REPEAT;
constexpr uint16_t HOTSPOT_DRAWN_BUTTON = HOTSPOT_BUTTON | HOTSPOT_POST_DRAW;
// Shown and not acting: drawn in its state over its restored background, taking no
// click until the screen adds HOTSPOT_ACTIVE.
constexpr uint16_t HOTSPOT_SHOWN_ONLY = HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW;

// Messages of scanbuttons: the window's mouse messages, and two of the game's own.
enum ScanMessage : uint32_t {
    SCAN_REPEAT_PRESS = 1, // the clock thread's auto-repeat of a held button
    SCAN_QUERY = 2,        // which entry is under the point; nothing acts
    SCAN_MOUSE_MOVE = 0x200,
    SCAN_LEFT_DOWN = 0x201,
    SCAN_LEFT_UP = 0x202,
    SCAN_RIGHT_DOWN = 0x204,
};

// Inclusive on all four sides.
struct HotspotRect {
    int16_t left, top, right, bottom;
};

using HotspotDrawFn = void (*)(int16_t index);
using HotspotFn = void (*)();

// One button. Click callbacks take no arguments: they read gActiveButton.
struct HotspotRecord {
    uint16_t flags;
    HotspotRect rect;
    int16_t buttonShape; // global button picture number 0..333 (GetButtonShape), -1 none
    int16_t textId;      // line of the interface text table: label and help text, -1 none
    HotspotDrawFn preDraw;
    HotspotDrawFn postDraw;
    HotspotFn click;
    HotspotFn rightClick;
    HotspotFn hover;
};

// --- Building literal tables ---------------------------------------------------------
// Rectangles include their edges: the whole screen is (0, 0)-(799, 599).
constexpr HotspotRect HOTSPOT_FULL_SCREEN = {0, 0, 799, 599};
// A rectangle by its four edges, and one by its top left corner and its size.
constexpr HotspotRect HotspotEdges(int left, int top, int right, int bottom)
{
    return {int16_t(left), int16_t(top), int16_t(right), int16_t(bottom)};
}
constexpr HotspotRect HotspotSized(int left, int top, int width, int height)
{
    return HotspotEdges(left, top, left + width - 1, top + height - 1);
}
// The callbacks of an entry, named at the call site: {.click = Done, .hover = Help}.
struct HotspotCallbacks {
    HotspotDrawFn preDraw = nullptr;
    HotspotDrawFn postDraw = nullptr;
    HotspotFn click = nullptr;
    HotspotFn rightClick = nullptr;
    HotspotFn hover = nullptr;
};
constexpr HotspotRecord MakeHotspot(uint16_t flags, HotspotRect rect, int shape, int text,
                                    HotspotCallbacks calls = {})
{
    return {flags,          rect,        int16_t(shape),   int16_t(text), calls.preDraw,
            calls.postDraw, calls.click, calls.rightClick, calls.hover};
}
// The entry over the whole map area between the bars (0,22 - 799,571) that most map
// screens end their table with.
constexpr HotspotRecord MapAreaHotspot(uint16_t flags, HotspotFn click, HotspotFn rightClick,
                                       HotspotFn hover)
{
    return {flags, {0, 22, 799, 571}, -1, -1, nullptr, nullptr, click, rightClick, hover};
}
// A row or column of like buttons, laid out from its first button by a step: button k
// stands at `first` moved k times by (stepX, stepY) and has the row's flags, picture,
// text and callbacks, unless it names its own picture and text (and kind).
struct HotspotRow {
    HotspotRect first;
    int stepX = 0;
    int stepY = 0;
    uint16_t flags = 0;
    int shape = -1;
    int text = -1;
    HotspotCallbacks calls = {};

    constexpr HotspotRect Rect(int k) const
    {
        return HotspotEdges(first.left + stepX * k, first.top + stepY * k, first.right + stepX * k,
                            first.bottom + stepY * k);
    }
    constexpr HotspotRecord Button(int k, int buttonShape, int buttonText) const
    {
        return MakeHotspot(flags, Rect(k), buttonShape, buttonText, calls);
    }
    // A button of the row that is of its own kind as well.
    constexpr HotspotRecord Button(int k, int buttonShape, int buttonText,
                                   uint16_t buttonFlags) const
    {
        return MakeHotspot(buttonFlags, Rect(k), buttonShape, buttonText, calls);
    }
    constexpr HotspotRecord operator[](int k) const { return Button(k, shape, text); }
    // The same row with other callbacks, for screens that share a layout.
    constexpr HotspotRow WithCalls(HotspotCallbacks other) const
    {
        HotspotRow row = *this;
        row.calls = other;
        return row;
    }
};
// Lays out the n buttons of a row at out[0..n-1]; shapes and texts, when given, hold
// each button's own picture and text.
constexpr void LayHotspotRow(HotspotRecord* out, int n, const HotspotRow& row,
                             const int16_t* shapes = nullptr, const int16_t* texts = nullptr)
{
    for (int k = 0; k < n; ++k)
        out[k] = row.Button(k, shapes ? shapes[k] : row.shape, texts ? texts[k] : row.text);
}
constexpr HotspotRecord HOTSPOT_TABLE_END{HOTSPOT_END, {0, 0, 0, 0}, -1,      -1,     nullptr,
                                          nullptr,     nullptr,      nullptr, nullptr};

// The current button table and what the mouse dispatch and the drawing keep of it
// between calls, in its one instance gHotspotState.
struct HotspotState {
    HotspotRecord* table = nullptr;
    // Entries of the table before its end mark; -1 makes the table inert.
    int16_t count = 0;
    int16_t activeButton = -1;  // entry hit by the last scanbuttons call, -1 none
    int16_t pressedButton = -1; // entry shown pressed, -1 none
    // Set while a held button's auto-repeat runs its click, so that a click can tell a
    // fresh press from the button held down.
    uint8_t repeatPress = 0;
    int16_t lastActiveButton = -1; // entry whose help text or highlight shows
    // The state offsets of the picture set last chosen by GetButtonShape.
    int16_t normalOffset = 0;
    int16_t pressedOffset = 0;
    int16_t inactiveOffset = 0;
    // While set, no entry is drawn (screens set it while they build themselves).
    uint8_t drawSuspended = 0;
};
extern HotspotState gHotspotState;

// The names the screens read and write the state by.
inline HotspotRecord*& gHotspotTable = gHotspotState.table;
inline int16_t& gHotspotCount = gHotspotState.count;
inline int16_t& gActiveButton = gHotspotState.activeButton;
inline int16_t& gPressedButton = gHotspotState.pressedButton;
inline uint8_t& gHotspotRepeatPress = gHotspotState.repeatPress;
inline int16_t& gLastActiveButton = gHotspotState.lastActiveButton;
inline int16_t& gButtonNormalOffset = gHotspotState.normalOffset;
inline int16_t& gButtonPressedOffset = gHotspotState.pressedOffset;
inline int16_t& gButtonInactiveOffset = gHotspotState.inactiveOffset;
inline uint8_t& gHotspotDrawSuspended = gHotspotState.drawSuspended;

// One range of the global button picture numbers: numbers first..last are image
// number - subtract of the shape file, with the three state offsets.
struct ButtonShapeRange {
    int16_t first;
    int16_t last;
    const char* file;
    ShapeSet* set;
    int16_t subtract;
    int16_t normalOffset;
    int16_t pressedOffset;
    int16_t inactiveOffset;
};
constexpr int BUTTON_SHAPE_RANGES = 20;
constexpr int16_t BUTTON_SHAPE_LAST = 333;
extern const ButtonShapeRange gButtonShapeRanges[BUTTON_SHAPE_RANGES];
// The highlight frame drawn on the entry under the mouse: an image of "button2.s16".
constexpr int HOTSPOT_HIGHLIGHT_IMAGE = 62;

// The number of entries before the end mark; 0 for no table.
int16_t CountHotspots(const HotspotRecord* table);

void SetHotspotList(HotspotRecord* table);
// Feeds one mouse message at (x, y) to the current table; 1 when an entry took it.
uint8_t scanbuttons(uint32_t message, int x, int y);

void DrawHotspot(HotspotRecord* table, int16_t index);
void RedrawHotspot(int16_t index);
// Redraws entry `index` of `table` when that table is the screen's own; a screen's
// state changed while another screen is shown draws nothing of it.
void RedrawHotspotOf(const HotspotRecord* table, int16_t index);
void RedrawVisibleHotspots();
void DrawHotspotTable(HotspotRecord* table);

void ToggleButton(int16_t index);
void SetButtonActive(int16_t index, uint8_t on);
void SetListButtonActive(HotspotRecord* table, int16_t index, uint8_t on);
void SetButtonVisible(int16_t index, uint8_t on);
// Marks an entry of any table chosen or not; nothing is drawn.
inline void SetHotspotSelected(HotspotRecord& entry, bool on)
{
    entry.flags =
        on ? uint16_t(entry.flags | HOTSPOT_SELECTED) : uint16_t(entry.flags & ~HOTSPOT_SELECTED);
}

// Replaces *number by the image index within its set and sets the three offsets;
// null (and nothing changed) for a number outside 0..309.
ShapeSet* GetButtonShape(int16_t* number);
void DrawButtonShapeAt(const SurfaceView* view, int16_t index, int x, int y);
void DrawHotspotHighlight();
void SetHoverHotspot(int16_t index);
// A hover callback: the help text of the entry under the mouse as the floating text.
void ShowHotspotHelp();
