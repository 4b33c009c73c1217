// Boarding and landing with the transport pools.
#include "support/CatalogueTest.h"

#include <vector>

namespace {

using namespace deploy_catalogue;

class TransportTest : public DeployWorldTest {
  protected:
    static std::vector<std::pair<int, int>> Landings()
    {
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < gDisembarkHexCount; ++i)
            out.emplace_back(gDisembarkHexes[i].x, gDisembarkHexes[i].y);
        return out;
    }
};

// Boarding: what the hex, the pools and the unit's own transport type allow.
TEST_F(TransportTest, BoardingDependsOnHexPoolAndTransportType)
{
    struct Case {
        int equipment;
        int16_t terrain;
        bool ownAirfield;
        uint8_t airPool, seaPool;
        bool expected;
        const char* why;
    };
    const Case cases[] = {
        {EQ_ARMOUR, TERRAIN_PORT, false, 0, 1, false, "transport type 0 cannot board at a port"},
        {EQ_MARINES, TERRAIN_PORT, false, 0, 1, true, "naval troops board at a port"},
        {EQ_AIRMOBILE, TERRAIN_PORT, false, 0, 1, true, "any transport type boards a ship"},
        {EQ_MARINES, TERRAIN_PORT, false, 0, 0, false, "no ship left in the pool"},
        {EQ_MARINES, TERRAIN_AIRFIELD, true, 1, 1, false, "type 1 cannot board at an airfield"},
        {EQ_AIRMOBILE, TERRAIN_AIRFIELD, true, 1, 0, true, "air-mobile troops at an own airfield"},
        {EQ_PARATROOPS, TERRAIN_AIRFIELD, true, 1, 0, true, "airborne troops at an own airfield"},
        {EQ_AIRMOBILE, TERRAIN_AIRFIELD, true, 0, 0, false, "no aircraft left in the pool"},
        {EQ_AIRMOBILE, TERRAIN_AIRFIELD, false, 1, 0, false, "the airfield is not an own one"},
        {EQ_MARINES, TERRAIN_CLEAR, false, 1, 1, false, "neither port nor airfield"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Reset();
        World().Terrain(5, 5, c.terrain);
        if (c.ownAirfield) OwnAirfield(5, 5, 1);
        gScenarioPlayers[1].airTransports = c.airPool;
        gScenarioPlayers[1].seaTransports = c.seaPool;
        UnitRecord& u = OnMap(1, 0, c.equipment, 5, 5);
        EXPECT_EQ(CanSwitchEquipment(&u, 1), +c.expected);
    }
}

TEST_F(TransportTest, BoardingIsRefusedWhenTheUnitCannotActOrTheAirLayerIsTaken)
{
    OwnAirfield(5, 5, 1);
    gScenarioPlayers[1].airTransports = 2;
    UnitRecord& u = OnMap(1, 0, EQ_AIRMOBILE, 5, 5);
    ASSERT_TRUE(CanSwitchEquipment(&u, 1));

    OnMap(1, 1, EQ_JET, 5, 5);
    EXPECT_FALSE(CanSwitchEquipment(&u, 1)) << "an aircraft stands in the air layer";
    gUnits[1][1].status = UNIT_STATUS_FREE;
    RebuildUnitMap();

    u.flags |= UNIT_FLAG_MOVED;
    EXPECT_FALSE(CanSwitchEquipment(&u, 1));
    u.flags = UNIT_FLAG_DONE;
    EXPECT_FALSE(CanSwitchEquipment(&u, 1));
    EXPECT_FALSE(CanSwitchEquipment(&u, 2));
    EXPECT_FALSE(CanSwitchEquipment(nullptr, 1));
    EXPECT_TRUE(CanSwitchEquipment(&u, 0)) << "the current slot is always allowed";
}

// A country with no ship of its own would board equipment 0.
TEST_F(TransportTest, ACountryWithoutTransportsCannotBoard)
{
    World().Terrain(5, 5, TERRAIN_PORT);
    gScenarioPlayers[1].seaTransports = 3;
    UnitRecord& u = OnMap(1, 0, EQ_JAPAN_MARINES, 5, 5);
    u.country = COUNTRY_JAPAN;
    EXPECT_FALSE(CanSwitchEquipment(&u, 1));
    EXPECT_FALSE(EmbarkUnit(&u, MADE_HERE));
    EXPECT_EQ(+u.currentEquip, EQ_JAPAN_MARINES);
    EXPECT_EQ(+gScenarioPlayers[1].seaTransports, 3);
}

TEST_F(TransportTest, EmbarkTakesTheCountrysTransportFromThePool)
{
    World().Terrain(5, 5, TERRAIN_PORT);
    OwnAirfield(7, 5, 1);
    gScenarioPlayers[1].seaTransports = 2;
    gScenarioPlayers[1].airTransports = 2;

    UnitRecord& marines = OnMap(1, 0, EQ_MARINES, 5, 5);
    ASSERT_TRUE(EmbarkUnit(&marines, MADE_HERE));
    EXPECT_EQ(+marines.equipIds[1], EQ_US_SHIP);
    EXPECT_EQ(+marines.currentEquip, EQ_US_SHIP);
    EXPECT_EQ(+marines.equip, uint32_t(EQ_US_SHIP));
    EXPECT_EQ(+marines.movePoints, 7) << "the ship's movement";
    EXPECT_EQ(+gScenarioPlayers[1].seaTransports, 1);
    EXPECT_EQ(+gScenarioPlayers[1].airTransports, 2);

    // A repeated boarding (a message played twice) takes no second ship.
    EXPECT_FALSE(EmbarkUnit(&marines, FROM_MESSAGE));
    EXPECT_EQ(+gScenarioPlayers[1].seaTransports, 1);

    UnitRecord& airmobile = OnMap(1, 1, EQ_AIRMOBILE, 7, 5);
    ASSERT_TRUE(EmbarkUnit(&airmobile, FROM_MESSAGE));
    EXPECT_EQ(+airmobile.currentEquip, EQ_US_PLANE);
    EXPECT_EQ(+airmobile.movePoints, 12);
    EXPECT_EQ(+gScenarioPlayers[1].airTransports, 1);
}

TEST_F(TransportTest, LandingHexesByTransportAndTroops)
{
    // An air-mobile unit in an aircraft lands only on the airfield it stands on, and
    // only when no ground unit is there.
    OwnAirfield(5, 5, 1);
    UnitRecord& airmobile = OnMap(1, 0, EQ_AIRMOBILE, 5, 5);
    Rides(airmobile, EQ_US_PLANE);
    ASSERT_TRUE(FindDisembarkHexes(&airmobile));
    EXPECT_EQ(Landings(), (std::vector<std::pair<int, int>>{{5, 5}}));

    OnMap(1, 1, EQ_ARMOUR, 5, 5);
    EXPECT_FALSE(FindDisembarkHexes(&airmobile));
    EXPECT_EQ(gDisembarkHexCount, 0);

    airmobile.x = 3;
    airmobile.y = 3;
    RebuildUnitMap();
    EXPECT_FALSE(FindDisembarkHexes(&airmobile)) << "not over an airfield";

    // Airborne troops drop on their hex or any neighbour their feet can enter: column 5
    // is odd, so its neighbours in the order 0, 1, 3, 4, 5, 7 are (5,4) (6,5) (6,6)
    // (5,6) (4,6) (4,5). (6,5) is ocean, (5,6) holds a ground unit.
    UnitRecord& paras = OnMap(1, 2, EQ_PARATROOPS, 5, 5);
    gUnits[1][1].x = 5;
    gUnits[1][1].y = 6;
    Rides(paras, EQ_US_PLANE);
    World().Terrain(6, 5, TERRAIN_OCEAN);
    ASSERT_TRUE(FindDisembarkHexes(&paras));
    EXPECT_EQ(Landings(),
              (std::vector<std::pair<int, int>>{{5, 5}, {5, 4}, {6, 6}, {4, 6}, {4, 5}}));

    EXPECT_FALSE(FindDisembarkHexes(&gUnits[1][1])) << "a unit not in a transport";
}

TEST_F(TransportTest, AShipLandsItsTroopsOnLandInsideTheOuterRing)
{
    // A ship at (1,2) (odd column): neighbours (1,1) (2,2) (2,3) (1,3) (0,3) (0,2);
    // column 0 is the outer ring; the ship's own hex is ocean.
    for (int y = 0; y < WORLD_ROWS; ++y) {
        World().Terrain(0, y, TERRAIN_CLEAR);
        World().Terrain(1, y, TERRAIN_OCEAN);
    }
    World().Terrain(2, 3, TERRAIN_OCEAN);
    UnitRecord& marines = OnMap(1, 0, EQ_MARINES, 1, 2);
    Rides(marines, EQ_US_SHIP);
    ASSERT_TRUE(FindDisembarkHexes(&marines));
    EXPECT_EQ(Landings(), (std::vector<std::pair<int, int>>{{2, 2}}));
}

TEST_F(TransportTest, DisembarkGivesTheShipBackAndEndsTheUnitsTurn)
{
    World().Terrain(5, 5, TERRAIN_OCEAN);
    gScenarioPlayers[1].seaTransports = 0;
    UnitRecord& marines = OnMap(1, 0, EQ_MARINES, 5, 5);
    Rides(marines, EQ_US_SHIP);
    ASSERT_EQ(GroundPlayerAt(5, 5), 1);

    ASSERT_TRUE(DisembarkUnit(&marines, 5, 4, MADE_HERE));
    EXPECT_EQ(+marines.x, 5);
    EXPECT_EQ(+marines.y, 4);
    EXPECT_EQ(+marines.equipIds[1], 0);
    EXPECT_EQ(+marines.currentEquip, EQ_MARINES);
    EXPECT_EQ(+marines.equip, uint32_t(EQ_MARINES));
    EXPECT_TRUE(marines.flags & UNIT_FLAG_DONE);
    EXPECT_FALSE(marines.flags & UNIT_FLAG_MAY_FIRE);
    EXPECT_EQ(+gScenarioPlayers[1].seaTransports, 1);
    EXPECT_EQ(GroundPlayerAt(5, 5), 255);
    EXPECT_EQ(GroundPlayerAt(5, 4), 1);
}

// A unit that starts aboard its own truck can be put down where it stands: the truck is
// given up, no pool changes, and the unit is done for the turn.
TEST_F(TransportTest, DisembarkFromATruckGivesTheTruckUp)
{
    gScenarioPlayers[1].seaTransports = gScenarioPlayers[1].airTransports = 2;
    UnitRecord& infantry = OnMap(1, 0, EQ_MARINES, 5, 5);
    Rides(infantry, EQ_SUPPLY_TRUCK);
    ASSERT_TRUE(CanSwitchEquipment(&infantry, 0));
    ASSERT_TRUE(FindDisembarkHexes(&infantry));
    // The unit's own hex holds the unit: it gets down beside it.
    ASSERT_EQ(Landings().front(), std::make_pair(5, 4));
    ASSERT_TRUE(DisembarkUnit(&infantry, 5, 4, FROM_MESSAGE));
    EXPECT_EQ(+infantry.equipIds[1], 0);
    EXPECT_EQ(+infantry.currentEquip, EQ_MARINES);
    EXPECT_TRUE(infantry.flags & UNIT_FLAG_DONE);
    EXPECT_EQ(+gScenarioPlayers[1].seaTransports, 2);
    EXPECT_EQ(+gScenarioPlayers[1].airTransports, 2);
    EXPECT_EQ(GroundPlayerAt(5, 5), 255);
    EXPECT_EQ(GroundPlayerAt(5, 4), 1);
    EXPECT_EQ(+infantry.movePoints, 0);
}

TEST_F(TransportTest, DisembarkFromTheAirReturnsTheAircraft)
{
    OwnAirfield(5, 5, 1);
    gScenarioPlayers[1].airTransports = 4;
    UnitRecord& airmobile = OnMap(1, 0, EQ_AIRMOBILE, 5, 5);
    Rides(airmobile, EQ_US_PLANE);
    ASSERT_EQ(AirPlayerAt(5, 5), 1);
    ASSERT_TRUE(DisembarkUnit(&airmobile, 5, 5, FROM_MESSAGE));
    EXPECT_EQ(+gScenarioPlayers[1].airTransports, 5);
    EXPECT_EQ(AirPlayerAt(5, 5), 255);
    EXPECT_EQ(GroundPlayerAt(5, 5), 1);
    EXPECT_EQ(+airmobile.currentEquip, EQ_AIRMOBILE);
}

// A landing the rules do not offer (a peer's message may ask for any hex) changes
// nothing at all: no pool grows, no cell of the unit map is written.
TEST_F(TransportTest, ALandingOutsideTheListChangesNothing)
{
    World().Terrain(5, 5, TERRAIN_OCEAN);
    gScenarioPlayers[1].seaTransports = 0;
    UnitRecord& marines = OnMap(1, 0, EQ_MARINES, 5, 5);
    Rides(marines, EQ_US_SHIP);
    UnitRecord& tank = OnMap(1, 1, EQ_ARMOUR, 8, 8);

    struct Case {
        UnitRecord* unit;
        int x, y;
        const char* why;
    };
    const Case cases[] = {
        {&marines, 8, 2, "not beside the ship"},
        {&marines, 5, 5, "the ship's own ocean hex"},
        {&marines, 300, -7, "off the map"},
        {&tank, 8, 7, "a unit that rides no transport"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const GameState before = gGameState;
        UnitMapCell cells[UNIT_MAP_SIZE][UNIT_MAP_SIZE];
        std::memcpy(cells, gUnitMap, sizeof cells);
        EXPECT_FALSE(DisembarkUnit(c.unit, c.x, c.y, FROM_MESSAGE));
        EXPECT_EQ(std::memcmp(&before, &gGameState, sizeof before), 0);
        EXPECT_EQ(std::memcmp(cells, gUnitMap, sizeof cells), 0);
    }
}

} // namespace
