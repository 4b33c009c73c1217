// The network's part of the engine's tables and hooks: the multiplayer screen's rows
// of the game-mode and key-command tables, the message pump of the waits, the move
// message of the map code and the chat window's picture. Installed once at start-up.
#pragma once

void InstallNetworkScreens();
