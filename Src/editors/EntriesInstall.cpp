/*
 * Hands the shell the map editor's window procedure and a reset of gHexEditPlayer to 0.
 */
#include "editors/EntriesInstall.h"

#include "editors/Edithex.h"
#include "editors/Editmap.h"
#include "shell/EditorEntries.h"

void InstallEditorScreenEntries()
{
    EditorEntries e;
    e.mapEditorWndProc = MapEditorWndProc;
    e.editFirstPlayer = [] { gHexEditPlayer = 0; };
    InstallEditorEntries(e);
}
