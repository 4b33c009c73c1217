// The system's requests to end the program: SIGTERM (a desktop's log-out, kill),
// SIGINT (Ctrl+C in the terminal) and SIGHUP (the terminal closed). The handler only
// counts the signal; each window queue turns a counted signal into the window's close,
// which every loop of the program serves, and the close then ends the program in order
// without a question (EndSignalled tells it apart from the player's own close).
#pragma once

// Installs the handler for the three signals, keeping what was there before; a second
// call changes nothing. Clears what an earlier run counted.
void InstallEndSignals();
// Puts back what was there before InstallEndSignals.
void RemoveEndSignals();
// A signal came since InstallEndSignals.
bool EndSignalled();
// True once for each signal that came since the last call: the window queue's cue to
// post a close (one per signal, so a second signal is never lost in a first close's
// handling).
bool TakeEndSignal();
