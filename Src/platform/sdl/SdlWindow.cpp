// The window layer on SDL: one full-screen desktop window, its events turned into the
// game's window messages with the mouse mapped into 800 × 600.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/sdl/SdlVideo.h"
#include "platform/EndSignals.h"
#include "platform/Platform.h"

// After the game's own headers: Xlib's macros (None, True, Status) would reach them.
#include <SDL_syswm.h>

namespace {

SDL_Window* gWindow = nullptr;

bool IsHeadlessDriver(const char* name)
{
    return name && (SDL_strcmp(name, "offscreen") == 0 || SDL_strcmp(name, "dummy") == 0);
}

// The drivers whose event wait sleeps on the display connection. Under the others SDL
// waits by looking at the queue every millisecond, a thousand wake-ups a second; there
// the window rests on a wait of its own, which only a Wake or the timeout ends (no
// input arrives under them but what a program pushes).
bool DriverWaitsForEvents(const char* name)
{
    return name && (SDL_strcmp(name, "x11") == 0 || SDL_strcmp(name, "wayland") == 0);
}

#if defined(SDL_VIDEO_DRIVER_X11)
// Whether a window manager runs on the window's X display: one that follows the desktop
// conventions names its own window on the root window.
bool X11WindowManagerRuns(Display* display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int got = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                       XA_WINDOW, &type, &format, &count, &after, &data);
    const bool runs = got == Success && type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return runs;
}

// The X server went away (it was stopped, or the connection broke). Nothing can be
// shown or asked any more, and Xlib would end the process from here after its own
// lines, running the program's static destructors under threads still running. The
// player gets one line and the process ends at once.
int X11DisplayLost(Display*)
{
    static const char kLine[] =
        "Varnholt: the connection to the display was lost; the game ends.\n";
    std::fflush(nullptr);
    [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, kLine, sizeof kLine - 1);
    _exit(1);
}

// The window's size as the X server has it.
bool X11WindowSize(Display* display, ::Window window, int& w, int& h)
{
    ::Window root;
    int x, y;
    unsigned width = 0, height = 0, border, depth;
    if (!XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth))
        return false;
    w = int(width);
    h = int(height);
    return true;
}
#endif

// On X: the loss of the display ends the game with one line. And a full-screen window
// is only full screen once the window manager has made it so, while SDL takes the
// screen's size for the window's at once; where no window manager does (an X server
// without one), the window keeps the size it was made with and a picture placed for
// the whole screen would be cut, so the window is then left as the window it really is.
void SetUpX11Window(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    const ::Window xwindow = info.info.x11.window;
    XSetIOErrorHandler(X11DisplayLost);
    bool honoured = false;
    if (X11WindowManagerRuns(display)) {
        // The manager answers within a few frames; one that has not within half a
        // second is taken not to.
        for (int waited = 0; waited <= 500 && !honoured; waited += 10) {
            SDL_PumpEvents();
            int sw = 0, sh = 0, xw = 0, xh = 0;
            SDL_GetWindowSize(window, &sw, &sh);
            honoured = X11WindowSize(display, xwindow, xw, xh) && xw == sw && xh == sh;
            if (!honoured) SDL_Delay(10);
        }
    }
    if (!honoured) SDL_SetWindowFullscreen(window, 0);
#else
    (void)window;
#endif
}

class SdlWindowSystem : public WindowSystem {
  public:
    ~SdlWindowSystem() override { Destroy(); }

    bool Create(const char* title, int width, int height) override
    {
        if (gWindow) return true;
        // The end signals are the program's own (platform/EndSignals.h): SDL's handler
        // would make each a quit event, which the program takes for the player's close.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
        m_initialised = true;
        // With no display SDL falls back to a driver that shows nothing; a player would
        // face a game running unseen. Only a driver asked for by name (the tests' dummy
        // driver) may be one of those.
        // An empty value names no driver: SDL picks one itself, as with none set.
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if (!(asked && *asked) && IsHeadlessDriver(SDL_GetCurrentVideoDriver())) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            m_initialised = false;
            return false;
        }
        gWindow = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height, SDL_WINDOW_FULLSCREEN_DESKTOP);
        if (!gWindow) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            m_initialised = false;
            return false;
        }
        SetUpX11Window(gWindow);
        SDL_StartTextInput();
        m_sdlWaits = DriverWaitsForEvents(SDL_GetCurrentVideoDriver());
        if (m_sdlWaits && m_wakeEvent == 0) {
            const Uint32 type = SDL_RegisterEvents(1);
            if (type != Uint32(-1))
                m_wakeEvent = type;
            else
                m_sdlWaits = false;
        }
        // The game is active while the window holds the focus; the window manager may
        // hand it over only later, and that change follows as a message.
        PushActivate(HasFocus());
        return true;
    }

    bool HasFocus() const override
    {
        if (!gWindow) return false;
        // A driver that shows nothing has no window manager to give the focus: its one
        // window is the active one.
        return (SDL_GetWindowFlags(gWindow) & SDL_WINDOW_INPUT_FOCUS) ||
               IsHeadlessDriver(SDL_GetCurrentVideoDriver());
    }

    void Destroy() override
    {
        if (gWindow) {
            SDL_SetWindowGrab(gWindow, SDL_FALSE);
            SDL_StopTextInput();
            SDL_DestroyWindow(gWindow);
            gWindow = nullptr;
        }
        if (m_initialised) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        m_initialised = false;
        m_sdlWaits = false;
        m_restedEmpty = false;
        m_queue.clear();
    }

    void Pump() override
    {
        m_restedEmpty = false;
        if (!m_initialised) return;
        SDL_Event e;
        while (SDL_PollEvent(&e))
            Translate(e);
    }

    bool PeekMessage(WindowMessage& out, bool remove) override
    {
        // The system's request to end is served before anything else waiting.
        if (TakeEndSignal()) {
            WindowMessage close;
            close.type = WM_DESTROY;
            m_queue.push_front(close);
        }
        // Right after SDL's wait ran out nothing has come: it looked before it rested,
        // and anything since would have ended the rest.
        if (m_queue.empty() && !m_restedEmpty) Pump();
        m_restedEmpty = false;
        if (m_queue.empty()) return false;
        out = m_queue.front();
        if (remove) m_queue.pop_front();
        return true;
    }

    bool WaitMessage(uint32_t timeoutMs) override
    {
        if (!m_queue.empty()) return true;
        if (m_sdlWaits && timeoutMs > 0) {
            // SDL's wait takes in what the display sent before it rests and again when
            // it wakes. A rest that ends with nothing asks the display nothing more: at
            // rest each question is a trip to the display server, many times a second.
            SDL_Event e;
            if (!SDL_WaitEventTimeout(&e, int(timeoutMs))) {
                m_restedEmpty = true;
                return false;
            }
            Translate(e);
            Pump();
            return !m_queue.empty();
        }
        Pump();
        if (!m_queue.empty()) return true;
        if (timeoutMs == 0) return false;
        {
            std::unique_lock<std::mutex> hold(m_wakeLock);
            m_wakeCall.wait_for(hold, std::chrono::milliseconds(timeoutMs),
                                [this] { return m_woken; });
            m_woken = false;
        }
        Pump();
        return !m_queue.empty();
    }

    void Wake() override
    {
        {
            std::lock_guard<std::mutex> hold(m_wakeLock);
            m_woken = true;
        }
        m_wakeCall.notify_all();
        if (m_sdlWaits) {
            SDL_Event e{};
            e.type = m_wakeEvent;
            SDL_PushEvent(&e);
        }
    }

    void PostQuit(int code) override
    {
        WindowMessage m;
        m.type = WM_QUIT;
        m.code = code;
        m_queue.push_back(m);
    }

    void ShowSystemCursor(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

    void SetMousePosition(int x, int y) override
    {
        if (!gWindow) return;
        const ScreenPoint w = MapScreenToWindow(x, y, SdlCurrentPresentRect());
        SDL_WarpMouseInWindow(gWindow, w.x, w.y);
    }

  private:
    void PushActivate(bool active)
    {
        if (gWindow) SDL_SetWindowGrab(gWindow, active ? SDL_TRUE : SDL_FALSE);
        WindowMessage m;
        m.type = WM_ACTIVATE;
        m.active = active ? 1 : 0;
        m_queue.push_back(m);
    }

    void PushMove(int windowX, int windowY)
    {
        const ScreenPoint p = MapWindowToScreen(windowX, windowY, SdlCurrentPresentRect());
        // Motions between two other messages collapse to the latest, as the original's
        // queue keeps one pending move.
        if (!m_queue.empty() && m_queue.back().type == WM_MOUSE_MOVE) m_queue.pop_back();
        WindowMessage m;
        m.type = WM_MOUSE_MOVE;
        m.x = int16_t(p.x);
        m.y = int16_t(p.y);
        m_queue.push_back(m);
        m_lastX = p.x;
        m_lastY = p.y;
    }

    void PushButton(const SDL_MouseButtonEvent& b, bool down)
    {
        WindowMessageType type;
        if (b.button == SDL_BUTTON_LEFT)
            type = down ? WM_LEFT_DOWN : WM_LEFT_UP;
        else if (b.button == SDL_BUTTON_RIGHT)
            type = down ? WM_RIGHT_DOWN : WM_RIGHT_UP;
        else
            return;
        // The game hit-tests buttons at the last move's position, so a button pressed
        // where no move was reported gets its move first.
        const ScreenPoint p = MapWindowToScreen(b.x, b.y, SdlCurrentPresentRect());
        if (p.x != m_lastX || p.y != m_lastY) PushMove(b.x, b.y);
        WindowMessage m;
        m.type = type;
        m.x = int16_t(p.x);
        m.y = int16_t(p.y);
        m_queue.push_back(m);
    }

    static uint16_t Mods(Uint16 sdlMods)
    {
        uint16_t mods = 0;
        if (sdlMods & KMOD_SHIFT) mods |= KEYMOD_SHIFT;
        if (sdlMods & KMOD_CTRL) mods |= KEYMOD_CTRL;
        if (sdlMods & KMOD_ALT) mods |= KEYMOD_ALT;
        return mods;
    }

    void Translate(const SDL_Event& e)
    {
        WindowMessage m;
        switch (e.type) {
        case SDL_MOUSEMOTION:
            PushMove(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
            PushButton(e.button, true);
            break;
        case SDL_MOUSEBUTTONUP:
            PushButton(e.button, false);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            m.type = e.type == SDL_KEYDOWN ? WM_KEY_DOWN : WM_KEY_UP;
            m.key = TranslateSdlKey(e.key.keysym.sym);
            m.mods = Mods(e.key.keysym.mod);
            m.repeat = e.key.repeat ? 1 : 0;
            m_queue.push_back(m);
            break;
        case SDL_TEXTINPUT: {
            uint8_t bytes[SDL_TEXTINPUTEVENT_TEXT_SIZE];
            const int n = Utf8ToCp1252(e.text.text, bytes, int(sizeof bytes));
            for (int i = 0; i < n; ++i) {
                m.type = WM_CHAR;
                m.character = bytes[i];
                m_queue.push_back(m);
            }
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) PushActivate(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) PushActivate(false);
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                m.type = WM_DESTROY;
                m_queue.push_back(m);
            }
            break;
        case SDL_QUIT:
            // Closing the window ends the game through its destroy handling; the quit
            // message proper is only ever posted by the game.
            m.type = WM_DESTROY;
            m_queue.push_back(m);
            break;
        default:
            break;
        }
    }

    std::deque<WindowMessage> m_queue;
    bool m_initialised = false;
    // How WaitMessage rests: on SDL's own wait, ended early by a pushed wake event, or
    // on the condition below. Set before the clock thread starts, read by its Wake.
    std::atomic<bool> m_sdlWaits{false};
    Uint32 m_wakeEvent = 0;
    std::mutex m_wakeLock;
    std::condition_variable m_wakeCall;
    bool m_woken = false;
    bool m_restedEmpty = false; // SDL's wait ran out with nothing, nothing asked since
    int m_lastX = -1, m_lastY = -1;
};

class SdlClock : public Clock {
  public:
    uint32_t NowMs() override { return uint32_t(SDL_GetTicks64()); }
    void SleepMs(uint32_t ms) override { SDL_Delay(ms); }
};

} // namespace

SDL_Window* SdlMainWindow()
{
    return gWindow;
}

PresentRect SdlCurrentPresentRect()
{
    if (!gWindow) return {0, 0, 800, 600};
    int w = 0, h = 0;
    SDL_GetWindowSize(gWindow, &w, &h);
    return ComputePresentRect(w, h);
}

int32_t TranslateSdlKey(SDL_Keycode key)
{
    if (key >= 0 && key < 128) return key;
    if (key >= SDLK_F1 && key <= SDLK_F12) return KEY_F1 + (key - SDLK_F1);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return KEY_KP_0 + 1 + (key - SDLK_KP_1);
    switch (key) {
    case SDLK_UP:
        return KEY_UP;
    case SDLK_DOWN:
        return KEY_DOWN;
    case SDLK_LEFT:
        return KEY_LEFT;
    case SDLK_RIGHT:
        return KEY_RIGHT;
    case SDLK_HOME:
        return KEY_HOME;
    case SDLK_END:
        return KEY_END;
    case SDLK_PAGEUP:
        return KEY_PAGE_UP;
    case SDLK_PAGEDOWN:
        return KEY_PAGE_DOWN;
    case SDLK_INSERT:
        return KEY_INSERT;
    case SDLK_KP_PLUS:
        return KEY_KP_PLUS;
    case SDLK_KP_MINUS:
        return KEY_KP_MINUS;
    case SDLK_KP_MULTIPLY:
        return KEY_KP_MULTIPLY;
    case SDLK_KP_DIVIDE:
        return KEY_KP_DIVIDE;
    case SDLK_KP_ENTER:
        return KEY_KP_ENTER;
    case SDLK_KP_0:
        return KEY_KP_0;
    case SDLK_KP_PERIOD:
        return KEY_KP_PERIOD;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return KEY_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return KEY_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return KEY_ALT;
    default:
        return KEY_UNKNOWN;
    }
}

std::unique_ptr<DisplayDevice> CreateSdlDisplayDevice();

PlatformSet CreateSdlPlatformSet()
{
    PlatformSet set;
    set.window = std::make_unique<SdlWindowSystem>();
    set.display = CreateSdlDisplayDevice();
    set.clock = std::make_unique<SdlClock>();
    set.audio = CreateSdlAudioDevice();
    set.movies = CreateFfmpegMovieSystem();
    return set;
}
