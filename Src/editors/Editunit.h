// The unit editor (MODE_EDIT_UNIT): the current player's units twelve rows at a time, each
// with its experience level, its strength and its name to set, and a common level
// and strength that go to all his units at once.
#pragma once
#include <cstdint>

#include "engine/Hotspot.h"

constexpr int UNIT_EDITOR_ENTRIES = 95;
constexpr int UNIT_EDITOR_ROWS = 12;
extern HotspotRecord gUnitEditorButtons[UNIT_EDITOR_ENTRIES + 1];
extern int16_t gUnitEditorTop;

void InitUnitEditor();
void DrawUnitEditorScreen();
void UnitEditorButtonBack(int16_t entry);
void DrawUnitEditorItem(int16_t entry);
void ShowUnitEditorRows();
void UnitExperienceUp();
void UnitExperienceDown();
void UnitStrengthUp();
void UnitStrengthDown();
void AllUnitsExperienceUp();
void AllUnitsExperienceDown();
void AllUnitsStrengthUp();
void AllUnitsStrengthDown();
void SetAllUnitsExperience(int value);
void SetAllUnitsStrength(int value);
void UnitEditorScrollUp();
void UnitEditorScrollDown();
void UnitEditorScrollClick();
void UnitEditorScrollDrag();
void UnitEditorExit();
void RenameEditorUnit();

// The wrapping steps: a level 0..5 and a maximum strength 1..10. A value above the
// range (the forces editor gives level 6 and strengths past 10) goes up to the bottom
// and down by one.
int ExperienceStepUp(int level);
int ExperienceStepDown(int level);
int StrengthStepUp(int strength);
int StrengthStepDown(int strength);
// Gives the unit its scenario name: a fresh 21-byte line of the scenario unit names
// (its own line rewritten when it has one); false, and nothing changed, when no line
// is free or the text is empty.
bool SetScenarioUnitName(int player, int unitIx, const char* text);
