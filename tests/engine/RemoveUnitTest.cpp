// Removing a unit with the engine installed: its map object is given back with it.
#include <cstring>

#include "engine/Mapobj.h"
#include "support/CatalogueTest.h"

namespace {

using namespace move_catalogue;

// The spotting tests' world (tests/rules/SpottingTest.cpp): the movement world on its
// clear map.
using SpottingTest = MoveWorldTest;

TEST_F(SpottingTest, RemovedUnitLeavesTheTablesTheMapAndTheSelection)
{
    UnitRecord& u = Put(0, 4, EQ_INFANTRY, 5, 5);
    GiveLeaderPower(u, 12);
    u.mapObject = CreateObjectBackBuffer(80, 60);
    ASSERT_GE(u.mapObject, 0);
    const int object = u.mapObject;
    Put(0, 5, EQ_INFANTRY, 2, 2);
    gActiveUnit = 4;
    RebuildUnitMap();
    ASSERT_EQ(gUnitMap[5][5].groundUnit, 4);

    UnitRecord copy = u; // as a combat slot holds it
    RemoveUnit(&copy, NO_ANIMATION, FROM_MESSAGE);
    EXPECT_EQ(copy.status, UNIT_STATUS_FREE);
    EXPECT_EQ(copy.mapObject, -1);
    EXPECT_EQ(copy.unitIx, 4) << "the caller's copy still names the unit";
    // The freed slot holds nothing of the unit, as a slot never used.
    const UnitRecord cleared{};
    EXPECT_EQ(std::memcmp(&u, &cleared, sizeof u), 0);
    EXPECT_EQ(gLeaders[0][0].leaderFlags & 1, 0);
    EXPECT_FALSE(gMapObjects[object].flags & OBJECT_ALLOCATED);
    EXPECT_EQ(gActiveUnit, -1);
    EXPECT_EQ(gUnitMap[5][5].groundPlayer, 255);
    EXPECT_EQ(gUnitMap[2][2].groundUnit, 5);

    // With no unit selected nothing rebuilds the unit map, yet the hex must read empty.
    RemoveUnit(&gUnits[0][5], NO_ANIMATION, FROM_MESSAGE);
    EXPECT_EQ(gUnitMap[2][2].groundPlayer, 255);
    EXPECT_EQ(gUnitMap[2][2].groundUnit, 255);
}

} // namespace
