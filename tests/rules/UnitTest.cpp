/*
 * Checks the rules that look up, count, value, name, show and load units. Each test writes records
 * into the shared unit, player, catalogue and text tables, mostly through Place or LoadedRecord,
 * then calls a rule and compares its result or the record it changed. The tests hand over no state
 * to each other, but inside one test the order of calls matters, since later expectations rest on
 * slots and flags set further up. Limits are mostly tested from both sides, with the last accepted
 * value next to the first refused one.
 */
#include <cstring>

#include "rules/Events.h"
#include "rules/Phase.h"
#include "rules/Spotting.h"
#include "support/CatalogueTest.h"

using namespace unit_catalogue;

using UnitTable = UnitWorldTest;

// The lookup checks only the two indexes, not whether the slot is in use: the test places no unit,
// yet (0, 0) and (3, 99) must return the address of their table entry. 256 is in the list because
// its low byte is 0, so an index cut to eight bits would wrongly find player 0.
TEST_F(UnitTable, GetUnitBounds)
{
    struct Case {
        int player, unitIx;
        bool found;
    };
    constexpr Case kCases[] = {
        {-1, 5, false},  {0, 100, false}, {4, 0, false}, {0, -1, false},
        {256, 0, false}, {0, 0, true},    {3, 99, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.player << "," << c.unitIx);
        UnitRecord* u = GetUnit(c.player, c.unitIx);
        if (c.found)
            EXPECT_EQ(u, &gUnits[c.player][c.unitIx]);
        else
            EXPECT_EQ(u, nullptr);
    }
}

TEST_F(UnitTable, FreeSlotsAreFoundCleared)
{
    // Slots 0, 1 and 7 are taken, one of them by a waiting unit, which leaves 2 as the lowest free
    // slot of player 1.
    Place(1, 0, EQ_TANK);
    Place(1, 1, EQ_TANK, UNIT_STATUS_WAITING);
    Place(1, 7, EQ_TANK);
    // Leftovers in a free slot must not reach the next unit.
    gUnits[1][2].experience = 555;
    gUnits[1][2].flags = UNIT_FLAG_HOLD;

    // The wanted slot 7 is occupied, so the search falls back to slot 2 and clears it, while the
    // unit in slot 7 stays as it is.
    EXPECT_EQ(GetUnitSlot(1, 7), 2);
    // The unary plus hands EXPECT_EQ a copy of the value; the macro takes its arguments by
    // reference, and the field itself is not bound to one.
    EXPECT_EQ(+gUnits[1][2].experience, 0);
    EXPECT_EQ(+gUnits[1][2].flags, 0u);
    EXPECT_EQ(gUnits[1][7].status, UNIT_STATUS_ON_MAP);

    // A wanted slot that is free is returned itself, even though slot 2 is lower, and it is
    // cleared in the same way.
    gUnits[1][9].experience = 9;
    EXPECT_EQ(GetUnitSlot(1, 9), 9);
    EXPECT_EQ(+gUnits[1][9].experience, 0);
    // A wanted index outside the table means no preference and gives the lowest free slot. That is
    // still 2, because finding a slot does not occupy it; the caller has to fill it before asking
    // again.
    EXPECT_EQ(GetUnitSlot(1, 100), 2);
    EXPECT_EQ(GetUnitSlot(1, -1), 2);
    // A player outside the table has no slots at all, so the answer is -1 and not a slot number.
    EXPECT_EQ(GetUnitSlot(4, 7), -1);
    EXPECT_EQ(GetUnitSlot(-1, 7), -1);
}

TEST_F(UnitTable, Counts)
{
    gPlayerTable[0] = PlayerRecord{};
    gPlayerTable[0].active = 1;
    gPlayerTable[0].side = 0;
    gPlayerTable[1].active = 1;
    gPlayerTable[1].side = 1;
    gPlayerTable[2].active = 0; // an inactive slot of side 1
    gPlayerTable[2].side = 1;
    gPlayerTable[3].active = 1;
    gPlayerTable[3].side = 1;

    Place(0, 0, EQ_TANK);
    Place(0, 1, EQ_TANK, UNIT_STATUS_WAITING).flags = UNIT_FLAG_SCENARIO;
    Place(0, 5, EQ_TANK).flags = UNIT_FLAG_SCENARIO;
    Place(1, 3, EQ_TANK);
    Place(1, 4, EQ_TANK, UNIT_STATUS_WAITING);
    Place(2, 0, EQ_TANK);
    Place(3, 99, EQ_TANK);

    // Starting at -1 shows that both results are written, also when the count is 0 or the player
    // number is invalid.
    int16_t plain = -1, scenario = -1;
    CountPlayerUnitsByFlag(0, &plain, &scenario);
    // Waiting units count here: player 0 has one unit without the scenario flag (slot 0) and two
    // with it (slot 1 waiting, slot 5 on the map).
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(scenario, 2);
    CountPlayerUnitsByFlag(1, &plain, &scenario);
    EXPECT_EQ(plain, 2);
    EXPECT_EQ(scenario, 0);
    CountPlayerUnitsByFlag(4, &plain, &scenario);
    EXPECT_EQ(plain, 0);
    EXPECT_EQ(scenario, 0);

    // The side count takes units on the map only. Side 0 has slots 0 and 5 of player 0; side 1 has
    // slot 3 of player 1 and slot 99 of player 3.
    EXPECT_EQ(CountSideUnitsOnMap(0), 2);
    EXPECT_EQ(CountSideUnitsOnMap(1), 2); // player 2 is not active
    EXPECT_EQ(CountSideUnitsOnMap(2), 0);
    // The total looks at neither status nor player activity: 3 + 2 + 1 + 1 = 7, with both waiting
    // units and the unit of inactive player 2 included.
    EXPECT_EQ(CountAllUnits(), 7);
}

TEST_F(UnitTable, SumPlayerUnitValueByMode)
{
    gPlayerTable[0].active = 1;
    // Worth by hand: maximum 12 of a standard 10 makes the factor 14; value 8 gives 112.
    gEquipment[EQ_US_INFANTRY].value = 8;
    UnitRecord& a = Place(0, 0, EQ_US_INFANTRY);
    a.maxStrength = 12;
    a.x = 3;
    a.y = 4;
    // Grade 1, factor 10, value 40: 400 × 13 / 10 = 520, and an attachment on side 0: +50.
    UnitRecord& b = Place(0, 1, EQ_TANK);
    b.flags = UNIT_FLAG_GRADE_1 | UNIT_FLAG_SCENARIO;
    b.attachments[1] = ATTACHMENT_FIST;
    b.x = 5;
    b.y = 6;
    // A reward unit never counts.
    Place(0, 2, EQ_TANK).flags = UNIT_FLAG_REWARD;
    // Waiting Chinese infantry of value 20 at its full 15: factor 10, worth 200.
    UnitRecord& c = Place(0, 3, EQ_CHINESE_INFANTRY, UNIT_STATUS_WAITING);
    c.maxStrength = 15;

    // The map is indexed row first, so [4][3] is the hex of unit a at x 3, y 4, and [6][5] is the
    // hex of unit b at x 5, y 6.
    gHexMap[4][3].hexFlags = 1u << 26; // deployment hex of player 0
    gHexMap[6][5].hexFlags = 2u << 26; // of player 1

    // Mode 0 leaves out the scenario tank but takes the waiting infantry. Mode 1 takes only unit
    // a, which stands on a deployment hex of its own player. Mode 2 takes all three, 112 + 570 +
    // 200 = 882, and still skips the reward unit.
    EXPECT_EQ(SumPlayerUnitValue(0, 0), 112 + 200);
    EXPECT_EQ(SumPlayerUnitValue(0, 1), 112);
    EXPECT_EQ(SumPlayerUnitValue(0, 2), 112 + 570 + 200);
    // An inactive player is worth 0 although the units are still in the table, and so is a player
    // number outside it.
    gPlayerTable[0].active = 0;
    EXPECT_EQ(SumPlayerUnitValue(0, 2), 0);
    EXPECT_EQ(SumPlayerUnitValue(7, 2), 0);
}

TEST_F(UnitTable, SumPlayerUnitValuePassesTheSixteenBitRange)
{
    gPlayerTable[1].active = 1;
    gEquipment[EQ_TANK].value = 100; // factor 10: worth 1000 each
    // 34 units of 1000 make 34000, more than the 32767 a signed 16-bit sum can hold, so the total
    // must be kept in a wider type.
    for (int i = 0; i < 34; ++i)
        Place(1, i, EQ_TANK);
    EXPECT_EQ(SumPlayerUnitValue(1, 0), 34000);
}

TEST_F(UnitTable, SameUnitAndEquipmentSlots)
{
    UnitRecord a = Place(0, 4, EQ_TANK);
    UnitRecord b = a;
    b.strength = 3; // a copy, as combat holds it
    UnitRecord otherPlayer = a;
    otherPlayer.player = 1;
    UnitRecord otherIx = a;
    otherIx.unitIx = 5;
    // Identity is the pair of player and unit index. Neither the address nor other fields such as
    // strength matter, so a working copy still matches its table record.
    EXPECT_TRUE(SameUnit(&a, &b));
    EXPECT_FALSE(SameUnit(&a, &otherPlayer));
    EXPECT_FALSE(SameUnit(&a, &otherIx));
    EXPECT_FALSE(SameUnit(&a, nullptr));
    // Two null pointers are not the same unit; a caller cannot use a match as proof of equal
    // pointers.
    EXPECT_FALSE(SameUnit(nullptr, nullptr));

    UnitRecord& u = Place(0, 0, EQ_US_INFANTRY);
    u.equipIds[1] = EQ_TRUCK;
    EXPECT_EQ(GetCurrentEquipSlot(&u), 0);
    u.currentEquip = EQ_TRUCK;
    EXPECT_EQ(GetCurrentEquipSlot(&u), 1);
    EXPECT_EQ(GetBaseEquipType(&u), CLASS_INFANTRY); // own equipment, not the truck
    // The result is 0 for the unit's own equipment, 1 for its transport and 2 when the current
    // number is neither of them or there is no unit.
    u.currentEquip = EQ_TANK;
    EXPECT_EQ(GetCurrentEquipSlot(&u), 2);
    EXPECT_EQ(GetCurrentEquipSlot(nullptr), 2);
    // 1000 is the first number past the catalogue, so the type reads as 0 and no entry is looked
    // up.
    u.equipIds[0] = 1000;
    EXPECT_EQ(GetBaseEquipType(&u), 0);
    EXPECT_EQ(GetBaseEquipType(nullptr), 0);
}

TEST_F(UnitTable, NamesFollowTheFlagPrecedence)
{
    char equipName[] = "Rifle Company";
    char userName[] = "Old Guard";
    char scenarioName[] = "Harbour Watch";
    char className[] = "Infantry";
    // The lines a catalogue or scenario loaded before come back at the end.
    char* const kept[4] = {gTextTables[TEXT_EQUIP][EQ_US_INFANTRY], gTextTables[TEXT_UNIT_NAMES][5],
                           gTextTables[TEXT_SCENARIO_UNITS][5],
                           gTextTables[TEXT_GUI][139 + CLASS_INFANTRY]};
    gTextTables[TEXT_EQUIP][EQ_US_INFANTRY] = equipName;
    gTextTables[TEXT_UNIT_NAMES][5] = userName;
    gTextTables[TEXT_SCENARIO_UNITS][5] = scenarioName;
    gTextTables[TEXT_GUI][139 + CLASS_INFANTRY] = className;

    struct Case {
        uint32_t flags;
        int16_t nameIndex;
        const char* expected;
    };
    // The flags decide which text table nameIndex points into: equipment names without a flag,
    // otherwise the user or scenario names. The user flag wins when both are set. A flagged row
    // without text gives null and does not fall back to the equipment name.
    const Case kCases[] = {
        {0, EQ_US_INFANTRY, equipName},
        {UNIT_FLAG_USER_NAME, 5, userName},
        {UNIT_FLAG_SCENARIO_NAME, 5, scenarioName},
        {UNIT_FLAG_USER_NAME | UNIT_FLAG_SCENARIO_NAME, 5, userName},
        {UNIT_FLAG_USER_NAME, 6, nullptr},
    };
    UnitRecord& u = Place(0, 0, EQ_US_INFANTRY);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.flags);
        u.flags = c.flags;
        u.nameIndex = c.nameIndex;
        // EXPECT_EQ compares the pointers, so the result must be the table's own line and not a
        // copy with equal text.
        EXPECT_EQ(GetUnitName(&u), c.expected);
        EXPECT_STREQ(GetUnitEquipName(&u), equipName);
    }
    EXPECT_STREQ(GetClassName(&gEquipment[EQ_US_INFANTRY]), className);
    // A class without text gives an empty string, unlike GetUnitName, which gives null.
    EXPECT_STREQ(GetClassName(&gEquipment[EQ_TANK]), "");
    EXPECT_EQ(GetUnitName(nullptr), nullptr);

    // The tables point at arrays local to this test, so the old pointers must be back before it
    // returns. The checks above are EXPECTs, which let the test run on to this point after a
    // failure.
    gTextTables[TEXT_EQUIP][EQ_US_INFANTRY] = kept[0];
    gTextTables[TEXT_UNIT_NAMES][5] = kept[1];
    gTextTables[TEXT_SCENARIO_UNITS][5] = kept[2];
    gTextTables[TEXT_GUI][139 + CLASS_INFANTRY] = kept[3];
}

TEST_F(UnitTable, Visibility)
{
    struct Case {
        uint8_t side, sight, fog, viewer;
        bool visible;
    };
    // The level is the low nibble of sight: 0xF1 is level 1 and hidden, 0x02 is level 2 and
    // visible. The level matters only for another side's unit while fog is on.
    constexpr Case kCases[] = {
        {0, 0x00, 1, 0, true},  // own side
        {1, 0x01, 1, 0, false}, // hidden
        {1, 0x02, 1, 0, true},  // spotted
        {1, 0xF1, 1, 0, false}, // the high nibble is the animation's, not the level
        {1, 0x00, 0, 0, true},  // no fog of war
        {1, 0x00, 1, 2, false}, // no viewer side
    };
    UnitRecord& u = Place(0, 0, EQ_TANK);
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << int(c.side) << " sight " << int(c.sight));
        u.side = c.side;
        u.sight = c.sight;
        gFogOfWar = c.fog;
        gViewerSide = c.viewer;
        EXPECT_EQ(IsUnitVisible(&u), c.visible);
    }
    EXPECT_FALSE(IsUnitVisible(nullptr));
}

TEST_F(UnitTable, SetupUnitMapObjectWithKeptValuesKeepsStrengthAndMount)
{
    UnitRecord& u = LoadedRecord(0, 2);
    u.flags = UNIT_FLAG_USER_NAME;
    // ASSERT stops the test if the set-up fails, as the fields below would then say nothing about
    // the kept values.
    ASSERT_EQ(SetupUnitMapObject(0, 2, KEEP_VALUES), 1);
    EXPECT_EQ(u.strength, 4);
    EXPECT_EQ(+u.currentEquip, EQ_US_INFANTRY);
    EXPECT_EQ(+u.equip, uint32_t(EQ_US_INFANTRY));
    EXPECT_EQ(+u.nameIndex, 321); // a player-given name stays
}

TEST_F(UnitTable, SetupUnitMapObjectArrivalAndHex)
{
    gTurnNumber = 3;
    UnitRecord& later = LoadedRecord(0, 0);
    // Arrival is compared with turn 3: a unit due on turn 4 waits, while one due on turn 3 itself
    // is already on the map.
    later.arrivalTurn = 4;
    ASSERT_EQ(SetupUnitMapObject(0, 0, KEEP_VALUES), 1);
    EXPECT_EQ(later.status, UNIT_STATUS_WAITING);

    UnitRecord& now = LoadedRecord(0, 1);
    now.arrivalTurn = 3;
    ASSERT_EQ(SetupUnitMapObject(0, 1, KEEP_VALUES), 1);
    EXPECT_EQ(now.status, UNIT_STATUS_ON_MAP);

    // Off the map it cannot stand; it waits for deployment instead.
    UnitRecord& off = LoadedRecord(0, 2);
    off.x = 45;
    // A position off the map is not a failure: the call still returns 1 and only the status
    // changes.
    ASSERT_EQ(SetupUnitMapObject(0, 2, KEEP_VALUES), 1);
    EXPECT_EQ(off.status, UNIT_STATUS_WAITING);
}

TEST_F(UnitTable, CheckLoadedUnitRefusesIndexesOutsideTheirTables)
{
    struct Case {
        const char* why;
        // The lambdas capture nothing, so they convert to this plain function pointer, and each
        // case can spoil one field of a sound record.
        void (*spoil)(UnitRecord&);
        bool refused;
    };
    const Case kCases[] = {
        {"sound record", [](UnitRecord&) {}, false},
        {"own equipment 999", [](UnitRecord& u) { u.equipIds[0] = 999; }, false},
        {"own equipment 1000", [](UnitRecord& u) { u.equipIds[0] = 1000; }, true},
        {"transport 65535", [](UnitRecord& u) { u.equipIds[1] = 65535; }, true},
        {"current equipment 1000", [](UnitRecord& u) { u.currentEquip = 1000; }, true},
        {"status 3", [](UnitRecord& u) { u.status = 3; }, true},
        {"attachment 10", [](UnitRecord& u) { u.attachments[1] = 10; }, true},
        {"attachment 9", [](UnitRecord& u) { u.attachments[1] = 9; }, false},
        {"facing 16", [](UnitRecord& u) { u.facing = 16; }, true},
        {"facing -1", [](UnitRecord& u) { u.facing = -1; }, true},
        {"air mission 8", [](UnitRecord& u) { u.airMission = 8; }, true},
        {"level 7", [](UnitRecord& u) { u.level = 7; }, true},
        {"best level 7", [](UnitRecord& u) { u.bestLevel = 7; }, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        // This is a copy, so the damage of one case reaches neither the table nor the next case.
        UnitRecord u = LoadedRecord(0, 0);
        c.spoil(u);
        // A refusal is a non-null result; null means the record was accepted.
        EXPECT_EQ(CheckLoadedUnit(u) != nullptr, c.refused);
    }
}

// Movement, sight and combat read one current equipment: the number in currentEquip.
// A record that leaves the in-memory mirror behind (a file writes it as 0; an older
// mirror after a remount) still counts as what it is mounted on.
TEST_F(UnitTable, EveryRuleReadsTheMountedEquipment)
{
    // Truck and infantry get different sight, so the range shows which of the two entries the rule
    // has read.
    gEquipment[EQ_TRUCK].spotting = 1;
    gEquipment[EQ_US_INFANTRY].spotting = 2;
    const struct {
        uint32_t mirror;
        const char* what;
    } cases[] = {{0, "as a file leaves it"}, {uint32_t(EQ_US_INFANTRY), "a stale mirror"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UnitRecord& u = LoadedRecord(0, 2);
        u.currentEquip = EQ_TRUCK;
        u.equip = c.mirror;
        EXPECT_EQ(UnitEquip(&u), &gEquipment[EQ_TRUCK]);
        ResetMovePoints(&u);
        EXPECT_EQ(u.movePoints, 9) << "the truck's move";
        EXPECT_EQ(GetSpottingRange(&u, true), 1) << "the truck's sight";
    }
    UnitRecord& u = LoadedRecord(0, 2);
    // Changing the mount through this function writes both numbers, so the mirror does not fall
    // behind.
    SetUnitCurrentEquip(u, EQ_TRUCK);
    EXPECT_EQ(+u.equip, uint32_t(EQ_TRUCK)) << "the mirror follows the mount";
}
