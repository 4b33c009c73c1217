// The map editor (MODE_EDIT_MAP): paints the terrain of the map in memory and its roads
// straight onto the map view, picks the terrain and the map picture in two dialogs,
// and loads and saves map files through the file boxes. Its own window procedure
// turns a press of the left button into a click at once, so a drag paints.
#pragma once
#include <cstdint>

#include "engine/Hotspot.h"
#include "platform/Window.h"

extern uint16_t gMapEditTerrain;           // the terrain painted, 0..19
extern int32_t gMapEditRoadMode;           // 0 terrain painting, 1 road drawing
extern uint8_t gMapEditTerrainLabels;      // every hex shows its terrain's name
extern uint8_t gRoadEraseKey;              // Shift held: a road stroke removes links
extern int16_t gRoadAnchorX, gRoadAnchorY; // the hex last touched in road mode, -1 none
constexpr int MAP_PICTURE_CHOICES = 32;
extern int16_t gMapPictureList[MAP_PICTURE_CHOICES];
extern int16_t gEditorListCount;
extern int16_t gMapPictureChoice;
// The map in memory has changes that no save or load has followed; Esc and F12 ask
// before the program ends with them.
extern uint8_t gMapEditChanged;

constexpr int MAP_EDITOR_BUTTONS = 15;
extern HotspotRecord gMapEditorButtons[MAP_EDITOR_BUTTONS + 1];

void EnterMapEditor();
void InitMapEditor();
void DrawMapEditorScreen();
int32_t MapEditorWndProc(const WindowMessage& message);
void MapEditorMapMouse();
void PaintHex();
void ShowHexTerrainInfo();
void ShadeCurrentTerrain();
// The name of terrain t (misc026 line t), empty for a value the text table cannot hold.
const char* TerrainName(int terrain);
bool DrawRoadSegment(int x1, int y1, int x2, int y2);
void RemoveRoadLink(int x1, int y1, int x2, int y2);
void DrawAllRoads();
void RedrawMapEditorView();
void ListMapImages();

void ChooseTerrainButton();
// Button 1: the save box, then the map written to the file chosen; a name too long for
// a scenario's map field, or a write that failed, is said on screen and changes nothing.
void SaveMapButton();
// Writes the map in memory to a full path, with the number of the picture on screen
// (when one is loaded) as its picture; 1 when written.
uint8_t WriteEditedMapFile(const char* path);
void LoadMapButton();
void ChooseMapImageButton();
void ToggleTerrainLabelsButton();
void ClearAllRoadsButton();
void FillMapWithTerrainButton();
void ToggleRoadModeButton();
void MapEditorBackButton();
