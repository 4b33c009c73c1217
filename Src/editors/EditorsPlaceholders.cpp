// Stand-ins for the scenario editor's screens (see the header). Each does what a game
// needs at this stage: the screens install no buttons and draw nothing, their keys do
// nothing. Each is weak, so the real module's definition takes its place.
#include "editors/EditorsPlaceholders.h"

#include <cstring>

#include "data/Scenario.h"
#include "data/Text.h"
#include "engine/Mapview.h"
#include "engine/TextDraw.h"
#include "rules/GameState.h"
#include "rules/Spotting.h"
#include "rules/Unitmove.h"

#define PLACEHOLDER __attribute__((weak))

// Only the map is checked until the scenario validation is built.
PLACEHOLDER int16_t ValidateScenario()
{
    return gMapPictureIndex == -1 ? 369 : 0;
}

PLACEHOLDER void ClearScenarioHexData()
{
    for (auto& row : gHexMap)
        for (HexRecord& h : row) {
            // A name number is the line + 1; one the table cannot hold names nothing.
            const int line = HexNameLine(h);
            if (line >= 0 && line < TEXT_TABLE_LINES) FreeTextSlot(TEXT_SCENARIO, line);
            h = HexRecord{};
        }
}

PLACEHOLDER void ClearScenarioUnits()
{
    std::memset(&gScenarioHeader, 0, sizeof gScenarioHeader);
    FreeScenarioText();
    ResetScenarioUnitNames();
    for (auto& player : gUnits)
        for (UnitRecord& u : player)
            if (u.status != UNIT_STATUS_FREE) RemoveUnit(&u, false, true);
    ClearScenarioHexData();
    RebuildUnitMap();
}

PLACEHOLDER void InitScenarioEditor() {}
PLACEHOLDER void DrawScenarioEditor() {}
PLACEHOLDER void InitPlayerEditor() {}
PLACEHOLDER void DrawPlayerEditorScreen() {}
PLACEHOLDER void InitGameConfigScreen() {}
PLACEHOLDER void DrawGameConfigScreen() {}
PLACEHOLDER void InitSidesScreen() {}
PLACEHOLDER void DrawSidesScreen() {}
PLACEHOLDER void InitForcesEditor() {}
PLACEHOLDER void DrawForcesEditor() {}
PLACEHOLDER void InitLeaderScreen() {}
PLACEHOLDER void DrawLeaderScreen() {}
PLACEHOLDER void InitPrestigeBucketsScreen() {}
PLACEHOLDER void DrawPrestigeBucketsScreen() {}
PLACEHOLDER void InitUnitEditor() {}
PLACEHOLDER void DrawUnitEditorScreen() {}
PLACEHOLDER void InitHexEditor() {}
PLACEHOLDER void DrawHexEditScreen() {}

PLACEHOLDER void PlayerEditorDeployCommand() {}
PLACEHOLDER void ScenarioEditorExitCommand() {}
PLACEHOLDER void PlayerEditorExitCommand() {}
PLACEHOLDER void LeaveGameConfig() {}
PLACEHOLDER void SidesExitCommand() {}
PLACEHOLDER void ForcesEditorExit() {}
PLACEHOLDER void LeaderScreenExit() {}

// The hex property editor's layer, read by the map view (4 shows deployment).
PLACEHOLDER int16_t gHexEditLayer = 0;
