// The recorded dice: every random decision of the game goes through RollDice.
//
// In a network game the machine that performs an action records its dice in
// gDiceTable and sends the table with the action; each receiver replays the recorded
// results in the same order, so both run the same rule code to the same outcome. The
// table and its index live in the shared game state (rules/GameState.h); the record and
// replay flags and the generator state belong to this machine alone.
#pragma once
#include <cstdint>

#include "rules/GameState.h"

constexpr int DICE_TABLE_SIZE = 200;
static_assert(sizeof(gDiceTable) / sizeof(gDiceTable[0]) == DICE_TABLE_SIZE);

// Rolls are stored into gDiceTable.
extern uint8_t gDiceRecord;
// Rolls are taken from gDiceTable instead of being rolled.
extern uint8_t gDiceReplay;
// The generator: state × 214013 + 2531011 modulo 2^32, each draw bits 16..30 of the new
// state. Every machine of a network game must draw from this same generator, so it is
// ours and not the C library's. It is not shared state: a machine that replays a
// table does not draw, so its generator stays behind the recording machine's.
extern uint32_t gRandomState;

// One draw of the generator, 0..32767.
int32_t RandomDraw();
// The sum of count dice of that many sides, recorded or replayed as the flags say.
// The source line and file name the caller for the debug trace.
int16_t RollDice(int16_t count, int16_t sides, int line, const char* file);
#define ROLL_DICE(count, sides) RollDice((count), (sides), __LINE__, __FILE__)
// gDiceIndex = 0 and every entry 0.
void ResetDiceTable();
// A draw modulo n; 0 when n <= 0.
int32_t RandomBelow(int32_t n);
// The current calendar time in seconds.
int32_t GetTimeSeed();
// Seeds the generator when a network game runs or the seed differs from gRandomSeed.
void SetRandomSeed(int32_t seed, int line, const char* file);
void SeedRandomFromClock();
