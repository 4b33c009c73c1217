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
#include "support/World.h"

// Catalogue numbers of the fixture.
constexpr int EQ_CHINESE_INFANTRY = 10;
constexpr int EQ_US_INFANTRY = 11;
constexpr int EQ_TANK = 12;
constexpr int EQ_HELICOPTER = 13;
constexpr int EQ_TRUCK = 14;
constexpr int EQ_NEW_TANK = 15;

inline void ResetUnitWorld()
{
    // The general reset has to come first, because the lines below replace some of its values with
    // those these tests expect.
    ResetWorld();
    // Emptying the whole catalogue first makes every number not defined below an empty entry, so
    // nothing stays from a catalogue loaded earlier or from a test that changed an entry.
    std::fill(std::begin(gEquipment), std::end(gEquipment), EquipRecord{});
    for (auto& player : gCreateArmyListMap)
        for (auto& e : player)
            e = {-1, -1};
    for (auto& c : gCombatSlots)
        c = CombatSlot{};
    // 2 is neither of the sides 0 and 1, so a test that needs a viewer has to set one itself.
    gViewerSide = 2;
    gScenarioHeader.airSupremacy = 50;
    // The map opens at the full size of its array; a test with a smaller map sets its own size
    // afterwards.
    gMapColumns = HEX_MAP_COLUMNS;
    gMapRows = HEX_MAP_ROWS;
    gRatingBonusShown = 0;
    gDebugMessageCount = 0;
    gLastDebugMessage.clear();

    // The pointer e is moved on to each new entry, so the lines after a DefineEquip call belong to
    // that entry until the next call.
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

// The world is global, so it is reset before each test and again after it; tests of other fixtures
// in the same run then do not see the changes made here.
class UnitWorldTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetUnitWorld(); }
    void TearDown() override { ResetUnitWorld(); }

    static UnitSpawnSpec Spec(int equipment, int player, int grade = 0, int scenario = 0,
                              int listRow = -1, int attachment1 = 0, int attachment2 = 0)
    {
        // The braces zero the whole spec, so a field without a parameter here is 0. The casts
        // narrow silently: an attachment of 256 would arrive as 0.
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
        UnitRecord& u = NewUnit(player, ix, equipment, status);
        // The country comes from the catalogue entry, so the equipment number must be a valid
        // index and its entry must be defined before the unit is placed.
        u.country = gEquipment[equipment].country;
        return u;
    }

    static void GiveLeader(UnitRecord& u, uint8_t power, uint8_t classPower = 0)
    {
        // leaderSlot counts from 1, so slot 1 belongs to entry 0 of the player's leaders. That
        // entry is used for every call: a second leader for the same player overwrites the first,
        // and both units then share it.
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
