// Clicks on the main map: selecting, moving and attacking with units, the unit
// information screen, air mission targets, an engineer blowing a bridge, and jumps from
// the strategic view.
#pragma once
#include <cstdint>

#include "engine/InterfaceShapes.h"
#include "engine/ScreenState.h"
#include "rules/CallFlags.h"

struct UnitRecord;

// --- Map clicks ------------------------------------------------------------------------
// A right click armed the demolition of a bridge beside the selected engineer; the
// status line disarms it when the pointer reaches another hex.
extern uint8_t gBridgeDemolitionArmed;
// The cursor frames of the demolition: armed, and the bridge going up.
constexpr int16_t CURSOR_DEMOLITION_ARMED = 29;
constexpr int16_t CURSOR_DEMOLITION = 30;

void MapLeftClick();

// --- Bridges -----------------------------------------------------------------------------
// The bridge (map object of the current picture) standing on a hex; -1 none.
int16_t FindMapObjectAt(int x, int y);
// The unit may blow the bridge on the hex now: it is on the map, has not fired this
// turn, stands next to the hex, is infantry with engineer capacity, and the hex holds a
// bridge that is standing and not marked unblowable. The bridge's index, else -1.
int16_t CanDemolishBridge(const UnitRecord* unit, int column, int row);
// Blows the bridge on the hex with the engineer (the rules' BlowBridge, with the bridge
// this map picture has there) and shows it blown; RestoreBlownBridges cuts the roads
// again after the map file is reloaded. The click and the playback of a received
// demolition both come here; only the click shows the demolition cursor and raises the
// event that tells the other machines. 1 when blown, 0 (nothing changed) when the unit
// may not blow it.
uint8_t DemolishBridge(UnitRecord* unit, int column, int row, MessageOrigin fromMessage);

// --- What the rules and the files call of the map clicks.
void MapRightClick();
// Cuts the roads of every bridge that the map-object state marks as blown, for a game
// whose map was just read again from its map file (a saved game's load).
void RestoreBlownBridges();
