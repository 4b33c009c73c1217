// A snapshot of what every machine of a game must hold alike, for tests that compare
// two ways of playing the same actions byte for byte.
#pragma once
#include <string>

#include "rules/GameState.h"

// Everything one machine of a network game must hold alike: the shared game state, the
// turn (its number, the slot on turn and that slot's selected unit) with it.
struct MachineState {
    GameState game;
};
MachineState CaptureMachine();
// The snapshot without what each machine's own display keeps inside the unit records:
// the level a move last showed a unit at (the high nibble of its sight byte), which
// depends on who watches. Machines with different viewers compare these.
MachineState CaptureSharedMachine();
void RestoreMachine(const MachineState& s);

// The first offset at which two snapshots differ, -1 when they are equal byte for byte.
long FirstDifference(const MachineState& a, const MachineState& b);
// The GameState member that holds a byte offset, for failure messages.
std::string GameStateMemberAt(long offset);
