// What the shell hands the layers below it, installed once at start-up (InstallLayers):
// the rows of the game-mode and key-command tables for the game's screens and their
// listener of the rules' events (InstallShellLayer), and the shell's entries of the
// engine's, the rules' and the computer opponent's hook records, one installer each.
#pragma once

void InstallShellLayer();
// The main window procedures and the main loop's steps that the engine's own loops
// call, the orderly and the fatal end, and the mode switch's closing of the deployment
// panel.
void InstallShellEngineHooks();
// The deployment panel placement asks after, the list's display order, and whether an
// editing screen shows.
void InstallShellRulesHooks();
// What the screens do before a computer turn plays.
void InstallShellAiHooks();
// The key-command rows alone (ShellKeys.cpp); InstallShellLayer calls it.
void InstallShellKeyCommands();
