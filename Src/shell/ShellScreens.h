// The shell's part of the engine's tables and hooks: the rows of the game-mode and
// key-command tables for the game's screens, the main window procedures and the main
// loop's steps that the engine's own loops call. Installed once at start-up.
#pragma once

void InstallShellScreens();
// The key-command rows alone (ShellKeys.cpp); InstallShellScreens calls it.
void InstallShellKeyCommands();
