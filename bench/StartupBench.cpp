// Start-up to the first whole frame of the start menu on the null platform, and the
// processor time the main loop takes while the start menu sits idle under SDL's dummy
// video driver (5 seconds of wall time, as a share of one core).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>

#include "engine/Gui.h"
#include "platform/Kernel.h"
#include "platform/Platform.h"
#include "shell/Kolvar97.h"
#include "support/HeadlessPlayer.h"

namespace {

int64_t NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void BM_StartupToFirstStartMenuFrame(benchmark::State& state)
{
    for (auto _ : state) {
        HeadlessPlayer player("StartupBench");
        player.Close();
        const int64_t start = NowNs();
        if (player.Run() != EXIT_QUIT || !gFirstStartMenuFrameNs) {
            state.SkipWithError("start-up failed");
            return;
        }
        state.SetIterationTime(double(gFirstStartMenuFrameNs - start) / 1e9);
    }
}
BENCHMARK(BM_StartupToFirstStartMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The SDL window, closed by its user once the start menu has stood idle long enough.
class TimedWindow : public WindowSystem {
  public:
    explicit TimedWindow(WindowSystem* real) : m_real(real) {}
    bool Create(const char* t, int w, int h) override { return m_real->Create(t, w, h); }
    void Destroy() override { m_real->Destroy(); }
    void Pump() override { m_real->Pump(); }
    bool PeekMessage(WindowMessage& out, bool remove) override
    {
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
};

TimedWindow* gTimed = nullptr;

void StartIdleOnStartMenu()
{
    if (gTimed && !gTimed->m_idleSince && gGameMode == MODE_START_MENU)
        gTimed->StartIdle(5'000'000'000LL);
}

void BM_IdleStartMenuCpuSdlDummy(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TempDir user;
    for (auto _ : state) {
        KernelSetFolders(DatasetDir(), user.path());
        PlatformSet sdl = CreateSdlPlatformSet();
        TimedWindow window(sdl.window.get());
        gTimed = &window;
        gMainLoopPassHook = StartIdleOnStartMenu;
        const int code =
            RunVarnholt(PlatformServices{&window, sdl.display.get(), sdl.clock.get(), sdl.audio.get()});
        gMainLoopPassHook = nullptr;
        gTimed = nullptr;
        KernelSetFolders("", "");
        if (code != EXIT_QUIT || !window.m_closed) {
            state.SkipWithError("the game did not run to its idle start menu");
            return;
        }
        state.SetIterationTime(window.m_wallIdle);
        state.counters["cpu_percent_of_one_core"] = 100.0 * window.m_cpuIdle / window.m_wallIdle;
    }
}
BENCHMARK(BM_IdleStartMenuCpuSdlDummy)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
