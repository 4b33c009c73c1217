// The session facts the game's screens share with the network. What they ask of the
// session goes through the shell's hooks (shell/ShellHooks.h).
#pragma once
#include <cstdint>

extern uint8_t gKeepNetSession; // the set-up screen opens at the game room, session kept
extern uint8_t gSessionLost;    // the session has ended
// The session's players (2..4); in the hex-property editor, the number of active slots
// its player buttons cycle below.
extern uint8_t gNumPlayersInGame;
