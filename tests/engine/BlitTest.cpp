// Our blitter: keyed, mirrored and clipped copies, stretches, fills, the blend and the
// pixel conversions, each against pictures and values worked out by hand.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Blit.h"

namespace {

constexpr uint16_t K = COLOR_KEY_565;

// A one-row picture. Allocate sets the dimensions first, then the list replaces the pixels; the
// width is the list's length, so the two agree.
Surface Row(std::vector<uint16_t> pixels)
{
    Surface s;
    s.Allocate(int(pixels.size()), 1);
    s.pixels = pixels;
    return s;
}

// The same one pixel wide: each list entry is a row, which lets vertical clipping and mirroring be
// written as short lists.
Surface Column(std::vector<uint16_t> pixels)
{
    Surface s;
    s.Allocate(1, int(pixels.size()));
    s.pixels = pixels;
    return s;
}

// x is the target column for the left edge of the copied rectangle and may be negative. The length
// of before also sets the target's width, and after must have the same length.
struct CopyCase {
    const char* why;
    std::vector<uint16_t> source;
    PixelRect sourceRect;
    int x;
    uint32_t flags;
    std::vector<uint16_t> before;
    std::vector<uint16_t> after;
};

TEST(Blit, CopyAlongARow)
{
    const std::vector<uint16_t> src{1, 2, 3, 4};
    const std::vector<uint16_t> zero(6, 0), nines(6, 9);
    // Rectangles are left, top, right, bottom, with right and bottom exclusive: {1, 0, 3, 1} takes
    // the pixels 2 and 3. Mirroring comes before clipping. In the last case 1, K, 3, 4 turns into
    // 4, 3, K, 1; placed at -1 it loses the 4, and the K lets the 9 in column 1 show through,
    // which gives 3, 9, 1.
    const CopyCase cases[] = {
        {"plain", src, {0, 0, 4, 1}, 0, 0, zero, {1, 2, 3, 4, 0, 0}},
        {"cut on the left", src, {0, 0, 4, 1}, -2, 0, zero, {3, 4, 0, 0, 0, 0}},
        {"cut on the right", src, {0, 0, 4, 1}, 4, 0, zero, {0, 0, 0, 0, 1, 2}},
        {"wholly right of the target", src, {0, 0, 4, 1}, 6, 0, zero, zero},
        {"wholly left of the target", src, {0, 0, 4, 1}, -4, 0, zero, zero},
        {"part of the source", src, {1, 0, 3, 1}, 0, 0, zero, {2, 3, 0, 0, 0, 0}},
        {"a source rectangle past the source's end reads only the source",
         src,
         {2, 0, 6, 1},
         0,
         0,
         zero,
         {3, 4, 0, 0, 0, 0}},
        {"mirrored", src, {0, 0, 4, 1}, 0, BLIT_MIRROR_LR, zero, {4, 3, 2, 1, 0, 0}},
        {"mirrored and cut on the left: the picture's left part goes",
         src,
         {0, 0, 4, 1},
         -2,
         BLIT_MIRROR_LR,
         zero,
         {2, 1, 0, 0, 0, 0}},
        {"mirrored and cut on the right",
         src,
         {0, 0, 4, 1},
         4,
         BLIT_MIRROR_LR,
         zero,
         {0, 0, 0, 0, 4, 3}},
        {"keyed: the key shows the target",
         {1, K, 3, K},
         {0, 0, 4, 1},
         1,
         BLIT_KEYED,
         nines,
         {9, 1, 9, 3, 9, 9}},
        {"unkeyed: the key is a colour like any",
         {1, K, 3, K},
         {0, 0, 4, 1},
         1,
         0,
         nines,
         {9, 1, K, 3, K, 9}},
        {"keyed, mirrored and cut",
         {1, K, 3, 4},
         {0, 0, 4, 1},
         -1,
         BLIT_KEYED | BLIT_MIRROR_LR,
         nines,
         {3, 9, 1, 9, 9, 9}},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.why);
        Surface source = Row(c.source);
        // The key is set in all cases, so the BLIT_KEYED flag alone decides whether it is skipped.
        source.colorKey = K;
        Surface target = Row(c.before);
        BlitCopy(target, c.x, 0, source, c.sourceRect, c.flags);
        EXPECT_EQ(target.pixels, c.after);
    }
}

TEST(Blit, CopyDownAColumnMirroredUpDown)
{
    Surface source = Column({1, 2, 3});
    Surface target = Column({0, 0, 0, 0});
    // Upside down the column reads 3, 2, 1. Starting at row -1 cuts off the 3, so 2 and 1 land in
    // rows 0 and 1.
    BlitCopy(target, 0, -1, source, {0, 0, 1, 3}, BLIT_MIRROR_UD);
    EXPECT_EQ(target.pixels, (std::vector<uint16_t>{2, 1, 0, 0}));
}

TEST(Blit, CopyInTwoDimensionsReportsTheCoveredArea)
{
    Surface source;
    source.Allocate(3, 2);
    source.pixels = {1, 2, 3, 4, 5, 6};
    Surface target;
    target.Allocate(3, 3);
    // The result is the number of target pixels left after clipping: of the 3 by 2 picture placed
    // at (1, 2), columns 1 and 2 of the last row remain.
    EXPECT_EQ(BlitCopy(target, 1, 2, source, {0, 0, 3, 2}, 0), 2);
    EXPECT_EQ(target.pixels, (std::vector<uint16_t>{0, 0, 0, 0, 0, 0, 0, 1, 2}));
    // Column 3 is the first one past a target three pixels wide, so nothing is covered.
    EXPECT_EQ(BlitCopy(target, 3, 0, source, {0, 0, 3, 2}, 0), 0);
    EXPECT_EQ(BlitCopy(target, 0, 0, source, {2, 0, 1, 2}, 0), 0) << "an inverted rectangle";
}

TEST(Blit, CopyWithinOneSurfaceDownwardsKeepsTheSource)
{
    Surface s = Column({1, 2, 3, 0});
    // Source and target overlap, with the target one row lower, so the rows have to be copied from
    // the bottom up. From the top down the 1 would be read back after each step and the column
    // would end as 1, 1, 1, 1.
    BlitCopy(s, 0, 1, s, {0, 0, 1, 3}, 0);
    EXPECT_EQ(s.pixels, (std::vector<uint16_t>{1, 1, 2, 3}));
}

// destRect may reach past the target on either side. The scale follows from its full width, not
// from the part that stays visible.
struct StretchCase {
    const char* why;
    std::vector<uint16_t> source;
    PixelRect destRect;
    uint32_t flags;
    std::vector<uint16_t> after; // a 4-pixel target
};

TEST(Blit, StretchSamplesThePixelCentres)
{
    // For a source of S pixels stretched to D, target pixel i takes source index (2 * i + 1) * S /
    // (2 * D), rounded down. Halving 4 to 2 gives the indices 1 and 3, hence the values 2 and 4.
    // In the case cut on the left, the first visible pixel is i = 2 of 4, so the index is 5 * 2 /
    // 8 = 1 and the value is 2.
    const StretchCase cases[] = {
        {"doubled", {1, 2}, {0, 0, 4, 1}, 0, {1, 1, 2, 2}},
        {"halved: each target pixel takes the source pixel under its centre",
         {1, 2, 3, 4},
         {0, 0, 2, 1},
         0,
         {2, 4, 0, 0}},
        {"doubled and mirrored", {1, 2}, {0, 0, 4, 1}, BLIT_MIRROR_LR, {2, 2, 1, 1}},
        {"doubled and cut on the left", {1, 2}, {-2, 0, 2, 1}, 0, {2, 2, 0, 0}},
        {"tripled and cut on the right", {1, 2}, {1, 0, 7, 1}, 0, {0, 1, 1, 1}},
        {"keyed", {K, 2}, {0, 0, 4, 1}, BLIT_KEYED, {0, 0, 2, 2}},
        {"same size is a copy", {1, 2, 3, 4}, {0, 0, 4, 1}, BLIT_MIRROR_LR, {4, 3, 2, 1}},
    };
    for (const StretchCase& c : cases) {
        SCOPED_TRACE(c.why);
        Surface source = Row(c.source);
        source.colorKey = K;
        Surface target = Row({0, 0, 0, 0});
        BlitStretch(target, c.destRect, source, {0, 0, int(c.source.size()), 1}, c.flags);
        EXPECT_EQ(target.pixels, c.after);
    }
}

TEST(Blit, FillIsClippedToTheSurface)
{
    Surface s;
    s.Allocate(4, 3);
    FillRect(s, {-5, -5, 2, 2}, 7);
    EXPECT_EQ(s.pixels, (std::vector<uint16_t>{7, 7, 0, 0, 7, 7, 0, 0, 0, 0, 0, 0}));
    // Only the last pixel, column 3 of row 2, lies inside the surface.
    FillRect(s, {3, 2, 100, 100}, 5);
    EXPECT_EQ(s.row(2)[3], 5);
    // One rectangle lies wholly outside and the next has no width or height, so no 9 may appear in
    // the picture.
    FillRect(s, {10, 10, 20, 20}, 9);
    FillRect(s, {2, 2, 1, 1}, 9);
    EXPECT_EQ(s.pixels, (std::vector<uint16_t>{7, 7, 0, 0, 7, 7, 0, 0, 0, 0, 0, 5}));
    FillSurfacePixels(s, 3);
    EXPECT_EQ(s.pixels, std::vector<uint16_t>(12, 3));
}

struct BlendCase {
    const char* why;
    uint16_t source, target;
    int percent;
    uint16_t expected;
};

TEST(Blit, BlendPerChannel565)
{
    // Each channel is blended in its own bit width as (source * percent + target * (100 -
    // percent)) / 100 and rounded down. Red and blue run to 31 and green to 63, so the same 60
    // percent gives 18 for the first two and 37 for green.
    const BlendCase cases[] = {
        {"full blue at 60 over black: 31 * 60 / 100 = 18", 0x001F, 0x0000, 60, 18},
        {"full green at 60 over black: 63 * 60 / 100 = 37", 0x07E0, 0x0000, 60, 37 << 5},
        {"full red at 60 over black", 0xF800, 0x0000, 60, 18 << 11},
        {"black at 60 over white: 31 * 40 / 100 = 12, 63 * 40 / 100 = 25", 0x0000, 0xFFFF, 60,
         (12 << 11) | (25 << 5) | 12},
        {"at 100 the source", 0x1234, 0xFFFF, 100, 0x1234},
        {"at 0 the target", 0x1234, 0xFFFF, 0, 0xFFFF},
        {"blue 10 over blue 20 at 60: (600 + 800) / 100 = 14", 10, 20, 60, 14},
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(BlendPixel565(c.source, c.target, c.percent), c.expected);
    }
}

TEST(Blit, BlendPerChannel555KeepsTheTopBit)
{
    // The top bit carries no colour in 5-5-5. Here only the target has it set, so the result must
    // take it from there, while each channel becomes 31 * 60 / 100 = 18.
    EXPECT_EQ(BlendPixel555(0x7FFF, 0x8000, 60), 0x8000 | (18 << 10) | (18 << 5) | 18);
    EXPECT_EQ(BlendPixel555(0x03E0, 0x0000, 60), 18 << 5) << "5-bit green";
}

TEST(Blit, BlendSkipsTheKeyAndIsClipped)
{
    Surface source = Row({0x001F, K, 0x001F});
    Surface target = Row({0, 0, 0, 0});
    // At -1 the first blue pixel is cut off, the key falls on column 0 and the second blue pixel
    // on column 1. The result is 2 although only one pixel changes: it counts the clipped area,
    // skipped key pixels included.
    EXPECT_EQ(BlitBlend(target, -1, 0, source, {0, 0, 3, 1}, 60, K), 2);
    EXPECT_EQ(target.pixels, (std::vector<uint16_t>{0, 18, 0, 0}));

    Surface target555 = Row({0x8000, 0x8000});
    Surface source555 = Row({0x7FFF, 0x7C1F});
    // The key is passed in the pixel format of the surfaces, so the 5-5-5 blend gets 0x7C1F and
    // not K.
    BlitBlend(target555, 0, 0, source555, {0, 0, 2, 1}, 60, 0x7C1F, true);
    EXPECT_EQ(target555.pixels[0], 0x8000 | (18 << 10) | (18 << 5) | 18);
    EXPECT_EQ(target555.pixels[1], 0x8000) << "the 5-5-5 key is skipped";
}

TEST(Blit, ConversionsTo555AndBack)
{
    struct {
        uint16_t p565, p555;
        const char* why;
    } cases[] = {
        {0xFFFF, 0x7FFF, "white"},
        {0xF81F, 0x7C1F, "the transparent colour"},
        {0x07E0, 0x03E0, "full green"},
        {0x0000, 0x0000, "black"},
        {0x0841, 0x0421, "the lowest red, green and blue step"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(Rgb565To555(c.p565), c.p555);
        EXPECT_EQ(Rgb555To565(c.p555), c.p565);
    }
    EXPECT_EQ(Rgb565To555(0x0020), 0) << "green's lowest bit is dropped";
    // 5-5-5 survives the round trip for all 32768 values. The opposite trip cannot, because it
    // loses green's lowest bit. ASSERT stops at the first mismatch instead of reporting thousands.
    for (uint32_t v = 0; v < 0x8000; ++v)
        ASSERT_EQ(Rgb565To555(Rgb555To565(uint16_t(v))), v);
}

TEST(Blit, ChannelsWidenToEightBits)
{
    // The top bits are repeated below the shifted value so that a full channel reaches 255: 31 <<
    // 3 = 248 plus 31 >> 2 = 7, and for green 63 << 2 = 252 plus 63 >> 4 = 3.
    EXPECT_EQ(Red565(0xF800), 255);
    EXPECT_EQ(Green565(0x07E0), 255);
    EXPECT_EQ(Blue565(0x001F), 255);
    EXPECT_EQ(Red565(0x07FF), 0);
    // Red 16 of 31: 16 << 3 = 128, with its top bits 16 >> 2 = 4 repeated below.
    EXPECT_EQ(Red565(0x8000), 132);
    EXPECT_EQ(Rgb565(255, 255, 255), 0xFFFF);
    EXPECT_EQ(Rgb565(255, 0, 255), 0xF81F);
}

} // namespace
