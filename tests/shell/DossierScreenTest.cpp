// Covers Src/shell/Dossier.cpp (the screen).
// The dossier screen as a player reaches it: a hot-seat game played a little, the
// forces roster's dossier button, the record shown with its counts and medals, the
// rename button, and back to the roster by the done button and by a right click; then
// the key G from the map.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/CampaignProgress.h"
#include "data/Equip.h"
#include "data/Text.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Modal.h"
#include "engine/TextDraw.h"
#include "platform/Window.h"
#include "rules/GameState.h"
#include "rules/Unit.h"
#include "shell/Dossier.h"
#include "shell/Forces.h"
#include "shell/Highscore.h"
#include "support/HeadlessPlayer.h"
#include "support/HotSeatStart.h"
#include "support/RulesActions.h"
#include "support/ScreenPng.h"

namespace {

constexpr int FORCES_BAR_X = 774, FORCES_BAR_Y = 233;

void Middle(const HotspotRecord& e, int& x, int& y)
{
    x = (e.rect.left + e.rect.right) / 2;
    y = (e.rect.top + e.rect.bottom) / 2;
}

bool Visible(int entry)
{
    return gDossierButtons[entry].flags & HOTSPOT_VISIBLE;
}

} // namespace

TEST(DossierScreen, TheRosterOpensTheOwnDossierWithItsCountsAndMedals)
{
    HeadlessPlayer player("DossierScreen");
    int us = -1;
    player.Wait(10).Do([] { StartHotSeatScenario(); }).Wait(20);
    player.Do([&] {
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
        us = gCurrentPlayer;
        ASSERT_GE(us, 0);
        // A little play: every unit of the side on turn steps forward.
        for (UnitRecord& u : gUnits[us])
            if (u.status == UNIT_STATUS_ON_MAP) MoveByCalls(&u, u.x + 1, u.y);
        // Two kills booked as combat books them: the first enemy unit of a counted
        // category is destroyed twice by our first such unit.
        UnitRecord* ours = nullptr;
        UnitRecord* theirs = nullptr;
        for (int p = 0; p < MAX_PLAYERS; ++p)
            for (UnitRecord& u : gUnits[p]) {
                if (u.status == UNIT_STATUS_FREE || !UnitEquip(&u) ||
                    DossierCategory(UnitEquip(&u)->equipClass) < 0)
                    continue;
                if (p == us && !ours) ours = &u;
                if (u.side != gUnits[us][0].side && !theirs) theirs = &u;
            }
        ASSERT_TRUE(ours && theirs);
        const int c = DossierCategory(UnitEquip(theirs)->equipClass);
        const int before = gDossiers[us].kills[c];
        UpdateDossier(ours, theirs);
        UpdateDossier(ours, theirs);
        EXPECT_EQ(gDossiers[us].kills[c], before + 2);
        // A campaign with three medals won among empty slots.
        gCampaignGame = 1;
        DossierRecord& d = gDossiers[us];
        std::memset(d.medalStates, MEDAL_EMPTY, sizeof d.medalStates);
        d.medalStates[1] = 0;
        d.medalStates[4] = 2;
        d.medalStates[9] = 1;
        std::strcpy(d.medalNames[1], "Cross of Larkfield");
        std::strcpy(d.medalNames[4], "Westwick Clasp");
        std::strcpy(d.medalNames[9], "Star of Port Carrow");
        d.resultCounts[0] = 1;
        d.resultCounts[1] = 2;
        d.resultCounts[2] = 3;
        std::strcpy(d.leaderName, "General Ardent");
        std::memset(gCampaignState.leaderNameEntry, 0, sizeof gCampaignState.leaderNameEntry);
        std::strcpy(gCampaignState.leaderNameEntry, "Col. ");
    });
    player.Click(FORCES_BAR_X, FORCES_BAR_Y).Wait(10);
    player.Do([] { ASSERT_EQ(gGameMode, MODE_FORCES); });
    player.ClickWhere([](int& x, int& y) {
        Middle(gForcesButtons[FE_DOSSIER], x, y);
        return true;
    });
    player.Wait(10).Capture("1-dossier");
    player.Do([&] {
        ASSERT_EQ(gGameMode, MODE_DOSSIER) << "the roster's dossier button does not open it";
        EXPECT_EQ(gShownDossier, &gDossiers[us]);
        EXPECT_TRUE(gDossierButtons[DE_RENAME].flags & HOTSPOT_ACTIVE);
        // Slots 1..3 hold the three medals in the order of the record, the rest hidden.
        const int shapes[3] = {11, 13, 12};
        for (int n = DE_MEDAL_FIRST; n <= DE_MEDAL_LAST; ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(Visible(n), n <= 3);
            if (n <= 3) {
                EXPECT_EQ(gDossierButtons[n].buttonShape, shapes[n - 1]);
            }
        }
    });
    // Over the second medal its name floats over the panel.
    player.ClickWhere([&player](int& x, int& y) {
        Middle(gDossierButtons[2], x, y);
        player.platform().window.PushMouseMove(x, y);
        return false;
    });
    player.Wait(8).Capture("2-medal-name");
    player.Do([] {
        EXPECT_TRUE(gFloatingTexts[0].active);
        EXPECT_STREQ(gFloatingTexts[0].text, "Westwick Clasp");
    });
    // Rename: the entry starts from the campaign's name field; what is typed there
    // replaces the commander's name.
    bool typed = false;
    player.OnPresent([&] {
        NullWindowSystem& w = player.platform().window;
        if (gGameMode != MODE_TEXT_ENTRY || !w.queue.empty()) return;
        if (!typed) {
            typed = true;
            EXPECT_STREQ(gTextEntryBuffer, "Col. ");
            w.PushText("Hale");
        } else if (std::strcmp(gTextEntryBuffer, "Col. Hale") == 0) {
            WriteScreenPng(player.artefacts() + "3-renaming.png");
            w.PushKey(KEY_RETURN);
        }
    });
    player.ClickWhere([](int& x, int& y) {
        Middle(gDossierButtons[DE_RENAME], x, y);
        return true;
    });
    player.Wait(10).Capture("4-renamed");
    player.Do([&] {
        EXPECT_TRUE(typed) << "no text entry opened";
        EXPECT_EQ(gGameMode, MODE_DOSSIER);
        EXPECT_STREQ(gDossiers[us].leaderName, "Col. Hale");
    });
    player.ClickWhere([](int& x, int& y) {
        Middle(gDossierButtons[DE_DONE], x, y);
        return true;
    });
    player.Wait(10).Do([] { EXPECT_EQ(gGameMode, MODE_FORCES); });
    // Again, and out by a right click anywhere.
    player.ClickWhere([](int& x, int& y) {
        Middle(gForcesButtons[FE_DOSSIER], x, y);
        return true;
    });
    player.Wait(10).Do([&player] {
        ASSERT_EQ(gGameMode, MODE_DOSSIER);
        player.platform().window.PushRightClick(120, 560);
    });
    player.Wait(10).Capture("5-back").Do([] {
        EXPECT_EQ(gGameMode, MODE_FORCES);
        gCampaignGame = 0;
    });
    EXPECT_EQ(player.Run(), 0);
}

// The key G on the main map opens the own dossier, also after the high-score screen
// last showed a stored one (which leaves its entry chosen).
TEST(DossierScreen, KeyGOpensTheOwnDossierFromTheMap)
{
    HeadlessPlayer player("DossierKeyG");
    int us = -1;
    player.Wait(10).Do([] { StartHotSeatScenario(); }).Wait(20);
    player.Do([&] {
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
        us = gCurrentPlayer;
        ASSERT_GE(us, 0);
        std::strcpy(gDossiers[us].leaderName, "General Ardent");
        // A stored dossier of the table, the last one the high-score screen showed.
        HighScoreEntry& e = gHighScores[0];
        std::memset(&e, 0, sizeof e);
        e.used = 1;
        std::strcpy(reinterpret_cast<char*>(e.dossier + DOSSIER_LEADER_NAME), "Maren Holt");
        gShownHighScore = 0;
    });
    player.Key('g').Wait(10).Capture("1-own-dossier");
    player.Do([&] {
        ASSERT_EQ(gGameMode, MODE_DOSSIER) << "G does not open the dossier";
        EXPECT_EQ(gShownDossier, &gDossiers[us]) << "G shows another dossier than the own";
        EXPECT_TRUE(gDossierButtons[DE_RENAME].flags & HOTSPOT_ACTIVE);
    });
    player.Key(KEY_ESCAPE).Wait(10).Do([] {
        EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
        std::memset(&gHighScores[0], 0, sizeof gHighScores[0]);
    });
    EXPECT_EQ(player.Run(), 0);
}
