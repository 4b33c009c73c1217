// The unit table with the engine installed: each unit the rules make or rebuild takes a
// map object to draw with, and gives it back when it goes.
#include <cstring>

#include "rules/Events.h"
#include "rules/Phase.h"
#include "rules/Spotting.h"
#include "support/CatalogueTest.h"
#include "engine/Mapobj.h"
#include "engine/Shape.h"
#include "support/MapObjectCount.h"

using namespace unit_catalogue;

using UnitTable = UnitWorldTest;

// The four units are made in one world without a reset between them, so the checks go by the index
// CreateUnit returned and not by a fixed slot. Level equals the grade and experience is 100 times
// it, even for grade 3, which has no flag of its own.
TEST_F(UnitTable, CreateUnitFillsTheRecordByGrade)
{
    struct Case {
        int grade;
        uint8_t level;
        uint16_t experience;
        uint32_t gradeFlags;
    };
    constexpr Case kCases[] = {
        {0, 0, 0, 0},
        {1, 1, 100, UNIT_FLAG_GRADE_1},
        {2, 2, 200, UNIT_FLAG_GRADE_2},
        {3, 3, 300, 0}, // beyond the grades: no grade bit
    };
    // Set before the units are made, since the new record is expected to carry the side of its
    // player.
    gPlayerTable[1].side = 1;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.grade);
        int16_t ix = CreateUnit(Spec(EQ_CHINESE_INFANTRY, 1, c.grade, 0, -1, ATTACHMENT_CSU, 0));
        ASSERT_GE(ix, 0);
        const UnitRecord& u = gUnits[1][ix];
        // The unary plus hands the macro a copy of the value instead of a reference to the field
        // in the record.
        EXPECT_EQ(+u.flags, c.gradeFlags);
        EXPECT_EQ(u.level, c.level);
        EXPECT_EQ(u.bestLevel, c.level);
        EXPECT_EQ(+u.experience, c.experience);
        EXPECT_EQ(u.status, UNIT_STATUS_WAITING);
        EXPECT_EQ(+u.unitIx, ix);
        EXPECT_EQ(u.player, 1);
        EXPECT_EQ(u.side, 1);
        EXPECT_EQ(u.country, 3);
        EXPECT_EQ(+u.equipIds[0], EQ_CHINESE_INFANTRY);
        EXPECT_EQ(+u.equipIds[1], 0);
        EXPECT_EQ(+u.currentEquip, EQ_CHINESE_INFANTRY);
        EXPECT_EQ(+u.equip, uint32_t(EQ_CHINESE_INFANTRY));
        EXPECT_EQ(+u.nameIndex, EQ_CHINESE_INFANTRY);
        EXPECT_EQ(u.attachments[0], ATTACHMENT_CSU);
        // Chinese infantry fields 15; ammunition in half units of 10 + 3 (CSU).
        EXPECT_EQ(u.maxStrength, 15);
        EXPECT_EQ(u.strength, 15);
        EXPECT_EQ(u.ammo, 26);
        EXPECT_EQ(+u.x, 0);
        EXPECT_EQ(u.arrivalTurn, 0);
        EXPECT_EQ(u.leaderSlot, 0);
        ASSERT_GE(+u.mapObject, 0);
        const MapObject& o = gMapObjects[u.mapObject];
        EXPECT_EQ(o.player, 1);
        EXPECT_EQ(+o.unitIx, ix);
        EXPECT_EQ(o.kind, 0);
        EXPECT_EQ(o.width, 80);
        EXPECT_EQ(o.height, 60);
    }
}

// Width and height are raised to the minimum separately: for an image of 100 by 50 the width stays
// 100, being over 80, while the height goes from 50 up to 60.
TEST_F(UnitTable, MapObjectTakesTheIconSizeButAtLeast80By60)
{
    ShapeImage image{};
    image.width = 100;
    image.height = 50;
    gUnitShapes[7] = ShapeSet{1, &image};
    gEquipment[EQ_TANK].iconShape = 7;
    int16_t ix = CreateUnit(Spec(EQ_TANK, 0));
    // The set points at a local image, so it is emptied at once, before an assertion can leave the
    // test. The checks below read only what the map object stored when it was made.
    gUnitShapes[7] = ShapeSet{};
    ASSERT_GE(ix, 0);
    const MapObject& o = gMapObjects[gUnits[0][ix].mapObject];
    EXPECT_EQ(o.width, 100);
    EXPECT_EQ(o.height, 60);
    EXPECT_EQ(o.shape, 7);
}

TEST_F(UnitTable, The101stUnitOfAPlayerIsRefused)
{
    // Slots are handed out from 0 upwards without gaps, so the index returned must equal the loop
    // counter.
    for (int i = 0; i < MAX_UNITS_PER_PLAYER; ++i)
        ASSERT_EQ(CreateUnit(Spec(EQ_TANK, 2)), i);
    // With no message so far, the count of 1 after the refusal can only come from the refusal
    // itself.
    ASSERT_EQ(gDebugMessageCount, 0);
    // A copy of the player's whole table, to show that a refused unit leaves no half-written
    // record behind.
    UnitRecord before[MAX_UNITS_PER_PLAYER];
    std::memcpy(before, gUnits[2], sizeof before);

    EXPECT_EQ(CreateUnit(Spec(EQ_TANK, 2)), -1);
    EXPECT_EQ(gDebugMessageCount, 1);
    EXPECT_EQ(gLastDebugMessage, "too many units for 2 \n");
    EXPECT_EQ(std::memcmp(before, gUnits[2], sizeof before), 0);
    // One object for each of the 100 units made: the refused one must not hold on to a map object.
    EXPECT_EQ(AllocatedObjects(), 100);
    EXPECT_EQ(FindFreeUnitSlot(2), -1);
    // Other players are not full.
    EXPECT_EQ(CreateUnit(Spec(EQ_TANK, 3)), 0);
}

TEST_F(UnitTable, WithNoDisplayListeningAUnitIsMadeWithoutAPicture)
{
    RulesListenersOff off;
    const int16_t ix = CreateUnit(Spec(EQ_TANK, 0));
    ASSERT_GE(ix, 0);
    UnitRecord& u = gUnits[0][ix];
    EXPECT_EQ(+u.mapObject, -1);
    EXPECT_EQ(u.status, UNIT_STATUS_WAITING);
    EXPECT_EQ(gDebugMessageCount, 0) << "no picture is no failure";
    // Success is told by the return value and not by the object index: here -1 goes with 1, while
    // a full object table also leaves -1 but returns 0.
    EXPECT_EQ(SetupUnitMapObject(0, ix, KEEP_VALUES), 1);
    EXPECT_EQ(+u.mapObject, -1);
    // Removal has to cope with a unit that holds no map object.
    RemoveUnit(&u, NO_ANIMATION, FROM_MESSAGE);
    EXPECT_EQ(u.status, UNIT_STATUS_FREE);
    EXPECT_EQ(AllocatedObjects(), 0);
}

TEST_F(UnitTable, CreateUnitRefusesPlayersAndEquipmentOutsideTheTables)
{
    struct Case {
        int equipment, player;
    };
    // Players run from 0 to 3, so 4 is the first index past the table. Equipment 0 stands for
    // none, and 1000 is one past the last index a full catalogue can have.
    constexpr Case kCases[] = {{EQ_TANK, -1}, {EQ_TANK, 4}, {EQ_TANK, 300},
                               {0, 0},        {-5, 0},      {1000, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.equipment << " for player " << c.player);
        EXPECT_EQ(CreateUnit(Spec(c.equipment, c.player)), -1);
    }
    EXPECT_EQ(CountAllUnits(), 0);
    EXPECT_EQ(AllocatedObjects(), 0);
    EXPECT_EQ(FindFreeUnitSlot(-1), -1);
    EXPECT_EQ(FindFreeUnitSlot(4), -1);
}

TEST_F(UnitTable, SwitchEquipmentResetsMovementAndShape)
{
    // The two images differ in size so that the hot spot shows which one was used: half of 44 by
    // 22 is 22 and 11, where image 0 would give 20 and 15.
    ShapeImage truckImages[2]{};
    truckImages[0] = {40, 30, 0, 0, 0, 0, nullptr};
    truckImages[1] = {44, 22, 0, 0, 0, 0, nullptr};
    gUnitShapes[9] = ShapeSet{2, truckImages};
    gEquipment[EQ_TRUCK].iconShape = 9;

    int16_t ix = CreateUnit(Spec(EQ_US_INFANTRY, 0));
    ASSERT_GE(ix, 0);
    UnitRecord& u = gUnits[0][ix];
    u.equipIds[1] = EQ_TRUCK;
    MapObject& o = gMapObjects[u.mapObject];
    o.facing = 15; // drawn as image 1 mirrored

    SwitchUnitEquipment(&u, 1, NO_MESSAGE);
    EXPECT_EQ(+u.currentEquip, EQ_TRUCK);
    EXPECT_EQ(+u.equip, uint32_t(EQ_TRUCK));
    // A switch sets movement afresh from the equipment taken up: 9 for the truck, then 3 for the
    // infantry on foot.
    EXPECT_EQ(u.movePoints, 9);
    EXPECT_EQ(o.shape, 9);
    EXPECT_EQ(o.hotX, 22);
    EXPECT_EQ(o.hotY, 11);

    SwitchUnitEquipment(&u, 0, NO_MESSAGE);
    EXPECT_EQ(+u.currentEquip, EQ_US_INFANTRY);
    EXPECT_EQ(u.movePoints, 3);
    EXPECT_EQ(o.shape, 0);
    gUnitShapes[9] = ShapeSet{};

    // No unit, a slot past 1 and an empty slot change nothing.
    u.equipIds[1] = 0;
    // A marker value: a switch that went through would set movement back to 3, so a 1 at the end
    // shows that the four calls below did nothing.
    u.movePoints = 1;
    SwitchUnitEquipment(&u, 1, NO_MESSAGE);
    SwitchUnitEquipment(&u, 2, NO_MESSAGE);
    SwitchUnitEquipment(&u, -1, NO_MESSAGE);
    SwitchUnitEquipment(nullptr, 0, NO_MESSAGE);
    EXPECT_EQ(+u.currentEquip, EQ_US_INFANTRY);
    EXPECT_EQ(u.movePoints, 1);
}

TEST_F(UnitTable, RemoveAllUnitsKeepsOnlyAHumanPlayersOwnArmy)
{
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        // Both passes need the same starting table, because the first one removes units and
        // changes the status of those it keeps.
        Reset();
        gPlayerTable[0].active = 1;
        gPlayerTable[1].active = 1;
        gPlayerTable[1].computer = 1;
        int16_t own = CreateUnit(Spec(EQ_TANK, 0));
        int16_t ownOnMap = CreateUnit(Spec(EQ_TANK, 0));
        int16_t scenario = CreateUnit(Spec(EQ_TANK, 0, 0, 1));
        int16_t computer = CreateUnit(Spec(EQ_TANK, 1));
        ASSERT_TRUE(own >= 0 && ownOnMap >= 0 && scenario >= 0 && computer >= 0);
        // Put on the map by hand, to show that a kept unit goes back to waiting instead of staying
        // where it stood.
        gUnits[0][ownOnMap].status = UNIT_STATUS_ON_MAP;
        // The active unit is one that survives when keep is true, yet the selection must be
        // dropped in both passes.
        gActiveUnit = ownOnMap;

        RemoveAllUnits(keep);
        uint8_t kept = keep ? UNIT_STATUS_WAITING : UNIT_STATUS_FREE;
        EXPECT_EQ(gUnits[0][own].status, kept);
        EXPECT_EQ(gUnits[0][ownOnMap].status, kept);
        EXPECT_EQ(gUnits[0][scenario].status, UNIT_STATUS_FREE);
        EXPECT_EQ(gUnits[1][computer].status, UNIT_STATUS_FREE);
        EXPECT_EQ(CountAllUnits(), keep ? 2 : 0);
        EXPECT_EQ(AllocatedObjects(), keep ? 2 : 0);
        EXPECT_EQ(gActiveUnit, -1);
    }
}

// Before a load every free slot is left as a slot never used: the removed units' and
// those an earlier game left behind in slots it had freed.
TEST_F(UnitTable, RemoveAllUnitsLeavesEveryFreeSlotCleared)
{
    gPlayerTable[0].active = 1;
    const int16_t kept = CreateUnit(Spec(EQ_TANK, 0));
    const int16_t removed = CreateUnit(Spec(EQ_TANK, 0, 0, 1));
    ASSERT_TRUE(kept >= 0 && removed >= 0);
    // A free slot that still holds a unit of an earlier game.
    UnitRecord& stale = gUnits[2][9];
    stale.equipIds[0] = EQ_TANK;
    stale.strength = 7;
    stale.x = 12;
    stale.player = 2;
    stale.unitIx = 9;
    // Marked free while its other fields are still filled, so a removal that skips free slots
    // would leave them behind and fail the byte comparison below.
    stale.status = UNIT_STATUS_FREE;

    RemoveAllUnits(true);
    ASSERT_EQ(gUnits[0][kept].status, UNIT_STATUS_WAITING);
    const UnitRecord cleared{};
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        for (int i = 0; i < MAX_UNITS_PER_PLAYER; ++i) {
            if (!(p == 0 && i == kept)) {
                EXPECT_EQ(std::memcmp(&gUnits[p][i], &cleared, sizeof cleared), 0)
                    << "player " << p << " unit " << i;
            }
        }
    }
}

TEST_F(UnitTable, SetupUnitMapObjectRebuildsALoadedScenarioUnit)
{
    gPlayerTable[1].side = 1;
    UnitRecord& u = LoadedRecord(1, 4);
    ASSERT_EQ(SetupUnitMapObject(1, 4, RESET_VALUES), 1);
    EXPECT_EQ(u.strength, 12);
    EXPECT_EQ(+u.currentEquip, EQ_TRUCK); // a fresh scenario unit starts aboard
    EXPECT_EQ(+u.equip, uint32_t(EQ_TRUCK));
    EXPECT_EQ(u.player, 1);
    EXPECT_EQ(+u.unitIx, 4);
    EXPECT_EQ(u.side, 1);
    EXPECT_EQ(u.country, 3);           // the truck's
    EXPECT_EQ(+u.nameIndex, EQ_TRUCK); // no name flag: the equipment's name
    EXPECT_EQ(u.status, UNIT_STATUS_ON_MAP);
    EXPECT_EQ(+u.x, 6);
    EXPECT_EQ(+u.y, 8);
    ASSERT_GE(+u.mapObject, 0);
    const MapObject& o = gMapObjects[u.mapObject];
    EXPECT_EQ(o.player, 1);
    EXPECT_EQ(+o.unitIx, 4);
    EXPECT_EQ(o.kind, 0);
    EXPECT_EQ(+o.facing, 5);
    EXPECT_EQ(+o.flags & OBJECT_MOVING, 0u);
    // Half of the minimum object size, 80 by 60.
    EXPECT_EQ(o.hotX, 40);
    EXPECT_EQ(o.hotY, 30);

    UnitRecord& empty = LoadedRecord(1, 5);
    // A record without a maximum strength gets 10, and the current strength is then filled to
    // match.
    empty.maxStrength = 0;
    ASSERT_EQ(SetupUnitMapObject(1, 5, RESET_VALUES), 1);
    EXPECT_EQ(empty.maxStrength, 10);
    EXPECT_EQ(empty.strength, 10);
}

TEST_F(UnitTable, SetupUnitMapObjectFailures)
{
    // Takes up the whole object table, so that the setup below fails for want of an object and not
    // because of its record.
    for (int i = 0; i < MAX_MAP_OBJECTS; ++i)
        CreateObjectBackBuffer(80, 60);
    UnitRecord& u = LoadedRecord(0, 0);
    EXPECT_EQ(SetupUnitMapObject(0, 0, KEEP_VALUES), 0);
    EXPECT_EQ(+u.mapObject, -1);
    EXPECT_EQ(gLastDebugMessage, "too many objects on map \n");
    // The table is emptied again so that the next failure comes from the bad equipment alone, and
    // so that the count of 0 below shows it left no object allocated.
    for (int i = 0; i < MAX_MAP_OBJECTS; ++i)
        ReleaseObjectBackBuffer(i);

    UnitRecord& bad = LoadedRecord(0, 1);
    bad.equipIds[1] = 1000;
    EXPECT_EQ(SetupUnitMapObject(0, 1, RESET_VALUES), 0);
    EXPECT_EQ(+bad.mapObject, -1);
    EXPECT_EQ(AllocatedObjects(), 0);
    // The first player index and the first unit index past their tables are refused.
    EXPECT_EQ(SetupUnitMapObject(4, 0, RESET_VALUES), 0);
    EXPECT_EQ(SetupUnitMapObject(0, 100, RESET_VALUES), 0);
}
