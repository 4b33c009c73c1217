// What the shell hands the layers below it, installed once at start-up (InstallLayers):
// the rows of the game-mode and key-command tables for the game's screens and their
// listener of the rules' events (InstallShellLayer), and the shell's entries of the
// engine's, the rules', the computer opponent's and the game files' hook records, one
// installer each.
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
// The display's answers to the game files' loads and saves.
void InstallShellGameFileHooks();
// The shell's whole part, in the order the start-up needs: its layer, then its entries of
// every record below it (a program of the shell and the layers below it calls this after
// the engine's own InstallEngineLayer).
void InstallShellPart();
// The key-command rows alone (ShellKeys.cpp); InstallShellLayer calls it.
void InstallShellKeyCommands();
