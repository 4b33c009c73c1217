// Stand-ins for what the display frame calls in modules that are not built yet: the
// main loop's frame decision and surface recovery (CheckEdgeScroll,
// RestoreLostSurfaces).
// Each is weak, so the real module's definition takes its place as soon as it is linked.
#include <cstdio>

#include "engine/Debug.h"
#include "engine/Draw.h"

#define PLACEHOLDER __attribute__((weak))

// No edge scrolling yet: a full frame only when one was asked for.
PLACEHOLDER uint8_t CheckEdgeScroll()
{
    return gRedrawAll ? 1 : 0;
}

// Brings the frame's surfaces back and asks for a full redraw; the map picture and the
// re-entry of the screen come with the main loop's own version.
PLACEHOLDER DDResult RestoreLostSurfaces()
{
    Surface* const surfaces[] = {gPrimarySurface,      gMapSurface,       gCursorSaveSurface,
                                 gAttackCursorSurface, gMapBackupSurface, gLabelSurface,
                                 gLabelSaveSurface,    gChatSurface,      gSavedScreenSurface};
    for (Surface* s : surfaces) {
        if (!s) continue;
        const DDResult r = DDRestore(s);
        if (r != DD_OK) return r;
    }
    gBufferScrollX[0] = gBufferScrollX[1] = -1;
    gBufferScrollY[0] = gBufferScrollY[1] = -1;
    gRedrawAll = 1;
    gRedrawBackground = 1;
    gDirtyOverflow = 1;
    return DD_OK;
}

