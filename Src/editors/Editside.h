// The scenario editor's sides screen (MODE_EDIT_SIDES): how many player slots the scenario has,
// each slot's side and up to five nations (chosen from a palette of flags), its base
// air mission points and its army budget.
#pragma once
#include <cstdint>

#include "editors/NumberFields.h"
#include "engine/Hotspot.h"

constexpr int SIDES_ENTRIES = 88;
extern HotspotRecord gSidesButtons[SIDES_ENTRIES + 1];
// The palette's choice: 0 none, 1..19 a nation.
extern uint8_t gPaletteNation;

// The budget's and the air points' limits and steps.
constexpr int MAX_ARMY_BUDGET = int(ARMY_BUDGET_RANGE.high);
constexpr int ARMY_BUDGET_STEP = 500;
constexpr int MAX_BASE_AIR_POINTS = int(BASE_AIR_POINTS_RANGE.high);
constexpr int AIR_POINTS_STEP = 5;

void InitSidesScreen();
void DrawSidesScreen();
void RefreshSidesScreen();
void RefreshSidesAfterChange();
void DrawSidesScreenItem(int16_t entry);
void SidesScreenHover();
void SelectPaletteNation();
void SetPlayerCountButton();
void SetPlayerSideButton();
void SetPlayerNationSlot();
void PlayerAirPointsUpButton();
void PlayerAirPointsDownButton();
void PlayerArmyBudgetUpButton();
void PlayerArmyBudgetDownButton();
void SidesOkButton();
void SidesScreenButtons();
void SidesExitCommand();

// The steps of the two numbers, wrapping round at their ends.
int32_t ArmyBudgetUp(int32_t budget);
int32_t ArmyBudgetDown(int32_t budget);
int16_t AirPointsUp(int16_t points);
int16_t AirPointsDown(int16_t points);
