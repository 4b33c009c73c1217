// What the game calls in the scenario editor's screens, which are not built yet,
// declared by the names those screens will give them: the init and draw routines of
// the editor modes, and their exit commands. The bodies in EditorsPlaceholders.cpp are weak, so a
// screen's own definition replaces its stand-in as soon as it is linked; this file
// goes when they all are.
#pragma once
#include <cstdint>

#include "editors/Editconf.h"
#include "editors/Edithex.h"
#include "editors/Editplay.h"
#include "editors/Editpres.h"
#include "editors/Editscen.h"
#include "editors/Editside.h"
#include "editors/Editunit.h"


// --- The editor screens' init and draw routines ----------------------------------------
void InitForcesEditor();
void DrawForcesEditor();
void InitLeaderScreen();
void DrawLeaderScreen();

// --- Their key commands (Enter and Esc) ---------------------------------------------------
void ForcesEditorExit();
void LeaderScreenExit();
