// Air points and air supremacy. Air missions are paid with air points, a pool per
// player slot kept in the scenario player's record: filled when a scenario loads,
// spent by every mission, and partly given back at the start of each turn in
// proportion to the side's air supremacy, less a charge for the strength the mission
// aircraft lost. Air supremacy is one percentage held for side 1 (gAirSupremacy);
// side 0 has the rest.
#pragma once
#include <cstdint>

#include "rules/Unit.h"

constexpr int AIR_POINT_DICE = 3; // three four-sided dice on top of the base
constexpr int AIR_POINT_DIE_SIDES = 4;
constexpr int MAX_MISSION_EXPERIENCE = 600;
constexpr int SUPREMACY_STEP = 5;  // percent bought or sold at a time
constexpr int SUPREMACY_ROWS = 20; // 100 % in steps of 5
constexpr int NO_SIDE_NATION = 21;

// The missions shown on the supremacy screen, in its rows 0..5.
extern const uint8_t gSupremacyMissionList[6];
// Set per mission type on entry to the supremacy screen.
extern uint8_t gSupremacyMissionAvailable[8];
// The side shown on the supremacy screen: that of player slot 0.
extern uint8_t gSupremacyScreenSide;

// Fills every slot's pool at scenario load: an active slot gets its base points and
// three four-sided dice, an inactive one nothing.
void RollAirMissionPoints();
void ResetAirMissionCounters();
int16_t GetAirMissionBasePoints(int player);
// Side 1 holds gAirSupremacy, side 0 the rest of 100; any other side 0.
uint16_t GetAirSupremacy(int side);
uint8_t AirMissionAllowed(int side, int type);
// The first nation of the first active slot of the side; NO_SIDE_NATION when none.
uint8_t GetSideNation(int side);
void SpendAirMissionPoints(int player, int type);
void RefundAirMissionPoints(int player);
void CountAirMissionHit(UnitRecord* unit, int points);
void StoreAirMissionExperience(UnitRecord* unit);
void LoadAirMissionExperience(UnitRecord* unit);
void WithdrawUnitFromMap(UnitRecord* unit);

// The supremacy screen's slider: the knob's y for a percentage (100 % at the top).
int16_t SupremacySliderY(int percent);
// The highest supremacy of the shown side that the prestige of slot 0 can pay for
// from the current level; never below the current level.
int MaxAffordableSupremacyRow();
