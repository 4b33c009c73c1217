// Blowing a bridge: an engineer beside a bridge's hex cuts the roads that cross it, and
// the bridge's map-object state records it as blown.
#pragma once
#include <cstdint>

#include "rules/CallFlags.h"

struct UnitRecord;

// One byte per bridge of the map picture (the map object's index): nonzero marks a
// bridge that cannot be blown.
constexpr int BRIDGE_MARKER_COUNT = 44;
extern uint8_t gScenarioMarkers[BRIDGE_MARKER_COUNT];

// An engineer that may blow a bridge on the hex: on the map, not yet fired this turn,
// beside the hex, infantry with engineer capacity.
bool EngineerMayBlowAt(const UnitRecord* unit, int column, int row);
// The bridge (a map object's index) still stands and is not marked to stand.
bool BridgeMayBeBlown(int bridge);
// Cuts the road links of a hex both ways: each road leaving it loses its other end in
// the neighbour, then the hex loses all of its own.
void CutHexRoads(int column, int row);
// Blows the bridge on the hex with the engineer; bridge is the map object that stands
// there (the map picture's lookup, which the rules do not hold, finds it). The road
// links of the hex are
// cut both ways, the bridge's map-object state records it as blown (saved games carry
// that state) and the engineer has fired for the turn. This machine's own demolition
// raises BridgeDemolished; a received one (fromMessage) raises nothing. 1 when blown,
// 0 (nothing changed) when the unit may not blow it.
uint8_t BlowBridge(UnitRecord* unit, int column, int row, int bridge, MessageOrigin fromMessage);
