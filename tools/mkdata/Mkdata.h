// mkdata: builds the default data set from content/ into the output folder (the
// folder of the game's executable). Each kind of data is one step in a file of its
// own that registers itself; the steps run in order of their number.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct MkdataContext {
    std::string contentDir; // ends in '/'
    std::string outDir;     // ends in '/'
    // Members of "corvex.dat", by name; the archive step packs them last.
    std::map<std::string, std::vector<uint8_t>> archiveMembers;

    void AddArchiveMember(const std::string& name, std::vector<uint8_t> bytes)
    {
        archiveMembers[name] = std::move(bytes);
    }
};

using MkdataStepFn = bool (*)(MkdataContext&);

// Step numbers: 10 texts, 20 catalogue, 30 shapes, 40 maps and scenarios,
// 50 sounds, 60 campaigns, 90 the archive.
struct MkdataStep {
    MkdataStep(const char* name, int order, MkdataStepFn fn);
};

// Reports a failure of a step on stderr and returns false.
bool MkdataFail(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes the movie fuzz target's seeds (small films and damaged copies) into outDir,
// from the map pictures of a finished data set.
bool WriteMovieSeeds(const std::string& datasetDir, const std::string& outDir);
