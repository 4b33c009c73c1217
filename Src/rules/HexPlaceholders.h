// What the hex geometry and its overlays call in modules that are not built yet,
// declared by the names and forms those modules will give them. The stand-ins in
// HexPlaceholders.cpp are weak, so each module's own definition replaces its stand-in
// as soon as it is linked; when a module's header exists, it replaces the matching
// block here.
#pragma once
#include <cstdint>

#include "rules/GameState.h"

struct Surface;
struct UnitRecord;

// --- Occupancy and movement map: declared by movement, defined here until it is built
#include "rules/Unitmove.h"

// --- Map objects -------------------------------------------------------------------
#include "engine/Mapobj.h"

// --- Map picture -------------------------------------------------------------------
extern int16_t gMapPictureIndex; // -1 forces a reload
uint8_t LoadMapPicture(int16_t picture);
uint8_t DrawLineOnSurface(Surface* surface, int x1, int y1, int x2, int y2);

// --- Map viewport and turn state ---------------------------------------------------
// The map viewport (inclusive screen coordinates) and the map pixel at its top left.
extern int16_t gViewLeft;
extern int16_t gViewTop;
extern int16_t gViewRight;
extern int16_t gViewBottom;
extern int16_t gScrollX;
extern int16_t gScrollY;

// --- Air layer and air missions ----------------------------------------------------
extern uint8_t gAirLayer;           // the map shows the air layer
extern UnitRecord* gAirMissionUnit; // the aircraft of the mission in progress
