// The in-game chat of a network game: its line buffer, the entry line in the bottom bar,
// the chat button's window and the sending of a typed line.
#pragma once
#include <cstdint>

#include "engine/ScreenState.h"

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
// its cursor in the entry line's rectangle, drawn when the text or the caret's phase
// changed or the line's pixels no longer show them.
void DrawChatEntryLine(const char* text);
// The entry line is drawn whole on its next pass (an entry opens).
void ForgetShownChatEntryLine();
