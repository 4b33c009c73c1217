#include "data/ScenarioPlaceholders.h"

#include "data/Map.h"
#include "data/Scenario.h"
#include "data/Victory.h"
#include "rules/GameState.h"
#include "rules/Unit.h"

#define PLACEHOLDER __attribute__((weak))

// No dialog yet: every request is cancelled, so nothing is written.
PLACEHOLDER uint8_t ChooseSaveFile(void*, char*, int)
{
    return 0;
}

PLACEHOLDER void ClearMouseButtons() {}
PLACEHOLDER void StartWaitCursor() {}

PLACEHOLDER int16_t gCampaignScenarioIndex = 0;

// The start prestige of a single scenario: the army budget less what the units cost.
PLACEHOLDER void SetStartPrestige(bool keepArmy)
{
    for (int i = 0; i < MAX_PLAYERS; ++i) {
        if (!gPlayerTable[i].active) continue;
        if (keepArmy && !gPlayerTable[i].computer) continue;
        int32_t prestige = gScenarioPlayers[i].startPrestige;
        if (prestige < 0) prestige = 0;
        if (prestige > 60000) prestige = 60000;
        prestige -= SumPlayerUnitValue(i, 2);
        gPrestige[i] = uint16_t(prestige < 0 ? 0 : prestige);
    }
}

PLACEHOLDER void BuildVictoryHexLists() {}
PLACEHOLDER void BuildAirfieldList() {}

PLACEHOLDER void MarkOwnedPorts()
{
    for (int y = 0; y < HEX_MAP_ROWS; ++y)
        for (int x = 0; x < HEX_MAP_COLUMNS; ++x)
            if (gMapHexes[y][x].terrain == TERRAIN_PORT && HexOwner(gHexMap[y][x].hexFlags) >= 0)
                gHexMap[y][x].hexFlags |= HEX_SUPPLY;
}

PLACEHOLDER void UpdateHexSides()
{
    for (auto& row : gHexMap)
        for (HexRecord& h : row) {
            const int owner = HexOwner(h.hexFlags);
            if (owner < 0) continue;
            const bool western = gPlayerTable[owner].active && gPlayerTable[owner].side == 1;
            h.hexFlags &= ~(HEX_SIDE | HEX_START_SIDE);
            if (western) h.hexFlags |= HEX_SIDE | HEX_START_SIDE;
        }
}
