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

// What the pointer shows: a frame of "mouse.s16" or the composed attack cursor, and its
// hot spot, placed on gMouseX, gMouseY.
struct CursorPicture {
    // The current frame, -1 before the first SetCursorShape. Atomic: the clock thread
    // idles while a wait frame shows.
    std::atomic<int16_t> shape{-1};
    Surface* picture = nullptr;
    PixelRect sourceRect = {};
    int16_t hotX = 0, hotY = 0;
};
extern CursorPicture gCursor;
inline auto& gCursorShape = gCursor.shape;
inline auto& gCursorPicture = gCursor.picture;
inline auto& gCursorSourceRect = gCursor.sourceRect;
inline auto& gCursorHotX = gCursor.hotX;
inline auto& gCursorHotY = gCursor.hotY;

// The overlay over every frame: the screen saved under the cursor and under the floating
// label while they are drawn on the back buffer, and how the label is drawn.
struct CursorOverlay {
    uint8_t cursorSaved = 0;
    PixelRect cursorRect = {};                // on the screen, right and bottom exclusive
    int32_t cursorSaveX = 0, cursorSaveY = 0; // where in gCursorSaveSurface it went
    uint8_t labelSaved = 0;
    PixelRect labelRect = {};
    int32_t labelSaveX = 0, labelSaveY = 0;
    // While set, RenderLabelText puts the text on a plate of panel steel rather than
    // straight on the colour key: for help and forecast texts that float over the map,
    // where the outline alone would leave them fighting with counters and flags.
    uint8_t labelBacked = 0;
};
extern CursorOverlay gCursorOverlay;
inline auto& gCursorSaved = gCursorOverlay.cursorSaved;
inline auto& gLabelSaved = gCursorOverlay.labelSaved;

// The wait cursor's timer.
struct WaitCursorTimer {
    uint32_t id = 0; // 0: no wait-cursor timer runs
    uint32_t resolution = 0;
    uint32_t lastTick = 0; // the time of the last frame advance
    // Set while CursorTimerProc hands on the messages it took: a handler then runs in
    // the middle of a half-done load.
    uint8_t pumping = 0;
};
extern WaitCursorTimer gWaitCursorTimer;
inline auto& gTimerResolution = gWaitCursorTimer.resolution;
inline auto& gCursorLastTick = gWaitCursorTimer.lastTick;

void SetCursorShape(int16_t frame);
// Before the pictures of "mouse.s16" are freed: nothing may draw the current frame
// after that, and the next SetCursorShape takes its picture from the set loaded then,
// even for the same frame number.
void ForgetCursorPicture();
void DrawCursorOverlay();
void RestoreCursorOverlay();
void RestoreLabelOverlay();
void RenderLabelText(const char* text);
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

// --- The clock thread -----------------------------------------------------------------
// The network turn clock, counted by the clock thread while this machine's player is on
// turn.
struct TurnClockState {
    std::atomic<int32_t> on{0}; // the minutes the clock was started with, 0 off
    std::atomic<int32_t> minutes{5};
    std::atomic<int32_t> seconds{0};
    std::atomic<uint32_t> lastTick{0};
};
extern TurnClockState gTurnClock;
inline auto& gTurnClockOn = gTurnClock.on;
inline auto& gTurnClockMinutes = gTurnClock.minutes;
inline auto& gTurnClockSeconds = gTurnClock.seconds;
inline auto& gTurnClockLastTick = gTurnClock.lastTick;

// What the clock thread writes for the main thread: the button it saw held, and its
// requests (the turn-time-up and repeat-press requests are served by the main loop, the
// two redraws by ServeClockRequests).
struct ClockOutputs {
    std::atomic<int16_t> repeatButton{-1}; // the hotspot held since the last pass, -1 none
    std::atomic<uint8_t> turnTimeUp{0};
    std::atomic<uint8_t> repeatPress{0};
    std::atomic<uint8_t> turnClockRedraw{0};  // draw the clock text
    std::atomic<uint8_t> chatButtonRedraw{0}; // draw the chat button
};
extern ClockOutputs gClockOutputs;
inline auto& gRepeatButton = gClockOutputs.repeatButton;
inline auto& gTurnTimeUp = gClockOutputs.turnTimeUp;
inline auto& gRepeatPress = gClockOutputs.repeatPress;
// The chat button's entry in the main bar's button table.
constexpr int16_t MAIN_BAR_CHAT_BUTTON = 8;

// Starts the thread once (a second call does nothing). It idles while the application
// is inactive and ends only at StopClockThread. When it raises a request it wakes the
// window's rest (WindowSystem::Wake), so the main loop serves it without delay.
void StartClockThread(WindowSystem* window = nullptr);
void StopClockThread();
bool ClockThreadRunning();
// The clock of a turn that starts now: the limit's minutes to run (shown as "1:00" for
// one minute), or none for a limit of 0. A time-up still waiting is dropped.
void SetTurnClock(int32_t minutes);
void StopTurnClock();

// Main thread: copies the state the clock thread reads into its atomics.
void PublishClockInputs();
// Main thread: draws what the clock thread asked for.
void ServeClockRequests();
// Main thread: the clock's minutes and seconds in the top bar (screen elements 3 and 10).
void DrawTurnClock();
// The turn clock counts on this machine: a network game going on here, a limit, and
// this machine's player on turn.
bool TurnClockRunsHere();
// One pass of the clock thread at time now, with the pause the last pass left; returns
// the pause before the next pass. The thread's body; tests call it with their own clock.
uint32_t ClockThreadPass(uint32_t now, uint32_t pause);
