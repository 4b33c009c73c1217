// The tables derived from a loaded scenario (victory hexes per side, airfields, port
// supply, hex sides) and the victory test.
#include "rules/Victory.h"

#include <cstring>

#include "data/Equip.h"
#include "data/Map.h"
#include "rules/Events.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Unit.h"

// Entry i of side s is valid only for i < gVictoryHexCount[s]; the rest stay zeroed, which would
// read as hex (0, 0).
VictoryHexEntry gVictoryHexes[2][MAX_VICTORY_HEXES];
uint16_t gVictoryHexCount[2];
AirfieldEntry gAirfieldList[MAX_AIRFIELDS];
int16_t gAirfieldCount = 0;

namespace {

// Does no range check, so callers pass a hex inside the grid. The map is indexed row first,
// [y][x].
int HexTerrain(int x, int y)
{
    return gMapHexes[y][x].terrain;
}

// Indexes the player table directly, so slot must lie in 0..MAX_PLAYERS - 1.
bool IsActiveHuman(int slot)
{
    return gPlayerTable[slot].active && !gPlayerTable[slot].computer;
}

} // namespace

void BuildVictoryHexLists()
{
    std::memset(gVictoryHexes, 0, sizeof gVictoryHexes);
    gVictoryHexCount[0] = gVictoryHexCount[1] = 0;
    // Both the stored result and the forced one must be reset: CheckEndOfScenario returns 1 for
    // any stored result, and CheckVictory obeys gForcedResult[0] whenever it is below 2. 255
    // switches the forced result off.
    gScenarioResult = RESULT_NONE;
    // A result forced in an earlier game (a player who left) belongs to that game.
    gForcedResult[0] = 255;
    gForcedResult[1] = 255;
    for (int side = 0; side < 2; ++side)
        for (int y = 0; y < MapRowCount(); ++y)
            for (int x = 0; x < MapColumnCount(); ++x) {
                // The list comes from the start side, which this loop leaves alone, so the first
                // pass cannot move a hex into the other side's list. An owned hex beyond the
                // list's capacity still gets its HEX_SIDE bit set below.
                if (GetVictoryHexSide(x, y) != side) continue;
                if (gVictoryHexCount[side] < MAX_VICTORY_HEXES) {
                    VictoryHexEntry& v = gVictoryHexes[side][gVictoryHexCount[side]++];
                    v.column = int16_t(x);
                    v.row = int16_t(y);
                    v.listed = 1;
                }
                // The record is packed: its flags are copied out and written back.
                const uint32_t flags = gHexMap[y][x].hexFlags;
                const int owner = HexOwner(flags);
                if (owner < 0) continue;
                gHexMap[y][x].hexFlags =
                    gPlayerTable[owner].side == 1 ? flags | HEX_SIDE : flags & ~HEX_SIDE;
            }
}

// Lists airfields row by row until the table is full. An unowned airfield hex takes as holder the
// first neighbouring airfield hex that has an owner, so an airfield spread over several hexes can
// follow its owned one; with no such neighbour it is its own holder.
void BuildAirfieldList()
{
    std::memset(gAirfieldList, 0, sizeof gAirfieldList);
    gAirfieldCount = 0;
    for (int y = 0; y < MapRowCount(); ++y)
        for (int x = 0; x < MapColumnCount(); ++x) {
            if (HexTerrain(x, y) != TERRAIN_AIRFIELD) continue;
            if (gAirfieldCount >= MAX_AIRFIELDS) return;
            int holderX = x, holderY = y;
            if (HexOwner(gHexMap[y][x].hexFlags) < 0) {
                for (uint8_t dir : kHexNeighbourDirections) {
                    int nx = x, ny = y;
                    if (!StepHex(dir, nx, ny) || !IsHexInGrid(nx, ny)) continue;
                    if (HexTerrain(nx, ny) == TERRAIN_AIRFIELD &&
                        HexOwner(gHexMap[ny][nx].hexFlags) >= 0) {
                        holderX = nx;
                        holderY = ny;
                        break;
                    }
                }
            }
            gAirfieldList[gAirfieldCount++] = {int16_t(x), int16_t(y), int16_t(holderX),
                                               int16_t(holderY)};
        }
}

// IsFriendlyHex accepts a hex without units only if HEX_SUPPLY is set, so this mark is what lets
// an owned port count there.
void MarkOwnedPorts()
{
    for (int y = 0; y < MapRowCount(); ++y)
        for (int x = 0; x < MapColumnCount(); ++x)
            if (HexTerrain(x, y) == TERRAIN_PORT && HexOwner(gHexMap[y][x].hexFlags) >= 0)
                gHexMap[y][x].hexFlags |= HEX_SUPPLY;
}

// Must follow BuildVictoryHexLists: it overwrites the start side with the owner's side, and the
// victory lists are derived from the start side. Unowned hexes keep their bits.
void UpdateHexSides()
{
    for (int y = 0; y < MapRowCount(); ++y)
        for (int x = 0; x < MapColumnCount(); ++x) {
            const uint32_t flags = gHexMap[y][x].hexFlags;
            const int owner = HexOwner(flags);
            if (owner < 0) continue;
            // An inactive owner counts as side 0.
            const uint32_t sides = GetPlayerSide(owner) == 1 ? HEX_SIDE | HEX_START_SIDE : 0;
            gHexMap[y][x].hexFlags = (flags & ~(HEX_SIDE | HEX_START_SIDE)) | sides;
        }
}

// Tries a forced result first, then the campaign or the two-sided rules, and last the turn limit.
// gWinningSide is written only together with a result.
uint8_t CheckVictory()
{
    const ScenarioHeader& h = gScenarioHeader;
    int outcome = RESULT_NONE;
    int side = 2;
    if (gForcedResult[0] < 2) {
        side = gForcedResult[0];
        outcome = gForcedResult[1];
    } else if (gCampaignGame && GetPlayerSide(0) > 1) {
        // The campaign is played by slot 0; a scenario that leaves it inactive has no
        // campaign side, and side 2 has no victory list: only the last turn decides.
    } else if (gCampaignGame) {
        // Two ways to win: with victoryHexes[0] set, the number held decides, and grades below
        // brilliant wait until the last turn has passed. Otherwise the whole list must be held,
        // and the turn decides the grade.
        const int s = GetPlayerSide(0);
        // 255, the other side holding one of its own list, reads as -1.
        const int held = int8_t(CountVictoryHexes(s));
        if (held == -1) {
            outcome = RESULT_LOSS;
        } else if (h.victoryHexes[0] != 0) {
            if (held >= h.victoryHexes[0])
                outcome = RESULT_BRILLIANT_VICTORY;
            else if (gTurnNumber > h.totalTurns)
                outcome = held >= h.victoryHexes[1]   ? RESULT_VICTORY
                          : held >= h.victoryHexes[2] ? RESULT_MINOR_VICTORY
                                                      : RESULT_LOSS;
        } else if (held >= gVictoryHexCount[s]) {
            outcome = RESULT_LOSS;
            // The index doubles as the ScenarioResult value, best first. With limits 10, 15 and
            // 20, taking the last hex on turn 12 fails i = 0 and stops at i = 1, RESULT_VICTORY;
            // on turn 21 the loss set above stands.
            for (int i = 0; i < 3; ++i)
                if (gTurnNumber <= h.turnLimit[i]) {
                    outcome = i;
                    break;
                }
        }
        if (outcome != RESULT_NONE) side = s;
    } else {
        for (int s = 0; s < 2 && outcome == RESULT_NONE; ++s) {
            const int held = int8_t(CountVictoryHexes(s));
            if (held < 0) continue;
            // A side with offense 1 must hold its whole list; for any other side one hex of it is
            // enough.
            if (h.offense[s] == 1 ? held >= gVictoryHexCount[s] : held > 0) {
                outcome = RESULT_VICTORY;
                side = s;
            }
        }
        if (outcome != RESULT_NONE) {
            bool humanOnSide = false;
            for (int slot = 0; slot < MAX_PLAYERS; ++slot)
                if (IsActiveHuman(slot) && gPlayerTable[slot].side == side) humanOnSide = true;
            // A computer's victory is told as the loss of the person playing against it.
            for (int slot = 0; slot < MAX_PLAYERS && !humanOnSide; ++slot)
                if (IsActiveHuman(slot) && gPlayerTable[slot].side != side) {
                    outcome = RESULT_LOSS;
                    side = gPlayerTable[slot].side;
                    break;
                }
        }
    }
    // The last turn itself is still played: with totalTurns 20 this applies from turn 21.
    if (outcome == RESULT_NONE && gTurnNumber > h.totalTurns) {
        outcome = RESULT_LOSS;
        const int first = GetPlayerSide(0);
        // An inactive slot 0 reads as side 2, for which 1 - first would be -1, so 2 is stored
        // instead.
        side = first < 2 ? 1 - first : 2;
    }
    gScenarioResult = uint8_t(outcome);
    if (outcome != RESULT_NONE) gWinningSide = uint8_t(side);
    return uint8_t(outcome);
}

// Before the turn limit this only reads the stored result; an earlier win shows here once
// CheckVictory has been called.
uint8_t CheckEndOfScenario()
{
    if (gScenarioResult != RESULT_NONE) return 1;
    if (gTurnNumber <= gScenarioHeader.totalTurns) return 0;
    CheckVictory();
    return 1;
}

// The other side's list is checked first, because losing one of those hexes outweighs whatever
// this side holds. If side 0 holds 2 of its 3 hexes the count is 2, but it is 255 as soon as side
// 1 holds one of its own. Unowned hexes count for neither. The list's size limit keeps real counts
// well below 255.
uint8_t CountVictoryHexes(int side)
{
    if (side < 0 || side > 1) return 255;
    const int other = 1 - side;
    for (int i = 0; i < gVictoryHexCount[other] && i < MAX_VICTORY_HEXES; ++i) {
        const uint32_t flags =
            gHexMap[gVictoryHexes[other][i].row][gVictoryHexes[other][i].column].hexFlags;
        if (HexOwner(flags) >= 0 && HexSide(flags) == other) return 255;
    }
    int held = 0;
    for (int i = 0; i < gVictoryHexCount[side] && i < MAX_VICTORY_HEXES; ++i) {
        const uint32_t flags =
            gHexMap[gVictoryHexes[side][i].row][gVictoryHexes[side][i].column].hexFlags;
        if (HexOwner(flags) >= 0 && HexSide(flags) == side) ++held;
    }
    return uint8_t(held);
}

// Only notifies; gScenarioResult and gWinningSide are left as they are.
uint8_t EndScenarioForSide(int side)
{
    NotifyScreens(&ScreenEvents::ScenarioEndedForSide, side);
    return 1;
}

// Accepts a supply hex owned by the player's side if it also started on that side; a port needs no
// matching start side, so a captured one counts. An inactive owner has side 2 and never matches.
uint8_t IsFriendlyHex(int x, int y, int player, bool withUnits)
{
    const int side = GetPlayerSide(player);
    if (side > 1 || !IsHexInGrid(x, y)) return 0;
    const uint32_t flags = gHexMap[y][x].hexFlags;
    const int owner = HexOwner(flags);
    if ((flags & HEX_SUPPLY) && owner >= 0 && GetPlayerSide(owner) == side &&
        (HexStartSide(flags) == side || HexTerrain(x, y) == TERRAIN_PORT))
        return 1;
    if (!withUnits) return 0;
    // Searches the player's own units only, not those of allies, and skips units still deploying.
    for (const UnitRecord& u : gUnits[player]) {
        if (u.status != UNIT_STATUS_ON_MAP || u.x != x || u.y != y) continue;
        if (u.flags & UNIT_FLAG_DEPLOYING) continue;
        const EquipRecord* e = UnitEquip(&u);
        if (e && (e->flags & EQUIP_CSB)) return 1;
    }
    return 0;
}

uint8_t GetPlayerSide(int player)
{
    if (!IsActiveSlot(player)) return 2;
    return gPlayerTable[player].side;
}

uint8_t GetVictoryHexSide(int x, int y)
{
    if (!IsHexInGrid(x, y)) return 2;
    const uint32_t flags = gHexMap[y][x].hexFlags;
    if (!(flags & HEX_VICTORY)) return 2;
    // The hex must be taken by the side it did not start on: start side 0 gives 1.
    return uint8_t(1 - HexStartSide(flags));
}
