// The scenario editor's first screen (MODE_EDIT_SCENARIO): the scenario files with a new-scenario
// row above them. OK on the new row starts from the defaults of a new scenario and
// opens the map chooser; OK on a listed scenario loads it for editing. Also the two
// operations that empty the scenario in memory, and the new scenario's defaults.
#pragma once
#include <cstdint>

#include "engine/Hotspot.h"

// Entries of gScenarioEditorButtons: the tab bar 0..9, the new row, eleven list rows,
// the arrows, OK and the whole-screen hover.
constexpr int SCENARIO_EDITOR_NEW_ROW = 10;
constexpr int SCENARIO_EDITOR_FIRST_ROW = 11;
constexpr int SCENARIO_EDITOR_ROWS = 11;
constexpr int SCENARIO_EDITOR_UP = 22;
constexpr int SCENARIO_EDITOR_DOWN = 23;
constexpr int SCENARIO_EDITOR_OK = 24;
constexpr int SCENARIO_EDITOR_ENTRIES = 26;
extern HotspotRecord gScenarioEditorButtons[SCENARIO_EDITOR_ENTRIES + 1];

void InitScenarioEditor();
void DrawScenarioEditor();
void UpdateScenarioEditorTabs();
void UpdateScenarioListRows();
void ShowScenarioDescription();
void DrawScenarioListItem(int16_t entry);
void SelectScenarioRow();
void SelectNewScenarioRow();
void ScenarioListScrollUp();
void ScenarioListScrollDown();
void ScenarioEditorOkButton();
void ScenarioEditorHover();
void ScenarioEditorButtons();
void ScenarioEditorExitCommand();

// Empties the scenario in memory: header zeroed, scenario texts freed, units removed,
// hex data cleared.
void ClearScenarioUnits();
// Releases every hex name and zeroes every hex record of the scenario.
void ClearScenarioHexData();
// The settings a new scenario starts from: two players (the first of nation 1 on side
// 1, the second of nation 3 on side 0), 10 turns from day 7 of month 5 of year 5.
void ResetScenarioSettings();
// The scenario and the map now in memory count as saved: after the editor has begun a
// new scenario or loaded one with its map.
void BeginEditorWorkAfresh();
// A scenario just loaded from path to edit, by any road: its description is its own
// (none when its file has none), the hex data brush names none of the scenario's texts
// before it, and the scenario and its map count as saved.
void TakeScenarioToEdit(const char* path);
