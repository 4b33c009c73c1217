// The scenario list: the scenarios the scenario screens offer, read from the headers,
// titles and descriptions of the game's and the user's scenario folders.
#pragma once
#include <cstddef>
#include <cstdint>

#include "data/Scenario.h"

// One scenario offered by the scenario screens. The texts are owned (free()).
struct ScenarioListEntry {
    char* title;       // the first line of its "_m" text file
    char* fileName;    // the ".scn" file name without folder
    char* description; // none when it has none
    ScenarioPlayer players[SCENARIO_PLAYERS];
    uint8_t descIsUserFile;
    // Where the file itself lies: the description flag above says only where its
    // description is, and a user scenario may keep its description beside the game's.
    uint8_t inUserFolder;
};
constexpr int MAX_SCENARIO_LIST = 200;
extern ScenarioListEntry gScenarioList[MAX_SCENARIO_LIST];
extern int16_t gScenarioCount;
// Files the last BuildScenarioList had to leave out because they could not be read
// (too short, a player record out of range, no title text), the name of the last of
// them and why, so the screens can tell the player instead of dropping them silently.
extern int16_t gScenarioListRefused;
extern char gScenarioListRefusedName[64];
extern char gScenarioListRefusedReason[1040];

// players: the number of slots a scenario must have, 0 any. userFolderOnly: only the
// user's scenario folder is listed (the user-scenario screen).
void BuildScenarioList(int players, bool userFolderOnly = false);
void SortScenarioList();
void FreeScenarioList();
// The text of entry index's row: its title, followed by its file name in brackets when
// another entry of the list has the same title (letter case aside), so that the two
// are told apart. Empty for an index outside the list or an entry without a title.
void ScenarioRowTitle(int index, char* out, size_t size);
