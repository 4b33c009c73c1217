// Covers Src/editors/Editconf.cpp.
// The scenario settings screen: the name and the description typed as a designer types
// them, the date's wraps, the turn limits kept in order, the air share's steps, the
// choice groups and the offense of each side passed on to its players.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <vector>
#include <string>

#include "data/Scenario.h"
#include "data/Text.h"
#include "editors/Editconf.h"
#include "editors/Editscen.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/InterfaceShapes.h"
#include "engine/Mapview.h"
#include "rules/GameState.h"
#include "engine/Modal.h"
#include "engine/Draw.h"
#include "engine/Elements.h"
#include "engine/TextDraw.h"
#include "engine/PanelWell.h"
#include "support/HeadlessPlayer.h"
#include "support/ScreenPng.h"
#include "support/TestName.h"

namespace {

void Click(int entry)
{
    gActiveButton = int16_t(entry);
    gGameConfigButtons[entry].click();
}

void Clicks(int entry, int times)
{
    for (int i = 0; i < times; ++i)
        Click(entry);
}

class SettingsEditor : public ::testing::Test {
  protected:
    void SetUp() override
    {
        FreeScenarioText();
        ResetScenarioSettings();
    }
    void TearDown() override { FreeScenarioText(); }
    ScenarioHeader& s = gScenarioHeader;
};

TEST_F(SettingsEditor, TheDateWrapsAndKeepsTheDayInsideTheMonth)
{
    struct Case {
        int day, month, year;
        int entry; // the button pressed
        int day2, month2, year2;
        const char* why;
    };
    const Case cases[] = {
        {31, 1, 5, 15, 28, 2, 5, "month up from 31 January: the last of February"},
        {31, 1, 4, 15, 29, 2, 4, "in a year divisible by 4 February has 29"},
        {31, 3, 5, 16, 28, 2, 5, "month down lands in February too"},
        {28, 2, 5, 12, 1, 2, 5, "day up after the month's last gives 1"},
        {1, 4, 5, 13, 30, 4, 5, "day down from 1 gives the month's last"},
        {3, 12, 5, 15, 3, 1, 5, "month up from 12 gives 1"},
        {3, 1, 5, 16, 3, 12, 5, "month down from 1 gives 12"},
        {3, 6, 127, 18, 3, 6, 1, "year up from 127 gives 1"},
        {3, 6, 1, 19, 3, 6, 127, "year down from 1 gives 127"},
        {29, 2, 4, 18, 28, 2, 5, "a year up out of a leap year clamps the 29th"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        s.day = int16_t(c.day);
        s.month = int16_t(c.month);
        s.year = int16_t(c.year);
        Click(c.entry);
        EXPECT_EQ(s.day, c.day2);
        EXPECT_EQ(s.month, c.month2);
        EXPECT_EQ(s.year, c.year2);
    }
}

TEST_F(SettingsEditor, TurnLimitsStayInOrderAndTheAirShareStepsByFive)
{
    // T = 10, L1 = 4, L2 = 8: L1 up to 9 pushes L2 to 9 and leaves T; T down to 7 pulls
    // both limits down with it, and the end-turn triggers follow T.
    s.totalTurns = 10;
    s.turnLimit[0] = 4;
    s.turnLimit[1] = 8;
    s.turnLimit[2] = 10;
    Clicks(37, 5);
    EXPECT_EQ(s.turnLimit[0], 9);
    EXPECT_EQ(s.turnLimit[1], 9);
    EXPECT_EQ(s.totalTurns, 10);
    EXPECT_EQ(s.triggerEndTurn[0], 5) << "the limits leave the trigger alone";
    Clicks(35, 3);
    EXPECT_EQ(s.totalTurns, 7);
    EXPECT_EQ(s.turnLimit[2], 7);
    EXPECT_EQ(s.turnLimit[1], 7);
    EXPECT_EQ(s.turnLimit[0], 7);
    EXPECT_EQ(s.triggerEndTurn[0], 3);
    EXPECT_EQ(s.triggerEndTurn[1], 3);
    // L2 up past T raises T; L2 down under L1 lowers L1.
    Click(40);
    EXPECT_EQ(s.totalTurns, 8);
    Clicks(41, 2);
    EXPECT_EQ(s.turnLimit[1], 6);
    EXPECT_EQ(s.turnLimit[0], 6);
    // The ends: T stops at 30 and at 1, the limits at 1.
    Clicks(34, 40);
    EXPECT_EQ(s.totalTurns, 30);
    EXPECT_EQ(s.triggerEndTurn[0], 15);
    Clicks(35, 40);
    EXPECT_EQ(s.totalTurns, 1);
    EXPECT_EQ(s.turnLimit[0], 1);
    EXPECT_EQ(s.turnLimit[1], 1);
    Click(38);
    EXPECT_EQ(s.turnLimit[0], 1);

    struct Share {
        int c, entry, expected;
    };
    const Share shares[] = {
        {52, 43, 55}, {52, 44, 50}, {50, 44, 45}, {100, 43, 100},
        {0, 44, 0},   {52, 46, 50}, {52, 47, 55}, {95, 43, 100},
    };
    for (const Share& x : shares) {
        SCOPED_TRACE(x.c);
        s.startAirSupremacy = uint8_t(x.c);
        Click(x.entry);
        EXPECT_EQ(s.startAirSupremacy, x.expected);
    }
}

TEST_F(SettingsEditor, ChoicesMarkTheirValueAndTheOffensePassesToThePlayersOfItsSide)
{
    Click(22);
    EXPECT_EQ(s.climate, 1);
    Click(29);
    EXPECT_EQ(s.startWeather, 3);
    Click(31);
    EXPECT_EQ(s.groundCondition, 1);
    Click(33);
    EXPECT_EQ(s.firstTurnDay, 0);
    Click(32);
    EXPECT_EQ(s.firstTurnDay, 1);
    RefreshConfigGroups();
    EXPECT_TRUE(gGameConfigButtons[32].flags & HOTSPOT_SELECTED);
    EXPECT_FALSE(gGameConfigButtons[33].flags & HOTSPOT_SELECTED);
    EXPECT_TRUE(gGameConfigButtons[22].flags & HOTSPOT_SELECTED);
    EXPECT_TRUE(gGameConfigButtons[29].flags & HOTSPOT_SELECTED);

    // Player 1 is on side 0 (the defaults): side 0 defending makes it defensive; player
    // 0 on side 1 keeps attacking.
    Click(52);
    EXPECT_EQ(s.offense[0], 0);
    EXPECT_EQ(gPlayerTable[1].stance, 0);
    EXPECT_EQ(gPlayerTable[0].stance, 1);
    EXPECT_TRUE(gGameConfigButtons[52].flags & HOTSPOT_SELECTED);
    EXPECT_FALSE(gGameConfigButtons[51].flags & HOTSPOT_SELECTED);

    // Values from a file outside their groups mark no button at all.
    s.climate = 9;
    s.startWeather = 200;
    s.groundCondition = 2;
    RefreshConfigGroups();
    for (int e = 21; e <= 31; ++e)
        EXPECT_FALSE(gGameConfigButtons[e].flags & HOTSPOT_SELECTED) << e;
    // A name line the table cannot hold is no name.
    s.nameText = 4000;
    EXPECT_EQ(ScenarioTitleText(), nullptr);
}

// What the walk types into the text entries, one step a frame: a text, a key, or a
// picture of the entry as it stands.
struct EntryStep {
    std::string text;
    int32_t key = 0;
    std::string capture;
    std::function<void()> check;
};
EntryStep Text(const char* t)
{
    return {t, 0, "", {}};
}
EntryStep Press(int32_t key)
{
    return {"", key, "", {}};
}
EntryStep Picture(const char* name)
{
    return {"", 0, name, {}};
}
EntryStep Check(std::function<void()> check)
{
    return {"", 0, "", std::move(check)};
}

// How many pixels of a text colour the rectangle holds.
int PixelsOf(int colour, const HotspotRect& r)
{
    const uint16_t pixel = TextColourToPixel16(colour);
    int n = 0;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x)
            n += gBackSurface->row(y)[x] == pixel;
    return n;
}

// The walk: the name typed, then a description of two lines closed by Enter and ended
// by Esc; a description of 400 characters edited stays whole.
TEST(SettingsEditorWalk, TheNameAndTheDescriptionAreTypedAsADesignerTypesThem)
{
    HeadlessPlayer player(TestName());
    const std::string longText(400, 'x');
    std::deque<EntryStep> entry;
    player.OnPresent([&] {
        NullWindowSystem& w = player.platform().window;
        if (gGameMode != MODE_TEXT_ENTRY || !w.queue.empty() || entry.empty()) return;
        const EntryStep step = entry.front();
        entry.pop_front();
        if (step.check)
            step.check();
        else if (!step.capture.empty())
            WriteScreenPng(player.artefacts() + step.capture + ".png");
        else if (!step.text.empty())
            w.PushText(step.text.c_str());
        else
            w.PushKey(step.key);
    });
    auto typing = [&](std::initializer_list<EntryStep> steps) {
        player.Do(
            [&entry, v = std::vector<EntryStep>(steps)] { entry.assign(v.begin(), v.end()); });
    };
    player.Wait(2).Do([] {
        FreeScenarioText();
        ResetScenarioSettings();
        gMapPictureIndex = -1;
        SetGameMode(MODE_EDIT_GAME_CONFIG, 1);
    });
    player.Wait(2).Capture("settings");
    // The labels right of the panel stand on the backdrop's emblem and map; each has a
    // dark ground of its own, so a pixel just left of its first letter is that ground.
    player.Do([] {
        constexpr uint16_t ground = PANEL_WELL_GROUND;
        const struct {
            int element, line;
        } labels[] = {{134, 246}, {132, 539}, {137, 549}};
        for (const auto& l : labels) {
            const ScreenElement& e = gScreenElements[size_t(l.element)];
            const int x = e.x2 - GetTextWidth(GuiText(l.line)) - 3, y = e.y1 + 7;
            EXPECT_EQ(gBackSurface->row(y)[x], ground) << GuiText(l.line);
        }
    });
    // A new scenario's name entry starts empty: what is typed is the whole name, not
    // something added to the default file name the box shows.
    // The name is typed dark on the entry's pale face.
    typing({Picture("name-empty"), Text("Dunmere Ford"), Picture("name-typed"), Check([] {
                const HotspotRect& r = gGameConfigButtons[11].rect;
                EXPECT_GT(PixelsOf(TEXT_COLOUR_DARK_GREEN, r), 40);
                EXPECT_EQ(PixelsOf(TEXT_COLOUR_GREEN, r), 0);
            }),
            Press(KEY_RETURN)});
    player.Click(160, 110)
        .Wait(4)
        .Do([] { EXPECT_STREQ(gTextEntryBuffer, "Dunmere Ford"); })
        .Do([&] {
            EXPECT_TRUE(entry.empty()) << "the name entry took every step";
            EXPECT_EQ(+gScenarioHeader.nameText, 0) << "the name is line 0 of the scenario texts";
            EXPECT_STREQ(ScenarioTitleText(), "Dunmere Ford");
        });
    typing({Text("Hold the ford."), Press(KEY_RETURN), Text("Then the town."),
            Picture("description-typed"), Press(KEY_ESCAPE)});
    // The description's prompt is no part of the description: typing replaces it.
    player.Click(500, 160).Wait(4).Do([&] {
        EXPECT_TRUE(entry.empty());
        EXPECT_STREQ(gScenarioDescription, "Hold the ford.\nThen the town.")
            << "Esc keeps what Enter closed and what was typed after it";
    });
    typing({Press(KEY_RETURN), Press(KEY_ESCAPE)});
    player.Click(500, 160).Wait(4).Do([&] {
        EXPECT_STREQ(gScenarioDescription, "Hold the ford.\nThen the town.\n");
        EXPECT_EQ(gGameMode, MODE_EDIT_GAME_CONFIG);
    });
    // Esc in the middle of a line ends the editing and keeps the words typed.
    typing({Text("Then the bridge."), Press(KEY_ESCAPE)});
    player.Click(500, 160).Wait(4).Do([&] {
        EXPECT_STREQ(gScenarioDescription, "Hold the ford.\nThen the town.\nThen the bridge.");
        std::snprintf(gScenarioDescription, sizeof gScenarioDescription, "%s", longText.c_str());
    });
    typing({Text("yz"), Press(KEY_RETURN), Press(KEY_ESCAPE)});
    player.Click(500, 160).Wait(4).Do([&] {
        EXPECT_EQ(std::string(gScenarioDescription), longText + "yz\n") << "no character lost";
        std::memset(gScenarioDescription, 'q', 498);
        gScenarioDescription[498] = 0;
    });
    typing({Press(KEY_RETURN), Press(KEY_ESCAPE)});
    player.Click(500, 160).Wait(4).Do([&] {
        EXPECT_EQ(std::strlen(gScenarioDescription), 498u) << "498 characters get no line feed";
        std::snprintf(gScenarioDescription, sizeof gScenarioDescription, "%s",
                      "Hold the ford.\nThen the town.");
    });
    player.Move(60, 318).Wait(8).Capture("settings-done");
    player.Run();
    EXPECT_TRUE(player.scriptRanOut());
    FreeScenarioText();
}

} // namespace

namespace {

// Each label of the left column's choice rows stands above its own row, as far above it
// as "Climate" stands above the climate row (the rows' tops are those of their buttons).
TEST(SettingsEditorLayout, EachChoiceLabelStandsWithItsOwnRow)
{
    constexpr int CLIMATE_LABEL = 128, CLIMATE_ROW_TOP = 306;
    // The records are packed: their fields are copied out before use.
    auto top = [](int element) { return int(kScreenElementLayout[size_t(element)].y1); };
    const int gap = CLIMATE_ROW_TOP - top(CLIMATE_LABEL);
    ASSERT_GT(gap, 0);
    const struct {
        const char* name;
        int element, rowTop;
    } rows[] = {{"weather at the start", 120, 366}, {"ground", 130, 428}, {"first turn", 129, 488}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.rowTop - top(r.element), gap);
    }
    // The second label of the first-turn row stays under it.
    EXPECT_GT(top(131), 513);
}

} // namespace

namespace {

// The backdrop's title stands on the right sheet, where this screen's turn, air share
// and stance labels stand: the screen shows the title whole or not at all, never a part
// of it between the labels. The title is the gold of the backdrop's lettering.
TEST(SettingsEditorLayout, NoLabelStandsOverTheBackdropsTitle)
{
    // The title's letters and its rule, on the start backdrop.
    constexpr int LEFT = 425, TOP = 336, RIGHT = 670, BOTTOM = 392;
    auto gold = [](uint16_t p) {
        const int r = (p >> 11) << 3, g = ((p >> 5) & 63) << 2, b = (p & 31) << 3;
        return r >= 140 && g >= 90 && r - b >= 70;
    };
    auto countGold = [&](const Surface& s) {
        int n = 0;
        for (int y = TOP; y <= BOTTOM; ++y)
            for (int x = LEFT; x <= RIGHT; ++x)
                n += gold(s.row(y)[x]);
        return n;
    };
    HeadlessPlayer player(TestName());
    int inBackdrop = -1, onScreen = -1;
    player.Wait(2).Do([] {
        FreeScenarioText();
        ResetScenarioSettings();
        gMapPictureIndex = -1;
        SetGameMode(MODE_EDIT_GAME_CONFIG, 1);
    });
    player.Move(60, 560).Wait(4).Capture("settings").Do([&] {
        ASSERT_GT(gShapesStart.count, 0u);
        ASSERT_NE(gShapesStart.images[0].surface, nullptr);
        inBackdrop = countGold(*gShapesStart.images[0].surface);
        onScreen = countGold(*gBackSurface);
    });
    player.Run();
    FreeScenarioText();
    EXPECT_GT(inBackdrop, 300) << "the start backdrop has its title there";
    EXPECT_TRUE(onScreen == 0 || onScreen == inBackdrop)
        << onScreen << " of the title's " << inBackdrop << " gold pixels show";
}

} // namespace
