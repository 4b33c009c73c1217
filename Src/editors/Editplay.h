// The scenario editor's player screen (MODE_EDIT_PLAYERS), shown for one player slot at a time
// over the map: five tools mark the player's hexes (victory, owned key hexes, supply,
// entrenchment of units, trigger zones); the air layer and the whole-map view; the
// purchase screen and the deployment panel in their editor forms; and Next through the
// active players to the save screen. Also the completeness check of the scenario.
#pragma once
#include <cstdint>

#include "engine/Hotspot.h"

constexpr int PLAYER_EDITOR_ENTRIES = 24;
extern HotspotRecord gPlayerEditorButtons[PLAYER_EDITOR_ENTRIES + 1];

enum PlayerEditTool : int32_t {
    TOOL_NONE = 0,
    TOOL_VICTORY = 1,
    TOOL_OWNERSHIP = 2,
    TOOL_SUPPLY = 3,
    TOOL_ENTRENCH = 4,
    TOOL_TRIGGER = 5,
};
extern int32_t gPlayerEditTool;
extern int16_t gPlayerEditorNationSlot;
extern uint8_t gSavedHexGridOn;

void InitPlayerEditor();
void DrawPlayerEditorScreen();
void UpdatePlayerEditorButtons();
void PlayerEditorButtonBack(int16_t entry);
void PlayerEditorHover();
void PlayerEditorMapHover();
void PlayerEditorMapClick();
void PlayerEditorRightClick();
void SelectPlayerEditorTool();
void StepPlayerEditorNation();
void DrawPlayerEditorNation(int16_t entry);
void PlayerEditorAirViewButton();
void PlayerEditorUnitViewButton();
void TogglePlayerEditorView();
void PlayerEditorForcesButton();
void PlayerEditorPurchaseButton();
void PlayerEditorDeployCommand();
void PlayerEditorNextButton();
// Ctrl+L: the load screen with the scenarios saved from the editor; the one chosen is
// loaded for editing and opens this screen again.
void PlayerEditorLoadCommand();
void PlayerEditorButtons();
void PlayerEditorExitCommand();

// One tool's click on hex (x, y) for the current player, as the map click applies it;
// true when the map must be drawn again from its file (a mark was taken away).
bool ApplyPlayerEditorTool(int tool, int x, int y);

// 0 when the scenario in memory is complete, else the interface line that says what
// it lacks: 369 no map, 370 no name, 371 a side without a player, 372 a player without
// a nation, 373 a player without units, 376 none on the map, 374 a waiting unit without
// an arrival turn, 375 a side without a victory hex.
int16_t ValidateScenario();
