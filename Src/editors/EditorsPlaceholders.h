// What the game calls in the scenario editor's screens, which are not built yet,
// declared by the names those screens will give them: the init and draw routines of
// the editor modes, their exit commands, the scenario validation and the emptying of
// the scenario in memory. The bodies in EditorsPlaceholders.cpp are weak, so a
// screen's own definition replaces its stand-in as soon as it is linked; this file
// goes when they all are.
#pragma once
#include <cstdint>

// --- Scenario in memory ------------------------------------------------------------
// 0 when the scenario in memory is complete, else the interface text line that says
// what it lacks (369: no map).
int16_t ValidateScenario();

// Empties the scenario in memory: header zeroed, scenario texts freed, units removed,
// hex data cleared.
void ClearScenarioUnits();
// Releases every hex name and zeroes every hex record of the scenario.
void ClearScenarioHexData();

// --- The editor screens' init and draw routines ----------------------------------------
void InitScenarioEditor();
void DrawScenarioEditor();
void InitPlayerEditor();
void DrawPlayerEditorScreen();
void InitGameConfigScreen();
void DrawGameConfigScreen();
void InitSidesScreen();
void DrawSidesScreen();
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
void ScenarioEditorExitCommand();
void PlayerEditorExitCommand();
void LeaveGameConfig();
void SidesExitCommand();
void ForcesEditorExit();
void LeaderScreenExit();
