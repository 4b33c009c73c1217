// The display's side of a map load: the picture and the map objects of the map the
// game state now holds.
#pragma once

struct ShapeSet;

// One image per entry of the current picture's gMapObjectTable row.
extern ShapeSet gMapObjectShapes;

// Loads the picture of gMapRecord (always: the same number may stand for a new
// picture) and its map-object shapes, and places each object on the hex under its
// image's centre. Installed as the game files' map hook.
void BringUpLoadedMap();
