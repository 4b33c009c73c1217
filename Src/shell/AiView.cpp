/*
 * Installs a hook that closes the main panels and the strategic map.
 */
#include "shell/AiView.h"

#include "ai/Ai.h"
#include "engine/Mapview.h"
#include "shell/Mainscrn.h"

void InstallAiTurnView()
{
    gAiTurnViewHook = [] {
        CloseMainPanels();
        if (gStrategicView) ToggleStrategicMap();
    };
}
