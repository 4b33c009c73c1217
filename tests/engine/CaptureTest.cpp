// Screen capture: the bitmap's bytes and the pixel conversion, and the PNG pictures the
// tests keep, which go through the same conversion.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <vector>

#include "data/Files.h"
#include "engine/Capture.h"
#include "engine/Draw.h"
#include "platform/null/NullPlatform.h"
#include "support/ScreenPng.h"
#include "support/TestSupport.h"

extern uint8_t gAppActive;

namespace {

// Puts the number together byte by byte, lowest first, so the result does not depend on the
// machine's byte order or on alignment. The caller must make sure that at + 3 lies inside the
// vector.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at)
{
    return uint16_t(b[at] | b[at + 1] << 8);
}

// The surfaces are created after the platform services are set and released before they are
// cleared. The platform and the folders are members, so they exist before SetUp and outlive
// TearDown.
class Capture : public ::testing::Test {
  protected:
    void SetUp() override
    {
        SetPlatformServices(platform.Services());
        ASSERT_EQ(CreateFrameSurfaces(), DD_OK);
        ASSERT_TRUE(InitDataPaths());
        // The number is global and goes into the file name; without the reset, an earlier capture
        // would shift the names the tests expect.
        gScreenshotNumber = 0;
    }
    void TearDown() override
    {
        ReleaseFrameSurfaces();
        DDReleaseAll();
        SetPlatformServices({});
    }
    NullPlatform platform;
    TestFolders folders;
};

// Five-bit channels are shifted by 3 and six-bit green by 2, with zeros below, so white gives 31
// << 3 = 248 and 63 << 2 = 252 and never reaches 255. A nonzero rgb555 selects the 5-5-5 layout.
TEST(CapturePixel, ChannelsShiftUpWithoutBitReplication)
{
    struct Case {
        uint16_t pixel;
        int32_t rgb555;
        uint8_t b, g, r;
    } const cases[] = {
        {0xFFFF, 0, 248, 252, 248}, // white 5-6-5
        {0x7FFF, 1, 248, 248, 248}, // white 5-5-5
        {0xF81F, 0, 248, 0, 248},   // the colour key
        {0x07E0, 0, 0, 252, 0},     // full green 5-6-5
        {0x0821, 0, 8, 4, 8},       // lowest bit of each 5-6-5 channel
        {0x0421, 1, 8, 8, 8},       // lowest bit of each 5-5-5 channel
        {0x8000, 1, 0, 0, 0},       // the unused top bit of 5-5-5
    };
    for (const Case& c : cases) {
        uint8_t bgr[3];
        CapturePixelToBgr(c.pixel, c.rgb555, bgr);
        EXPECT_EQ(bgr[0], c.b) << std::hex << c.pixel;
        EXPECT_EQ(bgr[1], c.g) << std::hex << c.pixel;
        EXPECT_EQ(bgr[2], c.r) << std::hex << c.pixel;
    }
}

TEST_F(Capture, WritesHeadersAndRowsBottomUp)
{
    gBackSurface->row(0)[0] = 0xFFFF;   // top-left white
    gBackSurface->row(599)[0] = 0x07E0; // bottom-left green
    gBackSurface->row(599)[799] = 0xF81F;
    gBackSurface->row(300)[1] = 0x001F; // pure blue

    CaptureScreenToBmp();
    const std::vector<uint8_t> b = folders.user.read("screen0.bmp");
    // 54 header bytes plus 800 * 600 * 3 = 1440000 bytes of pixels. A row is 2400 bytes, already a
    // multiple of 4, so the format needs no padding.
    ASSERT_EQ(b.size(), 1440054u);
    // The letters BM, read as a little-endian number.
    EXPECT_EQ(Le16(b, 0), 0x4D42);
    EXPECT_EQ(Le32(b, 2), 1440054u);
    EXPECT_EQ(Le32(b, 6), 0u);
    // The pixels start after the 14-byte file header and the 40-byte info header.
    EXPECT_EQ(Le32(b, 10), 54u);
    EXPECT_EQ(Le32(b, 14), 40u);
    EXPECT_EQ(Le32(b, 18), 800u);
    EXPECT_EQ(Le32(b, 22), 600u);
    EXPECT_EQ(Le16(b, 26), 1);
    EXPECT_EQ(Le16(b, 28), 24);
    // The last six fields of the info header, from the compression onwards, are left at zero.
    for (size_t at = 30; at < 54; at += 4)
        EXPECT_EQ(Le32(b, at), 0u) << at;

    // The file stores the bottom row first: screen row 599 starts at byte 54 and row 0 at 54 + 599
    // * 2400 = 1437654.
    auto pixel = [&](int screenRow, int column) {
        const size_t at = 54 + size_t(599 - screenRow) * 2400 + size_t(column) * 3;
        return std::vector<uint8_t>{b[at], b[at + 1], b[at + 2]};
    };
    EXPECT_EQ(pixel(599, 0), (std::vector<uint8_t>{0, 252, 0}));
    EXPECT_EQ(pixel(599, 799), (std::vector<uint8_t>{248, 0, 248}));
    EXPECT_EQ(pixel(300, 1), (std::vector<uint8_t>{248, 0, 0}));
    EXPECT_EQ(pixel(0, 0), (std::vector<uint8_t>{248, 252, 248}));
}

TEST_F(Capture, NumbersGrowPerCaptureAndFailedLockWritesNothing)
{
    CaptureScreenToBmp();
    CaptureScreenToBmp();
    CaptureScreenToBmp();
    for (const char* name : {"screen0.bmp", "screen1.bmp", "screen2.bmp"})
        EXPECT_EQ(folders.user.read(name).size(), 1440054u) << name;
    EXPECT_EQ(gScreenshotNumber, 3);

    // A back buffer that cannot be locked: no file, and the number stays.
    SurfaceLock held{};
    // A surface can be locked only once at a time, so holding this lock makes the one inside the
    // capture fail.
    ASSERT_EQ(DDLock(gBackSurface, nullptr, &held), DD_OK);
    CaptureScreenToBmp();
    DDUnlock(gBackSurface);
    EXPECT_EQ(gScreenshotNumber, 3);
    EXPECT_TRUE(folders.user.read("screen3.bmp").empty());
}

TEST_F(Capture, PngHoldsTheConvertedScreen)
{
    for (int x = 0; x < 800; ++x)
        gBackSurface->row(10)[x] = 0xF800; // red line
    const std::string path = ArtefactFolder("CaptureTest") + "redline.png";
    ASSERT_TRUE(WriteScreenPng(path));

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    // The format is set between the two read calls: the first fills in the size, the second
    // converts to what is asked for here.
    image.format = PNG_FORMAT_RGB;
    ASSERT_EQ(image.width, 800u);
    ASSERT_EQ(image.height, 600u);
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    // Column 5 of row 10. A picture written upside down would have black here.
    const size_t red = (10 * 800 + 5) * 3;
    EXPECT_EQ(rgb[red], 248);
    EXPECT_EQ(rgb[red + 1], 0);
    EXPECT_EQ(rgb[red + 2], 0);
    // The row below stays black, so the line is one pixel high.
    EXPECT_EQ(rgb[(11 * 800 + 5) * 3], 0);

    // Folders that do not exist are reported as a failure and not created.
    EXPECT_FALSE(WriteScreenPng(folders.user.path() + "no/such/folder/x.png"));
}

} // namespace
