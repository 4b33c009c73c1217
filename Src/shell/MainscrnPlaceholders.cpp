// Stand-ins for what the main map screen calls in modules not built yet. Each does what
// a local game needs now and is weak, so the real definition takes its place.
#include "shell/MainscrnPlaceholders.h"

#include <cstdio>

#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Scenario.h"
#include "engine/Gui.h"
#include "engine/Modal.h"
#include "rules/GameState.h"
#include "rules/Phase.h"
#include "rules/PhasePlaceholders.h"
#include "rules/Random.h"
#include "shell/Kolvar97.h"
#include "shell/Mainmenu.h"
#include "shell/Mainscrn.h"

#define PLACEHOLDER __attribute__((weak))

// No air mission screen yet, so no mission can be flown.
PLACEHOLDER uint8_t UpdateAirMissionButtons(int16_t)
{
    return 0;
}
PLACEHOLDER bool IsLegalAirMissionTarget(int, int, const UnitRecord*)
{
    return false;
}

// Without campaign progress the campaign ends with its scenario.
PLACEHOLDER uint8_t AdvanceCampaign(int16_t, int16_t)
{
    SetGameMode(MODE_START_MENU, 1);
    return 0;
}

PLACEHOLDER uint8_t gSessionLost = 0;

PLACEHOLDER bool StartFirstScenarioHotSeat()
{
    char path[MAX_PATH_CHARS];
    MakeScenarioPath("dunmere.scn", path);
    gNetworkGame = 0;
    gCampaignGame = 0;
    gEmailGame = 0;
    gMyPlayerSlot = 255;
    if (LoadScenarioFile(path, false, true) != 1) {
        // The player stays on the start menu and is told why.
        ReportToUser("the first scenario does not load: %s", gLastLoadError);
        char text[PROMPT_TEXT_CHARS + 1];
        std::snprintf(text, sizeof text, "The scenario cannot be loaded: %s", gLastLoadError);
        AskYesNo(text, 0);
        return false;
    }
    for (PlayerRecord& p : gPlayerTable)
        p.computer = 0;
    gPanelFlags = 0;
    StartScenarioPlay(true, 0);
    SetGameMode(MODE_MAIN_MAP, 1);
    return true;
}
