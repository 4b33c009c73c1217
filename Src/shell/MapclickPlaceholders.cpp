// Bodies of the stand-ins declared in MapclickPlaceholders.h; each goes when its own
// module is built. Each is weak, so the real module's definition takes its place as
// soon as it is linked.
#include "shell/MapclickPlaceholders.h"

#include "engine/AccelPlaceholders.h"
#include "engine/Hotspot.h"
#include "shell/Mainscrn.h"

#define PLACEHOLDER __attribute__((weak))

// The screen is not built yet: the unit it would show is kept, and the map stays.
PLACEHOLDER void OpenUnitScreen(UnitRecord* unit)
{
    gUnitScreenUnit = unit;
}

// No air mission can be aimed yet.
PLACEHOLDER bool DoTheAirMission(int, int, bool)
{
    return false;
}

// The chat window is not drawn yet; the lines stay in gChatLines.
PLACEHOLDER void DrawChatWindow() {}

// No network session exists yet, so there is nobody to tell.
PLACEHOLDER void MessageChat(const char*, int, int, int) {}
PLACEHOLDER void MessageDemolishBridge(const UnitRecord*, int, int) {}

// The main bar until the main map screen's own table is linked: the chat button (8),
// the chat status line (13) and the chat entry line (14) as that screen lays them out.
PLACEHOLDER HotspotRecord gMainBarButtons[17] = {
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {HOTSPOT_VISIBLE | HOTSPOT_ACTIVE | HOTSPOT_BLINK,
     {762, 329, 787, 354},
     87,
     51,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr},
    {},
    {},
    {},
    {},
    {HOTSPOT_INACTIVE | HOTSPOT_PASS_THROUGH,
     {20, 43, 334, 54},
     -1,
     -1,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr},
    {HOTSPOT_INACTIVE | HOTSPOT_PASS_THROUGH,
     {10, 576, 790, 594},
     -1,
     -1,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr},
    {HOTSPOT_ACTIVE, {0, 22, 799, 571}, -1, -1, nullptr, nullptr, nullptr, nullptr, nullptr},
    {HOTSPOT_END, {0, 0, 0, 0}, -1, -1, nullptr, nullptr, nullptr, nullptr, nullptr},
};
