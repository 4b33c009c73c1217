// Air missions on the default data set's first scenario, driven by calls: the choice of
// the aircraft by nation, mission and date, the target tests, the way in and out over
// the view's corners, and the carried missions with their landings (also when the
// transport is fired at on the way and turns back).
#include <gtest/gtest.h>

#include <array>

#include "data/Equip.h"
#include "data/Scenario.h"
#include "engine/Gui.h"
#include "engine/HexDraw.h"
#include "engine/Mapview.h"
#include "rules/Airmission.h"
#include "rules/Events.h"
#include "rules/Hex.h"
#include "rules/Phase.h"
#include "rules/Place.h"
#include "rules/PurchaseRules.h"
#include "rules/Spotting.h"
#include "rules/Supply.h"
#include "rules/Unitmove.h"
#include "rules/Victory.h"
#include "support/ScreensRest.h"
#include "support/MachineState.h"
#include "support/RulesActions.h"
#include "support/WorldTest.h"

namespace {

constexpr int WEST = 0, EAST = 1;
// Catalogue numbers of the data set.
constexpr int EQ_US_INFANTRY = 1, EQ_M1A1 = 7, EQ_T80U = 54, EQ_TOR = 70, EQ_HIND = 81, EQ_F16 = 27;
constexpr int EQ_A10 = 31, EQ_F14_RECON = 33, EQ_C17 = 34;
constexpr int AIRFIELD_X = 1, AIRFIELD_Y = 10; // the west's airfield, a supply source
// A second airfield of the west, laid down by the fixture: a tank flies from one
// airfield of its own to another.
constexpr int DEPOT_X = 2, DEPOT_Y = 17;

class Airmission : public DataSetWorldTest {
  protected:
    void SetUp() override
    {
        DataSetWorldTest::SetUp();
        StartScenarioPlay(true, 0);
        ASSERT_EQ(gCurrentPlayer, WEST);
        gScenarioPlayers[WEST].airPoints = 50;
        // The fighter standing over the airfield moves aside, so that its air layer is
        // free for a transport.
        UnitRecord* fighter = UnitAt(AIRFIELD_X, AIRFIELD_Y, 1);
        ASSERT_TRUE(fighter && fighter->equipIds[0] == EQ_F16);
        fighter->x = 5;
        fighter->y = 3;
        RebuildUnitMap();
        gMapHexes[DEPOT_Y][DEPOT_X].terrain = 2;
        BuildAirfieldList();
    }
    void TearDown() override
    {
        gAirMissionUnit = nullptr;
        gAirMissionCargo = nullptr;
        DataSetWorldTest::TearDown();
        // The scenario's play started on a turn that greyed and lit the map's buttons.
        PutScreensToRest();
    }

    // A new unit of the player standing on the hex, seen by the other side at that level.
    static UnitRecord* Put(int player, int equipment, int x, int y, int sight = 4)
    {
        PurchaseRequest r = gDefaultPurchaseRequest;
        r.equipment = uint16_t(equipment);
        r.player = uint16_t(player);
        r.fromMessage = 1;
        gPrestige[player] = 30000;
        const int16_t ix = BuyUnit(r);
        if (ix < 0) return nullptr;
        UnitRecord* u = GetUnit(player, ix);
        if (!PlaceUnit(x, y, u, SKIP_TEST, NO_MESSAGE, NO_SPOTTING)) return nullptr;
        u->flags |= UNIT_FLAG_MAY_ACT | UNIT_FLAG_MAY_FIRE;
        SetUnitSightLevel(*u, sight);
        RebuildUnitMap();
        return u;
    }
};

TEST_F(Airmission, TheNewestAircraftOfTheNationThatHasComeIntoServiceFliesTheMission)
{
    // A nation of our own with four recon aircraft; the scenario is in May of year 5.
    constexpr int NATION = 7;
    const std::array<EquipRecord, 4> saved = {gEquipment[990], gEquipment[991], gEquipment[992],
                                              gEquipment[993]};
    auto define = [](int n, int month, int year, uint8_t missions) {
        EquipRecord& e = gEquipment[n];
        e = gEquipment[EQ_F14_RECON];
        e.index = int16_t(n);
        e.country = NATION;
        e.startMonth = uint8_t(month);
        e.startYear = uint8_t(year);
        e.airMissions = missions;
    };
    gScenarioPlayers[WEST].nations[0] = NATION;
    gScenarioHeader.month = 5;
    gScenarioHeader.year = 5;
    define(990, 3, 5, 1); // in service since March
    define(991, 5, 5, 1); // comes into service this month: counts, and is newer
    define(992, 6, 5, 1); // one month later: not yet
    define(993, 5, 5, 1); // the same date as 991: the lower number stays
    EXPECT_EQ(FindAirMissionAircraft(WEST, AIR_MISSION_RECON), 991);
    define(991, 1, 6, 1); // next year: not yet, so its twin of May is the newest now
    EXPECT_EQ(FindAirMissionAircraft(WEST, AIR_MISSION_RECON), 993);
    define(993, 4, 6, 1);
    EXPECT_EQ(FindAirMissionAircraft(WEST, AIR_MISSION_RECON), 990);
    // No aircraft of the nation flies a strike: the mission is not offered.
    EXPECT_EQ(FindAirMissionAircraft(WEST, AIR_MISSION_STRIKE), 1000);
    EXPECT_FALSE(CanFlyAirMission(nullptr, AIR_MISSION_STRIKE, WEST));
    EXPECT_TRUE(CanFlyAirMission(nullptr, AIR_MISSION_RECON, WEST));
    for (int i = 0; i < 4; ++i)
        gEquipment[990 + i] = saved[size_t(i)];

    // The data set's own nations: the west flies the strike with its first strike
    // aircraft, recon and transports with theirs.
    gScenarioPlayers[WEST].nations[0] = 1;
    EXPECT_EQ(FindAirMissionAircraft(WEST, AIR_MISSION_STRIKE), EQ_A10);
    EXPECT_EQ(FindAirMissionAircraft(WEST, AIR_MISSION_RECON), EQ_F14_RECON);
    EXPECT_EQ(FindAirMissionAircraft(WEST, AIR_MISSION_AIRBORNE), EQ_C17);
    EXPECT_NE(FindAirMissionAircraft(EAST, AIR_MISSION_PATROL), 1000);
    // A slot that takes no part flies nothing.
    EXPECT_FALSE(CanFlyAirMission(nullptr, AIR_MISSION_RECON, 2));
}

TEST_F(Airmission, TargetsEachKindMayChoose)
{
    UnitRecord* tank = Put(EAST, EQ_T80U, 20, 4);
    UnitRecord* seenAd = Put(EAST, EQ_TOR, 22, 3, 4);
    UnitRecord* hiddenAd = Put(EAST, EQ_TOR, 22, 5, 1);
    UnitRecord* hind = Put(EAST, EQ_HIND, 10, 3);
    UnitRecord* ownHeli = Put(WEST, 36, 8, 3);
    ASSERT_TRUE(tank && seenAd && hiddenAd && hind && ownHeli);
    struct Case {
        int type, x, y;
        bool legal;
        const char* what;
    };
    const Case cases[] = {
        {AIR_MISSION_STRIKE, 20, 4, false, "a strike on a tank"},
        {AIR_MISSION_STRIKE, 22, 3, true, "a strike on identified air defence"},
        {AIR_MISSION_STRIKE, 22, 5, false, "a strike on air defence not identified"},
        {AIR_MISSION_ATTACK, 20, 4, true, "an attack on an enemy tank"},
        {AIR_MISSION_ATTACK, 12, 8, false, "an attack on our own infantry"},
        {AIR_MISSION_ATTACK, 7, 7, false, "an attack on an empty hex"},
        {AIR_MISSION_PATROL, 10, 3, true, "a patrol over an enemy helicopter"},
        {AIR_MISSION_PATROL, 8, 3, false, "a patrol over our own helicopter"},
        {AIR_MISSION_PATROL, 7, 7, true, "a patrol over empty air"},
        {AIR_MISSION_RECON, 7, 7, true, "recon anywhere inside"},
        {AIR_MISSION_RECON, 0, 7, false, "recon over the outer ring"},
        {AIR_MISSION_RECON, 7, gMapRows - 1, false, "recon over the last row"},
    };
    UnitRecord plane{};
    plane.side = 1;
    plane.player = WEST;
    for (const Case& c : cases) {
        plane.airMission = uint8_t(c.type);
        EXPECT_EQ(IsLegalAirMissionTarget(c.x, c.y, &plane), c.legal) << c.what;
    }
    EXPECT_FALSE(IsLegalAirMissionTarget(7, 7, nullptr));
    // Identified air defence covers its range; the hidden one does not count.
    EXPECT_TRUE(IsHexCoveredByAirDefence(22, 1, 1));
    EXPECT_FALSE(IsHexCoveredByAirDefence(22, 7, 1));
}

TEST_F(Airmission, WithNoDisplayTheAircraftFliesByTheMapsCorners)
{
    RulesListenersOff off;
    const int before = gScenarioPlayers[WEST].airPoints;
    StartAirMission(WEST, AIR_MISSION_RECON, nullptr, MADE_HERE);
    ASSERT_TRUE(gAirMissionUnit);
    const int planeIx = gAirMissionUnit->unitIx;
    ASSERT_TRUE(DoTheAirMission(4, 4, MADE_HERE));
    // Near the map's top-left corner: in over the bottom-right one, out by the top left.
    EXPECT_EQ(gAirMissionRoute.entryX, gMapColumns - 2);
    EXPECT_EQ(gAirMissionRoute.entryY, gMapRows - 2);
    EXPECT_EQ(gAirMissionRoute.exitX, 1);
    EXPECT_EQ(gAirMissionRoute.exitY, 1);
    EXPECT_EQ(gAirMissionUnit, nullptr);
    EXPECT_EQ(+gUnits[WEST][planeIx].status, UNIT_STATUS_FREE) << "the aircraft has gone";
    EXPECT_EQ(+gScenarioPlayers[WEST].airPoints, before - 2);
}

TEST_F(Airmission, ARefusedTargetSpendsNothingAndACancelledMissionLeavesNoAircraft)
{
    UnitRecord* tank = Put(EAST, EQ_T80U, 20, 4);
    ASSERT_TRUE(tank);
    const int before = gScenarioPlayers[WEST].airPoints;
    StartAirMission(WEST, AIR_MISSION_STRIKE, nullptr, MADE_HERE);
    ASSERT_TRUE(gAirMissionUnit);
    UnitRecord* plane = gAirMissionUnit;
    EXPECT_FALSE(DoTheAirMission(20, 4, MADE_HERE)) << "a strike on a tank";
    EXPECT_EQ(gAirMissionUnit, plane) << "the aiming goes on";
    EXPECT_EQ(+gScenarioPlayers[WEST].airPoints, before);
    CancelAirMission();
    EXPECT_EQ(gAirMissionUnit, nullptr);
    EXPECT_EQ(+plane->status, UNIT_STATUS_FREE);
    EXPECT_EQ(+gScenarioPlayers[WEST].airPoints, before);
    // From a peer the target test is skipped, but a hex off the map is dropped.
    StartAirMission(WEST, AIR_MISSION_RECON, nullptr, FROM_MESSAGE);
    ASSERT_TRUE(gAirMissionUnit);
    EXPECT_FALSE(DoTheAirMission(300, -2, FROM_MESSAGE));
    EXPECT_EQ(+gScenarioPlayers[WEST].airPoints, before);
    CancelAirMission();
}

TEST_F(Airmission, CarriedUnitsLandOnTheTargetInfantryFightsOnATankHasDone)
{
    gFogOfWar = 0; // no hidden air defence on the way
    UnitRecord* infantry = Put(WEST, EQ_US_INFANTRY, 5, 15);
    UnitRecord* tank = Put(WEST, EQ_M1A1, AIRFIELD_X, AIRFIELD_Y);
    ASSERT_TRUE(infantry && tank);

    // Infantry (transport type 2) is dropped from the air anywhere the aircraft reaches.
    ASSERT_TRUE(CanFlyAirMission(infantry, AIR_MISSION_AIR_TRANSPORT, WEST));
    ASSERT_TRUE(SetUnitActive(WEST, infantry->unitIx, KEEP_VIEW, FROM_MESSAGE));
    StartAirMission(WEST, AIR_MISSION_AIRBORNE, infantry, MADE_HERE);
    ASSERT_TRUE(gAirMissionUnit);
    EXPECT_EQ(+gAirMissionUnit->airMission, AIR_MISSION_AIRBORNE);
    EXPECT_EQ(gAirMissionCargo, infantry);
    EXPECT_FALSE(IsLegalAirMissionTarget(12, 8, gAirMissionUnit)) << "our infantry holds it";
    ASSERT_TRUE(DoTheAirMission(8, 15, MADE_HERE));
    EXPECT_EQ(+infantry->x, 8);
    EXPECT_EQ(+infantry->y, 15);
    EXPECT_EQ(UnitAt(8, 15), infantry);
    EXPECT_TRUE(infantry->flags & UNIT_FLAG_MAY_ACT) << "it may still move and attack";
    EXPECT_FALSE(infantry->flags & (UNIT_FLAG_MOVED | UNIT_FLAG_DONE | UNIT_FLAG_ATTACKED));
    EXPECT_EQ(gAirMissionUnit, nullptr);

    // A tank (transport type 1) flies from an airfield to a supply source of its own.
    ASSERT_TRUE(CanFlyAirMission(tank, AIR_MISSION_AIR_TRANSPORT, WEST));
    StartAirMission(WEST, AIR_MISSION_AIRBORNE, tank, MADE_HERE);
    ASSERT_TRUE(gAirMissionUnit);
    EXPECT_EQ(+gAirMissionUnit->airMission, AIR_MISSION_AIR_TRANSPORT);
    EXPECT_FALSE(IsLegalAirMissionTarget(5, 16, gAirMissionUnit)) << "no supply source";
    EXPECT_EQ(GetHexTerrain(AIRFIELD_X, AIRFIELD_Y), 2);
    EXPECT_TRUE(IsOwnSupplySource(DEPOT_X, DEPOT_Y, WEST));
    EXPECT_NE(GetHexMoveValue(DEPOT_X, DEPOT_Y), 255);
    EXPECT_FALSE(IsHexCoveredByAirDefence(DEPOT_X, DEPOT_Y, 1));
    ASSERT_TRUE(DoTheAirMission(DEPOT_X, DEPOT_Y, MADE_HERE));
    EXPECT_EQ(UnitAt(DEPOT_X, DEPOT_Y), tank);
    EXPECT_FALSE(tank->flags & UNIT_FLAG_MAY_ACT) << "its turn is over";
    EXPECT_TRUE(tank->flags & UNIT_FLAG_ATTACKED);
    EXPECT_FALSE(tank->flags & UNIT_FLAG_MAY_FIRE);
    // Having moved, neither flies again this turn.
    EXPECT_FALSE(CanFlyAirMission(tank, AIR_MISSION_AIR_TRANSPORT, WEST));
}

TEST_F(Airmission, ATransportFiredAtOnTheWayTurnsBackAndItsUnitLandsWhereItStarted)
{
    UnitRecord* infantry = Put(WEST, EQ_US_INFANTRY, 5, 15);
    // Hidden air defence beside the drop zone, too weak to bring the aircraft down.
    UnitRecord* ad = Put(EAST, EQ_TOR, 9, 16, 0);
    ASSERT_TRUE(infantry && ad);
    ad->strength = 1;
    ASSERT_TRUE(SetUnitActive(WEST, infantry->unitIx, KEEP_VIEW, FROM_MESSAGE));
    StartAirMission(WEST, AIR_MISSION_AIRBORNE, infantry, MADE_HERE);
    ASSERT_TRUE(gAirMissionUnit);
    UnitRecord* plane = gAirMissionUnit;
    ASSERT_TRUE(IsLegalAirMissionTarget(8, 15, plane)) << "hidden air defence does not count";
    ASSERT_TRUE(DoTheAirMission(8, 15, MADE_HERE));
    ASSERT_EQ(+infantry->status, UNIT_STATUS_ON_MAP) << "the transport was brought down";
    EXPECT_EQ(+infantry->x, 5);
    EXPECT_EQ(+infantry->y, 15);
    EXPECT_EQ(UnitAt(5, 15), infantry);
    EXPECT_TRUE(infantry->flags & UNIT_FLAG_DONE) << "its turn is over";
    EXPECT_EQ(gAirMissionUnit, nullptr);
    EXPECT_EQ(+plane->status, UNIT_STATUS_FREE);
    EXPECT_GE(UnitSightLevel(*ad), 3) << "the air defence gave itself away";
}

} // namespace

TEST_F(Airmission, ReconSeesFartherTheStrongerTheAircraft)
{
    // Radius 2 for strength 1..3, 3 for 4..6, 4 for 7..10; each hex within it seen by
    // two for every step it lies inside the edge (the aircraft has no level yet).
    struct Case {
        int strength, radius;
    };
    for (const Case c : {Case{2, 2}, Case{5, 3}, Case{8, 4}}) {
        SCOPED_TRACE(c.strength);
        for (auto& row : gSpottingMap)
            for (SpotCell& cell : row)
                cell.spot[1] = 0;
        StartAirMission(WEST, AIR_MISSION_RECON, nullptr, FROM_MESSAGE);
        UnitRecord* plane = gAirMissionUnit;
        ASSERT_TRUE(plane);
        ASSERT_EQ(+plane->level, 0);
        constexpr int X = 8, Y = 12;
        ASSERT_TRUE(MoveMissionAircraftTo(X, Y, plane, SKIP_TEST, NO_MESSAGE, NO_SPOTTING));
        ASSERT_TRUE(SetUnitActive(WEST, plane->unitIx, KEEP_VIEW, FROM_MESSAGE));
        plane->strength = uint8_t(c.strength);
        FlyReconMission(MADE_HERE);
        EXPECT_EQ(gAirMissionUnit, nullptr);
        EXPECT_EQ(+plane->status, UNIT_STATUS_FREE);
        for (int d = 0; d <= 5; ++d) {
            // The hex d steps straight down the column.
            const int seen = GetSpotCell(X, Y + d)->spot[1];
            EXPECT_EQ(seen, d <= c.radius ? 2 * (c.radius - d + 1) : 0) << "distance " << d;
        }
    }
}

TEST_F(Airmission, AskingWhetherAMissionMayBeFlownChangesNothing)
{
    // The main bar asks on the machine whose player is on turn only; every machine
    // must keep the same unit table.
    UnitRecord* infantry = Put(WEST, EQ_US_INFANTRY, 5, 15);
    ASSERT_TRUE(infantry);
    RemoveUnit(infantry, NO_ANIMATION, FROM_MESSAGE); // a freed record with its old contents
    const auto before = CaptureMachine();
    for (int type = 0; type < AIR_MISSION_TYPES; ++type)
        CanFlyAirMission(nullptr, type, WEST);
    UnitRecord* tank = FindUnit(WEST, EQ_M1A1);
    ASSERT_TRUE(tank);
    CanFlyAirMission(tank, AIR_MISSION_AIR_TRANSPORT, WEST);
    EXPECT_EQ(FirstDifference(before, CaptureMachine()), -1);
}

TEST_F(Airmission, TheAircraftComesInOverTheFartherCornerAndLeavesOverTheNearer)
{
    // A view whose corner points lie on the centres of hexes (2, 2) and (14, 12).
    const int16_t keep[6] = {gViewLeft, gViewTop, gViewRight, gViewBottom, gScrollX, gScrollY};
    gViewLeft = 0;
    gViewTop = 0;
    gScrollX = int16_t(HexToPixelX(2) - 60);
    gScrollY = int16_t(HexToPixelY(2, 2) - 60);
    gViewRight = int16_t(HexToPixelX(14) - gScrollX + 60);
    gViewBottom = int16_t(HexToPixelY(14, 12) - gScrollY + 60);
    int hx = -1, hy = -1;
    ASSERT_TRUE(ScreenToHex(gViewRight - 60, gViewBottom - 60, hx, hy));
    ASSERT_EQ(hx, 14);
    ASSERT_EQ(hy, 12);

    const int before = gScenarioPlayers[WEST].airPoints;
    StartAirMission(WEST, AIR_MISSION_RECON, nullptr, MADE_HERE);
    ASSERT_TRUE(gAirMissionUnit);
    EXPECT_EQ(gGameMode, MODE_AIR_MISSION_TARGET);
    UnitRecord* plane = gAirMissionUnit;
    const int planeIx = plane->unitIx;
    EXPECT_EQ(+plane->airMission, AIR_MISSION_RECON);
    EXPECT_EQ(+plane->equipIds[0], EQ_F14_RECON);
    ASSERT_TRUE(DoTheAirMission(4, 4, MADE_HERE));
    // Near the top-left corner: in from the bottom right, out by the top left.
    EXPECT_EQ(gAirMissionRoute.entryX, 14);
    EXPECT_EQ(gAirMissionRoute.entryY, 12);
    EXPECT_EQ(gAirMissionRoute.exitX, 2);
    EXPECT_EQ(gAirMissionRoute.exitY, 2);
    EXPECT_EQ(gAirMissionUnit, nullptr);
    EXPECT_EQ(+gUnits[WEST][planeIx].status, UNIT_STATUS_FREE) << "the aircraft has gone";
    EXPECT_EQ(+gScenarioPlayers[WEST].airPoints, before - 2);
    EXPECT_EQ(gGameMode, MODE_MAIN_MAP);

    // Near the bottom-right one it is the other way round.
    StartAirMission(WEST, AIR_MISSION_RECON, nullptr, MADE_HERE);
    ASSERT_TRUE(DoTheAirMission(13, 11, MADE_HERE));
    EXPECT_EQ(gAirMissionRoute.entryX, 2);
    EXPECT_EQ(gAirMissionRoute.exitX, 14);
    EXPECT_EQ(gAirMissionRoute.exitY, 12);

    gViewLeft = keep[0];
    gViewTop = keep[1];
    gViewRight = keep[2];
    gViewBottom = keep[3];
    gScrollX = keep[4];
    gScrollY = keep[5];
}
