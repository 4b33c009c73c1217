// Scenarios in the game state: a scenario file checked and loaded into the game state
// (units placed, players set, the tables of the victory rules built), and the game
// state's scenario saved with its texts and description.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/Scenario.h"
#include "rules/Unit.h"

// Set by LoadScenarioFile: the path of the loaded file.
extern char gScenarioPath[260];
// Set by each successful load; the scenario dialog's opener reads and clears it.
extern uint8_t gScenarioJustLoaded;

// Loads a scenario (path in the game's form). Returns 1 on success. The file is read
// whole and checked first: a refused file (missing, short, counts or fields out of
// range, a missing text file) changes nothing in memory and gLastLoadError says why.
// keepArmy is set only by the campaign; loadMap 0 leaves the map as it is.
uint8_t LoadScenarioFile(const char* path, bool keepArmy, bool loadMap);
// Writes the ".scn" file, its texts and, when asked, the ".ply" description, as one
// set: either all of them replace the old files or none does. On return path holds
// the "_u" text path (path holds 260 bytes).
uint8_t SaveScenarioFile(char* path, bool writeDescription);
// The scenario in memory as it was last loaded or saved (both mark it themselves), or
// as the editor begins a new one: MarkScenarioSaved takes it as it stands, and
// ScenarioChangedSinceSaved tells whether anything a save would write (settings, hex
// data, units, texts, description) has changed since. False before the first mark.
void MarkScenarioSaved();
bool ScenarioChangedSinceSaved();
// Drops the scenario strings that nothing names and renumbers the rest.
void PackScenarioStrings();
// The purse each active slot starts the scenario with, less the price of the army it
// already has; a kept campaign army starts from the prestige it left the last battle
// with.
void SetStartPrestige(bool keepArmy);

// The checks LoadScenarioFile runs on a file image before it changes anything: the
// header and the unit lists parsed into a staging copy. Unit records that cannot be
// placed (equipment outside the catalogue, an on-map hex outside the grid) are left
// out of the copy; hex fields out of range are cleared to none. The load names in
// the diagnostics every unit it leaves out, those that find no free slot too.
struct ScenarioImage {
    ScenarioHeader header;
    // For each player, [0] list A and [1] list B as the file holds them.
    std::vector<UnitRecord> units[SCENARIO_PLAYERS][2];
    // The place of each of those records in its list in the file.
    std::vector<int> recordNumbers[SCENARIO_PLAYERS][2];
    int dropped = 0;                // records left out by the checks
    const char* firstWhy = nullptr; // why the first of them was
};
// Why a unit record from a file cannot stand in a game on a map of columns × rows, or
// null when it can.
const char* CheckFileUnit(const UnitRecord& u, int columns, int rows);
// A side that must take every hex of its list wins at the first victory test when the
// list is empty: all of none are held. The side a battle of header h on a map of
// columns × rows would so be decided for before it is played, or -1 when none.
// campaignSide is the side of slot 0 in a campaign game (which wins by taking them all
// when the first threshold is 0), 2 when slot 0 plays no side there (only the last turn
// decides), or -1 outside a campaign, where an attacking side must take them all. The
// lists are those the load builds, from the hexes as the file holds them.
int SideWinningBeforePlay(const ScenarioHeader& h, int columns, int rows, int campaignSide);
// The reason a load gives for such a battle (a static text, overwritten by the next call).
const char* DecidedBeforePlay(int side, int campaignSide);
// Parses an image into out; 1 on success, else 0 with gLastLoadError set. Each unit
// record left out is named in the diagnostics, under name.
uint8_t ParseScenarioImage(const uint8_t* bytes, size_t size, ScenarioImage& out,
                           const char* name = nullptr);
