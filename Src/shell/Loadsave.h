// The file screens: save a game (MODE_SAVE_GAME), load a game (MODE_LOAD_GAME) and the editor's
// scenario save (MODE_SAVE_SCENARIO). Eight rows of the sorted list of saves of one kind, the
// selected save's title, scroll arrows, OK and Cancel.
#pragma once
#include <cstddef>
#include <array>
#include <cstdint>
#include <string>

#include "data/Files.h"
#include "engine/Hotspot.h"

constexpr int SAVE_LIST_CAPACITY = 500;
constexpr int SAVE_LIST_ROWS = 8;
constexpr int SAVE_NAME_CHARS = 20;
constexpr int SAVE_TITLE_CHARS = 200;

enum LoadSaveEntry : int16_t {
    LS_ROW_0 = 0,
    LS_SCROLL_UP = 8,
    LS_SCROLL_DOWN = 9,
    LS_TITLE_BOX = 10,
    LS_OK = 11,
    LS_CANCEL = 12,
    LS_SCREEN = 13,
    LOAD_SAVE_ENTRIES = 14,
};
extern std::array<HotspotRecord, LOAD_SAVE_ENTRIES + 1> gLoadSaveButtons;

extern FolderEntry gSaveList[SAVE_LIST_CAPACITY];
extern int16_t gSaveListCount;
extern int16_t gSaveListTop;
extern int16_t gSaveSelected;
extern uint8_t gSaveMode; // 1 when saving, 0 when loading
extern int32_t gSaveScreenReturnMode;
// The screen the save and load screens return to after the options menu.
extern int32_t gReturnMode;
extern uint32_t gSaveClickTime;

void InitLoadSaveScreen();
void DrawLoadSaveScreen();
void BuildSaveFileList(int kind, bool newList);
void SortSaveList();
// The selected entry's file name (extension cut when asked); null for the new-file row
// or no selection.
const char* GetSelectedSaveName(bool stripExtension);
const char* GetSelectedSaveTitle();
// A file name as a list row shows it in `width` pixels: whole when it fits, else its
// start, "..." and its extension, so a long name stays in its row and still shows its
// kind.
std::string FitSaveName(const char* name, int width);
void ClickSaveListRow();
void ConfirmSaveListRow();
void LeaveLoadSaveScreen();
void ScrollSaveListUp();
void ScrollSaveListDown();
// The hover of every entry: the row under the pointer framed, OK and Cancel lit, the
// button's help in the panel's top band.
void HoverSaveList();
// Frames the row under the pointer again after the screen was drawn.
void DrawHoveredRowFrame();
// 1 when the entry saved a file.
uint8_t EnterSaveName();
uint8_t EnterSaveTitle();
void SaveGameFromScreen();
uint8_t LoadSelectedGame();

// The scenario editor's save of the scenario in memory to path (every editor screen
// that saves a scenario comes here): the description file takes the scenario file's
// own name in the user's scenario folder, and the set is written whole. 1 when
// written; else the old files stay and the text that says so is in notWritten.
uint8_t WriteEditorScenario(const char* path, char* notWritten, size_t size);
// The text that confirms a saved file: its name and "saved".
void FormatSavedText(char* out, size_t size, const char* fileName);
// The refusal of a file that did not load, as every screen shows it: "<shown> cannot be
// loaded: <reason>" in the interface's words. shown names the file as the player knows
// it (its name, or a title with it); the reason is the last load's (gLastLoadError),
// its files named by their names, without the subject prefix, and without the file at
// path named a second time. out is always terminated.
void FormatLoadRefusal(char* out, size_t size, const char* shown, const char* path,
                       const char* prefix = nullptr);
// How the scenario lists name a scenario in a refusal: its title in quotes with its
// file's name, or the file's name alone when it has no title.
void ShownScenarioName(char* out, size_t size, const char* title, const char* fileName);
// The map screen's quick save (the key, and the end of a turn): written under a title of
// its own, the scenario and its turn; a failure is said on screen, and so is a success
// when confirm is set. 1 when the file was written.
uint8_t QuickSaveFromMap(bool confirm);
// Says on screen that the save named fileName was not written, and why.
void ReportSaveFailed(const char* fileName);
