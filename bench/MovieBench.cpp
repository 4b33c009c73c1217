// The movie player's two speeds: one picture of the title sequence decoded and turned
// into the 5-6-5 back buffer (the budget is 3 ms), and start-up to the first picture
// of the title sequence on the null display with the FFmpeg layer (300 ms).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/Gui.h"
#include "engine/Movie.h"
#include "platform/Audio.h"
#include "platform/Kernel.h"
#include "platform/Movie.h"
#include "shell/Kolvar97.h"
#include "IdleWindow.h"
#include "support/HeadlessPlayer.h"

namespace {

void BM_DecodeAndConvertOneIntroPicture(benchmark::State& state)
{
    std::vector<uint8_t> bytes;
    if (!KernelReadHostFile(std::string(VARNHOLT_DATASET) + "/cine/intro.mov", bytes)) {
        state.SkipWithError("no intro.mov in the data set");
        return;
    }
    auto movies = CreateFfmpegMovieSystem();
    Surface screen;
    screen.Allocate(800, 600);
    std::string why;
    std::unique_ptr<MovieFile> movie;
    for (auto _ : state) {
        if (!movie || movie->PicturesDone()) {
            state.PauseTiming();
            movie = movies->Open(bytes, 800, 600, AUDIO_RATE, why);
            state.ResumeTiming();
            if (!movie) {
                state.SkipWithError(why.c_str());
                return;
            }
        }
        // Exactly the next picture falls due: one decode, one conversion.
        movie->Seek(movie->NextFrameMs());
        movie->DrawFrame(screen, 80, 60);
    }
}
BENCHMARK(BM_DecodeAndConvertOneIntroPicture)->Unit(benchmark::kMillisecond);

void BM_StartupToFirstIntroPicture(benchmark::State& state)
{
    for (auto _ : state) {
        HeadlessPlayer player("MovieBench");
        player.WithMovies();
        int64_t first = 0;
        player.OnPresent([&] {
            if (!first && gGameMode == MODE_MOVIE && gMovie && gMovie->ShownFrames() == 1) {
                first = NowNs();
                player.platform().window.PushKey(KEY_F12);
            }
        });
        const int64_t start = NowNs();
        if (player.Run() != EXIT_QUIT || !first) {
            state.SkipWithError("the title sequence did not start");
            return;
        }
        state.SetIterationTime(double(first - start) / 1e9);
    }
}
BENCHMARK(BM_StartupToFirstIntroPicture)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace

BENCHMARK_MAIN();
