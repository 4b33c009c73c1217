// What the combat rules call in modules that are not built yet, declared by the names
// those modules give them. The bodies in CombatPlaceholders.cpp are weak, so each
// module's own definition replaces its stand-in as soon as it is linked; when a
// module's header exists, it replaces the matching block here.
#pragma once
#include <cstdint>

struct ShapeSet;
struct UnitRecord;

// --- Modal overlays --------------------------------------------------------------------
// Waits that long, ended early by a key or a click; flushFirst drops waiting input.

// --- Map view, map objects and animation ---------------------------------------------
void RotateUnitToTarget(UnitRecord* unit, const UnitRecord* other);
extern ShapeSet gShapesFlags1;

// --- Dossier: built --------------------------------------------------------------------
#include "shell/Dossier.h"

// --- Campaign progress: built ----------------------------------------------------------
#include "data/CampaignProgress.h"

// --- Network sender -------------------------------------------------------------------
void MessageAttackUnit(const UnitRecord* attacker, const UnitRecord* defender, int range,
                       uint8_t ambush, uint8_t verbose);
