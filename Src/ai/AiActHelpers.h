// Small readings of units and hexes shared by the attack and movement passes of the
// computer opponent. Classes and terrains come from files: a class outside the tables
// reads as class 0, a terrain outside them as clear.
#pragma once
#include <cstdint>

#include "ai/Ai.h"
#include "data/Equip.h"
#include "data/Map.h"
#include "rules/Combat.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"

namespace aiact {

inline bool OnMap(const UnitRecord* unit)
{
    return unit && unit->status == UNIT_STATUS_ON_MAP;
}

inline int TerrainOf(int x, int y)
{
    const int t = GetHexTerrain(x, y);
    return t >= 0 && t < TERRAIN_COUNT ? t : TERRAIN_CLEAR;
}

inline int TerrainCover(int x, int y)
{
    return gTerrainCover[TerrainOf(x, y)];
}

inline bool IsSeen(const UnitRecord* unit)
{
    return UnitSightLevel(*unit) > 1 || !gFogOfWar;
}

// The unit standing in a layer (0 ground, 1 air) of a hex by the unit map, checked
// against the unit table so that a stale cell never names a unit elsewhere.
inline UnitRecord* LayerUnit(int x, int y, int layer)
{
    if (x < 0 || y < 0 || x >= UNIT_MAP_SIZE || y >= UNIT_MAP_SIZE) return nullptr;
    const UnitMapCell& c = gUnitMap[y][x];
    const int player = layer ? c.airPlayer : c.groundPlayer;
    const int ix = layer ? c.airUnit : c.groundUnit;
    if (player >= MAX_PLAYERS || ix >= MAX_UNITS_PER_PLAYER) return nullptr;
    UnitRecord* u = &gUnits[player][ix];
    if (!OnMap(u) || u->x != x || u->y != y) return nullptr;
    return u;
}

// Columns and rows inside the outer ring of the map.
inline int FirstColumn(int v)
{
    return v < 1 ? 1 : v;
}
inline int LastColumn(int v)
{
    const int last = MapColumnCount() - 2;
    return v > last ? last : v;
}
inline int FirstRow(int v)
{
    return v < 1 ? 1 : v;
}
inline int LastRow(int v)
{
    const int last = MapRowCount() - 2;
    return v > last ? last : v;
}

inline bool Decided()
{
    return gScenarioResult != 255;
}

} // namespace aiact
