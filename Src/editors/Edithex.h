// The hex-property editor (MODE_EDIT_HEX): the scenario's map with the main screen's bars,
// on which one player at a time is given supply hexes, victory hexes, hexes he owns
// and hexes he deploys on, one layer of these at a time, by clicking.
#pragma once
#include <cstdint>

#include "engine/Hotspot.h"
#include "engine/Mapview.h" // gHexEditLayer

constexpr int HEX_EDIT_ENTRIES = 15;
extern HotspotRecord gHexEditButtons[HEX_EDIT_ENTRIES + 1];

// The layers: 1 supply, 2 victory, 3 ownership, 4 deployment.
enum : int16_t { HEX_LAYER_SUPPLY = 1, HEX_LAYER_VICTORY, HEX_LAYER_OWNER, HEX_LAYER_DEPLOY };
extern uint8_t gHexEditPlayer;
extern uint8_t gHexEditSavedGrid;

void InitHexEditor();
void DrawHexEditScreen();
void HexEditButtonPreDraw(int16_t entry);
void DrawHexEditPlayerFlag(int16_t entry);
void HexEditNextPlayer();
void HexEditPrevPlayer();
void HexEditLayer1Button();
void HexEditLayer2Button();
void HexEditLayer3Button();
void HexEditLayer4Button();
void ShadeHexEditLayer();
void HexEditViewButton();
void HexEditPurchaseButton();
void HexEditUnitEditorButton();
void HexEditDeployButton();
void HexEditPrestigeBucketsButton();
void HexEditScenarioEditorButton();
void HexEditOptionsButton();
void HexEditClick();
void HexEditRightClick();

// One click of the layer's tool on hex (x, y) for player p; true when the hex lost or
// gained its owner (the map's picture then has to be drawn again).
bool ApplyHexEdit(int layer, int p, int x, int y);
