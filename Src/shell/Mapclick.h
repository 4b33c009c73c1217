// Clicks on the main map: selecting, moving and attacking with units, the unit
// information screen, air mission targets, an engineer blowing a bridge, and jumps from
// the strategic view; and the in-game chat of a network game (its line buffer, the
// entry line in the bottom bar and the chat button).
#pragma once
#include <cstdint>

struct UnitRecord;

// --- Map clicks ------------------------------------------------------------------------
// A right click armed the demolition of a bridge beside the selected engineer; the
// status line disarms it when the pointer reaches another hex.
extern uint8_t gBridgeDemolitionArmed;

void MapLeftClick();
void MapRightClick();

// --- Chat ---------------------------------------------------------------------------------
constexpr int CHAT_LINE_COUNT = 25;
constexpr int CHAT_LINE_TEXT = 100;
struct ChatLine {
    char text[CHAT_LINE_TEXT]; // 0   zero-terminated, at most 99 characters
    uint8_t sender;            // 100 the sender's player slot
};
static_assert(sizeof(ChatLine) == 101);
extern ChatLine gChatLines[CHAT_LINE_COUNT];
extern int16_t gChatIx;     // lines held, 0..25
extern int16_t gChatOffset; // the first line shown
extern int32_t gChatWindowOpen;
extern uint8_t gChatBlink;  // a line came while the window was closed
extern uint8_t gChatReopen; // a remote end of turn closed the entry; reopen it

void ToggleChatWindow();
void ChatInputLoop();
// 0 for no text, else 1.
int AddInGameChatLine(const char* text, int sender, bool redraw);
void CancelTextEntry();
void EnableChatLines(bool open);
void ShowStatusLines(bool open);
