// Covers Src/shell/Unitcard.cpp.
// The inspect-unit screen as a player reaches it: from the forces roster, from the key
// B on the main map and from the unit information screen; what it shows of a campaign
// unit (flag, value, battle record, kills by category), the help over every area, the
// way on to the unit information screen and back past it, and the ways out (done, Esc,
// a right click). Then units that show no record or no flag, and no unit at all.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/CampaignProgress.h"
#include "data/Text.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"
#include "engine/TextFormat.h"
#include "platform/Window.h"
#include "rules/Combat.h"
#include "rules/GameState.h"
#include "rules/Leader.h"
#include "rules/Phase.h"
#include "rules/PurchaseRules.h"
#include "rules/Unit.h"
#include "shell/Forces.h"
#include "shell/Init.h"
#include "shell/Unitcard.h"
#include "shell/Unitscrn.h"
#include "support/HeadlessPlayer.h"
#include "support/HotSeatStart.h"
#include "support/MapPoint.h"
#include "support/ScreenPng.h"

namespace {

// Our side is on turn first; its tank stands on (11, 13) in the default scenario, and
// the other side has a scout as unit 7.
constexpr int US = 0, THEM = 1, TANK = 4, SCOUT = 7;
constexpr int TANK_HEX_X = 11, TANK_HEX_Y = 13;
constexpr int FORCES_BAR_X = 774, FORCES_BAR_Y = 233;
// The buttons: the unit screen's inspect and close, and on this screen details and
// done in the same places; the unit box.
constexpr int BUTTON_Y = 508, DETAILS_X = 451, DONE_X = 493, BOX_X = 391, BOX_Y = 122;
// A place off the panel, over the screen's own backdrop entry.
constexpr int OFF_X = 700, OFF_Y = 300;

// The campaign titles the tank's record names.
const char* const FIRST_TITLE = "Crossing at Dunmere";
const char* const SECOND_TITLE = "The Larkfield Pocket";

// An interface text as a string, to build the expected help and lines from.
std::string GuiString(int line)
{
    return GuiText(line);
}

std::string FloatingHelp()
{
    return gFloatingTexts[0].active ? gFloatingTexts[0].text : "";
}

void Middle(const HotspotRect& r, int& x, int& y)
{
    x = (r.left + r.right) / 2;
    y = (r.top + r.bottom) / 2;
}

// The saved backdrop with something drawn on it by `draw`, compared pixel for pixel
// with the screen in the rectangle (inclusive); true when they match and the drawing
// changed at least one pixel there.
template <typename Draw> bool ScreenShows(int l, int t, int r, int b, Draw draw)
{
    if (!gSavedScreenSurface || !gPrimarySurface) return false;
    Surface expected;
    expected.Allocate(gSavedScreenSurface->width, gSavedScreenSurface->height);
    expected.pixels = gSavedScreenSurface->pixels;
    const SurfaceView view{0, 0, expected.width - 1, expected.height - 1, &expected};
    draw(view);
    SetTextColour(0);
    int inked = 0;
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x) {
            if (expected.row(y)[x] != gPrimarySurface->row(y)[x]) return false;
            inked += expected.row(y)[x] != gSavedScreenSurface->row(y)[x];
        }
    return inked > 0;
}

// Pixels of the rectangle (inclusive) where the screen differs from the saved backdrop.
int Inked(int l, int t, int r, int b)
{
    int n = 0;
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x)
            n += gPrimarySurface->row(y)[x] != gSavedScreenSurface->row(y)[x];
    return n;
}

bool ShowsText(int x, int y, const std::string& text, int width = 0)
{
    const int w = width ? width : GetTextWidth(text.c_str());
    return ScreenShows(x, y, std::min(799, x + w - 1), y + 12, [&](const SurfaceView& v) {
        SetTextColour(TEXT_COLOUR_GREEN);
        PrintXY(x, y, &v, "%s", text.c_str());
    });
}

// A kill category's place: its icon over the middle of its count's 37 x 13 box 27
// pixels below the icon's top.
bool ShowsCategory(int c, int image, int count)
{
    const int x = (c % 4) * 68 + 268, y = c < 4 ? 393 : 433;
    int32_t w = 0, h = 0;
    if (!GetShapeImageSize(&gShapesInspunit, image, &w, &h)) return false;
    return ScreenShows(x, y, x + 36, y + 39, [&](const SurfaceView& v) {
        DrawShape(&v, &gShapesInspunit, image, x + (37 - int(w)) / 2, y);
        SetTextColour(TEXT_COLOUR_GREEN);
        PrintInBoxCentered(x, y + 27, x + 37, y + 40, &v, "%d", count);
    });
}

bool ShowsImage(const ShapeSet* set, int image, int x, int y)
{
    int32_t w = 0, h = 0;
    if (!GetShapeImageSize(set, image, &w, &h)) return false;
    return ScreenShows(x, y, x + w - 1, y + h - 1,
                       [&](const SurfaceView& v) { DrawShape(&v, set, image, x, y); });
}

void ClickEntry(HeadlessPlayer& player, const HotspotRecord& e)
{
    player.ClickWhere([&e](int& x, int& y) {
        Middle(e.rect, x, y);
        return true;
    });
    player.Wait(10);
}

// The roster chooses the active unit only when it opens from the map; coming back from
// another screen, the tank's row is clicked.
void ChooseTankRow(HeadlessPlayer& player)
{
    player.ClickWhere([](int& x, int& y) {
        for (int i = 0; i < gForcesListCount; ++i) {
            const int row = i - gForcesListTop;
            if (gForcesList[i].unitIx != TANK || row < 0 || row >= 10) continue;
            Middle(gForcesButtons[FE_ROW_FIRST + row].rect, x, y);
            return true;
        }
        ADD_FAILURE() << "the tank is not in the rows shown";
        return false;
    });
    player.Wait(10);
}

void RightClickTank(HeadlessPlayer& player)
{
    player.Do([&player] {
        int sx = 0, sy = 0;
        EXPECT_TRUE(HexScreenPoint(TANK_HEX_X, TANK_HEX_Y, sx, sy));
        player.platform().window.PushRightClick(sx, sy);
    });
    player.Wait(12);
}

// A campaign record for unit slot `ix`: two good bytes, the hostile ones a save could
// carry (0, above 50) and the last scenario, whose title fills all 300 bytes.
void PutRecord(int ix)
{
    std::memset(&gCampaignState, 0, sizeof gCampaignState);
    std::strcpy(gCampaignState.scenarioTitles[0], FIRST_TITLE);
    std::strcpy(gCampaignState.scenarioTitles[1], SECOND_TITLE);
    std::memset(gCampaignState.scenarioTitles[49], 'W', INSPECT_TITLE_CHARS);
    gCampaignState.triggerPrestige = 0x4141; // what follows the last title: never shown
    const uint8_t record[6] = {2, 0, 51, 50, 255, 1};
    std::memcpy(gCampaignState.levelReached[ix], record, sizeof record);
}

} // namespace

TEST(UnitCardScreen, TheHistoryKeepsToTheCampaignsTitlesAndItsOwnUnits)
{
    UnitRecord unit{};
    unit.player = 0;
    unit.unitIx = TANK;
    PutRecord(TANK);
    const uint8_t savedCampaign = gCampaignGame;
    gCampaignGame = 1;

    InspectHistoryLine lines[INSPECT_HISTORY_LINES];
    ASSERT_EQ(InspectHistory(&unit, lines), 3) << "bytes 0, 51 and 255 name no scenario";
    EXPECT_EQ(lines[0].title, gCampaignState.scenarioTitles[1]);
    EXPECT_EQ(lines[0].length, int(std::strlen(SECOND_TITLE)));
    EXPECT_EQ(lines[1].title, gCampaignState.scenarioTitles[49]);
    EXPECT_EQ(lines[1].length, INSPECT_TITLE_CHARS) << "a full title stops at its 300 bytes";
    EXPECT_EQ(lines[2].title, gCampaignState.scenarioTitles[0]);

    const struct {
        const char* what;
        int player;
        uint32_t flags;
        uint8_t campaign;
        int16_t ix;
    } none[] = {
        {"outside a campaign", 0, 0, 0, TANK},
        {"another player's unit", 1, 0, 1, TANK},
        {"a unit that came with the scenario", 0, UNIT_FLAG_SCENARIO, 1, TANK},
        {"a unit slot outside the table", 0, 0, 1, 100},
    };
    for (const auto& c : none) {
        SCOPED_TRACE(c.what);
        UnitRecord u = unit;
        u.player = uint8_t(c.player);
        u.flags = c.flags;
        u.unitIx = c.ix;
        gCampaignGame = c.campaign;
        EXPECT_EQ(InspectHistory(&u, lines), 0);
    }
    EXPECT_EQ(InspectHistory(nullptr, lines), 0);
    gCampaignGame = savedCampaign;
}

// The walk's player, started on a hot-seat scenario, and the tank it inspects with the
// help it expects over each area. The steps only queue the script: it is played, and its
// checks run, when the test runs the player at the end.
class UnitCardScreenWalk : public ::testing::Test {
  protected:
    void SetUp() override
    {
        player.Wait(10).Do([] { StartHotSeatScenario(); }).Wait(20);
    }

    // A campaign game: our tank has a leader, one attachment, kills in three categories
    // and a battle record with hostile bytes among the good ones.
    void GiveTheTankARecord()
    {
        player.Do([this] {
            ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
            ASSERT_EQ(int(gCurrentPlayer), US);
            tank = GetUnit(US, TANK);
            ASSERT_TRUE(tank && tank->country);
            ASSERT_EQ(int(tank->x), TANK_HEX_X);
            PromoteLeader(tank, LEADER_POWER_FIRST, 0);
            ASSERT_NE(GetUnitLeader(tank), nullptr);
            tank->attachments[0] = 1;
            tank->attachments[1] = 0;
            tank->flags &= ~UNIT_FLAG_SCENARIO;
            std::memset(tank->kills, 0, sizeof tank->kills);
            tank->kills[3] = 12;
            tank->kills[5] = 3;
            tank->kills[7] = 255;
            gCampaignGame = 1;
            PutRecord(TANK);
            ASSERT_TRUE(SetUnitActive(US, TANK, KEEP_VIEW, MADE_HERE));
        });
    }

    // The roster opens with the active tank chosen; its inspect button opens this screen
    // over the roster, with the flag, the value, the record and the kills.
    void InspectFromTheRoster()
    {
        player.Click(FORCES_BAR_X, FORCES_BAR_Y).Wait(10);
        player.Do([] { ASSERT_EQ(gGameMode, MODE_FORCES); });
        ClickEntry(player, gForcesButtons[FE_INSPECT]);
        player.Move(OFF_X, OFF_Y).Wait(10).Capture("1-from-roster");
        player.Do([this] {
            ASSERT_EQ(gGameMode, MODE_INSPECT_UNIT)
                << "the roster's inspect button does not open it";
            EXPECT_EQ(gInspectUnitPtr, tank);
            EXPECT_EQ(gLastGameMode, MODE_FORCES);

            int32_t fw = 0, fh = 0;
            ASSERT_TRUE(GetShapeImageSize(&gShapesFlags1, tank->country + 19, &fw, &fh));
            EXPECT_TRUE(ShowsImage(&gShapesFlags1, tank->country + 19, 291 - fw / 2, 95));
            const int value = int(UnitBaseCombatValue(tank)) * int(tank->maxStrength);
            EXPECT_TRUE(ShowsText(336, 158 + 39, GuiString(480) + " " + std::to_string(value)))
                << "the value line";

            // The record: its heading and three lines in the order of the bytes, the full
            // title cut at its 300 characters; nothing on a fourth line.
            EXPECT_TRUE(ShowsText(336, 232, GuiString(433)));
            const std::string lines[3] = {SECOND_TITLE, std::string(INSPECT_TITLE_CHARS, 'W'),
                                          FIRST_TITLE};
            for (int k = 0; k < 3; ++k) {
                SCOPED_TRACE(k);
                EXPECT_TRUE(ShowsImage(&gShapesInspunit, 0, 299, 252 + 16 * k));
                EXPECT_TRUE(ShowsText(316, 252 + 16 * k, lines[k], 150));
            }
            EXPECT_EQ(Inked(280, 300, 560, 330), 0) << "a fourth history line was drawn";
            EXPECT_EQ(Inked(571, 252, 799, 296), 0) << "a title runs off the panel";

            // The kills: the lit icon and the count where there are kills, the dimmed icon
            // and 0 where there are none.
            EXPECT_TRUE(ScreenShows(280, 378, 497, 390, [](const SurfaceView& v) {
                SetTextColour(TEXT_COLOUR_GREEN);
                PrintInBoxCentered(280, 378, 498, 391, &v, "%s", GuiString(500).c_str());
            }));
            const int kills[8] = {0, 0, 0, 12, 0, 3, 0, 255};
            for (int c = 0; c < 8; ++c) {
                SCOPED_TRACE(c);
                EXPECT_TRUE(ShowsCategory(c, kills[c] ? c + 1 : c + 9, kills[c]));
            }
        });
    }

    // The help over every area, shown over the panel.
    void ReadTheHelpOverEveryArea()
    {
        player.Do([this] {
            int fx = 0, fy = 0;
            Middle(gInspectButtons[IE_FLAG].rect, fx, fy);
            char grade[128];
            FormatTextLine(grade, sizeof grade, GuiString(580 + GetUnitGrade(tank)).c_str(), "d",
                           "%d", int(tank->experience));
            const LeaderRecord* leader = GetUnitLeader(tank);
            hovers = {
                {"flag", fx, fy, GuiString(tank->country - 1)},
                {"grade", 346, 110, grade},
                {"leader", 346, 135,
                 GuiString(269 + leader->classPower) + "/" + GuiString(269 + leader->power)},
                {"first attachment", 437, 110, GuiString(20)},
                {"second attachment (none)", 437, 135, ""},
                {"unit box", BOX_X, BOX_Y, GuiString(63)},
                {"details", DETAILS_X, BUTTON_Y, GuiString(63)},
                {"done", DONE_X, BUTTON_Y, GuiString(110)},
                {"backdrop", OFF_X, OFF_Y, GuiString(457)},
            };
            for (int c = 0; c < 8; ++c)
                hovers.push_back(
                    {"category", (c % 4) * 68 + 268 + 18, c < 4 ? 405 : 445, GuiString(492 + c)});
            ASSERT_EQ(hovers.size(), HOVERS);
            for (const Hover& h : hovers)
                if (std::string(h.what).find("none") == std::string::npos) {
                    ASSERT_FALSE(h.help.empty()) << "no text for the " << h.what;
                }
        });
        for (size_t i = 0; i < HOVERS; ++i) {
            player.ClickWhere([this, i](int& x, int& y) {
                if (i < hovers.size())
                    player.platform().window.PushMouseMove(hovers[i].x, hovers[i].y);
                x = y = 0;
                return false;
            });
            player.Wait(8);
            if (i == 1) player.Capture("2-grade-help");
            if (i == 9) player.Capture("2-category-help");
            player.Do([this, i] {
                ASSERT_LT(i, hovers.size());
                SCOPED_TRACE(hovers[i].what);
                EXPECT_EQ(FloatingHelp(), hovers[i].help);
            });
        }
    }

    // Done goes back to the roster; details open the unit screen, whose close then goes
    // back past this screen to the roster.
    void GoOnToTheUnitScreenAndBackToTheRoster()
    {
        player.Click(DONE_X, BUTTON_Y).Wait(10);
        player.Do([] { EXPECT_EQ(gGameMode, MODE_FORCES); });
        ChooseTankRow(player);
        ClickEntry(player, gForcesButtons[FE_INSPECT]);
        player.Click(DETAILS_X, BUTTON_Y).Wait(10).Capture("3-details");
        player.Do([this] {
            ASSERT_EQ(gGameMode, MODE_UNIT_INFO) << "details do not open the unit screen";
            EXPECT_EQ(gUnitScreenUnit, tank);
            EXPECT_EQ(gLastGameMode, MODE_FORCES);
        });
        player.Click(DONE_X, BUTTON_Y).Wait(10);
        player.Do(
            [] { EXPECT_EQ(gGameMode, MODE_FORCES) << "the unit screen returns past inspect"; });
        ClickEntry(player, gForcesButtons[FE_DONE]);
    }

    // The key B on the main map inspects the active unit; Esc goes back.
    void InspectByTheKeyB()
    {
        player.Do([] { ASSERT_EQ(gGameMode, MODE_MAIN_MAP); });
        player.Key('b').Wait(10).Capture("4-key-b");
        player.Do([this] {
            ASSERT_EQ(gGameMode, MODE_INSPECT_UNIT) << "B does not open the screen";
            EXPECT_EQ(gInspectUnitPtr, tank);
            EXPECT_EQ(gLastGameMode, MODE_MAIN_MAP);
        });
        player.Key(KEY_ESCAPE).Wait(10);
        player.Do([] { EXPECT_EQ(gGameMode, MODE_MAIN_MAP); });
    }

    // From the unit screen: its inspect button opens this screen, which returns to the
    // map under the unit screen; the unit box leads back to the unit screen, and its
    // close to the map. A right click, even over the unit box, leaves the screen.
    void InspectFromTheUnitScreen()
    {
        RightClickTank(player);
        player.Do([] { ASSERT_EQ(gGameMode, MODE_UNIT_INFO); });
        player.Click(DETAILS_X, BUTTON_Y).Wait(10).Capture("5-from-unit-screen");
        player.Do([this] {
            ASSERT_EQ(gGameMode, MODE_INSPECT_UNIT) << "the unit screen's inspect button";
            EXPECT_EQ(gInspectUnitPtr, tank);
            EXPECT_EQ(gLastGameMode, MODE_MAIN_MAP);
        });
        player.Click(BOX_X, BOX_Y).Wait(10);
        player.Do([] {
            ASSERT_EQ(gGameMode, MODE_UNIT_INFO) << "the unit box does not open the unit screen";
            EXPECT_EQ(gLastGameMode, MODE_MAIN_MAP);
        });
        player.Click(DONE_X, BUTTON_Y).Wait(10);
        player.Do([] { EXPECT_EQ(gGameMode, MODE_MAIN_MAP); });
        RightClickTank(player);
        player.Click(DETAILS_X, BUTTON_Y).Wait(10);
        player.Do([this] {
            ASSERT_EQ(gGameMode, MODE_INSPECT_UNIT);
            player.platform().window.PushRightClick(BOX_X, BOX_Y);
        });
        player.Wait(10).Do([] { EXPECT_EQ(gGameMode, MODE_MAIN_MAP) << "a right click"; });
    }

    // Units that show no record: outside a campaign, another player's, one that came
    // with the scenario; and a unit without a country shows no flag and no help there.
    void InspectUnitsWithoutARecordOrAFlag()
    {
        struct Case {
            const char* what;
            int player, ix;
            uint32_t addFlags;
            uint8_t campaign;
            bool noCountry;
        };
        const std::vector<Case> cases = {
            {"outside-campaign", US, TANK, 0, 0, false},
            {"other-player", THEM, SCOUT, 0, 1, false},
            {"scenario-unit", US, TANK, UNIT_FLAG_SCENARIO, 1, false},
            {"no-country", US, TANK, 0, 1, true},
        };
        for (const Case& c : cases) {
            auto saved = std::make_shared<UnitRecord>();
            player.Do([c, saved] {
                UnitRecord* u = GetUnit(c.player, c.ix);
                ASSERT_NE(u, nullptr);
                *saved = *u;
                PutRecord(c.ix);
                u->flags = (u->flags & ~UNIT_FLAG_SCENARIO) | c.addFlags;
                if (c.noCountry) u->country = 0;
                gCampaignGame = c.campaign;
                gInspectUnitPtr = u;
                SetGameMode(MODE_INSPECT_UNIT, 1);
            });
            player.Move(OFF_X, OFF_Y + 1).Wait(10).Capture(std::string("6-") + c.what);
            player.Do([c] {
                SCOPED_TRACE(c.what);
                ASSERT_EQ(gGameMode, MODE_INSPECT_UNIT);
                if (c.noCountry) {
                    EXPECT_EQ(gInspectButtons[IE_FLAG].flags, 0);
                    EXPECT_EQ(gInspectButtons[IE_FLAG].textId, -1);
                    EXPECT_EQ(Inked(260, 95, 320, 140), 0) << "a flag was drawn";
                    EXPECT_TRUE(ShowsText(336, 232, GuiString(433))) << "the record still shows";
                } else {
                    EXPECT_EQ(Inked(280, 228, 560, 350), 0) << "a record was drawn";
                }
            });
            if (c.noCountry) {
                player.Move(291, 110).Wait(8).Do([] {
                    EXPECT_NE(gLastActiveButton, IE_FLAG);
                    EXPECT_EQ(FloatingHelp(), GuiString(457));
                });
            }
            player.Key(KEY_ESCAPE).Wait(10).Do([c, saved] {
                EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
                *GetUnit(c.player, c.ix) = *saved;
            });
        }
    }

    // Without a unit nothing of one is drawn or offered, and done still leads back.
    void InspectNoUnit()
    {
        player.Do([] {
            gInspectUnitPtr = nullptr;
            SetGameMode(MODE_INSPECT_UNIT, 1);
        });
        player.Move(OFF_X, OFF_Y).Wait(10).Capture("7-no-unit");
        player.Do([] {
            ASSERT_EQ(gGameMode, MODE_INSPECT_UNIT);
            EXPECT_EQ(Inked(250, 90, 560, 470), 0) << "something of a unit was drawn";
            EXPECT_EQ(gInspectButtons[IE_FLAG].flags, 0);
            EXPECT_EQ(gInspectButtons[IE_LEADER].textId, -1);
        });
        player.Click(DONE_X, BUTTON_Y).Wait(10).Do([] {
            EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
            gCampaignGame = 0;
        });
    }

    struct Hover {
        const char* what;
        int x, y;
        std::string help; // empty: none shown
    };
    static constexpr size_t HOVERS = 17; // nine areas and the eight categories

    HeadlessPlayer player{"UnitCardScreen"};
    UnitRecord* tank = nullptr;
    std::vector<Hover> hovers;
};

TEST_F(UnitCardScreenWalk, APlayerInspectsAUnitFromTheRosterTheMapAndTheUnitScreen)
{
    GiveTheTankARecord();
    InspectFromTheRoster();
    ReadTheHelpOverEveryArea();
    GoOnToTheUnitScreenAndBackToTheRoster();
    InspectByTheKeyB();
    InspectFromTheUnitScreen();
    InspectUnitsWithoutARecordOrAFlag();
    InspectNoUnit();
    EXPECT_EQ(player.Run(), 0);
}
