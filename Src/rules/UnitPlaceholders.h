// Stand-ins for what the unit table and the unit ratings call in modules that are not
// built yet. Each carries the name its own module will give it and does only what a
// local game needs now; when that module lands, its header replaces the matching
// block here and UnitPlaceholders.cpp loses the body.
#pragma once
#include <cstdint>

#include "rules/Unit.h"

struct Surface;

// --- Map objects and their save-under surfaces -------------------------------------
constexpr int MAX_MAP_OBJECTS = 400;
constexpr uint32_t OBJECT_DRAWN = 0x1;
constexpr uint32_t OBJECT_MOVING = 0x2;
constexpr uint32_t OBJECT_BACKGROUND_SAVED = 0x4;
constexpr uint32_t OBJECT_ALLOCATED = 0x20;
constexpr uint32_t OBJECT_REVEALED = 0x40;

// A sprite on the map: a unit (kind 0) or an effect (kind 1).
struct MapObject {
    uint32_t lastStepTime;
    uint32_t flags;
    int16_t x, y; // map pixel of the hot spot
    int32_t drawnArea[2][4];
    int16_t hotX, hotY; // hot spot inside the image
    int32_t width, height;
    int16_t shape;  // a unit's shape set in gUnitShapes
    int16_t facing; // 0..15
    int16_t kind;
    int32_t savedArea[4];
    Surface* surface;
    int16_t player; // for a unit: its owner and index
    int16_t unitIx;
    int16_t blinkCounter;
};
extern MapObject gMapObjects[MAX_MAP_OBJECTS];

// The first object not in use, cleared and sized; -1 when all 400 are taken.
int16_t CreateObjectBackBuffer(int width, int height);
void ReleaseObjectBackBuffer(int index);

// --- Network sender --------------------------------------------------------------
void MessageChangeMount(const UnitRecord* unit, int slot, int equipment);

// --- Purchase rules and the forces roster ------------------------------------------
uint8_t GetUnitGrade(const UnitRecord* unit);
int16_t ApplyGradePrice(int grade, int price);
uint16_t ComputeUnitWorth(const UnitRecord* unit);

// --- Create Army dialog ----------------------------------------------------------
// Links a row of the dialog's unit list to a unit; -1 in a field means unused, an
// entry is free when its unit is -1.
struct CreateArmyListEntry {
    int16_t row;
    int16_t unit;
};
extern CreateArmyListEntry gCreateArmyListMap[MAX_PLAYERS][MAX_UNITS_PER_PLAYER];

