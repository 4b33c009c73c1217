// Covers content/ (every scenario) through Src/data/Scenario.cpp.
// Every scenario of the data set, loaded the way the game loads it, checked as a
// battle a player can start from either side: two sides with forces of every arm,
// ground to deploy on, hexes to take and to supply from, a map whose terrain makes
// sense, and forces that are within reach of each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <queue>
#include <set>
#include <string>

#include "data/Equip.h"
#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Map.h"
#include "data/Scenario.h"
#include "data/ScenarioList.h"
#include "data/Text.h"
#include "gamefile/Scenario.h"
#include "platform/Kernel.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Supply.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"
#include "rules/Victory.h"
#include "support/TestSupport.h"
#include "support/World.h"

namespace {

// Sizes, theatres and the attacking side, as the sources were drawn.
struct ScenarioCase {
    const char* file;
    int columns, rows;
    int climate;
    int attackerSide;
};
void PrintTo(const ScenarioCase& c, std::ostream* os)
{
    *os << c.file;
}
constexpr ScenarioCase kScenarios[] = {
    {"dunmere.scn", 32, 26, CLIMATE_TEMPERATE_COOL, 0},
    {"sarrat.scn", 40, 30, CLIMATE_DESERT, 1},
    {"serelau.scn", 43, 38, CLIMATE_SUBTROPICAL, 0},
    {"kaldvik.scn", 34, 28, CLIMATE_SUBARCTIC, 0},
};

// The attacker must take every one of its hexes, the defender needs to hold one or
// take one back, and the clock is on the defender's side: the attacker needs more,
// but at more than 1.6 times the defender's means the battle is a walkover.
constexpr double kMinAttackerRatio = 1.0, kMaxAttackerRatio = 1.6;

// The data set's folders and catalogue, set up for each suite as the game starts.
class DataSetSuite : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ready = LoadDataSet(); }
    static void TearDownTestSuite() { ReleaseDataSet(); }
    static bool ready;
};
bool DataSetSuite::ready = false;

bool OnMap(int x, int y)
{
    return x >= 0 && y >= 0 && x < gMapColumns && y < gMapRows;
}
template <typename Fn> void ForHexes(Fn fn)
{
    for (int y = 0; y < gMapRows; ++y)
        for (int x = 0; x < gMapColumns; ++x)
            fn(x, y, gMapHexes[y][x].terrain, gHexMap[y][x].hexFlags);
}
template <typename Fn> void ForUnits(int p, Fn fn)
{
    for (const UnitRecord& u : gUnits[p])
        if (u.status != UNIT_STATUS_FREE) fn(u);
}
bool IsNaval(int c)
{
    return c >= CLASS_SUBMARINE && c <= CLASS_LIGHT_CRUISER;
}
bool IsFixedWing(int c)
{
    return c == CLASS_FIGHTER || c == CLASS_TACTICAL_BOMBER || c == CLASS_AIR_TRANSPORT;
}
bool NextToSea(int x, int y)
{
    for (uint8_t d : kHexNeighbourDirections) {
        int nx = x, ny = y;
        if (StepHex(d, nx, ny) && OnMap(nx, ny) && gMapHexes[ny][nx].terrain == TERRAIN_OCEAN)
            return true;
    }
    return false;
}

class ScenarioContent : public DataSetSuite, public ::testing::WithParamInterface<ScenarioCase> {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(ready) << "the data set's catalogue does not load";
        // The scenario screen starts every slot at 100 per cent.
        for (int32_t& mod : gPrestigeMod)
            mod = 100;
        char path[MAX_PATH_CHARS];
        MakeScenarioPath(GetParam().file, path);
        ASSERT_EQ(LoadScenarioFile(path, false, true), 1) << gLastLoadError;
        for (int p = 0; p < 2; ++p)
            side[p] = gPlayerTable[p].side;
        attacker = gPlayerTable[0].side == GetParam().attackerSide ? 0 : 1;
    }
    int side[2] = {};
    int attacker = 1;
};

TEST_P(ScenarioContent, TwoPlayersOneAttackerAndAHeaderTheScreensCanShow)
{
    const ScenarioCase& c = GetParam();
    const ScenarioHeader& h = gScenarioHeader;
    EXPECT_EQ(gMapColumns, c.columns);
    EXPECT_EQ(gMapRows, c.rows);
    EXPECT_EQ(+h.climate, c.climate);
    EXPECT_EQ(+h.hidden, 0);
    EXPECT_GE(+h.totalTurns, 15);
    EXPECT_LE(+h.totalTurns, PRESTIGE_TURNS);
    EXPECT_LE(+h.turnLimit[0], +h.turnLimit[1]);
    EXPECT_LE(+h.turnLimit[1], +h.turnLimit[2]);
    EXPECT_LE(+h.turnLimit[2], +h.totalTurns);
    int active = 0;
    for (int p = 0; p < MAX_PLAYERS; ++p)
        active += gPlayerTable[p].active;
    EXPECT_EQ(active, 2);
    EXPECT_NE(side[0], side[1]);
    EXPECT_EQ(+h.offense[c.attackerSide], 1);
    EXPECT_EQ(+h.offense[1 - c.attackerSide], 0);
    // When the last turn passes with no winner, the side that is not slot 0's loses:
    // slot 0 must be the defender, or the clock would hand the attacker the battle.
    EXPECT_EQ(attacker, 1);
    // The screen's marker stands on the backdrop beside the list.
    EXPECT_GT(+gScenarioPlayers[0].locationX, 300);
    EXPECT_LT(+gScenarioPlayers[0].locationX + 25, 800);
    EXPECT_LT(+gScenarioPlayers[0].locationY + 25, 600);

    const char* title = GetText(TEXT_SCENARIO, h.nameText);
    ASSERT_NE(title, nullptr);
    EXPECT_GT(std::strlen(title), 5u);
    char path[MAX_PATH_CHARS];
    MakeScenarioPath(c.file, path);
    uint8_t user = 9;
    char* description = LoadScenarioDescription(path, &user);
    ASSERT_NE(description, nullptr);
    EXPECT_GT(std::strlen(description), 200u);
    EXPECT_LT(std::strlen(description), size_t(SCENARIO_DESCRIPTION_SIZE));
    EXPECT_EQ(user, 0);
    std::free(description);
}

TEST_P(ScenarioContent, EachSideHasGroundToDeployHexesToTakeAndSupply)
{
    int deploy[2] = {}, supply[2] = {}, airfields[2] = {};
    ForHexes([&](int x, int y, int terrain, uint32_t f) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        const int dp = HexDeployPlayer(f);
        if (dp >= 0) {
            ASSERT_LT(dp, 2);
            ++deploy[dp];
        }
        const int owner = HexOwner(f);
        if (owner < 0) {
            EXPECT_FALSE(f & (HEX_VICTORY | HEX_SUPPLY));
            return;
        }
        ASSERT_LT(owner, 2);
        if (f & HEX_SUPPLY) {
            ++supply[owner];
            EXPECT_TRUE(IsFriendlyHex(x, y, owner, false));
        }
        if (terrain == TERRAIN_AIRFIELD && IsOwnSupplySource(x, y, owner)) ++airfields[owner];
        if (f & HEX_VICTORY) {
            // Named, so the screens can say what fell, and a supply hex once taken.
            EXPECT_NE(+gHexMap[y][x].nameNumber, 0);
            EXPECT_TRUE(f & HEX_SUPPLY);
            EXPECT_EQ(GetVictoryHexSide(x, y), 1 - side[owner]);
        }
    });
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(testing::Message() << "player " << p);
        EXPECT_GE(deploy[p], 40);
        EXPECT_GE(supply[p], 4);
        EXPECT_GE(airfields[p], 1);
    }
    // The attacker has a handful of hexes to take; the defender one or two to strike at.
    EXPECT_GE(gVictoryHexCount[side[attacker]], 4);
    EXPECT_GE(gVictoryHexCount[side[1 - attacker]], 1);
}

// Each side's ground forces can reach, over land or along roads, every hex the side
// must take from where they stand and deploy, or land on its coast by sea: a victory
// hex behind impassable ground would decide the battle before it starts.
TEST_P(ScenarioContent, EveryVictoryHexIsWithinReachOverLand)
{
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(testing::Message() << "player " << p);
        std::set<int> modes;
        std::queue<std::pair<int, int>> open;
        std::set<std::pair<int, int>> seen;
        ForUnits(p, [&](const UnitRecord& u) {
            const int c = OwnEquipClass(&u);
            if (IsNaval(c) || IsFixedWing(c)) return;
            const int mode = gEquipment[u.equipIds[0]].moveMode;
            if (mode == MOVE_MODE_AIR) return;
            modes.insert(mode);
            // The record is packed: its place is copied out.
            const int ux = u.x, uy = u.y;
            if (OnMap(ux, uy) && seen.insert({ux, uy}).second) open.push({ux, uy});
        });
        ASSERT_FALSE(modes.empty());
        ForHexes([&](int x, int y, int, uint32_t f) {
            if (HexDeployPlayer(f) == p && seen.insert({x, y}).second) open.push({x, y});
        });
        auto passable = [&](int terrain) {
            for (int mode : modes)
                if (gMoveCosts[terrain][mode][gGroundCondition] < MOVE_COST_FIRST_STEP) return true;
            return false;
        };
        while (!open.empty()) {
            const auto [x, y] = open.front();
            open.pop();
            for (uint8_t d : kHexNeighbourDirections) {
                int nx = x, ny = y;
                if (!StepHex(d, nx, ny) || !OnMap(nx, ny) || seen.count({nx, ny})) continue;
                const bool road = gMapHexes[y][x].roads & (1 << d);
                if (!road && !passable(gMapHexes[ny][nx].terrain)) continue;
                seen.insert({nx, ny});
                open.push({nx, ny});
            }
        }
        const int s = side[p];
        ASSERT_GT(gVictoryHexCount[s], 0);
        for (int i = 0; i < gVictoryHexCount[s]; ++i) {
            const VictoryHexEntry& v = gVictoryHexes[s][i];
            // An island's hex is reached by sea: the side needs its transports and the
            // hex a coast to land on.
            const int vx = v.column, vy = v.row;
            const bool bySea = gScenarioPlayers[p].seaTransports > 0 && NextToSea(vx, vy);
            EXPECT_TRUE(seen.count({vx, vy}) || bySea)
                << "victory hex " << vx << "," << vy << " cannot be reached";
        }
    }
}

TEST_P(ScenarioContent, ForcesOfEveryArmStandWhereTheyCanBe)
{
    std::set<std::pair<int, int>> taken;
    bool sea = false;
    int ports[2] = {};
    ForHexes([&](int, int, int terrain, uint32_t f) {
        sea |= terrain == TERRAIN_OCEAN;
        if (terrain == TERRAIN_PORT && HexOwner(f) >= 0) ++ports[HexOwner(f)];
    });
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(testing::Message() << "player " << p);
        std::set<int> classes;
        int onMap = 0, waiting = 0, carried = 0;
        ForUnits(p, [&](const UnitRecord& u) {
            SCOPED_TRACE(testing::Message() << "unit " << +u.unitIx << " " << +u.x << "," << +u.y);
            const EquipRecord& e = gEquipment[u.equipIds[0]];
            ASSERT_TRUE(e.flags & EQUIP_DEFINED);
            bool ownNation = false;
            for (uint8_t n : gScenarioPlayers[p].nations)
                ownNation |= n && n == e.country;
            EXPECT_TRUE(ownNation);
            const int c = OwnEquipClass(&u);
            classes.insert(c);
            carried += u.equipIds[1] != 0;
            ASSERT_TRUE(OnMap(u.x, u.y));
            EXPECT_TRUE(u.x > 0 && u.y > 0 && u.x < gMapColumns - 1 && u.y < gMapRows - 1)
                << "the outer ring holds no unit";
            const uint32_t f = gHexMap[u.y][u.x].hexFlags;
            const int terrain = gMapHexes[u.y][u.x].terrain;
            EXPECT_NE(gMoveCosts[terrain][e.moveMode][gGroundCondition], 255);
            EXPECT_EQ(terrain == TERRAIN_OCEAN, IsNaval(c));
            if (u.status == UNIT_STATUS_WAITING) {
                ++waiting;
                EXPECT_GT(+u.arrivalTurn, 1);
                EXPECT_EQ(HexOwner(f), p) << "reinforcements arrive on their own ground";
                return;
            }
            ++onMap;
            EXPECT_EQ(HexDeployPlayer(f), p);
            if (IsFixedWing(c)) {
                EXPECT_EQ(terrain, TERRAIN_AIRFIELD);
                EXPECT_TRUE(IsOwnSupplySource(u.x, u.y, p));
            }
            EXPECT_TRUE(taken.insert({int(u.x), int(u.y)}).second) << "two units on one hex";
        });
        EXPECT_GE(onMap, 12);
        EXPECT_GE(waiting, 2) << "reinforcements";
        EXPECT_GE(carried, 1) << "infantry with its transports";
        for (int c : {CLASS_INFANTRY, CLASS_TANK, CLASS_ARTILLERY, CLASS_HELICOPTER})
            EXPECT_TRUE(classes.count(c)) << "class " << c;
        EXPECT_TRUE(classes.count(CLASS_RECON) || classes.count(CLASS_ANTI_TANK));
        EXPECT_TRUE(classes.count(CLASS_AIR_DEFENSE) || classes.count(CLASS_FLAK));
        EXPECT_TRUE(classes.count(CLASS_FIGHTER) || classes.count(CLASS_TACTICAL_BOMBER));
        if (sea && ports[p]) {
            bool ships = false;
            for (int c : classes)
                ships |= IsNaval(c);
            EXPECT_TRUE(ships) << "a side with a port keeps ships at sea";
        }
    }
}

TEST_P(ScenarioContent, TheForcesAreWithinReachOfEachOther)
{
    const ScenarioHeader& h = gScenarioHeader;
    double means[2] = {};
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(testing::Message() << "player " << p);
        const int32_t worth = SumPlayerUnitValue(p, 2);
        // The budget pays for the units placed and leaves a purse to buy with.
        const int32_t budget = gScenarioPlayers[p].startPrestige;
        const int32_t purse = gPrestige[p];
        EXPECT_GT(budget, worth + 1000);
        EXPECT_EQ(purse, budget - worth);
        int income = 0;
        for (int t = 0; t < h.totalTurns; ++t) {
            const int paid = h.players[p].prestigePerTurn[t];
            EXPECT_GT(paid, 0) << "turn " << t;
            income += paid;
        }
        means[p] = worth + purse + income;
    }
    const double ratio = means[attacker] / means[1 - attacker];
    EXPECT_GE(ratio, kMinAttackerRatio);
    EXPECT_LE(ratio, kMaxAttackerRatio);
}

TEST_P(ScenarioContent, TheMapsTerrainHangsTogether)
{
    int roads = 0;
    ForHexes([&](int x, int y, int terrain, uint32_t) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        const uint8_t bits = gMapHexes[y][x].roads;
        roads += bits != 0;
        for (int d = 0; d < 8; ++d) {
            if (!(bits & (1 << d))) continue;
            ASSERT_TRUE(IsHexNeighbourDirection(d));
            int nx = x, ny = y;
            ASSERT_TRUE(StepHex(d, nx, ny));
            EXPECT_TRUE(gMapHexes[ny][nx].roads & (1 << OppositeHexDirection(d)));
            EXPECT_NE(+gMapHexes[ny][nx].terrain, +TERRAIN_OCEAN) << "a road into the sea";
        }
        if (terrain == TERRAIN_OCEAN) {
            EXPECT_EQ(bits, 0);
        }
        if (terrain == TERRAIN_PORT) {
            EXPECT_TRUE(NextToSea(x, y)) << "a port away from the sea";
        }
    });
    EXPECT_GE(roads, 60);

    // Every town and port lies on a road that leads to another town, port or airfield.
    auto isPlace = [](int t) {
        return t == TERRAIN_CITY || t == TERRAIN_PORT || t == TERRAIN_AIRFIELD;
    };
    ForHexes([&](int x, int y, int terrain, uint32_t) {
        if (terrain != TERRAIN_CITY && terrain != TERRAIN_PORT) return;
        SCOPED_TRACE(testing::Message() << "town " << x << "," << y);
        ASSERT_NE(gMapHexes[y][x].roads, 0);
        std::set<std::pair<int, int>> seen{{x, y}};
        std::queue<std::pair<int, int>> open;
        open.push({x, y});
        bool joined = false;
        while (!open.empty() && !joined) {
            const auto [cx, cy] = open.front();
            open.pop();
            for (uint8_t d : kHexNeighbourDirections) {
                int nx = cx, ny = cy;
                if (!(gMapHexes[cy][cx].roads & (1 << d)) || !StepHex(d, nx, ny)) continue;
                if (!seen.insert({nx, ny}).second) continue;
                if (isPlace(gMapHexes[ny][nx].terrain)) joined = true;
                open.push({nx, ny});
            }
        }
        EXPECT_TRUE(joined);
    });
}

INSTANTIATE_TEST_SUITE_P(DataSet, ScenarioContent, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<ScenarioCase>& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

// The scenario screen offers two-player scenarios only; every one of ours is among them,
// on at least three maps.
class ScenarioList : public DataSetSuite {};

TEST_F(ScenarioList, OffersEveryTwoPlayerScenarioOfTheDataSet)
{
    ASSERT_TRUE(ready);
    BuildScenarioList(2);
    std::set<std::string> listed;
    for (int i = 0; i < gScenarioCount; ++i) {
        ASSERT_NE(gScenarioList[i].title, nullptr);
        ASSERT_NE(gScenarioList[i].description, nullptr);
        listed.insert(gScenarioList[i].fileName);
    }
    const int count = gScenarioCount;
    FreeScenarioList();
    std::set<std::string> maps;
    for (const ScenarioCase& c : kScenarios) {
        EXPECT_TRUE(listed.count(c.file)) << c.file;
        maps.insert(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    }
    EXPECT_GE(count, 4);
    EXPECT_GE(maps.size(), 3u);
}

// The scenarios for three and four players: each a two-sided battle of the data set with
// one side's (or both sides') command split in two, so that every player count the game
// room offers has something to play.
struct MultiCase {
    const char* file;
    int players;
    int attackerSide;
};
void PrintTo(const MultiCase& c, std::ostream* os)
{
    *os << c.file;
}
constexpr MultiCase kMultiScenarios[] = {
    {"dunmere3.scn", 3, 0},
    {"kaldvik3.scn", 3, 0},
    {"sarrat4.scn", 4, 1},
    {"serelau4.scn", 4, 0},
};

class MultiPlayerContent : public DataSetSuite, public ::testing::WithParamInterface<MultiCase> {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(ready) << "the data set's catalogue does not load";
        for (int32_t& mod : gPrestigeMod)
            mod = 100;
        char path[MAX_PATH_CHARS];
        MakeScenarioPath(GetParam().file, path);
        ASSERT_EQ(LoadScenarioFile(path, false, true), 1) << gLastLoadError;
    }
};

TEST_P(MultiPlayerContent, EverySlotCommandsForcesWithGroundAPurseAndAnIncome)
{
    const MultiCase& c = GetParam();
    const ScenarioHeader& h = gScenarioHeader;
    int active = 0;
    double means[2] = {};
    int slotsOfSide[2] = {};
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!gPlayerTable[p].active) continue;
        SCOPED_TRACE(testing::Message() << "slot " << p);
        ++active;
        const int side = gPlayerTable[p].side;
        ASSERT_LE(side, 1);
        ++slotsOfSide[side];
        int onMap = 0;
        ForUnits(p, [&](const UnitRecord& u) { onMap += u.status == UNIT_STATUS_ON_MAP; });
        EXPECT_GE(onMap, 4) << "too few forces to play with";
        int deploy = 0;
        ForHexes([&](int, int, int, uint32_t f) { deploy += HexDeployPlayer(f) == p; });
        EXPECT_GE(deploy, 10) << "no ground to deploy bought units on";
        const int32_t worth = SumPlayerUnitValue(p, 2);
        const int32_t budget = gScenarioPlayers[p].startPrestige;
        EXPECT_GT(budget, worth + 500);
        EXPECT_EQ(gPrestige[p], budget - worth);
        int income = 0;
        for (int t = 0; t < h.totalTurns; ++t) {
            EXPECT_GT(+h.players[p].prestigePerTurn[t], 0) << "turn " << t;
            income += h.players[p].prestigePerTurn[t];
        }
        means[side] += worth + gPrestige[p] + income;
    }
    EXPECT_EQ(active, c.players);
    EXPECT_GE(slotsOfSide[0], 1);
    EXPECT_GE(slotsOfSide[1], 1);
    EXPECT_EQ(+h.offense[c.attackerSide], 1);
    EXPECT_EQ(+h.offense[1 - c.attackerSide], 0);
    // The sides are weighed as the two-player battles are.
    const double ratio = means[c.attackerSide] / means[1 - c.attackerSide];
    EXPECT_GE(ratio, kMinAttackerRatio);
    EXPECT_LE(ratio, kMaxAttackerRatio);
    int victory = 0;
    ForHexes([&](int, int, int, uint32_t f) { victory += (f & HEX_VICTORY) != 0; });
    EXPECT_GE(victory, 3);
}

INSTANTIATE_TEST_SUITE_P(DataSet, MultiPlayerContent, ::testing::ValuesIn(kMultiScenarios),
                         [](const testing::TestParamInfo<MultiCase>& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

// No scenario of the data set is decided before it is played: every side of a slot in
// play has a victory hex to take, so neither an attacker that must take all of its list
// nor a campaign's battle won by taking them all wins at the first check with all of
// none. A saved game that is so decided is refused; none of these relies on it.
TEST_F(ScenarioList, EverySideOfEveryScenarioHasAVictoryHexToTake)
{
    ASSERT_TRUE(ready);
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(DatasetDir() + "scenario")) {
        if (entry.path().extension() != ".scn") continue;
        const std::string file = entry.path().filename().string();
        SCOPED_TRACE(file);
        ++seen;
        char path[MAX_PATH_CHARS];
        MakeScenarioPath(file.c_str(), path);
        ASSERT_EQ(LoadScenarioFile(path, false, true), 1) << gLastLoadError;
        for (int p = 0; p < MAX_PLAYERS; ++p) {
            if (gPlayerTable[p].active) {
                EXPECT_GT(gVictoryHexCount[gPlayerTable[p].side], 0) << "player " << p;
            }
        }
    }
    // The four battles, their variants for more players and the campaigns' battles.
    EXPECT_EQ(seen, 17);
}

// The game room lists the scenarios of exactly the chosen number of players.
TEST_F(ScenarioList, OffersScenariosForEveryPlayerCountOfTheGameRoom)
{
    ASSERT_TRUE(ready);
    for (int players = 2; players <= 4; ++players) {
        SCOPED_TRACE(testing::Message() << players << " players");
        BuildScenarioList(players);
        std::set<std::string> listed;
        for (int i = 0; i < gScenarioCount; ++i) {
            ASSERT_NE(gScenarioList[i].fileName, nullptr);
            listed.insert(gScenarioList[i].fileName);
            int slots = 0;
            for (const ScenarioPlayer& sp : gScenarioList[i].players)
                slots += sp.nations[0] != 0;
            EXPECT_EQ(slots, players) << gScenarioList[i].fileName;
        }
        FreeScenarioList();
        EXPECT_GE(listed.size(), 2u);
        for (const MultiCase& c : kMultiScenarios)
            EXPECT_EQ(listed.count(c.file), c.players == players ? 1u : 0u) << c.file;
    }
}

} // namespace
