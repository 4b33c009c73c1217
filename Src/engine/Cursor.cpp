// The software cursor, the wait cursor and the clock thread.
#include "engine/Cursor.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/Draw.h"
#include "engine/EngineHooks.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/InterfaceShapes.h"
#include "engine/Modal.h"
#include "engine/ScreenState.h"
#include "engine/TextDraw.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "rules/Combat.h"
#include "rules/GameState.h"
#include "rules/Random.h"

CursorPicture gCursor;
CursorOverlay gCursorOverlay;
WaitCursorTimer gWaitCursorTimer;
TurnClockState gTurnClock;
ClockOutputs gClockOutputs;

namespace {

bool IsWaitFrame(int16_t frame)
{
    return frame >= CURSOR_WAIT_FIRST && frame <= CURSOR_WAIT_LAST;
}

// Frames whose hot spot is the picture's centre; the others point with their corner.
bool CentredHotSpot(int16_t frame)
{
    switch (frame) {
    case 1:
    case 11:
    case 12:
    case 29:
    case 30:
    case 31:
    case 32:
    case 33:
    case 34:
        return true;
    default:
        return false;
    }
}

// The part of the w × h rectangle at (x, y) that lies on the screen, and how far its
// corner moved (the offsets into the save surface).
PixelRect ClipToScreen(int x, int y, int w, int h, int32_t* offX, int32_t* offY)
{
    PixelRect r{x, y, x + w, y + h};
    *offX = std::max(0, -x);
    *offY = std::max(0, -y);
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, SCREEN_WIDTH);
    r.bottom = std::min(r.bottom, SCREEN_HEIGHT);
    return r;
}

bool HasArea(const PixelRect& r)
{
    return r.right > r.left && r.bottom > r.top;
}

// The overlay just drawn goes into the frame's dirty list, so that the copy to the
// screen takes it wherever it now stands. The list holds only what this frame's drawing
// and the last frame's restore marked: a pointer that jumped clear of its last place
// and of everything redrawn would otherwise stay in the back buffer, unseen, until a
// move small enough to overlap its old rectangle.
void MarkOverlayShown(const PixelRect& r)
{
    AddDirtyRect(r.left, r.top, r.right - 1, r.bottom - 1);
}

} // namespace

// --- Cursor picture and overlay -------------------------------------------------------------

void SetCursorShape(int16_t frame)
{
    if (frame == gCursorShape.load()) return;
    if (!IsWaitFrame(frame)) StopCursorTimer();
    int32_t w = 0, h = 0;
    Surface* picture = nullptr;
    if (GetShapeImageSize(&gShapesMouse, frame, &w, &h))
        picture = gShapesMouse.images[frame].surface;
    gCursorSourceRect = {0, 0, w - 1, h - 1};
    gCursorPicture = picture;
    gCursorComposeView.surface = picture;
    gCursorShape = frame;
    if (CentredHotSpot(frame)) {
        gCursorHotX = int16_t(w / 2);
        gCursorHotY = int16_t(h / 2);
    } else {
        gCursorHotX = gCursorHotY = 0;
    }
}

void ForgetCursorPicture()
{
    gCursorShape = -1;
    gCursorPicture = nullptr;
    gCursorComposeView.surface = nullptr;
    gCursorSaved = 0;
    gLabelSaved = 0;
}

void DrawCursorOverlay()
{
    PublishClockInputs();
    if (!gAppActive || !gBackSurface) return;
    ServeClockRequests();
    const int x = gMouseX - gCursorHotX;
    const int y = gMouseY - gCursorHotY;
    // Without a picture (before "mouse.s16" is loaded) nothing is drawn, so nothing
    // needs saving either.
    if (!gCursorSaved && gCursorPicture) {
        gCursorOverlay.cursorRect =
            ClipToScreen(x, y, CURSOR_SAVE_WIDTH, CURSOR_SAVE_HEIGHT, &gCursorOverlay.cursorSaveX,
                         &gCursorOverlay.cursorSaveY);
        if (HasArea(gCursorOverlay.cursorRect) && gCursorSaveSurface)
            DDBltFast(gCursorSaveSurface, gCursorOverlay.cursorSaveX, gCursorOverlay.cursorSaveY,
                      gBackSurface, &gCursorOverlay.cursorRect, BLTFAST_WAIT);
    }
    const FloatingText& label = gFloatingTexts[0];
    if (label.active && !gLabelSaved && gLabelSaveSurface && gLabelSurface) {
        gCursorOverlay.labelRect =
            ClipToScreen(label.x, label.y, LABEL_WIDTH, LABEL_HEIGHT, &gCursorOverlay.labelSaveX,
                         &gCursorOverlay.labelSaveY);
        if (HasArea(gCursorOverlay.labelRect)) {
            DDBltFast(gLabelSaveSurface, gCursorOverlay.labelSaveX, gCursorOverlay.labelSaveY,
                      gBackSurface, &gCursorOverlay.labelRect, BLTFAST_WAIT);
            PixelRect source{0, 0, LABEL_WIDTH, LABEL_HEIGHT};
            BltToBackClipped(label.x, label.y, gLabelSurface, &source, nullptr,
                             BLT_WAIT | BLT_KEYSRC);
            MarkOverlayShown(gCursorOverlay.labelRect);
            gLabelSaved = 1;
        }
    }
    if (!gCursorSaved && gCursorPicture) {
        if (HasArea(gCursorOverlay.cursorRect)) {
            PixelRect source = gCursorSourceRect;
            BltToBackClipped(x, y, gCursorPicture, &source, nullptr, BLT_WAIT | BLT_KEYSRC);
            MarkOverlayShown(gCursorOverlay.cursorRect);
        }
        gCursorSaved = 1;
    }
}

void RestoreLabelOverlay()
{
    if (!gLabelSaved) return;
    const PixelRect& r = gCursorOverlay.labelRect;
    PixelRect source{gCursorOverlay.labelSaveX, gCursorOverlay.labelSaveY,
                     gCursorOverlay.labelSaveX + (r.right - r.left),
                     gCursorOverlay.labelSaveY + (r.bottom - r.top)};
    DDBltFast(gBackSurface, r.left, r.top, gLabelSaveSurface, &source, BLTFAST_WAIT);
    AddDirtyRect(r.left, r.top, r.right - 1, r.bottom - 1);
    gLabelSaved = 0;
}

void RestoreCursorOverlay()
{
    if (!gAppActive || !gBackSurface) return;
    RestoreLabelOverlay();
    if (!gCursorSaved) return;
    const PixelRect& r = gCursorOverlay.cursorRect;
    if (HasArea(r) && gCursorSaveSurface) {
        PixelRect source{gCursorOverlay.cursorSaveX, gCursorOverlay.cursorSaveY,
                         gCursorOverlay.cursorSaveX + (r.right - r.left),
                         gCursorOverlay.cursorSaveY + (r.bottom - r.top)};
        DDBltFast(gBackSurface, r.left, r.top, gCursorSaveSurface, &source, BLTFAST_WAIT);
        AddDirtyRect(r.left, r.top, r.right - 1, r.bottom - 1);
    }
    gCursorSaved = 0;
}

// The outlined label: black at the four neighbouring offsets, then the current
// colour, on a key-filled surface; its measured size goes to slot 0.
void RenderLabelText(const char* text)
{
    const int m = gCursorOverlay.labelBacked ? LABEL_BACKING_MARGIN : 0;
    const TextRect box{0, 0, LABEL_WIDTH - 2 * m, LABEL_HEIGHT - 2 * m};
    int width = 0, height = 0;
    MeasureText(text, &width, &height, nullptr, &box);
    // The outline takes one pixel on each side of the letters.
    const int plateWidth = std::min(width + 2 + 2 * m, LABEL_WIDTH);
    const int plateHeight = std::min(height + 2 + 2 * m, LABEL_HEIGHT);
    gFloatingTexts[0].width = int16_t(m ? plateWidth : std::min(width, LABEL_WIDTH));
    gFloatingTexts[0].height = int16_t(m ? plateHeight : std::min(height, LABEL_HEIGHT));
    if (!gLabelSurface || gLabelSurface->pixels.empty()) return;
    std::fill(gLabelSurface->pixels.begin(), gLabelSurface->pixels.end(), gColourKey);
    if (m) {
        // A raised plate of the panels' steel, lit from the top left.
        constexpr uint16_t PLATE = Rgb565(0x3C, 0x44, 0x34);
        constexpr uint16_t LIT = Rgb565(0x6E, 0x7A, 0x5C);
        constexpr uint16_t SHADE = Rgb565(0x1A, 0x1F, 0x16);
        const auto pixel = [](uint16_t p) { return gRgb555 ? Rgb565To555(p) : p; };
        Surface& s = *gLabelSurface;
        FillRect(s, {0, 0, plateWidth, plateHeight}, pixel(PLATE));
        FillRect(s, {0, 0, plateWidth, 1}, pixel(LIT));
        FillRect(s, {0, 0, 1, plateHeight}, pixel(LIT));
        FillRect(s, {1, plateHeight - 1, plateWidth, plateHeight}, pixel(SHADE));
        FillRect(s, {plateWidth - 1, 1, plateWidth, plateHeight}, pixel(SHADE));
    }
    const uint32_t colour = gTextColour;
    SetTextColour(7);
    // The outline rings every letter, corners included, so the text reads on any
    // terrain, counter or flag under it.
    constexpr int kOutline[8][2] = {{1, 0}, {2, 1}, {1, 2}, {0, 1}, {0, 0}, {2, 0}, {0, 2}, {2, 2}};
    for (const auto& o : kOutline)
        DrawTextOnSurface(&box, o[0] + m, o[1] + m, gLabelSurface, text, 0);
    gTextColour = colour;
    DrawTextOnSurface(&box, 1 + m, 1 + m, gLabelSurface, text, 0);
}

void DrawAttackCursor(const UnitRecord* attacker, const UnitRecord* defender)
{
    if (!attacker || !defender || !gAttackCursorSurface || gShapesMouse.count <= CURSOR_ATTACK)
        return;
    gCursorComposeView = {0, 0, 89, 69, gAttackCursorSurface};
    gCursorPicture = gAttackCursorSurface;
    std::fill(gAttackCursorSurface->pixels.begin(), gAttackCursorSurface->pixels.end(), gColourKey);
    const UnitRecord& a = *attacker;
    const UnitRecord& d = *defender;
    if ((d.sight & 0x0F) > 3) {
        if (a.country > 0)
            DrawShapeImage(&gCursorComposeView, &gShapesFlags1, a.country - 1, 4, 9,
                           BLT_WAIT | BLT_KEYSRC, nullptr);
        if (d.country > 0)
            DrawShapeImage(&gCursorComposeView, &gShapesFlags1, d.country - 1, 34, 9,
                           BLT_WAIT | BLT_KEYSRC, nullptr);
        const int lossA = int(a.strength) - int(gCombatSlots[0].remaining);
        const int lossD = int(d.strength) - int(gCombatSlots[1].remaining);
        if (lossA >= 0 && lossA <= 15)
            DrawShapeImage(&gCursorComposeView, &gShapesMouse, CURSOR_LOSS_DIGITS + lossA, 10, 27,
                           BLT_WAIT | BLT_KEYSRC, nullptr);
        if (lossD >= 0 && lossD <= 15)
            DrawShapeImage(&gCursorComposeView, &gShapesMouse, CURSOR_LOSS_DIGITS + lossD, 41, 27,
                           BLT_WAIT | BLT_KEYSRC, nullptr);
    }
    const ShapeImage& frame = gShapesMouse.images[CURSOR_ATTACK];
    DrawShapeImage(&gCursorComposeView, &gShapesMouse, CURSOR_ATTACK, frame.xOffset, frame.yOffset,
                   BLT_WAIT | BLT_KEYSRC, nullptr);
    gCursorSourceRect = {0, 0, ATTACK_CURSOR_WIDTH, ATTACK_CURSOR_HEIGHT};
    gCursorHotX = int16_t(frame.width / 2);
    gCursorHotY = int16_t(frame.height / 2);
    gCursorShape = CURSOR_ATTACK;
}

// --- Wait cursor ------------------------------------------------------------------------------

void StartWaitCursor()
{
    if (IsWaitFrame(gCursorShape)) return;
    gMouseX = 400;
    gMouseY = 300;
    if (gPlatform.window) gPlatform.window->SetMousePosition(400, 300);
    FlipToGDI();
    SetCursorShape(CURSOR_WAIT_FIRST);
    StartCursorTimer();
}

void StartCursorTimer()
{
    if (gWaitCursorTimer.id) return;
    gWaitCursorTimer.id = 1;
    gCursorLastTick = timeGetTime();
}

void StopCursorTimer()
{
    gWaitCursorTimer.id = 0;
    HideMouseCursor();
}

void CursorTimerProc()
{
    if (!gWaitCursorTimer.id || !IsWaitFrame(gCursorShape)) return;
    const uint32_t now = timeGetTime();
    if (ClockElapsed(gCursorLastTick, now) < CURSOR_TIMER_MS) return;
    gCursorLastTick = now;
    const int16_t next =
        gCursorShape >= CURSOR_WAIT_LAST ? CURSOR_WAIT_FIRST : int16_t(gCursorShape + 1);
    // The overlay of the last frame comes off before the picture changes.
    SetCursorShape(next);

    WindowMessage m;
    while (gPlatform.window && gPlatform.window->PeekMessage(m, true)) {
        if (m.type == WM_QUIT) {
            gPlatform.window->PostQuit(m.code); // for the loop that owns the program's end
            break;
        }
        const bool input = m.type == WM_LEFT_DOWN || m.type == WM_LEFT_UP ||
                           m.type == WM_RIGHT_DOWN || m.type == WM_RIGHT_UP || m.type == WM_CHAR ||
                           m.type == WM_KEY_UP || (m.type == WM_KEY_DOWN && m.key != KEY_F11);
        if (!input) {
            gWaitCursorTimer.pumping = 1;
            gEngineHooks.mainWndProc(m);
            gWaitCursorTimer.pumping = 0;
        }
    }
    UpdateScreen();
}

// --- The clock thread ---------------------------------------------------------------------------

namespace {

// What the thread reads, published by the main thread.
struct ClockInputs {
    std::atomic<uint8_t> appActive{0};
    std::atomic<uint8_t> turnCounts{0}; // a network game and my slot on turn
    // MODE_MAIN_MAP, MODE_AIR_MISSION_FLIGHT or MODE_AIR_MISSION_TARGET: a screen with the
    // clock text
    std::atomic<uint8_t> showsTime{0};
    std::atomic<int16_t> heldButton{-1}; // the entry the left button holds, -1 none
    std::atomic<uint8_t> heldRepeats{0}; // that entry has HOTSPOT_REPEAT
    std::atomic<uint8_t> chatButtonShown{0};
} gClockInputs;

// The thread itself, its rest and its end.
struct ClockThreadControl {
    // The window whose rest the thread ends when it raises a request, so the main loop
    // serves it at once rather than after its rest.
    std::atomic<WindowSystem*> window{nullptr};
    std::mutex lock; // only for the thread's sleep and its end
    std::condition_variable wake;
    bool quit = false;
    std::thread thread;
} gClockThread;

bool ClockRequestRaised()
{
    return gTurnTimeUp || gRepeatPress || gClockOutputs.turnClockRedraw ||
           gClockOutputs.chatButtonRedraw;
}

void ClockThreadProc()
{
    uint32_t pause = 1000;
    gTurnClockLastTick = timeGetTime();
    std::unique_lock<std::mutex> hold(gClockThread.lock);
    while (!gClockThread.quit) {
        uint32_t sleepMs = pause;
        if (!gClockInputs.appActive) {
            // Switched away: nothing to count or repeat. The thread rests until the main
            // thread publishes the activation again (PublishClockInputs wakes it), not
            // looking every few milliseconds.
            gClockThread.wake.wait(hold,
                                   [] { return gClockThread.quit || gClockInputs.appActive; });
            continue;
        }
        if (IsWaitFrame(gCursorShape)) {
            sleepMs = 10; // nothing to do while a long load runs
        } else {
            hold.unlock();
            pause = ClockThreadPass(timeGetTime(), pause);
            sleepMs = pause;
            if (WindowSystem* window = gClockThread.window.load(); window && ClockRequestRaised())
                window->Wake();
            hold.lock();
        }
        gClockThread.wake.wait_for(hold, std::chrono::milliseconds(sleepMs),
                                   [] { return gClockThread.quit; });
    }
}

} // namespace

uint32_t ClockThreadPass(uint32_t now, uint32_t pause)
{
    if (gClockInputs.turnCounts && gTurnClockOn) {
        uint32_t last = gTurnClockLastTick;
        if (last == 0) last = now;
        if (ClockElapsed(last, now) > 1000) {
            // A pass may come long after the last (a stalled machine, a modal loop):
            // every whole minute that went by is taken off, not just one.
            int32_t seconds = gTurnClockSeconds - int32_t(ClockElapsed(last, now) / 1000);
            int32_t minutes = gTurnClockMinutes;
            while (seconds < 0) {
                --minutes;
                seconds += 60;
                if (minutes < 0) {
                    gTurnTimeUp = 1;
                    gTurnClockOn = 0;
                    seconds = std::max(seconds, 0);
                    break;
                }
            }
            gTurnClockMinutes = minutes;
            gTurnClockSeconds = seconds;
            last = now;
            if (gClockInputs.showsTime) gClockOutputs.turnClockRedraw = 1;
        }
        gTurnClockLastTick = last;
        pause = 1000;
    }
    const int16_t held = gClockInputs.heldButton;
    if (held >= 0) {
        if (held == gRepeatButton) {
            if (gClockInputs.heldRepeats) gRepeatPress = 1;
            pause = 100;
        } else {
            gRepeatButton = held;
            pause = 400;
        }
    } else {
        gRepeatButton = -1;
    }
    if (gClockInputs.chatButtonShown) gClockOutputs.chatButtonRedraw = 1;
    return pause;
}

void PublishClockInputs()
{
    const uint8_t active = gAppActive ? 1 : 0;
    if (gClockInputs.appActive.exchange(active) != active && active) {
        // The lock is taken so the wake cannot fall between the thread's look at the
        // flag and its rest.
        {
            std::lock_guard<std::mutex> hold(gClockThread.lock);
        }
        gClockThread.wake.notify_all();
    }
    // A clock belongs to the game it was started for: once that game is over or left
    // here, whatever ended it, the clock stops and a later game starts without it.
    const bool gameGoesOn = gNetworkGame && ScenarioGoesOn();
    if (!gameGoesOn) StopTurnClock();
    gClockInputs.turnCounts = (gameGoesOn && int(gMyPlayerSlot) == int(gCurrentPlayer)) ? 1 : 0;
    // The clock stands in the top bar of the map screens, also while a prompt, an entry
    // (the chat's) or a notice is up over one of them: the turn runs on under those.
    const int32_t screen = IsOverlayMode(gGameMode) ? gLastGameMode : gGameMode;
    gClockInputs.showsTime = (screen == MODE_MAIN_MAP || screen == MODE_AIR_MISSION_FLIGHT ||
                              screen == MODE_AIR_MISSION_TARGET)
                                 ? 1
                                 : 0;
    const bool valid = gHotspotTable && gActiveButton >= 0 && gActiveButton < gHotspotCount;
    if (gMouseButtonDown && valid) {
        gClockInputs.heldRepeats = (gHotspotTable[gActiveButton].flags & HOTSPOT_REPEAT) ? 1 : 0;
        gClockInputs.heldButton = gActiveButton;
    } else {
        gClockInputs.heldButton = -1;
    }
    gClockInputs.chatButtonShown =
        (gGameMode == MODE_MAIN_MAP && gNetworkGame && !gChatWindowOpen && gHotspotTable &&
         MAIN_BAR_CHAT_BUTTON < gHotspotCount &&
         (gHotspotTable[MAIN_BAR_CHAT_BUTTON].flags & HOTSPOT_VISIBLE))
            ? 1
            : 0;
}

void ServeClockRequests()
{
    if (gClockOutputs.turnClockRedraw.exchange(0) && gClockInputs.showsTime) DrawTurnClock();
    if (gClockOutputs.chatButtonRedraw.exchange(0) && gClockInputs.chatButtonShown)
        DrawHotspot(gHotspotTable, MAIN_BAR_CHAT_BUTTON);
}

void DrawTurnClock()
{
    DrawElement(3);
    PrintInElement(10, "%d:%02d", int(gTurnClockMinutes), int(gTurnClockSeconds));
}

bool TurnClockRunsHere()
{
    return gNetworkGame && ScenarioGoesOn() && gTurnClockOn &&
           int(gMyPlayerSlot) == int(gCurrentPlayer);
}

void StartClockThread(WindowSystem* window)
{
    if (gClockThread.thread.joinable()) return;
    gClockThread.window = window;
    PublishClockInputs();
    {
        std::lock_guard<std::mutex> hold(gClockThread.lock);
        gClockThread.quit = false;
    }
    gClockThread.thread = std::thread(ClockThreadProc);
}

void StopClockThread()
{
    if (!gClockThread.thread.joinable()) return;
    {
        std::lock_guard<std::mutex> hold(gClockThread.lock);
        gClockThread.quit = true;
    }
    gClockThread.wake.notify_all();
    gClockThread.thread.join();
    gClockThread.window = nullptr;
}

bool ClockThreadRunning()
{
    return gClockThread.thread.joinable();
}

void SetTurnClock(int32_t minutes)
{
    // A time-up raised for an earlier turn does not end this one.
    gTurnTimeUp = 0;
    if (minutes <= 0) return StopTurnClock();
    gTurnClockMinutes = minutes;
    gTurnClockSeconds = 0;
    gTurnClockLastTick = 0;
    gTurnClockOn = minutes;
}

void StopTurnClock()
{
    gTurnClockOn = 0;
}
