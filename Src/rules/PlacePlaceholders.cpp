// Bodies of the stand-ins declared in PlacePlaceholders.h; each goes when its own
// module is built. Each is weak, so the real module's definition takes its place as
// soon as it is linked.
#include "rules/PlacePlaceholders.h"

#include "data/Equip.h"
#include "data/Scenario.h"
#include "rules/GameState.h"
#include "rules/Place.h"
#include "rules/UnitPlaceholders.h"

#define PLACEHOLDER __attribute__((weak))

// The forces roster's order: tank, antitank, artillery, recon, air defence, flak,
// infantry, helicopter; then the country's place among the player's nations. Other
// classes have no order and come first.
PLACEHOLDER void SortUnitsForDisplay(PlaceEntry* list, int count)
{
    static constexpr int8_t kClassOrder[CLASS_COUNT] = {-1, 6, 0,  3,  1,  5,  -1, -1, 2,  4,  -1,
                                                        -1, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    if (!list || count <= 0 || gCurrentPlayer < 0 || gCurrentPlayer >= MAX_PLAYERS) return;
    const ScenarioPlayer& nations = gScenarioPlayers[gCurrentPlayer];
    for (int i = 0; i < count; ++i) {
        const UnitRecord* u = GetUnit(gCurrentPlayer, list[i].unitIx);
        if (!u) continue;
        const EquipRecord* own = GetEquip(u->equipIds[0]);
        const int order = own && own->equipClass < CLASS_COUNT ? kClassOrder[own->equipClass] : -1;
        int nation = 5;
        for (int n = 0; n < SCENARIO_NATIONS; ++n)
            if (nations.nations[n] == u->country) {
                nation = n;
                break;
            }
        list[i].sortKey = uint8_t(int8_t(order * 10 + nation));
    }
    for (int pass = count - 1; pass >= 1; --pass)
        for (int i = 0; i < pass; ++i)
            if (int8_t(list[i].sortKey) > int8_t(list[i + 1].sortKey)) {
                const PlaceEntry t = list[i];
                list[i] = list[i + 1];
                list[i + 1] = t;
            }
}

PLACEHOLDER int32_t gMouseX = 0;
PLACEHOLDER int32_t gMouseY = 0;
PLACEHOLDER uint8_t gAnimationBusy = 0;

extern PLACEHOLDER const uint8_t gAirMissionCosts[8] = {0, 2, 4, 4, 5, 10, 6, 4};

// No network session exists yet, so there is nobody to tell.
PLACEHOLDER void MessageEmbark(const UnitRecord*) {}
PLACEHOLDER void MessageDisembark(const UnitRecord*, int, int) {}
PLACEHOLDER void MessageAbortMove(int, int) {}
PLACEHOLDER void MessagePlaceUnit(int, int, const UnitRecord*, bool) {}
PLACEHOLDER void MessagePickUpUnit(const UnitRecord*) {}
