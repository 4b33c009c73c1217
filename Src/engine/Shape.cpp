// Stand-in until the shape library is built: no shape file loads yet.
#include "engine/Shape.h"

ShapeSet gUnitShapes[MAX_UNIT_SHAPES];

uint8_t LoadShapeSetFromMemory(uint8_t*, uint32_t, ShapeSet* set)
{
    if (set) *set = ShapeSet{};
    return 0;
}

void FreeShapeSet(ShapeSet* set)
{
    if (set) *set = ShapeSet{};
}
