// What the layers above the rules keep beside the game state, which the rules' fixtures
// put back to rest with their world where those layers are linked: the support of each
// upper level fills its entries as the program starts (support/AboveEngine.cpp,
// support/EditorsRest.h); in a program of the rules and the layers below them every entry
// stays empty, since nothing there reaches that state.
#pragma once
#include <cstdint>

struct AboveRules {
    void (*clearMapObjects)() = nullptr;   // every map object given back to the engine
    void (*mainMapMode)() = nullptr;       // the game mode at the main map
    void (*leaveWinnerScreen)() = nullptr; // from the between-turns screen on to the map
    void (*noButtons)() = nullptr;         // no hotspot table, no active button
    void (*emptyArmyList)() = nullptr;     // the editors' army list rows name no unit
    uint8_t* appActive = nullptr;          // the engine's flag of an active application
};
extern AboveRules gAboveRules;

// Calls an entry where a layer above filled it.
inline void RestAbove(void (*entry)())
{
    if (entry) entry();
}
