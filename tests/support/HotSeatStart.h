// Starts a scenario on the main map with both sides played at this machine, as the
// scenario screen does when the player sets both slots to "person", for tests that
// walk the main map rather than the way to it. Tests only; no part of the game.
#pragma once

// False (with the reason on standard error) when the scenario does not load.
bool StartHotSeatScenario(const char* file = "dunmere.scn");
