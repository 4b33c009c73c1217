// Covers Src/shell/Mainscrn.cpp (what shows round the pointer).
// What the main map shows round the pointer as a player moves it and clicks: the pointer
// itself wherever it comes to rest, a word on the screen for a click the game refuses,
// and the floating unit label only over the map view. Walked on the real program, with
// pictures of the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "data/Equip.h"
#include "engine/Cursor.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Mapobj.h"
#include "engine/Mapview.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"
#include "platform/Window.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Phase.h"
#include "rules/Spotting.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"
#include "shell/Kolvar97.h"
#include "shell/Mainscrn.h"
#include "support/HeadlessPlayer.h"
#include "support/HotSeatStart.h"
#include "support/MapPoint.h"

namespace {

constexpr int US = 0, THEM = 1;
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

bool Contains(const char* text, const char* part)
{
    return text && std::strstr(text, part) != nullptr;
}

// The text shown beside the pointer, "" none.
std::string ShownText()
{
    return gFloatingTexts[0].active ? gFloatingTexts[0].text : "";
}

// Moves a unit onto a hex, as its own move would have brought it there, and lets both
// sides see what they see from there.
void PutUnitOn(UnitRecord* u, int x, int y)
{
    u->x = int16_t(x);
    u->y = int16_t(y);
    int px = 0, py = 0;
    HexToPixel(x, y, px, py);
    gMapObjects[u->mapObject].x = int16_t(px);
    gMapObjects[u->mapObject].y = int16_t(py);
    RebuildUnitMap();
    UpdateEnemySpotted(0);
    UpdateEnemySpotted(1);
    DrawMapObjects(0, 1);
    InvalidateScreen(1);
}

} // namespace

// With a unit selected, the pointer jumps into another hex in one move and rests there:
// once the game has looked at the new hex, the pointer is still drawn where it rests.
TEST(MapPointer, ThePointerShowsWhereItRestsAfterAJumpIntoAnotherHex)
{
    HeadlessPlayer player("MapPointerJump");
    player.Wait(10).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(20);
    player.ClickWhere(
        [](int& sx, int& sy) { return HexScreenPoint(TANK_START.x, TANK_START.y, sx, sy); });
    player.Wait(10).Do([] { ASSERT_EQ(int(gActiveUnit), TANK); });
    // Hexes of every kind the pointer may come to: one the tank reaches, one it does not,
    // and one of the far bank's enemies.
    struct Target {
        Hex hex;
        const char* what;
    };
    for (const Target t :
         {Target{{12, 14}, "a hex in reach"}, Target{{7, 14}, "a hex out of reach"},
          Target{{16, 13}, "an enemy"}, Target{{12, 12}, "another hex in reach"}}) {
        player.Do([&player, t] {
            int x = 0, y = 0;
            ASSERT_TRUE(HexScreenPoint(t.hex.x, t.hex.y, x, y)) << t.what;
            player.platform().window.PushMouseMove(x, y);
        });
        player.Wait(12).Do([t] { EXPECT_TRUE(PointerOnScreen()) << "no pointer on " << t.what; });
        player.Capture(std::string("jump-to-") + std::to_string(t.hex.x) + "-" +
                       std::to_string(t.hex.y));
    }
    player.Run();
}

// A click the game refuses says why beside the pointer: an enemy out of range, an
// armoured enemy next to a unit that has no attack against armour, a hex out of reach.
// What the click would have done does not happen, and the next hex takes the word away.
TEST(MapPointer, ARefusedClickSaysWhy)
{
    HeadlessPlayer player("MapPointerRefusals");
    UnitRecord* soft = nullptr;   // ours, with no attack against armour
    UnitRecord* armour = nullptr; // theirs, an armoured target
    UnitRecord* far = nullptr;    // theirs, in sight but far out of the tank's range
    player.Wait(10).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(20);
    player.Do([&] {
        for (UnitRecord& u : gUnits[US]) {
            const EquipRecord* e = u.status == UNIT_STATUS_ON_MAP ? UnitEquip(&u) : nullptr;
            if (!soft && e && e->hardAttack == 0 && e->softAttack > 0 && u.unitIx != TANK &&
                e->medium != MEDIUM_AIR)
                soft = &u;
        }
        for (UnitRecord& u : gUnits[THEM]) {
            const EquipRecord* e = u.status == UNIT_STATUS_ON_MAP ? UnitEquip(&u) : nullptr;
            if (!armour && e && e->targetType == TARGET_HARD && e->medium != MEDIUM_AIR)
                armour = &u;
        }
        ASSERT_TRUE(soft && armour) << "the scenario has no such pair";
        // The enemy comes up beside our unit, on a free hex of its bank.
        for (uint8_t d : kHexNeighbourDirections) {
            int x = soft->x, y = soft->y;
            if (!StepHex(d, x, y) || !IsHexOnMap(x, y)) continue;
            if (gUnitMap[y][x].groundPlayer != 255 || gUnitMap[y][x].airPlayer != 255) continue;
            if (GetHexTerrain(x, y) == TERRAIN_RIVER || GetHexTerrain(x, y) == TERRAIN_OCEAN)
                continue;
            PutUnitOn(armour, x, y);
            break;
        }
        ASSERT_EQ(HexDistance(soft->x, soft->y, armour->x, armour->y), 1);
        const UnitRecord* tank = GetUnit(US, TANK);
        for (UnitRecord& u : gUnits[THEM])
            if (!far && &u != armour && u.status == UNIT_STATUS_ON_MAP && UnitSightLevel(u) >= 2 &&
                HexDistance(tank->x, tank->y, u.x, u.y) > 3)
                far = &u;
        ASSERT_NE(far, nullptr) << "no enemy in sight";
    });
    struct Case {
        const char* why;
        std::function<UnitRecord*()> selected;
        std::function<Hex()> clicked;
        const char* told;
    };
    const Case cases[] = {
        {"an enemy far out of the tank's range", [] { return GetUnit(US, TANK); },
         [&] {
             return Hex{far->x, far->y};
         },
         "Out of its range"},
        {"armour next to a unit with no attack against it", [&] { return soft; },
         [&] {
             return Hex{armour->x, armour->y};
         },
         "no attack against armoured targets"},
        {"a hex the tank does not reach", [] { return GetUnit(US, TANK); },
         [] {
             return Hex{7, 14};
         },
         "Out of its reach this turn"},
    };
    int n = 0;
    for (const Case& c : cases) {
        ++n;
        // The unit selected, the pointer off to the side.
        player.Move(5, 300).Wait(2).ClickWhere([&c](int& x, int& y) {
            const UnitRecord* u = c.selected();
            return HexScreenPoint(u->x, u->y, x, y);
        });
        player.Wait(8).Do([&c] { ASSERT_TRUE(SameUnit(SelectedUnit(), c.selected())) << c.why; });
        player.ClickWhere([&c](int& x, int& y) {
            const Hex h = c.clicked();
            return HexScreenPoint(h.x, h.y, x, y);
        });
        player.Wait(8).Capture(std::to_string(n) + "-refused").Do([&c, &player] {
            SCOPED_TRACE(c.why);
            EXPECT_TRUE(SameUnit(SelectedUnit(), c.selected())) << "the selection is kept";
            EXPECT_TRUE(Contains(ShownText().c_str(), c.told)) << "shown: " << ShownText();
            EXPECT_TRUE(PointerOnScreen());
            (void)player;
        });
    }
    // Another hex: the word goes with the pointer.
    player.Move(400, 450).Wait(10).Do(
        [] { EXPECT_FALSE(Contains(ShownText().c_str(), "reach")) << "shown: " << ShownText(); });
    player.Run();
}
