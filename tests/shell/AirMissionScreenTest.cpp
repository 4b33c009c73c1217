// Covers Src/shell/Airscrn.cpp.
// Air missions as a player flies them in the default scenario: the mission screen opened
// with the key M, planned against the air points (nine points with two strikes planned
// leave none for a recon), then a recon, a strike on identified air defence, a ground
// attack and a patrol that drives an enemy helicopter off the map, each aimed on the map
// and watched in flight; an aiming given up with Esc; and the two carried missions, an
// airborne drop started with Alt+E and an air transport from the unit information
// screen. Pictures are kept of the screen, the aiming and each flight.
#include <gtest/gtest.h>

#include <string>

#include "data/Equip.h"
#include "data/Scenario.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/PanelWell.h"
#include "engine/Mapdraw.h"
#include "engine/Mapobj.h"
#include "platform/Window.h"
#include "rules/Airmission.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Phase.h"
#include "rules/Place.h"
#include "rules/PurchaseRules.h"
#include "rules/Spotting.h"
#include "rules/Unitmove.h"
#include "rules/Victory.h"
#include "shell/Airscrn.h"
#include "shell/Unitscrn.h"
#include "support/HeadlessPlayer.h"
#include "support/HotSeatStart.h"
#include "support/LabelChecks.h"
#include "support/MapPoint.h"
#include "support/ScreenPng.h"
#include "support/StatusLine.h"

namespace {

constexpr int WEST = 0, EAST = 1;
constexpr int EQ_US_INFANTRY = 1, EQ_M1A1 = 7, EQ_F16 = 27, EQ_T80U = 54, EQ_TOR = 70, EQ_HIND = 81;
constexpr int AIRFIELD_X = 1, AIRFIELD_Y = 10;
constexpr int SECOND_AIRFIELD_X = 2, SECOND_AIRFIELD_Y = 17;

struct Hex {
    int x, y;
};

// The screen's buttons, by their centres.
int MissionButtonY(int row)
{
    return 187 + 68 * row;
}
constexpr int MISSION_BUTTON_X = 331, COUNT_X = 282;
int PlusY(int row)
{
    return 172 + 68 * row;
}
constexpr int FLY_X = 532, CLEAR_X = 311, EXIT_X = 350, ACTION_Y = 511;
constexpr int ROW_STRIKE = 0, ROW_ATTACK = 1, ROW_RECON = 2, ROW_PATROL = 3;

// A new unit of the player on the hex, identified by the other side.
UnitRecord* Put(int player, int equipment, Hex h)
{
    PurchaseRequest r = gDefaultPurchaseRequest;
    r.equipment = uint16_t(equipment);
    r.player = uint16_t(player);
    r.fromMessage = 1;
    gPrestige[player] = 30000;
    const int16_t ix = BuyUnit(r);
    if (ix < 0) return nullptr;
    UnitRecord* u = GetUnit(player, ix);
    if (!PlaceUnit(h.x, h.y, u, SKIP_TEST, NO_MESSAGE, NO_SPOTTING)) return nullptr;
    u->flags |= UNIT_FLAG_MAY_ACT | UNIT_FLAG_MAY_FIRE;
    SetUnitSightLevel(*u, 4);
    RebuildUnitMap();
    return u;
}

UnitRecord* GroundAt(Hex h)
{
    const UnitMapCell& c = gUnitMap[h.y][h.x];
    return c.groundPlayer < 4 ? GetUnit(c.groundPlayer, c.groundUnit) : nullptr;
}

void ClickHex(HeadlessPlayer& player, Hex h)
{
    player.ClickWhere([h](int& sx, int& sy) {
        EXPECT_TRUE(HexScreenPoint(h.x, h.y, sx, sy));
        return true;
    });
}

// The pointer over the hex, long enough for the hover to be served.
void HoverHex(HeadlessPlayer& player, Hex h)
{
    player.Do([&player, h] {
        int sx = 0, sy = 0;
        EXPECT_TRUE(HexScreenPoint(h.x, h.y, sx, sy));
        player.platform().window.PushMouseMove(sx, sy);
    });
    player.Wait(10);
}

int Points()
{
    return gScenarioPlayers[WEST].airPoints;
}

// Flights are kept in pictures as they run: the name of the next one, and how many
// frames of it have been presented.
struct FlightShots {
    std::string next;
    int frames = 0;
    int kept = 0;
};

// Answers the turn's one-button prompts, and keeps a picture of each flight a few
// frames into it.
void WatchFlights(HeadlessPlayer& player, FlightShots& shots)
{
    player.OnPresent([&player, &shots] {
        NullWindowSystem& w = player.platform().window;
        if (gGameMode == MODE_PROMPT && w.queue.empty()) w.PushClick(400, 300);
        if (gGameMode != MODE_AIR_MISSION_FLIGHT) {
            shots.frames = 0;
            return;
        }
        if (++shots.frames == 12 && !shots.next.empty()) {
            if (WriteSurfacePng(gPrimarySurface, player.artefacts() + shots.next + ".png"))
                ++shots.kept;
            shots.next.clear();
        }
    });
}

void StartOnTheMap(HeadlessPlayer& player)
{
    player.Wait(10).Do([] { StartHotSeatScenario(); }).Wait(20);
    player.Do([] {
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
        ASSERT_EQ(int(gCurrentPlayer), WEST);
        gScenarioPlayers[WEST].airPoints = 60;
    });
}

} // namespace

TEST(AirMissionScreen, APlayerPlansAndFliesReconStrikeAttackAndPatrol)
{
    HeadlessPlayer player("AirMissionScreen");
    FlightShots shots;
    WatchFlights(player, shots);
    StartOnTheMap(player);

    // What the missions go for, seen by the west: air defence, a tank, a helicopter.
    static constexpr Hex AD{20, 4}, TANK{22, 4}, HIND{17, 3}, RECON{22, 6};
    UnitRecord* ad = nullptr;
    UnitRecord* tank = nullptr;
    UnitRecord* hind = nullptr;
    player.Do([&] {
        ASSERT_FALSE(GroundAt(AD));
        ASSERT_FALSE(GroundAt(TANK));
        ad = Put(EAST, EQ_TOR, AD);
        tank = Put(EAST, EQ_T80U, TANK);
        hind = Put(EAST, EQ_HIND, HIND);
        ASSERT_TRUE(ad && tank && hind);
        DrawMapObjects(0, 1);
    });

    // 1. Key M opens the screen; nine points with two strikes planned: ten committed,
    // none left, and the recon's plus does nothing.
    player.Do([] {
        gScenarioPlayers[WEST].airPoints = 9;
        gPlayerTable[WEST].missionsPlanned[AIR_MISSION_STRIKE] = 2;
    });
    player.Key('m').Wait(6);
    player.Do([] {
        ASSERT_EQ(gGameMode, MODE_AIR_MISSIONS);
        EXPECT_EQ(gAirPointsCommitted, 10);
        EXPECT_EQ(gAirPointsLeft, 0);
        EXPECT_EQ(gAirMissionSelected, ROW_STRIKE) << "the first mission with a plan";
    });
    player.Click(COUNT_X, PlusY(ROW_RECON)).Wait(4);
    player.Do([] {
        EXPECT_EQ(gPlayerTable[WEST].missionsPlanned[AIR_MISSION_RECON], 0);
        EXPECT_EQ(gAirMissionSelected, ROW_RECON);
        EXPECT_EQ(gAirPointsLeft, 0);
    });
    player.Move(380, 190).Wait(8).Capture("1-nine-points-two-strikes");
    // Clear takes back every plan; the recon's plus then plans one.
    player.Click(CLEAR_X, ACTION_Y).Wait(4);
    player.Click(COUNT_X, PlusY(ROW_RECON)).Wait(4);
    player.Do([] {
        EXPECT_EQ(gPlayerTable[WEST].missionsPlanned[AIR_MISSION_STRIKE], 0);
        EXPECT_EQ(gPlayerTable[WEST].missionsPlanned[AIR_MISSION_RECON], 1);
        EXPECT_EQ(gAirPointsCommitted, 2);
        EXPECT_EQ(gAirPointsLeft, 7);
        gScenarioPlayers[WEST].airPoints = 60;
    });
    player.Click(EXIT_X, ACTION_Y).Wait(6);
    player.Do([] { EXPECT_EQ(gGameMode, MODE_MAIN_MAP); });

    // 2. Recon: the screen opens again with the plan; Fly, aim, and it flies.
    player.Key('m').Wait(6);
    player.Do([] { EXPECT_EQ(gAirMissionSelected, ROW_RECON); });
    player.Move(MISSION_BUTTON_X, MissionButtonY(ROW_RECON)).Wait(8).Capture("2-mission-screen");
    // The rows stand on a solid ground: between two of them nothing of the map shows.
    player.Do([] {
        int ground = 0, all = 0;
        for (int y = 215; y <= 232; ++y)
            for (int x = 420; x <= 590; ++x, ++all)
                ground += gPrimarySurface->row(y)[x] == PANEL_WELL_GROUND;
        EXPECT_EQ(ground, all);
    });
    player.Click(FLY_X, ACTION_Y).Wait(6);
    player.Do([] {
        ASSERT_EQ(gGameMode, MODE_AIR_MISSION_TARGET);
        ASSERT_TRUE(gAirMissionUnit);
        EXPECT_EQ(+gAirMissionUnit->airMission, AIR_MISSION_RECON);
    });
    HoverHex(player, RECON);
    player.Capture("3-recon-aiming");
    player.Do([&shots] { shots.next = "4-recon-flight"; });
    ClickHex(player, RECON);
    player.Wait(10).Do([] {
        EXPECT_EQ(gGameMode, MODE_MAIN_MAP) << "no plan left";
        EXPECT_EQ(gAirMissionUnit, nullptr);
        EXPECT_EQ(Points(), 58);
        EXPECT_EQ(gPlayerTable[WEST].missionsPlanned[AIR_MISSION_RECON], 0);
        // The area round the target is seen now.
        EXPECT_GT(GetSpotCell(RECON.x, RECON.y)->spot[1], 0);
    });

    // 3. An aiming given up with Esc spends nothing and goes back to the screen.
    player.Key('m').Wait(6);
    player.Click(MISSION_BUTTON_X, MissionButtonY(ROW_STRIKE)).Wait(4);
    player.Click(FLY_X, ACTION_Y).Wait(6);
    player.Key(KEY_ESCAPE).Wait(6);
    player.Do([] {
        EXPECT_EQ(gGameMode, MODE_AIR_MISSIONS);
        EXPECT_EQ(gAirMissionUnit, nullptr);
        EXPECT_EQ(Points(), 58);
    });

    // 4. A strike on the tank is refused (the click does nothing), on the air defence
    // it flies: the air defence is attacked, the aircraft goes home and the status line
    // says what the strike did.
    player.Click(FLY_X, ACTION_Y).Wait(6);
    ClickHex(player, TANK);
    player.Wait(6).Do([] {
        EXPECT_EQ(gGameMode, MODE_AIR_MISSION_TARGET);
        EXPECT_EQ(Points(), 58);
    });
    HoverHex(player, AD);
    player.Capture("5-strike-aiming");
    std::string adName;
    int adStrength = 0;
    player.Do([&] {
        shots.next = "6-strike-flight";
        adName = GetUnitName(ad);
        adStrength = ad->strength;
    });
    ClickHex(player, AD);
    player.Wait(10).Capture("6b-strike-said").Do([&] {
        EXPECT_EQ(Points(), 53);
        EXPECT_EQ(gAirMissionUnit, nullptr);
        EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
        EXPECT_TRUE(ad->status != UNIT_STATUS_ON_MAP || ad->attacksReceived == 1);
        const std::string strike = "Air Defence Strike";
        std::string said = strike + ": " + adName + " destroyed";
        if (ad->status == UNIT_STATUS_ON_MAP && ad->strength < adStrength)
            said = strike + " on " + adName + ": " + std::to_string(adStrength - ad->strength) +
                   " strength lost, " + std::to_string(ad->strength) + " left";
        else if (ad->status == UNIT_STATUS_ON_MAP)
            said = strike + " on " + adName + ": no losses";
        EXPECT_TRUE(StatusMiddleShows(said.c_str())) << said;
    });

    // 5. A ground attack on the tank.
    player.Key('m').Wait(6);
    player.Click(MISSION_BUTTON_X, MissionButtonY(ROW_ATTACK)).Wait(4);
    player.Click(FLY_X, ACTION_Y).Wait(6);
    HoverHex(player, TANK);
    player.Do([] {
        // The forecast over the target reads on its plate, off the attack cursor.
        EXPECT_TRUE(LabelClearOfAttackCursor());
        EXPECT_TRUE(LabelOnPlate());
    });
    player.Capture("7-attack-aiming");
    player.Do([&shots] { shots.next = "8-attack-flight"; });
    ClickHex(player, TANK);
    player.Wait(10).Do([&] {
        EXPECT_EQ(Points(), 43);
        EXPECT_EQ(gAirMissionUnit, nullptr);
        EXPECT_TRUE(tank->status != UNIT_STATUS_ON_MAP || tank->attacksReceived == 1);
    });

    // 6. A patrol over the enemy helicopter: it flies off to a corner and leaves the
    // map; the patrol stays over the hex, done for this turn.
    player.Key('m').Wait(6);
    player.Click(MISSION_BUTTON_X, MissionButtonY(ROW_PATROL)).Wait(4);
    player.Click(FLY_X, ACTION_Y).Wait(6);
    HoverHex(player, HIND);
    player.Capture("9-patrol-aiming");
    player.Do([&shots] { shots.next = "10-patrol-flight"; });
    ClickHex(player, HIND);
    player.Wait(10).Do([&] {
        EXPECT_EQ(Points(), 37);
        EXPECT_EQ(+hind->status, UNIT_STATUS_WAITING) << "the helicopter has left the map";
        UnitRecord* patrol = gAirMissionUnit;
        ASSERT_TRUE(patrol);
        EXPECT_EQ(+patrol->status, UNIT_STATUS_ON_MAP);
        EXPECT_EQ(+patrol->x, HIND.x);
        EXPECT_EQ(+patrol->y, HIND.y);
        EXPECT_TRUE(patrol->flags & UNIT_FLAG_ATTACKED);
        EXPECT_FALSE(patrol->flags & UNIT_FLAG_MAY_FIRE);
    });
    player.Wait(4).Capture("11-patrol-on-station");
    player.Do([&shots] { EXPECT_EQ(shots.kept, 4) << "a picture of every flight"; });
    EXPECT_EQ(player.Run(), 0);
}

TEST(AirMissionScreen, APlayerDropsInfantryWithAltEAndFliesATankFromTheUnitScreen)
{
    HeadlessPlayer player("AirMissionCarried");
    FlightShots shots;
    WatchFlights(player, shots);
    StartOnTheMap(player);

    constexpr Hex INFANTRY{5, 15}, DROP{8, 15};
    UnitRecord* infantry = nullptr;
    UnitRecord* tank = nullptr;
    player.Do([&] {
        // The fighter over the airfield moves aside; a second airfield of the west
        // stands in the south, where the tank is flown.
        const UnitMapCell& c = gUnitMap[AIRFIELD_Y][AIRFIELD_X];
        UnitRecord* fighter = c.airPlayer < 4 ? GetUnit(c.airPlayer, c.airUnit) : nullptr;
        ASSERT_TRUE(fighter && fighter->equipIds[0] == EQ_F16);
        PickUpUnit(fighter, MADE_HERE);
        gMapHexes[SECOND_AIRFIELD_Y][SECOND_AIRFIELD_X].terrain = 2;
        BuildAirfieldList();
        infantry = Put(WEST, EQ_US_INFANTRY, INFANTRY);
        tank = Put(WEST, EQ_M1A1, {AIRFIELD_X, AIRFIELD_Y});
        ASSERT_TRUE(infantry && tank);
        SetUnitSightLevel(*infantry, 0);
        SetUnitSightLevel(*tank, 0);
        DrawMapObjects(0, 1);
    });

    // 1. The infantry is selected with a click, and Alt+E starts the airborne drop.
    ClickHex(player, INFANTRY);
    player.Wait(6).Do([&] { EXPECT_EQ(int(gActiveUnit), infantry->unitIx); });
    player.Key('e', KEYMOD_ALT).Wait(6);
    player.Do([&] {
        ASSERT_EQ(gGameMode, MODE_AIR_MISSION_TARGET);
        ASSERT_TRUE(gAirMissionUnit);
        EXPECT_EQ(+gAirMissionUnit->airMission, AIR_MISSION_AIRBORNE);
        EXPECT_EQ(gAirMissionCargo, infantry);
    });
    HoverHex(player, DROP);
    player.Capture("1-drop-aiming");
    player.Do([&shots] { shots.next = "2-drop-flight"; });
    ClickHex(player, DROP);
    player.Wait(10).Do([&] {
        EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
        EXPECT_EQ(Points(), 56);
        EXPECT_EQ(GroundAt(DROP), infantry);
        EXPECT_TRUE(infantry->flags & UNIT_FLAG_MAY_ACT) << "it fights on this turn";
        EXPECT_EQ(int(gActiveUnit), infantry->unitIx);
    });
    player.Capture("3-dropped");

    // 2. The tank's unit screen offers the air transport; it flies to the other airfield
    // and its turn is over there.
    player.Do([&] {
        int sx = 0, sy = 0;
        EXPECT_TRUE(HexScreenPoint(AIRFIELD_X, AIRFIELD_Y, sx, sy));
        player.platform().window.PushRightClick(sx, sy);
    });
    player.Wait(12).Do([] {
        ASSERT_EQ(gGameMode, MODE_UNIT_INFO);
        EXPECT_TRUE(gUnitScreenButtons[US_AIR_TRANSPORT].flags & HOTSPOT_ACTIVE);
        EXPECT_FALSE(gUnitScreenButtons[US_AIR_TRANSPORT].flags & HOTSPOT_INACTIVE);
    });
    player.Capture("4-unit-screen");
    player.ClickWhere([](int& x, int& y) {
        const HotspotRect& r = gUnitScreenButtons[US_AIR_TRANSPORT].rect;
        x = (r.left + r.right) / 2;
        y = (r.top + r.bottom) / 2;
        return true;
    });
    player.Wait(6).Do([&] {
        ASSERT_EQ(gGameMode, MODE_AIR_MISSION_TARGET);
        ASSERT_TRUE(gAirMissionUnit);
        EXPECT_EQ(+gAirMissionUnit->airMission, AIR_MISSION_AIR_TRANSPORT);
        EXPECT_EQ(gAirMissionCargo, tank);
    });
    HoverHex(player, {SECOND_AIRFIELD_X, SECOND_AIRFIELD_Y});
    player.Capture("5-transport-aiming");
    player.Do([&shots] { shots.next = "6-transport-flight"; });
    ClickHex(player, {SECOND_AIRFIELD_X, SECOND_AIRFIELD_Y});
    player.Wait(10).Do([&] {
        EXPECT_EQ(Points(), 52);
        EXPECT_EQ(GroundAt({SECOND_AIRFIELD_X, SECOND_AIRFIELD_Y}), tank);
        EXPECT_FALSE(tank->flags & UNIT_FLAG_MAY_ACT);
        EXPECT_EQ(shots.kept, 2);
    });
    player.Capture("7-landed");
    EXPECT_EQ(player.Run(), 0);
}
