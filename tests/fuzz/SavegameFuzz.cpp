// Saved games from anywhere (an e-mail game's file comes from another player): whatever
// the bytes, a load either refuses the file and leaves the game exactly as it was, or
// takes a game whose units the rules can index, which then saves and loads back to
// the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/Campaign.h"
#include "data/Equip.h"
#include "data/Files.h"
#include "data/Map.h"
#include "gamefile/Savegame.h"
#include "platform/Kernel.h"
#include "rules/GameState.h"
#include "support/TestSupport.h"

namespace {

struct ScratchDir : FuzzScratchDir {
    ScratchDir()
    {
        useAsGameFolders();
        // The map the seeds name.
        auto map = std::make_unique<MapRecord>();
        std::memset(map.get(), 0, sizeof *map);
        map->columns = 32;
        map->rows = 26;
        if (!KernelWriteHostFile(file("scenario/dunmere.map"), map.get(), sizeof *map))
            std::abort();
        // The compiled campaign the campaign seed names: four blocks.
        auto campaign = std::make_unique<CampaignImage>();
        std::memset(campaign.get(), 0, sizeof *campaign);
        campaign->scenarioCount = 4;
        if (!KernelWriteHostFile(file("scenario/fuzz.cam"), campaign.get(), sizeof *campaign))
            std::abort();
        // Below 100 every catalogue entry is defined (the seeds' units), above it every
        // second one, so both kinds of number turn up.
        for (int i = 1; i < MAX_EQUIPMENT; ++i) {
            gEquipment[i].index = int16_t(i);
            gEquipment[i].equipClass = uint8_t(1 + i % 21);
            gEquipment[i].flags = (i % 2 || i < 100) ? EQUIP_DEFINED : 0;
        }
    }
};

std::vector<uint8_t> ReadBack(const std::string& path)
{
    uint32_t size = 0;
    const LoadedFile data = LoadDataFileOwned(path.c_str(), FOLDER_FULL_PATH, &size, 1u << 24);
    std::vector<uint8_t> out;
    if (data) out.assign(data.get(), data.get() + size);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const ScratchDir dir;
    if (!KernelWriteHostFile(dir.file("fuzz.sav"), data, size)) std::abort();
    static auto before = std::make_unique<GameState>();
    *before = gGameState;
    const std::string path = GamePath(dir.file("fuzz.sav"));
    // The last byte picks whether the file is read as an e-mail game.
    const bool email = size && (data[size - 1] & 1);
    if (!LoadGameFile(path.c_str(), email)) {
        if (std::memcmp(before.get(), &gGameState, sizeof(GameState)) != 0) std::abort();
        return 0;
    }
    for (auto& player : gUnits)
        for (const UnitRecord& u : player) {
            if (u.status == UNIT_STATUS_FREE) continue;
            if (!u.equipIds[0] || u.equipIds[0] >= MAX_EQUIPMENT ||
                !(gEquipment[u.equipIds[0]].flags & EQUIP_DEFINED))
                std::abort();
        }
    const bool campaign = gCampaignGame != 0;
    const std::string a = GamePath(dir.file("a.sav")), b = GamePath(dir.file("b.sav"));
    if (!SaveGameFile(a.c_str(), campaign, email) || !LoadGameFile(a.c_str(), email) ||
        !SaveGameFile(b.c_str(), campaign, email))
        std::abort();
    if (ReadBack(a) != ReadBack(b)) std::abort();
    return 0;
}
