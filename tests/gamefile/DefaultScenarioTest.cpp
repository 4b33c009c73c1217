// Covers content/ (the first map and scenario) through Src/data/Map.cpp and Src/data/Scenario.cpp.
// The data set's first map and scenario, loaded back the way the game loads them:
// what they promise a player, checked as data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "data/Equip.h"
#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Map.h"
#include "data/Scenario.h"
#include "data/Text.h"
#include "gamefile/Scenario.h"
#include "platform/Kernel.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Spotting.h"
#include "support/TestSupport.h"

namespace {

// Nation numbers as the scenario and the catalogue store them. Zero marks an empty entry in a
// player's nations list, so no real nation uses it.
constexpr int US = 1, RU = 2;

// The scenario is loaded once for the whole suite, and the tests then read the global tables that
// the loader filled. A test that loads something else must finish with dunmere.scn loaded again,
// as the last one does, or the tests run after it would check the wrong battle.
class DefaultScenario : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        user = new TempDir;
        KernelSetFolders(DatasetDir(), user->path());
        const std::string catalogue = GamePath(DatasetDir() + "equip97.eqp");
        // Leaving early keeps loaded false, so each test stops in SetUp instead of reading tables
        // that were never filled.
        if (!InitDataPaths() || !LoadEquipmentFile(catalogue.c_str())) return;
        char path[MAX_PATH_CHARS];
        MakeScenarioPath("dunmere.scn", path);
        loaded = LoadScenarioFile(path, false, true) == 1;
        if (!loaded) std::fprintf(stderr, "%s\n", gLastLoadError);
    }
    static void TearDownTestSuite()
    {
        // The folders are replaced before the TempDir that supplied the user path is deleted.
        KernelSetFolders("", "");
        delete user;
    }
    // A fatal failure in SetUp makes GoogleTest skip the test body.
    void SetUp() override { ASSERT_TRUE(loaded) << "the data set's scenario does not load"; }

    static bool OnMap(int x, int y) { return x >= 0 && y >= 0 && x < gMapColumns && y < gMapRows; }
    // Goes row by row and calls fn(x, y, terrain, flags), while the tables are indexed row first,
    // [y][x]. A return or a failed ASSERT inside fn leaves only that call, and the walk goes on
    // with the next hex.
    template <typename Fn> static void ForHexes(Fn fn)
    {
        for (int y = 0; y < gMapRows; ++y)
            for (int x = 0; x < gMapColumns; ++x)
                fn(x, y, gMapHexes[y][x].terrain, gHexMap[y][x].hexFlags);
    }
    // Covers all MAX_PLAYERS slots and skips only free records. Waiting units are passed too, so a
    // caller that cares about position must look at the status itself.
    template <typename Fn> static void ForUnits(Fn fn)
    {
        for (int p = 0; p < MAX_PLAYERS; ++p)
            for (const UnitRecord& u : gUnits[p])
                if (u.status != UNIT_STATUS_FREE) fn(p, u);
    }
    // Judges by the unit's first equipment entry. The range test relies on the ship classes being
    // numbered without a gap from submarine to light cruiser.
    static bool IsNaval(const UnitRecord& u)
    {
        const int c = gEquipment[u.equipIds[0]].equipClass;
        return c >= CLASS_SUBMARINE && c <= CLASS_LIGHT_CRUISER;
    }

    static TempDir* user;
    static bool loaded;
};
TempDir* DefaultScenario::user = nullptr;
bool DefaultScenario::loaded = false;

TEST_F(DefaultScenario, TheMapIsLargeAndHoldsEveryTerrain)
{
    EXPECT_GE(gMapColumns, 30);
    EXPECT_GE(gMapRows, 25);
    std::set<int> seen;
    int roads = 0;
    ForHexes([&](int x, int y, int terrain, uint32_t) {
        seen.insert(terrain);
        const uint8_t bits = gMapHexes[y][x].roads;
        if (bits) ++roads;
        // A road leaves by a real side and arrives on the neighbour's facing side.
        for (int d = 0; d < 8; ++d) {
            // Bit d stands for direction d: d = 2 tests the mask 4.
            if (!(bits & (1 << d))) continue;
            SCOPED_TRACE(testing::Message() << "road from " << x << "," << y << " dir " << d);
            ASSERT_TRUE(IsHexNeighbourDirection(d));
            int nx = x, ny = y;
            ASSERT_TRUE(StepHex(d, nx, ny));
            ASSERT_TRUE(OnMap(nx, ny));
            // The walk visits both ends of a road, so a half-drawn one is caught at whichever hex
            // has the bit.
            EXPECT_TRUE(gMapHexes[ny][nx].roads & (1 << OppositeHexDirection(d)));
        }
    });
    for (int t = 0; t < TERRAIN_COUNT; ++t)
        EXPECT_TRUE(seen.count(t)) << "terrain " << t << " is missing";
    EXPECT_GE(roads, 40);
}

TEST_F(DefaultScenario, EachSideHasCitiesAPortAnAirfieldAndTownsToTake)
{
    // Indexed by side, except deploy, which is indexed by player number. Both of its entries must
    // reach the same 20, so the final loop can read it along with the others.
    int cities[2] = {}, ports[2] = {}, airfields[2] = {}, victory[2] = {}, deploy[2] = {};
    ForHexes([&](int x, int y, int terrain, uint32_t f) {
        const int owner = HexOwner(f);
        if (HexDeployPlayer(f) >= 0) ++deploy[HexDeployPlayer(f)];
        // A negative owner means nobody holds the hex. It must return here, because the owner
        // indexes gPlayerTable below; its deployment ground has already been counted.
        if (owner < 0) {
            EXPECT_FALSE(f & HEX_VICTORY) << x << "," << y;
            return;
        }
        const int side = gPlayerTable[owner].side;
        EXPECT_EQ(HexSide(f), side);
        cities[side] += terrain == TERRAIN_CITY;
        airfields[side] += terrain == TERRAIN_AIRFIELD;
        if (terrain == TERRAIN_PORT) {
            ++ports[side];
            EXPECT_TRUE(f & HEX_SUPPLY);
            bool coast = false;
            for (uint8_t d : kHexNeighbourDirections) {
                int nx = x, ny = y;
                // The bounds check has to come before the terrain lookup on the next line, since a
                // port may lie at the map's edge.
                if (StepHex(d, nx, ny) && OnMap(nx, ny))
                    coast |= gMapHexes[ny][nx].terrain == TERRAIN_OCEAN;
            }
            EXPECT_TRUE(coast) << "port " << x << "," << y << " has no sea beside it";
        }
        // A victory hex must be taken by the side that does not hold it at the start.
        if (f & HEX_VICTORY) ++victory[1 - HexStartSide(f)];
    });
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        EXPECT_GE(cities[side], 2);
        EXPECT_GE(ports[side], 1);
        EXPECT_GE(airfields[side], 1);
        EXPECT_GE(victory[side], 1);
        EXPECT_GE(deploy[side], 20);
    }
}

TEST_F(DefaultScenario, TwoPlayersOnTwoSidesWithAPlayableHeader)
{
    const ScenarioHeader& h = gScenarioHeader;
    // The unary plus yields a plain int, so a byte-sized field prints as a number and the macro's
    // reference binds to a copy instead of the field.
    EXPECT_EQ(+h.hidden, 0);
    EXPECT_GT(+h.totalTurns, 0);
    EXPECT_LE(+h.turnLimit[2], +h.totalTurns);
    EXPECT_GE(+h.month, 1);
    EXPECT_LE(+h.month, 12);
    EXPECT_LT(+h.climate, CLIMATE_COUNT);
    // With flags of 0 or 1, two attackers add up to 2 and none to 0, and both fail.
    EXPECT_EQ(+h.offense[0] + h.offense[1], 1) << "one side attacks";
    int active = 0;
    for (int p = 0; p < MAX_PLAYERS; ++p)
        active += gPlayerTable[p].active;
    EXPECT_EQ(active, 2);
    EXPECT_NE(+gPlayerTable[0].side, +gPlayerTable[1].side);
    EXPECT_EQ(+gScenarioPlayers[0].nations[0], US);
    EXPECT_EQ(+gScenarioPlayers[1].nations[0], RU);
    for (int p = 0; p < 2; ++p) {
        EXPECT_GT(+gScenarioPlayers[p].startPrestige, 0);
        EXPECT_GT(+gScenarioPlayers[p].prestigePerTurn[0], 0);
    }
}

TEST_F(DefaultScenario, UnitsStandOnTheirOwnSidesHexes)
{
    int onMap[2] = {}, waiting[2] = {};
    ForUnits([&](int p, const UnitRecord& u) {
        SCOPED_TRACE(testing::Message() << "player " << p << " unit " << +u.unitIx);
        const EquipRecord& e = gEquipment[u.equipIds[0]];
        ASSERT_TRUE(e.flags & EQUIP_DEFINED);
        bool ownNation = false;
        // The test for n being non-zero keeps an empty nations entry from matching equipment whose
        // country is 0.
        for (uint8_t n : gScenarioPlayers[p].nations)
            ownNation |= n && n == e.country;
        EXPECT_TRUE(ownNation) << "equipment " << +u.equipIds[0];
        // Reinforcements are not on the map yet, so the checks on where a unit stands are skipped
        // for them.
        if (u.status == UNIT_STATUS_WAITING) {
            ++waiting[p];
            return;
        }
        ++onMap[p];
        ASSERT_TRUE(OnMap(u.x, u.y));
        EXPECT_EQ(HexDeployPlayer(gHexMap[u.y][u.x].hexFlags), p);
        const bool sea = gMapHexes[u.y][u.x].terrain == TERRAIN_OCEAN;
        // Works both ways: a ship on any other terrain fails, even in a port, and so does any
        // other unit, aircraft included, over ocean.
        EXPECT_EQ(sea, IsNaval(u));
    });
    for (int p = 0; p < 2; ++p) {
        EXPECT_GE(onMap[p], 10);
        EXPECT_GE(waiting[p], 1) << "reinforcements";
    }
    // Compares units across players as well as within one. Comparing addresses keeps a unit from
    // clashing with itself, and a real clash is reported twice, once from each unit.
    ForUnits([&](int p, const UnitRecord& a) {
        ForUnits([&](int q, const UnitRecord& b) {
            if (&a != &b && a.status == UNIT_STATUS_ON_MAP && b.status == UNIT_STATUS_ON_MAP &&
                a.x == b.x && a.y == b.y)
                ADD_FAILURE() << "two units on " << +a.x << "," << +a.y;
        });
    });
}

TEST_F(DefaultScenario, EveryNameResolves)
{
    const char* title = GetText(TEXT_SCENARIO, gScenarioHeader.nameText);
    ASSERT_NE(title, nullptr);
    EXPECT_GT(std::strlen(title), 3u);
    int named = 0;
    ForHexes([&](int x, int y, int, uint32_t f) {
        // Number 0 means the hex has no name.
        if (!gHexMap[y][x].nameNumber) return;
        ++named;
        EXPECT_NE(GetText(TEXT_SCENARIO, HexNameLine(gHexMap[y][x])), nullptr) << x << "," << y;
    });
    EXPECT_GE(named, 6);
    // Every victory hex carries a name, so the screens can say what was taken.
    ForHexes([&](int x, int y, int, uint32_t f) {
        if (f & HEX_VICTORY) {
            EXPECT_NE(+gHexMap[y][x].nameNumber, 0) << x << "," << y;
        }
    });
    ForUnits([&](int, const UnitRecord& u) {
        if (u.flags & UNIT_FLAG_SCENARIO_NAME) {
            EXPECT_NE(GetText(TEXT_SCENARIO_UNITS, u.nameIndex), nullptr);
        }
        EXPECT_NE(GetUnitName(&u), nullptr);
    });
    char path[MAX_PATH_CHARS];
    MakeScenarioPath("dunmere.scn", path);
    // Starts at a value other than the expected 0, so the check below proves that the call wrote
    // it.
    uint8_t flag = 9;
    char* description = LoadScenarioDescription(path, &flag);
    ASSERT_NE(description, nullptr);
    EXPECT_GT(std::strlen(description), 40u);
    EXPECT_EQ(flag, 0);
    // The caller owns the description and releases it with free, not delete.
    std::free(description);
    char listed[TEXT_MAX_LINE + 1] = "";
    // Builds the language file's path from the loaded scenario's own path, so the title read
    // directly from that file can be compared with the one in memory.
    std::snprintf(path, sizeof path, "%s", gScenarioPath);
    ReplaceWithLanguageExtension(path);
    ASSERT_EQ(ReadScenarioTitle(path, listed), 1);
    EXPECT_STREQ(listed, title);
}

// The first byte at which two tables differ, -1 when they are equal.
long FirstDifferentByte(const void* a, const void* b, size_t size)
{
    const auto* x = static_cast<const uint8_t*>(a);
    const auto* y = static_cast<const uint8_t*>(b);
    for (size_t i = 0; i < size; ++i)
        if (x[i] != y[i]) return long(i);
    return -1;
}

// The scenario loaded after a larger one whose units fought and whose sides looked round
// holds nothing of it: its unit table and what each side sees are byte for byte those of
// a machine that loads it first.
TEST_F(DefaultScenario, AfterALargerScenarioNothingOfItStays)
{
    char path[MAX_PATH_CHARS];
    auto load = [&path](const char* name) {
        MakeScenarioPath(name, path);
        return LoadScenarioFile(path, false, true) == 1;
    };
    // Clears what earlier tests left, so that the first load stands for a machine that has loaded
    // nothing before.
    gGameState = GameState{};
    ASSERT_TRUE(load("dunmere.scn"));
    // The reference copy must be taken before the next load overwrites the state.
    const auto first = std::make_unique<GameState>(gGameState);

    ASSERT_TRUE(load("kaldvik.scn"));
    // Only a larger scenario fills unit records that the smaller one leaves unused, which is where
    // leftovers would show.
    ASSERT_GT(CountAllUnits(), 41) << "the other scenario is the larger";
    // A unit lost in play, a recon unit's screen and a side's look round.
    RemoveUnit(&gUnits[1][30], NO_ANIMATION, FROM_MESSAGE);
    SpotAround(2, 12, 12, 1, 1, &gUnits[1][3], 0);
    SpotAround(3, 10, 10, 0, 2, nullptr, 0);
    ASSERT_TRUE(load("dunmere.scn"));

    const long unitAt = FirstDifferentByte(gUnits, first->units, sizeof gUnits);
    // Turns the byte offset into a player and a unit. If a player's row took 1000 bytes and a
    // record 50, byte 1120 would be player 1 and, from the remaining 120, unit 2.
    EXPECT_EQ(unitAt, -1) << "player " << unitAt / long(sizeof gUnits[0]) << " unit "
                          << unitAt % long(sizeof gUnits[0]) / long(sizeof(UnitRecord));
    EXPECT_EQ(FirstDifferentByte(gSpottingMap, first->spottingMap, sizeof gSpottingMap), -1);
}

} // namespace
