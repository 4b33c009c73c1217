// Campaign progression: the one step that books a finished scenario's result, picks and
// loads the next scenario with its briefing, reward and new-equipment step, or ends the
// campaign. The state it keeps is data/CampaignProgress.h.
#pragma once
#include <cstdint>

#include "data/CampaignProgress.h"

// Makes slot 0 the player's and begins the campaign in gCampaign.
void StartCampaign();
// result -1 begins a new campaign; 0..3 books that result for the scenario of label
// index scenarioIndex (any other result counts as a loss). 1 when the next scenario
// was loaded; 0 when the campaign ended (the high scores or the start menu open) or the
// next scenario did not load (the start menu opens, what was booked stays).
uint8_t AdvanceCampaign(int16_t scenarioIndex, int16_t result);

// The presentation steps of AdvanceCampaign.
void ShowCampaignIntroText();
void ShowCampaignResultText(int16_t result);
void ContinueFromCampaignBriefing();
// Whether the briefing's box is up, waiting for the player to go on.
bool CampaignBriefingShown();
void ShowCampaignRewards();
void PlayBrilliantVictoryMovie(int16_t result);
