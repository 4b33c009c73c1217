// The scenario file (".scn"): one battle's date, weather and length, up to four
// players, the hex properties laid over the map, the units placed for each player,
// the victory conditions and the name of its map. Beside it stand the "_m" and "_u"
// language text files (table 5: the scenario's name and hex names; table 7: its unit
// names) and a description.
//
// The header lives in the shared game state as gScenarioHeader (rules/GameState.h),
// with gHexMap, gScenarioPlayers, gScenarioMapName, gScenarioDescName and
// gAirSupremacy naming its fields.
#pragma once
#include <cstddef>
#include <cstdint>

#include "data/Map.h"

constexpr int HEX_MAP_COLUMNS = MAX_MAP_COLUMNS;
constexpr int HEX_MAP_ROWS = MAX_MAP_ROWS;
constexpr int SCENARIO_PLAYERS = 4;
constexpr int SCENARIO_NATIONS = 5;
constexpr int PRESTIGE_TURNS = 30;
constexpr int SCENARIO_NAME_FIELD = 20;
constexpr int SCENARIO_DESCRIPTION_SIZE = 501;
// The part of the header LoadScenarioInfo reads: the fields and the four players.
constexpr int SCENARIO_INFO_SIZE = 410;
constexpr int MAX_COUNTRY = 20;

enum Climate : uint8_t {
    CLIMATE_DESERT = 0,
    CLIMATE_SUBTROPICAL = 1,
    CLIMATE_TEMPERATE_WARM = 2,
    CLIMATE_TEMPERATE_COOL = 3,
    CLIMATE_SUBARCTIC = 4,
};
constexpr int CLIMATE_COUNT = 5;

#pragma pack(push, 1)
// One hex of the scenario map. nameNumber is 1 + a line of table 5, 0 none.
struct HexRecord {
    uint32_t hexFlags;   // 0 bits below
    uint16_t nameNumber; // 4
};

// One player of the scenario. Nation 0 also tells whether the slot is in use.
struct ScenarioPlayer {
    uint8_t nations[SCENARIO_NATIONS];       // 0  Country 1..20, 0 none
    uint8_t stance;                          // 5  Stance of the computer opponent
    uint8_t airTransports;                   // 6  embarking at an airfield takes one
    uint8_t seaTransports;                   // 7  embarking at a port takes one
    int16_t unitsWithoutFlag;                // 8  records in list B
    int16_t unitsWithFlag;                   // 10 records in list A
    int16_t baseAirPoints;                   // 12
    int16_t airPoints;                       // 14 current air mission points
    uint8_t side;                            // 16 0 eastern, 1 western
    int16_t prestigePerTurn[PRESTIGE_TURNS]; // 17 paid at each turn 0..29
    uint8_t spareValue;                      // 77 editor value, not read by the game
    uint8_t commonExperience;                // 78 editor value
    uint8_t commonStrength;                  // 79 editor value
    int32_t startPrestige;                   // 80 army budget before the units are paid
    int16_t locationX;                       // 84 player 0: the marker on the scenario
    int16_t locationY;                       // 86 selection backdrop
    uint8_t reserved[9];                     // 88
};

struct ScenarioHeader {
    uint8_t hidden;                                  // 0  1 = not offered in the scenario list
    uint8_t totalTurns;                              // 1
    uint8_t reserved0[2];                            // 2
    int16_t nameText;                                // 4  line of the name in table 5, -1 none
    uint8_t startWeather;                            // 6  Weather at the start
    uint8_t climate;                                 // 7  Climate
    int16_t day;                                     // 8
    int16_t month;                                   // 10 1..12
    int16_t year;                                    // 12
    uint8_t turnLimit[3];                            // 14 brilliant, normal, minor victory
    uint8_t victoryHexes[3];                         // 17 the same; 0 in the first: all of them
    uint8_t firstTurnDay;                            // 20
    uint8_t groundCondition;                         // 21 0 or 1
    ScenarioPlayer players[SCENARIO_PLAYERS];        // 22  gScenarioPlayers
    HexRecord hexMap[HEX_MAP_ROWS][HEX_MAP_COLUMNS]; // 410 gHexMap, 410 + 270y + 6x
    char mapName[SCENARIO_NAME_FIELD];               // 11210 gScenarioMapName
    uint8_t startAirSupremacy;                       // 11230 percent of side 1
    uint8_t airCost[2];                              // 11231 per side, prestige per 5 % step
    uint8_t reserved1[4];                            // 11233
    uint8_t triggerEndTurn[2];                       // 11237 per side
    int16_t triggerPrestige[2];                      // 11239 per side
    uint8_t offense[2];                              // 11243 per side, 1 = attacker
    uint8_t airSupremacy;               // 11245 gAirSupremacy: current, percent of side 1
    uint8_t reserved2[83];              // 11246
    char descName[SCENARIO_NAME_FIELD]; // 11329 gScenarioDescName
    uint8_t descIsUserFile;             // 11349 1: "%s.ply" in the user-scenario folder
};
#pragma pack(pop)
static_assert(sizeof(HexRecord) == 6);
static_assert(offsetof(HexRecord, nameNumber) == 4);
static_assert(sizeof(ScenarioPlayer) == 97);
static_assert(offsetof(ScenarioPlayer, unitsWithoutFlag) == 8);
static_assert(offsetof(ScenarioPlayer, side) == 16);
static_assert(offsetof(ScenarioPlayer, prestigePerTurn) == 17);
static_assert(offsetof(ScenarioPlayer, startPrestige) == 80);
static_assert(offsetof(ScenarioPlayer, locationX) == 84);
static_assert(offsetof(ScenarioPlayer, reserved) == 88);
static_assert(sizeof(ScenarioHeader) == 11350);
static_assert(offsetof(ScenarioHeader, nameText) == 4);
static_assert(offsetof(ScenarioHeader, turnLimit) == 14);
static_assert(offsetof(ScenarioHeader, groundCondition) == 21);
static_assert(offsetof(ScenarioHeader, players) == 22);
static_assert(offsetof(ScenarioHeader, hexMap) == SCENARIO_INFO_SIZE);
static_assert(offsetof(ScenarioHeader, hexMap[1][0]) == 410 + 270);
static_assert(offsetof(ScenarioHeader, mapName) == 11210);
static_assert(offsetof(ScenarioHeader, startAirSupremacy) == 11230);
static_assert(offsetof(ScenarioHeader, triggerEndTurn) == 11237);
static_assert(offsetof(ScenarioHeader, triggerPrestige) == 11239);
static_assert(offsetof(ScenarioHeader, offense) == 11243);
static_assert(offsetof(ScenarioHeader, airSupremacy) == 11245);
static_assert(offsetof(ScenarioHeader, descName) == 11329);
static_assert(offsetof(ScenarioHeader, descIsUserFile) == 11349);

// hexFlags bits.
constexpr uint32_t HEX_NATION_MASK = 0x1Fu;  // 0-4 Country 1..20, 0 none
constexpr uint32_t HEX_OWNER_MASK = 7u << 5; // 5-7 owning player + 1
constexpr uint32_t HEX_SUPPLY = 1u << 8;
constexpr uint32_t HEX_SIDE = 1u << 9;        // side holding the hex now
constexpr uint32_t HEX_START_SIDE = 1u << 10; // side of the owner at load
constexpr uint32_t HEX_VICTORY = 1u << 17;
constexpr uint32_t HEX_REACTION_ZONE_0 = 1u << 19;
constexpr uint32_t HEX_REACTION_ZONE_1 = 1u << 20;
constexpr uint32_t HEX_TRIGGER_ZONE_0 = 1u << 21;
constexpr uint32_t HEX_TRIGGER_ZONE_1 = 1u << 22;
constexpr uint32_t HEX_CAPTURED = 1u << 24;        // taken at least once
constexpr uint32_t HEX_AI_KEY = 1u << 25;          // the computer values it as a victory hex
constexpr uint32_t HEX_DEPLOY_MASK = 7u << 26;     // 26-28 deployment hex of player + 1
constexpr uint32_t HEX_AI_NAVAL_TARGET = 1u << 30; // a target for naval units
// Every bit a scenario file may carry; the others are 0.
constexpr uint32_t HEX_KNOWN_BITS =
    HEX_NATION_MASK | HEX_OWNER_MASK | HEX_SUPPLY | HEX_SIDE | HEX_START_SIDE | HEX_VICTORY |
    HEX_REACTION_ZONE_0 | HEX_REACTION_ZONE_1 | HEX_TRIGGER_ZONE_0 | HEX_TRIGGER_ZONE_1 |
    HEX_CAPTURED | HEX_AI_KEY | HEX_DEPLOY_MASK | HEX_AI_NAVAL_TARGET;

// The accessors read values out of range (nation 21..31, owner or deployment player
// 5..7) as none, so no caller indexes a table with them.
inline int HexNation(uint32_t flags)
{
    int n = int(flags & HEX_NATION_MASK);
    return n <= MAX_COUNTRY ? n : 0;
}
inline int HexOwner(uint32_t flags) // -1: no owner
{
    int p = int((flags >> 5) & 7) - 1;
    return p < SCENARIO_PLAYERS ? p : -1;
}
inline int HexSide(uint32_t flags)
{
    return (flags & HEX_SIDE) ? 1 : 0;
}
inline int HexStartSide(uint32_t flags)
{
    return (flags & HEX_START_SIDE) ? 1 : 0;
}
inline int HexDeployPlayer(uint32_t flags) // -1: not a deployment hex
{
    int p = int((flags >> 26) & 7) - 1;
    return p < SCENARIO_PLAYERS ? p : -1;
}
inline uint32_t SetHexOwner(uint32_t flags, int player) // player -1: none
{
    return (flags & ~HEX_OWNER_MASK) | (uint32_t(player + 1) & 7u) << 5;
}
inline uint32_t SetHexNation(uint32_t flags, int nation)
{
    return (flags & ~HEX_NATION_MASK) | (uint32_t(nation) & HEX_NATION_MASK);
}
inline uint32_t SetHexDeployPlayer(uint32_t flags, int player) // player -1: none
{
    return (flags & ~HEX_DEPLOY_MASK) | (uint32_t(player + 1) & 7u) << 26;
}
inline uint32_t HexReactionZone(int side)
{
    return side ? HEX_REACTION_ZONE_1 : HEX_REACTION_ZONE_0;
}
inline uint32_t HexTriggerZone(int side)
{
    return side ? HEX_TRIGGER_ZONE_1 : HEX_TRIGGER_ZONE_0;
}
// The line of table 5 that names the hex, -1 none.
inline int HexNameLine(const HexRecord& hex)
{
    return int(hex.nameNumber) - 1;
}

// The loaded scenario's description text (501 bytes, always terminated).
extern char gScenarioDescription[SCENARIO_DESCRIPTION_SIZE];
// The description file holds the text, its terminator and zeros: clears what an
// earlier, longer text left after the terminator.
void ClearScenarioDescriptionTail();

// Reads the first 410 bytes (the header fields and the four players) into buffer. 0
// when the file cannot be opened or is shorter than that, gLastLoadError saying which.
uint8_t LoadScenarioInfo(const char* path, void* buffer);
// A scenario's description, an owned text (release with free()) or null; *outUserFlag gets the
// file's description flag.
char* LoadScenarioDescription(const char* path, uint8_t* outUserFlag);
// Creates path and writes the 501 bytes of gScenarioDescription.
uint8_t WriteScenarioDescriptionFile(const char* path);

// The header checks every file holding a scenario header passes (a scenario, a saved
// game): climate, month, start weather, ground condition, nations and sides. 1, or 0
// with gLastLoadError saying why.
uint8_t CheckScenarioHeader(const ScenarioHeader& h);
// The hex as the loaders read it: fields out of range as none, bits the format leaves 0
// cleared. A scenario takes the cleaned hex; a saved game holding any other is refused.
HexRecord CleanedHex(const HexRecord& h);

// Loading a scenario into the game state and saving it: gamefile/Scenario.h.
