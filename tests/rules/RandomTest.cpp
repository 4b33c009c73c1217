#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <iterator>

#include "rules/GameState.h"
#include "rules/Random.h"

namespace {

// Every test starts with the generator seeded as the C runtime starts it (state 1),
// both flags off, an empty table and a game on this machine only.
class Dice : public ::testing::Test {
  protected:
    void SetUp() override
    {
        gRandomState = 1;
        gRandomSeed = 0;
        gDiceRecord = 0;
        gDiceReplay = 0;
        gNetworkGame = 0;
        ResetDiceTable();
    }
    void TearDown() override { SetUp(); }
};

// The first draws of the generator from seed 1 are 41, 18467, 6334, 26500: state 1 ×
// 214013 + 2531011 = 2745024, whose bits 16..30 are 41; and so on.
constexpr int32_t kDrawsFromSeed1[] = {41, 18467, 6334, 26500};

TEST_F(Dice, GeneratorGivesTheWorkedDrawsFromASeed)
{
    for (int32_t expected : kDrawsFromSeed1)
        EXPECT_EQ(RandomDraw(), expected);

    // Seed 5: 5 × 214013 + 2531011 = 3601076 → 54; the next state gives 28693.
    gNetworkGame = 1;
    SetRandomSeed(5, __LINE__, __FILE__);
    EXPECT_EQ(RandomDraw(), 54);
    EXPECT_EQ(RandomDraw(), 28693);
}

TEST_F(Dice, RandomBelowIsTheDrawModuloN)
{
    EXPECT_EQ(RandomBelow(100), 41);
    EXPECT_EQ(RandomBelow(1000), 467);
    EXPECT_EQ(RandomBelow(0), 0);
    EXPECT_EQ(RandomBelow(-7), 0);
    EXPECT_EQ(RandomBelow(7), 6); // 6334 = 7 × 904 + 6
}

TEST_F(Dice, PlainRollSumsTheDiceAndTouchesNoTable)
{
    // 41 % 4 + 1 = 2, 18467 % 4 + 1 = 4, 6334 % 4 + 1 = 3.
    EXPECT_EQ(ROLL_DICE(3, 4), 9);
    EXPECT_EQ(gDiceIndex, 0);
    EXPECT_EQ(gDiceTable[0], 0);

    struct Case {
        int16_t count, sides, expected;
        const char* why;
    };
    const Case cases[] = {
        {0, 6, 0, "no dice"},
        {-3, 6, 0, "a negative count rolls nothing"},
        {3, 0, 3, "dice without sides show 1 each"},
        {2, -4, 2, "negative sides count as none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(ROLL_DICE(c.count, c.sides), c.expected);
    }
}

TEST_F(Dice, AnyRollStaysInsideWhatTheDiceCanShow)
{
    for (int i = 0; i < 2000; ++i) {
        const int16_t r = ROLL_DICE(3, 4);
        ASSERT_GE(r, 3);
        ASSERT_LE(r, 12);
    }
}

TEST_F(Dice, RecordedRollsReplayOnAnotherMachine)
{
    gDiceRecord = 1;
    // 41 % 20 + 1 = 2; then (18467 % 6 + 1) + (6334 % 6 + 1) = 6 + 5.
    EXPECT_EQ(ROLL_DICE(1, 20), 2);
    EXPECT_EQ(ROLL_DICE(2, 6), 11);
    EXPECT_EQ(gDiceIndex, 2);
    EXPECT_EQ(gDiceTable[0], 2);
    EXPECT_EQ(gDiceTable[1], 11);

    // The receiver copies the table, replays from entry 0 and draws nothing, whatever
    // its own generator holds.
    int16_t received[DICE_TABLE_SIZE];
    std::copy(std::begin(gDiceTable), std::end(gDiceTable), received);
    ResetDiceTable();
    std::copy(std::begin(received), std::end(received), gDiceTable);
    gDiceRecord = 0;
    gDiceReplay = 1;
    gRandomState = 12345;
    EXPECT_EQ(ROLL_DICE(1, 20), 2);
    EXPECT_EQ(ROLL_DICE(2, 6), 11);
    EXPECT_EQ(gDiceIndex, 2);
    EXPECT_EQ(gRandomState, 12345u);
}

TEST_F(Dice, RecordingAtTheEndOfTheTable)
{
    gDiceRecord = 1;
    gDiceIndex = 199;
    EXPECT_EQ(ROLL_DICE(1, 100), 42); // 41 % 100 + 1, stored in the last entry
    EXPECT_EQ(gDiceTable[199], 42);
    EXPECT_EQ(gDiceIndex, 200);

    // Past the table the mean roll stands in on the recording machine as well, and the
    // index stays at the end.
    EXPECT_EQ(ROLL_DICE(2, 6), 6);
    EXPECT_EQ(gDiceIndex, 200);
    EXPECT_EQ(ROLL_DICE(1, 20), 10);
    EXPECT_EQ(gDiceIndex, 200);
    EXPECT_EQ(gDiceTable[199], 42);
}

TEST_F(Dice, ReplayPastTheTableGivesTheMeanAndNeverWraps)
{
    gDiceReplay = 1;
    gDiceIndex = 199;
    gDiceTable[199] = 7;
    EXPECT_EQ(ROLL_DICE(1, 100), 7);
    EXPECT_EQ(gDiceIndex, 200);
    EXPECT_EQ(ROLL_DICE(1, 100), 50);
    EXPECT_EQ(gDiceIndex, 200);

    // However many rolls an action makes, the index never comes round to the table's
    // start (an i16 that kept counting would wrap to negative).
    for (int i = 0; i < 40000; ++i)
        ROLL_DICE(1, 6);
    EXPECT_EQ(gDiceIndex, 200);

    // An index set outside the table reads nothing from it.
    gDiceIndex = -1;
    EXPECT_EQ(ROLL_DICE(2, 10), 10);
    EXPECT_EQ(gDiceIndex, 200);
}

TEST_F(Dice, ReplayedEntryIsClampedIntoTheRollsRange)
{
    struct Case {
        int16_t entry, count, sides, expected;
        const char* why;
    };
    const Case cases[] = {
        {4, 1, 6, 4, "an entry the dice can show stands"},
        {0, 1, 6, 1, "below one die"},
        {99, 2, 6, 12, "above two dice"},
        {-32768, 3, 20, 3, "far below"},
        {-5, 0, 6, 0, "no dice show 0"},
        {7, 3, 0, 3, "dice without sides show their count"},
        {30000, 1, 2, 2, "a retreat choice stays 1 or 2"},
    };
    gDiceReplay = 1;
    for (int i = 0; i < int(std::size(cases)); ++i)
        gDiceTable[i] = cases[i].entry;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(ROLL_DICE(c.count, c.sides), c.expected);
    }
}

TEST_F(Dice, MeanPastTheTableStaysInsideTheRollsRange)
{
    // count × sides / 2 alone gives 0 for one one-sided die, and callers subtract 1
    // from a roll to index their tables.
    gDiceReplay = 1;
    gDiceIndex = 200;
    EXPECT_EQ(ROLL_DICE(1, 1), 1);
    EXPECT_EQ(ROLL_DICE(3, 1), 3);
    EXPECT_EQ(ROLL_DICE(-2, 6), 0);
}

TEST_F(Dice, ResetClearsTheTable)
{
    gDiceIndex = 57;
    gDiceTable[0] = 5;
    gDiceTable[199] = 9;
    ResetDiceTable();
    EXPECT_EQ(gDiceIndex, 0);
    for (int16_t e : gDiceTable)
        ASSERT_EQ(e, 0);
}

TEST_F(Dice, SeedingRestartsOnlyInANetworkGameOrForANewSeed)
{
    SetRandomSeed(5, __LINE__, __FILE__);
    EXPECT_EQ(gRandomSeed, 5);
    EXPECT_EQ(RandomDraw(), 54);

    // The same seed outside a network game leaves the generator running on.
    SetRandomSeed(5, __LINE__, __FILE__);
    EXPECT_EQ(RandomDraw(), 28693);

    // In a network game every call restarts it, so the weather rolls repeat.
    gNetworkGame = 1;
    SetRandomSeed(5, __LINE__, __FILE__);
    EXPECT_EQ(RandomDraw(), 54);

    gNetworkGame = 0;
    SetRandomSeed(0, __LINE__, __FILE__);
    EXPECT_EQ(gRandomSeed, 0);
    EXPECT_EQ(RandomDraw(), 38); // 2531011 >> 16
}

TEST_F(Dice, ClockSeedIsTheCalendarTime)
{
    const int32_t before = int32_t(std::time(nullptr));
    SeedRandomFromClock();
    const int32_t after = int32_t(std::time(nullptr));
    EXPECT_GE(gRandomSeed, before);
    EXPECT_LE(gRandomSeed, after);
    EXPECT_EQ(gRandomState, uint32_t(gRandomSeed));
}

} // namespace
