// Blowing a bridge with an engineer.
#include "rules/Bridge.h"

#include "data/Equip.h"
#include "data/Map.h"
#include "rules/Events.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Unit.h"

// Decides whether an engineer may blow a bridge and carries it out. BlowBridge runs both tests
// before changing anything, then cuts the roads, marks the bridge blown and uses up the engineer's
// attack. Markers and map-object state share one bridge index, so their sizes must match.
uint8_t gScenarioMarkers[BRIDGE_MARKER_COUNT] = {};

static_assert(BRIDGE_MARKER_COUNT == MAP_OBJECTS_PER_PICTURE);

namespace {

// Hex sides a road can leave by: 2 and 6 point straight sideways, between two sides.
constexpr bool IsHexSide(int direction)
{
    return direction != 2 && direction != 6;
}

} // namespace

bool EngineerMayBlowAt(const UnitRecord* unit, int column, int row)
{
    if (!unit || unit->status != UNIT_STATUS_ON_MAP || (unit->flags & UNIT_FLAG_ATTACKED))
        return false;
    if (!IsHexOnMap(column, row) || HexDistance(unit->x, unit->y, column, row) != 1) return false;
    const EquipRecord* e = UnitEquip(unit);
    return e && e->equipClass == CLASS_INFANTRY &&
           (e->flags & (EQUIP_ENGINEER_1 | EQUIP_ENGINEER_2));
}

bool BridgeMayBeBlown(int bridge)
{
    // A bridge already blown has nothing left to blow.
    return bridge >= 0 && bridge < BRIDGE_MARKER_COUNT && !gScenarioMarkers[bridge] &&
           !gMapObjectState[bridge];
}

void CutHexRoads(int column, int row)
{
    if (!IsHexOnMap(column, row)) return;
    // The loop works from this copy, and the hex's own roads are cleared last.
    const uint8_t roads = gMapHexes[row][column].roads;
    for (int d = 0; d < 8; ++d) {
        if (!IsHexSide(d) || !(roads & (1u << d))) continue;
        int x = column, y = row;
        if (!StepHex(d, x, y)) continue;
        // The neighbour's matching road bit is the opposite direction, four steps round: a road
        // leaving by 1 arrives by 5, and one leaving by 5 arrives by (5 + 4) % 8 = 1.
        gMapHexes[y][x].roads &= uint8_t(~(1u << ((d + 4) % 8)));
    }
    gMapHexes[row][column].roads = 0;
}

uint8_t BlowBridge(UnitRecord* unit, int column, int row, int bridge, MessageOrigin fromMessage)
{
    if (!EngineerMayBlowAt(unit, column, row) || !BridgeMayBeBlown(bridge)) return 0;
    CutHexRoads(column, row);
    gMapObjectState[bridge] = 1;
    // Setting UNIT_FLAG_ATTACKED makes EngineerMayBlowAt refuse this unit while the flag stays
    // set.
    unit->flags = (unit->flags | UNIT_FLAG_ATTACKED | UNIT_FLAG_FIRE_SEEN) & ~UNIT_FLAG_MAY_FIRE;
    if (fromMessage == MADE_HERE) NotifySenders(&SenderEvents::BridgeDemolished, unit, column, row);
    return 1;
}
