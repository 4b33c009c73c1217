// Covers Src/editors/Editforce.cpp.
// The editor's forces and leader screens as a designer uses them: from the player
// editor's forces button through the pages of the list, strength and experience with
// the prestige account, a rename of a unit whose name came from the scenario, the
// leader list with a leader given and taken away, and back; the values the screens
// allow at their ends are saved and load back as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/Equip.h"
#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Scenario.h"
#include "data/ScenarioList.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "editors/Editforce.h"
#include "editors/Editmap.h"
#include "editors/Editplay.h"
#include "editors/Editscen.h"
#include "editors/Loadmap.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Modal.h"
#include "engine/TextDraw.h"
#include "gamefile/Scenario.h"
#include "platform/Window.h"
#include "rules/GameState.h"
#include "rules/Leader.h"
#include "rules/Rating.h"
#include "rules/Unit.h"
#include "shell/Forces.h"
#include "shell/Loadsave.h"
#include "support/HeadlessPlayer.h"
#include "support/TestName.h"

namespace {

constexpr int FORCES_BUTTON_X = 774, FORCES_BUTTON_Y = 394;
constexpr int STRENGTH_UP_X = 480, STRENGTH_UP_Y = 512, STRENGTH_DOWN_Y = 528;
constexpr int EXPERIENCE_X = 533;
constexpr int LEADER_X = 422, NAME_X = 258, EXIT_X = 566, COMMAND_Y = 521;
constexpr int ARROW_X = 596, LIST_DOWN_Y = 474, LIST_UP_Y = 80;
constexpr int POWERS_DOWN_Y = 452, POWERS_UP_Y = 86;
constexpr char kLongName[] = "Twentieth Lancers 20"; // 20 characters, the most a name holds

void RowPoint(int row, int& x, int& y)
{
    x = (row % 2 ? 463 : 320) + 58;
    y = 65 + 88 * (row / 2) + 27;
}

int PowerRowY(int row)
{
    return 73 + 29 * row + 13;
}

int EquipOfClass(int equipClass)
{
    for (int i = 1; i < MAX_EQUIPMENT; ++i)
        if ((gEquipment[i].flags & EQUIP_DEFINED) && gEquipment[i].equipClass == equipClass)
            return i;
    return 0;
}

UnitRecord* NewUnit(int equipClass)
{
    const int equip = EquipOfClass(equipClass);
    EXPECT_NE(equip, 0) << "class " << equipClass;
    const int16_t ix = CreateUnit({int16_t(equip), 0, 0, 0, 1, 0, -1});
    EXPECT_GE(ix, 0);
    return ix >= 0 ? GetUnit(0, ix) : nullptr;
}

UnitRecord* Chosen()
{
    return gSelectedUnitIx >= 0 ? GetUnit(0, gSelectedUnitIx) : nullptr;
}

int32_t ExpectedPrestige(int32_t budget)
{
    const int32_t value = SumPlayerUnitValue(0, 2);
    return value > budget ? 0 : budget - value;
}

bool Active(const HotspotRecord& h)
{
    return (h.flags & HOTSPOT_ACTIVE) != 0;
}

// The start menu's editors button, a new scenario on one of our maps, its settings and
// sides as they come, to the player editor of player 0.
void ToPlayerEditor(HeadlessPlayer& player)
{
    player.Wait(4).Do([] { gPlayerEditTool = TOOL_NONE; });
    player.Click(572, 555).Wait(4).Click(676, 540).Wait(4).Do([] {
        ASSERT_EQ(gGameMode, MODE_MAP_CHOOSER);
        for (int i = 0; i < gEditorListCount; ++i)
            if (std::strcmp(gScenarioList[i].fileName, "dunmere.map") == 0)
                gMapChooserSelection = int16_t(i);
    });
    player.Click(676, 528).Wait(4).Click(768, 560).Wait(4).Click(645, 492).Wait(4).Do([] {
        ASSERT_EQ(gGameMode, MODE_EDIT_PLAYERS);
        ASSERT_EQ(gCurrentPlayer, 0);
    });
}

// The designer's walk through the forces and leader screens. The entry hook answers the
// name entry with whatever a step has put in typed; the steps come back to the first
// tank and its name line.
class ForcesEditorWalk : public ::testing::Test {
  protected:
    static constexpr int32_t BUDGET = 20000;

    void SetUp() override
    {
        player.OnPresent([this] {
            NullWindowSystem& w = player.platform().window;
            if (gTextEntryOpen && !typed.empty() && w.queue.empty()) {
                w.PushKey(KEY_BACKSPACE);
                w.PushText(typed.c_str());
                w.PushKey(KEY_RETURN);
                typed.clear();
            }
        });
    }
    void TearDown() override
    {
        ClearScenarioUnits();
        gPlayerEditTool = TOOL_NONE;
    }

    void GiveThePlayerHisUnits();
    void OpenTheForcesList();
    void TurnTheListsPages();
    void RaiseTheFirstTanksLevelAndStrength();
    void RenameTheFirstTank();
    void OpenTheLeaderScreen();
    void GiveTheFirstTankALeaderAndTakeHimAway();
    void GiveTheSecondTankALeaderAndFindHimLit();
    void BringTheSecondTankDownToOnePoint();
    void LeaveForThePlayerEditor();
    void SaveAndLoadTheEnds();

    // The pictures go in the folder named after the suite of the screen's other tests,
    // where the tools that compare them look.
    HeadlessPlayer player{std::string("ForcesEditor.") +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    std::string typed;
    int16_t tank = -1, nameLine = -1;
    int32_t before = 0; // the prestige before the first tank's strength went up
};

TEST_F(ForcesEditorWalk, TheDesignerEditsUnitsAndLeadersAndTheEndsSaveAndLoadBack)
{
    ToPlayerEditor(player);
    GiveThePlayerHisUnits();
    OpenTheForcesList();
    TurnTheListsPages();
    RaiseTheFirstTanksLevelAndStrength();
    RenameTheFirstTank();
    OpenTheLeaderScreen();
    GiveTheFirstTankALeaderAndTakeHimAway();
    GiveTheSecondTankALeaderAndFindHimLit();
    BringTheSecondTankDownToOnePoint();
    LeaveForThePlayerEditor();
    SaveAndLoadTheEnds();
    player.Run();
    EXPECT_TRUE(player.scriptRanOut());
}

void ForcesEditorWalk::GiveThePlayerHisUnits()
{
    player.Do([this] {
        gScenarioPlayers[0].startPrestige = BUDGET;
        // 23 listed units: ten tanks, eight infantry, five artillery, one of them a
        // reinforcement of turn 3; a fort, a truck, a fighter and a destroyer, which the
        // list leaves out.
        for (int k = 0; k < 23; ++k)
            NewUnit(k < 10 ? CLASS_TANK : k < 18 ? CLASS_INFANTRY : CLASS_ARTILLERY);
        for (int c : {CLASS_FORT, CLASS_TRUCK, CLASS_FIGHTER, CLASS_DESTROYER})
            NewUnit(c);
        gUnits[0][20].arrivalTurn = 3;
        // The first tank has a name from the scenario's own names, one character long
        // as a loaded line is.
        UnitRecord& first = gUnits[0][0];
        tank = first.unitIx;
        nameLine = StoreTextLine(TEXT_SCENARIO_UNITS, -1, "A", 2);
        ASSERT_GE(nameLine, 0);
        first.nameIndex = nameLine;
        first.flags |= UNIT_FLAG_SCENARIO_NAME;
    });
}

void ForcesEditorWalk::OpenTheForcesList()
{
    player.Click(FORCES_BUTTON_X, FORCES_BUTTON_Y).Wait(4).Do([] {
        ASSERT_EQ(gGameMode, MODE_EDIT_FORCES);
        EXPECT_EQ(gForcesListCount, 23);
        EXPECT_EQ(gSelectedUnitIx, -1);
        EXPECT_FALSE(Active(gForcesEditorButtons[FX_NAME])) << "nothing to rename yet";
        EXPECT_FALSE(Active(gForcesEditorButtons[FX_LEADER]));
        EXPECT_EQ(gPrestige[0], ExpectedPrestige(BUDGET));
        // Tanks first, then artillery, then infantry; the reinforcement is among them.
        const EquipRecord* first = GetEquip(gUnits[0][gForcesList[0].unitIx].equipIds[0]);
        const EquipRecord* last = GetEquip(gUnits[0][gForcesList[22].unitIx].equipIds[0]);
        EXPECT_EQ(+first->equipClass, CLASS_TANK);
        EXPECT_EQ(+last->equipClass, CLASS_INFANTRY);
        bool reinforcement = false;
        for (int i = 0; i < gForcesListCount; ++i)
            reinforcement = reinforcement || gForcesList[i].unitIx == 20;
        EXPECT_TRUE(reinforcement);
    });
    player.Capture("list");
}

// Pages of ten: 10..19, then the last ten, 13..22; and back to the start.
void ForcesEditorWalk::TurnTheListsPages()
{
    player.Click(ARROW_X, LIST_DOWN_Y).Wait(2).Do([] { EXPECT_EQ(gForcesListTop, 10); });
    player.Click(ARROW_X, LIST_DOWN_Y).Wait(2).Do([] {
        EXPECT_EQ(gForcesListTop, 13);
        for (int row = 0; row < FORCES_ROWS; ++row)
            EXPECT_TRUE(Active(gForcesEditorButtons[FE_ROW_FIRST + row])) << row;
    });
    player.Capture("last-page");
    player.Click(ARROW_X, LIST_UP_Y).Click(ARROW_X, LIST_UP_Y).Wait(2).Do([] {
        EXPECT_EQ(gForcesListTop, 0);
    });
}

// The first tank: at its standard maximum strength the up button does nothing until
// experience allows more.
void ForcesEditorWalk::RaiseTheFirstTanksLevelAndStrength()
{
    int x = 0, y = 0;
    RowPoint(0, x, y);
    player.Click(x, y).Wait(2).Do([this] {
        ASSERT_EQ(gSelectedUnitIx, tank);
        EXPECT_TRUE(gUnitWorkCopyValid);
        EXPECT_TRUE(Active(gForcesEditorButtons[FX_NAME]));
        EXPECT_TRUE(Active(gForcesEditorButtons[FX_LEADER])) << "a tank leads while a slot is free";
        EXPECT_EQ(+Chosen()->maxStrength, 10);
    });
    player.Click(STRENGTH_UP_X, STRENGTH_UP_Y).Wait(2).Do([] {
        EXPECT_EQ(+Chosen()->maxStrength, 10);
    });
    player.Click(EXPERIENCE_X, STRENGTH_UP_Y).Click(EXPERIENCE_X, STRENGTH_UP_Y).Wait(2).Do([this] {
        EXPECT_EQ(+Chosen()->level, 2);
        EXPECT_EQ(+Chosen()->experience, 200);
        before = gPrestige[0];
    });
    player.Click(STRENGTH_UP_X, STRENGTH_UP_Y).Click(STRENGTH_UP_X, STRENGTH_UP_Y);
    player.Click(STRENGTH_UP_X, STRENGTH_UP_Y).Wait(2).Do([this] {
        const UnitRecord* u = Chosen();
        EXPECT_EQ(+u->maxStrength, 12) << "ten and two levels";
        EXPECT_EQ(+u->strength, 12);
        EXPECT_EQ(+gUnitWorkCopy.maxStrength, 12);
        EXPECT_LT(gPrestige[0], before);
        EXPECT_EQ(gPrestige[0], ExpectedPrestige(BUDGET));
    });
    player.Capture("strength-12");
    // Down from level 2 to 1 takes the strength down with it.
    player.Click(EXPERIENCE_X, STRENGTH_DOWN_Y).Wait(2).Do([] {
        EXPECT_EQ(+Chosen()->level, 1);
        EXPECT_EQ(+Chosen()->experience, 100);
        EXPECT_EQ(+Chosen()->maxStrength, 11);
        EXPECT_EQ(+Chosen()->strength, 11);
        EXPECT_EQ(gPrestige[0], ExpectedPrestige(BUDGET));
    });
    // Up to the top level and one past it, then the strength that level allows.
    for (int k = 0; k < 6; ++k)
        player.Click(EXPERIENCE_X, STRENGTH_UP_Y);
    for (int k = 0; k < 6; ++k)
        player.Click(STRENGTH_UP_X, STRENGTH_UP_Y);
    player.Wait(2).Do([] {
        EXPECT_EQ(+Chosen()->level, 6);
        EXPECT_EQ(+Chosen()->experience, 600);
        EXPECT_EQ(+Chosen()->maxStrength, 16);
    });
}

// The rename: the one-character line takes a 20-character name in a buffer of its own.
void ForcesEditorWalk::RenameTheFirstTank()
{
    player.Do([this] { typed = kLongName; });
    player.Click(NAME_X, COMMAND_Y).Wait(6).Do([this] {
        EXPECT_TRUE(typed.empty()) << "the entry opened";
        const UnitRecord* u = Chosen();
        EXPECT_EQ(u->nameIndex, nameLine) << "the unit keeps its line";
        EXPECT_TRUE(u->flags & UNIT_FLAG_SCENARIO_NAME);
        EXPECT_FALSE(u->flags & UNIT_FLAG_USER_NAME);
        EXPECT_STREQ(GetText(TEXT_SCENARIO_UNITS, nameLine), kLongName);
        EXPECT_STREQ(GetUnitName(&gUnitWorkCopy), kLongName);
    });
    player.Capture("renamed");
}

// The leader screen: none, random, then the powers that suit a tank, ascending.
void ForcesEditorWalk::OpenTheLeaderScreen()
{
    player.Click(LEADER_X, COMMAND_Y).Wait(4).Do([] {
        ASSERT_EQ(gGameMode, MODE_EDIT_LEADERS);
        ASSERT_GE(gLeaderPowerCount, 3);
        EXPECT_EQ(gLeaderPowerList[0], 0);
        EXPECT_EQ(gLeaderPowerList[1], 127);
        int suitable = 0;
        for (int p = 9; p <= 43; ++p)
            suitable += AbilitySuitsUnit(p, &gUnitWorkCopy) ? 1 : 0;
        EXPECT_EQ(gLeaderPowerCount, 2 + suitable);
        for (int i = 3; i < gLeaderPowerCount; ++i)
            EXPECT_LT(gLeaderPowerList[i - 1], gLeaderPowerList[i]);
        EXPECT_EQ(gLeaderPowerCurrent, 0);
        EXPECT_TRUE(gLeaderScreenButtons[LE_ROW_FIRST].flags & HOTSPOT_SELECTED) << "none";
    });
    player.Capture("leaders");
    player.Click(ARROW_X, POWERS_DOWN_Y).Wait(2).Do([] {
        EXPECT_EQ(gLeaderListTop, std::max(0, std::min(13, gLeaderPowerCount - 13)));
    });
    player.Capture("leaders-page-2");
    player.Click(ARROW_X, POWERS_UP_Y).Wait(2).Do([] { EXPECT_EQ(gLeaderListTop, 0); });
}

void ForcesEditorWalk::GiveTheFirstTankALeaderAndTakeHimAway()
{
    // Power 20 (a row of the first page for a tank) gives a leader.
    player.ClickWhere([](int& cx, int& cy) {
        for (int k = 0; k < LEADER_ROWS && k < gLeaderPowerCount; ++k)
            if (gLeaderPowerList[gLeaderListTop + k] == 20) {
                cx = 444;
                cy = PowerRowY(k);
                return true;
            }
        ADD_FAILURE() << "power 20 is not on the first page";
        return false;
    });
    player.Wait(2).Do([] {
        const UnitRecord* u = Chosen();
        const LeaderRecord* l = GetUnitLeader(u);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(+l->power, 20);
        EXPECT_EQ(+l->classPower, 2) << "a tank's class power";
        EXPECT_EQ(+u->presetLeaderPower, 20);
        EXPECT_EQ(+gUnitWorkCopy.leaderSlot, +u->leaderSlot);
    });
    player.Capture("leader-20");
    // Over the chosen box's leader badge the top bar names the leader's powers; over
    // the name the field is lit.
    player.Move(164, 145).Wait(8).Capture("hover-leader-badge");
    player.Move(NAME_X, COMMAND_Y).Wait(8).Capture("hover-name");
    player.Move(455, COMMAND_Y).Wait(8).Capture("hover-strength-box");
    // None frees him; the random row stores power 9 and the preset 127.
    player.Click(444, PowerRowY(0)).Wait(2).Do([] {
        EXPECT_EQ(+Chosen()->leaderSlot, 0);
        EXPECT_EQ(+Chosen()->presetLeaderPower, 0);
    });
    player.Click(444, PowerRowY(1)).Wait(2).Do([] {
        const LeaderRecord* l = GetUnitLeader(Chosen());
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(+l->power, 9);
        EXPECT_EQ(+Chosen()->presetLeaderPower, 127);
    });
    // Esc goes back to the list, which keeps its unit.
    player.Key(KEY_ESCAPE).Wait(4).Do([this] {
        EXPECT_EQ(gGameMode, MODE_EDIT_FORCES);
        EXPECT_EQ(gSelectedUnitIx, tank);
        EXPECT_TRUE(gForcesEditorButtons[FE_ROW_FIRST].flags & HOTSPOT_SELECTED);
    });
    player.Capture("back-with-leader");
}

// The second tank: given power 20, the leader screen opens with that row lit.
void ForcesEditorWalk::GiveTheSecondTankALeaderAndFindHimLit()
{
    int x = 0, y = 0;
    RowPoint(1, x, y);
    player.Click(x, y).Click(LEADER_X, COMMAND_Y).Wait(4).ClickWhere([](int& cx, int& cy) {
        for (int k = 0; k < LEADER_ROWS && k < gLeaderPowerCount; ++k)
            if (gLeaderPowerList[gLeaderListTop + k] == 20) {
                cx = 444;
                cy = PowerRowY(k);
                return true;
            }
        return false;
    });
    player.Click(EXIT_X, COMMAND_Y).Wait(4).Click(LEADER_X, COMMAND_Y).Wait(4).Do([] {
        ASSERT_EQ(gGameMode, MODE_EDIT_LEADERS);
        EXPECT_EQ(gLeaderPowerCurrent, 20);
        for (int k = 0; k < LEADER_ROWS; ++k) {
            const int at = gLeaderListTop + k;
            const bool lit = (gLeaderScreenButtons[LE_ROW_FIRST + k].flags & HOTSPOT_SELECTED) != 0;
            EXPECT_EQ(lit, at < gLeaderPowerCount && gLeaderPowerList[at] == 20) << k;
        }
    });
    player.Capture("leader-20-lit");
}

void ForcesEditorWalk::BringTheSecondTankDownToOnePoint()
{
    // Its strength down to one point, where the button stops.
    for (int k = 0; k < 10; ++k)
        player.Click(STRENGTH_UP_X, STRENGTH_DOWN_Y);
    player.Wait(2).Do([] {
        EXPECT_EQ(+Chosen()->maxStrength, 1);
        EXPECT_EQ(+Chosen()->strength, 1);
    });
    player.Capture("strength-1");
    // With the budget spent, a point the level would allow is refused.
    player.Do([] {
        gScenarioPlayers[0].startPrestige = 0;
        gPrestige[0] = 0;
    });
    player.Click(STRENGTH_UP_X, STRENGTH_UP_Y).Wait(2).Do([] {
        EXPECT_EQ(+Chosen()->maxStrength, 1);
        EXPECT_EQ(gPrestige[0], 0);
        EXPECT_STREQ(gFloatingTexts[0].active ? gFloatingTexts[0].text : "",
                     GuiText(TEXT_STRENGTH_TOO_DEAR));
    });
}

// A right click anywhere leaves the leader screen; the forces screen's own button
// leads back to the player editor.
void ForcesEditorWalk::LeaveForThePlayerEditor()
{
    player.Do([this] { player.platform().window.PushRightClick(700, 560); }).Wait(4).Do([] {
        EXPECT_EQ(gGameMode, MODE_EDIT_FORCES);
    });
    player.Click(EXIT_X, COMMAND_Y).Wait(4).Do([] { EXPECT_EQ(gGameMode, MODE_EDIT_PLAYERS); });
}

// Saved and loaded back, the ends the screens allow are as they were written.
void ForcesEditorWalk::SaveAndLoadTheEnds()
{
    player.Do([this] {
        const std::string path = player.userDir() + "ends.scn";
        char file[MAX_PATH_CHARS];
        std::snprintf(file, sizeof file, "%s", path.c_str());
        ASSERT_EQ(SaveScenarioFile(file, false), 1);
        ClearScenarioUnits();
        ASSERT_EQ(LoadScenarioFile(path.c_str(), false, true), 1) << gLastLoadError;
        const UnitRecord* strong = nullptr;
        const UnitRecord* weak = nullptr;
        for (const UnitRecord& u : gUnits[0]) {
            if (u.status == UNIT_STATUS_FREE) continue;
            if (u.level == 6) strong = &u;
            if (u.maxStrength == 1) weak = &u;
        }
        ASSERT_NE(strong, nullptr);
        ASSERT_NE(weak, nullptr);
        EXPECT_EQ(+strong->experience, 600);
        EXPECT_EQ(+strong->maxStrength, 16);
        EXPECT_EQ(+strong->presetLeaderPower, 127);
        EXPECT_NE(GetUnitLeader(strong), nullptr) << "the random leader is drawn on load";
        EXPECT_STREQ(GetUnitName(strong), kLongName);
        EXPECT_EQ(+weak->level, 0);
        EXPECT_EQ(+weak->presetLeaderPower, 20);
        const LeaderRecord* l = GetUnitLeader(weak);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(+l->power, 20);
    });
}

// Who may have a leader: a unit that has one, or a ground unit that leads while one of
// the player's fifteen slots is free.
TEST(ForcesEditor, OnlyUnitsThatLeadGetTheLeaderButton)
{
    HeadlessPlayer player(TestName());
    player.Wait(2).Do([] {
        ClearScenarioUnits();
        gCurrentPlayer = 0;
        struct Case {
            int equipClass;
            bool leads;
        };
        const Case cases[] = {
            {CLASS_TANK, true},           {CLASS_INFANTRY, true},   {CLASS_HELICOPTER, true},
            {CLASS_FORT, false},          {CLASS_FIGHTER, false},   {CLASS_TACTICAL_BOMBER, false},
            {CLASS_AIR_TRANSPORT, false}, {CLASS_DESTROYER, false}, {CLASS_SUBMARINE, false}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.equipClass);
            UnitRecord* u = NewUnit(c.equipClass);
            ASSERT_NE(u, nullptr);
            gSelectedUnitIx = u->unitIx;
            gUnitWorkCopy = *u;
            gUnitWorkCopyValid = 1;
            EXPECT_EQ(EnsureLeaderSlot(), c.leads);
        }
        // A tank with all fifteen leaders given elsewhere may not, unless it has one.
        UnitRecord* tank = NewUnit(CLASS_TANK);
        ASSERT_NE(tank, nullptr);
        int given = 0;
        for (int k = 0; k < 15; ++k) {
            UnitRecord* other = NewUnit(CLASS_INFANTRY);
            ASSERT_NE(other, nullptr);
            const int16_t slot = AllocLeader(0);
            if (slot < 0) break;
            other->leaderSlot = uint8_t(slot + 1);
            ++given;
        }
        EXPECT_EQ(given, 15);
        gSelectedUnitIx = tank->unitIx;
        gUnitWorkCopy = *tank;
        EXPECT_FALSE(EnsureLeaderSlot());
        gSelectedUnitIx = gUnits[0][gSelectedUnitIx + 1].unitIx; // the first of the leaders
        gUnitWorkCopy = gUnits[0][gSelectedUnitIx];
        EXPECT_TRUE(EnsureLeaderSlot());
        gSelectedUnitIx = -1;
        gUnitWorkCopyValid = 0;
        ClearScenarioUnits();
    });
    player.Run();
    EXPECT_TRUE(player.scriptRanOut());
}

} // namespace
