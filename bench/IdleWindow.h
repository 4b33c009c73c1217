// What the idle benchmarks share: the clocks they read and a window that closes itself
// once the program has stood idle for a given span, noting the processor time spent.
#pragma once
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/EngineHooks.h"
#include "platform/Kernel.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "shell/Kolvar97.h"
#include "support/TestSupport.h"

inline int64_t NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The SDL window, closed by its user (a WM_DESTROY) once the program has stood idle for
// the span StartIdle set; a game in play that asks whether to leave it is told yes.
class TimedWindow : public WindowSystem {
  public:
    explicit TimedWindow(WindowSystem* real) : m_real(real) {}
    bool Create(const char* t, int w, int h) override { return m_real->Create(t, w, h); }
    void Destroy() override { m_real->Destroy(); }
    void Pump() override { m_real->Pump(); }
    bool PeekMessage(WindowMessage& out, bool remove) override
    {
        if (m_closed && gQuitQuestionOpen) {
            // Return, pressed and released: a prompt answers on the release.
            out = WindowMessage{};
            out.type = m_returnDown ? WM_KEY_UP : WM_KEY_DOWN;
            out.key = KEY_RETURN;
            if (remove) m_returnDown = !m_returnDown;
            return true;
        }
        if (m_idleSince && !m_closed && NowNs() - m_idleSince >= m_idleNs) {
            m_cpuIdle = CpuSeconds() - m_cpuAtStart;
            m_wallIdle = double(NowNs() - m_idleSince) / 1e9;
            m_closed = true;
            out = WindowMessage{};
            out.type = WM_DESTROY;
            return true;
        }
        return m_real->PeekMessage(out, remove);
    }
    bool WaitMessage(uint32_t timeoutMs) override
    {
        // The rest ends in time for the window to be closed when the idle span is up.
        if (m_idleSince && !m_closed) {
            const int64_t left = m_idleSince + m_idleNs - NowNs();
            if (left <= 0) return true;
            if (left < int64_t(timeoutMs) * 1'000'000) timeoutMs = uint32_t(left / 1'000'000) + 1;
        }
        return m_real->WaitMessage(timeoutMs);
    }
    void Wake() override { m_real->Wake(); }
    void PostQuit(int code) override { m_real->PostQuit(code); }
    void ShowSystemCursor(bool show) override { m_real->ShowSystemCursor(show); }
    void SetMousePosition(int x, int y) override { m_real->SetMousePosition(x, y); }
    bool HasFocus() const override { return m_real->HasFocus(); }

    void StartIdle(int64_t ns)
    {
        m_idleNs = ns;
        m_idleSince = NowNs();
        m_cpuAtStart = CpuSeconds();
    }
    WindowSystem* m_real;
    int64_t m_idleSince = 0, m_idleNs = 0;
    double m_cpuAtStart = 0, m_cpuIdle = 0, m_wallIdle = 0;
    bool m_closed = false;
    bool m_returnDown = false;
};

// One run of the whole program on SDL's platform set, seen through `window`, with `hook`
// after every pass of the main loop; the data set is the program folder and `user` the
// user folder for the run. The exit code.
inline int RunBehindTimedWindow(TimedWindow& window, PlatformSet& sdl, const std::string& user,
                                void (*hook)())
{
    KernelSetFolders(DatasetDir(), user);
    gEngineHooks.mainLoopPassDone = hook;
    const int code =
        RunVarnholt(PlatformServices{&window, sdl.display.get(), sdl.clock.get(), sdl.audio.get()});
    gEngineHooks.mainLoopPassDone = EngineHooks{}.mainLoopPassDone;
    KernelSetFolders("", "");
    return code;
}

// The processor time of the idle span as the benchmark's result: the span as its time,
// and the share of one core it took.
inline void ReportIdleShare(benchmark::State& state, const TimedWindow& window)
{
    state.SetIterationTime(window.m_wallIdle);
    state.counters["cpu_percent_of_one_core"] = 100.0 * window.m_cpuIdle / window.m_wallIdle;
}
