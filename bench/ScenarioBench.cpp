// Loading the data set's first scenario: the file, its texts, its map and its units.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "data/Equip.h"
#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Scenario.h"
#include "gamefile/Scenario.h"
#include "platform/Kernel.h"
#include "support/TestSupport.h"

// Times repeated loads of one scenario into the same global state. Folders, data paths and
// catalogue are set up once before the loop, so their cost is not measured.
static void BM_LoadDefaultScenario(benchmark::State& state)
{
    TempDir user;
    KernelSetFolders(DatasetDir(), user.path());
    const std::string catalogue = GamePath(DatasetDir() + "equip97.eqp");
    // The catalogue is read only once the data paths are set up.
    if (!InitDataPaths() || !LoadEquipmentFile(catalogue.c_str())) {
        state.SkipWithError("the data set's catalogue does not load");
        return;
    }
    char path[MAX_PATH_CHARS];
    MakeScenarioPath("dunmere.scn", path);
    for (auto _ : state) {
        if (!LoadScenarioFile(path, false, true)) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError(gLastLoadError);
            break;
        }
    }
    KernelSetFolders("", "");
}
BENCHMARK(BM_LoadDefaultScenario)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
