// Scenario files from anywhere: whatever the bytes, a load either refuses the file
// and leaves the game exactly as it was, or leaves only units that the rules can
// index (equipment in the catalogue, on-map hexes on the grid) and hex fields that
// read within their tables.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "data/Equip.h"
#include "data/Files.h"
#include "data/Map.h"
#include "data/Scenario.h"
#include "data/Text.h"
#include "gamefile/Scenario.h"
#include "platform/Kernel.h"
#include "rules/GameState.h"
#include "support/TestSupport.h"

namespace {

struct ScratchDir : FuzzScratchDir {
    ScratchDir()
    {
        useAsGameFolders();
        // Texts and a map for the scenario to name ("dunmere.map", as the seeds do).
        const char names[] = "Fuzz\r\nA hex\r\n";
        if (!KernelWriteHostFile(file("scenario/fuzz_m.txt"), names, sizeof names - 1) ||
            !KernelWriteHostFile(file("scenario/fuzz_u.txt"), names, sizeof names - 1))
            std::abort();
        auto map = std::make_unique<MapRecord>();
        std::memset(map.get(), 0, sizeof *map);
        map->columns = 32;
        map->rows = 26;
        if (!KernelWriteHostFile(file("scenario/dunmere.map"), map.get(), sizeof *map))
            std::abort();
        // Every second catalogue entry is defined, so both kinds of number turn up.
        for (int i = 1; i < MAX_EQUIPMENT; i += 2) {
            gEquipment[i].index = int16_t(i);
            gEquipment[i].equipClass = uint8_t(1 + i % 21);
            gEquipment[i].flags = EQUIP_DEFINED;
        }
        for (int i = 0; i < MAX_EQUIPMENT; i += 2)
            gEquipment[i].flags = 0;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const ScratchDir dir;
    if (!KernelWriteHostFile(dir.file("scenario/fuzz.scn"), data, size)) std::abort();
    static auto before = std::make_unique<GameState>();
    *before = gGameState;
    const std::string path = GamePath(dir.file("scenario/fuzz.scn"));
    // The last byte picks whether the map is loaded too, so both roads are taken.
    const bool loadMap = size && (data[size - 1] & 1);
    if (!LoadScenarioFile(path.c_str(), false, loadMap)) {
        if (std::memcmp(before.get(), &gGameState, sizeof(GameState)) != 0) std::abort();
        return 0;
    }
    for (auto& player : gUnits)
        for (const UnitRecord& u : player) {
            if (u.status == UNIT_STATUS_FREE) continue;
            if (!(gEquipment[u.equipIds[0]].flags & EQUIP_DEFINED)) std::abort();
            if (u.equipIds[1] && !(gEquipment[u.equipIds[1]].flags & EQUIP_DEFINED)) std::abort();
            if (u.status == UNIT_STATUS_ON_MAP && (u.x >= MAX_MAP_COLUMNS || u.y >= MAX_MAP_ROWS))
                std::abort();
        }
    for (auto& row : gHexMap)
        for (const HexRecord& h : row) {
            if (HexNation(h.hexFlags) > MAX_COUNTRY || HexOwner(h.hexFlags) > 3 ||
                HexDeployPlayer(h.hexFlags) > 3 || h.nameNumber > TEXT_TABLE_LINES)
                std::abort();
        }
    if (strnlen(gScenarioMapName, 20) > 19 || strnlen(gScenarioDescName, 20) > 19) std::abort();
    // Back out again, so the next input starts from an empty unit table.
    RemoveAllUnits(false);
    return 0;
}
