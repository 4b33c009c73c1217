// The deployment panel's half of placing units: its list rows and buttons, the right
// click on the map, and the listener and hooks through which placement (rules/Place.h)
// reaches the panel.
#pragma once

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

// Installs the panel's listener of the rules' events and placement's hooks (which panel
// shows, the display order of the table), and the phase's hook of the editing screens.
void InstallDeployPlace();
