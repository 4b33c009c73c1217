// What the editors hand the layers below them, installed once at start-up (InstallLayers):
// the rows of the game-mode and key-command tables for the editor screens and the map
// chooser and their listener of the rules' events (InstallEditorsLayer), and their
// entries of the shell's hook record (the map editor's window procedure, the first
// player of a scenario loaded to edit).
#pragma once

void InstallEditorsLayer();
void InstallEditorsShellHooks();
// The editors' whole part: their layer, then their entries of the shell's record.
void InstallEditorsPart();
