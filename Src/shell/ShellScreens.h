// What the shell hands the layers below it, installed once at start-up: the rows of the
// game-mode and key-command tables for the game's screens, the main window procedures
// and the main loop's steps that the engine's own loops call, the screens' side of a
// computer turn's display and their listener of the rules' events.
#pragma once

void InstallShellLayer();
// The key-command rows alone (ShellKeys.cpp); InstallShellLayer calls it.
void InstallShellKeyCommands();
