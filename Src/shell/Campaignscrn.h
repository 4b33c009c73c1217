// The campaign selection screen (MODE_CAMPAIGN_SELECT): the compiled campaigns of the scenario
// folder four rows at a time with the flag of the nation the player leads, the chosen
// one's description, the prestige percentages of the player and of the computer, and
// the start of the campaign.
#pragma once
#include <cstdint>

#include "engine/Hotspot.h"

// Entries of gCampaignButtons.
constexpr int CAMPAIGN_ROWS = 4;
constexpr int CAMPAIGN_LIST_UP = 4;
constexpr int CAMPAIGN_LIST_DOWN = 5;
constexpr int CAMPAIGN_PRESTIGE_NUMBER_0 = 6;
constexpr int CAMPAIGN_PRESTIGE_UP_0 = 7;
constexpr int CAMPAIGN_PRESTIGE_DOWN_0 = 8;
constexpr int CAMPAIGN_PRESTIGE_NUMBER_1 = 9;
constexpr int CAMPAIGN_PRESTIGE_UP_1 = 10;
constexpr int CAMPAIGN_PRESTIGE_DOWN_1 = 11;
constexpr int CAMPAIGN_BACK = 12;
constexpr int CAMPAIGN_START = 13;
constexpr int CAMPAIGN_DESC_UP = 14;
constexpr int CAMPAIGN_DESC_DOWN = 15;
constexpr int CAMPAIGN_BACKDROP = 16;
constexpr int CAMPAIGN_ENTRIES = 17;
extern HotspotRecord gCampaignButtons[CAMPAIGN_ENTRIES + 1];

// The person and computer pictures of "mg_scen.s16" that stand beside the two prestige
// controls: slot 0 is always the player, slot 1 always the computer.
constexpr int MGSCEN_PERSON = 8;
constexpr int MGSCEN_COMPUTER = 7;

// The list holds this many campaigns; a folder with more lists the first found.
constexpr int MAX_CAMPAIGN_LIST = 200;
// The longest ".cam" file name a campaign save can name again (its field holds 24
// characters and a zero); a longer one is not listed.
constexpr int CAMPAIGN_FILE_CHARS = 24;

struct CampaignListEntry {
    char* title;       // the first line of the campaign's text, owned
    char* fileName;    // the ".cam" name without the folder, owned
    char* description; // the rest of the text, owned
    uint8_t nation;    // the nation the player leads, 1..20; 0 shows no flag
};

extern CampaignListEntry gCampaignList[MAX_CAMPAIGN_LIST];
extern int16_t gCampaignCount;
extern int16_t gCampaignListTop;  // the list index shown in row 0
extern int16_t gSelectedCampaign; // index into gCampaignList, -1 none

void InitCampaignScreen();
void DrawCampaignScreen();

// ListCampaignFiles then SortCampaignList; nothing is selected afterwards.
void BuildCampaignList();
void ListCampaignFiles();
// By file name, letter case ignored; equal names keep their order.
void SortCampaignList();
void FreeCampaignList();
// 1 when the selected campaign was loaded and begun, else 0.
uint8_t StartSelectedCampaign();

void SelectCampaignRow();
void ScrollCampaignListUp();
void ScrollCampaignListDown();
void RaiseCampaignPrestigeMod();
void LowerCampaignPrestigeMod();
void LeaveCampaignScreen();
void StartCampaignButton();
void ScrollCampaignDescriptionUp();
void ScrollCampaignDescriptionDown();
void DrawCampaignElement(int16_t index);
void CampaignScreenHover();

void HighlightCampaignList();
void DrawCampaignDescription();
