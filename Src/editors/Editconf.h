// The scenario editor's settings screen (MODE_EDIT_GAME_CONFIG): the scenario's name and
// description, its start date, climate, start weather, ground condition, day or night
// first turn, the total turns with the two turn limits, the starting air share and which
// side attacks. Every value lives in the scenario header in memory.
#pragma once
#include <cstdint>

#include "engine/Hotspot.h"

constexpr int GAME_CONFIG_ENTRIES = 55;
extern HotspotRecord gGameConfigButtons[GAME_CONFIG_ENTRIES + 1];
// The entry whose text entry runs (10 the description, 11 the name).
extern int16_t gConfigEntryButton;

// The longest name and description the entries take.
constexpr int SCENARIO_TITLE_CHARS = 30;
constexpr int SCENARIO_DESCRIPTION_CHARS = 499;

void InitGameConfigScreen();
void DrawGameConfigScreen();
void RefreshConfigGroups();
void DrawGameConfigItem(int16_t entry);
void GameConfigHover();
void GameConfigOkButton();
void GameConfigTabButtons();
void LeaveGameConfig();
// Each player slot's stance becomes the offense byte of its side.
void SyncPlayerAttributes();

// The name of the scenario (line nameText of the scenario texts), or null when it has
// none or nameText is no line the table holds.
const char* ScenarioTitleText();

void EditScenarioDescription();
void EditScenarioTitle();
void DayUpButton();
void DayDownButton();
void MonthUpButton();
void MonthDownButton();
void YearUpButton();
void YearDownButton();
void SelectClimateButton();
void SelectWeatherButton();
void SelectConfigPairButton();
void SelectTurnParityButton();
void TotalTurnsUpButton();
void TotalTurnsDownButton();
void EarlyTurnLimitUpButton();
void EarlyTurnLimitDownButton();
void LateTurnLimitUpButton();
void LateTurnLimitDownButton();
void IncreaseAirShare();
void DecreaseAirShare();
void AirShareUpButton();
void AirShareDownButton();
void SetSideStanceButton();
