// What movement, spotting and the end of a unit's action call in modules that are not
// built yet, declared by the names and forms those modules will give them. The bodies
// in MovePlaceholders.cpp are weak, so each module's own definition replaces its
// stand-in as soon as it is linked; when a module's header exists, it replaces the
// matching block here.
#pragma once
#include <cstdint>

struct UnitRecord;

// --- Turn state --------------------------------------------------------------------

// --- Unit selection ----------------------------------------------------------------
// gActiveUnit = -1 and the unit map rebuilt.
void DeselectUnit();

// --- Animation of moves and combat -------------------------------------------------
// Leading path slots whose animation still runs; the slot the next move fills.
uint8_t CountActivePathSlots();
void BuildUnitMovePath(UnitRecord* unit, int slot);
void RotateToFaceEachOther(UnitRecord* attacker, UnitRecord* defender);

// --- Dossier: built -------------------------------------------------------------------
#include "shell/Dossier.h"

// --- Main map screen -------------------------------------------------------------------

// --- Network senders ---------------------------------------------------------------------
void MessageDestroyUnit(const UnitRecord* unit, bool destroyed);
