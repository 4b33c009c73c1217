// Modal overlays: small interactions that interrupt a screen. The timed wait (MODE_WAIT),
// the yes/no prompt (28) and the text or number entry (29) run their own message loop
// and return a result to the caller; the screen under them keeps being drawn. The
// message box (33) has no loop of its own: a click anywhere closes it. The message
// pumps that long operations use live here as well.
//
// The loops dispatch messages without the accelerator table, so no key command runs
// inside a wait, a prompt or an entry. All of this runs on the main thread.
#pragma once
#include <cstdint>

#include "engine/Hotspot.h"
#include "platform/Window.h"

// --- Waits ----------------------------------------------------------------------------
extern uint8_t gWaitActive;  // a wait runs
extern uint8_t gWaitSkipped; // a key or button release ended WaitSeconds early

// 1 when the time passed, 0 for ms <= 0, the quit code when the program is told to quit.
// flushFirst copies the dirty rectangles to the screen first. Only the time ends it.
int32_t WaitMilliseconds(int32_t ms, uint8_t flushFirst);
// The same for seconds; a key (other than F11) or a button release also ends it.
int32_t WaitSeconds(int32_t seconds, uint8_t flushFirst);
void InitWaitMode();
int32_t WaitWndProc(const WindowMessage& message);

// --- Prompt ---------------------------------------------------------------------------
// A prompt's text: the panel grows upward for a text longer than its usual six lines.
constexpr int PROMPT_TEXT_CHARS = 999;
extern uint8_t gModalOpen;
extern uint8_t gPromptTwoButtons;
extern uint8_t gPromptAnswer;
extern char gPromptText[PROMPT_TEXT_CHARS + 1];
extern HotspotRecord gPromptButtons[4];

// 1 for OK (or any click on a one-button prompt), 0 for Cancel, for the quit message
// and when something else switched the screen away under it; 1 at once for a missing
// or empty text.
uint8_t AskYesNo(const char* text, uint8_t twoButtons);
// AskYesNo with a text made from a format; what does not fit the prompt's
// PROMPT_TEXT_CHARS is cut at the end, as AskYesNo cuts any text.
uint8_t AskYesNoFormatted(uint8_t twoButtons, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// A refusal the player meets in play: the text goes to the log and into a one-button
// prompt over the screen now up, which the player clicks away. Without a window (a tool,
// a test with no display) it is only logged.
void ShowRefusal(const char* text);
void InitPromptMode();
void DrawPromptScreen();
void PromptOk();
void PromptCancel();
void PromptClickAnywhere();
void PromptButtonPreDraw(int16_t index);
void HoverHighlight();

// --- Text and number entry --------------------------------------------------------------
// Big enough for the longest text edited through it (a scenario description of up to
// 499 characters); every length is bounded by it as well as by the caller's maximum.
constexpr int TEXT_ENTRY_CHARS = 511;
extern char gTextEntryBuffer[TEXT_ENTRY_CHARS + 1];
extern int16_t gTextEntryLength;
extern int16_t gTextEntryCursor;
extern int16_t gTextEntryMaxLength;
extern uint8_t gTextEntryNamesOnly;
extern uint8_t gTextEntryInsert;
extern uint8_t gNumberEntryOpen;
extern int32_t gNumberEntryMin;
extern int32_t gNumberEntryMax;
extern uint8_t gTextEntryOpen;
extern uint8_t gTextEntryCancelled;
extern uint8_t gTextEntryClickedAway;
extern uint32_t gDeferredClickMsg; // SCAN_LEFT_UP or 0x205 (right up); 0 none
extern int16_t gDeferredClickX;
extern int16_t gDeferredClickY;

using TextEntryCallback = void (*)(const char* text);
// 0 without a callback, else 1; the text is left in gTextEntryBuffer and
// gTextEntryCancelled tells whether Esc ended it.
uint8_t InputText(int16_t maxLength, uint8_t namesOnly, const char* initialText,
                  TextEntryCallback callback);
// The width in pixels of the field the open entry shows its line in; 0 while the line
// has no such bound.
extern int16_t gTextEntryFieldWidth;
// InputText for a line shown whole in a field `width` pixels wide: the line takes what
// the field shows and stops there. A key that would run it past the field, or that would
// lengthen it once it is full, is not taken, so the line ended is the line shown.
uint8_t InputTextWithin(int width, int16_t maxLength, uint8_t namesOnly, const char* initialText,
                        TextEntryCallback callback);
// The one judge of a bounded entry's line: full when it holds the most characters the
// entry takes, or when its field has no room for one more wide letter.
bool TextEntryFull();
// The number entered, at least the minimum.
int32_t InputNumberEx(int32_t initial, int32_t minimum, int32_t maximum, TextEntryCallback callback,
                      uint8_t cursorAfter);
// When the entry just ended was ended by a click, that click goes to scanbuttons now
// and is forgotten; its result, or 1 when there was none.
uint8_t ReplayDeferredClick();
// A number entry above its maximum becomes the maximum's text, cursor at its end.
void ClampNumberEntry();
int32_t TextEntryWndProc(const WindowMessage& message);

// --- Message box ------------------------------------------------------------------------
constexpr int MESSAGE_TEXT_CHARS = 1500;
struct MessageBoxRect {
    int32_t left, top, right, bottom;
};
extern MessageBoxRect gMessageBoxRect;
extern char gMessageText[MESSAGE_TEXT_CHARS + 1];
extern HotspotRecord gMessageBoxButtons[2];

void OpenMessageBox(const char* text, int left, int top, int right, int bottom);
void CloseMessageBox();
void DrawMessageFrame();
void DrawMessageText();
void ShowMessage(const char* text);
void ShowMessageAt(const char* text);
void ShowTimedMessage(const char* text, int32_t seconds, uint8_t redraw);

// --- Pumps and the system cursor --------------------------------------------------------
// Dispatches the waiting messages, then one idle frame; the quit code, else 0.
int32_t PumpPendingMessages();
// Dispatches every waiting message (music upkeep in between, except in the movie
// modes); 0, or the quit code.
int32_t PumpMessages();
void ClearMouseButtons();
void HideMouseCursor();
// Returns whether it was hidden.
uint8_t ShowMouseCursor();
// The answer of a yes/no box captioned "Debug Message" (the platform's message box;
// without one the answer is yes).
uint8_t AskDebugYesNo(const char* format, ...) __attribute__((format(printf, 1, 2)));

// One idle pass of a modal loop: first the shell's look at a turn whose time is up
// (which may end the loop's prompt, entry or wait), then a full frame when the frame decision asks
// for one, else the cursor overlay and the dirty rectangles, right after input and then once a
// frame; then a rest until the next frame is due (at most maxRestMs), which input ends.
// With onlyChanges, a frame that would show the picture on screen again (nothing drawn,
// the pointer and label where they were) is left out, as the main loop leaves it out.
void ModalIdleFrame(uint32_t maxRestMs = 16, bool onlyChanges = false);
