// The turn sequence: slot order, the turn passing, unit cycling, the viewer's side,
// the weather spells and the calendar.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "engine/Gui.h"
#include "rules/GameState.h"
#include "rules/Phase.h"
#include "rules/Random.h"
#include "rules/Unit.h"
#include "rules/Victory.h"
#include "shell/Forces.h"
#include "support/CatalogueTest.h"

namespace {

using namespace unit_catalogue;

// Gives the turn-sequence tests a known world. SetUp clears the player table and writes the
// globals the rules read, and the helpers then seat players, place units that can act and fix the
// dice. The order in a test matters: Slot before Ready, because Ready copies the side from the
// player table, and ScriptDice right before the call whose rolls it feeds.
class PhaseTest : public UnitWorldTest {
  protected:
    void SetUp() override
    {
        // The base fixture goes first, so that the values below are laid over its world.
        UnitWorldTest::SetUp();
        ClearPlayerTable();
        // -1 means that no player is on turn yet. A test that needs one sets it or lets
        // StartScenarioPlay choose.
        gCurrentPlayer = -1;
        gViewerPlayer = 0;
        gNetworkGame = 0;
        // 255 matches no slot, which stands for hot seat: IsLocalPlayersTurn then accepts a person
        // in any slot. A value of 0 to 3 would tie this machine to one slot.
        gMyPlayerSlot = 255;
        gCampaignGame = 0;
        gCampaignScenarioIndex = 0;
        gScenarioStartReview = 0;
        gDiceRecord = 0;
        gDiceReplay = 0;
        gAboveRules.mainMapMode();
        gVictoryHexCount[0] = gVictoryHexCount[1] = 0;
        // A ten-turn scenario whose first turn is a day turn, dated day 10 of month 3. The turn
        // tests count from this date, and their few steps (10 to 13) stay clear of a month's end.
        gScenarioHeader.totalTurns = 10;
        gScenarioHeader.firstTurnDay = 1;
        gScenarioHeader.day = 10;
        gScenarioHeader.month = 3;
        gScenarioHeader.year = 4;
        gScenarioHeader.climate = CLIMATE_TEMPERATE_WARM;
    }
    void TearDown() override
    {
        // A test that scripted its dice leaves replay switched on. Without this, later tests would
        // go on drawing from the old list instead of the random generator.
        gDiceReplay = 0;
        gDiceRecord = 0;
        // ViewerSide has a case that turns the fog off, so it is put back here for the tests that
        // follow.
        gFogOfWar = 1;
        UnitWorldTest::TearDown();
    }

    // The next rolls come from this list, in order.
    static void ScriptDice(std::initializer_list<int16_t> rolls)
    {
        // The table is reset before it is filled, so the script starts at index 0. That is why
        // tests can read gDiceIndex afterwards as the number of dice drawn.
        ResetDiceTable();
        int i = 0;
        for (int16_t r : rolls)
            gDiceTable[i++] = r;
        // With replay on, rolls come from the table and not from the generator. Recording is off,
        // so the script is not taken for a turn's dice being gathered.
        gDiceReplay = 1;
        gDiceRecord = 0;
    }

    // Seats a player through SetPlayerSlot, which also clears the slot's done flag, so a test that
    // wants done set must write it after this call. A failed ASSERT returns from this helper
    // alone: the test goes on, but the table is not indexed with a refused slot.
    static void Slot(int slot, int side, bool computer = false)
    {
        ASSERT_EQ(SetPlayerSlot(slot, side, STANCE_DEFENSIVE), 1);
        gPlayerTable[slot].computer = computer ? 1 : 0;
    }

    // A unit of the player on the map that may act this turn.
    static UnitRecord& Ready(int player, int ix)
    {
        UnitRecord& u = Place(player, ix, EQ_TANK);
        // Spreads indexes over rows of 20, so a player's units stand on different hexes: unit 60
        // is at (0, 3) and unit 99 at (19, 4). Units of two players with the same index share a
        // hex.
        u.x = uint16_t(ix % 20);
        u.y = uint16_t(ix / 20);
        // Read from the player table, so the player's slot must be filled before the unit is made
        // ready.
        u.side = gPlayerTable[player].side;
        u.flags |= UNIT_FLAG_MAY_ACT;
        return u;
    }
};

// --- Calendar -------------------------------------------------------------------

TEST(PhaseCalendar, DaysInMonth)
{
    struct Case {
        int month, year, days;
    };
    // A year divisible by four is a leap year, year 0 included: February has 29 days in years 0
    // and 4 and 28 in year 5.
    constexpr Case kCases[] = {
        {1, 5, 31}, {2, 4, 29}, {2, 5, 28}, {2, 0, 29}, {3, 5, 31},  {4, 5, 30},
        {6, 5, 30}, {7, 5, 31}, {8, 5, 31}, {9, 5, 30}, {11, 5, 30}, {12, 5, 31},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.month << "/" << c.year);
        EXPECT_EQ(DaysInMonth(c.month, c.year), c.days);
    }
}

// The call first raises the turn number, then decides day or night from the new one. In a
// day-first scenario odd turns are day, in a night-first one even turns are. The date moves when
// the new turn is a day turn: from turn 2, day-first gives turn 3 and a new date, while
// night-first gives turn 3 at night with the date unchanged.
TEST_F(PhaseTest, AdvanceTurnDateStepsTheDayOnlyOnDayTurns)
{
    struct Case {
        uint8_t firstTurnDay;
        int16_t turn, day, month, year;
        int16_t wantDay, wantMonth, wantYear;
        uint8_t wantNight;
        const char* why;
    };
    constexpr Case kCases[] = {
        {1, 2, 28, 2, 4, 29, 2, 4, 0, "leap year: February 29 follows"},
        {1, 2, 28, 2, 5, 1, 3, 5, 0, "common year: March 1 follows"},
        {1, 2, 29, 2, 4, 1, 3, 4, 0, "past February 29"},
        {1, 2, 31, 12, 9, 1, 1, 10, 0, "new year"},
        {1, 2, 30, 4, 5, 1, 5, 5, 0, "30-day month"},
        {1, 1, 28, 2, 5, 28, 2, 5, 1, "turn 2 of a day-first scenario is night"},
        {0, 1, 30, 4, 5, 1, 5, 5, 0, "turn 2 of a night-first scenario is day"},
        {0, 2, 30, 4, 5, 30, 4, 5, 1, "turn 3 of a night-first scenario is night"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        gScenarioHeader.firstTurnDay = c.firstTurnDay;
        gTurnNumber = c.turn;
        gScenarioHeader.day = c.day;
        gScenarioHeader.month = c.month;
        gScenarioHeader.year = c.year;
        AdvanceTurnDate();
        EXPECT_EQ(gTurnNumber, c.turn + 1);
        EXPECT_EQ(gScenarioHeader.day, c.wantDay);
        EXPECT_EQ(gScenarioHeader.month, c.wantMonth);
        EXPECT_EQ(gScenarioHeader.year, c.wantYear);
        EXPECT_EQ(gNightTurn, c.wantNight);
    }
}

TEST_F(PhaseTest, DayFirstScenarioAdvancesTheDateOnTurnsThreeFiveSeven)
{
    gTurnNumber = 1;
    // Indexed by the turn number itself, so the first two entries are fillers. A day turn and the
    // night after it share a date: turns 3 and 4 are both the 11th.
    const int16_t wantDay[] = {0, 0, 10, 11, 11, 12, 12, 13}; // by turn number 2..7
    for (int16_t turn = 2; turn <= 7; ++turn) {
        AdvanceTurnDate();
        // Fatal on purpose, since the checks after it take the turn number for granted.
        ASSERT_EQ(gTurnNumber, turn);
        EXPECT_EQ(gScenarioHeader.day, wantDay[turn]) << "turn " << turn;
        EXPECT_EQ(gNightTurn, turn % 2 == 0 ? 1 : 0) << "turn " << turn;
    }
}

// --- Weather --------------------------------------------------------------------

TEST(PhaseWeatherTable, EntriesByClimateAndMonth)
{
    struct Case {
        int climate, month;
        WeatherEntry want;
    };
    // The last two rows pass values outside the table and get its nearest edge: climate 9, month
    // 13 reads as climate 4, month 12, and climate -1, month 0 as climate 0, month 1.
    constexpr Case kCases[] = {
        {0, 1, {20, 2, 0, 10}},   {0, 12, {20, 2, 0, 0}},  {1, 10, {4, 5, 0, 85}},
        {2, 6, {10, 3, 0, 40}},   {2, 12, {5, 7, 10, 45}}, {3, 1, {3, 7, 100, 60}},
        {3, 10, {5, 5, 40, 60}},  {4, 6, {12, 5, 1, 20}},  {4, 12, {3, 7, 100, 80}},
        {9, 13, {3, 7, 100, 80}}, {-1, 0, {20, 2, 0, 10}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "climate " << c.climate << " month " << c.month);
        const WeatherEntry& e = GetWeatherEntry(c.climate, c.month);
        EXPECT_EQ(e.fairLength, c.want.fairLength);
        EXPECT_EQ(e.badLength, c.want.badLength);
        EXPECT_EQ(e.snowPercent, c.want.snowPercent);
        EXPECT_EQ(e.precipitationPercent, c.want.precipitationPercent);
    }
}

// The length is (sum of four dice - 2) / 2, rounded down and then held between n / 2 and 2n - n /
// 2, both in whole numbers. For n = 5 the range is 2 to 8: four fives give (20 - 2) / 2 = 9, which
// is cut to 8, and four ones give 1, which is raised to 2.
TEST_F(PhaseTest, WeatherDurationIsHalfTheFourDiceLessOneAndClamped)
{
    struct Case {
        int n;
        int16_t dice[4];
        int16_t want;
        const char* why;
    };
    constexpr Case kCases[] = {
        {5, {3, 3, 3, 3}, 5, "(12 - 2) / 2"},       {7, {1, 2, 3, 4}, 4, "(10 - 2) / 2"},
        {5, {1, 1, 1, 1}, 2, "1 raised to n / 2"},  {5, {5, 5, 5, 5}, 8, "9 cut to 2n - n / 2"},
        {20, {20, 20, 20, 20}, 30, "39 cut to 30"}, {3, {1, 2, 1, 1}, 1, "(5 - 2) / 2 rounds down"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        ScriptDice({c.dice[0], c.dice[1], c.dice[2], c.dice[3]});
        RollWeatherDuration(c.n);
        EXPECT_EQ(gWeatherCounter, c.want);
        EXPECT_EQ(gDiceIndex, 4) << "four single dice";
    }
}

TEST_F(PhaseTest, WeatherDurationOfTwoStaysBetweenOneAndThree)
{
    // The four bits of the mask run through all 16 throws of four two-sided dice. Their sums of 4
    // to 8 give lengths of 1 to 3, which is also the clamp range for n = 2.
    for (int mask = 0; mask < 16; ++mask) {
        ScriptDice({int16_t(1 + (mask & 1)), int16_t(1 + (mask >> 1 & 1)),
                    int16_t(1 + (mask >> 2 & 1)), int16_t(1 + (mask >> 3 & 1))});
        RollWeatherDuration(2);
        EXPECT_GE(gWeatherCounter, 1);
        EXPECT_LE(gWeatherCounter, 3);
    }
    ScriptDice({2, 2, 2, 2});
    RollWeatherDuration(2);
    EXPECT_EQ(gWeatherCounter, 3);
}

// A counter of 1 ends the spell on this call; a higher one drops by one. When fair weather ends
// the dice go in a fixed order: one for snow or rain, four for the length, one for whether
// anything falls. The kind lasts for the whole bad spell, while the weather shown is drawn anew
// each turn, so a dry turn in a snow spell is overcast (1) with the kind still 3.
TEST_F(PhaseTest, TurnWeatherSpells)
{
    struct Case {
        uint8_t climate;
        int16_t month;
        int32_t weather, kind;
        int16_t counter;
        std::initializer_list<int16_t> dice;
        int32_t wantWeather, wantKind;
        int16_t wantCounter;
        const char* why;
    };
    // Const and not constexpr because the dice lists are backed by arrays local to the function,
    // whose addresses need not be constants. Those arrays live as long as the table, so the loop
    // may read them.
    const Case kCases[] = {
        {2, 5, 0, 0, 3, {}, 0, 0, 2, "a fair spell counts down without dice"},
        {3,
         1,
         0,
         0,
         1,
         {100, 4, 4, 4, 4, 60},
         3,
         3,
         7,
         "fair ends: snow at 100 %, 7 turns, precipitation at 60"},
        {3, 1, 0, 0, 1, {100, 4, 4, 4, 4, 61}, 1, 3, 7, "no precipitation: overcast"},
        {2, 1, 0, 0, 1, {11, 2, 2, 2, 2, 1}, 2, 2, 3, "11 above 10 % snow: rain"},
        {0, 2, 2, 2, 1, {30, 30, 30, 30}, 0, 0, 45, "bad ends: a fair spell, no more dice"},
        {2, 5, 1, 2, 3, {50}, 2, 2, 2, "a bad spell goes on: rain at 50 of 50"},
        {2, 5, 2, 2, 3, {51}, 1, 2, 2, "a bad spell goes on: overcast at 51"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        gScenarioHeader.climate = c.climate;
        gScenarioHeader.month = c.month;
        gWeather = c.weather;
        gBadWeatherKind = c.kind;
        gWeatherCounter = c.counter;
        ScriptDice(c.dice);
        RollTurnWeather();
        EXPECT_EQ(gWeather, c.wantWeather);
        EXPECT_EQ(gBadWeatherKind, c.wantKind);
        EXPECT_EQ(gWeatherCounter, c.wantCounter);
        // The count must match the script exactly. One draw too many or too few would shift all
        // later rolls, and a recorded turn would no longer replay the same way.
        EXPECT_EQ(gDiceIndex, int16_t(c.dice.size()));
    }
}

// A fair start draws four dice for the length. An overcast start first draws one more to settle
// snow or rain, while rain and snow name their kind themselves. No die is spent on whether
// anything falls, because the scenario fixes the first weather. In the last row four ones give (4
// - 2) / 2 = 1, but the counter comes out as 2.
TEST_F(PhaseTest, StartWeather)
{
    struct Case {
        uint8_t climate;
        int16_t month;
        uint8_t start;
        std::initializer_list<int16_t> dice;
        int32_t wantKind;
        int16_t wantCounter;
        const char* why;
    };
    const Case kCases[] = {
        {2, 5, 0, {4, 4, 4, 4}, 0, 7, "fair: a fair spell of (16 - 2) / 2"},
        {2, 5, 0, {8, 8, 8, 8}, 0, 12, "fair: 15 cut to 2 x 8 - 4"},
        {3, 1, 1, {100, 4, 4, 4, 4}, 3, 7, "overcast: snow drawn at 100 %"},
        {2, 5, 1, {1, 4, 4, 4, 4}, 2, 7, "overcast: 1 above 0 % snow gives rain"},
        {3, 1, 3, {4, 4, 4, 4}, 3, 7, "snow keeps its kind, no draw"},
        {0, 2, 2, {1, 1, 1, 1}, 2, 2, "a spell of 1 is raised to 2"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        gScenarioHeader.climate = c.climate;
        gScenarioHeader.month = c.month;
        gScenarioHeader.startWeather = c.start;
        ScriptDice(c.dice);
        RollStartWeather();
        EXPECT_EQ(gWeather, c.start);
        EXPECT_EQ(gBadWeatherKind, c.wantKind);
        EXPECT_EQ(gWeatherCounter, c.wantCounter);
        EXPECT_EQ(gDiceIndex, int16_t(c.dice.size()));
    }
}

// Runs on the seeded generator rather than a script: 40 seeds of 80 turns. The month stays at 2
// throughout because RollTurnWeather is called without AdvanceTurnDate.
TEST_F(PhaseTest, DesertFebruaryBadSpellsStayOvercast)
{
    gScenarioHeader.climate = CLIMATE_DESERT;
    gScenarioHeader.month = 2;
    gScenarioHeader.startWeather = WEATHER_FAIR;
    bool sawBadSpell = false;
    for (int32_t seed = 1; seed <= 40; ++seed) {
        gRandomSeed = seed;
        gRandomState = uint32_t(seed);
        RollStartWeather();
        for (int turn = 0; turn < 80; ++turn) {
            RollTurnWeather();
            ASSERT_LE(gWeather, WEATHER_OVERCAST) << "seed " << seed;
            ASSERT_NE(gBadWeatherKind, WEATHER_SNOW);
            // Without a bad spell somewhere in the runs the checks above would pass on fair
            // weather alone, so the test demands at least one.
            if (gWeather == WEATHER_OVERCAST) sawBadSpell = true;
        }
    }
    EXPECT_TRUE(sawBadSpell);
}

// --- Player slots and the passing of the turn -----------------------------------

TEST_F(PhaseTest, SetPlayerSlotAcceptsOnlySlotsZeroToThreeOnSidesZeroAndOne)
{
    // Set beforehand to show that seating a player wipes the mark of a turn already played.
    gPlayerTable[2].done = 1;
    EXPECT_EQ(SetPlayerSlot(2, 1, STANCE_OFFENSIVE), 1);
    EXPECT_EQ(gPlayerTable[2].active, 1);
    EXPECT_EQ(gPlayerTable[2].done, 0);
    EXPECT_EQ(gPlayerTable[2].side, 1);
    EXPECT_EQ(gPlayerTable[2].stance, STANCE_OFFENSIVE);

    EXPECT_EQ(SetPlayerSlot(4, 0, 0), 0);
    EXPECT_EQ(SetPlayerSlot(-1, 0, 0), 0);
    EXPECT_EQ(SetPlayerSlot(1, 2, 0), 0) << "a side outside 0 and 1 indexes the spot tables";
    EXPECT_EQ(gPlayerTable[1].active, 0);
}

TEST_F(PhaseTest, FindNextActivePlayerAfterALoad)
{
    Slot(0, 0);
    Slot(1, 1);
    Slot(2, 0);
    gPlayerTable[0].done = 1;
    gPlayerTable[1].done = 1;
    gCurrentPlayer = -1;
    // Slots 0 and 1 have played, so slot 2 is next. The current player is left on 1, the slot
    // before it, and not on the slot returned.
    EXPECT_EQ(FindNextActivePlayer(), 2);
    EXPECT_EQ(gCurrentPlayer, 1);
    gPlayerTable[2].done = 1;
    // Once all three have played the answer is 0 and not -1, so a caller cannot read it as "none
    // left".
    EXPECT_EQ(FindNextActivePlayer(), 0);
}

// --- Unit cycling and the active unit --------------------------------------------

TEST_F(PhaseTest, UnitCycling)
{
    struct Case {
        std::initializer_list<int> ready; // units of player 0 that may act
        int16_t active;
        int16_t wantNext, wantPrev, wantActiveAfterPrev;
        bool wantOther;
        const char* why;
    };
    const Case kCases[] = {
        {{5, 10}, 5, 10, 10, 5, true, "two units: both ways lead to the other"},
        {{5, 10, 60}, 10, 60, 5, 10, true, "up and down from the middle"},
        {{5, 60}, 60, 5, 5, 60, true, "upwards wraps from 99 to 0"},
        {{5}, 5, 5, -1, -1, false, "alone: next keeps it, previous clears the selection"},
        {{}, -1, -1, -1, -1, false, "nothing can act"},
        {{3, 99}, -1, 3, 99, -1, true, "no selection: next from 0 up, previous from 99 down"},
        {{99}, -1, 99, 99, -1, true, "no selection: unit 99 is found both ways"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        // The cases share one world. Units left from the case before would be found by the
        // searches and spoil the "alone" and "nothing can act" rows.
        Reset();
        ClearPlayerTable();
        Slot(0, 0);
        Slot(1, 1);
        gCurrentPlayer = 0;
        for (int ix : c.ready)
            Ready(0, ix);
        Ready(1, 7); // another player's unit never counts
        gActiveUnit = c.active;
        EXPECT_EQ(FindNextUnit(), c.wantNext);
        EXPECT_EQ(gActiveUnit, c.active) << "FindNextUnit leaves the selection";
        EXPECT_EQ(AnyOtherUnitCanAct(), c.wantOther);
        // Checked last because it may change gActiveUnit, which the two calls before it depend on.
        EXPECT_EQ(FindPrevUnit(), c.wantPrev);
        EXPECT_EQ(gActiveUnit, c.wantActiveAfterPrev);
    }
}

TEST_F(PhaseTest, CyclingSkipsUnitsThatMayNotActAndUnitsOffTheMap)
{
    Slot(0, 0);
    gCurrentPlayer = 0;
    // Units 2, 3 and 4 each fail for one reason: on hold, without the right to act, or not on the
    // map. The search up from 1 must pass all three to reach 8. The selections 1 and 9 are bare
    // starting points with no unit behind them.
    Ready(0, 2).flags |= UNIT_FLAG_HOLD;
    Ready(0, 3).flags &= ~UNIT_FLAG_MAY_ACT;
    Ready(0, 4).status = UNIT_STATUS_WAITING;
    Ready(0, 8);
    gActiveUnit = 1;
    EXPECT_EQ(FindNextUnit(), 8);
    gActiveUnit = 9;
    EXPECT_EQ(FindPrevUnit(), 8);

    // With nobody on turn the searches must report nothing, although unit 8 is still able to act.
    gCurrentPlayer = -1;
    gActiveUnit = -1;
    EXPECT_EQ(FindNextUnit(), -1);
    EXPECT_FALSE(AnyOtherUnitCanAct());
}

TEST_F(PhaseTest, SetUnitActiveAcceptsOnlyAUnitOfThePlayerOnTurn)
{
    Slot(0, 0);
    Slot(1, 1);
    gCurrentPlayer = 0;
    Ready(0, 6);
    // Player 1 has a ready unit with the same index, so the first refused case fails purely
    // because that player is not on turn.
    Ready(1, 6);
    struct Case {
        int player, unit;
        const char* why;
    };
    constexpr Case kRefused[] = {
        {1, 6, "not on turn"}, {0, -1, "no unit"},        {0, 100, "index past the table"},
        {0, 7, "a free slot"}, {0, -2, "negative index"}, {-1, 6, "no player"},
    };
    for (const Case& c : kRefused) {
        SCOPED_TRACE(c.why);
        // A marker value: a refused call must return 0 and leave the selection at 3.
        gActiveUnit = 3;
        EXPECT_EQ(SetUnitActive(c.player, c.unit, KEEP_VIEW, FROM_MESSAGE), 0);
        EXPECT_EQ(gActiveUnit, 3);
    }
    // Picking another unit gives up the undo of the last move, so an accepted call has to clear
    // this flag.
    gUndoAvailable = 1;
    EXPECT_EQ(SetUnitActive(0, 6, KEEP_VIEW, MADE_HERE), 1);
    EXPECT_EQ(gActiveUnit, 6);
    EXPECT_EQ(gUndoAvailable, 0);
}

// --- The view shown and whose turn it is here ------------------------------------

TEST_F(PhaseTest, ViewerSide)
{
    struct SlotSpec {
        int side;
        bool computer;
    };
    struct Case {
        std::initializer_list<std::pair<int, SlotSpec>> slots;
        int player;
        bool network;
        uint8_t mySlot;
        uint8_t wantSide;
        int16_t wantPlayer;
        uint8_t wantFog;
        const char* why;
    };
    const Case kCases[] = {
        {{{1, {1, false}}}, 1, false, 255, 1, 1, 1, "a person sees his own side"},
        {{{0, {0, false}}, {1, {1, true}}, {3, {1, false}}},
         1,
         false,
         255,
         1,
         3,
         1,
         "a computer slot is watched by a person of its side"},
        {{{0, {0, false}}, {1, {1, true}}},
         1,
         false,
         255,
         0,
         0,
         1,
         "else by the first person of any side"},
        {{{0, {0, true}}, {1, {1, true}}},
         1,
         false,
         255,
         2,
         1,
         0,
         "two computer slots: the whole map is shown"},
        {{{0, {1, false}}, {2, {0, false}}},
         0,
         true,
         2,
         0,
         2,
         1,
         "a network game always shows this machine's slot"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        ClearPlayerTable();
        for (const auto& [slot, spec] : c.slots)
            Slot(slot, spec.side, spec.computer);
        gViewerSide = 2;
        gViewerPlayer = 0;
        gFogOfWar = 1;
        gNetworkGame = c.network ? 1 : 0;
        gMyPlayerSlot = c.mySlot;
        SetViewerSide(c.player);
        EXPECT_EQ(gViewerSide, c.wantSide);
        EXPECT_EQ(gViewerPlayer, c.wantPlayer);
        EXPECT_EQ(gFogOfWar, c.wantFog);
    }
    // The last case leaves the network flag on and TearDown does not reset it, so it is cleared
    // here.
    gNetworkGame = 0;
}

// The slot on turn is marked done, then the search goes up from it and wraps past slot 3. With
// slots 0 and 2 active and 2 on turn, slot 0 is returned if it has not played, and -1 if it has,
// which tells the caller that the turn is over.
TEST_F(PhaseTest, NextPlayerTurnFollowsSlotOrder)
{
    struct Case {
        uint8_t active, done; // bit n: slot n
        int16_t current;
        int16_t want;
        const char* why;
    };
    constexpr Case kCases[] = {
        {0b1111, 0b0000, 0, 1, "the next slot"},
        {0b1010, 0b0000, 1, 3, "inactive slots are passed over"},
        {0b0101, 0b0000, 2, 0, "from slot 2 the search wraps to an unplayed slot 0"},
        {0b0101, 0b0001, 2, -1, "slots 0 and 2: after slot 2 the turn is over"},
        {0b1111, 0b0111, 3, -1, "after the last slot"},
        {0b0011, 0b0000, -1, 1, "no current slot: slot 0 counts as the one that played"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        ClearPlayerTable();
        for (int s = 0; s < MAX_PLAYERS; ++s) {
            if (c.active >> s & 1) Slot(s, s & 1);
            // Has to follow Slot, which clears the flag through SetPlayerSlot.
            gPlayerTable[s].done = c.done >> s & 1;
        }
        gCurrentPlayer = c.current;
        EXPECT_EQ(NextPlayerTurn(1), c.want);
        // A current player of -1 is treated as slot 0, so that is the slot that gets marked.
        EXPECT_EQ(gPlayerTable[c.current < 0 ? 0 : c.current].done, 1);
        if (c.want >= 0) {
            EXPECT_EQ(gCurrentPlayer, c.want);
            EXPECT_EQ(gGameMode, MODE_MAIN_MAP); // the turn screen leads to the main map for now
        }
        gGameMode = MODE_MAIN_MAP;
    }
}

// Follows two players through two full turns. Slots 1 and 3 are empty, so play goes 0, 2, and the
// second EndPlayerTurn finds nobody left and starts turn 2 with both done flags cleared. The ready
// units 4 and 7 show that the selection passes to the new player's own unit.
TEST_F(PhaseTest, EndPlayerTurnPassesToTheNextSlotThenStartsTheNextTurn)
{
    Slot(0, 0);
    Slot(2, 1);
    Ready(0, 4);
    Ready(2, 7);
    gScenarioHeader.startWeather = WEATHER_FAIR;
    gScenarioHeader.month = 5;
    StartScenarioPlay(true, 1);
    ASSERT_EQ(gTurnNumber, 1);
    EXPECT_EQ(gScenarioHeader.day, 10) << "the first turn keeps the scenario's date";
    EXPECT_EQ(gCurrentPlayer, 0);
    EXPECT_EQ(gActiveUnit, 4);
    EXPECT_EQ(gViewerSide, 0);
    EXPECT_EQ(gGameMode, MODE_MAIN_MAP); // the turn screen leads to the main map for now
    EXPECT_EQ(gScenarioResult, RESULT_NONE);

    gGameMode = MODE_MAIN_MAP;
    EndPlayerTurn(MADE_HERE);
    EXPECT_EQ(gDiceRecord, 0) << "the turn's dice have gone with the end-turn message";
    EXPECT_EQ(gCurrentPlayer, 2);
    EXPECT_EQ(gActiveUnit, 7);
    EXPECT_EQ(gViewerSide, 1);
    EXPECT_EQ(gPlayerTable[0].done, 1);
    EXPECT_EQ(gTurnNumber, 1);

    EndPlayerTurn(MADE_HERE);
    EXPECT_EQ(gTurnNumber, 2);
    EXPECT_EQ(gCurrentPlayer, 0);
    EXPECT_EQ(gPlayerTable[0].done, 0);
    EXPECT_EQ(gPlayerTable[2].done, 0);
    EXPECT_EQ(gNightTurn, 1);
    EXPECT_EQ(gScenarioHeader.day, 10) << "turn 2 is a night turn";

    EndPlayerTurn(MADE_HERE);
    EndPlayerTurn(MADE_HERE);
    EXPECT_EQ(gTurnNumber, 3);
    EXPECT_EQ(gScenarioHeader.day, 11);
}

TEST_F(PhaseTest, StartScenarioPlayClearsAForcedResult)
{
    Slot(0, 0);
    Slot(1, 1);
    // Sets up a victory still waiting to be forced. Starting play has to move the first entry to 2
    // or more, so that a result left from before does not end the new battle.
    gForcedResult[0] = 1;
    gForcedResult[1] = RESULT_VICTORY;
    StartScenarioPlay(true, 1);
    EXPECT_EQ(gScenarioResult, RESULT_NONE);
    EXPECT_EQ(gGameMode, MODE_MAIN_MAP); // the turn screen leads to the main map for now
    EXPECT_GE(gForcedResult[0], 2);
}

TEST_F(PhaseTest, LaterCampaignScenarioOpensTheArmyReviewFirst)
{
    // The slot on turn when the last battle ended (the computer's, when its move ended
    // it) does not decide: the review is the first slot's, the person's.
    for (int16_t lastOnTurn : {0, 1}) {
        SCOPED_TRACE(lastOnTurn);
        Slot(0, 0);
        Slot(1, 1, true);
        gCampaignGame = 1;
        gCampaignScenarioIndex = 3;
        // The first pass leaves the review flag set and the mode at MODE_FORCES, so both are put
        // back or the second pass would prove nothing.
        gScenarioStartReview = 0;
        gCurrentPlayer = lastOnTurn;
        gAboveRules.mainMapMode();
        // An arbitrary number that must survive the call, showing that the first turn waits until
        // the review is done.
        gTurnNumber = 12;
        StartScenarioPlay(true, 0);
        EXPECT_EQ(gScenarioStartReview, 1);
        EXPECT_EQ(gGameMode, MODE_FORCES);
        EXPECT_EQ(gCurrentPlayer, 0);
        EXPECT_EQ(gTurnNumber, 12) << "the roster's Done starts the first turn";
    }
}

// NewTurn raises the number before comparing it: turn 3 of 3 becomes 4, the game ends and the call
// returns 0. From turn 1 it returns 1 and play goes on.
TEST_F(PhaseTest, NewTurnPastTheLastTurnOpensTheScoreScreen)
{
    Slot(0, 0);
    Slot(1, 1, true);
    gScenarioHeader.totalTurns = 3;
    gTurnNumber = 3;
    gCurrentPlayer = 1;
    EXPECT_EQ(NewTurn(true, 0), 0);
    EXPECT_EQ(gTurnNumber, 4);
    EXPECT_EQ(gGameMode, MODE_SCORE);
    EXPECT_EQ(gScenarioResult, RESULT_LOSS);
    EXPECT_EQ(gWinningSide, 1) << "time runs out: the loss is told for the other side of slot 0";

    // The first half leaves a loss and the score screen behind, and both are cleared so that the
    // second call starts from a battle in progress.
    gScenarioResult = RESULT_NONE;
    gGameMode = MODE_MAIN_MAP;
    gTurnNumber = 1;
    EXPECT_EQ(NewTurn(true, 0), 1);
    EXPECT_EQ(gGameMode, MODE_WINNER); // a turn that goes on opens the between-turns screen
}

// In play the slot on turn must belong to a person, and either this machine holds that slot or its
// own slot is 255. The map chooser and the editor answer true whoever is on turn, even with no
// player or a computer there.
TEST_F(PhaseTest, IsLocalPlayersTurn)
{
    struct Case {
        int16_t current;
        bool computer;
        uint8_t mySlot;
        int32_t mode;
        bool want;
        const char* why;
    };
    constexpr Case kCases[] = {
        {0, false, 255, MODE_MAIN_MAP, true, "hot seat: every person plays here"},
        {0, false, 0, MODE_MAIN_MAP, true, "my slot"},
        {0, false, 1, MODE_MAIN_MAP, false, "another machine's slot"},
        {0, true, 255, MODE_MAIN_MAP, false, "the computer's turn"},
        {-1, false, 255, MODE_MAIN_MAP, false, "between turns"},
        {-1, false, 255, MODE_MAP_CHOOSER, true, "the map chooser"},
        {0, true, 255, MODE_EDIT_SCENARIO, true, "the editor"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        ClearPlayerTable();
        Slot(0, 0, c.computer);
        gCurrentPlayer = c.current;
        gMyPlayerSlot = c.mySlot;
        gGameMode = c.mode;
        EXPECT_EQ(IsLocalPlayersTurn(), c.want);
    }
}

} // namespace
