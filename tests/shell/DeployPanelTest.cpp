// Covers Src/shell/Deploy.cpp.
// The deployment panel played by clicks: the first deployment of the default scenario
// with eight units waiting for the western side. The between-turns screen of turn 1
// leads into the panel; the list scrolls; units go onto the side's deployment hexes and
// nowhere else; a ship takes the sea where infantry cannot; a placed unit is picked up
// again; the keys turn the facing; done gives the last placed unit to the player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Equip.h"
#include "data/Map.h"
#include "data/Scenario.h"
#include "data/Text.h"
#include "engine/Cursor.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/HexDraw.h"
#include "engine/Hotspot.h"
#include "engine/Mapobj.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "engine/TextDraw.h"
#include "platform/Window.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Phase.h"
#include "rules/Place.h"
#include "rules/Random.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"
#include "rules/Victory.h"
#include "shell/Deploy.h"
#include "shell/Mainscrn.h"
#include "shell/Winner.h"
#include "support/HeadlessPlayer.h"
#include "support/HotSeatStart.h"
#include "support/MapPoint.h"

namespace {

constexpr int LIST_X = 691, ROW_Y0 = 95, ROW_PITCH = 72;
constexpr int UP_X = 694, UP_Y = 46, DOWN_Y = 501;
constexpr int DONE_X = 774, DONE_Y = 539;

// Equipment of the default catalogue: infantry and a destroyer of the United States.
constexpr int INFANTRY = 1, DESTROYER = 41;
constexpr int WEST = 0;

struct Hex {
    int x, y;
};
// Inside the western deployment field (columns 1..14 of rows 3..21, and the bay below):
// two free clear hexes, and open sea in the bay.
constexpr Hex FIELD_A{2, 5}, FIELD_B{3, 5}, SEA{6, 23};
// On the eastern bank, far from any western supply: no deployment hex of the west.
constexpr Hex EAST_BANK{22, 10};
// A western unit that stood on the map before deployment began.
constexpr Hex STANDING{12, 8};

// The list row (0..5) showing the unit, -1 when it is not in view.
int RowOf(int unitIx)
{
    for (int r = 0; r < PLACE_LIST_ROWS && gPlaceTop + r < gPlaceCount; ++r)
        if (gPlaceTable[gPlaceTop + r].unitIx == unitIx) return r;
    return -1;
}

bool Waiting(int ix)
{
    const UnitRecord* u = GetUnit(WEST, ix);
    return u && u->status == UNIT_STATUS_WAITING;
}

bool At(int ix, Hex h)
{
    const UnitRecord* u = GetUnit(WEST, ix);
    return u && u->status == UNIT_STATUS_ON_MAP && u->x == h.x && u->y == h.y;
}

// The map picture round the centre of the first field hex.
std::vector<uint16_t> FieldPicture()
{
    int px = 0, py = 0;
    HexToPixel(FIELD_A.x, FIELD_A.y, px, py);
    std::vector<uint16_t> out;
    for (int y = py - 14; y <= py + 14; ++y)
        for (int x = px - 18; x <= px + 18; ++x)
            out.push_back(gMapSurface->row(y)[x]);
    return out;
}

// How many pixels of the map picture round a hex in view the screen shows otherwise: the
// lower left quarter of the hex, clear of the floating label above its centre and of the
// pointer resting on it, where a counter shows its strength badge and the shading shows.
int ScreenLacksMapPicture(Hex h)
{
    int px = 0, py = 0;
    HexToPixel(h.x, h.y, px, py);
    int missing = 0;
    for (int y = py + 2; y <= py + 20; ++y)
        for (int x = px - 24; x <= px - 2; ++x) {
            const int sx = x - gScrollX + gViewLeft, sy = y - gScrollY + gViewTop;
            missing += gPrimarySurface->row(sy)[sx] != gMapSurface->row(y)[x];
        }
    return missing;
}

// The main bar's deploy button, clicked at its centre.
constexpr int DEPLOY_BUTTON = 4;
void ClickDeployButton(HeadlessPlayer& player)
{
    player.ClickWhere([](int& sx, int& sy) {
        const HotspotRect& r = gMainBarButtons[DEPLOY_BUTTON].rect;
        sx = (r.left + r.right) / 2;
        sy = (r.top + r.bottom) / 2;
        return true;
    });
}

} // namespace

// The walk's player, started on a hot-seat scenario, and the units it deploys. The steps
// only queue the script: it is played, and its checks run, when the test runs the player
// at the end.
class DeployPanelWalk : public ::testing::Test {
  protected:
    void SetUp() override
    {
        player.Wait(10).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(20);
    }

    // Eight units bought before the first turn wait to be placed; the between-turns
    // screen of turn 1 leads on to the deployment.
    void OpenTheFirstTurnWithEightUnitsWaiting()
    {
        player.Do([this] {
            ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
            ASSERT_EQ(int(gCurrentPlayer), WEST);
            ASSERT_EQ(int(gTurnNumber), 1);
            for (int& ix : infantry) {
                ix = CreateUnit({INFANTRY, 0, 0, WEST, 0, 0, -1});
                ASSERT_GE(ix, 0);
            }
            destroyer = CreateUnit({DESTROYER, 0, 0, WEST, 0, 0, -1});
            ASSERT_GE(destroyer, 0);
            int16_t p = -1, u = -1;
            ASSERT_TRUE(PickUnitAtHex(STANDING.x, STANDING.y, false, true, &p, &u));
            ASSERT_EQ(p, WEST);
            standingIx = u;
            // The turn begins as the turn sequence begins it.
            OpenWinnerScreen(0);
            EXPECT_EQ(gGameMode, MODE_WINNER);
        });
        player.Capture("1-between-turns").Click(400, 300).Wait(5);
    }

    void SeeThePanelOpen()
    {
        player.Do([this] {
            ASSERT_EQ(gGameMode, MODE_DEPLOY) << "turn 1 with units waiting opens the deployment";
            EXPECT_EQ(gEditorDeploy, 1) << "the first deployment places under the relaxed rules";
            EXPECT_EQ(gDeployPanelOpen, 1);
            EXPECT_EQ(gViewRight, DEPLOY_PANEL_X) << "the map ends at the panel";
            EXPECT_EQ(gPanelFlags, 0);
            ASSERT_EQ(gPlaceCount, 8);
            EXPECT_EQ(gPlaceTop, 0);
            EXPECT_EQ(gPlaceSelected, gPlaceTable[0].unitIx) << "row 0 is chosen on entry";
            EXPECT_TRUE(gDeployButtons[DEPLOY_ROW].flags & HOTSPOT_SELECTED);
            for (int r = 0; r < 6; ++r)
                EXPECT_TRUE(gDeployButtons[DEPLOY_ROW + r].flags & HOTSPOT_ACTIVE) << r;
            // The editor's two buttons are not part of deployment in play.
            EXPECT_FALSE(gDeployButtons[DEPLOY_NEXT_PLAYER].flags & HOTSPOT_VISIBLE);
            EXPECT_FALSE(gDeployButtons[DEPLOY_EDIT_MODE].flags & HOTSPOT_VISIBLE);
            // The mark of a unit placed in this deployment comes with its placing, which
            // every machine plays: a unit that only waits carries none.
            for (int ix : infantry)
                EXPECT_FALSE(GetUnit(WEST, ix)->flags & UNIT_FLAG_DEPLOYING);
        });
        player.Capture("2-panel-open");
    }

    // The pointer on a row names its unit beside the list.
    void NameTheUnitOfARowUnderThePointer()
    {
        player.Move(LIST_X, ROW_Y0 + ROW_PITCH).Wait(8).Do([] {
            const char* name = GetUnitName(GetUnit(WEST, gPlaceTable[1].unitIx));
            ASSERT_NE(name, nullptr);
            EXPECT_TRUE(gFloatingTexts[0].active);
            EXPECT_STREQ(gFloatingTexts[0].text, name);
            EXPECT_LT(gFloatingTexts[0].x, 633);
        });
        player.Capture("3-row-hover");
    }

    // Eight units, six rows: down shows the last six, again does nothing, up goes back.
    void ScrollTheList()
    {
        player.Click(UP_X, DOWN_Y).Wait(3).Do([] {
            EXPECT_EQ(gPlaceTop, 2);
            EXPECT_FALSE(gDeployButtons[DEPLOY_ROW].flags & HOTSPOT_SELECTED)
                << "the chosen unit scrolled out of view";
        });
        player.Capture("4-scrolled-down");
        player.Click(UP_X, DOWN_Y).Wait(3).Do([] { EXPECT_EQ(gPlaceTop, 2); });
        player.Click(UP_X, UP_Y).Wait(3).Do([] { EXPECT_EQ(gPlaceTop, 0); });
    }

    // Choose the first infantry; clicks off the field, on the sea and on a unit that
    // stood there before place nothing.
    void RefusePlacesOffTheField()
    {
        player.ClickWhere([this](int& sx, int& sy) {
            const int r = RowOf(infantry[0]);
            EXPECT_GE(r, 0);
            sx = LIST_X;
            sy = ROW_Y0 + ROW_PITCH * r;
            return r >= 0;
        });
        player.Wait(3).Do([this] {
            EXPECT_EQ(gPlaceSelected, infantry[0]);
            fieldBefore = FieldPicture();
        });
        for (Hex h : {EAST_BANK, SEA, STANDING}) {
            player.ClickWhere([h](int& sx, int& sy) { return HexScreenPoint(h.x, h.y, sx, sy); });
            player.Wait(5).Do([this, h] {
                EXPECT_TRUE(Waiting(infantry[0])) << "placed at " << h.x << "," << h.y;
                EXPECT_EQ(gPlaceCount, 8);
                EXPECT_EQ(gPlaceSelected, infantry[0]);
                const UnitRecord* s = GetUnit(WEST, standingIx);
                EXPECT_TRUE(s && s->status == UNIT_STATUS_ON_MAP && s->x == STANDING.x &&
                            s->y == STANDING.y)
                    << "a unit on the map before deployment stays where it is";
            });
        }
        player.Capture("5-refused-clicks");
    }

    void ClickTheChosenRow()
    {
        player.ClickWhere([this](int& sx, int& sy) {
            const int r = RowOf(infantry[0]);
            sx = LIST_X;
            sy = ROW_Y0 + ROW_PITCH * r;
            return r >= 0;
        });
        player.Wait(3);
    }

    // A second click on the chosen card lets it go and a third takes it again: the map's
    // shading on the screen follows the frame each time.
    void LetTheCardGoAndTakeItAgain()
    {
        // A hex of the field in view, away from the pointer and the refusal's words.
        player.Do([this] {
            ASSERT_TRUE(ScreenToHex(380, 250, inView.x, inView.y));
            int px = 0, py = 0;
            HexToPixel(inView.x, inView.y, px, py);
            shadedThere = gMapSurface->row(py + 10)[px - 10];
        });
        ClickTheChosenRow();
        player.Do([this] {
            EXPECT_EQ(gPlaceSelected, -1);
            int px = 0, py = 0;
            HexToPixel(inView.x, inView.y, px, py);
            EXPECT_NE(gMapSurface->row(py + 10)[px - 10], shadedThere) << "the shading stays";
            EXPECT_EQ(ScreenLacksMapPicture(inView), 0) << "the screen keeps the old shading";
        });
        player.Capture("5-card-let-go");
        ClickTheChosenRow();
        player.Do([this] {
            EXPECT_EQ(gPlaceSelected, infantry[0]);
            EXPECT_EQ(FieldPicture(), fieldBefore) << "the field is not shaded again";
            EXPECT_EQ(ScreenLacksMapPicture(inView), 0) << "the frame shows without the shading";
        });
        player.Capture("5-card-taken-again");
    }

    // The facing key turns the next placement, and once a unit is placed, it too.
    void PlaceTheInfantryTurned()
    {
        player.Key(KEY_KP_PLUS).Key(KEY_KP_PLUS).Wait(2).Do([] { EXPECT_EQ(gDeployFacing, 2); });
        player.ClickWhere(
            [](int& sx, int& sy) { return HexScreenPoint(FIELD_A.x, FIELD_A.y, sx, sy); });
        player.Wait(5).Do([this] {
            ASSERT_TRUE(At(infantry[0], FIELD_A));
            const UnitRecord* u = GetUnit(WEST, infantry[0]);
            EXPECT_EQ(u->facing, 2);
            EXPECT_TRUE(u->flags & UNIT_FLAG_MAY_ACT);
            EXPECT_FALSE(u->flags & UNIT_FLAG_MOVED);
            EXPECT_TRUE(u->flags & UNIT_FLAG_DEPLOYING) << "placed here, it may be taken up";
            EXPECT_EQ(gLastPlacedUnit, infantry[0]);
            EXPECT_EQ(gPlaceCount, 7);
            EXPECT_EQ(RowOf(infantry[0]), -1);
            // The selection goes on to the unit that took the placed one's entry.
            EXPECT_GE(gPlaceSelected, 0);
            EXPECT_NE(gPlaceSelected, infantry[0]);
            // It shows on the screen at once, not first at the next full redraw.
            EXPECT_EQ(ScreenLacksMapPicture(FIELD_A), 0) << "the placed unit is not drawn";
        });
        player.Key(KEY_KP_MINUS).Wait(2).Do([this] {
            EXPECT_EQ(gDeployFacing, 1);
            const UnitRecord* u = GetUnit(WEST, infantry[0]);
            EXPECT_EQ(gMapObjects[u->mapObject].facing, 1);
        });
        player.Capture("6-placed");
    }

    // The destroyer goes out to sea where the infantry could not.
    void PutTheDestroyerOutToSea()
    {
        player.ClickWhere([this](int& sx, int& sy) {
            const int r = RowOf(destroyer);
            sx = LIST_X;
            sy = ROW_Y0 + ROW_PITCH * r;
            return r >= 0;
        });
        player.Wait(3).Do([this] { EXPECT_EQ(gPlaceSelected, destroyer); });
        player.ClickWhere([](int& sx, int& sy) { return HexScreenPoint(SEA.x, SEA.y, sx, sy); });
        player.Wait(5).Do([this] {
            const UnitRecord* d = GetUnit(WEST, destroyer);
            EXPECT_TRUE(d && d->status == UNIT_STATUS_ON_MAP && d->x == SEA.x && d->y == SEA.y);
            EXPECT_EQ(gPlaceCount, 6);
            EXPECT_EQ(gLastPlacedUnit, destroyer);
        });
    }

    // The infantry placed first is taken back: it comes last in the list, in view and
    // chosen.
    void PickTheInfantryUpAgain()
    {
        player.ClickWhere(
            [](int& sx, int& sy) { return HexScreenPoint(FIELD_A.x, FIELD_A.y, sx, sy); });
        player.Wait(5).Do([this] {
            picked = infantry[0];
            EXPECT_TRUE(Waiting(picked));
            ASSERT_EQ(gPlaceCount, 7);
            EXPECT_EQ(gPlaceTable[6].unitIx, picked);
            EXPECT_EQ(gPlaceTop, 1);
            EXPECT_EQ(RowOf(picked), 5);
            EXPECT_EQ(gPlaceSelected, picked);
            EXPECT_TRUE(gDeployButtons[DEPLOY_ROW + 5].flags & HOTSPOT_SELECTED);
            EXPECT_GT(gUnitMap[FIELD_A.y][FIELD_A.x].groundPlayer, 3) << "the hex is free again";
            // Nothing of the unit stays on the map picture, where the key turned it: the
            // hex shows what it showed before the unit went there, with the same unit in
            // hand.
            EXPECT_EQ(FieldPicture(), fieldBefore) << "the unit's picture stays behind";
        });
        player.Capture("7-picked-up");
    }

    // It goes on the other field hex.
    void PlaceTheInfantryAgain()
    {
        player.ClickWhere(
            [](int& sx, int& sy) { return HexScreenPoint(FIELD_B.x, FIELD_B.y, sx, sy); });
        player.Wait(5).Do([this] {
            EXPECT_TRUE(At(picked, FIELD_B));
            EXPECT_EQ(gLastPlacedUnit, picked);
        });
        player.Capture("8-placed-again");
    }

    // At the map's right edge the view ends with the picture, not with the allowance the
    // full-width view keeps for its button column: no black strip beside the panel.
    void ScrollToTheMapsRightEdge()
    {
        player.Do([] {
            CenterViewOnHex(gMapColumns - 1, gMapRows / 2);
            RequestScreenUpdate();
        });
        player.Wait(3).Do([] {
            ASSERT_LT(gMapPixelWidth, MAP_NARROW_WIDTH + MAP_NARROW_PADDING) << "a narrow picture";
            EXPECT_EQ(gScrollX + ViewWidth() + 1, gMapPixelWidth - MAP_NARROW_PADDING);
            int black = 0;
            for (int y = gViewTop; y <= gViewBottom; ++y)
                black += gPrimarySurface->row(y)[gViewRight - 1] == 0;
            EXPECT_LT(black, 10) << "the view's last column is black";
        });
        player.Capture("8-right-edge");
    }

    // Done hands the last unit placed to the player.
    void FinishTheDeployment()
    {
        player.Click(DONE_X, DONE_Y).Wait(5).Do([this] {
            EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
            EXPECT_EQ(gDeployPanelOpen, 0);
            EXPECT_EQ(gEditorDeploy, 0);
            EXPECT_EQ(gViewRight, 799);
            EXPECT_EQ(int(gActiveUnit), picked) << "the last unit placed is in hand";
            EXPECT_EQ(gAirLayer, 0) << "a ground unit is shown on the ground layer";
            EXPECT_EQ(gPlaceCount, 6) << "the six still waiting stay for later";
        });
        player.Capture("9-done").Do([this] { finished = true; });
    }

    HeadlessPlayer player{"DeployPanel"};
    int infantry[7] = {};
    int destroyer = -1;
    int picked = -1;
    int standingIx = -1;
    std::vector<uint16_t> fieldBefore;
    Hex inView{};
    uint16_t shadedThere = 0;
    bool finished = false;
};

TEST_F(DeployPanelWalk, FirstDeploymentPlacesOnTheFieldScrollsPicksUpTurnsAndEnds)
{
    OpenTheFirstTurnWithEightUnitsWaiting();
    SeeThePanelOpen();
    NameTheUnitOfARowUnderThePointer();
    ScrollTheList();
    RefusePlacesOffTheField();
    LetTheCardGoAndTakeItAgain();
    PlaceTheInfantryTurned();
    PutTheDestroyerOutToSea();
    PickTheInfantryUpAgain();
    PlaceTheInfantryAgain();
    ScrollToTheMapsRightEdge();
    FinishTheDeployment();
    player.Run();
    EXPECT_TRUE(finished) << "the program ended before the script";
}

// The main bar's deploy button in play: the panel opens under the normal rules, and
// with nothing placed, done goes back to the map leaving the selection as it was.
TEST(DeployPanel, MainBarButtonOpensThePanelDuringPlay)
{
    HeadlessPlayer player("DeployPanelFromMainBar");
    int waiting = -1;
    int16_t activeBefore = -1;
    player.Wait(10).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(20);
    player.Do([&] {
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
        waiting = CreateUnit({INFANTRY, 0, 0, WEST, 0, 0, -1});
        ASSERT_GE(waiting, 0);
        UpdateMainBarButtons();
        EXPECT_TRUE(gMainBarButtons[DEPLOY_BUTTON].flags & HOTSPOT_ACTIVE)
            << "the deploy button is live";
        activeBefore = gActiveUnit;
    });
    ClickDeployButton(player);
    player.Wait(5).Do([&] {
        ASSERT_EQ(gGameMode, MODE_DEPLOY);
        EXPECT_EQ(gEditorDeploy, 0) << "deployment during play keeps the normal rules";
        EXPECT_EQ(gPlaceCount, 1);
        EXPECT_EQ(gPlaceSelected, waiting);
    });
    // Far from supply on the own side's field: the normal rules refuse.
    player.ClickWhere(
        [](int& sx, int& sy) { return HexScreenPoint(FIELD_A.x, FIELD_A.y, sx, sy); });
    player.Wait(5).Do([&] {
        EXPECT_TRUE(Waiting(waiting)) << "the deployment field alone is not enough in play";
    });
    player.Capture("1-panel-in-play");
    player.Key(KEY_ESCAPE).Wait(5).Do([&] {
        EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
        EXPECT_EQ(gActiveUnit, activeBefore);
        EXPECT_EQ(gViewRight, 799);
    });
    bool finished = false;
    player.Capture("2-back-on-the-map").Do([&] { finished = true; });
    player.Run();
    EXPECT_TRUE(finished);
}

// In play a unit put down from the panel looks round it at once, as every other machine
// of a network game has it look on its message: a hidden enemy beside it shows while the
// panel is still open.
TEST(DeployPanel, APlacedUnitRevealsAHiddenEnemyWhileThePanelIsOpen)
{
    HeadlessPlayer player("DeployPanelReveals");
    int waiting = -1;
    Hex spot{-1, -1}, enemyAt{-1, -1};
    UnitRecord* enemy = nullptr;
    player.Wait(10).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(20);
    player.Do([&] {
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
        ASSERT_NE(gFogOfWar, 0);
        waiting = CreateUnit({INFANTRY, 0, 0, WEST, 0, 0, -1});
        ASSERT_GE(waiting, 0);
        UnitRecord* u = GetUnit(WEST, waiting);
        // The first hex the unit may take in play with a free clear hex beside it.
        for (int y = 2; y < gMapRows - 2 && spot.x < 0; ++y)
            for (int x = 2; x < gMapColumns - 2 && spot.x < 0; ++x) {
                if (!CanPlaceUnit(x, y, u)) continue;
                for (int d : {0, 1, 3, 4, 5, 7}) {
                    int nx = x, ny = y;
                    if (!StepHex(d, nx, ny) || !IsHexOnMap(nx, ny)) continue;
                    if (gUnitMap[ny][nx].groundPlayer < MAX_PLAYERS ||
                        GetHexTerrain(nx, ny) != TERRAIN_CLEAR)
                        continue;
                    spot = {x, y};
                    enemyAt = {nx, ny};
                    break;
                }
            }
        ASSERT_GE(spot.x, 0) << "no hex to place on";
        // An enemy of the other side, unseen, beside that hex.
        const int other = 1 - WEST;
        const int16_t ix = CreateUnit({INFANTRY, 0, 0, int16_t(other), 0, 0, -1});
        ASSERT_GE(ix, 0);
        enemy = GetUnit(other, ix);
        ASSERT_TRUE(PlaceUnit(enemyAt.x, enemyAt.y, enemy, SKIP_TEST, NO_MESSAGE, NO_SPOTTING));
        enemy->flags |= UNIT_FLAG_MAY_ACT | UNIT_FLAG_MAY_FIRE;
        SetUnitSightLevel(*enemy, 0);
        RebuildUnitMap();
        UpdateMainBarButtons();
    });
    ClickDeployButton(player);
    player.Wait(5).Do([&] {
        ASSERT_EQ(gGameMode, MODE_DEPLOY);
        ASSERT_EQ(gPlaceSelected, waiting);
        EXPECT_LE(UnitSightLevel(*enemy), 1) << "the enemy is hidden before the placing";
    });
    player.ClickWhere([&](int& sx, int& sy) { return HexScreenPoint(spot.x, spot.y, sx, sy); });
    player.Wait(5).Do([&] {
        ASSERT_EQ(gGameMode, MODE_DEPLOY) << "the panel stays open";
        ASSERT_TRUE(At(waiting, spot));
        EXPECT_GT(UnitSightLevel(*enemy), 1) << "the placed unit saw the enemy beside it";
    });
    player.Capture("1-enemy-seen-panel-open");
    bool finished = false;
    player.Key(KEY_ESCAPE).Wait(5).Do([&] { finished = true; });
    player.Run();
    EXPECT_TRUE(finished);
}

// Deployment left other than by done: the turn clock of a network game runs out, or the
// scenario ends while the player deploys. Either way the panel closes as done would close
// it, giving back the whole map view (and, where nothing closes them after, the main
// screen's panels), so that the next deployment opens its panel again.
TEST(DeployPanel, LeavingTheDeploymentAnyOtherWayClosesThePanel)
{
    for (const bool clock : {true, false}) {
        SCOPED_TRACE(clock ? "the turn clock" : "the end of the scenario");
        HeadlessPlayer player(clock ? "DeployPanelTurnClock" : "DeployPanelScenarioEnd");
        bool told = false; // the player whose time ran out is told so, and answers
        player.OnPresent([&] {
            NullWindowSystem& w = player.platform().window;
            if (!w.queue.empty() || gGameMode != MODE_PROMPT) return;
            told = told || GuiText(630) == std::string(gPromptText);
            w.PushClick(400, 300);
        });
        player.Wait(10).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(20);
        player.Do([&] {
            ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
            ASSERT_GE(CreateUnit({INFANTRY, 0, 0, WEST, 0, 0, -1}), 0);
            gPanelFlags = PANEL_OPTIONS;
            UpdateMainBarButtons();
        });
        ClickDeployButton(player);
        player.Wait(5).Do([clock] {
            ASSERT_EQ(gGameMode, MODE_DEPLOY);
            ASSERT_EQ(gDeployPanelOpen, 1);
            EXPECT_EQ(gViewRight, DEPLOY_PANEL_X);
            EXPECT_EQ(gPanelFlags, 0);
            if (clock) {
                // This machine plays the slot on turn of a network game whose clock runs out.
                gNetworkGame = 1;
                gMyPlayerSlot = uint8_t(gCurrentPlayer);
                gTurnTimeUp.store(1);
            } else {
                EndScenarioForSide(1);
            }
        });
        player.Wait(10).Do([clock, &told] {
            EXPECT_NE(gGameMode, MODE_DEPLOY);
            if (clock) {
                EXPECT_NE(int(gCurrentPlayer), WEST) << "the turn passed on";
                EXPECT_TRUE(told) << "the player was not told his time is up";
            }
            EXPECT_EQ(gDeployPanelOpen, 0);
            EXPECT_EQ(gViewRight, DEPLOY_PANEL_RIGHT) << "the map view is whole again";
            if (!clock) {
                EXPECT_EQ(gPanelFlags, PANEL_OPTIONS) << "the main screen's panels";
            }
            gNetworkGame = 0;
            gMyPlayerSlot = 255;
        });
        bool finished = false;
        player.Capture("1-after").Do([&] { finished = true; });
        player.Run();
        EXPECT_TRUE(finished);
    }
}

// A run that ends while the panel is open (the window closed during deployment) leaves
// the next run of the same process its whole map view: the panel is gone there.
TEST(DeployPanel, TheNextRunAfterOneEndedInDeploymentHasTheWholeMapView)
{
    {
        HeadlessPlayer player("DeployPanelEndedOpen");
        player.Wait(10).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(20);
        player.Do([] {
            ASSERT_GE(CreateUnit({INFANTRY, 0, 0, WEST, 0, 0, -1}), 0);
            UpdateMainBarButtons(); // a unit waits: the deploy button lights
        });
        ClickDeployButton(player);
        player.Wait(5).Do([] {
            ASSERT_EQ(gDeployPanelOpen, 1);
            ASSERT_EQ(gViewRight, DEPLOY_PANEL_X);
        });
        player.Close();
        player.Run();
    }
    HeadlessPlayer player("DeployPanelNextRun");
    bool checked = false;
    player.Wait(10).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(20);
    player.Capture("1-main-map").Do([&] {
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
        EXPECT_EQ(gDeployPanelOpen, 0);
        EXPECT_EQ(gViewRight, DEPLOY_PANEL_RIGHT);
        checked = true;
    });
    player.Run();
    EXPECT_TRUE(checked);
}
