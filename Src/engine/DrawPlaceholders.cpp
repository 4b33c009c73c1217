// Stand-ins for what the display frame calls in modules that are not built yet: the
// software cursor (DrawCursorOverlay, RestoreCursorOverlay)
// and the diagnostics (OutputError).
// Each is weak, so the real module's definition takes its place as soon as it is linked.
#include <cstdio>

#include "engine/Debug.h"
#include "engine/Draw.h"

#define PLACEHOLDER __attribute__((weak))

PLACEHOLDER void DrawCursorOverlay() {}
PLACEHOLDER void RestoreCursorOverlay() {}

PLACEHOLDER void OutputError(DDResult result, int line, const char* file)
{
    const char* name = DDResultName(result);
    char text[32];
    if (!name) {
        std::snprintf(text, sizeof text, "Confused = %i ", int(result));
        name = text;
    }
    DebugPrintf("OutputError : %s at %d from %s", name, line, file);
}
