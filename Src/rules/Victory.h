// The tables derived from a loaded scenario that the victory, supply and air transport
// rules consult (victory hexes per side, airfields, port supply, hex sides), the victory
// test and the end of a scenario.
#pragma once
#include <cstdint>

#include "data/Scenario.h"

// Values of gScenarioResult (rules/GameState.h).
enum ScenarioResult : uint8_t {
    RESULT_BRILLIANT_VICTORY = 0,
    RESULT_VICTORY = 1,
    RESULT_MINOR_VICTORY = 2,
    RESULT_LOSS = 3,
    RESULT_NONE = 255, // the scenario goes on
};

#pragma pack(push, 1)
struct VictoryHexEntry {
    int16_t column;
    int16_t row;
    uint8_t listed;
};
#pragma pack(pop)
constexpr int MAX_VICTORY_HEXES = 50;
// For each side, the victory hexes that side must take.
extern VictoryHexEntry gVictoryHexes[2][MAX_VICTORY_HEXES];
extern uint16_t gVictoryHexCount[2];

// An airfield hex and the hex whose owner holds it.
struct AirfieldEntry {
    int16_t x, y;
    int16_t holderX, holderY;
};
constexpr int MAX_AIRFIELDS = 100;
extern AirfieldEntry gAirfieldList[MAX_AIRFIELDS];
extern int16_t gAirfieldCount;

// Run in this order after a scenario loads. After a saved game loads only the first
// two run: the hex sides then already hold what captures made of them.
void BuildVictoryHexLists();
void BuildAirfieldList();
void MarkOwnedPorts();
void UpdateHexSides();

// The victory hexes of the side's own list that it holds; 255 for a side above 1 or
// when the other side holds any hex of its own list. The score screen shows the same
// count.
uint8_t CountVictoryHexes(int side);
// Decides the outcome and stores it in gScenarioResult (its side in gWinningSide);
// RESULT_NONE while the scenario goes on.
uint8_t CheckVictory();
// 1 when the scenario has ended.
uint8_t CheckEndOfScenario();
// Ends the scenario in the side's favour: the listeners hear ScenarioEndedForSide, and the
// screens open the score screen.
uint8_t EndScenarioForSide(int side);

uint8_t IsFriendlyHex(int x, int y, int player, bool withUnits);
// The side of an active slot; 2 for an inactive slot or a player outside 0..3.
uint8_t GetPlayerSide(int player);
// The side that must take the hex; 2 when it is no victory hex or lies off the grid.
uint8_t GetVictoryHexSide(int x, int y);
