// The cost of the attack preview: PerformAttack in prediction mode for a tank attacking
// infantry next to it, on a full 45 × 40 map with four players of 100 units each, so
// that every fire pass searches the whole unit table (defensive artillery of the
// defender's side is in reach, a fighter patrols over the defender).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

#include "data/Equip.h"
#include "rules/Combat.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/Unitmove.h"
#include "support/World.h"

namespace {

constexpr int EQ_INFANTRY = 1;
constexpr int EQ_TANK = 2;
constexpr int EQ_ARTILLERY = 3;
constexpr int EQ_FLAK = 4;
constexpr int EQ_FIGHTER = 5;
constexpr int AIR_MISSION_PATROL = 6;

EquipRecord& Define(int number, uint8_t equipClass, uint8_t soft, uint8_t hard, uint8_t defence,
                    uint8_t targetType, uint8_t range)
{
    EquipRecord& e = gEquipment[number];
    e = EquipRecord{};
    e.index = int16_t(number);
    e.equipClass = equipClass;
    e.flags = EQUIP_DEFINED;
    e.softAttack = soft;
    e.hardAttack = hard;
    e.airAttack = 2;
    e.groundDefense = defence;
    e.airDefense = defence;
    e.indirectDefense = defence;
    e.closeCombat = 4;
    e.targetType = targetType;
    e.range = range;
    e.move = 4;
    e.maxAmmo = 10;
    e.value = 20;
    return e;
}

void BuildFullMap()
{
    gGameState = GameState{};
    std::memset(gUnitMap, 0xFF, sizeof gUnitMap);
    gMapColumns = MAX_MAP_COLUMNS;
    gMapRows = MAX_MAP_ROWS;
    for (int y = 0; y < MAX_MAP_ROWS; ++y)
        for (int x = 0; x < MAX_MAP_COLUMNS; ++x)
            gMapHexes[y][x].terrain =
                int16_t((x * 7 + y * 3) % 5 == 0 ? TERRAIN_FOREST : TERRAIN_CLEAR);
    Define(EQ_INFANTRY, CLASS_INFANTRY, 6, 2, 5, TARGET_SOFT, 1);
    Define(EQ_TANK, CLASS_TANK, 7, 9, 10, TARGET_HARD, 1);
    Define(EQ_ARTILLERY, CLASS_ARTILLERY, 9, 5, 4, TARGET_SOFT, 3);
    Define(EQ_FLAK, CLASS_FLAK, 4, 3, 4, TARGET_SOFT, 1).airAttack = 8;
    EquipRecord& fighter = Define(EQ_FIGHTER, CLASS_FIGHTER, 3, 2, 9, TARGET_AIR, 1);
    fighter.medium = MEDIUM_AIR;
    fighter.airAttack = 10;
    fighter.softAttack = 4;

    // Players 0 and 1 hold the western half, 2 and 3 the eastern half; each unit on a
    // hex of its own, the front along column 22.
    constexpr int kinds[] = {EQ_INFANTRY, EQ_TANK, EQ_INFANTRY, EQ_ARTILLERY, EQ_FLAK};
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        gPlayerTable[p].active = 1;
        gPlayerTable[p].side = uint8_t(p / 2);
        for (int i = 0; i < MAX_UNITS_PER_PLAYER; ++i) {
            const int column = (i % 10) + (p % 2) * 10 + 1;
            const int x = p < 2 ? column : MAX_MAP_COLUMNS - 1 - column;
            const int y = (i / 10) * 4 + 1 + (p % 2);
            PutUnit(p, i, kinds[i % 5], x, y);
        }
    }
    // The attack: a tank of player 0 next to infantry of player 2 across the front.
    PutUnit(0, 99, EQ_TANK, 21, 20);
    PutUnit(2, 99, EQ_INFANTRY, 22, 20);
    PutUnit(2, 98, EQ_ARTILLERY, 24, 20);
    PutUnit(3, 98, EQ_FIGHTER, 22, 20).airMission = AIR_MISSION_PATROL;
    gFogOfWar = 1;
    gLimitedAmmo = 1;
    gWeatherEffects = 1;
}

void BM_PredictGroundAttack(benchmark::State& state)
{
    BuildFullMap();
    UnitRecord* attacker = &gUnits[0][99];
    UnitRecord* defender = &gUnits[2][99];
    for (auto _ : state) {
        const uint8_t ok =
            PerformAttack(attacker, defender, 1, NO_AMBUSH, PREDICT, QUIET, RECORD_DICE, MADE_HERE);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(gCombatSlots[1].unit.strength);
    }
    if (!PerformAttack(attacker, defender, 1, NO_AMBUSH, PREDICT, QUIET, RECORD_DICE, MADE_HERE))
        state.SkipWithError("refused");
    // What the preview shows: the strength each side is expected to keep.
    state.counters["attackerKeeps"] = gCombatSlots[0].unit.strength;
    state.counters["defenderKeeps"] = gCombatSlots[1].unit.strength;
}
BENCHMARK(BM_PredictGroundAttack)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
