// The engine's part of what the rules' fixtures put back to rest (support/AboveRules.h),
// in every program that links the engine.
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Mapobj.h"
#include "engine/ScreenState.h"
#include "support/AboveRules.h"

namespace {

const bool gEngineRestFilled = [] {
    AboveRules& a = gAboveRules;
    a.clearMapObjects = ClearMapObjects;
    a.mainMapMode = [] { gGameMode = MODE_MAIN_MAP; };
    a.leaveWinnerScreen = [] {
        if (gGameMode == MODE_WINNER) gGameMode = MODE_MAIN_MAP;
    };
    a.noButtons = [] {
        gHotspotTable = nullptr;
        gHotspotCount = 0;
        gActiveButton = -1;
    };
    a.appActive = &gAppActive;
    return true;
}();

} // namespace
