// The one place that knows every layer: it hands each lower layer what the upper ones
// give it.
#include "main/Layers.h"

#include "editors/EditorScreens.h"
#include "network/NetworkScreens.h"
#include "shell/ShellScreens.h"

void InstallLayers()
{
    InstallShellScreens();
    InstallNetworkScreens();
    InstallEditorScreens();
}
