// Campaign progression on the two-battle test campaign: a new campaign, the booking of
// a result, the army's refit, the branch walk (with the hostile tables a ".cam" from
// outside may hold), the end of a campaign, and saves at each step of the way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "data/Campaign.h"
#include "data/CampaignProgress.h"
#include "data/Equip.h"
#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Scenario.h"
#include "data/Text.h"
#include "engine/Gui.h"
#include "engine/Mapobj.h"
#include "gamefile/Savegame.h"
#include "gamefile/Scenario.h"
#include "platform/Kernel.h"
#include "rules/Combat.h"
#include "rules/Dossier.h"
#include "rules/GameState.h"
#include "rules/Phase.h"
#include "rules/Unit.h"
#include "rules/Victory.h"
#include "shell/CampaignProgress.h"
#include "shell/Forces.h"
#include "shell/Highscore.h"
#include "shell/Unitscrn.h"
#include "support/MachineState.h"
#include "support/RulesActions.h"
#include "support/TestCampaign.h"
#include "support/TestSupport.h"
#include "support/World.h"

namespace {

constexpr int16_t NEW = -1;

class CampaignProgressTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        sUser = new TempDir;
        // The test campaign's scenarios are built in the game's own tables: start them
        // empty, whatever a test before this suite left in them. The map objects go with
        // the units that held them, or a reward unit finds none free.
        ResetWorld();
        KernelSetFolders(DatasetDir(), sUser->path());
        const std::string catalogue = GamePath(DatasetDir() + "equip97.eqp");
        std::filesystem::create_directories(sUser->path() + "scenario");
        // The user folder's "scenario" folder is laid over the data set's, so the test
        // campaign is found where the game looks for campaigns.
        sReady = InitDataPaths() && LoadEquipmentFile(catalogue.c_str()) &&
                 BuildTestCampaign(sUser->path() + "scenario/");
        sImage = gCampaign;
    }
    static void TearDownTestSuite()
    {
        delete sUser;
        sUser = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(sReady);
        ResetWorld();
        ResetLocalGameState(7);
        gGameMode = MODE_START_MENU;
        gCampaign = sImage;
        // As the campaign screen leaves things before it starts a campaign.
        gCampaignState = CampaignState{};
        ASSERT_EQ(SetCampaignFileName(TEST_CAMPAIGN_FILE), 1);
        gPlayerTable[0].computer = 0;
        gPlayerTable[1].computer = 1;
        std::memset(gHighScores, 0, sizeof gHighScores);
    }

    void TearDown() override
    {
        // The kept army's names went into the unit-name table; the next suite's games
        // start without them.
        for (char*& line : gTextTables[TEXT_UNIT_NAMES]) {
            std::free(line);
            line = nullptr;
        }
        gCampaignGame = 0;
        // A reward unit shown at a briefing leaves the unit screen open in its reward
        // form, which greys every order of the next unit screen: closed as a player
        // would, without the new equipment screen the close goes on to.
        gRewardUnitShown = 0;
        gGameMode = gLastGameMode = 0;
    }

    // The first battle begun and its briefing clicked away.
    static void StartAndPlay()
    {
        StartCampaign();
        ContinueFromCampaignBriefing();
    }

    static UnitRecord* Named(int player, uint16_t equipment)
    {
        for (UnitRecord& u : gUnits[player])
            if (u.status != UNIT_STATUS_FREE && u.equipIds[0] == equipment) return &u;
        return nullptr;
    }
    static int CountUnits(int player, uint32_t flag, bool set)
    {
        int n = 0;
        for (const UnitRecord& u : gUnits[player])
            if (u.status != UNIT_STATUS_FREE && ((u.flags & flag) != 0) == set) ++n;
        return n;
    }

    static TempDir* sUser;
    static bool sReady;
    static CampaignImage sImage;
};
TempDir* CampaignProgressTest::sUser = nullptr;
bool CampaignProgressTest::sReady = false;
CampaignImage CampaignProgressTest::sImage{};

TEST_F(CampaignProgressTest, ANewCampaignStartsTheFirstBattleWithStartPrestigeAndNoReward)
{
    gPrestige[0] = 9999;
    gDossiers[0].kills[3] = 4;
    StartCampaign();
    EXPECT_EQ(gCampaignGame, 1);
    EXPECT_EQ(gMyPlayerSlot, 0);
    EXPECT_EQ(gCampaignScenarioIndex, 0);
    EXPECT_EQ(gLastCampaignResult, NEW);
    EXPECT_EQ(gCampaignFromYear, 99);
    EXPECT_EQ(int(gCampaignState.bonusChance), 100);
    EXPECT_EQ(gPrestige[0], 800) << "the image's start prestige; the first battle charges nothing";
    EXPECT_EQ(int(gDossiers[0].kills[3]), 0) << "the dossiers start again";
    for (uint8_t state : gDossiers[0].medalStates)
        EXPECT_EQ(state, MEDAL_EMPTY);
    EXPECT_STREQ(gCampaignState.scenarioTitles[0], "Ford Picket");
    // The army: the three units on the deployment hexes are the player's own.
    EXPECT_EQ(CountUnits(0, UNIT_FLAG_SCENARIO, false), 3);
    EXPECT_EQ(CountUnits(1, UNIT_FLAG_SCENARIO, true), 1);
    EXPECT_EQ(gGameMode, MODE_MESSAGE_BOX) << "the briefing text is up";

    ContinueFromCampaignBriefing();
    EXPECT_EQ(CountUnits(0, UNIT_FLAG_REWARD, true), 0)
        << "bonus chance 100, but no reward before the first battle";
    EXPECT_EQ(int(gCampaignState.bonusChance), 100) << "no reward roll was made";
    EXPECT_EQ(gPlayerTable[1].computer, 1);
    EXPECT_EQ(gScenarioResult, RESULT_NONE);
    EXPECT_EQ(gTurnNumber, 1);
    EXPECT_EQ(gGameMode, MODE_WINNER) << "the first turn's between-turns screen";
}

TEST_F(CampaignProgressTest, WithoutABriefingTextTheBattleStartsAtOnce)
{
    // No briefing file: the battle is handed to play at once.
    std::strcpy(gCampaign.scenarios[0].openText, "nobrief.txt");
    StartCampaign();
    EXPECT_EQ(gCampaignGame, 1);
    EXPECT_EQ(gGameMode, MODE_WINNER);
    EXPECT_EQ(gScenarioResult, RESULT_NONE);
    EXPECT_EQ(gTurnNumber, 1);
}

TEST_F(CampaignProgressTest, AResultIsBookedAndTheArmyGoesOnRefitted)
{
    StartAndPlay();
    // Worked by hand for the US infantry (catalogue ammunition 6, so 12 half units):
    // a resupply brings 12 - 4 = 8, twice that is added: 20. Strength: infantry of a
    // nation of 10 men plus level 2 caps the maximum at 12, and the strength fills it.
    UnitRecord* rifles = Named(0, 1);
    ASSERT_NE(rifles, nullptr);
    rifles->ammo = 4;
    rifles->level = 2;
    rifles->maxStrength = 14;
    rifles->strength = 5;
    rifles->replacements = 3;
    rifles->entrenchLevel = 2;
    rifles->entrenchPoints = 40;
    // A unit the scenario lent him is not refitted.
    UnitRecord* guns = Named(0, 19);
    ASSERT_NE(guns, nullptr);
    guns->flags |= UNIT_FLAG_SCENARIO;
    guns->strength = 3;
    guns->ammo = 1;
    gDossiers[0].captures = 3;
    gDossiers[0].campaignCaptures = 2;
    gPrestige[0] = 12345;
    // The next battle's file is gone: the progression stops after booking.
    std::strcpy(gCampaign.scenarios[1].scenario, "missing.scn");

    EXPECT_EQ(AdvanceCampaign(0, 1), 0);
    EXPECT_EQ(rifles->ammo, 20);
    EXPECT_EQ(rifles->maxStrength, 12);
    EXPECT_EQ(rifles->strength, 12);
    EXPECT_EQ(rifles->replacements, 0);
    EXPECT_EQ(rifles->entrenchLevel, 0);
    EXPECT_EQ(rifles->entrenchPoints, 0);
    EXPECT_EQ(guns->strength, 3);
    EXPECT_EQ(guns->ammo, 1);

    // What was booked stays.
    EXPECT_EQ(gPrestige[0], 1000) << "the victory's reward, whatever came before";
    EXPECT_EQ(gCampaignState.played[0], 1);
    EXPECT_EQ(gCampaignState.result[0], 1);
    EXPECT_EQ(gCampaignScenarioIndex, 1);
    EXPECT_EQ(int(gDossiers[0].resultCounts[1]), 1);
    EXPECT_EQ(int(gDossiers[0].campaignCaptures), 5);
    EXPECT_EQ(int(gDossiers[0].captures), 0);
    EXPECT_EQ(gDossiers[0].medalStates[0], 1);
    EXPECT_STREQ(gDossiers[0].medalNames[0], "Ford Picket");
    EXPECT_EQ(gDossiers[0].medalStates[1], MEDAL_EMPTY);
    EXPECT_EQ(gGameMode, MODE_START_MENU) << "not left on a screen that takes no clicks";
    EXPECT_EQ(gCampaignFromYear, 5);
    EXPECT_EQ(gCampaignFromMonth, 4);
}

TEST_F(CampaignProgressTest, TheNextBattleKeepsTheArmyAndChargesItAgainstTheReward)
{
    StartAndPlay();
    // Trigger prestige beyond the army's worth leaves nothing to charge, so the
    // prestige at the briefing is the reward itself.
    gCampaignState.triggerPrestige = 60000;
    ASSERT_EQ(AdvanceCampaign(0, 0), 1);
    EXPECT_EQ(gPrestige[0], 1500);
    EXPECT_STREQ(gCampaignState.scenarioTitles[1], "Harbour Road");
    EXPECT_EQ(gCampaignToYear, 5);
    EXPECT_EQ(gCampaignToMonth, 5);
    // The army of three waits to be placed; the lent sappers are the scenario's; the
    // unit the file stood on a deployment hex gave way to the army.
    EXPECT_EQ(CountUnits(0, UNIT_FLAG_SCENARIO, false), 3);
    for (uint16_t e : {1, 7, 19})
        ASSERT_NE(Named(0, e), nullptr) << e;
    EXPECT_EQ(Named(0, 12), nullptr);
    ASSERT_NE(Named(0, 4), nullptr);
    EXPECT_TRUE(Named(0, 4)->flags & UNIT_FLAG_SCENARIO);
}

// A lost battle the campaign goes on from: whether a reward unit is tried at the next
// briefing depends on the bonus chance alone (100 from the campaign's start, until a
// roll is made), never on the loss.
TEST_F(CampaignProgressTest, ALossGoesOnWithARewardTriedOnlyByTheBonusChance)
{
    for (int16_t chance : {60, 100}) {
        SCOPED_TRACE(chance);
        gCampaign = sImage;
        gCampaign.scenarios[0].branches[3][0] = {1, 0, 0};
        StartAndPlay();
        gCampaignState.bonusChance = chance;
        ASSERT_EQ(AdvanceCampaign(0, 3), 1);
        EXPECT_EQ(gCampaignScenarioIndex, 1);
        ContinueFromCampaignBriefing();
        if (chance < 100) {
            EXPECT_EQ(int(gCampaignState.bonusChance), 60) << "no roll was made";
            EXPECT_EQ(CountUnits(0, UNIT_FLAG_REWARD, true), 0);
        } else {
            // The roll was made: the chance rose by 20, or fell to 0 with a unit given.
            const int after = gCampaignState.bonusChance;
            EXPECT_TRUE(after == 120 || after == 0) << after;
            EXPECT_EQ(CountUnits(0, UNIT_FLAG_REWARD, true), after == 0 ? 1 : 0);
        }
    }
}

TEST_F(CampaignProgressTest, TheBranchWalk)
{
    // Four blocks: 2 plays the second battle again, 3 the first.
    CampaignImage image = sImage;
    image.scenarioCount = 4;
    image.scenarios[2] = image.scenarios[1];
    image.scenarios[3] = image.scenarios[0];
    struct Case {
        const char* why;
        CampaignBranch branches[3];
        bool played3;
        int16_t expected;
    };
    const Case cases[] = {
        {"if played, the target", {{2, 3, 1}}, true, 2},
        {"if not played, the other block", {{2, 3, 1}}, false, 1},
        {"a condition past the blocks counts as not played", {{2, 60, 1}}, true, 1},
        {"a negative condition counts as not played", {{2, -5, 3}}, true, 3},
        {"a target past the blocks is passed over", {{77, 0, 0}, {2, 0, 0}}, false, 2},
        {"a negative target is passed over", {{-1, 0, 0}, {3, 0, 0}}, false, 3},
        {"an undeclared else is no candidate: the first block", {{2, 3, -1}}, false, 0},
        {"the walk ends at the first empty branch", {{0, 0, 0}, {2, 0, 0}}, false, 0},
        {"of two candidates the first", {{3, 0, 0}, {2, 0, 0}}, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SetUp();
        gCampaign = image;
        std::memset(gCampaign.scenarios[0].branches[1], 0,
                    sizeof gCampaign.scenarios[0].branches[1]);
        std::memcpy(gCampaign.scenarios[0].branches[1], c.branches, sizeof c.branches);
        StartAndPlay();
        gCampaignState.played[3] = c.played3 ? 1 : 0;
        EXPECT_EQ(AdvanceCampaign(0, 1), 1) << gLastLoadError;
        EXPECT_EQ(gCampaignScenarioIndex, c.expected);
        const char* title = c.expected == 1 || c.expected == 2 ? "Harbour Road" : "Ford Picket";
        EXPECT_STREQ(gCampaignState.scenarioTitles[c.expected], title);
    }
}

TEST_F(CampaignProgressTest, AWonCampaignEntersTheHighScoresAndALostOneGoesToTheStartMenu)
{
    StartAndPlay();
    ASSERT_EQ(AdvanceCampaign(0, 0), 1);
    ContinueFromCampaignBriefing();
    EXPECT_EQ(AdvanceCampaign(1, 1), 0);
    EXPECT_EQ(gCampaignScenarioIndex, CAMPAIGN_WON);
    EXPECT_EQ(gGameMode, MODE_HIGH_SCORES);
    EXPECT_EQ(gPrestige[0], 2000);
    ASSERT_EQ(gHighScores[0].used, 1);
    // One brilliant victory and one victory: (300 + 200) / 2.
    EXPECT_EQ(int(gHighScores[0].score), 250);
    DossierRecord stored;
    std::memcpy(&stored, gHighScores[0].dossier, sizeof stored);
    EXPECT_EQ(int(stored.resultCounts[0]), 1);
    EXPECT_EQ(int(stored.resultCounts[1]), 1);
    EXPECT_EQ(gHighScores[1].used, 0);

    // A loss, and a scenario left without an outcome (the revealed map passes the
    // running state on), which counts as one.
    for (int16_t result : {3, 255}) {
        SCOPED_TRACE(result);
        SetUp();
        StartAndPlay();
        EXPECT_EQ(AdvanceCampaign(0, result), 0);
        EXPECT_EQ(gCampaignScenarioIndex, CAMPAIGN_LOST);
        EXPECT_EQ(gGameMode, MODE_START_MENU);
        EXPECT_EQ(gHighScores[0].used, 0);
        EXPECT_EQ(gCampaignState.result[0], 3);
        EXPECT_EQ(int(gDossiers[0].resultCounts[3]), 1);
        EXPECT_EQ(gLastCampaignResult, 3);
    }
}

TEST_F(CampaignProgressTest, TheTwentyFirstBattleIsNotEnteredInTheDossier)
{
    StartAndPlay();
    for (int i = 0; i < DOSSIER_MEDALS; ++i) {
        gDossiers[0].medalStates[i] = uint8_t(i % 3);
        std::snprintf(gDossiers[0].medalNames[i], DOSSIER_NAME_BYTES, "Battle %d", i + 1);
    }
    const DossierRecord before = gDossiers[0];
    ASSERT_EQ(AdvanceCampaign(0, 2), 1);
    EXPECT_EQ(std::memcmp(before.medalStates, gDossiers[0].medalStates, sizeof before.medalStates),
              0);
    EXPECT_EQ(std::memcmp(before.medalNames, gDossiers[0].medalNames, sizeof before.medalNames), 0);
    EXPECT_EQ(int(gDossiers[0].resultCounts[2]), 1) << "the result itself still counts";
}

TEST_F(CampaignProgressTest, TheCampaignFileNameKeepsItsTerminator)
{
    const std::string longest(20, 'c');
    struct Case {
        std::string name;
        bool stored;
    };
    const Case cases[] = {
        {longest + ".cam", true}, // 24 characters
        {longest + "c.cam", false}, {"..\\tcamp.cam", false}, {"a/b.cam", false}, {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(gCampaignState.campaignFile, 'x', sizeof gCampaignState.campaignFile);
        const CampaignState before = gCampaignState;
        EXPECT_EQ(SetCampaignFileName(c.name.c_str()), c.stored ? 1 : 0);
        if (c.stored) {
            EXPECT_STREQ(gCampaignState.campaignFile, c.name.c_str());
        } else {
            EXPECT_EQ(std::memcmp(&before, &gCampaignState, sizeof before), 0);
        }
    }
    EXPECT_EQ(SetCampaignFileName(nullptr), 0);
}

TEST_F(CampaignProgressTest, TheRulesAccessorsKeepTheirFieldsInTheState)
{
    StartAndPlay();
    gCampaignScenarioIndex = 4;
    RecordCampaignLevelReached(7, 3);
    EXPECT_EQ(gCampaignState.levelReached[7][2], 5) << "label index + 1";
    RecordCampaignLevelReached(100, 3);
    RecordCampaignLevelReached(7, 7);
    RecordCampaignLevelReached(7, 0);
    EXPECT_EQ(gCampaignState.levelReached[7][0], 0);
    SetCampaignBonusChance(40);
    EXPECT_EQ(GetCampaignBonusChance(), 40);
    EXPECT_EQ(int(gCampaignState.bonusChance), 40);
    AddCampaignTriggerPrestige(150);
    AddCampaignTriggerPrestige(150);
    EXPECT_EQ(GetCampaignTriggerPrestige(), 300);
}

// --- Saves along the way -----------------------------------------------------------------

struct Snapshot {
    MachineState machine;
    CampaignState state;
    CampaignImage image;
    int16_t lastResult, fromYear, fromMonth, toYear, toMonth;
};

// A free unit slot keeps whatever its last unit left there; only used slots count.
MachineState UsedSlotsOnly(MachineState m)
{
    for (auto& player : m.game.units)
        for (UnitRecord& u : player)
            if (u.status == UNIT_STATUS_FREE) std::memset(&u, 0, sizeof u);
    return m;
}

Snapshot Take()
{
    return {UsedSlotsOnly(CaptureMachine()),
            gCampaignState,
            gCampaign,
            gLastCampaignResult,
            gCampaignFromYear,
            gCampaignFromMonth,
            gCampaignToYear,
            gCampaignToMonth};
}

void ExpectSame(const Snapshot& a, const Snapshot& b)
{
    const long at = FirstDifference(a.machine, b.machine);
    EXPECT_EQ(at, -1) << GameStateMemberAt(at) << ": "
                      << int(reinterpret_cast<const uint8_t*>(&a.machine)[at]) << " / "
                      << int(reinterpret_cast<const uint8_t*>(&b.machine)[at]);
    EXPECT_EQ(std::memcmp(&a.state, &b.state, sizeof a.state), 0);
    EXPECT_EQ(std::memcmp(&a.image, &b.image, sizeof a.image), 0);
    EXPECT_EQ(a.lastResult, b.lastResult);
    EXPECT_EQ(a.fromYear, b.fromYear);
    EXPECT_EQ(a.fromMonth, b.fromMonth);
    EXPECT_EQ(a.toYear, b.toYear);
    EXPECT_EQ(a.toMonth, b.toMonth);
}

class CampaignSaveTest : public CampaignProgressTest {
  protected:
    // Saves, plays on or forgets what it can, loads the save back and checks nothing
    // of the campaign was lost.
    static void SaveAndLoadBack(const char* name)
    {
        SCOPED_TRACE(name);
        char path[MAX_PATH_CHARS];
        MakeSavePath(name, path);
        ASSERT_EQ(SaveGameFile(path, true, false), 1) << gLastLoadError;
        const Snapshot saved = Take();
        // Another game in between, and nothing of the campaign left in memory.
        char other[MAX_PATH_CHARS];
        MakeScenarioPath("dunmere.scn", other);
        ASSERT_EQ(LoadScenarioFile(other, false, true), 1);
        gCampaignGame = 0;
        gCampaignScenarioIndex = 0;
        gCampaignState = CampaignState{};
        std::memset(&gCampaign, 0, sizeof gCampaign);
        gLastCampaignResult = 2;
        gCampaignFromYear = gCampaignToYear = 1;
        ASSERT_EQ(LoadGameFile(path, false), 1) << gLastLoadError;
        ExpectSame(saved, Take());
    }
    static void EndTurnsToTheResult()
    {
        for (int n = 0; n < 20 && gScenarioResult == RESULT_NONE; ++n) {
            EndPlayerTurn(MADE_HERE);
            if (gGameMode == MODE_WINNER) gGameMode = MODE_MAIN_MAP;
        }
    }
};

TEST_F(CampaignSaveTest, ACampaignSurvivesASaveAtEveryStep)
{
    // On the first briefing: the load goes on where the briefing leads.
    StartCampaign();
    ASSERT_EQ(gGameMode, MODE_MESSAGE_BOX);
    SaveAndLoadBack("briefing.csv");
    ContinueFromCampaignBriefing();
    EXPECT_EQ(gGameMode, MODE_WINNER);
    EXPECT_EQ(gTurnNumber, 1);

    // On the main map, mid-battle: after the load the battle is played to its end.
    gGameMode = MODE_MAIN_MAP;
    UnitRecord* tanks = Named(0, 7);
    ASSERT_NE(tanks, nullptr);
    ASSERT_TRUE(MoveByCalls(tanks, 6, 10));
    SaveAndLoadBack("midbattle.csv");
    EndTurnsToTheResult();
    ASSERT_EQ(gScenarioResult, 1) << "held both turns without the farm: a victory";

    // Between the battles, on the next briefing: after the load the player reviews
    // his army at the start of the second battle.
    ASSERT_EQ(AdvanceCampaign(gCampaignScenarioIndex, gScenarioResult), 1);
    SaveAndLoadBack("between.csv");
    EXPECT_EQ(gLastCampaignResult, 1);
    EXPECT_EQ(gCampaignToMonth, 5);
    gGameMode = MODE_MAP_BACKDROP;
    ContinueFromCampaignBriefing();
    if (gGameMode == MODE_UNIT_INFO) CloseUnitScreen();
    EXPECT_EQ(gGameMode, MODE_FORCES);
    EXPECT_EQ(gScenarioStartReview, 1);
}

} // namespace
