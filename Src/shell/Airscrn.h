// The air mission screen (MODE_AIR_MISSIONS): over the map view, the player plans this turn's
// missions of the four screen kinds against his air points, then flies them one by one
// (target selection is MODE_AIR_MISSION_TARGET, the flight MODE_AIR_MISSION_FLIGHT). The
// functions are declared with the rules in rules/Airmission.h; this header names the
// screen's button table.
#pragma once
#include <array>

#include "engine/Hotspot.h"
#include "rules/Airmission.h"

enum AirMissionEntry : int16_t {
    AM_MISSION_FIRST = 0, // 0..3 the four mission buttons
    AM_FLY = 4,
    AM_MINUS_FIRST = 5,  // 5..8 a row's planned count minus one
    AM_PLUS_FIRST = 9,   // 9..12 plus one
    AM_LEVEL_FIRST = 13, // 13..16 the experience boxes (hover only)
    AM_CLEAR = 17,
    AM_EXIT = 18,
    AM_SCREEN = 19,
    AIR_MISSION_ENTRIES = 20,
};
constexpr int AIR_MISSION_ROWS = 4;
extern std::array<HotspotRecord, AIR_MISSION_ENTRIES + 1> gAirMissionButtons;
