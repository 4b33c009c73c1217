// Reading and checking map files, and the built-in table of map objects.
#include "data/Map.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "data/ByteIO.h"
#include "data/Files.h"
#include "data/LoadError.h"

// Turns a map file into a checked MapRecord and lays out the table of map objects. ReadMapFile
// builds the ".map" name, loads the bytes into a buffer of exactly one map's size and hands them
// to ParseMapImage, which fills the caller's record only once the checks have passed. Refusals go
// through LoadFail, so a 0 result comes with its reason in gLastLoadError. The object table is
// filled separately, during static initialization, from the flat site list.
MapObjectEntry gMapObjectTable[MAP_OBJECT_PICTURES][MAP_OBJECTS_PER_PICTURE];

namespace {

// A picture has no objects until its sites are entered; the end of a picture's list is
// marked by an x of -1 after its last object.
const bool kMapObjectTableReady = [] {
    for (auto& picture : gMapObjectTable)
        for (MapObjectEntry& e : picture)
            e.pixelX = e.pixelY = e.hexColumn = e.hexRow = -1;
    int used[MAP_OBJECT_PICTURES] = {};
    for (int i = 0; i < kMapObjectSiteCount; ++i) {
        const MapObjectSite& site = kMapObjectSites[i];
        if (site.picture < 0 || site.picture >= MAP_OBJECT_PICTURES) continue;
        int& n = used[site.picture];
        // Sites past a picture's 44th are dropped, which keeps the writes inside that picture's
        // row.
        if (n >= MAP_OBJECTS_PER_PICTURE) continue;
        gMapObjectTable[site.picture][n].pixelX = site.pixelX;
        gMapObjectTable[site.picture][n].pixelY = site.pixelY;
        ++n;
    }
    return true;
}();

// The ".map" name of a name, built in a buffer of its own.
bool MakeMapName(const char* name, char* out, size_t capacity)
{
    if (!name || std::strlen(name) >= capacity) return false;
    std::strcpy(out, name);
    return AddMapExtension(out, capacity) != 0;
}

} // namespace

uint8_t ParseMapImage(const uint8_t* bytes, size_t size, MapRecord& out)
{
    if (size != MAP_FILE_SIZE)
        return uint8_t(LoadFail("a map file holds %u bytes, this one %zu", MAP_FILE_SIZE, size));
    // The record is decoded into a staging copy, so a refusal further down leaves out untouched.
    auto staged = std::make_unique<MapRecord>();
    ByteReader in(bytes, size);
    in.record(*staged);
    if (!in.ok()) return uint8_t(LoadFail("the map file is cut short"));
    if (staged->mapPicture < 0)
        return uint8_t(LoadFail("error : Bad map index = %d", staged->mapPicture));
    for (int y = 0; y < MAX_MAP_ROWS; ++y)
        for (int x = 0; x < MAX_MAP_COLUMNS; ++x) {
            const int t = staged->hexes[y][x].terrain;
            if (!IsValidTerrain(t))
                return uint8_t(LoadFail("hex %d,%d of the map has terrain %d, not 0..19", x, y, t));
        }
    // The grid stored is 45 × 40; sizes outside it would let the rules read past it.
    if (staged->columns < 1) staged->columns = 1;
    // Odd sizes are clamped, not refused: 60 columns become 45, and 0 or a negative count becomes
    // 1.
    if (staged->columns > MAX_MAP_COLUMNS) staged->columns = MAX_MAP_COLUMNS;
    if (staged->rows < 1) staged->rows = 1;
    if (staged->rows > MAX_MAP_ROWS) staged->rows = MAX_MAP_ROWS;
    out = *staged;
    return 1;
}

uint8_t ReadMapFile(const char* name, bool fromScenarioFolder, MapRecord& out)
{
    char mapName[MAX_PATH_CHARS];
    if (!MakeMapName(name, mapName, sizeof mapName))
        return uint8_t(LoadFail("the map name is missing or too long"));
    // Only the scenario-folder case needs a bare name; a full path has to keep its separators.
    if (fromScenarioFolder && !IsBareFileName(mapName))
        return uint8_t(LoadFail("the map name %s is not a bare file name", mapName));
    auto buffer = std::make_unique<uint8_t[]>(MAP_FILE_SIZE);
    uint32_t size = 0;
    const uint8_t* bytes =
        LoadDataFile(mapName, fromScenarioFolder ? FOLDER_SCENARIO : FOLDER_FULL_PATH, &size,
                     buffer.get(), MAP_FILE_SIZE);
    if (!bytes) {
        // LoadDataFile reports the size of an over-large file even though it returns null; size
        // starts at 0, so a missing file falls through to the general message.
        if (size > MAP_FILE_SIZE)
            return uint8_t(
                LoadFail("%s holds %u bytes, a map file %u", mapName, size, MAP_FILE_SIZE));
        return uint8_t(LoadFail("cannot read the map file %s (%s)", mapName, DataFileRefusal()));
    }
    if (!ParseMapImage(bytes, size, out)) {
        // LoadFail formats into gLastLoadError itself, so the reason is copied out first; passing
        // that buffer as an argument would have vsnprintf read what it is overwriting.
        char why[sizeof gLastLoadError];
        std::snprintf(why, sizeof why, "%s", gLastLoadError);
        return uint8_t(LoadFail("%s: %s", mapName, why));
    }
    return 1;
}

void MapTileName(int picture, int column, int row, char* out, size_t size)
{
    // Column and row are joined without a separator: picture 12, column 3, row 4 gives
    // "map1234.s16".
    if (picture < 10)
        std::snprintf(out, size, "map0%i%i%i.s16", picture, column, row);
    else
        std::snprintf(out, size, "map%i%i%i.s16", picture, column, row);
}

void MapObjectFileName(int picture, char* out, size_t size)
{
    if (picture == 0)
        std::snprintf(out, size, "br_32.s16");
    else if (picture < 10)
        std::snprintf(out, size, "br_0%d.s16", picture);
    else
        std::snprintf(out, size, "br_%d.s16", picture);
}
