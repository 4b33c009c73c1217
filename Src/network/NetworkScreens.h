// What the network hands the layers below it, installed once at start-up: the
// multiplayer screen's rows of the game-mode and key-command tables, the message pump
// of the waits, the move message of the map code and the chat window's picture, its
// side of the screens' session table (shell/Session.h) and its listener of the rules'
// events, which sends this machine's actions.
#pragma once

void InstallNetworkLayer();
