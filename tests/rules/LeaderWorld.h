// A small world for the leader and supply tests: a handful of catalogue entries filled
// by hand, two active player slots on opposite sides, an open 45 × 40 map of clear
// terrain, and dice that a test scripts by replaying a table of its own.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include "data/CampaignProgress.h"
#include "data/Equip.h"
#include "data/Map.h"
#include "data/Scenario.h"
#include "rules/GameState.h"
#include "rules/Leader.h"
#include "rules/Random.h"
#include "rules/Rating.h"
#include "rules/Supply.h"
#include "rules/Unit.h"
#include "rules/Victory.h"
#include "shell/Forces.h"

// Everything here lives in its own namespace: other test fixtures of this program
// have inline helpers of the same names and forms.
namespace leader_world {

// Catalogue numbers of the fixture.
enum : int {
    EQ_INFANTRY = 1,         // United States, 6 shots, 3 moves
    EQ_CHINESE_INFANTRY = 2, // 15 men at full strength
    EQ_TANK = 3,
    EQ_RECON = 4,
    EQ_ANTITANK = 5,
    EQ_ARTILLERY = 6, // range 3
    EQ_AIR_DEFENCE = 7,
    EQ_FIGHTER = 8,
    EQ_TAC_BOMBER = 9,
    EQ_HELICOPTER = 10,
    EQ_AIR_TRANSPORT = 11,
    EQ_SUBMARINE = 12,
    EQ_BATTLESHIP = 13,
    EQ_CARRIER = 14,
    EQ_FORT = 15,
    EQ_TRUCK = 16,
    EQ_SUPPLY_BASE = 17, // a truck with EQUIP_CSB
    EQ_FLAK = 18,
};

inline EquipRecord& DefineEquip(int number, uint8_t equipClass, uint8_t country = 1)
{
    EquipRecord& e = gEquipment[number];
    e = EquipRecord{};
    e.index = int16_t(number);
    e.equipClass = equipClass;
    e.country = country;
    e.flags = EQUIP_DEFINED;
    e.range = 1;
    e.maxAmmo = 6;
    e.move = 3;
    e.value = 10;
    return e;
}

inline void ResetLeaderWorld()
{
    gGameState = GameState{};
    std::fill(std::begin(gEquipment), std::end(gEquipment), EquipRecord{});
    gMapColumns = HEX_MAP_COLUMNS;
    gMapRows = HEX_MAP_ROWS;
    gScenarioHeader.airSupremacy = 50;
    gScenarioHeader.year = 5;
    gScenarioHeader.month = 5;
    for (int p = 0; p < 2; ++p) {
        gPlayerTable[p].active = 1;
        gPlayerTable[p].side = uint8_t(p);
        gScenarioPlayers[p].nations[0] = uint8_t(p == 0 ? 1 : 2);
        gScenarioPlayers[p].side = uint8_t(p);
    }
    gAirfieldCount = 0;
    gCampaignState = CampaignState{};
    gInEditor = 0;
    gCampaignGame = 0;
    gScenarioStartReview = 0;
    gLimitedAmmo = 1;
    gDiceRecord = 0;
    gDiceReplay = 0;

    DefineEquip(EQ_INFANTRY, CLASS_INFANTRY);
    DefineEquip(EQ_CHINESE_INFANTRY, CLASS_INFANTRY, 3);
    DefineEquip(EQ_TANK, CLASS_TANK).move = 6;
    DefineEquip(EQ_RECON, CLASS_RECON);
    DefineEquip(EQ_ANTITANK, CLASS_ANTI_TANK);
    DefineEquip(EQ_ARTILLERY, CLASS_ARTILLERY).range = 3;
    DefineEquip(EQ_AIR_DEFENCE, CLASS_AIR_DEFENSE);
    for (int n : {EQ_FIGHTER, EQ_TAC_BOMBER, EQ_AIR_TRANSPORT}) {
        EquipRecord& e = DefineEquip(n, uint8_t(n == EQ_FIGHTER      ? CLASS_FIGHTER
                                                : n == EQ_TAC_BOMBER ? CLASS_TACTICAL_BOMBER
                                                                     : CLASS_AIR_TRANSPORT));
        e.medium = MEDIUM_AIR;
        e.move = 10;
    }
    DefineEquip(EQ_HELICOPTER, CLASS_HELICOPTER).medium = MEDIUM_AIR;
    DefineEquip(EQ_SUBMARINE, CLASS_SUBMARINE);
    DefineEquip(EQ_BATTLESHIP, CLASS_BATTLESHIP);
    DefineEquip(EQ_CARRIER, CLASS_CARRIER);
    DefineEquip(EQ_FORT, CLASS_FORT).move = 0;
    DefineEquip(EQ_TRUCK, CLASS_TRUCK);
    DefineEquip(EQ_SUPPLY_BASE, CLASS_TRUCK).flags |= EQUIP_CSB;
    DefineEquip(EQ_FLAK, CLASS_FLAK);
}

// The next rolls come from this table, in order, as if another machine had sent it.
inline void ReplayDice(std::initializer_list<int> rolls)
{
    ResetDiceTable();
    int i = 0;
    for (int r : rolls)
        gDiceTable[i++] = int16_t(r);
    gDiceReplay = 1;
    gDiceRecord = 0;
}

inline void SetTerrain(int x, int y, int terrain)
{
    gMapHexes[y][x].terrain = int16_t(terrain);
}

// Gives (x, y) an owner, with the side bit of that owner's side.
inline void SetHexOwnerPlayer(int x, int y, int player)
{
    uint32_t f = SetHexOwner(gHexMap[y][x].hexFlags, player);
    gHexMap[y][x].hexFlags = gPlayerTable[player].side ? (f | HEX_SIDE) : (f & ~HEX_SIDE);
}

// An airfield hex held by itself and owned by the player.
inline void AddOwnAirfield(int x, int y, int player)
{
    SetTerrain(x, y, TERRAIN_AIRFIELD);
    SetHexOwnerPlayer(x, y, player);
    gAirfieldList[gAirfieldCount++] = AirfieldEntry{int16_t(x), int16_t(y), int16_t(x), int16_t(y)};
}

class LeaderWorldTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetLeaderWorld(); }
    void TearDown() override { ResetLeaderWorld(); }

    // A unit on the map that has not acted this turn, at full strength and movement.
    static UnitRecord& Place(int player, int ix, int equipment, int x = 10, int y = 10,
                             uint8_t status = UNIT_STATUS_ON_MAP)
    {
        UnitRecord& u = gUnits[player][ix];
        u = UnitRecord{};
        u.player = uint8_t(player);
        u.side = gPlayerTable[player].side;
        u.unitIx = int16_t(ix);
        u.equipIds[0] = uint16_t(equipment);
        u.currentEquip = uint16_t(equipment);
        u.equip = uint32_t(equipment);
        u.country = gEquipment[equipment].country;
        u.status = status;
        u.x = uint16_t(x);
        u.y = uint16_t(y);
        u.maxStrength = 10;
        u.strength = 10;
        u.mapObject = -1;
        u.movePoints = uint8_t(GetMaxMovePoints(&u));
        return u;
    }
};

} // namespace leader_world
