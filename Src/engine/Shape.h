// Shape files (".s16") and shape drawing: every picture of the game is an image of a
// ShapeSet, one colour-keyed surface per image.
#pragma once
#include <cstdint>

struct Surface;

struct ShapeImage {
    int32_t width;
    int32_t height;
    int32_t xOffset;
    int32_t yOffset;
    int32_t boxWidth;   // for animation frames, the frame's box
    int32_t boxHeight;
    Surface* surface;   // null when absent
};

struct ShapeSet {
    uint32_t count;
    ShapeImage* images;
};

// The unit shapes, by registry position (data/Files.h).
constexpr int MAX_UNIT_SHAPES = 400;
extern ShapeSet gUnitShapes[MAX_UNIT_SHAPES];

// Builds a set from a shape file image of `size` bytes; 1 on success, 0 for a
// malformed image (the set is then empty). The image may be converted in place.
uint8_t LoadShapeSetFromMemory(uint8_t* fileImage, uint32_t size, ShapeSet* set);
void FreeShapeSet(ShapeSet* set);
