// Every program that runs the screens installs its layers as the game does at start-up,
// before any test runs (support/TestLayers.h): the screens' rows of the mode and key
// tables and the listeners of the rules' events are then in place whatever a test
// starts from. What a test leaves of the screens is put back from here.
#include "support/ScreensRest.h"

#include <algorithm>
#include <vector>

#include "engine/Hotspot.h"
#include "engine/Mapobj.h"
#include "engine/TextDraw.h"
#include "rules/GameState.h"
#include "shell/Init.h"
#include "shell/Mainscrn.h"
#include "support/TestLayers.h"
#include "support/World.h"

namespace {

std::vector<HotspotRecord> CopyTable(const HotspotRecord* table)
{
    return {table, table + CountHotspots(table) + 1}; // with its end mark
}

// The two tables as the program starts (literal tables, made before any code runs).
std::vector<HotspotRecord> gStartMainBar, gStartOptionsPanel;

const bool gLayersInstalled = [] {
    InstallTestLayers();
    gStartMainBar = CopyTable(gMainBarButtons);
    gStartOptionsPanel = CopyTable(gOptionsPanelButtons);
    return true;
}();

} // namespace

void PutScreensToRest()
{
    ResetWorld();
    // A run that ended inside a move or a combat animation leaves it marked busy until
    // the next run starts; a test of the screens after it would find the bar dead.
    gAnimationBusy = 0;
    gTurboMove = 0;
    // The layer the map shows is no part of the game state: a test that switched to the
    // air layer would leave the next test's map on it.
    gAirLayer = 0;
    // The pictures a test loaded: their surfaces go with the test's display, and a set
    // left pointing at them would be drawn through by the next test's first button.
    FreeAllShapes();
    HideFloatingText();
    std::copy(gStartMainBar.begin(), gStartMainBar.end(), gMainBarButtons);
    std::copy(gStartOptionsPanel.begin(), gStartOptionsPanel.end(), gOptionsPanelButtons);
}
