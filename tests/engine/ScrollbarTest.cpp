// Scroll-bar arithmetic: positions and step, the thumb's bands, placing and dragging it.
#include <gtest/gtest.h>

#include "engine/Hotspot.h"
#include "engine/ScreenState.h"
#include "engine/Scrollbar.h"

namespace {

int gRepaints = 0;
void CountRepaint(int16_t)
{
    ++gRepaints;
}

class ScrollBar : public ::testing::Test {
  protected:
    void SetUp() override
    {
        SetHotspotList(table);
        gRepaints = 0;
    }
    void TearDown() override
    {
        SetHotspotList(nullptr);
        gMouseButtonDown = 0;
        gActiveButton = -1;
    }
    HotspotRecord table[2] = {
        {HOTSPOT_ACTIVE,
         {700, 105, 720, 129},
         -1,
         -1,
         CountRepaint,
         nullptr,
         nullptr,
         nullptr,
         nullptr},
        HOTSPOT_TABLE_END,
    };
    int16_t step = 0, positions = 0;
};

TEST_F(ScrollBar, StepAndPositions)
{
    struct Case {
        int items, visible, top, bottom, perStep;
        int16_t positions, step;
    } const cases[] = {
        {30, 12, 105, 356, 1, 18, 1261}, // (356 - 105 - 24) * 100 / 18
        {30, 12, 105, 356, 4, 4, 5675},  // 18 / 4 = 4 positions
        {12, 12, 105, 356, 1, 0, 0},     // the list fits
        {5, 12, 105, 356, 1, 0, 0},      // fewer items than rows
        {30, 12, 105, 356, 0, 0, 0},     // no rows per step: no positions, no division
        {13, 12, 0, 599, 1, 1, 32767},   // 57500 does not fit the field: kept at its top
    };
    for (const Case& c : cases) {
        ComputeScrollStep(&step, &positions, c.items, c.visible, c.top, c.bottom, c.perStep);
        EXPECT_EQ(positions, c.positions) << c.items << " " << c.perStep;
        EXPECT_EQ(step, c.step) << c.items << " " << c.perStep;
    }
}

TEST_F(ScrollBar, ThumbTopGivesTheIndexOfItsBand)
{
    // 18 positions of 12.61 pixels from 105: band i runs 105 + (1261 i - 630) / 100 ..
    // 105 + (630 + 1261 i) / 100.
    struct Case {
        int16_t top;
        int index;
    } const cases[] = {
        {105, 0}, {111, 0}, {112, 1}, {117, 1}, {123, 1}, {124, 2}, {332, 18}, {340, 0},
    };
    for (const Case& c : cases) {
        table[0].rect.top = c.top;
        EXPECT_EQ(ScrollThumbToIndex(&step, &positions, 0, 30, 12, 105, 356, 1), c.index) << c.top;
    }
    EXPECT_EQ(ScrollThumbToIndex(&step, &positions, 1, 30, 12, 105, 356, 1), 0); // the end mark
    EXPECT_EQ(ScrollThumbToIndex(&step, &positions, -1, 30, 12, 105, 356, 1), 0);
    table[0].rect.top = 200;
    EXPECT_EQ(ScrollThumbToIndex(&step, &positions, 0, 10, 12, 105, 356, 1), 0); // fits
    // Two rows per step: 9 positions of 25.22 pixels; 200 lies in band 4 (193 .. 218).
    EXPECT_EQ(ScrollThumbToIndex(&step, &positions, 0, 30, 12, 105, 356, 2), 8);
}

TEST_F(ScrollBar, SetThumbForAListPosition)
{
    struct Case {
        int index;
        int16_t top, bottom;
    } const cases[] = {
        {-3, 105, 129}, {0, 105, 129},  {1, 117, 141},
        {17, 319, 343}, {18, 332, 356}, {40, 332, 356},
    };
    for (const Case& c : cases) {
        SetScrollThumb(&step, &positions, 30, 12, 105, 356, 0, c.index);
        EXPECT_EQ(table[0].rect.top, c.top) << c.index;
        EXPECT_EQ(table[0].rect.bottom, c.bottom) << c.index;
    }
    EXPECT_EQ(gRepaints, 6);
}

TEST_F(ScrollBar, ClickAndDragKeepTheThumbOnTheTrack)
{
    gMouseY = 500; // below the track: the thumb sits at its bottom
    EXPECT_EQ(ScrollClick(&step, &positions, 30, 12, 105, 356, 0, 1), 18);
    EXPECT_EQ(table[0].rect.top, 332);

    int index = 7;
    gMouseY = 20;
    DragScrollThumb(&index, &step, &positions, 30, 12, 105, 356, 0, 1);
    EXPECT_EQ(index, 7); // not held: nothing
    gMouseButtonDown = 1;
    gActiveButton = 0;
    DragScrollThumb(&index, &step, &positions, 30, 12, 105, 356, 0, 1);
    EXPECT_EQ(table[0].rect.top, 105); // above the track: kept at its top
    EXPECT_EQ(index, 0);
    gMouseY = 230;
    DragScrollThumb(&index, &step, &positions, 30, 12, 105, 356, 0, 1);
    EXPECT_EQ(table[0].rect.top, 230);
    EXPECT_EQ(index, 10); // band 10: 105 + 11980 / 100 = 224 .. 105 + 13240 / 100 = 237
}

TEST(Palette, FadesDoNothingWithoutAPalette)
{
    gPaletteExists = 0;
    NormalPalette();
    FadeInPalette();
    EXPECT_EQ(gPaletteExists, 0);
}

} // namespace
