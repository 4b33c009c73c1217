// A dialog frame and the file chooser: the Create Army dialog with the data set's whole
// catalogue in its equipment list and its drop-down open, composed over a game frame
// and presented; and the open box listing a folder of 1000 files.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "data/Equip.h"
#include "data/Files.h"
#include "editors/Createarmy.h"
#include "editors/Filedlg.h"
#include "platform/Dialog.h"
#include "platform/Kernel.h"
#include "platform/null/NullPlatform.h"
#include "support/DialogScript.h"
#include "support/TestSupport.h"

namespace {

void BM_CreateArmyDialogFrame(benchmark::State& state)
{
    TempDir user;
    KernelSetFolders(DatasetDir(), user.path());
    const std::string catalogue = GamePath(DatasetDir() + "equip97.eqp");
    if (!InitDataPaths() || !LoadEquipmentFile(catalogue.c_str())) {
        state.SkipWithError("the data set's catalogue does not load");
        return;
    }
    const DialogTemplate* layout = FindDialogTemplate(116);
    if (!layout) {
        state.SkipWithError("no dialog 116");
        return;
    }
    Dialog d(*layout, CreateArmyDlgProc, nullptr);
    d.Init();
    d.Item(CA_EQUIPMENT)->dropped = true;
    d.SetFocus(CA_EQUIPMENT);
    Surface backdrop, frame;
    backdrop.Allocate(800, 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            backdrop.row(y)[x] = uint16_t(x * 37 + y * 11);
    NullDisplay display;
    display.Open(800, 600);
    for (auto _ : state) {
        frame.pixels = backdrop.pixels;
        frame.width = backdrop.width;
        frame.height = backdrop.height;
        frame.pitch = backdrop.pitch;
        d.Draw(frame, 0);
        display.Present(frame, {});
        benchmark::DoNotOptimize(frame.pixels.data());
    }
    state.counters["equipment rows"] = double(d.ItemCount(CA_EQUIPMENT));
    KernelSetFolders("", "");
}
BENCHMARK(BM_CreateArmyDialogFrame)->Unit(benchmark::kMillisecond);

// From the call to the first frame of the box on the folder, answered at once.
void BM_FileChooserOnAThousandFiles(benchmark::State& state)
{
    TempDir folder;
    for (int i = 0; i < 1000; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "map%04d.map", i);
        folder.write(name, std::string("x"));
    }
    char saved[4096];
    if (!getcwd(saved, sizeof saved) || chdir(folder.path().c_str()) != 0) {
        state.SkipWithError("no folder");
        return;
    }
    for (auto _ : state) {
        DialogScript script;
        script.Key(KEY_ESCAPE);
        char path[FILE_BOX_PATH_CHARS];
        benchmark::DoNotOptimize(ChooseOpenFile(nullptr, path, FILE_KIND_MAP));
    }
    if (chdir(saved) != 0) state.SkipWithError("could not go back");
}
BENCHMARK(BM_FileChooserOnAThousandFiles)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
