// What the game files ask of the layers above them: the display installs these at
// start-up (InstallLayers). Each may stay null; the loaders then only fill the game
// state, as a test of the loaders alone wants.
#pragma once
#include <cstdint>
#include <type_traits>

struct GameFileHooks {
    // gMapRecord has just become the loaded map: bring up its picture and map objects.
    void (*mapCommitted)() = nullptr;
    // A long load begins (the wait cursor), goes on (the window stays served between
    // its steps) and ends.
    void (*loadBegins)() = nullptr;
    void (*loadStep)() = nullptr;
    void (*loadEnds)() = nullptr;
    // The map view's scroll position, which a saved game carries.
    void (*readScroll)(int16_t* x, int16_t* y) = nullptr;
    void (*setScroll)(int16_t x, int16_t y) = nullptr;
    // A saved game's map objects hold their saved state again: the roads of its blown
    // bridges are cut.
    void (*mapObjectsRestored)() = nullptr;
    // A saved game's units stand on the map: their icons are drawn.
    void (*unitsPlaced)() = nullptr;
    // A saved game is in place: its music plays.
    void (*savedGameLoaded)() = nullptr;
    // A load is over that lost part of what its files held (units left out, a map
    // picture that cannot be shown): the player is told, on screen.
    void (*loadDamaged)(const char* text) = nullptr;
};
extern GameFileHooks gGameFileHooks;

// Calls a hook when it is installed.
template <typename... Args>
inline void CallGameFileHook(void (*hook)(Args...), std::type_identity_t<Args>... args)
{
    if (hook) hook(args...);
}

// Passes the damage a load noted (NoteLoadDamage) to the loadDamaged hook, once.
void TellLoadDamage();
