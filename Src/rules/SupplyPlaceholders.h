// What supply, resupply and reinforcement call in modules that are not built yet,
// declared by the names and forms those modules will give them. The bodies in
// SupplyPlaceholders.cpp are weak, so each module's own definition replaces its
// stand-in as soon as it is linked; when a module's header exists, it replaces the
// matching block here.
#pragma once
#include <cstddef>
#include <cstdint>

#include "data/Equip.h"

struct UnitRecord;

// --- Forces roster: built --------------------------------------------------------
#include "shell/Forces.h"

// --- Network senders ---------------------------------------------------------------
void MessageReplacements(const UnitRecord* unit, int strengthAdded, int cost);

// --- Purchase rules: built -------------------------------------------------------
#include "shell/Purchase.h"

// --- Campaign progress -------------------------------------------------------------
#pragma pack(push, 1)
struct CampaignState {
    char campaignFile[25];        // 0
    uint8_t played[50];           // 25
    uint8_t result[50];           // 75
    char leaderNameEntry[20];     // 125
    int16_t bonusChance;          // 145 percent chance of a free reward unit
    uint8_t levelReached[100][6]; // 147
    char scenarioTitles[50][300]; // 747
    uint16_t triggerPrestige;     // 15747
    uint8_t reserved[498];        // 15749
};
#pragma pack(pop)
static_assert(sizeof(CampaignState) == 16247);
static_assert(offsetof(CampaignState, bonusChance) == 145);
extern CampaignState gCampaignState;
