// Stand-ins for the saved-game module until it is linked: a save holds only the
// 52-byte version block and the 250-byte title, so the file screens can list, sort,
// write over and load. Weak, so the real definitions take their place.
#include <cstring>

#include "data/Files.h"
#include "data/Savegame.h"

#define PLACEHOLDER __attribute__((weak))

namespace {
constexpr size_t VERSION_BLOCK_BYTES = 52;
}

PLACEHOLDER const char gSaveExtensions[SAVE_KIND_COUNT][SAVE_EXTENSION_SLOT] = {
    ".sav", ".csv", ".msv", ".eml", ".rpy", ".scn"};
PLACEHOLDER char gSaveTitle[SAVE_TITLE_BYTES] = {};
PLACEHOLDER int32_t gSaveKind = SAVE_KIND_SAV;

PLACEHOLDER uint8_t SaveGameFile(const char* path, bool, bool)
{
    GameFile f = CreateGameFile(path);
    if (f == GAMEFILE_NONE) return 0;
    uint8_t version[VERSION_BLOCK_BYTES] = {};
    char title[SAVE_TITLE_BYTES] = {};
    std::strncpy(title, gSaveTitle, SAVE_TITLE_BYTES - 1);
    const bool ok =
        WriteGameFile(f, version, sizeof version) && WriteGameFile(f, title, sizeof title);
    if (!ok) {
        AbandonGameFile(f);
        return 0;
    }
    return CloseGameFile(f) ? 1 : 0;
}

PLACEHOLDER uint8_t LoadGameFile(const char* path, bool)
{
    GameFile f = OpenGameFile(path);
    if (f == GAMEFILE_NONE) return 0;
    CloseGameFile(f);
    return 1;
}

PLACEHOLDER char* ReadSaveTitle(const char* path)
{
    GameFile f = OpenGameFile(path);
    if (f == GAMEFILE_NONE) return nullptr;
    uint8_t version[VERSION_BLOCK_BYTES];
    char* title = new char[SAVE_TITLE_BYTES]();
    const bool ok =
        ReadGameFile(f, version, sizeof version) && ReadGameFile(f, title, SAVE_TITLE_BYTES);
    CloseGameFile(f);
    if (!ok) {
        delete[] title;
        return nullptr;
    }
    title[SAVE_TITLE_BYTES - 1] = 0;
    std::memcpy(gSaveTitle, title, SAVE_TITLE_BYTES);
    return title;
}
