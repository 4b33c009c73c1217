// Covers Src/shell/Winner.cpp.
// The between-turns and score screens played by clicks on the default scenario, both
// sides at one machine: each side's turn opens with the between-turns screen, a click
// goes on to the map or, with units waiting, into deployment; the status view from the
// options panel only ever goes back to the map; a scenario cut short to two turns is
// played to its end, to the score screen, its revealed map and back to the start menu.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "data/Scenario.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "engine/Draw.h"
#include "engine/Elements.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"
#include "engine/TextFormat.h"
#include "platform/Blit.h"
#include "platform/Window.h"
#include "rules/Dossier.h"
#include "rules/GameState.h"
#include "rules/Phase.h"
#include "rules/Place.h"
#include "rules/Random.h"
#include "rules/Unit.h"
#include "rules/Victory.h"
#include "shell/Deploy.h"
#include "shell/Mainscrn.h"
#include "shell/Winner.h"
#include "support/HeadlessPlayer.h"
#include "support/HotSeatStart.h"
#include "support/InterfaceData.h"
#include "support/World.h"

namespace {

constexpr int BAR_X = 774, END_TURN_Y = 449;
constexpr int REVEAL_X = 626, REVEAL_Y = 331;
constexpr int INFANTRY = 1;
constexpr int WEST = 0, EAST = 1;

// The one-button prompt over arrived reinforcements is read and closed with a click.
void ClosePrompts(HeadlessPlayer& player)
{
    player.OnPresent([&player] {
        if (gGameMode == MODE_PROMPT && player.platform().window.queue.empty())
            player.platform().window.PushClick(400, 300);
    });
}

// The pixels of the pale text colour in a box of the screen shown, edges included.
int PaleInk(int left, int top, int right, int bottom)
{
    const uint16_t pale = TextColourToPixel16(TEXT_COLOUR_DEFAULT);
    int ink = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            ink += gPrimarySurface->row(y)[x] == pale;
    return ink;
}

// The pale letters of the score screen's continue hint, centred under its lower rule
// between the flags' columns.
int ScoreHintInk()
{
    return PaleInk(300, 318, 499, 331);
}

void ClickCentre(HeadlessPlayer& player, const HotspotRecord* table, int entry)
{
    player.ClickWhere([table, entry](int& sx, int& sy) {
        const HotspotRect& r = table[entry].rect;
        sx = (r.left + r.right) / 2;
        sy = (r.top + r.bottom) / 2;
        return true;
    });
}

} // namespace

TEST(TurnScreens, EachPersonOfAHotSeatGameGetsTheScreenAndMayDeployOnALaterTurn)
{
    HeadlessPlayer player("TurnScreensHotSeat");
    ClosePrompts(player);
    int eastWaiting = -1;
    player.Wait(10).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(20).Do([] {
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
        ASSERT_EQ(gMyPlayerSlot, 255) << "both sides play at this machine";
        ASSERT_EQ(gPlayerTable[WEST].computer, 0);
        ASSERT_EQ(gPlayerTable[EAST].computer, 0);
    });

    // The west ends its turn: the east's turn opens with the between-turns screen.
    player.Click(BAR_X, END_TURN_Y).Wait(10).Do([] {
        EXPECT_EQ(gGameMode, MODE_WINNER);
        EXPECT_EQ(int(gCurrentPlayer), EAST);
        EXPECT_EQ(gWinnerContinues, 1);
        EXPECT_EQ(gHotspotTable, gWinnerButtons);
    });
    player.Capture("1-east-turn-1");
    player.Click(300, 450).Wait(5).Do([&] {
        EXPECT_EQ(gGameMode, MODE_MAIN_MAP) << "no units wait: the map";
        // The east buys a unit during its turn; it waits for the next one.
        eastWaiting = CreateUnit({INFANTRY, 0, 0, EAST, 0, 0, -1});
        ASSERT_GE(eastWaiting, 0);
    });

    // The east ends its turn: turn 2 opens for the west.
    player.Click(BAR_X, END_TURN_Y).Wait(10).Do([] {
        EXPECT_EQ(gGameMode, MODE_WINNER);
        EXPECT_EQ(int(gCurrentPlayer), WEST);
        EXPECT_EQ(int(gTurnNumber), 2);
    });
    player.Capture("2-west-turn-2");
    player.Click(300, 450).Wait(5).Do([] { EXPECT_EQ(gGameMode, MODE_MAIN_MAP); });

    // The west ends its turn: the east's continue opens its deployment, with the rules
    // of play since it is no longer the first turn.
    player.Click(BAR_X, END_TURN_Y).Wait(10).Do([] {
        EXPECT_EQ(gGameMode, MODE_WINNER);
        EXPECT_EQ(int(gCurrentPlayer), EAST);
    });
    player.Click(300, 450).Wait(5).Do([&] {
        EXPECT_EQ(gGameMode, MODE_DEPLOY);
        EXPECT_EQ(gEditorDeploy, 0);
        EXPECT_EQ(gPlaceCount, 1);
        EXPECT_EQ(gPlaceSelected, eastWaiting);
    });
    player.Capture("3-east-deploys-turn-2");
    bool finished = false;
    player.Do([&] { finished = true; });
    player.Run();
    EXPECT_TRUE(finished) << "the program ended before the script";
}

TEST(TurnScreens, TheStatusViewOfTheOptionsPanelNeverDeploys)
{
    HeadlessPlayer player("TurnScreensStatus");
    int waiting = -1;
    player.Wait(10).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(20).Do([&] {
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
        waiting = CreateUnit({INFANTRY, 0, 0, WEST, 0, 0, -1});
        ASSERT_GE(waiting, 0);
    });
    ClickCentre(player, gMainBarButtons, 9); // the options panel
    player.Wait(5);
    ClickCentre(player, gOptionsPanelButtons, 0); // the scenario status
    player.Wait(5).Do([] {
        EXPECT_EQ(gGameMode, MODE_WINNER);
        EXPECT_EQ(gWinnerContinues, 0);
        EXPECT_EQ(int(gTurnNumber), 1);
    });
    player.Capture("1-status");
    player.Click(400, 300).Wait(5).Do([&] {
        EXPECT_EQ(gGameMode, MODE_MAIN_MAP) << "a unit waits, yet the status view goes back";
        const UnitRecord* u = GetUnit(WEST, waiting);
        EXPECT_TRUE(u && u->status == UNIT_STATUS_WAITING);
    });
    bool finished = false;
    player.Capture("2-back").Do([&] { finished = true; });
    player.Run();
    EXPECT_TRUE(finished);
}

TEST(TurnScreens, AScenarioPlayedToItsEndReachesTheScoreTheRevealedMapAndTheStartMenu)
{
    HeadlessPlayer player("TurnScreensScore");
    ClosePrompts(player);
    player.Wait(10).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(20).Do([] {
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
        // The scenario is cut short to two turns.
        gScenarioHeader.totalTurns = 2;
    });
    // Four ends of turn, each followed by the between-turns screen but the last.
    for (int end = 0; end < 4; ++end) {
        player.Click(BAR_X, END_TURN_Y).Wait(10);
        if (end < 3) {
            player.Do([] { EXPECT_EQ(gGameMode, MODE_WINNER); });
            player.Click(300, 450).Wait(5);
        }
    }
    player.Do([] {
        ASSERT_EQ(gGameMode, MODE_SCORE);
        EXPECT_EQ(int(gTurnNumber), 3);
        EXPECT_EQ(gHotspotTable, gScoreButtons);
        // It says how it goes on, as the between-turns screen does.
        EXPECT_STREQ(GuiText(TEXT_SCORE_CONTINUE_HINT), "Click, or press Esc, to go on");
        EXPECT_GT(ScoreHintInk(), 40) << "the score screen does not say how it goes on";
        // Nobody took the other side's towns: time ran out on the attacker, the east.
        EXPECT_EQ(gScenarioResult, RESULT_LOSS);
        EXPECT_EQ(int(gWinningSide), gPlayerTable[EAST].side);
        // The lines stand between two gold rules, each with its diamond at x 399, and the
        // flags sit in gold mounts.
        const uint16_t gold = Rgb565(0xD8, 0xB0, 0x48);
        for (int y : {220, 294}) {
            EXPECT_EQ(gPrimarySurface->row(y)[300], gold) << "no rule at " << y;
            EXPECT_EQ(gPrimarySurface->row(y - 3)[399], gold) << "no diamond at " << y;
            EXPECT_NE(gPrimarySurface->row(y - 3)[380], gold) << "the rule is too thick";
        }
    });
    player.Capture("1-score");
    // The pointer on the reveal button explains it.
    player.Move(REVEAL_X, REVEAL_Y).Wait(8).Do([] {
        EXPECT_TRUE(gFloatingTexts[0].active);
        EXPECT_STREQ(gFloatingTexts[0].text, "Reveal the whole map");
    });
    player.Capture("2-reveal-help");
    player.Click(REVEAL_X, REVEAL_Y).Wait(5).Do([] {
        EXPECT_EQ(gGameMode, MODE_REVEALED_MAP);
        for (int slot = 0; slot < MAX_PLAYERS; ++slot)
            for (const UnitRecord& u : gUnits[slot])
                if (gPlayerTable[slot].active && u.status != UNIT_STATUS_FREE) {
                    EXPECT_EQ(UnitSightLevel(u), 4) << slot << "/" << u.unitIx;
                }
    });
    player.Capture("3-revealed-map");
    // The revealed map's exit leaves the finished scenario for the start menu.
    player.Click(BAR_X, END_TURN_Y).Wait(10).Do([] { EXPECT_EQ(gGameMode, MODE_START_MENU); });
    bool finished = false;
    player.Capture("4-start-menu").Do([&] { finished = true; });
    player.Run();
    EXPECT_TRUE(finished);
}

// A scenario may end on the computer's turn; the revealed map after it is nobody's turn,
// and Esc leaves it all the same.
TEST(TurnScreens, EscLeavesTheRevealedMapAfterTheComputersLastTurn)
{
    HeadlessPlayer player("TurnScreensRevealedEsc");
    ClosePrompts(player);
    player.Wait(10).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(20).Do([] {
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
        gScenarioHeader.totalTurns = 1;
    });
    player.Click(BAR_X, END_TURN_Y).Wait(10).Click(300, 450).Wait(5);
    player.Click(BAR_X, END_TURN_Y).Wait(10).Do([] { ASSERT_EQ(gGameMode, MODE_SCORE); });
    player.Click(REVEAL_X, REVEAL_Y).Wait(5).Do([] {
        ASSERT_EQ(gGameMode, MODE_REVEALED_MAP);
        // The slot left on turn is the computer's.
        ASSERT_TRUE(IsValidPlayer(gCurrentPlayer));
        gPlayerTable[gCurrentPlayer].computer = 1;
        ASSERT_FALSE(IsLocalPlayersTurn());
    });
    player.Capture("1-revealed-map-computer-last");
    player.Key(KEY_ESCAPE).Wait(10).Do([] { EXPECT_EQ(gGameMode, MODE_START_MENU); });
    bool finished = false;
    player.Capture("2-start-menu").Do([&] { finished = true; });
    player.Run();
    EXPECT_TRUE(finished);
}

// Whether the large flag of the side's first nation stands centred on the column, as the
// score screen mounts it.
bool SideFlagAt(int side, int centreX)
{
    for (int slot = 0; slot < MAX_PLAYERS; ++slot) {
        if (!gPlayerTable[slot].active || gPlayerTable[slot].side != side) continue;
        const int image = gScenarioPlayers[slot].nations[0] + 19;
        if (image < 20 || uint32_t(image) >= gShapesFlags1.count) return false;
        const ShapeImage& flag = gShapesFlags1.images[image];
        const int left = centreX - flag.width / 2, top = 238;
        int opaque = 0, shown = 0;
        for (int y = 0; y < flag.height; ++y)
            for (int x = 0; x < flag.width; ++x) {
                const uint16_t p = flag.surface->row(y)[x];
                if (flag.surface->hasColorKey && p == flag.surface->colorKey) continue;
                ++opaque;
                shown += gPrimarySurface->row(top + y)[left + x] == p;
            }
        return opaque > 0 && shown == opaque;
    }
    return false;
}

// The computer has won against the person in the west: its result is told as the west's
// defeat. The screen says so, names the winner, and puts each side's own count under its
// own flag, the winner's on the left.
TEST(TurnScreens, AComputersVictoryShowsWhoWonAndEachSidesCaptures)
{
    HeadlessPlayer player("TurnScreensComputerWins");
    player.Wait(10).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(20).Do([] {
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
        gPlayerTable[EAST].computer = 1;
        gDossiers[EAST].captures = 6;
        gDossiers[WEST].captures = 0;
        // As the victory test tells a computer's victory: the person's side lost.
        gForcedResult[0] = gPlayerTable[WEST].side;
        gForcedResult[1] = RESULT_LOSS;
        OpenScoreScreen(0);
    });
    player.Wait(6).Capture("1-score").Do([] {
        ASSERT_EQ(gGameMode, MODE_SCORE);
        const int west = gPlayerTable[WEST].side, east = gPlayerTable[EAST].side;
        const ScoreOutcome o = ScoreScreenOutcome();
        EXPECT_EQ(o.side, west);
        EXPECT_EQ(o.result, RESULT_LOSS);
        EXPECT_EQ(o.winner, east);
        EXPECT_EQ(SideCaptures(east), 6);
        EXPECT_EQ(SideCaptures(west), 0);
        EXPECT_TRUE(SideFlagAt(east, 230)) << "the winner's flag is not on the left";
        EXPECT_TRUE(SideFlagAt(west, 570));
        // Nothing of the main bar left over from the map: its buttons do not answer here.
        const HotspotRect& endTurn = gMainBarButtons[11].rect;
        const int x = endTurn.left + 12, y = endTurn.top + 12;
        const uint16_t map = gMapSurface->row(y - gViewTop + gScrollY)[x - gViewLeft + gScrollX];
        EXPECT_EQ(gPrimarySurface->row(y)[x], map) << "the end-of-turn button still shows";
    });
    player.Run();
}

// Who the score screen says won, from the result the victory test stored: a victory is
// the side's own, a loss the other side's win; a campaign tells what it books for slot 0,
// which takes anything told of the other side as slot 0's loss.
TEST(TurnScreens, TheScoreScreensWinnerFollowsTheStoredResult)
{
    const uint8_t side0 = gPlayerTable[0].side, active0 = gPlayerTable[0].active;
    const uint8_t campaign = gCampaignGame;
    gPlayerTable[0].active = 1;
    gPlayerTable[0].side = 1; // slot 0 plays the west
    struct Case {
        const char* why;
        uint8_t campaign, told, result;
        int side, shown, winner;
    } const cases[] = {
        {"the west's victory", 0, 1, RESULT_VICTORY, 1, RESULT_VICTORY, 1},
        {"the west's defeat", 0, 1, RESULT_LOSS, 1, RESULT_LOSS, 0},
        {"the east ran out of turns", 0, 0, RESULT_LOSS, 0, RESULT_LOSS, 1},
        {"a campaign: slot 0's brilliant victory", 1, 1, RESULT_BRILLIANT_VICTORY, 1,
         RESULT_BRILLIANT_VICTORY, 1},
        {"a campaign: told of the east, booked as slot 0's loss", 1, 0, RESULT_LOSS, 1, RESULT_LOSS,
         0},
        {"no winner", 0, 2, RESULT_LOSS, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        gCampaignGame = c.campaign;
        gWinningSide = c.told;
        gScenarioResult = c.result;
        const ScoreOutcome o = ScoreScreenOutcome();
        EXPECT_EQ(o.side, c.side);
        EXPECT_EQ(o.result, c.shown);
        EXPECT_EQ(o.winner, c.winner);
    }
    gCampaignGame = campaign;
    gPlayerTable[0].side = side0;
    gPlayerTable[0].active = active0;
    gScenarioResult = RESULT_NONE;
    gWinningSide = 2;
}

// A click anywhere but on the reveal button, or Esc, leaves the score screen.
TEST(TurnScreens, AClickOrEscOnTheScoreScreenLeavesForTheStartMenu)
{
    for (const bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "a click");
        HeadlessPlayer player(esc ? "TurnScreensScoreEsc" : "TurnScreensScoreClick");
        player.Wait(10).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(20).Do([] {
            ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
            gScenarioHeader.totalTurns = 1;
        });
        player.Click(BAR_X, END_TURN_Y).Wait(10).Click(300, 450).Wait(5);
        player.Click(BAR_X, END_TURN_Y).Wait(10).Do([] { ASSERT_EQ(gGameMode, MODE_SCORE); });
        if (esc)
            player.Key(KEY_ESCAPE);
        else
            player.Click(200, 500);
        player.Wait(10).Do([] { EXPECT_EQ(gGameMode, MODE_START_MENU); });
        bool finished = false;
        player.Do([&] { finished = true; });
        player.Run();
        EXPECT_TRUE(finished);
    }
}

// The long date in the data set's language, and nothing for a date that cannot be.
TEST(TurnScreens, LongDatesByLanguage)
{
    struct Case {
        int day, month, year, language;
        const char* text;
    };
    const Case cases[] = {
        {14, 3, 31, LANGUAGE_ENGLISH, "14 March 2031"},
        {12, 5, 5, LANGUAGE_ENGLISH, "12 May 2005"},
        {1, 3, 31, LANGUAGE_GERMAN, "1. M\344rz 2031"},
        {2, 12, 10, LANGUAGE_FRENCH, "2 d\351cembre 2010"},
        {29, 2, 4, LANGUAGE_ENGLISH, "29 February 2004"}, // a leap year
        {29, 2, 5, LANGUAGE_ENGLISH, ""},
        // The turn calendar gives year 100 a 29 February, so its date has a text.
        {29, 2, 100, LANGUAGE_ENGLISH, "29 February 2100"},
        {31, 4, 5, LANGUAGE_ENGLISH, ""},
        {0, 1, 5, LANGUAGE_ENGLISH, ""},
        {1, 13, 5, LANGUAGE_ENGLISH, ""},
        {1, 0, 5, LANGUAGE_ENGLISH, ""},
    };
    for (const Case& c : cases) {
        char out[64] = "x";
        EXPECT_EQ(FormatLongDate(c.day, c.month, c.year, c.language, out, sizeof out),
                  c.text[0] != 0)
            << c.day << "." << c.month << "." << c.year;
        EXPECT_STREQ(out, c.text);
    }
}

// The victory hexes a side holds: its own list's hexes that it owns, 255 as soon as the
// other side holds one hex of its own list, and 255 for a side that is none of the two.
TEST(TurnScreens, CountVictoryHexes)
{
    const BorrowedWorld borrowed;
    // Side 0 must take (1,1), (2,1), (3,1), (4,1); side 1 must take (1,5) and (2,5).
    gVictoryHexCount[0] = 4;
    gVictoryHexCount[1] = 2;
    for (int i = 0; i < 4; ++i)
        gVictoryHexes[0][i] = {int16_t(1 + i), 1, 0};
    for (int i = 0; i < 2; ++i)
        gVictoryHexes[1][i] = {int16_t(1 + i), 5, 0};
    auto hold = [](int x, int y, int side) {
        uint32_t f = SetHexOwner(gHexMap[y][x].hexFlags, side == 1 ? 0 : 1);
        gHexMap[y][x].hexFlags = side == 1 ? (f | HEX_SIDE) : (f & ~HEX_SIDE);
    };
    EXPECT_EQ(CountVictoryHexes(0), 0);
    hold(1, 1, 0);
    hold(3, 1, 0);
    hold(4, 1, 1); // taken back by the side it belongs to: not counted for side 0
    EXPECT_EQ(CountVictoryHexes(0), 2);
    EXPECT_EQ(CountVictoryHexes(1), 255) << "side 0 holds hexes of its own list";
    hold(2, 5, 1); // side 1 holds one of its own list
    EXPECT_EQ(CountVictoryHexes(0), 255);
    // Side 0 loses its two: side 1 counts its one.
    hold(1, 1, 1);
    hold(3, 1, 1);
    EXPECT_EQ(CountVictoryHexes(1), 1);
    EXPECT_EQ(CountVictoryHexes(2), 255);
}

// The campaign's new-equipment step shows nothing: play starts at once, the second slot
// played by the computer outside a network game and left as it was in one.
TEST(TurnScreens, TheNewEquipmentStepStartsPlay)
{
    HeadlessPlayer player("TurnScreensNewEquipment");
    player.Wait(10).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(20).Do([] {
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
        gNetworkGame = 0;
        gPlayerTable[EAST].computer = 0;
        ShowNewEquipment(1, 5, 5, 5, 8);
        EXPECT_EQ(gPlayerTable[EAST].computer, 1);
        EXPECT_EQ(int(gTurnNumber), 1);
        EXPECT_EQ(int(gCurrentPlayer), WEST);
        EXPECT_EQ(gGameMode, MODE_WINNER) << "the first turn opens";
        EXPECT_EQ(gScenarioResult, RESULT_NONE);

        gPlayerTable[EAST].computer = 0;
        gNetworkGame = 1;
        gMyPlayerSlot = WEST;
        ContinueFromNewEquipment();
        EXPECT_EQ(gPlayerTable[EAST].computer, 0) << "a network game keeps its people";
        gNetworkGame = 0;
        gMyPlayerSlot = 255;
    });
    bool finished = false;
    player.Do([&] { finished = true; });
    player.Run();
    EXPECT_TRUE(finished);
}

namespace {

class CampaignResultLinesTest : public InterfaceDataTest {
  protected:
    void SetUp() override
    {
        InterfaceDataTest::SetUp();
        borrowed = std::make_unique<BorrowedWorld>();
        gPlayerTable[0].active = gPlayerTable[1].active = 1;
        gPlayerTable[1].side = 1;
    }
    void TearDown() override
    {
        borrowed.reset();
        InterfaceDataTest::TearDown();
    }
    // Side 0 must take hexes (1..count, 1); it holds the first `held` of them.
    static void Hold(int count, int held)
    {
        gVictoryHexCount[0] = uint16_t(count);
        gVictoryHexCount[1] = 0;
        for (int i = 0; i < count; ++i) {
            gVictoryHexes[0][i] = {int16_t(1 + i), 1, 0};
            gHexMap[1][1 + i].hexFlags =
                SetHexOwner(0, i < held ? 0 : 1) | (i < held ? 0 : HEX_SIDE);
        }
    }
    std::unique_ptr<BorrowedWorld> borrowed;
};

} // namespace

// The lines that tell the campaign player how each result is reached.
TEST_F(CampaignResultLinesTest, VictoryHexesGiveTheShortfallUntilTheFirstResultReached)
{
    gScenarioHeader.victoryHexes[0] = 5;
    gScenarioHeader.victoryHexes[1] = 3;
    gScenarioHeader.victoryHexes[2] = 2;
    Hold(6, 4);
    const CampaignResultLines lines = FormatCampaignResultLines();
    EXPECT_EQ(lines[0], "1 short of Brilliant Victory");
    EXPECT_EQ(lines[1], "Held: Victory");
    for (int i = 2; i < CAMPAIGN_RESULT_ELEMENTS; ++i)
        EXPECT_EQ(lines[size_t(i)], "") << i;

    // The other side holding a hex of its own list: no line at all.
    gVictoryHexCount[1] = 1;
    gVictoryHexes[1][0] = {1, 5, 0};
    gHexMap[5][1].hexFlags = SetHexOwner(0, 1) | HEX_SIDE;
    for (const std::string& line : FormatCampaignResultLines())
        EXPECT_EQ(line, "");
}

TEST_F(CampaignResultLinesTest, TurnLimitsGiveTheTurnsLeftTheLastTurnOrADash)
{
    gTurnNumber = 3;
    gScenarioHeader.turnLimit[0] = 2; // past
    gScenarioHeader.turnLimit[1] = 3; // this turn
    gScenarioHeader.turnLimit[2] = 7; // turns 3 to 7 left
    CampaignResultLines lines = FormatCampaignResultLines();
    const CampaignResultLines expected = {"Brilliant Victory", "Victory",     "Minor Victory", "-",
                                          "last turn",         "5 turns left"};
    EXPECT_EQ(lines, expected);

    gScenarioHeader.turnLimit[2] = 0; // no limit: the result's name alone
    lines = FormatCampaignResultLines();
    EXPECT_EQ(lines[2], "Minor Victory");
    EXPECT_EQ(lines[5], "");
}

// A campaign's result lines on the between-turns panel, decided by victory hexes: each
// fits the column left of the turns column, whatever the count still missing, and the
// panel shows them.
TEST(TurnScreens, TheResultLinesOfACampaignFitTheirColumn)
{
    HeadlessPlayer player("TurnScreensResultLines");
    uint8_t kept[3] = {};
    player.Wait(10).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(20).Do([&] {
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
        std::memcpy(kept, gScenarioHeader.victoryHexes, sizeof kept);
        const ScreenElement& e = gScreenElements[176];
        const int room = e.x2 - e.x1;
        char line[TEXT_BUFFER_SIZE];
        for (int result = 34; result <= 36; ++result) {
            FormatTextLine(line, sizeof line, GuiText(218), "s", "%s", GuiText(result));
            EXPECT_LE(GetTextWidth(line), room) << line;
            for (int missing : {1, 9, 12, 40, 99}) {
                FormatTextLine(line, sizeof line, GuiText(219), "ds", "%d %s", missing,
                               GuiText(result));
                EXPECT_LE(GetTextWidth(line), room) << line;
            }
        }
        // Thresholds out of reach, so all three lines show what is missing.
        gCampaignGame = 1;
        gScenarioHeader.victoryHexes[0] = 40;
        gScenarioHeader.victoryHexes[1] = 30;
        gScenarioHeader.victoryHexes[2] = 20;
        OpenScenarioStatus();
    });
    player.Wait(5).Capture("1-result-lines").Do([&] {
        EXPECT_EQ(gGameMode, MODE_WINNER);
        gCampaignGame = 0;
        std::memcpy(gScenarioHeader.victoryHexes, kept, sizeof kept);
    });
    player.Click(400, 300).Wait(5).Do([] { EXPECT_EQ(gGameMode, MODE_MAIN_MAP); });
    player.Run();
}

namespace {

// The pale letters of the continue hint at the right end of the panel's last line; the
// air supremacy's line beside it is green and stands further left.
int ContinueHintInk()
{
    return PaleInk(480, 319, 643, 332);
}

} // namespace

// A between-turns screen that waits for the player says so, and Return, Space and Esc
// go on as a click does. The computer's screen waits as well: once it is gone on from,
// the computer plays its turn by itself and the person's next turn comes up.
TEST(TurnScreens, AWaitingBetweenTurnsScreenSaysHowItGoesOnAndTakesTheKeys)
{
    HeadlessPlayer player("TurnScreensContinueKeys");
    ClosePrompts(player);
    player.Wait(10).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(20).Do([] {
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
        EXPECT_STREQ(GuiText(TEXT_CONTINUE_HINT), "Click, or press Return, Esc or Space, to go on");
    });
    struct KeyCase {
        int32_t key;
        const char* shot;
    };
    for (KeyCase k : {KeyCase{KEY_RETURN, "1-waits-return"}, KeyCase{KEY_SPACE, "2-waits-space"},
                      KeyCase{KEY_ESCAPE, "3-waits-esc"}}) {
        player.Click(BAR_X, END_TURN_Y).Wait(10).Do([] {
            ASSERT_EQ(gGameMode, MODE_WINNER);
            EXPECT_GT(ContinueHintInk(), 40) << "the waiting screen does not say how it goes on";
        });
        player.Capture(k.shot);
        player.Key(k.key).Wait(8).Do(
            [k] { EXPECT_NE(gGameMode, MODE_WINNER) << "key " << k.key << " did not go on"; });
        // Deployment, when units wait, is left as it is done.
        player.Do([] {
            if (gGameMode == MODE_DEPLOY) EndDeployment();
        });
        player.Wait(4);
    }
    // The other slot goes to the computer: its screen waits too, and once gone on from,
    // the computer plays and hands the turn back.
    int16_t computerSlot = -1, turn = 0;
    player.Do([&] {
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
        computerSlot = int16_t(1 - gCurrentPlayer);
        gPlayerTable[computerSlot].computer = 1;
        gMyPlayerSlot = int16_t(gCurrentPlayer);
    });
    player.Click(BAR_X, END_TURN_Y).Wait(10).Do([&] {
        ASSERT_EQ(gGameMode, MODE_WINNER);
        ASSERT_EQ(gCurrentPlayer, computerSlot);
        turn = gTurnNumber;
        EXPECT_GT(ContinueHintInk(), 40);
    });
    player.Capture("4-computer-waits");
    player.Key(KEY_RETURN).Wait(60).Do([&] {
        ASSERT_EQ(gGameMode, MODE_WINNER) << "the computer's turn did not pass on";
        EXPECT_NE(gCurrentPlayer, computerSlot);
        EXPECT_GE(int(gTurnNumber), int(turn));
    });
    player.Capture("5-person-next");
    player.Run();
    EXPECT_FALSE(player.scriptRanOut() && HasFailure());
}

// 29 February of year 100: the turn calendar gives the day, and the between-turns
// screen writes its date.
TEST(TurnScreens, TheLeapDayOfYearHundredHasItsDate)
{
    HeadlessPlayer player("TurnScreensLeapDay");
    ClosePrompts(player);
    player.Wait(10).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(20).Do([] {
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
        ASSERT_EQ(DaysInMonth(2, 100), 29);
        gScenarioHeader.day = 29;
        gScenarioHeader.month = 2;
        gScenarioHeader.year = 100;
        OpenScenarioStatus();
    });
    player.Wait(8).Capture("1-leap-day").Do([] {
        ASSERT_EQ(gGameMode, MODE_WINNER);
        // The date's line, between the turn's and the weather's, holds letters.
        const uint16_t green = TextColourToPixel16(TEXT_COLOUR_GREEN);
        int ink = 0;
        for (int y = 265; y <= 278; ++y)
            for (int x = 176; x <= 398; ++x)
                ink += gPrimarySurface->row(y)[x] == green;
        EXPECT_GT(ink, 30) << "the date is blank";
    });
    player.Run();
    EXPECT_FALSE(player.scriptRanOut() && HasFailure());
}
