// Covers content/ (the detail panels' icons) through Src/engine/Shape.cpp.
// The detail panels' badges and rating icons of "infoicn2.s16" and their ability icons
// of "button2.s16", read back from the archive. A rating value is printed under its
// icon before the icon is drawn, so an icon that covers the place of a value hides it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "data/Files.h"
#include "data/LoadError.h"
#include "engine/DirectDraw.h"
#include "engine/Shape.h"
#include "platform/Blit.h"
#include "platform/Kernel.h"
#include "support/ScreenPng.h"
#include "support/TestSupport.h"

namespace {

constexpr uint16_t KEY = 0xF81F; // a colour no picture uses: what shows through

class DetailBadges : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        user = new TempDir;
        KernelSetFolders(DatasetDir(), user->path());
        opened =
            InitDataPaths() && InitFastFile(GamePath(DatasetDir() + "corvex.dat").c_str(), 10) == 1;
    }
    static void TearDownTestSuite()
    {
        CloseFastFile();
        KernelSetFolders("", "");
        delete user;
    }
    void SetUp() override
    {
        ASSERT_TRUE(opened) << gLastLoadError;
        ASSERT_EQ(LoadShapeFile("infoicn2.s16", &info), 1) << gLastLoadError;
        ASSERT_EQ(LoadShapeFile("button2.s16", &buttons), 1) << gLastLoadError;
    }
    void TearDown() override
    {
        FreeShapeSet(&info);
        FreeShapeSet(&buttons);
    }

    // Image n drawn alone on the key colour.
    static Surface Alone(const ShapeSet& set, int n)
    {
        int32_t w = 0, h = 0;
        GetShapeImageSize(&set, n, &w, &h);
        Surface s;
        s.Allocate(std::max(w, 1), std::max(h, 1));
        std::fill(s.pixels.begin(), s.pixels.end(), KEY);
        SurfaceView v{0, 0, s.width - 1, s.height - 1, &s};
        DrawShapeImage(&v, &set, n, 0, 0, BLT_WAIT | BLT_KEYSRC, nullptr);
        return s;
    }

    static inline TempDir* user = nullptr;
    static inline bool opened = false;
    ShapeSet info{}, buttons{};
};

// The grid's rows of 53 pixels hold the values at these heights of the cell: a row's
// own values, and those of the row above that reach into it.
struct ValueBand {
    int top, bottom;
};

TEST_F(DetailBadges, BadgesFillTheirCellAndLeaveTheValuesOfTheGridVisible)
{
    // Shape, grid row on the information screen, and the bands no pixel may cover.
    const struct {
        int shape, row;
    } badges[] = {{220, 0}, {221, 0}, {223, 0}, {224, 0}, {225, 0}, {226, 0}, {227, 1},
                  {228, 1}, {229, 1}, {230, 1}, {231, 1}, {232, 1}, {233, 1}, {234, 2},
                  {235, 2}, {236, 2}, {237, 2}, {238, 3}, {239, 3}, {240, 3}, {241, 3}};
    // Rows start at y 213, 266, 319 and 372; the values print at 251..263 (row 0),
    // 310..324 (row 1), 370..384 (row 2) and 425..437 (row 3).
    const ValueBand bands[4][2] = {
        {{38, 50}, {38, 50}}, {{44, 52}, {44, 52}}, {{0, 5}, {51, 52}}, {{0, 12}, {0, 12}}};
    for (const auto& b : badges)
        for (int pressed = 0; pressed < 2; ++pressed) {
            const int n = b.shape - 186 + (pressed ? 23 : 0);
            SCOPED_TRACE("shape " + std::to_string(b.shape) + " image " + std::to_string(n));
            int32_t w = 0, h = 0;
            ASSERT_EQ(GetShapeImageSize(&info, n, &w, &h), 1);
            EXPECT_EQ(w, 44);
            EXPECT_EQ(h, 53);
            const Surface s = Alone(info, n);
            int covered = 0, coveredInBand = 0;
            for (int y = 0; y < s.height; ++y)
                for (int x = 0; x < s.width; ++x) {
                    if (s.row(y)[x] == KEY) continue;
                    ++covered;
                    for (const ValueBand& band : bands[b.row])
                        if (y >= band.top && y <= band.bottom) ++coveredInBand;
                }
            EXPECT_GT(covered, 44 * 30) << "the badge is nearly empty";
            EXPECT_EQ(coveredInBand, 0) << "the badge covers a printed value";
        }
}

TEST_F(DetailBadges, EachBadgeAndAbilityIconShowsItsOwnPictureAndAPressedState)
{
    auto same = [](const Surface& a, const Surface& b) {
        return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
    };
    std::vector<Surface> seen;
    for (int shape : {220, 221, 223, 224, 225, 226, 227, 228, 229, 230, 231,
                      232, 233, 234, 235, 236, 237, 238, 239, 240, 241}) {
        SCOPED_TRACE("shape " + std::to_string(shape));
        const Surface normal = Alone(info, shape - 186), pressed = Alone(info, shape - 186 + 23);
        EXPECT_FALSE(same(normal, pressed));
        for (const Surface& other : seen)
            EXPECT_FALSE(same(normal, other)) << "two badges look alike";
        seen.push_back(normal);
    }
    seen.clear();
    // Ability icons 121..128 and the screen's buttons 72, 73, 74, 141, 140, 95.
    for (int shape : {121, 122, 123, 124, 125, 126, 127, 128, 72, 73, 74, 141, 140, 95}) {
        SCOPED_TRACE("shape " + std::to_string(shape));
        const int n = shape - 68;
        int32_t w = 0, h = 0;
        ASSERT_EQ(GetShapeImageSize(&buttons, n, &w, &h), 1);
        if (shape >= 121 && shape <= 128) {
            EXPECT_EQ(w, 20);
            EXPECT_EQ(h, 20);
        }
        const Surface normal = Alone(buttons, n), pressed = Alone(buttons, n + 74),
                      inactive = Alone(buttons, n + 148);
        EXPECT_FALSE(same(normal, pressed));
        EXPECT_FALSE(same(normal, inactive));
        for (const Surface& other : seen)
            EXPECT_FALSE(same(normal, other)) << "two faces look alike";
        seen.push_back(normal);
    }
}

// The highlight laid over a unit box frames it and leaves the box itself in view.
TEST_F(DetailBadges, TheBoxHighlightFramesTheUnitBoxAndLeavesItVisible)
{
    int32_t w = 0, h = 0;
    ASSERT_EQ(GetShapeImageSize(&info, 32, &w, &h), 1);
    ASSERT_EQ(w, 118);
    ASSERT_EQ(h, 56);
    const Surface s = Alone(info, 32);
    int clear = 0, inside = 0;
    for (int y = 6; y < h - 6; ++y)
        for (int x = 6; x < w - 6; ++x, ++inside)
            clear += s.row(y)[x] == KEY;
    EXPECT_EQ(clear, inside);
    for (int x = 0; x < w; ++x) {
        EXPECT_NE(s.row(1)[x], KEY);
        EXPECT_NE(s.row(h - 2)[x], KEY);
    }
}

// A sheet to look at: the grid as the information screen lays it out over a panel
// ground, then the same pressed; the other badges; the ability icons and
// the buttons in their three states. Three times the size.
TEST_F(DetailBadges, APreviewSheetIsWritten)
{
    Surface sheet;
    sheet.Allocate(580, 300);
    std::fill(sheet.pixels.begin(), sheet.pixels.end(), Rgb565(60, 68, 52));
    SurfaceView v{0, 0, sheet.width - 1, sheet.height - 1, &sheet};
    const int grid[16] = {220, 223, 225, 226, 227, 228, 232, 233,
                          234, 235, 236, 237, 238, 239, 240, 241};
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 16; ++i) {
            const int x = 4 + pass * 190 + 45 * (i % 4), y = 4 + 53 * (i / 4);
            DrawShapeImage(&v, &info, grid[i] - 186 + pass * 23, x, y, BLT_WAIT | BLT_KEYSRC,
                           nullptr);
        }
    int x = 4;
    for (int shape : {229, 230, 231, 221, 224})
        DrawShapeImage(&v, &info, shape - 186, x, 220, BLT_WAIT | BLT_KEYSRC, nullptr), x += 46;
    for (int s = 0; s < 3; ++s) {
        int bx = 240;
        for (int shape : {121, 122, 123, 124, 125, 126, 127, 128, 72, 73, 74, 141, 140, 95}) {
            DrawShapeImage(&v, &buttons, shape - 68 + 74 * s, bx, 220 + 27 * s,
                           BLT_WAIT | BLT_KEYSRC, nullptr);
            bx += shape >= 121 && shape <= 128 ? 22 : 27;
        }
    }
    Surface big;
    big.Allocate(sheet.width * 3, sheet.height * 3);
    for (int y = 0; y < big.height; ++y)
        for (int bx = 0; bx < big.width; ++bx)
            big.row(y)[bx] = sheet.row(y / 3)[bx / 3];
    const std::string folder = ArtefactFolder("DetailBadges");
    EXPECT_TRUE(WriteSurfacePng(&big, folder + "badges.png"));
}

} // namespace
