// The campaign state that campaign saves carry and what the rules keep in it. The step
// between two campaign scenarios that fills it is the shell's (shell/CampaignProgress.h).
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
// The result of a new campaign, with no scenario played, and the last result, a loss.
constexpr int16_t NEW_CAMPAIGN = -1;
constexpr int16_t RESULT_LOST = 3;
// The date of the scenario just finished (year 99 at a new campaign) and the start date
// of the one just loaded: the new-equipment step shows what came between them.
extern int16_t gCampaignFromYear, gCampaignFromMonth, gCampaignToYear, gCampaignToMonth;

// A new campaign has no previous scenario: its "from" year lies before every date.
constexpr int16_t NO_PREVIOUS_YEAR = 99;

// Stores the ".cam" name the campaign is played from, as a save names it again: at most
// 24 characters and the terminator. 0, and nothing stored, for a longer name or one
// with a folder in it, which a save could not name again.
uint8_t SetCampaignFileName(const char* name);

// A campaign save carries the result and the two dates above in the state's reserved
// bytes, so that a game loaded on a briefing still knows the result it follows. Store
// writes them into the copy of the state that is saved; Restore gives them back after a
// load and clears the bytes again (in play they stay 0). A state saved without them
// (the bytes 0) leaves the globals as a new campaign has them.
void StoreCampaignRunState(CampaignState& saved);
void RestoreCampaignRunState();

// What the rules keep in the campaign state (RecordCampaignLevelReached is the rules'
// own: rules/Combat.h).
int16_t GetCampaignBonusChance();
void SetCampaignBonusChance(int16_t chance);
void AddCampaignTriggerPrestige(int amount);
uint16_t GetCampaignTriggerPrestige();
