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
#include "support/World.h"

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

// A catalogue entry ready for the field: range 1, 6 shots, 3 moves, worth 10.
inline EquipRecord& DefineFieldEquip(int number, uint8_t equipClass, uint8_t country = 1)
{
    EquipRecord& e = ::DefineEquip(number, equipClass, country);
    e.range = 1;
    e.maxAmmo = 6;
    e.move = 3;
    e.value = 10;
    return e;
}

inline void ResetLeaderWorld()
{
    ResetWorld();
    std::fill(std::begin(gEquipment), std::end(gEquipment), EquipRecord{});
    World().Map(HEX_MAP_COLUMNS, HEX_MAP_ROWS).Player(0, 0, 1).Player(1, 1, 2);
    gScenarioHeader.airSupremacy = 50;
    gScenarioHeader.year = 5;
    gScenarioHeader.month = 5;
    gAirfieldCount = 0;
    gCampaignState = CampaignState{};
    gScenarioStartReview = 0;
    gDiceRecord = 0;
    gDiceReplay = 0;

    DefineFieldEquip(EQ_INFANTRY, CLASS_INFANTRY);
    DefineFieldEquip(EQ_CHINESE_INFANTRY, CLASS_INFANTRY, 3);
    DefineFieldEquip(EQ_TANK, CLASS_TANK).move = 6;
    DefineFieldEquip(EQ_RECON, CLASS_RECON);
    DefineFieldEquip(EQ_ANTITANK, CLASS_ANTI_TANK);
    DefineFieldEquip(EQ_ARTILLERY, CLASS_ARTILLERY).range = 3;
    DefineFieldEquip(EQ_AIR_DEFENCE, CLASS_AIR_DEFENSE);
    for (int n : {EQ_FIGHTER, EQ_TAC_BOMBER, EQ_AIR_TRANSPORT}) {
        EquipRecord& e = DefineFieldEquip(n, uint8_t(n == EQ_FIGHTER      ? CLASS_FIGHTER
                                                : n == EQ_TAC_BOMBER ? CLASS_TACTICAL_BOMBER
                                                                     : CLASS_AIR_TRANSPORT));
        e.medium = MEDIUM_AIR;
        e.move = 10;
    }
    DefineFieldEquip(EQ_HELICOPTER, CLASS_HELICOPTER).medium = MEDIUM_AIR;
    DefineFieldEquip(EQ_SUBMARINE, CLASS_SUBMARINE);
    DefineFieldEquip(EQ_BATTLESHIP, CLASS_BATTLESHIP);
    DefineFieldEquip(EQ_CARRIER, CLASS_CARRIER);
    DefineFieldEquip(EQ_FORT, CLASS_FORT).move = 0;
    DefineFieldEquip(EQ_TRUCK, CLASS_TRUCK);
    DefineFieldEquip(EQ_SUPPLY_BASE, CLASS_TRUCK).flags |= EQUIP_CSB;
    DefineFieldEquip(EQ_FLAK, CLASS_FLAK);
}

// The next rolls come from this table, in order, as if another machine had sent it.
inline void ReplayDice(std::initializer_list<int> rolls)
{
    World().ReplayDice(rolls);
}

inline void SetTerrain(int x, int y, int terrain)
{
    World().Terrain(x, y, terrain);
}

// Gives (x, y) an owner, with the side bit of that owner's side.
inline void SetHexOwnerPlayer(int x, int y, int player)
{
    World().Own(x, y, player);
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
        UnitRecord& u = NewUnit(player, ix, equipment, status);
        u.country = gEquipment[equipment].country;
        u.x = uint16_t(x);
        u.y = uint16_t(y);
        u.movePoints = uint8_t(GetMaxMovePoints(&u));
        return u;
    }
};

} // namespace leader_world
