// A program of the network and the layers below it: the engine's part, the shell's,
// then the network's.
#include "engine/EngineLayer.h"
#include "network/NetworkScreens.h"
#include "shell/ShellScreens.h"
#include "support/TestLayers.h"

void InstallTestLayers()
{
    InstallEngineLayer();
    InstallShellPart();
    InstallNetworkPart();
}
