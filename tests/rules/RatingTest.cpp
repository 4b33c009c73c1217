/*
 * Checks the rules that turn a unit's equipment record, attachments, leader, strength and flags
 * into ratings, costs and a debug text. Most tests walk a table: a row writes catalogue bytes or
 * globals, sets up the unit or prestige entry it concerns, calls the rule and compares, with
 * SCOPED_TRACE naming the row that fails. Catalogue, scenario header and unit slots are shared
 * globals, so a row must set what its expected number depends on before the call.
 */
#include <string>

#include "support/CatalogueTest.h"

using namespace unit_catalogue;

using UnitRatings = UnitWorldTest;

TEST_F(UnitRatings, AttachmentBonuses)
{
    using Getter = uint8_t (*)(const UnitRecord*);
    // A getter is paired with a pointer to the catalogue byte behind it, so one loop can drive
    // several ratings. The last field is what the bonus mark must read afterwards.
    struct Case {
        const char* why;
        Getter getter;
        uint8_t EquipRecord::*field;
        uint8_t base, attachment1, attachment2, expected;
        bool bonus;
    };
    // Munition adds 2 to hard attack and antitank 4, so 5 becomes 11; antitank with the attack
    // helicopter's 2 gives 11 again. The last row needs 250 + 4 + 2 = 256, which would be 0 as a
    // byte, and so must stop at 255. Attack, close combat and ammo ratings of 0 stay 0, but air
    // defence gains its 2 even from 0.
    const Case kCases[] = {
        {"soft 0 with munition stays 0", GetSoftAttack, &EquipRecord::softAttack, 0,
         ATTACHMENT_MUNITION, 0, 0, false},
        {"soft 4 with munition", GetSoftAttack, &EquipRecord::softAttack, 4, ATTACHMENT_MUNITION, 0,
         6, true},
        {"soft 4 with cavalry: no bonus", GetSoftAttack, &EquipRecord::softAttack, 4,
         ATTACHMENT_CAV, 0, 4, false},
        {"hard 5 with antitank and attack heli", GetHardAttack, &EquipRecord::hardAttack, 5,
         ATTACHMENT_ANTITANK, ATTACHMENT_ATTACK_HELI, 11, true},
        {"hard 5 with munition and antitank", GetHardAttack, &EquipRecord::hardAttack, 5,
         ATTACHMENT_MUNITION, ATTACHMENT_ANTITANK, 11, true},
        {"hard 0 with antitank stays 0", GetHardAttack, &EquipRecord::hardAttack, 0,
         ATTACHMENT_ANTITANK, 0, 0, false},
        {"air 0 with air defence stays 0", GetAirAttack, &EquipRecord::airAttack, 0,
         ATTACHMENT_AIR_DEFENSE, 0, 0, false},
        {"air 3 with air defence", GetAirAttack, &EquipRecord::airAttack, 3, ATTACHMENT_AIR_DEFENSE,
         0, 5, true},
        {"heli 3 with air defence", GetHelicopterAttack, &EquipRecord::heliAttack, 3, 0,
         ATTACHMENT_AIR_DEFENSE, 5, true},
        {"heli 0 with air defence stays 0", GetHelicopterAttack, &EquipRecord::heliAttack, 0, 0,
         ATTACHMENT_AIR_DEFENSE, 0, false},
        {"air defence 0 with air defence gives 2", GetAirDefense, &EquipRecord::airDefense, 0,
         ATTACHMENT_AIR_DEFENSE, 0, 2, true},
        {"air defence 6 plain", GetAirDefense, &EquipRecord::airDefense, 6, ATTACHMENT_CSU, 0, 6,
         false},
        {"close 8 with engineers", GetCloseCombat, &EquipRecord::closeCombat, 8,
         ATTACHMENT_COMBAT_ENG, 0, 10, true},
        {"close 0 with engineers stays 0", GetCloseCombat, &EquipRecord::closeCombat, 0,
         ATTACHMENT_COMBAT_ENG, 0, 0, false},
        {"ammo 10 with CSU", GetMaxAmmo, &EquipRecord::maxAmmo, 10, ATTACHMENT_CSU, 0, 13, true},
        {"ammo 0 with CSU stays 0", GetMaxAmmo, &EquipRecord::maxAmmo, 0, ATTACHMENT_CSU, 0, 0,
         false},
        {"a byte never wraps", GetHardAttack, &EquipRecord::hardAttack, 250, ATTACHMENT_ANTITANK,
         ATTACHMENT_MUNITION, 255, true},
    };
    UnitRecord& u = Place(0, 0, EQ_TANK);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        gEquipment[EQ_TANK].*c.field = c.base;
        u.attachments[0] = c.attachment1;
        u.attachments[1] = c.attachment2;
        // Preset to the opposite of the expected mark, so a getter that leaves it alone fails the
        // check below.
        gRatingBonusShown = c.bonus ? 0 : 1; // every getter sets the mark afresh
        EXPECT_EQ(c.getter(&u), c.expected);
        EXPECT_EQ(gRatingBonusShown, c.bonus ? 1 : 0);
        EXPECT_EQ(c.getter(nullptr), 0);
        gEquipment[EQ_TANK].*c.field = 0;
    }
}

TEST_F(UnitRatings, RangeWithLeaderPower5)
{
    UnitRecord& u = Place(0, 0, EQ_TANK);
    gEquipment[EQ_TANK].range = 3;
    EXPECT_EQ(GetUnitRange(&u), 3);
    GiveLeader(u, 5);
    EXPECT_EQ(GetUnitRange(&u), 4);
    // The leader stays in place here: a unit without range must not gain one from leader power 5.
    gEquipment[EQ_TANK].range = 0;
    EXPECT_EQ(GetUnitRange(&u), 0);
    EXPECT_EQ(GetUnitRange(nullptr), 0);
}

// The helicopter rows fit a quarter of the move plus the rest scaled by the side's air supremacy,
// rounded down: 2 + 6 × 50 / 100 = 5, and 2 + 6 × 25 / 100 = 3. The header stores side 1's share,
// so side 0 at 75 works with 25. The tank is not scaled, and its leader bonuses add up: 6, then 7,
// then 8.
TEST_F(UnitRatings, MaxMovePoints)
{
    struct Case {
        const char* why;
        int equipment;
        uint8_t move, side, supremacy, power, classPower;
        uint16_t expected;
    };
    constexpr Case kCases[] = {
        {"helicopter, side 1 at 50 %", EQ_HELICOPTER, 8, 1, 50, 0, 0, 5},
        {"helicopter, side 1 at 0 %", EQ_HELICOPTER, 8, 1, 0, 0, 0, 2},
        {"helicopter, side 1 at 100 %", EQ_HELICOPTER, 8, 1, 100, 0, 0, 8},
        {"helicopter, side 0 holds 25 %", EQ_HELICOPTER, 8, 0, 75, 0, 0, 3},
        {"helicopter move 7 at 50 %", EQ_HELICOPTER, 7, 1, 50, 0, 0, 4},
        {"helicopter with power 7", EQ_HELICOPTER, 8, 1, 50, 7, 0, 8},
        {"helicopter at 0 % with power 2", EQ_HELICOPTER, 8, 1, 0, 2, 0, 3},
        {"tank with power 22", EQ_TANK, 6, 0, 50, 22, 0, 7},
        {"tank with powers 2 and 22", EQ_TANK, 6, 0, 50, 22, 2, 8},
        {"no movement stays 0", EQ_TANK, 0, 0, 50, 2, 22, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        gEquipment[c.equipment].move = c.move;
        gScenarioHeader.airSupremacy = c.supremacy;
        UnitRecord& u = Place(0, 0, c.equipment);
        // Set by hand on player 0's unit, since the side picks which share of the supremacy
        // applies.
        u.side = c.side;
        if (c.power || c.classPower) GiveLeader(u, c.power, c.classPower);
        EXPECT_EQ(GetMaxMovePoints(&u), c.expected);
        ResetMovePoints(&u);
        EXPECT_EQ(u.movePoints, c.expected);
    }
    EXPECT_EQ(GetMaxMovePoints(nullptr), 0);
}

TEST_F(UnitRatings, MaxStrength)
{
    struct Case {
        const char* why;
        int own, current;
        uint8_t country, expected;
    };
    constexpr Case kCases[] = {
        {"Chinese infantry", EQ_CHINESE_INFANTRY, EQ_CHINESE_INFANTRY, 3, 15},
        {"North Korean infantry", EQ_US_INFANTRY, EQ_US_INFANTRY, 5, 15},
        {"Mongolian infantry", EQ_US_INFANTRY, EQ_US_INFANTRY, 15, 15},
        {"other infantry", EQ_US_INFANTRY, EQ_US_INFANTRY, 1, 10},
        {"Chinese tank", EQ_TANK, EQ_TANK, 3, 10},
        {"Chinese infantry riding its truck", EQ_CHINESE_INFANTRY, EQ_TRUCK, 3, 15},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        UnitRecord& u = Place(0, 0, c.own);
        u.equipIds[1] = EQ_TRUCK;
        // Only the last row makes the truck the current equipment, in both fields that carry it.
        // The 15 expected there shows that the class comes from the unit's own infantry and not
        // from what it rides in.
        u.currentEquip = uint16_t(c.current);
        u.equip = uint32_t(c.current);
        u.country = c.country;
        EXPECT_EQ(GetMaxStrength(&u), c.expected);
    }
    EXPECT_EQ(GetMaxStrength(nullptr), 10);
}

// One call takes 2 rounds, or 1 with leader power 15. From 1 round the result is 0, not 1 - 2
// wrapped to 255 in a byte, and with limited ammunition switched off the 10 stays 10.
TEST_F(UnitRatings, ConsumeAmmo)
{
    struct Case {
        uint8_t ammo, power, limited, expected;
    };
    constexpr Case kCases[] = {
        {10, 0, 1, 8}, {10, 15, 1, 9}, {1, 0, 1, 0}, {0, 0, 1, 0}, {0, 15, 1, 0}, {10, 0, 0, 10},
    };
    for (const Case& c : kCases) {
        // Cast to int because a stream prints a uint8_t as a character.
        SCOPED_TRACE(testing::Message() << int(c.ammo) << " power " << int(c.power));
        UnitRecord& u = Place(0, 0, EQ_TANK);
        u.ammo = c.ammo;
        if (c.power) GiveLeader(u, c.power);
        gLimitedAmmo = c.limited;
        ConsumeAmmo(&u);
        EXPECT_EQ(u.ammo, c.expected);
    }
    ConsumeAmmo(nullptr);
}

// The cost is the value difference times a strength factor: (50 - 40) × 10 = 100, raised to 130 by
// grade 1 and to 180 by grade 2. Strength above the base counts double, so 12 gives 10 + 2 × 2 =
// 14, unless power 14 holds the factor at 10. Cheaper equipment gives a negative cost: (5 - 40) ×
// 10 = -350, with grade 1 -455, and half of that cut toward zero is -227.
TEST_F(UnitRatings, UpgradeCost)
{
    // Own tank value 40; the new tank 50, the truck 5; base strength 10.
    struct Case {
        const char* why;
        int own, riding, newEquip;
        uint8_t maxStrength;
        uint32_t gradeFlag;
        uint8_t power;
        int16_t expected;
    };
    constexpr Case kCases[] = {
        {"full strength, grade 0", EQ_TANK, 0, EQ_NEW_TANK, 10, 0, 0, 100},
        {"grade 1", EQ_TANK, 0, EQ_NEW_TANK, 10, UNIT_FLAG_GRADE_1, 0, 130},
        {"grade 2", EQ_TANK, 0, EQ_NEW_TANK, 10, UNIT_FLAG_GRADE_2, 0, 180},
        {"over strength 12: factor 14", EQ_TANK, 0, EQ_NEW_TANK, 12, 0, 0, 140},
        {"over strength with power 14: factor 10, halved", EQ_TANK, 0, EQ_NEW_TANK, 12, 0, 14, 50},
        {"half strength: factor 5", EQ_TANK, 0, EQ_NEW_TANK, 5, 0, 0, 50},
        {"strength 7: factor 7", EQ_TANK, 0, EQ_NEW_TANK, 7, 0, 0, 70},
        {"cheaper equipment", EQ_TANK, 0, EQ_TRUCK, 10, 0, 0, -350},
        {"cheaper, grade 1, halved toward zero", EQ_TANK, 0, EQ_TRUCK, 10, UNIT_FLAG_GRADE_1, 14,
         -227},
        {"priced from the own equipment while riding", EQ_TANK, EQ_TRUCK, EQ_NEW_TANK, 10, 0, 0,
         100},
        {"Chinese infantry at 15: factor 10", EQ_CHINESE_INFANTRY, 0, EQ_TANK, 15, 0, 0, 200},
        {"equipment 0", EQ_TANK, 0, 0, 10, 0, 0, 0},
        {"equipment past the catalogue", EQ_TANK, 0, 1000, 10, 0, 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        UnitRecord& u = Place(0, 0, c.own);
        u.maxStrength = c.maxStrength;
        u.flags = c.gradeFlag;
        // The own equipment stays the tank, so the price starts from 40. Starting from the truck's
        // 5 would give (50 - 5) × 10 = 450 instead of 100.
        if (c.riding) {
            u.equipIds[1] = uint16_t(c.riding);
            u.currentEquip = uint16_t(c.riding);
            u.equip = uint32_t(c.riding);
        }
        if (c.power) GiveLeader(u, c.power);
        EXPECT_EQ(GetUpgradeCost(&u, c.newEquip), c.expected);
    }
    EXPECT_EQ(GetUpgradeCost(nullptr, EQ_NEW_TANK), 0);
}

// Modes 0 and 2 add and mode 1 subtracts, with the result held between 0 and 60000. 100 - 150
// gives 0 rather than wrapping round, and a start of 62000 is pulled down even by a change of 0.
TEST_F(UnitRatings, ChangePrestige)
{
    struct Case {
        uint16_t start, amount;
        int mode;
        uint16_t expected;
    };
    constexpr Case kCases[] = {
        {59990, 20, 0, 60000}, {100, 150, 1, 0},     {100, 50, 0, 150},
        {100, 40, 1, 60},      {100, 100, 1, 0},     {59980, 20, 2, 60000},
        {0, 65000, 0, 60000},  {62000, 0, 0, 60000}, {59000, 500, 0, 59500},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.start << " mode " << c.mode << " " << c.amount);
        gPrestige[2] = c.start;
        ChangePrestige(c.amount, 2, c.mode);
        EXPECT_EQ(gPrestige[2], c.expected);
    }
    // A player number of 4 or -1 must change nothing. Entries 3 and 0 are checked because they lie
    // nearest to where such a number would point.
    gPrestige[0] = gPrestige[1] = gPrestige[3] = 7;
    ChangePrestige(10, 4, 0);
    ChangePrestige(10, -1, 1);
    EXPECT_EQ(gPrestige[0], 7);
    EXPECT_EQ(gPrestige[3], 7);
}

TEST_F(UnitRatings, DebugReadout)
{
    char className[] = "Infantry";
    // The global table receives a pointer to a local array, so the old entry goes back on the last
    // line; otherwise later tests would find a dangling pointer. The checks in between are
    // EXPECTs, which let the function run on to that line after a failure.
    char* const kept = gTextTables[TEXT_GUI][139 + CLASS_INFANTRY];
    gTextTables[TEXT_GUI][139 + CLASS_INFANTRY] = className;
    UnitRecord& u = Place(1, 3, EQ_CHINESE_INFANTRY);
    u.attachments[0] = ATTACHMENT_CAV;
    u.attachments[1] = ATTACHMENT_MUNITION;
    u.ammo = 20;
    u.facing = 7;
    u.level = 2;
    u.sight = 0x01;
    gCombatSlots[0].attack = 12;
    gCombatSlots[0].defence = 7;
    gCombatSlots[1].attack = 3;
    gCombatSlots[1].defence = 9;
    gCombatSlots[1].initiative = 2;

    // Profile 2, one less with cavalry, and a profile of 1 shows as 0; spotting 2 + 1
    // for cavalry; soft 6 and hard 2 each + 2 for munition.
    const std::string ratings = "class : Infantry\n"
                                "cost : 20 \n"
                                "Max Ammo : 10 (10)\n"
                                "Move : 3  \n"
                                "Spotting : 3  \n"
                                "Profile : 0  \n"
                                "Range : 1  \n"
                                "Close Combat : 8  \n"
                                "Soft Attack : 8  \n"
                                "Hard Attack : 4  \n"
                                "Air Attack : 0  \n"
                                "Helicoptor Attack : 0  \n"
                                "Ground Defense : 5  \n"
                                "Air Defense : 0  \n"
                                "Indirect Defense : 4  \n"
                                "UnitIx : 3  \n"
                                "Player : 1  \n"
                                "Rot : 7  \n"
                                "Level : 2  \n";
    char text[1500];
    // The second argument adds the two combat lines. The returned length leaves out the
    // terminator.
    int n = FormatUnitDebugInfo(&u, true, text, sizeof text);
    const std::string withCombat = ratings + "Spotted : FALSE\n" + "atck(12) dfnd(7) init(0) \n" +
                                   "atck(3) dfnd(9) init(2) \n";
    EXPECT_EQ(text, withCombat);
    EXPECT_EQ(n, int(withCombat.size()));

    gFogOfWar = 0;
    FormatUnitDebugInfo(&u, false, text, sizeof text);
    EXPECT_EQ(text, ratings + "Spotted : TRUE\n");

    // A short buffer holds what fits, terminated.
    char small[20];
    FormatUnitDebugInfo(&u, false, small, sizeof small);
    EXPECT_EQ(std::string(small), ratings.substr(0, 19));
    gTextTables[TEXT_GUI][139 + CLASS_INFANTRY] = kept;
}
