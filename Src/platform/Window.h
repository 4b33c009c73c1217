// The one game window and its message queue: mouse moves, button downs and ups, key
// downs (which the accelerator table turns into commands), typed characters,
// activation, destruction and the quit message. Mouse positions are already in
// 800 × 600 screen pixels. A button message always follows a mouse move to its
// position, so the last move's position is the button's position.
#pragma once
#include <cstdint>
#include <string_view>

enum WindowMessageType : uint8_t {
    WM_NONE,
    WM_MOUSE_MOVE, // x, y
    WM_LEFT_DOWN,  // x, y
    WM_LEFT_UP,
    WM_RIGHT_DOWN,
    WM_RIGHT_UP,
    WM_KEY_DOWN, // key, mods; repeats while the key is held
    WM_KEY_UP,   // key, mods
    WM_CHAR,     // character: one Windows-1252 byte
    WM_ACTIVATE, // active: 1 the window has the focus, 0 it lost it
    WM_DESTROY,  // the window is being closed
    WM_QUIT,     // posted by PostQuit; code
};

// Key codes: the characters of the keys that type one (letters lower case, digits,
// punctuation, space, Backspace 8, Tab 9, Enter 13, Esc 27, Delete 127) and the others
// from 0x100. A key follows the keyboard layout, as a virtual key does.
enum : int32_t {
    KEY_BACKSPACE = 8,
    KEY_TAB = 9,
    KEY_RETURN = 13,
    KEY_ESCAPE = 27,
    KEY_SPACE = 32,
    KEY_DELETE = 127,
    KEY_F1 = 0x101, // F1..F12 follow in order
    KEY_F11 = KEY_F1 + 10,
    KEY_F12 = KEY_F1 + 11,
    KEY_UP = 0x120,
    KEY_DOWN,
    KEY_LEFT,
    KEY_RIGHT,
    KEY_HOME,
    KEY_END,
    KEY_PAGE_UP,
    KEY_PAGE_DOWN,
    KEY_INSERT,
    KEY_KP_PLUS = 0x140,
    KEY_KP_MINUS,
    KEY_KP_MULTIPLY,
    KEY_KP_DIVIDE,
    KEY_KP_ENTER,
    KEY_KP_0, // KEY_KP_0..KEY_KP_9 follow in order
    KEY_KP_PERIOD = KEY_KP_0 + 10,
    KEY_SHIFT = 0x160,
    KEY_CONTROL,
    KEY_ALT,
    KEY_UNKNOWN = 0x1FF,
};

constexpr uint16_t KEYMOD_SHIFT = 1u << 0;
constexpr uint16_t KEYMOD_CTRL = 1u << 1;
constexpr uint16_t KEYMOD_ALT = 1u << 2;

struct WindowMessage {
    WindowMessageType type = WM_NONE;
    int16_t x = 0; // mouse messages: screen pixels 0..799, 0..599
    int16_t y = 0;
    int32_t key = 0;       // WM_KEY_DOWN / WM_KEY_UP
    uint16_t mods = 0;     // KEYMOD_ bits held with the key
    uint8_t repeat = 0;    // WM_KEY_DOWN: 1 when the key was already down (auto-repeat)
    uint8_t character = 0; // WM_CHAR
    uint8_t active = 0;    // WM_ACTIVATE
    int32_t code = 0;      // WM_QUIT
};

struct WindowSystem {
    virtual ~WindowSystem() = default;
    // Makes the one window (full screen on the desktop, no mode change); false when it
    // cannot. The first message is the activation the window starts with.
    virtual bool Create(const char* title, int width, int height) = 0;
    virtual void Destroy() = 0;
    // Gathers what the machine reported since the last call (mouse motions coalesced to
    // the latest, as the original's queue does).
    virtual void Pump() = 0;
    // Looks at the oldest message; remove takes it off the queue. False when none waits.
    // Pumps first when the queue is empty.
    virtual bool PeekMessage(WindowMessage& out, bool remove) = 0;
    // Rests until a message waits, Wake is called or timeoutMs have passed, whichever
    // comes first; true when a message waits. The loops rest here when a pass found
    // nothing to do, so that input is served at once and an idle game costs nothing
    // between its timers.
    virtual bool WaitMessage(uint32_t timeoutMs) = 0;
    // Ends a WaitMessage early (or the next one, when none is resting). The one call
    // that may come from another thread: the clock thread raises its requests with it.
    virtual void Wake() = 0;
    // Queues the quit message; the loops end when they take it.
    virtual void PostQuit(int code) = 0;
    // The system pointer over the window (the game draws its own cursor).
    virtual void ShowSystemCursor(bool show) = 0;
    // Puts the pointer at (x, y) of the screen.
    virtual void SetMousePosition(int x, int y) = 0;
    // Whether the window holds the input focus now (false before Create). The game is
    // active from the start only when it does; later changes come as activate messages.
    virtual bool HasFocus() const = 0;
};

// One Windows-1252 byte for each character of UTF-8 text (what the machine delivers
// for typed text), written to out (at most outSize bytes), by the one conversion of
// platform/CodePage.h: a character the code page lacks or a malformed sequence gives
// '?'. Returns the number of bytes written.
int Utf8ToCp1252(std::string_view utf8, uint8_t* out, int outSize);
