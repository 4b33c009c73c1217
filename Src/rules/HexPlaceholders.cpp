// Stand-ins for what the hex geometry and its overlays call in modules that are not
// built yet. Each is weak, so the real module's definition takes its place as soon as
// it is linked.
#include "rules/HexPlaceholders.h"

#include "engine/Draw.h"
#include "rules/Hex.h"

#define PLACEHOLDER __attribute__((weak))

PLACEHOLDER int16_t gMapPictureIndex = -1;

// Until map pictures are read from their tiles, a fresh picture is the clean backup.
PLACEHOLDER uint8_t LoadMapPicture(int16_t picture)
{
    if (picture < 0 || !gMapSurface || !gMapBackupSurface) return 0;
    if (gMapSurface->pixels.size() != gMapBackupSurface->pixels.size()) return 0;
    gMapSurface->pixels = gMapBackupSurface->pixels;
    ClearShadeMasks();
    gMapPictureIndex = picture;
    return 1;
}

// A one-pixel black line that leaves out its last point, as the line drawing of the
// display engine will; pixels off the surface are skipped.
PLACEHOLDER uint8_t DrawLineOnSurface(Surface* surface, int x1, int y1, int x2, int y2)
{
    if (!surface) return 0;
    const int dx = x2 > x1 ? x2 - x1 : x1 - x2;
    const int dy = y2 > y1 ? y1 - y2 : y2 - y1;
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1, y = y1;
    while (x != x2 || y != y2) {
        if (x >= 0 && y >= 0 && x < surface->width && y < surface->height) surface->row(y)[x] = 0;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    return 1;
}

// The full-screen viewport, matching the origin the text drawing assumes.
PLACEHOLDER int16_t gViewRight = 799;
PLACEHOLDER int16_t gViewBottom = 599;

PLACEHOLDER uint8_t gAirLayer = 0;
PLACEHOLDER UnitRecord* gAirMissionUnit = nullptr;
