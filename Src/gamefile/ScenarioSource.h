// Our small readable text form for maps and scenarios, from which the data set's
// ".map" and ".scn" files are made with the game's own writers.
//
// A line holds a keyword and its values, separated by blanks; '#' starts a comment.
// Coordinates are column, row. Rectangles are inclusive: x1 y1 x2 y2.
//
// Map source:
//   map <stem>                     the file "<stem>.map"
//   picture <n>                    the map picture number
//   size <columns> <rows>
//   terrain                        then one line per row, one character per hex:
//     . clear   C city      A airfield  f forest  j jungle   h hill     M mountain
//     s sand    w swamp     ~ ocean     r river   F fort     P port     t stream
//     e escarp. R imp.river o rough     l lake    i rice     L lake region
//   end
//   road <x>,<y> <x>,<y> ...       a road through neighbouring hexes
//
// Scenario source:
//   scenario <stem>                the files "<stem>.scn", "<stem>_m", "<stem>_u"
//   map <stem>  title <text>  description <text> (repeated lines are joined)
//   turns <n>  date <day> <month> <year>  weather <0..3>  climate <0..4>
//   ground <0|1>  firstday <0|1>  hidden <0|1>  location <x> <y>
//   turnlimits <b> <n> <m>  victoryhexes <b> <n> <m>  airsupremacy <percent>
//   aircost <side0> <side1>  triggerend <s0> <s1>  triggerprestige <s0> <s1>
//   offense <s0> <s1>
//   player <slot> side <s> stance <n> nations <n>... prestige <n> airpoints <n>
//          airtransports <n> seatransports <n>
//   income <slot> <turn 0> <turn 1> ...
//   owner <player> <rect>          owner and nation (the player's first) of the
//                                  holdings of the rectangle: towns, airfields,
//                                  ports, fortifications, victory and supply hexes
//   victory <x> <y>   supply <x> <y>   deploy <player> <rect>
//   reaction <side> <rect>   trigger <side> <rect>   name <x> <y> <text>
//   unit <player> <equipment> <x> <y> [transport <n>] [grade <g>] [arrive <turn>]
//        [waiting] [name <text>]       name takes the rest of the line
#pragma once
#include <string>
#include <vector>

#include "data/Map.h"
#include "data/Scenario.h"

struct MapSource {
    std::string stem;
    MapRecord map{};
};

struct ScenarioSourceUnit {
    int line = 0; // in the source, for messages
    int player = 0;
    int equipment = 0;
    int transport = 0;
    int x = 0, y = 0;
    int grade = 0;
    int arrivalTurn = 0;
    bool waiting = false;
    std::string name;
};

struct ScenarioSourceName {
    int x, y;
    std::string text;
};

struct ScenarioSource {
    std::string stem;
    std::string mapStem;
    std::string title;
    std::string description;
    ScenarioHeader header{};
    std::vector<ScenarioSourceName> hexNames;
    std::vector<ScenarioSourceUnit> units;
    // Hex edits wait until the map is known, since owners take only its holdings.
    struct HexEdit {
        int line;
        enum Kind { OWNER, VICTORY, SUPPLY, DEPLOY, REACTION, TRIGGER } kind;
        int value;
        int x1, y1, x2, y2;
    };
    std::vector<HexEdit> hexEdits;
};

// Parse a source text. False with a message naming the line when the text is refused.
bool ParseMapSource(const std::string& text, MapSource& out, std::string& error);
bool ParseScenarioSource(const std::string& text, ScenarioSource& out, std::string& error);

// Makes the parsed scenario the one in memory, as the scenario editor would hold it
// before a save: header, hex flags and names (table 5), units from the loaded
// catalogue with their names (table 7), player slots. The map is the scenario's own.
// False with a message when a unit's equipment is not in the catalogue or a unit
// stands off the map.
bool ApplyScenarioSource(const ScenarioSource& source, const MapRecord& map, std::string& error);
