// The start menu (MODE_START_MENU), the text page (MODE_TEXT_PAGE) and the e-mail menu
// (MODE_EMAIL_MENU) with the e-mail player-name entry, and the loader of a whole language
// text file.
#pragma once
#include <cstdint>

#include "engine/Hotspot.h"
#include "engine/InterfaceShapes.h"
#include "engine/ScreenState.h"
#include "gamefile/Savegame.h"

// Which screens this build has: a start-menu button whose screen is not among them is
// shown inactive, and the e-mail menu's OK stays greyed for such a choice.
bool ScreenBuilt(int32_t mode);

// The start menu's ten picture buttons, in table order, and the whole-screen entry.
constexpr int MAIN_MENU_BUTTONS = 10;
constexpr int MAIN_MENU_ENTRIES = 11;
extern HotspotRecord gMainMenuButtons[MAIN_MENU_ENTRIES + 1];
// The screen each button opens (0: none; 7 and 8 play movies, 9 quits).
extern const int32_t kMainMenuTargets[MAIN_MENU_BUTTONS];
constexpr int START_CHOICE_ENTRIES = 5;
extern HotspotRecord gStartChoiceButtons[START_CHOICE_ENTRIES + 1];
extern HotspotRecord gTextPageButtons[2];

// The start backdrop, its picture and corner text.
constexpr int START_BACKDROP_IMAGE = 0;
// The same backdrop without the menu's bottom band, under a panel that reaches the foot
// of the screen.
constexpr int START_BACKDROP_BANDLESS_IMAGE = 4;
// The same backdrop without its title, under a screen whose labels and values fill the
// title's place on the right sheet (the scenario settings).
constexpr int START_BACKDROP_UNTITLED_IMAGE = 5;

extern int16_t gStartChoice;           // 0 new e-mail game, 1 load one, -1 none
extern int16_t gStartChoiceLastButton; // the choice clicked last, for the double click
extern uint32_t gStartChoiceClickTime;
constexpr uint32_t DOUBLE_CLICK_MS = 500;

extern uint8_t gEmailGame;
// 1 while the scenario the editor left by its leave tab is still the one in memory:
// the editor then opens on it again. The start menu clears it as soon as it opens
// anything else, since any other road may load or play another scenario.
extern uint8_t gEditorScenarioKept;

// What a new run of the program starts from.
void ResetStartScreens();

void EnterStartScreen();
// The init of MODE_STUB_52, which nothing enters: it installs nothing.
void EnterMode52();
void DrawStartScreen();
void MainMenuClick();
void MainMenuHover();
void DrawMainMenuButton(int16_t index);

void EnterModeSelect();
void DrawModeSelectScreen();
void ModeSelectClick();
void ConfirmModeSelect();
void ModeSelectCancel();
void ModeSelectHover();
void DrawModeSelectButtonFace(int16_t index);
void DrawModeSelectButton(int16_t index);

void EnterTextPage();
void DrawTextPage();
void PrintTextPageLines();
void TextPageClick();
void DrawTextPageButton(int16_t index);

void DrawStartBackdrop();
void EnterPlayerName(int slot);
uint8_t EditPlayerName(int slot);
uint8_t OpenNameEntry();
void DrawNameEntry(const char* text);

// The text page: elements 203..243 take interface texts 381..421 (element 236 stays
// empty), element 244 text 447.
constexpr int TEXT_PAGE_FIRST_ELEMENT = 203;
constexpr int TEXT_PAGE_LAST_ELEMENT = 243;
constexpr int TEXT_PAGE_TEXT_OFFSET = 178;
constexpr int TEXT_PAGE_EMPTY_ELEMENT = 236;
constexpr int TEXT_PAGE_FOOT_ELEMENT = 244;

// --- The e-mail game's names and the localized text file (shell/Start.cpp).
// The text file last read by LoadLocalizedTextFile; its user frees it.
extern char* gLocalizedText;
uint8_t LoadLocalizedTextFile(const char* name);
