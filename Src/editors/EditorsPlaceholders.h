// What the game calls in the scenario editor's screens, which are not built yet,
// declared by the names those screens will give them: the init and draw routines of
// the editor modes, their exit commands and the scenario validation. The bodies in EditorsPlaceholders.cpp are weak, so a
// screen's own definition replaces its stand-in as soon as it is linked; this file
// goes when they all are.
#pragma once
#include <cstdint>

#include "editors/Editconf.h"
#include "editors/Editscen.h"
#include "editors/Editside.h"

// --- Scenario in memory ------------------------------------------------------------
// 0 when the scenario in memory is complete, else the interface text line that says
// what it lacks (369: no map).
int16_t ValidateScenario();

// --- The editor screens' init and draw routines ----------------------------------------
void InitPlayerEditor();
void DrawPlayerEditorScreen();
void InitForcesEditor();
void DrawForcesEditor();
void InitLeaderScreen();
void DrawLeaderScreen();
void InitPrestigeBucketsScreen();
void DrawPrestigeBucketsScreen();
void InitUnitEditor();
void DrawUnitEditorScreen();
void InitHexEditor();
void DrawHexEditScreen();

// --- Their key commands (Enter and Esc) ---------------------------------------------------
void PlayerEditorDeployCommand();
void PlayerEditorExitCommand();
void ForcesEditorExit();
void LeaderScreenExit();
