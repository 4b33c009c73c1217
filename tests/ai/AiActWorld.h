// A small world for the attack and movement passes of the computer opponent: the
// default data set's first scenario loaded as the game loads it, then emptied of its
// units and flattened to clear terrain without owners, so that each test places the
// few units it needs with CreateUnit and PlaceUnit. The catalogue entries used are
// copies of real ones (so their map objects have pictures) with ratings set by hand.
//
// Player 0 (side 1) plays the computer's part, player 1 (side 0) the enemy. Fog of war
// is on and every placed unit is seen (sight 4).
//
// Neighbours on the grid: from an even column x the six neighbours of (x, y) are
// (x, y±1), (x+1, y-1), (x+1, y), (x-1, y-1), (x-1, y); from an odd column (x, y±1),
// (x+1, y), (x+1, y+1), (x-1, y), (x-1, y+1).
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "ai/Ai.h"
#include "data/Equip.h"
#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Map.h"
#include "data/Scenario.h"
#include "engine/Gui.h"
#include "gamefile/Scenario.h"
#include "platform/Kernel.h"
#include "rules/Combat.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Phase.h"
#include "rules/Place.h"
#include "rules/Random.h"
#include "rules/Rating.h"
#include "rules/Spotting.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"
#include "support/TestSupport.h"
#include "support/World.h"

// Catalogue numbers of the fixture's hand-rated equipment.
constexpr int EQ_AI_INFANTRY = 980;  // class 1, foot (clear 1, forest 2), 3 points, range 1
constexpr int EQ_AI_TANK = 981;      // class 2, tracked, 4 points, range 1
constexpr int EQ_AI_ARTILLERY = 982; // class 8, tracked, 2 points, range 3
constexpr int EQ_AI_AIR_DEF = 983;   // class 9, tracked, 3 points, range 2, air attack only
constexpr int EQ_AI_FIGHTER = 984;   // class 10, flies, 8 points
constexpr int EQ_AI_BOMBER = 985;    // class 11, flies, 8 points, crushing ground attack
constexpr int EQ_AI_WEAK = 986;      // class 1, foot, hardly any defence
constexpr int EQ_AI_ODD = 987;       // a class outside the tables (40), otherwise infantry
constexpr int EQ_AI_RECON = 988;     // class 3, wheeled, 6 points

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
        gGameMode = MODE_MAIN_MAP;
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
        DefineEquipment();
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

    // A copy of the first catalogue entry of the class, so that its pictures exist.
    static EquipRecord& CopyOf(int number, int equipClass)
    {
        for (int i = 1; i < MAX_EQUIPMENT; ++i)
            if (i < 980 && gEquipment[i].equipClass == equipClass &&
                (gEquipment[i].flags & EQUIP_DEFINED)) {
                gEquipment[number] = gEquipment[i];
                break;
            }
        EquipRecord& e = gEquipment[number];
        e.index = int16_t(number);
        e.flags = EQUIP_DEFINED;
        e.softAttack = e.hardAttack = e.airAttack = e.heliAttack = 0;
        e.groundDefense = e.airDefense = e.indirectDefense = e.closeCombat = 0;
        e.range = 1;
        e.spotting = 2;
        e.maxAmmo = 6;
        e.transportType = TRANSPORT_NONE;
        return e;
    }

    static void DefineEquipment()
    {
        EquipRecord* e = &CopyOf(EQ_AI_INFANTRY, CLASS_INFANTRY);
        e->moveMode = 1, e->move = 3, e->medium = MEDIUM_SURFACE, e->targetType = TARGET_SOFT;
        e->softAttack = 6, e->hardAttack = 3, e->closeCombat = 6;
        e->groundDefense = 6, e->airDefense = 4, e->indirectDefense = 4;

        e = &CopyOf(EQ_AI_TANK, CLASS_TANK);
        e->moveMode = 0, e->move = 4, e->medium = MEDIUM_SURFACE, e->targetType = TARGET_HARD;
        e->softAttack = 8, e->hardAttack = 8, e->closeCombat = 3;
        e->groundDefense = 8, e->airDefense = 6, e->indirectDefense = 8;

        e = &CopyOf(EQ_AI_ARTILLERY, CLASS_ARTILLERY);
        e->moveMode = 0, e->move = 2, e->medium = MEDIUM_SURFACE, e->targetType = TARGET_SOFT;
        e->softAttack = 12, e->hardAttack = 6, e->range = 3;
        e->groundDefense = 3, e->airDefense = 2, e->indirectDefense = 3;

        e = &CopyOf(EQ_AI_AIR_DEF, CLASS_AIR_DEFENSE);
        e->moveMode = 0, e->move = 3, e->medium = MEDIUM_SURFACE, e->targetType = TARGET_HARD;
        e->airAttack = 10, e->heliAttack = 10, e->range = 2;
        e->groundDefense = 4, e->airDefense = 8, e->indirectDefense = 4;

        e = &CopyOf(EQ_AI_FIGHTER, CLASS_FIGHTER);
        e->moveMode = MOVE_MODE_AIR, e->move = 8, e->medium = MEDIUM_AIR;
        e->targetType = TARGET_AIR, e->airAttack = 10, e->groundDefense = 6, e->airDefense = 8;

        e = &CopyOf(EQ_AI_BOMBER, CLASS_TAC_BOMBER);
        e->moveMode = MOVE_MODE_AIR, e->move = 8, e->medium = MEDIUM_AIR;
        e->targetType = TARGET_AIR, e->softAttack = 40, e->hardAttack = 40;
        e->groundDefense = 8, e->airDefense = 8;

        e = &CopyOf(EQ_AI_WEAK, CLASS_INFANTRY);
        e->moveMode = 1, e->move = 3, e->medium = MEDIUM_SURFACE, e->targetType = TARGET_SOFT;
        e->softAttack = 1, e->groundDefense = 1, e->airDefense = 1, e->indirectDefense = 1;

        e = &CopyOf(EQ_AI_RECON, CLASS_RECON);
        e->moveMode = 3, e->move = 6, e->medium = MEDIUM_SURFACE, e->targetType = TARGET_SOFT;
        e->softAttack = 3, e->groundDefense = 4, e->spotting = 3;

        gEquipment[EQ_AI_ODD] = gEquipment[EQ_AI_INFANTRY];
        gEquipment[EQ_AI_ODD].index = EQ_AI_ODD;
        gEquipment[EQ_AI_ODD].equipClass = 40;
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
        if (!PlaceUnit(x, y, u, true, false, false)) return nullptr;
        ResetMovePoints(u);
        u->flags |= UNIT_FLAG_MAY_ACT | UNIT_FLAG_MAY_FIRE;
        SetUnitSightLevel(*u, 4);
        return u;
    }

    static void SetTerrain(int x, int y, int terrain) { World().Terrain(x, y, terrain); }

    static inline bool sCatalogueLoaded = false;
};
