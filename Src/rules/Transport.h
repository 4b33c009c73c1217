// Transports and the undo of a move. A unit has two equipment slots: its own
// equipment and a transport. While it rides the transport, the transport is its
// current equipment, so it moves, is shown and is attacked as the transport. Naval
// and air transports come from per-player pools kept in the scenario players
// (airTransports, seaTransports): a unit boards at a port or at an own airfield and
// is put down on a hex beside it.
#pragma once
#include <cstdint>

#include "rules/CallFlags.h"
#include "rules/Unit.h"

// Where a transported unit may be put down: filled by FindDisembarkHexes, read by the
// computer opponent.
struct DisembarkHex {
    int16_t x, y;
};
constexpr int MAX_DISEMBARK_HEXES = 9;
extern DisembarkHex gDisembarkHexes[MAX_DISEMBARK_HEXES];
extern uint8_t gDisembarkHexCount;

// Whether the unit may make slot 0 (its own equipment) or slot 1 (a transport)
// current now.
bool CanSwitchEquipment(UnitRecord* unit, int slot);
// Fills the landing list for a unit that rides its transport; true when it holds a hex.
bool FindDisembarkHexes(UnitRecord* unit);
// Boards a naval transport at a port or an air transport at an own airfield, taking
// one from the player's pool. True when the unit boarded.
bool EmbarkUnit(UnitRecord* unit, MessageOrigin fromMessage);
// Puts a transported unit down on (x, y), one of the hexes FindDisembarkHexes lists,
// and gives a ship or an aircraft back to its pool (a land transport is given up). True when the
// unit was put down; any other call (no transport, a hex not in the list, as a peer's message may
// ask) changes nothing.
bool DisembarkUnit(UnitRecord* unit, int x, int y, MessageOrigin fromMessage);
// Takes the unit's last move back from gMoveUndo. True when the snapshot was put back.
bool UndoMove(UnitRecord* unit, MessageOrigin fromMessage);
// Whether the person on turn may take the selected unit's last move back now (main-bar
// button 2 and key X): the undo flag is set, a unit of the player on turn is selected
// and on the map, the snapshot is sound, and the unit has not attacked since it was
// taken (an attack that left a recon unit free to move on does not clear the flag).
bool CanUndoMove();
// The same test for one unit, whoever's machine plays the turn: the unit is the one on
// turn's selected unit and its last move may be taken back.
bool MayTakeBackMove(const UnitRecord* unit);
// While CanUndoMove is false on the local player's turn: why (an UndoRefusal).
uint8_t WhyNoUndo();
