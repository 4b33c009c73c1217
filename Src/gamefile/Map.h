// The loaded map: a checked map record made the map of the game state, and the game
// state's map written back to a file.
#pragma once
#include <cstdint>

#include "data/Map.h"

// Loads "<name>.map" (the extension of name is replaced; name itself is not changed)
// from the scenario folder, or from the full path when fromScenarioFolder is 0.
// Returns 1 on success. A file ReadMapFile refuses gives 0, gLastLoadError says why,
// and the map in memory stays as it was.
uint8_t LoadMapFile(const char* name, bool fromScenarioFolder);
// The second half of LoadMapFile, so that the scenario loader can check a map before
// it changes anything: makes a checked record the loaded map and has its picture and
// map objects brought up (gGameFileHooks.mapCommitted).
uint8_t CommitMapRecord(const MapRecord& map);
// Writes gMapRecord to a full path as it stands.
uint8_t WriteMapFile(const char* path);
