// Stand-ins for the network game's screens (see the header). Each does what a game
// without them needs: the set-up screen installs no buttons and draws nothing, and no
// chat window is rendered, so the chat lines stay in gChatLines. Each is weak, so the
// real screen's definition takes its place once linked.
#include "network/NetworkPlaceholders.h"

#define PLACEHOLDER __attribute__((weak))

PLACEHOLDER void InitMultiplayerScreen() {}
PLACEHOLDER void DrawMultiplayerScreen() {}
PLACEHOLDER void StartMPlayGameCommand() {}
PLACEHOLDER uint8_t gMultiplayerPanelTop = 255;

PLACEHOLDER void DrawChatWindow() {}
PLACEHOLDER void BlitChatWindow() {}
