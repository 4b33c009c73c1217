// A small world for the computer opponent's planning tests: the deployment world's
// clear map and two slots (slot 0 on side 0 with Chinese forces, the computer player of
// these tests; slot 1 on side 1 with US forces), a catalogue of one entry per class
// needed, made by hand, and helpers that put units and flag hexes on the map.
#pragma once
#include "rules/DeployWorld.h"

#include "ai/Ai.h"
#include "rules/PurchaseRules.h"

// Chinese equipment (slot 0's nation) for the own units and the purchases.
constexpr int EQ_AI_INFANTRY = 40;  // class 1, foot, 3 points
constexpr int EQ_AI_TANK = 41;      // class 2, tracked, 6 points
constexpr int EQ_AI_RECON = 42;     // class 3, tracked, 8 points
constexpr int EQ_AI_ANTITANK = 43;  // class 4, tracked, 4 points
constexpr int EQ_AI_ARTILLERY = 44; // class 8, tracked, 3 points
constexpr int EQ_AI_AIR_DEF = 45;   // class 9, tracked, 3 points, range 2
constexpr int EQ_AI_FIGHTER = 46;   // class 10, air
constexpr int EQ_AI_SUBMARINE = 47; // class 14, naval
constexpr int EQ_AI_DESTROYER = 48; // class 15, naval
constexpr int EQ_AI_FORT = 49;      // class 6, no movement
constexpr int EQ_AI_TRUCK = 50;     // class 7, tracked
// US equipment for the enemy.
constexpr int EQ_AI_ENEMY_TANK = 51;     // class 2
constexpr int EQ_AI_ENEMY_INFANTRY = 52; // class 1

class AiPlanTest : public DeployWorldTest {
  protected:
    void SetUp() override
    {
        DeployWorldTest::SetUp();
        gEquipmentCount = 60;
        DefineMover(EQ_AI_INFANTRY, CLASS_INFANTRY, COUNTRY_CHINA, MOVE_MODE_FOOT, 3).value = 15;
        DefineMover(EQ_AI_TANK, CLASS_TANK, COUNTRY_CHINA, MOVE_MODE_TRACKED, 6).value = 30;
        DefineMover(EQ_AI_RECON, CLASS_RECON, COUNTRY_CHINA, MOVE_MODE_TRACKED, 8).value = 20;
        DefineMover(EQ_AI_ANTITANK, CLASS_ANTI_TANK, COUNTRY_CHINA, MOVE_MODE_TRACKED, 4).value =
            20;
        DefineMover(EQ_AI_ARTILLERY, CLASS_ARTILLERY, COUNTRY_CHINA, MOVE_MODE_TRACKED, 3).value =
            25;
        EquipRecord& ad =
            DefineMover(EQ_AI_AIR_DEF, CLASS_AIR_DEFENSE, COUNTRY_CHINA, MOVE_MODE_TRACKED, 3);
        ad.value = 25;
        ad.range = 2;
        DefineMover(EQ_AI_FIGHTER, CLASS_FIGHTER, COUNTRY_CHINA, MOVE_MODE_AIR, 10, MEDIUM_AIR);
        DefineMover(EQ_AI_SUBMARINE, CLASS_SUBMARINE, COUNTRY_CHINA, MOVE_MODE_NAVAL, 5);
        DefineMover(EQ_AI_DESTROYER, CLASS_DESTROYER, COUNTRY_CHINA, MOVE_MODE_NAVAL, 6);
        DefineMover(EQ_AI_FORT, CLASS_FORT, COUNTRY_CHINA, MOVE_MODE_TRACKED, 0);
        DefineMover(EQ_AI_TRUCK, CLASS_TRUCK, COUNTRY_CHINA, MOVE_MODE_TRACKED, 8);
        DefineMover(EQ_AI_ENEMY_TANK, CLASS_TANK, COUNTRY_US, MOVE_MODE_TRACKED, 6);
        DefineMover(EQ_AI_ENEMY_INFANTRY, CLASS_INFANTRY, COUNTRY_US, MOVE_MODE_FOOT, 3);
        gPlayerTable[0].computer = 1;
        gCurrentPlayer = 0;
        gGameMode = MODE_MAIN_MAP;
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

    static void MapSize(int columns, int rows)
    {
        gMapColumns = int16_t(columns);
        gMapRows = int16_t(rows);
        RebuildUnitMap();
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

    // A third slot on side 0: an ally of the computer player, played by a person.
    static void AddAlly()
    {
        gPlayerTable[2].active = 1;
        gPlayerTable[2].side = 0;
        gScenarioPlayers[2].nations[0] = COUNTRY_CHINA;
        gScenarioPlayers[2].side = 0;
    }

    // Flag bits of a hex owned by the player (its side held), with extra bits.
    static void Flags(int x, int y, int player, uint32_t extra)
    {
        Own(x, y, player);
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
