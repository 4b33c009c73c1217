// Movement maps, paths and moves.
#include "rules/Unitmove.h"

#include <cstdlib>
#include <cstring>

#include "data/Equip.h"
#include "data/Map.h"
#include "rules/Airmission.h"
#include "rules/Events.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Rating.h"
#include "rules/Supply.h"

// Works out which hexes a unit can reach, the route it takes and where it ends up. A fill first
// lays terrain closures and unit marks in gUnitMap, then spreads the movement points left from hex
// to hex through a sorted frontier, noting at each hex the way back. Route building walks those
// directions from the target to the start and cuts the route short at hidden enemies; the move
// then puts the unit on the route's end. The map, frontier and fill size are shared globals
// holding one unit's fill at a time, so a route must be built from a fill made for the same unit.
UnitMapCell gUnitMap[UNIT_MAP_SIZE][UNIT_MAP_SIZE];
// Kept sorted by points, lowest first, so the hex with the most points left sits at the end and is
// removed without shifting anything.
MoveFrontierEntry gMoveFrontier[MOVE_FRONTIER_SIZE];
int16_t gMoveFrontierCount = 0;
// The points the current fill started with. PropagateMoveMap compares against it to recognise the
// start hex, so it must be set before the spreading begins.
uint16_t gUnmovedMP = 0;
// Each route is stored backwards: entry 0 is the destination and the last used entry is the hex
// the unit leaves.
UnitPathHex gUnitPathHexes[MOVE_PATH_SLOTS][MOVE_PATH_ENTRIES];
// Counts steps, not entries: a route of length 3 uses entries 0 to 3, and length 0 means the unit
// stays where it is.
uint16_t gUnitPathLength[MOVE_PATH_SLOTS];

namespace {

int gMovesUnderWay = 0;

} // namespace

// Held for as long as a move's route is in use. MoveUnit only reads the count, so without a live
// object a move started inside another one would overwrite the outer route.
MoveUnderWay::MoveUnderWay()
{
    ++gMovesUnderWay;
}

MoveUnderWay::~MoveUnderWay()
{
    --gMovesUnderWay;
}

int MovesUnderWay()
{
    return gMovesUnderWay;
}
// The hex just beyond the point where GetUnitPath cut a route. It is written only when a cut is
// made, so it has meaning only together with a hidden-enemy or hidden-zone result.
StopHex gStopHex = {0, 0};
// Holds a set flag, then the player and unit index of the hidden unit that was run into. MoveUnit
// clears it once the unit is known to be on the map, so a call refused before that leaves the
// previous values.
AmbushRecord gAmbush = {0, 0, 0};
uint8_t gAirStopped = 0;

// clang-format off
const uint8_t gMoveCosts[20][MOVE_MODE_COUNT][GROUND_CONDITIONS] = {
    {{  1,   1}, {  1,   1}, {  2,   2}, {  1,   2}, {  1,   1}, {  1,   1}, {255, 255}, {255, 255}, {  1,   1}, {  1,   1}, {  3,   3}, {  1,   1}}, // clear
    {{  2,   2}, {  1,   1}, {  1,   2}, {  1,   2}, {  2,   2}, {  1,   1}, {255, 255}, {255, 255}, {  2,   2}, {  2,   2}, {  2,   2}, {  1,   1}}, // city
    {{  1,   1}, {  1,   1}, {  1,   2}, {  1,   2}, {  1,   1}, {  1,   1}, {255, 255}, {255, 255}, {  1,   1}, {  1,   1}, {  3,   3}, {  1,   1}}, // airfield
    {{  3,   3}, {  2,   2}, {  3, 254}, {  2,   2}, {  2,   2}, {  1,   1}, {255, 255}, {255, 255}, {  2,   2}, {  2,   2}, {  1,   1}, {  1,   1}}, // forest
    {{254, 254}, {254, 254}, {254, 254}, {  3,   3}, {  4,   4}, {  1,   1}, {255, 255}, {255, 255}, {  3,   3}, {  4,   4}, {  1,   1}, {  2,   2}}, // jungle
    {{  2,   2}, {  2,   3}, {  2,   3}, {  3,   4}, {  1,   1}, {  1,   1}, {255, 255}, {255, 255}, {  3,   3}, {  3,   4}, {  1,   1}, {  1,   1}}, // hill
    {{254, 255}, {254, 254}, {  4, 254}, {254, 254}, {  3,   4}, {  1,   1}, {255, 255}, {255, 255}, {  4, 254}, {254, 254}, {  1,   2}, {  2,   4}}, // mountain
    {{  1,   1}, {  1,   1}, {  3,   3}, {  2,   2}, {  1,   1}, {  1,   1}, {255, 255}, {255, 255}, {  2,   2}, {  1,   1}, {  2,   2}, {  2,   2}}, // sand
    {{254, 254}, {  4,   2}, {255, 254}, {  3,   2}, {254,   2}, {  1,   1}, {255, 255}, {255, 255}, {  4,   2}, {  2,   3}, {  1,   1}, {  2,   1}}, // swamp
    {{255, 255}, {255, 255}, {255, 255}, {255, 255}, {255, 255}, {  1,   1}, {  1,   1}, {  2,   2}, {255, 255}, {254, 255}, {255, 255}, {255, 255}}, // ocean
    {{254, 254}, {254,   2}, {254,   3}, {254,   2}, {254,   2}, {  1,   1}, {255, 255}, {  1, 255}, {  4,   2}, {  2,   2}, {  2,   2}, {  4,   2}}, // river
    {{  3,   3}, {  1,   1}, {  2,   3}, {  2,   3}, {  2,   2}, {  1,   1}, {255, 255}, {255, 255}, {  2,   3}, {  2,   3}, {  3,   3}, {  1,   1}}, // fortification
    {{  2,   2}, {  1,   1}, {  1,   2}, {  1,   2}, {  1,   1}, {  1,   1}, {  4,   4}, {  1,   1}, {  1,   1}, {  1,   1}, {  2,   2}, {  1,   1}}, // port
    {{  2,   2}, {  2,   2}, {  2,   3}, {  1,   1}, {  1,   1}, {  1,   1}, {255, 255}, {255, 255}, {  1,   1}, {  1,   1}, {  1,   1}, {  1,   1}}, // stream
    {{255, 255}, {255, 255}, {255, 255}, {255, 255}, {255, 255}, {  1,   1}, {255, 255}, {255, 255}, {255, 255}, {255, 255}, {255, 255}, {254, 254}}, // escarpment
    {{255, 255}, {255, 255}, {255, 255}, {255, 254}, {255, 254}, {  1,   1}, {255, 255}, {255, 255}, {255, 255}, {255, 255}, {255,   2}, {255,   3}}, // impassable river
    {{  2,   2}, {  2,   3}, {  3, 254}, {  2,   2}, {  1,   1}, {  1,   1}, {255, 255}, {255, 255}, {  3,   3}, {  3,   3}, {  1,   1}, {  1,   1}}, // rough
    {{255, 255}, {255, 255}, {255, 254}, {255, 254}, {255, 255}, {  1,   1}, {255, 255}, {  1,   1}, {255, 255}, {  2, 254}, {255,   2}, {255,   3}}, // lake
    {{  1,   1}, {  4,   2}, {  2,   3}, {  2,   2}, {  2,   1}, {  1,   1}, {255, 255}, {255, 255}, {  2,   2}, {  2,   2}, {  1,   1}, {  1,   1}}, // rice fields
    {{255, 255}, {255, 255}, {255, 255}, {255, 255}, {255, 255}, {  1,   1}, {255, 255}, {  1,   1}, {255, 255}, {  3, 254}, {255, 255}, {255, 255}}, // lake region
};
// Replaces the terrain cost when a step follows a road; it is not the lower of the two. Move mode
// 10, for example, pays 3 along a road into forest although the forest itself costs it 1.
const uint8_t gRoadCosts[MOVE_MODE_COUNT][GROUND_CONDITIONS] = {
    {1, 1}, {1, 1}, {1, 2}, {1, 1}, {1, 1}, {1, 1}, {255, 255}, {255, 255}, {1, 1}, {1, 1}, {3, 3}, {1, 1},
};
// clang-format on

constexpr uint8_t START_DIRECTION = 8;

// Anything outside the table is impassable, including the move mode -1 that stands for a unit
// without equipment, so such a unit finds every hex closed.
uint8_t GetMoveCost(int terrain, int moveMode, int condition)
{
    if (terrain < 0 || terrain >= TERRAIN_COUNT || moveMode < 0 || moveMode >= MOVE_MODE_COUNT ||
        condition < 0 || condition >= GROUND_CONDITIONS)
        return MOVE_COST_IMPASSABLE;
    return gMoveCosts[terrain][moveMode][condition];
}

uint8_t GetRoadCost(int moveMode, int condition)
{
    if (moveMode < 0 || moveMode >= MOVE_MODE_COUNT || condition < 0 ||
        condition >= GROUND_CONDITIONS)
        return MOVE_COST_IMPASSABLE;
    return gRoadCosts[moveMode][condition];
}

// The map's size, never beyond the 45 × 40 grid the tables hold.

// The flood steps to neighbours thousands of times per fill, so it keeps its own copy
// of the neighbour offsets of StepHex (by column parity and direction code) and the map
// size of the fill in progress.
constexpr int8_t kNeighbourSteps[2][8][2] = {
    {{0, -1}, {1, -1}, {0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, 0}, {-1, -1}},
    {{0, -1}, {1, 0}, {0, 0}, {1, 1}, {0, 1}, {-1, 1}, {0, 0}, {-1, 0}},
};
static int sColumns = 0, sRows = 0;
// Steps x and y in place and leaves them untouched when the neighbour is off the map. The column
// parity picks the offsets: direction 3 leads from (4,5) to (5,5) but from (5,5) to (6,6).
// sColumns and sRows must already be set by the running fill.
static inline bool Neighbour(int direction, int& x, int& y)
{
    const int8_t* step = kNeighbourSteps[x & 1][direction];
    const int nx = x + step[0], ny = y + step[1];
    if (nx < 0 || ny < 0 || nx >= sColumns || ny >= sRows) return false;
    x = nx;
    y = ny;
    return true;
}
static inline bool InFill(int x, int y)
{
    return x >= 0 && y >= 0 && x < sColumns && y < sRows;
}
// No bounds check: callers pass coordinates already known to be inside the map. Rows come first in
// the index.
static int TerrainAt(int x, int y)
{
    return gMapHexes[y][x].terrain;
}

// Layer 1 is air and 0 is everything else, including a unit without equipment. The layer follows
// the equipment's medium, while the cost tables follow its move mode.
static int UnitLayer(const UnitRecord& u)
{
    const EquipRecord* e = UnitEquip(&u);
    return e && e->medium == MEDIUM_AIR ? 1 : 0;
}
static int UnitMoveMode(const UnitRecord& u)
{
    const EquipRecord* e = UnitEquip(&u);
    return e ? e->moveMode : -1;
}
static bool IsBigShip(int equipClass)
{
    return equipClass == CLASS_BATTLESHIP || equipClass == CLASS_CARRIER;
}
static bool IsDropMission(const UnitRecord& u)
{
    return u.airMission == 2 || u.airMission == 3;
}
// A tac bomber that carries a unit to drop: it sees units but lands none on them.
static bool IsAirDropAircraft(const UnitRecord& u)
{
    return CurrentEquipClass(&u) == CLASS_TAC_BOMBER && IsDropMission(u);
}
// The range test relies on forest, jungle, hill and mountain having consecutive terrain numbers,
// as their rows do in gMoveCosts.
static bool IsTerrainLeaderIgnores(int terrain)
{
    return (terrain >= TERRAIN_FOREST && terrain <= TERRAIN_MOUNTAIN) || terrain == TERRAIN_ROUGH;
}

bool LeaderIgnoresTerrain(const UnitRecord* unit, int terrain)
{
    return IsTerrainLeaderIgnores(terrain) && UnitLeaderHasAbility(unit, POWER_IGNORE_TERRAIN);
}

// Aircraft flying a mission get a fixed 40 points whatever their record says.
uint8_t GetUnmovedMP(const UnitRecord* unit)
{
    if (!unit) return 0;
    return (unit->flags & UNIT_FLAG_MISSION_AIRCRAFT) ? 40 : unit->movePoints;
}

// Filling with 0xFF makes the player and unit fields read 255, which is no valid slot, and sets
// every bit of the move value, so GetHexMoveValue reports each hex as unreachable.
void ClearUnitMap()
{
    std::memset(gUnitMap, 0xFF, sizeof gUnitMap);
}

// Each hex has room for one air and one other unit, so the two layers never overwrite each other.
static void RecordUnit(UnitMapCell& cell, const UnitRecord& u, int player, int unitIx)
{
    if (UnitLayer(u) == 1) {
        cell.airPlayer = uint8_t(player);
        cell.airUnit = uint8_t(unitIx);
    } else {
        cell.groundPlayer = uint8_t(player);
        cell.groundUnit = uint8_t(unitIx);
    }
}

// The active unit's reach goes with it: the rebuild restores only who stands where.
void DeselectUnit()
{
    gActiveUnit = -1;
    RebuildUnitMap();
}

// Restores occupancy without any movement data, so no hex counts as reachable until the next fill.
void RebuildUnitMap()
{
    ClearUnitMap();
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!gPlayerTable[p].active) continue;
        for (int i = 0; i < MAX_UNITS_PER_PLAYER; ++i) {
            const UnitRecord& u = gUnits[p][i];
            if (u.status != UNIT_STATUS_ON_MAP || !IsHexInGrid(u.x, u.y)) continue;
            RecordUnit(gUnitMap[u.y][u.x], u, p, i);
        }
    }
}

void InsertMoveFrontier(int x, int y, int points)
{
    if (gMoveFrontierCount < 0) gMoveFrontierCount = 0;
    // A full frontier drops the new entry. The hex keeps the points already written to it, but the
    // fill does not spread from it.
    if (gMoveFrontierCount >= MOVE_FRONTIER_SIZE) return;
    // First entry whose points are not below the new ones; the new entry goes in front
    // of it, so among equal points the earliest inserted is taken out first.
    int lo = 0, hi = gMoveFrontierCount;
    // Binary search. With points 2, 5, 5, 8 in the list, a new 5 goes to index 1, in front of both
    // older fives, which are therefore taken out before it.
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (gMoveFrontier[mid].points < points)
            lo = mid + 1;
        else
            hi = mid;
    }
    std::memmove(&gMoveFrontier[lo + 1], &gMoveFrontier[lo],
                 size_t(gMoveFrontierCount - lo) * sizeof(MoveFrontierEntry));
    gMoveFrontier[lo] = {uint8_t(x), uint8_t(y), uint8_t(points)};
    ++gMoveFrontierCount;
}

// Takes the entry with the most points left, so hexes are spread from in falling order of points
// and later improvements to a hex stay rare.
bool PopMoveFrontier(MoveFrontierEntry& out)
{
    if (gMoveFrontierCount <= 0) return false;
    out = gMoveFrontier[--gMoveFrontierCount];
    return true;
}

static void OrMark(int x, int y, uint16_t mark)
{
    if (mark && InFill(x, y)) gUnitMap[y][x].moveValue |= mark;
}

// The zone marks one enemy lays on the hexes around it.
static void MarkEnemyZone(const UnitRecord& mover, const UnitRecord& enemy, uint16_t a, uint16_t b,
                          bool rangeZone, bool shipRule, bool airDrop)
{
    // The whole firing range is marked instead of the ring. The square loop only bounds the
    // search; the hex distance decides.
    if (rangeZone) {
        const int r = GetUnitRange(&enemy);
        for (int y = enemy.y - r; y <= enemy.y + r; ++y)
            for (int x = enemy.x - r; x <= enemy.x + r; ++x)
                if (InFill(x, y) && HexDistance(enemy.x, enemy.y, x, y) <= r) OrMark(x, y, b);
        return;
    }
    for (uint8_t d : kHexNeighbourDirections) {
        int x = enemy.x, y = enemy.y;
        if (!Neighbour(d, x, y)) continue;
        // For an air drop, an airfield that is a supply source of the mover's own player stays
        // unmarked even next to an enemy, so the drop can still be made there.
        uint16_t mark = shipRule ? a : b;
        if (airDrop && TerrainAt(x, y) == TERRAIN_AIRFIELD && IsOwnSupplySource(x, y, mover.player))
            mark = 0;
        OrMark(x, y, mark);
    }
}

// Lays terrain closures and unit marks but no movement points. The result says whether the unit
// may still move this turn; the marks are complete either way. The unit named by skipPlayer and
// skipUnit is left out altogether, and 255 for both skips nobody.
bool FloodMoveMap(UnitRecord* unit, int skipPlayer, int skipUnit)
{
    ClearUnitMap();
    if (!unit) return false;
    const EquipRecord* equip = UnitEquip(unit);
    const int mode = equip ? equip->moveMode : -1;
    const int moverClass = equip ? int(equip->equipClass) : int(CLASS_NONE);
    const bool flies = mode == MOVE_MODE_AIR;
    const bool bigShip = IsBigShip(moverClass);
    const bool ignoresTerrain = UnitLeaderHasAbility(unit, POWER_IGNORE_TERRAIN);
    const int columns = MapColumnCount(), rows = MapRowCount();
    sColumns = columns;
    sRows = rows;

    // The terrain part: impassable hexes and the outer ring are closed; big ships also
    // keep one hex away from them.
    uint8_t cost[TERRAIN_COUNT];
    for (int t = 0; t < TERRAIN_COUNT; ++t) {
        // Fliers pay the clear cost everywhere, and a leader's ability turns rough ground into
        // clear. PropagateMoveMap applies the same substitutions, and the two must agree or a hex
        // closed here could be one the unit can afford there.
        const int seen = flies || (ignoresTerrain && IsTerrainLeaderIgnores(t)) ? TERRAIN_CLEAR : t;
        cost[t] = GetMoveCost(seen, mode, gGroundCondition);
    }
    // A terrain number outside the table stops everything except fliers.
    const uint8_t offTableCost = flies ? cost[TERRAIN_CLEAR] : MOVE_COST_IMPASSABLE;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            const int t = TerrainAt(x, y);
            const uint8_t c = IsValidTerrain(t) ? cost[t] : offTableCost;
            const bool closed =
                c == MOVE_COST_IMPASSABLE || x == 0 || y == 0 || x == columns - 1 || y == rows - 1;
            gUnitMap[y][x].moveValue = closed ? MOVE_BLOCKED : MOVE_NOT_REACHED;
        }
    }
    if (bigShip) {
        // The closed hexes are copied first so that the closure widens by exactly one hex.
        // Widening from the live map would let newly closed hexes close their own neighbours in
        // turn, right across the sea.
        bool closed[MAX_MAP_ROWS][MAX_MAP_COLUMNS];
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
                closed[y][x] = gUnitMap[y][x].moveValue == MOVE_BLOCKED;
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < columns; ++x) {
                if (!closed[y][x]) continue;
                for (uint8_t d : kHexNeighbourDirections) {
                    int nx = x, ny = y;
                    if (Neighbour(d, nx, ny)) gUnitMap[ny][nx].moveValue = MOVE_BLOCKED;
                }
            }
        }
    }

    const bool mayMove =
        !(unit->flags & (UNIT_FLAG_MOVED | UNIT_FLAG_DONE)) && (unit->flags & UNIT_FLAG_MAY_ACT);
    const bool airDrop = IsAirDropAircraft(*unit);
    // Such a bomber still has units recorded in the map cells, but none of them obstructs it or
    // projects a zone on it.
    const bool ignoresUnits = moverClass == CLASS_TAC_BOMBER && !airDrop;
    const bool ignoresZones = UnitLeaderHasAbility(unit, POWER_IGNORE_ZONES) ||
                              (equip && (equip->flags & EQUIP_LIGHT_INFANTRY));
    const int moverLayer = UnitLayer(*unit);

    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!gPlayerTable[p].active) continue;
        for (int i = 0; i < MAX_UNITS_PER_PLAYER; ++i) {
            UnitRecord& u = gUnits[p][i];
            if (u.status != UNIT_STATUS_ON_MAP || (p == skipPlayer && i == skipUnit)) continue;
            if (!InFill(u.x, u.y)) continue;
            RecordUnit(gUnitMap[u.y][u.x], u, p, i);
            if (ignoresUnits) continue;

            const EquipRecord* ue = UnitEquip(&u);
            const int uMode = ue ? ue->moveMode : -1;
            const int uClass = ue ? int(ue->equipClass) : int(CLASS_NONE);
            const bool isMover = p == unit->player && i == unit->unitIx;
            const bool sameMode = uMode == mode;
            const bool neitherFlies = uMode != MOVE_MODE_AIR && !flies;
            const int uLayer = UnitLayer(u);

            // Sides are compared, not players, so allied units are treated as own ones. An
            // occupied hex may be crossed, as PropagateMoveMap does not test that mark, but
            // GetHexMoveValue refuses it as a place to stop.
            if (u.side == unit->side) {
                if (bigShip || IsBigShip(uClass)) {
                    if (sameMode || isMover) OrMark(u.x, u.y, MOVE_OCCUPIED);
                    if (sameMode || neitherFlies || isMover) {
                        for (uint8_t d : kHexNeighbourDirections) {
                            int x = u.x, y = u.y;
                            if (Neighbour(d, x, y)) OrMark(x, y, MOVE_OCCUPIED);
                        }
                    }
                } else if (uLayer != moverLayer && airDrop) {
                    // The aircraft may fly over a friendly unit on the other layer, but the
                    // carried unit cannot be set down on top of it.
                    OrMark(u.x, u.y, MOVE_NO_DROP);
                } else if (sameMode || neitherFlies || isMover) {
                    OrMark(u.x, u.y, MOVE_OCCUPIED);
                }
                continue;
            }

            // A grounded air defence unit with ammunition shoots at low fliers: against a
            // helicopter or a mission aircraft it counts as an air-layer unit with a zone
            // of its own, a barrier for mission aircraft.
            const bool specialAda = uClass == CLASS_AIR_DEFENSE && uLayer == 0 && u.ammo > 0 &&
                                    !(u.x == unit->x && u.y == unit->y) && flies &&
                                    (moverClass == CLASS_HELICOPTER || IsDropMission(*unit)) &&
                                    (!(ue->flags & EQUIP_DEF_HELI_ATTACK) || unit->airMission == 2);
            const bool barrier = specialAda && IsDropMission(*unit);
            // An enemy on an unrelated layer, such as a tank under a fighter, leaves no marks at
            // all.
            if (!(specialAda || sameMode || airDrop || neitherFlies)) continue;

            // With fog of war on, a sight level below 2 makes the enemy hidden. The fill spreads
            // straight through hidden marks, so the reach shown does not give the enemy away;
            // GetUnitPath finds them when the route is built.
            const bool hidden = gFogOfWar && UnitSightLevel(u) < 2;
            const bool enemyInAir = specialAda || uLayer == 1;
            uint16_t a, b;
            if (hidden) {
                if (specialAda)
                    a = b = MOVE_HIDDEN_ZONE;
                else if (airDrop)
                    a = b = MOVE_NO_DROP;
                else
                    a = MOVE_HIDDEN_ENEMY, b = MOVE_HIDDEN_ZONE;
            } else if (barrier || (enemyInAir && airDrop)) {
                a = b = MOVE_BLOCKED;
            } else if (specialAda) {
                a = b = MOVE_ZONE;
            } else if (airDrop) {
                a = b = MOVE_OCCUPIED | MOVE_NO_DROP;
            } else {
                a = MOVE_BLOCKED, b = MOVE_ZONE;
            }
            // Only the surrounding mark goes. The enemy's own hex keeps its mark, and so does the
            // ring of a big ship, which uses a.
            if (ignoresZones) b = 0;
            OrMark(u.x, u.y, a);
            const bool rangeZone = specialAda && (b == MOVE_HIDDEN_ZONE || barrier);
            MarkEnemyZone(*unit, u, a, b, rangeZone, bigShip || IsBigShip(uClass), airDrop);
        }
    }
    return mayMove;
}

// A river or stream hex holding an own bridging engineer is crossed as by road.
static bool IsBridgedHex(int x, int y)
{
    const int t = TerrainAt(x, y);
    if (t != TERRAIN_RIVER && t != TERRAIN_STREAM) return false;
    const UnitMapCell& c = gUnitMap[y][x];
    if (c.groundPlayer != gCurrentPlayer) return false;
    const UnitRecord* engineer = GetUnit(c.groundPlayer, c.groundUnit);
    const EquipRecord* e = engineer ? UnitEquip(engineer) : nullptr;
    return e && (e->flags & EQUIP_ENGINEER_2);
}

// Spreads from the frontier until it is empty. FillMoveMaps must have laid the marks, set
// gUnmovedMP and inserted the start hex first.
void PropagateMoveMap(UnitRecord* unit)
{
    if (!unit) return;
    const int mode = UnitMoveMode(*unit);
    const bool flies = mode == MOVE_MODE_AIR;
    const bool ignoresTerrain = UnitLeaderHasAbility(unit, POWER_IGNORE_TERRAIN);
    const EquipRecord* equip = UnitEquip(unit);
    const bool crossesRivers = UnitLeaderHasAbility(unit, POWER_RIVER_CROSSING) ||
                               UnitHasAttachment(unit, ATTACHMENT_BRIDGE_ENG) ||
                               (equip && (equip->flags & EQUIP_ENGINEER_4));
    const uint8_t roadCost = GetRoadCost(mode, gGroundCondition);
    sColumns = MapColumnCount();
    sRows = MapRowCount();

    MoveFrontierEntry e;
    while (PopMoveFrontier(e)) {
        if (!InFill(e.x, e.y)) continue;
        const uint16_t v = gUnitMap[e.y][e.x].moveValue;
        const int p = v & MOVE_POINTS_MASK;
        // An entry is dropped when its hex has since been reached with more points. A hex with no
        // points left or inside a visible enemy zone can be entered, but the move goes no further
        // from it.
        if (v == MOVE_BLOCKED || p > e.points || p == 0 || (v & MOVE_ZONE)) continue;
        for (uint8_t d : kHexNeighbourDirections) {
            int nx = e.x, ny = e.y;
            if (!Neighbour(d, nx, ny)) continue;
            UnitMapCell& n = gUnitMap[ny][nx];
            // Every step costs at least 1, so a neighbour that already has as many points as this
            // hex cannot gain from it. This also keeps the spread from returning to the start.
            if (n.moveValue == MOVE_BLOCKED || (n.moveValue & MOVE_POINTS_MASK) >= p) continue;

            uint8_t cost;
            // Only the road side of the hex being left is checked.
            if ((!flies && (gMapHexes[e.y][e.x].roads & HexSideBit(d))) || IsBridgedHex(nx, ny)) {
                cost = roadCost;
            } else {
                int t = flies ? TERRAIN_CLEAR : TerrainAt(nx, ny);
                if (ignoresTerrain && IsTerrainLeaderIgnores(t)) t = TERRAIN_CLEAR;
                // A unit able to cross rivers pays the cost of rough ground instead of the
                // river's.
                if (t == TERRAIN_RIVER && crossesRivers) t = TERRAIN_ROUGH;
                cost = GetMoveCost(t, mode, gGroundCondition);
            }

            int points;
            // Only the start hex still has the full allowance, since each step costs something.
            // With 5 points and a cost of 254, the unit may enter an adjacent hex and arrives with
            // 0; from any later hex the same cost is refused. A unit with 0 points never gets
            // here, as its start hex is dropped above.
            if (cost > gUnmovedMP && p == gUnmovedMP)
                points = 0; // the first step of a move may always be taken
            else if (p < cost)
                continue;
            else
                points = p - cost;
            // A hex not reached before is taken even with 0 points left, which the comparison of
            // points alone would not allow.
            const bool unreached = n.moveValue & MOVE_NOT_REACHED;
            if (!unreached && points < (n.moveValue & MOVE_POINTS_MASK)) continue;
            if (unreached || (n.moveValue & MOVE_POINTS_MASK) < points) {
                // Clears the low nine bits, which hold the points and the not-reached state, and
                // keeps the unit marks above them. On equal points the first direction found
                // stays.
                n.moveValue = uint16_t((n.moveValue & ~0x1FFu) | uint16_t(points));
                n.backDir = uint8_t(OppositeHexDirection(d));
                if (points > 0) InsertMoveFrontier(nx, ny, points);
            }
        }
    }
}

// A unit that is not on the map leaves the previous map untouched. A unit that may not move gets
// the marks but no reachable hex.
void FillMoveMaps(UnitRecord* unit, int skipPlayer, int skipUnit)
{
    if (!unit || unit->status != UNIT_STATUS_ON_MAP) return;
    gMoveFrontierCount = 0;
    if (!FloodMoveMap(unit, skipPlayer, skipUnit)) return;
    if (!IsHexOnMap(unit->x, unit->y)) return;

    // Recon units, leaders with power 24, units on their transport and units already
    // under way keep the equipment they have; any other unit about to move starts from
    // its own equipment.
    const bool keepEquipment = unit->currentEquip == unit->equipIds[1] ||
                               (unit->flags & (UNIT_FLAG_MOVED | UNIT_FLAG_FREE_ACTION)) ||
                               UnitLeaderHasAbility(unit, POWER_KEEP_MOVING) ||
                               CurrentEquipClass(unit) == CLASS_RECON;
    if (!keepEquipment) {
        SetUnitCurrentEquip(*unit, unit->equipIds[0]);
    }
    const uint8_t points = GetUnmovedMP(unit);
    gUnmovedMP = points;
    UnitMapCell& start = gUnitMap[unit->y][unit->x];
    // Assigning rather than adding wipes every mark from the start hex, including the unit's own
    // occupied mark. A unit that begins its move inside an enemy zone can therefore still leave
    // it.
    start.moveValue = points;
    start.backDir = START_DIRECTION;
    InsertMoveFrontier(unit->x, unit->y, points);
    PropagateMoveMap(unit);
}

// Returns the points left on arrival, with 0 a valid stop, or 255 when the unit cannot end its
// move there.
uint8_t GetHexMoveValue(int x, int y)
{
    if (!IsHexOnMap(x, y)) return 255;
    const uint16_t v = gUnitMap[y][x].moveValue;
    if (v == MOVE_BLOCKED || (v & (MOVE_NOT_REACHED | MOVE_OCCUPIED))) return 255;
    return uint8_t(v & MOVE_POINTS_MASK);
}

static UnitRecord* ActiveUnitOfCurrentPlayer()
{
    if (gActiveUnit < 0) return nullptr;
    UnitRecord* u = GetUnit(gCurrentPlayer, gActiveUnit);
    return u && u->status == UNIT_STATUS_ON_MAP ? u : nullptr;
}

// Drops the first `count` entries of a route so that entry `count` becomes the end.
static void CutPath(UnitPathHex* path, uint16_t& length, int count)
{
    if (count <= 0) return;
    std::memmove(&path[0], &path[count], size_t(length - count + 1) * sizeof(UnitPathHex));
    length = uint16_t(length - count);
}

// Needs gAirMissionCargo to be set; the caller tests it first. Cargo without equipment has no move
// mode and can land nowhere.
static bool CargoMayLandOn(int x, int y)
{
    const int mode = UnitMoveMode(*gAirMissionCargo);
    return GetMoveCost(TerrainAt(x, y), mode, gGroundCondition) != MOVE_COST_IMPASSABLE;
}

// Writes the route into the slot named by the unit's pathSlot, which must be set beforehand. After
// an error the route length is 0.
uint8_t GetUnitPath(int targetX, int targetY, int startX, int startY, UnitRecord* unit,
                    MoveMapRetry report)
{
    if (!unit || !IsHexInGrid(targetX, targetY) || !IsHexInGrid(startX, startY)) return PATH_ERROR;
    const int slot = unit->pathSlot;
    if (slot >= MOVE_PATH_SLOTS) return PATH_ERROR;
    UnitPathHex* path = gUnitPathHexes[slot];
    uint16_t& length = gUnitPathLength[slot];
    length = 0;

    if (GetHexMoveValue(targetX, targetY) == 255) {
        UnitRecord* active = report == RETRY_WITH_ACTIVE ? ActiveUnitOfCurrentPlayer() : nullptr;
        if (!active) return PATH_ERROR;
        // The retry refills the map for the current player's active unit, whichever unit the route
        // is for.
        FillMoveMaps(active, 255, 255);
        if (GetHexMoveValue(targetX, targetY) == 255) return PATH_ERROR;
    }

    // Walk back along the directions the flood left. A fill made for another unit ends
    // at that unit's start hex and never reaches this start; the walk then gives up
    // instead of running past the route's 50 entries.
    path[0] = {int16_t(targetX), int16_t(targetY), START_DIRECTION};
    int n = 0, x = targetX, y = targetY;
    while (x != startX || y != startY) {
        const int dir = gUnitMap[y][x].backDir;
        int bx = x, by = y;
        if (n + 1 >= MOVE_PATH_ENTRIES || !IsHexNeighbourDirection(dir) || !StepHex(dir, bx, by) ||
            !IsHexOnMap(bx, by)) {
            path[0] = {int16_t(startX), int16_t(startY), START_DIRECTION};
            return PATH_ERROR;
        }
        // Among neighbours reached with the same points and no marks, prefer the one
        // nearest the start, so the route runs straight.
        const uint16_t want = gUnitMap[by][bx].moveValue & MOVE_POINTS_MASK;
        int best = std::abs(bx - startX) + std::abs(by - startY);
        int bestDir = dir;
        for (uint8_t d : kHexNeighbourDirections) {
            int nx = x, ny = y;
            if (d == dir || !StepHex(d, nx, ny) || !IsHexOnMap(nx, ny)) continue;
            if (gUnitMap[ny][nx].moveValue != want) continue;
            const int sum = std::abs(nx - startX) + std::abs(ny - startY);
            if (sum < best) {
                best = sum;
                bx = nx;
                by = ny;
                bestDir = d;
            }
        }
        ++n;
        path[n] = {int16_t(bx), int16_t(by), uint8_t(bestDir)};
        x = bx;
        y = by;
    }
    length = uint16_t(n);

    // Hidden enemies, from the start towards the target: the move ends before a hidden
    // unit it runs into, or on the first hex inside a hidden zone of control.
    uint8_t result = PATH_COMPLETE;
    // Example: on a route of length 5 a hidden enemy stands at entry 2 and its zone covers entry
    // 3. The scan starts at entry 5 and stops at 3, entry 2 becomes the stop hex, and as it holds
    // the enemy the result changes from hidden zone to hidden enemy. A mover that ignores zones
    // meets the enemy at entry 2 and also stops at 3.
    int stop = -1;
    for (int i = n; i >= 0; --i) {
        const uint16_t v = gUnitMap[path[i].y][path[i].x].moveValue;
        if (v == MOVE_BLOCKED) continue;
        if (v & MOVE_HIDDEN_ENEMY) {
            stop = i < n ? i + 1 : n;
            break;
        }
        if (v & MOVE_HIDDEN_ZONE) {
            stop = i;
            break;
        }
    }
    if (stop >= 0) {
        result = PATH_HIDDEN_ZONE;
        // A stop at entry 0 means the target itself is the first hex in the zone: the result
        // reports it, but there is nothing to cut.
        if (stop > 0) {
            gStopHex = {path[stop - 1].x, path[stop - 1].y};
            const uint16_t beyond = gUnitMap[gStopHex.y][gStopHex.x].moveValue;
            if (beyond != MOVE_BLOCKED && (beyond & MOVE_HIDDEN_ENEMY)) result = PATH_HIDDEN_ENEMY;
            CutPath(path, length, stop);
        }
    }

    // An air drop ends on the last hex where the carried unit can be set down.
    if (result == PATH_COMPLETE && IsAirDropAircraft(*unit) &&
        !(unit->flags & UNIT_FLAG_ADA_ENGAGED) && gAirMissionCargo) {
        // Steps back from the target one hex at a time. If no hex will do, the length falls to 0
        // and the aircraft stays at its start.
        while (length > 0) {
            const UnitPathHex& end = path[0];
            if (!(gUnitMap[end.y][end.x].moveValue & MOVE_NO_DROP) &&
                CargoMayLandOn(end.x, end.y) && GetHexMoveValue(end.x, end.y) != 255)
                break;
            CutPath(path, length, 1);
        }
    }
    return result;
}

// Returns 1 when an animation was started and 0 otherwise, so 0 covers both a refused move and one
// carried out unseen. No movement points are spent and no unit flags set here.
uint8_t MoveUnit(int player, int unitIx, int x, int y, MovePath direct, MoveAnimation animate,
                 MoveMapRetry report)
{
    UnitRecord* unit = GetUnit(player, unitIx);
    if (!unit || unit->status != UNIT_STATUS_ON_MAP) return 0;
    gAmbush = {0, 0, 0};
    gAirStopped = 0;

    // The first slot after the moves still under way; with every slot taken by one there
    // is nowhere to put this one.
    const int slot = MovesUnderWay();
    if (slot >= MOVE_PATH_SLOTS) return 0;
    unit->pathSlot = uint8_t(slot);
    UnitPathHex* path = gUnitPathHexes[slot];
    path[0] = {int16_t(unit->x), int16_t(unit->y), START_DIRECTION};
    gUnitPathLength[slot] = 0;

    uint8_t result;
    // A direct step skips the movement map: only the grid bounds are checked, not terrain,
    // occupants or distance.
    if (direct == DIRECT_STEP) {
        if (IsHexInGrid(x, y)) {
            path[1] = path[0];
            // The direction points from the destination back to the origin, like those GetUnitPath
            // stores.
            path[1].direction = uint8_t(HexDirection(x, y, unit->x, unit->y));
            path[0] = {int16_t(x), int16_t(y), START_DIRECTION};
            gUnitPathLength[slot] = 1;
            result = PATH_COMPLETE;
        } else {
            result = PATH_ERROR;
        }
    } else {
        result = GetUnitPath(x, y, unit->x, unit->y, unit, report);
    }

    if (result == PATH_HIDDEN_ENEMY && IsHexInGrid(gStopHex.x, gStopHex.y)) {
        const UnitMapCell& c = gUnitMap[gStopHex.y][gStopHex.x];
        const bool air = UnitLayer(*unit) == 1;
        const uint8_t p = air ? c.airPlayer : c.groundPlayer;
        const uint8_t u = air ? c.airUnit : c.groundUnit;
        // An empty cell reads 255 for player and unit, which fails this test and leaves the ambush
        // record clear.
        if (p < MAX_PLAYERS && u < MAX_UNITS_PER_PLAYER) gAmbush = {1, p, u};
    }
    const int cls = CurrentEquipClass(unit);
    if ((result == PATH_HIDDEN_ZONE || result == PATH_HIDDEN_ENEMY) && IsAirClass(cls))
        gAirStopped = 1;

    if (result == PATH_ERROR) {
        path[0] = {int16_t(unit->x), int16_t(unit->y), START_DIRECTION};
        gUnitPathLength[slot] = 0;
        return 0;
    }
    // Reached even when the route was cut to length 0, so a unit stopped at once by a hidden enemy
    // loses its entrenchment too. A failed route has already returned and keeps it.
    unit->entrenchLevel = 0;
    unit->entrenchPoints = 0;
    // The animation starts from the hex the unit leaves; the rules move it right after,
    // so the end of the action works from the new hex.
    uint8_t animated = 0;
    if (animate == ANIMATE) {
        NotifyDisplay(&DisplayEvents::UnitMoveStarts, unit, slot);
        animated = 1;
    }
    unit->x = uint16_t(path[0].x);
    unit->y = uint16_t(path[0].y);
    // A move ends facing along its last step, on every machine alike, whether or not the
    // move is shown and however far its animation gets.
    if (gUnitPathLength[slot] >= 1) {
        // Entry 1 is the last hex before the destination, so these two points give the final step;
        // with length 0 there is no such step and the facing stays.
        int x0, y0, x1, y1;
        HexToPixel(path[1].x, path[1].y, x0, y0);
        HexToPixel(path[0].x, path[0].y, x1, y1);
        unit->facing = gFacingFrame[DirectionToTarget(x0, y0, x1, y1) & 15];
    }
    return animated;
}
