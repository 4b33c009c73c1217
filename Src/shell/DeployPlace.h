// The deployment panel's half of placing units: its list rows and buttons, the right
// click on the map, and the listener and the answers through which placement
// (rules/Place.h) reaches the panel.
#pragma once

#include "rules/Place.h"

// The deployment panel's list rows are hotspot entries 32..37; its air-layer button is 4.
constexpr int PLACE_LIST_FIRST_ENTRY = 32;
constexpr int PLACE_AIR_LAYER_BUTTON = 4;

// A click on a list row (gActiveButton) selects its unit, or unselects it when it was the
// selected one.
void SelectPlaceListRow();
void PlaceMapRightClick();
// The editor's next-player button.
void NextPlacePlayer();
void TogglePlaceEditMode();
// The air-layer button (gActiveButton): the map shows the other layer.
void ToggleMapViewFlag();
void HexDataDeployButton();

// The panel that shows in the current game mode (placement asks it through the rules'
// hooks), and whether the current screen is one of the editors' or the map chooser.
PlacePanel ShownDeployPanel();
bool EditingScreenShown();

// Installs the panel's listener of the rules' events.
void InstallDeployPlace();
