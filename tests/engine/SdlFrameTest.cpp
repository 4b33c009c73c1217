// The engine's frames presented through the SDL display under SDL's dummy video driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/Draw.h"
#include "engine/ScreenState.h"
#include "platform/Platform.h"
#include "platform/sdl/SdlVideo.h"
#include "support/SdlDummy.h"

namespace {

TEST_F(SdlDummy, PresentedPixelsAreTheFrontBuffer)
{
    ASSERT_EQ(CreateFrameSurfaces(), DD_OK);
    EXPECT_STREQ(SdlRendererName(), "software");
    gAppActive = 1;

    // A picture with every channel at many levels, the key colour included.
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            gBackSurface->row(y)[x] = uint16_t(x * 81 + y * 1237);
    gBackSurface->row(0)[0] = 0xF81F;
    gDirtyOverflow = 1;
    FlipSurface();

    Surface shown;
    ASSERT_TRUE(SdlReadPresentedFrame(shown)) << SDL_GetError();
    EXPECT_EQ(shown.pixels, gPrimarySurface->pixels) << "after a flip";

    // A frame without flip: only two rectangles change, the rest must stay.
    FillRect(*gBackSurface, {100, 100, 180, 160}, 0x07E0);
    FillRect(*gBackSurface, {700, 540, 800, 600}, 0x001F);
    AddDirtyRect(100, 100, 179, 159);
    AddDirtyRect(700, 540, 799, 599);
    CopyDirtyRects(0);
    ASSERT_TRUE(SdlReadPresentedFrame(shown));
    EXPECT_EQ(shown.row(100)[100], 0x07E0);
    EXPECT_EQ(shown.row(599)[799], 0x001F);
    EXPECT_EQ(shown.pixels, gPrimarySurface->pixels) << "after a frame of dirty rectangles";

    ReleaseFrameSurfaces();
    DDReleaseAll();
    gAppActive = 0;
}

// On a 1920 × 1080 screen the picture is 1440 × 1080 between black bars, each frame
// pixel still its own colour at its centre, through a whole frame and a frame of dirty
// rectangles alike.
TEST_F(SdlDummy, TheScreensHeightIsFilledSharply)
{
    UseWindowSize(1920, 1080);
    ASSERT_EQ(CreateFrameSurfaces(), DD_OK);
    gAppActive = 1;
    EXPECT_EQ(SdlCurrentPresentRect(), (PresentRect{240, 0, 1440, 1080}));
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            gBackSurface->row(y)[x] = ((x + y) & 1) ? uint16_t(x * 81 + y * 1237) : 0xFFFF;
    gDirtyOverflow = 1;
    FlipSurface();
    Surface shown;
    ASSERT_TRUE(SdlReadPresentedFrame(shown)) << SDL_GetError();
    EXPECT_EQ(shown.pixels, gPrimarySurface->pixels) << "after a flip";

    FillRect(*gBackSurface, {100, 100, 181, 161}, 0x07E0);
    FillRect(*gBackSurface, {799, 599, 800, 600}, 0x001F);
    AddDirtyRect(100, 100, 180, 160);
    AddDirtyRect(799, 599, 799, 599);
    CopyDirtyRects(0);
    ASSERT_TRUE(SdlReadPresentedFrame(shown));
    EXPECT_EQ(shown.row(160)[180], 0x07E0);
    EXPECT_EQ(shown.row(599)[799], 0x001F);
    EXPECT_EQ(shown.pixels, gPrimarySurface->pixels) << "after a frame of dirty rectangles";

    // The bars stay black and the picture reaches both ends of the screen's height.
    std::vector<uint32_t> window(size_t(1920) * 1080);
    SDL_Renderer* renderer = SDL_GetRenderer(SdlMainWindow());
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, window.data(), 1920 * 4),
        0);
    auto at = [&](int x, int y) { return window[size_t(y) * 1920 + size_t(x)] & 0xFFFFFF; };
    EXPECT_EQ(at(239, 540), 0u);
    EXPECT_EQ(at(1680, 540), 0u);
    EXPECT_EQ(at(240, 0), 0xFFFFFFu) << "frame pixel 0, 0 is white";
    EXPECT_EQ(at(1679, 1079), 0x0000FFu) << "frame pixel 799, 599 is blue";

    ReleaseFrameSurfaces();
    DDReleaseAll();
    gAppActive = 0;
}

TEST_F(SdlDummy, AnExposedWindowIsDrawnWholeAgainAtOnce)
{
    ASSERT_EQ(CreateFrameSurfaces(), DD_OK);
    gAppActive = 1;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            gBackSurface->row(y)[x] = uint16_t(x * 37 + y * 501);
    gDirtyOverflow = 1;
    FlipSurface();

    // The desktop damages the window (another window passed over it): its pixels are
    // lost, and the game has nothing new to draw.
    SDL_Window* window = SdlMainWindow();
    SDL_Surface* pixels = SDL_GetWindowSurface(window);
    ASSERT_NE(pixels, nullptr);
    SDL_FillRect(pixels, nullptr, 0);
    Surface shown;
    ASSERT_TRUE(SdlReadPresentedFrame(shown));
    ASSERT_NE(shown.pixels, gPrimarySurface->pixels) << "the damage shows";

    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window);
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&e);
    Drain();
    ASSERT_TRUE(SdlReadPresentedFrame(shown));
    EXPECT_EQ(shown.pixels, gPrimarySurface->pixels) << "the whole frame is back";

    ReleaseFrameSurfaces();
    DDReleaseAll();
    gAppActive = 0;
}

TEST_F(SdlDummy, APresentThatChangesNothingLeavesTheWindowAlone)
{
    ASSERT_EQ(CreateFrameSurfaces(), DD_OK);
    gAppActive = 1;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            gBackSurface->row(y)[x] = uint16_t(x * 53 + y * 311);
    gDirtyOverflow = 1;
    FlipSurface();

    // Damage the window where the frame does not change: a present of that area, as the
    // cursor overlay makes many times a second, must not draw it again (the damage
    // stays), so an unchanged present costs the renderer nothing.
    const PresentRect p = SdlCurrentPresentRect();
    SDL_Surface* pixels = SDL_GetWindowSurface(SdlMainWindow());
    ASSERT_NE(pixels, nullptr);
    const SDL_Rect damage{p.x + 10 * p.w / 800, p.y + 10 * p.h / 600, 20 * p.w / 800,
                          20 * p.h / 600};
    SDL_FillRect(pixels, &damage, 0);
    AddDirtyRect(0, 0, 99, 99);
    CopyDirtyRects(0);
    Surface shown;
    ASSERT_TRUE(SdlReadPresentedFrame(shown));
    EXPECT_EQ(shown.row(20)[20], 0) << "nothing changed, nothing drawn";

    // A change inside that area is drawn, rows that did not change with it; what is
    // shown is the front buffer again in every pixel, also after a change and its undo.
    FillRect(*gBackSurface, {0, 0, 100, 100}, 0x07E0);
    AddDirtyRect(0, 0, 99, 99);
    CopyDirtyRects(0);
    ASSERT_TRUE(SdlReadPresentedFrame(shown));
    EXPECT_EQ(shown.pixels, gPrimarySurface->pixels) << "after a change";
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            gBackSurface->row(y)[x] = uint16_t(x * 53 + y * 311);
    AddDirtyRect(0, 0, 99, 99);
    CopyDirtyRects(0);
    ASSERT_TRUE(SdlReadPresentedFrame(shown));
    EXPECT_EQ(shown.pixels, gPrimarySurface->pixels) << "after the change is undone";

    ReleaseFrameSurfaces();
    DDReleaseAll();
    gAppActive = 0;
}

} // namespace
