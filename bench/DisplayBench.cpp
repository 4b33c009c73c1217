// The cost of the frame against a plain copy of the 960,000-byte frame: a full flip and
// present through SDL (texture upload included), a present of dirty rectangles covering
// a tenth of the screen, and 400 keyed sprite blits by our blitter. Run with
// SDL_VIDEODRIVER=dummy, which gives SDL's software renderer.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstring>
#include <vector>

#include "engine/Draw.h"
#include "platform/Display.h"
#include "platform/Platform.h"
#include "platform/sdl/SdlVideo.h"

namespace {

constexpr size_t FRAME_BYTES = 800 * 600 * 2;

PlatformSet& Sdl()
{
    static PlatformSet set = [] {
        // The dummy driver unless the run asks for another: no window opens on the desk.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
        PlatformSet s = CreateSdlPlatformSet();
        if (!s.window->Create("Varnholt", 800, 600)) std::abort();
        return s;
    }();
    return set;
}

void FillPattern(Surface& s, uint16_t seed)
{
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            s.row(y)[x] = uint16_t(x * 31 + y * 977 + seed);
}

void BM_Memcpy960000(benchmark::State& state)
{
    std::vector<uint8_t> a(FRAME_BYTES, 1), b(FRAME_BYTES);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), FRAME_BYTES);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FRAME_BYTES));
}
BENCHMARK(BM_Memcpy960000);

// SDL's own path for a whole frame, without our layers: upload, clear, copy, present.
void BM_SdlOwnPathFullFrame(benchmark::State& state)
{
    Sdl();
    SDL_Window* window = SdlMainWindow();
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, 800, 600);
    Surface frame;
    frame.Allocate(800, 600);
    FillPattern(frame, 0);
    int ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer, &ww, &wh);
    const PresentRect p = ComputePresentRect(ww, wh);
    const SDL_Rect dst{p.x, p.y, p.w, p.h};
    for (auto _ : state) {
        SDL_UpdateTexture(texture, nullptr, frame.pixels.data(), frame.pitch);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, &dst);
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
}
BENCHMARK(BM_SdlOwnPathFullFrame);

struct FrameOnSdl {
    FrameOnSdl()
    {
        SetPlatformServices(Sdl().Services());
        ok = CreateFrameSurfaces() == DD_OK;
        if (ok) FillPattern(*gBackSurface, 0);
    }
    ~FrameOnSdl()
    {
        ReleaseFrameSurfaces();
        DDReleaseAll();
        SetPlatformServices({});
    }
    bool ok = false;
};

// A full frame: the whole screen marked dirty, then the flip, which presents the whole
// front and copies it back into the new back buffer.
void BM_FlipAndPresentFullFrame(benchmark::State& state)
{
    FrameOnSdl frame;
    if (!frame.ok) {
        state.SkipWithError("no display");
        return;
    }
    uint16_t n = 0;
    for (auto _ : state) {
        gBackSurface->row(300)[400] = ++n;
        gDirtyOverflow = 1;
        FlipSurface();
    }
}
BENCHMARK(BM_FlipAndPresentFullFrame);

// A small frame: ten 80 × 60 rectangles, 48,000 pixels, a tenth of the screen.
void BM_PresentTenthOfTheScreen(benchmark::State& state)
{
    FrameOnSdl frame;
    if (!frame.ok) {
        state.SkipWithError("no display");
        return;
    }
    gDirtyOverflow = 1;
    FlipSurface();
    uint16_t n = 0;
    for (auto _ : state) {
        ++n;
        for (int i = 0; i < 10; ++i) {
            const int x = (i % 5) * 160 + 20, y = (i / 5) * 300 + 100;
            gBackSurface->row(y)[x] = n;
            AddDirtyRect(x, y, x + 79, y + 59);
        }
        CopyDirtyRects(0);
    }
}
BENCHMARK(BM_PresentTenthOfTheScreen);

// The picture of a whole frame at 1.8 times (1440 × 1080, a 1080-line screen), and of a
// tenth of the screen in ten rectangles, drawn by our own scaler (into the texture when
// presented).
void BM_ScaledPictureWholeFrame1080(benchmark::State& state)
{
    Surface frame;
    frame.Allocate(800, 600);
    FillPattern(frame, 3);
    ScaledPicture picture;
    picture.Resize(800, 600, 1440, 1080);
    for (auto _ : state) {
        picture.Update(frame.pixels.data(), 800, {0, 0, 800, 600});
        benchmark::DoNotOptimize(picture.pixels.data());
    }
}
BENCHMARK(BM_ScaledPictureWholeFrame1080)->Unit(benchmark::kMicrosecond);

void BM_ScaledPictureTenth1080(benchmark::State& state)
{
    Surface frame;
    frame.Allocate(800, 600);
    FillPattern(frame, 3);
    ScaledPicture picture;
    picture.Resize(800, 600, 1440, 1080);
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            const int x = (i % 5) * 160 + 20, y = (i / 5) * 300 + 100;
            picture.Update(frame.pixels.data(), 800, {x, y, x + 80, y + 60});
        }
        benchmark::DoNotOptimize(picture.pixels.data());
    }
}
BENCHMARK(BM_ScaledPictureTenth1080)->Unit(benchmark::kMicrosecond);

// A whole frame flipped and presented into a 1920 × 1080 window: the scaler drawing the
// 1440 × 1080 picture into the locked texture and SDL's software copy into the window.
void BM_FlipAndPresentFullFrame1080(benchmark::State& state)
{
    FrameOnSdl frame;
    if (!frame.ok) {
        state.SkipWithError("no display");
        return;
    }
    SDL_Window* window = SdlMainWindow();
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowSize(window, 1920, 1080);
    SDL_PumpEvents();
    uint16_t n = 0;
    for (auto _ : state) {
        gBackSurface->row(300)[400] = ++n;
        gDirtyOverflow = 1;
        FlipSurface();
    }
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_PumpEvents();
}
BENCHMARK(BM_FlipAndPresentFullFrame1080)->Unit(benchmark::kMicrosecond);

// 400 colour-keyed 80 × 60 sprites, a quarter of each transparent, over the screen.
void BM_KeyedSprites400(benchmark::State& state)
{
    Surface screen;
    screen.Allocate(800, 600);
    Surface sprite;
    sprite.Allocate(80, 60);
    FillPattern(sprite, 7);
    sprite.colorKey = COLOR_KEY_565;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x)
            if ((x + y) % 4 == 0) sprite.row(y)[x] = COLOR_KEY_565;
    for (auto _ : state) {
        for (int i = 0; i < 400; ++i)
            BlitCopy(screen, (i * 37) % 760 - 20, (i * 53) % 570 - 15, sprite, {0, 0, 80, 60},
                     BLIT_KEYED);
        benchmark::DoNotOptimize(screen.pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_KeyedSprites400)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
