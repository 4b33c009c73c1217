// Covers Src/shell/Airsup.cpp.
// The air supremacy screen as a player uses it in the start-of-scenario review: opened
// from the roster, the knob dragged up buys supremacy for prestige in steps of 5 %, no
// further than the purse reaches; dragged back to the start it returns all that was
// paid; with an empty purse it rises no higher than it stands; the exit returns to the
// roster.
#include <gtest/gtest.h>

#include "data/Scenario.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "platform/Window.h"
#include "rules/Airpower.h"
#include "rules/GameState.h"
#include "shell/Airsup.h"
#include "shell/Forces.h"
#include "support/HeadlessPlayer.h"
#include "support/HotSeatStart.h"

namespace {

constexpr int KNOB_X = 503;
constexpr int STEP_COST = 10;
constexpr int START_PERCENT = 50;

int Side()
{
    return gPlayerTable[0].side;
}

// The y of the knob's centre for a percentage of the shown side: 100 % at 166, 12
// pixels a step.
int KnobCentre(int percent)
{
    return 153 + (20 - percent / 5) * 12 + 13;
}

// A press on the knob, moves to each y in turn (each served as a hover), and the release.
void Drag(HeadlessPlayer& player, int fromY, std::initializer_list<int> ys)
{
    player.Do([&player, fromY] {
        NullWindowSystem& w = player.platform().window;
        w.PushMouseMove(KNOB_X, fromY);
        WindowMessage m = w.queue.back();
        m.type = WM_LEFT_DOWN;
        w.queue.push_back(m);
    });
    player.Wait(8);
    for (int y : ys)
        player.Do([&player, y] { player.platform().window.PushMouseMove(KNOB_X, y); }).Wait(8);
    const int lastY = ys.size() ? *(ys.end() - 1) : fromY;
    player.Do([&player, lastY] {
        NullWindowSystem& w = player.platform().window;
        WindowMessage m;
        m.type = WM_LEFT_UP;
        m.x = int16_t(KNOB_X);
        m.y = int16_t(lastY);
        w.queue.push_back(m);
    });
    player.Wait(4);
}

struct Seen {
    int percent, prestige;
};

void Expect(HeadlessPlayer& player, Seen s, const char* why)
{
    player.Do([s, why] {
        SCOPED_TRACE(why);
        EXPECT_EQ(GetAirSupremacy(Side()), s.percent);
        EXPECT_EQ(int(gPrestige[0]), s.prestige);
        // The knob stands on the row of the supremacy it set.
        EXPECT_EQ(gAirSupremacyButtons[AS_KNOB].rect.top, KnobCentre(s.percent) - 13);
    });
}

void OpenFromRoster(HeadlessPlayer& player)
{
    player.ClickWhere([](int& x, int& y) {
        const HotspotRect& r = gForcesButtons[FE_AIR_SUPREMACY].rect;
        x = (r.left + r.right) / 2;
        y = (r.top + r.bottom) / 2;
        return true;
    });
    player.Wait(5);
}

} // namespace

TEST(AirSupremacy, BuyInStepsUpToThePurseSellBackForAllAndLeave)
{
    HeadlessPlayer player("AirSupremacy");
    player.OnPresent([&player] {
        NullWindowSystem& w = player.platform().window;
        if (gGameMode == MODE_PROMPT && w.queue.empty()) w.PushClick(400, 300);
    });
    player.Wait(10).Do([] { StartHotSeatScenario(); }).Wait(20);
    // Half the sky each at the start, 10 prestige a step, 45 in the purse: four steps
    // (40) are affordable, a fifth (50) is not.
    player.Do([] {
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
        const int side = Side();
        gScenarioHeader.startAirSupremacy = START_PERCENT;
        gAirSupremacy = START_PERCENT;
        gScenarioHeader.airCost[side] = STEP_COST;
        gPrestige[0] = 45;
        gScenarioStartReview = 1;
        SetGameMode(MODE_FORCES, 1);
    });
    player.Wait(5);
    OpenFromRoster(player);
    player.Capture("1-opened");
    player.Do([] {
        ASSERT_EQ(gGameMode, MODE_AIR_SUPREMACY);
        EXPECT_EQ(gSupremacyScreenSide, Side());
        EXPECT_EQ(gSupremacySliderBottom, KnobCentre(50));
        EXPECT_EQ(gSupremacySliderTop, KnobCentre(70));
    });
    Expect(player, {50, 45}, "on entry");

    Drag(player, KnobCentre(50), {KnobCentre(55), KnobCentre(60)});
    Expect(player, {60, 25}, "two steps up");
    player.Capture("2-bought-60");
    Drag(player, KnobCentre(60), {KnobCentre(70), KnobCentre(100)});
    Expect(player, {70, 5}, "held at what the purse pays for");
    player.Capture("3-bought-70");
    Drag(player, KnobCentre(70), {KnobCentre(40), KnobCentre(0)});
    Expect(player, {50, 45}, "sold back to the start: all paid comes back");
    player.Capture("4-sold-back");

    // A click on the track moves the knob there too.
    player.Click(KNOB_X, KnobCentre(55)).Wait(4);
    Expect(player, {55, 35}, "a click on the track");

    // The exit goes back to the roster, which still runs the review.
    player.Click(503, 503).Wait(5);
    player.Do([] {
        EXPECT_EQ(gGameMode, MODE_FORCES);
        EXPECT_EQ(gScenarioStartReview, 1);
    });

    // With nothing in the purse the knob rises no higher than it stands; it still goes
    // down to the start (and is paid for that) and back up.
    player.Do([] { gPrestige[0] = 0; });
    OpenFromRoster(player);
    player.Do([] {
        ASSERT_EQ(gGameMode, MODE_AIR_SUPREMACY);
        EXPECT_EQ(gSupremacySliderTop, KnobCentre(55));
    });
    Drag(player, KnobCentre(55), {KnobCentre(70), KnobCentre(90)});
    Expect(player, {55, 0}, "no prestige: no higher");
    Drag(player, KnobCentre(55), {KnobCentre(50), KnobCentre(20)});
    Expect(player, {50, 10}, "down to the start, the step paid back");
    Drag(player, KnobCentre(50), {KnobCentre(55), KnobCentre(80)});
    Expect(player, {55, 0}, "back up to where it stood");
    player.Capture("5-empty-purse");

    // A right click anywhere leaves as well.
    player.Do([&player] {
        NullWindowSystem& w = player.platform().window;
        w.PushMouseMove(700, 560);
        WindowMessage m = w.queue.back();
        m.type = WM_RIGHT_DOWN;
        w.queue.push_back(m);
        m.type = WM_RIGHT_UP;
        w.queue.push_back(m);
    });
    player.Wait(5).Do([] { EXPECT_EQ(gGameMode, MODE_FORCES); });
    EXPECT_EQ(player.Run(), 0);
}
