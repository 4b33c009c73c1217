// The null platform set: screen, sound and network in memory, for tests and headless
// runs. Each layer adds its null backend beside this file.
#include "platform/null/NullPlatform.h"

#include <algorithm>
#include <cstring>

#include "platform/EndSignals.h"

namespace varnholt_null {
// Plays a machine from a script: the Push methods fill the window's message queue and PeekMessage
// hands it out from the front. Time is a manual clock that WaitMessage moves forward when nothing
// is pending. The display draws nothing, keeping a frame count and the last list of changed
// rectangles, and movies are refused. CreateNullPlatformSet ties these together with the null
// sound device.
int gNullPlatformLinked = 1;
}

bool NullWindowSystem::Create(const char*, int, int)
{
    created = true;
    WindowMessage activate;
    activate.type = WM_ACTIVATE;
    activate.active = focused ? 1 : 0;
    // Put at the front, so activation is read before input that a test queued ahead of Create.
    queue.push_front(activate);
    return true;
}

void NullWindowSystem::Destroy()
{
    created = false;
}

bool NullWindowSystem::PeekMessage(WindowMessage& out, bool remove)
{
    // The system's request to end comes before whatever the script queued.
    if (TakeEndSignal()) {
        // Queued rather than returned directly, so a peek without remove leaves it for the next
        // call.
        WindowMessage close;
        close.type = WM_DESTROY;
        queue.push_front(close);
    }
    if (queue.empty()) return false;
    out = queue.front();
    if (remove) queue.pop_front();
    return true;
}

bool NullWindowSystem::WaitMessage(uint32_t timeoutMs)
{
    if (!queue.empty()) return true;
    // A wake is used up by one wait and costs no time. Otherwise the whole timeout is handed to
    // the clock at once: 50 ms with an empty queue advances it by 50 without sleeping.
    if (woken.exchange(false)) return false;
    if (clock) clock->Advance(timeoutMs);
    return false;
}

void NullWindowSystem::PostQuit(int code)
{
    WindowMessage quit;
    quit.type = WM_QUIT;
    quit.code = code;
    queue.push_back(quit);
}

void NullWindowSystem::SetMousePosition(int x, int y)
{
    // A point outside lands on the edge of the 800 by 600 screen: (900, -5) becomes (799, 0).
    mouseX = std::clamp(x, 0, 799);
    mouseY = std::clamp(y, 0, 599);
    PushMouseMove(mouseX, mouseY);
}

void NullWindowSystem::PushMouseMove(int x, int y)
{
    WindowMessage m;
    m.type = WM_MOUSE_MOVE;
    m.x = int16_t(std::clamp(x, 0, 799));
    m.y = int16_t(std::clamp(y, 0, 599));
    queue.push_back(m);
}

namespace {

void PushPress(NullWindowSystem& w, int x, int y, WindowMessageType down, WindowMessageType up)
{
    w.PushMouseMove(x, y);
    // The queued move is copied so that both button messages carry the clamped position.
    WindowMessage m = w.queue.back();
    m.type = down;
    w.queue.push_back(m);
    m.type = up;
    w.queue.push_back(m);
}

} // namespace

void NullWindowSystem::PushClick(int x, int y)
{
    PushPress(*this, x, y, WM_LEFT_DOWN, WM_LEFT_UP);
}

void NullWindowSystem::PushRightClick(int x, int y)
{
    PushPress(*this, x, y, WM_RIGHT_DOWN, WM_RIGHT_UP);
}

void NullWindowSystem::PushKey(int32_t key, uint16_t mods)
{
    WindowMessage m;
    m.type = WM_KEY_DOWN;
    m.key = key;
    m.mods = mods;
    queue.push_back(m);
    m.type = WM_KEY_UP;
    queue.push_back(m);
}

void NullWindowSystem::PushText(const char* cp1252)
{
    for (const char* p = cp1252; p && *p; ++p) {
        WindowMessage m;
        m.type = WM_CHAR;
        // The cast keeps bytes above 0x7F positive: 0xE9 arrives as 233.
        m.character = uint8_t(*p);
        queue.push_back(m);
    }
}

bool NullDisplay::Open(int w, int h)
{
    if (failOpen) return false;
    open = true;
    width = w;
    height = h;
    return true;
}

void NullDisplay::Present(const Surface&, std::span<const PixelRect> changed)
{
    ++presentCount;
    lastChanged.assign(changed.begin(), changed.end());
}

PlatformSet CreateNullPlatformSet()
{
    PlatformSet set;
    auto window = std::make_unique<NullWindowSystem>();
    auto clock = std::make_unique<ManualClock>();
    // The plain pointer survives the move of clock below, but the window must not use it once the
    // set's clock is gone.
    window->clock = clock.get();
    set.window = std::move(window);
    set.display = std::make_unique<NullDisplay>();
    set.clock = std::move(clock);
    set.audio = CreateNullAudioDevice();
    set.movies = CreateNullMovieSystem();
    return set;
}

namespace {

// Without a movie library every movie is refused, so callers take their no-movie path.
class NullMovieSystem : public MovieSystem {
  public:
    std::unique_ptr<MovieFile> Open(std::vector<uint8_t>, int, int, int, std::string& why) override
    {
        why = "movies are not available";
        return nullptr;
    }
};

} // namespace

std::unique_ptr<MovieSystem> CreateNullMovieSystem()
{
    return std::make_unique<NullMovieSystem>();
}
