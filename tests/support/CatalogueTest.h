// Test fixtures on the hand-made catalogues (support/Catalogues.h): each starts its
// tests from ResetWorld and the builder (support/World.h) with one catalogue, and keeps
// the few helpers its tests share. Reset puts the fixture's world back, for a test that
// wants a fresh one inside a loop of cases.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "data/CampaignProgress.h"
#include "data/Equip.h"
#include "data/LoadError.h"
#include "data/Map.h"
#include "data/Scenario.h"
#include "data/Text.h"
#include "ground/Debug.h"
#include "rules/Airmission.h"
#include "rules/Airpower.h"
#include "rules/Combat.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Leader.h"
#include "rules/Phase.h"
#include "rules/Place.h"
#include "rules/PurchaseRules.h"
#include "rules/Random.h"
#include "rules/Rating.h"
#include "rules/Spotting.h"
#include "rules/Supply.h"
#include "rules/Transport.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"
#include "rules/Victory.h"
#include "support/AboveRules.h"
#include "support/Catalogues.h"
#include "support/TestSupport.h"
#include "support/World.h"

// The unit table and rating tests' world: the unit catalogue, a map of the largest size,
// the unit, player and combat tables cleared, the options at their start values.
class UnitWorldTest : public ::testing::Test {
  public:
    static void Reset()
    {
        ResetWorld();
        World().Catalogue(unit_catalogue::Lay).Map(HEX_MAP_COLUMNS, HEX_MAP_ROWS);
        gAboveRules.emptyArmyList();
        for (auto& c : gCombatSlots)
            c = CombatSlot{};
        gViewerSide = 2;
        gScenarioHeader.airSupremacy = 50;
        gRatingBonusShown = 0;
        gDebugMessageCount = 0;
        gLastDebugMessage.clear();
    }

  protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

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

    // A unit record set up by hand, as a test needs it, without a map object: a new
    // unit of its equipment's country.
    static UnitRecord& Place(int player, int ix, int equipment, uint8_t status = UNIT_STATUS_ON_MAP)
    {
        UnitRecord& u = NewUnit(player, ix, equipment, status);
        u.country = gEquipment[equipment].country;
        return u;
    }

    // A unit record as a loader leaves it: read from a file, mapObject -1, the
    // equipment reference meaningless.
    static UnitRecord& LoadedRecord(int player, int ix)
    {
        UnitRecord& u = gUnits[player][ix];
        u = UnitRecord{};
        u.equipIds[0] = unit_catalogue::EQ_US_INFANTRY;
        u.equipIds[1] = unit_catalogue::EQ_TRUCK;
        u.currentEquip = unit_catalogue::EQ_US_INFANTRY; // dismounted when the game was saved
        u.equip = 0;
        u.player = 3; // rebuilt from the arguments
        u.unitIx = 77;
        u.maxStrength = 12;
        u.strength = 4;
        u.status = UNIT_STATUS_ON_MAP;
        u.x = 6;
        u.y = 8;
        u.facing = 5;
        u.nameIndex = 321;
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
};

// The transport, deployment and air point tests' world: the unit world's cleared
// tables, the deployment catalogue, a 12 × 10 map of clear terrain, two active slots
// (slot 0 on side 0 with Chinese forces, slot 1 on side 1 with US forces) and the main
// map's modes at rest.
class DeployWorldTest : public UnitWorldTest {
  public:
    static constexpr int WORLD_COLUMNS = 12;
    static constexpr int WORLD_ROWS = 10;

    static void Reset()
    {
        UnitWorldTest::Reset();
        World().Map(WORLD_COLUMNS, WORLD_ROWS);
        gAboveRules.mainMapMode();
        gAirLayer = 0;
        gUndoAvailable = 0;
        gMoveUndo = MoveUndoSnapshot{};
        BuildAirfieldList();
        gDiceRecord = 0;
        gDiceReplay = 0;
        gAboveRules.noButtons();
        gPlaceEditMode = 0;
        gDeployFacing = 0;
        for (auto& a : gArrivedReinforcements)
            a = ArrivedReinforcements{};
        BuildPlaceTable(-1);
        World()
            .Player(0, 0, deploy_catalogue::COUNTRY_CHINA)
            .Player(1, 1, deploy_catalogue::COUNTRY_US)
            .Catalogue(deploy_catalogue::Lay);
        RebuildUnitMap();
    }

  protected:
    // Nothing here needs the screen: with the application inactive, requested redraws
    // draw nothing.
    void SetUp() override
    {
        fAppActive = *gAboveRules.appActive;
        *gAboveRules.appActive = 0;
        Reset();
    }
    void TearDown() override
    {
        Reset();
        *gAboveRules.appActive = fAppActive;
        std::memset(gAirTransportByCountry, 0, sizeof gAirTransportByCountry);
        std::memset(gSeaTransportByCountry, 0, sizeof gSeaTransportByCountry);
        gEquipmentCount = 0;
    }

    // A unit of the player on the map at (x, y), ready to act and fire, in the unit map.
    static UnitRecord& OnMap(int player, int ix, int equipment, int x, int y)
    {
        UnitRecord& u = Place(player, ix, equipment);
        u.x = uint16_t(x);
        u.y = uint16_t(y);
        u.side = gPlayerTable[player].side;
        u.flags = UNIT_FLAG_MAY_ACT | UNIT_FLAG_MAY_FIRE;
        RebuildUnitMap();
        return u;
    }
    static UnitRecord& Waiting(int player, int ix, int equipment, int arrivalTurn = 0, int x = 45,
                               int y = 40)
    {
        UnitRecord& u = Place(player, ix, equipment, UNIT_STATUS_WAITING);
        u.x = uint16_t(x);
        u.y = uint16_t(y);
        u.side = gPlayerTable[player].side;
        u.arrivalTurn = uint8_t(arrivalTurn);
        return u;
    }
    static void Rides(UnitRecord& u, int transport)
    {
        u.equipIds[1] = uint16_t(transport);
        u.currentEquip = uint16_t(transport);
        u.equip = uint32_t(transport);
        RebuildUnitMap();
    }

    // An airfield held by the player's side, so an own supply source.
    static void OwnAirfield(int x, int y, int player)
    {
        World()
            .Terrain(x, y, TERRAIN_AIRFIELD)
            .Own(x, y, player, NO_SUPPLY_BIT, WITH_START_SIDE_BIT);
        BuildAirfieldList();
    }
    static uint8_t GroundPlayerAt(int x, int y) { return gUnitMap[y][x].groundPlayer; }
    static uint8_t AirPlayerAt(int x, int y) { return gUnitMap[y][x].airPlayer; }

  private:
    uint8_t fAppActive = 0;
};

// The leader and supply tests' world: the leader catalogue, two active player slots on
// opposite sides (slot 0 United States, slot 1 nation 2), an open map of the largest size
// of clear terrain, and dice that a test scripts with World().ReplayDice.
class LeaderWorldTest : public ::testing::Test {
  public:
    static void Reset()
    {
        ResetWorld();
        World()
            .Catalogue(leader_catalogue::Lay)
            .Map(HEX_MAP_COLUMNS, HEX_MAP_ROWS)
            .Player(0, 0, 1)
            .Player(1, 1, 2);
        gScenarioHeader.airSupremacy = 50;
        gScenarioHeader.year = 5;
        gScenarioHeader.month = 5;
        gAirfieldCount = 0;
        gCampaignState = CampaignState{};
        gScenarioStartReview = 0;
        gDiceRecord = 0;
        gDiceReplay = 0;
    }

  protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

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

    // An airfield hex held by itself and owned by the player.
    static void AddOwnAirfield(int x, int y, int player)
    {
        World().Terrain(x, y, TERRAIN_AIRFIELD).Own(x, y, player);
        gAirfieldList[gAirfieldCount++] =
            AirfieldEntry{int16_t(x), int16_t(y), int16_t(x), int16_t(y)};
    }
};

// The movement and spotting tests' world: the move catalogue on a 12 × 10 map (its
// outer ring is closed to movement, so the open hexes are columns 1..10 and rows 1..8)
// of clear terrain, two active player slots (player 0 on side 0, player 1 on side 1),
// turn 1 of player 0, and the movement, spotting and victory tables empty. A column is
// a straight line of hexes.
class MoveWorldTest : public ::testing::Test {
  public:
    static constexpr int MAP_W = 12;
    static constexpr int MAP_H = 10;

    static void Reset()
    {
        ResetWorld();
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
        World()
            .Map(MAP_W, MAP_H)
            .Player(0, 0)
            .Player(1, 1)
            .Turn(1, 0)
            .Catalogue(move_catalogue::Lay);
    }

  protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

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
