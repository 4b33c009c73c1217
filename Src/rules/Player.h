// The player slots: four of them, each played by a person here, the computer
// opponent or a remote player. The table travels whole in the network start message,
// so the record is a wire layout as well.
#pragma once
#include <cstddef>
#include <cstdint>

enum Stance : uint8_t {
    STANCE_DEFENSIVE = 0,
    STANCE_OFFENSIVE = 1,
};

constexpr int AIR_MISSION_TYPES = 8;

#pragma pack(push, 1)
struct PlayerRecord {
    uint8_t active;                                // 0  the slot takes part in the game
    uint8_t done;                                  // 1  played this turn
    uint8_t computer;                              // 2  played by the computer opponent
    uint8_t reserved;                              // 3  always 0
    uint8_t side;                                  // 4  0 or 1
    uint8_t stance;                                // 5  Stance, for the computer opponent
    uint16_t missionsPlanned[AIR_MISSION_TYPES];   // 6  air missions planned this turn, by type
    uint16_t missionExperience[AIR_MISSION_TYPES]; // 22 air mission experience, by type
    uint16_t airPointsSpent;                       // 38 air points spent this turn
    uint16_t missionKills[AIR_MISSION_TYPES];      // 40 strength lost by own mission aircraft
};
#pragma pack(pop)
static_assert(sizeof(PlayerRecord) == 56);
static_assert(offsetof(PlayerRecord, side) == 4);
static_assert(offsetof(PlayerRecord, stance) == 5);
static_assert(offsetof(PlayerRecord, missionsPlanned) == 6);
static_assert(offsetof(PlayerRecord, missionExperience) == 22);
static_assert(offsetof(PlayerRecord, airPointsSpent) == 38);
static_assert(offsetof(PlayerRecord, missionKills) == 40);

// The turn state every machine of a network game must hold alike; it lives in the
// shared game state (rules/GameState.h), which names its fields gWeather, gNightTurn
// and so on. A fresh state is a scenario not yet decided and no forced result.
struct TurnState {
    int32_t weather = 0;          // gWeather: Weather
    int32_t badWeatherKind = 0;   // gBadWeatherKind: 2 rain or 3 snow in a bad spell, else 0
    int16_t weatherCounter = 0;   // gWeatherCounter: turns left in the current spell
    uint8_t firstTurnPending = 0; // gFirstTurnPending: the next NewTurn keeps the date
    uint8_t nightTurn = 0;        // gNightTurn
    uint8_t scenarioResult = 255; // gScenarioResult: ScenarioResult, 255 while it runs
    uint8_t winningSide = 2;      // gWinningSide: the side the result refers to, 2 none
    // gForcedResult: {side, result} left by a player who quit; side 2 or more: none.
    uint8_t forcedResult[2] = {255, 255};
    int16_t currentPlayer = -1; // gCurrentPlayer: the slot on turn, -1 none (between turns)
    int16_t activeUnit = -1;    // gActiveUnit: the selected unit of that slot, -1 none
    int16_t turnNumber = 1;     // gTurnNumber: 1 at the start
    int16_t reserved = 0;       // keeps the record a whole number of words
};
