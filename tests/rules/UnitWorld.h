// A small world for the unit table and rating tests: a handful of catalogue entries
// filled by hand, the unit and player tables cleared, the options at their start
// values. Nothing depends on the default catalogue.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>

#include "data/Equip.h"
#include "data/Text.h"
#include "editors/Createarmy.h"
#include "ground/Debug.h"
#include "engine/Mapobj.h"
#include "engine/Shape.h"
#include "rules/Combat.h"
#include "rules/GameState.h"
#include "rules/Leader.h"
#include "rules/Phase.h"
#include "rules/Rating.h"
#include "rules/Unit.h"

// Catalogue numbers of the fixture.
constexpr int EQ_CHINESE_INFANTRY = 10;
constexpr int EQ_US_INFANTRY = 11;
constexpr int EQ_TANK = 12;
constexpr int EQ_HELICOPTER = 13;
constexpr int EQ_TRUCK = 14;
constexpr int EQ_NEW_TANK = 15;

inline EquipRecord& DefineEquip(int number, uint8_t equipClass, uint8_t country)
{
    EquipRecord& e = gEquipment[number];
    e = EquipRecord{};
    e.index = int16_t(number);
    e.equipClass = equipClass;
    e.country = country;
    e.flags = EQUIP_DEFINED;
    return e;
}

inline void ResetUnitWorld()
{
    for (int i = 0; i < MAX_MAP_OBJECTS; ++i)
        if (gMapObjects[i].flags & OBJECT_ALLOCATED) ReleaseObjectBackBuffer(i);
    gGameState = GameState{};
    std::fill(std::begin(gEquipment), std::end(gEquipment), EquipRecord{});
    for (auto& player : gCreateArmyListMap)
        for (auto& e : player)
            e = {-1, -1};
    for (auto& player : gLeaders)
        for (auto& l : player)
            l = LeaderRecord{};
    for (auto& row : gHexMap)
        for (auto& h : row)
            h = HexRecord{};
    for (auto& c : gCombatSlots)
        c = CombatSlot{};
    gFogOfWar = 1;
    gLimitedAmmo = 1;
    gWeatherEffects = 1;
    gNightTurn = 0;
    gWeather = 0;
    gTurnNumber = 1;
    gActiveUnit = -1;
    gViewerSide = 2;
    gScenarioHeader.airSupremacy = 50;
    gMapColumns = HEX_MAP_COLUMNS;
    gMapRows = HEX_MAP_ROWS;
    gRatingBonusShown = 0;
    gDebugMessageCount = 0;
    gLastDebugMessage.clear();

    EquipRecord* e = &DefineEquip(EQ_CHINESE_INFANTRY, CLASS_INFANTRY, 3);
    e->softAttack = 6;
    e->hardAttack = 2;
    e->closeCombat = 8;
    e->groundDefense = 5;
    e->indirectDefense = 4;
    e->maxAmmo = 10;
    e->move = 3;
    e->value = 20;
    e->spotting = 2;
    e->profile = 2;
    e->range = 1;
    e = &DefineEquip(EQ_US_INFANTRY, CLASS_INFANTRY, 1);
    e->move = 3;
    e->maxAmmo = 8;
    e->value = 22;
    e = &DefineEquip(EQ_TANK, CLASS_TANK, 1);
    e->softAttack = 4;
    e->hardAttack = 5;
    e->maxAmmo = 8;
    e->move = 6;
    e->value = 40;
    e->range = 1;
    e = &DefineEquip(EQ_HELICOPTER, CLASS_HELICOPTER, 1);
    e->move = 8;
    e->value = 50;
    e = &DefineEquip(EQ_TRUCK, CLASS_TRUCK, 3);
    e->move = 9;
    e->value = 5;
    e = &DefineEquip(EQ_NEW_TANK, CLASS_TANK, 1);
    e->move = 7;
    e->value = 50;
}

class UnitWorldTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetUnitWorld(); }
    void TearDown() override { ResetUnitWorld(); }

    static UnitSpawnSpec Spec(int equipment, int player, int grade = 0, int scenario = 0,
                              int listRow = -1, int attachment1 = 0, int attachment2 = 0)
    {
        UnitSpawnSpec s{};
        s.equipment = int16_t(equipment);
        s.attachment1 = uint8_t(attachment1);
        s.attachment2 = uint8_t(attachment2);
        s.player = int16_t(player);
        s.scenario = uint8_t(scenario);
        s.grade = int16_t(grade);
        s.listRow = int16_t(listRow);
        return s;
    }

    // A unit record set up by hand, as a test needs it, without a map object.
    static UnitRecord& Place(int player, int ix, int equipment, uint8_t status = UNIT_STATUS_ON_MAP)
    {
        UnitRecord& u = gUnits[player][ix];
        u = UnitRecord{};
        u.player = uint8_t(player);
        u.unitIx = int16_t(ix);
        u.equipIds[0] = uint16_t(equipment);
        u.currentEquip = uint16_t(equipment);
        u.equip = uint32_t(equipment);
        u.country = gEquipment[equipment].country;
        u.status = status;
        u.maxStrength = 10;
        u.strength = 10;
        u.mapObject = -1;
        return u;
    }

    static void GiveLeader(UnitRecord& u, uint8_t power, uint8_t classPower = 0)
    {
        u.leaderSlot = 1;
        gLeaders[u.player][0].leaderFlags = 1;
        gLeaders[u.player][0].power = power;
        gLeaders[u.player][0].classPower = classPower;
    }

    static int AllocatedObjects()
    {
        int n = 0;
        for (const MapObject& o : gMapObjects)
            if (o.flags & OBJECT_ALLOCATED) ++n;
        return n;
    }
};
