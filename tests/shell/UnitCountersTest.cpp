// Covers Src/shell/Mainscrn.cpp with Src/engine/Mapdraw.cpp (the unit counters).
// The unit counters on the main map by the keys: 8 takes the badges off and leaves none of
// them behind, 6 hides the counters and they stay hidden whatever redraws the map, and P
// hands over the previous unit with the main bar brought up to date.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Draw.h"
#include "engine/Hotspot.h"
#include "engine/Mapdraw.h"
#include "engine/Mapobj.h"
#include "rules/GameState.h"
#include "rules/Spotting.h"
#include "rules/Unit.h"
#include "shell/Mainscrn.h"
#include "support/HeadlessPlayer.h"
#include "support/HotSeatStart.h"
#include "support/Prompts.h"

namespace {

constexpr int UNDO_BUTTON = 2;

int CountersDrawn()
{
    int n = 0;
    for (const MapObject& o : gMapObjects)
        n += (o.flags & OBJECT_ALLOCATED) && o.kind == OBJECT_KIND_UNIT && (o.flags & OBJECT_DRAWN);
    return n;
}

} // namespace

TEST(UnitCounters, MarkersOffLeaveNoBadgeAndHiddenUnitsStayHidden)
{
    HeadlessPlayer player("UnitCounters");
    ClosePromptsWithAClick(player);
    std::vector<uint16_t> bare;
    player.Wait(10).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(20);
    player.Do([] {
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
        ASSERT_EQ(gShowUnitMarkers, 1);
        ASSERT_GT(CountersDrawn(), 0);
    });
    // The map with every counter taken off, as hiding them leaves it.
    player.Key('6').Wait(5).Do([&] {
        ASSERT_EQ(gHideUnits, 1);
        bare = gMapSurface->pixels;
    });
    player.Capture("1-hidden");
    player.Key('6').Wait(5).Do([] { ASSERT_EQ(gHideUnits, 0); });

    // Badges off, then the counters hidden: the map is as bare as before, with no badge
    // left where a counter stood.
    player.Key('8').Wait(5).Do([] { EXPECT_EQ(gShowUnitMarkers, 0); });
    player.Capture("2-markers-off");
    player.Key('6').Wait(5).Do([&] {
        ASSERT_EQ(gHideUnits, 1);
        EXPECT_EQ(gMapSurface->pixels, bare) << "old badges stayed on the map";
    });

    // Hidden, the counters stay off through what redraws the map objects: the next unit
    // taken in hand.
    player.Key('n').Wait(5).Do([] {
        EXPECT_GE(int(gActiveUnit), 0);
        DrawMapObjects(0, 1);
        EXPECT_EQ(CountersDrawn(), 0) << "a redraw brought the hidden counters back";
    });
    player.Capture("3-still-hidden");
    player.Key('6').Key('8').Wait(5).Do([] {
        EXPECT_EQ(gHideUnits, 0);
        EXPECT_EQ(gShowUnitMarkers, 1);
        EXPECT_GT(CountersDrawn(), 0);
    });
    bool finished = false;
    player.Do([&] { finished = true; });
    player.Run();
    EXPECT_TRUE(finished);
}

// P takes the previous unit in hand: the selection changes, and with it what the main
// bar offers (the move just made can no longer be taken back).
TEST(UnitCounters, KeyPUpdatesTheMainBar)
{
    HeadlessPlayer player("UnitCountersKeyP");
    ClosePromptsWithAClick(player);
    int16_t before = -1;
    player.Wait(10).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(20);
    player.Do([&] {
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
        ASSERT_GE(int(gActiveUnit), 0);
        before = gActiveUnit;
        // As after a move that may be taken back.
        gUndoAvailable = 1;
        UpdateMainBarButtons();
        ASSERT_TRUE(gMainBarButtons[UNDO_BUTTON].flags & HOTSPOT_ACTIVE);
    });
    player.Key('p').Wait(5).Do([&] {
        EXPECT_NE(gActiveUnit, before) << "P took no other unit in hand";
        EXPECT_EQ(gUndoAvailable, 0);
        EXPECT_FALSE(gMainBarButtons[UNDO_BUTTON].flags & HOTSPOT_ACTIVE)
            << "the main bar still offers to take back the other unit's move";
    });
    bool finished = false;
    player.Do([&] { finished = true; });
    player.Run();
    EXPECT_TRUE(finished);
}
