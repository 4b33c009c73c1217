// Covers Src/data/Campaign.cpp.
// The campaign script compiler: which script lines give which diagnostics on which
// line, what the compiled image then holds, and the ".cam" loader's checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/Campaign.h"
#include "data/Files.h"
#include "editors/editmenu.h"
#include "data/LoadError.h"
#include "data/Text.h"
#include "ground/Debug.h"
#include "platform/Window.h"
#include "support/DialogScript.h"
#include "support/TestSupport.h"

namespace {

using Diag = std::pair<int, CampaignDiagnosticKind>;

// Copies the stored diagnostics as (line, kind) pairs in the order they were reported, so that a
// test can compare the whole list at once. The message texts are left out; tests that care about
// them read gCampaignDiagnostics directly.
std::vector<Diag> Diagnostics()
{
    std::vector<Diag> out;
    // The count is checked against the array size too, so a count larger than the array cannot
    // lead to a read past its end.
    for (int i = 0; i < gCampaignDiagnosticCount && i < MAX_CAMPAIGN_DIAGNOSTICS; ++i)
        out.emplace_back(gCampaignDiagnostics[i].line, gCampaignDiagnostics[i].kind);
    return out;
}

// Hands the script over as a pointer and a length. The results land in the globals gCampaign and
// gCampaignDiagnostics, so a test must read them before it compiles again: each compile starts a
// fresh image and a fresh diagnostic list.
uint8_t Compile(const std::string& script)
{
    return CompileCampaignText(script.data(), script.size());
}

struct ScriptCase {
    const char* why;
    std::string script;
    int compiled;
    std::vector<Diag> diagnostics;
};

// TheImageHoldsWhatWasUnderstood picks cases from this table by position, from 0 to 13. A case put
// in before one of those shifts the numbers there, so new cases belong at the end.
const std::vector<ScriptCase>& ScriptCases()
{
    // Diagnostics are listed in the order they are reported, which is not always line order. A
    // block without a scenario is told after the script has been read, on the block's
    // begin_campaign line: in the folder name case the list runs 2, 3 and then 1.
    static const std::vector<ScriptCase> cases = {
        {"an unknown word and its argument are skipped, each reported",
         "begin_campaign a\nscenario dunmere.scn\nscenery hills\nend_campaign\n",
         1,
         {{3, CD_UNKNOWN_WORD}, {3, CD_UNKNOWN_WORD}}},
        {"CR LF and a lone CR each end one line",
         "begin_campaign a\r\nscenario dunmere.scn\rscenery\r\nend_campaign\r\n",
         1,
         {{3, CD_UNKNOWN_WORD}}},
        {"begin_campaign with nothing after it stops the compile",
         "begin_campaign \n",
         0,
         {{1, CD_MISSING_LABEL}}},
        {"a label used twice (in capitals) stops the compile",
         "begin_campaign a\nscenario x.scn\nend_campaign\nBEGIN_CAMPAIGN A\nend_campaign\n",
         0,
         {{4, CD_DUPLICATE_LABEL}}},
        {"a branch to a label no block declares",
         "begin_campaign a\nscenario x.scn\nvictory\nbranch nowhere\nend\nend_campaign\n",
         1,
         {{4, CD_UNDECLARED_LABEL}}},
        {"victory while brilliant_victory is open ends the block; the rest is top level",
         "begin_campaign a\nscenario x.scn\nbrilliant_victory\nreward 100\nvictory\n"
         "reward 200\nend\nend_campaign\n",
         1,
         {{5, CD_MISSING_END},
          {6, CD_MISPLACED_KEYWORD},
          {6, CD_UNKNOWN_WORD},
          {7, CD_MISPLACED_KEYWORD},
          {8, CD_MISPLACED_KEYWORD}}},
        {"file names over 19 characters are reported and not stored",
         "description abcdefghijklmnopqrst.txt\nbegin_campaign a\n"
         "scenario abcdefghijklmno.scn\nopen_text abcdefghijklmnop.txt\nend_campaign\n",
         1,
         {{1, CD_LONG_NAME}, {4, CD_LONG_NAME}}},
        {"a file name with a folder in it is not stored",
         "begin_campaign a\nscenario dir/x.scn\nopen_text c:x.txt\nend_campaign\n",
         1,
         {{2, CD_BAD_NAME}, {3, CD_BAD_NAME}, {1, CD_NO_SCENARIO}}},
        {"keywords where they do nothing are skipped without their arguments",
         "begin_campaign a\nscenario x.scn\nreward 5\nbranch a\nvictory\nif a\nelse a\n"
         "start_prestige 9\nend\nend\nend_campaign\n",
         1,
         {{3, CD_MISPLACED_KEYWORD},
          {3, CD_UNKNOWN_WORD},
          {4, CD_MISPLACED_KEYWORD},
          {4, CD_UNKNOWN_WORD},
          {6, CD_MISPLACED_KEYWORD},
          {6, CD_UNKNOWN_WORD},
          {7, CD_MISPLACED_KEYWORD},
          {8, CD_MISPLACED_KEYWORD},
          {8, CD_UNKNOWN_WORD},
          {10, CD_MISSING_END},
          {11, CD_MISPLACED_KEYWORD}}},
        {"a sixth branch is not stored and takes no if; if on the first block",
         "begin_campaign a\nscenario x.scn\nvictory\nbranch b\nbranch b\nbranch b\nbranch b\n"
         "branch b\nbranch b\nif b\nend\nlost\nbranch b\nif a\nend\nend_campaign\n"
         "begin_campaign b\nscenario y.scn\nend_campaign\n",
         1,
         {{9, CD_TOO_MANY_BRANCHES},
          {10, CD_MISPLACED_KEYWORD},
          {10, CD_UNKNOWN_WORD},
          {14, CD_FIRST_BLOCK_IF}}},
        {"an else to an undeclared label",
         "begin_campaign a\nscenario x.scn\nvictory\nbranch b\nif b\nelse ghost\nend\n"
         "end_campaign\nbegin_campaign b\nscenario y.scn\nend_campaign\n",
         1,
         {{6, CD_UNDECLARED_LABEL}}},
        {"numbers that are none or do not fit, and nation codes that are no nation",
         "start_prestige 40000\nstart_prestige 12ab\nplayer_nation xx\nplayer_nation any\n"
         "begin_campaign a\nscenario x.scn\nprestige_cap 3000000000\nend_campaign\n",
         1,
         {{1, CD_BAD_NUMBER},
          {2, CD_BAD_NUMBER},
          {3, CD_UNKNOWN_NATION},
          {4, CD_UNKNOWN_NATION},
          {7, CD_BAD_NUMBER}}},
        {"begin_campaign inside a block: the next block is not read",
         "begin_campaign a\nscenario x.scn\nbegin_campaign b\nscenario y.scn\nend_campaign\n",
         1,
         {{3, CD_UNCLOSED_BLOCK},
          {3, CD_UNKNOWN_WORD},
          {4, CD_MISPLACED_KEYWORD},
          {4, CD_UNKNOWN_WORD},
          {5, CD_MISPLACED_KEYWORD},
          {3, CD_NO_SCENARIO}}},
        {"begin_campaign not first on its line declares nothing",
         "start_prestige 5 begin_campaign a\nscenario x.scn\nend_campaign\n",
         1,
         {{1, CD_UNDECLARED_LABEL},
          {2, CD_MISPLACED_KEYWORD},
          {2, CD_UNKNOWN_WORD},
          {3, CD_MISPLACED_KEYWORD},
          {0, CD_NO_BLOCKS}}},
        {"the script ends in a block and before an argument",
         "begin_campaign a\nscenario",
         1,
         {{2, CD_MISSING_ARGUMENT}, {1, CD_UNCLOSED_BLOCK}, {1, CD_NO_SCENARIO}}},
        // An argument left out does not take the keyword after it: the fault is told on
        // the keyword's line, and the keyword after it acts.
        {"game_over_won with no film before end",
         "begin_campaign a\nscenario x.scn\nvictory\ngame_over_won\nend\nlost\n"
         "game_over_lost\nend\nend_campaign\n",
         1,
         {{4, CD_MISSING_ARGUMENT}, {7, CD_MISSING_ARGUMENT}}},
        {"reward, branch and else with nothing before the next keyword",
         "begin_campaign a\nscenario x.scn\nvictory\nreward\nbranch\nbranch b\nif b\n"
         "else\nend\nend_campaign\nbegin_campaign b\nscenario y.scn\nend_campaign\n",
         1,
         {{4, CD_MISSING_ARGUMENT}, {5, CD_MISSING_ARGUMENT}, {8, CD_MISSING_ARGUMENT}}},
        {"top-level keywords with nothing before the next keyword",
         "description\nplayer_nation\nstart_prestige\nbegin_campaign a\nscenario\n"
         "open_text\nend_campaign\n",
         1,
         {{1, CD_MISSING_ARGUMENT},
          {2, CD_MISSING_ARGUMENT},
          {3, CD_MISSING_ARGUMENT},
          {5, CD_MISSING_ARGUMENT},
          {6, CD_MISSING_ARGUMENT},
          {4, CD_NO_SCENARIO}}},
    };
    return cases;
}

// Runs the whole table through the compiler. The lists are compared complete and in order, so an
// extra, a missing or a moved diagnostic fails as surely as a wrong one.
TEST(CampaignCompiler, ScriptLinesGiveTheirDiagnosticsOnTheirLines)
{
    for (const ScriptCase& c : ScriptCases()) {
        // Puts the case's description into any failure below, since all cases share the same two
        // checks.
        SCOPED_TRACE(c.why);
        EXPECT_EQ(int(Compile(c.script)), c.compiled);
        EXPECT_EQ(Diagnostics(), c.diagnostics);
    }
}

// What the missing argument's message says, and that the result it stood in still
// ends the campaign.
TEST(CampaignCompiler, AMissingFilmIsToldAndTheGameOverStands)
{
    // The line after game_over_won holds "end". Were that word taken as the film's name, the
    // outcome would stay open and the block would not close cleanly.
    ASSERT_EQ(Compile("begin_campaign a\nscenario x.scn\nvictory\ngame_over_won\nend\n"
                      "end_campaign\n"),
              1);
    // A fatal check, because entry 0 is read next and would be stale or empty if nothing had been
    // reported.
    ASSERT_EQ(gCampaignDiagnosticCount, 1);
    EXPECT_STREQ(gCampaignDiagnostics[0].text,
                 "\"game_over_won\" has no file name after it (\"end\" follows)");
    // Index 1 is the victory outcome, in branches and in outcomes alike. The campaign's end is
    // stored as a special target in branch slot 0, so it can stand while the film name stays
    // empty.
    EXPECT_EQ(gCampaign.scenarios[0].branches[1][0].target, CAMPAIGN_WON);
    EXPECT_STREQ(gCampaign.scenarios[0].outcomes[1].gameOverCine, "");
}

// The checks after a compile: a scenario neither folder holds is told on its block's
// "scenario" line; a description the campaign list could not show, on the
// "description" line (or with no line when the script has none).
TEST(CampaignCompiler, TheChecksAfterTheCompileNameTheLineOfTheFault)
{
    // One temporary folder plays the scenario folder for all four cases. It holds here.scn and
    // desc.txt, so each other file named in the scripts is a missing one.
    TempDir dir;
    dir.write("here.scn", std::string("x"));
    dir.write("desc.txt", std::string("The long road\r\nA campaign.\r\n"));
    char scenarioDir[MAX_PATH_CHARS];
    // The whole buffer is kept and copied back at the end, as gScenarioDir is shared by every test
    // in the program.
    std::memcpy(scenarioDir, gScenarioDir, sizeof scenarioDir);
    std::snprintf(gScenarioDir, sizeof gScenarioDir, "%s", GamePath(dir.path()).c_str());
    // There is no expected return value here: each of these scripts must compile, and its faults
    // come only from the checks run afterwards.
    struct Case {
        const char* why;
        std::string script;
        std::vector<Diag> diagnostics;
    };
    const Case cases[] = {
        {"a scenario no folder holds, below other lines of its block",
         "description desc.txt\nbegin_campaign a\nopen_text t.txt\n\nscenario nothere.scn\n"
         "end_campaign\n",
         {{5, CD_SCENARIO_NOT_FOUND}, {3, CD_TEXT_NOT_FOUND}}},
        {"no description line",
         "begin_campaign a\nscenario here.scn\nend_campaign\n",
         {{0, CD_NO_DESCRIPTION}}},
        {"a description text that is not there",
         "start_prestige 5\ndescription gone.txt\nbegin_campaign a\nscenario here.scn\n"
         "end_campaign\n",
         {{2, CD_NO_DESCRIPTION}}},
        {"all found",
         "description desc.txt\nbegin_campaign a\nscenario here.scn\nend_campaign\n",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_EQ(Compile(c.script), 1);
        // The three checks add to the list the compile left, so they must follow it, and their
        // order here sets the order of the expected diagnostics.
        CheckCampaignScenarioFiles();
        CheckCampaignTextFiles();
        CheckCampaignDescription();
        EXPECT_EQ(Diagnostics(), c.diagnostics);
        // Each fault these checks can raise in the cases above must count as one that stops play,
        // unlike many of the compiler's own.
        for (int i = 0; i < gCampaignDiagnosticCount; ++i)
            EXPECT_TRUE(CampaignDiagnosticStopsPlay(gCampaignDiagnostics[i].kind));
    }
    EXPECT_EQ(gCampaignTitle, nullptr) << "the check keeps no text";
    // Puts the real scenario folder back before the temporary one goes away with dir.
    std::memcpy(gScenarioDir, scenarioDir, sizeof scenarioDir);
}

// The briefing and result texts a script names are looked for where the campaign's play
// reads them, the scenario folder with the user folder laid over it, not beside the
// script; what is not there is told on its line, naming both folders as the machine
// names them, and such a campaign is not saved. The description's refusal is as whole.
TEST(CampaignCompiler, NamedTextsAreLookedForWherePlayReadsThem)
{
    // Gives the test a program folder and a user folder of its own. It is declared before the
    // saved paths, so it is destroyed after them: the globals no longer point into these folders
    // when they go.
    TestFolders folders;
    // The data paths of the program folder, put back however the test ends.
    struct Paths {
        char exe[MAX_PATH_CHARS], scenario[MAX_PATH_CHARS], userScen[MAX_PATH_CHARS];
        Paths()
        {
            std::memcpy(exe, gExeDir, sizeof exe);
            std::memcpy(scenario, gScenarioDir, sizeof scenario);
            std::memcpy(userScen, gUserScenDir, sizeof userScen);
        }
        // The restore sits in a destructor because a failed ASSERT returns from the test at once
        // and would skip a restore written as its last lines.
        ~Paths()
        {
            std::memcpy(gExeDir, exe, sizeof exe);
            std::memcpy(gScenarioDir, scenario, sizeof scenario);
            std::memcpy(gUserScenDir, userScen, sizeof userScen);
        }
    } kept;
    // The paths may change only once kept has been constructed, or it would save the test folders
    // in place of the real ones.
    std::snprintf(gExeDir, sizeof gExeDir, "%s", GamePath(folders.program.path()).c_str());
    std::snprintf(gScenarioDir, sizeof gScenarioDir, "%s",
                  GamePath(folders.program.path() + "scenario/").c_str());
    std::snprintf(gUserScenDir, sizeof gUserScenDir, "%s",
                  GamePath(folders.program.path() + "userscen/").c_str());
    // Built without GamePath, because the messages must show folders as the machine writes them,
    // whereas the globals above hold the game's own form.
    const std::string userScenario = folders.user.path() + "scenario/";
    const std::string ownScenario = folders.program.path() + "scenario/";
    folders.program.write("scenario/here.scn", std::string("x"));
    folders.program.write("scenario/lost.txt", std::string("Lost.\r\n"));
    // Beside the script, where the editor's box opened: not where play reads them.
    folders.user.write("brief.txt", std::string("Briefing\r\n"));
    folders.user.write("won.txt", std::string("Won.\r\n"));
    folders.user.write("desc.txt", std::string("Tour\r\n"));
    const std::string script = "description desc.txt\nbegin_campaign a\nscenario here.scn\n"
                               "open_text brief.txt\nvictory\nvictory_text won.txt\nend\nlost\n"
                               "victory_text lost.txt\nend\nend_campaign\n";
    const auto text = [](int i) { return std::string(gCampaignDiagnostics[i].text); };
    const auto check = [] {
        CheckCampaignScenarioFiles();
        CheckCampaignTextFiles();
        CheckCampaignDescription();
    };

    ASSERT_EQ(Compile(script), 1);
    check();
    // Fatal, since the three messages are read by index next.
    ASSERT_EQ(Diagnostics(),
              (std::vector<Diag>{
                  {4, CD_TEXT_NOT_FOUND}, {6, CD_TEXT_NOT_FOUND}, {1, CD_NO_DESCRIPTION}}));
    // The user's scenario folder is named first, as it lies over the program's.
    const std::string places = "it looks in " + userScenario + " or " + ownScenario;
    EXPECT_EQ(text(0), "the game will not find the briefing text brief.txt: " + places);
    EXPECT_EQ(text(1), "the game will not find the result text won.txt: " + places);
    EXPECT_EQ(text(2), "the campaign list will not find the description text desc.txt: " + places);
    for (int i = 0; i < gCampaignDiagnosticCount; ++i) {
        EXPECT_TRUE(CampaignDiagnosticStopsPlay(gCampaignDiagnostics[i].kind));
        // A backslash would betray a path passed on in the game's form without being turned back.
        EXPECT_EQ(text(i).find('\\'), std::string::npos) << "no path in the game's form";
    }

    // A scenario is looked for in the scenario folders, then in the user scenario ones.
    ASSERT_EQ(Compile("description desc.txt\nbegin_campaign a\nscenario gone.scn\n"
                      "end_campaign\n"),
              1);
    // Only the scenario check is run here. The description desc.txt is still missing from the
    // scenario folders, and running the description check would add a second diagnostic.
    CheckCampaignScenarioFiles();
    ASSERT_EQ(Diagnostics(), (std::vector<Diag>{{3, CD_SCENARIO_NOT_FOUND}}));
    EXPECT_EQ(text(0), "the game will not find the scenario gone.scn: " + places + ", then in " +
                           folders.user.path() + "userscen/ or " + folders.program.path() +
                           "userscen/");

    // Copied where play reads them, from either folder, they are found.
    folders.user.write("scenario/brief.txt", std::string("Briefing\r\n"));
    // The user's folder now has the briefing and the description, the program's has the result
    // text. Finding all three shows that each folder is enough by itself.
    folders.user.write("scenario/desc.txt", std::string("Tour\r\n"));
    folders.program.write("scenario/won.txt", std::string("Won.\r\n"));
    // Compiled again to empty the list; the earlier refusals would otherwise still be in it.
    ASSERT_EQ(Compile(script), 1);
    check();
    EXPECT_EQ(Diagnostics(), std::vector<Diag>{});
}

// Checks what is left in the image after scripts with faults: a refused item must leave its field
// at the blank value and must not disturb its neighbours. The numbers given to run are positions
// in ScriptCases.
TEST(CampaignCompiler, TheImageHoldsWhatWasUnderstood)
{
    const std::vector<ScriptCase>& cases = ScriptCases();
    // Returns the address of the global image, the same one each time. After the next run the
    // pointer shows the new campaign, so checks on one case must end before the next starts.
    auto run = [&](int i) {
        Compile(cases[size_t(i)].script);
        return &gCampaign;
    };

    // The unknown word costs nothing else.
    CampaignImage* c = run(0);
    EXPECT_EQ(c->scenarioCount, 1);
    EXPECT_STREQ(c->scenarios[0].scenario, "dunmere.scn");

    // The duplicate label: the message box names both labels and their numbers.
    gDebugMessageCount = 0;
    run(3);
    EXPECT_EQ(gDebugMessageCount, 1);
    // The second label was written as a capital A but is shown in lower case: labels are folded
    // before they are compared.
    EXPECT_EQ(gLastDebugMessage, "Fatal Error in Script token a[0] = token a[1] \n");

    c = run(4);
    // An unused slot holds 0, which is also the number of the first block, so the diagnostic is
    // what tells a refused branch from a real one to block 0.
    EXPECT_EQ(c->scenarios[0].branches[1][0].target, 0) << "nothing stored for the branch";

    c = run(5);
    EXPECT_EQ(c->scenarios[0].outcomes[0].reward, 100);
    EXPECT_EQ(c->scenarios[0].outcomes[1].reward, 0) << "read at top level, not in the block";

    c = run(6);
    EXPECT_STREQ(c->campaignDescFName, "");
    // Fifteen letters and ".scn" make 19 characters, the longest name that fits a 20-byte field
    // with its terminator. The open_text name has sixteen letters and ".txt", 20 in all, and is
    // refused.
    EXPECT_STREQ(c->scenarios[0].scenario, "abcdefghijklmno.scn") << "19 characters fit";
    EXPECT_STREQ(c->scenarios[0].openText, "");

    c = run(8);
    // The script gives "start_prestige 9" inside a block, where it must not reach the campaign's
    // own value.
    EXPECT_EQ(c->startPrestige, 0);
    EXPECT_EQ(c->scenarios[0].outcomes[0].reward, 0);

    c = run(9);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(c->scenarios[0].branches[1][k].target, 1);
    // Slot 4 is the fifth and last branch. The "if b" after the refused sixth must not fall back
    // on it, which would make an unconditional branch conditional.
    EXPECT_EQ(c->scenarios[0].branches[1][4].ifPlayed, 0) << "the refused branch's if";
    EXPECT_EQ(c->scenarios[0].branches[3][0].target, 1);
    // A condition of 0 means none was given, and the first block's number is 0 as well. The "if a"
    // is therefore reported and the slot keeps 0.
    EXPECT_EQ(c->scenarios[0].branches[3][0].ifPlayed, 0);

    c = run(10);
    EXPECT_EQ(c->scenarios[0].branches[1][0].target, 1);
    EXPECT_EQ(c->scenarios[0].branches[1][0].ifPlayed, 1);
    // Here -1 means that no else was stored. It cannot be 0, because 0 is a valid else that leads
    // to the first block.
    EXPECT_EQ(c->scenarios[0].branches[1][0].elseTarget, -1);

    c = run(11);
    // Neither 40000 nor "12ab" is stored. A number that does not fit is dropped whole, not cut
    // down to some other value.
    EXPECT_EQ(c->startPrestige, 0);
    EXPECT_EQ(c->playerNation, 0);
    EXPECT_EQ(c->scenarios[0].prestigeCap, 0);

    c = run(12);
    // Block b counts because its label stands first on its line, though its body was skipped. The
    // count follows the declared labels, not the blocks that were read.
    EXPECT_EQ(c->scenarioCount, 2);
    EXPECT_STREQ(c->scenarios[0].scenario, "x.scn");
    EXPECT_STREQ(c->scenarios[1].scenario, "") << "block b was never read";

    c = run(13);
    // The compile still returns 1 here, so a caller cannot take that result to mean there is a
    // block to play. The prestige read before the stray begin_campaign is kept.
    EXPECT_EQ(c->scenarioCount, 0);
    EXPECT_EQ(c->startPrestige, 5);
}

// Fills the fields from one script without faults, with keywords and names in mixed case and
// several pairs on one line, to show that neither matters and that text is stored in lower case.
TEST(CampaignCompiler, ASoundScriptCompilesEveryField)
{
    const std::string script = "START_PRESTIGE 500\n"
                               "Player_Nation UK\n"
                               "Description Camp.TXT\n"
                               "generic_win_cine gw.mov generic_loss_cine gl.mov\n"
                               "begin_campaign One\n"
                               "Scenario Dunmere.SCN\n"
                               "open_cine o.mov open_text o.txt open_voice o.wav\n"
                               "prestige_mod 120 prestige_cap 9000\n"
                               "Victory\n"
                               "Reward 800\n"
                               "victory_cine v.mov victory_text v.txt victory_voice v.wav\n"
                               "Branch two\n"
                               "Branch three\n"
                               "Game_Over_Won Win.MOV\n"
                               "End\n"
                               "Lost\n"
                               "branch three\n"
                               "if two\n"
                               "else one\n"
                               "game_over_lost l.mov\n"
                               "end\n"
                               "End_Campaign\n"
                               "begin_campaign two\nscenario kaldvik.scn\nend_campaign\n"
                               "begin_campaign three\nscenario sarrat.scn\nend_campaign\n";
    ASSERT_EQ(Compile(script), 1);
    EXPECT_EQ(Diagnostics(), std::vector<Diag>{});
    const CampaignImage& c = gCampaign;
    EXPECT_EQ(c.scenarioCount, 3);
    EXPECT_EQ(c.startPrestige, 500);
    EXPECT_EQ(c.playerNation, 9) << "uk";
    EXPECT_STREQ(c.campaignDescFName, "camp.txt");
    EXPECT_STREQ(c.genericWinCine, "gw.mov");
    EXPECT_STREQ(c.genericLossCine, "gl.mov");
    const CampaignScenario& one = c.scenarios[0];
    EXPECT_STREQ(one.scenario, "dunmere.scn");
    EXPECT_STREQ(one.openCine, "o.mov");
    EXPECT_STREQ(one.openText, "o.txt");
    EXPECT_STREQ(one.openVoice, "o.wav");
    EXPECT_EQ(one.prestigeMod, 120);
    EXPECT_EQ(one.prestigeCap, 9000);
    // Victory is outcome 1 and lost is outcome 3; the branches use the same indexes.
    const CampaignOutcome& won = one.outcomes[1];
    EXPECT_EQ(won.reward, 800);
    EXPECT_STREQ(won.victoryCine, "v.mov");
    EXPECT_STREQ(won.victoryText, "v.txt");
    EXPECT_STREQ(won.victoryVoice, "v.wav");
    EXPECT_STREQ(won.gameOverCine, "win.mov");
    // The first branch fills slot 0; game_over_won then makes it the campaign's end.
    EXPECT_EQ(one.branches[1][0].target, CAMPAIGN_WON);
    // Block numbers count from 0 in script order, so "three" is 2. It was the second branch and
    // stays in slot 1: the game over replaces the target in slot 0 without moving the others.
    EXPECT_EQ(one.branches[1][1].target, 2);
    EXPECT_EQ(one.branches[1][2].target, 0);
    // game_over_lost after a branch with its if/else: slot 0 becomes the loss.
    EXPECT_EQ(one.branches[3][0].target, CAMPAIGN_LOST);
    // Only the target was replaced. The condition "if two" (1) and "else one" (0) given to the
    // earlier branch remain in the slot.
    EXPECT_EQ(one.branches[3][0].ifPlayed, 1);
    EXPECT_EQ(one.branches[3][0].elseTarget, 0);
    EXPECT_STREQ(c.scenarios[1].scenario, "kaldvik.scn");
    EXPECT_STREQ(c.scenarios[2].scenario, "sarrat.scn");
    // Blocks past the count stay blank.
    EXPECT_STREQ(c.scenarios[3].scenario, "");
    EXPECT_EQ(CheckCampaignImage(c), 1);

    // A branch given after game_over_won goes behind it, not over it.
    ASSERT_EQ(Compile("begin_campaign a\nscenario x.scn\nvictory\ngame_over_won w.mov\n"
                      "branch b\nend\nend_campaign\nbegin_campaign b\nscenario y.scn\n"
                      "end_campaign\n"),
              1);
    // The order of the lines matters. A game over given first takes slot 0 and the branch gets
    // slot 1, whereas after a branch it overwrites that branch's target.
    EXPECT_EQ(gCampaign.scenarios[0].branches[1][0].target, CAMPAIGN_WON);
    EXPECT_EQ(gCampaign.scenarios[0].branches[1][1].target, 1);
}

// Tests the limit of 50 blocks from both sides: the fiftieth is stored in full, and one more is
// reported without spoiling the rest or failing the compile.
TEST(CampaignCompiler, FiftyBlocksCompileTheFiftyFirstIsReported)
{
    std::string script;
    for (int i = 0; i < 51; ++i)
        script += "begin_campaign b" + std::to_string(i) + "\nscenario s.scn\nend_campaign\n";
    ASSERT_EQ(Compile(script), 1);
    EXPECT_EQ(gCampaign.scenarioCount, 50);
    // The 51st block starts on line 151: its label is refused, so its keywords are met
    // at top level.
    const std::vector<Diag> want = {{151, CD_TOO_MANY_BLOCKS},
                                    {151, CD_UNDECLARED_LABEL},
                                    {152, CD_MISPLACED_KEYWORD},
                                    {152, CD_UNKNOWN_WORD},
                                    {153, CD_MISPLACED_KEYWORD}};
    EXPECT_EQ(Diagnostics(), want);
    EXPECT_STREQ(gCampaign.scenarios[49].scenario, "s.scn");
}

// --- The .cam file ----------------------------------------------------------------

class CampaignFile : public ::testing::Test {
  protected:
    // Compiles a sound campaign of two blocks with a condition, an else and a loss, and keeps a
    // copy in good. The tests can then overwrite gCampaign and still have the image to compare
    // with. A failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_EQ(Compile("start_prestige 300\ndescription d.txt\nplayer_nation ru\n"
                          "begin_campaign a\nscenario x.scn\nvictory\nreward 10\nbranch b\n"
                          "if b\nelse a\nend\nlost\ngame_over_lost l.mov\nend\nend_campaign\n"
                          "begin_campaign b\nscenario y.scn\nend_campaign\n"),
                  1);
        // A return of 1 does not rule out diagnostics, so the count is checked as well.
        ASSERT_EQ(gCampaignDiagnosticCount, 0);
        good = gCampaign;
    }
    // Writes an image to a file of exactly the given size and returns its path in the game's form.
    // A smaller size cuts the image off, a larger one pads it with zero bytes.
    std::string Write(const std::string& name, const CampaignImage& image, size_t size)
    {
        std::vector<uint8_t> bytes(size, 0);
        // The smaller of the two sizes is copied, so a long file does not read past the image and
        // a short one does not write past the buffer.
        std::memcpy(bytes.data(), &image, std::min(size, sizeof image));
        dir.write(name, bytes);
        return GamePath(dir.file(name));
    }
    TempDir dir;
    CampaignImage good;
};

TEST_F(CampaignFile, WrittenAndLoadedBack)
{
    const std::string path = GamePath(dir.file("a.cam"));
    ASSERT_EQ(WriteCompiledCampaign(path.c_str()), 1);
    // The exact size is part of the file format: the loader refuses a file one byte shorter or
    // longer.
    EXPECT_EQ(dir.read("a.cam").size(), 31944u);
    // Wiped first, or a load that did nothing would pass the comparison with the image still in
    // memory.
    std::memset(&gCampaign, 0, sizeof gCampaign);
    ASSERT_EQ(LoadCampaignFile(path.c_str()), 1);
    EXPECT_EQ(std::memcmp(&gCampaign, &good, sizeof good), 0);
    // Else 0 leads to the first block, and must not come back as the -1 that means no else.
    EXPECT_EQ(gCampaign.scenarios[0].branches[1][0].elseTarget, 0);
}

TEST_F(CampaignFile, ABadFileIsRefusedAndChangesNothing)
{
    struct Bad {
        const char* why;
        // A plain function pointer is enough, since none of the lambdas captures anything.
        void (*spoil)(CampaignImage&);
        size_t size;
    };
    // Each entry breaks one rule. The image has two blocks, 0 and 1, so target 2 is the first
    // value past them; for an else, -1 is allowed and -2 is the first that is not. The fifty-block
    // array is checked to its end, unused blocks included.
    const Bad bad[] = {
        {"one byte short", [](CampaignImage&) {}, 31943},
        {"one byte long", [](CampaignImage&) {}, 31945},
        {"no block", [](CampaignImage& c) { c.scenarioCount = 0; }, 31944},
        {"51 blocks", [](CampaignImage& c) { c.scenarioCount = 51; }, 31944},
        {"an unterminated scenario name",
         [](CampaignImage& c) { std::memset(c.scenarios[0].scenario, 'x', 20); }, 31944},
        {"an unterminated name in an unused block",
         [](CampaignImage& c) { std::memset(c.scenarios[49].outcomes[3].gameOverCine, 'x', 20); },
         31944},
        {"a description in another folder",
         [](CampaignImage& c) { std::strcpy(c.campaignDescFName, "..\\d.txt"); }, 31944},
        {"a branch past the blocks",
         [](CampaignImage& c) { c.scenarios[1].branches[0][0].target = 2; }, 31944},
        {"a negative condition",
         [](CampaignImage& c) { c.scenarios[0].branches[1][0].ifPlayed = -1; }, 31944},
        {"an else past the blocks",
         [](CampaignImage& c) { c.scenarios[0].branches[1][0].elseTarget = -2; }, 31944},
        {"nation 21", [](CampaignImage& c) { c.playerNation = 21; }, 31944},
    };
    CampaignImage before = good;
    // The good image has 300 here. With 77 in memory, a loader that copied the file in before
    // refusing it would be caught by the comparison below.
    before.startPrestige = 77; // what is in memory before the load
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.why);
        // A fresh copy for each entry, so that the faults do not add up.
        CampaignImage spoilt = good;
        b.spoil(spoilt);
        const std::string path = Write("bad.cam", spoilt, b.size);
        gCampaign = before;
        // Cleared so that the reason found afterwards comes from this load and not from an earlier
        // entry.
        ClearLoadError();
        EXPECT_EQ(LoadCampaignFile(path.c_str()), 0);
        EXPECT_NE(gLastLoadError[0], 0) << "a reason is given";
        EXPECT_EQ(std::memcmp(&gCampaign, &before, sizeof before), 0);
    }
    // The ends of a campaign and an else that names no block are sound values.
    CampaignImage ends = good;
    // The values are target, condition and else. An end of the campaign is accepted as a target
    // and as an else, and -1 as an else.
    ends.scenarios[1].branches[2][0] = {CAMPAIGN_WON, 1, CAMPAIGN_LOST};
    ends.scenarios[1].branches[2][1] = {1, 1, -1};
    EXPECT_EQ(LoadCampaignFile(Write("ends.cam", ends, sizeof ends).c_str()), 1);
    // A file that cannot be opened is refused with 0 like a bad one.
    EXPECT_EQ(LoadCampaignFile(GamePath(dir.file("missing.cam")).c_str()), 0);
}

TEST(CampaignData, TheDefaultCampaignLoadsFromTheDataSet)
{
    const std::string path = GamePath(DatasetDir() + "scenario/westward.cam");
    // Fatal, and prints the loader's reason, because the checks below would otherwise read
    // whatever an earlier test left in gCampaign.
    ASSERT_EQ(LoadCampaignFile(path.c_str()), 1) << gLastLoadError;
    EXPECT_EQ(gCampaign.scenarioCount, 2);
    EXPECT_EQ(gCampaign.playerNation, 1);
    EXPECT_STREQ(gCampaign.scenarios[0].scenario, "ww1ford.scn");
    EXPECT_EQ(gCampaign.scenarios[0].branches[1][0].target, 1);
    // In the last block a brilliant victory (0) wins the campaign and a defeat (3) loses it, both
    // by special targets instead of block numbers.
    EXPECT_EQ(gCampaign.scenarios[1].branches[0][0].target, CAMPAIGN_WON);
    EXPECT_EQ(gCampaign.scenarios[1].branches[3][0].target, CAMPAIGN_LOST);
}

// The editor command: a cancelled pick or an unreadable script writes nothing; a
// cancelled output name leaves the compiled image in memory and no file.
TEST_F(CampaignFile, TheEditorCommandKeepsTheImageWhenNothingIsWritten)
{
    // The whole block stands on one line. That is allowed as long as begin_campaign comes first on
    // it.
    dir.write("tour.txt",
              std::string("description d.txt\nbegin_campaign a scenario q.scn end_campaign"));
    dir.write("d.txt", std::string("Tour\r\n"));
    // The scenario the campaign names, in the scenario folder where the game finds it:
    // a campaign naming a file the game would not find is not offered for saving.
    dir.write("q.scn", std::string("x"));
    char scenarioDir[MAX_PATH_CHARS];
    std::memcpy(scenarioDir, gScenarioDir, sizeof scenarioDir);
    // The script's own folder serves as the scenario folder too, so q.scn and d.txt are found and
    // the command gets as far as asking for an output name.
    std::snprintf(gScenarioDir, sizeof gScenarioDir, "%s", GamePath(dir.path()).c_str());
    // The open box cancelled; a name the box refuses, then cancelled; the script, then
    // the save box cancelled.
    DialogScript boxes;
    // The answers are used up in order over three calls: one for the first, two for the second and
    // two for the third.
    boxes.Key(KEY_ESCAPE)
        .AnswerFileBox(GamePath(dir.file("missing.txt")))
        .Key(KEY_ESCAPE)
        .AnswerFileBox(GamePath(dir.file("tour.txt")))
        .Key(KEY_ESCAPE);
    EXPECT_EQ(CompileCampaignScript(), 0);
    EXPECT_EQ(CompileCampaignScript(), 0);
    EXPECT_EQ(CompileCampaignScript(), 0) << "the output name was not given";
    // Together these show that the boxes opened matched the answers prepared, so no call stopped
    // early or asked for more.
    EXPECT_TRUE(boxes.finished());
    EXPECT_EQ(boxes.unanswered(), 0);
    std::memcpy(gScenarioDir, scenarioDir, sizeof scenarioDir);
    // SetUp left two blocks in memory. One block naming q.scn proves that the third call replaced
    // that image before its save box was cancelled.
    EXPECT_EQ(gCampaign.scenarioCount, 1);
    EXPECT_STREQ(gCampaign.scenarios[0].scenario, "q.scn");
}

} // namespace
