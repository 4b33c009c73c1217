// Map files from anywhere: whatever the bytes, a load either refuses the file and
// leaves the game exactly as it was, or takes a map whose sizes and terrain the rules
// can index, which then writes back and reads back unchanged.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "data/Files.h"
#include "data/Map.h"
#include "engine/Mapview.h"
#include "gamefile/Map.h"
#include "platform/Kernel.h"
#include "rules/GameState.h"
#include "support/TestSupport.h"

namespace {

struct ScratchDir : FuzzScratchDir {
    ScratchDir() { useAsGameFolders(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const ScratchDir dir;
    if (!KernelWriteHostFile(dir.file("scenario/fuzz.map"), data, size)) std::abort();
    static auto before = std::make_unique<GameState>();
    *before = gGameState;
    gMapPictureIndex = -1;
    if (!LoadMapFile("fuzz.scn", true)) {
        if (std::memcmp(before.get(), &gGameState, sizeof(GameState)) != 0) std::abort();
        return 0;
    }
    if (gMapColumns < 1 || gMapColumns > MAX_MAP_COLUMNS || gMapRows < 1 ||
        gMapRows > MAX_MAP_ROWS || gMapRecord.mapPicture < 0)
        std::abort();
    for (auto& row : gMapHexes)
        for (const MapHex& h : row)
            if (!IsValidTerrain(h.terrain)) std::abort();
    const std::string out = GamePath(dir.file("scenario/back.map"));
    *before = gGameState;
    gMapPictureIndex = -1;
    if (!WriteMapFile(out.c_str()) || !LoadMapFile("back", true)) std::abort();
    if (std::memcmp(&before->map, &gMapRecord, sizeof(MapRecord)) != 0) std::abort();
    return 0;
}
