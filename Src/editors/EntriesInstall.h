// The editors' side of the screens' editor table (shell/EditorEntries.h).
#pragma once

void InstallEditorScreenEntries();
