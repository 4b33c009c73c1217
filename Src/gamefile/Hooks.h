// What the game files ask of the layers above them: the display installs these at
// start-up (InstallLayers). Until then each does nothing (readScroll leaves the scroll
// it is given); the loaders then only fill the game state, as a test of the loaders
// alone wants.
#pragma once
#include <cstdint>

struct GameFileHooks {
    // gMapRecord has just become the loaded map: bring up its picture and map objects.
    void (*mapCommitted)() = [] {};
    // A long load begins (the wait cursor), goes on (the window stays served between
    // its steps) and ends.
    void (*loadBegins)() = [] {};
    void (*loadStep)() = [] {};
    void (*loadEnds)() = [] {};
    // The map view's scroll position, which a saved game carries.
    void (*readScroll)(int16_t* x, int16_t* y) = [](int16_t*, int16_t*) {};
    void (*setScroll)(int16_t x, int16_t y) = [](int16_t, int16_t) {};
    // A saved game's map objects hold their saved state again: the roads of its blown
    // bridges are cut.
    void (*mapObjectsRestored)() = [] {};
    // A saved game's units stand on the map: their icons are drawn.
    void (*unitsPlaced)() = [] {};
    // A saved game is in place: its music plays.
    void (*savedGameLoaded)() = [] {};
    // A load is over that lost part of what its files held (units left out, a map
    // picture that cannot be shown): the player is told, on screen.
    void (*loadDamaged)(const char* text) = [](const char*) {};
};
extern GameFileHooks gGameFileHooks;

// Passes the damage a load noted (NoteLoadDamage) to the loadDamaged hook, once.
void TellLoadDamage();
