// Saving and loading a full game: the data set's first scenario with all four player
// slots taking part and every one of the 400 unit slots used.
#include <benchmark/benchmark.h>

#include <string>

#include "data/Equip.h"
#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Scenario.h"
#include "gamefile/Savegame.h"
#include "gamefile/Scenario.h"
#include "platform/Kernel.h"
#include "rules/GameState.h"
#include "support/TestSupport.h"

namespace {

// Both benchmarks share one fixture whose real content is the global game state. The constructor
// loads the catalogue and scenario, fills the free unit slots, then saves and loads once, so ok
// means that a whole round trip has worked. Any earlier return leaves ok false, and the benchmarks
// then skip.
struct FullGame {
    TempDir user;
    std::string save;
    bool ok = false;
    FullGame()
    {
        KernelSetFolders(DatasetDir(), user.path());
        const std::string catalogue = GamePath(DatasetDir() + "equip97.eqp");
        if (!InitDataPaths() || !LoadEquipmentFile(catalogue.c_str())) return;
        char path[MAX_PATH_CHARS];
        MakeScenarioPath("dunmere.scn", path);
        if (!LoadScenarioFile(path, false, true)) return;
        // The first on-map unit with a non-zero equipIds[0] becomes the model; that same field
        // then stops later units from replacing it.
        UnitRecord model{};
        for (auto& player : gUnits)
            for (const UnitRecord& u : player)
                if (u.status == UNIT_STATUS_ON_MAP && !model.equipIds[0]) model = u;
        if (!model.equipIds[0]) return;
        for (int p = 0; p < MAX_PLAYERS; ++p) {
            gPlayerTable[p].active = 1;
            // Sides alternate by slot: 0 and 2 get side 0, 1 and 3 get side 1.
            gPlayerTable[p].side = uint8_t(p & 1);
            for (int s = 0; s < MAX_UNITS_PER_PLAYER; ++s) {
                UnitRecord& u = gUnits[p][s];
                // Units that came with the scenario keep their own records.
                if (u.status != UNIT_STATUS_FREE) continue;
                u = model;
                // The copy brought the model's identity along, so owner, side and index must be
                // set again for this slot.
                u.player = uint8_t(p);
                u.side = uint8_t(p & 1);
                u.unitIx = int16_t(s);
                u.mapObject = -1;
                // The copies share the model's position, so they wait instead of standing on the
                // map.
                u.status = UNIT_STATUS_WAITING;
            }
        }
        // A game in play: slot 0 is on turn (a scenario just loaded has nobody on turn,
        // which only a campaign's save may hold).
        gCurrentPlayer = 0;
        char savePath[MAX_PATH_CHARS];
        MakeSavePath("bench.sav", savePath);
        save = savePath;
        ok = SaveGameFile(save.c_str(), false, false) && LoadGameFile(save.c_str(), false);
    }
    // The destructor body runs before the members are destroyed, so the folders are reset while
    // user still exists.
    ~FullGame() { KernelSetFolders("", ""); }
};

FullGame& Game()
{
    static FullGame game;
    return game;
}

} // namespace

static void BM_SaveFullGame(benchmark::State& state)
{
    // The first call builds the fixture, outside the timed loop.
    FullGame& g = Game();
    if (!g.ok) {
        state.SkipWithError(gLastLoadError);
        return;
    }
    for (auto _ : state)
        if (!SaveGameFile(g.save.c_str(), false, false)) {
            state.SkipWithError(gLastLoadError);
            break;
        }
}
BENCHMARK(BM_SaveFullGame)->Unit(benchmark::kMicrosecond);

static void BM_LoadFullGame(benchmark::State& state)
{
    FullGame& g = Game();
    if (!g.ok) {
        state.SkipWithError(gLastLoadError);
        return;
    }
    for (auto _ : state)
        if (!LoadGameFile(g.save.c_str(), false)) {
            state.SkipWithError(gLastLoadError);
            break;
        }
}
BENCHMARK(BM_LoadFullGame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
