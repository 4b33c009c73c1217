// Bodies of the stand-ins declared in MapclickPlaceholders.h; each goes when its own
// module is built. Each is weak, so the real module's definition takes its place as
// soon as it is linked.
#include "shell/MapclickPlaceholders.h"

#include "engine/AccelPlaceholders.h"

#define PLACEHOLDER __attribute__((weak))

// The chat window is not drawn yet; the lines stay in gChatLines.
PLACEHOLDER void DrawChatWindow() {}

