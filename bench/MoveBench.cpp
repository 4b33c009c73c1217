// The movement map of one unit on a full 45 × 40 map holding 400 units.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "data/Equip.h"
#include "data/Map.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Unitmove.h"

namespace {

constexpr int EQ_TANK = 1;
constexpr int EQ_INFANTRY = 2;
constexpr int EQ_RECON = 3;

void DefineEquip(int number, uint8_t equipClass, uint8_t mode, uint8_t move)
{
    EquipRecord& e = gEquipment[number];
    e = EquipRecord{};
    e.index = int16_t(number);
    e.equipClass = equipClass;
    e.moveMode = mode;
    e.move = move;
    e.range = 1;
    e.flags = EQUIP_DEFINED;
}

// A mixed landscape (mostly clear, with forest, hills, rivers, cities and some
// water), roads along every fifth row, and four players of 100 units each in a
// regular scatter; the enemy is seen, so its zones of control are marked.
UnitRecord* SetUpWorld()
{
    gGameState = GameState{};
    std::fill(std::begin(gEquipment), std::end(gEquipment), EquipRecord{});
    DefineEquip(EQ_TANK, CLASS_TANK, 0, 8);
    DefineEquip(EQ_INFANTRY, CLASS_INFANTRY, 1, 3);
    DefineEquip(EQ_RECON, CLASS_RECON, 3, 10);
    gMapColumns = MAX_MAP_COLUMNS;
    gMapRows = MAX_MAP_ROWS;
    constexpr int16_t kTerrains[] = {TERRAIN_CLEAR, TERRAIN_CLEAR, TERRAIN_CLEAR, TERRAIN_FOREST,
                                     TERRAIN_HILL,  TERRAIN_CLEAR, TERRAIN_RIVER, TERRAIN_CITY,
                                     TERRAIN_CLEAR, TERRAIN_ROUGH, TERRAIN_SWAMP, TERRAIN_OCEAN};
    for (int y = 0; y < MAX_MAP_ROWS; ++y) {
        for (int x = 0; x < MAX_MAP_COLUMNS; ++x) {
            MapHex& h = gMapHexes[y][x];
            h.terrain = kTerrains[(x * 7 + y * 13 + (x * y) % 5) % 12];
            if (y % 5 == 0) h.roads = HexSideBit(1) | HexSideBit(3) | HexSideBit(5) | HexSideBit(7);
        }
    }
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        gPlayerTable[p].active = 1;
        gPlayerTable[p].side = uint8_t(p / 2);
    }
    gFogOfWar = 1;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        for (int i = 0; i < MAX_UNITS_PER_PLAYER; ++i) {
            UnitRecord& u = gUnits[p][i];
            const int n = p * MAX_UNITS_PER_PLAYER + i;
            u.player = uint8_t(p);
            u.unitIx = int16_t(i);
            u.side = uint8_t(p / 2);
            const int equipment = n % 3 == 0 ? EQ_TANK : EQ_INFANTRY;
            u.equipIds[0] = u.currentEquip = uint16_t(equipment);
            u.equip = uint32_t(equipment);
            u.status = UNIT_STATUS_ON_MAP;
            // Side 0 in the west half, side 1 in the east, one unit every other hex.
            const int slot = (p % 2) * MAX_UNITS_PER_PLAYER + i; // 0..199 within a side
            const int x = 1 + (slot % 10) * 2 + (p / 2) * 22;
            const int y = 1 + (slot / 10) * 2 % 38;
            u.x = uint16_t(std::min(x, MAX_MAP_COLUMNS - 2));
            u.y = uint16_t(std::min(y + (slot / 190), MAX_MAP_ROWS - 2));
            u.sight = 4;
            u.flags = UNIT_FLAG_MAY_ACT | UNIT_FLAG_MAY_FIRE;
            u.movePoints = gEquipment[equipment].move;
        }
    }
    // The mover: a fast recon unit near the front line in the middle of the map.
    UnitRecord& mover = gUnits[0][0];
    mover.equipIds[0] = mover.currentEquip = EQ_RECON;
    mover.equip = EQ_RECON;
    mover.movePoints = 10;
    mover.x = 21;
    mover.y = 20;
    gMapHexes[20][21].terrain = TERRAIN_CLEAR;
    return &mover;
}

void BM_FillMoveMaps(benchmark::State& state)
{
    UnitRecord* mover = SetUpWorld();
    FillMoveMaps(mover, 255, 255);
    int reached = 0;
    for (int y = 0; y < MAX_MAP_ROWS; ++y)
        for (int x = 0; x < MAX_MAP_COLUMNS; ++x)
            if (GetHexMoveValue(x, y) != 255) ++reached;
    state.counters["hexes_reached"] = reached;
    for (auto _ : state) {
        FillMoveMaps(mover, 255, 255);
        benchmark::DoNotOptimize(gUnitMap[20][21].moveValue);
    }
}
BENCHMARK(BM_FillMoveMaps)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
