#include "support/HotSeatStart.h"

#include <cstdio>

#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Scenario.h"
#include "engine/Gui.h"
#include "engine/Mapview.h"
#include "gamefile/Scenario.h"
#include "rules/GameState.h"
#include "rules/Phase.h"
#include "rules/Random.h"
#include "shell/Mainmenu.h"
#include "shell/Mainscrn.h"
#include "shell/Scenscrn.h"

bool StartHotSeatScenario(const char* file)
{
    char path[MAX_PATH_CHARS];
    MakeScenarioPath(file, path);
    gNetworkGame = 0;
    gCampaignGame = 0;
    gEmailGame = 0;
    gMyPlayerSlot = 255;
    if (LoadScenarioFile(path, false, true) != 1) {
        std::fprintf(stderr, "%s does not load: %s\n", file, gLastLoadError);
        return false;
    }
    for (PlayerRecord& p : gPlayerTable)
        p.computer = 0;
    // The scenario screen's choices outlive a walk that set them; people play here.
    for (uint8_t& computer : gPlayerIsComputer)
        computer = 0;
    gPanelFlags = 0;
    // As the scenario screen starts a game: on the map's top left corner, whatever view
    // the game before left.
    gScrollX = 0;
    gScrollY = 0;
    StartScenarioPlay(true, 0);
    // Straight onto the main map, past the screen between the turns.
    SetGameMode(MODE_MAIN_MAP, 1);
    return true;
}
