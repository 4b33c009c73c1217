// The editors' part of the engine's tables: the rows of the game-mode and key-command
// tables for the editor screens and the map chooser. Installed once at start-up.
#pragma once

void InstallEditorScreens();
