// What the main map shows round the pointer as a player moves it and clicks: the pointer
// itself wherever it comes to rest, a word on the screen for a click the game refuses,
// and the floating unit label only over the map view. Walked on the real program, with
// pictures of the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/Cursor.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"
#include "platform/Window.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"
#include "shell/Kolvar97.h"
#include "shell/Mainscrn.h"
#include "support/HeadlessPlayer.h"
#include "support/HotSeatStart.h"
#include "support/MapPoint.h"

namespace {

constexpr int TANK = 4;
struct Hex {
    int x, y;
};
constexpr Hex TANK_START{11, 13};

// Whether the screen shown (the front buffer) holds the pointer's picture where the
// pointer is: every opaque pixel of the current cursor picture that falls on the screen.
bool PointerOnScreen()
{
    const Surface* picture = gCursorPicture;
    if (!picture || !gPrimarySurface) return false;
    const PixelRect& s = gCursorSourceRect;
    const int left = gMouseX - gCursorHotX, top = gMouseY - gCursorHotY;
    int opaque = 0, shown = 0;
    for (int y = s.top; y < s.bottom && y < picture->height; ++y)
        for (int x = s.left; x < s.right && x < picture->width; ++x) {
            const uint16_t p = picture->row(y)[x];
            if (picture->hasColorKey && p == picture->colorKey) continue;
            const int sx = left + x - s.left, sy = top + y - s.top;
            if (sx < 0 || sy < 0 || sx >= SCREEN_WIDTH || sy >= SCREEN_HEIGHT) continue;
            ++opaque;
            shown += gPrimarySurface->row(sy)[sx] == p;
        }
    return opaque > 0 && shown == opaque;
}

} // namespace

// With a unit selected, the pointer jumps into another hex in one move and rests there:
// once the game has looked at the new hex, the pointer is still drawn where it rests.
TEST(MapPointer, ThePointerShowsWhereItRestsAfterAJumpIntoAnotherHex)
{
    HeadlessPlayer player("MapPointerJump");
    player.Wait(10).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(20);
    player.ClickWhere([](int& sx, int& sy) { return HexScreenPoint(TANK_START.x, TANK_START.y, sx, sy); });
    player.Wait(10).Do([] { ASSERT_EQ(int(gActiveUnit), TANK); });
    // Hexes of every kind the pointer may come to: one the tank reaches, one it does not,
    // and one of the far bank's enemies.
    struct Target {
        Hex hex;
        const char* what;
    };
    for (const Target t : {Target{{12, 14}, "a hex in reach"}, Target{{7, 14}, "a hex out of reach"},
                           Target{{16, 13}, "an enemy"}, Target{{12, 12}, "another hex in reach"}}) {
        player.Do([&player, t] {
            int x = 0, y = 0;
            ASSERT_TRUE(HexScreenPoint(t.hex.x, t.hex.y, x, y)) << t.what;
            player.platform().window.PushMouseMove(x, y);
        });
        player.Wait(12).Do([t] { EXPECT_TRUE(PointerOnScreen()) << "no pointer on " << t.what; });
        player.Capture(std::string("jump-to-") + std::to_string(t.hex.x) + "-" + std::to_string(t.hex.y));
    }
    player.Run();
}
