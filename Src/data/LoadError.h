// Why the last load or import was refused: a clear message for the player and the
// tests. Loaders set it through LoadFail and return their failure value.
#pragma once
#include "engine/Debug.h"

extern char gLastLoadError[512];

// Formats the reason into gLastLoadError, passes it to the debug sink and returns 0,
// so a loader can end with `return LoadFail("...", ...);`.
int LoadFail(const char* format, ...) VARNHOLT_PRINTF(1, 2);
void ClearLoadError();
