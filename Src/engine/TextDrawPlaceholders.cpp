// Stand-ins for what text drawing calls in modules that are not built yet. Each is
// weak, so the real module's definition takes its place as soon as it is linked.
#include "engine/TextDrawPlaceholders.h"

#include <algorithm>

#include "engine/Draw.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"

#define PLACEHOLDER __attribute__((weak))

// No chat window is ever rendered yet, so there is nothing to copy.
PLACEHOLDER void BlitChatWindow() {}

PLACEHOLDER ShapeSet gShapesBrief;
