// Stand-ins for what the unit table and the unit ratings call in modules that are not
// built yet. Each carries the name its own module will give it and does only what a
// local game needs now; when that module lands, its header replaces the matching
// block here and UnitPlaceholders.cpp loses the body.
#pragma once
#include <cstdint>

#include "rules/Unit.h"

struct Surface;

// --- Map objects and their save-under surfaces: built -----------------------------
#include "engine/Mapobj.h"

// --- Network sender --------------------------------------------------------------
void MessageChangeMount(const UnitRecord* unit, int slot, int equipment);

// --- Purchase rules: built -------------------------------------------------------
#include "shell/Purchase.h"

// --- Create Army dialog ----------------------------------------------------------
#include "editors/Createarmy.h"

