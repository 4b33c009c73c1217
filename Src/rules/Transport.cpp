// Transports and the undo of a move.
#include "rules/Transport.h"

#include "data/Equip.h"
#include "data/Map.h"
#include "data/Scenario.h"
#include "rules/Events.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Phase.h"
#include "rules/Rating.h"
#include "rules/Spotting.h"
#include "rules/Supply.h"
#include "rules/Unitmove.h"

DisembarkHex gDisembarkHexes[MAX_DISEMBARK_HEXES];
uint8_t gDisembarkHexCount = 0;

namespace {

constexpr uint8_t NO_PLAYER = 255;

// The map's outer ring is never a landing hex.
bool InsideOuterRing(int x, int y)
{
    return x >= 1 && y >= 1 && x <= gMapColumns - 2 && y <= gMapRows - 2;
}

bool LayerHoldsUnit(int x, int y, int layer)
{
    const UnitMapCell& cell = gUnitMap[y][x];
    return (layer == MEDIUM_AIR ? cell.airPlayer : cell.groundPlayer) < MAX_PLAYERS;
}

bool RidesTransport(const UnitRecord* unit)
{
    return unit->equipIds[1] != 0 && unit->currentEquip == unit->equipIds[1];
}

// The transport of the unit's country, 0 when it has none (or the country is not one).
int TransportOfCountry(const int16_t* byCountry, int country)
{
    if (country < 0 || country >= COUNTRY_COUNT) return 0;
    int number = byCountry[country];
    return number > 0 && number < MAX_EQUIPMENT ? number : 0;
}

bool OwnMoveModeEnters(const EquipRecord& own, int x, int y)
{
    return GetMoveCost(GetHexTerrain(x, y), own.moveMode, gGroundCondition) != MOVE_COST_IMPASSABLE;
}

void AddDisembarkHex(int x, int y)
{
    if (gDisembarkHexCount >= MAX_DISEMBARK_HEXES) return;
    gDisembarkHexes[gDisembarkHexCount++] = {int16_t(x), int16_t(y)};
}

void LeaveLayer(const UnitRecord* unit, int layer)
{
    if (!IsHexOnMap(unit->x, unit->y)) return;
    UnitMapCell& cell = gUnitMap[unit->y][unit->x];
    uint8_t& player = layer == MEDIUM_AIR ? cell.airPlayer : cell.groundPlayer;
    uint8_t& ix = layer == MEDIUM_AIR ? cell.airUnit : cell.groundUnit;
    // Only the unit's own entry goes; another unit recorded there stays.
    if (player != unit->player || ix != uint8_t(unit->unitIx)) return;
    player = NO_PLAYER;
    ix = NO_PLAYER;
}

void ReturnToPool(uint8_t& pool)
{
    if (pool < 255) ++pool;
}

} // namespace

bool CanSwitchEquipment(UnitRecord* unit, int slot)
{
    if (!unit || slot < 0 || slot > 1) return false;
    if (unit->currentEquip == unit->equipIds[slot]) return true;
    if (unit->flags & (UNIT_FLAG_MOVED | UNIT_FLAG_DONE)) return false;
    if (slot == 0 && unit->equipIds[0] == 0) return false;
    const EquipRecord* own = GetEquip(unit->equipIds[0]);
    if (!own || unit->player >= MAX_PLAYERS || !IsHexOnMap(unit->x, unit->y)) return false;
    const int x = unit->x, y = unit->y;

    if (slot == 1) {
        const ScenarioPlayer& pools = gScenarioPlayers[unit->player];
        const int terrain = GetHexTerrain(x, y);
        // A country without a transport of the kind has nothing to board: boarding
        // would leave the unit with equipment 0.
        if (terrain == TERRAIN_AIRFIELD)
            return pools.airTransports != 0 && IsOwnSupplySource(x, y, unit->player) &&
                   (own->transportType == TRANSPORT_AIR_MOBILE ||
                    own->transportType == TRANSPORT_AIRBORNE) &&
                   !LayerHoldsUnit(x, y, MEDIUM_AIR) &&
                   TransportOfCountry(gAirTransportByCountry, unit->country) != 0;
        if (terrain == TERRAIN_PORT)
            return pools.seaTransports != 0 && own->transportType != TRANSPORT_NONE &&
                   TransportOfCountry(gSeaTransportByCountry, unit->country) != 0;
        return false;
    }

    if (RidesTransport(unit)) {
        const int transportClass = CurrentEquipClass(unit);
        if (transportClass == CLASS_AIR_TRANSPORT || transportClass == CLASS_SEA_TRANSPORT)
            return FindDisembarkHexes(unit);
    }
    return OwnMoveModeEnters(*own, x, y);
}

bool FindDisembarkHexes(UnitRecord* unit)
{
    gDisembarkHexCount = 0;
    for (DisembarkHex& h : gDisembarkHexes)
        h = {-1, -1};
    if (!unit || !RidesTransport(unit)) return false;
    const EquipRecord* own = GetEquip(unit->equipIds[0]);
    if (!own || !IsHexOnMap(unit->x, unit->y)) return false;
    const int x = unit->x, y = unit->y;

    if (CurrentEquipClass(unit) == CLASS_AIR_TRANSPORT &&
        own->transportType != TRANSPORT_AIRBORNE) {
        // Air-mobile troops need the runway they stand on.
        if (GetHexTerrain(x, y) == TERRAIN_AIRFIELD && !LayerHoldsUnit(x, y, MEDIUM_SURFACE))
            AddDisembarkHex(x, y);
        return gDisembarkHexCount > 0;
    }

    auto consider = [&](int cx, int cy) {
        if (InsideOuterRing(cx, cy) && OwnMoveModeEnters(*own, cx, cy) &&
            !LayerHoldsUnit(cx, cy, MEDIUM_SURFACE))
            AddDisembarkHex(cx, cy);
    };
    consider(x, y);
    for (uint8_t dir : kHexNeighbourDirections) {
        int nx = x, ny = y;
        if (StepHex(dir, nx, ny) && IsHexOnMap(nx, ny)) consider(nx, ny);
    }
    return gDisembarkHexCount > 0;
}

bool EmbarkUnit(UnitRecord* unit, MessageOrigin fromMessage)
{
    if (!CanSwitchEquipment(unit, 1)) return false;
    // Already aboard: boarding again would take a second transport from the pool.
    if (RidesTransport(unit)) return false;
    ScenarioPlayer& pools = gScenarioPlayers[unit->player];
    if (GetHexTerrain(unit->x, unit->y) == TERRAIN_AIRFIELD) {
        unit->equipIds[1] = uint16_t(TransportOfCountry(gAirTransportByCountry, unit->country));
        --pools.airTransports;
    } else {
        unit->equipIds[1] = uint16_t(TransportOfCountry(gSeaTransportByCountry, unit->country));
        --pools.seaTransports;
    }
    if (fromMessage == MADE_HERE) NotifySenders(&SenderEvents::UnitEmbarked, unit);
    SwitchUnitEquipment(unit, 1, NO_MESSAGE);
    return true;
}

bool DisembarkUnit(UnitRecord* unit, int x, int y, MessageOrigin fromMessage)
{
    if (!unit || unit->player >= MAX_PLAYERS || !RidesTransport(unit)) return false;
    const int transportClass = CurrentEquipClass(unit);
    // The landing hex must be one the rules offer; a peer's message is held to the same.
    FindDisembarkHexes(unit);
    bool listed = false;
    for (int i = 0; i < gDisembarkHexCount; ++i)
        if (gDisembarkHexes[i].x == x && gDisembarkHexes[i].y == y) listed = true;
    if (!listed) return false;

    if (fromMessage == MADE_HERE) NotifySenders(&SenderEvents::UnitDisembarked, unit, x, y);
    ScenarioPlayer& pools = gScenarioPlayers[unit->player];
    // A ship or an aircraft goes back to its pool; a unit's own truck or carrier is
    // simply given up.
    if (transportClass == CLASS_AIR_TRANSPORT) {
        ReturnToPool(pools.airTransports);
        LeaveLayer(unit, MEDIUM_AIR);
    } else {
        if (transportClass == CLASS_SEA_TRANSPORT) ReturnToPool(pools.seaTransports);
        LeaveLayer(unit, MEDIUM_SURFACE);
    }

    unit->x = uint16_t(x);
    unit->y = uint16_t(y);
    unit->flags |= UNIT_FLAG_DONE;
    unit->flags &= ~UNIT_FLAG_MAY_FIRE;
    UnitMapCell& cell = gUnitMap[y][x];
    cell.groundPlayer = unit->player;
    cell.groundUnit = uint8_t(unit->unitIx);

    unit->equipIds[1] = 0;
    SwitchUnitEquipment(unit, 0, NO_MESSAGE);

    NotifyDisplay(&DisplayEvents::UnitLanded, unit);

    // The landing is no move along a path and the movement map holds another unit's
    // move: the unit spots from the landing hex, and its turn is over.
    unit->pathSlot = MOVE_PATH_SLOTS;
    EndUnitAction(unit, true, fromMessage);
    unit->movePoints = 0;
    unit->flags |= UNIT_FLAG_MOVED;
    unit->flags &= ~UNIT_FLAG_MAY_ACT;
    RebuildUnitMap();
    return true;
}

bool CanUndoMove()
{
    if (!IsLocalPlayersTurn() || gActiveUnit < 0) return false;
    return MayTakeBackMove(GetUnit(gCurrentPlayer, gActiveUnit));
}

bool MayTakeBackMove(const UnitRecord* unit)
{
    if (!gUndoAvailable || !unit || gActiveUnit < 0 || unit->player != gCurrentPlayer ||
        unit->unitIx != gActiveUnit)
        return false;
    if (unit->status != UNIT_STATUS_ON_MAP || !IsValidMoveUndo(gMoveUndo)) return false;
    return !((unit->flags & UNIT_FLAG_ATTACKED) && !(gMoveUndo.flags & UNIT_FLAG_ATTACKED));
}

uint8_t WhyNoUndo()
{
    const UnitRecord* unit = gActiveUnit >= 0 ? GetUnit(gCurrentPlayer, gActiveUnit) : nullptr;
    if (!unit || unit->status != UNIT_STATUS_ON_MAP) return UNDO_NO_UNIT;
    if (!gUndoAvailable) return gUndoRefusal;
    // A recon unit's attack leaves the flag set: the attack made the move final.
    if ((unit->flags & UNIT_FLAG_ATTACKED) && !(gMoveUndo.flags & UNIT_FLAG_ATTACKED))
        return UNDO_ATTACKED;
    return UNDO_NO_MOVE;
}

bool UndoMove(UnitRecord* unit, MessageOrigin fromMessage)
{
    if (!unit || unit->player >= MAX_PLAYERS) return false;
    if (!RestoreUndoState(unit)) return false;
    FillMoveMaps(unit, 255, 255);

    // The peers get the snapshot as it was taken, capture included, so that they give
    // the hex back too.
    if (fromMessage == MADE_HERE)
        NotifySenders(&SenderEvents::MoveUndone, unit->player, unit->unitIx);

    NotifyDisplay(&DisplayEvents::MoveTakenBack, unit);
    gMoveUndo.captured = 0;
    CloseUndo(UNDO_NO_MOVE);
    return true;
}
