// Covers content/ (the campaigns) through Src/data/Campaign.cpp and CampaignProgress.cpp.
// The campaigns of the data set, checked as a player meets them: each script compiles
// cleanly into the image the data set ships, every block can be reached, every way
// through ends the campaign, and every block's scenario loads the way the progression
// loads it, with the army kept from one battle to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/Campaign.h"
#include "data/CampaignProgress.h"
#include "data/Equip.h"
#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Scenario.h"
#include "data/Text.h"
#include "gamefile/Scenario.h"
#include "platform/Kernel.h"
#include "rules/GameState.h"
#include "rules/Unit.h"
#include "support/TestSupport.h"
#include "support/World.h"

namespace {

struct Script {
    std::string stem;
    std::string text;
};

std::vector<Script> CampaignScripts()
{
    std::vector<Script> out;
    const std::string dir = std::string(VARNHOLT_CONTENT) + "/campaign/";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".txt") continue;
        std::vector<uint8_t> bytes;
        if (!KernelReadHostFile(entry.path().string(), bytes)) continue;
        out.push_back({entry.path().stem().string(), std::string(bytes.begin(), bytes.end())});
    }
    std::sort(out.begin(), out.end(),
              [](const Script& a, const Script& b) { return a.stem < b.stem; });
    return out;
}

bool Compile(const Script& s)
{
    return CompileCampaignText(s.text.data(), s.text.size()) == 1;
}

// The next block after result r of block b, as the progression picks it: the branches
// in order, each giving its target, or with a condition its target when the named
// block was played and its else target when not; the walk stops at a 0. Exactly one
// candidate is a sound script; none or several is reported as -1.
int NextBlock(const CampaignImage& c, int b, int r, const std::set<int>& played)
{
    std::vector<int> candidates;
    for (const CampaignBranch& br : c.scenarios[b].branches[r]) {
        int candidate = br.target;
        if (br.ifPlayed != 0) candidate = played.count(br.ifPlayed) ? br.target : br.elseTarget;
        if (candidate == 0) break;
        candidates.push_back(candidate);
    }
    return candidates.size() == 1 ? candidates[0] : -1;
}

struct Walk {
    std::set<int> reached;
    std::set<int> ends; // CAMPAIGN_WON, CAMPAIGN_LOST
    std::vector<std::string> faults;
    bool lossLeadsOn = false, conditionDecides = false;
};

// Every sequence of results from block 0. The state is the block with the set of
// blocks played; a state met again on its own path is a way round that never ends.
void WalkCampaign(const CampaignImage& c, int b, std::set<int> played,
                  std::vector<std::pair<int, std::set<int>>>& path, Walk& w)
{
    for (const auto& state : path)
        if (state.first == b && state.second == played) {
            w.faults.push_back("block " + std::to_string(b) +
                               " is reached again with nothing new "
                               "played: the campaign need not end");
            return;
        }
    w.reached.insert(b);
    path.emplace_back(b, played);
    played.insert(b);
    for (int r = 0; r < CAMPAIGN_OUTCOMES; ++r) {
        const int next = NextBlock(c, b, r, played);
        std::set<int> without = played;
        without.erase(c.scenarios[b].branches[r][0].ifPlayed);
        if (c.scenarios[b].branches[r][0].ifPlayed &&
            NextBlock(c, b, r, played) != NextBlock(c, b, r, without))
            w.conditionDecides = true;
        if (next == CAMPAIGN_WON || next == CAMPAIGN_LOST) {
            w.ends.insert(next);
        } else if (next > 0 && next < c.scenarioCount) {
            if (r == 3) w.lossLeadsOn = true;
            WalkCampaign(c, next, played, path, w);
        } else {
            w.faults.push_back("result " + std::to_string(r) + " of block " + std::to_string(b) +
                               " leads to no single block");
        }
    }
    path.pop_back();
}

// The data set's folders and catalogue, as the game sets them up.
class CampaignContent : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ready = LoadDataSet(); }
    static void TearDownTestSuite() { ReleaseDataSet(); }
    void SetUp() override
    {
        ASSERT_TRUE(ready) << "the data set's catalogue does not load";
        scripts = CampaignScripts();
        ASSERT_FALSE(scripts.empty());
    }

    // Loads block b's scenario the way the progression does: the person in slot 0, the
    // computer in slot 1, the army kept.
    static bool LoadBlock(const CampaignImage& c, int b)
    {
        gCampaignGame = 1;
        gCampaignScenarioIndex = int16_t(b);
        gPlayerTable[0].computer = 0;
        gPlayerTable[1].computer = 1;
        char path[MAX_PATH_CHARS];
        MakeScenarioPath(c.scenarios[b].scenario, path);
        const bool ok = LoadScenarioFile(path, true, true) == 1;
        gCampaignGame = 0;
        return ok;
    }
    static bool LoadAlone(const char* file)
    {
        char path[MAX_PATH_CHARS];
        MakeScenarioPath(file, path);
        return LoadScenarioFile(path, false, true) == 1;
    }

    struct Count {
        int army = 0;         // slot 0's own units (no UNIT_FLAG_SCENARIO)
        int onDeployment = 0; // slot 0's units that stand on his deployment hexes
        int computer = 0;     // slot 1's units
    };
    static Count CountUnits()
    {
        Count n;
        for (const UnitRecord& u : gUnits[0]) {
            if (u.status == UNIT_STATUS_FREE) continue;
            if (!(u.flags & UNIT_FLAG_SCENARIO)) ++n.army;
            if (u.x < HEX_MAP_COLUMNS && u.y < HEX_MAP_ROWS &&
                HexDeployPlayer(gHexMap[u.y][u.x].hexFlags) == 0)
                ++n.onDeployment;
        }
        for (const UnitRecord& u : gUnits[1])
            n.computer += u.status != UNIT_STATUS_FREE;
        return n;
    }

    static bool ready;
    std::vector<Script> scripts;
};
bool CampaignContent::ready = false;

TEST_F(CampaignContent, EachScriptCompilesCleanlyIntoTheImageTheDataSetShips)
{
    for (const Script& s : scripts) {
        SCOPED_TRACE(s.stem);
        ASSERT_TRUE(Compile(s));
        for (int i = 0; i < std::min(gCampaignDiagnosticCount, MAX_CAMPAIGN_DIAGNOSTICS); ++i)
            ADD_FAILURE() << "line " << gCampaignDiagnostics[i].line << ": "
                          << gCampaignDiagnostics[i].text;
        EXPECT_EQ(gCampaignDiagnosticCount, 0);
        const CampaignImage compiled = gCampaign;
        CampaignImage shipped{};
        const std::string cam = GamePath(DatasetDir() + "scenario/" + s.stem + ".cam");
        ASSERT_EQ(ReadCampaignImage(cam.c_str(), shipped), 1) << gLastLoadError;
        EXPECT_EQ(std::memcmp(&compiled, &shipped, sizeof compiled), 0);
        EXPECT_EQ(compiled.playerNation, 1) << "the person plays the United States";
        EXPECT_GT(compiled.startPrestige, 0);
        EXPECT_NE(compiled.campaignDescFName[0], 0);
    }
}

TEST_F(CampaignContent, EveryBlockIsReachedAndEveryWayThroughEnds)
{
    for (const Script& s : scripts) {
        SCOPED_TRACE(s.stem);
        ASSERT_TRUE(Compile(s));
        const CampaignImage c = gCampaign;
        Walk w;
        std::vector<std::pair<int, std::set<int>>> path;
        WalkCampaign(c, 0, {}, path, w);
        for (const std::string& f : w.faults)
            ADD_FAILURE() << f;
        EXPECT_EQ(int(w.reached.size()), int(c.scenarioCount)) << "blocks no result leads to";
        EXPECT_TRUE(w.ends.count(CAMPAIGN_LOST)) << "no way to lose the campaign";
        EXPECT_TRUE(w.ends.count(CAMPAIGN_WON)) << "no way to win the campaign";
        // The prestige after a result is its reward: a result that leads on with none
        // leaves the person nothing to keep his army with; and a better result never
        // pays less than a worse one.
        for (int b = 0; b < c.scenarioCount; ++b) {
            const CampaignScenario& block = c.scenarios[b];
            EXPECT_NE(block.openText[0], 0) << "block " << b << " has no briefing";
            for (int r = 0; r < CAMPAIGN_OUTCOMES; ++r) {
                const int16_t first = block.branches[r][0].target;
                EXPECT_NE(block.outcomes[r].victoryText[0], 0) << "block " << b << " result " << r;
                if (first != CAMPAIGN_WON && first != CAMPAIGN_LOST) {
                    EXPECT_GT(block.outcomes[r].reward, 0) << "block " << b << " result " << r;
                }
                if (r > 0 && block.outcomes[r].reward) {
                    EXPECT_GE(block.outcomes[r - 1].reward, block.outcomes[r].reward)
                        << "block " << b << " result " << r;
                }
            }
        }
    }
}

// The campaign of our own: more than a straight line.
TEST_F(CampaignContent, TheVanguardCampaignBranchesOnLossesAndOnWhatWasPlayed)
{
    const auto it = std::find_if(scripts.begin(), scripts.end(),
                                 [](const Script& s) { return s.stem == "vanguard"; });
    ASSERT_NE(it, scripts.end());
    ASSERT_TRUE(Compile(*it));
    const CampaignImage c = gCampaign;
    EXPECT_GE(c.scenarioCount, 6);
    Walk w;
    std::vector<std::pair<int, std::set<int>>> path;
    WalkCampaign(c, 0, {}, path, w);
    EXPECT_TRUE(w.lossLeadsOn) << "every loss ends the campaign";
    EXPECT_TRUE(w.conditionDecides) << "no branch depends on an earlier battle";
    // Rewards grow through the campaign: each block's victory pays more than block 0's.
    for (int b = 1; b < c.scenarioCount; ++b)
        EXPECT_GT(c.scenarios[b].outcomes[1].reward, c.scenarios[0].outcomes[1].reward) << b;
}

// Each block's scenario, loaded first alone (as the scenario list plays it) and then
// as the campaign loads it. The first battle turns the person's units on his
// deployment hexes into his army; a later one keeps that army, drops the file's units
// on those hexes, which only stand in for it, and keeps everything the computer has.
TEST_F(CampaignContent, EveryBlockLoadsWithTheArmyKept)
{
    for (const Script& s : scripts) {
        SCOPED_TRACE(s.stem);
        ASSERT_TRUE(Compile(s));
        const CampaignImage c = gCampaign;
        ResetLocalGameState(1);
        std::memset(&gCampaignState, 0, sizeof gCampaignState);

        ASSERT_TRUE(LoadBlock(c, 0)) << gLastLoadError;
        const int army = CountUnits().army;
        const int computerFirst = CountUnits().computer;
        EXPECT_EQ(gScenarioPlayers[0].nations[0], c.playerNation);
        EXPECT_GE(army, 10) << "the first battle gives the person an army";
        std::map<int, Count> alone;
        for (int b = 0; b < c.scenarioCount; ++b) {
            ASSERT_TRUE(LoadAlone(c.scenarios[b].scenario)) << c.scenarios[b].scenario;
            alone[b] = CountUnits();
        }
        EXPECT_EQ(alone[0].army, 0) << "alone, every unit belongs to the scenario";
        EXPECT_EQ(alone[0].onDeployment, army);
        EXPECT_EQ(computerFirst, alone[0].computer) << "the computer's forces are all there";

        ResetLocalGameState(1);
        ASSERT_TRUE(LoadBlock(c, 0));
        for (int b = 1; b < c.scenarioCount; ++b) {
            SCOPED_TRACE(c.scenarios[b].scenario);
            ASSERT_TRUE(LoadBlock(c, b)) << gLastLoadError;
            const Count n = CountUnits();
            EXPECT_EQ(gScenarioPlayers[0].nations[0], c.playerNation);
            EXPECT_EQ(n.army, army) << "the kept army";
            for (const UnitRecord& u : gUnits[0]) {
                if (u.status != UNIT_STATUS_FREE && !(u.flags & UNIT_FLAG_SCENARIO)) {
                    EXPECT_EQ(+u.arrivalTurn, 0) << "a kept unit would come on by itself";
                }
            }
            EXPECT_EQ(n.computer, alone[b].computer) << "the computer's forces are all there";
            // Stand-ins of about the army's size, so the battle plays alone as it
            // plays in the campaign.
            EXPECT_GE(alone[b].onDeployment * 4, army * 3);
            EXPECT_LE(alone[b].onDeployment * 4, army * 5);
        }
    }
    ResetLocalGameState(1);
}

// A campaign names its own battles: one that fights a battle of another campaign does
// so under a title of its own, so that its list of battles and its briefings do not
// read as the other campaign's.
TEST_F(CampaignContent, EachCampaignsBattlesHaveTitlesOfTheirOwn)
{
    std::map<std::string, std::string> titleOwner; // a title, the campaign that has it
    for (const Script& s : scripts) {
        SCOPED_TRACE(s.stem);
        ASSERT_TRUE(Compile(s));
        const CampaignImage c = gCampaign;
        for (int b = 0; b < c.scenarioCount; ++b) {
            ASSERT_TRUE(LoadAlone(c.scenarios[b].scenario)) << c.scenarios[b].scenario;
            const char* title = GetText(TEXT_SCENARIO, gScenarioHeader.nameText);
            ASSERT_TRUE(title && *title) << c.scenarios[b].scenario;
            const auto [at, added] = titleOwner.emplace(title, s.stem);
            EXPECT_TRUE(added || at->second == s.stem)
                << c.scenarios[b].scenario << " is titled \"" << title << "\" as in " << at->second;
        }
    }
    ResetLocalGameState(1);
}

} // namespace
