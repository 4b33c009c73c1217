// The map file (".map"): terrain and roads of every hex of one map and the number of
// the map picture drawn under it. The rules read terrain and roads from gMapRecord,
// which lives in the shared game state (rules/GameState.h).
#pragma once
#include <cstddef>
#include <cstdint>

// The grid every map file stores, whatever part of it the map uses.
constexpr int MAX_MAP_COLUMNS = 45;
constexpr int MAX_MAP_ROWS = 40;

// Terrain of a map hex, in the order the map editor's terrain buttons list them.
enum Terrain : int16_t {
    TERRAIN_CLEAR = 0,
    TERRAIN_CITY = 1,
    TERRAIN_AIRFIELD = 2,
    TERRAIN_FOREST = 3,
    TERRAIN_JUNGLE = 4,
    TERRAIN_HILL = 5,
    TERRAIN_MOUNTAIN = 6,
    TERRAIN_SAND = 7,
    TERRAIN_SWAMP = 8,
    TERRAIN_OCEAN = 9,
    TERRAIN_RIVER = 10,
    TERRAIN_FORTIFICATION = 11,
    TERRAIN_PORT = 12,
    TERRAIN_STREAM = 13,
    TERRAIN_ESCARPMENT = 14,
    TERRAIN_IMPASSABLE_RIVER = 15,
    TERRAIN_ROUGH = 16,
    TERRAIN_LAKE = 17,
    TERRAIN_RICE_FIELDS = 18,
    TERRAIN_LAKE_REGION = 19,
};
constexpr int TERRAIN_COUNT = 20;

constexpr bool IsValidTerrain(int terrain)
{
    return terrain >= 0 && terrain < TERRAIN_COUNT;
}

constexpr uint32_t MAP_FILE_SIZE = 14561;
constexpr int MAP_RESERVED_BYTES = 1955;

#pragma pack(push, 1)
// One hex of the map file.
struct MapHex {
    uint8_t reserved[4]; // 0 never read; kept as loaded when the map is saved
    int16_t terrain;     // 4 Terrain 0..19
    uint8_t roads;       // 6 bit n: a road leaves by the hex side facing direction n
};

// The whole ".map" file, a raw image of gMapRecord. The 45 × 40 grid is always
// stored; only columns below `columns` and rows below `rows` belong to the map.
struct MapRecord {
    int16_t mapPicture;                          // 0 map picture number, never negative
    int16_t columns;                             // 2 gMapColumns: 1..45
    int16_t rows;                                // 4 gMapRows: 1..40
    MapHex hexes[MAX_MAP_ROWS][MAX_MAP_COLUMNS]; // 6 row y, column x at 6 + 315y + 7x
    uint8_t reserved[MAP_RESERVED_BYTES];        // 12606 written as held, never read
};
#pragma pack(pop)
static_assert(sizeof(MapHex) == 7);
static_assert(offsetof(MapHex, terrain) == 4);
static_assert(offsetof(MapHex, roads) == 6);
static_assert(sizeof(MapRecord) == MAP_FILE_SIZE);
static_assert(offsetof(MapRecord, columns) == 2);
static_assert(offsetof(MapRecord, rows) == 4);
static_assert(offsetof(MapRecord, hexes) == 6);
static_assert(offsetof(MapRecord, hexes[1][0]) == 6 + 315);
static_assert(offsetof(MapRecord, reserved) == 12606);

// The map objects of a map picture (bridges): a built-in table of up to 44 entries
// per picture. The map drawing and the map editor read the other fields.
constexpr int MAP_OBJECTS_PER_PICTURE = 44;
constexpr int MAP_OBJECT_PICTURES = 64;
#pragma pack(push, 1)
struct MapObjectEntry {
    int16_t pixelX;    // 0  the image's position on the map picture; -1 in entry 0:
    int16_t pixelY;    // 2  the picture has no objects
    uint8_t other[12]; // 4  read by the map drawing and the map editor
    int16_t hexColumn; // 16 filled when the map loads
    int16_t hexRow;    // 18
};
#pragma pack(pop)
static_assert(sizeof(MapObjectEntry) == 20);
static_assert(offsetof(MapObjectEntry, hexColumn) == 16);
extern MapObjectEntry gMapObjectTable[MAP_OBJECT_PICTURES][MAP_OBJECTS_PER_PICTURE];

// Where the map objects of this program's own pictures stand: picture number and the
// top-left pixel of each object's image, in the order of the picture's shape file.
// The data set's maker draws one image per site and refuses to build when the sites
// are not exactly the bridges of the picture's map.
struct MapObjectSite {
    int16_t picture;
    int16_t pixelX;
    int16_t pixelY;
};
extern const MapObjectSite kMapObjectSites[];
extern const int kMapObjectSiteCount;

// The member names of a map picture: tile (column, row) of picture n, pictures below 10
// with a leading zero ("map0300.s16"), and the picture's map-object shapes ("br_03.s16",
// picture 0 as "br_32.s16"). The game and mkdata both name them here.
void MapTileName(int picture, int column, int row, char* out, size_t size);
void MapObjectFileName(int picture, char* out, size_t size);

// Reads "<name>.map" (the extension of name is replaced; name itself is not changed)
// from the scenario folder, or from the full path when fromScenarioFolder is 0, and
// checks it into out; nothing else changes. A missing file, a file of any size but
// 14561 bytes, a negative picture number or a terrain outside 0..19 is refused: 0,
// gLastLoadError says why, and out stays as it was.
uint8_t ReadMapFile(const char* name, bool fromScenarioFolder, MapRecord& out);
// Checks a map file image and, when it is sound, fills out with its canonical form
// (columns and rows clamped to the grid). 0 with gLastLoadError set otherwise; out is
// then unchanged.
uint8_t ParseMapImage(const uint8_t* bytes, size_t size, MapRecord& out);

// gMapRecord, gMapColumns, gMapRows and gMapHexes are declared with the shared game
// state (rules/GameState.h); LoadMapFile, CommitMapRecord and WriteMapFile with the
// game files (gamefile/Map.h).
