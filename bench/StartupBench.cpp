// Start-up to the first whole frame of the start menu on the null platform, and the
// processor time the main loop takes while the start menu sits idle under SDL's dummy
// video driver (5 seconds of wall time, as a share of one core).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/Gui.h"
#include "platform/Kernel.h"
#include "platform/Platform.h"
#include "shell/Kolvar97.h"
#include "IdleWindow.h"
#include "support/HeadlessPlayer.h"

namespace {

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
BENCHMARK(BM_StartupToFirstStartMenuFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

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
        PlatformSet sdl = CreateSdlPlatformSet();
        TimedWindow window(sdl.window.get());
        gTimed = &window;
        const int code = RunBehindTimedWindow(window, sdl, user.path(), StartIdleOnStartMenu);
        gTimed = nullptr;
        if (code != EXIT_QUIT || !window.m_closed) {
            state.SkipWithError("the game did not run to its idle start menu");
            return;
        }
        ReportIdleShare(state, window);
    }
}
BENCHMARK(BM_IdleStartMenuCpuSdlDummy)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
