// Covers Src/shell (a whole hot-seat game by clicks and keys).
// A whole hot-seat game as two people at one machine play it, by clicks and keys only:
// the start menu, the scenario screen (every scenario looked at, a short one chosen, the
// second slot given to a person, more prestige for the first), the between-turns screen,
// a purchase within the prestige and one refused past it, the deployment of the bought
// unit, the forces roster, the unit information screen, every end of turn of both sides
// to the end of the scenario, the score screen, the revealed map and the start menu; then
// a second game from the same start menu, left from the score screen by a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "data/Equip.h"
#include "data/Scenario.h"
#include "data/ScenarioList.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "engine/TextDraw.h"
#include "platform/Window.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Phase.h"
#include "rules/Place.h"
#include "rules/PurchaseRules.h"
#include "rules/Unit.h"
#include "rules/Victory.h"
#include "shell/Deploy.h"
#include "shell/Forces.h"
#include "shell/Mainscrn.h"
#include "shell/Purchscrn.h"
#include "shell/Scenscrn.h"
#include "shell/Unitscrn.h"
#include "shell/Winner.h"
#include "support/HeadlessPlayer.h"
#include "support/MapPoint.h"

namespace {

// The start menu's scenario button.
constexpr int SCENARIO_BUTTON_X = 382, SCENARIO_BUTTON_Y = 555;
// The scenario screen.
constexpr int ROW_X = 166;
constexpr int LIST_ARROW_X = 316, LIST_UP_Y = 231, LIST_DOWN_Y = 430;
int ScenarioRowY(int row)
{
    return 218 + 33 * row + 14;
}
constexpr int PRESTIGE_X = 98, UP_0_Y = 465;
constexpr int PERSON_X = 179, SLOT_1_Y = 556;
constexpr int START_X = 253, BOTTOM_Y = 556;
// The main bar.
constexpr int BAR_X = 774, PURCHASE_Y = 161, FORCES_Y = 233, END_TURN_Y = 449;
// The purchase screen.
constexpr int BUY_X = 582, BUY_Y = 527, PURCHASE_DONE_X = 736, PURCHASE_DONE_Y = 527;
constexpr int GRADE_X = 41, GRADE_2_Y = 122;
int EquipRowX(int r)
{
    return (r % 2 ? 266 : 124) + 58;
}
int EquipRowY(int r)
{
    return 68 + 86 * (r / 2) + 20;
}
int TabY(int tab)
{
    return 143 + 58 * tab + 25;
}
constexpr int TAB_INFANTRY = 3, TAB_TANK = 5;
// The deployment panel's list rows and done button.
constexpr int DEPLOY_LIST_X = 691, DEPLOY_ROW_Y0 = 95, DEPLOY_ROW_PITCH = 72;
constexpr int DEPLOY_DONE_X = 774, DEPLOY_DONE_Y = 539;
// The unit information screen's close button.
constexpr int UNIT_CLOSE_X = 493, UNIT_CLOSE_Y = 508;
// The score screen's reveal button.
constexpr int REVEAL_X = 626, REVEAL_Y = 331;

constexpr const char* SHORT_FILE = "dunshort.scn";
constexpr const char* SHORT_TITLE = "Dunmere Short Game";
constexpr int SHORT_TURNS = 2;

std::vector<char> ReadHostFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WriteHostFile(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

// A copy of the default scenario in the user scenario folder, cut to two turns and
// titled apart; its texts are the original's with the title line (the first of the
// "_m" file) replaced.
void WriteShortScenario(const std::string& userDir)
{
    const std::string folder = userDir + "userscen/";
    std::filesystem::create_directories(folder);
    std::vector<char> scn = ReadHostFile(DatasetDir() + "scenario/dunmere.scn");
    ASSERT_GT(scn.size(), sizeof(ScenarioHeader));
    ScenarioHeader header;
    std::memcpy(&header, scn.data(), sizeof header);
    ASSERT_EQ(header.totalTurns, 22) << "the default scenario changed";
    header.totalTurns = SHORT_TURNS;
    std::memcpy(scn.data(), &header, sizeof header);
    ASSERT_TRUE(WriteHostFile(folder + SHORT_FILE, scn));

    const std::vector<char> text = ReadHostFile(DatasetDir() + "scenario/dunmere_m.txt");
    ASSERT_FALSE(text.empty());
    auto eol = std::find(text.begin(), text.end(), '\n');
    std::vector<char> renamed(SHORT_TITLE, SHORT_TITLE + std::strlen(SHORT_TITLE));
    renamed.push_back('\r');
    renamed.insert(renamed.end(), eol, text.end());
    ASSERT_TRUE(WriteHostFile(folder + "dunshort_m.txt", renamed));
    ASSERT_TRUE(WriteHostFile(folder + "dunshort_u.txt",
                              ReadHostFile(DatasetDir() + "scenario/dunmere_u.txt")));
}

int ListIndex(const char* file)
{
    for (int i = 0; i < gScenarioCount; ++i)
        if (gScenarioList[i].fileName && std::strcmp(gScenarioList[i].fileName, file) == 0)
            return i;
    return -1;
}

std::function<bool(int&, int&)> ScenarioRow(const char* file)
{
    return [file](int& x, int& y) {
        const int row = ListIndex(file) - gScenarioListTop;
        EXPECT_TRUE(row >= 0 && row < SCENARIO_ROWS) << file << " is not on the screen";
        if (row < 0 || row >= SCENARIO_ROWS) return false;
        x = ROW_X;
        y = ScenarioRowY(row);
        return true;
    };
}

// The list holds more than a page: a click on the arrow that brings a file's row nearer
// the page, none when it is on the page already.
std::function<bool(int&, int&)> ArrowTowards(const char* file)
{
    return [file](int& x, int& y) {
        const int index = ListIndex(file);
        if (index < 0) return false;
        x = LIST_ARROW_X;
        if (index < gScenarioListTop)
            y = LIST_UP_Y;
        else if (index >= gScenarioListTop + SCENARIO_ROWS)
            y = LIST_DOWN_Y;
        else
            return false;
        return true;
    };
}

int CountWaiting(int slot)
{
    int n = 0;
    for (const UnitRecord& u : gUnits[slot])
        n += u.status == UNIT_STATUS_WAITING && u.arrivalTurn == 0;
    return n;
}

HeadlessPlayer& OpenScenarioScreen(HeadlessPlayer& player)
{
    return player.Do([] { ASSERT_EQ(gGameMode, MODE_START_MENU); })
        .Click(SCENARIO_BUTTON_X, SCENARIO_BUTTON_Y)
        .Wait(4)
        .Do([] { ASSERT_EQ(gGameMode, MODE_SCENARIO_SELECT); });
}

// Both slots to a person and the short scenario started; its first turn opens on the
// between-turns screen of slot 0.
HeadlessPlayer& StartShortHotSeat(HeadlessPlayer& player)
{
    return player.Click(PERSON_X, SLOT_1_Y)
        .ClickWhere(ScenarioRow(SHORT_FILE))
        .Wait(2)
        .Click(START_X, BOTTOM_Y)
        .Wait(20);
}

} // namespace

// The walk's player, with the short scenario in its user folder, and what one stretch
// of the game finds for a later one to check. The steps only queue the script: it is
// played, and its checks run, when the test runs the player at the end.
class ScenarioFlow : public ::testing::Test {
  protected:
    void SetUp() override
    {
        WriteShortScenario(player.userDir());
        ASSERT_FALSE(HasFatalFailure());
        player.OnPresent([this] {
            // A one-button prompt (arrived reinforcements) is closed by a click.
            NullWindowSystem& w = player.platform().window;
            if (gGameMode == MODE_PROMPT && w.queue.empty()) w.PushClick(400, 300);
        });
    }

    // The start menu and the scenario screen with the four single scenarios, the seven
    // of the campaign and the short one; each of the five single ones is chosen in turn.
    void LookAtEveryScenario()
    {
        player.Wait(4).Capture("00-start-menu");
        OpenScenarioScreen(player).Move(600, 500).Wait(8).Do([] {
            EXPECT_EQ(gScenarioCount, 12);
            for (const char* f :
                 {"dunmere.scn", "kaldvik.scn", "sarrat.scn", "serelau.scn", SHORT_FILE})
                EXPECT_GE(ListIndex(f), 0) << f;
            const int s = ListIndex(SHORT_FILE);
            ASSERT_GE(s, 0);
            EXPECT_STREQ(gScenarioList[s].title, SHORT_TITLE);
            EXPECT_EQ(gScenarioList[s].inUserFolder, 1);
            EXPECT_EQ(gSelectedScenario, -1);
            EXPECT_EQ(gScenarioListRefused, 0);
        });
        player.Capture("01-scenario-list");
        int n = 2;
        for (const char* file :
             {"dunmere.scn", "kaldvik.scn", "sarrat.scn", "serelau.scn", SHORT_FILE}) {
            player.ClickWhere(ArrowTowards(file)).Wait(2).ClickWhere(ArrowTowards(file)).Wait(2);
            player.ClickWhere(ScenarioRow(file)).Wait(3).Do([file] {
                SCOPED_TRACE(file);
                ASSERT_EQ(gSelectedScenario, ListIndex(file));
                const ScenarioListEntry& e = gScenarioList[gSelectedScenario];
                EXPECT_TRUE(e.description && *e.description);
                EXPECT_EQ(gScenarioButtons[SCENARIO_FLAG_0].buttonShape,
                          e.players[0].nations[0] - 1);
                EXPECT_EQ(gScenarioButtons[SCENARIO_FLAG_1].buttonShape,
                          e.players[1].nations[0] - 1);
                EXPECT_EQ(gScenarioButtons[SCENARIO_MARKER].rect.left, e.players[0].locationX);
                EXPECT_EQ(gScenarioButtons[SCENARIO_MARKER].rect.top, e.players[0].locationY);
            });
            char name[64];
            std::snprintf(name, sizeof name, "%02d-row-%s", n++, file);
            player.Move(600, 500).Wait(8).Capture(name);
        }
        // The copy keeps the default scenario's description, flags and marker.
        player.Do([] {
            const ScenarioListEntry& a = gScenarioList[ListIndex("dunmere.scn")];
            const ScenarioListEntry& b = gScenarioList[ListIndex(SHORT_FILE)];
            EXPECT_STREQ(a.description, b.description);
            EXPECT_EQ(a.players[0].locationX, b.players[0].locationX);
        });
    }

    // Slot 1 to a person, slot 0 stays one, slot 0's prestige one step up, and start.
    void ChooseTheSidesAndStart()
    {
        player.Click(PERSON_X, SLOT_1_Y).Click(PRESTIGE_X, UP_0_Y).Wait(3).Do([] {
            EXPECT_EQ(gPlayerIsComputer[0], 0);
            EXPECT_EQ(gPlayerIsComputer[1], 0);
            EXPECT_EQ(gPrestigeMod[0], 125);
            EXPECT_EQ(gPrestigeMod[1], 100);
            EXPECT_EQ(gSelectedScenario, ListIndex(SHORT_FILE))
                << "the side buttons kept the choice";
        });
        player.Move(PERSON_X, SLOT_1_Y).Wait(8).Capture("07-sides-and-prestige");
        player.Click(START_X, BOTTOM_Y).Wait(20);
    }

    // The first turn opens for slot 0 with the between-turns screen.
    void OpenTheFirstTurn()
    {
        player.Do([] {
            ASSERT_EQ(gGameMode, MODE_WINNER);
            EXPECT_EQ(gScenarioHeader.totalTurns, SHORT_TURNS);
            EXPECT_EQ(gScenarioCount, 0) << "the list is let go once play starts";
            EXPECT_EQ(int(gTurnNumber), 1);
            EXPECT_EQ(int(gCurrentPlayer), 0);
            EXPECT_EQ(gMyPlayerSlot, 255) << "two people at this machine";
            EXPECT_EQ(gPlayerTable[0].computer, 0);
            EXPECT_EQ(gPlayerTable[1].computer, 0);
            EXPECT_EQ(gPrestigeMod[0], 125);
            EXPECT_EQ(gWinnerContinues, 1);
            EXPECT_EQ(gScenarioResult, RESULT_NONE);
        });
        player.Capture("08-between-turns-slot0-turn1");
        player.Click(300, 450).Wait(8).Do([] {
            ASSERT_EQ(gGameMode, MODE_MAIN_MAP) << "nothing waits to be placed on the first turn";
        });
        player.Capture("09-main-map");
    }

    // The purchase screen from the main bar: the first infantry of the list is bought
    // within the prestige.
    void BuyAnInfantry()
    {
        player.Click(BAR_X, PURCHASE_Y).Wait(10).Do([this] {
            ASSERT_EQ(gGameMode, MODE_PURCHASE);
            prestige = gPrestige[0];
            waitingBefore = CountWaiting(0);
            EXPECT_EQ(gPlaceCount, waitingBefore);
        });
        player.Capture("10-purchase-opened");
        player.Click(55, TabY(TAB_INFANTRY)).Wait(5).Click(EquipRowX(0), EquipRowY(0)).Wait(5);
        player.Do([this] {
            ASSERT_NE(gPurchaseEquipment, 0);
            EXPECT_EQ(gEquipment[gPurchaseEquipment].equipClass, CLASS_INFANTRY);
            EXPECT_EQ(gPurchaseGrade, 0);
            // Grade 0 costs the equipment's value ten times over.
            price = gEquipment[gPurchaseEquipment].value * 10;
            ASSERT_LE(price, prestige) << "the first infantry is past the starting prestige";
        });
        player.Click(BUY_X, BUY_Y).Wait(5).Do([this] {
            EXPECT_EQ(gPrestige[0], prestige - price);
            ASSERT_EQ(gPlaceCount, waitingBefore + 1);
            bought = gPlaceTable[gPlaceCount - 1].unitIx;
            const UnitRecord* u = GetUnit(0, bought);
            ASSERT_TRUE(u);
            EXPECT_EQ(int(u->status), UNIT_STATUS_WAITING);
            EXPECT_EQ(gPurchaseMessage[0], 0);
        });
        player.Capture("11-infantry-bought");
    }

    // The dearest tank at grade 2, bought while the prestige lasts; the next one is past
    // what is left: refused with the reason, and nothing taken or added.
    void BuyTanksUntilOneIsRefused()
    {
        player.Click(55, TabY(TAB_TANK)).Wait(5).Click(EquipRowX(0), EquipRowY(0)).Wait(5);
        player.Click(GRADE_X, GRADE_2_Y).Wait(5).Do([this] {
            EXPECT_EQ(gEquipment[gPurchaseEquipment].equipClass, CLASS_TANK);
            EXPECT_EQ(gPurchaseGrade, 2);
            before = gPrestige[0];
        });
        player.Click(BUY_X, BUY_Y).Wait(5).Do([this] {
            tankPrice = before - gPrestige[0];
            // Grade 2 costs more than the ten times the value of grade 0.
            EXPECT_GT(tankPrice, gEquipment[gPurchaseEquipment].value * 10);
            tanks = 1;
        });
        for (int i = 0; i < 6; ++i)
            player
                .ClickWhere([this](int& x, int& y) {
                    if (gPrestige[0] < tankPrice) return false;
                    before = gPrestige[0];
                    x = BUY_X;
                    y = BUY_Y;
                    return true;
                })
                .Wait(5)
                .Do([this] {
                    if (gPrestige[0] != before) {
                        EXPECT_EQ(gPrestige[0], before - tankPrice);
                        ++tanks;
                    }
                    before = gPrestige[0];
                });
        player.Do([this] {
            left = gPrestige[0];
            ASSERT_LT(left, tankPrice) << "still enough prestige for another tank";
            EXPECT_EQ(gPlaceCount, waitingBefore + 1 + tanks);
        });
        player.Move(BUY_X, BUY_Y).Wait(8).Click(BUY_X, BUY_Y).Wait(5).Do([this] {
            EXPECT_EQ(gPrestige[0], left) << "nothing was taken";
            EXPECT_EQ(gPlaceCount, waitingBefore + 1 + tanks) << "nothing was bought";
            // The reason names the price and what is left.
            const std::string message = gPurchaseMessage;
            EXPECT_NE(message.find("prestige"), std::string::npos) << message;
            EXPECT_NE(message.find(std::to_string(tankPrice)), std::string::npos) << message;
            EXPECT_NE(message.find(std::to_string(left)), std::string::npos) << message;
        });
        player.Move(BUY_X, BUY_Y).Wait(8).Capture("12-tank-refused");
    }

    // Done: the bought units wait, so the deployment panel opens; the infantry is chosen,
    // refused on a hex it may not take and placed on one it may.
    void DeployTheInfantry()
    {
        player.Click(PURCHASE_DONE_X, PURCHASE_DONE_Y).Wait(10).Do([this] {
            ASSERT_EQ(gGameMode, MODE_DEPLOY);
            EXPECT_EQ(gEditorDeploy, 0) << "a deployment during play keeps the rules of play";
            ASSERT_EQ(gPlaceCount, waitingBefore + 1 + tanks);
        });
        player.ClickWhere([this](int& sx, int& sy) {
            for (int r = 0; r < PLACE_LIST_ROWS && gPlaceTop + r < gPlaceCount; ++r)
                if (gPlaceTable[gPlaceTop + r].unitIx == bought) {
                    sx = DEPLOY_LIST_X;
                    sy = DEPLOY_ROW_Y0 + DEPLOY_ROW_PITCH * r;
                    return true;
                }
            ADD_FAILURE() << "the infantry is not in the list";
            return false;
        });
        player.Wait(3).Do([this] {
            ASSERT_EQ(gPlaceSelected, bought);
            deploying = GetUnit(0, bought);
            ASSERT_TRUE(deploying);
            // A free hex the unit may take and one it may not, near the first.
            for (int y = 0; y < MapRowCount() && placeX < 0; ++y)
                for (int x = 0; x < MapColumnCount() && placeX < 0; ++x)
                    if (CanPlaceUnit(x, y, deploying)) placeX = x, placeY = y;
            ASSERT_GE(placeX, 0) << "no hex to deploy on";
            for (int d = 1; d < 12 && offX < 0; ++d)
                for (int x : {placeX - d, placeX + d})
                    if (offX < 0 && x >= 0 && x < MapColumnCount() &&
                        !IsPlaceableHex(x, placeY, deploying))
                        offX = x, offY = placeY;
            ASSERT_GE(offX, 0);
        });
        player.Capture("13-deploy-panel");
        player.ClickWhere([this](int& sx, int& sy) { return HexScreenPoint(offX, offY, sx, sy); });
        player.Wait(5).Do([this] {
            ASSERT_TRUE(deploying);
            EXPECT_EQ(int(deploying->status), UNIT_STATUS_WAITING) << "placed off the field";
            EXPECT_EQ(gPlaceCount, waitingBefore + 1 + tanks);
        });
        player.ClickWhere(
            [this](int& sx, int& sy) { return HexScreenPoint(placeX, placeY, sx, sy); });
        player.Wait(5).Do([this] {
            ASSERT_TRUE(deploying);
            EXPECT_EQ(int(deploying->status), UNIT_STATUS_ON_MAP);
            EXPECT_EQ(deploying->x, placeX);
            EXPECT_EQ(deploying->y, placeY);
            EXPECT_EQ(gPlaceCount, waitingBefore + tanks);
        });
        player.Capture("14-unit-placed");
        player.Click(DEPLOY_DONE_X, DEPLOY_DONE_Y).Wait(8).Do([this] {
            ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
            EXPECT_EQ(int(gActiveUnit), bought) << "the placed unit is the unit in hand";
            ASSERT_TRUE(deploying);
            EXPECT_TRUE(deploying->flags & UNIT_FLAG_MAY_ACT);
        });
        player.Capture("15-deployed-on-map");
    }

    // The forces roster: a row chosen, done.
    void ChooseARowOfTheForces()
    {
        player.Click(BAR_X, FORCES_Y).Wait(10).Do([] {
            ASSERT_EQ(gGameMode, MODE_FORCES);
            EXPECT_GE(gForcesListCount, 2);
        });
        player.Click(463 + 58, 65 + 27).Wait(5).Do([this] {
            chosen = gForcesList[gForcesListTop + 1].unitIx;
            EXPECT_EQ(gSelectedUnitIx, chosen);
        });
        player.Capture("16-forces-row-chosen");
        player.ClickWhere([](int& x, int& y) {
            const HotspotRect& r = gForcesButtons[FE_DONE].rect;
            x = (r.left + r.right) / 2;
            y = (r.top + r.bottom) / 2;
            return true;
        });
        player.Wait(5).Do([] { EXPECT_EQ(gGameMode, MODE_MAIN_MAP); });
    }

    // A right click on the unit just placed: its information screen; the close button.
    void ReadThePlacedUnitsInformation()
    {
        player.Do([this] {
            int sx = 0, sy = 0;
            ASSERT_TRUE(HexScreenPoint(placeX, placeY, sx, sy));
            player.platform().window.PushRightClick(sx, sy);
        });
        player.Wait(12).Do([] { ASSERT_EQ(gGameMode, MODE_UNIT_INFO); });
        player.Capture("17-unit-info");
        player.Click(UNIT_CLOSE_X, UNIT_CLOSE_Y).Wait(8).Do([] {
            EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
        });
        player.Capture("18-back-on-map");
    }

    // Every end of turn but the last: each opens the other person's between-turns
    // screen, and slot 0's goes on to the tanks still waiting.
    void EndTheTurnsBeforeTheLast()
    {
        struct Turn {
            int turn, slot;
        };
        const Turn turns[] = {{1, 1}, {2, 0}, {2, 1}};
        for (int i = 0; i < 3; ++i) {
            const Turn t = turns[i];
            player.Click(BAR_X, END_TURN_Y).Wait(10).Do([t] {
                ASSERT_EQ(gGameMode, MODE_WINNER) << "turn " << t.turn << " slot " << t.slot;
                EXPECT_EQ(int(gTurnNumber), t.turn);
                EXPECT_EQ(int(gCurrentPlayer), t.slot);
                EXPECT_EQ(gWinnerContinues, 1);
                EXPECT_EQ(gScenarioResult, RESULT_NONE);
            });
            char name[64];
            std::snprintf(name, sizeof name, "%02d-between-turns-turn%d-slot%d", 19 + 2 * i, t.turn,
                          t.slot);
            player.Capture(name).Click(300, 450).Wait(8).Do([this, t] {
                if (t.slot == 0) {
                    // The tanks bought on turn 1 still wait: slot 0's turn goes on to them.
                    EXPECT_EQ(gGameMode, MODE_DEPLOY);
                    EXPECT_EQ(gPlaceCount, tanks);
                } else {
                    EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
                }
            });
            if (t.slot == 0)
                player.Click(DEPLOY_DONE_X, DEPLOY_DONE_Y).Wait(8).Do([] {
                    EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
                });
            if (t.slot == 1) {
                std::snprintf(name, sizeof name, "%02d-main-map-turn%d-slot1", 20 + 2 * i, t.turn);
                player.Capture(name);
            }
        }
        player.Do([this] {
            const UnitRecord* u = GetUnit(0, bought);
            EXPECT_TRUE(u && u->status == UNIT_STATUS_ON_MAP) << "the bought unit is still there";
        });
    }

    // The last end of turn opens the score screen, and its reveal button the whole map.
    void EndTheLastTurnAndRevealTheMap()
    {
        player.Click(BAR_X, END_TURN_Y).Wait(10).Do([] {
            ASSERT_EQ(gGameMode, MODE_SCORE);
            EXPECT_EQ(int(gTurnNumber), SHORT_TURNS + 1);
            EXPECT_EQ(gHotspotTable, gScoreButtons);
            // Nobody took the other side's towns: time ran out on the attacker, the east.
            EXPECT_EQ(gScenarioResult, RESULT_LOSS);
            EXPECT_EQ(int(gWinningSide), gPlayerTable[1].side);
        });
        player.Move(REVEAL_X, REVEAL_Y).Wait(8).Capture("25-score");
        player.Click(REVEAL_X, REVEAL_Y).Wait(8).Do([] {
            EXPECT_EQ(gGameMode, MODE_REVEALED_MAP);
            for (int slot = 0; slot < MAX_PLAYERS; ++slot)
                for (const UnitRecord& u : gUnits[slot])
                    if (gPlayerTable[slot].active && u.status != UNIT_STATUS_FREE) {
                        EXPECT_EQ(UnitSightLevel(u), 4) << slot << "/" << u.unitIx;
                    }
        });
        player.Capture("26-revealed-map");
    }

    // On the revealed map the bar's buttons other than the exit do nothing: purchase
    // stays shut; the exit leaves the finished scenario for the start menu.
    void LeaveTheRevealedMap()
    {
        player.Click(BAR_X, PURCHASE_Y).Wait(5).Do([] { EXPECT_EQ(gGameMode, MODE_REVEALED_MAP); });
        player.Click(BAR_X, END_TURN_Y).Wait(10).Do([] { EXPECT_EQ(gGameMode, MODE_START_MENU); });
        player.Capture("27-start-menu");
    }

    // A second game from the same start menu: fresh sides, the first turn, and every
    // turn ended to the score screen.
    void PlayASecondGameToItsScore()
    {
        OpenScenarioScreen(player).Do([] {
            EXPECT_EQ(gScenarioCount, 12);
            EXPECT_EQ(gSelectedScenario, -1);
            EXPECT_EQ(gPrestigeMod[0], 100);
            EXPECT_EQ(gPlayerIsComputer[1], 1);
        });
        StartShortHotSeat(player).Do([] {
            ASSERT_EQ(gGameMode, MODE_WINNER);
            EXPECT_EQ(int(gTurnNumber), 1);
            EXPECT_EQ(int(gCurrentPlayer), 0);
            EXPECT_EQ(gScenarioResult, RESULT_NONE);
            EXPECT_EQ(gPrestigeMod[0], 100);
        });
        for (int end = 0; end < 2 * SHORT_TURNS; ++end) {
            player.Click(300, 450).Wait(8).Do([] { EXPECT_EQ(gGameMode, MODE_MAIN_MAP); });
            player.Click(BAR_X, END_TURN_Y).Wait(10);
        }
        player.Do([] {
            ASSERT_EQ(gGameMode, MODE_SCORE);
            EXPECT_NE(gScenarioResult, RESULT_NONE);
            EXPECT_LT(int(gWinningSide), 2);
        });
        player.Capture("28-second-score");
    }

    // The score screen left by a plain click, back on the start menu; `finished` tells
    // the script got this far before the program ended.
    void LeaveTheScoreByAClick()
    {
        player.Click(200, 500).Wait(10).Do([] { EXPECT_EQ(gGameMode, MODE_START_MENU); });
        player.Capture("29-start-menu-again").Do([this] { finished = true; });
    }

    HeadlessPlayer player{"ScenarioFlow"};
    int prestige = 0, waitingBefore = 0, bought = -1, price = 0;
    int tankPrice = 0, before = 0, tanks = 0, left = 0;
    UnitRecord* deploying = nullptr;
    int placeX = -1, placeY = -1, offX = -1, offY = -1;
    int chosen = -1;
    bool finished = false;
};

TEST_F(ScenarioFlow, TwoPeoplePlayAShortScenarioFromTheStartMenuToTheScoreAndBack)
{
    LookAtEveryScenario();
    ChooseTheSidesAndStart();
    OpenTheFirstTurn();
    BuyAnInfantry();
    BuyTanksUntilOneIsRefused();
    DeployTheInfantry();
    ChooseARowOfTheForces();
    ReadThePlacedUnitsInformation();
    EndTheTurnsBeforeTheLast();
    EndTheLastTurnAndRevealTheMap();
    LeaveTheRevealedMap();
    PlayASecondGameToItsScore();
    LeaveTheScoreByAClick();
    const int code = player.Run();
    EXPECT_TRUE(finished) << "the program ended before the script";
    EXPECT_EQ(code, 0);
}
