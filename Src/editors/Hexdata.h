// The hex data screen (MODE_EDIT_HEX_DATA): the map darkened under a column of buttons; a click
// on a hex opens the Set Hex Data dialog (120) for it, and once that dialog has been
// confirmed a left click paints its last state (the hex brush) and only the right
// click opens it. The scenario dialog (114) edits every value of the scenario header.
#pragma once
#include <cstdint>

#include "data/Scenario.h"
#include "engine/Hotspot.h"
#include "platform/Dialog.h"

extern HexRecord gHexBrush;
extern uint8_t gHexBrushActive;
extern int16_t gHexDataX, gHexDataY;
extern uint8_t gScenarioMapChanged;

constexpr int HEX_DATA_BUTTONS = 15;
extern HotspotRecord gHexDataButtons[HEX_DATA_BUTTONS + 1];

// --- The screen ------------------------------------------------------------------------
void EnterHexDataMode();
void UpdateEditorMapView();
void RedrawAllHexes();
void HexDataClickHandler();
void HexDataEditHandler();
void SaveScenarioHandler();
void ToggleHexDataOverlayHandler();
void ClearVictoryHexes();
// Button 6: every hex's data cleared, and the brush's name with it.
void ClearHexDataHandler();
void ApplyScenarioNationsHandler();

// The scenario hex at (column, row) of the full record; null outside it.
HexRecord* HexAt(int column, int row);

// --- Hex editing: each setter changes the same bits of the brush too --------------------
void SetHexNation(int column, int row, int nation);
void SetHexOwner(int column, int row, int owner); // 0 none, 1..4 player + 1
void SetHexVictoryFlag(int column, int row, bool on);
void SetHexSupplyFlag(int column, int row);
void ClearHexSupplyFlag(int column, int row);
void SetHexDeploymentPlayer(int column, int row, int player);
void ClearHexDeploymentPlayer(int column, int row);
// The hex's name, or null when it has none.
const char* GetHexName(int column, int row);
void SetHexName(int column, int row, const char* text);
void ClearHexName(int column, int row);
bool IsHexNameUsed(int line);
void RedrawAfterHexEdit(bool full);
// The map drawn afresh as the hexes now stand (after a clear of many of them): clean
// picture, grid, markers, units and the deployment labels while the overlay is on.
void RedrawHexDataMap();
void ToggleHexDataOverlay();
void DrawHexDataLabel(int column, int row);

// --- The dialogs -----------------------------------------------------------------------
void OpenSetHexDataDialog();
bool SetHexDataDlgProc(Dialog& dialog, DialogMessage message, int id, int notify);
void InitSetHexDataDialog(Dialog& dialog);
void ReadSetHexDataDialog(Dialog& dialog);
void OpenScenarioEditorDialog();
bool ScenarioEditorDlgProc(Dialog& dialog, DialogMessage message, int id, int notify);
void InitScenarioEditorDialog(Dialog& dialog, bool fillLists);
void ReadScenarioEditorDialog(Dialog& dialog);
// The scenario dialog's Clear Scenario, once asked: the units, hex data and texts
// removed and the settings those of a new scenario; the map it names stays.
void ClearEditedScenario();
bool ScenarioHasDescription(const Dialog& dialog);
// Why the dialog's numbers cannot be stored (a value the game would refuse or that
// makes no date), naming the field and its range, and that field's id; null when all
// of them can.
const char* CheckScenarioEditorDialog(const Dialog& dialog, int* badField);
// Whether the scenario in memory may be saved: the scenario editor's own check and
// the loader's check of the header. A refusal is told on screen.
bool ScenarioReadyToSave();
// Saves the scenario in memory to path by the scenario editor's save, with its
// description file named after the scenario file, and confirms it in that save's
// words. A scenario ScenarioReadyToSave refuses, or a failed write, is told on screen
// and gives 0.
uint8_t SaveEditedScenario(char* path);
