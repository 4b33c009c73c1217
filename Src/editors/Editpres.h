// The prestige table editor (MODE_EDIT_PLAYER_VALUES): the prestige the current player is
// paid at each of turns 1..30, one value with its own arrows per turn, and a common value
// whose arrows set all thirty at once.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/Hotspot.h"

constexpr int PRESTIGE_ENTRIES = 94;
extern HotspotRecord gPrestigeBucketsButtons[PRESTIGE_ENTRIES + 1];
// The value the common arrows write into every turn; 0 on each entry into the screen.
extern int16_t gPrestigeCommonValue;

constexpr int MAX_PRESTIGE_PER_TURN = 9990;
constexpr int PRESTIGE_PER_TURN_STEP = 10;

void InitPrestigeBucketsScreen();
void DrawPrestigeBucketsScreen();
void PrestigeBucketsButtonBack(int16_t entry);
void DrawPrestigeBucketSlot(int16_t entry);
void PrestigeBucketSlotClick();
void PrestigeBucketsCommonClick();
void PrestigeBucketUpButton();
void PrestigeBucketDownButton();
void AllPrestigeBucketsUp();
void AllPrestigeBucketsDown();
void PrestigeBucketsExit();
// The screen's heading: the player whose table it is, his nation, and what the table
// holds.
void PrestigeTableTitle(char* out, size_t size);

// One step of a turn's value, held to 0..9990.
int16_t PrestigeStepUp(int16_t value);
int16_t PrestigeStepDown(int16_t value);
