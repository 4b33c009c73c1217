/*
 * Checks shape files and the routines that clip, draw, blend and fill with 16-bit pixels. Most
 * tests make a file in memory, with BuildShapeFile for good images or field by field for odd and
 * damaged ones, load it into the fixture's set and compare surface pixels. Drawing goes through a
 * SurfaceView, whose left and top are added to the position given, onto a Surface held in memory.
 * The pixel format, back surface and dirty list are global, so a test that changes the format or
 * the back surface relies on its being put back afterwards. The last test reads the real archive
 * and equipment catalogue instead.
 */
#include "engine/Shape.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/ByteIO.h"
#include "data/Equip.h"
#include "data/Files.h"
#include "data/LoadError.h"
#include "engine/DirectDraw.h"
#include "engine/Draw.h"
#include "engine/ShapeWriter.h"
#include "platform/Kernel.h"
#include "support/TestSupport.h"

namespace {

// One image header as the file holds it.
struct RawHeader {
    // Tests fill this by position: {2, 2, 0, 0, 0, 0, 6, 1} is a 2 x 2 image with no offsets or
    // box, a block of 6 bytes, packed.
    int32_t width, height, xOffset, yOffset, box1, box2;
    // Bytes in the pixel block: two per pixel when raw, three per run when packed. Nothing here
    // derives it, so a test must keep it in step with its block or break it on purpose.
    uint32_t length;
    int32_t packed;
};

// Writes ten 32-bit fields in file order. The two literal zeros fill places for which RawHeader
// has no member.
void PutHeader(ByteWriter& w, const RawHeader& h)
{
    w.i32(h.width);
    w.i32(h.height);
    w.i32(h.xOffset);
    w.i32(h.yOffset);
    w.i32(h.box1);
    w.i32(h.box2);
    w.i32(0);
    w.u32(h.length);
    w.i32(h.packed);
    w.i32(0);
}

// A file of one image with the given header and block bytes.
std::vector<uint8_t> OneImageFile(const RawHeader& h, const std::vector<uint8_t>& block)
{
    ByteWriter w;
    // The image count comes first, so a test can change the number of images claimed by patching
    // byte 0.
    w.u32(1);
    PutHeader(w, h);
    w.bytes(block.data(), block.size());
    return w.data();
}

// A run is a count byte followed by a 16-bit pixel, three bytes in all, so two runs need a header
// length of 6.
std::vector<uint8_t> Runs(std::initializer_list<std::pair<uint8_t, uint16_t>> runs)
{
    ByteWriter w;
    for (auto [count, pixel] : runs) {
        w.u8(count);
        w.u16(pixel);
    }
    return w.data();
}

// Copies row by row through row(), giving width x height values in the same order as
// ShapeWriterImage::pixels, so the two compare directly. The index is not checked: n must be below
// set.count.
std::vector<uint16_t> Pixels(const ShapeSet& set, int n)
{
    const Surface& s = *set.images[n].surface;
    std::vector<uint16_t> out;
    for (int y = 0; y < s.height; ++y)
        out.insert(out.end(), s.row(y), s.row(y) + s.width);
    return out;
}

// Pixel value of image column c, row r: never the key, never 0 (an untouched target).
uint16_t ColumnPixel(int c, int r)
{
    // Values differ within an image as long as it is at most 64 columns wide. Column 49 of row 39
    // gives 0x0100 + 49 + 2496 = 0x0AF1, so a pixel drawn in the wrong place shows up.
    return uint16_t(0x0100 + c + 64 * r);
}

ShapeWriterImage ColumnImage(int width, int height)
{
    ShapeWriterImage img;
    img.width = width;
    img.height = height;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            img.pixels.push_back(ColumnPixel(c, r));
    img.packing = ShapePacking::RAW;
    return img;
}

// Holds one set and the file bytes it was loaded from. Tests may load into the same set several
// times; teardown frees whatever the last load left, which may be an empty set.
class ShapeTest : public ::testing::Test {
  protected:
    void TearDown() override
    {
        FreeShapeSet(&set);
        // The 5-5-5 tests switch the library's global format. Without this reset, later tests
        // would have their pixels converted at load.
        InitShapeLibrary(0, COLOR_KEY_565);
    }
    uint8_t Load(std::vector<uint8_t> bytes)
    {
        // Kept in a member so that the bytes outlive the call, until the next Load or the end of
        // the test.
        file = std::move(bytes);
        return LoadShapeSetFromMemory(file.data(), uint32_t(file.size()), &set);
    }
    // Must return void, because ASSERT macros leave a function with a plain return. A failure ends
    // this helper, not the test that called it.
    void LoadImages(const std::vector<ShapeWriterImage>& images)
    {
        ASSERT_EQ(Load(BuildShapeFile(images)), 1) << gLastLoadError;
    }
    ShapeSet set{};
    std::vector<uint8_t> file;
};

} // namespace

TEST_F(ShapeTest, WriterAndLoaderAgreeRawAndPacked)
{
    // 300 equal pixels take two runs (at most 255 each); the key survives as a value.
    ShapeWriterImage flat;
    flat.width = 20;
    flat.height = 15;
    flat.pixels.assign(300, 0x07E0);
    // The first 299 pixels stay equal and split into runs of 255 and 44; the key then needs a run
    // of its own.
    flat.pixels[299] = COLOR_KEY_565;
    ShapeWriterImage busy = ColumnImage(7, 5);
    // Offsets and box sizes all differ, one of them negative, so swapped fields or a lost sign
    // cannot pass.
    busy.xOffset = -3;
    busy.yOffset = 4;
    busy.boxWidth = 30;
    busy.boxHeight = 22;

    // Packing may change only the bytes in the file, so the same pixels and fields are expected on
    // each pass.
    for (ShapePacking packing : {ShapePacking::RAW, ShapePacking::PACKED, ShapePacking::SMALLEST}) {
        SCOPED_TRACE(int(packing));
        flat.packing = busy.packing = packing;
        LoadImages({flat, busy});
        ASSERT_EQ(set.count, 2u);
        EXPECT_EQ(Pixels(set, 0), flat.pixels);
        EXPECT_EQ(Pixels(set, 1), busy.pixels);
        const ShapeImage& b = set.images[1];
        EXPECT_EQ(b.width, 7);
        EXPECT_EQ(b.height, 5);
        EXPECT_EQ(b.xOffset, -3);
        EXPECT_EQ(b.yOffset, 4);
        EXPECT_EQ(b.boxWidth, 30);
        EXPECT_EQ(b.boxHeight, 22);
        EXPECT_TRUE(b.surface->hasColorKey);
        EXPECT_EQ(b.surface->colorKey, COLOR_KEY_565);
    }
}

// Neither block fits its image exactly, yet both load: the first describes 3 + 0 of 4 pixels, the
// second 2 + 5 for an image of 3. Only a run that is itself cut short counts as damage, as the
// next test shows.
TEST_F(ShapeTest, PackedRunsWithZeroCountsAndOverlongBlocks)
{
    // Three pixels from a run of 3, nothing from a run of 0; the fourth stays 0.
    ASSERT_EQ(Load(OneImageFile({2, 2, 0, 0, 0, 0, 6, 1}, Runs({{3, 0x1234}, {0, 0x5678}}))), 1);
    EXPECT_EQ(Pixels(set, 0), (std::vector<uint16_t>{0x1234, 0x1234, 0x1234, 0}));
    // A block describing more than width x height pixels is cut at the image's end.
    ASSERT_EQ(Load(OneImageFile({3, 1, 0, 0, 0, 0, 6, 1}, Runs({{2, 0x1111}, {5, 0x2222}}))), 1);
    EXPECT_EQ(Pixels(set, 0), (std::vector<uint16_t>{0x1111, 0x1111, 0x2222}));
}

TEST_F(ShapeTest, MalformedFilesAreRefusedAndLeaveTheSetEmpty)
{
    struct BadFile {
        const char* why;
        std::vector<uint8_t> bytes;
    };
    auto countOnly = [](uint32_t n) {
        ByteWriter w;
        w.u32(n);
        return w.data();
    };
    // Writes headers with no pixel blocks after them, so the header passed in should have length
    // 0.
    auto manyImages = [](uint32_t n, RawHeader h) {
        ByteWriter w;
        w.u32(n);
        for (uint32_t i = 0; i < n; ++i)
            PutHeader(w, h);
        return w.data();
    };
    std::vector<uint8_t> cutHeaders = OneImageFile({1, 1, 0, 0, 0, 0, 2, 0}, {1, 0});
    cutHeaders[0] = 2; // claims a second header that is not there
    std::vector<uint8_t> lastBlockOverruns = OneImageFile({2, 1, 0, 0, 0, 0, 4, 0}, {1, 0, 2, 0});
    // The header still claims 4 bytes, but only 3 are left.
    lastBlockOverruns.pop_back();

    // The 2 x 2 raw image needs 8 bytes and has 6. The cut packed block has one whole run, then a
    // count of 9 with no pixel after it. Nine images of 2048 x 2048 ask for 37,748,736 pixels from
    // a file of headers alone.
    const BadFile cases[] = {
        {"empty file", {}},
        {"count cut short", {1, 0}},
        {"count 0", countOnly(0)},
        {"count 1001, past the staging area", manyImages(1001, {1, 1, 0, 0, 0, 0, 0, 1})},
        {"headers past the end", cutHeaders},
        {"last block overruns the file", lastBlockOverruns},
        {"raw block shorter than width x height x 2",
         OneImageFile({2, 2, 0, 0, 0, 0, 6, 0}, {1, 0, 2, 0, 3, 0})},
        {"packed run cut by the block's end",
         OneImageFile({2, 1, 0, 0, 0, 0, 4, 1}, {2, 0x34, 0x12, 9})},
        {"width 0", OneImageFile({0, 1, 0, 0, 0, 0, 0, 0}, {})},
        {"negative height", OneImageFile({1, -1, 0, 0, 0, 0, 0, 0}, {})},
        {"huge width", OneImageFile({100000, 1, 0, 0, 0, 0, 3, 1}, Runs({{1, 1}}))},
        {"too many pixels in all", manyImages(9, {2048, 2048, 0, 0, 0, 0, 0, 1})},
        {"block length near 4 GB", OneImageFile({1, 1, 0, 0, 0, 0, 0xFFFFFFFFu, 0}, {1, 0})},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.why);
        LoadImages({ColumnImage(2, 2)}); // the set holds an image before the bad load
        // Cleared so that the message found below must come from this load.
        ClearLoadError();
        EXPECT_EQ(Load(c.bytes), 0);
        EXPECT_EQ(set.count, 0u);
        EXPECT_EQ(set.images, nullptr);
        EXPECT_NE(std::string(gLastLoadError), "");
    }
}

TEST_F(ShapeTest, FiveFiveFiveDisplayConvertsPixels)
{
    // Must come before the load, since pixels are converted as they are loaded, not when drawn.
    InitShapeLibrary(1, SHAPE_KEY_555);
    ShapeWriterImage img;
    img.width = 3;
    img.height = 1;
    img.pixels = {0xFFFF, COLOR_KEY_565, 0x07E0};
    LoadImages({img});
    // Full green loses its lowest bit: 0x07E0 >> 1 = 0x03F0, masked to 0x03E0.
    EXPECT_EQ(Pixels(set, 0), (std::vector<uint16_t>{0x7FFF, 0x7C1F, 0x03E0}));
    // The surface's key changes along with the pixels; otherwise converted key pixels would no
    // longer match it and would be drawn.
    EXPECT_EQ(set.images[0].surface->colorKey, SHAPE_KEY_555);
}

TEST_F(ShapeTest, ImageSizeAndIndexChecks)
{
    // The sizes differ, so the 3 x 2 answer for index 1 cannot come from image 0.
    LoadImages({ColumnImage(50, 40), ColumnImage(3, 2)});
    int32_t w = 0, h = 0;
    EXPECT_EQ(GetShapeImageSize(&set, 1, &w, &h), 1);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(GetShapeImageSize(&set, 2, &w, &h), 0);
    EXPECT_EQ(GetShapeImageSize(&set, -1, &w, &h), 0);
    EXPECT_EQ(GetShapeImageSize(nullptr, 0, &w, &h), 0);

    Surface target;
    target.Allocate(10, 10);
    const SurfaceView view{0, 0, 9, 9, &target};
    // Image -1 (a caller's n - 1 for n = 0) and image count are refused alike.
    EXPECT_EQ(DrawShape(&view, &set, -1, 0, 0), 0);
    EXPECT_EQ(DrawShape(&view, &set, 2, 0, 0), 0);
    EXPECT_EQ(DrawShape(&view, nullptr, 0, 0, 0), 0);
}

TEST_F(ShapeTest, ClippedDrawingIntoAView)
{
    LoadImages({ColumnImage(50, 40)});
    Surface target;
    // The checks for 0 below rely on Allocate handing back zeroed pixels, also when it is called
    // again on a used surface.
    target.Allocate(300, 300);
    // Shape drawing takes right and bottom as inclusive: pixel 199 can be drawn, 200 cannot. Fills
    // read the same fields as exclusive.
    const SurfaceView view{100, 100, 199, 199, &target};

    // Cut on the left: columns 10..49 land from screen x 100.
    ASSERT_EQ(DrawShape(&view, &set, 0, -10, 0), 1);
    EXPECT_EQ(target.row(100)[100], ColumnPixel(10, 0));
    // Column 49 lands at 100 - 10 + 49 = 139, so 140 is the first column left untouched.
    EXPECT_EQ(target.row(139)[139], ColumnPixel(49, 39));
    EXPECT_EQ(target.row(100)[140], 0);
    EXPECT_EQ(target.row(100)[99], 0);
    EXPECT_EQ(target.row(140)[100], 0);

    // Cut on the right and at the bottom: only what lies inside 100..199.
    target.Allocate(300, 300);
    ASSERT_EQ(DrawShape(&view, &set, 0, 90, 80), 1);
    EXPECT_EQ(target.row(180)[190], ColumnPixel(0, 0));
    // The image starts at (190, 180), leaving 10 columns and 20 rows inside the view; the last one
    // visible is column 9, row 19.
    EXPECT_EQ(target.row(199)[199], ColumnPixel(9, 19));
    EXPECT_EQ(target.row(199)[200], 0);
    EXPECT_EQ(target.row(200)[199], 0);

    // Wholly outside: nothing is drawn and the result is 0.
    target.Allocate(300, 300);
    // The counter keeps running across draws, so only the difference tells whether a blit was
    // made.
    const uint32_t blitsBefore = gDDBlitCalls;
    EXPECT_EQ(DrawShape(&view, &set, 0, -51, 0), 0);
    EXPECT_EQ(gDDBlitCalls, blitsBefore) << "nothing visible needs no blit";
    EXPECT_EQ(DrawShape(&view, &set, 0, 101, 0), 0);
    EXPECT_EQ(DrawShape(&view, &set, 0, 0, 120), 0);
    for (uint16_t p : target.pixels)
        ASSERT_EQ(p, 0);
}

TEST_F(ShapeTest, ClipRectangles)
{
    LoadImages({ColumnImage(50, 40)});
    // Clipping uses only the view's edges, so no surface is needed.
    const SurfaceView view{100, 100, 199, 199, nullptr};
    struct Case {
        int x, y;
        uint8_t result;
        PixelRect source;
    };
    // Source rectangles exclude their right and bottom. At (60, -5) the view has room for 100 - 60
    // = 40 columns and the top 5 rows are cut, giving {0, 5, 40, 40}. At (95, 70), 5 columns and
    // 30 rows remain.
    const Case cases[] = {
        {0, 0, 1, {0, 0, 50, 40}},
        {-10, 0, 1, {10, 0, 50, 40}},
        {60, -5, 1, {0, 5, 40, 40}},
        {95, 70, 1, {0, 0, 5, 30}},
        {-50, 0, 1, {50, 0, 50, 40}}, // nothing left, but only past -width is it refused
        {-51, 0, 0, {}},
        {0, -41, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        PixelRect r{};
        ASSERT_EQ(ClipShapeImage(&view, &set, &r, 0, c.x, c.y), c.result);
        // After a refusal the rectangle's contents are not part of the contract tested here.
        if (c.result) {
            EXPECT_EQ(r, c.source);
        }
    }
}

TEST_F(ShapeTest, KeyedAndMirroredDrawing)
{
    // Row 0: A key B C; drawn keyed, the key pixel leaves the target as it was.
    ShapeWriterImage img;
    img.width = 4;
    img.height = 1;
    img.pixels = {0x0A0A, COLOR_KEY_565, 0x0B0B, 0x0C0C};
    LoadImages({img});
    Surface target;
    target.Allocate(8, 1);
    std::fill(target.pixels.begin(), target.pixels.end(), 0x5555);
    // The view starts at target column 2, so image column 0 lands at index 2 and the four pixels
    // take indexes 2 to 5.
    const SurfaceView view{2, 0, 7, 0, &target};
    ASSERT_EQ(DrawShape(&view, &set, 0, 0, 0), 1);
    EXPECT_EQ(target.pixels, (std::vector<uint16_t>{0x5555, 0x5555, 0x0A0A, 0x5555, 0x0B0B, 0x0C0C,
                                                    0x5555, 0x5555}));

    // Mirrored and cut at the view's left edge by one column: the mirror image
    // C B key A loses its C.
    std::fill(target.pixels.begin(), target.pixels.end(), 0x5555);
    // When mirrored, a cut at the view's left edge must remove source columns from the right.
    // Cutting the source's left would lose A instead of C.
    const BltEffects mirror{BLTFX_MIRROR_LR, 0};
    ASSERT_EQ(DrawShapeImage(&view, &set, 0, -1, 0, BLT_WAIT | BLT_KEYSRC | BLT_EFFECTS, &mirror),
              1);
    EXPECT_EQ(target.pixels, (std::vector<uint16_t>{0x5555, 0x5555, 0x0B0B, 0x5555, 0x0A0A, 0x5555,
                                                    0x5555, 0x5555}));
}

TEST_F(ShapeTest, BlendArithmeticOnFiveSixFive)
{
    ShapeWriterImage img;
    img.width = 4;
    img.height = 1;
    img.pixels = {0x001F, 0xFFFF, 0xF800, COLOR_KEY_565};
    LoadImages({img});
    Surface target;
    target.Allocate(4, 1);
    target.pixels = {0x0000, 0x0000, 0x07E0, 0x1234};
    const SurfaceView view{0, 0, 3, 0, &target};
    // This call takes no percentage; the expected values use 60 for the shape and 40 for the
    // target. Channels are blended separately and fractions dropped: green 63 x 60 / 100 is 37.8,
    // stored as 37.
    ASSERT_EQ(DrawShapeBlended(&view, &set, 0, 0, 0), 1);
    // Blue 31 at 60 % over 0: 1860 / 100 = 18.
    EXPECT_EQ(target.pixels[0], 0x0012);
    // White over black: red 31 -> 18, green 63 -> 37, blue 31 -> 18.
    EXPECT_EQ(target.pixels[1], uint16_t((18 << 11) | (37 << 5) | 18));
    // Red over full green: red 31 x 60 / 100 = 18, green 63 x 40 / 100 = 25.
    EXPECT_EQ(target.pixels[2], uint16_t((18 << 11) | (25 << 5)));
    EXPECT_EQ(target.pixels[3], 0x1234) << "the key pixel is skipped";
}

TEST_F(ShapeTest, BlendOnFiveFiveFiveKeepsTheTargetsTopBit)
{
    InitShapeLibrary(1, SHAPE_KEY_555);
    ShapeWriterImage img;
    img.width = 2;
    img.height = 1;
    img.pixels = {0xFFFF, COLOR_KEY_565}; // 0x7FFF and the key once converted
    LoadImages({img});
    Surface target;
    target.Allocate(2, 1);
    // Bit 15 is set here but clear in the converted shape pixel 0x7FFF, so it can survive only if
    // the blend keeps the target's bit. The first result is 0xCA52.
    target.pixels = {0x8000, 0x8001};
    const SurfaceView view{0, 0, 1, 0, &target};
    ASSERT_EQ(DrawShapeImageBlended(&view, &set, 0, 0, 0, 60), 1);
    // Each 5-bit channel 31 -> 18; bit 15 stays.
    EXPECT_EQ(target.pixels[0], uint16_t(0x8000 | (18 << 10) | (18 << 5) | 18));
    EXPECT_EQ(target.pixels[1], 0x8001);
}

TEST_F(ShapeTest, DrawingOnTheBackSurfaceMarksItDirty)
{
    LoadImages({ColumnImage(50, 40)});
    Surface back;
    back.Allocate(800, 600);
    Surface other;
    other.Allocate(800, 600);
    Surface* const savedBack = gBackSurface;
    gBackSurface = &back;
    ClearDirtyRects();

    const SurfaceView onBack{100, 50, 399, 299, &back};
    ASSERT_EQ(DrawShape(&onBack, &set, 0, 10, 20), 1);
    // Marked from (110, 70) to (160, 110) inclusive: the stored rectangle is exclusive.
    ASSERT_EQ(gDirtyRectCount, 1);
    // The view's origin gives 100 + 10 and 50 + 20. The image covers columns 110 to 159 and rows
    // 70 to 109, so the marked area reaches one column and one row further than the pixels drawn.
    EXPECT_EQ(gDirtyRects[0], (PixelRect{110, 70, 161, 111}));

    ClearDirtyRects();
    ASSERT_EQ(DrawShapeBlended(&onBack, &set, 0, 200, 100), 1);
    ASSERT_EQ(gDirtyRectCount, 1);
    EXPECT_EQ(gDirtyRects[0], (PixelRect{300, 150, 351, 191}));

    ClearDirtyRects();
    // This draw succeeds, but its target is not gBackSurface, so it must leave the dirty list
    // empty.
    const SurfaceView elsewhere{0, 0, 799, 599, &other};
    EXPECT_EQ(DrawShape(&elsewhere, &set, 0, 0, 0), 1);
    EXPECT_EQ(DrawShape(&onBack, &set, 0, 400, 0), 0) << "a failed draw marks nothing";
    EXPECT_EQ(gDirtyRectCount, 0);
    EXPECT_EQ(gDirtyOverflow, 0);

    // The back surface above is local to this test, so the global pointer must stop referring to
    // it before it is destroyed.
    gBackSurface = savedBack;
}

TEST_F(ShapeTest, FillsTakeTheViewsRightAndBottomAsExclusive)
{
    Surface s;
    s.Allocate(8, 8);
    // With right and bottom exclusive this covers columns 2 to 4 and rows 3 to 5, which is 9
    // pixels; inclusive edges would give 16.
    const SurfaceView view{2, 3, 5, 6, &s};
    ASSERT_EQ(FillSurfaceRect(&view, 0x1111), 1);
    int filled = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 5 && y >= 3 && y < 6;
            EXPECT_EQ(s.row(y)[x], inside ? 0x1111 : 0) << x << "," << y;
            filled += inside;
        }
    EXPECT_EQ(filled, 9);
    const SurfaceView noSurface{0, 0, 1, 1, nullptr};
    EXPECT_EQ(FillSurfaceRect(&noSurface, 1), 0);

    ASSERT_EQ(FillSurface(&s, 0x2222), 1);
    for (uint16_t p : s.pixels)
        ASSERT_EQ(p, 0x2222);
    EXPECT_EQ(FillSurface(nullptr, 0), 0);
}

TEST_F(ShapeTest, LoadsAShapeFileFromDisk)
{
    TestFolders folders;
    const std::vector<ShapeWriterImage> images = {ColumnImage(5, 4)};
    const std::string path = GamePath(folders.program.file("unit.s16"));
    ASSERT_EQ(SaveShapeFile(path.c_str(), images), 1);
    ASSERT_EQ(LoadShapeSetFile(path.c_str(), &set), 1) << gLastLoadError;
    EXPECT_EQ(Pixels(set, 0), images[0].pixels);

    const std::string missing = GamePath(folders.program.file("none.s16"));
    // The set still holds the image loaded above, so a missing file must empty it as well as
    // return 0.
    EXPECT_EQ(LoadShapeSetFile(missing.c_str(), &set), 0);
    EXPECT_EQ(set.count, 0u);
}

// The data set's unit shapes: every fallback and every icon the catalogue names is a
// member of the archive holding nine frames of one size, each with a picture in it.
TEST(ShapeDataSet, EveryUnitShapeHasNineDrawnFrames)
{
    const std::string archive = GamePath(DatasetDir() + "corvex.dat");
    // Must be open before the loop below, which asks LoadShapeFile for bare member names.
    ASSERT_EQ(InitFastFile(archive.c_str(), 10), 1) << gLastLoadError;
    const std::string catalogue = GamePath(DatasetDir() + "equip97.eqp");
    ASSERT_EQ(LoadEquipmentFile(catalogue.c_str()), 1) << gLastLoadError;

    // Six names are fixed, so a count above 6 later proves that the catalogue added at least one.
    std::vector<std::string> stems = {"TBD", "GP20", "I30", "GEN20", "ac23us", "bridg"};
    // Entry 0 is skipped, and so are empty names. The strnlen bound takes at most 11 characters,
    // even from a field with no terminating zero among them.
    for (int i = 1; i < gEquipmentCount; ++i)
        for (const char* field : {gEquipment[i].iconName, gEquipment[i].moveIconName})
            if (field[0]) stems.emplace_back(field, strnlen(field, 11));
    ASSERT_GT(stems.size(), 6u) << "the catalogue names no icons";

    for (const std::string& stem : stems) {
        SCOPED_TRACE(stem);
        ShapeSet set{};
        ASSERT_EQ(LoadShapeFile((stem + ".s16").c_str(), &set), 1) << gLastLoadError;
        ASSERT_EQ(set.count, 9u);
        // Each frame is compared with frame 4, the middle of the nine; the count check above
        // guarantees that it exists.
        for (uint32_t f = 0; f < set.count; ++f) {
            const ShapeImage& img = set.images[f];
            EXPECT_EQ(img.width, set.images[4].width);
            EXPECT_EQ(img.height, set.images[4].height);
            // The map's hexes are 60 x 50; a unit fits inside its hex.
            EXPECT_LE(img.width, 60);
            EXPECT_LE(img.height, 50);
            int drawn = 0;
            for (uint16_t p : img.surface->pixels)
                drawn += p != COLOR_KEY_565;
            // More than a tenth of the frame must differ from the key: a 60 x 50 frame needs at
            // least 301 such pixels.
            EXPECT_GT(drawn, img.width * img.height / 10) << "frame " << f;
        }
        // This set is local to the loop pass and outside the fixture, so it is freed here before
        // the next name is loaded.
        FreeShapeSet(&set);
    }
    CloseFastFile();
}
