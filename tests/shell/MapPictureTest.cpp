// Covers content/ (the map pictures) through Src/engine/Shape.cpp.
// The data set's map pictures, read back the way the map view reads them: the tiles
// from the map folder, the bridges from the archive. Every map's picture must cover
// exactly its hexes and agree with what they hold.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <filesystem>
#include <string>
#include <vector>

#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Map.h"
#include "engine/MapLoad.h"
#include "engine/Shape.h"
#include "gamefile/Map.h"
#include "platform/Kernel.h"
#include "rules/Hex.h"
#include "support/TestSupport.h"

namespace {

constexpr uint16_t UNSET = 0xF81F;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint16_t> pixels; // 1920 × 1920, UNSET where no tile drew
    uint16_t at(int x, int y) const { return pixels[size_t(y) * MAP_PICTURE_SIZE + size_t(x)]; }
};

// Tiles are read row by row, column by column, as the map view reads them: a missing
// tile ends its row, and without tile (0, 0) there is no picture.
bool LoadPicture(int number, Picture& out, std::string& why)
{
    out = Picture{};
    out.pixels.assign(size_t(MAP_PICTURE_SIZE) * MAP_PICTURE_SIZE, UNSET);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col) {
            char name[32], path[MAX_PATH_CHARS];
            std::snprintf(name, sizeof name, number < 10 ? "map0%i%i%i.s16" : "map%i%i%i.s16",
                          number, col, row);
            MakeMapPath(name, path);
            ShapeSet set{};
            if (!LoadShapeSetFile(path, &set)) {
                if (row == 0 && col == 0) {
                    why = std::string("no tile ") + name;
                    return false;
                }
                break;
            }
            const ShapeImage& tile = set.images[0];
            // Tiles are placed at multiples of 640 × 480, so only the last of a row or
            // a column may be smaller.
            if (tile.width > 640 || tile.height > 480 || !tile.surface) {
                why = std::string(name) + " is larger than 640 x 480";
                FreeShapeSet(&set);
                return false;
            }
            for (int y = 0; y < tile.height && 480 * row + y < MAP_PICTURE_SIZE; ++y)
                for (int x = 0; x < tile.width && 640 * col + x < MAP_PICTURE_SIZE; ++x) {
                    uint16_t& p = out.pixels[size_t(480 * row + y) * MAP_PICTURE_SIZE +
                                             size_t(640 * col + x)];
                    if (p != UNSET) {
                        why = std::string(name) + " overlaps another tile";
                        FreeShapeSet(&set);
                        return false;
                    }
                    p = tile.surface->row(y)[x];
                }
            if (row == 0) out.width += tile.width;
            if (col == 0) out.height += tile.height;
            FreeShapeSet(&set);
        }
    return true;
}

void WritePng(const std::string& path, const Picture& p)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, uint32_t(p.width), uint32_t(p.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(size_t(p.width) * 3);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const uint16_t c = p.at(x, y);
            row[size_t(x) * 3] = uint8_t(((c >> 11) & 31) * 255 / 31);
            row[size_t(x) * 3 + 1] = uint8_t(((c >> 5) & 63) * 255 / 63);
            row[size_t(x) * 3 + 2] = uint8_t((c & 31) * 255 / 31);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

bool IsRiverLike(int t)
{
    return t == TERRAIN_RIVER || t == TERRAIN_STREAM || t == TERRAIN_IMPASSABLE_RIVER;
}

class MapPictures : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        user = new TempDir;
        KernelSetFolders(DatasetDir(), user->path());
        InitShapeLibrary(0, UNSET);
        ready =
            InitDataPaths() && InitFastFile(GamePath(DatasetDir() + "corvex.dat").c_str(), 10) == 1;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(DatasetDir() + "scenario", ec))
            if (e.path().extension() == ".map") maps.push_back(e.path().stem().string());
    }
    static void TearDownTestSuite()
    {
        CloseFastFile();
        KernelSetFolders("", "");
        delete user;
    }
    void SetUp() override
    {
        ASSERT_TRUE(ready) << "the data set's folders or archive do not open";
        ASSERT_FALSE(maps.empty()) << "the data set holds no map";
    }
    static bool ReadMap(const std::string& stem, MapRecord& map)
    {
        std::vector<uint8_t> bytes;
        return KernelReadHostFile(DatasetDir() + "scenario/" + stem + ".map", bytes) &&
               ParseMapImage(bytes.data(), bytes.size(), map);
    }
    // The map and its picture; false (with the test failed) when either does not read.
    static bool ReadMapAndPicture(const std::string& stem, MapRecord& map, Picture& picture)
    {
        std::string why;
        if (!ReadMap(stem, map)) {
            ADD_FAILURE() << "map " << stem << " does not read";
            return false;
        }
        if (!LoadPicture(map.mapPicture, picture, why)) {
            ADD_FAILURE() << why;
            return false;
        }
        return true;
    }

    static TempDir* user;
    static bool ready;
    static std::vector<std::string> maps;
};
TempDir* MapPictures::user = nullptr;
bool MapPictures::ready = false;
std::vector<std::string> MapPictures::maps;

// The map view sizes the hex grid from the picture's far corner, so the picture must
// give back exactly the map's columns and rows, and it must be wholly painted.
TEST_F(MapPictures, EveryMapsPictureCoversExactlyItsHexes)
{
    for (const std::string& stem : maps) {
        SCOPED_TRACE(stem);
        auto map = std::make_unique<MapRecord>();
        ASSERT_TRUE(ReadMap(stem, *map)) << gLastLoadError;
        Picture picture;
        std::string why;
        ASSERT_TRUE(LoadPicture(map->mapPicture, picture, why)) << why;
        // Kept for a look at what players will see.
        const std::string folder = std::string(VARNHOLT_ARTEFACTS) + "/MapPictures/";
        std::filesystem::create_directories(folder);
        WritePng(folder + stem + ".png", picture);

        int x = -1, y = -1;
        ASSERT_TRUE(PixelToHex(picture.width - 1, picture.height - 1, x, y));
        EXPECT_EQ(x + 1, map->columns);
        EXPECT_EQ(y + 1, map->rows);
        ASSERT_TRUE(PixelToHex(picture.width, picture.height, x, y));
        EXPECT_EQ(x + 1, map->columns);
        EXPECT_EQ(y + 1, map->rows);

        // Every hex of the map shows on the picture, and no pixel is left unpainted. The
        // grid puts column 0's centres 15 pixels left of the picture and the centres of
        // even columns of row 0 on its top edge, so hex (0, 0) shows only its lower right
        // corner: about 15 × 25 pixels less the slope of its edge, some 200 of them.
        std::vector<int> seen(size_t(MAX_MAP_COLUMNS) * MAX_MAP_ROWS);
        int unpainted = 0;
        for (int py = 0; py < picture.height; ++py)
            for (int px = 0; px < picture.width; ++px) {
                if (picture.at(px, py) == UNSET) ++unpainted;
                if (PixelToHex(px, py, x, y) && x < MAX_MAP_COLUMNS && y < MAX_MAP_ROWS)
                    ++seen[size_t(y) * MAX_MAP_COLUMNS + size_t(x)];
            }
        EXPECT_EQ(unpainted, 0);
        for (int hy = 0; hy < map->rows; ++hy)
            for (int hx = 0; hx < map->columns; ++hx)
                EXPECT_GT(seen[size_t(hy) * MAX_MAP_COLUMNS + size_t(hx)], 150)
                    << "hex " << hx << "," << hy << " barely shows on the picture";
    }
}

// A player reads water from the picture: open water is blue at the hex centre, dry
// land is not.
TEST_F(MapPictures, WaterAndLandAgreeWithTheHexes)
{
    for (const std::string& stem : maps) {
        SCOPED_TRACE(stem);
        auto map = std::make_unique<MapRecord>();
        Picture picture;
        if (!ReadMapAndPicture(stem, *map, picture)) continue;
        for (int hy = 0; hy < map->rows; ++hy)
            for (int hx = 1; hx < map->columns; ++hx) {
                const int t = map->hexes[hy][hx].terrain;
                int cx, cy;
                HexToPixel(hx, hy, cx, cy);
                if (cx >= picture.width || cy >= picture.height) continue;
                const uint16_t c = picture.at(cx, cy);
                const int r = ((c >> 11) & 31) * 8, g = ((c >> 5) & 63) * 4, b = (c & 31) * 8;
                const bool blue = b > r + 40 && b > g;
                // A lake of a winter map is frozen: pale ice, bluer than it is red.
                const bool ice = r >= 150 && g >= 150 && b >= r + 16;
                if (t == TERRAIN_OCEAN)
                    EXPECT_TRUE(blue) << "water hex " << hx << "," << hy;
                else if (t == TERRAIN_LAKE)
                    EXPECT_TRUE(blue || ice) << "lake hex " << hx << "," << hy;
                else if (t != TERRAIN_SWAMP && t != TERRAIN_LAKE_REGION && !IsRiverLike(t) &&
                         t != TERRAIN_PORT) {
                    EXPECT_FALSE(blue) << "land hex " << hx << "," << hy << " terrain " << t;
                }
            }
    }
}

// Reach and deployment shading takes 6 of 31 off red and blue and 12 of 63 off green, and
// leaves a channel at or under its step alone: every channel of every picture stays above
// its step, so a shaded hex keeps its hue (a dark forest green does not turn blue). A
// forest hex shaded stays green on the whole (single strokes of its trees may be near
// black, and stay so).
TEST_F(MapPictures, EveryChannelStaysAboveTheShadingSteps)
{
    for (const std::string& stem : maps) {
        SCOPED_TRACE(stem);
        auto map = std::make_unique<MapRecord>();
        Picture picture;
        if (!ReadMapAndPicture(stem, *map, picture)) continue;
        int low = 0;
        for (int py = 0; py < picture.height; ++py)
            for (int px = 0; px < picture.width; ++px) {
                const uint16_t c = picture.at(px, py);
                if (((c >> 11) & 31) <= 6 || ((c >> 5) & 63) <= 12 || (c & 31) <= 6) ++low;
            }
        EXPECT_EQ(low, 0);
        for (int hy = 0; hy < map->rows; ++hy)
            for (int hx = 1; hx < map->columns; ++hx) {
                if (map->hexes[hy][hx].terrain != TERRAIN_FOREST) continue;
                int cx, cy;
                HexToPixel(hx, hy, cx, cy);
                if (cx < 8 || cy < 8 || cx + 8 >= picture.width || cy + 8 >= picture.height)
                    continue;
                // The middle of the hex as drawn and as the shading leaves it, summed over
                // 17 x 17: the shaded middle keeps the drawn one's leading channel (a
                // summer forest stays green, a snowy one stays as pale as it was).
                int r0 = 0, g0 = 0, b0 = 0, r = 0, g = 0, b = 0;
                for (int py = cy - 8; py <= cy + 8; ++py)
                    for (int px = cx - 8; px <= cx + 8; ++px) {
                        const uint16_t c = picture.at(px, py);
                        r0 += ((c >> 11) & 31) * 8;
                        g0 += ((c >> 5) & 63) * 4;
                        b0 += (c & 31) * 8;
                        r += (((c >> 11) & 31) - 6) * 8;
                        g += (((c >> 5) & 63) - 12) * 4;
                        b += ((c & 31) - 6) * 8;
                    }
                if (g0 > r0 && g0 > b0) {
                    EXPECT_TRUE(g > r && g > b) << "forest hex " << hx << "," << hy << " shaded";
                }
                EXPECT_EQ(b0 > g0, b > g) << "forest hex " << hx << "," << hy << " turns blue";
            }
    }
}

// A map fought over only in a subarctic winter is drawn under snow with frozen lakes;
// the temperate valley keeps its green. Hex centres without a road show plain ground.
TEST_F(MapPictures, TheWinterMapLiesUnderSnowAndTheValleyStaysGreen)
{
    struct Case {
        const char* stem;
        bool winter;
    };
    for (const Case c : {Case{"kaldvik", true}, Case{"dunmere", false}}) {
        SCOPED_TRACE(c.stem);
        auto map = std::make_unique<MapRecord>();
        ASSERT_TRUE(ReadMap(c.stem, *map));
        Picture picture;
        std::string why;
        ASSERT_TRUE(LoadPicture(map->mapPicture, picture, why)) << why;
        int clear = 0, snow = 0, green = 0, lakes = 0, ice = 0;
        for (int hy = 0; hy < map->rows; ++hy)
            for (int hx = 1; hx < map->columns; ++hx) {
                const MapHex& h = map->hexes[hy][hx];
                int cx, cy;
                HexToPixel(hx, hy, cx, cy);
                if (h.roads || cx >= picture.width || cy >= picture.height) continue;
                const uint16_t p = picture.at(cx, cy);
                const int r = ((p >> 11) & 31) * 8, g = ((p >> 5) & 63) * 4, b = (p & 31) * 8;
                if (h.terrain == TERRAIN_CLEAR) {
                    ++clear;
                    snow += r >= 190 && g >= 190 && b >= 190;
                    green += g > r && g > b + 20;
                }
                if (h.terrain == TERRAIN_LAKE) {
                    ++lakes;
                    ice += r >= 150 && b >= r + 16;
                }
            }
        ASSERT_GT(clear, 20);
        if (c.winter) {
            EXPECT_GE(snow * 10, clear * 9) << snow << " of " << clear << " clear hexes snowy";
            EXPECT_EQ(ice, lakes);
        } else {
            EXPECT_GE(green * 10, clear * 9) << green << " of " << clear << " clear hexes green";
            EXPECT_EQ(snow, 0);
        }
    }
}

// Every road that crosses a river, stream or impassable river is a bridge: one map
// object of the picture whose image stands on that hex, and no object elsewhere.
TEST_F(MapPictures, EveryBridgeIsAMapObjectOnItsHex)
{
    for (const std::string& stem : maps) {
        SCOPED_TRACE(stem);
        auto map = std::make_unique<MapRecord>();
        ASSERT_TRUE(ReadMap(stem, *map));
        std::vector<std::pair<int, int>> crossings;
        for (int hy = 0; hy < map->rows; ++hy)
            for (int hx = 0; hx < map->columns; ++hx)
                if (IsRiverLike(map->hexes[hy][hx].terrain) && map->hexes[hy][hx].roads)
                    crossings.emplace_back(hx, hy);

        // The map load fills each object's hex from its image's centre.
        char path[MAX_PATH_CHARS];
        MakeScenarioPath((stem + ".map").c_str(), path);
        ASSERT_EQ(LoadMapFile(path, false), 1) << gLastLoadError;
        ASSERT_EQ(gMapObjectShapes.count, crossings.size());
        std::vector<std::pair<int, int>> objects;
        for (uint32_t i = 0; i < gMapObjectShapes.count; ++i) {
            const MapObjectEntry& e = gMapObjectTable[map->mapPicture][i];
            objects.emplace_back(e.hexColumn, e.hexRow);
        }
        std::sort(objects.begin(), objects.end(), [](auto a, auto b) {
            return a.second != b.second ? a.second < b.second : a.first < b.first;
        });
        EXPECT_EQ(objects, crossings);
        FreeShapeSet(&gMapObjectShapes);
    }
}

} // namespace
