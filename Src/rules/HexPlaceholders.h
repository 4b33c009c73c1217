// What the hex geometry and its overlays call in modules that are not built yet,
// declared by the names and forms those modules will give them. The stand-ins in
// HexPlaceholders.cpp are weak, so each module's own definition replaces its stand-in
// as soon as it is linked; when a module's header exists, it replaces the matching
// block here.
#pragma once
#include <cstdint>

struct Surface;
struct UnitRecord;

// The occupancy and movement map are declared by movement (rules/Unitmove.h) and
// defined in HexPlaceholders.cpp until it is built.

// --- Map objects -------------------------------------------------------------------
#include "engine/Mapobj.h"

// --- Map picture and viewport ------------------------------------------------------
#include "engine/Mapview.h"
