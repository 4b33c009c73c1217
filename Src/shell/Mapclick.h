// Clicks on the main map: selecting, moving and attacking with units, the unit
// information screen, air mission targets, an engineer blowing a bridge, and jumps from
// the strategic view; and the in-game chat of a network game (its line buffer, the
// entry line in the bottom bar and the chat button).
#pragma once
#include <cstdint>

#include "engine/InterfaceShapes.h"
#include "engine/ScreenState.h"

struct UnitRecord;

// --- Map clicks ------------------------------------------------------------------------
// A right click armed the demolition of a bridge beside the selected engineer; the
// status line disarms it when the pointer reaches another hex.
extern uint8_t gBridgeDemolitionArmed;
// The cursor frames of the demolition: armed, and the bridge going up.
constexpr int16_t CURSOR_DEMOLITION_ARMED = 29;
constexpr int16_t CURSOR_DEMOLITION = 30;

void MapLeftClick();

// --- Bridges -----------------------------------------------------------------------------
// One byte per bridge of the map picture (the map object's index): nonzero marks a
// bridge that cannot be blown.
constexpr int BRIDGE_MARKER_COUNT = 44;
extern uint8_t gScenarioMarkers[BRIDGE_MARKER_COUNT];

// The bridge (map object of the current picture) standing on a hex; -1 none.
int16_t FindMapObjectAt(int x, int y);
// The unit may blow the bridge on the hex now: it is on the map, has not fired this
// turn, stands next to the hex, is infantry with engineer capacity, and the hex holds a
// bridge that is standing and not marked unblowable. The bridge's index, else -1.
int16_t CanDemolishBridge(const UnitRecord* unit, int column, int row);
// Blows the bridge on the hex with the engineer: the road links of the hex are cut both
// ways, the bridge's map-object state records it as blown (saved games carry that
// state; RestoreBlownBridges cuts the roads again after the map file is reloaded) and
// the engineer has fired for the turn. The click and the playback of a received
// demolition both come here; only the click tells the other machines. 1 when blown,
// 0 (nothing changed) when the unit may not blow it.
uint8_t DemolishBridge(UnitRecord* unit, int column, int row, bool fromMessage);

// --- Chat ---------------------------------------------------------------------------------
constexpr int CHAT_LINE_COUNT = 25;
constexpr int CHAT_LINE_TEXT = 100;
// The lines the chat window shows at once, from gChatOffset: a new line comes in at
// the bottom.
constexpr int CHAT_WINDOW_LINES = 11;
// The sender byte of a line whose sender is no player slot: drawn without a name, in
// the default colour.
constexpr uint8_t CHAT_SENDER_NONE = 0xFF;
struct ChatLine {
    char text[CHAT_LINE_TEXT]; // 0   zero-terminated, at most 99 characters
    uint8_t sender;            // 100 the sender's player slot, CHAT_SENDER_NONE for none
};
static_assert(sizeof(ChatLine) == 101);
extern ChatLine gChatLines[CHAT_LINE_COUNT];
extern int16_t gChatIx;     // lines held, 0..25
extern int16_t gChatOffset; // the first line shown
extern uint8_t gChatReopen; // a remote end of turn closed the entry; reopen it
// What was typed into the chat entry when the turn's time ran out and closed it: the
// next chat entry starts with it. Empty when nothing waits.
extern char gChatKeptText[CHAT_LINE_TEXT];

// The player slot 0..3 whose name and colour a line is drawn with; -1 for none.
int ChatLineSender(const ChatLine& line);

void ToggleChatWindow();
void ChatInputLoop();
// Stores a line at the bottom of gChatLines (the oldest drops out when all 25 are held)
// and scrolls so that the last shownLines lines show; false for no text. A sender
// outside 0..3 is kept as CHAT_SENDER_NONE.
bool StoreChatLine(const char* text, int sender, int shownLines);
// 0 for no text, else 1. A sender outside 0..3 is kept as CHAT_SENDER_NONE.
int AddInGameChatLine(const char* text, int sender, bool redraw);
void CancelTextEntry();
void EnableChatLines(bool open);
void ShowStatusLines(bool open);
// The draw callback of the chat entry: the bottom line's background and the text with
// its cursor in the entry line's rectangle.
void DrawChatEntryLine(const char* text);

// --- What the rules and the files call of the map clicks.
void MapRightClick();
// Cuts the roads of every bridge that the map-object state marks as blown, for a game
// whose map was just read again from its map file (a saved game's load).
void RestoreBlownBridges();
