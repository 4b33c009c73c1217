// The hex data screen as a scenario maker works it: a hex's properties set in the Set
// Hex Data dialog, the brush painting them onto the next hex, the right click opening
// the dialog again; the scenario dialog's values saved through the save box and loaded
// back through the open box.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>
#include <string>

#include "data/Files.h"
#include "data/Map.h"
#include "data/Scenario.h"
#include "data/Text.h"
#include "editors/Hexdata.h"
#include "engine/Gui.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "gamefile/Scenario.h"
#include "platform/Dialog.h"
#include "rules/GameState.h"
#include "rules/Place.h"
#include "rules/Unit.h"
#include "engine/Mapdraw.h"
#include "shell/Deploy.h"
#include "support/HeadlessPlayer.h"
#include "support/DialogWalk.h"
#include "support/MapPoint.h"
#include "support/ScreenPng.h"
#include "support/TestName.h"
#include "support/TestSupport.h"

namespace {

std::function<bool(int&, int&)> Hex(int column, int row)
{
    return [column, row](int& x, int& y) { return HexScreenPoint(column, row, x, y); };
}

TEST(HexData, PropertiesSetByDialogAndBrushAndScenarioValuesSavedAndLoaded)
{
    HeadlessPlayer player(TestName());
    const std::string saved = GamePath(player.userDir()) + "valley.scn";
    HexRecord first{}, painted{}, cleared{};
    std::string firstName, nameAfterClear, savedMessage;
    bool openAfterEsc = false;
    int turnsAfterLoad = -1, monthAfterLoad = -1, nationAfterLoad = -1;
    uint32_t flagsAfterLoad = 0;

    player.Wait(2).Do([] {
        // The brush lasts the program's run: this walk starts as a new run does, with
        // none, so that its first click opens the dialog.
        gHexBrush = HexRecord{};
        gHexBrushActive = 0;
        char path[MAX_PATH_CHARS];
        ASSERT_EQ(LoadScenarioFile(MakeScenarioPath("dunmere.scn", path), false, true), 1);
        ASSERT_EQ(LoadMapPicture(gMapRecord.mapPicture), 1);
        for (int x = 5; x <= 6; ++x)
            gHexMap[5][x] = HexRecord{};
        SetGameMode(MODE_EDITOR_MENU, 1);
    });
    player.Click(HEX_DATA_BUTTON_X, ButtonY(2)).Wait(2).Do([] {
        ASSERT_EQ(gGameMode, MODE_EDIT_HEX_DATA);
    });
    player.Capture("hex-data-screen");

    // The first click opens Set Hex Data for the hex.
    player.ClickWhere(Hex(5, 5))
        .ClickWhere(Control(5007)) // Germany
        .ClickWhere(Control(200))  // Victory
        .ClickWhere(Control(201))  // Supply
        .ClickWhere(Control(101))  // owner: player 2
        .ClickWhere(Control(2000)) // deployment: player 1
        .ClickWhere(Control(205))  // eastern reaction zone
        .ClickWhere(Control(1146))
        .Type("Hill 112")
        .Capture("set-hex-data")
        .ClickWhere(Control(1056))
        .Wait(2)
        .Do([&] {
            first = gHexMap[5][5];
            const char* name = GetHexName(5, 5);
            firstName = name ? name : "";
        });
    // From now on a left click paints the brush.
    player.ClickWhere(Hex(6, 5)).Wait(2).Do([&] { painted = gHexMap[5][6]; });
    // The right click opens the dialog; Esc leaves it open; no country and no name.
    player.Do([&] {
        int x = 0, y = 0;
        ASSERT_TRUE(HexScreenPoint(6, 5, x, y));
        player.platform().window.PushRightClick(x, y);
    });
    player.Key(KEY_ESCAPE)
        .Do([&] { openAfterEsc = TopDialog() != nullptr; })
        .ClickWhere(Control(8000));
    Retype(player, 1146, "");
    player.ClickWhere(Control(1056)).Wait(2).Do([&] {
        cleared = gHexMap[5][6];
        const char* name = GetHexName(5, 5);
        nameAfterClear = name ? name : "";
    });

    // The scenario dialog: values typed, saved through the save box.
    player.Click(HEX_DATA_BUTTON_X, ButtonY(0));
    Retype(player, 1009, "14");
    Retype(player, 1120, "3");
    // Every turn the scenario names comes within the 14.
    for (int id : {600, 601, 602, 700, 701})
        Retype(player, id, "14");
    player.Capture("scenario-dialog")
        .ClickWhere(Control(4))
        .Type(saved.c_str())
        .Key(KEY_RETURN)
        .Do([&] {
            if (TopDialog() && !TopDialog()->controls.empty())
                savedMessage = TopDialog()->controls[0].text;
        })
        .Key(KEY_RETURN)
        .ClickWhere(Control(1056))
        .Wait(2)
        .Do([] {
            // Changed in memory, so that the load must bring the saved values back.
            gScenarioHeader.totalTurns = 1;
            gScenarioHeader.month = 1;
            gHexMap[5][5] = HexRecord{};
        });
    // Loaded back through the dialog's open box, over the changes (yes to the question).
    player.Click(HEX_DATA_BUTTON_X, ButtonY(0))
        .ClickWhere(Control(3))
        .Key(KEY_RETURN)
        .Type(saved.c_str())
        .Key(KEY_RETURN)
        .Do([&] {
            turnsAfterLoad = int(TopDialog()->GetInt(1009));
            monthAfterLoad = int(TopDialog()->GetInt(1120));
        })
        .ClickWhere(Control(1056))
        .Wait(2)
        .Do([&] {
            flagsAfterLoad = gHexMap[5][5].hexFlags;
            nationAfterLoad = HexNation(gHexMap[5][5].hexFlags);
        });
    player.Run();

    EXPECT_EQ(HexNation(first.hexFlags), 8);
    EXPECT_TRUE(first.hexFlags & HEX_VICTORY);
    EXPECT_TRUE(first.hexFlags & HEX_SUPPLY);
    EXPECT_EQ(HexOwner(first.hexFlags), 1);
    EXPECT_EQ(HexDeployPlayer(first.hexFlags), 0);
    EXPECT_TRUE(first.hexFlags & HEX_REACTION_ZONE_0);
    EXPECT_FALSE(first.hexFlags & HEX_TRIGGER_ZONE_0);
    EXPECT_EQ(firstName, "Hill 112");
    EXPECT_EQ(painted.hexFlags, first.hexFlags) << "the brush paints the confirmed state";
    EXPECT_EQ(painted.nameNumber, first.nameNumber);
    EXPECT_TRUE(openAfterEsc);
    EXPECT_EQ(HexNation(cleared.hexFlags), 0);
    EXPECT_EQ(cleared.nameNumber, 0);
    EXPECT_EQ(nameAfterClear, "Hill 112") << "the other hex keeps the shared name";
    EXPECT_EQ(savedMessage, "valley.scn saved.")
        << "the save says so, as the editor's save screen does";
    EXPECT_EQ(turnsAfterLoad, 14);
    EXPECT_EQ(monthAfterLoad, 3);
    EXPECT_EQ(nationAfterLoad, 8);
    EXPECT_TRUE(flagsAfterLoad & HEX_VICTORY);
    EXPECT_TRUE(player.scriptRanOut());
}

} // namespace

namespace {

// The screen's Save asks the scenario editor's own check first: a scenario that its
// save screen would not take is refused on screen, before a file name is asked for,
// and nothing is written.
TEST(HexData, SaveRefusesWhatTheScenarioEditorsCheckRefuses)
{
    struct Case {
        const char* name;
        std::function<void()> spoil;
        int16_t line; // the check's message
    };
    const std::vector<Case> cases = {
        {"no-victory-hex",
         [] {
             // As the screen's clear leaves the map, without its question.
             for (auto& row : gHexMap)
                 for (HexRecord& h : row)
                     h.hexFlags &= ~HEX_VICTORY;
         },
         375},
        {"player-without-units",
         [] {
             for (UnitRecord& u : gUnits[1])
                 u.status = UNIT_STATUS_FREE;
         },
         373},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessPlayer player(TestName() + "." + c.name);
        std::string caption, text, expected;
        bool boxAfter = true;
        player.Wait(2).Do([&] {
            char path[MAX_PATH_CHARS];
            ASSERT_EQ(LoadScenarioFile(MakeScenarioPath("dunmere.scn", path), false, true), 1);
            ASSERT_EQ(LoadMapPicture(gMapRecord.mapPicture), 1);
            c.spoil();
            expected = std::string("The scenario is not saved: ") + GuiText(c.line);
            SetGameMode(MODE_EDITOR_MENU, 1);
        });
        player.Click(HEX_DATA_BUTTON_X, ButtonY(2)).Wait(2);
        player.Click(HEX_DATA_BUTTON_X, ButtonY(1))
            .Do([&] {
                if (const Dialog* d = TopDialog()) {
                    caption = d->layout.caption;
                    if (!d->controls.empty()) text = d->controls[0].text;
                }
            })
            .Capture("refused")
            .Key(KEY_RETURN)
            .Wait(2)
            .Do([&] { boxAfter = TopDialog() != nullptr; });
        player.Run();
        EXPECT_EQ(caption, "Error") << "the refusal comes first, not the save box";
        EXPECT_EQ(text, expected);
        EXPECT_GT(expected.size(), 30u) << "the check's own words follow";
        EXPECT_FALSE(boxAfter) << "no save box follows the refusal";
        EXPECT_TRUE(player.scriptRanOut());
    }
}

} // namespace

namespace {

// The screen's save over a file already there: once "Replace it?" is answered, the
// word that the scenario is saved opens over the screen itself, the question gone.
TEST(HexData, TheSavedWordOpensOverTheScreenNotOverTheQuestion)
{
    HeadlessPlayer player(TestName());
    const std::string saved = GamePath(player.userDir()) + "again.scn";
    int questions = 0;
    std::string message;
    std::vector<uint16_t> before, during;
    // The question's place round the word's box and away from the pointer, which
    // stands where the question was answered.
    auto panel = [] {
        std::vector<uint16_t> out = BackBufferPixels(194, 184, 594, 248);
        const std::vector<uint16_t> below = BackBufferPixels(194, 248, 300, 328);
        out.insert(out.end(), below.begin(), below.end());
        return out;
    };
    player.OnPresent([&] {
        NullWindowSystem& w = player.platform().window;
        if (gGameMode != MODE_PROMPT || !w.queue.empty()) return;
        if (questions == 0) WriteScreenPng(player.artefacts() + "replace-question.png");
        ++questions;
        w.PushClick(513, 300); // OK: replace it
    });
    player.Wait(2).Do([] {
        char path[MAX_PATH_CHARS];
        ASSERT_EQ(LoadScenarioFile(MakeScenarioPath("dunmere.scn", path), false, true), 1);
        ASSERT_EQ(LoadMapPicture(gMapRecord.mapPicture), 1);
        SetGameMode(MODE_EDITOR_MENU, 1);
    });
    player.Click(HEX_DATA_BUTTON_X, ButtonY(2)).Wait(2);
    player.Click(HEX_DATA_BUTTON_X, ButtonY(1)).Type(saved.c_str()).Key(KEY_RETURN).Key(KEY_RETURN);
    player.Move(400, 590).Wait(6).Do([&] { before = panel(); });
    player.Click(HEX_DATA_BUTTON_X, ButtonY(1))
        .Type(saved.c_str())
        .Key(KEY_RETURN)
        .Do([&] {
            if (TopDialog() && !TopDialog()->controls.empty())
                message = TopDialog()->controls[0].text;
            during = panel();
        })
        .Capture("saved-after-replace")
        .Key(KEY_RETURN)
        .Wait(2);
    player.Run();
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(message, "again.scn saved.");
    ASSERT_FALSE(before.empty());
    EXPECT_TRUE(before == during) << "the screen under the word is the screen, not the question";
}

} // namespace

namespace {

// Back from the deployment panel the map is darkened whole again, under the units as
// everywhere else: as it was before the panel opened.
TEST(HexData, BackFromTheDeploymentPanelTheMapIsDarkenedWhole)
{
    HeadlessPlayer player(TestName());
    std::vector<uint16_t> before, after;
    auto mapArea = [] { return BackBufferPixels(0, 22, 740, 572); };
    player.Wait(2).Do([] {
        char path[MAX_PATH_CHARS];
        ASSERT_EQ(LoadScenarioFile(MakeScenarioPath("dunmere.scn", path), false, true), 1);
        ASSERT_EQ(LoadMapPicture(gMapRecord.mapPicture), 1);
        // The first player's deployment hexes, round units of his, which the panel lights.
        gCurrentPlayer = 0;
        for (int row = 4; row < 14; ++row)
            for (int column = 4; column < 14; ++column)
                gHexMap[row][column].hexFlags =
                    SetHexDeployPlayer(gHexMap[row][column].hexFlags, 0);
        SetGameMode(MODE_EDITOR_MENU, 1);
    });
    player.Click(HEX_DATA_BUTTON_X, ButtonY(2)).Move(750, 590).Wait(6);
    player.Capture("before-panel").Do([&] { before = mapArea(); });
    // A unit of his is taken up by the panel's edit mode and put down again on a lit hex.
    int column = -1, row = -1;
    player.Click(HEX_DATA_BUTTON_X, ButtonY(4)).Wait(6).Do([&] {
        EXPECT_EQ(gGameMode, MODE_EDIT_HEX_DEPLOY);
        for (UnitRecord& u : gUnits[0])
            if (column < 0 && u.status == UNIT_STATUS_ON_MAP && u.x >= 5 && u.x < 13 && u.y >= 5 &&
                u.y < 13) {
                column = u.x;
                row = u.y;
            }
        ASSERT_GE(column, 0) << "a unit of the first player stands in the zone";
        // Taken up, as the panel's edit mode takes a unit up.
        for (UnitRecord& u : gUnits[0])
            if (u.status == UNIT_STATUS_ON_MAP && u.x == column && u.y == row) {
                ASSERT_TRUE(PickUpUnit(&u, MADE_HERE));
                break;
            }
        DrawMapObjects(0, 1);
        FillDeployList();
    });
    // Its row chosen, the hexes it may take are lit; then it is put down on one.
    player.Click(690, 95).Wait(4).Capture("deployment-unit-chosen");
    player.ClickWhere([&](int& x, int& y) { return HexScreenPoint(column, row, x, y); }).Wait(4);
    player.Capture("deployment-panel");
    int unitX = -100, unitY = -100;
    player.Click(774, 540).Move(750, 590).Wait(6).Capture("after-panel").Do([&] {
        EXPECT_EQ(gGameMode, MODE_EDIT_HEX_DATA);
        after = mapArea();
        // The unit put down again shows as a placed unit does (its marks are new).
        HexScreenPoint(column, row, unitX, unitY);
    });
    player.Run();
    ASSERT_FALSE(before.empty());
    int differ = 0, minX = 9999, minY = 9999, maxX = -1, maxY = -1;
    for (size_t i = 0; i < std::min(before.size(), after.size()); ++i)
        if (before[i] != after[i]) {
            const int x = int(i % 740), y = 22 + int(i / 740);
            if (std::abs(x - unitX) <= 30 && std::abs(y - unitY) <= 26) continue;
            ++differ;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    EXPECT_EQ(differ, 0) << "the map shows as it did before the panel " << minX << "," << minY
                         << " - " << maxX << "," << maxY;
}

} // namespace

namespace {

// The screen's three questions (the window's close, the clear of every victory hex and
// the clear of every hex's data) stand over the screen as it was when asked: its
// darkened map, its column of buttons and its own top bar.
TEST(HexData, ItsQuestionsStandOverTheScreen)
{
    HeadlessPlayer player(TestName());
    struct Way {
        const char* name;
        int button; // the column's button; -1 for the window's close
    };
    const Way ways[] = {{"close", -1}, {"clear-victory", 5}, {"clear-hex-data", 6}};
    // The screen away from the question's panel, from the pointer (on the column's lower
    // buttons when they are clicked) and from the hex it names in the top bar's middle.
    auto outside = [] {
        std::vector<uint16_t> out;
        for (auto part :
             {BackBufferPixels(0, 0, 250, 22), BackBufferPixels(550, 0, 800, 22),
              BackBufferPixels(0, 572, 800, 600), BackBufferPixels(0, 22, 190, 572),
              BackBufferPixels(600, 22, 800, 175), BackBufferPixels(600, 270, 800, 572)})
            out.insert(out.end(), part.begin(), part.end());
        return out;
    };
    std::vector<uint16_t> before;
    std::vector<std::vector<uint16_t>> during;
    int frames = 0;
    std::string picture;
    player.OnPresent([&] {
        NullWindowSystem& w = player.platform().window;
        frames = gGameMode == MODE_PROMPT ? frames + 1 : 0;
        if (frames < 2 || !w.queue.empty()) return;
        during.push_back(outside());
        if (!picture.empty()) {
            EXPECT_TRUE(WriteScreenPng(player.artefacts() + picture + ".png"));
        }
        w.PushClick(552, 300); // No
    });
    player.Wait(2).Do([] {
        char path[MAX_PATH_CHARS];
        ASSERT_EQ(LoadScenarioFile(MakeScenarioPath("dunmere.scn", path), false, true), 1);
        ASSERT_EQ(LoadMapPicture(gMapRecord.mapPicture), 1);
        gHexMap[5][6].hexFlags |= HEX_VICTORY;
        // A game played before left its turn behind: the first player's, on this
        // machine.
        gCurrentPlayer = 0;
        gPlayerTable[0].computer = 0;
        gMyPlayerSlot = 255;
        SetGameMode(MODE_EDITOR_MENU, 1);
    });
    player.Click(HEX_DATA_BUTTON_X, ButtonY(2)).Move(300, 420).Wait(6).Do([&] {
        before = outside();
    });
    for (const Way& way : ways) {
        player.Do([&picture, way] { picture = std::string(way.name) + "-question"; });
        if (way.button < 0) {
            player.Do([&player] {
                WindowMessage destroy;
                destroy.type = WM_DESTROY;
                player.platform().window.Push(destroy);
            });
        } else {
            player.Click(HEX_DATA_BUTTON_X, ButtonY(way.button));
        }
        player.Wait(3).Move(300, 420).Wait(6);
    }
    const uint8_t slot = gMyPlayerSlot;
    player.Run();
    gMyPlayerSlot = slot;
    ASSERT_EQ(during.size(), std::size(ways)) << "each way asks";
    for (size_t i = 0; i < during.size(); ++i) {
        SCOPED_TRACE(ways[i].name);
        EXPECT_TRUE(during[i] == before) << "the screen under the question is the screen";
    }
}

} // namespace

namespace {

// Each clear of many hexes at once (the scenario dialog's Clear Scenario, the column's
// clear of every victory hex and of every hex's data) leaves the map drawn as the
// hexes now stand: as the screen shows it when entered afresh from the editor menu,
// with no flag or unit left of what the clear took away.
TEST(HexData, AClearShowsTheMapAsTheHexesNowStand)
{
    struct Case {
        const char* name;
        std::function<void(HeadlessPlayer&)> clear;
    };
    const std::vector<Case> cases = {
        {"clear-scenario",
         [](HeadlessPlayer& player) {
             // Yes to the dialog's question, then QUIT.
             player.Click(HEX_DATA_BUTTON_X, ButtonY(0))
                 .ClickWhere(Control(5))
                 .Key(KEY_RETURN)
                 .ClickWhere(Control(1056));
         }},
        {"clear-victory-hexes",
         [](HeadlessPlayer& player) { player.Click(HEX_DATA_BUTTON_X, ButtonY(5)); }},
        {"clear-hex-data",
         [](HeadlessPlayer& player) { player.Click(HEX_DATA_BUTTON_X, ButtonY(6)); }},
    };
    auto mapArea = [] { return BackBufferPixels(0, 22, 740, 572); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessPlayer player(TestName() + "." + c.name);
        // The screen's own questions: yes.
        player.OnPresent([&player] {
            NullWindowSystem& w = player.platform().window;
            if (gGameMode == MODE_PROMPT && gPromptTwoButtons && w.queue.empty())
                w.PushClick(513, 300);
        });
        std::vector<uint16_t> before, cleared, afresh;
        int victoryHexes = -1;
        player.Wait(2).Do([] {
            char path[MAX_PATH_CHARS];
            ASSERT_EQ(LoadScenarioFile(MakeScenarioPath("dunmere.scn", path), false, true), 1);
            ASSERT_EQ(LoadMapPicture(gMapRecord.mapPicture), 1);
            SetGameMode(MODE_EDITOR_MENU, 1);
        });
        player.Click(HEX_DATA_BUTTON_X, ButtonY(2)).Move(750, 590).Wait(6).Do([&] {
            before = mapArea();
        });
        c.clear(player);
        player.Move(750, 590).Wait(6).Capture("cleared").Do([&] {
            EXPECT_EQ(gGameMode, MODE_EDIT_HEX_DATA);
            cleared = mapArea();
            victoryHexes = 0;
            for (const auto& row : gHexMap)
                for (const HexRecord& h : row)
                    victoryHexes += (h.hexFlags & HEX_VICTORY) != 0;
        });
        // Back to the editor menu and in again: the map drawn from the hexes alone.
        player.Click(HEX_DATA_BUTTON_X, ButtonY(13)).Wait(2);
        player.Click(HEX_DATA_BUTTON_X, ButtonY(2))
            .Move(750, 590)
            .Wait(6)
            .Capture("afresh")
            .Do([&] { afresh = mapArea(); });
        player.Run();
        EXPECT_EQ(victoryHexes, 0);
        ASSERT_FALSE(cleared.empty());
        EXPECT_FALSE(cleared == before) << "the clear shows";
        int differ = 0;
        for (size_t i = 0; i < std::min(cleared.size(), afresh.size()); ++i)
            differ += cleared[i] != afresh[i];
        EXPECT_EQ(differ, 0) << "the map shows the hexes as they now stand";
    }
}

} // namespace
