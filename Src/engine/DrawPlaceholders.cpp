// Stand-ins for what the display frame calls in modules that are not built yet: the
// software cursor (DrawCursorOverlay, RestoreCursorOverlay).
// Each is weak, so the real module's definition takes its place as soon as it is linked.
#include <cstdio>

#include "engine/Debug.h"
#include "engine/Draw.h"

#define PLACEHOLDER __attribute__((weak))

PLACEHOLDER void DrawCursorOverlay() {}
PLACEHOLDER void RestoreCursorOverlay() {}
