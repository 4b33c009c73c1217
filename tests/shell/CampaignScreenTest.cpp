// Covers Src/shell/Campaignscrn.cpp.
// The campaign selection screen as a player meets it: from the start menu's campaign
// button through the list, a campaign's description, the two prestige percentages and
// the help line, back and Esc, and the start of a campaign by the button and by a
// second click on the chosen row; then the list over folders made for each case.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Campaign.h"
#include "data/CampaignProgress.h"
#include "data/Files.h"
#include "data/Text.h"
#include "engine/Draw.h"
#include "engine/Elements.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Modal.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"
#include "platform/Window.h"
#include "rules/GameState.h"
#include "shell/Campaignscrn.h"
#include "shell/Init.h"
#include "shell/Scenscrn.h"
#include "support/HeadlessPlayer.h"
#include "support/PrestigeSteps.h"
#include "support/ScreenPng.h"
#include "support/TestName.h"
#include "support/TestSupport.h"

namespace {

// The start menu's campaign button and the middle of the screen's own buttons.
constexpr int CAMPAIGN_BUTTON_X = 420, CAMPAIGN_BUTTON_Y = 555;
constexpr int ROW_X = 166;
int RowY(int row)
{
    return 218 + 33 * row + 14;
}
constexpr int ARROW_X = 316;
constexpr int DESC_UP_Y = 41, DESC_DOWN_Y = 185, LIST_UP_Y = 223, LIST_DOWN_Y = 336;
constexpr int PRESTIGE_X = 98;
constexpr int UP_0_Y = 465, DOWN_0_Y = 513, UP_1_Y = 534, DOWN_1_Y = 582;
constexpr int BACK_X = 284, START_X = 253, BOTTOM_Y = 556;
// A point over the backdrop only, and one over the list's down arrow (no help text).
constexpr int EMPTY_X = 600, EMPTY_Y = 450;

bool Flag(int entry, uint16_t flag)
{
    return gCampaignButtons[entry].flags & flag;
}

// A campaign of one block in `folder`: its ".cam", and its text file unless text is
// null. The text's first line is the title.
void WriteCampaign(const std::string& folder, const std::string& file, int nation, const char* text)
{
    const std::string stem = file.substr(0, file.find('.'));
    // The description's name is at most 19 characters.
    const std::string desc = stem.substr(0, 12) + "_d.txt";
    const std::string script =
        "description " + desc + "\nbegin_campaign one\nscenario dunmere.scn\nend_campaign\n";
    ASSERT_EQ(CompileCampaignText(script.data(), script.size()), 1) << file;
    gCampaign.playerNation = uint8_t(nation);
    ASSERT_EQ(WriteCompiledCampaign(GamePath(folder + file).c_str()), 1) << file;
    if (!text) return;
    std::FILE* f = std::fopen((folder + desc).c_str(), "wb");
    ASSERT_TRUE(f);
    std::fputs(text, f);
    std::fclose(f);
}

// The first scenario of every test campaign, from the data set, so that a campaign
// begun from a test folder finds what it plays.
void CopyDunmere(const std::string& folder)
{
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(DatasetDir() + "scenario/"))
        if (entry.path().filename().string().rfind("dunmere", 0) == 0)
            fs::copy_file(entry.path(), folder + entry.path().filename().string(),
                          fs::copy_options::overwrite_existing);
}

void UseScenarioFolder(const std::string& folder)
{
    std::snprintf(gScenarioDir, sizeof gScenarioDir, "%s", GamePath(folder).c_str());
}

HeadlessPlayer& OpenScreen(HeadlessPlayer& player)
{
    return player.Wait(4)
        .Do([] { ASSERT_EQ(gGameMode, MODE_START_MENU); })
        .Click(CAMPAIGN_BUTTON_X, CAMPAIGN_BUTTON_Y)
        .Wait(4)
        .Do([] { ASSERT_EQ(gGameMode, MODE_CAMPAIGN_SELECT); });
}

std::vector<std::string> ListedFiles()
{
    std::vector<std::string> out;
    for (int i = 0; i < gCampaignCount; ++i)
        out.push_back(gCampaignList[i].fileName ? gCampaignList[i].fileName : "(none)");
    return out;
}

// Pixels of a text colour in an element's rectangle of the back buffer.
int TextPixelsIn(int element, int colour)
{
    const ScreenElement& e = gScreenElements[element];
    const uint16_t ink = TextColourToPixel16(colour);
    int n = 0;
    for (int y = e.y1; y <= e.y2; ++y)
        for (int x = e.x1; x <= e.x2; ++x)
            if (gBackSurface->row(y)[x] == ink) ++n;
    return n;
}

// Whether the back buffer shows the bare start backdrop in the strip left of a row,
// where the row's flag stands.
bool FlagStripIsBackdrop(int row)
{
    Surface backdrop;
    backdrop.Allocate(SCREEN_WIDTH, SCREEN_HEIGHT);
    SurfaceView all{0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, &backdrop};
    DrawShape(&all, &gShapesStart, 0, 0, 0);
    const int top = 218 + 33 * row;
    for (int y = top; y <= top + 27; ++y)
        for (int x = 4; x < 33; ++x)
            if (backdrop.row(y)[x] != gBackSurface->row(y)[x]) return false;
    return true;
}

// Twelve short lines, each of which fits the box: twelve wrapped lines.
constexpr const char* LONG_TEXT =
    "The Long March\r\nLine one\r\nLine two\r\nLine three\r\nLine four\r\nLine five\r\n"
    "Line six\r\nLine seven\r\nLine eight\r\nLine nine\r\nLine ten\r\nLine eleven\r\n"
    "Line twelve\r\n";
constexpr const char* SHORT_TEXT = "Short Hop\r\nTwo lines\r\nonly.\r\n";

} // namespace

// The table as data: every entry on the screen, every clickable one with a click, every
// picture and help text in the data set and short enough for the help line.
TEST(CampaignScreen, EveryEntryHasItsPictureTextAndHandler)
{
    HeadlessPlayer player(TestName());
    player.Wait(2).Do([] {
        ASSERT_EQ(CountHotspots(gCampaignButtons), CAMPAIGN_ENTRIES);
        const ScreenElement& help = gScreenElements[SCENARIO_HELP_ELEMENT];
        for (int i = 0; i < CAMPAIGN_ENTRIES; ++i) {
            SCOPED_TRACE(i);
            const HotspotRecord& h = gCampaignButtons[i];
            EXPECT_EQ(h.hover, CampaignScreenHover);
            // The two numbers and the backdrop only give help.
            if (i != CAMPAIGN_PRESTIGE_NUMBER_0 && i != CAMPAIGN_PRESTIGE_NUMBER_1 &&
                i != CAMPAIGN_BACKDROP) {
                EXPECT_TRUE(h.click);
            }
            if (h.textId >= 0) {
                const char* text = GetText(TEXT_GUI, h.textId);
                ASSERT_TRUE(text && *text && std::strcmp(text, "-") != 0) << h.textId;
                EXPECT_LE(GetTextWidth(text), help.x2 - help.x1) << text;
            }
        }
        EXPECT_GT(gShapesMgScen.count, uint32_t(MGSCEN_PERSON));
    });
    // The data set's own campaigns, whatever their number, each with its title.
    OpenScreen(player).Do([] {
        for (int i = 0; i < gCampaignCount; ++i) {
            EXPECT_TRUE(gCampaignList[i].title && *gCampaignList[i].title) << i;
            EXPECT_TRUE(gCampaignList[i].description) << i;
        }
    });
    player.Click(ROW_X, RowY(0)).Move(EMPTY_X, EMPTY_Y).Wait(8).Capture("data-set-campaigns");
    player.Run();
}

// The walk's player over a scenario folder of two campaigns, a long description and a
// short one. The steps only queue the script: it is played, and its checks run, when the
// test runs the player at the end.
class CampaignScreenWalk : public ::testing::Test {
  protected:
    void SetUp() override
    {
        WriteCampaign(folder.path(), "alpha.cam", 1, LONG_TEXT);
        WriteCampaign(folder.path(), "beta.cam", 3, SHORT_TEXT);
        CopyDunmere(folder.path());
        player.Wait(4).Do([this] { UseScenarioFolder(folder.path()); });
    }

    // The start menu's button opens the list of the two, nothing chosen.
    void OpenTheList()
    {
        OpenScreen(player).Move(EMPTY_X, EMPTY_Y).Wait(8).Do([] {
            ASSERT_EQ(ListedFiles(), (std::vector<std::string>{"alpha.cam", "beta.cam"}));
            EXPECT_STREQ(gCampaignList[0].title, "The Long March");
            EXPECT_EQ(gCampaignList[0].nation, 1);
            EXPECT_EQ(gSelectedCampaign, -1);
            EXPECT_EQ(gCampaignListTop, 0);
            // Two rows in use, two hidden; nothing to start before a choice.
            for (int row = 0; row < CAMPAIGN_ROWS; ++row) {
                EXPECT_EQ(Flag(row, HOTSPOT_ACTIVE), row < 2) << row;
                EXPECT_EQ(Flag(row, HOTSPOT_VISIBLE), row < 2) << row;
            }
            EXPECT_FALSE(Flag(CAMPAIGN_START, HOTSPOT_ACTIVE));
            for (int32_t mod : gPrestigeMod)
                EXPECT_EQ(mod, 100);
            // Over the backdrop the help line shows the screen's own help.
            EXPECT_EQ(gLastActiveButton, CAMPAIGN_BACKDROP);
            EXPECT_GT(TextPixelsIn(SCENARIO_HELP_ELEMENT, 9), 0);
        });
        player.Capture("0-list");
    }

    // With nothing chosen the description arrows scroll nothing.
    void ScrollNoDescription()
    {
        player.Click(ARROW_X, DESC_DOWN_Y).Click(ARROW_X, DESC_DOWN_Y).Wait(2).Do([] {
            EXPECT_EQ(gDescriptionScroll, 0);
            EXPECT_EQ(gDescriptionLines, 0);
        });
    }

    // A click chooses the row: its description, the start button, only that row lit.
    void ChooseTheLongMarch()
    {
        player.Click(ROW_X, RowY(0)).Wait(2).Do([] {
            EXPECT_EQ(gSelectedCampaign, 0);
            EXPECT_EQ(gGameMode, MODE_CAMPAIGN_SELECT) << "one click only chooses";
            EXPECT_TRUE(Flag(CAMPAIGN_START, HOTSPOT_ACTIVE));
            EXPECT_EQ(gDescriptionScroll, 0);
            EXPECT_EQ(gDescriptionLines, 12);
            for (int row = 0; row < CAMPAIGN_ROWS; ++row)
                EXPECT_EQ(Flag(row, HOTSPOT_SELECTED), row == 0) << row;
        });
        player.Move(EMPTY_X, EMPTY_Y).Wait(8).Capture("1-long-march-chosen");
    }

    // Down stops at the last seven of the twelve lines; Up goes back a line at a time.
    // Another row shows its description from the first line, and so does coming back.
    void ScrollTheDescriptionsOfBoth()
    {
        for (int i = 0; i < 8; ++i)
            player.Click(ARROW_X, DESC_DOWN_Y).Wait(1);
        player.Wait(2).Do([] { EXPECT_EQ(gDescriptionScroll, 12 - 7); });
        player.Capture("2-description-scrolled");
        player.Click(ARROW_X, DESC_UP_Y).Wait(2).Do([] { EXPECT_EQ(gDescriptionScroll, 4); });
        player.Click(ROW_X, RowY(1)).Wait(2).Do([] {
            EXPECT_EQ(gSelectedCampaign, 1);
            EXPECT_EQ(gDescriptionScroll, 0);
            EXPECT_EQ(gDescriptionLines, 2);
            EXPECT_TRUE(Flag(1, HOTSPOT_SELECTED) && !Flag(0, HOTSPOT_SELECTED));
        });
        player.Click(ARROW_X, DESC_DOWN_Y).Wait(2).Do([] { EXPECT_EQ(gDescriptionScroll, 0); });
        player.Move(EMPTY_X, EMPTY_Y).Wait(8).Capture("3-short-hop-chosen");
        player.Click(ARROW_X, DESC_DOWN_Y).Click(ROW_X, RowY(0)).Wait(2).Do([] {
            EXPECT_EQ(gSelectedCampaign, 0);
            EXPECT_EQ(gDescriptionScroll, 0);
        });
    }

    // Prestige in steps of 25: 100 up to 500, one more wraps to 0, one down wraps to 500.
    void StepThePrestige()
    {
        ::StepThePrestige(player, {PRESTIGE_X, UP_0_Y, DOWN_0_Y, UP_1_Y, DOWN_1_Y});
    }

    // The help line: the start button's help, and empty over an arrow that has none.
    void ReadTheHelpLine()
    {
        player.Move(START_X, BOTTOM_Y).Wait(8).Do([] {
            EXPECT_EQ(gLastActiveButton, CAMPAIGN_START);
            EXPECT_GT(TextPixelsIn(SCENARIO_HELP_ELEMENT, 9), 0);
        });
        player.Capture("4-prestige-and-start-help");
        player.Move(ARROW_X, LIST_DOWN_Y).Wait(8).Do([] {
            EXPECT_EQ(gLastActiveButton, CAMPAIGN_LIST_DOWN);
            EXPECT_EQ(TextPixelsIn(SCENARIO_HELP_ELEMENT, 9), 0);
        });
    }

    // Back to the start menu; the list is let go. Coming again starts afresh, and Esc
    // leaves as the back button does.
    void LeaveByBackAndByEsc()
    {
        player.Click(BACK_X, BOTTOM_Y).Wait(4).Do([] {
            EXPECT_EQ(gGameMode, MODE_START_MENU);
            EXPECT_EQ(gCampaignCount, 0);
        });
        OpenScreen(player).Do([] {
            EXPECT_EQ(gSelectedCampaign, -1);
            EXPECT_EQ(gPrestigeMod[0], 100);
            EXPECT_EQ(gPrestigeMod[1], 100);
            EXPECT_EQ(gCampaignCount, 2);
        });
        player.Key(KEY_ESCAPE).Wait(4).Do([] {
            EXPECT_EQ(gGameMode, MODE_START_MENU);
            EXPECT_EQ(gCampaignCount, 0);
        });
    }

    // Once more, and begin the long march with the start button: what an earlier
    // campaign and game left behind goes, the player leads slot 0 against the computer.
    void BeginTheLongMarchWithTheStartButton()
    {
        OpenScreen(player)
            .Click(START_X, BOTTOM_Y)
            .Wait(2)
            .Do([] { EXPECT_EQ(gGameMode, MODE_CAMPAIGN_SELECT) << "begun with nothing chosen"; })
            .Click(ROW_X, RowY(0))
            .Click(PRESTIGE_X, DOWN_0_Y)
            .Click(PRESTIGE_X, UP_1_Y)
            .Wait(2)
            .Do([] {
                gCampaignState.played[3] = 1;
                gCampaignState.triggerPrestige = 77;
                std::snprintf(gCampaignState.campaignFile, sizeof gCampaignState.campaignFile, "%s",
                              "an-earlier-campaign.cam");
                gPlayerTable[0].computer = 1;
                gPlayerTable[1].computer = 0;
                gPlayerTable[2].missionExperience[5] = 9;
                gPlayerTable[0].missionExperience[0] = 4;
                gMyPlayerSlot = 255;
            })
            .Capture("5-before-start")
            .Click(START_X, BOTTOM_Y)
            .Wait(10)
            .Do([] {
                EXPECT_NE(gGameMode, MODE_CAMPAIGN_SELECT);
                EXPECT_STREQ(gCampaignState.campaignFile, "alpha.cam");
                EXPECT_EQ(gCampaignState.played[3], 0);
                EXPECT_EQ(int(gCampaignState.triggerPrestige), 0);
                EXPECT_EQ(gPlayerTable[0].computer, 0);
                EXPECT_EQ(gPlayerTable[1].computer, 1);
                for (int slot = 0; slot < MAX_PLAYERS; ++slot)
                    for (int type = 0; type < AIR_MISSION_TYPES; ++type)
                        EXPECT_EQ(int(gPlayerTable[slot].missionExperience[type]), 0)
                            << slot << type;
                EXPECT_EQ(gPrestigeMod[0], 75);
                EXPECT_EQ(gPrestigeMod[1], 125);
                EXPECT_EQ(gMyPlayerSlot, 0);
                EXPECT_EQ(gCampaignCount, 0) << "the list is let go once the campaign begins";
            })
            .Capture("6-begun");
    }

    TempDir folder;
    // The pictures' folder is named for the suite of the screen's other tests.
    HeadlessPlayer player{
        "CampaignScreen.APlayerWalksTheScreenAndBeginsACampaignWithTheStartButton"};
};

TEST_F(CampaignScreenWalk, APlayerWalksTheScreenAndBeginsACampaignWithTheStartButton)
{
    OpenTheList();
    ScrollNoDescription();
    ChooseTheLongMarch();
    ScrollTheDescriptionsOfBoth();
    StepThePrestige();
    ReadTheHelpLine();
    LeaveByBackAndByEsc();
    BeginTheLongMarchWithTheStartButton();
    player.Run();
    EXPECT_FALSE(player.scriptRanOut() && HasFailure());
}

// The longest name a campaign save can hold, begun by a second click on its row; a name
// one longer is not offered.
TEST(CampaignScreen, ASecondClickOnTheChosenRowBeginsTheCampaign)
{
    TempDir folder;
    const std::string longest = "abcdefghijklmnopqrst.cam"; // 24 characters
    const std::string tooLong = "abcdefghijklmnopqrstu.cam";
    WriteCampaign(folder.path(), longest, 2, SHORT_TEXT);
    WriteCampaign(folder.path(), tooLong, 2, SHORT_TEXT);
    CopyDunmere(folder.path());

    HeadlessPlayer player(TestName());
    player.Wait(4).Do([&] { UseScenarioFolder(folder.path()); });
    OpenScreen(player)
        .Do([&] { EXPECT_EQ(ListedFiles(), std::vector<std::string>{longest}); })
        .Click(ROW_X, RowY(0))
        .Wait(2)
        .Do([] { EXPECT_EQ(gGameMode, MODE_CAMPAIGN_SELECT); })
        .Click(ROW_X, RowY(0))
        .Wait(10)
        .Do([&] {
            EXPECT_NE(gGameMode, MODE_CAMPAIGN_SELECT);
            EXPECT_EQ(std::string(gCampaignState.campaignFile), longest);
            EXPECT_EQ(gPlayerTable[0].computer, 0);
            EXPECT_EQ(gPlayerTable[1].computer, 1);
            EXPECT_EQ(gPrestigeMod[0], 100);
        });
    player.Run();
}

// A campaign file that turns unreadable after it was listed: the start is refused and
// the screen stays whole with its list and choice.
TEST(CampaignScreen, ACampaignThatNoLongerLoadsLeavesTheScreenAsItWas)
{
    TempDir folder;
    WriteCampaign(folder.path(), "gone.cam", 4, SHORT_TEXT);
    HeadlessPlayer player(TestName());
    std::vector<std::string> prompts;
    int promptFrames = 0;
    player.OnPresent([&] {
        if (gGameMode != MODE_PROMPT || !player.platform().window.queue.empty()) return;
        // Answered once it has been on the screen for a frame.
        if (++promptFrames == 3) WriteScreenPng(ArtefactFolder(TestName()) + "refusal.png");
        if (promptFrames < 3) return;
        prompts.push_back(gPromptText);
        player.platform().window.PushClick(400, 300);
    });
    player.Wait(4).Do([&] { UseScenarioFolder(folder.path()); });
    OpenScreen(player)
        .Click(ROW_X, RowY(0))
        .Click(PRESTIGE_X, UP_0_Y)
        .Wait(2)
        .Do([&] { std::filesystem::remove(folder.file("gone.cam")); })
        .Click(START_X, BOTTOM_Y)
        .Wait(6)
        .Do([&] {
            EXPECT_EQ(gGameMode, MODE_CAMPAIGN_SELECT);
            EXPECT_EQ(gHotspotTable, gCampaignButtons);
            EXPECT_EQ(gCampaignCount, 1);
            EXPECT_EQ(gSelectedCampaign, 0);
            EXPECT_EQ(gPrestigeMod[0], 125);
            EXPECT_EQ(gCampaignState.campaignFile[0], 0) << "the state is cleared all the same";
            // Told on the screen, the campaign named as the list shows it.
            ASSERT_EQ(prompts.size(), 1u);
            const std::string head = "\"Short Hop\" (gone.cam) cannot be loaded: ";
            EXPECT_EQ(prompts[0].compare(0, head.size(), head), 0) << prompts[0];
            EXPECT_GT(prompts[0].size(), head.size()) << "the reason is given";
            EXPECT_EQ(prompts[0].find_first_of("/\\"), std::string::npos) << prompts[0];
        })
        .Move(EMPTY_X, EMPTY_Y)
        .Wait(8)
        .Capture("after-refused-start");
    player.Run();
}

namespace {

struct ListCase {
    const char* why;
    // Files to write: name, nation, text (null: no text file); or raw bytes for a
    // ".cam" that is not one.
    struct File {
        std::string name;
        int nation;
        std::string text; // empty: no text file
        bool garbage;
    };
    std::vector<File> files;
    std::vector<std::string> listed;
    // The list's top after each of three Down clicks and then three Up clicks.
    std::vector<int> tops;
};

std::vector<ListCase::File> Numbered(int n)
{
    std::vector<ListCase::File> out;
    for (int i = 1; i <= n; ++i)
        out.push_back(
            {std::string("c").append(std::to_string(i)).append(".cam"), 1 + i,
             std::string("Campaign number ").append(std::to_string(i)).append("\r\ntext\r\n"),
             false});
    return out;
}

std::vector<std::string> NumberedNames(int n)
{
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i)
        out.push_back(std::string("c").append(std::to_string(i)).append(".cam"));
    return out;
}

} // namespace

// The list over folders made for each case, in one run of the program: the screen is
// opened over each folder in turn, scrolled down and up, and left.
TEST(CampaignScreen, TheListOverEachFolder)
{
    const std::vector<ListCase> cases = {
        {"six campaigns move one row a step, to top 2 and no further",
         Numbered(6),
         NumberedNames(6),
         {1, 2, 2, 1, 0, 0}},
        {"four campaigns fill the rows: the top stays 0",
         Numbered(4),
         NumberedNames(4),
         {0, 0, 0, 0, 0, 0}},
        {"letter case is ignored in the order",
         {{"b.cam", 1, SHORT_TEXT, false},
          {"A.cam", 1, SHORT_TEXT, false},
          {"c.cam", 1, SHORT_TEXT, false}},
         {"A.cam", "b.cam", "c.cam"},
         {0, 0, 0, 0, 0, 0}},
        {"a file that is no campaign and a campaign without its text are left out",
         {{"bad.cam", 0, "", true},
          {"notext.cam", 1, "", false},
          {"good.cam", 5, SHORT_TEXT, false}},
         {"good.cam"},
         {0, 0, 0, 0, 0, 0}},
        {"no campaign at all", {}, {}, {0, 0, 0, 0, 0, 0}},
    };
    std::vector<std::unique_ptr<TempDir>> folders;
    for (const ListCase& c : cases) {
        folders.push_back(std::make_unique<TempDir>());
        for (const ListCase::File& f : c.files) {
            if (f.garbage)
                folders.back()->write(f.name, std::string(1000, 'x'));
            else
                WriteCampaign(folders.back()->path(), f.name, f.nation,
                              f.text.empty() ? nullptr : f.text.c_str());
        }
    }

    HeadlessPlayer player(TestName());
    player.Wait(4);
    for (size_t k = 0; k < cases.size(); ++k) {
        const ListCase& c = cases[k];
        const std::string path = folders[k]->path();
        player.Do([path] { UseScenarioFolder(path); });
        OpenScreen(player).Do([&c] {
            SCOPED_TRACE(c.why);
            EXPECT_EQ(ListedFiles(), c.listed);
            for (int row = 0; row < CAMPAIGN_ROWS; ++row) {
                const bool used = row < int(c.listed.size());
                EXPECT_EQ(Flag(row, HOTSPOT_ACTIVE), used) << row;
                EXPECT_EQ(Flag(row, HOTSPOT_VISIBLE), used) << row;
            }
            EXPECT_FALSE(Flag(CAMPAIGN_START, HOTSPOT_ACTIVE));
        });
        for (int step = 0; step < 6; ++step)
            player.Click(ARROW_X, step < 3 ? LIST_DOWN_Y : LIST_UP_Y).Wait(1).Do([&c, step] {
                SCOPED_TRACE(c.why);
                EXPECT_EQ(gCampaignListTop, c.tops[size_t(step)]) << "step " << step;
            });
        if (c.listed.empty()) {
            // A hidden row takes no click, so nothing can be chosen or begun.
            player.Click(ROW_X, RowY(0)).Click(START_X, BOTTOM_Y).Wait(2).Do([] {
                EXPECT_EQ(gSelectedCampaign, -1);
                EXPECT_EQ(gGameMode, MODE_CAMPAIGN_SELECT);
            });
            player.Move(EMPTY_X, EMPTY_Y).Wait(8).Capture("no-campaigns");
        }
        if (c.listed.size() == 6) player.Move(EMPTY_X, EMPTY_Y).Wait(8).Capture("six-scrolled");
        player.Key(KEY_ESCAPE).Wait(3);
    }
    player.Run();
}

// Nation 0 is none: the title shows without a flag, also where a scroll brings it into a
// row that showed a flag before.
TEST(CampaignScreen, ACampaignWithoutANationShowsNoFlag)
{
    TempDir folder;
    WriteCampaign(folder.path(), "a.cam", 3, "Red Banner\r\ntext\r\n");
    WriteCampaign(folder.path(), "b.cam", 0, "No Flag Here\r\ntext\r\n");
    for (const char* name : {"c.cam", "d.cam", "e.cam"})
        WriteCampaign(folder.path(), name, 1, SHORT_TEXT);
    HeadlessPlayer player(TestName());
    player.Wait(4).Do([&] { UseScenarioFolder(folder.path()); });
    OpenScreen(player).Move(EMPTY_X, EMPTY_Y).Wait(8).Do([] {
        ASSERT_EQ(gCampaignCount, 5);
        EXPECT_FALSE(FlagStripIsBackdrop(0));
        EXPECT_TRUE(FlagStripIsBackdrop(1));
        EXPECT_FALSE(FlagStripIsBackdrop(2));
    });
    player.Capture("flags");
    player.Click(ARROW_X, LIST_DOWN_Y).Move(EMPTY_X, EMPTY_Y).Wait(8).Do([] {
        ASSERT_EQ(gCampaignListTop, 1);
        EXPECT_TRUE(FlagStripIsBackdrop(0)) << "the flag of the row before stayed";
        EXPECT_FALSE(FlagStripIsBackdrop(1));
    });
    player.Capture("flags-scrolled");
    player.Run();
}

// A folder with more loadable campaigns than the list holds lists the first 200.
TEST(CampaignScreen, TheListStopsAtTwoHundred)
{
    TempDir folder;
    for (int i = 0; i < MAX_CAMPAIGN_LIST + 5; ++i)
        WriteCampaign(folder.path(), std::string("m").append(std::to_string(i)).append(".cam"), 1,
                      SHORT_TEXT);
    HeadlessPlayer player(TestName());
    player.Wait(4).Do([&] { UseScenarioFolder(folder.path()); });
    OpenScreen(player).Do([] {
        EXPECT_EQ(gCampaignCount, MAX_CAMPAIGN_LIST);
        for (int i = 0; i < gCampaignCount; ++i)
            ASSERT_TRUE(gCampaignList[i].fileName && gCampaignList[i].title) << i;
    });
    player.Run();
}

// A damaged campaign file is left off the list, and the player is told which and why:
// in the notice of the bottom band, and on standard error with the file's own path.
TEST(CampaignScreen, ADamagedCampaignFileIsToldNotHidden)
{
    TempDir folder;
    folder.write("bad.cam", std::string(1000, 'x'));
    WriteCampaign(folder.path(), "good.cam", 5, SHORT_TEXT);
    HeadlessPlayer player(TestName());
    std::string err;
    player.Wait(4).Do([&] {
        UseScenarioFolder(folder.path());
        testing::internal::CaptureStderr();
    });
    OpenScreen(player).Move(EMPTY_X, EMPTY_Y).Wait(8).Capture("damaged-file-told").Do([&] {
        err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ListedFiles(), std::vector<std::string>{"good.cam"});
        // The notice's channel of the bottom band no longer shows the bare backdrop.
        Surface backdrop;
        backdrop.Allocate(SCREEN_WIDTH, SCREEN_HEIGHT);
        SurfaceView all{0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, &backdrop};
        DrawShape(&all, &gShapesStart, 0, 0, 0);
        int changed = 0;
        for (int y = 542; y <= 570; ++y)
            for (int x = 370; x <= 740; ++x)
                changed += backdrop.row(y)[x] != gBackSurface->row(y)[x];
        EXPECT_GT(changed, 200) << "the notice is written";
    });
    player.Run();
    const std::string told = "1 campaign file(s) could not be read and are not listed; the last: " +
                             folder.file("bad.cam") + ": ";
    EXPECT_NE(err.find(told), std::string::npos) << err;
}

namespace {

// The rows of the notice's columns that hold text, as runs of rows: one run a line.
std::vector<std::pair<int, int>> NoticeInkRuns()
{
    const uint16_t ink = TextColourToPixel16(9);
    std::vector<std::pair<int, int>> runs;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        bool any = false;
        for (int x = 368; x <= 739 && !any; ++x)
            any = gBackSurface->row(y)[x] == ink;
        if (!any) continue;
        if (!runs.empty() && runs.back().second == y - 1)
            runs.back().second = y;
        else
            runs.emplace_back(y, y);
    }
    return runs;
}

} // namespace

// The notice of a damaged campaign in a scenario folder as deep as a user's home one
// names the file by its name, and its reason, however long, is drawn whole: line
// under line, growing upward over the backdrop when the channel's two lines are not
// enough, never one line over another.
TEST(CampaignScreen, TheDamagedNoticeReadsWholeAtAnyFolderDepth)
{
    struct Case {
        const char* why;
        bool noDescription; // else a file that is no compiled campaign
        int fewestLines;
        bool grows;
    };
    const Case cases[] = {
        {"a short reason fits the channel", false, 2, false},
        {"a reason naming the deep folder grows the notice", true, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir root;
        const std::string deep = "home/annemarie/.local/share/varnholt/scenario/";
        const std::string folder = root.path() + deep;
        std::filesystem::create_directories(folder);
        ASSERT_GE(folder.size(), 58u);
        if (c.noDescription)
            WriteCampaign(folder, "nodesc.cam", 1, nullptr);
        else
            root.write(deep + "bad.cam", std::string(1000, 'x'));
        HeadlessPlayer player(TestName());
        player.Wait(4).Do([&] { UseScenarioFolder(folder); });
        OpenScreen(player).Move(EMPTY_X, EMPTY_Y).Wait(8).Do([&] {
            const auto runs = NoticeInkRuns();
            ASSERT_GE(int(runs.size()), c.fewestLines);
            for (const auto& [top, bottom] : runs) {
                EXPECT_LE(bottom - top, 12) << "a line drawn over another at " << top;
                EXPECT_LE(bottom, 571) << "inside the band";
            }
            EXPECT_EQ(runs.front().first < 540, c.grows) << runs.front().first;
        });
        player.Capture(c.noDescription ? "grown" : "channel");
        player.Run();
    }
}
