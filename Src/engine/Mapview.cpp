// The map view: picture loading, hex markers, viewport, scrolling and the strategic
// view.
#include "engine/Mapview.h"

#include <algorithm>
#include <cstdio>

#include "data/Equip.h"
#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Map.h"
#include "data/Scenario.h"
#include "engine/Cursor.h"
#include "engine/HexDraw.h"
#include "engine/MapLoad.h"
#include "engine/EngineHooks.h"
#include "engine/InterfaceShapes.h"
#include "engine/ScreenState.h"
#include "ground/Debug.h"
#include "engine/DirectDraw.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Mapobj.h"
#include "engine/Shape.h"
#include "platform/Kernel.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Phase.h"
#include "rules/Place.h"
#include "rules/Unit.h"

int16_t gMapPictureIndex = -1;
int16_t gMapPixelWidth = 0;
int16_t gMapPixelHeight = 0;
// The window between the map screens' top bar (y 0..21) and bottom bar (y 572..599);
// the chat window narrows it while it is open.
int16_t gViewLeft = 0;
int16_t gViewTop = 22;
int16_t gViewRight = 799;
int16_t gViewBottom = 571;
int16_t gScrollX = 0;
int16_t gScrollY = 0;
uint8_t gStrategicView = 0;
int16_t gHexEditLayer = 0;

namespace {

// The loaded picture's own size, before the allowance of a narrow picture; reloading
// the same picture pads from this, so the allowance is never added twice.
int sPictureWidth = 0;
int sPictureHeight = 0;
// The hex grid was on when the strategic view was switched on.
uint8_t sGridWasOn = 0;

constexpr int HEX_EDITOR_MODE = 46;
constexpr int DEPLOY_LAYER = 4;

const ShapeImage* Image(const ShapeSet& set, int n)
{
    if (n < 0 || uint32_t(n) >= set.count || !set.images || !set.images[n].surface) return nullptr;
    return &set.images[n];
}

bool OnDeployLayer()
{
    return gGameMode == HEX_EDITOR_MODE && gHexEditLayer == DEPLOY_LAYER;
}

// The nation whose flag the hex shows, 0 none.
int MarkerNation(uint32_t flags)
{
    if (gGameMode != HEX_EDITOR_MODE) return HexNation(flags);
    if (gHexEditLayer == DEPLOY_LAYER) {
        // A deployment field naming no scenario player reads as none.
        const int player = HexDeployPlayer(flags);
        if (player < 0) return 0;
        const int nation = gScenarioPlayers[player].nations[0];
        return nation <= MAX_COUNTRY ? nation : 0;
    }
    return HexOwner(flags) >= 0 ? HexNation(flags) : 0;
}

// The image of "vicflags.s16" for the hex, -1 none.
int VictoryMarkImage(uint32_t flags)
{
    const bool victory = flags & HEX_VICTORY, supply = flags & HEX_SUPPLY;
    if (victory && supply) return 2;
    if (victory) return 1;
    if (supply) return 0;
    return -1;
}

void CopyBackupRect(int left, int top, int right, int bottom) // right, bottom exclusive
{
    if (!gMapSurface || !gMapBackupSurface) return;
    const PixelRect r =
        ClipRectTo({left, top, right, bottom}, gMapBackupSurface->width, gMapBackupSurface->height);
    if (r.Width() <= 0 || r.Height() <= 0) return;
    BlitCopy(*gMapSurface, r.left, r.top, *gMapBackupSurface, r, 0);
}

// Sets the grid from the picture's size, clamps the view and pads a narrow picture.
void AdoptPictureSize()
{
    int columns = 0, rows = 0;
    if (sPictureWidth > 0 && sPictureHeight > 0 &&
        PixelToHex(sPictureWidth - 1, sPictureHeight - 1, columns, rows)) {
        gMapColumns = int16_t(std::min(columns + 1, MAX_MAP_COLUMNS));
        gMapRows = int16_t(std::min(rows + 1, MAX_MAP_ROWS));
    }
    gMapPixelWidth = int16_t(sPictureWidth);
    gMapPixelHeight = int16_t(sPictureHeight);
    ClampScrollPosition();
    if (sPictureWidth < MAP_NARROW_WIDTH)
        gMapPixelWidth = int16_t(sPictureWidth + MAP_NARROW_PADDING);
}

bool ObjectBox(int object, PixelRect& box)
{
    if (object < 0 || object >= MAX_MAP_OBJECTS) return false;
    const MapObject& o = gMapObjects[object];
    if (o.flags & 0x80) return false;
    box.left = o.x - o.hotX;
    box.top = o.y - o.hotY;
    box.right = box.left + o.width;
    box.bottom = box.top + o.height;
    return true;
}

// The view shows the span [low, high] by the margins: it reaches past the left or top
// margin and starts before the right or bottom one.
bool SpanInView(int lowX, int highX, int lowY, int highY)
{
    return lowX < gScrollX + ViewWidth() - 80 && highX > gScrollX + 80 &&
           lowY < gScrollY + ViewHeight() - 40 && highY > gScrollY + 40;
}

// A unit gets a dot in the strategic view when its map object would be drawn on the
// map: on the map, not hidden by the fog, and seen by the viewer. On the air layer
// only what flies counts: fighters, bombers, helicopters and air transports, by the
// equipment the unit uses now (a unit carried by air shows as its transport).
bool ShowsAsStrategicDot(const UnitRecord& unit)
{
    if (unit.mapObject < 0 || unit.mapObject >= MAX_MAP_OBJECTS) return false;
    if (unit.status != UNIT_STATUS_ON_MAP || !IsHexOnMap(unit.x, unit.y)) return false;
    if ((gMapObjects[unit.mapObject].flags & OBJECT_FOG_HIDDEN) && gFogOfWar == 1) return false;
    const bool seen = (gCurrentPlayer != -1 && unit.side == gViewerSide) ||
                      UnitSightLevel(unit) >= 2 || gFogOfWar == 0;
    if (!seen) return false;
    if (!gAirLayer) return true;
    const EquipRecord* e = GetEquip(unit.currentEquip);
    return e && IsAirClass(e->equipClass);
}

} // namespace

void ClampScrollPosition()
{
    // A narrow picture's allowance lets its last column scroll out from under the
    // buttons down the screen's right edge. A view that ends at a panel has nothing over
    // its edge: there the allowance would only show as a black strip beside the panel.
    int width = gMapPixelWidth;
    const bool padded = sPictureWidth > 0 && sPictureWidth < MAP_NARROW_WIDTH &&
                        width == sPictureWidth + MAP_NARROW_PADDING;
    if (padded && gViewRight < SCREEN_WIDTH - 1) width = sPictureWidth;
    // The upper bound first, then 0: a picture smaller than the view shows from its
    // top left corner.
    int x = std::min<int>(gScrollX, width - ViewWidth() - 1);
    int y = std::min<int>(gScrollY, gMapPixelHeight - ViewHeight() - 1);
    gScrollX = int16_t(std::max(x, 0));
    gScrollY = int16_t(std::max(y, 0));
}

void RestoreMap()
{
    if (!gMapSurface || !gMapBackupSurface) return;
    BlitCopy(*gMapSurface, 0, 0, *gMapBackupSurface,
             {0, 0, gMapBackupSurface->width, gMapBackupSurface->height}, 0);
    // The clean copy has no hex darkened: a shading kept in the masks past this would
    // light those hexes beyond the picture when it is taken off.
    ClearShadeMasks();
}

void CopyMapToBack()
{
    if (gMapSurface && gMapBackupSurface)
        BlitCopy(*gMapBackupSurface, 0, 0, *gMapSurface,
                 {0, 0, gMapSurface->width, gMapSurface->height}, 0);
}

void CleanObjectOnMap(int x, int y, int width, int height)
{
    CopyBackupRect(x, y, x + width + 1, y + height + 1);
}

uint8_t LoadMapPicture(int16_t picture)
{
    if (picture < 0 || !gMapSurface || !gMapBackupSurface) return 0;
    if (picture == gMapPictureIndex) {
        RestoreMap();
    } else {
        // Tile (0, 0) is checked before anything changes, so a missing picture leaves
        // the one on screen.
        char name[32], path[MAX_PATH_CHARS];
        ShapeSet tile{};
        MapTileName(picture, 0, 0, name, sizeof name);
        if (!LoadShapeSetFile(MakeMapPath(name, path), &tile) || !Image(tile, 0)) {
            FreeShapeSet(&tile);
            DebugOutput("map picture %d: no tile %s \n", picture, name);
            // What the shape loader said names the file and why; say it of the map.
            char why[sizeof gLastLoadError];
            std::snprintf(why, sizeof why, "%s", gLastLoadError);
            LoadFail("the map picture cannot be shown: %s", why);
            return 0;
        }
        FillSurfacePixels(*gMapSurface, 0);
        ClearShadeMasks();
        int width = 0, height = 0;
        for (int row = 0; row < MAP_TILE_ROWS; ++row)
            for (int column = 0; column < MAP_TILE_COLUMNS; ++column) {
                if (row || column) {
                    // The picture's size is known only by the tiles there are: the
                    // first one missing past its edge is looked for, not an error.
                    MapTileName(picture, column, row, name, sizeof name);
                    if (!KernelFileExists(MakeMapPath(name, path))) break;
                    if (!LoadShapeSetFile(path, &tile) || !Image(tile, 0)) {
                        FreeShapeSet(&tile);
                        break; // a missing tile ends its row
                    }
                }
                const ShapeImage& image = tile.images[0];
                BlitCopy(*gMapSurface, MAP_TILE_WIDTH * column, MAP_TILE_HEIGHT * row,
                         *image.surface, {0, 0, image.width, image.height}, 0);
                if (row == 0) width += image.width;
                if (column == 0) height += image.height;
                FreeShapeSet(&tile);
                CursorTimerProc(); // a wait cursor goes on turning while the tiles load
            }
        sPictureWidth = std::min(width, gMapSurface->width);
        sPictureHeight = std::min(height, gMapSurface->height);
        CopyMapToBack();
        gMapPictureIndex = picture;
    }
    AdoptPictureSize();
    DrawAllHexMarkers();
    return 1;
}

void DrawHexMarker(int column, int row)
{
    if (!IsHexInGrid(column, row)) return;
    const uint32_t flags = GetHexState(column, row);
    int cx, cy;
    HexToPixel(column, row, cx, cy);
    const int nation = MarkerNation(flags);
    if (const ShapeImage* flag = nation > 0 ? Image(gShapesFlags1, nation - 1) : nullptr)
        DrawShapeImage(&gMapView, &gShapesFlags1, nation - 1, cx - flag->width / 2,
                       cy - flag->height + 25, BLT_WAIT | BLT_KEYSRC, nullptr);
    if (OnDeployLayer()) return;
    const int mark = VictoryMarkImage(flags);
    if (const ShapeImage* image = Image(gShapesVicflags, mark))
        DrawShapeImage(&gMapView, &gShapesVicflags, mark, cx - image->width / 2,
                       cy - image->height + 29, BLT_WAIT | BLT_KEYSRC, nullptr);
}

void DrawEditorHexMarks(int column, int row)
{
    if (gGameMode < MODE_EDIT_SCENARIO || gGameMode > MODE_EDIT_HEX_DATA ||
        !IsHexInGrid(column, row))
        return;
    const uint32_t flags = GetHexState(column, row);
    int cx, cy;
    HexToPixel(column, row, cx, cy);
    const int deploy = int((flags & HEX_DEPLOY_MASK) >> 26);
    if (const ShapeImage* image = deploy > 0 ? Image(gShapesOlduInfo, deploy) : nullptr)
        DrawShapeImage(&gMapView, &gShapesOlduInfo, deploy, cx + image->xOffset - 30,
                       cy + image->yOffset - 65, BLT_WAIT | BLT_KEYSRC, nullptr);
    struct ZoneMark {
        uint32_t bit;
        int image;
        int dx;
    };
    static constexpr ZoneMark kZones[] = {{HEX_TRIGGER_ZONE_1, 2, 15},
                                          {HEX_TRIGGER_ZONE_0, 3, 39},
                                          {HEX_REACTION_ZONE_0, 5, 40},
                                          {HEX_REACTION_ZONE_1, 4, 40}};
    for (const ZoneMark& z : kZones)
        if (flags & z.bit)
            if (const ShapeImage* image = Image(gShapesLeaders, z.image))
                DrawShapeImage(&gMapView, &gShapesLeaders, z.image, cx + image->xOffset - z.dx,
                               cy + image->yOffset - 25, BLT_WAIT | BLT_KEYSRC, nullptr);
}

void DrawAllHexMarkers()
{
    for (int row = 0; row < gMapRows && row < MAX_MAP_ROWS; ++row)
        for (int column = 0; column < gMapColumns && column < MAX_MAP_COLUMNS; ++column) {
            DrawHexMarker(column, row);
            DrawEditorHexMarks(column, row);
        }
}

void EraseHexMarker(int column, int row)
{
    if (!IsHexInGrid(column, row)) return;
    const uint32_t flags = GetHexState(column, row);
    const int nation = HexNation(flags);
    if (nation <= 0) return;
    int cx, cy;
    HexToPixel(column, row, cx, cy);
    const ShapeImage* flag = Image(gShapesFlags1, nation - 1);
    if (!flag) return;
    // The flag's own rectangle around the centre, and the rectangles the flag and the
    // victory mark were drawn into, so nothing of either stays behind.
    CopyBackupRect(cx - flag->width / 2, cy - flag->height / 2, cx + flag->width / 2 + 1,
                   cy + flag->height / 2 + 1);
    CopyBackupRect(cx - flag->width / 2, cy - flag->height + 25, cx - flag->width / 2 + flag->width,
                   cy + 25);
    if (const ShapeImage* mark = Image(gShapesVicflags, VictoryMarkImage(flags)))
        CopyBackupRect(cx - mark->width / 2, cy - mark->height + 29,
                       cx - mark->width / 2 + mark->width, cy + 29);
}

bool RefreshMapView(bool force, uint8_t redrawButtons)
{
    if (!force && gBufferScrollX[gBackBufferIndex] == gScrollX &&
        gBufferScrollY[gBackBufferIndex] == gScrollY)
        return false;
    gBufferScrollX[gBackBufferIndex] = gScrollX;
    gBufferScrollY[gBackBufferIndex] = gScrollY;
    DrawMapView(gScrollX, gScrollY, redrawButtons);
    return true;
}

void DrawMapView(int16_t scrollX, int16_t scrollY, uint8_t redrawButtons)
{
    if (!gMapSurface || !gBackSurface) return;
    PixelRect source{scrollX, scrollY, scrollX + ViewWidth(), scrollY + ViewHeight()};
    if (!BltToBackClipped(gViewLeft, gViewTop, gMapSurface, &source, nullptr, BLT_WAIT))
        DebugOutput("map view blit failed at %d, %d \n", scrollX, scrollY);
    if (redrawButtons) RedrawVisibleHotspots();
}

void SetMapViewport(int left, int top, int right, int bottom, uint8_t markDirty)
{
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (left < 0 || top < 0 || right >= SCREEN_WIDTH || bottom >= SCREEN_HEIGHT) return;
    gViewLeft = int16_t(left);
    gViewTop = int16_t(top);
    gViewRight = int16_t(right);
    gViewBottom = int16_t(bottom);
    SetBackSurfaceView(&gMapViewportView, left, top, right, bottom);
    ClampScrollPosition();
    if (markDirty) {
        AddDirtyRect(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
        RequestScreenUpdate();
    }
}

void CenterViewOnPixel(int x, int y)
{
    gScrollX = int16_t(std::clamp(x - ViewWidth() / 2, -32768, 32767));
    gScrollY = int16_t(std::clamp(y - ViewHeight() / 2, -32768, 32767));
    ClampScrollPosition();
    gRedrawAll = 1;
}

void CenterViewOnHex(int column, int row)
{
    int cx, cy;
    HexToPixel(column, row, cx, cy);
    CenterViewOnPixel(cx, cy);
}

bool ScrollToObject(int object, bool force)
{
    PixelRect box;
    if (!ObjectBox(object, box)) return false;
    if (!force && SpanInView(box.left, box.right, box.top, box.bottom)) return false;
    CenterViewOnPixel((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    return true;
}

bool ScrollToShowPair(int objectA, int objectB)
{
    PixelRect a, b;
    if (!ObjectBox(objectA, a) || !ObjectBox(objectB, b)) return false;
    const int ax = (a.left + a.right) / 2, ay = (a.top + a.bottom) / 2;
    const int bx = (b.left + b.right) / 2, by = (b.top + b.bottom) / 2;
    if (SpanInView(std::min(ax, bx), std::max(ax, bx), std::min(ay, by), std::max(ay, by)))
        return false;
    CenterViewOnPixel((ax + bx) / 2, (ay + by) / 2);
    return true;
}

void ScrollToFirstMatchingHex(UnitRecord* unit)
{
    int firstColumn = -1, firstRow = -1;
    for (int row = 0; row < MapRowCount(); ++row)
        for (int column = 0; column < MapColumnCount(); ++column) {
            if (!CanPlaceUnit(column, row, unit)) continue;
            int cx, cy;
            HexToPixel(column, row, cx, cy);
            if (cx > gScrollX && cx < gScrollX + ViewWidth() && cy > gScrollY &&
                cy < gScrollY + ViewHeight())
                return; // one already shows
            if (firstColumn < 0) {
                firstColumn = column;
                firstRow = row;
            }
        }
    if (firstColumn >= 0) CenterViewOnHex(firstColumn, firstRow);
}

void ToggleStrategicMap()
{
    if (gStrategicView) gBufferScrollX[0] = gBufferScrollX[1] = -1;
    gStrategicView = gStrategicView ? 0 : 1;
    if (!gStrategicView) {
        if (sGridWasOn && !gHexGridOn) ToggleHexGrid();
        if (!gHideUnits) DrawMapObjects(0, 0);
    } else {
        sGridWasOn = gHexGridOn;
        if (gHexGridOn) ToggleHexGrid();
    }
    gRedrawAll = 1;
    RequestScreenUpdate();
}

PixelRect StrategicMapRect(int pictureWidth, int pictureHeight)
{
    const int vw = ViewWidth(), vh = ViewHeight();
    if (pictureWidth <= 0 || pictureHeight <= 0) return {gViewLeft, gViewTop, gViewLeft, gViewTop};
    if (vh < vw * pictureHeight / pictureWidth) {
        const int width = vh * pictureWidth / pictureHeight;
        const int left = gViewLeft + (vw - width) / 2;
        return {left, gViewTop, left + width, gViewTop + vh};
    }
    const int height = vw * pictureHeight / pictureWidth;
    const int top = gViewTop + (vh - height) / 2;
    return {gViewLeft, top, gViewLeft + vw, top + height};
}

bool MiniMapToPixel(int sx, int sy, int& px, int& py)
{
    const int pw = sPictureWidth, ph = sPictureHeight;
    const PixelRect r = StrategicMapRect(pw, ph);
    if (pw <= 0 || ph <= 0 || r.right <= r.left || r.bottom <= r.top) return false;
    if (sx < r.left || sx >= r.right || sy < r.top || sy >= r.bottom) return false;
    px = (sx - r.left) * pw / (r.right - r.left);
    py = (sy - r.top) * ph / (r.bottom - r.top);
    return true;
}

bool MiniMapToMapScroll(int sx, int sy)
{
    int px = 0, py = 0;
    if (!MiniMapToPixel(sx, sy, px, py)) return false;
    CenterViewOnPixel(px, py);
    return true;
}

bool MiniMapToHex(int sx, int sy, int& x, int& y)
{
    int px = 0, py = 0;
    return MiniMapToPixel(sx, sy, px, py) && PixelToHex(px, py, x, y);
}

void DrawStrategicMap()
{
    if (!gBackSurface || !gMapSurface) return;
    if (gLastGameMode != 26) gEngineHooks.clearScreenBars();
    FillRect(*gBackSurface, {gViewLeft, gViewTop, gViewRight + 1, gViewBottom + 2}, 0);
    RestoreObjectBackBuffers();

    const int pw = sPictureWidth, ph = sPictureHeight;
    const PixelRect r = StrategicMapRect(pw, ph);
    if (pw > 0 && ph > 0) BlitStretch(*gBackSurface, r, *gMapSurface, {0, 0, pw, ph}, 0);
    auto scaled = [&](int column, int row, int& sx, int& sy) {
        int cx, cy;
        HexToPixel(column, row, cx, cy);
        sx = r.left + cx * r.Width() / std::max(pw, 1);
        sy = r.top + cy * r.Height() / std::max(ph, 1);
    };
    for (int row = 0; row < MapRowCount(); ++row)
        for (int column = 0; column < MapColumnCount(); ++column) {
            const uint32_t flags = GetHexState(column, row);
            const int nation = HexNation(flags);
            if (nation <= 0) continue;
            int sx, sy;
            scaled(column, row, sx, sy);
            DrawShapeImage(&gBackView, &gShapesFlags1, nation - 1, sx - 10, sy - 3,
                           BLT_WAIT | BLT_KEYSRC, nullptr);
            const int mark = VictoryMarkImage(flags);
            if (mark >= 0)
                DrawShapeImage(&gBackView, &gShapesVicflags, mark, sx - 14, sy - 7,
                               BLT_WAIT | BLT_KEYSRC, nullptr);
        }
    if (!gHideUnits)
        for (int player = 0; player < MAX_PLAYERS; ++player)
            for (UnitRecord& unit : gUnits[player]) {
                if (unit.country == 0 || !ShowsAsStrategicDot(unit)) continue;
                const bool spent = player == gCurrentPlayer && !(unit.flags & UNIT_FLAG_MAY_ACT);
                int sx, sy;
                scaled(unit.x, unit.y, sx, sy);
                DrawShapeImage(&gBackView, &gShapesFlags1, unit.country - 1 + (spent ? 100 : 80),
                               sx - 3, sy - 2, BLT_WAIT | BLT_KEYSRC, nullptr);
            }
    if (gGameMode == MODE_EDIT_PLAYERS) SaveScreenBackground();
    RedrawVisibleHotspots();
}

void DrawMapIcons()
{
    const int picture = gMapPictureIndex;
    if (picture < 0 || picture >= MAP_OBJECT_PICTURES) return;
    // Into the clean copy as well: what erases markers and sprites copies from it, and a
    // blown bridge must not come back standing.
    SurfaceView backup{};
    if (gMapBackupSurface)
        backup = {0, 0, gMapBackupSurface->width - 1, gMapBackupSurface->height - 1,
                  gMapBackupSurface};
    for (int slot = 0; slot < MAP_OBJECTS_PER_PICTURE; ++slot) {
        const MapObjectEntry& e = gMapObjectTable[picture][slot];
        if (!gMapObjectState[slot] || e.pixelX < 0) continue;
        DrawShapeImage(&gMapView, &gMapObjectShapes, slot, e.pixelX, e.pixelY,
                       BLT_WAIT | BLT_KEYSRC, nullptr);
        if (backup.surface)
            DrawShapeImage(&backup, &gMapObjectShapes, slot, e.pixelX, e.pixelY,
                           BLT_WAIT | BLT_KEYSRC, nullptr);
    }
}

uint8_t DrawLineOnSurface(Surface* surface, int x1, int y1, int x2, int y2)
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

void RedrawMapObjectsNow()
{
    DrawMapObjects(0, 0);
    RequestScreenUpdate();
}
