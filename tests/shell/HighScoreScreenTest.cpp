// The high-score screen as a player reaches it: from the start menu's button, the
// table read from "high.scr" at start-up, the done button's help, back to the start
// menu; then a won campaign's entry goes in at the top, reaches the file, and shows
// the next time the screen opens; Esc leaves it.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "platform/Window.h"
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
