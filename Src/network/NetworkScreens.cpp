// The network's rows of the engine's tables, its hooks, its session entries and its
// listener of the rules.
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
#include "shell/Session.h"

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

    gEngineHooks.receiveMessages = ReceiveMessages;
    gEngineHooks.drawChatWindow = BlitChatWindow;
}

// The network's side of the screens' session table.
void InstallNetworkSessionEntries()
{
    NetworkSession s;
    s.receiveMessages = ReceiveMessages;
    s.refreshSessionList = RefreshSessionList;
    s.open = NetworkOpen;
    s.close = CloseNetworkSession;
    s.connectUsingLobby = [](int16_t& refusalLine) {
        const uint8_t answer = ConnectUsingLobby();
        refusalLine = gLobbyRefusalLine;
        return answer;
    };
    s.sendPlayerQuit = MessagePlayerQuit;
    s.sendChat = MessageChat;
    s.drawChatWindow = DrawChatWindow;
    s.blitChatWindow = BlitChatWindow;
    InstallNetworkSession(s);
}

} // namespace

void InstallNetworkLayer()
{
    InstallNetworkScreens();
    InstallNetworkSessionEntries();
    AddRulesListener(&NetworkRulesListener());
}
