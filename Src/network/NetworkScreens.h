// What the network hands the layers below it, installed once at start-up (InstallLayers):
// the multiplayer screen's rows of the game-mode and key-command tables and its
// listener of the rules' events, which sends this machine's actions
// (InstallNetworkLayer); its entries of the engine's hook record (the message pump of
// the waits, the chat window's picture), of the shell's (the session) and of the
// protocol's (the handlers of received messages, the transport's notices).
#pragma once

void InstallNetworkLayer();
void InstallNetworkEngineHooks();
void InstallNetworkShellHooks();
void InstallNetworkProtocolHooks();
// The network's whole part: its layer, then its entries of the records below it. It
// comes after the shell's part, as the listeners of the rules' events hear in order.
void InstallNetworkPart();
