// The computer opponent on a full 45 × 40 map: one whole turn of a computer slot with 100
// units against 100 enemy units, without animation (no platform: moves and attacks
// finish at once), and the threat map with the target hexes alone. The map is the
// default scenario's laid out again to the full grid; each slot's units repeat the
// scenario's own equipment of that slot, spread over its side's half.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ai/Ai.h"
#include "data/Equip.h"
#include "data/Map.h"
#include "rules/GameState.h"
#include "rules/Unitmove.h"
#include "rules/Victory.h"
#include "support/AiMatch.h"
#include "support/MachineState.h"

namespace {

constexpr int COMPUTER = 1;

bool IsLand(int x, int y)
{
    const int t = gMapHexes[y][x].terrain;
    return t != TERRAIN_OCEAN && t != TERRAIN_LAKE && t != TERRAIN_IMPASSABLE_RIVER &&
           t != TERRAIN_LAKE_REGION;
}

// The scenario's map repeated over the whole grid, its units replaced by 100 a slot.
bool SetUpFullMap(MachineState* out)
{
    std::string why;
    if (!StartMatch("dunmere.scn", 1234u, MATCH_PASSIVE, MATCH_COMPUTER, &why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return false;
    }
    const int cols = gMapColumns, rows = gMapRows;
    for (int y = 0; y < MAX_MAP_ROWS; ++y)
        for (int x = 0; x < MAX_MAP_COLUMNS; ++x) {
            gMapHexes[y][x] = gMapHexes[y % rows][x % cols];
            gHexMap[y][x] = gHexMap[y % rows][x % cols];
        }
    gMapColumns = MAX_MAP_COLUMNS;
    gMapRows = MAX_MAP_ROWS;
    BuildVictoryHexLists();
    BuildAirfieldList();
    MarkOwnedPorts();
    UpdateHexSides();

    for (int p = 0; p < 2; ++p) {
        std::vector<UnitRecord> kinds;
        for (const UnitRecord& u : gUnits[p])
            if (u.status == UNIT_STATUS_ON_MAP) kinds.push_back(u);
        if (kinds.empty()) return false;
        const int side = gPlayerTable[p].side;
        // Each side in its own half, west or east by where its units stood.
        int west = 0;
        for (const UnitRecord& u : kinds)
            west += u.x < cols / 2 ? 1 : -1;
        const bool inWest = west > 0;
        int placed = 0;
        for (int x0 = 1; x0 < MAX_MAP_COLUMNS / 2 - 1 && placed < MAX_UNITS_PER_PLAYER; ++x0)
            for (int y = 1; y < MAX_MAP_ROWS - 1 && placed < MAX_UNITS_PER_PLAYER; ++y) {
                const int x = inWest ? MAX_MAP_COLUMNS / 2 - 1 - x0 : MAX_MAP_COLUMNS / 2 + x0;
                if (!IsLand(x, y) || (x + y) % 2) continue;
                UnitRecord u = kinds[size_t(placed) % kinds.size()];
                u.unitIx = int16_t(placed);
                u.x = uint16_t(x);
                u.y = uint16_t(y);
                u.side = uint8_t(side);
                u.mapObject = -1;
                u.leaderSlot = 0;
                gUnits[p][placed++] = u;
            }
        for (int i = placed; i < MAX_UNITS_PER_PLAYER; ++i)
            gUnits[p][i] = UnitRecord{};
    }
    RebuildUnitMap();
    *out = CaptureMachine();
    return true;
}

void BM_ComputerTurn100Units(benchmark::State& state)
{
    MachineState start;
    if (!SetUpFullMap(&start)) {
        state.SkipWithError("the fixture map could not be made");
        return;
    }
    int actions = 0, moved = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RestoreMachine(start);
        gCurrentPlayer = COMPUTER;
        state.ResumeTiming();
        RunAiTurn(COMPUTER);
        state.PauseTiming();
        actions = AI_ACTION_BUDGET - gAiActionBudget;
        moved = 0;
        for (int i = 0; i < MAX_UNITS_PER_PLAYER; ++i)
            moved += gUnits[COMPUTER][i].x != start.game.units[COMPUTER][i].x ||
                     gUnits[COMPUTER][i].y != start.game.units[COMPUTER][i].y;
        state.ResumeTiming();
    }
    // What the turn did, so that a fast figure is not a turn that did nothing.
    state.counters["actions"] = actions;
    state.counters["units moved"] = moved;
}
BENCHMARK(BM_ComputerTurn100Units)->Unit(benchmark::kMillisecond);

void BM_ThreatMapAndTargetHexes(benchmark::State& state)
{
    MachineState start;
    if (!SetUpFullMap(&start)) {
        state.SkipWithError("the fixture map could not be made");
        return;
    }
    gCurrentPlayer = COMPUTER;
    for (auto _ : state) {
        BuildThreatMap(COMPUTER);
        BuildAiTargetHexes(COMPUTER);
        PruneAiTargetHexes(COMPUTER);
        benchmark::DoNotOptimize(gAiTargetCount);
    }
}
BENCHMARK(BM_ThreatMapAndTargetHexes)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
