// Covers content/ (the default campaign) through Src/data/CampaignProgress.cpp.
// The reward units of the default campaign: before every battle after the first a
// reward roll that succeeds must find a unit to give, so the catalogue needs equipment
// of the campaign's nation, in a reward class, dated after each battle's date.
#include <gtest/gtest.h>
#include <cstring>
#include <string>

#include "data/CampaignProgress.h"
#include "data/Equip.h"
#include "data/Scenario.h"
#include "rules/GameState.h"
#include "rules/Supply.h"
#include "support/AiMatch.h"
#include "support/TestSupport.h"

namespace {

bool IsRewardClass(int c)
{
    return c == CLASS_TANK || c == CLASS_HELICOPTER || c == CLASS_INFANTRY ||
           c == CLASS_ARTILLERY || c == CLASS_ANTI_TANK || c == CLASS_RECON ||
           c == CLASS_AIR_DEFENSE;
}

TEST(CampaignRewardContent, EveryLaterBattleHasARewardUnitToGive)
{
    ASSERT_TRUE(LoadMatchData());
    int count = 0;
    const char* const* scenarios = CampaignMatchScenarios(&count);
    // The first battle gets no roll; the others are tried with a fresh chance, under a
    // few seeds, as the class the search starts from is drawn.
    for (int s = 1; s < count; ++s)
        for (uint32_t seed : {1u, 77u, 4242u, 90001u}) {
            SCOPED_TRACE(std::string(scenarios[s]) + " seed " + std::to_string(seed));
            std::string why;
            ASSERT_TRUE(StartMatch(scenarios[s], seed, MATCH_PASSIVE, MATCH_PASSIVE, &why)) << why;
            gCampaignState.bonusChance = 100; // the roll itself then succeeds
            const int16_t equipment = RandomUnitEvent();
            ASSERT_GT(equipment, 0) << "nothing to give";
            const EquipRecord* e = GetEquip(equipment);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->country, gScenarioPlayers[0].nations[0]);
            EXPECT_TRUE(IsRewardClass(e->equipClass)) << "class " << int(e->equipClass);
            const int year = gScenarioHeader.year & 0xFF, month = gScenarioHeader.month & 0xFF;
            EXPECT_TRUE(e->startYear > year || (e->startYear == year && e->startMonth > month))
                << "a reward is equipment that is new at the battle's date";
            EXPECT_EQ(+gCampaignState.bonusChance, 0) << "a reward given starts the chance again";
        }
    std::memset(&gCampaignState, 0, sizeof gCampaignState);
    ResetLocalGameState(1);
}

} // namespace
