// Making a map file the loaded map, and writing the loaded map.
#include "gamefile/Map.h"

#include <memory>

#include "data/Files.h"
#include "gamefile/Hooks.h"
#include "rules/GameState.h"

uint8_t CommitMapRecord(const MapRecord& map)
{
    // The hook works from gMapRecord, so the copy must come first.
    gMapRecord = map;
    gGameFileHooks.mapCommitted();
    return 1;
}

uint8_t LoadMapFile(const char* name, bool fromScenarioFolder)
{
    // Reading into a staging record keeps a refused file from touching gMapRecord.
    auto staged = std::make_unique<MapRecord>();
    if (!ReadMapFile(name, fromScenarioFolder, *staged)) return 0;
    return CommitMapRecord(*staged);
}

uint8_t WriteMapFile(const char* path)
{
    GameFile f = CreateGameFile(path);
    if (f == GAMEFILE_NONE) return 0;
    if (!WriteGameFile(f, &gMapRecord, sizeof gMapRecord)) {
        // Abandoning, not closing, leaves any older file at path in place.
        AbandonGameFile(f);
        return 0;
    }
    // Closing can still fail, so success waits for it.
    return CloseGameFile(f) ? 1 : 0;
}
