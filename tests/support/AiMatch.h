// Whole games without a display for the computer opponent's tests and benchmarks: a
// scenario of the data set started as the scenario screen starts it, each slot played
// by the computer or by one of three baseline players written for the tests (one that
// never moves, one that moves and attacks at random among the legal actions, and one
// that plays as a careful beginner: attacks the rules' prediction favours, heads for
// the objectives, refits worn units and buys a little each turn), turns
// passed on as the main loop and the end-turn button pass them, and the check of the
// game state after a turn. There is no platform, so no move or attack is animated and
// nothing waits. Tests only; no part of the game.
#pragma once
#include <cstdint>
#include <string>

enum MatchPlayer : uint8_t {
    MATCH_COMPUTER = 0,
    MATCH_PASSIVE = 1, // only ends its turn
    MATCH_RANDOM = 2,  // random legal moves and attacks, from its own generator
    MATCH_GREEDY = 3,  // favourable attacks, objective-seeking moves, refits, small buys
};

// The data set's catalogue, read afresh with the folders and data paths set to the data
// set; false when it does not load.
bool LoadMatchData();
// The single scenarios of the data set, the ones the playing-strength test measures.
const char* const* MatchScenarios(int* count);
// The scenarios of the default campaign, also listed as single scenarios.
const char* const* CampaignMatchScenarios(int* count);

// Loads a scenario and starts play with slot 0 and 1 played as given and the game's
// generator seeded; false (with the reason in *why) when it does not load.
bool StartMatch(const char* scenarioFile, uint32_t seed, MatchPlayer slot0, MatchPlayer slot1,
                std::string* why);
MatchPlayer MatchPlayerOf(int slot);

// Plays the turn of the slot on turn and passes the turn on. A computer turn leaves
// the actions it did not take in *budgetLeft when that is given.
void PlayMatchTurn(uint16_t* budgetLeft = nullptr);

// Whether the game has been decided.
bool MatchDecided();
// Whether the side of the slot won the decided game.
bool SlotWon(int slot);

// The rules' own view of a sound game state: every unit in use is the record of its own
// slot, stands on the map grid when on the map, has some strength and no more than its
// maximum, and the unit map holds exactly the units on the map, each in its own layer.
// An empty text when it holds, else what is wrong.
std::string CheckMatchState();

// Moves and attacks the random and greedy baselines made since the match started.
int BaselineActions();

// The name of a baseline, for the tables the tests print.
const char* MatchPlayerName(MatchPlayer p);

// A whole campaign of the data set: slot 0, the person's, played as given and slot 1 by
// the computer, each battle under the campaign's rules, from the first briefing to the
// campaign's end. The kept army is put down on the deployment hexes as a person would:
// the greedy player first buys back the army's losses of the earlier battles within its
// prestige, garrisons its side's hexes the enemy must take and puts every other unit
// nearest its goal; the random player puts each unit on an allowed hex at random.
struct CampaignMatch {
    bool won = false; // the campaign ended won
    int battles = 0;  // battles played
    int rewards = 0;  // reward units given
    std::string path; // each battle, the result booked for it, the hexes held
};
bool PlayMatchCampaign(const char* campaignFile, uint32_t seed, MatchPlayer person,
                       CampaignMatch* out, std::string* why);
