// Movement maps, paths and moves on small hand-made maps.
#include "support/CatalogueTest.h"

namespace {

using namespace move_catalogue;

class UnitmoveTest : public MoveWorldTest {
  protected:
    // Column 5 is a clear corridor from row 1 to row 8; everything else is ocean, which
    // no land unit may enter. An extra clear hex can be opened beside it.
    static void Corridor()
    {
        World().Map(MAP_W, MAP_H, TERRAIN_OCEAN);
        for (int y = 1; y <= 8; ++y)
            World().Terrain(5, y, TERRAIN_CLEAR);
    }
};

// A map value is the points left on arrival, so 0 is still a hex the unit can reach and 255 means
// it cannot. With 3 points and clear ground at 1 a hex, (5, 7) is the last hex downwards.
TEST_F(UnitmoveTest, PointsFallByTerrainCostAndTheOuterRingIsClosed)
{
    World().Map(MAP_W, MAP_H, TERRAIN_CLEAR);
    UnitRecord& u = Put(0, 0, EQ_INFANTRY, 5, 4);
    FillMoveMaps(&u, 255, 255);
    struct Case {
        int x, y, expected;
        const char* why;
    } const cases[] = {
        {5, 4, 3, "the mover's own hex keeps its full points"},
        {5, 5, 2, "one clear hex"},
        {5, 7, 0, "three clear hexes spend everything"},
        {5, 8, 255, "four hexes away is out of reach"},
        {5, 1, 0, "three hexes up"},
        {5, 0, 255, "the first row is closed"},
        {0, 4, 255, "the first column is closed"},
        {11, 4, 255, "the last column is closed"},
        {-1, 4, 255, "off the map"},
        {5, 10, 255, "below the map"},
        {60, 60, 255, "outside the unit map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(GetHexMoveValue(c.x, c.y), c.expected);
    }
    // gUnmovedMP holds the points the fill started with, the same 3 as on the unit's own hex.
    EXPECT_EQ(gUnmovedMP, 3);
    // The unit map is indexed row first, so [4][5] is the mover's hex (5, 4), the start of every
    // path.
    EXPECT_EQ(gUnitMap[4][5].backDir, 8);
}

// A cost above the points left is allowed only for the first step, which then takes everything;
// 255 closes a hex even then. With 3 points, clear ground leaves 2 and the jungle behind it (254)
// is out of reach, but jungle as the first hex is entered with 0 left.
TEST_F(UnitmoveTest, CostsBeyondThePointsCanOnlyBeTheFirstStep)
{
    struct Case {
        int points, condition, terrain55, terrain56, queryY, expected;
        const char* why;
    } const cases[] = {
        {3, 0, TERRAIN_JUNGLE, TERRAIN_CLEAR, 5, 0, "jungle (254) as the first step leaves 0"},
        {3, 0, TERRAIN_CLEAR, TERRAIN_JUNGLE, 6, 255, "jungle after a spent point is out of reach"},
        {1, 0, TERRAIN_FOREST, TERRAIN_CLEAR, 5, 0, "1 point still enters forest (3)"},
        {3, 0, TERRAIN_FOREST, TERRAIN_CLEAR, 5, 0, "forest (3) with exactly 3 points"},
        {2, 0, TERRAIN_FOREST, TERRAIN_FOREST, 6, 255, "nothing after a first step that took all"},
        {3, 0, TERRAIN_MOUNTAIN, TERRAIN_CLEAR, 5, 0, "mountain is 254 on dry ground"},
        {3, 1, TERRAIN_MOUNTAIN, TERRAIN_CLEAR, 5, 255, "mountain is 255 in condition 1"},
        {3, 1, TERRAIN_HILL, TERRAIN_CLEAR, 5, 1, "hill costs 2 in either condition"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The fixture sets up the world once per test, so each case of the loop has to start from
        // a fresh one itself.
        Reset();
        World().Map(MAP_W, MAP_H, TERRAIN_CLEAR);
        World().Terrain(5, 5, c.terrain55);
        World().Terrain(5, 6, c.terrain56);
        gGroundCondition = uint8_t(c.condition);
        UnitRecord& tank = Put(0, 0, EQ_TANK, 5, 4);
        tank.movePoints = uint8_t(c.points);
        FillMoveMaps(&tank, 255, 255);
        EXPECT_EQ(GetHexMoveValue(5, c.queryY), c.expected);
    }
}

// The whole map is one terrain, so no cheaper way round can hide the cost under test. As clear
// ground, two forest hexes cost 2 of the tank's 3 points and leave 1. A river crossed as rough
// leaves 3 - 2 = 1, which does not pay for a second river hex.
TEST_F(UnitmoveTest, TerrainRulesOfLeadersAndEngineers)
{
    struct Case {
        int terrain, leaderPower, attachment, queryY, expected;
        const char* why;
    } const cases[] = {
        {TERRAIN_FOREST, 0, 0, 6, 255, "forest costs a tank 3"},
        {TERRAIN_FOREST, 17, 0, 6, 1, "leader power 17 crosses forest as clear"},
        {TERRAIN_RIVER, 0, 0, 6, 255, "a river (254) only as the first step"},
        {TERRAIN_RIVER, 0, ATTACHMENT_BRIDGE_ENG, 5, 1,
         "a bridge engineer crosses it as rough (2)"},
        {TERRAIN_RIVER, 0, ATTACHMENT_BRIDGE_ENG, 6, 255, "and has no first-step rule after that"},
        {TERRAIN_RIVER, 33, 0, 5, 1, "leader power 33 crosses it as rough"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Reset();
        World().Map(MAP_W, MAP_H, c.terrain);
        UnitRecord& tank = Put(0, 0, EQ_TANK, 5, 4);
        // The leader is given after Put and before the fill, since the fill reads the costs that
        // apply to this unit.
        if (c.leaderPower) GiveLeaderPower(tank, uint8_t(c.leaderPower));
        tank.attachments[0] = uint8_t(c.attachment);
        FillMoveMaps(&tank, 255, 255);
        EXPECT_EQ(GetHexMoveValue(5, c.queryY), c.expected);
    }
}

TEST_F(UnitmoveTest, RoadStepsCostTheRoadRate)
{
    World().Map(MAP_W, MAP_H, TERRAIN_FOREST);
    UnitRecord& tank = Put(0, 0, EQ_TANK, 5, 2);
    FillMoveMaps(&tank, 255, 255);
    // Without a road the first forest hex takes all 3 points, so the second one is out of reach.
    EXPECT_EQ(GetHexMoveValue(5, 3), 0);
    EXPECT_EQ(GetHexMoveValue(5, 4), 255);

    // (5, 4) gets no road bit of its own, yet the step into it costs the road rate, because (5, 3)
    // has the bit for the side that is crossed.
    gMapHexes[2][5].roads = HexSideBit(HEX_DIR_DOWN);
    gMapHexes[3][5].roads = HexSideBit(HEX_DIR_DOWN) | HexSideBit(HEX_DIR_UP);
    // The second fill replaces the first one's values, so the map needs no clearing in between.
    FillMoveMaps(&tank, 255, 255);
    EXPECT_EQ(GetHexMoveValue(5, 3), 2);
    EXPECT_EQ(GetHexMoveValue(5, 4), 1);
    EXPECT_EQ(GetHexMoveValue(5, 5), 255) << "the road ends at (5, 4); forest beyond costs 3";
}

// The corridor leaves no way round the zone. With 6 points from (5, 1) the infantry reaches (5, 4)
// with 3 left and must stop there; light infantry goes on and arrives at (5, 7) with 6 - 6 = 0.
TEST_F(UnitmoveTest, SeenEnemyZoneEndsMovementUnlessTheMoverIsLightInfantry)
{
    struct Case {
        int equipment;
        int expected54, expected55, expected57;
        const char* why;
    } const cases[] = {
        {EQ_INFANTRY, 3, 255, 255, "the zone at (5, 4) may be entered but ends the move"},
        {EQ_LIGHT_INFANTRY, 3, 2, 0, "light infantry passes next to the enemy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Reset();
        Corridor();
        World().Terrain(6, 5, TERRAIN_CLEAR);
        Put(1, 0, EQ_INFANTRY, 6, 5); // its zone covers (5, 4) and (5, 5)
        UnitRecord& u = Put(0, 0, c.equipment, 5, 1);
        u.movePoints = 6;
        FillMoveMaps(&u, 255, 255);
        EXPECT_EQ(GetHexMoveValue(5, 4), c.expected54);
        EXPECT_EQ(GetHexMoveValue(5, 5), c.expected55);
        EXPECT_EQ(GetHexMoveValue(5, 7), c.expected57);
        EXPECT_EQ(GetHexMoveValue(6, 5), 255) << "the enemy's own hex is closed";
    }
}

// The fill does not know about a hidden enemy, so the target looks reachable; the enemy or its
// zone is found only when the path is walked. An enemy that is seen closes the corridor in the
// fill already, and then there is no path at all.
TEST_F(UnitmoveTest, AMoveStopsAtAHiddenEnemy)
{
    struct Case {
        int equipment, enemyX, enemyY;
        uint8_t sight, fog;
        int endY, result;
        bool ambush;
        const char* why;
    } const cases[] = {
        {EQ_INFANTRY, 5, 5, 0, 1, 4, PATH_HIDDEN_ENEMY, true, "stops before the hidden unit"},
        {EQ_LIGHT_INFANTRY, 5, 5, 1, 1, 4, PATH_HIDDEN_ENEMY, true,
         "no zone for light infantry, yet it still bumps into the unit"},
        {EQ_INFANTRY, 6, 5, 0, 1, 4, PATH_HIDDEN_ZONE, false,
         "the first hex of a hidden zone beside the path"},
        {EQ_INFANTRY, 5, 5, 0, 0, 1, PATH_ERROR, false,
         "without fog the enemy is seen and closes the corridor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Reset();
        Corridor();
        World().Terrain(6, 5, TERRAIN_CLEAR);
        gFogOfWar = c.fog;
        // The odd slot 3 lets the ambush check below tell this unit from a default index of 0.
        Put(1, 3, EQ_INFANTRY, c.enemyX, c.enemyY).sight = c.sight;
        UnitRecord& u = Put(0, 0, c.equipment, 5, 1);
        u.movePoints = 6;
        // Both values start above zero, so a level that was cleared can be told from one that was
        // kept.
        u.entrenchLevel = 2;
        u.entrenchPoints = 5;
        FillMoveMaps(&u, 255, 255);
        EXPECT_EQ(GetUnitPath(5, 7, 5, 1, &u, NO_MAP_RETRY), c.result);

        // A new fill gives the move its own map, so the result does not rest on what the path call
        // left there.
        FillMoveMaps(&u, 255, 255);
        // The return value is 0 in all four cases, whether the unit moved or not. Only its
        // position shows what happened.
        EXPECT_EQ(MoveUnit(0, 0, 5, 7, FIND_PATH, NO_ANIMATION, NO_MAP_RETRY), 0);
        EXPECT_EQ(int(u.x), 5);
        EXPECT_EQ(int(u.y), c.endY);
        EXPECT_EQ(gAmbush.active, c.ambush ? 1 : 0);
        if (c.ambush) {
            EXPECT_EQ(gAmbush.player, 1);
            EXPECT_EQ(gAmbush.unitIx, 3);
            // The stop hex is where the hidden enemy stands, one hex beyond the one where the
            // mover ends.
            EXPECT_EQ(gStopHex.x, 5);
            EXPECT_EQ(gStopHex.y, 5);
        }
        // A refused move keeps the unit dug in; any move starts from nothing.
        EXPECT_EQ(u.entrenchLevel, c.result == PATH_ERROR ? 2 : 0);
        // The air stop is raised for fliers only; the ground units of this table leave it at 0.
        EXPECT_EQ(gAirStopped, 0);
    }
}

TEST_F(UnitmoveTest, AFlierStoppedByAHiddenEnemyRaisesTheAirStop)
{
    World().Map(MAP_W, MAP_H, TERRAIN_OCEAN);
    Put(1, 0, EQ_FIGHTER, 5, 5).sight = 0;
    UnitRecord& f = Put(0, 0, EQ_FIGHTER, 5, 1);
    FillMoveMaps(&f, 255, 255);
    // The hidden fighter at (5, 5) does not block the fill: seven hexes from (5, 1) still leave 1
    // point at (5, 8). It stops the unit only during the move, at (5, 4).
    EXPECT_EQ(GetHexMoveValue(5, 8), 1) << "a flier crosses ocean at 1 a hex";
    MoveUnit(0, 0, 5, 8, FIND_PATH, NO_ANIMATION, NO_MAP_RETRY);
    EXPECT_EQ(int(f.y), 4);
    EXPECT_EQ(gAirStopped, 1);
    EXPECT_EQ(gAmbush.active, 1);
}

TEST_F(UnitmoveTest, FriendlyUnitsOfTheLayerAreCrossedButNotEndedOn)
{
    Corridor();
    UnitRecord& u = Put(0, 0, EQ_INFANTRY, 5, 1);
    u.movePoints = 6;
    Put(0, 1, EQ_INFANTRY, 5, 3);
    FillMoveMaps(&u, 255, 255);
    // The occupied hex reads as 255 because no move may end there, but its mark separates it from
    // a closed hex. The corridor has no other way, so the 3 points left at (5, 4) prove that the
    // unit passed through.
    EXPECT_EQ(GetHexMoveValue(5, 3), 255);
    EXPECT_TRUE(Mark(5, 3) & MOVE_OCCUPIED);
    EXPECT_EQ(GetHexMoveValue(5, 4), 3);

    // Slot 1 is used again, so the fighter takes the place of the infantry and the ground at (5,
    // 3) becomes free.
    Put(0, 1, EQ_FIGHTER, 5, 3);
    FillMoveMaps(&u, 255, 255);
    EXPECT_EQ(GetHexMoveValue(5, 3), 4) << "a friendly aircraft above leaves the ground free";
    EXPECT_EQ(gUnitMap[3][5].airPlayer, 0);
    EXPECT_EQ(gUnitMap[3][5].airUnit, 1);
}

TEST_F(UnitmoveTest, ShipsNeedOpenWaterAndBigShipsKeepTheirDistance)
{
    // Both ships start at (3, 5) and are judged on the same hexes. The battleship may not come
    // next to land, the map edge or a friendly ship of its mode, while the destroyer may; land
    // itself is closed to both.
    World().Map(MAP_W, MAP_H, TERRAIN_OCEAN);
    World().Terrain(6, 5, TERRAIN_CLEAR);
    Put(0, 1, EQ_DESTROYER, 7, 2);
    struct Case {
        int x, y, destroyer, battleship;
        const char* why;
    } const cases[] = {
        {6, 5, 255, 255, "land"},
        {5, 5, 4, 255, "next to land"},
        {1, 5, 4, 255, "next to the map edge"},
        {7, 3, 2, 255, "next to a friendly ship of the same mode"},
        {4, 3, 3, 3, "open water"},
    };
    for (int equipment : {EQ_DESTROYER, EQ_BATTLESHIP}) {
        // The second ship takes over slot 0, so the destroyer of the first round is not an extra
        // neighbour for the battleship.
        UnitRecord& ship = Put(0, 0, equipment, 3, 5);
        FillMoveMaps(&ship, 255, 255);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.why);
            EXPECT_EQ(GetHexMoveValue(c.x, c.y),
                      equipment == EQ_DESTROYER ? c.destroyer : c.battleship)
                << (equipment == EQ_DESTROYER ? "destroyer" : "battleship");
        }
    }
}

// A mover needs the may-act flag and neither the moved nor the done flag. Otherwise even its own
// hex reads 255, but the fill still records who stands where.
TEST_F(UnitmoveTest, AUnitThatMayNotMoveGetsNoValues)
{
    World().Map(MAP_W, MAP_H, TERRAIN_CLEAR);
    for (uint32_t flags :
         {UNIT_FLAG_MAY_ACT | UNIT_FLAG_MOVED, UNIT_FLAG_MAY_ACT | UNIT_FLAG_DONE, 0u}) {
        UnitRecord& u = Put(0, 0, EQ_INFANTRY, 5, 4);
        u.flags = flags;
        FillMoveMaps(&u, 255, 255);
        EXPECT_EQ(GetHexMoveValue(5, 4), 255);
        EXPECT_EQ(GetHexMoveValue(5, 5), 255);
        EXPECT_EQ(gUnitMap[4][5].groundUnit, 0) << "occupancy is still recorded";
    }
    // A unit off the map leaves the last fill as it was.
    UnitRecord& mover = Put(0, 0, EQ_INFANTRY, 5, 4);
    FillMoveMaps(&mover, 255, 255);
    // The waiting unit makes the fill return before it touches the map, so (5, 5) keeps the 3 - 1
    // = 2 points of the previous mover.
    UnitRecord& waiting = Put(0, 1, EQ_INFANTRY, 2, 2);
    waiting.status = UNIT_STATUS_WAITING;
    FillMoveMaps(&waiting, 255, 255);
    EXPECT_EQ(GetHexMoveValue(5, 5), 2);
}

TEST_F(UnitmoveTest, ValuesOutsideTheTablesReadAsImpassable)
{
    // Terrain numbers above and below the cost table close their own hex only; (5, 3) is still
    // clear and keeps 2 of 3 points.
    World().Map(MAP_W, MAP_H, TERRAIN_CLEAR);
    World().Terrain(5, 5, 300);
    World().Terrain(4, 4, -3);
    UnitRecord& tank = Put(0, 0, EQ_TANK, 5, 4);
    FillMoveMaps(&tank, 255, 255);
    EXPECT_EQ(GetHexMoveValue(5, 5), 255);
    EXPECT_EQ(GetHexMoveValue(4, 4), 255);
    EXPECT_EQ(GetHexMoveValue(5, 3), 2);

    // An unknown move mode or ground condition closes every step, and the two cost functions give
    // the same 255 when called directly with such an index.
    gEquipment[EQ_TANK].moveMode = 40;
    gGroundCondition = 7;
    FillMoveMaps(&tank, 255, 255);
    EXPECT_EQ(GetHexMoveValue(5, 3), 255);
    EXPECT_EQ(GetMoveCost(TERRAIN_CLEAR, 0, 7), 255);
    EXPECT_EQ(GetRoadCost(-1, 0), 255);
}

TEST_F(UnitmoveTest, FrontierTakesMostPointsFirstAndEqualPointsInInsertionOrder)
{
    // The frontier is global, so it is emptied by hand before its order is checked. The x values
    // serve as labels for the order of insertion.
    gMoveFrontierCount = 0;
    InsertMoveFrontier(1, 1, 5);
    InsertMoveFrontier(2, 2, 3);
    InsertMoveFrontier(3, 3, 5);
    InsertMoveFrontier(4, 4, 3);
    InsertMoveFrontier(5, 5, 9);
    // 9 points come first, then the two entries with 5 as they were inserted (1, 3), then those
    // with 3 (2, 4).
    const int order[] = {5, 1, 3, 2, 4};
    for (int x : order) {
        MoveFrontierEntry e{};
        ASSERT_TRUE(PopMoveFrontier(e));
        EXPECT_EQ(e.x, x);
    }
    MoveFrontierEntry e{};
    // An empty frontier reports false, which is how a loop over it knows that it is done.
    EXPECT_FALSE(PopMoveFrontier(e));

    for (int i = 0; i < MOVE_FRONTIER_SIZE; ++i)
        InsertMoveFrontier(1, 1, 1);
    // With 200 points this entry would be the first one out, so popping a 1 shows that it was
    // dropped and did not push out another entry.
    InsertMoveFrontier(9, 9, 200);
    EXPECT_EQ(gMoveFrontierCount, MOVE_FRONTIER_SIZE);
    ASSERT_TRUE(PopMoveFrontier(e));
    EXPECT_EQ(e.x, 1) << "an insertion into a full frontier is dropped";
}

TEST_F(UnitmoveTest, PathRunsFromTheTargetBackToTheUnit)
{
    World().Map(MAP_W, MAP_H, TERRAIN_CLEAR);
    UnitRecord& u = Put(0, 0, EQ_RECON, 5, 1);
    FillMoveMaps(&u, 255, 255);
    ASSERT_EQ(GetUnitPath(5, 4, 5, 1, &u, NO_MAP_RETRY), PATH_COMPLETE);
    // The length counts steps, not hexes. A length of 3 has four entries: index 0 is the target
    // (5, 4) and index 3 is the unit's own hex (5, 1).
    ASSERT_EQ(gUnitPathLength[0], 3);
    for (int i = 0; i <= 3; ++i) {
        EXPECT_EQ(gUnitPathHexes[0][i].x, 5);
        EXPECT_EQ(gUnitPathHexes[0][i].y, 4 - i);
    }
    // The direction leads from the target towards the unit, so whoever follows the move forwards
    // has to read the entries from the end.
    EXPECT_EQ(gUnitPathHexes[0][1].direction, HEX_DIR_UP);

    EXPECT_EQ(GetUnitPath(45, 4, 5, 1, &u, NO_MAP_RETRY), PATH_ERROR);
    EXPECT_EQ(GetUnitPath(5, 8, 5, 1, &u, NO_MAP_RETRY), PATH_ERROR) << "not reached";
}

TEST_F(UnitmoveTest, PathOverAFillForAnotherUnitOrABrokenMapGivesUp)
{
    World().Map(MAP_W, MAP_H, TERRAIN_CLEAR);
    UnitRecord& a = Put(0, 0, EQ_RECON, 5, 2);
    UnitRecord& b = Put(0, 1, EQ_RECON, 8, 6);
    FillMoveMaps(&a, 255, 255);
    // The target is reached in this fill, so the error below comes from the start: the way back
    // leads to unit a and never to b.
    ASSERT_NE(GetHexMoveValue(6, 4), 255);
    EXPECT_EQ(GetUnitPath(6, 4, b.x, b.y, &b, NO_MAP_RETRY), PATH_ERROR);
    EXPECT_EQ(gUnitPathLength[0], 0);

    // Two hexes that point at each other: the walk must stop within the 50 entries.
    ClearUnitMap();
    // The first value makes both hexes count as reached, and their back directions lead from (5,
    // 5) to (5, 6) and back again. A walk that gives up must also leave the length at 0, so that
    // no half-built path is used.
    gUnitMap[5][5] = {3, HEX_DIR_DOWN, 255, 255, 255, 255};
    gUnitMap[6][5] = {3, HEX_DIR_UP, 255, 255, 255, 255};
    EXPECT_EQ(GetUnitPath(5, 5, 2, 2, &b, NO_MAP_RETRY), PATH_ERROR);
    EXPECT_EQ(gUnitPathLength[b.pathSlot], 0);
}

TEST_F(UnitmoveTest, ReportRefillsTheActiveUnitsMapOnce)
{
    World().Map(MAP_W, MAP_H, TERRAIN_CLEAR);
    UnitRecord& u = Put(0, 0, EQ_INFANTRY, 5, 2);
    // The retry fills the map for the active unit, so this index has to be the unit whose path is
    // asked for. Without the retry the same empty map gives an error.
    gActiveUnit = 0;
    ClearUnitMap(); // a stale map: nothing reached
    EXPECT_EQ(GetUnitPath(5, 4, 5, 2, &u, NO_MAP_RETRY), PATH_ERROR);
    EXPECT_EQ(GetUnitPath(5, 4, 5, 2, &u, RETRY_WITH_ACTIVE), PATH_COMPLETE);
}

TEST_F(UnitmoveTest, MoveUnitChecksItsUnitAndMovesDirectlyWhenAsked)
{
    World().Map(MAP_W, MAP_H, TERRAIN_CLEAR);
    UnitRecord& u = Put(0, 0, EQ_INFANTRY, 5, 4);
    EXPECT_EQ(MoveUnit(4, 0, 5, 5, DIRECT_STEP, NO_ANIMATION, NO_MAP_RETRY), 0);
    EXPECT_EQ(MoveUnit(0, 100, 5, 5, DIRECT_STEP, NO_ANIMATION, NO_MAP_RETRY), 0);
    EXPECT_EQ(MoveUnit(0, 7, 5, 5, DIRECT_STEP, NO_ANIMATION, NO_MAP_RETRY), 0) << "a free slot";
    EXPECT_EQ(int(u.y), 4);

    // A direct move needs no movement map: the retreat places the unit by hand.
    ClearUnitMap();
    // The direct step ignores the empty movement map and writes a path of one step, with the hex
    // the unit left, (5, 4), at index 1.
    EXPECT_EQ(MoveUnit(0, 0, 6, 5, DIRECT_STEP, NO_ANIMATION, NO_MAP_RETRY), 0);
    EXPECT_EQ(int(u.x), 6);
    EXPECT_EQ(int(u.y), 5);
    EXPECT_EQ(gUnitPathLength[u.pathSlot], 1);
    EXPECT_EQ(gUnitPathHexes[u.pathSlot][1].x, 5);
    EXPECT_EQ(gUnitPathHexes[u.pathSlot][1].y, 4);

    // The map is still empty here, so a move that has to find a path is refused, even with
    // animation asked for.
    EXPECT_EQ(MoveUnit(0, 0, 6, 5, FIND_PATH, ANIMATE, NO_MAP_RETRY), 0)
        << "an unreached hex is refused";
    FillMoveMaps(&u, 255, 255);
    // The return value 1 reports a path ready for animation, not the move itself: moves without
    // animation return 0 also when they succeed.
    EXPECT_EQ(MoveUnit(0, 0, 6, 7, FIND_PATH, ANIMATE, NO_MAP_RETRY), 1)
        << "an animated move prepares a path";
    EXPECT_EQ(int(u.y), 7) << "and the rules move the unit at once";
}

TEST_F(UnitmoveTest, RebuildUnitMapRecordsEachLayerOfActiveSlots)
{
    Put(0, 2, EQ_INFANTRY, 3, 3);
    Put(1, 4, EQ_FIGHTER, 3, 3);
    gPlayerTable[2].active = 0;
    // The owner and the map status are set by hand, so the inactive player entry is the only
    // reason left for keeping this unit out of the map.
    Put(2, 0, EQ_INFANTRY, 6, 6).player = 2;
    gUnits[2][0].status = UNIT_STATUS_ON_MAP;
    RebuildUnitMap();
    const UnitMapCell& c = gUnitMap[3][3];
    EXPECT_EQ(c.groundPlayer, 0);
    EXPECT_EQ(c.groundUnit, 2);
    EXPECT_EQ(c.airPlayer, 1);
    EXPECT_EQ(c.airUnit, 4);
    // A rebuild records who stands where but works out no reach, so hexes read as blocked until a
    // fill gives them values.
    EXPECT_EQ(int(c.moveValue), int(MOVE_BLOCKED));
    EXPECT_EQ(gUnitMap[6][6].groundPlayer, 255) << "an inactive slot is left out";
}

TEST_F(UnitmoveTest, GetUnmovedMPAndTheMoversEquipment)
{
    UnitRecord& u = Put(0, 0, EQ_INFANTRY, 5, 4);
    u.movePoints = 2;
    EXPECT_EQ(GetUnmovedMP(&u), 2);
    // A mission aircraft gets a fixed 40 points and its own 2 are ignored; the flag is added to
    // the existing ones, which stay set.
    u.flags |= UNIT_FLAG_MISSION_AIRCRAFT;
    EXPECT_EQ(GetUnmovedMP(&u), 40);
    EXPECT_EQ(GetUnmovedMP(nullptr), 0);
}

} // namespace
