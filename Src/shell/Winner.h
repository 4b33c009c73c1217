// The two full-screen summaries drawn over the map: the between-turns screen (MODE_WINNER),
// at the start of every player's turn and as a status view from the options panel, and
// the score screen (MODE_SCORE) at the end of a scenario, with its button that reveals the
// whole map (MODE_REVEALED_MAP). Also the count of the victory hexes a side holds (declared with
// the victory test, data/Victory.h), and the campaign's new-equipment step, which hands
// the next scenario straight to play.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Hotspot.h"
#include "engine/InterfaceShapes.h"
#include "engine/ScreenState.h"

extern HotspotRecord gWinnerButtons[2];
extern HotspotRecord gScoreButtons[3];
// Set by OpenWinnerScreen, cleared by OpenScenarioStatus: only the screen of a new turn
// can lead into deployment.
extern uint8_t gWinnerContinues;
extern int16_t gTipIndex; // the tip line chosen on entry, -1 none

// MODE_WINNER as a plain status view, which goes back to the map.
void OpenScenarioStatus();
void EnterWinnerScreen();
void DrawWinnerScreen();
// In a campaign the between-turns screen tells how each result is reached: elements
// 176..178 the three victories, 179..181 the turns left for each; an empty text leaves
// its element unprinted.
constexpr int CAMPAIGN_RESULT_ELEMENTS = 6;
using CampaignResultLines = std::array<std::string, CAMPAIGN_RESULT_ELEMENTS>;
CampaignResultLines FormatCampaignResultLines();
void EnterScoreScreen();
void DrawScoreScreen();
// What the score screen tells of a finished battle: the side the result befell and that
// result (a loss of that side when it is RESULT_LOSS), and the side that won; -1 both
// without a winner. In a campaign it is the result the campaign books for slot 0.
struct ScoreOutcome {
    int side = -1;
    int result = -1;
    int winner = -1;
};
ScoreOutcome ScoreScreenOutcome();
// The hexes the active players of a side captured in the battle (their dossiers).
int32_t SideCaptures(int side);
// The click anywhere on both screens; also Esc in MODE_WINNER and MODE_SCORE.
void FullScreenButton();
// Waits a second, keeping the window served, then FullScreenButton. The program's quit
// ends the wait and is left for the main loop, with no press.
void DoDelayedPress();
// Return, Esc or Space on a screen that waits for a click to go on: the between-turns
// screen and the campaign's briefing. True when the key went on.
bool PressContinueKey();
void RevealMapClick();
void DrawWinnerBackdrop();

// The scenario date as a long date in the language of the data set ("14 March 2031"):
// day, month 1..12 and the year as the scenario header stores it (years after 2000).
// False, with an empty text, for a date that does not exist.
bool FormatLongDate(int day, int month, int year, int language, char* out, size_t size);

void ContinueFromNewEquipment();
// MODE_NEW_EQUIPMENT, which the step never enters.
void EnterNewEquipmentScreen();
void DrawNewEquipmentScreen();

// --- What the rules and the campaign open.
// MODE_WINNER for the player now on turn; with autoContinue, or in a network game when
// that player is not this machine's, the screen goes on by itself after a second.
void OpenWinnerScreen(int autoContinue);
void OpenScoreScreen(int value);
// The campaign's last briefing step: no list is shown, the prepared scenario starts.
void ShowNewEquipment(uint8_t country, int16_t fromYear, int16_t fromMonth, int16_t toYear,
                      int16_t toMonth);
