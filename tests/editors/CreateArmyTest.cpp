// The Create Army dialog as a scenario maker works it: the catalogue narrowed by
// nation and class, units added with the values typed, renamed, set again, deleted
// one by one and as a whole army, with the army budget label kept up to date.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/Equip.h"
#include "data/Text.h"
#include "editors/Createarmy.h"
#include "platform/Dialog.h"
#include "rules/GameState.h"
#include "rules/Unit.h"
#include "support/DialogWalk.h"
#include "support/HeadlessPlayer.h"
#include "support/TestName.h"
#include "support/TestSupport.h"

namespace {

// A drop-down opened and moved down by `rows` from its top, each step reported.
void ChooseRow(HeadlessPlayer& player, int id, int rows)
{
    player.ClickWhere(Control(id)).Key(KEY_HOME);
    for (int i = 0; i < rows; ++i)
        player.Key(KEY_DOWN);
    player.Key(KEY_RETURN);
}

TEST(CreateArmy, LeaderPowerRowsAndValuesMapBothWays)
{
    const int pairs[][2] = {{0, 0}, {1, 9}, {35, 43}, {36, 127}};
    for (const auto& p : pairs) {
        EXPECT_EQ(LeaderPowerOfRow(p[0]), p[1]);
        EXPECT_EQ(RowOfLeaderPower(p[1]), p[0]);
    }
    EXPECT_EQ(RowOfLeaderPower(50), -1) << "a power outside the list selects no row";
    EXPECT_EQ(LeaderPowerOfRow(-1), -1);
}

TEST(CreateArmy, UnitsAreAddedByNationAndClassRenamedSetAndDeleted)
{
    HeadlessPlayer player(TestName());
    constexpr int US = 1, TANK = 2;
    int16_t first = -1, second = -1;
    std::string budgetAfterAdd, rowAfterRename, budgetAfterArmy;
    bool onlyUsTanks = false, openAfterEsc = false;
    int rowsAfterDelete = -1;

    player.Wait(2).Do([&] {
        RemoveAllUnits(false);
        gCurrentPlayer = 0;
        gPlayerTable[0].active = 1;
        gScenarioPlayers[0].nations[0] = US;
        gScenarioPlayers[0].startPrestige = 2000;
        OpenCreateArmyDialog();
    });
    ChooseRow(player, CA_NATION, US);
    ChooseRow(player, CA_CLASS, TANK);
    player.Do([&] {
        onlyUsTanks = gEquipComboCount > 0;
        for (int r = 0; r < gEquipComboCount; ++r) {
            const EquipRecord& e = gEquipment[gEquipComboMap[r]];
            onlyUsTanks = onlyUsTanks && e.country == US && e.equipClass == TANK;
        }
    });
    Retype(player, CA_LEVEL, "3");
    Retype(player, CA_STRENGTH, "7");
    player.ClickWhere(Control(CA_ADD)).Do([&] {
        first = gActiveUnit;
        budgetAfterAdd = TopDialog()->Text(CA_BUDGET_0);
    });
    player.Capture("unit-added");

    // Renamed through the name box; a name of 25 characters keeps 19.
    player.ClickWhere(Control(CA_RENAME)).Capture("name-box").Type("Iron Fist").Key(KEY_RETURN);
    player.Do([&] { rowAfterRename = TopDialog()->ItemText(CA_UNITS, 0); });

    // Set again with level 1 through Replace: both grade flags clear.
    Retype(player, CA_LEVEL, "1");
    player.ClickWhere(Control(CA_REPLACE));
    player.Do([&] {
        const UnitRecord& u = gUnits[0][first];
        EXPECT_EQ(u.level, 1);
        EXPECT_EQ(u.flags & (UNIT_FLAG_GRADE_1 | UNIT_FLAG_GRADE_2), 0u);
        EXPECT_STREQ(GetUnitName(&u), "Iron Fist") << "a set name stays";
    });

    // A second unit, then the first deleted: the second moves up to row 0.
    player.ClickWhere(Control(CA_ADD)).Do([&] { second = gActiveUnit; });
    player.Do([] { TopDialog()->SetFocus(CA_UNITS); }).Key(KEY_HOME).ClickWhere(Control(CA_DELETE));
    player.Do([&] {
        rowsAfterDelete = TopDialog()->ItemCount(CA_UNITS);
        EXPECT_EQ(TopDialog()->Selection(CA_UNITS), -1) << "no row stays selected";
        EXPECT_EQ(UnitOfCreateArmyRow(0), second);
        EXPECT_EQ(gUnits[0][first].status, UNIT_STATUS_FREE);
    });
    // Esc and the close box leave it open.
    player.Key(KEY_ESCAPE).Do([&] { openAfterEsc = TopDialog() != nullptr; });
    // Delete Army asks first: No (Esc) keeps the army, Yes deletes it.
    player.ClickWhere(Control(CA_DELETE_ARMY))
        .Capture("delete-army-question")
        .Key(KEY_ESCAPE)
        .Do([&] { EXPECT_EQ(TopDialog()->ItemCount(CA_UNITS), 1) << "No keeps the army"; });
    player.ClickWhere(Control(CA_DELETE_ARMY)).Key(KEY_RETURN).Do([&] {
        budgetAfterArmy = TopDialog()->Text(CA_BUDGET_0);
        EXPECT_EQ(TopDialog()->ItemCount(CA_UNITS), 0);
    });
    player.Capture("army-deleted").ClickWhere(Control(CA_QUIT)).Wait(2);
    player.Run();

    EXPECT_TRUE(onlyUsTanks);
    ASSERT_GE(first, 0);
    EXPECT_EQ(budgetAfterAdd.substr(budgetAfterAdd.find('/')), "/2000");
    EXPECT_NE(budgetAfterAdd.rfind("0/", 0), 0u) << "the unit's value counts: " << budgetAfterAdd;
    EXPECT_EQ(rowAfterRename, "Iron Fist");
    EXPECT_EQ(rowsAfterDelete, 1);
    EXPECT_TRUE(openAfterEsc);
    EXPECT_EQ(budgetAfterArmy, "0/2000");
}

// The values typed at the moment of Add go to the new unit.
TEST(CreateArmy, ANewUnitTakesTheFieldsAsTheyStand)
{
    HeadlessPlayer player(TestName());
    int16_t unit = -1;
    player.Wait(2).Do([] {
        RemoveAllUnits(false);
        gScenarioHeader.totalTurns = 12;
        gCurrentPlayer = 1;
        gPlayerTable[1].active = 1;
        gScenarioPlayers[1].nations[0] = 8;
        OpenCreateArmyDialog();
    });
    Retype(player, CA_LEVEL, "3");
    Retype(player, CA_STRENGTH, "7");
    ChooseRow(player, CA_ATTACH_1, 2);
    ChooseRow(player, CA_LEADER, 36);
    Retype(player, CA_TURN, "4");
    Retype(player, CA_X, "12");
    Retype(player, CA_Y, "9");
    player.ClickWhere(Control(CA_ADD)).Do([&] { unit = gActiveUnit; });
    player.ClickWhere(Control(CA_QUIT)).Wait(2);
    player.Run();
    ASSERT_GE(unit, 0);
    const UnitRecord& u = gUnits[1][unit];
    EXPECT_EQ(u.level, 3);
    EXPECT_EQ(u.bestLevel, 3);
    EXPECT_EQ(u.experience, 300);
    EXPECT_EQ(u.strength, 7);
    EXPECT_EQ(u.maxStrength, 7);
    EXPECT_TRUE(u.flags & UNIT_FLAG_GRADE_1);
    EXPECT_FALSE(u.flags & UNIT_FLAG_GRADE_2);
    EXPECT_TRUE(u.flags & UNIT_FLAG_SCENARIO);
    EXPECT_EQ(u.attachments[0], 2);
    EXPECT_EQ(u.presetLeaderPower, 127);
    EXPECT_EQ(u.arrivalTurn, 4);
    EXPECT_EQ(u.x, 12);
    EXPECT_EQ(u.y, 9);
}

// The player buttons stand apart, with a budget label under each: choosing one clears
// the others all the same. A strength and a replacement turn the game cannot use are
// refused with their range and add nothing; so is a unit for the slot that is not in
// the scenario, though its button can be chosen.
TEST(CreateArmy, OnePlayerIsMarkedAndNumbersOutsideTheGameAreRefused)
{
    HeadlessPlayer player(TestName());
    constexpr int US = 1, CHINA = 3, GERMANY = 8;
    std::vector<std::vector<int>> marked;
    std::vector<std::string> refusals;
    int unitsAfterRefusals = -1;
    const auto note = [&] {
        std::vector<int> on;
        for (int p = 0; p < 4; ++p)
            if (TopDialog()->Checked(CA_PLAYER_0 + p)) on.push_back(p);
        marked.push_back(on);
    };
    const auto said = [&] {
        const Dialog* d = TopDialog();
        refusals.push_back(d && d->layout.id == -1 ? d->controls[0].text : "");
    };
    player.Wait(2).Do([] {
        RemoveAllUnits(false);
        gScenarioHeader.totalTurns = 12;
        const int nations[4] = {US, CHINA, GERMANY, 0};
        for (int p = 0; p < 4; ++p) {
            gScenarioPlayers[p].nations[0] = uint8_t(nations[p]);
            gScenarioPlayers[p].startPrestige = 3000;
            gPlayerTable[p].active = p < 3;
        }
        gCurrentPlayer = 0;
        OpenCreateArmyDialog();
    });
    player.ClickWhere(Control(CA_PLAYER_0 + 1)).Do(note);
    player.ClickWhere(Control(CA_PLAYER_0 + 2)).Do(note).Capture("germany-chosen");
    player.ClickWhere(Control(CA_PLAYER_0)).Do(note);
    // The arrow keys move the mark within the group, past the labels.
    player.Key(KEY_DOWN).Do(note).Key(KEY_DOWN).Do(note);

    Retype(player, CA_STRENGTH, "99");
    player.ClickWhere(Control(CA_ADD)).Do(said).Capture("strength-refused").Key(KEY_RETURN);
    Retype(player, CA_STRENGTH, "10");
    Retype(player, CA_TURN, "40");
    Retype(player, CA_X, "1");
    Retype(player, CA_Y, "1");
    player.ClickWhere(Control(CA_ADD)).Do(said).Capture("turn-refused").Key(KEY_RETURN);
    player.Do([&] { unitsAfterRefusals = TopDialog()->ItemCount(CA_UNITS); });
    Retype(player, CA_TURN, "0");
    player.ClickWhere(Control(CA_PLAYER_0 + 3)).Do(note);
    player.ClickWhere(Control(CA_ADD)).Do(said).Capture("absent-player-refused").Key(KEY_RETURN);
    player.Do([&] {
        EXPECT_EQ(TopDialog()->ItemCount(CA_UNITS), 0);
        EXPECT_EQ(TopDialog()->Text(CA_BUDGET_0 + 3), "n/a");
    });
    player.ClickWhere(Control(CA_QUIT)).Wait(2);
    player.Run();

    const std::vector<std::vector<int>> expected = {{1}, {2}, {0}, {1}, {2}, {3}};
    EXPECT_EQ(marked, expected);
    ASSERT_EQ(refusals.size(), 3u);
    EXPECT_EQ(refusals[0], "Under Strength must be a number from 1 to 10.");
    EXPECT_EQ(refusals[1], "Replacement Turn must be a number from 0 to 12: no later than the "
                           "scenario's 12 Total Turns.");
    EXPECT_EQ(unitsAfterRefusals, 0) << "a refused Add adds nothing";
    EXPECT_EQ(refusals[2], "Player 4 is not in the scenario: give him a nation on the sides "
                           "screen first, then add his units.");
    for (const UnitRecord& u : gUnits[3])
        EXPECT_EQ(u.status, UNIT_STATUS_FREE) << "no unit for the absent player";
}

} // namespace
