// What a game played in a test leaves behind, put back as a fresh program of the
// screens holds it (support/ScreensRest.cpp): the world (the scenario's units, map and turn),
// the map's bar and options panel, which the game greys and lights by the turn it was
// on, and the floating label the pointer last raised, which the next frame would draw.
#pragma once

void PutScreensToRest();
