// The map chooser (MODE_MAP_CHOOSER) of the scenario editor: the map files of the scenario
// folder in a list of 13 rows a page; OK loads the chosen one as the map of the new
// scenario and opens the settings editor.
#pragma once
#include <cstdint>

#include "engine/Hotspot.h"

constexpr int MAP_CHOOSER_ROWS = 13;
constexpr int MAP_CHOOSER_ENTRIES = 27;
extern HotspotRecord gMapChooserButtons[MAP_CHOOSER_ENTRIES + 1];
extern int16_t gMapChooserSelection;
extern int16_t gMapChooserTop;

void InitMapChooserScreen();
void DrawMapChooserScreen();
void ScanMapFiles();
void SortMapFileList();
void FreeMapFileList();
void UpdateMapChooserTabs();
void UpdateMapChooserRows();
void DrawMapListRow(int16_t entry);
void SelectMapRow();
void MapListScrollUp();
void MapListScrollDown();
void LoadChosenMap();
void MapChooserHover();
void MapChooserButton();
void MapChooserExitCommand();
