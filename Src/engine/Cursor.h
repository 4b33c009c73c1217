// The software cursor and the floating label drawn over every frame, the wait cursor
// of long loads, and the clock thread that counts the network turn clock and repeats a
// held button.
//
// Threads: the clock thread shares only atomics with the main thread. The main thread
// publishes what the thread reads (PublishClockInputs, at every cursor overlay) and
// serves what it raises (the turn-time-up and repeat-press requests in the main loop,
// the clock text and the blinking chat button in ServeClockRequests). Every drawing and
// platform call stays on the main thread; the wait cursor turns through
// CursorTimerProc, which the loaders call between their steps.
#pragma once
#include <atomic>
#include <cstdint>

#include "engine/Shape.h"
#include "platform/Blit.h"

struct Surface;
struct WindowSystem;
struct UnitRecord;

// Frames of "mouse.s16".
constexpr int16_t CURSOR_ARROW = 0;
constexpr int16_t CURSOR_ATTACK = 1;
constexpr int16_t CURSOR_WAIT_FIRST = 3;
constexpr int16_t CURSOR_WAIT_LAST = 10;
constexpr int16_t CURSOR_LOSS_DIGITS = 13; // 13 + a predicted loss of 0..15
// The screen saved under the cursor: this much from the picture's top-left corner.
constexpr int CURSOR_SAVE_WIDTH = 80;
constexpr int CURSOR_SAVE_HEIGHT = 60;
constexpr int LABEL_WIDTH = 300;
constexpr int LABEL_HEIGHT = 60;
// The attack cursor's picture, its hot spot at the middle.
constexpr int ATTACK_CURSOR_WIDTH = 60;
constexpr int ATTACK_CURSOR_HEIGHT = 50;
// A backed label's plate reaches this far beyond the text's outline on every side.
constexpr int LABEL_BACKING_MARGIN = 3;
constexpr uint32_t CURSOR_TIMER_MS = 100;

// The current frame, -1 before the first SetCursorShape. Atomic: the clock thread
// idles while a wait frame shows.
extern std::atomic<int16_t> gCursorShape;
extern Surface* gCursorPicture;
extern PixelRect gCursorSourceRect;
extern int16_t gCursorHotX, gCursorHotY;
extern uint8_t gCursorSaved;
extern PixelRect gCursorSavedRect;         // on the screen, right and bottom exclusive
extern int32_t gCursorSaveX, gCursorSaveY; // where in gCursorSaveSurface it went
extern uint8_t gLabelSaved;
extern PixelRect gLabelSavedRect;
extern int32_t gLabelSaveX, gLabelSaveY;
extern uint32_t gCursorTimerId; // 0: no wait-cursor timer runs
extern uint32_t gTimerResolution;
extern uint32_t gCursorLastTick;

void SetCursorShape(int16_t frame);
// Before the pictures of "mouse.s16" are freed: nothing may draw the current frame
// after that, and the next SetCursorShape takes its picture from the set loaded then,
// even for the same frame number.
void ForgetCursorPicture();
void DrawCursorOverlay();
void RestoreCursorOverlay();
void RestoreLabelOverlay();
void RenderLabelText(const char* text);
// While set, RenderLabelText puts the text on a plate of panel steel rather than straight
// on the colour key: for help and forecast texts that float over the map, where the
// outline alone would leave them fighting with counters and flags.
extern uint8_t gLabelBacked;
// Composes the attack cursor from the two units' flags and predicted losses (after an
// attack prediction filled combat slots 0 and 1).
void DrawAttackCursor(const UnitRecord* attacker, const UnitRecord* defender);

// Before a long load: the pointer to the screen's centre, the first wait frame and the
// cursor timer. Any later SetCursorShape outside 3..10 ends it.
void StartWaitCursor();
void StartCursorTimer();
void StopCursorTimer();
// The cursor timer's work, run on the main thread: the loaders call it between their
// steps, as often as they like. Once 100 ms have passed since the last advance it
// shows the next wait frame, takes the waiting messages (clicks and keys are dropped,
// so no button acts inside a half-done load) and draws one frame.
void CursorTimerProc();
// Set while CursorTimerProc hands on the messages it took: a handler then runs in the
// middle of a half-done load.
extern uint8_t gCursorTimerPumping;

// --- The clock thread -----------------------------------------------------------------
extern std::atomic<int32_t> gTurnClockOn; // the minutes the clock was started with, 0 off
extern std::atomic<int32_t> gTurnClockMinutes;
extern std::atomic<int32_t> gTurnClockSeconds;
extern std::atomic<uint32_t> gTurnClockLastTick;
extern std::atomic<int16_t> gRepeatButton;
// Requests of the clock thread, served by the main loop.
extern std::atomic<uint8_t> gTurnTimeUp;
extern std::atomic<uint8_t> gRepeatPress;
// Requests served by ServeClockRequests: draw the clock text, draw the chat button.
extern std::atomic<uint8_t> gTurnClockRedraw;
extern std::atomic<uint8_t> gChatButtonRedraw;
// The chat button's entry in the main bar's button table.
constexpr int16_t MAIN_BAR_CHAT_BUTTON = 8;

// Starts the thread once (a second call does nothing). It idles while the application
// is inactive and ends only at StopClockThread. When it raises a request it wakes the
// window's rest (WindowSystem::Wake), so the main loop serves it without delay.
void StartClockThread(WindowSystem* window = nullptr);
void StopClockThread();
bool ClockThreadRunning();
void SetTurnClock(int32_t minutes);

// Main thread: copies the state the clock thread reads into its atomics.
void PublishClockInputs();
// Main thread: draws what the clock thread asked for.
void ServeClockRequests();
// Main thread: the clock's minutes and seconds in the top bar (screen elements 3 and 10).
void DrawTurnClock();
// The turn clock counts on this machine: a network game, a limit, and this machine's
// player on turn.
bool TurnClockRunsHere();
// One pass of the clock thread at time now, with the pause the last pass left; returns
// the pause before the next pass. The thread's body; tests call it with their own clock.
uint32_t ClockThreadPass(uint32_t now, uint32_t pause);
