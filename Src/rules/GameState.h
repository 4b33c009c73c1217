// The shared game state: everything that every machine of a network game must hold
// alike lives in this one trivially copyable struct. Each table's global name refers
// into it, so a copy of gGameState is a snapshot, and two snapshots compare byte for
// byte. Screen, cursor, sound and session state stay outside.
//
// Modules add their tables here as they are built; keep every member a plain record
// or array (no pointers, no containers).
#pragma once
#include <cstdint>
#include <type_traits>

#include "rules/Unit.h"

struct GameState {
    UnitRecord units[MAX_PLAYERS][MAX_UNITS_PER_PLAYER];
};
static_assert(std::is_trivially_copyable_v<GameState>);

extern GameState gGameState;

inline auto& gUnits = gGameState.units;
