// A small world for the transport, deployment and air point tests: the unit world's
// cleared tables, a 12 × 10 map of clear terrain, two active slots (slot 0 on side 0
// with Chinese forces, slot 1 on side 1 with US forces) and a few catalogue entries
// made by hand. Nothing depends on the default catalogue.
#pragma once
#include "UnitWorld.h"

#include <cstring>

#include "data/Equip.h"
#include "editors/Hexdata.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "rules/Airpower.h"
#include "rules/Hex.h"
#include "rules/Place.h"
#include "rules/Random.h"
#include "rules/Spotting.h"
#include "rules/Transport.h"
#include "rules/Unitmove.h"
#include "rules/Victory.h"
#include "shell/Kolvar97.h"
#include "shell/Mainscrn.h"

constexpr int COUNTRY_US = 1;
constexpr int COUNTRY_CHINA = 3;
constexpr int COUNTRY_JAPAN = 5; // has no transports of its own

// Catalogue numbers of this fixture.
constexpr int EQ_MARINES = 20;       // infantry, naval transport
constexpr int EQ_AIRMOBILE = 21;     // infantry, air mobile
constexpr int EQ_PARATROOPS = 22;    // infantry, airborne
constexpr int EQ_ARMOUR = 23;        // tank, no transport
constexpr int EQ_JET = 24;           // fighter
constexpr int EQ_GUNSHIP = 25;       // helicopter
constexpr int EQ_US_SHIP = 26;       // sea transport of the US
constexpr int EQ_US_PLANE = 27;      // air transport of the US
constexpr int EQ_CHINA_SHIP = 28;    // sea transport of China
constexpr int EQ_SUPPLY_TRUCK = 29;  // truck with the supply flag
constexpr int EQ_BOMBER = 30;        // tac bomber
constexpr int EQ_US_SHIP_2 = 31;     // a second US sea transport, later in the catalogue
constexpr int EQ_JAPAN_MARINES = 32; // infantry of a country without transports

constexpr int MOVE_MODE_FOOT = 1;
constexpr int MOVE_MODE_TRACKED = 0;
constexpr int MOVE_MODE_NAVAL = 6;

constexpr int WORLD_COLUMNS = 12;
constexpr int WORLD_ROWS = 10;

inline EquipRecord& DefineMover(int number, uint8_t equipClass, uint8_t country, int moveMode,
                                int move, uint8_t medium = MEDIUM_SURFACE, uint8_t transport = 0)
{
    EquipRecord& e = DefineEquip(number, equipClass, country);
    e.moveMode = uint8_t(moveMode);
    e.move = uint8_t(move);
    e.medium = medium;
    e.transportType = transport;
    e.spotting = 1;
    return e;
}

inline void ResetDeployWorld()
{
    ResetUnitWorld();
    World().Map(WORLD_COLUMNS, WORLD_ROWS);
    gGameMode = MODE_MAIN_MAP;
    gAirLayer = 0;
    gUndoAvailable = 0;
    gMoveUndo = MoveUndoSnapshot{};
    BuildAirfieldList();
    gDiceRecord = 0;
    gDiceReplay = 0;
    gHotspotTable = nullptr;
    gHotspotCount = 0;
    gActiveButton = -1;
    gPlaceEditMode = 0;
    gDeployFacing = 0;
    gEquipmentCount = 40;
    for (auto& a : gArrivedReinforcements)
        a = ArrivedReinforcements{};
    BuildPlaceTable(-1);
    World().Player(0, 0, COUNTRY_CHINA).Player(1, 1, COUNTRY_US);

    DefineMover(EQ_MARINES, CLASS_INFANTRY, COUNTRY_US, MOVE_MODE_FOOT, 3, MEDIUM_SURFACE,
                TRANSPORT_NAVAL);
    DefineMover(EQ_AIRMOBILE, CLASS_INFANTRY, COUNTRY_US, MOVE_MODE_FOOT, 3, MEDIUM_SURFACE,
                TRANSPORT_AIR_MOBILE);
    DefineMover(EQ_PARATROOPS, CLASS_INFANTRY, COUNTRY_US, MOVE_MODE_FOOT, 3, MEDIUM_SURFACE,
                TRANSPORT_AIRBORNE);
    DefineMover(EQ_ARMOUR, CLASS_TANK, COUNTRY_US, MOVE_MODE_TRACKED, 6);
    DefineMover(EQ_JET, CLASS_FIGHTER, COUNTRY_US, MOVE_MODE_AIR, 10, MEDIUM_AIR);
    DefineMover(EQ_GUNSHIP, CLASS_HELICOPTER, COUNTRY_US, MOVE_MODE_AIR, 8, MEDIUM_AIR);
    DefineMover(EQ_US_SHIP, CLASS_SEA_TRANSPORT, COUNTRY_US, MOVE_MODE_NAVAL, 7);
    DefineMover(EQ_US_PLANE, CLASS_AIR_TRANSPORT, COUNTRY_US, MOVE_MODE_AIR, 12, MEDIUM_AIR);
    DefineMover(EQ_CHINA_SHIP, CLASS_SEA_TRANSPORT, COUNTRY_CHINA, MOVE_MODE_NAVAL, 6);
    DefineMover(EQ_SUPPLY_TRUCK, CLASS_TRUCK, COUNTRY_CHINA, MOVE_MODE_TRACKED, 6).flags |=
        EQUIP_CSB;
    DefineMover(EQ_BOMBER, CLASS_TAC_BOMBER, COUNTRY_US, MOVE_MODE_AIR, 9, MEDIUM_AIR);
    DefineMover(EQ_US_SHIP_2, CLASS_SEA_TRANSPORT, COUNTRY_US, MOVE_MODE_NAVAL, 5);
    DefineMover(EQ_JAPAN_MARINES, CLASS_INFANTRY, COUNTRY_JAPAN, MOVE_MODE_FOOT, 3, MEDIUM_SURFACE,
                TRANSPORT_NAVAL);
    gSeaTransportByCountry[COUNTRY_US] = EQ_US_SHIP;
    gAirTransportByCountry[COUNTRY_US] = EQ_US_PLANE;
    gSeaTransportByCountry[COUNTRY_CHINA] = EQ_CHINA_SHIP;
    RebuildUnitMap();
}

class DeployWorldTest : public UnitWorldTest {
  protected:
    // Nothing here needs the screen: with the application inactive, requested redraws
    // draw nothing.
    void SetUp() override
    {
        fAppActive = gAppActive;
        gAppActive = 0;
        ResetDeployWorld();
    }
    void TearDown() override
    {
        ResetDeployWorld();
        gAppActive = fAppActive;
        std::memset(gAirTransportByCountry, 0, sizeof gAirTransportByCountry);
        std::memset(gSeaTransportByCountry, 0, sizeof gSeaTransportByCountry);
        gEquipmentCount = 0;
    }

    // A unit of the player on the map at (x, y), in the unit map.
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

    static void SetTerrain(int x, int y, int16_t terrain) { World().Terrain(x, y, terrain); }
    // The hex is owned by the player and held by his side; supply adds the supply bit.
    static void Own(int x, int y, int player, bool supply = false)
    {
        World().Own(x, y, player, supply, true);
    }
    // An airfield held by the player's side, so an own supply source.
    static void OwnAirfield(int x, int y, int player)
    {
        SetTerrain(x, y, TERRAIN_AIRFIELD);
        Own(x, y, player);
        BuildAirfieldList();
    }
    static uint8_t GroundPlayerAt(int x, int y) { return gUnitMap[y][x].groundPlayer; }
    static uint8_t AirPlayerAt(int x, int y) { return gUnitMap[y][x].airPlayer; }

  private:
    uint8_t fAppActive = 0;
};
