// The null platform set: the window is a script of messages, the display keeps what
// was presented for the test to read, the clock moves only when the test moves it.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/Platform.h"
#include "platform/null/NullAudio.h"

class ManualClock;

class NullWindowSystem : public WindowSystem {
  public:
    bool Create(const char* title, int width, int height) override;
    void Destroy() override;
    void Pump() override {}
    bool PeekMessage(WindowMessage& out, bool remove) override;
    // With a message queued or after a Wake, at once; otherwise the rest is the
    // timeout on the manual clock (when one is attached), as a real wait would be.
    bool WaitMessage(uint32_t timeoutMs) override;
    void Wake() override { woken = true; }
    void PostQuit(int code) override;
    void ShowSystemCursor(bool show) override { cursorShown = show; }
    void SetMousePosition(int x, int y) override;
    bool HasFocus() const override { return created && focused; }

    // The script: messages come out in the order they were queued.
    void Push(const WindowMessage& message) { queue.push_back(message); }
    void PushMouseMove(int x, int y);
    void PushClick(int x, int y);      // move, left down, left up
    void PushRightClick(int x, int y); // move, right down, right up
    void PushKey(int32_t key, uint16_t mods = 0);
    void PushText(const char* cp1252);

    std::deque<WindowMessage> queue;
    bool created = false;
    bool focused = true; // a test clears it for a window that opens without the focus
    bool cursorShown = true;
    int mouseX = 0, mouseY = 0;     // the pointer as last placed by SetMousePosition
    ManualClock* clock = nullptr;   // advanced by the rests of WaitMessage
    std::atomic<bool> woken{false}; // set by Wake, from any thread
};

class NullDisplay : public DisplayDevice {
  public:
    bool Open(int width, int height) override;
    void Close() override { open = false; }
    bool IsOpen() const override { return open; }
    void Present(const Surface& frame, std::span<const PixelRect> changed) override;

    bool open = false;
    bool failOpen = false; // a test sets it to see a display that cannot start
    int width = 0, height = 0;
    uint32_t presentCount = 0;
    std::vector<PixelRect> lastChanged; // empty: the last present was whole
};

class ManualClock : public Clock {
  public:
    uint32_t NowMs() override { return now.fetch_add(stepPerRead) + stepPerRead; }
    void SleepMs(uint32_t ms) override { now += ms; }
    void Advance(uint32_t ms) { now += ms; }
    // Atomic: the clock thread reads it while a test moves it.
    std::atomic<uint32_t> now{0};
    // Time that passes at every reading, for work that takes time without resting (a
    // long load); 0 by default.
    std::atomic<uint32_t> stepPerRead{0};
};

// The null set with its concrete layers, for tests that script and read them.
struct NullPlatform {
    NullPlatform() { window.clock = &clock; }
    NullPlatform(const NullPlatform&) = delete;
    NullPlatform& operator=(const NullPlatform&) = delete;
    NullWindowSystem window;
    NullDisplay display;
    ManualClock clock;
    NullAudio audio;
    // The movie library a test plays with (the FFmpeg one on this null display), or
    // none: then every movie is skipped.
    MovieSystem* movies = nullptr;
    PlatformServices Services() { return {&window, &display, &clock, &audio, movies}; }
};
