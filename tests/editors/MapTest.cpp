// The map file: what a load takes from the file, what it refuses without touching the
// map in memory, and what a save writes.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/ArchiveWriter.h"
#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Map.h"
#include "editors/Editmap.h"
#include "engine/MapLoad.h"
#include "engine/Mapview.h"
#include "engine/Shape.h"
#include "engine/ShapeWriter.h"
#include "gamefile/Hooks.h"
#include "gamefile/Map.h"
#include "rules/GameState.h"
#include "support/TestSupport.h"
#include "support/World.h"

namespace {

// A small map: 30 × 20, terrain by a rule, a road and marks in the reserved bytes.
std::unique_ptr<MapRecord> SampleMap()
{
    auto map = std::make_unique<MapRecord>();
    // Zeroing the whole record, reserved bytes included, means the byte-for-byte comparisons
    // further down depend only on what is set here.
    std::memset(map.get(), 0, sizeof *map);
    map->mapPicture = 3;
    map->columns = 30;
    map->rows = 20;
    // The remainder keeps each value below TERRAIN_COUNT. Hexes outside the 30 × 20 in use stay at
    // terrain 0.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            map->hexes[y][x].terrain = int16_t((x + y) % TERRAIN_COUNT);
    map->hexes[4][5].roads = 0x11; // sides 0 and 4
    map->hexes[3][5].roads = 0x10;
    // One mark inside a hex and one in the record's own reserved area show whether bytes without a
    // field meaning survive a load and a save.
    map->hexes[7][7].reserved[2] = 0xAB;
    map->reserved[100] = 0x5A;
    return map;
}

std::vector<uint8_t> Bytes(const MapRecord& map)
{
    // The file is the record's memory image, so a sample map is turned into a file by copying its
    // bytes as they lie.
    const auto* p = reinterpret_cast<const uint8_t*>(&map);
    return std::vector<uint8_t>(p, p + sizeof map);
}

class MapFile : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps gtest from running the test body, so no test goes on
        // without its data paths.
        ASSERT_TRUE(InitDataPaths());
        ResetWorld();
        // The globals outlast a test. -1 stands for no picture loaded, and an emptied error text
        // means that a later message comes from the test at hand.
        gMapPictureIndex = -1;
        ClearLoadError();
    }
    // The folder's path already ends in its separator, as names are appended to it directly.
    std::string ScenarioFolder() const { return folders.program.path() + "scenario/"; }
    // What the game wrote lands in the user folder, laid over the program folder.
    std::vector<uint8_t> ReadBack(const std::string& name) const
    {
        return folders.user.read("scenario/" + name);
    }
    void WriteScenarioFile(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        folders.program.write("scenario/" + name, bytes);
    }

    TestFolders folders;
};

// The loader fills the game state by itself; the picture is the display's, which it
// asks for once per map made the loaded one.
TEST_F(MapFile, LoadingFillsTheStateAndAsksTheDisplayOnceForThePicture)
{
    const auto map = SampleMap();
    WriteScenarioFile("a.map", Bytes(*map));
    // Only EXPECTs, which do not return, stand between this copy and the restore below, so a
    // failed check cannot leave the test's hooks installed.
    const GameFileHooks installed = gGameFileHooks;
    // The hook is a lambda without captures, so the counter it raises must be static. Being static
    // it keeps its value when the test is repeated, hence the separate reset.
    static int asked;
    asked = 0;
    // With all hooks empty the load must still succeed and fill the record; the display is
    // optional.
    gGameFileHooks = GameFileHooks{};
    EXPECT_EQ(LoadMapFile("a", true), 1);
    EXPECT_EQ(std::memcmp(&gMapRecord, map.get(), sizeof(MapRecord)), 0);
    // From here one load succeeds and one fails, so a count of 1 shows both that the first asked
    // and that the second did not.
    gGameFileHooks.mapCommitted = [] { ++asked; };
    EXPECT_EQ(LoadMapFile("a", true), 1);
    EXPECT_EQ(LoadMapFile("missing", true), 0);
    EXPECT_NE(std::strstr(gLastLoadError, "No such file"), nullptr) << gLastLoadError;
    gGameFileHooks = installed;
    EXPECT_EQ(asked, 1) << "a refused map brings up no picture";
}

TEST_F(MapFile, LoadsTheMapBesideTheScenarioItIsNamedFor)
{
    const auto map = SampleMap();
    WriteScenarioFile("test.map", Bytes(*map));
    // The scenario's extension is replaced: test.scn leads to test.map.
    ASSERT_EQ(LoadMapFile("test.scn", true), 1) << gLastLoadError;
    EXPECT_EQ(std::memcmp(&gMapRecord, map.get(), sizeof *map), 0);
    EXPECT_EQ(gMapColumns, 30);
    EXPECT_EQ(gMapRows, 20);
    // The indices are row, then column. The unary plus hands gtest a promoted copy instead of a
    // reference to the record's field.
    EXPECT_EQ(+gMapHexes[4][5].roads, 0x11);
    EXPECT_EQ(+gMapHexes[2][3].terrain, TERRAIN_HILL);

    // The same file by its full path.
    ResetWorld();
    // With false as the second argument the name is taken as a path of its own. It has no
    // extension here, so the load adds it.
    const std::string full = GamePath(ScenarioFolder() + "test");
    ASSERT_EQ(LoadMapFile(full.c_str(), false), 1) << gLastLoadError;
    EXPECT_EQ(+gMapRecord.mapPicture, 3);
}

TEST_F(MapFile, RefusedFilesLeaveTheLoadedMapAsItWas)
{
    const auto good = SampleMap();
    WriteScenarioFile("good.map", Bytes(*good));
    ASSERT_EQ(LoadMapFile("good", true), 1);

    struct Case {
        const char* why;
        // Damages one valid file image in place; the loop builds a new image for each case.
        void (*edit)(std::vector<uint8_t>&);
    };
    // Offsets follow the file layout: 6 bytes of picture, columns and rows, then rows of 45 hexes
    // of 7 bytes, 315 in all, with the terrain at byte 4 of a hex. Row 2, column 3 is thus 6 + 630
    // + 21 + 4 = 661.
    const Case cases[] = {
        {"one byte short", [](std::vector<uint8_t>& b) { b.pop_back(); }},
        {"one byte long", [](std::vector<uint8_t>& b) { b.push_back(0); }},
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
        {"negative picture",
         [](std::vector<uint8_t>& b) {
             // The picture number is stored low byte first, so FF FF reads as -1.
             b[0] = 0xFF;
             b[1] = 0xFF;
         }},
        {"terrain 20 in the map", [](std::vector<uint8_t>& b) { b[6 + 315 * 2 + 7 * 3 + 4] = 20; }},
        {"terrain -1 outside the columns in use",
         [](std::vector<uint8_t>& b) {
             // Row 39, column 44 is the last hex of the 45 × 40 grid, far outside the 30 × 20 in
             // use. Terrain is checked over the whole grid, not just the visible part.
             b[6 + 315 * 39 + 7 * 44 + 4] = 0xFF;
             b[6 + 315 * 39 + 7 * 44 + 5] = 0xFF;
         }},
    };
    // Comparing the entire game state, not only the map record, also catches a load that changes
    // something else before it refuses.
    const GameState before = gGameState;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<uint8_t> bytes = Bytes(*SampleMap());
        // Byte 10 is 6 + 4, the terrain of hex (0, 0), which goes from 0 to the valid value 7.
        bytes[10] = 7; // the map would change if it were taken
        c.edit(bytes);
        WriteScenarioFile("bad.map", bytes);
        ClearLoadError();
        EXPECT_EQ(LoadMapFile("bad", true), 0);
        EXPECT_NE(gLastLoadError[0], 0);
        EXPECT_EQ(std::memcmp(&before, &gGameState, sizeof before), 0);
    }
    SCOPED_TRACE("missing file");
    EXPECT_EQ(LoadMapFile("nothere", true), 0);
    EXPECT_EQ(std::memcmp(&before, &gGameState, sizeof before), 0);
    SCOPED_TRACE("a name that leaves the scenario folder");
    // The file itself is valid and lies where the name leads, so only the name can be the reason
    // for the refusal.
    folders.program.write("outside.map", Bytes(*good));
    EXPECT_EQ(LoadMapFile("..\\outside", true), 0);
}

TEST_F(MapFile, SizesOutsideTheGridAreClamped)
{
    struct Case {
        int16_t columns, rows, wantColumns, wantRows;
    };
    // Columns are held to 1..45 and rows to 1..40, each on its own: 0 × 12 becomes 1 × 12. The
    // last case lies inside both ranges and passes unchanged.
    constexpr Case cases[] = {
        {50, 40, 45, 40}, {45, 41, 45, 40}, {0, 12, 1, 12}, {-3, -7, 1, 1}, {32, 26, 32, 26}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
        auto map = SampleMap();
        map->columns = c.columns;
        map->rows = c.rows;
        MapRecord out{};
        const std::vector<uint8_t> bytes = Bytes(*map);
        ASSERT_EQ(ParseMapImage(bytes.data(), bytes.size(), out), 1);
        EXPECT_EQ(+out.columns, +c.wantColumns);
        EXPECT_EQ(+out.rows, +c.wantRows);
    }
}

TEST_F(MapFile, LoadSaveLoadSaveGivesTheSameFile)
{
    auto map = SampleMap();
    map->columns = 60; // not canonical: the load clamps it
    WriteScenarioFile("r.map", Bytes(*map));
    ASSERT_EQ(LoadMapFile("r", true), 1);
    // The first save already holds the clamped size, so from here on a load and a save must
    // reproduce the file exactly.
    ASSERT_EQ(WriteMapFile(GamePath(ScenarioFolder() + "r1.map").c_str()), 1);
    ASSERT_EQ(LoadMapFile("r1", true), 1);
    ASSERT_EQ(WriteMapFile(GamePath(ScenarioFolder() + "r2.map").c_str()), 1);
    const auto first = ReadBack("r1.map");
    EXPECT_EQ(first, ReadBack("r2.map"));
    // Byte 2 is the low byte of the columns: 60 went in, 45 comes out.
    EXPECT_EQ(first[2], 45);
}

// The bridges of a picture come from the archive member its number names, and each
// lands on the hex under its image's centre.
TEST_F(MapFile, MapObjectsComeFromTheirPicturesShapeFile)
{
    struct Case {
        int16_t picture;
        const char* member;
        int images;
    };
    // Picture 0 takes its objects from br_32, the others from the member with their own number.
    // The image counts differ, so the count after a load tells which member was read.
    constexpr Case cases[] = {{0, "br_32.s16", 1}, {7, "br_07.s16", 2}, {12, "br_12.s16", 3}};
    std::map<std::string, std::vector<uint8_t>> members;
    for (const Case& c : cases) {
        std::vector<ShapeWriterImage> images(size_t(c.images));
        for (ShapeWriterImage& image : images) {
            image.width = 20;
            image.height = 10;
            image.pixels.assign(200, 0x1234);
        }
        members[c.member] = BuildShapeFile(images);
    }
    std::vector<uint8_t> archive;
    ASSERT_TRUE(BuildArchiveImage(members, archive));
    ASSERT_EQ(InitFastFileImage(archive.data(), archive.size(), 4), 1) << gLastLoadError;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        // Hex (3, 2) has its centre at pixel ((3 - 1) * 45 + 30, 2 * 50 + 25), since odd
        // columns sit half a hex lower; the 20 × 10 image is placed around it.
        for (MapObjectEntry& e : gMapObjectTable[c.picture]) {
            // The entry holds the image's top left corner: the centre (120, 125) less half of 20 ×
            // 10 gives (110, 120).
            e.pixelX = 120 - 10;
            e.pixelY = 125 - 5;
            // With -1 beforehand, the hex found after the load can only have been worked out by
            // it.
            e.hexColumn = e.hexRow = -1;
        }
        auto map = SampleMap();
        map->mapPicture = c.picture;
        WriteScenarioFile("objects.map", Bytes(*map));
        ASSERT_EQ(LoadMapFile("objects", true), 1);
        ASSERT_EQ(gMapObjectShapes.count, uint32_t(c.images));
        for (int i = 0; i < c.images; ++i) {
            EXPECT_EQ(+gMapObjectTable[c.picture][i].hexColumn, 3);
            EXPECT_EQ(+gMapObjectTable[c.picture][i].hexRow, 2);
        }
        // The entry after the last image keeps its -1: only as many entries are placed as the
        // shape file has images.
        EXPECT_EQ(+gMapObjectTable[c.picture][c.images].hexColumn, -1);
        gMapObjectTable[c.picture][0].pixelX = -1;
    }
    // A picture without objects frees the previous picture's images.
    auto map = SampleMap();
    // The archive has no member for picture 5. The load still succeeds, and the three images left
    // by picture 12 must be gone.
    map->mapPicture = 5;
    WriteScenarioFile("plain.map", Bytes(*map));
    ASSERT_EQ(LoadMapFile("plain", true), 1);
    EXPECT_EQ(+gMapObjectShapes.count, 0u);
    CloseFastFile();
}

TEST_F(MapFile, SavingStoresThePictureOnScreenAndKeepsEverythingElse)
{
    const auto map = SampleMap();
    WriteScenarioFile("a.map", Bytes(*map));
    ASSERT_EQ(LoadMapFile("a", true), 1);
    const std::string out = ScenarioFolder() + "b.map";

    // No picture loaded: the record keeps its number.
    gMapPictureIndex = -1;
    ASSERT_EQ(WriteEditedMapFile(GamePath(out).c_str()), 1);
    EXPECT_EQ(ReadBack("b.map"), Bytes(*map));

    // The picture on screen, 9, replaces the 3 that the record was loaded with.
    gMapPictureIndex = 9;
    ASSERT_EQ(WriteEditedMapFile(GamePath(out).c_str()), 1);
    const std::vector<uint8_t> written = ReadBack("b.map");
    ASSERT_EQ(written.size(), size_t(MAP_FILE_SIZE));
    EXPECT_EQ(written[0], 9);
    EXPECT_EQ(written[1], 0);
    // All bytes after the two of the picture number must match the file that was loaded, reserved
    // marks included.
    EXPECT_TRUE(std::equal(written.begin() + 2, written.end(), Bytes(*map).begin() + 2));
}

} // namespace
