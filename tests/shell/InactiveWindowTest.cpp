// Covers Src/engine/Draw.cpp and Src/shell/Kolvar97.cpp (a window without the focus).
// The other side's air mission flies while this machine's window is without the focus
// and its pointer rests on the unit attacked: nothing of the flight reaches the screen
// then, and once the window has the focus again the screen is whole, the same as a full
// redraw makes it, with the pointer drawn where it rests. Walked on the real program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Cursor.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Mapobj.h"
#include "engine/Mapview.h"
#include "engine/ScreenState.h"
#include "platform/Window.h"
#include "rules/Airmission.h"
#include "rules/GameState.h"
#include "rules/Phase.h"
#include "rules/Place.h"
#include "rules/PurchaseRules.h"
#include "rules/Spotting.h"
#include "rules/Unitmove.h"
#include "support/HeadlessPlayer.h"
#include "support/HotSeatStart.h"
#include "support/MapPoint.h"
#include "support/ScreenPng.h"
#include "support/TestName.h"

namespace {

constexpr int WEST = 0, EAST = 1;
constexpr int EQ_T80U = 54;
constexpr int TARGET_X = 22, TARGET_Y = 4;

// The screen shown, pixel by pixel.
std::vector<uint16_t> Shown()
{
    std::vector<uint16_t> v;
    for (int y = 0; y < gPrimarySurface->height; ++y)
        v.insert(v.end(), gPrimarySurface->row(y),
                 gPrimarySurface->row(y) + gPrimarySurface->width);
    return v;
}

int Differing(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b)
{
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        n += a[i] != b[i];
    return n;
}

void Activate(HeadlessPlayer& player, bool active)
{
    WindowMessage m;
    m.type = WM_ACTIVATE;
    m.active = active ? 1 : 0;
    player.platform().window.queue.push_back(m);
}

} // namespace

TEST(InactiveWindow, AnAirMissionFlownWhileTheWindowIsWithoutTheFocusLeavesNoPictureOfIt)
{
    HeadlessPlayer player(TestName());
    player.OnPresent([&player] {
        NullWindowSystem& w = player.platform().window;
        if (gGameMode == MODE_PROMPT && w.queue.empty()) w.PushClick(400, 300);
    });
    player.Wait(10).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(20);
    // This machine plays the east in a network game; the west is on turn elsewhere.
    UnitRecord* target = nullptr;
    player.Do([&] {
        ASSERT_EQ(int(gCurrentPlayer), WEST);
        PurchaseRequest r = gDefaultPurchaseRequest;
        r.equipment = EQ_T80U;
        r.player = EAST;
        r.fromMessage = 1;
        gPrestige[EAST] = 30000;
        target = GetUnit(EAST, BuyUnit(r));
        ASSERT_TRUE(target);
        ASSERT_TRUE(PlaceUnit(TARGET_X, TARGET_Y, target, SKIP_TEST, NO_MESSAGE, NO_SPOTTING));
        gNetworkGame = 1;
        gMyPlayerSlot = EAST;
        SetViewerSide(EAST);
        RebuildUnitMap();
        UpdateEnemySpotted(0);
        UpdateEnemySpotted(1);
        DrawMapObjects(0, 1);
        int sx = 0, sy = 0;
        ASSERT_TRUE(HexScreenPoint(TARGET_X, TARGET_Y, sx, sy));
        InvalidateScreen(1);
        player.platform().window.PushMouseMove(sx, sy);
    });
    player.Wait(20).Do([&] { Activate(player, false); }).Wait(5);
    std::vector<uint16_t> before;
    player.Do([&] {
        ASSERT_EQ(gAppActive, 0);
        before = Shown();
        // The west's strike, played as its message plays it here.
        StartAirMission(WEST, AIR_MISSION_ATTACK, nullptr, FROM_MESSAGE);
        ASSERT_TRUE(gAirMissionUnit);
        ASSERT_TRUE(DoTheAirMission(TARGET_X, TARGET_Y, FROM_MESSAGE));
        RedrawMapObjectsNow();
        EXPECT_EQ(target->attacksReceived, 1);
    });
    player.Wait(20).Do([&] {
        EXPECT_EQ(Differing(before, Shown()), 0) << "the screen changed without the focus";
        WriteSurfacePng(gPrimarySurface, player.artefacts() + "1-without-focus.png");
        Activate(player, true);
    });
    player.Wait(20).Capture("2-focus-back").Do([&] {
        ASSERT_EQ(gAppActive, 1);
        EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
        EXPECT_EQ(gCursorShape.load(), CURSOR_ARROW) << "no unit is selected any more";
        const std::vector<uint16_t> shown = Shown();
        gRedrawAll = 1;
        InvalidateScreen(1);
        EXPECT_EQ(Differing(shown, Shown()), 0) << "the screen is not the one a redraw makes";
        gNetworkGame = 0;
        gMyPlayerSlot = 255;
    });
    player.Run();
}
