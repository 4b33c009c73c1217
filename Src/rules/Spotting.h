// Spotting, entrenchment and the end of a unit's action: what each side sees of the
// other, how units dig in, the per-turn resets of a player's units, the removal of a
// unit, the undo snapshot of a move, and EndUnitAction, which closes every action.
//
// The spotting map lives in the shared game state (rules/GameState.h) as gSpottingMap.
#pragma once
#include <cstddef>
#include <cstdint>

#include "data/Scenario.h"
#include "rules/CallFlags.h"
#include "rules/Unit.h"

#pragma pack(push, 1)
// How well each side sees and screens one hex; saved raw in saved games.
struct SpotCell {
    uint8_t spot[2];     // 0 how well side 0 / side 1 sees the hex, 0 not at all
    uint8_t cover[2];    // 2 how well side 0 / side 1's recon units screen the hex
    uint8_t coverUnit;   // 4 unit index of the recon unit whose cover was written last
    uint8_t coverPlayer; // 5 that unit's player
};
#pragma pack(pop)
static_assert(sizeof(SpotCell) == 6);
constexpr int SPOT_ROWS = 40;
constexpr int SPOT_COLUMNS = 45;

#pragma pack(push, 1)

// The state of the active unit before its last move, so the move can be taken back.
// It travels whole in the abort-move message.
struct MoveUndoSnapshot {
    int16_t objectX;          // 0  map object: map pixel of its hot spot
    int16_t objectY;          // 2
    int16_t objectFacing;     // 4
    uint16_t currentEquip;    // 6
    uint16_t equipIds[2];     // 8
    uint16_t x;               // 12 unit hex
    uint16_t y;               // 14
    uint8_t movePoints;       // 16
    uint8_t entrenchLevel;    // 17
    uint8_t entrenchPoints;   // 18
    uint8_t captured;         // 19 this move captured a hex
    uint16_t capturedX;       // 20
    uint16_t capturedY;       // 22
    int16_t capturePrestige;  // 24 prestige the capture paid
    uint32_t flags;           // 26 the unit's flags
    HexRecord capturedBefore; // 30 the captured hex before the capture
};
#pragma pack(pop)
static_assert(sizeof(MoveUndoSnapshot) == 36);
static_assert(offsetof(MoveUndoSnapshot, x) == 12);
static_assert(offsetof(MoveUndoSnapshot, movePoints) == 16);
static_assert(offsetof(MoveUndoSnapshot, captured) == 19);
static_assert(offsetof(MoveUndoSnapshot, capturePrestige) == 24);
static_assert(offsetof(MoveUndoSnapshot, flags) == 26);
static_assert(offsetof(MoveUndoSnapshot, capturedBefore) == 30);

// A spot value that identifies whatever stands there: the observer's own hex and its
// neighbours.
constexpr uint8_t SPOT_ADJACENT = 99;
// The kind of SpotAround used by the recon air mission: strength 2, no adjacent rule.
constexpr int SPOT_KIND_RECON_MISSION = 10;
constexpr int MAX_ENTRENCH_LEVEL = 5;

extern MoveUndoSnapshot gMoveUndo;
// The active unit's last move may be taken back.
extern uint8_t gUndoAvailable;
// Why the last move can no longer be taken back: set by the step that clears
// gUndoAvailable, back to UNDO_NO_MOVE when a unit is selected or moves.
enum UndoRefusal : uint8_t {
    UNDO_NO_MOVE,     // the unit has not moved since it was selected, or the move was taken back
    UNDO_ENEMY_FOUND, // the move showed an enemy unit
    UNDO_HEX_TAKEN,   // the move captured a hex
    UNDO_AMBUSHED,    // a hidden enemy fought the unit on its way
    UNDO_ATTACKED,    // the unit has attacked since it moved
    UNDO_NO_UNIT,     // no unit of the player on turn is selected
};
extern uint8_t gUndoRefusal;
// The move stands from now on, for this reason.
void CloseUndo(UndoRefusal why);

// Entrenchment gained per turn by class, and the terrain's share of it.
extern const uint8_t gEntrenchRate[22];
extern const uint8_t gEntrenchTerrain[20];
// The spotting hide value of each terrain.
extern const uint8_t gHideTerrain[20];

// The cell of a hex; outside 45 × 40 that of hex (0, 0).
SpotCell* GetSpotCell(int x, int y);

void SpotAround(int radius, int x, int y, int side, int kind, const UnitRecord* reconUnit,
                int base);
uint8_t GetSpottingRange(const UnitRecord* unit, bool unreduced);
void RecomputeReconCover(int player);
void RecomputeSpotting(int player);
bool UpdateEnemySpotted(int side);
bool UpdateUnitSpotted(UnitRecord* unit);
uint8_t ComputeUnitSpotState(const UnitRecord* unit, int x, int y, bool moved, bool fired);
// The same level, for drawing: a recon unit screening the hex is not revealed by it, so
// nothing of the game changes.
uint8_t PeekUnitSpotState(const UnitRecord* unit, int x, int y, bool moved, bool fired);

void EntrenchPlayerUnits(int player);
bool EntrenchUnit(UnitRecord* unit);

void StartPlayerTurnUnits(int player);
void ResetPlayerUnitFlags(int player);

// The unit may be a copy (a combat slot's); the table record of the same (player,
// unit index) is freed alongside.
void RemoveUnit(UnitRecord* unit, MoveAnimation animate, MessageOrigin fromMessage);

void SaveUndoState(UnitRecord* unit);
// Whether a snapshot (from this machine or from the abort-move message) names hexes on
// the map and equipment of the catalogue.
bool IsValidMoveUndo(const MoveUndoSnapshot& snapshot);
// 1 when the snapshot was put back; a snapshot IsValidMoveUndo refuses changes nothing.
uint8_t RestoreUndoState(UnitRecord* unit);

void EndUnitAction(UnitRecord* unit, bool afterMove, MessageOrigin fromMessage);
