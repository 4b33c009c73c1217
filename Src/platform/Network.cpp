// The network transport the game talks through.
#include "platform/Network.h"

NetworkTransport* gNetTransport = nullptr;

void SetNetworkTransport(NetworkTransport* transport)
{
    gNetTransport = transport;
}
