// The high-score table: the campaign score, the titles, where a new entry goes and
// what reaches "high.scr", the checks a file must pass and the nation worked out
// again from a leader name.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/LoadError.h"
#include "data/Text.h"
#include "platform/Kernel.h"
#include "rules/Dossier.h"
#include "shell/Highscore.h"
#include "support/InterfaceData.h"
#include "support/TestSupport.h"

namespace {

struct Results {
    int16_t brilliant, victory, minor, loss;
};

std::vector<uint8_t> Dossier(const char* name, Results r)
{
    std::vector<uint8_t> d(DOSSIER_RECORD_BYTES, 0);
    std::memcpy(d.data() + DOSSIER_LEADER_NAME, name,
                std::min(std::strlen(name), size_t(DOSSIER_NAME_BYTES)));
    const int16_t counts[4] = {r.brilliant, r.victory, r.minor, r.loss};
    std::memcpy(d.data() + DOSSIER_RESULT_COUNTS, counts, sizeof counts);
    return d;
}

std::string NameOf(const HighScoreEntry& e)
{
    return std::string(reinterpret_cast<const char*>(e.dossier));
}

class HighScoreTable : public ::testing::Test {
  protected:
    void SetUp() override
    {
        dir.useAsGameFolders();
        std::memset(gHighScores, 0, sizeof gHighScores);
    }
    void TearDown() override { std::memset(gHighScores, 0, sizeof gHighScores); }
    std::string FilePath() const { return dir.file(HIGH_SCORE_FILE_NAME); }
    std::vector<uint8_t> FileBytes() const
    {
        std::ifstream in(FilePath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void WriteFile(const void* data, size_t size) const
    {
        std::ofstream out(FilePath(), std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), std::streamsize(size));
    }
    FuzzScratchDir dir;
};

} // namespace

TEST(HighScore, ScoreIsTheMeanOfTheResultsAndNamesItsTitle)
{
    struct Case {
        Results r;
        int score;
    };
    const Case cases[] = {
        {{2, 1, 0, 1}, 200}, // (600 + 200 + 0) / 4
        {{0, 0, 0, 0}, 0},   // nothing counted
        {{1, 0, 0, 0}, 300},
        {{0, 0, 0, 3}, 0},
        {{1, 1, 1, 1}, 150},
        {{0, 1, 1, 1}, 100},
        {{1, 1, 0, 0}, 250},
        {{0, 2, 1, 0}, 166}, // 500 / 3, rounded down
        // Sums past 32767 must not wrap: 200 brilliant victories are 60000 points.
        {{200, 0, 0, 0}, 300},
        {{150, 150, 0, 0}, 250},
    };
    for (const Case& c : cases) {
        const auto d = Dossier("X", c.r);
        EXPECT_EQ(DossierScore(d.data()), c.score)
            << c.r.brilliant << " " << c.r.victory << " " << c.r.minor << " " << c.r.loss;
    }
    const int titles[][2] = {{0, 377}, {150, 377}, {151, 378}, {250, 378}, {251, 379}, {300, 379}};
    for (const auto& t : titles)
        EXPECT_EQ(HighScoreTitleText(t[0]), t[1]) << t[0];
}

TEST_F(HighScoreTable, AnEqualScoreGoesAfterTheOldOneAndTheFileKeepsTheTable)
{
    // Scores 300, 250, 200, 150, 100.
    const Results five[] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {0, 1, 0, 0}, {1, 1, 1, 1}, {0, 0, 1, 0}};
    const char* names[] = {"Alder", "Birch", "Cedar", "Dogwood", "Elm"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(AddHighScoreEntry(Dossier(names[i], five[i]).data(), 1), i);

    // 200, as entry 2: the new one takes place 3, Elm falls off.
    EXPECT_EQ(AddHighScoreEntry(Dossier("Fir", {2, 1, 0, 1}).data(), 9), 3);
    const char* expected[] = {"Alder", "Birch", "Cedar", "Fir", "Dogwood"};
    const int scores[] = {300, 250, 200, 200, 150};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(NameOf(gHighScores[i]), expected[i]) << i;
        EXPECT_EQ(int(gHighScores[i].score), scores[i]) << i;
        EXPECT_EQ(gHighScores[i].used, 1);
    }
    EXPECT_EQ(gHighScores[3].dossier[DOSSIER_NATION], 9);

    // The file holds exactly the table and loads back to it.
    const std::vector<uint8_t> file = FileBytes();
    ASSERT_EQ(file.size(), 5935u);
    EXPECT_EQ(std::memcmp(file.data(), gHighScores, file.size()), 0);
    std::memset(gHighScores, 0, sizeof gHighScores);
    ClearLoadError();
    ASSERT_EQ(LoadHighScores(), 1);
    EXPECT_STREQ(gLastLoadError, ""); // a whole table raises no word
    EXPECT_EQ(NameOf(gHighScores[3]), "Fir");
    EXPECT_EQ(int(gHighScores[4].score), 150);

    // A score below all five changes nothing and writes nothing.
    std::filesystem::remove(FilePath());
    EXPECT_EQ(AddHighScoreEntry(Dossier("Gorse", {0, 0, 1, 1}).data(), 1), -1);
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
    EXPECT_EQ(NameOf(gHighScores[4]), "Dogwood");
}

TEST_F(HighScoreTable, ANameFillingItsFieldIsStoredWithAnEnd)
{
    const std::string longName(60, 'Q');
    ASSERT_EQ(AddHighScoreEntry(Dossier(longName.c_str(), {1, 0, 0, 0}).data(), 1), 0);
    EXPECT_EQ(NameOf(gHighScores[0]), std::string(49, 'Q'));
    // And so the file it wrote passes the load's checks.
    std::memset(gHighScores, 0, sizeof gHighScores);
    EXPECT_EQ(LoadHighScores(), 1);
    EXPECT_EQ(gHighScores[0].used, 1);
}

TEST_F(HighScoreTable, ADamagedEntryIsLeftOutAndTheGoodOnesKept)
{
    // Three entries, best first; entry 1 is damaged in each case.
    HighScoreEntry good[HIGH_SCORE_COUNT] = {};
    const char* names[3] = {"Hawthorn", "Birch", "Ash"};
    const int16_t scores[3] = {250, 200, 150};
    for (int i = 0; i < 3; ++i) {
        good[i].used = 1;
        good[i].score = scores[i];
        good[i].dossier[DOSSIER_NATION] = 1;
        std::memcpy(good[i].dossier, names[i], std::strlen(names[i]) + 1);
    }

    struct Case {
        const char* what;
        void (*spoil)(HighScoreEntry&);
    };
    const Case cases[] = {
        {"used byte 2", [](HighScoreEntry& e) { e.used = 2; }},
        {"score 301", [](HighScoreEntry& e) { e.score = 301; }},
        {"score -1", [](HighScoreEntry& e) { e.score = -1; }},
        {"leader name without an end",
         [](HighScoreEntry& e) { std::memset(e.dossier, 'a', DOSSIER_NAME_BYTES); }},
        {"medal name without an end",
         [](HighScoreEntry& e) {
             std::memset(e.dossier + DOSSIER_MEDAL_NAMES + 19 * DOSSIER_NAME_BYTES, 'm',
                         DOSSIER_NAME_BYTES);
         }},
        {"negative result count",
         [](HighScoreEntry& e) { e.dossier[DOSSIER_RESULT_COUNTS + 7] = 0x80; }},
        {"negative kills",
         [](HighScoreEntry& e) { e.dossier[offsetof(DossierRecord, kills) + 4 * 3 + 3] = 0x80; }},
        {"negative losses",
         [](HighScoreEntry& e) { e.dossier[offsetof(DossierRecord, losses) + 3] = 0x80; }},
        {"negative captures",
         [](HighScoreEntry& e) { e.dossier[offsetof(DossierRecord, captures) + 3] = 0x80; }},
        {"medal state 4",
         [](HighScoreEntry& e) { e.dossier[offsetof(DossierRecord, medalStates) + 2] = 4; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HighScoreEntry bad[HIGH_SCORE_COUNT];
        std::memcpy(bad, good, sizeof bad);
        c.spoil(bad[1]);
        WriteFile(bad, sizeof bad);
        ClearLoadError();
        ASSERT_EQ(LoadHighScores(), 1);
        // Taken, but what it lost is told: the table's screen shows it.
        EXPECT_NE(std::strstr(gLastLoadError, "1 damaged entry left out"), nullptr)
            << gLastLoadError;
        NoteHighScoreRefusal(true);
        EXPECT_NE(std::strstr(gHighScoreRefusal, "damaged"), nullptr) << gHighScoreRefusal;
        EXPECT_EQ(std::strstr(gHighScoreRefusal, "could not be read"), nullptr);
        gHighScoreRefusal[0] = 0;
        EXPECT_EQ(NameOf(gHighScores[0]), "Hawthorn");
        EXPECT_EQ(NameOf(gHighScores[1]), "Ash"); // closed up, in its order
        EXPECT_EQ(int(gHighScores[1].score), 150);
        for (int i = 2; i < HIGH_SCORE_COUNT; ++i)
            EXPECT_EQ(gHighScores[i].used, 0) << i;
    }
    // The table written next holds the good entries.
    ASSERT_EQ(SaveHighScores(), 1);
    const std::vector<uint8_t> written = FileBytes();
    ASSERT_EQ(written.size(), HIGH_SCORE_FILE_BYTES);
    HighScoreEntry back[HIGH_SCORE_COUNT];
    std::memcpy(back, written.data(), sizeof back);
    EXPECT_EQ(NameOf(back[0]), "Hawthorn");
    EXPECT_EQ(NameOf(back[1]), "Ash");
    std::memset(gHighScores, 0, sizeof gHighScores);
    gHighScores[2].used = 1;
    gHighScores[2].score = 77;

    // One byte too many is not a table of ours, and neither is a file of 100 MB: the
    // message gives the size the file really has.
    std::vector<uint8_t> longer(sizeof good + 1, 0);
    std::memcpy(longer.data(), good, sizeof good);
    WriteFile(longer.data(), longer.size());
    EXPECT_EQ(LoadHighScores(), 0);
    EXPECT_EQ(gHighScores[0].used, 0);
    EXPECT_NE(std::strstr(gLastLoadError, "holds 5936 bytes"), nullptr) << gLastLoadError;
    std::filesystem::resize_file(FilePath(), 100'000'000);
    EXPECT_EQ(LoadHighScores(), 0);
    EXPECT_NE(std::strstr(gLastLoadError, "holds 100000000 bytes"), nullptr) << gLastLoadError;
    EXPECT_EQ(gHighScores[0].used, 0);

    // A missing file leaves the table as it is.
    std::filesystem::remove(FilePath());
    EXPECT_EQ(LoadHighScores(), 0);
    EXPECT_EQ(int(gHighScores[2].score), 77);

    // A short file is read as far as it goes; the entries it does not reach are empty,
    // and an empty entry's leftover bytes are cleared.
    HighScoreEntry one[HIGH_SCORE_COUNT];
    std::memcpy(one, good, sizeof one);
    one[1].used = one[2].used = 0;
    std::vector<uint8_t> shortFile(2 * sizeof(HighScoreEntry) + 100, 0);
    std::memcpy(shortFile.data(), one, shortFile.size());
    shortFile[sizeof(HighScoreEntry) + offsetof(HighScoreEntry, score)] = 0xE7; // 999
    shortFile[sizeof(HighScoreEntry) + offsetof(HighScoreEntry, score) + 1] = 0x03;
    WriteFile(shortFile.data(), shortFile.size());
    ASSERT_EQ(LoadHighScores(), 1);
    EXPECT_EQ(NameOf(gHighScores[0]), "Hawthorn");
    EXPECT_EQ(int(gHighScores[1].score), 0);
    for (int i = 1; i < HIGH_SCORE_COUNT; ++i)
        EXPECT_EQ(gHighScores[i].used, 0) << i;
}

TEST_F(HighScoreTable, AnUnknownNationIsWorkedOutFromTheLeaderName)
{
    struct Case {
        int nameLine;   // line of the names table holding the leader's name, -1 none
        uint8_t stored; // the nation in the file
        uint8_t loaded;
    };
    const Case cases[] = {
        {150, 3, 2}, {50, 0, 8},  {250, 7, 9},
        {350, 3, 1}, {999, 3, 1}, {150, 1, 1}, // a known nation stays whatever the name
        {-1, 3, 3},                            // a name not in the table leaves it
    };
    for (const Case& c : cases) {
        if (c.nameLine >= 0) StoreTextLine(TEXT_NAMES, c.nameLine, "Iver Kestrel", 50);
        HighScoreEntry table[HIGH_SCORE_COUNT] = {};
        table[0].used = 1;
        table[0].score = 100;
        table[0].dossier[DOSSIER_NATION] = c.stored;
        std::memcpy(table[0].dossier, "IVER kestrel", 13);
        WriteFile(table, sizeof table);
        ASSERT_EQ(LoadHighScores(), 1);
        EXPECT_EQ(gHighScores[0].dossier[DOSSIER_NATION], c.loaded) << c.nameLine;
        if (c.nameLine >= 0) FreeTextSlot(TEXT_NAMES, c.nameLine);
    }
}

namespace {
using HighScoreScreenData = InterfaceDataTest;
} // namespace

// The screen's table against the data set: the buttons' three pictures, the help and
// title texts, and a panel that fits the screen from its corner.
TEST_F(HighScoreScreenData, PicturesAndTextsExist)
{
    for (int16_t i = 0; gHighScoreButtons[i].flags != HOTSPOT_END; ++i) {
        const HotspotRecord& h = gHighScoreButtons[i];
        SCOPED_TRACE("entry " + std::to_string(i));
        if (h.buttonShape >= 0) ExpectButtonPictures(h.buttonShape);
        if (h.textId >= 0) {
            EXPECT_TRUE(HasText(h.textId)) << h.textId;
        }
    }
    for (int t : {377, 378, 379})
        EXPECT_TRUE(HasText(t)) << t;
    ASSERT_TRUE(HasImage(&gShapesCareer, 0));
    EXPECT_LE(120 + gShapesCareer.images[0].width, 800);
    EXPECT_LE(170 + gShapesCareer.images[0].height, 600);
}
