// The game's side of the dialog layer (platform/Dialog.h): dialogs open over the last
// frame the game showed, present through the display, keep the music going and feed
// the headless player's script while they wait; typed text follows the language's
// printable bytes. And the two dialogs of the modal overlays.
#pragma once
#include <cstdint>

// Installs the dialog host; the start-up calls it once the display and the font are up,
// and tests that run dialogs without the whole program.
void InstallDialogHost();
void RemoveDialogHost();
// The debug message box: the editors' compile commands show their diagnostics in it
// while they run. In play a debug message goes to the log only, so no box stops a game
// (or a scripted walk) in the middle of a turn.
void ShowDebugMessageBoxes(bool on);

// Dialog 122: a new text (taken with GameCalloc) or null when cancelled.
char* TextInputDialog();
