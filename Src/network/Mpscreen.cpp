// The multiplayer set-up screen and its game room. The panels share one table of
// buttons: a panel's buttons are shown when it opens and greyed (and passed through)
// while another panel lies over it; the stack of open panels cascades down and to the
// right, and Back pops its top.
#include "network/Mpscreen.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <utility>

#include "data/Files.h"
#include "data/ScenarioList.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "engine/Draw.h"
#include "engine/Elements.h"
#include "engine/Gui.h"
#include "engine/InterfaceShapes.h"
#include "engine/Modal.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"
#include "network/Mplay.h"
#include "protocol/Remote.h"
#include "network/lobby.h"
#include "platform/Blit.h"
#include "platform/Clock.h"
#include "platform/Kernel.h"
#include "rules/GameState.h"
#include "shell/Kolvar97.h"
#include "shell/ListScreen.h"
#include "shell/Mainmenu.h"
#include "shell/Chat.h"
#include "shell/Scenscrn.h"

uint8_t gPanelStack[MULTIPLAY_PANELS] = {};
int8_t gPanelTop = -1;
uint8_t gEntryPanelKind = 0;
int16_t gSessionListTop = 0;
int16_t gMarkedPlayerRow = -1;

const uint8_t gPanelButtonRanges[MULTIPLAY_PANELS][2] = {
    {MP_CONNECTION_FRAME, MP_CONNECTION_EXIT}, {MP_ENTRY_FRAME, MP_ENTRY_BACK},
    {MP_ENTRY_FRAME, MP_ENTRY_BACK},           {MP_ENTRY_FRAME, MP_ENTRY_BACK},
    {MP_COUNT_FRAME, MP_COUNT_BACK},           {MP_HOSTJOIN_FRAME, MP_HOSTJOIN_BACK},
    {MP_SESSIONS_FRAME, MP_SESSIONS_BACK},     {MP_ROOM_BACKDROP, MP_TIME_MINUS},
};

namespace {

// What the screen keeps of its own between messages; each opening starts afresh.
struct MultiplayerScreenState {
    int16_t helpShown = -1; // the button whose help line shows, -1 none
    // The game room's chat entry as last drawn, and when.
    char chatShown[TEXT_ENTRY_CHARS + 1] = {};
    int16_t chatCursorShown = -1;
    uint32_t chatDrawnAt = 0;
    bool entryFull = false; // the open entry's field is full, and the help line says so
};
MultiplayerScreenState gMultiplayerScreen;

// Pictures (button shape numbers).
enum : int {
    PIC_EXIT = 88,
    PIC_NEXT = 98,
    PIC_DOWN = 109,
    PIC_UP = 110,
    PIC_PLAYER_ROW = 154,
    PIC_LIST_ROW = 155,
    PIC_ROOM = 185,
    PIC_FIELD = 292,
    PIC_CLOSED = 293,
    PIC_PANEL = 294,
    PIC_SESSION_PANEL = 295,
    PIC_TIME_FRAME = 296,
    PIC_RADIO = 297,
    PIC_TWO = 298,
    PIC_THREE = 299,
    PIC_FOUR = 300,
    PIC_TIME_LIMIT = 301,
};

// The pictures of "start.s16" each panel restores its buttons' background from.
constexpr int PANEL_FACE_IMAGE = 2;
constexpr int SESSION_PANEL_FACE_IMAGE = 3;
constexpr int START_BACKDROP = 0;
constexpr int GAME_ROOM_GROUND = 1;

constexpr int COLOUR_CHOSEN = 7;
constexpr int COLOUR_LISTED = 9;
// On the dark rows and fields: the chosen session, the chat being typed, a marked player.
constexpr int COLOUR_ON_DARK = 0;
constexpr int COLOUR_MARKED = 11;

constexpr uint32_t LONGEST_SESSION_NAME = 200;
// A session row's tag (seats, full, in play) stands this far inside the row's right
// end, the name clipped this far before it.
constexpr int SESSION_TAG_MARGIN = 8, SESSION_TAG_GAP = 6;

// Sizes of the pictures the table is laid out for.
constexpr int BUTTON = 27; // Next, Back, Start, Leave, the time-limit button
constexpr int ARROW = 25;  // scroll and plus/minus buttons
constexpr int PANEL_W = 258, PANEL_H = 253, SMALL_PANEL_H = 151;
constexpr int SESSIONS_W = 290, SESSIONS_H = 227;
// The last column and row inside the start backdrop's left sheet, which holds the cards.
constexpr int LEFT_SHEET_RIGHT = 325, LEFT_SHEET_BOTTOM = 585;

constexpr HotspotRect Sized(int x, int y, int w, int h)
{
    return HotspotSized(x, y, w, h);
}
constexpr HotspotRect Caption(int width)
{
    return Sized(0, 10, width, 20);
}

// A panel's frame, which fits its picture to the panel (DrawPanelFrame).
constexpr uint16_t FRAME = HOTSPOT_POST_DRAW;
constexpr uint16_t TITLE = HOTSPOT_LABEL;
constexpr uint16_t PUSH = HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW;
constexpr uint16_t RADIO = HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW | HOTSPOT_LABEL;
constexpr uint16_t HELD = PUSH | HOTSPOT_REPEAT;
constexpr uint16_t DRAWN = PUSH | HOTSPOT_POST_DRAW;

struct ButtonSpec {
    uint16_t flags;
    int shape;
    int text;
};

// The pictures, labels and the flags each button is drawn with; SetupMultiPlayButton
// decides which of them act.
constexpr ButtonSpec kSpecs[MULTIPLAY_BUTTONS] = {
    // 0 connection
    {FRAME, PIC_PANEL, -1},
    {TITLE, -1, TEXT_CONNECTION},
    {RADIO, PIC_RADIO, TEXT_IPX},
    {RADIO, PIC_RADIO, TEXT_TCPIP},
    {RADIO, PIC_RADIO, TEXT_LAUNCHER},
    {PUSH, PIC_NEXT, TEXT_NEXT},
    {PUSH, PIC_EXIT, TEXT_BACK},
    // 7 the entry panel
    {FRAME, PIC_PANEL, -1},
    {TITLE, -1, TEXT_SESSION_NAME},
    {HOTSPOT_PICTURE | HOTSPOT_POST_DRAW, PIC_FIELD, -1},
    {PUSH, PIC_NEXT, TEXT_NEXT},
    {PUSH, PIC_EXIT, TEXT_BACK},
    // 12 players
    {FRAME, PIC_PANEL, -1},
    {TITLE, -1, TEXT_PLAYER_COUNT},
    {RADIO, PIC_TWO, TEXT_TWO_PLAYERS},
    {RADIO, PIC_THREE, TEXT_THREE_PLAYERS},
    {RADIO, PIC_FOUR, TEXT_FOUR_PLAYERS},
    {PUSH, PIC_NEXT, TEXT_NEXT},
    {PUSH, PIC_EXIT, TEXT_BACK},
    // 19 host or join
    {FRAME, PIC_PANEL, -1},
    {TITLE, -1, TEXT_HOST_OR_JOIN},
    {RADIO, PIC_RADIO, TEXT_JOIN},
    {RADIO, PIC_RADIO, TEXT_HOST},
    {PUSH, PIC_NEXT, TEXT_NEXT},
    {PUSH, PIC_EXIT, TEXT_BACK},
    // 25 session list
    {FRAME, PIC_SESSION_PANEL, -1},
    {TITLE, -1, TEXT_SESSIONS},
    {DRAWN, PIC_RADIO, -1},
    {DRAWN, PIC_RADIO, -1},
    {DRAWN, PIC_RADIO, -1},
    {DRAWN, PIC_RADIO, -1},
    {DRAWN, PIC_RADIO, -1},
    {HELD, PIC_UP, -1},
    {HELD, PIC_DOWN, -1},
    {PUSH, PIC_NEXT, TEXT_NEXT},
    {PUSH, PIC_EXIT, TEXT_BACK},
    // 36 the game room (its ground is drawn by the screen, see SaveGameRoomBackground)
    {0, PIC_ROOM, -1},
    {HELD, PIC_UP, TEXT_DESCRIPTION_UP},
    {HELD, PIC_DOWN, TEXT_DESCRIPTION_DOWN},
    {DRAWN, PIC_LIST_ROW, TEXT_SCENARIO_ROW},
    {DRAWN, PIC_LIST_ROW, TEXT_SCENARIO_ROW},
    {DRAWN, PIC_LIST_ROW, TEXT_SCENARIO_ROW},
    {DRAWN, PIC_LIST_ROW, TEXT_SCENARIO_ROW},
    {DRAWN, PIC_LIST_ROW, TEXT_SCENARIO_ROW},
    {DRAWN, PIC_LIST_ROW, TEXT_SCENARIO_ROW},
    {DRAWN, PIC_LIST_ROW, TEXT_SCENARIO_ROW},
    {DRAWN, PIC_LIST_ROW, TEXT_SCENARIO_ROW},
    {HELD, PIC_UP, -1},
    {HELD, PIC_DOWN, -1},
    {HELD, PIC_UP, -1},
    {HELD, PIC_DOWN, -1},
    {HOTSPOT_PICTURE | HOTSPOT_POST_DRAW, PIC_LIST_ROW, TEXT_CHAT_FIELD},
    {DRAWN, PIC_PLAYER_ROW, TEXT_PLAYER_ROW},
    {DRAWN, PIC_PLAYER_ROW, TEXT_PLAYER_ROW},
    {DRAWN, PIC_PLAYER_ROW, TEXT_PLAYER_ROW},
    {DRAWN, PIC_PLAYER_ROW, TEXT_PLAYER_ROW},
    {PUSH, PIC_UP, TEXT_PRESTIGE_PLUS},
    {PUSH, PIC_UP, TEXT_PRESTIGE_PLUS},
    {PUSH, PIC_UP, TEXT_PRESTIGE_PLUS},
    {PUSH, PIC_UP, TEXT_PRESTIGE_PLUS},
    {PUSH, PIC_DOWN, TEXT_PRESTIGE_MINUS},
    {PUSH, PIC_DOWN, TEXT_PRESTIGE_MINUS},
    {PUSH, PIC_DOWN, TEXT_PRESTIGE_MINUS},
    {PUSH, PIC_DOWN, TEXT_PRESTIGE_MINUS},
    {DRAWN, -1, -1},
    {DRAWN, -1, -1},
    {DRAWN, -1, -1},
    {DRAWN, -1, -1},
    {PUSH, PIC_TIME_LIMIT, TEXT_TIME_LIMIT},
    {PUSH, PIC_NEXT, TEXT_START},
    {PUSH, PIC_EXIT, TEXT_BACK},
    {HOTSPOT_PICTURE | HOTSPOT_POST_DRAW, PIC_TIME_FRAME, TEXT_TIME_FRAME},
    {DRAWN, -1, TEXT_TIME_LIMIT},
    {PUSH, PIC_UP, TEXT_TIME_PLUS},
    {PUSH, PIC_DOWN, TEXT_TIME_MINUS},
    // 75 the whole screen, for the help line
    {0, -1, -1},
};

constexpr int PlayerRowY(int slot)
{
    return 267 + 69 * slot;
}

// A player's plate on the room's ground: 4 px round the row's buttons, 336 x 66.
constexpr int PLATE_MARGIN = 4;
constexpr int PLATE_LEFT = 380 - PLATE_MARGIN;
constexpr int PLATE_W = 336, PLATE_H = 66;

} // namespace

constexpr HotspotRect kMultiPlayBaseRects[MULTIPLAY_BUTTONS] = {
    // 0 connection
    Sized(0, 0, PANEL_W, PANEL_H),
    Caption(PANEL_W),
    Sized(20, 45, 210, 22),
    Sized(20, 75, 210, 22),
    Sized(20, 105, 210, 22),
    Sized(197, 151, BUTTON, BUTTON),
    Sized(231, 151, BUTTON, BUTTON),
    // 7 the entry panel
    Sized(0, 0, PANEL_W, SMALL_PANEL_H),
    Caption(PANEL_W),
    HotspotEdges(22, 57, 230, 77),
    Sized(197, 112, BUTTON, BUTTON),
    Sized(231, 112, BUTTON, BUTTON),
    // 12 players
    Sized(0, 0, PANEL_W, SMALL_PANEL_H),
    Caption(PANEL_W),
    Sized(20, 40, 170, 22),
    Sized(20, 64, 170, 22),
    Sized(20, 88, 170, 22),
    Sized(197, 112, BUTTON, BUTTON),
    Sized(231, 112, BUTTON, BUTTON),
    // 19 host or join
    Sized(0, 0, PANEL_W, SMALL_PANEL_H),
    Caption(PANEL_W),
    Sized(20, 50, 200, 22),
    Sized(20, 80, 200, 22),
    Sized(197, 112, BUTTON, BUTTON),
    Sized(231, 112, BUTTON, BUTTON),
    // 25 session list
    Sized(0, 0, SESSIONS_W, SESSIONS_H),
    Caption(SESSIONS_W),
    Sized(13, 41, 232, 28),
    Sized(13, 72, 232, 28),
    Sized(13, 103, 232, 28),
    Sized(13, 134, 232, 28),
    Sized(13, 165, 232, 28),
    Sized(252, 41, ARROW, ARROW),
    Sized(252, 168, ARROW, ARROW),
    Sized(218, 196, BUTTON, BUTTON),
    Sized(252, 196, BUTTON, BUTTON),
    // 36 the game room (screen coordinates)
    Sized(0, 0, 800, 600),
    Sized(302, 50, ARROW, ARROW),
    Sized(302, 212, ARROW, ARROW),
    Sized(33, 282, 264, 28),
    Sized(33, 315, 264, 28),
    Sized(33, 348, 264, 28),
    Sized(33, 381, 264, 28),
    Sized(33, 414, 264, 28),
    Sized(33, 447, 264, 28),
    Sized(33, 480, 264, 28),
    Sized(33, 513, 264, 28),
    Sized(302, 282, ARROW, ARROW),
    Sized(302, 516, ARROW, ARROW),
    Sized(650, 50, ARROW, ARROW),
    Sized(650, 148, ARROW, ARROW),
    Sized(380, 212, 264, 28),
    Sized(380, PlayerRowY(0), 328, 34),
    Sized(380, PlayerRowY(1), 328, 34),
    Sized(380, PlayerRowY(2), 328, 34),
    Sized(380, PlayerRowY(3), 328, 34),
    Sized(538, PlayerRowY(0) + 36, ARROW, ARROW),
    Sized(538, PlayerRowY(1) + 36, ARROW, ARROW),
    Sized(538, PlayerRowY(2) + 36, ARROW, ARROW),
    Sized(538, PlayerRowY(3) + 36, ARROW, ARROW),
    Sized(458, PlayerRowY(0) + 36, ARROW, ARROW),
    Sized(458, PlayerRowY(1) + 36, ARROW, ARROW),
    Sized(458, PlayerRowY(2) + 36, ARROW, ARROW),
    Sized(458, PlayerRowY(3) + 36, ARROW, ARROW),
    Sized(486, PlayerRowY(0) + 36, 50, ARROW),
    Sized(486, PlayerRowY(1) + 36, 50, ARROW),
    Sized(486, PlayerRowY(2) + 36, 50, ARROW),
    Sized(486, PlayerRowY(3) + 36, 50, ARROW),
    Sized(724, 455, BUTTON, BUTTON),
    Sized(724, 499, BUTTON, BUTTON),
    Sized(724, 543, BUTTON, BUTTON),
    Sized(380, 545, 328, 44),
    Sized(598, 554, 40, ARROW),
    Sized(642, 554, ARROW, ARROW),
    Sized(570, 554, ARROW, ARROW),
    // 75
    HOTSPOT_FULL_SCREEN,
};

namespace {

constexpr HotspotCallbacks kCalls{.preDraw = RestoreMultiPlayButtonBackground,
                                  .postDraw = DrawMultiPlayElement,
                                  .click = MultiplayerButton,
                                  .hover = MultiPlayHover};

constexpr HotspotRecord Button(int i)
{
    return MakeHotspot(kSpecs[i].flags, kMultiPlayBaseRects[i], kSpecs[i].shape, kSpecs[i].text,
                       kCalls);
}

template <size_t... I> constexpr auto MakeTable(std::index_sequence<I...>)
{
    return std::array<HotspotRecord, MULTIPLAY_BUTTONS + 1>{Button(int(I))..., HOTSPOT_TABLE_END};
}

constexpr std::array<HotspotRecord, MULTIPLAY_BUTTONS + 1> kInitialButtons =
    MakeTable(std::make_index_sequence<MULTIPLAY_BUTTONS>{});

// The panel a button belongs to (the entry panel's buttons answer the entry panel
// that is open, or panel 1), -1 for the hover entry.
int PanelOfButton(int button)
{
    if (button >= MP_ENTRY_FRAME && button <= MP_ENTRY_BACK) {
        for (int i = gPanelTop; i >= 0; --i)
            if (gPanelStack[i] >= PANEL_SESSION_NAME && gPanelStack[i] <= PANEL_ADDRESS)
                return gPanelStack[i];
        return PANEL_SESSION_NAME;
    }
    for (int p = 0; p < MULTIPLAY_PANELS; ++p)
        if (button >= gPanelButtonRanges[p][0] && button <= gPanelButtonRanges[p][1]) return p;
    return -1;
}

bool InTopPanel(int button)
{
    const uint8_t top = MultiPlayTopPanel();
    return top != NO_PANEL && button >= gPanelButtonRanges[top][0] &&
           button <= gPanelButtonRanges[top][1];
}

HotspotRecord& B(int button)
{
    return gMultiPlayButtons[button];
}

void SetFlag(int button, uint16_t flag, bool on)
{
    B(button).flags = on ? uint16_t(B(button).flags | flag) : uint16_t(B(button).flags & ~flag);
}

void Activate(int button, bool on)
{
    SetListButtonActive(gMultiPlayButtons, int16_t(button), on);
}

void Hide(int button)
{
    SetFlag(button, HOTSPOT_VISIBLE | HOTSPOT_PICTURE | HOTSPOT_ACTIVE | HOTSPOT_POST_DRAW, false);
    SetFlag(button, HOTSPOT_PASS_THROUGH, true);
}

void Redraw(int button)
{
    if (gGameMode != MODE_MULTIPLAYER && gGameMode != MODE_TEXT_ENTRY) return;
    DrawHotspot(gMultiPlayButtons, int16_t(button));
}

void RedrawWhole()
{
    InvalidateScreen(gGameMode == MODE_MULTIPLAYER ? 1 : 0);
}

// The one radio button of a group that is chosen.
void ChooseRadio(int first, int last, int chosen)
{
    for (int b = first; b <= last; ++b) {
        SetHotspotSelected(B(b), b == chosen);
        Redraw(b);
    }
}

void Refuse(int line)
{
    ShowRefusal(GuiText(line));
    RedrawWhole();
}

const ScenarioListEntry* SelectedScenario()
{
    if (gSelectedScenario < 0 || gSelectedScenario >= gScenarioCount ||
        gSelectedScenario >= MAX_SCENARIO_LIST)
        return nullptr;
    return &gScenarioList[gSelectedScenario];
}

bool Hosting()
{
    return gIsHost != 0;
}

// The session row of the chosen game shows its radio on (the list re-sorts on each
// refresh, so the name decides).
void MarkSessionRows()
{
    for (int r = 0; r < SESSION_ROWS; ++r) {
        const int entry = gSessionListTop + r;
        SetHotspotSelected(B(MP_SESSION_ROW_0 + r),
                           gSelectedSessionName[0] && entry < gNameCount &&
                               strcasecmp(gNameList[entry].name, gSelectedSessionName) == 0);
    }
}

// The row of the chosen scenario shows lit.
void MarkScenarioRows()
{
    for (int r = 0; r < GAME_ROOM_SCENARIO_ROWS; ++r)
        SetHotspotSelected(B(MP_SCENARIO_ROW_0 + r),
                           gSelectedScenario >= 0 && gScenarioListTop + r == gSelectedScenario);
}

// The game room draws its own background once and saves it: the buttons restore from
// that copy.
void SaveGameRoomBackground()
{
    DrawShape(&gBackView, &gShapesStart, GAME_ROOM_GROUND, 0, 0);
    SaveScreenBackground();
}

SurfaceView ElementView(int element)
{
    const ScreenElement& e = gScreenElements[size_t(element)];
    SurfaceView v;
    SetBackSurfaceView(&v, e.x1, e.y1, e.x2, e.y2);
    return v;
}

// A card below the top one: its pixels at a third of their light.
void ShadeCard(const HotspotRect& r)
{
    if (!gBackSurface) return;
    const int left = std::max<int>(r.left, 0), top = std::max<int>(r.top, 0);
    const int right = std::min<int>(r.right, gBackSurface->width - 1);
    const int bottom = std::min<int>(r.bottom, gBackSurface->height - 1);
    for (int y = top; y <= bottom; ++y) {
        uint16_t* row = gBackSurface->row(y);
        for (int x = left; x <= right; ++x) {
            const uint16_t p = row[x];
            const int red = (p >> 11) / 3, green = ((p >> 5) & 63) / 3, blue = (p & 31) / 3;
            row[x] = uint16_t(red << 11 | green << 5 | blue);
        }
    }
    AddDirtyRect(left, top, right, bottom);
}

// The closed plate, clipped to a rectangle (inclusive) of the screen, its corner at (x, y).
void DrawClosedPlate(int left, int top, int right, int bottom, int x, int y)
{
    int16_t image = PIC_CLOSED;
    const ShapeSet* set = GetButtonShape(&image);
    if (!set) return;
    SurfaceView view;
    SetBackSurfaceView(&view, left, top, right, bottom);
    DrawShape(&view, set, image, x - left, y - top);
    AddDirtyRect(left, top, right, bottom);
}

// A seat the chosen scenario has no player for is closed, and so is the time frame's
// place while its controls are hidden. The plates are not part of the saved ground, so
// they go on after every full redraw; nothing under them redraws while they lie there.
void DrawClosedPlates()
{
    const ScenarioListEntry* entry = SelectedScenario();
    for (int s = 0; entry && s < NET_SLOTS; ++s) {
        if (entry->players[s].nations[0] != 0) continue;
        const int top = PlayerRowY(s) - PLATE_MARGIN;
        DrawClosedPlate(PLATE_LEFT, top, PLATE_LEFT + PLATE_W - 1, top + PLATE_H - 1, PLATE_LEFT,
                        top);
    }
    if (!gTimeLimitShown) {
        const HotspotRect& r = kMultiPlayBaseRects[MP_TIME_FRAME];
        DrawClosedPlate(r.left, r.top, r.right, r.bottom, PLATE_LEFT, r.top - PLATE_MARGIN);
    }
}

} // namespace

HotspotRecord gMultiPlayButtons[MULTIPLAY_BUTTONS + 1];

namespace {

// The room's description and chat are drawn while the screen is up, under its own chat
// entry, and under a notice (which lies clear of both).
bool RoomShowsItsText()
{
    return gGameMode == MODE_MULTIPLAYER || gGameMode == MODE_TEXT_ENTRY ||
           (gGameMode == MODE_MESSAGE_BOX && gLastGameMode == MODE_MULTIPLAYER);
}

} // namespace

uint8_t MultiPlayTopPanel()
{
    return gPanelTop >= 0 && gPanelTop < MULTIPLAY_PANELS ? gPanelStack[gPanelTop] : NO_PANEL;
}

// --- Entering and drawing ----------------------------------------------------------------

void InitMultiplayerScreen()
{
    // Coming back from an overlay (the timed wait, a text entry, a refusal's prompt):
    // the screen is as it was, with its buttons back.
    if (gLastGameMode == MODE_WAIT || gLastGameMode == MODE_TEXT_ENTRY ||
        gLastGameMode == MODE_PROMPT || gLastGameMode == MODE_MESSAGE_BOX) {
        SetHotspotList(gMultiPlayButtons);
        return;
    }
    gMultiplayerScreen = {};
    // A game left for the set-up screen is no longer in play here.
    NoteScenarioLeft();
    gSelectedSession = -1;
    gSelectedSessionName[0] = 0;
    gSelectedSessionKnown = 0;
    ClearChatLines();
    std::copy(kInitialButtons.begin(), kInitialButtons.end(), gMultiPlayButtons);
    gTextBoxRect = ElementView(GAME_ROOM_DESCRIPTION_ELEMENT);
    gPanelTop = -1;
    gSessionListTop = 0;
    gMarkedPlayerRow = -1;
    SetHotspotList(gMultiPlayButtons);
    ResetMultiPlayState();
    if (gKeepNetSession)
        OpenGameRoomPanel(true);
    else
        OpenConnectionPanel(true);
}

void DrawMultiplayerScreen()
{
    if (gRedrawBackground) {
        DrawShape(&gBackView, &gShapesStart, START_BACKDROP, 0, 0);
        gRedrawBackground = 0;
    }
    LayoutMultiPlayPanels();
    for (int i = 0; i <= gPanelTop; ++i) {
        const int panel = gPanelStack[i];
        // The entry panels share their buttons: only the highest of them is drawn.
        bool shadowed = false;
        if (panel >= PANEL_SESSION_NAME && panel <= PANEL_ADDRESS)
            for (int j = i + 1; j <= gPanelTop; ++j)
                if (gPanelStack[j] >= PANEL_SESSION_NAME && gPanelStack[j] <= PANEL_ADDRESS)
                    shadowed = true;
        if (shadowed) continue;
        int first = gPanelButtonRanges[panel][0];
        if (panel == PANEL_SESSION_LIST) MarkSessionRows();
        if (panel == PANEL_GAME_ROOM) {
            // Players join while the room is up: Start follows.
            Activate(MP_START, RoomReadyToStart());
            MarkScenarioRows();
            // Under a notice, an entry or a prompt the saved screen is the overlay's (the
            // room as it stood, the notice's frame): the ground is drawn, not saved over it.
            if (IsOverlayMode(gGameMode))
                DrawShape(&gBackView, &gShapesStart, GAME_ROOM_GROUND, 0, 0);
            else
                SaveGameRoomBackground();
            ++first;
        }
        for (int b = first; b <= gPanelButtonRanges[panel][1]; ++b)
            DrawHotspot(gMultiPlayButtons, int16_t(b));
        if (panel == PANEL_GAME_ROOM) DrawClosedPlates();
        // A card the player has gone on from lies in the shade under the next, so that
        // only the card on top reads as the question asked now.
        if (i < gPanelTop && panel != PANEL_GAME_ROOM)
            ShadeCard(B(gPanelButtonRanges[panel][0]).rect);
    }
    if (MultiPlayTopPanel() == PANEL_GAME_ROOM) {
        DrawMultiScenarioDescription();
        DrawGameRoomChat();
        // A notice over the room keeps the room live under it: players come and go and
        // lines arrive while it stands. Its frame goes on again over the room as it is
        // now, and the notice's own drawing then shows that.
        if (gGameMode == MODE_MESSAGE_BOX) DrawMessageFrame();
    }
}

// --- Panels ---------------------------------------------------------------------------

void ShowMultiPlayPanel(int panel, bool push)
{
    if (panel < 0 || panel >= MULTIPLAY_PANELS) return;
    if (push && gPanelTop + 1 < MULTIPLAY_PANELS) gPanelStack[++gPanelTop] = uint8_t(panel);
    const int first = gPanelButtonRanges[panel][0], last = gPanelButtonRanges[panel][1];
    for (int b = 0; b < MP_HOVER; ++b) {
        if (b >= first && b <= last) continue;
        if (B(b).flags & HOTSPOT_ACTIVE) Activate(b, false);
        // Nothing under the top panel takes a click.
        SetFlag(b, HOTSPOT_PASS_THROUGH, true);
    }
    for (int b = first; b <= last; ++b) {
        const uint16_t kept = B(b).flags & HOTSPOT_SELECTED;
        B(b).flags = uint16_t(kSpecs[b].flags | kept);
        if (kSpecs[b].flags & (HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW))
            B(b).flags |= HOTSPOT_VISIBLE | HOTSPOT_INACTIVE;
        SetupMultiPlayButton(b);
    }
    if (panel >= PANEL_SESSION_NAME && panel <= PANEL_ADDRESS) {
        static const int16_t captions[3] = {TEXT_SESSION_NAME, TEXT_PLAYER_NAME, TEXT_ADDRESS};
        B(MP_ENTRY_CAPTION).textId = captions[panel - PANEL_SESSION_NAME];
    }
    LayoutMultiPlayPanels();
}

void HideMultiPlayPanel(int panel)
{
    if (panel < 0 || panel >= MULTIPLAY_PANELS) return;
    for (int b = gPanelButtonRanges[panel][0]; b <= gPanelButtonRanges[panel][1]; ++b)
        Hide(b);
}

void SetupMultiPlayButton(int button)
{
    const auto in = [button](int a, int b) { return button >= a && button <= b; };
    if (in(MP_IPX, MP_CONNECTION_EXIT) || in(MP_ENTRY_FIELD, MP_ENTRY_BACK) ||
        in(MP_TWO_PLAYERS, MP_COUNT_BACK) || in(MP_JOIN, MP_HOSTJOIN_BACK) ||
        in(MP_SESSIONS_UP, MP_SESSIONS_BACK) || button == MP_LEAVE) {
        Activate(button, true);
    } else if (in(MP_SESSION_ROW_0, MP_SESSIONS_UP - 1)) {
        Activate(button, true);
        SetFlag(button, HOTSPOT_PRE_DRAW, true);
    } else if (button == MP_DESCRIPTION_UP || button == MP_DESCRIPTION_DOWN ||
               button == MP_CHAT_UP || button == MP_CHAT_DOWN || button == MP_TIME_PLUS ||
               button == MP_TIME_MINUS) {
        Activate(button, true);
        SetFlag(button, HOTSPOT_PASS_THROUGH, false);
    } else if (button == MP_CHAT_FIELD) {
        Activate(button, true);
        SetFlag(button, HOTSPOT_VISIBLE, false);
        SetFlag(button, HOTSPOT_PICTURE, true);
        SetFlag(button, HOTSPOT_PASS_THROUGH, false);
    } else if (in(MP_SCENARIO_ROW_0, MP_SCENARIOS_DOWN) || button == MP_TIME_LIMIT) {
        Activate(button, Hosting());
    } else if (button == MP_START) {
        Activate(button, RoomReadyToStart());
    } else if (in(MP_PLAYER_ROW_0, MP_TIME_LIMIT - 1) || button == MP_TIME_FRAME ||
               button == MP_TIME_VALUE) {
        Hide(button);
    }
}

void LayoutMultiPlayPanels()
{
    for (int i = 0; i <= gPanelTop; ++i) {
        const int panel = gPanelStack[i];
        // The cards cascade down and to the right, but never past the backdrop's left
        // sheet: a deep stack (the joiner's way to the session list) lays its last cards
        // closer over the ones below instead.
        const HotspotRect& frame = kMultiPlayBaseRects[gPanelButtonRanges[panel][0]];
        const int dx =
            panel == PANEL_GAME_ROOM ? 0 : std::min(13 * i + 53, LEFT_SHEET_RIGHT - frame.right);
        const int dy =
            panel == PANEL_GAME_ROOM ? 0 : std::min(37 * i + 94, LEFT_SHEET_BOTTOM - frame.bottom);
        for (int b = gPanelButtonRanges[panel][0]; b <= gPanelButtonRanges[panel][1]; ++b) {
            const HotspotRect& r = kMultiPlayBaseRects[b];
            B(b).rect = HotspotEdges(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
        }
    }
}

namespace {

using OpenFn = void (*)(bool);
constexpr OpenFn kOpen[MULTIPLAY_PANELS] = {
    OpenConnectionPanel,  OpenSessionNamePanel, OpenPlayerNamePanel,  OpenAddressPanel,
    OpenPlayerCountPanel, OpenHostJoinPanel,    OpenSessionListPanel, OpenGameRoomPanel,
};

} // namespace

void MultiPlayBack()
{
    if (gPanelTop < 1) return;
    HideMultiPlayPanel(gPanelStack[gPanelTop]);
    --gPanelTop;
    RedrawWhole();
    kOpen[gPanelStack[gPanelTop]](false);
}

// --- The wizard ------------------------------------------------------------------------

namespace {

char* EntryTarget(int* capacity, int* limit)
{
    switch (gEntryPanelKind) {
    case ENTRY_SESSION_NAME:
        *capacity = int(sizeof gSessionName);
        *limit = SESSION_NAME_CHARS;
        return gSessionName;
    case ENTRY_PLAYER_NAME:
        *capacity = int(sizeof gPlayerName);
        *limit = PLAYER_NAME_CHARS;
        return gPlayerName;
    default:
        *capacity = int(sizeof gTcpAddress);
        *limit = ADDRESS_CHARS;
        return gTcpAddress;
    }
}

// Room the text cursor takes after the last letter.
constexpr int CURSOR_ROOM = 4;

// The help line says the open entry's field is full while it is; cleared when not.
void ShowEntryFull(bool full, int line)
{
    MultiplayerScreenState& m = gMultiplayerScreen;
    if (full == m.entryFull) return;
    m.entryFull = full;
    m.helpShown = -1;
    if (gGameMode != MODE_MULTIPLAYER && gGameMode != MODE_TEXT_ENTRY) return;
    if (full) {
        SetTextColour(COLOUR_MARKED);
        PrintInElement(MULTIPLAY_HELP_ELEMENT, "%s", GuiText(line));
        SetTextColour(0);
    } else {
        DrawElement(MULTIPLAY_HELP_ELEMENT);
    }
}

int EntryFieldWidth()
{
    const HotspotRect& r = B(MP_ENTRY_FIELD).rect;
    return r.right - r.left + 1 - 6 - CURSOR_ROOM;
}

void DrawMultiPlayEntryText(const char*)
{
    ShowEntryFull(TextEntryFull(), TEXT_FIELD_FULL);
    Redraw(MP_ENTRY_FIELD);
}

void ContinueFromEntry();

// The modal entry of the open entry panel. Enter goes on as OK does; Esc stays on the
// panel; a click elsewhere is played once the entry has ended.
void RunPanelEntry()
{
    int capacity = 0, limit = 0;
    char* target = EntryTarget(&capacity, &limit);
    // The entry opens on the text as it stands, the address too, so that a slip is
    // mended rather than typed again whole.
    InputTextWithin(EntryFieldWidth(), int16_t(limit), 0, target, DrawMultiPlayEntryText);
    ShowEntryFull(false, TEXT_FIELD_FULL);
    if (!gTextEntryCancelled) {
        std::snprintf(target, size_t(capacity), "%.*s", limit, gTextEntryBuffer);
        // Spaces around a name or an address are no part of it; spaces alone are none.
        TrimSpaces(target);
        if (gGameMode == MODE_MULTIPLAYER && !gTextEntryClickedAway) {
            Redraw(MP_ENTRY_FIELD);
            ContinueFromEntry();
            return;
        }
    }
    Redraw(MP_ENTRY_FIELD);
    ReplayDeferredClick();
}

void OpenEntryPanel(int panel, EntryPanelKind kind, bool push)
{
    gEntryPanelKind = kind;
    ShowMultiPlayPanel(panel, push);
    RedrawWhole();
    RunPanelEntry();
}

void ConnectToTcpAddress()
{
    if (!gTcpAddress[0]) return Refuse(TEXT_TYPE_ADDRESS);
    if (!BuildTcpAddress(gTcpAddress)) {
        Refuse(TEXT_BAD_ADDRESS);
        return;
    }
    OpenSessionListPanel(true);
}

void ContinueFromEntry()
{
    switch (gEntryPanelKind) {
    case ENTRY_SESSION_NAME:
        if (!gSessionName[0]) return Refuse(TEXT_TYPE_NAME);
        OpenPlayerNamePanel(true);
        break;
    case ENTRY_PLAYER_NAME:
        if (!gPlayerName[0]) return Refuse(TEXT_TYPE_NAME);
        if (!gJoining)
            OpenPlayerCountPanel(true);
        else if (gUseTcpIp)
            OpenAddressPanel(true);
        else
            OpenSessionListPanel(true);
        break;
    default:
        ConnectToTcpAddress();
        break;
    }
}

int FirstSelected(int first, int last)
{
    for (int b = first; b <= last; ++b)
        if (B(b).flags & HOTSPOT_SELECTED) return b;
    return -1;
}

void ChooseConnectionType()
{
    bool set = false;
    switch (FirstSelected(MP_IPX, MP_LAUNCHER)) {
    case MP_IPX:
        gUseTcpIp = 0;
        set = GetServiceProvider(1);
        break;
    case MP_TCPIP:
        set = GetServiceProvider(0);
        if (set) gUseTcpIp = 1;
        break;
    case MP_LAUNCHER:
        if (LaunchMPlayer()) endgame(__LINE__, __FILE__);
        return;
    default:
        return Refuse(TEXT_CHOOSE_CONNECTION);
    }
    if (!set) return Refuse(TEXT_NO_CONNECTION);
    OpenHostJoinPanel(true);
}

void ChooseHostOrJoin()
{
    switch (FirstSelected(MP_JOIN, MP_HOST)) {
    case MP_JOIN:
        gJoining = 1;
        OpenPlayerNamePanel(true);
        break;
    case MP_HOST:
        gJoining = 0;
        OpenSessionNamePanel(true);
        break;
    default:
        Refuse(TEXT_CHOOSE_HOST_OR_JOIN);
        break;
    }
}

void HostNewSession()
{
    if (gNumPlayersInGame < 2 || gNumPlayersInGame > NET_SLOTS) return Refuse(TEXT_CHOOSE_COUNT);
    if (!CreateNewSession()) {
        const bool portTaken = gNetTransport && gNetTransport->lastFailure == NetFailure::PortInUse;
        return Refuse(portTaken ? TEXT_PORT_IN_USE : TEXT_NOT_CREATED);
    }
    OpenGameRoomPanel(true);
}

void ClickSessionRow(int row)
{
    const int index = gSessionListTop + row;
    if (index >= 0 && index < gNameCount) {
        gSelectedSession = int16_t(index);
        std::snprintf(gSelectedSessionName, LONGEST_SESSION_NAME + 1, "%s", gNameList[index].name);
        std::memcpy(gSelectedSessionInstance, gNameList[index].session.instance, NET_INSTANCE_SIZE);
        gSelectedSessionKnown = 1;
    } else {
        gSelectedSession = -1;
        gSelectedSessionName[0] = 0;
        gSelectedSessionKnown = 0;
    }
    MarkSessionRows();
    for (int r = 0; r < SESSION_ROWS; ++r)
        Redraw(MP_SESSION_ROW_0 + r);
}

void ScrollSessionList(int delta)
{
    const int top = gSessionListTop + delta;
    if (top < 0 || top > NAME_LIST_SIZE - SESSION_ROWS) return;
    gSessionListTop = int16_t(top);
    MarkSessionRows();
    for (int r = 0; r < SESSION_ROWS; ++r)
        Redraw(MP_SESSION_ROW_0 + r);
}

// What the list showed of the chosen row's game: full, or its game begun.
const NetSessionDesc* ChosenListedSession()
{
    for (int i = 0; i < gNameCount; ++i)
        if (std::strcmp(gNameList[i].name, gSelectedSessionName) == 0 &&
            (!gSelectedSessionKnown ||
             std::memcmp(gNameList[i].session.instance, gSelectedSessionInstance,
                         NET_INSTANCE_SIZE) == 0))
            return &gNameList[i].session;
    return nullptr;
}

bool SessionFull(const NetSessionDesc& d)
{
    return d.maxPlayers > 0 && d.currentPlayers >= d.maxPlayers;
}

void JoinSelectedSession()
{
    if (gSelectedSession < 0 || !gSelectedSessionName[0]) return Refuse(TEXT_CHOOSE_SESSION);
    // The list says so already: no join is tried that the host would refuse.
    if (const NetSessionDesc* listed = ChosenListedSession()) {
        if (listed->inPlay) return Refuse(TEXT_SESSION_IN_PLAY);
        if (SessionFull(*listed)) return Refuse(TEXT_SESSION_FULL);
    }
    if (JoinSessionByName(gSelectedSessionName)) {
        OpenGameRoomPanel(true);
        return;
    }
    bool listed = false;
    for (int i = 0; i < gNameCount; ++i)
        if (std::strcmp(gNameList[i].name, gSelectedSessionName) == 0) listed = true;
    if (!listed) Refuse(TEXT_SESSION_GONE);
    RedrawWhole();
}

void ScrollScenarios(int delta)
{
    gScenarioListTop =
        ListTopAfterStep(gScenarioListTop, delta, GAME_ROOM_SCENARIO_ROWS, gScenarioCount);
    MarkScenarioRows();
    for (int r = 0; r < GAME_ROOM_SCENARIO_ROWS; ++r)
        Redraw(MP_SCENARIO_ROW_0 + r);
}

void ScrollChat(int delta)
{
    if (delta < 0 && gChatOffset > 0) --gChatOffset;
    if (delta > 0 && gChatOffset + GAME_ROOM_CHAT_LINES < gChatIx) ++gChatOffset;
    DrawGameRoomChat();
}

void ScrollDescription(int delta)
{
    const ScenarioListEntry* entry = SelectedScenario();
    StepDescriptionScroll(entry ? entry->description : nullptr, delta);
    DrawMultiScenarioDescription();
}

void StartFromGameRoom()
{
    if (!RoomReadyToStart()) return;
    // A scenario that does not load is refused, with its reason, by the start itself.
    StartMPlayGame();
}

} // namespace

void OpenConnectionPanel(bool push)
{
    ShowMultiPlayPanel(PANEL_CONNECTION, push);
    RedrawWhole();
}

void OpenSessionNamePanel(bool push)
{
    OpenEntryPanel(PANEL_SESSION_NAME, ENTRY_SESSION_NAME, push);
}

void OpenPlayerNamePanel(bool push)
{
    OpenEntryPanel(PANEL_PLAYER_NAME, ENTRY_PLAYER_NAME, push);
}

void OpenAddressPanel(bool push)
{
    OpenEntryPanel(PANEL_ADDRESS, ENTRY_ADDRESS, push);
}

void OpenPlayerCountPanel(bool push)
{
    ShowMultiPlayPanel(PANEL_PLAYER_COUNT, push);
    for (int b = MP_TWO_PLAYERS; b <= MP_FOUR_PLAYERS; ++b)
        SetHotspotSelected(B(b), gNumPlayersInGame == b - MP_TWO_PLAYERS + 2);
    RedrawWhole();
}

void OpenHostJoinPanel(bool push)
{
    ShowMultiPlayPanel(PANEL_HOST_JOIN, push);
    RedrawWhole();
}

void OpenSessionListPanel(bool push)
{
    EnumSessions();
    // An address that names no machine: the player is told and stays where it was typed.
    if (gSessionQueryFailed) return Refuse(TEXT_ADDRESS_UNKNOWN);
    gSessionRefreshTime = timeGetTime();
    gSessionListTop = 0;
    ShowMultiPlayPanel(PANEL_SESSION_LIST, push);
    RedrawWhole();
}

void OpenGameRoomPanel(bool push)
{
    InitGameRoom();
    // Back from a game (or a lobby's start): the host waits for this seat to be here.
    TellBackInRoom();
    ShowMultiPlayPanel(PANEL_GAME_ROOM, push);
    RefreshGameRoom();
}

// --- Callbacks -------------------------------------------------------------------------

void RestoreMultiPlayButtonBackground(int16_t index)
{
    if (index < 0 || index >= MULTIPLAY_BUTTONS || !gBackSurface) return;
    const HotspotRect r = B(index).rect;
    const int left = std::max<int>(r.left, 0), top = std::max<int>(r.top, 0);
    const int right = std::min<int>(r.right, SCREEN_WIDTH - 1);
    const int bottom = std::min<int>(r.bottom, SCREEN_HEIGHT - 1);
    if (left > right || top > bottom) return;
    const int panel = PanelOfButton(index);
    if (panel == PANEL_GAME_ROOM) {
        if (gGameMode == MODE_MESSAGE_BOX) {
            // The saved screen is the notice's (the room as it stood, with the frame):
            // the ground comes from its picture.
            SurfaceView part;
            SetBackSurfaceView(&part, left, top, right, bottom);
            DrawShape(&part, &gShapesStart, GAME_ROOM_GROUND, -left, -top);
            AddDirtyRect(left, top, right, bottom);
            return;
        }
        if (!gSavedScreenSurface) return;
        BlitCopy(*gBackSurface, left, top, *gSavedScreenSurface,
                 PixelRect{left, top, right + 1, bottom + 1}, 0);
        AddDirtyRect(left, top, right, bottom);
        return;
    }
    if (panel < 0) return;
    const HotspotRect& frame = B(gPanelButtonRanges[panel][0]).rect;
    SurfaceView part;
    SetBackSurfaceView(&part, left, top, right, bottom);
    const int face = panel == PANEL_SESSION_LIST ? SESSION_PANEL_FACE_IMAGE : PANEL_FACE_IMAGE;
    DrawShape(&part, &gShapesStart, face, frame.left - left, frame.top - top);
}

namespace {

void PrintIn(const HotspotRect& r, int dx, int colour, const char* text)
{
    SurfaceView view;
    SetBackSurfaceView(&view, r.left, r.top, r.right, r.bottom);
    SetTextColour(colour);
    const int y = (r.bottom - r.top + 1 - TEXT_LINE_HEIGHT) / 2;
    PrintXY(dx, y, &view, "%s", text);
    SetTextColour(0);
}

void PrintCentred(const HotspotRect& r, int colour, const char* text)
{
    const int w = GetTextWidth(text);
    PrintIn(r, (r.right - r.left + 1 - w) / 2, colour, text);
}

// The rows of a frame picture's bottom border: a panel shorter than its picture is
// closed with them.
constexpr int FRAME_EDGE = 16;

void DrawPanelFrame(const HotspotRect& r, int shape)
{
    int16_t image = int16_t(shape);
    const ShapeSet* set = GetButtonShape(&image);
    int32_t w = 0, h = 0;
    if (!set || !GetShapeImageSize(set, image, &w, &h)) return;
    const int height = r.bottom - r.top + 1;
    SurfaceView view;
    if (h <= height) {
        SetBackSurfaceView(&view, r.left, r.top, r.right, r.bottom);
        DrawShape(&view, set, image, 0, 0);
        return;
    }
    SetBackSurfaceView(&view, r.left, r.top, r.right, r.bottom - FRAME_EDGE);
    DrawShape(&view, set, image, 0, 0);
    SetBackSurfaceView(&view, r.left, r.bottom - FRAME_EDGE + 1, r.right, r.bottom);
    DrawShape(&view, set, image, 0, FRAME_EDGE - h);
}

void DrawPlayerRow(int slot)
{
    const HotspotRect& r = B(MP_PLAYER_ROW_0 + slot).rect;
    const ScenarioListEntry* entry = SelectedScenario();
    const int nation = entry ? entry->players[slot].nations[0] : 0;
    if (nation >= 1 && nation <= MAX_COUNTRY)
        DrawShape(&gBackView, &gShapesFlags1, nation - 1, r.left + 11, r.top + 7);
    const MultiPlayerRecord& p = gMultiPlayerTable[slot];
    if (!p.used) return;
    const int element = PLAYER_NAME_ELEMENT_0 + slot;
    SurfaceView view = ElementView(element);
    view.bottom += TEXT_LINE_HEIGHT; // the element is the name's top; its line goes below
    SetTextColour(gMarkedPlayerRow == slot ? COLOUR_MARKED : gChatColours[slot]);
    PrintXY(0, 0, &view, "%s", p.name);
    if (!gSeatInRoom[slot]) {
        // Still on the last game's result: the start waits for this player, and the
        // room says so beside the name, or under it when the name is long.
        const char* away = GuiText(TEXT_NOT_BACK);
        const int x = GetTextWidth(p.name) + 6;
        const bool beside = x + GetTextWidth(away) <= view.right - view.left;
        if (!beside) view.bottom += TEXT_LINE_HEIGHT;
        SetTextColour(COLOUR_LISTED);
        PrintXY(beside ? x : 0, beside ? 0 : TEXT_LINE_HEIGHT, &view, "%s", away);
    }
    SetTextColour(0);
}

} // namespace

void DrawMultiPlayElement(int16_t index)
{
    if (index < 0 || index >= MULTIPLAY_BUTTONS) return;
    const HotspotRect& r = B(index).rect;
    if (kSpecs[index].flags == FRAME) {
        DrawPanelFrame(r, kSpecs[index].shape);
    } else if (index == MP_ENTRY_FIELD) {
        SurfaceView view;
        SetBackSurfaceView(&view, r.left + 3, r.top + 3, r.right - 3, r.bottom);
        SetTextColour(COLOUR_CHOSEN);
        if (gTextEntryOpen && gGameMode == MODE_TEXT_ENTRY) {
            PrintInputText(0, gTextEntryBuffer, &view);
        } else {
            int capacity = 0, limit = 0;
            PrintXY(0, 0, &view, "%s", EntryTarget(&capacity, &limit));
        }
        SetTextColour(0);
        AddDirtyRect(r.left, r.top, r.right, r.bottom);
    } else if (index >= MP_SESSION_ROW_0 && index < MP_SESSION_ROW_0 + SESSION_ROWS) {
        const int entry = gSessionListTop + index - MP_SESSION_ROW_0;
        if (entry < 0 || entry >= gNameCount) return;
        const NameListEntry& e = gNameList[entry];
        const bool chosen =
            gSelectedSessionName[0] && strcasecmp(e.name, gSelectedSessionName) == 0;
        // At the row's right end: whether the game takes a player, and how many it seats.
        char tag[40];
        const bool closed = e.session.inPlay || SessionFull(e.session);
        if (e.session.inPlay)
            std::snprintf(tag, sizeof tag, "%s", GuiText(TEXT_TAG_IN_PLAY));
        else if (closed)
            std::snprintf(tag, sizeof tag, "%s", GuiText(TEXT_TAG_FULL));
        else
            std::snprintf(tag, sizeof tag, "%d %s %d", int(e.session.currentPlayers),
                          GuiText(TEXT_TAG_OF), int(e.session.maxPlayers));
        const int tagWidth = GetTextWidth(tag);
        const int tagLeft = r.right - r.left + 1 - SESSION_TAG_MARGIN - tagWidth;
        HotspotRect nameRect = r;
        nameRect.right = int16_t(r.left + tagLeft - SESSION_TAG_GAP);
        PrintIn(nameRect, 28, chosen ? COLOUR_ON_DARK : COLOUR_LISTED, e.name);
        PrintIn(r, tagLeft, closed ? COLOUR_MARKED : (chosen ? COLOUR_ON_DARK : COLOUR_LISTED),
                tag);
    } else if (index >= MP_SCENARIO_ROW_0 && index < MP_SCENARIO_ROW_0 + GAME_ROOM_SCENARIO_ROWS) {
        const int entry = gScenarioListTop + index - MP_SCENARIO_ROW_0;
        if (entry < 0 || entry >= gScenarioCount || entry >= MAX_SCENARIO_LIST) return;
        // The chosen row is lit (MarkScenarioRows): its title in the lit row's colour.
        const char* title = gScenarioList[entry].title;
        DrawListRowTitle(r, title ? title : "", entry == gSelectedScenario);
    } else if (index == MP_CHAT_FIELD) {
        SurfaceView view = ElementView(GAME_ROOM_CHAT_ENTRY_ELEMENT);
        SetTextColour(COLOUR_ON_DARK);
        if (gTextEntryOpen && gGameMode == MODE_TEXT_ENTRY &&
            gTextEntryMaxLength == GAME_ROOM_CHAT_CHARS)
            PrintInputText(0, gTextEntryBuffer, &view);
        SetTextColour(0);
    } else if (index >= MP_PLAYER_ROW_0 && index < MP_PLAYER_ROW_0 + NET_SLOTS) {
        DrawPlayerRow(index - MP_PLAYER_ROW_0);
    } else if (index >= MP_PRESTIGE_VALUE_0 && index < MP_PRESTIGE_VALUE_0 + NET_SLOTS) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", int(gPrestigeMod[index - MP_PRESTIGE_VALUE_0]));
        PrintCentred(r, COLOUR_LISTED, text);
    } else if (index == MP_TIME_FRAME) {
        PrintIn(r, 10, COLOUR_LISTED, GuiText(TEXT_TIME_FRAME));
        AddDirtyRect(r.left, r.top, r.right, r.bottom);
    } else if (index == MP_TIME_VALUE) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", int(gTimeLimit));
        PrintCentred(r, COLOUR_CHOSEN, text);
    }
}

void MultiPlayHover()
{
    const int16_t button = gActiveButton;
    const bool help =
        button >= 0 && button < MULTIPLAY_BUTTONS && InTopPanel(button) && B(button).textId >= 0;
    const int16_t now = help ? button : int16_t(-1);
    if (now == gMultiplayerScreen.helpShown && gLastActiveButton == button) return;
    gMultiplayerScreen.helpShown = now;
    gLastActiveButton = button;
    if (help) {
        SetTextColour(COLOUR_LISTED);
        PrintInElement(MULTIPLAY_HELP_ELEMENT, "%s", GuiText(B(button).textId));
        SetTextColour(0);
    } else {
        DrawElement(MULTIPLAY_HELP_ELEMENT);
    }
}

void MultiplayerButton()
{
    const int b = gActiveButton;
    if (b < 0 || b >= MULTIPLAY_BUTTONS) return;
    switch (b) {
    case MP_IPX:
    case MP_TCPIP:
    case MP_LAUNCHER:
        return ChooseRadio(MP_IPX, MP_LAUNCHER, b);
    case MP_CONNECTION_NEXT:
        return ChooseConnectionType();
    case MP_CONNECTION_EXIT:
        SetGameMode(MODE_START_MENU, 1);
        return;
    case MP_ENTRY_FIELD:
        return RunPanelEntry();
    case MP_ENTRY_OK:
        return ContinueFromEntry();
    case MP_ENTRY_BACK:
    case MP_HOSTJOIN_BACK:
    case MP_SESSIONS_BACK:
        return MultiPlayBack();
    case MP_TWO_PLAYERS:
    case MP_THREE_PLAYERS:
    case MP_FOUR_PLAYERS:
        gNumPlayersInGame = uint8_t(b - MP_TWO_PLAYERS + 2);
        return ChooseRadio(MP_TWO_PLAYERS, MP_FOUR_PLAYERS, b);
    case MP_COUNT_CREATE:
        return HostNewSession();
    case MP_COUNT_BACK:
        gNumPlayersInGame = NET_SLOTS;
        return MultiPlayBack();
    case MP_JOIN:
    case MP_HOST:
        return ChooseRadio(MP_JOIN, MP_HOST, b);
    case MP_HOSTJOIN_NEXT:
        return ChooseHostOrJoin();
    case MP_SESSIONS_UP:
        return ScrollSessionList(-1);
    case MP_SESSIONS_DOWN:
        return ScrollSessionList(1);
    case MP_SESSIONS_JOIN:
        return JoinSelectedSession();
    case MP_DESCRIPTION_UP:
        return ScrollDescription(-1);
    case MP_DESCRIPTION_DOWN:
        return ScrollDescription(1);
    case MP_SCENARIOS_UP:
        return ScrollScenarios(-1);
    case MP_SCENARIOS_DOWN:
        return ScrollScenarios(1);
    case MP_CHAT_UP:
        return ScrollChat(-1);
    case MP_CHAT_DOWN:
        return ScrollChat(1);
    case MP_CHAT_FIELD:
        return InputGameRoomChat();
    case MP_TIME_LIMIT:
        if (gTimeLimitShown)
            RefreshGameRoom();
        else
            ShowTimeLimitControls();
        return;
    case MP_START:
        return StartFromGameRoom();
    case MP_LEAVE:
        return LeaveGameRoom();
    case MP_TIME_PLUS:
        return IncreaseTimeLimit();
    case MP_TIME_MINUS:
        return DecreaseTimeLimit();
    default:
        break;
    }
    if (b >= MP_SESSION_ROW_0 && b < MP_SESSION_ROW_0 + SESSION_ROWS)
        ClickSessionRow(b - MP_SESSION_ROW_0);
    else if (b >= MP_SCENARIO_ROW_0 && b < MP_SCENARIO_ROW_0 + GAME_ROOM_SCENARIO_ROWS)
        SelectMultiScenario(b - MP_SCENARIO_ROW_0);
    else if (b >= MP_PLAYER_ROW_0 && b < MP_PLAYER_ROW_0 + NET_SLOTS)
        ClickPlayerRow(b - MP_PLAYER_ROW_0);
    else if (b >= MP_PRESTIGE_PLUS_0 && b < MP_PRESTIGE_PLUS_0 + NET_SLOTS)
        IncreaseMultiPrestigeMod(b - MP_PRESTIGE_PLUS_0);
    else if (b >= MP_PRESTIGE_MINUS_0 && b < MP_PRESTIGE_MINUS_0 + NET_SLOTS)
        DecreaseMultiPrestigeMod(b - MP_PRESTIGE_MINUS_0);
}

// --- The game room -----------------------------------------------------------------------

void InitGameRoom()
{
    gNetworkGame = 1;
    // Back in the room, the host's session takes joiners again.
    SetSessionInPlay(false);
    SetNetworkGameOptions();
    BuildGameRoomScenarioList(gNumPlayersInGame);
    gScenarioListTop = 0;
    gDescriptionScroll = 0;
    gMarkedPlayerRow = -1;
    for (int s = 0; s < NET_SLOTS; ++s)
        gPrestigeMod[s] = 100;
    // A joining machine shows the scenario the host chose, once the host has said which.
    // The host's room opened again after a game of the session keeps the scenario the
    // host chose for it, and tells the others so; a new room starts on the first row.
    gSelectedScenario = -1;
    const char* chosen = LastHostScenario();
    if (!Hosting())
        SelectMultiScenarioByName(chosen);
    else if (chosen[0] && SelectMultiScenarioByName(chosen))
        MessageSetScenario(gScenarioList[gSelectedScenario].fileName);
    else
        SelectMultiScenario(0);
    RefreshGameRoom();
}

void RefreshGameRoom()
{
    SetHotspotSelected(B(MP_TIME_LIMIT), false);
    for (int b = MP_TIME_FRAME; b <= MP_TIME_MINUS; ++b)
        Hide(b);
    gTimeLimitShown = 0;
    const ScenarioListEntry* entry = SelectedScenario();
    for (int s = 0; s < NET_SLOTS; ++s)
        ShowPlayerRow(s, entry && entry->players[s].nations[0] != 0);
    Activate(MP_START, RoomReadyToStart());
    // Every other seat reads the host's time limit, and each change of it, in the frame
    // the host sets it in; only the host's arrows act.
    if (!Hosting()) {
        B(MP_TIME_FRAME).flags = kSpecs[MP_TIME_FRAME].flags;
        B(MP_TIME_VALUE).flags = kSpecs[MP_TIME_VALUE].flags;
        gTimeLimitShown = 1;
    }
    RedrawWhole();
}

void SelectMultiScenario(int row)
{
    const int entry = gScenarioListTop + row;
    if (entry < 0 || entry >= gScenarioCount || entry >= MAX_SCENARIO_LIST) return;
    gSelectedScenario = int16_t(entry);
    gDescriptionScroll = 0;
    RefreshGameRoom();
    if (Hosting() && gScenarioList[entry].fileName) {
        NoteHostScenario(gScenarioList[entry].fileName);
        MessageSetScenario(gScenarioList[entry].fileName);
    }
}

void ShowPlayerRow(int slot, bool shown)
{
    if (slot < 0 || slot >= NET_SLOTS) return;
    const int row = MP_PLAYER_ROW_0 + slot, value = MP_PRESTIGE_VALUE_0 + slot;
    const int plus = MP_PRESTIGE_PLUS_0 + slot, minus = MP_PRESTIGE_MINUS_0 + slot;
    if (!shown) {
        for (int b : {row, value, plus, minus})
            Hide(b);
        if (gMarkedPlayerRow == slot) gMarkedPlayerRow = -1;
        SetHotspotSelected(B(row), false);
        return;
    }
    const bool host = Hosting();
    for (int b : {row, value, plus, minus}) {
        B(b).flags = uint16_t(kSpecs[b].flags | (B(b).flags & HOTSPOT_SELECTED));
        Activate(b, host);
    }
    // A joiner's rows still show as they are, not greyed.
    if (!host) SetFlag(row, HOTSPOT_INACTIVE, false);
    SetFlag(value, HOTSPOT_INACTIVE, false);
}

void ClickPlayerRow(int slot)
{
    if (!Hosting() || slot < 0 || slot >= NET_SLOTS) return;
    if (gMarkedPlayerRow >= 0 && gMarkedPlayerRow != slot) {
        const int other = gMarkedPlayerRow;
        gMarkedPlayerRow = -1;
        SetHotspotSelected(B(MP_PLAYER_ROW_0 + other), false);
        SwapMultiPlayer(other, slot, MADE_HERE);
        RedrawWhole();
        return;
    }
    gMarkedPlayerRow = int16_t(slot);
    SetHotspotSelected(B(MP_PLAYER_ROW_0 + slot), true);
    Redraw(MP_PLAYER_ROW_0 + slot);
}

namespace {

void StepRoomPrestige(int slot, int delta)
{
    if (!Hosting() || slot < 0 || slot >= NET_SLOTS) return;
    StepPrestigeMod(slot, delta);
    Redraw(MP_PRESTIGE_VALUE_0 + slot);
    MessageSetPrestige(slot, gPrestigeMod[slot]);
}

void StepTimeLimit(int delta)
{
    if (!Hosting()) return;
    int minutes = gTimeLimit + delta;
    if (minutes < 0) minutes = 0;
    if (minutes > TIME_LIMIT_MAX) minutes = TIME_LIMIT_MAX;
    gTimeLimit = int16_t(minutes);
    Redraw(MP_TIME_VALUE);
    MessageTimeLimit(gTimeLimit);
}

} // namespace

void IncreaseMultiPrestigeMod(int slot)
{
    StepRoomPrestige(slot, ROOM_PRESTIGE_STEP);
}

void DecreaseMultiPrestigeMod(int slot)
{
    StepRoomPrestige(slot, -ROOM_PRESTIGE_STEP);
}

void ShowTimeLimitControls()
{
    SetHotspotSelected(B(MP_TIME_LIMIT), true);
    // The frame with its caption (a picture and its post-drawn text).
    B(MP_TIME_FRAME).flags = kSpecs[MP_TIME_FRAME].flags;
    for (int b = MP_TIME_VALUE; b <= MP_TIME_MINUS; ++b) {
        B(b).flags = kSpecs[b].flags;
        Activate(b, true);
    }
    SetFlag(MP_TIME_VALUE, HOTSPOT_INACTIVE, false);
    gTimeLimitShown = 1;
    RedrawWhole();
}

void IncreaseTimeLimit()
{
    StepTimeLimit(1);
}

void DecreaseTimeLimit()
{
    StepTimeLimit(-1);
}

void DrawMultiScenarioDescription()
{
    if (!RoomShowsItsText()) return;
    DrawElement(GAME_ROOM_DESCRIPTION_ELEMENT);
    const ScenarioListEntry* entry = SelectedScenario();
    if (!entry || !entry->description) return;
    SetTextColour(COLOUR_LISTED);
    PrintLastLines(gDescriptionScroll, entry->description, &gTextBoxRect, 0);
    SetTextColour(0);
}

namespace {

// How often the text cursor blinks (it changes its phase every 100 ms).
constexpr uint32_t CURSOR_BLINK_MS = 100;

// The entry calls this on every pass of its loop, idle ones too: the field is drawn
// again only when the text or its cursor moved, or the cursor's blink is due, so an idle
// room with the entry open presents no more frames than one without.
void DrawGameRoomChatEntry(const char* text)
{
    MultiplayerScreenState& m = gMultiplayerScreen;
    // The line takes what its field shows and stops there, the help line saying so.
    ShowEntryFull(TextEntryFull(), TEXT_LINE_FULL);
    text = gTextEntryBuffer;
    const uint32_t now = timeGetTime();
    const char* t = text ? text : "";
    if (std::strcmp(m.chatShown, t) == 0 && m.chatCursorShown == gTextEntryCursor &&
        ClockElapsed(m.chatDrawnAt, now) < CURSOR_BLINK_MS)
        return;
    std::snprintf(m.chatShown, sizeof m.chatShown, "%s", t);
    m.chatCursorShown = gTextEntryCursor;
    m.chatDrawnAt = now;
    Redraw(MP_CHAT_FIELD);
}

} // namespace

void InputGameRoomChat()
{
    for (;;) {
        const ScreenElement& e = gScreenElements[GAME_ROOM_CHAT_ENTRY_ELEMENT];
        InputTextWithin(e.x2 - e.x1 + 1 - CURSOR_ROOM, GAME_ROOM_CHAT_CHARS, 0, "",
                        DrawGameRoomChatEntry);
        ShowEntryFull(false, TEXT_LINE_FULL);
        Redraw(MP_CHAT_FIELD);
        if (gTextEntryCancelled || gGameMode != MODE_MULTIPLAYER) return;
        if (gTextEntryClickedAway) {
            ReplayDeferredClick();
            return;
        }
        if (gTextEntryBuffer[0]) {
            char line[GAME_ROOM_CHAT_CHARS + 1];
            std::snprintf(line, sizeof line, "%.*s", GAME_ROOM_CHAT_CHARS, gTextEntryBuffer);
            MessageChat(line, gMyPlayerSlot, CHAT_KIND_GAME_ROOM, NET_ALL_PLAYERS);
            AddChatLine(line, gMyPlayerSlot);
            DrawGameRoomChat();
        }
    }
}

void DrawGameRoomChat()
{
    if (!RoomShowsItsText()) return;
    if (MultiPlayTopPanel() != PANEL_GAME_ROOM) return;
    DrawElement(GAME_ROOM_CHAT_ELEMENT);
    const SurfaceView area = ElementView(GAME_ROOM_CHAT_ELEMENT);
    DrawChatLines(area, GAME_ROOM_CHAT_LINES, false);
    AddDirtyRect(area.left, area.top, area.right, area.bottom);
}

// --- The outside launcher ----------------------------------------------------------------

bool LaunchMPlayer()
{
    const std::string folder = KernelProgramDir();
    const std::string program = folder + "mplaynow.exe";
    if (!KernelHostFileExists(program)) {
        Refuse(TEXT_NO_LAUNCHER);
        return false;
    }
    if (!KernelStartProgram(program, folder)) {
        Refuse(TEXT_LAUNCHER_FAILED);
        return false;
    }
    return true;
}
