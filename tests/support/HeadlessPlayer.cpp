/*
 * Runs the whole program in-process on null services and plays a stored script into it. The
 * builder calls append Step records; Run resets the run's state, installs the main loop hook and
 * calls RunVarnholt, which returns when the program ends. Between passes, OnPass turns steps into
 * window messages once the queue is empty and no wait is pending. Display watches the frames
 * presented, notes the start menu and answers the quit question after a scripted close. RealTime
 * swaps in a steady clock and a window that really sleeps, and must be called before Run, which
 * picks the services.
 */
#include "support/HeadlessPlayer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/Cursor.h"
#include "engine/EngineHooks.h"
#include "engine/Gui.h"
#include "platform/Kernel.h"
#include "shell/Kolvar97.h"
#include "support/ScreenPng.h"
#include "support/ScreensRest.h"

int64_t gFirstStartMenuFrameNs = 0;

namespace {
// The hook is a plain function pointer with no object, so PassHook finds its player here; set just
// for the length of Run.
HeadlessPlayer* gRunning = nullptr;
// A run that never ends by itself is closed after this many passes of the main loop.
constexpr uint64_t PASS_LIMIT = 2000000;
constexpr uint32_t FRAME_MS = 16;

class SteadyClock : public Clock {
  public:
    uint32_t NowMs() override
    {
        using namespace std::chrono;
        // The cast keeps the low 32 bits, so the value wraps about every 49.7 days and only the
        // difference between two readings has a meaning.
        return uint32_t(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    void SleepMs(uint32_t ms) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
};
} // namespace

// The null window whose rests take real time: the program's waits for input end early
// only on scripted input or a wake from the network thread.
class HeadlessPlayer::RestingWindow : public WindowSystem {
  public:
    RestingWindow(NullWindowSystem& inner, Clock& clock) : m_inner(inner), m_clock(clock)
    {
        m_inner.clock = nullptr;
    }
    bool Create(const char* t, int w, int h) override { return m_inner.Create(t, w, h); }
    void Destroy() override { m_inner.Destroy(); }
    void Pump() override { m_inner.Pump(); }
    bool PeekMessage(WindowMessage& out, bool remove) override
    {
        return m_inner.PeekMessage(out, remove);
    }
    // Queued input is looked at first and gives true; a wake or the timeout gives false. exchange
    // clears the wake, so one wake ends one wait. Sleeping in slices of at most 2 ms lets input or
    // a wake from another thread be noticed soon: a timeout of 5 sleeps 2, 2 and 1 ms if the
    // sleeps are exact, and a timeout of 0 does not sleep.
    bool WaitMessage(uint32_t timeoutMs) override
    {
        const uint32_t start = m_clock.NowMs();
        for (;;) {
            if (!m_inner.queue.empty()) return true;
            if (m_inner.woken.exchange(false)) return false;
            const uint32_t spent = ClockElapsed(start, m_clock.NowMs());
            if (spent >= timeoutMs) return false;
            m_clock.SleepMs(std::min<uint32_t>(timeoutMs - spent, 2));
        }
    }
    void Wake() override { m_inner.Wake(); }
    void PostQuit(int code) override { m_inner.PostQuit(code); }
    void ShowSystemCursor(bool show) override { m_inner.ShowSystemCursor(show); }
    void SetMousePosition(int x, int y) override { m_inner.SetMousePosition(x, y); }
    bool HasFocus() const override { return m_inner.HasFocus(); }

  private:
    NullWindowSystem& m_inner;
    Clock& m_clock;
};

// The null display, noting when the start menu is first presented whole.
class HeadlessPlayer::Display : public NullDisplay {
  public:
    explicit Display(HeadlessPlayer* owner) : m_owner(owner) {}
    void Present(const Surface& frame, std::span<const PixelRect> changed) override
    {
        NullDisplay::Present(frame, changed);
        if (changed.empty() && gGameMode == MODE_START_MENU && !m_owner->m_sawStartMenu) {
            m_owner->m_sawStartMenu = true;
            gFirstStartMenuFrameNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                         std::chrono::steady_clock::now().time_since_epoch())
                                         .count();
        }
        // A close of the player's own script is meant: when the game asks whether to
        // leave a game in play, the answer is yes (before a test's own hook, which then
        // finds the answer on its way).
        NullWindowSystem& window = m_owner->m_platform->window;
        // The empty queue test keeps further frames from adding another Enter while the first is
        // still waiting.
        if (m_owner->m_closeSent && gQuitQuestionOpen && window.queue.empty())
            window.PushKey(KEY_RETURN);
        if (m_owner->m_onPresent) m_owner->m_onPresent();
    }

  private:
    HeadlessPlayer* m_owner;
};

// m_userDir is read from m_user, so m_user must stay declared before it. Display gets a pointer to
// a player still being built and may do no more than store it here.
HeadlessPlayer::HeadlessPlayer(const std::string& testName)
    : m_userDir(m_user.path()), m_artefacts(ArtefactFolder(testName)),
      m_platform(std::make_unique<NullPlatform>()), m_display(std::make_unique<Display>(this))
{
}

// What the run left goes with the player (support/ScreensRest.h): a test after it in
// the same program starts as a fresh program would.
HeadlessPlayer::~HeadlessPlayer()
{
    PutScreensToRest();
}

HeadlessPlayer& HeadlessPlayer::InUserFolder(const std::string& dir)
{
    m_userDir = dir;
    return *this;
}

HeadlessPlayer& HeadlessPlayer::InProgramFolder(const std::string& dir)
{
    m_programDir = dir;
    return *this;
}

HeadlessPlayer& HeadlessPlayer::RealTime()
{
    // The window keeps a reference to the clock, so the clock is made first; the order of the
    // members also destroys it last.
    m_steadyClock = std::make_unique<SteadyClock>();
    m_restingWindow = std::make_unique<RestingWindow>(m_platform->window, *m_steadyClock);
    return *this;
}

Clock& HeadlessPlayer::clock()
{
    // The script's waits and the program's services both take their clock from here, so they agree
    // on the time in either mode.
    if (m_steadyClock) return *m_steadyClock;
    return m_platform->clock;
}

HeadlessPlayer& HeadlessPlayer::WithMovies()
{
    m_movies = CreateFfmpegMovieSystem();
    return *this;
}

uint32_t HeadlessPlayer::presents() const
{
    return m_display->presentCount;
}

HeadlessPlayer& HeadlessPlayer::Move(int x, int y)
{
    // Step is filled by position: kind, a, b, text, fn, where, done. What a and b hold depends on
    // the kind: a point, a key with its modifiers, a count of frames or a time in ms.
    m_steps.push_back({Step::MOVE, x, y, {}, {}, {}, {}});
    return *this;
}
HeadlessPlayer& HeadlessPlayer::Click(int x, int y)
{
    m_steps.push_back({Step::CLICK, x, y, {}, {}, {}, {}});
    return *this;
}
HeadlessPlayer& HeadlessPlayer::ClickWhere(std::function<bool(int&, int&)> where)
{
    m_steps.push_back({Step::CLICK, 0, 0, {}, {}, std::move(where), {}});
    return *this;
}
HeadlessPlayer& HeadlessPlayer::Key(int32_t key, uint16_t mods)
{
    m_steps.push_back({Step::KEY, key, mods, {}, {}, {}, {}});
    return *this;
}
HeadlessPlayer& HeadlessPlayer::Type(const char* cp1252)
{
    // A null pointer becomes an empty text, as std::string must not be built from null. The copy
    // lets the caller's buffer go before the step runs.
    m_steps.push_back({Step::TEXT, 0, 0, cp1252 ? cp1252 : "", {}, {}, {}});
    return *this;
}
HeadlessPlayer& HeadlessPlayer::Wait(int frames)
{
    m_steps.push_back({Step::WAIT, frames, 0, {}, {}, {}, {}});
    return *this;
}
HeadlessPlayer& HeadlessPlayer::Capture(const std::string& name)
{
    m_steps.push_back({Step::CAPTURE, 0, 0, name, {}, {}, {}});
    return *this;
}
HeadlessPlayer& HeadlessPlayer::Do(std::function<void()> step)
{
    m_steps.push_back({Step::DO, 0, 0, {}, std::move(step), {}, {}});
    return *this;
}
HeadlessPlayer& HeadlessPlayer::Until(std::function<bool()> done, uint32_t ms,
                                      const std::string& what)
{
    m_steps.push_back({Step::UNTIL, int(ms), 0, what, {}, {}, std::move(done)});
    return *this;
}
HeadlessPlayer& HeadlessPlayer::Close()
{
    m_steps.push_back({Step::CLOSE, 0, 0, {}, {}, {}, {}});
    return *this;
}

void HeadlessPlayer::PushClose(NullWindowSystem& window)
{
    // Display::Present reads this flag to know that the quit question should be answered with yes.
    m_closeSent = true;
    WindowMessage destroy;
    destroy.type = WM_DESTROY;
    window.Push(destroy);
}

void HeadlessPlayer::PassHook()
{
    if (gRunning) gRunning->OnPass();
}

void HeadlessPlayer::OnPass()
{
    NullWindowSystem& window = m_platform->window;
    // Tested before the queue and the waits, so a program that stops taking input or an endless
    // wait still meets the limit.
    if (++m_passes > PASS_LIMIT) {
        m_ranOut = true;
        PushClose(window);
        return;
    }
    if (!window.queue.empty()) return;
    if (m_waiting) {
        if (!ClockReached(clock().NowMs(), m_waitUntil)) return;
        m_waiting = false;
    }
    // Steps that need no pass of their own run together, up to the next input.
    while (m_next < m_steps.size() && window.queue.empty() && !m_waiting) {
        // The index moves on before the step runs, so a pass entered from inside a step would go
        // on with the next one. s refers into m_steps, so a step must not add to the script.
        Step& s = m_steps[m_next++];
        switch (s.kind) {
        case Step::MOVE:
            window.PushMouseMove(s.a, s.b);
            break;
        case Step::CLICK:
            // When where answers false nothing is queued, and the loop goes straight on to the
            // next step.
            if (!s.where)
                window.PushClick(s.a, s.b);
            else if (int x = 0, y = 0; s.where(x, y))
                window.PushClick(x, y);
            break;
        case Step::KEY:
            window.PushKey(s.a, uint16_t(s.b));
            break;
        case Step::TEXT:
            window.PushText(s.text.c_str());
            break;
        case Step::WAIT:
            m_waiting = true;
            // Wait(10) holds the script for 160 ms of the clock in use. Setting m_waiting ends the
            // loop, and the first pass at or after that time carries on.
            m_waitUntil = clock().NowMs() + uint32_t(s.a) * FRAME_MS;
            break;
        case Step::UNTIL:
            // Asked before the timer starts, so a condition that already holds costs no pass.
            if (s.done()) {
                m_untilStarted = false;
                break;
            }
            if (!m_untilStarted) {
                m_untilStarted = true;
                m_untilStart = clock().NowMs();
            }
            // The limit itself still counts as in time: with ms at 1000, a pass at 1000 ms elapsed
            // asks again and one at 1001 gives up.
            if (ClockElapsed(m_untilStart, clock().NowMs()) <= uint32_t(s.a)) {
                // Asked again at the next pass.
                --m_next;
                return;
            }
            m_untilStarted = false;
            m_timeouts.push_back(s.text);
            // Skips the remaining steps, which would otherwise run against a state the script
            // never reached.
            m_next = m_steps.size();
            PushClose(window);
            return;
        case Step::CAPTURE: {
            // The picture as the player sees it: with the cursor and the floating label,
            // which the frame code lays over the back buffer only while it presents.
            const std::string path = m_artefacts + s.text + ".png";
            DrawCursorOverlay();
            if (WriteScreenPng(path)) m_captures.push_back(path);
            // Done whether or not the picture was written, so the overlay does not stay in the
            // back buffer.
            RestoreCursorOverlay();
            break;
        }
        case Step::DO:
            if (s.fn) s.fn();
            break;
        case Step::CLOSE:
            PushClose(window);
            break;
        }
    }
    // The last step's input must have been taken and a closing Wait must have run its length
    // before the script counts as over. m_ranOut keeps this close from being sent again on later
    // passes.
    if (m_next >= m_steps.size() && window.queue.empty() && !m_waiting && !m_ranOut) {
        m_ranOut = true;
        PushClose(window);
    }
}

int HeadlessPlayer::Run()
{
    KernelSetFolders(m_programDir.empty() ? DatasetDir() : m_programDir, m_userDir);
    // The steps are kept, so a second Run plays the same script from its start. m_captures is not
    // cleared and gathers the pictures of every run.
    m_next = 0;
    m_passes = 0;
    m_ranOut = false;
    m_closeSent = false;
    m_waiting = false;
    m_untilStarted = false;
    m_timeouts.clear();
    m_sawStartMenu = false;
    gFirstStartMenuFrameNs = 0;
    gRunning = this;
    gEngineHooks.mainLoopPassDone = PassHook;
    WindowSystem* window = &m_platform->window;
    if (m_restingWindow) window = m_restingWindow.get();
    // These are bare pointers to what the player owns, so the player must outlive the run. The
    // movie system is null unless WithMovies was called.
    const PlatformServices services{window, m_display.get(), &clock(), &m_platform->audio,
                                    m_movies.get()};
    const int code = RunVarnholt(services);
    // Takes the default of a fresh EngineHooks, so a hook that was set before Run is not put back.
    gEngineHooks.mainLoopPassDone = EngineHooks{}.mainLoopPassDone;
    gRunning = nullptr;
    KernelSetFolders("", "");
    return code;
}
