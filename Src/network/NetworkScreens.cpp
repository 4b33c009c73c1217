// The network's rows of the engine's tables, its entries of the engine's and the
// shell's hook records, and its listener of the rules.
#include "network/NetworkScreens.h"

#include "engine/EngineHooks.h"
#include "engine/Accel.h"
#include "engine/Gui.h"
#include "network/Mplay.h"
#include "network/Mpscreen.h"
#include "network/Remote.h"
#include "network/RulesSenders.h"
#include "network/comm.h"
#include "network/lobby.h"
#include "rules/Events.h"
#include "shell/ShellHooks.h"

namespace {

const GameModeRow kNetworkModes[] = {
    {MODE_MULTIPLAYER, {InitMultiplayerScreen, DrawMultiplayerScreen, nullptr}},
};
const KeyCommandModeRow kNetworkKeys[] = {
    {MODE_MULTIPLAYER, {.escape = StartMPlayGameCommand}},
};

void InstallNetworkScreens()
{
    InstallGameModes(kNetworkModes);
    InstallKeyCommands(kNetworkKeys);
}

} // namespace

void InstallNetworkLayer()
{
    InstallNetworkScreens();
    AddRulesListener(&NetworkRulesListener());
}

void InstallNetworkEngineHooks()
{
    gEngineHooks.serveNetworkWhileWaiting = ReceiveMessages;
    gEngineHooks.blitChatWindow = BlitChatWindow;
}

void InstallNetworkShellHooks()
{
    ShellHooks& h = gShellHooks;
    h.playIncomingMessages = ReceiveMessages;
    h.refreshSessionList = RefreshSessionList;
    h.sessionOpen = NetworkOpen;
    h.closeSession = CloseNetworkSession;
    h.connectUsingLobby = [](int16_t& refusalLine) {
        const uint8_t answer = ConnectUsingLobby();
        refusalLine = gLobbyRefusalLine;
        return answer;
    };
    h.sendPlayerQuit = MessagePlayerQuit;
    h.sendChat = MessageChat;
    h.drawChatWindow = DrawChatWindow;
}
