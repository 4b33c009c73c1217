// The moves as a player's click, the computer and a received message make them, and the
// retreat or advance after combat: the rules' half of each (the unit's hex, its facing
// from the path's last step, captures, spotting, the end of its action), with the events
// by which the display shows the unit's picture running the path (rules/Events.h). With
// no display listening a move reaches the same game state at once.
#pragma once
#include <cstdint>

#include "rules/CallFlags.h"

struct UnitRecord;

// 1 when the unit moved and is still on the map (or already stood there), else 0.
// sendMessage: the other machines are told; fromMessage: a received move played here.
uint8_t MoveUnitComplete(UnitRecord* unit, int column, int row, MessageSending sendMessage,
                         MessageOrigin fromMessage);
// A received move that is not shown: 1 when the unit already stood there, else 0.
uint8_t MoveUnitNoShow(UnitRecord* unit, int column, int row, MessageOrigin fromMessage);
// A retreat or an advance after combat: the unit moves to the hex along a one-step
// path, shown. The given record (a combat slot's copy) and the table record of the
// same player and index both end on the hex, unentrenched.
void AnimateRetreat(UnitRecord* unit, int column, int row);
