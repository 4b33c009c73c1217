// The modal overlays: timed wait, yes/no prompt and text or number entry.
#include "engine/Modal.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "data/Text.h"
#include "engine/EngineHooks.h"
#include "engine/InterfaceShapes.h"
#include "engine/ScreenState.h"
#include "ground/Debug.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Shape.h"
#include "engine/Sound.h"
#include "engine/TextDraw.h"
#include "platform/Clock.h"
#include "platform/Platform.h"

uint8_t gWaitActive = 0;
uint8_t gWaitSkipped = 0;

uint8_t gModalOpen = 0;
uint8_t gPromptTwoButtons = 0;
uint8_t gPromptAnswer = 1;
char gPromptText[PROMPT_TEXT_CHARS + 1] = {};

char gTextEntryBuffer[TEXT_ENTRY_CHARS + 1] = {};
int16_t gTextEntryLength = 0;
int16_t gTextEntryCursor = 0;
int16_t gTextEntryMaxLength = 0;
uint8_t gTextEntryNamesOnly = 0;
uint8_t gTextEntryInsert = 0;
uint8_t gNumberEntryOpen = 0;
int32_t gNumberEntryMin = 0;
int32_t gNumberEntryMax = 0;
uint8_t gTextEntryOpen = 0;
uint8_t gTextEntryCancelled = 0;
uint8_t gTextEntryClickedAway = 0;
int16_t gTextEntryFieldWidth = 0;
uint32_t gDeferredClickMsg = 0;
int16_t gDeferredClickX = 0;
int16_t gDeferredClickY = 0;

MessageBoxRect gMessageBoxRect = {};
char gMessageText[MESSAGE_TEXT_CHARS + 1] = {};

constexpr uint16_t PROMPT_BUTTON_FLAGS = HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW;
constexpr HotspotRect kPromptOkRect = {501, 287, 526, 322};
HotspotRecord gPromptButtons[4] = {
    {PROMPT_BUTTON_FLAGS, kPromptOkRect, 98, -1, PromptButtonPreDraw, nullptr, PromptOk, PromptOk,
     HoverHighlight},
    {PROMPT_BUTTON_FLAGS,
     {540, 287, 565, 322},
     88,
     -1,
     PromptButtonPreDraw,
     nullptr,
     PromptCancel,
     PromptCancel,
     HoverHighlight},
    {HOTSPOT_ACTIVE, HOTSPOT_FULL_SCREEN, -1, -1, nullptr, nullptr, PromptClickAnywhere,
     PromptClickAnywhere, HoverHighlight},
    HOTSPOT_TABLE_END,
};

HotspotRecord gMessageBoxButtons[2] = {
    {HOTSPOT_ACTIVE, HOTSPOT_FULL_SCREEN, -1, -1, nullptr, nullptr, CloseMessageBox,
     CloseMessageBox, nullptr},
    HOTSPOT_TABLE_END,
};

namespace {

constexpr uint32_t SCAN_RIGHT_UP = 0x205;

// A modal screen at rest shows a frame this often (about sixty a second).
constexpr uint32_t MODAL_FRAME_MS = 16;
uint32_t gLastModalFrameTime = 0;
// A message was taken since the last modal frame: the next idle pass shows its effect.
bool gModalInputSinceFrame = true;

// Copies at most capacity - 1 bytes and terminates; a null source gives "".
void CopyBounded(char* out, size_t capacity, const char* text)
{
    size_t n = 0;
    if (text)
        while (n + 1 < capacity && text[n])
            ++n;
    if (n) std::memcpy(out, text, n);
    out[n] = 0;
}

// The next message off the queue; false when none waits.
bool TakeMessage(WindowMessage& message)
{
    if (!gPlatform.window || !gPlatform.window->PeekMessage(message, true)) return false;
    gModalInputSinceFrame = true;
    return true;
}

// The prompt's keys: Return (or the keypad's Enter) is OK; Esc is Cancel, and with one
// button Esc and Space close it as OK does. A key answers when it is released, and only
// after it went down while the prompt was up: the release of the Return that ended a
// name entry just before the prompt opened must not close it unread. True when the
// message was one of those keys.
bool PromptKey(const WindowMessage& m, int32_t& keyDown)
{
    if (m.type != WM_KEY_DOWN && m.type != WM_KEY_UP) return false;
    int answer = -1;
    switch (m.key) {
    case KEY_RETURN:
    case KEY_KP_ENTER:
        answer = 1;
        break;
    case KEY_ESCAPE:
        answer = gPromptTwoButtons ? 0 : 1;
        break;
    case KEY_SPACE:
        if (!gPromptTwoButtons) answer = 1;
        break;
    default:
        return false;
    }
    if (answer < 0) return false;
    if (m.type == WM_KEY_DOWN) {
        keyDown = m.key;
    } else if (keyDown == m.key) {
        keyDown = 0;
        gPromptAnswer = uint8_t(answer);
        gModalOpen = 0;
    }
    return true;
}

} // namespace

void ModalIdleFrame(uint32_t maxRestMs, bool onlyChanges)
{
    gEngineHooks.serveModalTimeUp();
    const uint32_t now = timeGetTime();
    // A pass that follows input shows its effect at once; at rest the frame repeats about
    // sixty times a second, which keeps the pointer and a caret live. A loop whose
    // screen changes only by what it draws (a text entry and its caret) asks for the
    // frames that show a change, and no others.
    if (gModalInputSinceFrame || ClockElapsed(gLastModalFrameTime, now) >= MODAL_FRAME_MS) {
        if (!onlyChanges || gModalInputSinceFrame || !ShownFrameStands()) {
            UpdateScreen();
            if (onlyChanges) NoteShownFrame();
        }
        gModalInputSinceFrame = false;
        gLastModalFrameTime = now;
    }
    // Rest until the next frame is due: a wait on the window's queue, which input and the
    // network thread's wake end at once. A thousand short sleeps a second cost an idle
    // modal screen several times what the main loop's rest costs.
    const uint32_t sinceFrame = ClockElapsed(gLastModalFrameTime, timeGetTime());
    const uint32_t untilFrame = sinceFrame >= MODAL_FRAME_MS ? 1u : MODAL_FRAME_MS - sinceFrame;
    const uint32_t rest = std::max(1u, std::min(untilFrame, maxRestMs));
    if (gPlatform.window && gPlatform.clock) {
        // A window without a clock of its own does not advance a test's manual clock
        // while it rests: then the clock's sleep takes the time instead.
        const uint32_t before = gPlatform.clock->NowMs();
        if (!gPlatform.window->WaitMessage(rest) && gPlatform.clock->NowMs() == before)
            gPlatform.clock->SleepMs(1);
    } else if (gPlatform.clock) {
        gPlatform.clock->SleepMs(rest);
    }
}

// --- Waits ------------------------------------------------------------------------------

namespace {

int32_t RunWait(uint32_t ms, bool skippable, uint8_t flushFirst)
{
    if (!gPlatform.clock) return 0; // no clock to wait on (a program without a platform set)
    if (flushFirst) CopyDirtyRects(0);
    const uint32_t deadline = timeGetTime() + ms;
    if (skippable) gWaitSkipped = 0;
    SetGameMode(MODE_WAIT, 0);
    gWaitActive = 1;
    while (gWaitActive && gGameMode == MODE_WAIT && !(skippable && gWaitSkipped)) {
        if (!skippable) UpdateMusic();
        WindowMessage m;
        if (TakeMessage(m)) {
            if (m.type == WM_QUIT) {
                // Put back for the main loop, which ends the program.
                if (gPlatform.window) gPlatform.window->PostQuit(m.code);
                gWaitActive = 0;
                return m.code;
            }
            gEngineHooks.mainWndProc(m);
        } else {
            const uint32_t now = timeGetTime();
            ModalIdleFrame(ClockReached(now, deadline) ? 1u : deadline - now);
        }
        // The wait's own timer: the time, read across the clock's wrap.
        if (ClockReached(timeGetTime(), deadline)) gWaitActive = 0;
    }
    gWaitActive = 0;
    RestoreLastGameMode();
    gLastGameMode = gModalBaseMode;
    return 1;
}

} // namespace

int32_t WaitMilliseconds(int32_t ms, uint8_t flushFirst)
{
    if (ms <= 0) return 0;
    return RunWait(uint32_t(ms), false, flushFirst);
}

int32_t WaitSeconds(int32_t seconds, uint8_t flushFirst)
{
    if (seconds <= 0) return 0;
    return RunWait(uint32_t(seconds) * 1000u, true, flushFirst);
}

void InitWaitMode()
{
    gModalBaseMode = gLastGameMode;
}

int32_t WaitWndProc(const WindowMessage& m)
{
    switch (m.type) {
    case WM_KEY_DOWN:
        if (m.key != KEY_F11) gWaitSkipped = 1;
        break;
    case WM_LEFT_UP:
    case WM_RIGHT_UP:
        gWaitSkipped = 1;
        break;
    case WM_MOUSE_MOVE:
        gMouseX = m.x;
        gMouseY = m.y;
        return 0;
    case WM_DESTROY:
        // The program's own close: it asks when a game would be lost, and the wait
        // goes on when the player stays.
        gEngineHooks.requestQuit(__LINE__, __FILE__);
        return 0;
    default:
        break;
    }
    return gEngineHooks.defaultWndProc(m);
}

// --- Prompt -----------------------------------------------------------------------------

uint8_t AskYesNo(const char* text, uint8_t twoButtons)
{
    if (!text || !*text) return 1;
    gPromptTwoButtons = twoButtons;
    CopyBounded(gPromptText, sizeof gPromptText, text);
    // The screen under the prompt, recorded as the entries do, so that leaving it gives
    // that screen its own previous mode back.
    gModalBaseMode = gLastGameMode;
    gModalOpen = 1;
    SetGameMode(MODE_PROMPT, 1);
    int32_t keyDown = 0; // an answering key that went down while the prompt is up
    while (gModalOpen && gGameMode == MODE_PROMPT) {
        WindowMessage m;
        if (TakeMessage(m)) {
            if (m.type == WM_QUIT) {
                if (gPlatform.window) gPlatform.window->PostQuit(m.code);
                gModalOpen = 0;
                RestoreLastGameMode();
                gLastGameMode = gModalBaseMode;
                return 0;
            }
            if (PromptKey(m, keyDown)) continue;
            gEngineHooks.mainWndProc(m);
        } else {
            gEngineHooks.serveNetworkWhileWaiting();
            ModalIdleFrame();
        }
    }
    // A message handler may have switched screens under the prompt (a network turn's
    // end): then no button answered it, and the screen now up stays.
    if (gGameMode != MODE_PROMPT) {
        gModalOpen = 0;
        return 0;
    }
    RestoreLastGameMode();
    gLastGameMode = gModalBaseMode;
    return gPromptAnswer;
}

uint8_t AskYesNoFormatted(uint8_t twoButtons, const char* format, ...)
{
    char text[PROMPT_TEXT_CHARS + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return AskYesNo(text, twoButtons);
}

void ShowRefusal(const char* text)
{
    if (!text || !*text) return;
    DebugLog("refused: %s\n", text);
    if (gPlatform.window) AskYesNo(text, 0);
}

void InitPromptMode()
{
    SetHotspotList(gPromptButtons);
    const uint8_t two = gPromptTwoButtons ? 1 : 0;
    // A prompt of one button still shows its OK, so that the player sees how it closes
    // (a click anywhere, or a key, closes it as well); alone, it takes the corner that
    // Cancel holds beside it.
    gPromptButtons[0].rect = two ? kPromptOkRect : gPromptButtons[1].rect;
    SetButtonActive(0, 1);
    SetButtonVisible(0, 1);
    SetButtonActive(1, two);
    SetButtonVisible(1, two);
    gPromptAnswer = 1;
}

namespace {

constexpr int PROMPT_PANEL_X = 194, PROMPT_PANEL_Y = 184;
// The highest a grown panel reaches: below the screen's top bar.
constexpr int PROMPT_PANEL_TOP_LIMIT = 24;

// Draws the prompt's panel from `top` down to its usual bottom. Grown, its upper half
// stands at top, its lower half (with the buttons' place) where it always is, and the
// row between them repeats in the gap, so the frame and the shading run on unbroken.
bool DrawPromptPanel(int top)
{
    if (top >= PROMPT_PANEL_Y)
        return DrawShape(&gBackView, &gShapesGamefunc, 0, PROMPT_PANEL_X, top);
    int32_t w = 0, h = 0;
    if (!GetShapeImageSize(&gShapesGamefunc, 0, &w, &h) || w <= 0 || h <= 1) return false;
    const int middle = h / 2;
    const int right = PROMPT_PANEL_X + w - 1;
    SurfaceView band;
    SetBackSurfaceView(&band, PROMPT_PANEL_X, top, right, top + middle - 1);
    if (!DrawShape(&band, &gShapesGamefunc, 0, 0, 0)) return false;
    for (int y = top + middle; y < PROMPT_PANEL_Y + middle; ++y) {
        SetBackSurfaceView(&band, PROMPT_PANEL_X, y, right, y);
        DrawShape(&band, &gShapesGamefunc, 0, 0, -middle);
    }
    SetBackSurfaceView(&band, PROMPT_PANEL_X, PROMPT_PANEL_Y + middle, right,
                       PROMPT_PANEL_Y + h - 1);
    return DrawShape(&band, &gShapesGamefunc, 0, 0, -middle) != 0;
}

} // namespace

void DrawPromptScreen()
{
    const int areaLeft = 224, areaRight = 561;
    // Above the buttons, which every prompt shows.
    const int areaBottom = 284;
    const TextRect wrap{0, 0, areaRight - areaLeft, 600};
    int w = 0, h = 0;
    MeasureText(gPromptText, &w, &h, nullptr, &wrap);
    // A text taller than the panel's text area grows the panel upward by the rest; the
    // buttons keep their places.
    // A grown panel keeps its text clear of its frame.
    const int usualTop = PROMPT_PANEL_Y + 3, grownMargin = 10;
    const int over = h - (areaBottom - usualTop);
    const int grow =
        over > 0 ? std::min(over + grownMargin, PROMPT_PANEL_Y - PROMPT_PANEL_TOP_LIMIT) : 0;
    if (!DrawPromptPanel(PROMPT_PANEL_Y - grow)) return;
    SetTextColour(9);
    const int areaTop = grow > 0 ? PROMPT_PANEL_Y - grow + grownMargin : usualTop;
    const int left = areaLeft + std::max(0, (areaRight - areaLeft - w) / 2);
    const int top = areaTop + std::max(0, (areaBottom - areaTop - h) / 2);
    PrintInBoxCentered(left, top, left + w + 1, top + h, &gBackView, "%s", gPromptText);
    SetTextColour(0);
    DrawHotspotTable(gPromptButtons);
}

void PromptOk()
{
    gPromptAnswer = 1;
    gModalOpen = 0;
}

void PromptCancel()
{
    gPromptAnswer = 0;
    gModalOpen = 0;
}

void PromptClickAnywhere()
{
    if (!gPromptTwoButtons) gModalOpen = 0;
}

void PromptButtonPreDraw(int16_t) {}

void HoverHighlight()
{
    if (gActiveButton == gLastActiveButton) return;
    const int16_t before = gLastActiveButton;
    gLastActiveButton = gActiveButton;
    // Only OK and Cancel light up, and only while they show (Cancel is hidden on a prompt
    // of one button).
    const auto shown = [](int16_t i) {
        return (i == 0 || i == 1) && (gPromptButtons[i].flags & HOTSPOT_VISIBLE);
    };
    if (shown(before)) RedrawHotspot(before);
    if (shown(gActiveButton)) DrawHotspotHighlight();
}

// --- Text and number entry ----------------------------------------------------------------

namespace {

// Letters by the Windows-1252 table: ASCII always, the accented letters of the upper
// half once the language allows those bytes at all.
bool IsEntryLetter(uint8_t c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    if (c < 0x80 || !IsPrintableByte(c)) return false;
    if (c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F)
        return true;
    return c >= 0xC0 && c != 0xD7 && c != 0xF7;
}

// The most characters the current entry may hold.
int EntryLimit()
{
    if (gNumberEntryOpen) return TEXT_ENTRY_CHARS;
    return std::clamp<int>(gTextEntryMaxLength, 0, TEXT_ENTRY_CHARS);
}

// The number in the buffer, saturated rather than overflowing on a long run of digits.
int64_t EntryNumber()
{
    int64_t v = 0;
    for (int i = 0;
         i < gTextEntryLength && gTextEntryBuffer[i] >= '0' && gTextEntryBuffer[i] <= '9'; ++i) {
        v = v * 10 + (gTextEntryBuffer[i] - '0');
        if (v > INT32_MAX) return INT32_MAX;
    }
    return v;
}

void SetEntryText(const char* text)
{
    CopyBounded(gTextEntryBuffer, sizeof gTextEntryBuffer, text);
    gTextEntryLength = int16_t(std::strlen(gTextEntryBuffer));
}

// Whether the line as it stands shows whole in the open entry's field.
bool LineFitsField()
{
    return gTextEntryFieldWidth <= 0 || gNumberEntryOpen ||
           GetTextWidth(gTextEntryBuffer) <= gTextEntryFieldWidth;
}

void TypeIntoLine(uint8_t c);

void TypeCharacter(uint8_t c)
{
    if (gTextEntryFieldWidth <= 0 || gNumberEntryOpen) return TypeIntoLine(c);
    // A bounded line: the key is taken back when the line was full and grew, or when
    // the line no longer shows whole.
    char kept[sizeof gTextEntryBuffer];
    std::memcpy(kept, gTextEntryBuffer, sizeof kept);
    const int16_t length = gTextEntryLength, cursor = gTextEntryCursor;
    const bool full = TextEntryFull();
    TypeIntoLine(c);
    if ((full && gTextEntryLength > length) || !LineFitsField()) {
        std::memcpy(gTextEntryBuffer, kept, sizeof kept);
        gTextEntryLength = length;
        gTextEntryCursor = cursor;
    }
}

void TypeIntoLine(uint8_t c)
{
    if (gNumberEntryOpen) {
        if (c < '0' || c > '9') return;
    } else {
        if (!IsPrintableByte(c)) return;
        if (gTextEntryNamesOnly) {
            const bool ok = IsEntryLetter(c) || (c >= '0' && c <= '9') || c == '_' ||
                            (c == ' ' && gTextEntryCursor > 0);
            if (!ok) return;
        }
    }
    const int limit = EntryLimit();
    if (gTextEntryInsert) {
        // A real insertion: the tail moves right; a full text takes nothing more.
        if (gTextEntryLength >= limit) return;
        std::memmove(gTextEntryBuffer + gTextEntryCursor + 1, gTextEntryBuffer + gTextEntryCursor,
                     size_t(gTextEntryLength - gTextEntryCursor));
        gTextEntryBuffer[gTextEntryCursor++] = char(c);
        ++gTextEntryLength;
    } else {
        if (gTextEntryCursor >= limit) return;
        gTextEntryBuffer[gTextEntryCursor++] = char(c);
        gTextEntryLength = std::max(gTextEntryLength, gTextEntryCursor);
    }
    gTextEntryBuffer[gTextEntryLength] = 0;
    if (gNumberEntryOpen) ClampNumberEntry();
}

void EndEntryByClick(const WindowMessage& m)
{
    gTextEntryOpen = 0;
    gTextEntryClickedAway = 1;
    // The press went on to the screen underneath, which marked the button held; the
    // release ends here, so the button is up again, else the screen takes the pointer's
    // moves for a drag (a pressed look on every button passed over, the map editor's brush).
    if (m.type == WM_LEFT_UP)
        gMouseButtonDown = 0;
    else
        gRightButtonDown = 0;
    gDeferredClickMsg = m.type == WM_LEFT_UP ? SCAN_LEFT_UP : SCAN_RIGHT_UP;
    gDeferredClickX = int16_t(gMouseX);
    gDeferredClickY = int16_t(gMouseY);
}

// The loop the two entries share; the callback after every dispatched message, and
// with idleCallback on idle passes too (with the network receive).
void RunEntryLoop(TextEntryCallback callback, bool idleCallback)
{
    SetGameMode(MODE_TEXT_ENTRY, 0);
    while (gTextEntryOpen && gGameMode == MODE_TEXT_ENTRY) {
        WindowMessage m;
        if (TakeMessage(m)) {
            if (m.type == WM_QUIT) {
                if (gPlatform.window) gPlatform.window->PostQuit(m.code);
                // The program ends: the entry is given up, so that a caller that opens
                // its entry again after each line (the chat) does not spin on the quit.
                gTextEntryCancelled = 1;
                gTextEntryOpen = 0;
                break;
            }
            gEngineHooks.mainWndProc(m);
            callback(gTextEntryBuffer);
        } else {
            if (idleCallback) {
                callback(gTextEntryBuffer);
                gEngineHooks.serveNetworkWhileWaiting();
            }
            ModalIdleFrame(16, true);
        }
    }
}

void LeaveEntry()
{
    if (gGameMode != MODE_TEXT_ENTRY) return;
    RestoreLastGameMode();
    gLastGameMode = gModalBaseMode;
}

} // namespace

uint8_t InputText(int16_t maxLength, uint8_t namesOnly, const char* initialText,
                  TextEntryCallback callback)
{
    if (!callback) return 0;
    gNumberEntryOpen = 0;
    gTextEntryMaxLength = maxLength;
    SetEntryText(initialText);
    gTextEntryLength = int16_t(std::min<int>(gTextEntryLength, EntryLimit()));
    gTextEntryBuffer[gTextEntryLength] = 0;
    // A text that opens wider than its field keeps what the field shows.
    while (gTextEntryLength > 0 && !LineFitsField())
        gTextEntryBuffer[--gTextEntryLength] = 0;
    gTextEntryCursor = gTextEntryLength;
    gModalBaseMode = gLastGameMode;
    gTextEntryNamesOnly = namesOnly;
    gTextEntryOpen = 1;
    gTextEntryCancelled = 0;
    gTextEntryClickedAway = 0;
    gDeferredClickMsg = 0;
    RunEntryLoop(callback, true);
    LeaveEntry();
    return 1;
}

uint8_t InputTextWithin(int width, int16_t maxLength, uint8_t namesOnly, const char* initialText,
                        TextEntryCallback callback)
{
    gTextEntryFieldWidth = int16_t(std::clamp(width, 1, 30000));
    const uint8_t result = InputText(maxLength, namesOnly, initialText, callback);
    gTextEntryFieldWidth = 0;
    return result;
}

bool TextEntryFull()
{
    if (gTextEntryLength >= EntryLimit()) return true;
    if (gTextEntryFieldWidth <= 0 || gNumberEntryOpen) return false;
    char probe[sizeof gTextEntryBuffer + 1];
    std::snprintf(probe, sizeof probe, "%sW", gTextEntryBuffer);
    return GetTextWidth(probe) > gTextEntryFieldWidth;
}

int32_t InputNumberEx(int32_t initial, int32_t minimum, int32_t maximum, TextEntryCallback callback,
                      uint8_t cursorAfter)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", int(initial));
    SetEntryText(digits);
    gTextEntryCursor = cursorAfter ? gTextEntryLength : int16_t(std::max(0, gTextEntryLength - 1));
    gNumberEntryMin = minimum;
    gNumberEntryMax = maximum;
    gDeferredClickMsg = 0;
    gModalBaseMode = gLastGameMode;
    gNumberEntryOpen = 1;
    gTextEntryOpen = 1;
    gTextEntryCancelled = 0;
    gTextEntryClickedAway = 0;
    if (callback)
        RunEntryLoop(callback, false);
    else
        gTextEntryOpen = 0;
    gNumberEntryOpen = 0;
    // A negative initial leaves a '-' that is no digit: it reads as 0 and is raised.
    const int32_t value = int32_t(EntryNumber());
    LeaveEntry();
    return std::max(value, minimum);
}

void ClampNumberEntry()
{
    if (EntryNumber() <= gNumberEntryMax) return;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", int(gNumberEntryMax));
    SetEntryText(digits);
    gTextEntryCursor = gTextEntryLength;
}

uint8_t ReplayDeferredClick()
{
    if (!gTextEntryClickedAway || !gDeferredClickMsg) return 1;
    const uint32_t message = gDeferredClickMsg;
    gDeferredClickMsg = 0;
    gTextEntryClickedAway = 0;
    return scanbuttons(message, gDeferredClickX, gDeferredClickY);
}

int32_t TextEntryWndProc(const WindowMessage& m)
{
    switch (m.type) {
    case WM_KEY_DOWN:
        switch (m.key) {
        case KEY_BACKSPACE:
            if (gTextEntryLength > 0) {
                const int follow = gTextEntryLength - gTextEntryCursor - 1;
                if (follow > 0)
                    std::memmove(gTextEntryBuffer + gTextEntryCursor,
                                 gTextEntryBuffer + gTextEntryCursor + 1, size_t(follow));
                gTextEntryBuffer[--gTextEntryLength] = 0;
                if (gTextEntryCursor > 0) --gTextEntryCursor;
                if (gNumberEntryOpen) ClampNumberEntry();
            }
            return 0;
        case KEY_DELETE:
            if (gTextEntryCursor < gTextEntryLength - 1) {
                std::memmove(gTextEntryBuffer + gTextEntryCursor,
                             gTextEntryBuffer + gTextEntryCursor + 1,
                             size_t(gTextEntryLength - gTextEntryCursor - 1));
                gTextEntryBuffer[--gTextEntryLength] = 0;
                if (gNumberEntryOpen) ClampNumberEntry();
            }
            return 0;
        case KEY_ESCAPE:
            gTextEntryCancelled = 1;
            gTextEntryOpen = 0;
            return 0;
        case KEY_RETURN:
        case KEY_KP_ENTER:
            gTextEntryOpen = 0;
            return 0;
        case KEY_END:
            gTextEntryCursor = int16_t(std::max(0, gTextEntryLength - 1));
            return 0;
        case KEY_HOME:
            gTextEntryCursor = 0;
            return 0;
        case KEY_INSERT:
            gTextEntryInsert = gTextEntryInsert ? 0 : 1;
            return 0;
        default:
            break;
        }
        break;
    case WM_CHAR:
        TypeCharacter(m.character);
        return 0;
    case WM_MOUSE_MOVE:
        gMouseX = m.x;
        gMouseY = m.y;
        return 0;
    case WM_LEFT_UP:
    case WM_RIGHT_UP:
        EndEntryByClick(m);
        return 0;
    case WM_DESTROY:
        // As in the wait: the entry goes on when the player stays.
        gEngineHooks.requestQuit(__LINE__, __FILE__);
        return 0;
    default:
        break;
    }
    return gEngineHooks.defaultWndProc(m);
}

// --- Message box ------------------------------------------------------------------------------

void OpenMessageBox(const char* text, int left, int top, int right, int bottom)
{
    gMessageBoxRect.left = std::max(0, left - 10);
    gMessageBoxRect.top = std::max(0, top - 10);
    gMessageBoxRect.right = std::min(799, right + 10);
    gMessageBoxRect.bottom = std::min(599, bottom + 10);
    CopyBounded(gMessageText, sizeof gMessageText, text);
    InvalidateScreen(1);
    DrawMessageFrame();
    // The screen under the box, recorded as the entries do.
    gModalBaseMode = gLastGameMode;
    SetGameMode(MODE_MESSAGE_BOX, 1);
    SetHotspotList(gMessageBoxButtons);
    AddDirtyRect(gMessageBoxRect.left, gMessageBoxRect.top, gMessageBoxRect.right,
                 gMessageBoxRect.bottom);
}

void CloseMessageBox()
{
    RestoreLastGameMode();
    gLastGameMode = gModalBaseMode;
    InvalidateScreen(1);
    if (gMusicFileMode) PauseMusic();
}

void DrawMessageFrame()
{
    // Measured at each draw: the pictures are those loaded now, whatever was loaded
    // when the first box of the program was drawn.
    int32_t widths[10], heights[10];
    for (int i = 0; i < 10; ++i)
        if (!GetShapeImageSize(&gShapesBrief, i, &widths[i], &heights[i]))
            widths[i] = heights[i] = 0;
    const MessageBoxRect& b = gMessageBoxRect;
    // Everything is clipped to the box, so a ground tile larger than a small box does
    // not spill past it.
    SurfaceView box{};
    SetBackSurfaceView(&box, b.left, b.top, b.right, b.bottom);
    const int w = b.right - b.left + 1, h = b.bottom - b.top + 1;
    // The ground, 60 percent translucent: image 9 from the box's corner in tiles, so a
    // box of any size is covered whole (its first tiles lie at the corner, below it and
    // to its right).
    if (widths[9] > 0 && heights[9] > 0)
        for (int y = 0; y < h; y += heights[9])
            for (int x = 0; x < w; x += widths[9])
                DrawShapeBlended(&box, &gShapesBrief, 9, x, y);
    // The frame: images 2, 4, 6 and 8 repeated along the top, right, bottom and left
    // edges, then the corners 1, 3, 5 and 7 over their ends.
    if (widths[2] > 0 && widths[6] > 0)
        for (int x = 0; x < w; x += std::min(widths[2], widths[6])) {
            DrawShape(&box, &gShapesBrief, 2, x, 0);
            DrawShape(&box, &gShapesBrief, 6, x, h - heights[6]);
        }
    if (heights[4] > 0 && heights[8] > 0)
        for (int y = 0; y < h; y += std::min(heights[4], heights[8])) {
            DrawShape(&box, &gShapesBrief, 8, 0, y);
            DrawShape(&box, &gShapesBrief, 4, w - widths[4], y);
        }
    if (widths[1] > 0) DrawShape(&box, &gShapesBrief, 1, 0, 0);
    if (widths[3] > 0) DrawShape(&box, &gShapesBrief, 3, w - widths[3], 0);
    if (widths[5] > 0) DrawShape(&box, &gShapesBrief, 5, w - widths[5], h - heights[5]);
    if (widths[7] > 0) DrawShape(&box, &gShapesBrief, 7, 0, h - heights[7]);
    SaveScreenBackground();
}

void DrawMessageText()
{
    RestoreScreenBackground();
    SetTextColour(6);
    const MessageBoxRect& b = gMessageBoxRect;
    SurfaceView inside{};
    SetBackSurfaceView(&inside, b.left + 10, b.top + 10, b.right - 10, b.bottom - 10);
    DrawTextInRect(0, 0, gMessageText, &inside, TEXT_FORMAT_LEFT);
    SetTextColour(0);
}

void ShowMessage(const char* text)
{
    const TextRect area{100, 10, 700, 590};
    int w = 0, h = 0;
    MeasureText(text, &w, &h, nullptr, &area);
    ++w;
    if (w <= 0 || h <= 0) return;
    const int left = 400 - w / 2;
    const int top = 300 - h / 2;
    OpenMessageBox(text, left, top, left + w, top + h);
    DrawMessageText();
}

void ShowMessageAt(const char* text)
{
    const TextRect area{0, 0, 400, 600};
    int w = 0, h = 0;
    MeasureText(text, &w, &h, nullptr, &area);
    gMessageBoxRect.left = std::max(0, 400 - w / 2 - 10);
    gMessageBoxRect.top = std::max(0, 400 - h / 2 - 10);
    gMessageBoxRect.right = std::min(799, 400 - w / 2 + w + 10);
    gMessageBoxRect.bottom = std::min(599, 400 + h - h / 2 + 10);
    CopyBounded(gMessageText, sizeof gMessageText, text);
    AddDirtyRect(gMessageBoxRect.left, gMessageBoxRect.top, gMessageBoxRect.right,
                 gMessageBoxRect.bottom);
    DrawMessageFrame();
    DrawMessageText();
}

void ShowTimedMessage(const char* text, int32_t seconds, uint8_t redraw)
{
    const uint32_t start = timeGetTime();
    ShowMessage(text);
    while (gGameMode == MODE_MESSAGE_BOX && gPlatform.clock) {
        if (PumpPendingMessages()) break;
        if (ClockElapsed(start, timeGetTime()) > uint32_t(std::max(0, seconds)) * 1000u)
            CloseMessageBox();
    }
    if (redraw) InvalidateScreen(1);
}

// --- Pumps ------------------------------------------------------------------------------------

namespace {

// Dispatches every waiting message, with the music upkeep after each when asked. A quit
// message is put back for the loop that owns the program's end, and its code (at least
// 1) returned; else 0.
int32_t DispatchWaiting(bool musicBetween)
{
    WindowMessage m;
    while (TakeMessage(m)) {
        if (m.type == WM_QUIT) {
            if (gPlatform.window) gPlatform.window->PostQuit(m.code);
            return m.code ? m.code : 1;
        }
        gEngineHooks.mainWndProc(m);
        if (musicBetween && gGameMode != MODE_MOVIE_DSHOW && gGameMode != MODE_MOVIE) UpdateMusic();
    }
    return 0;
}

} // namespace

int32_t PumpPendingMessages()
{
    if (const int32_t quit = DispatchWaiting(false)) return quit;
    // A pump between the steps of an animation shows each step and rests no longer than
    // a millisecond, so the animation keeps its pace.
    UpdateScreen();
    if (gPlatform.clock) gPlatform.clock->SleepMs(1);
    return 0;
}

int32_t PumpMessages()
{
    return DispatchWaiting(true);
}

void ClearMouseButtons()
{
    gMouseButtonDown = 0;
    gRightButtonDown = 0;
}

namespace {
bool gSystemCursorHidden = false;
}

void HideMouseCursor()
{
    if (gSystemCursorHidden) return;
    gSystemCursorHidden = true;
    if (gPlatform.window) gPlatform.window->ShowSystemCursor(false);
}

uint8_t ShowMouseCursor()
{
    if (!gSystemCursorHidden) return 0;
    gSystemCursorHidden = false;
    if (gPlatform.window) gPlatform.window->ShowSystemCursor(true);
    return 1;
}
