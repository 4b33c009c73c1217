// Campaign progression: the campaign state that campaign saves carry, and the one step
// that books a finished scenario's result, picks and loads the next scenario with its
// briefing, reward and new-equipment step, or ends the campaign.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct CampaignState {
    char campaignFile[25];        // 0 the ".cam" file (scenario folder); 24 characters at most
    uint8_t played[50];           // 25 1 when the block of that label index was finished
    uint8_t result[50];           // 75 its last result, 0 brilliant victory .. 3 loss
    char leaderNameEntry[20];     // 125 what the dossier's leader-name entry starts from
    int16_t bonusChance;          // 145 percent chance of a free reward unit
    uint8_t levelReached[100][6]; // 147 per unit slot of player 0 and level 1..6: the
                                  //     campaign scenario (label index + 1) it was reached in
    char scenarioTitles[50][300]; // 747 each campaign scenario's name, copied when it loads
    uint16_t triggerPrestige;     // 15747 prestige player 0 earned from trigger hexes
    uint8_t reserved[498];        // 15749
};
#pragma pack(pop)
static_assert(sizeof(CampaignState) == 16247);
static_assert(offsetof(CampaignState, played) == 25);
static_assert(offsetof(CampaignState, result) == 75);
static_assert(offsetof(CampaignState, leaderNameEntry) == 125);
static_assert(offsetof(CampaignState, bonusChance) == 145);
static_assert(offsetof(CampaignState, levelReached) == 147);
static_assert(offsetof(CampaignState, scenarioTitles) == 747);
static_assert(offsetof(CampaignState, triggerPrestige) == 15747);
static_assert(offsetof(CampaignState, reserved) == 15749);

extern CampaignState gCampaignState;

// gCampaignScenarioIndex and gCampaignGame live in the game state (rules/GameState.h).
extern int16_t gLastCampaignResult; // the result given to the last AdvanceCampaign, -1 new
// The date of the scenario just finished (year 99 at a new campaign) and the start date
// of the one just loaded: the new-equipment step shows what came between them.
extern int16_t gCampaignFromYear, gCampaignFromMonth, gCampaignToYear, gCampaignToMonth;

// Makes slot 0 the player's and begins the campaign in gCampaign.
void StartCampaign();
// Stores the ".cam" name the campaign is played from, as a save names it again: at most
// 24 characters and the terminator. 0, and nothing stored, for a longer name or one
// with a folder in it, which a save could not name again.
uint8_t SetCampaignFileName(const char* name);
// result -1 begins a new campaign; 0..3 books that result for the scenario of label
// index scenarioIndex (any other result counts as a loss). 1 when the next scenario
// was loaded; 0 when the campaign ended (the high scores or the start menu open) or the
// next scenario did not load (the start menu opens, what was booked stays).
uint8_t AdvanceCampaign(int16_t scenarioIndex, int16_t result);

// The presentation steps of AdvanceCampaign.
void ShowCampaignIntroText();
void ShowCampaignResultText(int16_t result);
void ContinueFromCampaignBriefing();
void ShowCampaignRewards();
void PlayBrilliantVictoryMovie(int16_t result);

// A campaign save carries the result and the two dates above in the state's reserved
// bytes, so that a game loaded on a briefing still knows the result it follows. Store
// writes them into the copy of the state that is saved; Restore gives them back after a
// load and clears the bytes again (in play they stay 0). A state saved without them
// (the bytes 0) leaves the globals as a new campaign has them.
void StoreCampaignRunState(CampaignState& saved);
void RestoreCampaignRunState();

// What the rules keep in the campaign state.
void RecordCampaignLevelReached(int unitIx, int level);
int16_t GetCampaignBonusChance();
void SetCampaignBonusChance(int16_t chance);
void AddCampaignTriggerPrestige(int amount);
uint16_t GetCampaignTriggerPrestige();
