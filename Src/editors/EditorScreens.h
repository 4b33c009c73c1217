// What the editors hand the layers below them, installed once at start-up: the rows of
// the game-mode and key-command tables for the editor screens and the map chooser, their
// side of the screens' editor table (shell/EditorEntries.h) and their listener of the
// rules' events.
#pragma once

void InstallEditorsLayer();
