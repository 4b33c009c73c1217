// Stand-ins for the main map screen and the map clicks while the two are built side by
// side: each module's own definitions replace its block here (they are weak).
#include "engine/Hotspot.h"
#include "shell/Mainscrn.h"
#include "shell/Mapclick.h"

#define PLACEHOLDER __attribute__((weak))

// --- The map clicks and the chat --------------------------------------------------------
PLACEHOLDER uint8_t gBridgeDemolitionArmed = 0;
PLACEHOLDER uint8_t gChatReopen = 0;
PLACEHOLDER void MapLeftClick() {}
PLACEHOLDER void ToggleChatWindow() {}
PLACEHOLDER void ChatInputLoop() {}
PLACEHOLDER void EnableChatLines(bool) {}
PLACEHOLDER void ShowStatusLines(bool) {}
PLACEHOLDER void CancelTextEntry() {}
