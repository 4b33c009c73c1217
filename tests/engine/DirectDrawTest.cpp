// The display services the frame and the drawing code rely on: refused rectangles
// draw nothing, the key applies only when asked, mirror through the effects record,
// locks, loss and restore, the flip chain and what reaches the display.
#include <gtest/gtest.h>

#include "engine/DirectDraw.h"
#include "platform/null/NullPlatform.h"

namespace {

// Tests leave their surfaces to TearDown, which releases them and closes the display while the
// platform services are still set.
class Services : public ::testing::Test {
  protected:
    void SetUp() override { SetPlatformServices(platform.Services()); }
    void TearDown() override
    {
        DDReleaseAll();
        DDRestoreDisplayMode();
        SetPlatformServices({});
    }
    Surface* Make(int w, int h)
    {
        Surface* s = nullptr;
        // EXPECT and not ASSERT, since ASSERT can only be used in functions that return void. A
        // test that depends on the surface has to check for null itself.
        EXPECT_EQ(DDCreateSurface(w, h, SURFACE_MEMORY_DEFAULT, &s), DD_OK);
        return s;
    }
    NullPlatform platform;
};

TEST_F(Services, OnlyTheGameDisplayModeOpens)
{
    EXPECT_EQ(DDSetDisplayMode(640, 480, 16), DDERR_INVALIDMODE);
    EXPECT_EQ(DDSetDisplayMode(800, 600, 32), DDERR_INVALIDMODE);
    EXPECT_FALSE(platform.display.open);
    EXPECT_EQ(DDSetDisplayMode(800, 600, 16), DD_OK);
    EXPECT_TRUE(platform.display.open);
    EXPECT_EQ(DDGetGreenMask(), 0x7E0u) << "5-6-5";
    DDRestoreDisplayMode();
    EXPECT_FALSE(platform.display.open);
}

TEST_F(Services, SurfaceSizesAreChecked)
{
    // A pointer that is not null and is never followed: it shows that a refused creation
    // overwrites the caller's pointer with null.
    Surface* s = reinterpret_cast<Surface*>(1);
    EXPECT_EQ(DDCreateSurface(0, 10, SURFACE_MEMORY_SYSTEM, &s), DDERR_INVALIDPARAMS);
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(DDCreateSurface(10, -1, SURFACE_MEMORY_SYSTEM, &s), DDERR_INVALIDPARAMS);
    // 100000 * 100000 is ten thousand million pixels, more than a 32-bit int can hold.
    EXPECT_EQ(DDCreateSurface(100000, 100000, SURFACE_MEMORY_SYSTEM, &s), DDERR_INVALIDPARAMS);
    s = Make(3, 2);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, 3);
    // The pitch is in bytes: 3 pixels of 2 bytes each.
    EXPECT_EQ(s->pitch, 6);
    EXPECT_EQ(s->pixels, std::vector<uint16_t>(6, 0));
}

TEST_F(Services, ARectangleOffItsSurfaceIsRefusedAndDrawsNothing)
{
    Surface* dest = Make(10, 10);
    Surface* src = Make(4, 4);
    FillSurfacePixels(*src, 3);
    const PixelRect inside{0, 0, 4, 4};
    // These calls refuse what BlitCopy would clip. Nothing is drawn even where part of the
    // rectangle would fit, as with columns 8 and 9 in the first case.
    struct {
        const char* why;
        PixelRect dst, srcRect;
    } cases[] = {
        {"destination past the right edge", {8, 0, 12, 4}, inside},
        {"destination above the top", {0, -1, 4, 3}, inside},
        {"empty destination", {2, 2, 2, 6}, inside},
        {"source past its surface", {0, 0, 4, 4}, {1, 0, 5, 4}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(DDBlt(dest, &c.dst, src, &c.srcRect, BLT_WAIT, nullptr), DDERR_INVALIDRECT);
        EXPECT_EQ(dest->pixels, std::vector<uint16_t>(100, 0));
    }
    // 7 + 4 = 11 passes the right edge of 10, while 6 + 4 = 10 just fits because the right and
    // bottom edges are exclusive.
    EXPECT_EQ(DDBltFast(dest, 7, 0, src, nullptr, BLTFAST_WAIT), DDERR_INVALIDRECT);
    EXPECT_EQ(DDBltFast(dest, 6, 6, src, nullptr, BLTFAST_WAIT), DD_OK);
    EXPECT_EQ(dest->row(9)[9], 3);
    // With neither a source nor BLT_COLORFILL there is nothing to draw from.
    EXPECT_EQ(DDBlt(dest, nullptr, nullptr, nullptr, BLT_WAIT, nullptr), DDERR_INVALIDOBJECT);
}

TEST_F(Services, TheKeyAppliesOnlyWhenTheBlitAsksAndTheSurfaceHasOne)
{
    Surface* dest = Make(2, 1);
    Surface* src = Make(2, 1);
    src->pixels = {0xF81F, 0x0001};
    FillSurfacePixels(*dest, 9);
    DDBltFast(dest, 0, 0, src, nullptr, BLTFAST_SRCCOLORKEY);
    EXPECT_EQ(dest->pixels, (std::vector<uint16_t>{0xF81F, 1})) << "no key set on the source";

    ASSERT_EQ(DDSetColorKey(src, 0xF81F), DD_OK);
    FillSurfacePixels(*dest, 9);
    DDBltFast(dest, 0, 0, src, nullptr, BLTFAST_SRCCOLORKEY);
    EXPECT_EQ(dest->pixels, (std::vector<uint16_t>{9, 1}));
    FillSurfacePixels(*dest, 9);
    // The key is still set on the source here, but the call does not ask for it, so the key colour
    // is copied like other pixels.
    DDBltFast(dest, 0, 0, src, nullptr, BLTFAST_WAIT);
    EXPECT_EQ(dest->pixels, (std::vector<uint16_t>{0xF81F, 1})) << "a keyed surface copied whole";
    FillSurfacePixels(*dest, 9);
    DDBlt(dest, nullptr, src, nullptr, BLT_WAIT | BLT_KEYSRC, nullptr);
    EXPECT_EQ(dest->pixels, (std::vector<uint16_t>{9, 1}));
}

TEST_F(Services, MirrorAndFillGoThroughTheEffectsRecord)
{
    Surface* dest = Make(3, 1);
    Surface* src = Make(3, 1);
    src->pixels = {1, 2, 3};
    BltEffects fx;
    fx.fx = BLTFX_MIRROR_LR;
    DDBlt(dest, nullptr, src, nullptr, BLT_WAIT, &fx);
    EXPECT_EQ(dest->pixels, (std::vector<uint16_t>{1, 2, 3})) << "effects unused without the flag";
    DDBlt(dest, nullptr, src, nullptr, BLT_WAIT | BLT_EFFECTS, &fx);
    EXPECT_EQ(dest->pixels, (std::vector<uint16_t>{3, 2, 1}));

    fx.fillColour = 0x4444;
    const PixelRect two{1, 0, 3, 1};
    EXPECT_EQ(DDBlt(dest, &two, nullptr, nullptr, BLT_WAIT | BLT_COLORFILL, &fx), DD_OK);
    EXPECT_EQ(dest->pixels, (std::vector<uint16_t>{3, 0x4444, 0x4444}));
    // The fill colour is read from the effects record, so a fill without one is refused.
    EXPECT_EQ(DDBlt(dest, &two, nullptr, nullptr, BLT_COLORFILL, nullptr), DDERR_INVALIDPARAMS);
}

TEST_F(Services, LocksGiveThePixelsOnce)
{
    Surface* s = Make(4, 4);
    SurfaceLock lock{};
    const PixelRect r{1, 2, 3, 4};
    ASSERT_EQ(DDLock(s, &r, &lock), DD_OK);
    // The pitch belongs to the whole surface, 4 * 2 bytes, and not to the locked rectangle, which
    // is 2 pixels wide. The pixel pointer starts at the rectangle's top left corner, column 1 of
    // row 2.
    EXPECT_EQ(lock.pitch, 8);
    lock.pixels[0] = 0x55;
    EXPECT_EQ(s->row(2)[1], 0x55);
    EXPECT_EQ(DDLock(s, nullptr, &lock), DDERR_SURFACEBUSY);
    EXPECT_EQ(DDUnlock(s), DD_OK);
    EXPECT_EQ(DDUnlock(s), DDERR_NOTLOCKED);
    // Its right edge, 5, lies past the width of 4. The surface is unlocked by now, so the refusal
    // comes from the rectangle.
    const PixelRect outside{2, 2, 5, 3};
    EXPECT_EQ(DDLock(s, &outside, &lock), DDERR_INVALIDRECT);
}

TEST_F(Services, ALostSurfaceReportsItUntilRestoredAndKeepsItsPixels)
{
    Surface* a = Make(2, 2);
    Surface* b = Make(2, 2);
    FillSurfacePixels(*b, 6);
    DDLoseAllSurfaces();
    EXPECT_EQ(DDBltFast(a, 0, 0, b, nullptr, BLTFAST_WAIT), DDERR_SURFACELOST);
    SurfaceLock lock{};
    EXPECT_EQ(DDLock(a, nullptr, &lock), DDERR_SURFACELOST);
    EXPECT_EQ(DDRestore(a), DD_OK);
    // Both ends of a blit must be restored; the destination alone is not enough.
    EXPECT_EQ(DDBltFast(a, 0, 0, b, nullptr, BLTFAST_WAIT), DDERR_SURFACELOST) << "b still lost";
    EXPECT_EQ(DDRestore(b), DD_OK);
    EXPECT_EQ(DDBltFast(a, 0, 0, b, nullptr, BLTFAST_WAIT), DD_OK);
    // The 6 was written before the loss, so restoring b kept its pixels.
    EXPECT_EQ(a->row(1)[1], 6);
}

TEST_F(Services, TheFlipSwapsTheBuffersAndPresentsTheWholeFront)
{
    ASSERT_EQ(DDSetDisplayMode(800, 600, 16), DD_OK);
    Surface* primary = nullptr;
    Surface* back = nullptr;
    ASSERT_EQ(DDCreateFlipChain(&primary, &back), DD_OK);
    FillSurfacePixels(*back, 0x2222);
    ASSERT_EQ(DDFlip(), DD_OK);
    // The flip exchanges the contents while both pointers keep their roles: primary now shows what
    // was drawn into back, and back holds the zeros of the old front.
    EXPECT_EQ(primary->row(599)[799], 0x2222);
    EXPECT_EQ(back->row(0)[0], 0);
    EXPECT_EQ(platform.display.presentCount, 1u);
    // An empty list of changes stands for the whole screen.
    EXPECT_TRUE(platform.display.lastChanged.empty());

    // Blits into the primary are presented by their rectangles.
    Surface* small = Make(4, 4);
    DDBltFast(primary, 10, 10, small, nullptr, BLTFAST_WAIT);
    // Writes into the back buffer are not on display, so this rectangle must not turn up in the
    // list below.
    DDBltFast(back, 30, 30, small, nullptr, BLTFAST_WAIT);
    DDPresentPrimary();
    EXPECT_EQ(platform.display.presentCount, 2u);
    EXPECT_EQ(platform.display.lastChanged, (std::vector<PixelRect>{{10, 10, 14, 14}}));
    // Presenting clears the recorded rectangles, so a second call has nothing to do.
    DDPresentPrimary();
    EXPECT_EQ(platform.display.presentCount, 2u) << "nothing new, nothing presented";

    // Many small writes become one whole present.
    for (int i = 0; i < 100; ++i)
        DDBltFast(primary, i, 0, small, nullptr, BLTFAST_WAIT);
    DDPresentPrimary();
    EXPECT_TRUE(platform.display.lastChanged.empty());

    DDLoseAllSurfaces();
    EXPECT_EQ(DDFlip(), DDERR_SURFACELOST);
    DDRestore(primary);
    // Only primary was restored by name; the flip below needs both buffers back.
    EXPECT_FALSE(back->lost) << "the chain is restored as one";
    EXPECT_EQ(DDFlip(), DD_OK);
}

TEST(ServicesNames, EveryCodeHasItsName)
{
    EXPECT_STREQ(DDResultName(DDERR_SURFACELOST), "DDERR_SURFACELOST");
    EXPECT_STREQ(DDResultName(DDERR_WASSTILLDRAWING), "DDERR_WASSTILLDRAWING");
    EXPECT_STREQ(DDResultName(DDERR_INVALIDRECT), "DDERR_INVALIDRECT");
    // An unknown code gives null and not a substitute text, so a caller must check before printing
    // the name.
    EXPECT_EQ(DDResultName(12345), nullptr);
}

} // namespace
