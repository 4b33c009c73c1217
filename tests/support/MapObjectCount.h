// The engine's map objects that are taken, for tests of the units that draw with them.
#pragma once
#include "engine/Mapobj.h"

inline int AllocatedObjects()
{
    int n = 0;
    for (const MapObject& o : gMapObjects)
        if (o.flags & OBJECT_ALLOCATED) ++n;
    return n;
}
