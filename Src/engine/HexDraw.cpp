// The hexes drawn into the map picture: shading, the grid, the hex under a screen
// point, and the units' map objects kept with the rules' hexes.
#include "engine/HexDraw.h"

#include <cstring>

#include "data/Equip.h"
#include "data/Map.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Mapdraw.h"
#include "engine/Mapobj.h"
#include "engine/Mapview.h"
#include "engine/Shape.h"
#include "rules/Events.h"
#include "rules/GameState.h"
#include "rules/Phase.h"
#include "rules/Place.h"
#include "rules/Unitmove.h"

ShadeCallback gShadeCallback = ShadeSelectedUnitView;

namespace {

int UnitLayer(const UnitRecord* unit)
{
    const EquipRecord* e = UnitEquip(unit);
    return e && e->medium == MEDIUM_AIR ? 1 : 0;
}

} // namespace

bool ScreenToHex(int sx, int sy, int& x, int& y)
{
    if (sx < gViewLeft || sx > gViewRight || sy < gViewTop || sy > gViewBottom) return false;
    return PixelToHex(gScrollX + sx - gViewLeft, gScrollY + sy - gViewTop, x, y);
}

// --- Shading ---------------------------------------------------------------------

namespace {

// One bit per pixel of the map picture and channel: set while that channel of that
// pixel is darkened, so restoring adds back exactly what darkening took.
uint8_t sShadeMasks[3][SHADE_MASK_BYTES];

struct ChannelFormat {
    int shift;
    int max;
    int step;
};

void PixelFormat(ChannelFormat (&f)[3])
{
    if (gRgb555) {
        f[0] = {0, 31, 6};
        f[1] = {5, 31, 6};
        f[2] = {10, 31, 6};
    } else {
        f[0] = {0, 31, 6};
        f[1] = {5, 63, 12};
        f[2] = {11, 31, 6};
    }
}

inline size_t MaskByte(int px, int py)
{
    return size_t(py) * (MAP_PICTURE_SIZE / 8) + size_t(px >> 3);
}
inline uint8_t MaskBit(int px)
{
    return uint8_t(1u << (px & 7));
}

} // namespace

bool IsPixelShaded(int channel, int px, int py)
{
    if (channel < 0 || channel > 2 || px < 0 || py < 0 || px >= MAP_PICTURE_SIZE ||
        py >= MAP_PICTURE_SIZE)
        return false;
    return (sShadeMasks[channel][MaskByte(px, py)] & MaskBit(px)) != 0;
}

void ClearShadeMasks()
{
    std::memset(sShadeMasks, 0, sizeof sShadeMasks);
}

void ShadeHex(int x, int y, int mode)
{
    if (!IsHexOnMap(x, y) || !gMapSurface) return;
    SurfaceLock lock{};
    if (DDLock(gMapSurface, nullptr, &lock) != DD_OK) return;
    const bool restore = mode == 1;
    // A surface smaller than the largest picture is only shaded where it has pixels.
    const int width = gMapSurface->width < MAP_PICTURE_SIZE ? gMapSurface->width : MAP_PICTURE_SIZE;
    const int height =
        gMapSurface->height < MAP_PICTURE_SIZE ? gMapSurface->height : MAP_PICTURE_SIZE;
    int cx, cy;
    HexToPixel(x, y, cx, cy);
    if (cx < 0 || cy < 0 || cx >= width || cy >= height) {
        DDUnlock(gMapSurface);
        return;
    }

    // The middle of the hex tells whether there is anything to do: a hex already in the
    // wanted state is left alone.
    bool work = false;
    for (int py = cy - 2; py < cy + 2 && !work; ++py)
        for (int px = cx - 2; px < cx + 2 && !work; ++px) {
            if (px < 0 || py < 0 || px >= width || py >= height) continue;
            for (int ch = 0; ch < 3 && !work; ++ch)
                work = IsPixelShaded(ch, px, py) == restore;
        }

    if (work) {
        ChannelFormat f[3];
        PixelFormat(f);
        const int left = cx - 29, top = cy - 24;
        for (int row = 0; row < HEX_PIXEL_HEIGHT; ++row) {
            const int py = top + row;
            if (py < 0 || py >= height) continue;
            uint16_t* line = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(lock.pixels) +
                                                         size_t(py) * size_t(lock.pitch));
            for (int px = left + gHexSpans[row][0]; px <= left + gHexSpans[row][1]; ++px) {
                if (px < 0 || px >= width) continue;
                uint32_t pixel = line[px];
                const size_t at = MaskByte(px, py);
                const uint8_t bit = MaskBit(px);
                for (int ch = 0; ch < 3; ++ch) {
                    const ChannelFormat& c = f[ch];
                    int value = int(pixel >> c.shift) & c.max;
                    uint8_t& mask = sShadeMasks[ch][at];
                    if (restore) {
                        if (!(mask & bit)) continue;
                        value += c.step;
                        // Only something drawn over the shaded pixel can push a channel
                        // past its top; it must not spill into the next channel.
                        if (value > c.max) value = c.max;
                        mask &= uint8_t(~bit);
                    } else {
                        if ((mask & bit) || value <= c.step) continue;
                        value -= c.step;
                        mask |= bit;
                    }
                    pixel = (pixel & ~(uint32_t(c.max) << c.shift)) | (uint32_t(value) << c.shift);
                }
                line[px] = uint16_t(pixel);
            }
        }
    }
    DDUnlock(gMapSurface);
}

void ShadeAllHexes()
{
    const int columns = MapColumnCount(), rows = MapRowCount();
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            ShadeHex(x, y, 1);
    gRedrawAll = 1;
}

void SetShadeCallback(ShadeCallback callback)
{
    gShadeCallback = callback;
}

void ShadeSelectedUnitView()
{
    gRedrawAll = 1;
    const PlayerRecord* slot = gCurrentPlayer >= 0 && gCurrentPlayer < MAX_PLAYERS
                                   ? &gPlayerTable[gCurrentPlayer]
                                   : nullptr;
    const UnitRecord* selected = GetUnit(gCurrentPlayer, gActiveUnit);
    // Without a selected unit the movement map belongs to nobody, so nothing is shown.
    if (!slot || slot->computer || slot->side != gViewerSide || !selected ||
        UnitLayer(selected) == 1) {
        ShadeAllHexes();
        return;
    }
    const int columns = MapColumnCount(), rows = MapRowCount();
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            const uint16_t v = gUnitMap[y][x].moveValue;
            const bool reached = v != MOVE_BLOCKED && !(v & (MOVE_NOT_REACHED | MOVE_OCCUPIED));
            ShadeHex(x, y, reached ? 0 : 1);
        }
}

void ShadeUnitReach()
{
    UnitRecord* unit = GetUnit(gCurrentPlayer, gPlaceSelected);
    if (gGameMode == MODE_EDIT_DEPLOY || gGameMode == MODE_EDIT_HEX_DEPLOY || !unit) {
        ShadeAllHexes();
        return;
    }
    const int columns = MapColumnCount(), rows = MapRowCount();
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            ShadeHex(x, y, CanPlaceUnit(x, y, unit) ? 0 : 1);
}

void ShadeAllCallback()
{
    ShadeAllHexes();
}

// --- Grid ------------------------------------------------------------------------

void DrawHexGrid(int restoreFirst)
{
    if (restoreFirst) {
        RestoreObjectBackBuffers();
        ShadeAllHexes();
    }
    const int columns = MapColumnCount(), rows = MapRowCount();
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            int cx, cy;
            HexToPixel(x, y, cx, cy);
            const int left = cx - 29, top = cy - 25;
            // Each hex draws its top, upper-right and lower-right edges toward neighbours
            // that exist, so every shared edge is drawn once. The sloping edges reach one
            // pixel further down, since a line leaves out its last point.
            int nx = x, ny = y;
            if (StepHex(HEX_DIR_UP, nx, ny))
                DrawLineOnSurface(gMapSurface, left + gHexOutline[0][0], top + gHexOutline[0][1],
                                  left + gHexOutline[0][2], top + gHexOutline[0][3]);
            nx = x, ny = y;
            if (StepHex(HEX_DIR_UPPER_RIGHT, nx, ny))
                DrawLineOnSurface(gMapSurface, left + gHexOutline[1][0], top + gHexOutline[1][1],
                                  left + gHexOutline[1][2], top + gHexOutline[1][3] + 1);
            nx = x, ny = y;
            if (StepHex(HEX_DIR_LOWER_RIGHT, nx, ny))
                DrawLineOnSurface(gMapSurface, left + gHexOutline[2][0], top + gHexOutline[2][1],
                                  left + gHexOutline[2][2], top + gHexOutline[2][3] + 1);
        }
    // The objects' saved backgrounds were put back above and are stale now (shaded,
    // without the lines): the objects are drawn without restoring them a second time,
    // and their backgrounds saved afresh, grid and all.
    if (restoreFirst) DrawMapObjects(1, 1);
}

namespace {

void ApplyHexGridState()
{
    if (gHexGridOn) {
        DrawHexGrid(1);
        return;
    }
    // The picture is read afresh, which takes the grid lines off it.
    const int16_t picture = gMapPictureIndex >= 0 ? gMapPictureIndex : gMapRecord.mapPicture;
    gMapPictureIndex = -1;
    if (LoadMapPicture(picture)) {
        DrawMapIcons();
        DrawMapObjects(1, 1);
    }
}

} // namespace

void ToggleHexGridButton()
{
    gHexGridOn = gHexGridOn ? 0 : 1;
    const bool mainMapGridButton = gGameMode == MODE_MAIN_MAP && gHotspotTable &&
                                   gHotspotTable[0].flags != HOTSPOT_END &&
                                   gHotspotTable[0].buttonShape == 105;
    if (!mainMapGridButton && gHotspotTable && gActiveButton >= 0 &&
        gActiveButton < gHotspotCount) {
        HotspotRecord& b = gHotspotTable[gActiveButton];
        if (gHexGridOn)
            b.flags |= HOTSPOT_SELECTED;
        else
            b.flags &= uint16_t(~HOTSPOT_SELECTED);
        RedrawHotspot(gActiveButton);
    }
    ApplyHexGridState();
}

void ToggleHexGrid()
{
    gHexGridOn = gHexGridOn ? 0 : 1;
    ApplyHexGridState();
}

// --- The units' map objects -------------------------------------------------------

namespace {

// The unit shape image whose size gives a placed unit's hot spot.
constexpr int PLACE_HOTSPOT_IMAGE = 4;

// The unit's slot of the map objects, whether or not the display has made its picture
// yet (a unit placed before the display set it up).
MapObject* UnitObjectSlot(const UnitRecord* unit)
{
    if (!unit || unit->mapObject < 0 || unit->mapObject >= MAX_MAP_OBJECTS) return nullptr;
    return &gMapObjects[unit->mapObject];
}

class HexDraw final : public DisplayEvents {
  public:
    void UnitPutOnHex(const UnitRecord* unit, int x, int y) override
    {
        MapObject* o = UnitObjectSlot(unit);
        if (!o) return;
        o->x = int16_t(HexToPixelX(x));
        o->y = int16_t(HexToPixelY(x, y));
        int32_t width = 0, height = 0;
        if (o->shape >= 0 && o->shape < MAX_UNIT_SHAPES &&
            GetShapeImageSize(&gUnitShapes[o->shape], PLACE_HOTSPOT_IMAGE, &width, &height)) {
            o->hotX = int16_t(width / 2);
            o->hotY = int16_t(height / 2);
        }
        o->facing = unit->facing;
    }
    void UnitTakenOffMap(const UnitRecord* unit) override
    {
        DrawMapObjects(0, 1);
        // Its picture left the map: what was saved under it is no longer its background.
        if (MapObject* o = UnitObjectSlot(unit)) o->flags &= ~OBJECT_BACKGROUND_SAVED;
    }
    void HexUnitHidden(const UnitRecord* unit) override
    {
        if (MapObject* o = UnitObjectSlot(unit)) o->flags |= OBJECT_FOG_HIDDEN;
    }
    void HexUnitShown(const UnitRecord* unit) override
    {
        if (MapObject* o = UnitObjectSlot(unit)) {
            o->flags &= ~OBJECT_FOG_HIDDEN;
            o->flags |= OBJECT_DRAWN;
        }
    }
};

} // namespace

DisplayEvents& HexDrawListener()
{
    static HexDraw listener;
    return listener;
}
