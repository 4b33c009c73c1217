/*
 * Keeps the editors' callback table, which an installation replaces as a whole.
 */
#include "shell/EditorEntries.h"

EditorEntries gEditorEntries;

void InstallEditorEntries(const EditorEntries& entries)
{
    gEditorEntries = entries;
}
