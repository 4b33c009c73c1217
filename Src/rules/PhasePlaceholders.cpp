// Bodies of the stand-ins declared in PhasePlaceholders.h that no other module defines
// yet; each is weak and goes when its own module is built.
#include "rules/PhasePlaceholders.h"

#include "data/Scenario.h"
#include "data/Victory.h"
#include "engine/Gui.h"
#include "rules/GameState.h"

#define PLACEHOLDER __attribute__((weak))

PLACEHOLDER int16_t gTimeLimit = 0;

// No network session exists yet, so there is nobody to tell.
PLACEHOLDER void MessageEndTurn() {}
PLACEHOLDER void MessageSetUnitActive(int, int, bool) {}

// The campaign progress is not kept yet, so no trigger prestige has been earned.
PLACEHOLDER uint16_t GetCampaignTriggerPrestige()
{
    return 0;
}

// Without a network game there is no turn clock to run.

// Until the between-turns screen exists the turn passes straight onto the main map,
// so that both sides play at this machine in turn.
PLACEHOLDER void OpenWinnerScreen(int)
{
    OpenMainMapForNextTurn();
}

PLACEHOLDER void OpenMainMapForNextTurn()
{
    if (gGameMode != MODE_MAIN_MAP) {
        SetGameMode(MODE_MAIN_MAP, 1);
        return;
    }
    // The screen is already up: it is drawn again for the side now on turn.
    InvalidateScreen(0);
}

PLACEHOLDER void OpenScoreScreen(int)
{
    SetGameMode(MODE_SCORE, 0);
}

PLACEHOLDER uint8_t CountVictoryHexes(int side)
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
