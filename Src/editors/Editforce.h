// The scenario editor's forces screen (MODE_EDIT_FORCES) and leader screen
// (MODE_EDIT_LEADERS). Both edit the current player's units one at a time on the forces
// roster's backdrop and panel: the forces screen lists the units in pages of ten and sets
// the chosen one's strength, experience and name; the leader screen gives it one of the
// leader powers that suit it, or takes its leader away. Every change goes into the unit
// table at once; the work copy the panel draws from follows it.
#pragma once
#include <cstdint>

#include "engine/Hotspot.h"

// --- Data ------------------------------------------------------------------------------

constexpr int FORCES_EDITOR_ENTRIES = 88;
constexpr int LEADER_SCREEN_ENTRIES = 50;
extern HotspotRecord gForcesEditorButtons[FORCES_EDITOR_ENTRIES + 1];
extern HotspotRecord gLeaderScreenButtons[LEADER_SCREEN_ENTRIES + 1];

// The forces screen's entries past the roster's layout (0..77, as the roster numbers them).
enum ForcesEditorEntry : int16_t {
    FX_LEADER = 78,
    FX_STRENGTH_UP = 79,
    FX_STRENGTH_DOWN = 80,
    FX_STRENGTH_BOX = 81,
    FX_EXPERIENCE_UP = 82,
    FX_EXPERIENCE_DOWN = 83,
    FX_EXPERIENCE_BOX = 84,
    FX_NAME = 85,
    FX_EXIT = 86,
    FX_SCREEN = 87,
};

// The leader screen's entries: the chosen unit's panel as on the forces screen, 50
// lower, then the power rows and the same value buttons.
enum LeaderScreenEntry : int16_t {
    LE_BADGES = 0, // 0..3: grade, leader, first and second attachment of the chosen box
    LE_BOX = 4,
    LE_COUNTRY = 5,
    LE_DETAIL_FIRST = 6,   // 6..21
    LE_ABILITY_FIRST = 22, // 22..25
    LE_ROW_FIRST = 26,     // 26..38
    LE_SCROLL_UP = 39,
    LE_SCROLL_DOWN = 40,
    LE_STRENGTH_UP = 41,
    LE_STRENGTH_DOWN = 42,
    LE_STRENGTH_BOX = 43,
    LE_EXPERIENCE_UP = 44,
    LE_EXPERIENCE_DOWN = 45,
    LE_EXPERIENCE_BOX = 46,
    LE_NAME = 47,
    LE_EXIT = 48,
    LE_SCREEN = 49,
};
constexpr int LEADER_ROWS = 13;

extern int16_t gForcesSelectedRow; // the list entry shown selected, -1 none

// The leader screen's list of power values: 0 (none), 127 (drawn at random), then the
// powers 9..43 that suit the unit, ascending.
constexpr int LEADER_POWER_LIST = 44;
extern int32_t gLeaderPowerList[LEADER_POWER_LIST];
extern int16_t gLeaderPowerCount;
extern int16_t gLeaderPowerCurrent; // the value shown in the highlight colour
extern int16_t gLeaderListTop;

// --- Rules -----------------------------------------------------------------------------

// The editor's prestige of a player: his army budget less the worth of his units, 0
// when they are worth more.
void RecomputeEditorPrestige(int player);
// Whether the chosen unit may have a leader: it has one, or it is of a kind that leads
// and one of the player's fifteen leader slots is free.
bool EnsureLeaderSlot();
void BuildForcesList();
void BuildLeaderPowerList();

// --- The forces screen -----------------------------------------------------------------

void InitForcesEditor();
void DrawForcesEditor();
void DrawEditorBackdrop();
void UpdateForcesListButtons();
void UpdateForcesEditorPanel();
void DrawEditedUnitValues();
void RestoreForcesButtonBack(int16_t entry);
void DrawForcesEditorItem(int16_t entry);
void ForcesEditorHover();
int ForcesHotspotToSlot(int entry);
void SelectForcesUnit();
void ForcesListScrollUp();
void ForcesListScrollDown();
void OpenLeaderScreen();
void ForcesStrengthUp();
void ForcesStrengthDown();
void ForcesExperienceUp();
void ForcesExperienceDown();
void RedrawSelectedForcesRow();
void RenameForcesEditorUnit();
void DrawForcesRenameBack(const char* text);
void ForcesEditorExit();

// --- The leader screen -----------------------------------------------------------------

void InitLeaderScreen();
void DrawLeaderScreen();
void UpdateLeaderScreenPanel();
void UpdateLeaderListRows();
void DrawLeaderUnitValues();
void RestoreLeaderButtonBack(int16_t entry);
void DrawLeaderScreenItem(int16_t entry);
void LeaderScreenHover();
void SelectLeaderPower();
void LeaderListScrollUp();
void LeaderListScrollDown();
void LeaderStrengthUp();
void LeaderStrengthDown();
void LeaderExperienceUp();
void LeaderExperienceDown();
void RenameLeaderScreenUnit();
void DrawLeaderRenameBack(const char* text);
void LeaderScreenExit();
