// Movement maps, paths and moves: the occupancy and movement map of the whole hex map,
// the terrain cost tables, the best-first flood that fills the map for one unit, the
// path back from a target with its discovery of hidden enemies, and the rules half of
// a move. The animation and the network message of a move belong to MoveUnitComplete.
#pragma once
#include <cstdint>

#include "rules/CallFlags.h"
#include "rules/Unit.h"

#pragma pack(push, 1)
// One hex of gUnitMap: the movement state after the last fill and the unit of each
// layer. ClearUnitMap sets every byte to 0xFF: no units, every hex blocked.
struct UnitMapCell {
    uint16_t moveValue;   // 0 low byte: points left on reaching the hex; high bits: MOVE_*
    uint8_t backDir;      // 2 direction back towards the hex it was reached from, 8 start
    uint8_t groundPlayer; // 3 unit of the ground layer, 255 none
    uint8_t groundUnit;   // 4
    uint8_t airPlayer;    // 5 unit of the air layer, 255 none
    uint8_t airUnit;      // 6
};
#pragma pack(pop)
static_assert(sizeof(UnitMapCell) == 7);

// Marks in the high bits of UnitMapCell::moveValue.
constexpr uint16_t MOVE_POINTS_MASK = 0x00FF;
constexpr uint16_t MOVE_NOT_REACHED = 0x0100;  // passable, not reached by the flood
constexpr uint16_t MOVE_NO_DROP = 0x0200;      // an air drop may not end here
constexpr uint16_t MOVE_HIDDEN_ZONE = 0x0800;  // zone of control of a hidden enemy
constexpr uint16_t MOVE_HIDDEN_ENEMY = 0x1000; // a hidden enemy stands here
constexpr uint16_t MOVE_OCCUPIED = 0x2000;     // friendly unit of the layer: cross, not end
constexpr uint16_t MOVE_ZONE = 0x4000;         // seen enemy zone of control: movement ends
constexpr uint16_t MOVE_BLOCKED = 0xFFFF;
constexpr int UNIT_MAP_SIZE = 50;

// Row y, column x; maps use at most 45 × 40 of it.
extern UnitMapCell gUnitMap[UNIT_MAP_SIZE][UNIT_MAP_SIZE];

// gGroundCondition (rules/GameState.h), 0 or 1, copied from the scenario header, is the
// second index of the movement costs.

// Move modes of EquipRecord::moveMode; mode 5 flies.
constexpr int MOVE_MODE_COUNT = 12;
constexpr int MOVE_MODE_AIR = 5;
constexpr int GROUND_CONDITIONS = 2;
// Costs in movement points: 255 impassable, 254 enterable only as the first step.
constexpr uint8_t MOVE_COST_IMPASSABLE = 255;
constexpr uint8_t MOVE_COST_FIRST_STEP = 254;
// [terrain][move mode][ground condition]
extern const uint8_t gMoveCosts[20][MOVE_MODE_COUNT][GROUND_CONDITIONS];
// A step along a road, [move mode][ground condition].
extern const uint8_t gRoadCosts[MOVE_MODE_COUNT][GROUND_CONDITIONS];
// The cost table read with every index checked: a terrain, mode or condition out of
// range (all come from files) reads as impassable.
uint8_t GetMoveCost(int terrain, int moveMode, int condition);
uint8_t GetRoadCost(int moveMode, int condition);

// The flood's frontier, sorted by ascending points; the last entry is taken next.
struct MoveFrontierEntry {
    uint8_t x, y, points;
};
constexpr int MOVE_FRONTIER_SIZE = 2500;
extern MoveFrontierEntry gMoveFrontier[MOVE_FRONTIER_SIZE];
extern int16_t gMoveFrontierCount;
// The movement points of the unit at the start of the last fill.
extern uint16_t gUnmovedMP;

// The hex routes of the ten path slots: entry 0 is the end of the move, the entry at
// gUnitPathLength the unit's own hex. direction is the step taken from the entry
// before (nearer the end) to this one.
struct UnitPathHex {
    int16_t x, y;
    uint8_t direction;
};
constexpr int MOVE_PATH_SLOTS = 10;
constexpr int MOVE_PATH_ENTRIES = 50;
extern UnitPathHex gUnitPathHexes[MOVE_PATH_SLOTS][MOVE_PATH_ENTRIES];
extern uint16_t gUnitPathLength[MOVE_PATH_SLOTS];

// The moves whose action is under way, one inside another (a retreat after an ambush,
// inside the move that ran into it): while one lives, a new move takes the path slot
// after theirs, so that it leaves their paths as they are. The count is the rules' own,
// the same on every machine whatever each shows of the moves.
class MoveUnderWay {
  public:
    MoveUnderWay();
    ~MoveUnderWay();
    MoveUnderWay(const MoveUnderWay&) = delete;
    MoveUnderWay& operator=(const MoveUnderWay&) = delete;
};
int MovesUnderWay();

// The hex beyond the point where the last path was stopped by a hidden enemy.
struct StopHex {
    int16_t x, y;
};
extern StopHex gStopHex;
// The hidden enemy the last move ran into; EndUnitAction springs the ambush.
struct AmbushRecord {
    uint8_t active;
    uint8_t player;
    uint8_t unitIx;
};
extern AmbushRecord gAmbush;
// A flying unit's last move was stopped by a hidden enemy.
extern uint8_t gAirStopped;

// Results of GetUnitPath.
enum PathResult : uint8_t {
    PATH_COMPLETE = 0,
    PATH_HIDDEN_ZONE = 1,  // stops inside a hidden zone of control
    PATH_HIDDEN_ENEMY = 2, // stops next to a hidden enemy it ran into
    PATH_ERROR = 3,
};

void ClearUnitMap();
void RebuildUnitMap();
// No unit is selected any more: gActiveUnit = -1 and the unit map rebuilt.
void DeselectUnit();
// The movement map of a unit; (skipPlayer, skipUnit) is left out of occupancy and
// zones, (255, 255) none. A unit not on the map leaves the map as it was.
void FillMoveMaps(UnitRecord* unit, int skipPlayer, int skipUnit);
// The static part of the map for the unit, with the units and their zones; whether the
// unit may move now.
bool FloodMoveMap(UnitRecord* unit, int skipPlayer, int skipUnit);
void PropagateMoveMap(UnitRecord* unit);
void InsertMoveFrontier(int x, int y, int points);
bool PopMoveFrontier(MoveFrontierEntry& out);
// Points left on reaching the hex in the last fill; 255 when off the map, blocked,
// not reached or occupied by a friendly unit.
uint8_t GetHexMoveValue(int x, int y);
uint8_t GetUnitPath(int targetX, int targetY, int startX, int startY, UnitRecord* unit,
                    MoveMapRetry report);
// 1 when an animation path was prepared.
uint8_t MoveUnit(int player, int unitIx, int x, int y, MovePath direct, MoveAnimation animate,
                 MoveMapRetry report);
uint8_t GetUnmovedMP(const UnitRecord* unit);
bool LeaderIgnoresTerrain(const UnitRecord* unit, int terrain);
