// Air missions: choosing and buying the mission aircraft, its target tests, and the
// flights of the four planned kinds and the two carried kinds. The screen that plans
// them is shell/Airscrn.cpp.
#include "rules/Airmission.h"

#include <algorithm>

#include "data/Equip.h"
#include "data/Scenario.h"
#include "data/Text.h"
#include "rules/Airpower.h"
#include "rules/Combat.h"
#include "rules/Events.h"
#include "rules/Firepass.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Moves.h"
#include "rules/Phase.h"
#include "rules/Place.h"
#include "rules/PurchaseRules.h"
#include "rules/Random.h"
#include "rules/Rating.h"
#include "rules/Spotting.h"
#include "rules/Supply.h"
#include "rules/Unitmove.h"

// Buys a temporary aircraft for one mission, flies it to a target hex, lets it do its job there
// and takes it off the map again. StartAirMission creates the aircraft and leaves it in
// gAirMissionUnit, with any ground unit in gAirMissionCargo. DoTheAirMission then needs that
// aircraft: it charges the points and hands over to the flight function for the type. Recon and
// strikes enter and leave by view corners kept in gAirMissionRoute, while a patrol stays over its
// hex. FinishAirMission clears the shared pointers before it removes the aircraft, so callers copy
// what they still need first.
const uint8_t gAirMissionCosts[AIR_MISSION_TYPES] = {0, 2, 4, 4, 5, 10, 6, 4};
const uint8_t gAirMissionButtonTypes[4] = {AIR_MISSION_STRIKE, AIR_MISSION_ATTACK,
                                           AIR_MISSION_RECON, AIR_MISSION_PATROL};

UnitRecord* gAirMissionUnit = nullptr;
UnitRecord* gAirMissionCargo = nullptr;
uint8_t gAirMissionSelected = 255;
int16_t gAirPointsLeft = 0;
uint16_t gAirPointsCommitted = 0;
uint8_t gReconSpotPass = 0;
AirMissionRoute gAirMissionRoute = {0, 0, 0, 0, 0};

namespace {

constexpr int16_t NO_AIRCRAFT = 1000;
constexpr int TERRAIN_AIRFIELD_HEX = 2;
constexpr uint8_t NO_LAYER_UNIT = 255;

bool IsOnMap(const UnitRecord* u)
{
    return u && u->status == UNIT_STATUS_ON_MAP;
}

bool IsCarriedType(int type)
{
    return type == AIR_MISSION_AIR_TRANSPORT || type == AIR_MISSION_AIRBORNE;
}

bool IsPatrolType(int type)
{
    return type == AIR_MISSION_PATROL || type == AIR_MISSION_COVER;
}

// Transport type 1 is carried by air transport, 2 dropped from the air; anything
// else flies no carried mission (0).
int CarriedTypeOf(const UnitRecord* unit)
{
    const EquipRecord* e = UnitEquip(unit);
    if (!e) return 0;
    if (e->transportType == 1) return AIR_MISSION_AIR_TRANSPORT;
    if (e->transportType == 2) return AIR_MISSION_AIRBORNE;
    return 0;
}

// The test of FindFreeUnitSlot without its clearing of the slot found: the main bar
// asks this on one machine only, and the unit table is shared state.
bool HasFreeUnitSlot(int player)
{
    for (const UnitRecord& u : gUnits[player])
        if (u.status == UNIT_STATUS_FREE) return true;
    return false;
}

// Planned missions count at full price before they are flown. One recon and two strikes planned
// give 1*2 + 2*5 = 12 points.
int CommittedPoints(int player)
{
    int sum = 0;
    for (int t = 0; t < AIR_MISSION_TYPES; ++t)
        sum += int(gPlayerTable[player].missionsPlanned[t]) * gAirMissionCosts[t];
    return sum;
}

// A unit of an active slot on the other side from `side`.
bool IsActiveEnemy(const UnitRecord* u, int side)
{
    return u && IsValidPlayer(u->player) && gPlayerTable[u->player].active && u->side != side;
}

// Layer 0 reads the ground half of the cell and any other value the air half. Null covers both a
// hex off the map and an empty layer, so callers may pass a hex they have not tested.
UnitRecord* LayerUnit(int x, int y, int layer)
{
    if (!IsHexOnMap(x, y)) return nullptr;
    const UnitMapCell& c = gUnitMap[y][x];
    const uint8_t p = layer ? c.airPlayer : c.groundPlayer;
    const uint8_t i = layer ? c.airUnit : c.groundUnit;
    if (p == NO_LAYER_UNIT || i == NO_LAYER_UNIT) return nullptr;
    return GetUnit(p, i);
}

UnitRecord* PickedTarget(int x, int y)
{
    int16_t p = -1, i = -1;
    if (!PickUnitAtHex(x, y, true, false, &p, &i)) return nullptr;
    return GetUnit(p, i);
}

// The unit the aircraft of a strike (the ground unit of the hex) or an attack (the
// unit picked there) goes for.
UnitRecord* StrikeTarget(int type, int x, int y)
{
    return type == AIR_MISSION_STRIKE ? LayerUnit(x, y, 0) : PickedTarget(x, y);
}

// Keeps a hex inside the map rows and columns a unit may stand on; the view may be
// larger than a small map.
void ClampToMap(int& x, int& y)
{
    // The outermost columns and rows are kept free: with 20 columns x ends in 1..18. The inner max
    // stops the upper bound from falling below 1 on a tiny map, because std::clamp is undefined
    // when its bounds are reversed.
    x = std::clamp(x, 1, std::max(1, int(gMapColumns) - 2));
    y = std::clamp(y, 1, std::max(1, int(gMapRows) - 2));
}

// The hex the display names near a corner of its view; the map's corner hex when none
// shows a view.
void ViewCorner(bool bottomRight, int& x, int& y)
{
    if (AskDisplay().HexNearViewCorner(bottomRight, x, y)) return;
    x = bottomRight ? int(gMapColumns) - 2 : 1;
    y = bottomRight ? int(gMapRows) - 2 : 1;
}

// The hexes near the view's top-left and bottom-right corners, on the map.
void ViewCorners(int& x0, int& y0, int& x1, int& y1)
{
    ViewCorner(false, x0, y0);
    ViewCorner(true, x1, y1);
    ClampToMap(x0, y0);
    ClampToMap(x1, y1);
}

// The screen the display shows lets no air mission start.
bool AirMissionsBarred()
{
    return AskDisplay().AirMissionsBarred();
}

// farther: the corner farther from the hex (the way in), else the nearer one (the
// way out); on equal distance the top-left one.
void PickCorner(int x, int y, bool farther, int& cx, int& cy)
{
    // Each machine may show another part of the map, so the result differs between machines; a
    // replayed mission takes its corners from gAirMissionRoute instead.
    int x0, y0, x1, y1;
    ViewCorners(x0, y0, x1, y1);
    const int d0 = ApproxDistance(x0, y0, x, y);
    const int d1 = ApproxDistance(x1, y1, x, y);
    const bool second = farther ? d1 > d0 : d1 < d0;
    cx = second ? x1 : x0;
    cy = second ? y1 : y0;
}

// A turn for a step direction that skips the two straight-sideways codes.
int NextStrikeDirection(int d)
{
    do {
        ++d;
    } while (d == 2 || d == 6);
    return d;
}

} // namespace

// --- Choosing and buying the aircraft ------------------------------------------------------

AirMissionBar WhyNoAirMission(const UnitRecord* unit, int type, int player)
{
    if (!IsValidPlayer(player) || !gPlayerTable[player].active) return AIR_BAR_NO_FLIGHT;
    if (type < AIR_MISSION_RECON || type > AIR_MISSION_COVER) return AIR_BAR_NO_FLIGHT;
    if (AirMissionsBarred()) return AIR_BAR_NO_FLIGHT;
    if (!HasFreeUnitSlot(player)) return AIR_BAR_NO_FLIGHT;
    const int committed = CommittedPoints(player);
    if (IsCarriedType(type)) {
        if (!unit) return AIR_BAR_NO_UNIT;
        // The points already promised to planned missions are held back. With 10 points, 8
        // committed and a transport costing 4, 10 < 12 bars the flight.
        if (gScenarioPlayers[player].airPoints < committed + gAirMissionCosts[type])
            return AIR_BAR_AIR_POINTS;
        if (!(unit->flags & UNIT_FLAG_MAY_ACT) ||
            (unit->flags & (UNIT_FLAG_ATTACKED | UNIT_FLAG_MOVED)))
            return AIR_BAR_UNIT_ACTED;
        // The unit's equipment, not the caller, decides which carried kind is flown, so the
        // aircraft search below uses that kind. Both carried kinds cost 4, so the points test
        // above holds for either.
        type = CarriedTypeOf(unit);
        if (!type) return AIR_BAR_NOT_CARRIED;
        const AirMissionBar start = WhyNoCarriedStart(unit);
        if (start != AIR_BAR_NONE) return start;
    }
    return FindAirMissionAircraft(player, type) != NO_AIRCRAFT ? AIR_BAR_NONE : AIR_BAR_NO_AIRCRAFT;
}

bool CanFlyAirMission(const UnitRecord* unit, int type, int player)
{
    return WhyNoAirMission(unit, type, player) == AIR_BAR_NONE;
}

// Takes the newest tactical bomber of the player's first nation that can fly the mission and has
// entered service by the scenario date. When two share a start month, the one with the lower index
// stays.
int16_t FindAirMissionAircraft(int player, int type)
{
    if (!IsValidPlayer(player) || type < AIR_MISSION_RECON || type > AIR_MISSION_COVER)
        return NO_AIRCRAFT;
    const int nation = gScenarioPlayers[player].nations[0];
    const int year = gScenarioHeader.year, month = gScenarioHeader.month;
    // Mission types start at 1 and the bits at 0, so a strike (4) tests bit 3, the mask 8. The
    // range test above keeps the shift from going negative.
    const uint8_t bit = uint8_t(1u << (type - 1));
    int16_t best = NO_AIRCRAFT;
    for (int i = 0; i < MAX_EQUIPMENT; ++i) {
        const EquipRecord& e = gEquipment[i];
        if (e.equipClass != CLASS_TAC_BOMBER || e.country != nation || !(e.airMissions & bit))
            continue;
        // Equipment counts from its start month on: in month 6 of a year, a start in month 6 of
        // that year passes and one in month 7 does not.
        const bool started =
            int(e.startYear) < year || (int(e.startYear) == year && int(e.startMonth) <= month);
        if (!started) continue;
        if (best != NO_AIRCRAFT) {
            const EquipRecord& b = gEquipment[best];
            const bool newer = e.startYear > b.startYear ||
                               (e.startYear == b.startYear && e.startMonth > b.startMonth);
            if (!newer) continue;
        }
        best = int16_t(i);
    }
    return best;
}

// The aircraft goes through the ordinary purchase with a prepared request and lands in the
// player's unit table, but is not placed on the map here. Null means that no aircraft fits, or
// that the purchase failed.
UnitRecord* CreateAirMissionUnit(int player, int type)
{
    if (!IsValidPlayer(player) || !gPlayerTable[player].active) return nullptr;
    const int16_t equipment = FindAirMissionAircraft(player, type);
    if (equipment == NO_AIRCRAFT) return nullptr;
    PurchaseRequest request = gDefaultPurchaseRequest;
    request.equipment = uint16_t(equipment);
    request.player = uint16_t(player);
    request.fromMessage = 1;
    const int16_t ix = BuyUnit(request);
    if (ix < 0) return nullptr;
    UnitRecord* aircraft = GetUnit(player, ix);
    if (!aircraft) return nullptr;
    // This field steers the rest of the mission: the target tests, the choice of flight and the
    // helicopter rule all read it.
    aircraft->airMission = uint8_t(type);
    LoadAirMissionExperience(aircraft);
    return aircraft;
}

// Makes the aircraft ready to act and places it. The flags, move points and suppression are
// already changed when PlaceUnit refuses, so on false the callers here remove the aircraft instead
// of using it further.
bool MoveMissionAircraftTo(int x, int y, UnitRecord* aircraft, PlacementTest skipTest,
                           MessageSending send, PlacementSpotting third)
{
    if (!aircraft) return false;
    aircraft->flags &= ~(UNIT_FLAG_FIRE_SEEN | UNIT_FLAG_MOVE_SEEN | UNIT_FLAG_ATTACKED |
                         UNIT_FLAG_MOVED | UNIT_FLAG_DONE | UNIT_FLAG_EXTRA_ATTACK_USED |
                         UNIT_FLAG_FREE_ACTION | UNIT_FLAG_HOLD | UNIT_FLAG_SUPPORT_FIRED);
    aircraft->flags |= UNIT_FLAG_MAY_FIRE | UNIT_FLAG_MAY_ACT;
    aircraft->movePoints = 40;
    aircraft->suppression = 0;
    if (!PlaceUnit(x, y, aircraft, skipTest, send, third)) return false;
    // Placing a unit leaves it unseen by the other side; a mission aircraft is in plain
    // view from the moment it comes in.
    SetUnitSightLevel(*aircraft, 4);
    return true;
}

// A carried mission puts its aircraft over the unit's own hex at once. A planned kind only has its
// aircraft bought here, and it comes onto the map in EnterMissionAircraft once a target is chosen.
// On failure gAirMissionUnit is left null.
void StartAirMission(int player, int type, UnitRecord* unit, MessageOrigin fromMessage)
{
    if (IsCarriedType(type)) {
        if (!unit) return;
        type = CarriedTypeOf(unit);
        if (!type) return;
    }
    gAirMissionUnit = CreateAirMissionUnit(player, type);
    UnitRecord* aircraft = gAirMissionUnit;
    if (!aircraft) return;

    if (IsCarriedType(type)) {
        gAirMissionCargo = unit;
        // The aircraft stands in for its cargo: it flies with the unit's strength, and what is
        // left of it is copied back on landing. A unit of strength 8 whose aircraft loses 3 gets
        // down with 5.
        aircraft->strength = unit->strength;
        const int x = unit->x, y = unit->y;
        MarkHexUnit(x, y, 0);
        if (!MoveMissionAircraftTo(x, y, aircraft, SKIP_TEST, NO_MESSAGE, NO_SPOTTING)) {
            // Placement failed, so the steps so far are undone by hand: the bought aircraft, both
            // pointers and the mark on the hex. Otherwise the next call would find a mission that
            // never began.
            RemoveUnit(aircraft, NO_ANIMATION, ON_EVERY_MACHINE);
            gAirMissionUnit = nullptr;
            gAirMissionCargo = nullptr;
            UnmarkHexUnit(x, y, 0);
            return;
        }
        if (!SetUnitActive(player, aircraft->unitIx, SCROLL_TO_UNIT, ON_EVERY_MACHINE)) {
            // FinishAirMission clears the cargo pointer, so the unit is selected again through the
            // parameter.
            FinishAirMission();
            SetUnitActive(player, unit->unitIx, SCROLL_TO_UNIT, ON_EVERY_MACHINE);
            return;
        }
    }
    // Only the machine where the mission was ordered asks for a target; elsewhere the target comes
    // with the message.
    if (fromMessage == MADE_HERE) NotifyDisplay(&DisplayEvents::AirMissionTargetAsked);
}

// --- Target tests -------------------------------------------------------------------------

UnitRecord* AirAttackTarget(int x, int y, const UnitRecord* aircraft)
{
    if (!aircraft || !IsHexOnMap(x, y)) return nullptr;
    const int type = aircraft->airMission;
    if (type != AIR_MISSION_STRIKE && type != AIR_MISSION_ATTACK) return nullptr;
    return StrikeTarget(type, x, y);
}

bool IsLegalAirMissionTarget(int x, int y, const UnitRecord* aircraft)
{
    if (!aircraft) return false;
    // The border hexes are no targets: with 20 columns, x must be 1 to 18.
    if (x < 1 || x > gMapColumns - 2 || y < 1 || y > gMapRows - 2) return false;
    const int side = aircraft->side;
    switch (aircraft->airMission) {
    case AIR_MISSION_RECON:
        return true;
    case AIR_MISSION_AIR_TRANSPORT:
    case AIR_MISSION_AIRBORNE:
        // The drop rules are those of the cargo, not of the aircraft, so without a cargo no hex is
        // legal.
        return gAirMissionCargo && IsLegalDropHex(gAirMissionCargo, x, y);
    case AIR_MISSION_STRIKE: {
        const UnitRecord* t = PickedTarget(x, y);
        if (!IsActiveEnemy(t, side)) return false;
        // Under fog the air defence unit must be seen at level 3 or more, so a strike cannot be
        // used to feel for guns the player has not found.
        if (gFogOfWar && UnitSightLevel(*t) <= 2) return false;
        return CurrentEquipClass(t) == CLASS_AIR_DEFENSE;
    }
    case AIR_MISSION_ATTACK:
        return IsActiveEnemy(PickedTarget(x, y), side);
    case AIR_MISSION_PATROL:
    case AIR_MISSION_COVER: {
        // A patrol needs the air over the hex to itself. An enemy helicopter is the one exception,
        // since HelicopterRunAway clears it off before the patrol arrives.
        const UnitRecord* air = LayerUnit(x, y, 1);
        return !air || (air->side != side && CurrentEquipClass(air) == CLASS_HELICOPTER);
    }
    default:
        return false;
    }
}

// Reads the movement map as last filled, so that map must belong to the flight being planned. The
// unit must still stand on its starting hex, because the airfield test below looks there.
bool IsLegalDropHex(const UnitRecord* unit, int x, int y)
{
    const EquipRecord* e = UnitEquip(unit);
    if (!e || !IsHexOnMap(x, y)) return false;
    if (GetHexMoveValue(x, y) == 255) return false;
    // Air-mobile units that are not paratroops need an airfield at the start and an own supply
    // source at the end. Others may come down on open ground, subject to the tests below.
    if (e->transportType == 1 && !(e->flags & EQUIP_PARATROOP)) {
        if (GetHexTerrain(unit->x, unit->y) != TERRAIN_AIRFIELD_HEX) return false;
        if (!IsOwnSupplySource(x, y, unit->player)) return false;
    }
    if (const UnitRecord* ground = LayerUnit(x, y, 0)) {
        // A ground unit blocks the hex unless it is an enemy at sight level 0 or 1 under fog.
        // Refusing that hex would tell the player that something hides there.
        const bool hiddenEnemy =
            ground->side != unit->side && gFogOfWar && UnitSightLevel(*ground) <= 1;
        if (!hiddenEnemy) return false;
    }
    if (GetMoveCost(GetHexTerrain(x, y), e->moveMode, gGroundCondition) == MOVE_COST_IMPASSABLE)
        return false;
    return !IsHexCoveredByAirDefence(x, y, unit->side);
}

// Tests the hex the unit stands on. Only transport type 1 needs an own airfield; type 2 may board
// on any hex with free air and no known enemy air defence over it.
AirMissionBar WhyNoCarriedStart(const UnitRecord* unit)
{
    const EquipRecord* e = UnitEquip(unit);
    if (!e || !IsOnMap(unit)) return AIR_BAR_NO_UNIT;
    if (LayerUnit(unit->x, unit->y, 1)) return AIR_BAR_AIR_TAKEN;
    if (e->transportType == 0) return AIR_BAR_NOT_CARRIED;
    if (e->transportType == 1 && (GetHexTerrain(unit->x, unit->y) != TERRAIN_AIRFIELD_HEX ||
                                  !IsOwnSupplySource(unit->x, unit->y, unit->player)))
        return AIR_BAR_NO_AIRFIELD;
    return IsHexCoveredByAirDefence(unit->x, unit->y, unit->side) ? AIR_BAR_AIR_DEFENCE
                                                                  : AIR_BAR_NONE;
}

bool CanCarriedMissionStart(const UnitRecord* unit)
{
    return WhyNoCarriedStart(unit) == AIR_BAR_NONE;
}

// Under fog only air defence seen at level 3 or more counts, so a hex reported as uncovered may
// still lie under hidden guns. The range is inclusive: range 2 covers a hex at distance 2, but not
// one at 3.
bool IsHexCoveredByAirDefence(int x, int y, int side)
{
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!gPlayerTable[p].active || gPlayerTable[p].side == side) continue;
        for (const UnitRecord& u : gUnits[p]) {
            if (!IsOnMap(&u) || CurrentEquipClass(&u) != CLASS_AIR_DEFENSE) continue;
            if (gFogOfWar && UnitSightLevel(u) <= 2) continue;
            if (HexDistance(u.x, u.y, x, y) <= int(GetUnitRange(&u))) return true;
        }
    }
    return false;
}

// --- Flying ----------------------------------------------------------------------------------

bool DoTheAirMission(int x, int y, MessageOrigin fromMessage)
{
    UnitRecord* aircraft = gAirMissionUnit;
    if (!aircraft) return false;
    // A peer's target skips the rules test, but never reaches the map tables off the map.
    if (fromMessage == FROM_MESSAGE ? !IsHexOnMap(x, y) : !IsLegalAirMissionTarget(x, y, aircraft))
        return false;
    // Player, type and cargo index are copied now because the flight clears the mission pointers
    // and may free the aircraft's record, while the message at the end still needs them.
    const int player = aircraft->player;
    const int type = aircraft->airMission;
    const int cargoIx = gAirMissionCargo ? gAirMissionCargo->unitIx : -1;
    if (!IsValidPlayer(player) || type >= AIR_MISSION_TYPES) return false;

    // Paid before take-off, so an aircraft shot down on its way in still costs its points.
    SpendAirMissionPoints(player, type);
    PlayerRecord& owner = gPlayerTable[player];
    // A mission that was not planned finds a count of 0 here, and the test keeps it from dropping
    // below that.
    if (owner.missionsPlanned[type] > 0) --owner.missionsPlanned[type];
    bool morePlanned = false;
    if (!IsCarriedType(type))
        for (uint16_t planned : owner.missionsPlanned)
            if (planned > 0) morePlanned = true;
    if (fromMessage == MADE_HERE) gAirMissionRoute.fixed = 0;
    // The acting machine records the mission's dice from a clean table, so that the
    // message carries only what this mission rolled and every machine ends with the
    // same table; a mission flown inside a recording action keeps that recording.
    const uint8_t wasRecording = gDiceRecord;
    if (fromMessage == MADE_HERE && !gDiceRecord && !gDiceReplay) {
        ResetDiceTable();
        gDiceRecord = 1;
    }

    NotifyDisplay(&DisplayEvents::AirMissionFlightBegins);
    switch (type) {
    case AIR_MISSION_RECON:
        if (EnterMissionAircraft(x, y, fromMessage)) FlyReconMission(fromMessage);
        break;
    case AIR_MISSION_STRIKE:
    case AIR_MISSION_ATTACK: {
        // The flight in may change gAirLayer, so the value from when the target was given is put
        // back before the attack looks up its target.
        const uint8_t layer = gAirLayer;
        if (EnterMissionAircraft(x, y, fromMessage)) {
            gAirLayer = layer;
            FlyStrikeMission(x, y, fromMessage);
        }
        break;
    }
    case AIR_MISSION_PATROL:
    case AIR_MISSION_COVER:
        EnterMissionAircraft(x, y, fromMessage);
        // The aircraft may have been shot down on the way. One that arrives counts as having
        // attacked and may not fire, and it stays on the map.
        if (IsOnMap(aircraft)) {
            aircraft->flags &= ~UNIT_FLAG_MAY_FIRE;
            aircraft->flags |= UNIT_FLAG_ATTACKED;
        }
        DeselectUnit();
        break;
    default:
        FlyAirTransportMissionToTarget(x, y, fromMessage);
        break;
    }
    if (fromMessage == MADE_HERE) {
        // Sent after the flight, because only now are the route corners and the dice of the
        // mission complete.
        NotifySenders(&SenderEvents::AirMissionFlown, player, type, cargoIx, x, y);
        // Only a recording begun above is ended here; one begun by an enclosing action goes on.
        if (!wasRecording) gDiceRecord = 0;
    }
    gAirMissionRoute.fixed = 0;

    if (gScenarioResult != 255) return true;
    NotifyDisplay(&DisplayEvents::AirMissionOver, morePlanned, true);
    return true;
}

// Brings the aircraft in at a corner and flies it to its hex. True means only that the flight took
// place: the aircraft may have been shot down, so callers test whether it is still on the map. On
// false the mission is already cleaned up.
bool EnterMissionAircraft(int x, int y, MessageOrigin fromMessage)
{
    UnitRecord* aircraft = gAirMissionUnit;
    if (!aircraft) return false;
    int ex, ey;
    if (fromMessage == FROM_MESSAGE && gAirMissionRoute.fixed) {
        ex = gAirMissionRoute.entryX;
        ey = gAirMissionRoute.entryY;
        ClampToMap(ex, ey);
    } else {
        // The far corner gives the long way in. It is noted so that other machines can fly the
        // same path.
        PickCorner(x, y, true, ex, ey);
        gAirMissionRoute.entryX = int16_t(ex);
        gAirMissionRoute.entryY = int16_t(ey);
    }

    SetUnitSightLevel(*aircraft, 4);
    MarkHexUnit(ex, ey, 1);
    if (!MoveMissionAircraftTo(ex, ey, aircraft, SKIP_TEST, NO_MESSAGE, NO_SPOTTING)) {
        RemoveUnit(aircraft, NO_ANIMATION, ON_EVERY_MACHINE);
        gAirMissionUnit = nullptr;
        UnmarkHexUnit(ex, ey, 1);
        return false;
    }
    if (!SetUnitActive(aircraft->player, aircraft->unitIx, KEEP_VIEW, ON_EVERY_MACHINE)) {
        FinishAirMission();
        DeselectUnit();
        return false;
    }

    // Recon and patrols fly to the target hex itself; a strike or attack replaces this with a
    // neighbour below.
    int tx = x, ty = y;
    const int type = aircraft->airMission;
    if (type == AIR_MISSION_STRIKE || type == AIR_MISSION_ATTACK) {
        // The aircraft attacks from the neighbour where the predicted attack leaves it
        // strongest.
        UnitRecord* target = StrikeTarget(type, x, y);
        const uint16_t ax = aircraft->x, ay = aircraft->y;
        int best = 0, bestStrength = 0;
        for (int d = 0; d < 8; d = NextStrikeDirection(d)) {
            int nx = x, ny = y;
            const bool stepped = StepHex(d, nx, ny);
            if (!stepped || nx <= 1 || ny <= 1 || nx >= gMapColumns || ny >= gMapRows) {
                // While no forecast has succeeded, best slides on to the first usable neighbour.
                // If directions 0 and 1 fall off the map, it moves from 0 to 1 and then to 3. If
                // all six fail it reaches 8, and the aircraft flies to the target hex.
                if (d == best) best = NextStrikeDirection(best);
                continue;
            }
            if (!target) continue;
            // The combat functions judge from the aircraft's position, so it is set on each
            // neighbour in turn without a real move. The true position must be restored after the
            // loop, or the flight would start from the wrong hex.
            aircraft->x = uint16_t(nx);
            aircraft->y = uint16_t(ny);
            if (CanAttack(aircraft, target, 1, ATTACKING, NO_AMBUSH, NOT_CLOSE_COMBAT) &&
                ForecastAttack(aircraft, target, 1, VERBOSE) &&
                gCombatSlots[0].unit.strength > bestStrength) {
                bestStrength = gCombatSlots[0].unit.strength;
                best = d;
            }
        }
        aircraft->x = ax;
        aircraft->y = ay;
        int nx = x, ny = y;
        if (best < 8 && StepHex(best, nx, ny) && IsHexOnMap(nx, ny)) {
            tx = nx;
            ty = ny;
        }
    }

    NotifyDisplay(&DisplayEvents::MissionAircraftFliesIn, aircraft);
    FillMoveMaps(aircraft, 255, 255);
    UnitRecord* helicopter = nullptr;
    // The helicopter must go before the aircraft flies, so that the hex is free when it gets
    // there.
    const bool ran = HelicopterRunAway(tx, ty, &helicopter);
    if (!ran) MarkHexUnit(tx, ty, 1);
    MoveUnitComplete(aircraft, tx, ty, NO_MESSAGE, fromMessage);
    UnmarkHexUnit(ex, ey, 1);
    // Withdrawn only after the patrol has arrived, and also when the helicopter found nowhere to
    // fly.
    if (ran && helicopter) WithdrawUnitFromMap(helicopter);
    return true;
}

// Only a patrol or cover mission drives off a helicopter, and only an enemy one. True means that
// one was met, whether or not it could fly away; the caller takes it off the map.
bool HelicopterRunAway(int x, int y, UnitRecord** helicopter)
{
    if (helicopter) *helicopter = nullptr;
    UnitRecord* aircraft = gAirMissionUnit;
    if (!aircraft || !IsPatrolType(aircraft->airMission)) return false;
    UnitRecord* h = LayerUnit(x, y, 1);
    if (!h || h->side == aircraft->side || CurrentEquipClass(h) != CLASS_HELICOPTER) return false;

    NotifyDisplay(&DisplayEvents::HelicopterRunsAway, h);
    h->flags |= UNIT_FLAG_MISSION_AIRCRAFT;
    h->flags &= ~(UNIT_FLAG_MOVED | UNIT_FLAG_DONE);
    h->flags |= UNIT_FLAG_MAY_ACT;
    FillMoveMaps(h, 255, 255);
    int cx = h->x, cy = h->y;
    if (PickAirEntryCorner(h, cx, cy) &&
        MoveUnit(h->player, h->unitIx, cx, cy, FIND_PATH, ANIMATE, NO_MAP_RETRY))
        NotifyDisplay(&DisplayEvents::HelicopterFlies, h);
    // The movement maps are shared and now hold the helicopter's reach, so they are filled again
    // for the aircraft that flies next.
    FillMoveMaps(aircraft, 255, 255);
    if (helicopter) *helicopter = h;
    return true;
}

// Needs the movement maps filled for the unit that is to flee. On 0, column and row keep the
// values they came with.
uint8_t PickAirEntryCorner(const UnitRecord* unit, int& column, int& row)
{
    if (!unit || unit->status != UNIT_STATUS_ON_MAP) return 0;
    const int ux = unit->x, uy = unit->y;
    // Without a mission aircraft the unit flees from hex 1,1.
    int ax = 1, ay = 1;
    if (gAirMissionUnit) {
        ax = gAirMissionUnit->x;
        ay = gAirMissionUnit->y;
    }
    const int lastColumn = gMapColumns - 2, lastRow = gMapRows - 2;
    const int corners[4][2] = {{1, 1}, {1, lastRow}, {lastColumn, 1}, {lastColumn, lastRow}};
    int best = -1;
    for (const auto& c : corners) {
        if (GetHexMoveValue(c[0], c[1]) == 255) continue;
        const int toUnit = ApproxDistance(ux, uy, c[0], c[1]);
        // A corner nearer the aircraft would fly the unit back into it.
        if (ApproxDistance(ax, ay, c[0], c[1]) < toUnit) continue;
        if (best < 0 || toUnit < best) {
            best = toUnit;
            column = c[0];
            row = c[1];
        }
    }
    if (best >= 0) return 1;

    // No corner: the reachable hex farthest from the aircraft on the unit's far side.
    const int x0 = ax <= ux ? ux : 1, x1 = ax <= ux ? lastColumn : ux;
    const int y0 = ay > uy ? 1 : uy, y1 = ay > uy ? uy : lastRow;
    int farthest = -1;
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) {
            if (GetHexMoveValue(x, y) == 255) continue;
            const int d = ApproxDistance(ax, ay, x, y);
            // Equal distances replace the earlier find, so the last hex scanned wins: the higher
            // column, then the higher row.
            if (d >= farthest) {
                farthest = d;
                column = x;
                row = y;
            }
        }
    return farthest >= 0 ? 1 : 0;
}

void FlyReconMission(MessageOrigin fromMessage)
{
    // Hidden air defence fires before anything is spotted, so losses shrink the view and an
    // aircraft shot down sees nothing.
    FireHiddenADA(true, fromMessage);
    UnitRecord* aircraft = gAirMissionUnit;
    if (IsOnMap(aircraft)) {
        const int s = aircraft->strength;
        // The radius follows the strength left after that fire: 8 gives 4 hexes, 5 gives 3 and 2
        // gives 2.
        const int radius = s >= 7 && s <= 10 ? 4 : s >= 4 && s <= 6 ? 3 : s >= 1 && s <= 3 ? 2 : 0;
        SpotAround(radius, aircraft->x, aircraft->y, aircraft->side, SPOT_KIND_RECON_MISSION,
                   nullptr, aircraft->level);
        gReconSpotPass = 1;
        UpdateEnemySpotted(0);
        UpdateEnemySpotted(1);
        gReconSpotPass = 0;
    }
    ExitMissionAircraft(fromMessage);
    FinishAirMission();
    NotifyDisplay(&DisplayEvents::ReconFlown);
}

void FlyStrikeMission(int x, int y, MessageOrigin fromMessage)
{
    UnitRecord* aircraft = gAirMissionUnit;
    if (!aircraft) return;
    // Looked up again after the flight in, since the unit on the hex may have changed meanwhile.
    // IsActiveEnemy also turns away a null target.
    UnitRecord* target = StrikeTarget(aircraft->airMission, x, y);
    if (IsActiveEnemy(target, aircraft->side))
        PerformAttack(aircraft, target, 0, NO_AMBUSH, RESOLVE, VERBOSE,
                      fromMessage == FROM_MESSAGE ? REPLAY_DICE : RECORD_DICE, ON_EVERY_MACHINE);
    // Without a target the aircraft still goes home: it must not stay on the map.
    ExitMissionAircraft(fromMessage);
    FinishAirMission();
    DeselectUnit();
}

// Flies to the nearer corner but leaves the aircraft on the map there; the caller must follow with
// FinishAirMission. An aircraft already lost returns false and nothing moves.
bool ExitMissionAircraft(MessageOrigin fromMessage)
{
    UnitRecord* aircraft = gAirMissionUnit;
    if (!IsOnMap(aircraft)) return false;
    int ex, ey;
    if (fromMessage == FROM_MESSAGE && gAirMissionRoute.fixed) {
        ex = gAirMissionRoute.exitX;
        ey = gAirMissionRoute.exitY;
        ClampToMap(ex, ey);
    } else {
        PickCorner(aircraft->x, aircraft->y, false, ex, ey);
        gAirMissionRoute.exitX = int16_t(ex);
        gAirMissionRoute.exitY = int16_t(ey);
    }
    const int fx = aircraft->x, fy = aircraft->y;
    MarkHexUnit(ex, ey, 1);
    // The flight in has used up the aircraft's move, so it gets new points and its moved and done
    // flags are cleared. The no-end-spot flag is set for this one move only.
    aircraft->movePoints = 15;
    aircraft->flags &= ~(UNIT_FLAG_MOVED | UNIT_FLAG_DONE);
    aircraft->flags |= UNIT_FLAG_MAY_ACT | UNIT_FLAG_NO_END_SPOT;
    FillMoveMaps(aircraft, 255, 255);
    MoveUnitComplete(aircraft, ex, ey, NO_MESSAGE, fromMessage);
    aircraft->flags &= ~UNIT_FLAG_NO_END_SPOT;
    UnmarkHexUnit(fx, fy, 1);
    return true;
}

// Flies the cargo to the target, or back to its start if air defence engages the aircraft, then
// sets it down with the strength the aircraft has left. The cargo pointer is copied first because
// FinishAirMission clears the global one.
void FlyAirTransportMissionToTarget(int x, int y, MessageOrigin fromMessage)
{
    UnitRecord* aircraft = gAirMissionUnit;
    UnitRecord* cargo = gAirMissionCargo;
    if (!aircraft) return;
    // Kept as the way home, since the move below overwrites the aircraft's position.
    const int sx = aircraft->x, sy = aircraft->y;
    FillMoveMaps(aircraft, 255, 255);
    MoveUnitComplete(aircraft, x, y, NO_MESSAGE, fromMessage);
    if (!IsOnMap(aircraft)) {
        gAirMissionUnit = nullptr;
        gAirMissionCargo = nullptr;
        DeselectUnit();
        return;
    }
    int lx = aircraft->x, ly = aircraft->y;
    bool turnedBack = false;
    if (aircraft->flags & UNIT_FLAG_ADA_ENGAGED) {
        NotifyDisplay(&DisplayEvents::AirTransportTurnsBack);
        MarkHexUnit(sx, sy, 1);
        aircraft->movePoints = 45;
        aircraft->flags &= ~(UNIT_FLAG_MOVED | UNIT_FLAG_DONE);
        aircraft->flags |= UNIT_FLAG_MAY_ACT;
        FillMoveMaps(aircraft, 255, 255);
        MoveUnitComplete(aircraft, sx, sy, NO_MESSAGE, fromMessage);
        UnmarkHexUnit(x, y, 1);
        // The flight home can be shot at too, so the aircraft is tested again before landing.
        if (!IsOnMap(aircraft)) {
            gAirMissionUnit = nullptr;
            gAirMissionCargo = nullptr;
            DeselectUnit();
            return;
        }
        lx = sx;
        ly = sy;
        turnedBack = true;
    }
    // Must be read before FinishAirMission, which removes the aircraft and its record.
    const uint8_t strength = aircraft->strength;
    FinishAirMission();

    if (!IsOnMap(cargo)) {
        DeselectUnit();
        return;
    }
    // The cargo lands where the aircraft ended its flight, which need not be the hex that was
    // ordered.
    cargo->x = uint16_t(lx);
    cargo->y = uint16_t(ly);
    cargo->strength = strength;
    cargo->flags |= UNIT_FLAG_DONE;
    const bool infantry = CurrentEquipClass(cargo) == CLASS_INFANTRY;
    // Only infantry that reached the far end can still act. Other units, and infantry brought back
    // to the start, end their turn here.
    const bool finished = !infantry || turnedBack;
    if (!infantry) {
        cargo->flags &= ~(UNIT_FLAG_MAY_FIRE | UNIT_FLAG_MAY_ACT);
        cargo->flags |= UNIT_FLAG_ATTACKED;
    }
    // The cell is written by hand because the drawing and spotting below come before
    // RebuildUnitMap.
    gUnitMap[ly][lx].groundPlayer = cargo->player;
    gUnitMap[ly][lx].groundUnit = uint8_t(cargo->unitIx);
    NotifyDisplay(&DisplayEvents::UnitPictureOnHex, cargo);
    UnmarkHexUnit(lx, ly, 0);
    // The old ground path no longer leads to where the unit stands, so it is emptied. The test
    // keeps a unit without a path slot from writing past the table.
    if (cargo->pathSlot < MOVE_PATH_SLOTS) gUnitPathLength[cargo->pathSlot] = 0;
    EndUnitAction(cargo, finished, fromMessage);
    if (!finished && IsOnMap(cargo)) {
        // Infantry set down at the target still moves and fights this turn.
        SpotAround(GetSpottingRange(cargo, false), cargo->x, cargo->y, cargo->side, 2, nullptr,
                   cargo->level);
        UpdateEnemySpotted(0);
        UpdateEnemySpotted(1);
        // The done flag set at landing would stop the infantry from moving, so it is lifted again
        // and the movement maps are filled from the new hex.
        cargo->flags &= ~(UNIT_FLAG_MOVED | UNIT_FLAG_DONE);
        cargo->flags |= UNIT_FLAG_MAY_ACT;
        FillMoveMaps(cargo, 255, 255);
    }
    // A landing may uncover enemy units, so no earlier move can be taken back after it.
    gUndoAvailable = 0;
    RebuildUnitMap();
    SetUnitActive(cargo->player, cargo->unitIx, SCROLL_TO_UNIT, ON_EVERY_MACHINE);
}

// May be called with no mission in progress or after the aircraft was lost. Experience is stored
// before RemoveUnit, which clears the record it is read from.
void FinishAirMission()
{
    UnitRecord* aircraft = gAirMissionUnit;
    gAirMissionUnit = nullptr;
    gAirMissionCargo = nullptr;
    if (!aircraft) return;
    // An aircraft shot down on the way is already off the table: its combat kept what
    // the mission learnt (and lost), and its cleared record stores nothing here.
    StoreAirMissionExperience(aircraft);
    if (aircraft->status == UNIT_STATUS_FREE) return;
    if (IsOnMap(aircraft)) {
        // A carried mission marked the unit's hex on the ground layer and an entering aircraft
        // marks the air layer, so both are released.
        UnmarkHexUnit(aircraft->x, aircraft->y, 0);
        UnmarkHexUnit(aircraft->x, aircraft->y, 1);
    }
    RemoveUnit(aircraft, NO_ANIMATION, ON_EVERY_MACHINE);
}

// Gives up a mission before it is flown. No points are lost and the planned count stands, since
// only DoTheAirMission changes them.
void CancelAirMission()
{
    UnitRecord* aircraft = gAirMissionUnit;
    if (!aircraft) {
        NotifyDisplay(&DisplayEvents::AirMissionOver, false, false);
        return;
    }
    const bool carried = IsCarriedType(aircraft->airMission);
    if (carried) {
        UnitRecord* cargo = gAirMissionCargo;
        FinishAirMission();
        if (cargo) SetUnitActive(cargo->player, cargo->unitIx, SCROLL_TO_UNIT, ON_EVERY_MACHINE);
    } else {
        // The aircraft of a planned kind has been bought but not yet placed, so there are no hex
        // marks to release and no experience to store.
        gAirMissionUnit = nullptr;
        gAirMissionCargo = nullptr;
        if (aircraft->status != UNIT_STATUS_FREE)
            RemoveUnit(aircraft, NO_ANIMATION, ON_EVERY_MACHINE);
    }
    // A cancelled planned mission is still in the count, so more missions are reported as planned;
    // a carried one was never in the plan.
    NotifyDisplay(&DisplayEvents::AirMissionOver, !carried, true);
}
