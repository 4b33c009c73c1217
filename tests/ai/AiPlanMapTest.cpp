// Covers Src/ai/AiPlan.cpp.
// The computer opponent's picture of the map: objective values and their table, the
// forces objectives need, garrison ratings, the threat map with its concentrations, and
// the target hexes with their pruning.
#include "support/AiWorldTest.h"

#include <set>
#include <utility>

namespace {

using namespace ai_plan_catalogue;

using HexSet = std::set<std::pair<int, int>>;

// The hexes of a column range: {column, first row, last row}.
struct ColumnRun {
    int column, firstRow, lastRow;
};
HexSet Hexes(std::initializer_list<ColumnRun> runs)
{
    HexSet s;
    for (const ColumnRun& r : runs)
        for (int y = r.firstRow; y <= r.lastRow; ++y)
            s.insert({r.column, y});
    return s;
}

HexSet MarkedHexes(int layer)
{
    HexSet s;
    for (int y = 0; y < AI_THREAT_MAP_SIZE; ++y)
        for (int x = 0; x < AI_THREAT_MAP_SIZE; ++x) {
            if (gAiThreatMap[y][x][layer] == 0) continue;
            EXPECT_EQ(gAiThreatMap[y][x][layer], 1) << x << "," << y;
            s.insert({x, y});
        }
    return s;
}

} // namespace

TEST_F(AiPlanTest, RateObjectiveHexByOwnerSideAndBits)
{
    World().Map(20, 20);
    struct Case {
        const char* what;
        int owner; // -1 none
        uint32_t bits;
        int own;
        int expected;
    };
    const Case cases[] = {
        {"own victory and never-taken supply hex", 0, HEX_VICTORY | HEX_SUPPLY, 1, 3},
        {"own key hex", 0, HEX_AI_KEY, 1, 3},
        {"own supply never taken", 0, HEX_SUPPLY, 1, 2},
        {"own supply taken once", 0, HEX_SUPPLY | HEX_CAPTURED, 1, 1},
        {"own plain hex", 0, 0, 1, 1},
        {"own hex asked as enemy", 0, HEX_VICTORY, 0, 0},
        {"enemy supply asked as own", 1, HEX_SUPPLY, 1, 0},
        {"enemy supply asked as enemy", 1, HEX_SUPPLY, 0, 2},
        {"unowned victory hex as enemy", -1, HEX_VICTORY, 0, 3},
        {"unowned victory hex as own", -1, HEX_VICTORY, 1, 0},
        {"unowned plain hex as enemy", -1, HEX_SUPPLY, 0, 0},
        {"neither own nor enemy asked", 0, HEX_VICTORY, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gHexMap[5][5].hexFlags = c.bits;
        if (c.owner >= 0) Flags(5, 5, c.owner, c.bits);
        EXPECT_EQ(RateObjectiveHex(5, 5, 0, c.own), c.expected);
    }
}

TEST_F(AiPlanTest, ObjectiveTableKeepsValueOrderAndDropsTheLastWhenFull)
{
    World().Map(40, 20);
    World().Terrain(7, 1, TERRAIN_CITY);
    World().Own(7, 1, 0, WITH_SUPPLY_BIT, WITH_START_SIDE_BIT);
    // With room: a new hex goes after those of equal value.
    EXPECT_EQ(AddAiObjective(1, 1, 3, 0), 0);
    EXPECT_EQ(AddAiObjective(2, 1, 1, 0), 1);
    EXPECT_EQ(AddAiObjective(3, 1, 2, 0), 1);
    EXPECT_EQ(AddAiObjective(7, 1, 2, 0), 2);
    ASSERT_EQ(gAiObjectiveCount, 4);
    const int order[] = {1, 3, 7, 2};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(int(gAiObjectives[i].x), order[i]);
    const AiObjective& city = gAiObjectives[2];
    EXPECT_EQ(city.weights, gAiWeightsClose);
    EXPECT_EQ(city.supplyHex, 1);
    EXPECT_EQ(city.nearestEnemy, 255);
    EXPECT_EQ(gAiObjectives[1].weights, gAiWeightsOpen);
    EXPECT_EQ(gAiObjectives[1].supplyHex, 0);

    // Full: a hex that ranks last is not entered; a better one pushes the last out.
    gAiObjectiveCount = 0;
    for (int i = 0; i < AI_MAX_OBJECTIVES; ++i)
        ASSERT_EQ(AddAiObjective(i, 2, 2, 0), i);
    EXPECT_EQ(AddAiObjective(35, 3, 1, 0), AI_MAX_OBJECTIVES);
    EXPECT_EQ(AddAiObjective(36, 3, 2, 0), AI_MAX_OBJECTIVES);
    EXPECT_EQ(gAiObjectives[AI_MAX_OBJECTIVES - 1].x, 29);
    EXPECT_EQ(AddAiObjective(37, 3, 3, 0), 0);
    EXPECT_EQ(gAiObjectiveCount, AI_MAX_OBJECTIVES);
    EXPECT_EQ(int(gAiObjectives[0].x), 37);
    EXPECT_EQ(int(gAiObjectives[1].x), 0);
    EXPECT_EQ(gAiObjectives[AI_MAX_OBJECTIVES - 1].x, 28);
}

TEST_F(AiPlanTest, BuildObjectivesTakesOwnFlagHexesBestFirst)
{
    World().Map(20, 20);
    Flags(2, 6, 0, 0);                    // value 1
    Flags(4, 3, 0, HEX_SUPPLY);           // value 2
    Flags(9, 9, 0, HEX_VICTORY);          // value 3
    Flags(3, 3, 1, HEX_VICTORY);          // the enemy's
    gHexMap[5][5].hexFlags = HEX_VICTORY; // nobody's
    BuildAiObjectives(0);
    ASSERT_EQ(gAiObjectiveCount, 3);
    EXPECT_EQ(int(gAiObjectives[0].x), 9);
    EXPECT_EQ(int(gAiObjectives[1].x), 4);
    EXPECT_EQ(gAiObjectives[1].supplyHex, 1);
    EXPECT_EQ(int(gAiObjectives[2].x), 2);
}

TEST_F(AiPlanTest, ObjectiveThreatsCountFightingEnemiesWithinFive)
{
    World().Map(20, 20);
    Objective(0, 5, 5, 2, 0);
    Unit(1, 0, EQ_AI_ENEMY_TANK, 9, 5);      // distance 4: near and nearest
    Unit(1, 1, EQ_AI_ENEMY_INFANTRY, 11, 5); // distance 6: neither
    Unit(1, 2, EQ_AI_TRUCK, 6, 5);           // distance 1: near, not a striker
    Unit(1, 3, EQ_AI_ARTILLERY, 5, 7);       // distance 2: near, not a striker
    Unit(1, 4, EQ_AI_FORT, 5, 6);            // forts never count
    Unit(0, 0, EQ_AI_TANK, 5, 4);            // own units never count
    RateObjectiveThreats(0);
    EXPECT_EQ(gAiObjectives[0].enemiesNear, 3);
    EXPECT_EQ(gAiObjectives[0].nearestEnemy, 4);
}

TEST_F(AiPlanTest, ObjectiveForcesByStanceValueAndThreat)
{
    struct Case {
        int stance, value, nearestEnemy, enemiesNear;
        bool threatHexNear;
        int expected;
    };
    const Case cases[] = {
        {0, 1, 5, 0, false, 1},   {0, 1, 6, 9, true, 0},    {0, 2, 255, 0, true, 3},
        {0, 2, 5, 0, false, 1},   {0, 2, 255, 4, false, 1}, {0, 2, 255, 3, false, 0},
        {0, 3, 255, 0, false, 3}, {1, 1, 1, 9, true, 0},    {1, 2, 5, 0, false, 1},
        {1, 2, 255, 4, false, 1}, {1, 2, 255, 0, true, 0},  {1, 3, 255, 0, true, 3},
        {1, 3, 255, 0, false, 1}, {2, 3, 1, 9, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stance " << c.stance << " value " << c.value
                                        << " nearest " << c.nearestEnemy << " near "
                                        << c.enemiesNear << " threat " << c.threatHexNear);
        gScenarioPlayers[0].stance = uint8_t(c.stance);
        AiObjective& o = Objective(0, 10, 10, c.value, 0);
        o.nearestEnemy = uint8_t(c.nearestEnemy);
        o.enemiesNear = uint8_t(c.enemiesNear);
        gAiEnemyThreatCount = 1;
        // Distance 5 counts as near, 6 does not.
        gAiEnemyThreatHexes[0] = {int16_t(c.threatHexNear ? 15 : 16), 10, 5};
        SetObjectiveForces(0);
        EXPECT_EQ(o.unitsNeeded, c.expected);
    }
}

TEST_F(AiPlanTest, GarrisonRatingCountsOnlyUsableUnitsOnTheMap)
{
    World().Map(20, 20);
    EquipRecord& towed = DefineMover(55, CLASS_ANTI_TANK, COUNTRY_CHINA, MOVE_MODE_TRACKED, 0);
    (void)towed;
    struct Case {
        const char* what;
        int occupantEquip;
        uint32_t occupantFlags;
        uint8_t occupantStatus;
        int otherEquip;
        uint8_t result, occIx, bestIx, occW, bestW;
    };
    const uint32_t ready = UNIT_FLAG_MAY_ACT;
    const Case cases[] = {
        {"antitank holds, infantry beside", EQ_AI_ANTITANK, ready, UNIT_STATUS_ON_MAP,
         EQ_AI_INFANTRY, 0, 0, 1, 5, 2},
        {"infantry on open ground is weak", EQ_AI_INFANTRY, ready, UNIT_STATUS_ON_MAP,
         EQ_AI_INFANTRY, 1, 0, 1, 2, 2},
        {"a heavier unit beside the tank", EQ_AI_TANK, ready, UNIT_STATUS_ON_MAP, EQ_AI_ANTITANK, 1,
         0, 1, 3, 5},
        {"a destroyed occupant is no occupant", EQ_AI_ANTITANK, ready, UNIT_STATUS_FREE,
         EQ_AI_INFANTRY, 1, 5, 1, 0, 2},
        {"a waiting occupant is no occupant", EQ_AI_ANTITANK, ready, UNIT_STATUS_WAITING,
         EQ_AI_INFANTRY, 1, 5, 1, 0, 2},
        {"a spent gun that cannot move", 55, UNIT_FLAG_MAY_ACT | UNIT_FLAG_DONE, UNIT_STATUS_ON_MAP,
         EQ_AI_INFANTRY, 1, 5, 1, 0, 2},
        {"a spent unit that can move still counts", EQ_AI_ANTITANK,
         UNIT_FLAG_MAY_ACT | UNIT_FLAG_MOVED, UNIT_STATUS_ON_MAP, EQ_AI_INFANTRY, 0, 0, 1, 5, 2},
        {"a gun that may act counts", 55, ready, UNIT_STATUS_ON_MAP, EQ_AI_INFANTRY, 0, 0, 1, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearUnits();
        AiObjective& o = Objective(0, 5, 5, 2, 1);
        UnitRecord& occ = Unit(0, 0, c.occupantEquip, 5, 5);
        occ.flags = c.occupantFlags;
        occ.status = c.occupantStatus;
        UnitRecord& other = Unit(0, 1, c.otherEquip, 6, 6);
        o.units[0] = &occ;
        o.units[1] = &other;
        o.unitsAssigned = 2;
        uint8_t occIx = 9, bestIx = 9, occW = 9, bestW = 9;
        EXPECT_EQ(RateObjectiveGarrison(&o, &occIx, &bestIx, &occW, &bestW), c.result);
        EXPECT_EQ(occIx, c.occIx);
        EXPECT_EQ(bestIx, c.bestIx);
        EXPECT_EQ(occW, c.occW);
        EXPECT_EQ(bestW, c.bestW);
    }

    // An objective that needs nobody is never improved, and has neither.
    AiObjective& idle = Objective(0, 5, 5, 1, 0);
    uint8_t occIx = 9, bestIx = 9, occW = 9, bestW = 9;
    EXPECT_EQ(RateObjectiveGarrison(&idle, &occIx, &bestIx, &occW, &bestW), 0);
    EXPECT_EQ(occIx, AI_OBJECTIVE_UNITS);
    EXPECT_EQ(bestIx, AI_OBJECTIVE_UNITS);
    EXPECT_EQ(occW + bestW, 0);
}

TEST_F(AiPlanTest, ThreatMapMarksTheNineteenHexesWithinTwoOfALoneUnit)
{
    World().Map(25, 20);
    Unit(1, 0, EQ_AI_ENEMY_TANK, 6, 8); // even column: the enemy layer
    Unit(0, 0, EQ_AI_TANK, 15, 8);      // odd column: the own layer
    Unit(0, 1, EQ_AI_FORT, 20, 15);     // forts mark nothing
    UnitRecord& stray = Unit(0, 2, EQ_AI_TANK, 10, 3);
    stray.x = 300; // a position no map holds is not marked
    BuildThreatMap(0);

    // An even column's neighbours in the odd columns lie half a hex higher.
    const HexSet even = Hexes({{6, 6, 10}, {5, 6, 9}, {7, 6, 9}, {4, 7, 9}, {8, 7, 9}});
    const HexSet odd = Hexes({{15, 6, 10}, {14, 7, 10}, {16, 7, 10}, {13, 7, 9}, {17, 7, 9}});
    ASSERT_EQ(even.size(), 19u);
    ASSERT_EQ(odd.size(), 19u);
    EXPECT_EQ(MarkedHexes(0), even);
    EXPECT_EQ(MarkedHexes(1), odd);
    // One unit alone is no concentration.
    EXPECT_EQ(gAiEnemyThreatCount, 0);
    EXPECT_EQ(gAiOwnThreatCount, 0);
}

TEST_F(AiPlanTest, ThreatMapListsTheFirstHexOfAConcentration)
{
    World().Map(25, 20);
    // Three enemy tanks in one column: the first hex in column order that all three
    // reach is (4, 8), two columns to the left (distance 2 from (6, 7), (6, 8), (6, 9));
    // the other hexes they all reach lie within five columns and rows of it.
    Unit(1, 0, EQ_AI_ENEMY_TANK, 6, 7);
    Unit(1, 1, EQ_AI_ENEMY_TANK, 6, 8);
    Unit(1, 2, EQ_AI_ENEMY_TANK, 6, 9);
    BuildThreatMap(0);
    ASSERT_EQ(gAiEnemyThreatCount, 1);
    EXPECT_EQ(int(gAiEnemyThreatHexes[0].x), 4);
    EXPECT_EQ(int(gAiEnemyThreatHexes[0].y), 8);
    EXPECT_EQ(int(gAiEnemyThreatHexes[0].strength), 3);
    EXPECT_EQ(gAiOwnThreatCount, 0);
}

TEST_F(AiPlanTest, ConcentrationsMergeWithinFiveColumnsAndRows)
{
    EXPECT_EQ(GetEnemyThreatThreshold(), 2);
    EXPECT_EQ(AddEnemyThreatHex(10, 10, 5), 0);
    // Five columns and five rows away: the same force, and weaker, so dropped.
    EXPECT_EQ(AddEnemyThreatHex(15, 15, 4), AI_THREAT_HEXES);
    EXPECT_EQ(AddEnemyThreatHex(5, 5, 5), AI_THREAT_HEXES);
    // Six columns away: a force of its own, after the stronger one.
    EXPECT_EQ(AddEnemyThreatHex(16, 10, 4), 1);
    // A stronger hex near the first listed one takes its place; the list is not sorted.
    EXPECT_EQ(AddEnemyThreatHex(15, 15, 6), 0);
    EXPECT_EQ(AddEnemyThreatHex(21, 10, 9), 1);
    ASSERT_EQ(gAiEnemyThreatCount, 2);
    EXPECT_EQ(int(gAiEnemyThreatHexes[0].x), 15);
    EXPECT_EQ(int(gAiEnemyThreatHexes[0].strength), 6);
    EXPECT_EQ(int(gAiEnemyThreatHexes[1].x), 21);
    EXPECT_EQ(int(gAiEnemyThreatHexes[1].strength), 9);

    // Sorted insertion into a full list drops the last; past the end nothing enters.
    gAiEnemyThreatCount = 0;
    EXPECT_EQ(AddEnemyThreatHex(0, 0, 7), 0);
    EXPECT_EQ(AddEnemyThreatHex(10, 10, 4), 1);
    EXPECT_EQ(AddEnemyThreatHex(20, 20, 4), 2);
    EXPECT_EQ(AddEnemyThreatHex(30, 30, 3), 3);
    EXPECT_EQ(GetEnemyThreatThreshold(), 3);
    EXPECT_EQ(AddEnemyThreatHex(40, 0, 5), 1);
    EXPECT_EQ(gAiEnemyThreatCount, 4);
    const int xs[] = {0, 40, 10, 20};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(int(gAiEnemyThreatHexes[i].x), xs[i]);
    EXPECT_EQ(GetEnemyThreatThreshold(), 4);
    EXPECT_EQ(AddEnemyThreatHex(40, 30, 4), AI_THREAT_HEXES);
    // The own list is kept apart.
    EXPECT_EQ(gAiOwnThreatCount, 0);
    EXPECT_EQ(AddOwnThreatHex(40, 30, 4), 0);
    EXPECT_EQ(GetOwnThreatThreshold(), 2);
}

TEST_F(AiPlanTest, TargetHexesByStance)
{
    World().Map(30, 20);
    Flags(3, 3, 0, HEX_VICTORY);                      // own victory hex
    Flags(4, 4, 0, HEX_SUPPLY | HEX_AI_NAVAL_TARGET); // own fresh supply hex
    Flags(5, 5, 0, HEX_SUPPLY | HEX_CAPTURED);        // taken once: no target
    Flags(20, 3, 1, HEX_VICTORY);                     // the enemy's
    gHexMap[10][10].hexFlags = HEX_VICTORY;           // nobody's
    gAiOwnThreatCount = 1;
    gAiOwnThreatHexes[0] = {8, 15, 3};
    gAiEnemyThreatCount = 1;

    using Hex = std::pair<int, int>;
    struct Case {
        int stance;
        int16_t enemyX; // enemy concentration at (enemyX, 15)
        std::vector<Hex> expected;
    };
    const Case cases[] = {
        // Defensive, no enemy near its own force: only its own flag hexes.
        {0, 20, {{3, 3}, {4, 4}}},
        // Defensive with the enemy four hexes from its own force: that force's hex too.
        {0, 12, {{3, 3}, {4, 4}, {8, 15}}},
        {0, 13, {{3, 3}, {4, 4}}},
        // Offensive: enemy and unowned flag hexes, then the enemy's concentrations.
        {1, 12, {{10, 10}, {20, 3}, {12, 15}}},
        // Any other stance: every flag hex.
        {2, 12, {{3, 3}, {4, 4}, {10, 10}, {20, 3}, {8, 15}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stance " << c.stance << " enemy at " << c.enemyX);
        gPlayerTable[0].stance = uint8_t(c.stance);
        gAiEnemyThreatHexes[0] = {c.enemyX, 15, 3};
        BuildAiTargetHexes(0);
        std::vector<Hex> got;
        for (int i = 0; i < gAiTargetCount; ++i)
            got.push_back({gAiTargetHexes[i].x, gAiTargetHexes[i].y});
        EXPECT_EQ(got, c.expected);
        for (int i = 0; i < gAiTargetCount; ++i)
            EXPECT_EQ(gAiTargetHexes[i].naval, gAiTargetHexes[i].x == 4 ? 1 : 0);
    }
}

TEST_F(AiPlanTest, PruningDropsUnclaimedTargetsOnTheWayOfFourUnits)
{
    World().Map(20, 40);
    gPlayerTable[0].stance = STANCE_DEFENSIVE;
    struct Case {
        const char* what;
        int lastEquip; // the fourth unit
        bool otherWayTarget;
        std::vector<int> expectedRows;
    };
    const Case cases[] = {
        {"four units pass the far target", EQ_AI_INFANTRY, true, {15, 35}},
        {"artillery claims no target", EQ_AI_ARTILLERY, true, {15, 5, 35}},
        // Without a target another way, the first unit ends the counting.
        {"nothing lies another way", EQ_AI_INFANTRY, false, {15, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearUnits();
        // Four units in column 10, rows 20..23: all nearest to (10, 15), straight up,
        // with (10, 5) beyond it the same way and (10, 35) the other way.
        for (int i = 0; i < 4; ++i)
            Unit(0, i, i == 3 ? c.lastEquip : EQ_AI_INFANTRY, 10, 20 + i);
        gAiTargetCount = 0;
        const int rows[] = {15, 5, 35};
        for (int i = 0; i < (c.otherWayTarget ? 3 : 2); ++i) {
            gAiTargetHexes[i] = AiTargetHex{};
            gAiTargetHexes[i].x = 10;
            gAiTargetHexes[i].y = int16_t(rows[i]);
            ++gAiTargetCount;
        }
        PruneAiTargetHexes(0);
        std::vector<int> got;
        for (int i = 0; i < gAiTargetCount; ++i) {
            got.push_back(gAiTargetHexes[i].y);
            EXPECT_EQ(gAiTargetHexes[i].nearestUnits, 0);
            EXPECT_EQ(gAiTargetHexes[i].sameWayUnits, 0);
        }
        EXPECT_EQ(got, c.expectedRows);
        EXPECT_EQ(gAiNearestTarget[0][0], 0);
        EXPECT_EQ(gAiNearestTarget[0][3], c.lastEquip == EQ_AI_INFANTRY ? 0 : -1);
        EXPECT_EQ(gAiNearestTarget[1][0], -1);
    }
}
