// The network's rows of the engine's tables, its entries of the engine's, the shell's
// and the protocol's hook records, and its listener of the rules.
#include "network/NetworkScreens.h"

#include "engine/EngineHooks.h"
#include "engine/Accel.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Modal.h"
#include "network/Handlers.h"
#include "network/Mplay.h"
#include "network/Mpscreen.h"
#include "protocol/Remote.h"
#include "protocol/RulesSenders.h"
#include "protocol/comm.h"
#include "network/lobby.h"
#include "protocol/ProtocolHooks.h"
#include "rules/Events.h"
#include "shell/Forces.h"
#include "shell/Kolvar97.h"
#include "shell/Session.h"
#include "shell/ShellHooks.h"

namespace {

// A row pairs the game mode with its callbacks. InstallNetworkScreens hands this table to the
// engine, so the set-up screen is reached through its mode number and not by a direct call.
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
    // This must be a reference: on a copy, the assignments below would be lost and the shell would
    // keep its old entries.
    ShellHooks& h = gShellHooks;
    h.playIncomingMessages = ReceiveMessages;
    h.refreshSessionList = RefreshSessionList;
    h.sessionOpen = NetworkOpen;
    h.closeSession = CloseNetworkSession;
    // The hook returns the answer and hands back the refusal line through its parameter. The line
    // is read after the call, so it reflects what this attempt left there.
    h.connectUsingLobby = [](int16_t& refusalLine) {
        const uint8_t answer = ConnectUsingLobby();
        refusalLine = gLobbyRefusalLine;
        return answer;
    };
    h.sendPlayerQuit = MessagePlayerQuit;
    h.sendChat = MessageChat;
    h.drawChatWindow = DrawChatWindow;
}

void InstallNetworkProtocolHooks()
{
    ProtocolHooks& h = gProtocolHooks;
    h.playMessage = PlayNetworkMessage;
    h.systemMessage = HandleSystemMessage;
    // A played message just raises the redraw flag; nothing is drawn inside the hook.
    h.messageEvaluated = [] { gRedrawAll = 1; };
    h.pumpWindow = [] { PumpPendingMessages(); };
    // The count is read at each call and not stored here, because the handlers of received player
    // tables change it later.
    h.sessionPlayers = [] { return int(gNumPlayersInGame); };
    // This is the same test VDestroy puts to a received disbanding.
    h.mayDisbandUnit = MayDisbandUnit;
    h.fatalExit = [](const char* text) { ExitError(text); };
}

void InstallNetworkPart()
{
    InstallNetworkLayer();
    InstallNetworkEngineHooks();
    InstallNetworkShellHooks();
    InstallNetworkProtocolHooks();
}
