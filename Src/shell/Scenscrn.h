// The scenario selection screen (MODE_USER_SCENARIOS and MODE_SCENARIO_SELECT): the
// two-player scenarios seven rows at a time, the chosen one's description, flags and
// place on the world map, person or computer and the prestige percentage for each of the
// two slots, and the start of play.
#pragma once
#include <cstdint>

#include "engine/Hotspot.h"
#include "platform/Surface.h"

// Entries of gScenarioButtons.
constexpr int SCENARIO_ROWS = 7;
constexpr int SCENARIO_FLAG_0 = 7;
constexpr int SCENARIO_PRESTIGE_UP_0 = 8;
constexpr int SCENARIO_PRESTIGE_DOWN_0 = 9;
constexpr int SCENARIO_PRESTIGE_NUMBER_0 = 10;
constexpr int SCENARIO_COMPUTER_0 = 11;
constexpr int SCENARIO_PERSON_0 = 12;
constexpr int SCENARIO_FLAG_1 = 13;
constexpr int SCENARIO_PRESTIGE_UP_1 = 14;
constexpr int SCENARIO_PRESTIGE_DOWN_1 = 15;
constexpr int SCENARIO_PRESTIGE_NUMBER_1 = 16;
constexpr int SCENARIO_COMPUTER_1 = 17;
constexpr int SCENARIO_PERSON_1 = 18;
constexpr int SCENARIO_BACK = 19;
constexpr int SCENARIO_START = 20;
constexpr int SCENARIO_LIST_UP = 21;
constexpr int SCENARIO_LIST_DOWN = 22;
constexpr int SCENARIO_DESC_UP = 23;
constexpr int SCENARIO_DESC_DOWN = 24;
constexpr int SCENARIO_MARKER = 25;
constexpr int SCENARIO_BACKDROP = 26;
constexpr int SCENARIO_ENTRIES = 27;
extern HotspotRecord gScenarioButtons[SCENARIO_ENTRIES + 1];

// Pictures of "mg_scen.s16" the screen draws itself.
constexpr int MGSCEN_ROW_HIGHLIGHT = 1;
constexpr int MGSCEN_MARKER = 45;
// Screen elements: the description box, the two prestige numbers and the help line.
constexpr int SCENARIO_DESC_ELEMENT = 97;
constexpr int SCENARIO_HELP_ELEMENT = 100;
// The description box shows this many wrapped lines of 14 pixels.
constexpr int SCENARIO_DESC_LINES = 7;
// The prestige percentage moves in steps of 25 between 0 and 500, wrapping round.
constexpr int PRESTIGE_MOD_STEP = 25;
constexpr int PRESTIGE_MOD_MAX = 500;

extern int16_t gSelectedScenario;  // index into gScenarioList, -1 none
extern int16_t gScenarioListTop;   // the list index shown in row 0
extern int16_t gDescriptionScroll; // the first wrapped line of the description shown
extern int16_t gDescriptionLines;  // its wrapped lines, as the arrows last counted them
// 1 when the computer plays the slot; the screen sets slots 0 and 1.
extern uint8_t gPlayerIsComputer[4];
// The description box on the back buffer.
extern SurfaceView gTextBoxRect;

void EnterScenarioScreen();
void DrawScenarioScreen();
// 1 when the selected scenario was loaded and play (or the editor) began, else 0.
uint8_t StartSelectedScenario();
// The start backdrop again under entry `index` of the current table.
void RestoreHotspotBackground(int16_t index);

void ScenarioListItemHandler();
void IncreasePrestigeModHandler();
void DecreasePrestigeModHandler();
void SideToggleHandler();
void ScenarioScreenBackHandler();
void StartScenarioHandler();
void ScrollScenarioListUp();
void ScrollScenarioListDown();
void ScrollDescriptionUpHandler();
void ScrollDescriptionDownHandler();
void DrawScenarioScreenHotspot(int16_t index);
void ScenarioScreenHover();

void ResetScenarioSideButtons();
void ShowScenarioNations();
void HighlightScenarioList();
void DrawScenarioDescription();
// The notice of the list screens in the sunken channel of the bottom band, of two
// lines: which files the list left out as damaged, and why.
void ShowListRefusedNotice(const char* first, const char* second);
