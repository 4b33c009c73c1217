// The one place that knows every layer: it hands each lower layer what the upper ones
// give it.
#include "main/Layers.h"

#include "editors/EntriesInstall.h"
#include "network/SessionInstall.h"
#include "shell/AiView.h"

void InstallLayers()
{
    InstallAiTurnView();
    InstallNetworkSessionEntries();
    InstallEditorScreenEntries();
}
