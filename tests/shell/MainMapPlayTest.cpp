// Covers Src/shell/Mainscrn.cpp (a walk over the main map).
// A player's walk over the main map of the default scenario: the real program, started
// with both sides at this machine, played by clicks, pointer rests and keys. At each step the
// game's state is checked and a picture kept: the selection's move shading, an animated move, the
// attack cursor's prediction, two attacks (a retreat that takes a hex, then a kill), edge
// and key scrolling, the jump from the strategic view and the end of the turn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "data/Scenario.h"
#include "engine/Accel.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/HexDraw.h"
#include "engine/Mapobj.h"
#include "engine/Mapview.h"
#include "engine/Shape.h"
#include "platform/Window.h"
#include "rules/Firepass.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Phase.h"
#include "rules/Random.h"
#include "rules/Spotting.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"
#include "shell/Init.h"
#include "shell/Mainscrn.h"
#include "support/HeadlessPlayer.h"
#include "support/HotSeatStart.h"
#include "support/LabelChecks.h"
#include "support/MachineState.h"
#include "support/MapPoint.h"
#include "support/RulesActions.h"
#include "support/ScreenPng.h"

namespace {

// The main bar's column, its strategic view and end-of-turn buttons.
constexpr int BAR_X = 774, STRATEGIC_Y = 305, END_TURN_Y = 449;

struct Hex {
    int x, y;
};

// The first side (player 0) on turn; the scout of the other side (player 1) has crossed
// the river and stands worn down on our bank, next to where our tank drives.
constexpr int US = 0, THEM = 1;
constexpr int TANK = 4, SECOND_TANK = 13, SCOUT = 7;
constexpr Hex TANK_START{11, 13}, TANK_END{14, 15};
constexpr Hex SCOUT_HEX{13, 15};
// Straight on from the tank through the scout: the hex a beaten scout gives way to.
constexpr Hex RETREAT_HEX{12, 16};
constexpr Hex SECOND_TANK_START{10, 15}, SECOND_TANK_END{11, 16};
// Hexes in view at the start: one the tank reaches, one it does not; neither holds a unit.
constexpr Hex REACHED_HEX{12, 14}, UNREACHED_HEX{7, 14};
// The hex the strategic view's click centres the view on.
constexpr Hex JUMP_HEX{20, 12};

UnitRecord* Unit(int player, int ix)
{
    return GetUnit(player, ix);
}

bool At(const UnitRecord* u, Hex h)
{
    return u && u->status == UNIT_STATUS_ON_MAP && u->x == h.x && u->y == h.y;
}

int SideOfHex(Hex h)
{
    const uint32_t flags = gHexMap[h.y][h.x].hexFlags;
    return HexOwner(flags) < 0 ? -1 : HexSide(flags);
}

// A shaded pixel has each channel one step darker (6 of 31, green 12 of 63 in 565),
// except a channel already at or below the step, which stays.
uint16_t Darkened(uint16_t pixel)
{
    struct Channel {
        int shift, max, step;
    };
    const Channel c555[3] = {{0, 31, 6}, {5, 31, 6}, {10, 31, 6}};
    const Channel c565[3] = {{0, 31, 6}, {5, 63, 12}, {11, 31, 6}};
    const Channel* c = gRgb555 ? c555 : c565;
    uint32_t out = pixel;
    for (int i = 0; i < 3; ++i) {
        int v = int(pixel >> c[i].shift) & c[i].max;
        if (v > c[i].step) v -= c[i].step;
        out = (out & ~(uint32_t(c[i].max) << c[i].shift)) | (uint32_t(v) << c[i].shift);
    }
    return uint16_t(out);
}

enum Shading { BARE, SHADED, MIXED };

// How a hex shows on the screen against the bare map picture, at points of the hex clear
// of its flag and of counters. The hex must be in view.
Shading HexShadingOnScreen(Hex h)
{
    int cx = 0, cy = 0;
    HexToPixel(h.x, h.y, cx, cy);
    static constexpr int kPoints[][2] = {{-16, 14}, {16, 14}, {-20, -6}, {20, -6}};
    int bare = 0, shaded = 0;
    for (const auto& p : kPoints) {
        const int px = cx + p[0], py = cy + p[1];
        const int sx = px - gScrollX + gViewLeft, sy = py - gScrollY + gViewTop;
        if (sx < gViewLeft || sx > gViewRight || sy < gViewTop || sy > gViewBottom) return MIXED;
        const uint16_t clean = gMapBackupSurface->row(py)[px];
        const uint16_t shown = gPrimarySurface->row(sy)[sx];
        bare += shown == clean;
        shaded += shown == Darkened(clean) && shown != clean;
    }
    return bare == 4 ? BARE : shaded == 4 ? SHADED : MIXED;
}

// Whether the hex's marker on the screen is the flag of the nation that holds the hex:
// every opaque pixel of that flag's image shows where markers are drawn (the flag's foot
// on the hex's lower edge), darkened throughout when the hex is shaded. The hex must be in
// view and clear of counters.
bool ScreenShowsHoldersFlag(Hex h)
{
    const int nation = HexNation(gHexMap[h.y][h.x].hexFlags);
    if (nation <= 0 || uint32_t(nation) > gShapesFlags1.count) return false;
    const ShapeImage& flag = gShapesFlags1.images[nation - 1];
    if (!flag.surface) return false;
    int cx = 0, cy = 0;
    HexToPixel(h.x, h.y, cx, cy);
    const int left = cx - flag.width / 2 - gScrollX + gViewLeft;
    const int top = cy - flag.height + 25 - gScrollY + gViewTop;
    if (left < gViewLeft || top < gViewTop || left + flag.width > gViewRight ||
        top + flag.height > gViewBottom)
        return false;
    int opaque = 0, plain = 0, shaded = 0;
    for (int y = 0; y < flag.height; ++y)
        for (int x = 0; x < flag.width; ++x) {
            const uint16_t p = flag.surface->row(y)[x];
            if (flag.surface->hasColorKey && p == flag.surface->colorKey) continue;
            const uint16_t shown = gPrimarySurface->row(top + y)[left + x];
            ++opaque;
            plain += shown == p;
            shaded += shown == Darkened(p);
        }
    return opaque > 0 && (plain == opaque || shaded == opaque);
}

// How many pixels of the square of 25 around a map pixel in view show on the screen other
// than the map surface holds them: what is drawn over the map only while it moves.
int PixelsOffTheMap(int px, int py)
{
    int n = 0;
    for (int y = py - 12; y <= py + 12; ++y)
        for (int x = px - 12; x <= px + 12; ++x) {
            const int sx = x - gScrollX + gViewLeft, sy = y - gScrollY + gViewTop;
            if (sx < gViewLeft || sx > gViewRight || sy < gViewTop || sy > gViewBottom) continue;
            n += gPrimarySurface->row(sy)[sx] != gMapSurface->row(y)[x];
        }
    return n;
}

// The first effect sprite (a firing or an explosion) in the animation list, or null.
const MapObject* RunningEffect()
{
    for (int16_t a : gAnimObjects)
        if (a >= 0 && a < MAX_MAP_OBJECTS && gMapObjects[a].kind == OBJECT_KIND_EFFECT &&
            (gMapObjects[a].flags & OBJECT_ALLOCATED))
            return &gMapObjects[a];
    return nullptr;
}

// The first generator state from 1 whose attack, done by calls from the game as it is
// now, ends as `wanted` says; the game is left as it was. 0 when none of the first 200
// does. The sprites stay out of the trials (no object), so the map keeps its picture; the
// hex the trials' retreats took has its marker drawn again from the restored state.
template <class Wanted>
uint32_t FindAttackSeed(int attacker, int defenderPlayer, int defender, Hex markerHex,
                        Wanted wanted)
{
    const MachineState before = CaptureMachine();
    const uint32_t keepRandom = gRandomState;
    uint32_t found = 0;
    for (uint32_t seed = 1; seed <= 200 && !found; ++seed) {
        RestoreMachine(before);
        UnitRecord* a = Unit(gCurrentPlayer, attacker);
        UnitRecord* d = Unit(defenderPlayer, defender);
        a->mapObject = d->mapObject = -1;
        gRandomState = seed;
        if (AttackByCalls(a, d) && wanted(*a, *d)) found = seed;
    }
    RestoreMachine(before);
    gRandomState = keepRandom;
    RestoreObjectBackBuffers();
    ShadeHex(markerHex.x, markerHex.y, 1);
    EraseHexMarker(markerHex.x, markerHex.y);
    DrawHexMarker(markerHex.x, markerHex.y);
    DrawMapObjects(1, 1);
    RequestScreenUpdate();
    return found;
}

enum Phase { PHASE_NONE, PHASE_MOVE, PHASE_FIRST_ATTACK, PHASE_SECOND_ATTACK };

} // namespace

// The walk's player, started on a hot-seat scenario, and what its present hook sees of
// the moves and attacks under way. The steps only queue the script: it is played, and
// its checks run, when the test runs the player at the end.
class MainMapPlay : public ::testing::Test {
  protected:
    void SetUp() override
    {
        HexToPixel(TANK_START.x, TANK_START.y, startPixelX, startPixelY);
        HexToPixel(TANK_END.x, TANK_END.y, endPixelX, endPixelY);
        player.OnPresent([this] { WatchTheFrame(); });
        player.Wait(10).Do([] { StartHotSeatScenario(); }).Wait(20);
    }

    void WatchTheFrame()
    {
        // The turn's prompts have one button: the player reads them and goes on.
        // A one-button prompt ends with a click anywhere on it.
        if (gGameMode == MODE_PROMPT && player.platform().window.queue.empty())
            player.platform().window.PushClick(400, 300);
        if (phase == PHASE_MOVE && gAnimationBusy) {
            ++busyFrames;
            const UnitRecord* tank = Unit(US, TANK);
            const MapObject& o = gMapObjects[tank->mapObject];
            // Well off its first hex and not yet on its last.
            const bool between = std::abs(o.x - startPixelX) + std::abs(o.y - startPixelY) > 40 &&
                                 std::abs(o.x - endPixelX) + std::abs(o.y - endPixelY) > 40;
            if (!midMoveShot && between) {
                midMoveShot =
                    WriteSurfacePng(gPrimarySurface, player.artefacts() + "2-move-under-way.png");
                // The screen shows the sprite where it is now, and nothing of it is left
                // on its first hex.
                spriteShown = PixelsOffTheMap(o.x, o.y);
                startLeftBare = PixelsOffTheMap(startPixelX, startPixelY) == 0;
            }
        }
        // An effect is kept a few frames into its run, when it is well under way.
        const MapObject* effect = RunningEffect();
        if (!effect) {
            effectFirstFrame = -1;
        } else if (effectFirstFrame < 0) {
            effectFirstFrame = effect->shape;
        } else if (effect->shape >= effectFirstFrame + 4) {
            if (phase == PHASE_FIRST_ATTACK && effect->shapeSet == &gShapesFire && !firingShot)
                firingShot = WriteSurfacePng(gPrimarySurface, player.artefacts() + "4-firing.png");
            if (phase == PHASE_SECOND_ATTACK && effect->shapeSet == &gShapesExplode &&
                !explosionShot)
                explosionShot =
                    WriteSurfacePng(gPrimarySurface, player.artefacts() + "4-explosion.png");
        }
    }

    // The scenario has started with both sides at this machine; three of our hexes are
    // marked ours and the enemy scout is put on one of them.
    void BringTheScoutOverTheRiver()
    {
        player.Do([] {
            ASSERT_EQ(gGameMode, MODE_MAIN_MAP) << "the scenario does not start";
            ASSERT_EQ(int(gCurrentPlayer), US);
            ASSERT_TRUE(At(Unit(US, TANK), TANK_START));
            ASSERT_TRUE(At(Unit(US, SECOND_TANK), SECOND_TANK_START));
            // The turn starts with its first unit in hand, not the tank.
            EXPECT_NE(int(gActiveUnit), TANK);
            // Three farmsteads of the west bank are ours to hold, as a scenario's holdings
            // would be: the one the scout takes, the one it falls back to, and one far away.
            RestoreObjectBackBuffers();
            for (Hex h : {SCOUT_HEX, RETREAT_HEX, UNREACHED_HEX}) {
                uint32_t f = SetHexOwner(gHexMap[h.y][h.x].hexFlags, US);
                f = SetHexNation(f, gScenarioPlayers[US].nations[0]);
                if (gScenarioPlayers[US].side) f |= HEX_SIDE | HEX_START_SIDE;
                gHexMap[h.y][h.x].hexFlags = f;
                DrawHexMarker(h.x, h.y);
            }
            // The scout comes over the river, as its own move would have brought it: it
            // takes the hex, and our units beside it see it.
            UnitRecord* scout = Unit(THEM, SCOUT);
            ASSERT_NE(scout, nullptr);
            ASSERT_EQ(gUnitMap[SCOUT_HEX.y][SCOUT_HEX.x].groundPlayer, 255);
            scout->x = SCOUT_HEX.x;
            scout->y = SCOUT_HEX.y;
            scout->strength = 4;
            int px = 0, py = 0;
            HexToPixel(SCOUT_HEX.x, SCOUT_HEX.y, px, py);
            gMapObjects[scout->mapObject].x = int16_t(px);
            gMapObjects[scout->mapObject].y = int16_t(py);
            RebuildUnitMap();
            CaptureHex(scout, FROM_MESSAGE);
            UpdateEnemySpotted(0);
            UpdateEnemySpotted(1);
            DrawMapObjects(0, 1);
            EXPECT_EQ(SideOfHex(RETREAT_HEX), 1);
        });
    }

    // A click selects our tank: the hexes it reaches are shaded.
    void SelectTheTank()
    {
        player.ClickWhere([](int& sx, int& sy) {
            EXPECT_TRUE(HexScreenPoint(TANK_START.x, TANK_START.y, sx, sy));
            return true;
        });
        player.Wait(10);
        player.Do([] {
            EXPECT_EQ(int(gActiveUnit), TANK);
            EXPECT_EQ(int(gCurrentPlayer), US);
            EXPECT_NE(GetHexMoveValue(REACHED_HEX.x, REACHED_HEX.y), 255);
            EXPECT_EQ(GetHexMoveValue(UNREACHED_HEX.x, UNREACHED_HEX.y), 255);
            // The hexes the tank reaches are darkened on the screen, the others not.
            EXPECT_EQ(HexShadingOnScreen(REACHED_HEX), SHADED);
            EXPECT_EQ(HexShadingOnScreen(UNREACHED_HEX), BARE);
        });
        player.Capture("1-selected");
    }

    // A click on a hex the tank reaches: it drives there along its path, shown.
    void DriveTheTank()
    {
        player.Do([this] { phase = PHASE_MOVE; });
        player.ClickWhere([](int& sx, int& sy) {
            EXPECT_TRUE(HexScreenPoint(TANK_END.x, TANK_END.y, sx, sy));
            return true;
        });
        player.Wait(60);
        player.Do([this] {
            phase = PHASE_NONE;
            EXPECT_GT(busyFrames, 8) << "the move was not animated";
            EXPECT_TRUE(midMoveShot) << "no frame showed the tank between its hexes";
            EXPECT_GT(spriteShown, 100) << "the moving tank is not drawn where it is";
            EXPECT_TRUE(startLeftBare) << "the tank still shows on the hex it left";
            EXPECT_EQ(gAnimationBusy, 0);
            const UnitRecord* tank = Unit(US, TANK);
            EXPECT_TRUE(At(tank, TANK_END));
            int px = 0, py = 0;
            HexToPixel(TANK_END.x, TANK_END.y, px, py);
            EXPECT_EQ(gMapObjects[tank->mapObject].x, px);
            EXPECT_EQ(gMapObjects[tank->mapObject].y, py);
            EXPECT_EQ(gUnitMap[TANK_END.y][TANK_END.x].groundPlayer, US);
            EXPECT_EQ(int(gActiveUnit), TANK) << "the tank is still the selection";
            EXPECT_GE(UnitSightLevel(*Unit(THEM, SCOUT)), 2) << "the scout must be in sight";
        });
        player.Capture("2-moved");
    }

    // The pointer rests on the scout next to the tank: the attack cursor predicts.
    void RestThePointerOnTheScout()
    {
        player.Do([this] {
            int sx = 0, sy = 0;
            EXPECT_TRUE(HexScreenPoint(SCOUT_HEX.x, SCOUT_HEX.y, sx, sy));
            player.platform().window.PushMouseMove(sx, sy);
        });
        player.Wait(8);
        player.Do([] {
            EXPECT_EQ(gAttackPredictionShown, 1) << "no attack prediction on the scout";
            EXPECT_TRUE(LabelClearOfAttackCursor()) << "the attack cursor hides the scout's label";
        });
        player.Capture("3-attack-prediction");
    }

    // The attack, with a generator state under which the scout gives way. The tank
    // fires, the scout falls back and takes the hex it falls back to.
    void AttackSoThatTheScoutFallsBack()
    {
        player.Do([this] {
            retreatSeed = FindAttackSeed(
                TANK, THEM, SCOUT, RETREAT_HEX,
                [](const UnitRecord&, const UnitRecord& d) { return At(&d, RETREAT_HEX); });
            ASSERT_NE(retreatSeed, 0u) << "no attack of the first 200 makes the scout fall back";
            gRandomState = retreatSeed;
            phase = PHASE_FIRST_ATTACK;
        });
        player.ClickWhere([](int& sx, int& sy) {
            EXPECT_TRUE(HexScreenPoint(SCOUT_HEX.x, SCOUT_HEX.y, sx, sy));
            return true;
        });
        player.Wait(30);
        player.Do([this] {
            phase = PHASE_NONE;
            EXPECT_TRUE(firingShot) << "no firing shown";
            const UnitRecord* scout = Unit(THEM, SCOUT);
            EXPECT_TRUE(At(scout, RETREAT_HEX))
                << "the scout did not fall back as the rules by calls";
            EXPECT_EQ(int(scout->entrenchLevel), 0);
            EXPECT_EQ(SideOfHex(RETREAT_HEX), 0) << "the hex the scout fell back to is still ours";
            EXPECT_EQ(gUnitMap[RETREAT_HEX.y][RETREAT_HEX.x].groundPlayer, THEM);
            EXPECT_EQ(gUnitMap[SCOUT_HEX.y][SCOUT_HEX.x].groundPlayer, 255);
            int px = 0, py = 0;
            HexToPixel(RETREAT_HEX.x, RETREAT_HEX.y, px, py);
            EXPECT_EQ(gMapObjects[scout->mapObject].x, px);
            EXPECT_EQ(gMapObjects[scout->mapObject].y, py);
            EXPECT_TRUE(At(Unit(US, TANK), TANK_END));
        });
        // The pointer off to the other bank, so that neither it nor a label hides the hexes.
        player.Move(600, 100).Wait(8).Do([] {
            // The hex the scout came over to take shows its flag now, as does a hex never
            // taken ours.
            EXPECT_TRUE(ScreenShowsHoldersFlag(SCOUT_HEX)) << "the taken hex shows the old flag";
            EXPECT_TRUE(ScreenShowsHoldersFlag(UNREACHED_HEX));
        });
        player.Capture("4-scout-fell-back");
    }

    // The second tank closes in and finishes the scout: it burns.
    void FinishTheScoutWithTheSecondTank()
    {
        player.ClickWhere([](int& sx, int& sy) {
            EXPECT_TRUE(HexScreenPoint(SECOND_TANK_START.x, SECOND_TANK_START.y, sx, sy));
            return true;
        });
        player.Wait(5);
        player.ClickWhere([](int& sx, int& sy) {
            EXPECT_EQ(int(gActiveUnit), SECOND_TANK);
            EXPECT_TRUE(HexScreenPoint(SECOND_TANK_END.x, SECOND_TANK_END.y, sx, sy));
            return true;
        });
        player.Wait(60);
        player.Do([this] {
            ASSERT_TRUE(At(Unit(US, SECOND_TANK), SECOND_TANK_END));
            const uint32_t seed = FindAttackSeed(SECOND_TANK, THEM, SCOUT, RETREAT_HEX,
                                                 [](const UnitRecord&, const UnitRecord& d) {
                                                     return d.status != UNIT_STATUS_ON_MAP;
                                                 });
            ASSERT_NE(seed, 0u) << "no attack of the first 200 destroys the scout";
            gRandomState = seed;
            phase = PHASE_SECOND_ATTACK;
        });
        player.ClickWhere([](int& sx, int& sy) {
            EXPECT_TRUE(HexScreenPoint(RETREAT_HEX.x, RETREAT_HEX.y, sx, sy));
            return true;
        });
        player.Wait(30);
        player.Do([this] {
            phase = PHASE_NONE;
            EXPECT_TRUE(explosionShot) << "no explosion shown";
            const UnitRecord* scout = Unit(THEM, SCOUT);
            // Its slot holds nothing of it, its picture among the rest.
            const UnitRecord cleared{};
            EXPECT_EQ(std::memcmp(scout, &cleared, sizeof cleared), 0);
            EXPECT_EQ(gUnitMap[RETREAT_HEX.y][RETREAT_HEX.x].groundPlayer, 255);
            EXPECT_EQ(RunningEffect(), nullptr);
        });
        player.Move(600, 100).Wait(8).Do([] {
            EXPECT_TRUE(ScreenShowsHoldersFlag(RETREAT_HEX))
                << "the hex the scout fell back to shows the old flag";
        });
        player.Capture("4-scout-destroyed");
    }

    // The pointer resting on an edge of the screen moves the view by the step each frame
    // until the picture's edge.
    void ScrollByTheEdges()
    {
        player.Do([] {
            // From the middle of the map, whatever view an earlier game left.
            CenterViewOnHex(gMapColumns / 2, gMapRows / 2);
            RequestScreenUpdate();
        });
        player.Move(400, 300).Wait(5).Do([this] {
            before = gScrollX;
            ASSERT_GT(before, 0) << "the view must have room to scroll left";
            ASSERT_EQ(gScrollStep, 16);
        });
        player.Move(0, 300).Wait(3).Do([this] {
            EXPECT_LT(gScrollX, before) << "resting on the left edge does not scroll";
            EXPECT_GE(gScrollX, 0);
        });
        player.Wait(60).Do(
            [] { EXPECT_EQ(gScrollX, 0) << "the view stops at the picture's left edge"; });
        player.Capture("5-left-edge");
        player.Move(799, 300).Wait(80).Do([] {
            EXPECT_EQ(gScrollX, gMapPixelWidth - ViewWidth() - 1)
                << "the view stops at the right edge";
        });
        player.Move(400, 599).Wait(80).Do([] {
            EXPECT_EQ(gScrollY, gMapPixelHeight - ViewHeight() - 1)
                << "the view stops at the bottom";
        });
        player.Capture("5-bottom-right");
    }

    // The arrow keys move the view by one step, from the far corner the edges left it in.
    void ScrollByTheKeys()
    {
        player.Move(400, 300).Wait(5);
        struct KeyCase {
            int32_t key;
            int dx, dy; // the expected change, from the bottom right corner reached above
        };
        // From the far corner: left and up move by the step, right and down stop at the edge.
        static constexpr KeyCase kKeys[] = {
            {KEY_LEFT, -16, 0},  {KEY_UP, -16, -16}, {KEY_RIGHT, 0, -16},
            {KEY_RIGHT, 0, -16}, {KEY_DOWN, 0, 0},   {KEY_DOWN, 0, 0},
        };
        for (const KeyCase& k : kKeys) {
            player.Key(k.key).Wait(3).Do([k] {
                SCOPED_TRACE(k.key);
                const int maxX = gMapPixelWidth - ViewWidth() - 1,
                          maxY = gMapPixelHeight - ViewHeight() - 1;
                EXPECT_EQ(gScrollX, maxX + k.dx);
                EXPECT_EQ(gScrollY, maxY + k.dy);
            });
        }
        player.Capture("5-keys");
    }

    // The strategic view shows the whole map; a click on it centres the view there.
    void JumpFromTheStrategicView()
    {
        player.Click(BAR_X, STRATEGIC_Y).Wait(5).Do([] { EXPECT_EQ(gStrategicView, 1); });
        player.Capture("6-strategic-view");
        player.ClickWhere([this](int& sx, int& sy) {
            // The picture without the allowance of a narrow map, scaled into its rectangle.
            int pw = gMapPixelWidth, ph = gMapPixelHeight;
            if (pw < MAP_NARROW_WIDTH + MAP_NARROW_PADDING) pw -= MAP_NARROW_PADDING;
            const PixelRect r = StrategicMapRect(pw, ph);
            HexToPixel(JUMP_HEX.x, JUMP_HEX.y, jumpX, jumpY);
            sx = r.left + jumpX * (r.right - r.left) / pw;
            sy = r.top + jumpY * (r.bottom - r.top) / ph;
            return true;
        });
        player.Wait(5).Do([this] {
            EXPECT_EQ(gStrategicView, 0) << "the jump leaves the strategic view";
            // One pixel of the scaled picture is under two of the map: the centre is within
            // them.
            EXPECT_LE(std::abs(gScrollX + ViewWidth() / 2 - jumpX), 2);
            EXPECT_LE(std::abs(gScrollY + ViewHeight() / 2 - jumpY), 2);
            int hx = -1, hy = -1;
            EXPECT_TRUE(
                ScreenToHex(gViewLeft + ViewWidth() / 2, gViewTop + ViewHeight() / 2, hx, hy));
            EXPECT_EQ(hx, JUMP_HEX.x);
            EXPECT_EQ(hy, JUMP_HEX.y);
        });
        player.Capture("6-after-jump");
    }

    // End of turn: the other side's turn opens with the between-turns screen; a click on
    // it goes on to the map, which that side sees as its own.
    void EndTheTurn()
    {
        player.Click(BAR_X, END_TURN_Y).Wait(30).Do([] { EXPECT_EQ(gGameMode, MODE_WINNER); });
        player.Click(400, 300).Wait(5).Do([] {
            EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
            EXPECT_EQ(int(gCurrentPlayer), THEM);
            EXPECT_EQ(gViewerSide, gPlayerTable[THEM].side);
            EXPECT_EQ(int(gTurnNumber), 1);
            // Its turn starts with its own first unit in hand.
            const UnitRecord* first = Unit(THEM, gActiveUnit);
            EXPECT_TRUE(first && first->status == UNIT_STATUS_ON_MAP);
        });
        player.Capture("7-other-side-on-turn").Do([this] { finished = true; });
    }

    HeadlessPlayer player{"MainMapPlay"};
    Phase phase = PHASE_NONE;
    int busyFrames = 0;
    bool midMoveShot = false, firingShot = false, explosionShot = false;
    int effectFirstFrame = -1;
    int spriteShown = 0;
    bool startLeftBare = false;
    int startPixelX = 0, startPixelY = 0, endPixelX = 0, endPixelY = 0;
    uint32_t retreatSeed = 0;
    int16_t before = 0;
    int jumpX = 0, jumpY = 0;
    bool finished = false;
};

TEST_F(MainMapPlay, APlayerSelectsMovesAttacksScrollsJumpsAndEndsTheTurn)
{
    BringTheScoutOverTheRiver();
    SelectTheTank();
    DriveTheTank();
    RestThePointerOnTheScout();
    AttackSoThatTheScoutFallsBack();
    FinishTheScoutWithTheSecondTank();
    ScrollByTheEdges();
    ScrollByTheKeys();
    JumpFromTheStrategicView();
    EndTheTurn();
    player.Run();
    EXPECT_TRUE(finished) << "the program ended before the script";
    EXPECT_EQ(player.captures().size(), 11u);
}
