#include "shell/Session.h"

uint8_t gKeepNetSession = 0;
uint8_t gSessionLost = 0;
uint8_t gNumPlayersInGame = 0;

NetworkSession gNetworkSession;

void InstallNetworkSession(const NetworkSession& session)
{
    gNetworkSession = session;
}
