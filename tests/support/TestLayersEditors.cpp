// A program of the editors and the layers below them: the engine's part, the shell's,
// then the editors'.
#include "editors/EditorScreens.h"
#include "engine/EngineLayer.h"
#include "shell/ShellScreens.h"
#include "support/EditorsRest.h"
#include "support/TestLayers.h"

void InstallTestLayers()
{
    InstallEngineLayer();
    InstallShellPart();
    InstallEditorsPart();
    FillEditorsRest();
}
