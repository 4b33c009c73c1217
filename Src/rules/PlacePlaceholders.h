// What transports, deployment and the air points call in modules that are not built
// yet, declared by the names and forms those modules will give them. The bodies in
// PlacePlaceholders.cpp are weak, so each module's own definition replaces its
// stand-in as soon as it is linked; when a module's header exists, it replaces the
// matching block here.
#pragma once
#include <cstdint>

struct UnitRecord;
struct PlaceEntry;

// --- Turn state, supply and the hexes that supply a side: built ------------------

// --- Scenario editor -------------------------------------------------------------
// The scenario editor runs.

// --- Forces roster: built --------------------------------------------------------
#include "shell/Forces.h"

// --- Dossier: built -----------------------------------------------------------------
#include "shell/Dossier.h"

// --- Map view, map objects and their animation -----------------------------------
extern int32_t gMouseX, gMouseY; // the last mouse position on the screen
extern uint8_t gAnimationBusy;   // a sprite animation runs
// Moves the view so that the object shows; true when it moved.
void ActivateSprite(int object, int current);
void DeactivateSprite(int object);
void SetSpriteFacing(int object, int frame);
// Direction 0..15 from one point to another; 0 points right, 4 up.
int16_t DirectionToTarget(int x0, int y0, int x1, int y1);
// The sprite frame that faces each direction.
extern const int16_t gFacingFrame[16];
extern const int16_t gFacingCount;

// --- Network senders ---------------------------------------------------------------
void MessageEmbark(const UnitRecord* unit);
void MessageDisembark(const UnitRecord* unit, int x, int y);
// Sends gMoveUndo with the unit's address.
void MessageAbortMove(int player, int unitIx);
void MessagePlaceUnit(int x, int y, const UnitRecord* unit, bool skipTest);
void MessagePickUpUnit(const UnitRecord* unit);
