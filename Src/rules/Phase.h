// The turn sequence: the player slots, the start of play, the passing of the turn from
// slot to slot and from turn to turn, the active unit with the next/previous cycling,
// the side whose view the screen shows, the weather with its spells drawn from a
// climate table, and the calendar with its day and night turns.
//
// The weather, the night flag and the scenario's result live in the shared game state
// (rules/GameState.h: gWeather, gBadWeatherKind, gWeatherCounter, gFirstTurnPending,
// gNightTurn, gScenarioResult, gWinningSide, gForcedResult); the date is the day, month
// and year of gScenarioHeader, advanced turn by turn.
#pragma once
#include <cstdint>

#include "rules/CallFlags.h"
#include "rules/Player.h"

struct UnitRecord;

enum Weather : int32_t {
    WEATHER_FAIR = 0,
    WEATHER_OVERCAST = 1,
    WEATHER_RAIN = 2,
    WEATHER_SNOW = 3,
};

// One climate's weather in one month: the mean lengths of a fair and of a bad spell in
// turns, the chance that a bad spell brings snow rather than rain, and the chance that
// a turn of a bad spell has precipitation rather than only an overcast sky.
struct WeatherEntry {
    uint8_t fairLength;
    uint8_t badLength;
    uint8_t snowPercent;
    uint8_t precipitationPercent;
};
// Indexed by 12 × climate + month (month 1..12); entry 0 is unused.
constexpr int WEATHER_TABLE_SIZE = 61;
extern const WeatherEntry gWeatherTable[WEATHER_TABLE_SIZE];
// The entry of a climate and month. Both come from scenario files; a climate outside
// 0..4 or a month outside 1..12 is taken as the nearest valid one, so no lookup leaves
// the table.
const WeatherEntry& GetWeatherEntry(int climate, int month);

// gCurrentPlayer, gActiveUnit and gTurnNumber are part of the shared game state
// (rules/GameState.h): every machine of a game must hold them alike.
// The view shown on this machine: its side (2 none) and the slot whose spotting it is.
extern uint8_t gViewerSide;
extern int16_t gViewerPlayer;

void ClearPlayerTable();
// 1 when the slot 0..3 was set up; 0 for another slot or a side other than 0 or 1.
uint8_t SetPlayerSlot(int slot, int side, int stance);

void StartScenarioPlay(bool checkEnd, uint8_t screenArg);
// 0 when the scenario ended (the score screen opened), else 1.
int16_t NewTurn(bool checkEnd, uint8_t screenArg);
// The slot whose turn begins, or -1 when every active slot has played this turn.
int16_t NextPlayerTurn(uint8_t screenArg);
void EndPlayerTurn(MessageOrigin fromMessage);

// The next unit of gCurrentPlayer after gActiveUnit that is on the map, may act and is
// not on hold; gActiveUnit itself when no other qualifies and it does; -1 none.
// gActiveUnit is left as it is.
int16_t FindNextUnit();
// The same search downwards, never giving gActiveUnit itself; when none is found the
// selection is cleared (gActiveUnit = -1).
int16_t FindPrevUnit();
bool AnyOtherUnitCanAct();
// 0, changing nothing, unless the player is on turn and the unit is one of his units
// in use; a unit index from a peer is checked the same way.
uint8_t SetUnitActive(int player, int unitIx, ViewScroll scroll, MessageOrigin fromMessage);
// The selected unit (gActiveUnit of gCurrentPlayer); null when none is selected.
UnitRecord* SelectedUnit();

void SetViewerSide(int player);
// Whether this machine's player acts now: the slot on turn is a person of this machine,
// or, with no person on turn, the screen is one where whoever sits at it acts
// (gRulesHooks.editingScreenShown).
bool IsLocalPlayersTurn();
// After a game is loaded: the slot whose turn it is, 0 when none is left.
int16_t FindNextActivePlayer();

void RollTurnWeather();
void RollStartWeather();
void RollWeatherDuration(int n);

void AdvanceTurnDate();
bool IsSameDayTurn();
int16_t DaysInMonth(int month, int year);
