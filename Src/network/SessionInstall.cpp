/*
 * Gathers the network layer's functions into one table and hands it over, so the screens reach the
 * network through its entries.
 */
#include "network/SessionInstall.h"

#include "network/Mplay.h"
#include "network/Remote.h"
#include "network/comm.h"
#include "network/lobby.h"
#include "shell/Session.h"

void InstallNetworkSessionEntries()
{
    NetworkSession s;
    s.receiveMessages = ReceiveMessages;
    s.refreshSessionList = RefreshSessionList;
    s.open = NetworkOpen;
    s.close = CloseNetworkSession;
    s.connectUsingLobby = [](int16_t& refusalLine) {
        const uint8_t answer = ConnectUsingLobby();
        // Read after the call, which first clears the line to 0 and sets it on refusal: a full
        // game answers 2 with TEXT_LOBBY_FULL.
        refusalLine = gLobbyRefusalLine;
        return answer;
    };
    s.sendPlayerQuit = MessagePlayerQuit;
    s.sendChat = MessageChat;
    s.sendDemolishBridge = MessageDemolishBridge;
    s.drawChatWindow = DrawChatWindow;
    s.blitChatWindow = BlitChatWindow;
    InstallNetworkSession(s);
}
