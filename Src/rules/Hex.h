// Hex geometry of the map grid and what the rules read of a hex. The overlays drawn
// into the map picture (shading, the grid) and the hex under a screen point are the
// engine's: engine/HexDraw.h.
//
// The grid is columns (x) by rows (y); every odd column sits half a hex lower than
// the even columns beside it. Directions are the codes 0..8 below: the six
// neighbours of a hex are 0, 1, 3, 4, 5 and 7; codes 2 and 6 (same row, next and
// previous column) are not neighbours but are what HexDirection reports for a hex
// straight to the side; 8 is the hex itself.
//
// Hex sides carry the same numbers: bit n of a map hex's road byte (and of
// gHexDirectionMask) stands for the side facing direction n, so only bits 0, 1, 3,
// 4, 5 and 7 can mean a real side.
#pragma once
#include <cstdint>

#include "data/Map.h"

struct UnitRecord;

// The loaded map's size (gMapColumns, gMapRows), held inside the 45 × 40 grid whatever
// the map record says.
int MapColumnCount();
int MapRowCount();
// A hex of the loaded map.
bool IsHexOnMap(int x, int y);
// A hex of the 45 × 40 grid that the tables hold, on the loaded map or not.
bool IsHexInGrid(int x, int y);

enum HexDirectionCode : uint8_t {
    HEX_DIR_UP = 0,
    HEX_DIR_UPPER_RIGHT = 1,
    HEX_DIR_RIGHT = 2, // next column, same row: not a neighbour
    HEX_DIR_LOWER_RIGHT = 3,
    HEX_DIR_DOWN = 4,
    HEX_DIR_LOWER_LEFT = 5,
    HEX_DIR_LEFT = 6, // previous column, same row: not a neighbour
    HEX_DIR_UPPER_LEFT = 7,
    HEX_DIR_SELF = 8,
};

// The six neighbour directions in the order every neighbour loop of the rules visits.
constexpr uint8_t kHexNeighbourDirections[6] = {0, 1, 3, 4, 5, 7};

// Codes 2 and 6 are skipped by the neighbour loops, which run over 0..7.
constexpr bool IsHexNeighbourDirection(int direction)
{
    return direction >= 0 && direction <= 7 && ((direction - 2) & 3) != 0;
}
constexpr int OppositeHexDirection(int direction)
{
    return (direction + 4) & 7;
}
// The bit of a hex side in a road byte or in gHexDirectionMask.
constexpr uint8_t HexSideBit(int direction)
{
    return uint8_t(1u << (direction & 7));
}

// Pixel geometry of the map picture: a hex is 60 × 50 pixels, columns are 45 pixels
// apart, and the picture is at most 1920 × 1920.
constexpr int HEX_PIXEL_WIDTH = 60;
constexpr int HEX_PIXEL_HEIGHT = 50;
constexpr int HEX_COLUMN_SPACING = 45;
constexpr int MAP_PICTURE_SIZE = 1920;

// The hex outline: six edges of the 60 × 50 hex relative to its top-left corner, from
// the top edge clockwise ({x1, y1, x2, y2}).
extern const int16_t gHexOutline[6][4];
// For each of the 50 pixel rows of a hex, the first and last pixel column covered,
// relative to the hex's left edge.
extern const int16_t gHexSpans[HEX_PIXEL_HEIGHT][2];

// Set by HexDirection: the two neighbour directions between which an exact sideways or
// diagonal direction lies (bit n = direction n), else 0.
extern uint8_t gHexDirectionMask;
// The air-layer and ground-layer units on the hex of the last PickUnitAtHex call;
// null when that layer is empty.
extern UnitRecord* gHexAirUnit;
extern UnitRecord* gHexGroundUnit;
// The hex grid overlay is drawn into the map picture.
extern uint8_t gHexGridOn;
// While set (the combat test run), every hex reads as clear terrain.
extern uint8_t gAllTerrainClear;

// Moves (x, y) to its neighbour in that direction. False when the step would leave
// the map (the pair is then meaningless to the caller); codes 8 and above leave the
// pair as it is and return true.
bool StepHex(int direction, int& x, int& y);
bool StepHex(int direction, int16_t& x, int16_t& y);
// The direction code of hex 2 seen from hex 1; sets gHexDirectionMask.
int16_t HexDirection(int x1, int y1, int x2, int y2);
int16_t HexDistance(int x1, int y1, int x2, int y2);
// The computer opponent's cheap distance: the longer axis plus half the shorter.
uint8_t ApproxDistance(int x1, int y1, int x2, int y2);

// The frame a unit faces in each of the 16 directions: (direction + 4) mod 16.
extern const int16_t gFacingFrame[16];
extern const int16_t gFacingCount;
// Direction 0..15 from one point to another; 0 points right, 4 up, 8 left, 12 down.
int16_t DirectionToTarget(int x0, int y0, int x1, int y1);

// The centre pixel of a hex on the map picture.
int HexToPixelX(int x);
int HexToPixelY(int x, int y);
void HexToPixel(int x, int y, int& px, int& py);
// The hex whose centre is nearest the map pixel; false when it would be negative.
bool PixelToHex(int px, int py, int& x, int& y);

// Terrain (0..19) of a map hex; clear outside the map.
int16_t GetHexTerrain(int x, int y);
// Any road leaves the hex; false outside the map.
bool HexHasRoad(int x, int y);
// The scenario flag word of a hex; outside 45 × 40 that of hex (0, 0).
uint32_t GetHexState(int x, int y);
// The terrain field of a map hex; outside 45 × 40 that of hex (0, 0).
int16_t GetMapHex(int x, int y);

// Hide (Mark) or show (Unmark) the unit in layer 0 (ground) or 1 (air) of a hex from
// the view: the display hears HexUnitHidden or HexUnitShown.
void MarkHexUnit(int x, int y, int layer);
void UnmarkHexUnit(int x, int y, int layer);
// The unit a click on the hex refers to; false when there is none the viewer may pick.
bool PickUnitAtHex(int x, int y, bool honourSelection, bool allowHidden, int16_t* player,
                   int16_t* unit);
