// Covers Src/shell/Mainscrn.cpp with Src/rules/Unitmove.cpp (a move taken back).
// A player takes a move back on the main map of the default scenario: the tank drives to a
// hex, the main bar's undo button brings it home, it drives again and key X brings it home
// once more. What the move showed of the map stays shown. A move that found an enemy
// stands: key X and the greyed button's help say so.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/Text.h"
#include "engine/Hotspot.h"
#include "engine/TextDraw.h"
#include "engine/Mapobj.h"
#include "rules/GameState.h"
#include "rules/Spotting.h"
#include "rules/Transport.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"
#include "shell/Mainscrn.h"
#include "support/HeadlessPlayer.h"
#include "support/HotSeatStart.h"
#include "support/Prompts.h"
#include "support/MapPoint.h"
#include "support/RulesActions.h"
#include "support/StatusLine.h"

namespace {

constexpr int US = 0, TANK = 4, UNDO_BUTTON = 2;
constexpr int START_X = 11, START_Y = 13, END_X = 12, END_Y = 14;
// The middle of main-bar button 2 (762,113 - 787,138).
constexpr int UNDO_X = 774, UNDO_Y = 125;

struct Kept {
    UnitRecord unit;
    int16_t objectX, objectY, objectFacing;
};

Kept Keep()
{
    const UnitRecord* u = GetUnit(US, TANK);
    const MapObject& o = gMapObjects[u->mapObject];
    return {*u, o.x, o.y, o.facing};
}

bool UndoButtonLive()
{
    return gMainBarButtons[UNDO_BUTTON].flags & HOTSPOT_ACTIVE;
}

} // namespace

TEST(MoveUndoPlay, TheButtonAndKeyXTakeTheMoveBackAndKeepWhatItSaw)
{
    HeadlessPlayer player("MoveUndoPlay");
    ClosePromptsWithAClick(player);

    Kept home{};
    decltype(gGameState.spottingMap) seen{};
    uint8_t seenSight[MAX_PLAYERS][MAX_UNITS_PER_PLAYER] = {};
    auto selectTank = [&] {
        player.ClickWhere(
            [](int& sx, int& sy) { return HexScreenPoint(START_X, START_Y, sx, sy); });
        player.Wait(10).Do([] {
            ASSERT_EQ(int(gActiveUnit), TANK);
            EXPECT_FALSE(CanUndoMove()) << "nothing to take back before the tank moved";
            EXPECT_FALSE(UndoButtonLive());
        });
    };
    auto driveAway = [&](const char* picture) {
        player.Do([&] { home = Keep(); });
        player.ClickWhere([](int& sx, int& sy) { return HexScreenPoint(END_X, END_Y, sx, sy); });
        player.Wait(60).Do([&] {
            const UnitRecord* u = GetUnit(US, TANK);
            ASSERT_EQ(u->x, END_X);
            ASSERT_EQ(u->y, END_Y);
            ASSERT_EQ(gUndoAvailable, 1) << "the move showed no new enemy and took nothing";
            EXPECT_TRUE(CanUndoMove());
            EXPECT_TRUE(UndoButtonLive()) << "the undo button lights after the move";
            std::memcpy(&seen, &gSpottingMap, sizeof seen);
            for (int p = 0; p < MAX_PLAYERS; ++p)
                for (int i = 0; i < MAX_UNITS_PER_PLAYER; ++i)
                    seenSight[p][i] = gUnits[p][i].sight;
        });
        player.Capture(picture);
    };
    auto checkHome = [&](const char* how) {
        player.Wait(10).Do([&, how] {
            SCOPED_TRACE(how);
            const Kept now = Keep();
            EXPECT_EQ(now.unit.x, START_X);
            EXPECT_EQ(now.unit.y, START_Y);
            EXPECT_EQ(now.unit.movePoints, home.unit.movePoints);
            EXPECT_EQ(uint32_t(now.unit.flags), uint32_t(home.unit.flags));
            EXPECT_EQ(now.unit.entrenchLevel, home.unit.entrenchLevel);
            EXPECT_EQ(now.unit.entrenchPoints, home.unit.entrenchPoints);
            EXPECT_EQ(now.unit.currentEquip, home.unit.currentEquip);
            EXPECT_EQ(now.objectX, home.objectX);
            EXPECT_EQ(now.objectY, home.objectY);
            EXPECT_EQ(now.objectFacing, home.objectFacing);
            EXPECT_EQ(gUnitMap[START_Y][START_X].groundPlayer, US);
            EXPECT_EQ(gUnitMap[END_Y][END_X].groundPlayer, 255);
            EXPECT_EQ(int(gActiveUnit), TANK) << "the tank stays in hand";
            EXPECT_NE(GetHexMoveValue(END_X, END_Y), 255) << "the tank may drive again";
            // What the move saw stays seen: taking it back hides nothing again.
            EXPECT_EQ(std::memcmp(&seen, &gSpottingMap, sizeof seen), 0);
            for (int p = 0; p < MAX_PLAYERS; ++p)
                for (int i = 0; i < MAX_UNITS_PER_PLAYER; ++i)
                    EXPECT_EQ(gUnits[p][i].sight, seenSight[p][i]) << p << "/" << i;
            EXPECT_EQ(gUndoAvailable, 0);
            EXPECT_FALSE(CanUndoMove());
            EXPECT_FALSE(UndoButtonLive()) << "one move is taken back once";
        });
    };

    player.Wait(10).Do([] { StartHotSeatScenario(); }).Wait(20);
    player.Do([] {
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP) << "the scenario does not start";
        ASSERT_EQ(int(gCurrentPlayer), US);
    });

    selectTank();
    driveAway("1-moved");
    player.Click(UNDO_X, UNDO_Y);
    checkHome("by the button");
    player.Capture("2-back-by-button");

    driveAway("3-moved-again");
    player.Key('x');
    checkHome("by key X");
    player.Capture("4-back-by-key");

    // With nothing left to take back, X moves nothing and says why.
    player.Do([&] { home = Keep(); }).Key('x').Wait(5).Do([&] {
        EXPECT_EQ(GetUnit(US, TANK)->x, START_X);
        EXPECT_EQ(uint32_t(GetUnit(US, TANK)->flags), uint32_t(home.unit.flags));
        EXPECT_TRUE(StatusMiddleShows("Nothing to take back: no move since it was selected"));
    });
    player.Capture("5-nothing-to-take-back");
    bool finished = false;
    player.Do([&] { finished = true; });
    player.Run();
    EXPECT_TRUE(finished) << "the program ended before the script";
}

// The tank drives towards the enemy until its move finds one: the move stands. The greyed
// undo button's help and key X say why, and X leaves the tank where it is.
TEST(MoveUndoPlay, AMoveThatFoundAnEnemyStandsAndXAndTheButtonSayWhy)
{
    HeadlessPlayer player("MoveUndoPlayEnemyFound");
    ClosePromptsWithAClick(player);
    constexpr const char* kFoundEnemy = "Cannot take back a move that found an enemy unit";
    constexpr const char* kNotMoved = "Nothing to take back: no move since it was selected";
    player.Wait(10).Do([] { StartHotSeatScenario(); }).Wait(20);
    player.ClickWhere([](int& sx, int& sy) { return HexScreenPoint(START_X, START_Y, sx, sy); });
    // Before any move the greyed button says there is nothing to take back.
    player.Wait(10).Move(UNDO_X, UNDO_Y).Wait(8).Do([&] {
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
        ASSERT_EQ(int(gActiveUnit), TANK);
        EXPECT_FALSE(UndoButtonLive());
        EXPECT_TRUE(gFloatingTexts[0].active);
        EXPECT_STREQ(gFloatingTexts[0].text, kNotMoved);
    });
    player.Capture("1-greyed-before-the-move");
    // The hidden enemy nearest the tank, and the free hex within its reach nearest that.
    int toX = -1, toY = -1;
    player.Do([&] {
        UnitRecord* tank = GetUnit(US, TANK);
        ASSERT_TRUE(HexTowardNearestEnemy(*tank, true, toX, toY));
    });
    player.ClickWhere([&](int& sx, int& sy) { return HexScreenPoint(toX, toY, sx, sy); });
    Kept moved{};
    player.Wait(60).Do([&] {
        const UnitRecord* u = GetUnit(US, TANK);
        ASSERT_NE(u->x * 100 + u->y, START_X * 100 + START_Y) << "the tank did not move";
        ASSERT_EQ(gUndoAvailable, 0) << "the move found no enemy";
        ASSERT_EQ(int(WhyNoUndo()), int(UNDO_ENEMY_FOUND));
        moved = Keep();
    });
    player.Capture("2-moved-and-found");
    player.Move(UNDO_X, UNDO_Y).Wait(8).Do([&] {
        EXPECT_FALSE(UndoButtonLive());
        EXPECT_TRUE(gFloatingTexts[0].active);
        EXPECT_STREQ(gFloatingTexts[0].text, kFoundEnemy);
    });
    player.Capture("3-greyed-undo-says-why");
    player.Key('x').Wait(5).Do([&] {
        const UnitRecord* u = GetUnit(US, TANK);
        EXPECT_EQ(u->x, moved.unit.x);
        EXPECT_EQ(u->y, moved.unit.y);
        EXPECT_TRUE(StatusMiddleShows(kFoundEnemy));
    });
    player.Capture("4-x-says-why");
    bool finished = false;
    player.Do([&] { finished = true; });
    player.Run();
    EXPECT_TRUE(finished) << "the program ended before the script";
}
