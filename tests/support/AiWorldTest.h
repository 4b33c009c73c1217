// The computer opponent's test fixtures on the hand-made catalogues (support/Catalogues.h),
// beside the rules' own (support/CatalogueTest.h).
#pragma once
#include "ai/Ai.h"
#include "support/CatalogueTest.h"

// The computer opponent's planning tests' world: the deployment world with the planning
// catalogue, slot 0 the computer player whose turn it is, and the planner's tables empty.
class AiPlanTest : public DeployWorldTest {
  protected:
    void SetUp() override
    {
        DeployWorldTest::SetUp();
        World().Catalogue(ai_plan_catalogue::Lay);
        gPlayerTable[0].computer = 1;
        gCurrentPlayer = 0;
        gAboveRules.mainMapMode();
        gAiObjectiveCount = 0;
        gAiTargetCount = 0;
        gAiEnemyThreatCount = gAiOwnThreatCount = 0;
    }
    void TearDown() override
    {
        gAiObjectiveCount = 0;
        gAiTargetCount = 0;
        gAiEnemyThreatCount = gAiOwnThreatCount = 0;
        DeployWorldTest::TearDown();
    }

    static void ClearUnits()
    {
        for (auto& player : gUnits)
            for (UnitRecord& u : player)
                u = UnitRecord{};
        RebuildUnitMap();
    }

    // A unit on the map, ready to act, with its full movement.
    static UnitRecord& Unit(int player, int ix, int equipment, int x, int y)
    {
        UnitRecord& u = OnMap(player, ix, equipment, x, y);
        u.movePoints = gEquipment[equipment].move;
        return u;
    }

    // Flag bits of a hex owned by the player (its side held), with extra bits.
    static void Flags(int x, int y, int player, uint32_t extra)
    {
        World().Own(x, y, player, NO_SUPPLY_BIT, WITH_START_SIDE_BIT);
        gHexMap[y][x].hexFlags |= extra;
    }

    static AiObjective& Objective(int i, int x, int y, int value, int needed,
                                  const uint8_t* weights = gAiWeightsOpen)
    {
        AiObjective& o = gAiObjectives[i];
        o = AiObjective{};
        o.x = int16_t(x);
        o.y = int16_t(y);
        o.value = uint8_t(value);
        o.unitsNeeded = uint8_t(needed);
        o.nearestEnemy = 255;
        o.weights = weights;
        if (gAiObjectiveCount <= i) gAiObjectiveCount = uint8_t(i + 1);
        return o;
    }
};

// The computer opponent's attack and movement tests' world: the data set's first
// scenario loaded as the game loads it, then emptied of its units and flattened to clear
// terrain without owners, with the attack catalogue laid over the data set's, so that
// each test places the few units it needs with Place. Player 0 (side 1) plays the
// computer's part, player 1 (side 0) the enemy. Fog of war is on and every placed unit
// is seen (sight 4).
class AiActWorld : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { sCatalogueLoaded = LoadDataSet(); }
    static void TearDownTestSuite() { ReleaseDataSet(); }

    void SetUp() override
    {
        ASSERT_TRUE(sCatalogueLoaded) << "the data set's catalogue does not load";
        gDiceRecord = 0;
        gDiceReplay = 0;
        gRandomState = 12345;
        gAboveRules.mainMapMode();
        ASSERT_TRUE(LoadWorldScenario("dunmere.scn")) << gLastLoadError;
        RemoveAllUnits(false);
        for (int y = 0; y < MAX_MAP_ROWS; ++y)
            for (int x = 0; x < MAX_MAP_COLUMNS; ++x) {
                gMapHexes[y][x].terrain = TERRAIN_CLEAR;
                gMapHexes[y][x].roads = 0;
                gHexMap[y][x] = HexRecord{};
            }
        for (auto& side : gSpottingMap)
            for (auto& cell : side)
                cell = SpotCell{};
        World().Player(0, 1).Player(1, 0).Turn(1, 0).Weather(0);
        gPlayerTable[0].stance = gScenarioPlayers[0].stance = STANCE_DEFENSIVE;
        gPlayerTable[2].active = gPlayerTable[3].active = 0;
        gActiveUnit = -1;
        gScenarioResult = 255;
        gViewerSide = 1;
        World().Catalogue(ai_act_catalogue::Lay);
        RebuildUnitMap();
        gAiActionBudget = AI_ACTION_BUDGET;
        gAiObjectiveCount = 0;
        gAiEnemyThreatCount = 0;
    }

    void TearDown() override
    {
        gDiceRecord = 0;
        gDiceReplay = 0;
        gCurrentPlayer = -1;
        gActiveUnit = -1;
        gAiObjectiveCount = 0;
        gAiEnemyThreatCount = 0;
    }

    // A unit of the player on (x, y): full strength and points, ready to act, seen.
    static UnitRecord* Place(int player, int equipment, int x, int y)
    {
        UnitSpawnSpec spec{};
        spec.equipment = int16_t(equipment);
        spec.player = int16_t(player);
        spec.listRow = -1;
        const int16_t ix = CreateUnit(spec);
        if (ix < 0) return nullptr;
        UnitRecord* u = GetUnit(player, ix);
        if (!PlaceUnit(x, y, u, SKIP_TEST, NO_MESSAGE, NO_SPOTTING)) return nullptr;
        ResetMovePoints(u);
        u->flags |= UNIT_FLAG_MAY_ACT | UNIT_FLAG_MAY_FIRE;
        SetUnitSightLevel(*u, 4);
        return u;
    }

    static inline bool sCatalogueLoaded = false;
};
