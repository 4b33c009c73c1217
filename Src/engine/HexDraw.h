// The hexes drawn into the map picture: the shading overlay that darkens the hexes a
// screen marks, the hex grid overlay (its state, gHexGridOn, is the rules'), and the
// hex under a point of the map viewport. The hex geometry itself is rules/Hex.h.
#pragma once

#include "rules/Hex.h"

class DisplayEvents;

// The hex under a screen point inside the map viewport; false outside the viewport.
bool ScreenToHex(int sx, int sy, int& x, int& y);

// Shading overlay. ShadeHex mode 1 restores the hex, any other mode darkens it;
// restoring always gives back exactly the picture's colours.
constexpr int SHADE_MASK_BYTES = MAP_PICTURE_SIZE / 8 * MAP_PICTURE_SIZE;
void ShadeHex(int x, int y, int mode);
void ShadeAllHexes();
void ClearShadeMasks();
// The channel's mask bit of a map pixel (channel 0 blue, 1 green, 2 red).
bool IsPixelShaded(int channel, int px, int py);

using ShadeCallback = void (*)();
extern ShadeCallback gShadeCallback;
void SetShadeCallback(ShadeCallback callback);
void ShadeSelectedUnitView(); // main map: where the active unit can move
void ShadeUnitReach();        // deployment: where the selected unit can be placed
void ShadeAllCallback();      // editors: nothing shaded

// Grid overlay.
void DrawHexGrid(int restoreFirst);
void ToggleHexGridButton();
void ToggleHexGrid();

// The listener that keeps the units' map objects with the rules: a unit put on a hex
// or taken off the map, a unit of a hex hidden or shown.
DisplayEvents& HexDrawListener();
