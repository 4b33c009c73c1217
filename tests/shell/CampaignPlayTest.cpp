// Covers Src/shell/Campaignscrn.cpp with Src/data/CampaignProgress.cpp (a whole campaign).
// A whole campaign as the player goes through it, on the two-battle test campaign:
// the campaign chosen on the campaign screen, the first briefing, the first battle won brilliantly,
// the score screen, the result text, the second briefing, the reward unit, the start-of-battle
// review of the kept army (with its air-supremacy and inspect screens), deployment, the dossier,
// the second battle won and the high-score table with the campaign's entry.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "data/Campaign.h"
#include "data/CampaignProgress.h"
#include "data/Scenario.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "engine/Gui.h"
#include "engine/Modal.h"
#include "platform/Window.h"
#include "rules/Dossier.h"
#include "rules/GameState.h"
#include "rules/Unit.h"
#include "shell/Campaignscrn.h"
#include "shell/Forces.h"
#include "shell/Highscore.h"
#include "shell/Unitcard.h"
#include "shell/Unitscrn.h"
#include "shell/Winner.h"
#include "support/HeadlessPlayer.h"
#include "support/RulesActions.h"
#include "support/ScreenPng.h"
#include "support/TestCampaign.h"

namespace {

constexpr int UNIT_CLOSE_X = 493, UNIT_CLOSE_Y = 508;
// The start menu's campaign button; the campaign screen's rows and start button.
constexpr int CAMPAIGN_BUTTON_X = 420, CAMPAIGN_BUTTON_Y = 555;
constexpr int CAMPAIGN_ROW_X = 166, CAMPAIGN_START_X = 253, CAMPAIGN_START_Y = 556;
int CampaignRowY(int row)
{
    return 218 + 33 * row + 14;
}

std::function<bool(int&, int&)> ClickForces(int entry)
{
    return [entry](int& x, int& y) {
        const HotspotRect& r = gForcesButtons[size_t(entry)].rect;
        x = (r.left + r.right) / 2;
        y = (r.top + r.bottom) / 2;
        return true;
    };
}

UnitRecord* Unit(int player, uint16_t equipment)
{
    for (UnitRecord& u : gUnits[player])
        if (u.status != UNIT_STATUS_FREE && u.equipIds[0] == equipment) return &u;
    return nullptr;
}

int CountArmy()
{
    int n = 0;
    for (const UnitRecord& u : gUnits[0])
        if (u.status != UNIT_STATUS_FREE && !(u.flags & (UNIT_FLAG_SCENARIO | UNIT_FLAG_REWARD)))
            ++n;
    return n;
}

} // namespace

// The walk's player, with a folder for the test campaign, and the result texts its
// present hook pictures and clicks away. The steps only queue the script: it is played,
// and its checks run, when the test runs the player at the end.
class CampaignPlayWalk : public ::testing::Test {
  protected:
    void SetUp() override
    {
        std::filesystem::create_directories(scenarioDir);
        // The result texts wait in a loop of their own: each is pictured once and clicked
        // away there.
        player.OnPresent([this] {
            NullWindowSystem& w = player.platform().window;
            if (gGameMode != MODE_MESSAGE_BOX || !w.queue.empty()) return;
            const bool first = std::strstr(gMessageText, "The ford is ours") != nullptr;
            const bool second = std::strstr(gMessageText, "The harbour road is open") != nullptr;
            if (!first && !second) return;
            if ((first && resultTexts == 0) || (second && resultTexts == 1)) {
                WriteScreenPng(player.artefacts() +
                               (first ? "05-result-text-1.png" : "15-result-text-2.png"));
                ++resultTexts;
            }
            w.PushClick(400, 300);
        });
    }

    // The campaign is chosen on the campaign screen from the start menu: the start
    // button begins it with the person in slot 0 and the computer in slot 1.
    void ChooseTheCampaignOnTheCampaignScreen()
    {
        player.Wait(4).Do([this] {
            ASSERT_EQ(gGameMode, MODE_START_MENU);
            ASSERT_TRUE(BuildTestCampaign(scenarioDir));
            gPlayerTable[0].computer = 1;
            gPlayerTable[1].computer = 0;
        });
        player.Click(CAMPAIGN_BUTTON_X, CAMPAIGN_BUTTON_Y).Wait(6).Do([this] {
            ASSERT_EQ(gGameMode, MODE_CAMPAIGN_SELECT);
            for (int i = 0; i < gCampaignCount && i < 4; ++i)
                if (gCampaignList[i].fileName &&
                    std::strcmp(gCampaignList[i].fileName, TEST_CAMPAIGN_FILE) == 0)
                    row = i;
            ASSERT_GE(row, 0) << "the test campaign is listed on the first page";
        });
        player.ClickWhere([this](int& x, int& y) {
            x = CAMPAIGN_ROW_X;
            y = CampaignRowY(row);
            return row >= 0;
        });
        player.Wait(8).Do([this] {
            EXPECT_EQ(gSelectedCampaign, row);
            EXPECT_TRUE(gCampaignButtons[13].flags & HOTSPOT_ACTIVE) << "the start button";
        });
        player.Capture("00-campaign-chosen");
        player.Click(CAMPAIGN_START_X, CAMPAIGN_START_Y).Wait(4).Do([] {
            EXPECT_EQ(gCampaignGame, 1);
            EXPECT_STREQ(gCampaignState.campaignFile, TEST_CAMPAIGN_FILE);
            EXPECT_EQ(gMyPlayerSlot, 0);
            EXPECT_EQ(gPlayerTable[0].computer, 0);
            EXPECT_EQ(gPlayerTable[1].computer, 1);
            EXPECT_EQ(gGameMode, MODE_MESSAGE_BOX);
            EXPECT_NE(std::strstr(gMessageText, "Briefing one"), nullptr);
        });
        player.Wait(4).Capture("01-briefing-1");
    }

    // A click goes on: no reward before the first battle, so the new-equipment step
    // hands the battle to play.
    void OpenTheFirstBattle()
    {
        player.Click(400, 300).Wait(6).Do([] {
            ASSERT_EQ(gGameMode, MODE_WINNER);
            EXPECT_EQ(gTurnNumber, 1);
            EXPECT_EQ(gPrestige[0], 800);
            EXPECT_EQ(gPlayerTable[1].computer, 1);
        });
        player.Capture("02-between-turns-1");
        player.Click(400, 300).Wait(6).Do([] { ASSERT_EQ(gGameMode, MODE_MAIN_MAP); });
        player.Capture("03-main-map-1");
    }

    // The tanks take Ford Farm: a brilliant victory at once.
    void WinTheFirstBattle()
    {
        player.Do([] {
            UnitRecord* tanks = Unit(0, 7);
            ASSERT_NE(tanks, nullptr);
            ASSERT_TRUE(MoveByCalls(tanks, 8, 10));
            EXPECT_EQ(gScenarioResult, 0);
        });
        player.Wait(6).Do([] { ASSERT_EQ(gGameMode, MODE_SCORE); });
        player.Capture("04-score-1");
    }

    // The score screen's continue: the result text (clicked away in its own loop), the
    // next battle and its briefing.
    void GoOnToTheSecondBriefing()
    {
        player.Click(300, 450).Wait(6).Do([this] {
            EXPECT_EQ(resultTexts, 1);
            EXPECT_EQ(gCampaignScenarioIndex, 1);
            EXPECT_EQ(gCampaignState.played[0], 1);
            EXPECT_EQ(gCampaignState.result[0], 0);
            EXPECT_EQ(int(gDossiers[0].resultCounts[0]), 1);
            EXPECT_EQ(gGameMode, MODE_MESSAGE_BOX);
            EXPECT_NE(std::strstr(gMessageText, "Briefing two"), nullptr);
            EXPECT_STREQ(gCampaignState.scenarioTitles[1], "Harbour Road");
        });
        player.Capture("06-briefing-2");
    }

    // After a brilliant victory a reward unit is tried: its unit screen comes first, and
    // closing it goes on to the battle.
    void CloseTheRewardUnitsScreen()
    {
        // Esc goes on from the briefing as a click does.
        player.Key(KEY_ESCAPE).Wait(8).Do([] {
            ASSERT_EQ(gGameMode, MODE_UNIT_INFO)
                << "the second battle's date leaves a reward to find";
            const UnitRecord* u = gUnitScreenUnit;
            ASSERT_NE(u, nullptr);
            EXPECT_TRUE(u->flags & UNIT_FLAG_REWARD);
            EXPECT_EQ(u->country, gScenarioPlayers[0].nations[0]);
        });
        player.Capture("07-reward-unit");
        player.Click(UNIT_CLOSE_X, UNIT_CLOSE_Y);
    }

    // The start-of-battle review: the army of three kept and refitted, with its air
    // supremacy and inspect screens; done goes on to the battle.
    void ReviewTheKeptArmy()
    {
        player.Wait(8).Do([] {
            ASSERT_EQ(gGameMode, MODE_FORCES);
            EXPECT_EQ(gScenarioStartReview, 1);
            EXPECT_EQ(CountArmy(), 3);
            for (uint16_t e : {1, 7, 19}) {
                const UnitRecord* u = Unit(0, e);
                ASSERT_NE(u, nullptr) << e;
                EXPECT_EQ(u->status, UNIT_STATUS_WAITING);
                EXPECT_EQ(u->strength, u->maxStrength);
            }
            EXPECT_STREQ(GetUnitName(Unit(0, 1)), "Ridge Rifles");
            ASSERT_NE(Unit(0, 4), nullptr);
            EXPECT_TRUE(Unit(0, 4)->flags & UNIT_FLAG_SCENARIO) << "the lent sappers";
            EXPECT_EQ(Unit(0, 12), nullptr);
            int rewards = 0;
            for (const UnitRecord& u : gUnits[0])
                rewards += u.status != UNIT_STATUS_FREE && (u.flags & UNIT_FLAG_REWARD);
            EXPECT_EQ(rewards, 1);
        });
        player.Capture("08-review");
        player.ClickWhere(ClickForces(FE_AIR_SUPREMACY)).Wait(8).Do([] {
            EXPECT_EQ(gGameMode, MODE_AIR_SUPREMACY);
        });
        player.Capture("09-air-supremacy");
        player.Key(KEY_ESCAPE).Wait(6).Do([] { EXPECT_EQ(gGameMode, MODE_FORCES); });
        // The kept tanks on the inspect screen, and back to the review.
        player.ClickWhere([](int& x, int& y) {
            for (int i = gForcesListTop; i < gForcesListCount && i - gForcesListTop < 10; ++i) {
                if (gForcesList[i].unitIx < 0) continue;
                const UnitRecord* u = &gUnits[0][gForcesList[i].unitIx];
                if (u != Unit(0, 7)) continue;
                const HotspotRect& r =
                    gForcesButtons[size_t(FE_ROW_FIRST + i - gForcesListTop)].rect;
                x = (r.left + r.right) / 2;
                y = (r.top + r.bottom) / 2;
                return true;
            }
            return false;
        });
        player.Wait(4).ClickWhere(ClickForces(FE_INSPECT)).Wait(8).Do([] {
            ASSERT_EQ(gGameMode, MODE_INSPECT_UNIT);
            EXPECT_EQ(gInspectUnitPtr, Unit(0, 7));
        });
        player.Capture("09b-inspect-tanks");
        player.Key(KEY_ESCAPE).Wait(6).Do([] {
            EXPECT_EQ(gGameMode, MODE_FORCES);
            EXPECT_EQ(gScenarioStartReview, 1);
        });
        player.ClickWhere(ClickForces(FE_DONE)).Wait(8).Do([] {
            ASSERT_EQ(gGameMode, MODE_WINNER);
            EXPECT_EQ(gScenarioStartReview, 0);
            EXPECT_EQ(gTurnNumber, 1);
        });
        player.Capture("10-between-turns-2");
    }

    // The kept army waits to be placed: deployment opens, and is left as it stands.
    void LeaveTheDeploymentAsItStands()
    {
        player.Click(400, 300).Wait(8).Do([] { EXPECT_EQ(gGameMode, MODE_DEPLOY); });
        player.Capture("11-deploy");
        player.Key(KEY_ESCAPE).Wait(8).Do([] { ASSERT_EQ(gGameMode, MODE_MAIN_MAP); });
    }

    // The dossier from the main map: the first battle booked.
    void ReadTheDossier()
    {
        player.Key('g').Wait(8).Do([] {
            ASSERT_EQ(gGameMode, MODE_DOSSIER);
            EXPECT_EQ(gDossiers[0].medalStates[0], 0);
            EXPECT_STREQ(gDossiers[0].medalNames[0], "Ford Picket");
        });
        player.Capture("12-dossier");
        player.Key(KEY_ESCAPE).Wait(6).Do([] { ASSERT_EQ(gGameMode, MODE_MAIN_MAP); });
    }

    // The lent sappers take Harbour Road: the campaign is won, and its entry heads the
    // high-score table.
    void WinTheCampaign()
    {
        player.Do([] {
            UnitRecord* sappers = Unit(0, 4);
            ASSERT_NE(sappers, nullptr);
            ASSERT_TRUE(MoveByCalls(sappers, 10, 14));
            EXPECT_EQ(gScenarioResult, 0);
        });
        player.Wait(6).Capture("13-score-2");
        player.Click(300, 450).Wait(10).Do([this] {
            EXPECT_EQ(resultTexts, 2);
            EXPECT_EQ(gCampaignScenarioIndex, CAMPAIGN_WON);
            ASSERT_EQ(gGameMode, MODE_HIGH_SCORES);
            ASSERT_EQ(gHighScores[0].used, 1);
            EXPECT_EQ(int(gHighScores[0].score), 300) << "two brilliant victories";
            DossierRecord stored;
            std::memcpy(&stored, gHighScores[0].dossier, sizeof stored);
            EXPECT_STREQ(stored.leaderName, gDossiers[0].leaderName);
            EXPECT_EQ(int(stored.resultCounts[0]), 2);
            EXPECT_STREQ(stored.medalNames[1], "Harbour Road");
        });
        player.Capture("16-high-scores");
    }

    HeadlessPlayer player{"CampaignPlay"};
    const std::string scenarioDir = player.userDir() + "scenario/";
    int resultTexts = 0;
    int row = -1;
};

TEST_F(CampaignPlayWalk, TwoBattlesFromTheFirstBriefingToTheHighScoreTable)
{
    ChooseTheCampaignOnTheCampaignScreen();
    OpenTheFirstBattle();
    WinTheFirstBattle();
    GoOnToTheSecondBriefing();
    CloseTheRewardUnitsScreen();
    ReviewTheKeptArmy();
    LeaveTheDeploymentAsItStands();
    ReadTheDossier();
    WinTheCampaign();
    EXPECT_EQ(player.Run(), 0);
    EXPECT_TRUE(player.scriptRanOut());
    EXPECT_GE(player.captures().size(), 12u);
}

// The data set's own long campaign, chosen from the campaign screen, opens with its
// first briefing and hands its first battle, with the person's army, to play.
TEST(CampaignPlay, TheDefaultCampaignBeginsFromTheCampaignScreen)
{
    HeadlessPlayer player("CampaignPlayDefault");
    int row = -1;
    player.Wait(4).Click(CAMPAIGN_BUTTON_X, CAMPAIGN_BUTTON_Y).Wait(6).Do([&] {
        ASSERT_EQ(gGameMode, MODE_CAMPAIGN_SELECT);
        for (int i = 0; i < gCampaignCount && i < 4; ++i)
            if (gCampaignList[i].fileName &&
                std::strcmp(gCampaignList[i].fileName, "vanguard.cam") == 0)
                row = i;
        ASSERT_GE(row, 0) << "the default campaign is listed on the first page";
    });
    player.ClickWhere([&](int& x, int& y) {
        x = CAMPAIGN_ROW_X;
        y = CampaignRowY(row);
        return row >= 0;
    });
    player.Wait(8).Capture("1-chosen");
    player.Click(CAMPAIGN_START_X, CAMPAIGN_START_Y).Wait(6).Do([] {
        EXPECT_EQ(gCampaignGame, 1);
        EXPECT_EQ(gCampaignScenarioIndex, 0);
        EXPECT_STREQ(gCampaignState.campaignFile, "vanguard.cam");
        EXPECT_EQ(gPrestige[0], gCampaign.startPrestige);
        ASSERT_EQ(gGameMode, MODE_MESSAGE_BOX);
        EXPECT_NE(std::strstr(gMessageText, "VANGUARD CORPS"), nullptr);
        // The box says under its text how it goes on.
        EXPECT_NE(std::strstr(gMessageText, GuiText(TEXT_CONTINUE_HINT)), nullptr);
    });
    player.Capture("2-briefing");
    // Return goes on as a click does.
    player.Key(KEY_RETURN).Wait(8).Do([] {
        ASSERT_EQ(gGameMode, MODE_WINNER);
        EXPECT_EQ(gTurnNumber, 1);
        EXPECT_EQ(gPlayerTable[0].computer, 0);
        EXPECT_EQ(gPlayerTable[1].computer, 1);
        EXPECT_GE(CountArmy(), 10) << "the units on the person's deployment hexes are his army";
    });
    player.Click(400, 300).Wait(8).Do([] { EXPECT_EQ(gGameMode, MODE_MAIN_MAP); });
    player.Capture("3-first-battle");
    EXPECT_EQ(player.Run(), 0);
    EXPECT_TRUE(player.scriptRanOut());
}
