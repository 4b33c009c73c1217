// Hex geometry of the map grid and what the rules read of a hex.
#include "rules/Hex.h"

#include <cstdlib>

#include "data/Equip.h"
#include "data/Map.h"
#include "data/Scenario.h"
#include "rules/Airmission.h"
#include "rules/Combat.h"
#include "rules/Events.h"
#include "rules/GameState.h"
#include "rules/Phase.h"
#include "rules/Unitmove.h"

// Turns hex coordinates into directions, distances and map picture pixels and back, and reads the
// terrain, flags and units of a hex from the shared tables. The half-hex drop of odd columns runs
// through the geometry: stepping, HexDirection, HexDistance and the pixel conversions each correct
// for the lowest bit of x. Lookups check their indexes first, against the loaded map, the full
// grid or the unit map, depending on the table they read. HexDirection and PickUnitAtHex also
// leave results in globals that their next call overwrites, so read those straight after the call.
const int16_t gHexOutline[6][4] = {
    {15, 0, 44, 0},   {44, 0, 59, 24}, {59, 25, 44, 49},
    {44, 49, 15, 49}, {15, 49, 0, 25}, {0, 24, 15, 0},
};

const int16_t gHexSpans[HEX_PIXEL_HEIGHT][2] = {
    {15, 45}, {14, 46}, {13, 46}, {13, 47}, {12, 47}, {12, 48}, {11, 49}, {10, 49}, {10, 50},
    {9, 50},  {9, 51},  {8, 52},  {7, 52},  {7, 53},  {6, 53},  {5, 54},  {5, 55},  {4, 55},
    {4, 56},  {3, 56},  {2, 57},  {2, 58},  {1, 58},  {1, 59},  {0, 59},  {0, 60},  {1, 59},
    {1, 58},  {2, 58},  {2, 57},  {3, 57},  {4, 56},  {4, 55},  {5, 55},  {5, 54},  {6, 54},
    {7, 53},  {7, 52},  {8, 52},  {8, 51},  {9, 50},  {10, 50}, {10, 49}, {11, 49}, {11, 48},
    {12, 47}, {13, 47}, {13, 46}, {14, 46}, {14, 45},
};

uint8_t gHexDirectionMask = 0;
UnitRecord* gHexAirUnit = nullptr;
UnitRecord* gHexGroundUnit = nullptr;
uint8_t gHexGridOn = 0;
uint8_t gAllTerrainClear = 0;

int MapColumnCount()
{
    // The clamp matters beyond geometry: IsHexOnMap builds on it, and GetHexTerrain and HexHasRoad
    // index gMapHexes on its word alone.
    const int c = gMapColumns;
    return c < 0 ? 0 : c > MAX_MAP_COLUMNS ? MAX_MAP_COLUMNS : c;
}
int MapRowCount()
{
    const int r = gMapRows;
    return r < 0 ? 0 : r > MAX_MAP_ROWS ? MAX_MAP_ROWS : r;
}
bool IsHexOnMap(int x, int y)
{
    return x >= 0 && y >= 0 && x < MapColumnCount() && y < MapRowCount();
}
bool IsHexInGrid(int x, int y)
{
    return x >= 0 && y >= 0 && x < MAX_MAP_COLUMNS && y < MAX_MAP_ROWS;
}

// The step of each direction code 0..7, for an even column and for an odd one, which
// sits half a hex lower.
constexpr int8_t kHexSteps[2][8][2] = {
    {{0, -1}, {1, -1}, {1, 0}, {1, 0}, {0, 1}, {-1, 0}, {-1, 0}, {-1, -1}},
    {{0, -1}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, 0}},
};

bool StepHex(int direction, int& x, int& y)
{
    if (direction >= HEX_DIR_SELF) return true;
    if (direction < 0) return false;
    // The column's parity picks the table row. Direction 3 from (2, 5) leads to (3, 5), but from
    // (3, 5) it leads to (4, 6).
    const int8_t* step = kHexSteps[x & 1][direction];
    const int nx = x + step[0], ny = y + step[1];
    // A step off the map leaves the pair as it was, so a careless caller still holds a
    // hex of the map.
    if (!IsHexOnMap(nx, ny)) return false;
    x = nx;
    y = ny;
    return true;
}

bool StepHex(int direction, int16_t& x, int16_t& y)
{
    // Works on int copies, because the int overload takes references to int; the caller's pair is
    // written only after a successful step.
    int ix = x, iy = y;
    if (!StepHex(direction, ix, iy)) return false;
    x = int16_t(ix);
    y = int16_t(iy);
    return true;
}

int16_t HexDirection(int x1, int y1, int x2, int y2)
{
    // Cleared first, so a mask from an earlier call cannot survive a result that has no tie.
    // Identical hexes report HEX_DIR_UP, not HEX_DIR_SELF, so callers that care must compare the
    // coordinates themselves.
    gHexDirectionMask = 0;
    if (x1 == x2 && y1 == y2) return HEX_DIR_UP;
    const int e = 2 * x2 - 2 * x1;
    // The doubled vertical offset, with the half-hex drop of odd columns.
    const int g = (x2 & 1) + 2 * y2 - (x1 & 1) - 2 * y1;
    const int ae = std::abs(e), ag = std::abs(g);
    if (g == 0 && (ae & 2) == 0) {
        gHexDirectionMask = e < 1 ? 0xA0 : 0x0A;
        return e < 1 ? HEX_DIR_LEFT : HEX_DIR_RIGHT;
    }
    // In doubled units a slope of 3 to 2 is the border between the diagonal and the vertical
    // sectors. From (0, 0) to (1, 1), e is 2 and g is 3, so 6 equals 6: the target lies exactly
    // between directions 3 and 4, and the mask becomes 0x18. Flatter lines are diagonal without a
    // mask, steeper ones are up or down.
    const bool exactDiagonal = 2 * ag == 3 * ae;
    if (exactDiagonal || 2 * ag < 3 * ae) {
        int16_t d;
        uint8_t mask;
        if (e >= 0 && g >= 0) {
            d = HEX_DIR_LOWER_RIGHT;
            mask = 0x18;
        } else if (e < 0 && g >= 0) {
            d = HEX_DIR_LOWER_LEFT;
            mask = 0x30;
        } else if (e >= 0) {
            d = HEX_DIR_UPPER_RIGHT;
            mask = 0x03;
        } else {
            d = HEX_DIR_UPPER_LEFT;
            mask = 0x81;
        }
        if (exactDiagonal) gHexDirectionMask = mask;
        return d;
    }
    return g > 0 ? HEX_DIR_DOWN : HEX_DIR_UP;
}

int16_t HexDistance(int x1, int y1, int x2, int y2)
{
    // Rows are doubled so that the half-hex drop stays a whole number. Each sideways step can also
    // cover one half row, and what remains is walked in full rows of two. From (0, 0) to (1, 3),
    // dy2 is 7 and dx is 1, giving 1 + 6 / 2 = 4.
    const int dy2 = std::abs((2 * y2 + (x2 & 1)) - (2 * y1 + (x1 & 1)));
    const int dx = std::abs(x2 - x1);
    return int16_t(dx > dy2 ? dx : dx + (dy2 - dx) / 2);
}

uint8_t ApproxDistance(int x1, int y1, int x2, int y2)
{
    const int dx = std::abs(x1 - x2);
    const int dy = std::abs(y1 - y2);
    // Ignores the drop of odd columns and can exceed the real distance: (0, 0) to (4, 2) gives 5
    // here, but 4 from HexDistance.
    return uint8_t(dy >= dx ? dy + dx / 2 : dx + dy / 2);
}

const int16_t gFacingFrame[16] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3};
const int16_t gFacingCount = 16;

int16_t DirectionToTarget(int x0, int y0, int x1, int y1)
{
    constexpr int N = 16;
    const int dx = std::abs(x1 - x0);
    const int dy = std::abs(y1 - y0);
    if (dx == 0 && dy == 0) return 0;
    // Finds the direction within the upper right quarter, 0 to 4, then mirrors it for left and for
    // down. Integer division truncates: dx 10 and dy 5 give 1, dy 4 gives 0. Neither divisor can
    // be zero, since equal points have already returned.
    int d = dx < dy ? N / 4 - (N / 8 * dx) / dy : (N / 8 * dy) / dx;
    if (x1 < x0) d = N / 2 - d;
    if (y0 < y1) d = N - d;
    // Mirroring a direction of 0 downwards gives 16, which wraps back to 0.
    return int16_t(d >= N ? 0 : d);
}

int HexToPixelX(int x)
{
    // Column 1 is the first whose centre lies inside the picture, at 30; column 0 is centred at
    // -15.
    return (x - 1) * HEX_COLUMN_SPACING + 30;
}

int HexToPixelY(int x, int y)
{
    return y * HEX_PIXEL_HEIGHT + ((x & 1) ? 25 : 0);
}

void HexToPixel(int x, int y, int& px, int& py)
{
    px = HexToPixelX(x);
    py = HexToPixelY(x, y);
}

bool PixelToHex(int px, int py, int& x, int& y)
{
    // Column c + 1 and column c are the two candidates whose centres can be nearest.
    const int c = px / HEX_COLUMN_SPACING;
    const bool evenColumn = (c & 1) == 0;
    // An even c makes column c + 1 odd, with centres at 25, 75 and so on; otherwise they fall on
    // multiples of 50. r is the nearest row in that column, and h tells which half of its hex the
    // point is in, which decides whether column c's candidate lies 25 pixels above or below.
    const int r = evenColumn ? py / 50 : (py + 25) / 50;
    const int h = evenColumn ? py / 25 : (py + 25) / 25;
    const int ax = c * HEX_COLUMN_SPACING + 30;
    const int ay = evenColumn ? r * 50 + 25 : r * 50;
    const int bx = (c - 1) * HEX_COLUMN_SPACING + 30;
    const int by = (h & 1) == 0 ? ay - 25 : ay + 25;
    const long da = long(px - ax) * (px - ax) + long(py - ay) * (py - ay);
    const long db = long(px - bx) * (px - bx) + long(py - by) * (py - by);
    // Squared distances suffice for comparing, and a tie goes to column c. Pixel (80, 10) gives c
    // = 1, r = 0 and a centre at (75, 0), so the hex is (2, 0).
    if (da < db) {
        x = c + 1;
        y = r;
    } else {
        x = c;
        y = evenColumn ? ((h & 1) ? r + 1 : r) : py / 50;
    }
    // Only negative results are refused; a point beyond the right or lower edge of the map still
    // returns true, so callers need IsHexOnMap before relying on the hex.
    return x >= 0 && y >= 0;
}

int16_t GetHexTerrain(int x, int y)
{
    if (gAllTerrainClear || !IsHexOnMap(x, y)) return TERRAIN_CLEAR;
    const int16_t t = gMapHexes[y][x].terrain;
    // The loader refuses other values; a map edited in memory still reads as clear.
    return IsValidTerrain(t) ? t : int16_t(TERRAIN_CLEAR);
}

bool HexHasRoad(int x, int y)
{
    return IsHexOnMap(x, y) && gMapHexes[y][x].roads != 0;
}

uint32_t GetHexState(int x, int y)
{
    if (!IsHexInGrid(x, y)) x = y = 0;
    return gHexMap[y][x].hexFlags;
}

int16_t GetMapHex(int x, int y)
{
    if (!IsHexInGrid(x, y)) x = y = 0;
    // The raw field: unlike GetHexTerrain, this ignores gAllTerrainClear and does not replace
    // invalid values with clear.
    return gMapHexes[y][x].terrain;
}

namespace {

// The unit in one layer of a unit map cell, null when the layer is empty.
UnitRecord* LayerUnit(const UnitMapCell& cell, int layer)
{
    const int player = layer ? cell.airPlayer : cell.groundPlayer;
    const int unit = layer ? cell.airUnit : cell.groundUnit;
    // A player number outside the table means that the layer is empty.
    if (player >= MAX_PLAYERS) return nullptr;
    return GetUnit(player, unit);
}

// The unit in a layer 0..1 of a hex of the unit map; null for any other layer or hex.
const UnitRecord* HexLayerUnit(int x, int y, int layer)
{
    if (layer < 0 || layer > 1) return nullptr;
    if (x < 0 || y < 0 || x >= UNIT_MAP_SIZE || y >= UNIT_MAP_SIZE) return nullptr;
    return LayerUnit(gUnitMap[y][x], layer);
}

int UnitLayer(const UnitRecord* unit)
{
    // A unit without an equipment record counts as ground.
    const EquipRecord* e = UnitEquip(unit);
    return e && e->medium == MEDIUM_AIR ? 1 : 0;
}

} // namespace

void MarkHexUnit(int x, int y, int layer)
{
    if (const UnitRecord* unit = HexLayerUnit(x, y, layer))
        NotifyDisplay(&DisplayEvents::HexUnitHidden, unit);
}

void UnmarkHexUnit(int x, int y, int layer)
{
    if (const UnitRecord* unit = HexLayerUnit(x, y, layer))
        NotifyDisplay(&DisplayEvents::HexUnitShown, unit);
}

bool PickUnitAtHex(int x, int y, bool honourSelection, bool allowHidden, int16_t* player,
                   int16_t* unit)
{
    // Reset before the bounds check, so a hex off the unit map leaves both null. They are filled
    // before the fog test, so they can name a unit the viewer may not see even when the call
    // returns false.
    gHexAirUnit = gHexGroundUnit = nullptr;
    if (x < 0 || y < 0 || x >= UNIT_MAP_SIZE || y >= UNIT_MAP_SIZE) return false;
    const UnitMapCell& cell = gUnitMap[y][x];
    gHexAirUnit = LayerUnit(cell, 1);
    gHexGroundUnit = LayerUnit(cell, 0);

    UnitRecord* picked = nullptr;
    bool decided = false;
    if (honourSelection && gActiveUnit != -1) {
        // During an air strike preview the mission's aircraft stands in for the active unit.
        const UnitRecord* selected =
            gAirStrikePreview ? gAirMissionUnit : GetUnit(gCurrentPlayer, gActiveUnit);
        const EquipRecord* e = UnitEquip(selected);
        if (selected &&
            ((selected->x == x && selected->y == y) || (e && e->equipClass == CLASS_AIR_DEFENSE))) {
            // A click on the selected unit's own hex (or by an air defence unit, which
            // aims at the other layer) means the unit in the other layer.
            UnitRecord* other = UnitLayer(selected) ? gHexGroundUnit : gHexAirUnit;
            if (other) {
                picked = other;
                decided = true;
            }
        }
    }
    // Also reached when the selection rule applied but the other layer was empty. The layer on
    // show wins, and the other one is the fallback.
    if (!decided) {
        UnitRecord* preferred = gAirLayer ? gHexAirUnit : gHexGroundUnit;
        picked = preferred ? preferred : (gAirLayer ? gHexGroundUnit : gHexAirUnit);
    }
    if (!picked) return false;
    // Under fog, a unit of another side needs a sight level of at least 2 unless allowHidden is
    // set. On failure the outputs stay untouched.
    if (gFogOfWar && UnitSightLevel(*picked) < 2 && picked->side != gViewerSide && !allowHidden)
        return false;
    if (player) *player = int16_t(picked->player);
    if (unit) *unit = picked->unitIx;
    return true;
}
