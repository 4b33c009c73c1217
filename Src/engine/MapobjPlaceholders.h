// What the map objects and the animated move call in modules that are not built yet,
// by the names those modules will give them. The bodies in MapobjPlaceholders.cpp are
// weak, so each module's own definition replaces its stand-in as soon as it is linked.
#pragma once

// --- Map view: the viewport, the scroll position and the loaded picture's size ------
#include "engine/AccelPlaceholders.h"
#include "rules/HexPlaceholders.h"
#include "rules/PlacePlaceholders.h"

// --- Network sender ------------------------------------------------------------------
void MessageMoveUnit(int player, int unitIx, int x, int y);
