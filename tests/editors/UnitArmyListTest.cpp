// The unit table with the editors installed: the army list keeps a row for each unit
// the rules make from it.
#include <cstring>

#include "rules/Events.h"
#include "rules/Phase.h"
#include "rules/Spotting.h"
#include "support/CatalogueTest.h"
#include "editors/Createarmy.h"
#include "support/MapObjectCount.h"

using namespace unit_catalogue;

using UnitTable = UnitWorldTest;

// The two last Spec values vary here: 1 or 0 decides UNIT_FLAG_SCENARIO, and 7, 9 or -1 is the
// army list row asked for.
TEST_F(UnitTable, CreateUnitScenarioFlagAndListRow)
{
    int16_t a = CreateUnit(Spec(EQ_TANK, 2, 0, 1, 7));
    int16_t b = CreateUnit(Spec(EQ_TANK, 2, 0, 0, 9));
    int16_t c = CreateUnit(Spec(EQ_TANK, 2, 0, 0, -1));
    ASSERT_EQ(a, 0);
    ASSERT_EQ(b, 1);
    ASSERT_EQ(c, 2);
    EXPECT_EQ(+gUnits[2][a].flags, UNIT_FLAG_SCENARIO);
    EXPECT_EQ(+gUnits[2][b].flags, 0u);
    EXPECT_EQ(gCreateArmyListMap[2][0].row, 7);
    EXPECT_EQ(gCreateArmyListMap[2][0].unit, 0);
    EXPECT_EQ(gCreateArmyListMap[2][1].row, 9);
    EXPECT_EQ(gCreateArmyListMap[2][1].unit, 1);
    // Row -1 asks for no list entry, so unit 2 exists but its entry stays at -1, like those of
    // player 0, who got no units.
    EXPECT_EQ(gCreateArmyListMap[2][2].unit, -1);
    EXPECT_EQ(gCreateArmyListMap[0][0].unit, -1);
}

TEST_F(UnitTable, NoFreeMapObjectGivesTheSlotBack)
{
    // Uses up every map object; the indexes match i only if none was taken beforehand.
    for (int i = 0; i < MAX_MAP_OBJECTS; ++i)
        ASSERT_EQ(CreateObjectBackBuffer(80, 60), i);
    EXPECT_EQ(CreateUnit(Spec(EQ_TANK, 1, 0, 0, 4)), -1);
    EXPECT_EQ(gLastDebugMessage, "too many objects on map \n");
    // A failed creation must leave no half-made unit: row 4 was asked for, yet nothing is listed.
    EXPECT_EQ(gUnits[1][0].status, UNIT_STATUS_FREE);
    EXPECT_EQ(CountAllUnits(), 0);
    EXPECT_EQ(gCreateArmyListMap[1][0].unit, -1);
}
