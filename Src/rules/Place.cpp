// Deployment: the place table, the placement tests, placing and picking up units,
// and the scheduled arrivals.
#include "rules/Place.h"

#include <cstring>

#include "data/Equip.h"
#include "data/Map.h"
#include "data/Scenario.h"
#include "ground/Debug.h"
#include "rules/Events.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/RulesHooks.h"
#include "rules/Phase.h"
#include "rules/Rating.h"
#include "rules/Spotting.h"
#include "rules/Supply.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"
#include "rules/Victory.h"

PlaceEntry gPlaceTable[PLACE_TABLE_SIZE];
int16_t gPlaceCount = 0;
int16_t gPlaceTop = 0;
int16_t gPlaceSelected = -1;
uint8_t gPlaceEditMode = 0;
uint8_t gDeployFacing = 0;
ArrivedReinforcements gArrivedReinforcements[MAX_PLAYERS];

namespace {

// The fallback owners of transports for a country that has none of its own.
constexpr int COUNTRY_US = 1;
constexpr int COUNTRY_CHINA = 3;
constexpr int SPOT_KIND_UNIT = 2;

int UnitMedium(const UnitRecord* unit)
{
    const EquipRecord* e = UnitEquip(unit);
    return e && e->medium == MEDIUM_AIR ? MEDIUM_AIR : MEDIUM_SURFACE;
}

void ClearPlaceTable()
{
    std::memset(gPlaceTable, 0xFF, sizeof gPlaceTable);
    gPlaceCount = 0;
}

bool IsListed(int unitIx)
{
    for (int i = 0; i < gPlaceCount && i < PLACE_TABLE_SIZE; ++i)
        if (gPlaceTable[i].unitIx == unitIx) return true;
    return false;
}

bool TryPlaceArrival(UnitRecord& unit, int x, int y)
{
    // Every machine places the arrivals in its own turn change: nothing to send.
    return IsPlaceableHex(x, y, &unit) &&
           PlaceUnit(x, y, &unit, SKIP_TEST, NO_MESSAGE, SPOT_AROUND);
}

} // namespace

PlacePanel ShownPlacePanel()
{
    return gRulesHooks.shownPlacePanel();
}

void BuildPlaceTable(int player)
{
    ClearPlaceTable();
    gPlaceTop = 0;
    gPlaceSelected = -1;
    if (!IsValidPlayer(player)) return;
    for (int i = 0; i < MAX_UNITS_PER_PLAYER; ++i) {
        UnitRecord& u = gUnits[player][i];
        if (u.status != UNIT_STATUS_WAITING || u.arrivalTurn != 0) continue;
        // A waiting unit is not marked here: only this machine builds the table, and
        // the mark comes with the placing, which every machine plays alike.
        gPlaceTable[gPlaceCount++].unitIx = int16_t(i);
    }
    if (gPlaceCount > 0) gRulesHooks.sortUnitsForDisplay(gPlaceTable, gPlaceCount);
}

bool IsPlaceableHex(int x, int y, UnitRecord* unit)
{
    if (!unit) return false;
    if (x < 1 || y < 1 || x > gMapColumns - 2 || y > gMapRows - 2 || !IsHexOnMap(x, y))
        return false;
    const EquipRecord* e = UnitEquip(unit);
    if (!e) return false;
    const UnitMapCell& cell = gUnitMap[y][x];
    const uint8_t holder = e->medium == MEDIUM_AIR ? cell.airPlayer : cell.groundPlayer;
    if (holder < MAX_PLAYERS) return false;
    return GetMoveCost(GetHexTerrain(x, y), e->moveMode, gGroundCondition) != MOVE_COST_IMPASSABLE;
}

namespace {

// The deployment rules of play for a hex IsPlaceableHex takes. The first deployment of
// a scenario also takes the player's own deployment hexes (deployHexes) and counts
// supply hexes only, not supply units (withUnits off).
bool PlayPlacementAllowed(int x, int y, UnitRecord* unit, bool deployHexes, bool withUnits)
{
    const EquipRecord* e = UnitEquip(unit);
    const bool aircraft = IsAirClass(e->equipClass) && unit->currentEquip == unit->equipIds[0];
    if (aircraft) {
        const bool ownAirfield =
            GetHexTerrain(x, y) == TERRAIN_AIRFIELD && IsOwnSupplySource(x, y, unit->player);
        if (ownAirfield || e->equipClass != CLASS_HELICOPTER) return ownAirfield;
    }

    if (deployHexes && HexDeployPlayer(gHexMap[y][x].hexFlags) == int(unit->player)) return true;

    if (IsFriendlyHex(x, y, unit->player, withUnits)) return true;
    for (uint8_t dir : kHexNeighbourDirections) {
        int nx = x, ny = y;
        if (!StepHex(dir, nx, ny) || !IsHexOnMap(nx, ny)) continue;
        if (IsFriendlyHex(nx, ny, unit->player, withUnits)) return true;
    }
    return false;
}

} // namespace

bool CanPlaceUnit(int x, int y, UnitRecord* unit)
{
    if (!IsPlaceableHex(x, y, unit)) return false;
    const PlacePanel panel = ShownPlacePanel();
    if (panel == PLACE_PANEL_EDITOR) return true;
    return PlayPlacementAllowed(x, y, unit, panel == PLACE_PANEL_PLAY && gEditorDeploy != 0,
                                !gEditorDeploy);
}

bool CanPlaceReceivedUnit(int x, int y, UnitRecord* unit)
{
    if (!IsPlaceableHex(x, y, unit)) return false;
    // The sender's panel placed under the rules of play, or in the first turn under the
    // relaxed rules of a scenario's first deployment; this machine's own mode says
    // nothing about which.
    return PlayPlacementAllowed(x, y, unit, false, true) ||
           (gTurnNumber == 1 && PlayPlacementAllowed(x, y, unit, true, false));
}

bool PlaceUnit(int x, int y, UnitRecord* unit, PlacementTest skipTest, MessageSending send,
               PlacementSpotting spot)
{
    // The playback and the loaders skip the rules test, but their hex still comes from
    // outside and indexes the unit map.
    if (!unit || !IsHexOnMap(x, y) || unit->player >= MAX_PLAYERS || unit->unitIx < 0 ||
        unit->unitIx >= MAX_UNITS_PER_PLAYER ||
        (skipTest == TEST_PLACEMENT && !CanPlaceUnit(x, y, unit))) {
        DebugLog("ERROR PlaceUnit Failed \n");
        return false;
    }

    NotifyDisplay(&DisplayEvents::UnitPutOnHex, unit, x, y);

    unit->status = UNIT_STATUS_ON_MAP;
    unit->x = uint16_t(x);
    unit->y = uint16_t(y);
    // Unseen by the other side until its spotting finds the unit; the drawing shows the
    // viewer's own units regardless. The editor shows everything.
    SetUnitSightLevel(*unit, gInEditor ? 4 : 0);

    UnitMapCell& cell = gUnitMap[y][x];
    if (UnitMedium(unit) == MEDIUM_AIR) {
        cell.airPlayer = unit->player;
        cell.airUnit = uint8_t(unit->unitIx);
    } else {
        cell.groundPlayer = unit->player;
        cell.groundUnit = uint8_t(unit->unitIx);
    }

    if (spot == SPOT_AROUND) {
        SpotAround(GetSpottingRange(unit, false), x, y, unit->side, SPOT_KIND_UNIT, nullptr,
                   unit->level);
        if (gCurrentPlayer != -1) {
            UpdateEnemySpotted(0);
            UpdateEnemySpotted(1);
        }
    }
    if (send == SEND_MESSAGE) NotifySenders(&SenderEvents::UnitPlaced, x, y, unit, skipTest);
    return true;
}

void ReadyUnitForPlacing(UnitRecord* unit, bool inPlay)
{
    if (!unit) return;
    unit->flags &= ~(UNIT_FLAG_FIRE_SEEN | UNIT_FLAG_MOVE_SEEN | UNIT_FLAG_ATTACKED |
                     UNIT_FLAG_MOVED | UNIT_FLAG_DONE);
    unit->flags |= UNIT_FLAG_MAY_FIRE | UNIT_FLAG_MAY_ACT;
    if (inPlay) unit->flags |= UNIT_FLAG_DEPLOYING;
    ResetMovePoints(unit);
}

void SpotAroundPlayerUnits(int player)
{
    if (!IsValidPlayer(player)) return;
    for (UnitRecord& u : gUnits[player])
        if (u.status > UNIT_STATUS_WAITING)
            SpotAround(GetSpottingRange(&u, false), u.x, u.y, u.side, SPOT_KIND_UNIT, nullptr,
                       u.level);
    UpdateEnemySpotted(0);
    UpdateEnemySpotted(1);
}

bool PickUpUnit(UnitRecord* unit, MessageOrigin fromMessage)
{
    if (!unit || int(unit->player) != gCurrentPlayer) return false;
    // Only a unit on the map comes off it; a repeated message must not list it twice.
    if (unit->status != UNIT_STATUS_ON_MAP || IsListed(unit->unitIx) ||
        gPlaceCount >= PLACE_TABLE_SIZE || gPlaceCount < 0)
        return false;
    if (fromMessage == MADE_HERE) NotifySenders(&SenderEvents::UnitPickedUp, unit);

    unit->equipIds[1] = 0;
    SetUnitCurrentEquip(*unit, unit->equipIds[0]);
    unit->status = UNIT_STATUS_WAITING;
    unit->x = OFF_MAP_COLUMN;
    unit->y = OFF_MAP_ROW;

    NotifyDisplay(&DisplayEvents::UnitTakenOffMap, unit);

    gPlaceTable[gPlaceCount++].unitIx = unit->unitIx;
    return true;
}

void RemoveFromPlaceTable(int unitIx)
{
    int i = 0;
    while (i < gPlaceCount && i < PLACE_TABLE_SIZE && gPlaceTable[i].unitIx != unitIx)
        ++i;
    if (i >= gPlaceCount || i >= PLACE_TABLE_SIZE) {
        DebugPrintf("ERROR : Problem with gPlaceTable \n");
        return;
    }
    for (int j = i; j + 1 < gPlaceCount; ++j)
        gPlaceTable[j] = gPlaceTable[j + 1];
    gPlaceTable[gPlaceCount - 1].unitIx = -1;
    gPlaceTable[gPlaceCount - 1].sortKey = 0xFF;
    --gPlaceCount;

    if (ShownPlacePanel() == PLACE_PANEL_NONE) return;

    if (gPlaceTable[i].unitIx >= 0) {
        HighlightPlaceRow(i - gPlaceTop);
    } else if (i == 0 || gPlaceTable[i - 1].unitIx < 0) {
        gPlaceSelected = -1;
    } else {
        if (gPlaceTop > 0) --gPlaceTop;
        HighlightPlaceRow(i - 1 - gPlaceTop);
    }
    NotifyScreens(&ScreenEvents::PlaceListShrunk);
}

void HighlightPlaceRow(int row)
{
    const int entry = gPlaceTop + row;
    gPlaceSelected = entry >= 0 && entry < PLACE_TABLE_SIZE ? gPlaceTable[entry].unitIx : -1;
    NotifyScreens(&ScreenEvents::PlaceRowHighlighted, row);
}

int16_t FindTransportEquipment(int country, int side, bool air)
{
    const int wanted = air ? CLASS_AIR_TRANSPORT : CLASS_SEA_TRANSPORT;
    const int count = gEquipmentCount < MAX_EQUIPMENT ? gEquipmentCount : MAX_EQUIPMENT;
    auto firstOf = [&](int owner) -> int16_t {
        for (int i = 1; i < count; ++i)
            if (gEquipment[i].equipClass == wanted && gEquipment[i].country == owner)
                return int16_t(i);
        return -1;
    };
    const int16_t own = firstOf(country);
    if (own >= 0) return own;
    return firstOf(side == 1 ? COUNTRY_US : COUNTRY_CHINA);
}

void ArriveReinforcements(int player)
{
    if (!IsValidPlayer(player)) return;
    ArrivedReinforcements& arrived = gArrivedReinforcements[player];
    arrived = ArrivedReinforcements{};
    int listed = 0;

    for (int i = 0; i < MAX_UNITS_PER_PLAYER; ++i) {
        UnitRecord& u = gUnits[player][i];
        if (u.status != UNIT_STATUS_WAITING || u.arrivalTurn == 0 || u.arrivalTurn > gTurnNumber)
            continue;
        const int direction = DirectionToTarget(u.x, u.y, gMapColumns / 2, gMapRows / 2);
        u.facing = gFacingFrame[direction & 15];

        // Arrivals are held to the part of the test that holds in every mode: the full
        // test would keep a reinforcement far from supply off the map for good.
        bool placed = TryPlaceArrival(u, u.x, u.y);
        for (int d = 0; !placed && d < 6; ++d) {
            int nx = u.x, ny = u.y;
            if (StepHex(kHexNeighbourDirections[d], nx, ny)) placed = TryPlaceArrival(u, nx, ny);
        }
        if (!placed) continue;

        arrived.pending = 1;
        // The main screen names the first ten; later arrivals are placed all the same.
        if (listed < ARRIVALS_LISTED) arrived.units[listed++] = int16_t(i);

        const EquipRecord* own = GetEquip(u.equipIds[0]);
        if (GetHexTerrain(u.x, u.y) == TERRAIN_OCEAN && own && IsGroundClass(own->equipClass)) {
            const int16_t transport =
                FindTransportEquipment(u.country, gPlayerTable[player].side, false);
            if (transport >= 0) {
                u.equipIds[1] = uint16_t(transport);
                // Every machine boards its arrivals in its own turn change, as it places
                // them: nothing to send.
                SwitchUnitEquipment(&u, 1, NO_MESSAGE);
            }
        }
    }
}
