// A program of the shell and the layers below it: the engine's part, then the shell's.
#include "engine/EngineLayer.h"
#include "shell/ShellScreens.h"
#include "support/TestLayers.h"

void InstallTestLayers()
{
    InstallEngineLayer();
    InstallShellPart();
}
