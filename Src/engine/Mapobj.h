// Map objects and unit animation: every unit on the map and every firing or explosion
// effect is a sprite on the map surface with a small surface of its own that keeps the
// map picture under it. This module owns the object table and the save-under
// surfaces, the ten movement path slots that turn a hex route into per-step pixel
// offsets, the stepping of moving sprites with the view following them, the turning of
// sprites before combat. The moves themselves are the rules' (rules/Moves.h); the
// display shows them by the events it hears (engine/MoveDisplay.cpp).
#pragma once
#include <cstdint>

#include "engine/Mapdraw.h"
#include "rules/Hex.h"

struct Surface;
struct ShapeSet;
struct UnitRecord;

// --- The object table -----------------------------------------------------------------
constexpr int MAX_MAP_OBJECTS = 400;
constexpr uint32_t OBJECT_DRAWN = 0x1;            // drawn in the current drawing pass
constexpr uint32_t OBJECT_MOVING = 0x2;           // registered in the animation list
constexpr uint32_t OBJECT_BACKGROUND_SAVED = 0x4; // the map under it is in its surface
constexpr uint32_t OBJECT_BLINKING = 0x8;
constexpr uint32_t OBJECT_FOG_HIDDEN = 0x10;
constexpr uint32_t OBJECT_ALLOCATED = 0x20; // slot in use
constexpr uint32_t OBJECT_REVEALED = 0x40;  // shown to the viewer
constexpr uint32_t OBJECT_NO_SCROLL = 0x80; // the view does not scroll to it
// Drawn while it moves even when not revealed; the view does not follow it.
constexpr uint32_t OBJECT_SHOW_MOVING = 0x100;
constexpr uint32_t OBJECT_TRANSLUCENT = 0x200;
constexpr uint32_t OBJECT_ALT_SHAPE = 0x400; // a unit drawn with its move icon while it moves

constexpr int16_t OBJECT_KIND_UNIT = 0;
constexpr int16_t OBJECT_KIND_EFFECT = 1;

// Rectangles of moving units are grown by this much on every side.
constexpr int UNIT_OBJECT_MARGIN = 20;

// The map surface is 1920 pixels square; save-under areas stay inside 0..1919.
constexpr int MAP_SURFACE_LIMIT = 1919;

// A sprite on the map: a unit (kind 0) or an effect (kind 1). The rectangles are left,
// top, right, bottom in map pixels, right and bottom exclusive.
struct MapObject {
    uint32_t lastStepTime; // gFrameTime of the last animation step
    uint32_t flags;        // OBJECT_*
    int16_t x, y;          // map pixel of the hot spot
    int32_t drawnArea[2][4];
    int16_t hotX, hotY; // hot spot inside the image
    int32_t width, height;
    int16_t shape;  // a unit's shape set in gUnitShapes; an effect's frame
    int16_t facing; // 0..15: 0..8 as stored, 9..15 as 16 - facing mirrored
    int16_t kind;
    int32_t savedArea[4]; // the map rectangle the save-under surface holds
    Surface* surface;
    int16_t player; // a unit: its owner and index
    int16_t unitIx;
    uint8_t mirrored;         // an effect: drawn mirrored
    const ShapeSet* shapeSet; // an effect: its frames
    int16_t blinkCounter;
    // A unit: the spotted level its counter shows while it moves. It depends on who
    // watches, so it stays with the picture and out of the unit's shared record.
    uint8_t shownLevel;
};
extern MapObject gMapObjects[MAX_MAP_OBJECTS];

// An object number 0..399.
inline bool IsObject(int index)
{
    return index >= 0 && index < MAX_MAP_OBJECTS;
}
// The unit a unit object stands for; null for an effect or a stale link.
UnitRecord* ObjectUnit(const MapObject& o);
// The unit's map object while it holds one; null otherwise.
MapObject* UnitObject(const UnitRecord* unit);
// The image drawn for a facing: 0..8 as stored, 9..15 the mirror of 16 - facing.
int ImageOfFacing(int facing);
// The loaded pictures of a unit shape number; null when none are loaded.
const ShapeSet* UnitShapeSet(int shape);

// The animation list: entry 0 the current animated object, 1..9 further ones; -1 free.
constexpr int ANIM_OBJECT_SLOTS = 10;
extern int16_t gAnimObjects[ANIM_OBJECT_SLOTS];

// Releases every object and its surface, empties the animation list and the path slots.
void ClearMapObjects();
// The first object not in use, cleared, with a save-under surface of that size; -1 when
// all 400 are taken or the surface cannot be made.
int16_t CreateObjectBackBuffer(int width, int height);
void ReleaseObjectBackBuffer(int index);
// Copies the map surface's area at (x, y) of the object's size into its surface; the
// area is moved inside the map surface first. 1 when copied.
uint8_t SaveObjectBackBuffer(int x, int y, int index);
// Every allocated object with a surface saves the area centred on its hot spot.
void SaveObjectBackBuffers();
// The save-under surface back onto the map surface at its saved area.
void RestoreObjectBackBuffer(int index);
void RestoreObjectBackBuffers();
// DrawMapObjects and the drawing of the objects: engine/Mapdraw.h.

// --- Facing ---------------------------------------------------------------------------
// gFacingFrame, gFacingCount and DirectionToTarget: rules/Hex.h.
// The frame in which `unit` faces `other`; -1 without both.
int16_t RotToTarget(const UnitRecord* unit, const UnitRecord* other);
void SetSpriteFacing(int object, int frame);
void TurnSpriteOneStep(int object, int frame);
void RotateUnitToTarget(UnitRecord* unit, const UnitRecord* other);
void RotateToFaceEachOther(UnitRecord* attacker, UnitRecord* defender);

// --- Animation list ----------------------------------------------------------------------
void SetUnitVisibility(int object, int level);
void ActivateSprite(int object, int current);
void DeactivateSprite(int object);

// --- Path slots -----------------------------------------------------------------------------
constexpr int MOVE_PATH_STEPS = 1000;
constexpr int MOVE_STEP_PIXELS = 4;
constexpr uint32_t MOVE_STEP_DELAY_MS = 10;
struct MovePathSlot {
    int16_t object; // the map object the slot moves
    int16_t steps;  // steps filled, 0..1000
    int8_t dx[MOVE_PATH_STEPS];
    int8_t dy[MOVE_PATH_STEPS];
    uint8_t frame[MOVE_PATH_STEPS]; // the frame the sprite faces during the step
    uint8_t level[MOVE_PATH_STEPS]; // the spotted level the unit shows during the step
};
constexpr int MOVE_SLOT_COUNT = 10;
extern MovePathSlot gMovePaths[MOVE_SLOT_COUNT];
extern int16_t gPathStepIndex[MOVE_SLOT_COUNT]; // the next step of each slot

void ClearPathSlot(int slot);
// The slot that moves the object; 10 when none does.
int FindPathSlotOfObject(int object);
// Leading slots that have steps and have not finished them.
uint8_t CountActivePathSlots();
// The route of the rules' path slot `route` (gUnitPathHexes) as the steps of display
// slot `slot`.
void BuildUnitMovePath(UnitRecord* unit, int route, int slot);
void BuildHexMoveSegment(int slot, int fromColumn, int fromRow, int toColumn, int toRow);
void BuildMovePathSegment(int slot, int x0, int y0, int x1, int y1);
void BuildMovePathSegmentIfMoved(int slot, int x0, int y0, int x1, int y1);
// 0 nothing left to run, 1 sprites wait for their next step time, 2 a step was taken.
int StepMovingSprites();

// --- Moves ------------------------------------------------------------------------------------
// 1 while a move or a retreat runs, 2 while units turn before combat, else 0.
extern uint8_t gAnimationBusy;
extern uint8_t gTurboMove; // a click asked the running move to finish at once
