// The game's entry point: the SDL platform set and the ENet network, then the whole
// program.
#include "main/Layers.h"
#include "platform/Network.h"
#include "platform/Platform.h"
#include "shell/Kolvar97.h"

int main()
{
    InstallLayers();
    PlatformSet platform = CreateSdlPlatformSet();
    std::unique_ptr<NetworkTransport> network = CreateEnetTransport();
    SetNetworkTransport(network.get());
    const int code = RunVarnholt(platform.Services());
    SetNetworkTransport(nullptr);
    return code;
}
