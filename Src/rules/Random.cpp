// The recorded dice.
#include "rules/Random.h"

#include <ctime>

#include "rules/GameState.h"

uint8_t gDiceRecord = 0;
uint8_t gDiceReplay = 0;
uint32_t gRandomState = 1;

int32_t RandomDraw()
{
    gRandomState = gRandomState * 214013u + 2531011u;
    return int32_t((gRandomState >> 16) & 0x7FFF);
}

int32_t RandomBelow(int32_t n)
{
    if (n <= 0) return 0;
    return RandomDraw() % n;
}

namespace {

// What count dice of that many sides can give: a die with no sides still shows 1, no
// dice show 0.
void DiceRange(int count, int sides, int32_t& low, int32_t& high)
{
    if (count <= 0) {
        low = high = 0;
    } else if (sides <= 0) {
        low = high = count;
    } else {
        low = count;
        high = int32_t(count) * sides;
    }
}

int16_t ToDiceResult(int32_t value, int32_t low, int32_t high)
{
    if (value < low) value = low;
    if (value > high) value = high;
    return int16_t(value > INT16_MAX ? INT16_MAX : value);
}

bool DiceIndexInTable()
{
    return gDiceIndex >= 0 && gDiceIndex < DICE_TABLE_SIZE;
}

// The index never runs past the end of the table, so it cannot wrap round to an entry
// before it however many rolls an action makes.
void AdvanceDiceIndex()
{
    gDiceIndex = DiceIndexInTable() ? int16_t(gDiceIndex + 1) : int16_t(DICE_TABLE_SIZE);
}

} // namespace

int16_t RollDice(int16_t count, int16_t sides, int line, const char* file)
{
    int32_t low, high;
    DiceRange(count, sides, low, high);
    // Past the last recorded roll both machines fall back to the mean roll and stay in
    // step; it is kept inside what the dice can show, since callers index tables by it.
    const int32_t mean = int32_t(count) * sides / 2;

    if (gDiceReplay) {
        // A replayed entry comes from another machine; one the dice could not have shown
        // is brought into their range.
        const int32_t value = DiceIndexInTable() ? gDiceTable[gDiceIndex] : mean;
        AdvanceDiceIndex();
        return ToDiceResult(value, low, high);
    }

    int32_t sum = 0;
    for (int i = 0; i < count; ++i)
        sum += sides > 0 ? RandomBelow(sides) + 1 : 1;

    if (gDiceRecord) {
        int16_t result;
        if (DiceIndexInTable()) {
            result = ToDiceResult(sum, low, high);
            gDiceTable[gDiceIndex] = result;
        } else {
            result = ToDiceResult(mean, low, high);
        }
        AdvanceDiceIndex();
        return result;
    }
    return ToDiceResult(sum, low, high);
}

void ResetDiceTable()
{
    gDiceIndex = 0;
    for (int16_t& entry : gDiceTable)
        entry = 0;
}

int32_t GetTimeSeed()
{
    return int32_t(std::time(nullptr));
}

void SetRandomSeed(int32_t seed, int line, const char* file)
{
    if (!gNetworkGame && seed == gRandomSeed) return;
    gRandomSeed = seed;
    gRandomState = uint32_t(seed);
}

void SeedRandomFromClock()
{
    SetRandomSeed(GetTimeSeed(), __LINE__, __FILE__);
}
