// The network's rows of the engine's tables and its hooks.
#include "network/NetworkScreens.h"

#include "engine/EngineHooks.h"
#include "engine/Accel.h"
#include "engine/Gui.h"
#include "network/Mplay.h"
#include "network/Mpscreen.h"
#include "network/Remote.h"
#include "network/comm.h"

namespace {

const GameModeRow kNetworkModes[] = {
    {MODE_MULTIPLAYER, {InitMultiplayerScreen, DrawMultiplayerScreen, nullptr}},
};
const KeyCommandModeRow kNetworkKeys[] = {
    {MODE_MULTIPLAYER, {.escape = StartMPlayGameCommand}},
};

} // namespace

void InstallNetworkScreens()
{
    InstallGameModes(kNetworkModes);
    InstallKeyCommands(kNetworkKeys);

    gEngineHooks.receiveMessages = ReceiveMessages;
    gEngineHooks.drawChatWindow = BlitChatWindow;
}
