// What the computer opponent calls of the layers above it. The shell fills in the
// display's part at start-up (InstallLayers); until then an entry does nothing, as a
// computer turn with no display wants.
#pragma once

struct AiHooks {
    // Before a computer turn plays, so that its moves are seen on the map: the screens'
    // panels close and the strategic view is left.
    void (*showTurnOnMap)() = [] {};
    // Test seam: called with the number (1..15) of each action phase as it begins. The
    // two attack passes of phase 12 each call it with 12.
    void (*actionPhaseBegins)(int phase) = [](int) {};
};
extern AiHooks gAiHooks;
