// The test campaign: two short battles on the valley map of the data set, made at test
// time from the sources in tests/fixtures/campaign/ with the game's own scenario writer
// and campaign compiler. Tests only; no part of the game.
//
// Battle 1 ("tcfirst.scn", label index 0): 12 April year 5, turns 2. Slot 0 is the
// person (United States, side 1) with three units on his deployment hexes, which become
// his army: infantry "Ridge Rifles" at (4,10), tanks "Hale's Tanks" at (5,11),
// artillery at (3,12). Slot 1 (Russia) has one infantry unit far off at (28,3). Taking
// the one victory hex, Ford Farm (8,10), wins brilliantly at once; two turns held is a
// victory. Rewards 1500 / 1000 / 700; every victory branches to battle 2, a loss ends
// the campaign (game over lost).
//
// Battle 2 ("tcsecond.scn", label index 1): 20 May year 5, turns 1; that date lies
// before the catalogue's American antitank and artillery of June year 5, so a reward
// roll always finds a unit. The kept army deploys on the same deployment rectangle
// (2,9)-(6,13); a lent engineer unit stands at (9,14) beside the victory hex Harbour
// Road (10,14); a unit the file puts on a deployment hex is dropped. Every victory ends
// the campaign won (game over won; rewards 2500 / 2000 / 1800), a loss lost.
//
// Start prestige 800; briefings "tcbrief1.txt", "tcbrief2.txt"; result texts
// "tcwin1.txt", "tcwin2.txt", "tclost.txt"; description "tcdesc.txt".
#pragma once
#include <string>

constexpr const char* TEST_CAMPAIGN_FILE = "tcamp.cam";

// Writes the test campaign (scenarios with their texts, the map, the briefing and
// result texts, and TEST_CAMPAIGN_FILE) into the host folder scenarioDir (ending in
// '/'), which the caller makes the scenario folder (gScenarioDir, or the user folder's
// "scenario" folder laid over the data set's). Needs the equipment catalogue loaded;
// leaves the last scenario and the compiled campaign in memory, so a test loads what it
// plays afterwards. False, with the reason on standard error, when anything fails.
bool BuildTestCampaign(const std::string& scenarioDir);
