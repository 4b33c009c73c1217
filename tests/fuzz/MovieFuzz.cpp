// Movie files from outside: the movie layer must refuse any bytes it cannot play, and
// a movie it opens must decode, drop and draw its pictures into the screen's box and
// come to an end, without fault, whatever its streams hold.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Movie.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<MovieSystem> movies = CreateFfmpegMovieSystem();
    static Surface screen;
    if (screen.width == 0) screen.Allocate(800, 600);
    std::string why;
    std::unique_ptr<MovieFile> movie =
        movies->Open(std::vector<uint8_t>(data, data + size), 800, 600, AUDIO_RATE, why);
    if (!movie) return 0;
    // The sound comes in slices; every slice reads on, so the track ends.
    for (int slice = 0; slice < 100000 && !movie->LoadSound(); ++slice) {
    }
    const std::vector<int16_t> sound = movie->TakeSound();
    if (!movie->Sound().empty() || sound.size() > size_t(AUDIO_RATE) * (MOVIE_MAX_MS / 1000))
        __builtin_trap();
    const int x = 400 - movie->Width() / 2, y = 300 - movie->Height() / 2;
    // Every other step a picture is skipped, as a slow machine would, and the clock
    // jumps now and then; the pictures must run out within a bounded number of steps.
    uint32_t ms = 0;
    for (int step = 0; step < 400 && !(movie->PicturesDone() && ms >= movie->NextFrameMs());
         ++step) {
        if (movie->Seek(ms) && step % 2 == 0) movie->DrawFrame(screen, x, y);
        ms = movie->NextFrameMs() + (step % 7 == 0 ? 90 : 0);
    }
    return 0;
}
