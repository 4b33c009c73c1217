// The shared game state: everything that every machine of a network game must hold
// alike lives in this one trivially copyable struct. Each table's global name refers
// into it, so a copy of gGameState is a snapshot, and two snapshots compare byte for
// byte. Screen, cursor, sound and session state stay outside.
//
// Modules add their tables here as they are built; keep every member a plain record
// or array (no pointers, no containers).
#pragma once
#include <cstdint>
#include <type_traits>

#include "data/Map.h"
#include "data/Scenario.h"
#include "rules/Leader.h"
#include "rules/Player.h"
#include "rules/Spotting.h"
#include "rules/Unit.h"

// The options of a game that the rules read: every machine of a network game plays
// with the same ones, so they travel with the rest of the state in a snapshot.
struct GameOptions {
    int32_t prestigeMod[MAX_PLAYERS] = {100, 100, 100,
                                        100}; // gPrestigeMod: percent of prestige each slot earns
    int16_t campaignScenarioIndex =
        0;                       // gCampaignScenarioIndex: label index of the campaign's scenario
    uint8_t fogOfWar = 1;        // gFogOfWar: units are hidden until spotted
    uint8_t weatherEffects = 1;  // gWeatherEffects: weather shortens sight and stops aircraft
    uint8_t limitedAmmo = 1;     // gLimitedAmmo: a unit without ammunition may not fire
    uint8_t groundCondition = 0; // gGroundCondition: 0 dry, 1 frozen or muddy (movement costs)
    uint8_t campaignGame = 0;    // gCampaignGame: a campaign is being played
    uint8_t inEditor = 0;        // gInEditor: the scenario editor runs
    uint8_t editorDeploy = 0;    // gEditorDeploy: the first deployment, before play begins
    uint8_t reserved[3] = {};    // keeps the record a whole number of words
};
static_assert(sizeof(GameOptions) == 28);

struct GameState {
    UnitRecord units[MAX_PLAYERS][MAX_UNITS_PER_PLAYER];
    PlayerRecord players[MAX_PLAYERS];
    uint16_t prestige[MAX_PLAYERS]; // the purse that buys, upgrades and reinforces units
    int16_t diceTable[200];         // recorded dice results in the order of the rolls
    int32_t randomSeed;             // the seed last given to SetRandomSeed
    int16_t diceIndex;              // next dice table entry to write or read
    // Filler, named so that a snapshot holds no bytes the compiler may leave
    // undefined: two snapshots compare byte for byte.
    uint8_t reserved0[2];
    // Aligned, so that the 16-bit fields that gMapColumns, gMapRows and the header's
    // dates name sit on even addresses.
    alignas(4) MapRecord map; // the loaded ".map" file
    uint8_t reserved1[3];
    alignas(4) ScenarioHeader scenario; // the loaded scenario's header with its hex map
    uint8_t mapObjectState[MAP_OBJECTS_PER_PICTURE];       // one per map object of the picture
    SpotCell spottingMap[SPOT_ROWS][SPOT_COLUMNS];         // what each side sees of each hex
    LeaderRecord leaders[MAX_PLAYERS][LEADERS_PER_PLAYER]; // the leaders of each player slot
    uint8_t reserved2[2];
    TurnState turn;      // weather, night, the scenario's result
    GameOptions options; // the game's options, the same on every machine
};
static_assert(std::is_trivially_copyable_v<GameState>);
// No padding: a member added above must bring its filler with it.
static_assert(std::has_unique_object_representations_v<GameState>);

extern GameState gGameState;

inline auto& gUnits = gGameState.units;
inline auto& gPlayerTable = gGameState.players;
inline auto& gPrestige = gGameState.prestige;
inline auto& gDiceTable = gGameState.diceTable;
inline auto& gDiceIndex = gGameState.diceIndex;
inline auto& gRandomSeed = gGameState.randomSeed;
inline auto& gMapRecord = gGameState.map;
inline auto& gMapColumns = gGameState.map.columns;
inline auto& gMapRows = gGameState.map.rows;
inline auto& gMapHexes = gGameState.map.hexes;
inline auto& gScenarioHeader = gGameState.scenario;
inline auto& gScenarioPlayers = gGameState.scenario.players;
inline auto& gHexMap = gGameState.scenario.hexMap;
inline auto& gScenarioMapName = gGameState.scenario.mapName;
inline auto& gScenarioDescName = gGameState.scenario.descName;
inline auto& gAirSupremacy = gGameState.scenario.airSupremacy;
inline auto& gMapObjectState = gGameState.mapObjectState;
inline auto& gSpottingMap = gGameState.spottingMap;
inline auto& gLeaders = gGameState.leaders;
inline auto& gWeather = gGameState.turn.weather;
inline auto& gBadWeatherKind = gGameState.turn.badWeatherKind;
inline auto& gWeatherCounter = gGameState.turn.weatherCounter;
inline auto& gFirstTurnPending = gGameState.turn.firstTurnPending;
inline auto& gNightTurn = gGameState.turn.nightTurn;
inline auto& gScenarioResult = gGameState.turn.scenarioResult;
inline auto& gWinningSide = gGameState.turn.winningSide;
inline auto& gForcedResult = gGameState.turn.forcedResult;
inline auto& gCurrentPlayer = gGameState.turn.currentPlayer;
inline auto& gActiveUnit = gGameState.turn.activeUnit;
inline auto& gTurnNumber = gGameState.turn.turnNumber;
inline auto& gPrestigeMod = gGameState.options.prestigeMod;
inline auto& gCampaignScenarioIndex = gGameState.options.campaignScenarioIndex;
inline auto& gFogOfWar = gGameState.options.fogOfWar;
inline auto& gWeatherEffects = gGameState.options.weatherEffects;
inline auto& gLimitedAmmo = gGameState.options.limitedAmmo;
inline auto& gGroundCondition = gGameState.options.groundCondition;
inline auto& gCampaignGame = gGameState.options.campaignGame;
inline auto& gInEditor = gGameState.options.inEditor;
inline auto& gEditorDeploy = gGameState.options.editorDeploy;

// Facts of the session the rules read. Each machine holds its own, so they stay out of
// the shared state.
constexpr uint8_t NO_SLOT = 255;
extern uint8_t gNetworkGame;  // a network game runs
extern uint8_t gMyPlayerSlot; // this machine's slot, NO_SLOT until the host's table
extern int16_t gTimeLimit;    // minutes a network turn may take, 0 no limit
// The map shows the air layer: hex lookups then find a hex's air unit first.
extern uint8_t gAirLayer;
// The campaign's start-of-scenario review of the forces runs: the first turn waits for it.
extern uint8_t gScenarioStartReview;

// A player slot that takes part in the game.
inline bool IsActiveSlot(int player)
{
    return IsValidPlayer(player) && gPlayerTable[player].active;
}

// What ending the program now would lose. A scenario is in play from its start (or the
// load of a save) until the player leaves it for the menus; its progress is kept once
// it is saved or loaded, and lost again by any change to the shared state after that.
// The dice are left out: a preview of an attack rolls them, and that loses nothing.
extern uint8_t gScenarioInPlay;
// A scenario is being played here: started, and neither over nor left.
inline bool ScenarioGoesOn()
{
    return gScenarioInPlay && gScenarioResult == 255;
}
void NoteScenarioStarted(); // play begins: nothing of it is saved yet
void NoteScenarioLeft();    // back on the menus: nothing is in play
void NoteGameStateKept();   // the state as it stands is in a save
bool GameStateChangedSinceKept();
