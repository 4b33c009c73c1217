// A small hand-made world for the movement and spotting tests: a 12 × 10 map (its outer
// ring is closed to movement, so the open hexes are columns 1..10 and rows 1..8), a few
// catalogue entries filled by hand, and two active player slots: player 0 on side 0,
// player 1 on side 1.
//
// Neighbours on this grid: from an even column x the six neighbours of (x, y) are
// (x, y±1), (x+1, y-1), (x+1, y), (x-1, y-1), (x-1, y); from an odd column (x, y±1),
// (x+1, y), (x+1, y+1), (x-1, y), (x-1, y+1). A column is a straight line of hexes.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>

#include "data/Equip.h"
#include "data/Map.h"
#include "engine/Mapobj.h"
#include "rules/Airmission.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Leader.h"
#include "rules/Phase.h"
#include "rules/Rating.h"
#include "rules/Spotting.h"
#include "rules/Unitmove.h"
#include "support/World.h"
#include "rules/Victory.h"

// Catalogue numbers of the fixture, with the move modes they use.
constexpr int EQ_INFANTRY = 20;       // class 1, mode 1 (clear 1, forest 2), 3 points
constexpr int EQ_TANK = 21;           // class 2, mode 0 (forest 3, jungle 254), 3 points
constexpr int EQ_LIGHT_INFANTRY = 22; // class 1, mode 1, ignores zones of control
constexpr int EQ_RECON = 23;          // class 3, mode 3, 6 points
constexpr int EQ_DESTROYER = 24;      // class 15, mode 6 (ocean 1, land impassable)
constexpr int EQ_BATTLESHIP = 25;     // class 16, mode 6
constexpr int EQ_FIGHTER = 26;        // class 10, mode 5, air layer
constexpr int EQ_HELICOPTER = 27;     // class 12, mode 5, air layer
constexpr int EQ_AIR_DEFENCE = 28;    // class 9, mode 0, range 2
constexpr int EQ_ENGINEER = 29;       // class 1, mode 1, EQUIP_ENGINEER_8

constexpr int MAP_W = 12;
constexpr int MAP_H = 10;

inline EquipRecord& DefineMoveEquip(int number, uint8_t equipClass, uint8_t mode, uint8_t move)
{
    EquipRecord& e = DefineEquip(number, equipClass);
    e.moveMode = mode;
    e.move = move;
    e.range = 1;
    e.spotting = 2;
    e.profile = 1;
    e.maxAmmo = 6;
    return e;
}

class MoveWorldTest : public ::testing::Test {
  protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset()
    {
        ResetWorld();
        std::fill(std::begin(gEquipment), std::end(gEquipment), EquipRecord{});
        gMoveFrontierCount = 0;
        gViewerSide = 2;
        gAirMissionCargo = nullptr;
        gAirMissionUnit = nullptr;
        gReconSpotPass = 0;
        gAmbush = {0, 0, 0};
        gAirStopped = 0;
        gUndoAvailable = 0;
        gMoveUndo = MoveUndoSnapshot{};
        for (auto& side : gVictoryHexes)
            for (auto& v : side)
                v = VictoryHexEntry{};
        gVictoryHexCount[0] = gVictoryHexCount[1] = 0;
        std::fill(std::begin(gUnitPathLength), std::end(gUnitPathLength), uint16_t(0));

        gScenarioHeader.airSupremacy = 50;
        World().Map(MAP_W, MAP_H).Player(0, 0).Player(1, 1).Turn(1, 0);

        DefineMoveEquip(EQ_INFANTRY, CLASS_INFANTRY, 1, 3);
        DefineMoveEquip(EQ_TANK, CLASS_TANK, 0, 3);
        DefineMoveEquip(EQ_LIGHT_INFANTRY, CLASS_INFANTRY, 1, 3).flags |= EQUIP_LIGHT_INFANTRY;
        DefineMoveEquip(EQ_RECON, CLASS_RECON, 3, 6);
        DefineMoveEquip(EQ_DESTROYER, CLASS_DESTROYER, 6, 6);
        DefineMoveEquip(EQ_BATTLESHIP, CLASS_BATTLESHIP, 6, 6);
        DefineMoveEquip(EQ_FIGHTER, CLASS_FIGHTER, 5, 8).medium = MEDIUM_AIR;
        DefineMoveEquip(EQ_HELICOPTER, CLASS_HELICOPTER, 5, 6).medium = MEDIUM_AIR;
        DefineMoveEquip(EQ_AIR_DEFENCE, CLASS_AIR_DEFENSE, 0, 3).range = 2;
        DefineMoveEquip(EQ_ENGINEER, CLASS_INFANTRY, 1, 3).flags |= EQUIP_ENGINEER_8;
    }

    static void Fill(int terrain)
    {
        for (int y = 0; y < MAP_H; ++y)
            for (int x = 0; x < MAP_W; ++x)
                gMapHexes[y][x].terrain = int16_t(terrain);
    }
    static void SetTerrain(int x, int y, int terrain) { World().Terrain(x, y, terrain); }

    // A unit on the map, ready to act, seen by everybody, with its full points.
    static UnitRecord& Put(int player, int ix, int equipment, int x, int y)
    {
        UnitRecord& u = NewUnit(player, ix, equipment);
        u.x = uint16_t(x);
        u.y = uint16_t(y);
        u.ammo = 6;
        u.movePoints = gEquipment[equipment].move;
        u.flags = UNIT_FLAG_MAY_ACT | UNIT_FLAG_MAY_FIRE;
        u.sight = 4;
        return u;
    }

    static void GiveLeaderPower(UnitRecord& u, uint8_t power)
    {
        u.leaderSlot = 1;
        gLeaders[u.player][0] = LeaderRecord{};
        gLeaders[u.player][0].leaderFlags = 1;
        gLeaders[u.player][0].power = power;
    }

    static uint16_t Mark(int x, int y) { return gUnitMap[y][x].moveValue; }
};
