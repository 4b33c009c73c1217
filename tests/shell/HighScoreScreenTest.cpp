// Covers Src/shell/Highscore.cpp (the screen).
// The high-score screen as a player reaches it: from the start menu's button, the
// table read from "high.scr" at start-up, the done button's help, back to the start
// menu; then a won campaign's entry goes in at the top, reaches the file, and shows
// the next time the screen opens; Esc leaves it. An entry's button shows its stored
// dossier.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Shape.h"
#include "platform/Window.h"
#include "rules/GameState.h"
#include "shell/Dossier.h"
#include "shell/Highscore.h"
#include "support/HeadlessPlayer.h"

namespace {

// The start menu's high-score button (the fifth of the row) and the done button.
constexpr int MENU_HIGH_X = 370 + 38 * 4 + 12, MENU_Y = 555;
constexpr int DONE_X = 639, DONE_Y = 382;

void PutEntry(HighScoreEntry& e, const char* name, int16_t score, const int16_t results[4])
{
    e.used = 1;
    e.score = score;
    std::memcpy(e.dossier + DOSSIER_LEADER_NAME, name, std::strlen(name) + 1);
    std::memcpy(e.dossier + DOSSIER_RESULT_COUNTS, results, 8);
    e.dossier[DOSSIER_NATION] = 2;
}

// Of the screen's foot right of the dossier's panel (x 600..799, y 528..599), the share
// of pixels that are the start menu's bottom band, as the start backdrop draws it there.
double BandShownBesideThePanel()
{
    Surface backdrop;
    backdrop.Allocate(SCREEN_WIDTH, SCREEN_HEIGHT);
    SurfaceView all{0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, &backdrop};
    DrawShape(&all, &gShapesStart, 0, 0, 0);
    int same = 0, count = 0;
    for (int y = 528; y < SCREEN_HEIGHT; ++y)
        for (int x = 600; x < SCREEN_WIDTH; ++x, ++count)
            same += backdrop.row(y)[x] == gBackSurface->row(y)[x];
    return double(same) / count;
}

std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(HighScoreScreen, TableShownEntryAddedAndKept)
{
    HeadlessPlayer player("HighScoreScreen");
    const std::string file = player.userDir() + HIGH_SCORE_FILE_NAME;
    {
        HighScoreEntry table[HIGH_SCORE_COUNT] = {};
        const int16_t a[4] = {1, 1, 0, 0}, b[4] = {0, 1, 1, 1};
        PutEntry(table[0], "Maren Holt", 250, a);
        PutEntry(table[1], "Osric Vane", 100, b);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(table), sizeof table);
    }

    player.Wait(10).Do([] { ASSERT_EQ(gGameMode, MODE_START_MENU); });
    player.Click(MENU_HIGH_X, MENU_Y).Wait(5).Capture("1-table").Do([] {
        ASSERT_EQ(gGameMode, MODE_HIGH_SCORES);
        EXPECT_EQ(int(gHighScores[0].score), 250);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(gHighScores[1].dossier)), "Osric Vane");
        EXPECT_EQ(gHighScores[2].used, 0);
    });
    player.Move(DONE_X, DONE_Y).Wait(8).Capture("2-done-help").Do([] {
        EXPECT_EQ(gLastActiveButton, HS_DONE);
    });
    player.Click(DONE_X, DONE_Y).Wait(5).Do([] { EXPECT_EQ(gGameMode, MODE_START_MENU); });

    // A campaign won with three brilliant victories and a victory: 1100 / 4 = 275,
    // above both, so it goes first.
    player.Do([&] {
        std::vector<uint8_t> dossier(DOSSIER_RECORD_BYTES, 0);
        std::memcpy(dossier.data(), "Rowan Tallis", 13);
        const int16_t results[4] = {3, 1, 0, 0};
        std::memcpy(dossier.data() + DOSSIER_RESULT_COUNTS, results, sizeof results);
        EXPECT_EQ(AddHighScoreEntry(dossier.data(), 8), 0);
        const std::vector<uint8_t> kept = ReadAll(file);
        ASSERT_EQ(kept.size(), HIGH_SCORE_FILE_BYTES);
        HighScoreEntry first;
        std::memcpy(&first, kept.data(), sizeof first);
        EXPECT_EQ(first.used, 1);
        EXPECT_EQ(int(first.score), 275);
        EXPECT_STREQ(reinterpret_cast<const char*>(first.dossier), "Rowan Tallis");
        EXPECT_EQ(first.dossier[DOSSIER_NATION], 8);
        HighScoreEntry third;
        std::memcpy(&third, kept.data() + 2 * sizeof third, sizeof third);
        EXPECT_STREQ(reinterpret_cast<const char*>(third.dossier), "Osric Vane");
    });
    player.Click(MENU_HIGH_X, MENU_Y).Wait(5).Capture("3-new-entry").Do([] {
        ASSERT_EQ(gGameMode, MODE_HIGH_SCORES);
        EXPECT_EQ(int(gHighScores[0].score), 275);
    });
    player.Key(KEY_ESCAPE).Wait(5).Do([] { EXPECT_EQ(gGameMode, MODE_START_MENU); });
    EXPECT_EQ(player.Run(), 0);
    EXPECT_TRUE(player.scriptRanOut());
}

// A used entry's dossier button shows the dossier stored with it, over the start
// backdrop without the menu's band, with its medals and without the rename; done comes
// back to the table. An empty entry's button does nothing.
TEST(HighScoreScreen, AnEntrysButtonShowsItsStoredDossier)
{
    HeadlessPlayer player("HighScoreDossier");
    const std::string file = player.userDir() + HIGH_SCORE_FILE_NAME;
    {
        HighScoreEntry table[HIGH_SCORE_COUNT] = {};
        const int16_t results[4] = {2, 1, 0, 0};
        PutEntry(table[0], "Maren Holt", 266, results);
        DossierRecord d;
        std::memcpy(&d, table[0].dossier, sizeof d);
        std::memset(d.medalStates, MEDAL_EMPTY, sizeof d.medalStates);
        d.medalStates[3] = 2;
        d.medalStates[7] = 0;
        std::strcpy(d.medalNames[3], "Westwick Clasp");
        std::strcpy(d.medalNames[7], "Star of Port Carrow");
        d.kills[5] = 4;
        std::memcpy(table[0].dossier, &d, sizeof d);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(table), sizeof table);
    }
    const auto middle = [](int entry, int& x, int& y) {
        const HotspotRect& r = gHighScoreButtons[entry].rect;
        x = (r.left + r.right) / 2;
        y = (r.top + r.bottom) / 2;
    };

    player.Wait(10).Click(MENU_HIGH_X, MENU_Y).Wait(5);
    player.Do([] {
        ASSERT_EQ(gGameMode, MODE_HIGH_SCORES);
        gCampaignGame = 0;
    });
    // The second entry is empty: its button leads nowhere.
    player.ClickWhere([&](int& x, int& y) {
        middle(HS_DOSSIER_0 + 1, x, y);
        return true;
    });
    player.Wait(5).Do([] { EXPECT_EQ(gGameMode, MODE_HIGH_SCORES); });
    player.ClickWhere([&](int& x, int& y) {
        middle(HS_DOSSIER_0, x, y);
        return true;
    });
    player.Wait(10).Capture("1-stored-dossier");
    player.Do([] {
        ASSERT_EQ(gGameMode, MODE_DOSSIER) << "the entry's button does not open its dossier";
        EXPECT_EQ(gShownDossier, HighScoreDossier(0));
        EXPECT_STREQ(gShownDossier->leaderName, "Maren Holt");
        EXPECT_EQ(int(gShownDossier->kills[5]), 4); // a copy: the stored record is not aligned
        EXPECT_EQ(gCampaignGame, 1) << "the medals of a campaign show";
        EXPECT_FALSE(gDossierButtons[DE_RENAME].flags & HOTSPOT_ACTIVE)
            << "a stored dossier cannot be renamed";
        // The two medals in the order of the record: kind 2 then kind 0.
        const uint16_t visible = HOTSPOT_VISIBLE;
        EXPECT_TRUE(gDossierButtons[DE_MEDAL_FIRST].flags & visible);
        EXPECT_EQ(gDossierButtons[DE_MEDAL_FIRST].buttonShape, 13);
        EXPECT_TRUE(gDossierButtons[DE_MEDAL_FIRST + 1].flags & visible);
        EXPECT_EQ(gDossierButtons[DE_MEDAL_FIRST + 1].buttonShape, 11);
        EXPECT_FALSE(gDossierButtons[DE_MEDAL_FIRST + 2].flags & visible);
        // The panel reaches the foot of the screen: the menu's band is not drawn under
        // it, or the panel would run into it.
        EXPECT_LT(BandShownBesideThePanel(), 0.05);
    });
    player.ClickWhere([](int& x, int& y) {
        const HotspotRect& r = gDossierButtons[DE_DONE].rect;
        x = (r.left + r.right) / 2;
        y = (r.top + r.bottom) / 2;
        return true;
    });
    player.Wait(10).Capture("2-back");
    player.Do([] { EXPECT_EQ(gGameMode, MODE_HIGH_SCORES) << "done goes back to the table"; });
    player.Key(KEY_ESCAPE).Wait(5).Do([] { EXPECT_EQ(gGameMode, MODE_START_MENU); });
    EXPECT_EQ(player.Run(), 0);
}
