// The scenario file: the layout a save writes, what a load restores, what it refuses
// without changing the game, which fields it reads as none, and the string packing.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/Files.h"
#include "support/FileSizeLimit.h"
#include "data/LoadError.h"
#include "data/Map.h"
#include "data/Scenario.h"
#include "data/Text.h"
#include "engine/Cursor.h"
#include "gamefile/Scenario.h"
#include "ground/Debug.h"
#include "platform/null/NullPlatform.h"
#include "rules/GameState.h"
#include "rules/Phase.h"
#include "rules/Place.h"
#include "rules/Random.h"
#include "rules/Unitmove.h"
#include "shell/Kolvar97.h"
#include "support/CatalogueTest.h"
#include "support/TestSupport.h"

namespace {

using namespace unit_catalogue;

constexpr size_t HEADER = sizeof(ScenarioHeader);
constexpr size_t RECORD = sizeof(UnitRecord);

std::vector<uint8_t> MapBytes()
{
    auto map = std::make_unique<MapRecord>();
    std::memset(map.get(), 0, sizeof *map);
    map->mapPicture = 2;
    map->columns = 20;
    map->rows = 15;
    map->hexes[5][10].terrain = TERRAIN_PORT;
    const auto* p = reinterpret_cast<const uint8_t*>(map.get());
    return std::vector<uint8_t>(p, p + sizeof *map);
}

template <typename T> T ReadAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    T v{};
    std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}
template <typename T> void WriteAt(std::vector<uint8_t>& bytes, size_t offset, T v)
{
    std::memcpy(bytes.data() + offset, &v, sizeof v);
}

class ScenarioFile : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitDataPaths());
        UnitWorldTest::Reset();
        FreeScenarioText();
        gCampaignScenarioIndex = 0;
        folders.program.write("scenario/small.map", MapBytes());
    }
    void TearDown() override
    {
        FreeScenarioText();
        UnitWorldTest::Reset();
    }

    std::string Path(const std::string& name) const
    {
        return GamePath(folders.program.path() + "scenario/" + name);
    }
    // What the game wrote lands in the user folder, laid over the program folder.
    std::vector<uint8_t> Read(const std::string& name) const
    {
        std::vector<uint8_t> bytes = folders.user.read("scenario/" + name);
        return bytes.empty() ? folders.program.read("scenario/" + name) : bytes;
    }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        folders.program.write("scenario/" + name, bytes);
    }

    UnitRecord& AddUnit(int player, int equipment, int x, int y, bool scenario,
                        const char* name = nullptr)
    {
        UnitSpawnSpec spec{};
        spec.equipment = int16_t(equipment);
        spec.player = int16_t(player);
        spec.scenario = scenario ? 1 : 0;
        spec.listRow = -1;
        const int16_t ix = CreateUnit(spec);
        EXPECT_GE(ix, 0);
        UnitRecord& u = gUnits[player][ix];
        u.x = uint16_t(x);
        u.y = uint16_t(y);
        u.status = UNIT_STATUS_ON_MAP;
        if (name) {
            u.nameIndex = StoreTextLine(TEXT_SCENARIO_UNITS, -1, name, 21);
            u.flags |= UNIT_FLAG_SCENARIO_NAME;
        }
        return u;
    }

    // Two players, three hexes with names, three units: one of each player in list A,
    // one of player 0 in list B.
    void BuildScenario()
    {
        ScenarioHeader& h = gScenarioHeader;
        h.totalTurns = 12;
        h.day = 3;
        h.month = 6;
        h.year = 5;
        h.climate = CLIMATE_TEMPERATE_WARM;
        h.startWeather = 1;
        h.groundCondition = 1;
        h.firstTurnDay = 1;
        h.startAirSupremacy = 70;
        h.airSupremacy = 20;
        h.offense[0] = 1;
        h.triggerPrestige[1] = 150;
        std::strcpy(h.mapName, "small.map");
        std::strcpy(h.descName, "small");
        h.players[0].nations[0] = 1;
        h.players[0].side = 1;
        h.players[0].startPrestige = 900;
        h.players[0].prestigePerTurn[29] = 40;
        h.players[1].nations[0] = 2;
        h.players[1].side = 0;
        h.players[1].stance = 1;
        SetPlayerSlot(0, 1, 0);
        SetPlayerSlot(1, 0, 1);
        ASSERT_EQ(StoreTextLine(TEXT_SCENARIO, 0, "Small Battle", 256), 0);
        h.nameText = 0;
        NameHex(3, 4, "Northtown");
        NameHex(10, 5, "Seaport");
        NameHex(7, 7, "Crossroads");
        // Player 0's town, on side 1 from the start: the hex side 0 attacks to take.
        gHexMap[4][3].hexFlags =
            HEX_VICTORY | HEX_SIDE | HEX_START_SIDE | (1u << 5) | 1u | (1u << 26);
        gHexMap[5][10].hexFlags = (2u << 5) | 2u;
        AddUnit(0, EQ_US_INFANTRY, 3, 4, true, "Alpha Company");
        AddUnit(1, EQ_TANK, 10, 5, true);
        AddUnit(0, EQ_TRUCK, 2, 2, false);
    }
    void NameHex(int x, int y, const char* name)
    {
        gHexMap[y][x].nameNumber = uint16_t(StoreTextLine(TEXT_SCENARIO, -1, name, 256, 1) + 1);
    }
    // Saves with the ".ply" description holding the text given.
    uint8_t SaveWithDescription(const std::string& name, const char* description)
    {
        std::snprintf(gScenarioDescription, sizeof gScenarioDescription, "%s", description);
        char path[MAX_PATH_CHARS];
        std::snprintf(path, sizeof path, "%s", Path(name).c_str());
        return SaveScenarioFile(path, true);
    }
    void Save(const std::string& name)
    {
        char path[MAX_PATH_CHARS];
        std::snprintf(path, sizeof path, "%s", Path(name).c_str());
        ASSERT_EQ(SaveScenarioFile(path, false), 1);
    }
    // Loads a scenario with the trace on and returns what the diagnostics said.
    std::string LoadWithDiagnostics(const std::string& name)
    {
        const bool trace = gDebugTrace;
        gDebugTrace = true;
        testing::internal::CaptureStderr();
        const uint8_t loaded = LoadScenarioFile(Path(name).c_str(), false, true);
        std::string said = testing::internal::GetCapturedStderr();
        gDebugTrace = trace;
        EXPECT_EQ(loaded, 1) << gLastLoadError;
        return said;
    }
    static int Count(const std::string& text, const std::string& what)
    {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
    void ClearGame()
    {
        UnitWorldTest::Reset();
        FreeScenarioText();
    }

    TestFolders folders;
};

TEST_F(ScenarioFile, SaveWritesHeaderThenListAThenListB)
{
    BuildScenario();
    Save("small.scn");
    const std::vector<uint8_t> scn = Read("small.scn");
    ASSERT_EQ(scn.size(), HEADER + 3 * RECORD);
    EXPECT_STREQ(reinterpret_cast<const char*>(&scn[11210]), "small.map");
    EXPECT_EQ(ReadAt<int16_t>(scn, 22 + 10), 1); // player 0: one unit with the flag
    EXPECT_EQ(ReadAt<int16_t>(scn, 22 + 8), 1);  // and one without
    EXPECT_EQ(ReadAt<int16_t>(scn, 22 + 97 + 10), 1);
    EXPECT_EQ(ReadAt<int16_t>(scn, 22 + 97 + 8), 0);
    EXPECT_EQ(ReadAt<uint32_t>(scn, 410 + 270 * 4 + 6 * 3) & HEX_VICTORY, HEX_VICTORY);
    const size_t a0 = HEADER, a1 = HEADER + RECORD, b0 = HEADER + 2 * RECORD;
    EXPECT_EQ(ReadAt<uint16_t>(scn, a0 + 18), EQ_US_INFANTRY);
    EXPECT_EQ(ReadAt<uint16_t>(scn, a1 + 18), EQ_TANK);
    EXPECT_EQ(ReadAt<uint16_t>(scn, b0 + 18), EQ_TRUCK);
    // The equipment pointer and the map object mean nothing in a file.
    EXPECT_EQ(ReadAt<uint32_t>(scn, a0 + 4), 0u);
    EXPECT_EQ(ReadAt<int16_t>(scn, a0 + 14), -1);
    // The texts stand beside it.
    EXPECT_FALSE(Read("small_m.txt").empty());
    EXPECT_FALSE(Read("small_u.txt").empty());
}

// The scenario names its texts by line: a save that fails part way must leave the
// old file and the old texts together, never the new file over the old names.
TEST_F(ScenarioFile, ASaveThatFailsPartWayKeepsTheWholeOldSet)
{
    BuildScenario();
    ASSERT_EQ(SaveWithDescription("small.scn", "Old description."), 1);
    const std::vector<uint8_t> oldScn = Read("small.scn"), oldNames = Read("small_m.txt"),
                               oldUnits = Read("small_u.txt"),
                               oldPly = folders.user.read("userscen/small.ply");

    // A changed scenario whose hex names make its "_m" file far larger than the
    // scenario file itself (999 names of 255 characters, some 256 KB).
    gScenarioHeader.totalTurns = 20;
    const std::string longName(255, 'n');
    for (int i = 0; i < 999; ++i)
        NameHex(i % HEX_MAP_COLUMNS, i / HEX_MAP_COLUMNS, longName.c_str());
    {
        FileSizeLimit limit(64 * 1024);
        ASSERT_TRUE(limit.set());
        EXPECT_EQ(SaveWithDescription("small.scn", "New description."), 0);
    }
    EXPECT_EQ(Read("small.scn"), oldScn);
    EXPECT_EQ(Read("small_m.txt"), oldNames);
    EXPECT_EQ(Read("small_u.txt"), oldUnits);
    EXPECT_EQ(folders.user.read("userscen/small.ply"), oldPly);
    // Nothing half written is left beside them.
    for (const auto& e : std::filesystem::directory_iterator(folders.user.path() + "scenario"))
        EXPECT_EQ(e.path().filename().string().find(".vhtmp"), std::string::npos) << e.path();

    // Without the limit the same save replaces all of them.
    ASSERT_EQ(SaveWithDescription("small.scn", "New description."), 1);
    EXPECT_EQ(Read("small.scn")[1], 20);
    EXPECT_GT(Read("small_m.txt").size(), 999u * 255u);
    EXPECT_STREQ(reinterpret_cast<const char*>(folders.user.read("userscen/small.ply").data()),
                 "New description.");
}

TEST_F(ScenarioFile, AScenarioWithoutANameIsTitledByItsFileNotByTheFreeMarker)
{
    BuildScenario();
    FreeTextSlot(TEXT_SCENARIO, 0);
    std::free(gTextTables[TEXT_SCENARIO][0]);
    gTextTables[TEXT_SCENARIO][0] = nullptr;
    gScenarioHeader.nameText = -1;
    Save("ridge_line.scn");

    char title[TEXT_MAX_LINE + 1] = "";
    ASSERT_EQ(ReadScenarioTitle(Path("ridge_line.scn").c_str(), title), 1);
    EXPECT_STREQ(title, "ridge_line");
    ClearGame();
    ASSERT_EQ(LoadScenarioFile(Path("ridge_line.scn").c_str(), false, true), 1) << gLastLoadError;
    EXPECT_STREQ(GetText(TEXT_SCENARIO, HexNameLine(gHexMap[4][3])), "Northtown");
    EXPECT_STREQ(GetText(TEXT_SCENARIO, HexNameLine(gHexMap[7][7])), "Crossroads");
}

TEST_F(ScenarioFile, LoadRestoresTheScenario)
{
    BuildScenario();
    Save("small.scn");
    ClearGame();
    gPlayerTable[3].active = 0;
    ASSERT_EQ(LoadScenarioFile(Path("small.scn").c_str(), false, true), 1) << gLastLoadError;

    EXPECT_EQ(+gScenarioHeader.totalTurns, 12);
    EXPECT_EQ(+gScenarioHeader.month, 6);
    EXPECT_STREQ(GetText(TEXT_SCENARIO, gScenarioHeader.nameText), "Small Battle");
    EXPECT_STREQ(GetText(TEXT_SCENARIO, HexNameLine(gHexMap[5][10])), "Seaport");
    EXPECT_STREQ(GetText(TEXT_SCENARIO, HexNameLine(gHexMap[7][7])), "Crossroads");
    EXPECT_TRUE(gPlayerTable[0].active);
    EXPECT_EQ(+gPlayerTable[0].side, 1);
    EXPECT_TRUE(gPlayerTable[1].active);
    EXPECT_EQ(+gPlayerTable[1].stance, 1);
    EXPECT_FALSE(gPlayerTable[2].active);
    EXPECT_EQ(+gMapRecord.mapPicture, 2);
    EXPECT_EQ(gMapColumns, 20);
    EXPECT_EQ(gWeather, 1);
    EXPECT_EQ(gGroundCondition, 1);
    EXPECT_EQ(gNightTurn, 0);
    // The current air supremacy starts from the starting value, whatever the file kept.
    EXPECT_EQ(gAirSupremacy, 70);

    const UnitRecord& inf = gUnits[0][0];
    EXPECT_EQ(+inf.status, UNIT_STATUS_ON_MAP);
    EXPECT_EQ(+inf.equipIds[0], EQ_US_INFANTRY);
    EXPECT_EQ(+inf.x, 3);
    EXPECT_EQ(+inf.y, 4);
    EXPECT_STREQ(GetText(TEXT_SCENARIO_UNITS, inf.nameIndex), "Alpha Company");
    EXPECT_EQ(+gUnits[1][0].equipIds[0], EQ_TANK);
    // List B follows list A in player 0's slots, and every loaded unit is the
    // scenario's own outside a campaign.
    EXPECT_EQ(+gUnits[0][1].equipIds[0], EQ_TRUCK);
    for (const UnitRecord* u : {&gUnits[0][0], &gUnits[0][1], &gUnits[1][0]})
        EXPECT_TRUE(u->flags & UNIT_FLAG_SCENARIO);
    // The owned port becomes a supply hex, and owned hexes take their owner's side.
    EXPECT_TRUE(gHexMap[5][10].hexFlags & HEX_SUPPLY);
    EXPECT_EQ(HexSide(gHexMap[4][3].hexFlags), 1);
    EXPECT_EQ(HexStartSide(gHexMap[4][3].hexFlags), 1);
    EXPECT_EQ(HexSide(gHexMap[5][10].hexFlags), 0);
}

TEST_F(ScenarioFile, LoadSaveLoadSaveGivesTheSameFiles)
{
    BuildScenario();
    Save("small.scn");
    // A load rolls the current air points; the same dice give the same file.
    ClearGame();
    gRandomState = 1234;
    ASSERT_EQ(LoadScenarioFile(Path("small.scn").c_str(), false, true), 1);
    Save("one.scn");
    ClearGame();
    gRandomState = 1234;
    ASSERT_EQ(LoadScenarioFile(Path("one.scn").c_str(), false, true), 1);
    Save("two.scn");
    EXPECT_EQ(Read("one.scn"), Read("two.scn"));
    EXPECT_EQ(Read("one_m.txt"), Read("two_m.txt"));
    EXPECT_EQ(Read("one_u.txt"), Read("two_u.txt"));
}

TEST_F(ScenarioFile, RefusedFilesChangeNothing)
{
    BuildScenario();
    Save("small.scn");
    ClearGame();
    ASSERT_EQ(LoadScenarioFile(Path("small.scn").c_str(), false, true), 1);
    const std::vector<uint8_t> good = Read("small.scn");
    const auto before = std::make_unique<GameState>(gGameState);
    const std::string title = GetText(TEXT_SCENARIO, 0);

    struct Case {
        const char* why;
        void (*edit)(std::vector<uint8_t>&);
    };
    const Case cases[] = {
        {"header cut short", [](std::vector<uint8_t>& b) { b.resize(11000); }},
        {"a unit record cut short", [](std::vector<uint8_t>& b) { b.pop_back(); }},
        {"bytes past the last record", [](std::vector<uint8_t>& b) { b.push_back(0); }},
        {"more units announced than held",
         [](std::vector<uint8_t>& b) { WriteAt<int16_t>(b, 22 + 97 + 10, 5); }},
        {"climate 5", [](std::vector<uint8_t>& b) { b[7] = 5; }},
        {"month 0", [](std::vector<uint8_t>& b) { WriteAt<int16_t>(b, 10, 0); }},
        {"month 13", [](std::vector<uint8_t>& b) { WriteAt<int16_t>(b, 10, 13); }},
        {"weather 4", [](std::vector<uint8_t>& b) { b[6] = 4; }},
        {"ground condition 2", [](std::vector<uint8_t>& b) { b[21] = 2; }},
        {"an active player on side 2", [](std::vector<uint8_t>& b) { b[22 + 97 + 16] = 2; }},
        {"nation 21", [](std::vector<uint8_t>& b) { b[22 + 1] = 21; }},
        {"a map name that leaves the folder",
         [](std::vector<uint8_t>& b) { std::memcpy(&b[11210], "..\\small.map", 13); }},
        {"a map that is not there",
         [](std::vector<uint8_t>& b) { std::memcpy(&b[11210], "gone.map", 9); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<uint8_t> bytes = good;
        c.edit(bytes);
        Write("bad.scn", bytes);
        folders.program.write("scenario/bad_m.txt", std::string("Bad\r\n"));
        folders.program.write("scenario/bad_u.txt", std::string("Bad unit\r\n"));
        ClearLoadError();
        EXPECT_EQ(LoadScenarioFile(Path("bad.scn").c_str(), false, true), 0);
        EXPECT_NE(gLastLoadError[0], 0);
        EXPECT_EQ(std::memcmp(before.get(), &gGameState, sizeof(GameState)), 0);
        EXPECT_EQ(title, GetText(TEXT_SCENARIO, 0));
    }
    for (const char* text : {"_m", "_u"}) {
        SCOPED_TRACE(text);
        Write("lone.scn", good);
        folders.program.write(std::string("scenario/lone") + (text[1] == 'm' ? "_u" : "_m") +
                                  ".txt",
                              std::string("x\r\n"));
        EXPECT_EQ(LoadScenarioFile(Path("lone.scn").c_str(), false, true), 0);
        EXPECT_EQ(std::memcmp(before.get(), &gGameState, sizeof(GameState)), 0);
        std::remove((folders.program.path() + "scenario/lone_m.txt").c_str());
        std::remove((folders.program.path() + "scenario/lone_u.txt").c_str());
    }
    EXPECT_EQ(LoadScenarioFile(Path("missing.scn").c_str(), false, true), 0);
}

// Side 0 attacks and must take every hex of its list: a file whose list is empty would
// be won at the first check, and a game of it is refused, while the editor still opens
// it to be mended.
TEST_F(ScenarioFile, AScenarioDecidedBeforePlayIsRefusedButTheEditorOpensIt)
{
    BuildScenario();
    Save("small.scn");
    std::vector<uint8_t> bytes = Read("small.scn");
    const size_t town = 410 + 270 * 4 + 6 * 3; // the flags of hex 3,4
    ASSERT_TRUE(bytes[town + 2] & 0x02);       // bit 17: a victory hex
    bytes[town + 2] &= uint8_t(~0x02);
    Write("taken.scn", bytes);
    folders.program.write("scenario/taken_m.txt", std::string("Taken\r\n"));
    folders.program.write("scenario/taken_u.txt", std::string("Alpha Company\r\n"));
    ClearGame();
    const auto before = std::make_unique<GameState>(gGameState);
    EXPECT_EQ(LoadScenarioFile(Path("taken.scn").c_str(), false, true), 0);
    EXPECT_NE(std::string(gLastLoadError).find("side 0 attacks and has no victory hex to take"),
              std::string::npos)
        << gLastLoadError;
    EXPECT_EQ(std::memcmp(before.get(), &gGameState, sizeof(GameState)), 0);

    gInEditor = 1;
    EXPECT_EQ(LoadScenarioFile(Path("taken.scn").c_str(), false, true), 1) << gLastLoadError;
    gInEditor = 0;
    // The same file with a defender only: the last turn decides, and it plays.
    ClearGame();
    bytes[11243] = 0; // the offense byte of side 0
    Write("taken.scn", bytes);
    EXPECT_EQ(LoadScenarioFile(Path("taken.scn").c_str(), false, true), 1) << gLastLoadError;
}

// Fields that index tables are read as none; units that cannot be placed are dropped.
TEST_F(ScenarioFile, OutOfRangeFieldsCountAsNone)
{
    BuildScenario();
    Save("small.scn");
    std::vector<uint8_t> bytes = Read("small.scn");
    const size_t hex = 410 + 270 * 1 + 6 * 1;
    WriteAt<uint32_t>(bytes, hex, 25u | (6u << 5) | (7u << 26) | (1u << 12) | HEX_VICTORY);
    WriteAt<uint16_t>(bytes, hex + 4, 1500);

    // Five more records for player 1's list A: which of them survive?
    UnitRecord base{};
    std::memcpy(&base, &bytes[HEADER + RECORD], RECORD);
    auto with = [&](void (*edit)(UnitRecord&)) {
        UnitRecord u = base;
        edit(u);
        return u;
    };
    const UnitRecord extra[] = {
        with([](UnitRecord& u) { u.equipIds[0] = 0; }),    // dropped
        with([](UnitRecord& u) { u.equipIds[0] = 500; }),  // not defined: dropped
        with([](UnitRecord& u) { u.equipIds[1] = 1200; }), // dropped
        with([](UnitRecord& u) { u.x = 50; }),             // off the map: dropped
        with([](UnitRecord& u) { u.x = 50, u.status = UNIT_STATUS_WAITING; }), // kept
        with([](UnitRecord& u) {                                               // kept, name dropped
            u.flags |= UNIT_FLAG_SCENARIO_NAME;
            u.nameIndex = 1200;
            u.x = 11;
        }),
    };
    std::vector<uint8_t> records(bytes.begin() + HEADER + RECORD,
                                 bytes.begin() + HEADER + 2 * RECORD);
    for (const UnitRecord& u : extra) {
        const auto* p = reinterpret_cast<const uint8_t*>(&u);
        records.insert(records.end(), p, p + RECORD);
    }
    bytes.erase(bytes.begin() + HEADER + RECORD, bytes.begin() + HEADER + 2 * RECORD);
    bytes.insert(bytes.begin() + HEADER + RECORD, records.begin(), records.end());
    WriteAt<int16_t>(bytes, 22 + 97 + 10, int16_t(1 + std::size(extra)));
    Write("odd.scn", bytes);
    folders.program.write("scenario/odd_m.txt", Read("small_m.txt"));
    folders.program.write("scenario/odd_u.txt", Read("small_u.txt"));
    ClearGame();

    const std::string diagnostics = LoadWithDiagnostics("odd.scn");
    // Each dropped record is named: its place in player 1's list A, its equipment and
    // its hex, and why.
    for (const char* dropped : {"unit 1 of player 1's list A (equipment 0, hex 10,5)",
                                "unit 2 of player 1's list A (equipment 500, hex 10,5)",
                                "unit 3 of player 1's list A (equipment 12, hex 10,5)",
                                "unit 4 of player 1's list A (equipment 12, hex 50,5)"})
        EXPECT_NE(diagnostics.find(dropped), std::string::npos) << dropped << "\n" << diagnostics;
    EXPECT_EQ(Count(diagnostics, "is dropped"), 4) << diagnostics;
    EXPECT_EQ(Count(diagnostics, "odd.scn: unit"), 4) << "the scenario is named too";
    const uint32_t f = gHexMap[1][1].hexFlags;
    EXPECT_EQ(HexNation(f), 0);
    EXPECT_EQ(HexOwner(f), -1);
    EXPECT_EQ(HexDeployPlayer(f), -1);
    EXPECT_EQ(f, HEX_VICTORY);
    EXPECT_EQ(+gHexMap[1][1].nameNumber, 0);

    int used = 0;
    for (const UnitRecord& u : gUnits[1])
        used += u.status != UNIT_STATUS_FREE;
    EXPECT_EQ(used, 3);
    EXPECT_EQ(+gUnits[1][1].status, UNIT_STATUS_WAITING);
    const UnitRecord& renamed = gUnits[1][2];
    EXPECT_EQ(+renamed.x, 11);
    EXPECT_FALSE(renamed.flags & UNIT_FLAG_SCENARIO_NAME);
    EXPECT_EQ(+renamed.nameIndex, EQ_TANK);
}

TEST_F(ScenarioFile, UnitsBeyondAPlayersHundredSlotsAreDroppedByName)
{
    BuildScenario();
    Save("small.scn");
    std::vector<uint8_t> bytes = Read("small.scn");
    // Player 1's one record of list A, 102 times over.
    const std::vector<uint8_t> record(bytes.begin() + HEADER + RECORD,
                                      bytes.begin() + HEADER + 2 * RECORD);
    for (int i = 0; i < 101; ++i)
        bytes.insert(bytes.begin() + HEADER + 2 * RECORD, record.begin(), record.end());
    WriteAt<int16_t>(bytes, 22 + 97 + 10, 102);
    Write("crowd.scn", bytes);
    folders.program.write("scenario/crowd_m.txt", Read("small_m.txt"));
    folders.program.write("scenario/crowd_u.txt", Read("small_u.txt"));
    ClearGame();

    const std::string diagnostics = LoadWithDiagnostics("crowd.scn");
    int used = 0;
    for (const UnitRecord& u : gUnits[1])
        used += u.status != UNIT_STATUS_FREE;
    EXPECT_EQ(used, 100);
    EXPECT_EQ(Count(diagnostics, "is dropped: the player has no free unit slot"), 2) << diagnostics;
    EXPECT_NE(diagnostics.find("unit 100 of player 1's list A"), std::string::npos);
    EXPECT_NE(diagnostics.find("unit 101 of player 1's list A"), std::string::npos);
}

TEST_F(ScenarioFile, NameFieldsAreTerminatedAfterEveryRead)
{
    BuildScenario();
    Save("small.scn");
    std::vector<uint8_t> bytes = Read("small.scn");
    std::memset(&bytes[11210], 'A', 20);
    std::memset(&bytes[11329], 'B', 20);
    Write("long.scn", bytes);
    folders.program.write("scenario/long_m.txt", Read("small_m.txt"));
    folders.program.write("scenario/long_u.txt", Read("small_u.txt"));
    ClearGame();
    ASSERT_EQ(LoadScenarioFile(Path("long.scn").c_str(), false, false), 1) << gLastLoadError;
    EXPECT_EQ(strnlen(gScenarioMapName, 20), 19u);
    EXPECT_EQ(strnlen(gScenarioDescName, 20), 19u);
    EXPECT_EQ(+gScenarioHeader.startAirSupremacy, 70); // the field after the map name
}

TEST_F(ScenarioFile, SavingPacksTheNamesWithoutGaps)
{
    BuildScenario();
    // "Northtown" (line 1) loses its hex; the lines after it move down.
    gHexMap[4][3].nameNumber = 0;
    AddUnit(1, EQ_TANK, 12, 5, true, "Bravo");
    AddUnit(1, EQ_TANK, 13, 5, true, "Charlie");
    gUnits[1][1].flags &= ~UNIT_FLAG_SCENARIO_NAME; // "Bravo" is no longer used
    Save("small.scn");
    ClearGame();
    ASSERT_EQ(LoadScenarioFile(Path("small.scn").c_str(), false, true), 1);
    EXPECT_STREQ(GetText(TEXT_SCENARIO, 0), "Small Battle");
    EXPECT_EQ(+gHexMap[5][10].nameNumber, 2);
    EXPECT_STREQ(GetText(TEXT_SCENARIO, 1), "Seaport");
    EXPECT_EQ(+gHexMap[7][7].nameNumber, 3);
    EXPECT_STREQ(GetText(TEXT_SCENARIO, 2), "Crossroads");
    EXPECT_EQ(GetText(TEXT_SCENARIO, 3), nullptr);
    EXPECT_STREQ(GetText(TEXT_SCENARIO_UNITS, 0), "Alpha Company");
    EXPECT_STREQ(GetText(TEXT_SCENARIO_UNITS, 1), "Charlie");
    EXPECT_EQ(GetText(TEXT_SCENARIO_UNITS, 2), nullptr);
    EXPECT_EQ(+gUnits[1][2].nameIndex, 1);
}

TEST_F(ScenarioFile, APlayerWithoutANationGetsNoSlotButKeepsHisUnits)
{
    BuildScenario();
    AddUnit(2, EQ_TANK, 6, 6, true);
    Save("small.scn");
    ClearGame();
    ASSERT_EQ(LoadScenarioFile(Path("small.scn").c_str(), false, true), 1);
    EXPECT_FALSE(gPlayerTable[2].active);
    EXPECT_EQ(+gUnits[2][0].equipIds[0], EQ_TANK);
    EXPECT_NE(+gUnits[2][0].status, UNIT_STATUS_FREE);
}

// In a campaign, units on a human player's own deployment hexes become his army in
// the first scenario and give way to the army carried over in later ones.
TEST_F(ScenarioFile, CampaignMergeRule)
{
    BuildScenario(); // the infantry stands on (3, 4), a deployment hex of player 0
    Save("small.scn");
    struct Case {
        int16_t campaignIndex;
        uint8_t computer;
        bool kept, own;
    };
    constexpr Case cases[] = {{0, 0, true, true}, {1, 0, false, false}, {0, 1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "scenario " << c.campaignIndex << " computer " << int(c.computer));
        ClearGame();
        gCampaignScenarioIndex = c.campaignIndex;
        gPlayerTable[0].computer = c.computer;
        ASSERT_EQ(LoadScenarioFile(Path("small.scn").c_str(), true, true), 1);
        const UnitRecord& first = gUnits[0][0];
        ASSERT_NE(+first.status, UNIT_STATUS_FREE);
        EXPECT_EQ(first.equipIds[0] == EQ_US_INFANTRY, +c.kept);
        if (c.kept) {
            EXPECT_EQ((first.flags & UNIT_FLAG_SCENARIO) == 0, c.own);
        }
    }
    gCampaignScenarioIndex = 0;
}

// A reinforcement of the first campaign battle that stood on a deployment hex joins the
// army with its arrival turn; carried into the next battle it is deployed by hand there,
// not brought on by itself on that turn at the hex it last held.
TEST_F(ScenarioFile, TheArmyCarriedIntoALaterBattleHasNoArrivalTurn)
{
    BuildScenario();
    gUnits[0][0].arrivalTurn = 4; // the infantry on player 0's deployment hex (3, 4)
    gUnits[0][0].status = UNIT_STATUS_WAITING;
    Save("small.scn");
    ClearGame();
    gCampaignScenarioIndex = 0;
    ASSERT_EQ(LoadScenarioFile(Path("small.scn").c_str(), true, true), 1);
    const UnitRecord* army = nullptr;
    for (const UnitRecord& u : gUnits[0])
        if (u.status != UNIT_STATUS_FREE && u.equipIds[0] == EQ_US_INFANTRY) army = &u;
    ASSERT_NE(army, nullptr);
    EXPECT_EQ(army->flags & UNIT_FLAG_SCENARIO, 0u) << "the infantry is not the player's own";
    EXPECT_EQ(+army->arrivalTurn, 4) << "in its own battle it arrives as the scenario says";
    const int16_t slot = army->unitIx;

    gCampaignScenarioIndex = 1;
    ASSERT_EQ(LoadScenarioFile(Path("small.scn").c_str(), true, true), 1);
    const UnitRecord& kept = gUnits[0][slot];
    ASSERT_EQ(+kept.status, UNIT_STATUS_WAITING);
    EXPECT_EQ(+kept.equipIds[0], EQ_US_INFANTRY);
    EXPECT_EQ(+kept.arrivalTurn, 0);
    BuildPlaceTable(0);
    bool listed = false;
    for (int i = 0; i < gPlaceCount; ++i)
        listed = listed || gPlaceTable[i].unitIx == slot;
    EXPECT_TRUE(listed) << "the kept unit is not on the deployment list";
    gCampaignScenarioIndex = 0;
}

TEST_F(ScenarioFile, DescriptionsAndInfo)
{
    BuildScenario();
    ASSERT_EQ(SaveWithDescription("small.scn", "A short fight."), 1);
    const std::vector<uint8_t> ply = folders.user.read("userscen/small.ply");
    ASSERT_EQ(ply.size(), size_t(SCENARIO_DESCRIPTION_SIZE));
    EXPECT_STREQ(reinterpret_cast<const char*>(ply.data()), "A short fight.");

    uint8_t flag = 9;
    std::vector<uint8_t> scn = Read("small.scn");
    scn[11349] = 1;
    Write("user.scn", scn);
    char* text = LoadScenarioDescription(Path("user.scn").c_str(), &flag);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "A short fight.");
    EXPECT_EQ(flag, 1);
    std::free(text);

    folders.program.write("scenario/small.txt", std::string("From the scenario folder."));
    text = LoadScenarioDescription(Path("small.scn").c_str(), &flag);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "From the scenario folder.");
    EXPECT_EQ(flag, 0);
    std::free(text);

    std::memcpy(&scn[11329], "..\\small", 9);
    Write("escape.scn", scn);
    EXPECT_EQ(LoadScenarioDescription(Path("escape.scn").c_str(), &flag), nullptr);

    uint8_t info[SCENARIO_INFO_SIZE] = {};
    ASSERT_EQ(LoadScenarioInfo(Path("small.scn").c_str(), info), 1);
    EXPECT_EQ(info[1], 12);
    EXPECT_EQ(info[22], 1);
    EXPECT_EQ(LoadScenarioInfo(Path("missing.scn").c_str(), info), 0);
}

// A load takes time without resting: the wait cursor keeps the window served, takes
// the pointer's moves and drops what would run a handler in the middle of the load.
TEST_F(ScenarioFile, ALoadServesTheWindowAndDropsClicksAndKeys)
{
    BuildScenario();
    Save("small.scn");
    ClearGame();
    NullPlatform platform;
    SetPlatformServices(platform.Services());
    platform.clock.stepPerRead = 40;
    gAppActive = 1;
    platform.window.PushClick(120, 80);
    platform.window.PushKey('q');
    const uint8_t loaded = LoadScenarioFile(Path("small.scn").c_str(), false, true);
    SetPlatformServices({});
    gAppActive = 0;
    ASSERT_EQ(loaded, 1) << gLastLoadError;
    EXPECT_TRUE(platform.window.queue.empty()) << "the window was served during the load";
    EXPECT_EQ(gMouseButtonDown, 0) << "the click was dropped";
    EXPECT_EQ(gCursorShape, CURSOR_ARROW); // and the load ended the wait cursor
    EXPECT_EQ(gWaitCursorTimer.id, 0u);
}

} // namespace
