// What the rules call of the layers above them. The shell fills in the screens' part at
// start-up (InstallLayers); until then the entries' defaults run the rules as though no
// screen were up: no deployment panel shows, the place table keeps the units' order,
// and no editing screen shows.
#pragma once
#include <cstdint>

enum PlacePanel : uint8_t;
struct PlaceEntry;

struct RulesHooks {
    // Which deployment panel shows (PLACE_PANEL_NONE, the enum's zero, with none).
    PlacePanel (*shownPlacePanel)() = [] { return PlacePanel{}; };
    // Sets the sort keys of a list of gCurrentPlayer's units and sorts it by them.
    void (*sortUnitsForDisplay)(PlaceEntry* list, int count) = [](PlaceEntry*, int) {};
    // One of the editors' screens or the map chooser shows: whoever sits at the machine
    // acts, whoever's turn it is.
    bool (*editingScreenShown)() = [] { return false; };
};
extern RulesHooks gRulesHooks;
