// "high.scr" from anywhere (a copied or damaged file): whatever the bytes, a load
// either refuses the file and leaves the table exactly as it was, or takes a table
// whose every used entry has a score in range and names that end in their fields,
// which then saves and loads back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/Kernel.h"
#include "shell/Highscore.h"
#include "support/TestSupport.h"

namespace {

struct ScratchDir : FuzzScratchDir {
    ScratchDir() { useAsGameFolders(); }
};

void Require(bool ok)
{
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const ScratchDir dir;
    const std::string path = dir.file(HIGH_SCORE_FILE_NAME);
    Require(KernelWriteHostFile(path, data, size));
    // A table standing before the load, so a refusal can be seen to keep it.
    std::memset(gHighScores, 0, sizeof gHighScores);
    gHighScores[1].used = 1;
    gHighScores[1].score = 123;
    HighScoreEntry before[HIGH_SCORE_COUNT];
    std::memcpy(before, gHighScores, sizeof before);

    if (!LoadHighScores()) {
        Require(std::memcmp(before, gHighScores, sizeof before) == 0);
        return 0;
    }
    for (const HighScoreEntry& e : gHighScores) {
        Require(e.used <= 1);
        if (!e.used) continue;
        Require(e.score >= 0 && e.score <= HIGH_SCORE_MAX);
        Require(std::memchr(e.dossier + DOSSIER_LEADER_NAME, 0, DOSSIER_NAME_BYTES) != nullptr);
        for (int m = 0; m < DOSSIER_MEDALS; ++m)
            Require(std::memchr(e.dossier + DOSSIER_MEDAL_NAMES + DOSSIER_NAME_BYTES * size_t(m), 0,
                                DOSSIER_NAME_BYTES) != nullptr);
    }
    HighScoreEntry taken[HIGH_SCORE_COUNT];
    std::memcpy(taken, gHighScores, sizeof taken);
    Require(SaveHighScores() == 1);
    std::memset(gHighScores, 0, sizeof gHighScores);
    Require(LoadHighScores() == 1);
    Require(std::memcmp(taken, gHighScores, sizeof taken) == 0);
    return 0;
}
