// mkdata: runs the registered steps that build the default data set from content/.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Mkdata.h"
#include "platform/Kernel.h"

namespace {
struct StepEntry {
    const char* name;
    int order;
    MkdataStepFn fn;
};
std::vector<StepEntry>& Steps()
{
    static std::vector<StepEntry> steps;
    return steps;
}
} // namespace

MkdataStep::MkdataStep(const char* name, int order, MkdataStepFn fn)
{
    Steps().push_back({name, order, fn});
}

bool MkdataFail(const char* format, ...)
{
    std::fputs("mkdata: ", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    return false;
}

// The game's paths are absolute, so the folders are made absolute before use.
static std::string WithSlash(std::string s)
{
    char* real = realpath(s.c_str(), nullptr);
    if (real) {
        s = real;
        free(real);
    }
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

int main(int argc, char** argv)
{
    // The movie fuzz target's seeds are made from a finished data set.
    if (argc == 4 && std::string(argv[1]) == "--movie-seeds")
        return WriteMovieSeeds(WithSlash(argv[2]), WithSlash(argv[3])) ? 0 : 1;
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkdata CONTENT_DIR OUT_DIR\n"
                             "       mkdata --movie-seeds DATASET_DIR SEED_DIR\n");
        return 2;
    }
    MkdataContext ctx;
    ctx.contentDir = WithSlash(argv[1]);
    ctx.outDir = WithSlash(argv[2]);
    // The game's writers see the output folder as the program folder; nothing is laid
    // over it while the data set is made.
    KernelSetFolders(ctx.outDir, ctx.outDir);

    auto steps = Steps();
    std::stable_sort(steps.begin(), steps.end(),
                     [](const StepEntry& a, const StepEntry& b) { return a.order < b.order; });
    for (const StepEntry& step : steps) {
        if (!step.fn(ctx)) {
            std::fprintf(stderr, "mkdata: step \"%s\" failed\n", step.name);
            return 1;
        }
    }
    return 0;
}
