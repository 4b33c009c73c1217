// Covers Src/engine/Draw.cpp.
// The display frame: the dirty-rectangle list, the copies, the flip, the clipped blits
// into the back buffer and the saved backdrop, on the null display.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Draw.h"
#include "engine/Gui.h"
#include "platform/null/NullPlatform.h"

extern uint8_t gAppActive;

namespace {

// Each test runs on its own null platform with newly created surfaces. The frame state itself
// lives in globals, so SetUp puts the flags and the dirty list in a known state and TearDown
// undoes this for the next test.
class Frame : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The services must be set first: with none set, CreateFrameSurfaces returns
        // DDERR_NOTINITIALIZED. If the assertion below fails, gtest skips the test body but still
        // runs TearDown.
        SetPlatformServices(platform.Services());
        ASSERT_EQ(CreateFrameSurfaces(), DD_OK);
        gAppActive = 1;
        gRedrawAll = 0;
        // No screen of a test before: a lost surface brings back the current screen,
        // which would draw over what these tests put in the back buffer.
        gGameMode = gLastGameMode = 0;
        ClearDirtyRects();
    }
    void TearDown() override
    {
        // Surfaces are released while the platform services are still set. The services are
        // dropped before the platform member is destroyed along with the fixture.
        ReleaseFrameSurfaces();
        DDReleaseAll();
        ClearDirtyRects();
        SetPlatformServices({});
        gAppActive = 0;
    }
    // A snapshot of the live entries only, so one comparison checks their number, order and edges,
    // and later changes to the list do not alter it.
    static std::vector<DirtyRect> List()
    {
        return std::vector<DirtyRect>(gDirtyRects, gDirtyRects + gDirtyRectCount);
    }
    NullPlatform platform;
};

// A surface whose pixel at (x, y) is 1 + x + 100 y, so a read shows where it came from.
Surface CodedSurface(int w, int h)
{
    Surface s;
    s.Allocate(w, h);
    // The codes are unique only while the width is at most 100, since (0, 1) gives 101, right
    // after 100 for (99, 0). Codes start at 1, so no source pixel is mistaken for a background of
    // 0.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.row(y)[x] = uint16_t(1 + x + 100 * y);
    return s;
}

// The expected side of CodedSurface; both formulas must stay the same.
uint16_t Coded(int x, int y)
{
    return uint16_t(1 + x + 100 * y);
}

// AddDirtyRect takes right and bottom as the last pixel inside, while the stored DirtyRect holds
// one past it: adding 0, 0, 9, 9 stores 0, 0, 10, 10.
struct InclusiveRect {
    int left, top, right, bottom;
};
struct DirtyCase {
    const char* why;
    std::vector<InclusiveRect> added;
    // The whole list in order, with exclusive right and bottom.
    std::vector<DirtyRect> expected;
};

TEST_F(Frame, DirtyListJoinsClampsAndDrops)
{
    // Joining works on exclusive edges: an entry ending at 10 meets a rectangle starting at 10,
    // but not one starting at 11. In the three-rectangle case, 5 to 104 grows the first entry to 0
    // to 105, which now overlaps the entry at 100, yet both stay. In the last case, the rectangle
    // starting at 800 would touch the neighbour's right edge of 800, so it has to be dropped
    // before joining is tried.
    const DirtyCase cases[] = {
        {"sharing only an edge joins", {{0, 0, 9, 9}, {10, 0, 19, 9}}, {{0, 0, 20, 10}}},
        {"touching only at a corner joins", {{0, 0, 9, 9}, {10, 10, 19, 19}}, {{0, 0, 20, 20}}},
        {"a one-pixel gap keeps two entries",
         {{0, 0, 9, 9}, {11, 0, 19, 9}},
         {{0, 0, 10, 10}, {11, 0, 20, 10}}},
        {"only the first entry grows, and is not merged again",
         {{0, 0, 9, 9}, {100, 0, 109, 9}, {5, 0, 104, 9}},
         {{0, 0, 105, 10}, {100, 0, 110, 10}}},
        {"a single pixel", {{5, 5, 5, 5}}, {{5, 5, 6, 6}}},
        {"cut to the screen on every side", {{-5, -3, 1000, 700}}, {{0, 0, 800, 600}}},
        {"the last pixel of the screen", {{799, 599, 799, 599}}, {{799, 599, 800, 600}}},
        {"right of the screen records nothing", {{900, 10, 950, 20}}, {}},
        {"above and left of the screen records nothing", {{-50, -50, -10, -10}}, {}},
        {"below the screen records nothing", {{10, 600, 20, 800}}, {}},
        {"an inverted rectangle records nothing", {{20, 20, 10, 10}}, {}},
        {"an off-screen rectangle does not join a neighbour",
         {{790, 0, 799, 9}, {800, 0, 850, 9}},
         {{790, 0, 800, 10}}},
    };
    for (const DirtyCase& c : cases) {
        SCOPED_TRACE(c.why);
        // The cases share one global list, so each must start from an empty one.
        ClearDirtyRects();
        for (const InclusiveRect& r : c.added)
            AddDirtyRect(r.left, r.top, r.right, r.bottom);
        EXPECT_EQ(List(), c.expected);
        EXPECT_EQ(gDirtyOverflow, 0);
    }
}

TEST_F(Frame, TheTwentyFirstRectangleMakesTheWholeScreenDirty)
{
    ClearDirtyRects();
    // The rectangles are 10 pixels wide and start 40 apart, so none touch and each takes an entry.
    // The last ends at 19 * 40 + 9 = 769, still on the screen.
    for (int i = 0; i < 20; ++i)
        AddDirtyRect(i * 40, 0, i * 40 + 9, 9);
    ASSERT_EQ(gDirtyRectCount, 20);
    EXPECT_EQ(gDirtyOverflow, 0);

    // One that joins an entry still fits.
    AddDirtyRect(5, 5, 12, 12);
    EXPECT_EQ(gDirtyOverflow, 0);
    // 0 to 9 joined with 5 to 12 gives 0 to 12, stored with the exclusive edge 13.
    EXPECT_EQ(gDirtyRects[0], (DirtyRect{0, 0, 13, 13}));

    // Row 100 is clear of all the entries near the top, so this one cannot join and would need a
    // twenty-first entry. The flag is raised and the list stays at twenty.
    AddDirtyRect(0, 100, 9, 109);
    EXPECT_EQ(gDirtyOverflow, 1);
    EXPECT_EQ(gDirtyRectCount, 20);

    // Nothing more is recorded until the next copy clears the flag.
    const std::vector<DirtyRect> before = List();
    // This rectangle overlaps every entry and would grow the first one if it were still looked at.
    AddDirtyRect(0, 0, 799, 599);
    EXPECT_EQ(List(), before);

    CopyDirtyRects(0);
    EXPECT_EQ(gDirtyOverflow, 0);
    EXPECT_EQ(gDirtyRectCount, 0);
}

TEST_F(Frame, FrameWithoutFlipCopiesOnlyTheDirtyAreasAndPresentsThem)
{
    FillSurfacePixels(*gBackSurface, 0x1234);
    AddDirtyRect(10, 20, 19, 29);
    AddDirtyRect(700, 500, 709, 509);
    // Compared as a difference, so presents made before this point do not count.
    const uint32_t presents = platform.display.presentCount;
    EXPECT_EQ(CopyDirtyRects(0), 1);

    // Inclusive 10 to 19 by 20 to 29: the first and last pixels of the area are copied, and the
    // pixels just below and just right of the last one keep their 0.
    EXPECT_EQ(gPrimarySurface->row(20)[10], 0x1234);
    EXPECT_EQ(gPrimarySurface->row(29)[19], 0x1234);
    EXPECT_EQ(gPrimarySurface->row(30)[19], 0);
    EXPECT_EQ(gPrimarySurface->row(29)[20], 0);
    EXPECT_EQ(gPrimarySurface->row(509)[709], 0x1234);
    EXPECT_EQ(gPrimarySurface->row(0)[0], 0);
    EXPECT_EQ(gDirtyRectCount, 0);

    EXPECT_EQ(platform.display.presentCount, presents + 1);
    // Both areas go out in a single present, listed in the order they were added and with
    // exclusive edges.
    EXPECT_EQ(platform.display.lastChanged,
              (std::vector<PixelRect>{{10, 20, 20, 30}, {700, 500, 710, 510}}));
}

TEST_F(Frame, OverflowCopiesTheWholeScreen)
{
    FillSurfacePixels(*gBackSurface, 0x0F0F);
    // The flag is set with an empty list, so the full copy can only come from the flag.
    gDirtyOverflow = 1;
    EXPECT_EQ(CopyDirtyRects(0), 1);
    EXPECT_EQ(gPrimarySurface->row(0)[0], 0x0F0F);
    EXPECT_EQ(gPrimarySurface->row(599)[799], 0x0F0F);
    EXPECT_EQ(gDirtyOverflow, 0);
}

TEST_F(Frame, AfterAFlipTheDirtyAreasAppearInBothBuffers)
{
    // Different fills tell afterwards which buffer a pixel came from.
    FillSurfacePixels(*gPrimarySurface, 1);
    FillSurfacePixels(*gBackSurface, 2);
    AddDirtyRect(10, 10, 19, 19);
    Surface* const primary = gPrimarySurface;
    Surface* const back = gBackSurface;
    const int16_t index = gBackBufferIndex;
    const int32_t frames = gFrameCount;

    FlipSurface();

    // The objects stay, so views on the back buffer stay valid; their pixels swapped.
    EXPECT_EQ(gPrimarySurface, primary);
    EXPECT_EQ(gBackSurface, back);
    // The index alternates between 0 and 1.
    EXPECT_EQ(gBackBufferIndex, 1 - index);
    EXPECT_EQ(gFrameCount, frames + 1);
    EXPECT_EQ(gPrimarySurface->row(0)[0], 2);
    EXPECT_EQ(gPrimarySurface->row(15)[15], 2);
    // The new back buffer got the dirty area of what is shown, nothing else.
    EXPECT_EQ(gBackSurface->row(10)[10], 2);
    EXPECT_EQ(gBackSurface->row(19)[19], 2);
    // One pixel past the dirty area, so it still holds the 1 of the old front.
    EXPECT_EQ(gBackSurface->row(20)[20], 1);
    EXPECT_EQ(gBackSurface->row(0)[0], 1);
    EXPECT_EQ(gDirtyRectCount, 0);
    // The flip shows the whole front.
    EXPECT_TRUE(platform.display.lastChanged.empty());
}

TEST_F(Frame, AFailedCopyEndsTheLoopAndReportsIt)
{
    FillSurfacePixels(*gBackSurface, 5);
    // Only a corrupted entry can fail: AddDirtyRect keeps every entry on the screen.
    gDirtyRects[0] = {700, 0, 900, 10};
    // A valid entry placed after the bad one. Had the loop gone on, pixel (0, 0) of the primary
    // would be 5.
    gDirtyRects[1] = {0, 0, 10, 10};
    gDirtyRectCount = 2;
    EXPECT_EQ(CopyDirtyRects(0), 0);
    EXPECT_EQ(gPrimarySurface->row(0)[0], 0);
    EXPECT_EQ(gPrimarySurface->row(0)[700], 0) << "a refused blit draws nothing";
    // The list is emptied even when the copy fails, so a bad entry is not met again in the next
    // frame.
    EXPECT_EQ(gDirtyRectCount, 0);
}

struct ClipCase {
    const char* why;
    int x, y;
    bool mirrored;
    PixelRect expectedSource; // the source rectangle after clipping in place
    int destX, destY;         // where the clipped picture lands
};

TEST_F(Frame, ClippedBlitToTheBackBuffer)
{
    const Surface source = CodedSurface(100, 50);
    // At x -30 the first 30 columns fall off the screen, so the source starts at 30 and lands at
    // 0. At x 750 only 800 - 750 = 50 columns fit. Mirrored, the left of the picture shows the
    // right end of the source, so at x -30 columns 70 to 99 are lost and the source keeps 0 to 70.
    const ClipCase cases[] = {
        {"inside", 10, 20, false, {0, 0, 100, 50}, 10, 20},
        {"cut on the left", -30, 0, false, {30, 0, 100, 50}, 0, 0},
        {"cut on the right", 750, 0, false, {0, 0, 50, 50}, 750, 0},
        {"cut at the top", 0, -10, false, {0, 10, 100, 50}, 0, 0},
        {"cut at the bottom", 0, 580, false, {0, 0, 100, 20}, 0, 580},
        {"mirrored, cut on the left: the source loses its right columns",
         -30,
         0,
         true,
         {0, 0, 70, 50},
         0,
         0},
        {"mirrored, cut on the right: the source loses its left columns",
         750,
         0,
         true,
         {50, 0, 100, 50},
         750,
         0},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.why);
        FillSurfacePixels(*gBackSurface, 0);
        // The blit clips this rectangle in place, so every case needs a new one.
        PixelRect rect{0, 0, 100, 50};
        BltEffects fx;
        fx.fx = c.mirrored ? BLTFX_MIRROR_LR : 0;
        // The effects structure is passed in every case, but BLT_EFFECTS is added only for the
        // mirrored ones.
        const uint32_t flags = BLT_WAIT | (c.mirrored ? BLT_EFFECTS : 0);
        Surface src = source;
        ASSERT_EQ(BltToBackClipped(c.x, c.y, &src, &rect, &fx, flags), 1);
        EXPECT_EQ(rect, c.expectedSource);
        // Read after the blit, so this is the clipped size, not 100 by 50.
        const int w = rect.Width(), h = rect.Height();
        // The corners of the landed picture, read against the source.
        const int firstX = c.mirrored ? rect.right - 1 : rect.left;
        // Mirrored columns run backwards: for a clipped source of 0 to 70, the landed picture
        // begins with column 69 and ends with column 0.
        const int lastX = c.mirrored ? rect.left : rect.right - 1;
        EXPECT_EQ(gBackSurface->row(c.destY)[c.destX], Coded(firstX, rect.top));
        EXPECT_EQ(gBackSurface->row(c.destY + h - 1)[c.destX + w - 1],
                  Coded(lastX, rect.bottom - 1));
        // The pixels beside the picture must keep the 0 fill. The guards skip a side that lies on
        // the screen edge, where there is no neighbour to read.
        if (c.destX > 0) {
            EXPECT_EQ(gBackSurface->row(c.destY)[c.destX - 1], 0);
        }
        if (c.destX + w < 800) {
            EXPECT_EQ(gBackSurface->row(c.destY)[c.destX + w], 0);
        }
    }
}

TEST_F(Frame, ClippedBlitWithNothingVisibleSucceedsWithoutBlitting)
{
    Surface src = CodedSurface(100, 50);
    // The positions sit exactly on the limit: x 800 is the first column off the screen, and a
    // 100-wide picture at x -100 ends just before column 0.
    struct {
        const char* why;
        int x, y;
        PixelRect rect;
    } cases[] = {
        {"at x 800", 800, 0, {0, 0, 100, 50}},     {"wholly left", -100, 0, {0, 0, 100, 50}},
        {"wholly above", 0, -50, {0, 0, 100, 50}}, {"at y 600", 0, 600, {0, 0, 100, 50}},
        {"negative width", 0, 0, {50, 0, 10, 50}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.why);
        const uint32_t calls = gDDBlitCalls;
        // Nothing to draw counts as success. The unchanged call counter shows that the return
        // value of 1 did not come from an empty blit.
        EXPECT_EQ(BltToBackClipped(c.x, c.y, &src, &c.rect, nullptr, BLT_WAIT), 1);
        EXPECT_EQ(gDDBlitCalls, calls);
    }
}

TEST_F(Frame, ClippedBlitKeepsTheBackgroundUnderKeyedPixels)
{
    Surface src;
    src.Allocate(2, 1);
    src.row(0)[0] = gColourKey;
    src.row(0)[1] = 0x0041;
    // The key is set on the surface and BLT_KEYSRC is passed with the blit below.
    src.hasColorKey = true;
    src.colorKey = gColourKey;
    FillSurfacePixels(*gBackSurface, 0x7777);
    PixelRect rect{0, 0, 2, 1};
    ASSERT_EQ(BltToBackClipped(5, 5, &src, &rect, nullptr, BLT_WAIT | BLT_KEYSRC), 1);
    EXPECT_EQ(gBackSurface->row(5)[5], 0x7777);
    EXPECT_EQ(gBackSurface->row(5)[6], 0x0041);
}

TEST_F(Frame, UnclippedBlitStretchesAndRefusesARectangleOffTheScreen)
{
    Surface src = CodedSurface(2, 2);
    PixelRect from{0, 0, 2, 2};
    // Two by two pixels onto four by four, so each source pixel fills a 2 by 2 block: columns 100
    // and 101 show source column 0, and 102 and 103 show column 1.
    PixelRect to{100, 100, 104, 104};
    ASSERT_EQ(BltToBack(&src, &from, &to, nullptr, BLT_WAIT), 1);
    EXPECT_EQ(gBackSurface->row(100)[100], Coded(0, 0));
    EXPECT_EQ(gBackSurface->row(101)[101], Coded(0, 0));
    EXPECT_EQ(gBackSurface->row(102)[102], Coded(1, 1));
    EXPECT_EQ(gBackSurface->row(103)[100], Coded(0, 1));

    // The right edge of 810 passes the screen's 800. Unlike BltToBackClipped, this call does not
    // cut the rectangle but returns 0 and draws nothing.
    PixelRect off{790, 0, 810, 10};
    FillSurfacePixels(*gBackSurface, 0);
    EXPECT_EQ(BltToBack(&src, &from, &off, nullptr, BLT_WAIT), 0);
    EXPECT_EQ(gBackSurface->row(0)[790], 0);
}

TEST_F(Frame, SavedBackdropComesBackWholeKeyColourIncluded)
{
    // The saved screen surface carries a colour key, so a keyed copy would skip these pixels and
    // leave the 0 written after the save.
    FillSurfacePixels(*gBackSurface, gColourKey);
    gBackSurface->row(10)[10] = 0x1111;
    SaveScreenBackground();
    FillSurfacePixels(*gBackSurface, 0);
    ClearDirtyRects();
    RestoreScreenBackground();
    EXPECT_EQ(gBackSurface->row(0)[0], gColourKey) << "the backdrop is copied without its key";
    EXPECT_EQ(gBackSurface->row(10)[10], 0x1111);
    // The restore marks the whole screen dirty through the flag, so the next copy takes all of it.
    EXPECT_EQ(gDirtyOverflow, 1);
}

TEST_F(Frame, SurfacesHaveTheirSizesAndKeys)
{
    struct {
        const char* name;
        Surface* surface;
        int w, h;
        bool keyed;
    } table[] = {
        {"primary", gPrimarySurface, 800, 600, false},
        {"back", gBackSurface, 800, 600, false},
        {"map", gMapSurface, 1920, 1920, false},
        {"map backup", gMapBackupSurface, 1920, 1920, false},
        {"cursor save", gCursorSaveSurface, 90, 70, false},
        {"attack cursor", gAttackCursorSurface, 90, 70, true},
        {"label save", gLabelSaveSurface, 300, 60, false},
        {"label", gLabelSurface, 300, 60, true},
        {"chat", gChatSurface, 420, 200, true},
        {"saved screen", gSavedScreenSurface, 800, 600, true},
    };
    for (auto& t : table) {
        SCOPED_TRACE(t.name);
        // Ends the test before a missing surface is dereferenced below.
        ASSERT_NE(t.surface, nullptr);
        EXPECT_EQ(t.surface->width, t.w);
        EXPECT_EQ(t.surface->height, t.h);
        EXPECT_EQ(t.surface->hasColorKey, t.keyed);
        if (t.keyed) {
            EXPECT_EQ(t.surface->colorKey, 0xF81F);
        }
    }
    EXPECT_EQ(gRgb555, 0);
    EXPECT_EQ(gColourKey, 0xF81F);
    EXPECT_TRUE(platform.display.open);
    EXPECT_EQ(gBackView.surface, gBackSurface);
    // A view's right and bottom are the last pixel inside, so a width of 800 gives 799 and a label
    // height of 60 gives 59.
    EXPECT_EQ(gBackView.right, 799);
    EXPECT_EQ(gMapView.right, 1919);
    EXPECT_EQ(gLabelView.bottom, 59);

    SurfaceView view{};
    SetBackSurfaceView(&view, 5, 6, 7, 8);
    EXPECT_EQ(view.surface, gBackSurface);
    EXPECT_EQ(view.left + view.top + view.right + view.bottom, 26);
}

// Stands outside the Frame fixture, whose SetUp requires the surfaces to be created successfully.
TEST(FrameStart, ADisplayThatCannotOpenFailsTheStart)
{
    NullPlatform platform;
    platform.display.failOpen = true;
    SetPlatformServices(platform.Services());
    EXPECT_NE(CreateFrameSurfaces(), DD_OK);
    EXPECT_EQ(gPrimarySurface, nullptr);
    // Release is called here after a failed create, with the primary surface still null.
    ReleaseFrameSurfaces();
    SetPlatformServices({});
    EXPECT_EQ(CreateFrameSurfaces(), DDERR_NOTINITIALIZED) << "no platform set chosen";
}

TEST_F(Frame, AFullFrameRedrawsAndFlipsASmallOneOnlyCopies)
{
    // A screen whose draw leaves the buffers as they are.
    const GameModeEntry kept = gGameModeTable[MODE_WINNER];
    // The mode table is global, so the replaced entry and the mode are put back at the end. The
    // checks between are EXPECTs, which do not return early, so that always happens.
    gGameModeTable[MODE_WINNER] = {nullptr, [] {}, nullptr};
    const int32_t mode = gGameMode;
    gGameMode = MODE_WINNER;
    FillSurfacePixels(*gBackSurface, 7);
    // Both start at a value other than -1, so the checks below show that the full frame reset
    // them.
    gBufferScrollX[0] = gBufferScrollX[1] = 40;
    gRedrawAll = 1;
    const int16_t index = gBackBufferIndex;
    UpdateScreen();
    EXPECT_EQ(gBackBufferIndex, 1 - index) << "a full frame ends in a flip";
    EXPECT_EQ(gBufferScrollX[0], -1);
    EXPECT_EQ(gBufferScrollX[1], -1);
    EXPECT_EQ(gRedrawAll, 0);

    // The flip put the 7s on the primary. Filling the new back buffer with 9 shows which pixels
    // the second frame copies: (3, 3) is the last inside the dirty area and (4, 4) is outside.
    // This frame is a small one because the first UpdateScreen cleared gRedrawAll.
    FillSurfacePixels(*gBackSurface, 9);
    AddDirtyRect(0, 0, 3, 3);
    UpdateScreen();
    EXPECT_EQ(gBackBufferIndex, 1 - index) << "a small frame does not flip";
    EXPECT_EQ(gPrimarySurface->row(3)[3], 9);
    EXPECT_EQ(gPrimarySurface->row(4)[4], 7);
    gGameMode = mode;
    gGameModeTable[MODE_WINNER] = kept;
}

TEST_F(Frame, ALostSurfaceIsRestoredAndTheCopyGoesOnWithTheNextEntry)
{
    FillSurfacePixels(*gBackSurface, 5);
    AddDirtyRect(0, 0, 9, 9);
    AddDirtyRect(100, 100, 109, 109);
    // The surfaces are lost after the entries are recorded, so the copy itself meets the loss at
    // the first entry.
    DDLoseAllSurfaces();
    // A lost surface does not count as a failure, unlike a refused rectangle: the loop restores
    // the surfaces and goes on. The saved screen takes no part in this copy, yet it is restored
    // too.
    EXPECT_EQ(CopyDirtyRects(0), 1);
    EXPECT_FALSE(gPrimarySurface->lost);
    EXPECT_FALSE(gBackSurface->lost);
    EXPECT_FALSE(gSavedScreenSurface->lost);
    EXPECT_EQ(gPrimarySurface->row(0)[0], 0) << "the entry that met the loss is dropped";
    EXPECT_EQ(gPrimarySurface->row(100)[100], 5);
}

} // namespace
