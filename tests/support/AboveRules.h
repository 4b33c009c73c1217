// What the layers above the rules keep beside the game state, which the rules' fixtures
// put back to rest with their world where those layers are linked: the support of each
// upper level fills its entries as the program starts (support/AboveEngine.cpp,
// support/EditorsRest.h). As in the game's hook records, no entry is ever null: in a
// program of the rules and the layers below them each keeps its default, which does
// nothing, since nothing there reaches that state.
#pragma once
#include <cstdint>

// The byte the application flag's entry names where no engine keeps one.
inline uint8_t gNoEngineAppActive = 0;

struct AboveRules {
    void (*clearMapObjects)() = [] {};        // every map object given back to the engine
    void (*mainMapMode)() = [] {};            // the game mode at the main map
    void (*leaveWinnerScreen)() = [] {};      // from the between-turns screen on to the map
    void (*noButtons)() = [] {};              // no hotspot table, no active button
    void (*emptyArmyList)() = [] {};          // the editors' army list rows name no unit
    uint8_t* appActive = &gNoEngineAppActive; // the engine's flag of an active application
};
extern AboveRules gAboveRules;
