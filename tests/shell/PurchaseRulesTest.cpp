// Covers Src/shell/Purchase.cpp (Src/rules/PurchaseRules.h).
// The purchase rules: prices, grades, the two country groups, the equipment lists, the
// attachment rules and BuyUnit with its refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "rules/PurchaseRules.h"
#include "support/CatalogueTest.h"
#include "support/MapObjectCount.h"

namespace {

using namespace unit_catalogue;

// Catalogue numbers of this file's own entries (the unit catalogue holds 10..15).
constexpr int EQ_VALUE_12 = 30;  // US tank of value 12
constexpr int EQ_VALUE_7 = 31;   // US tank of value 7
constexpr int EQ_BOMBER = 32;    // tactical bomber, value 40
constexpr int EQ_ARTILLERY = 33; // US artillery

constexpr int COUNTRY_US = 1;
constexpr int COUNTRY_RUSSIA = 2;
constexpr int COUNTRY_CHINA = 3;
constexpr int COUNTRY_UK = 9;

class PurchaseRulesTest : public UnitWorldTest {
  protected:
    void SetUp() override
    {
        UnitWorldTest::SetUp();
        World().Player(0, 0).Player(1, 1);
        DefineEquip(EQ_VALUE_12, CLASS_TANK, COUNTRY_US).value = 12;
        DefineEquip(EQ_VALUE_7, CLASS_TANK, COUNTRY_US).value = 7;
        DefineEquip(EQ_BOMBER, CLASS_TAC_BOMBER, COUNTRY_US).value = 40;
        DefineEquip(EQ_ARTILLERY, CLASS_ARTILLERY, COUNTRY_US).value = 9;
    }

    static PurchaseRequest Request(int equipment, int player, int grade = 0, int a1 = 0, int a2 = 0)
    {
        PurchaseRequest r = gDefaultPurchaseRequest;
        r.equipment = uint16_t(equipment);
        r.player = uint16_t(player);
        r.grade = int16_t(grade);
        r.attachment1 = uint8_t(a1);
        r.attachment2 = uint8_t(a2);
        r.flag4 = 0;
        r.fromMessage = 1;
        return r;
    }
};

TEST_F(PurchaseRulesTest, DefaultRequestIsZeroButFlag4)
{
    // Packed fields are copied out before they are compared.
    EXPECT_EQ(int(gDefaultPurchaseRequest.equipment), 0);
    EXPECT_EQ(int(gDefaultPurchaseRequest.flag4), 1);
    EXPECT_EQ(int(gDefaultPurchaseRequest.grade), 0);
    EXPECT_EQ(int(gDefaultPurchaseRequest.player), 0);
    EXPECT_EQ(int(gDefaultPurchaseRequest.fromMessage), 0);
    EXPECT_EQ(gDefaultPurchaseRequest.attachment1 | gDefaultPurchaseRequest.attachment2, 0);
    EXPECT_EQ(gPriceFactor[0], 10);
    EXPECT_EQ(gPriceFactor[1], 10);
}

// What a bought unit costs, seen as the prestige BuyUnit takes.
TEST_F(PurchaseRulesTest, BuyChargesGradeAndAttachmentPrices)
{
    struct Case {
        int equipment, player, grade, a1, a2, price;
        const char* why;
    };
    const Case cases[] = {
        {EQ_VALUE_12, 0, 1, ATTACHMENT_CAV, 0, 206, "120 x 13 / 10 = 156, + 50 for side 0"},
        {EQ_VALUE_12, 1, 1, ATTACHMENT_CAV, 0, 186, "156 + 30 for side 1"},
        {EQ_VALUE_7, 0, 2, 0, 0, 126, "70 x 18 / 10"},
        {EQ_VALUE_12, 0, 0, 0, 0, 120, "plain value x 10"},
        {EQ_VALUE_12, 0, -3, 0, 0, 120, "a negative grade counts as 0"},
        {EQ_VALUE_12, 0, 0, ATTACHMENT_CAV, ATTACHMENT_MUNITION, 220, "two attachments, side 0"},
        {EQ_VALUE_12, 0, 0, 10, 0, 120, "a code past the table adds nothing"},
        {EQ_BOMBER, 0, 2, ATTACHMENT_CAV, ATTACHMENT_FIST, 0, "a tactical bomber is free"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Reset();
        SetUp();
        gPrestige[c.player] = 1000;
        const int16_t ix = BuyUnit(Request(c.equipment, c.player, c.grade, c.a1, c.a2));
        ASSERT_GE(ix, 0);
        EXPECT_EQ(gPrestige[c.player], 1000 - c.price);
    }
}

TEST_F(PurchaseRulesTest, Flag4PricesWithTheSecondFactorAndMarksTheUnit)
{
    gPriceFactor[1] = 20;
    gPrestige[0] = 1000;
    PurchaseRequest r = Request(EQ_VALUE_12, 0);
    r.flag4 = 7; // any nonzero value means the flag
    const int16_t ix = BuyUnit(r);
    gPriceFactor[1] = 10;
    ASSERT_GE(ix, 0);
    EXPECT_EQ(gPrestige[0], 1000 - 240);
    EXPECT_TRUE(gUnits[0][ix].flags & UNIT_FLAG_SCENARIO);
}

TEST_F(PurchaseRulesTest, GradePriceTruncatesTowardZero)
{
    EXPECT_EQ(ApplyGradePrice(1, 15), 19);   // 19.5
    EXPECT_EQ(ApplyGradePrice(2, 15), 27);   // 27.0
    EXPECT_EQ(ApplyGradePrice(1, -15), -19); // an upgrade back to cheaper equipment
    EXPECT_EQ(ApplyGradePrice(0, 15), 15);
    EXPECT_EQ(ApplyGradePrice(3, 15), 15);
    EXPECT_EQ(GetUnitPrice(0, 0, 0), 0);
    EXPECT_EQ(GetUnitPrice(-4, 0, 2), 0);
    EXPECT_EQ(GetUnitPrice(1000, 0, 0), 0);
}

TEST_F(PurchaseRulesTest, GradeOfAUnit)
{
    UnitRecord u{};
    EXPECT_EQ(GetUnitGrade(&u), 0);
    u.flags = UNIT_FLAG_GRADE_1;
    EXPECT_EQ(GetUnitGrade(&u), 1);
    u.flags = UNIT_FLAG_GRADE_2;
    EXPECT_EQ(GetUnitGrade(&u), 2);
    u.flags = UNIT_FLAG_GRADE_1 | UNIT_FLAG_GRADE_2;
    EXPECT_EQ(GetUnitGrade(&u), 2);
    EXPECT_EQ(GetUnitGrade(nullptr), 0);
}

TEST_F(PurchaseRulesTest, CountryGroups)
{
    struct Case {
        int country;
        int side;
    };
    const Case cases[] = {
        {0, 0}, // the zeros behind China count as group 0
        {COUNTRY_CHINA, 0},
        {COUNTRY_US, 1},
        {COUNTRY_RUSSIA, 2},
        {COUNTRY_UK, 2},
        {20, 2},
        {-1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        EXPECT_EQ(GetNationSide(c.country), c.side);
    }
    EXPECT_TRUE(IsGradeTwoCountry(&gEquipment[EQ_US_INFANTRY]));
    EXPECT_FALSE(IsGradeTwoCountry(&gEquipment[EQ_CHINESE_INFANTRY]));
    // Country 0 is not in the list: it ends at its first zero.
    EXPECT_FALSE(IsGradeTwoCountry(&DefineEquip(40, CLASS_TANK, 0)));
    EXPECT_FALSE(IsGradeTwoCountry(nullptr));
}

// A class of recon equipment laid out to show the list's order, dates and filters.
class PurchaseListTest : public PurchaseRulesTest {
  protected:
    void SetUp() override
    {
        PurchaseRulesTest::SetUp();
        Recon(100, COUNTRY_US, 30, 5, 5);  // the month asked for: listed
        Recon(101, COUNTRY_US, 40, 4, 12); // an earlier year: listed, dearer so first
        Recon(102, COUNTRY_US, 30, 1, 1);  // equal price: after 100
        Recon(103, COUNTRY_US, 90, 5, 6);  // a month later: not listed
        Recon(104, COUNTRY_US, 90, 6, 1);  // a year later: not listed
        Recon(105, COUNTRY_US, 50, 1, 1).flags |= EQUIP_NO_BUY;
        Recon(106, COUNTRY_US, 20, 1, 1).flags |= EQUIP_NO_AI_BUY;
        Recon(107, COUNTRY_UK, 60, 1, 1);
        Recon(108, 0, 10, 1, 1); // equipment of no country
        DefineEquip(109, CLASS_TANK, COUNTRY_US).value = 99;
    }

    static EquipRecord& Recon(int number, int country, int value, int year, int month)
    {
        EquipRecord& e = DefineEquip(number, CLASS_RECON, uint8_t(country));
        e.value = uint8_t(value);
        e.startYear = uint8_t(year);
        e.startMonth = uint8_t(month);
        return e;
    }

    static std::vector<int> Listed()
    {
        return std::vector<int>(gEquipList, gEquipList + gEquipListCount);
    }
};

TEST_F(PurchaseListTest, ListsOneCountryDearestFirstAtTheDate)
{
    CollectBuyableEquipment(CLASS_RECON, COUNTRY_US, 5, 5, 0);
    EXPECT_EQ(Listed(), (std::vector<int>{101, 100, 102, 106}));
    // The computer skips "no ai buy" but may buy "no buy" equipment.
    CollectBuyableEquipment(CLASS_RECON, COUNTRY_US, 5, 5, 1);
    EXPECT_EQ(Listed(), (std::vector<int>{105, 101, 100, 102}));
    // A month later the next entry joins, the one of the next year still not.
    CollectBuyableEquipment(CLASS_RECON, COUNTRY_US, 5, 6, 0);
    EXPECT_EQ(Listed(), (std::vector<int>{103, 101, 100, 102, 106}));
}

TEST_F(PurchaseListTest, PurchaseListTakesTheSideGroup)
{
    // The United States is group 1: its list holds the slots' zeros, so equipment of
    // no country joins; the British entry does not.
    CollectPurchaseList(CLASS_RECON, COUNTRY_US, 5, 5, 0, 0);
    EXPECT_EQ(Listed(), (std::vector<int>{101, 100, 102, 106, 108}));
    CollectPurchaseList(CLASS_RECON, COUNTRY_US, 5, 5, 0, 1);
    EXPECT_EQ(Listed(), (std::vector<int>{105, 101, 100, 102, 106, 108}));
    // Britain is in neither group: its own equipment only.
    CollectPurchaseList(CLASS_RECON, COUNTRY_UK, 5, 5, 0, 0);
    EXPECT_EQ(Listed(), (std::vector<int>{107}));
    // A new collection starts from an empty list.
    CollectPurchaseList(CLASS_HELICOPTER, COUNTRY_UK, 5, 5, 0, 0);
    EXPECT_EQ(gEquipListCount, 0);
}

TEST_F(PurchaseRulesTest, AttachmentsByClass)
{
    UnitRecord& heli = Place(0, 0, EQ_HELICOPTER);
    UnitRecord& art = Place(0, 1, EQ_ARTILLERY);
    UnitRecord& tank = Place(0, 2, EQ_TANK);
    struct Case {
        const UnitRecord* unit;
        int code;
        bool allowed;
    };
    const Case cases[] = {
        {&heli, ATTACHMENT_COMBAT_ENG, false}, {&heli, ATTACHMENT_AIR_DEFENSE, false},
        {&heli, ATTACHMENT_BRIDGE_ENG, false}, {&heli, ATTACHMENT_CSU, false},
        {&heli, ATTACHMENT_ATTACK_HELI, true}, {&heli, ATTACHMENT_FIST, true},
        {&art, ATTACHMENT_ATTACK_HELI, false}, {&art, ATTACHMENT_FIST, false},
        {&art, ATTACHMENT_COMBAT_ENG, true},   {&art, ATTACHMENT_CSU, true},
        {&heli, ATTACHMENT_CAV, true},         {&art, ATTACHMENT_ANTITANK, true},
        {&tank, ATTACHMENT_MUNITION, true},    {&tank, ATTACHMENT_NONE, false},
        {&tank, ATTACHMENT_COUNT, false},      {&tank, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "class " << int(UnitEquip(c.unit)->equipClass) << " code " << c.code);
        EXPECT_EQ(CanTakeAttachment(c.unit, c.code), c.allowed);
    }
}

TEST_F(PurchaseRulesTest, AddAndRemoveAttachments)
{
    UnitRecord& u = Place(0, 0, EQ_TANK);
    AddAttachment(&u, ATTACHMENT_CAV);
    AddAttachment(&u, ATTACHMENT_FIST);
    AddAttachment(&u, ATTACHMENT_CSU); // no free byte
    EXPECT_EQ(u.attachments[0], ATTACHMENT_CAV);
    EXPECT_EQ(u.attachments[1], ATTACHMENT_FIST);
    RemoveAttachment(&u, ATTACHMENT_CAV);
    EXPECT_EQ(u.attachments[0], 0);
    EXPECT_EQ(u.attachments[1], ATTACHMENT_FIST);
    AddAttachment(&u, ATTACHMENT_CSU); // into the byte that came free
    EXPECT_EQ(u.attachments[0], ATTACHMENT_CSU);
    RemoveAttachment(&u, ATTACHMENT_MUNITION); // not carried: nothing changes
    EXPECT_EQ(u.attachments[0], ATTACHMENT_CSU);
    EXPECT_EQ(u.attachments[1], ATTACHMENT_FIST);
}

TEST_F(PurchaseRulesTest, ABoughtUnitWaitsWithItsGrade)
{
    gPrestige[1] = 500;
    const int16_t ix = BuyUnit(Request(EQ_VALUE_12, 1, 1, ATTACHMENT_CAV, ATTACHMENT_FIST));
    ASSERT_GE(ix, 0);
    const UnitRecord& u = gUnits[1][ix];
    EXPECT_EQ(u.status, UNIT_STATUS_WAITING);
    EXPECT_EQ(u.equipIds[0], EQ_VALUE_12);
    EXPECT_EQ(u.equipIds[1], 0);
    EXPECT_EQ(u.attachments[0], ATTACHMENT_CAV);
    EXPECT_EQ(u.attachments[1], ATTACHMENT_FIST);
    EXPECT_EQ(u.experience, 100);
    EXPECT_EQ(u.level, 1);
    EXPECT_EQ(GetUnitGrade(&u), 1);
    EXPECT_FALSE(u.flags & UNIT_FLAG_SCENARIO);
    EXPECT_EQ(gPrestige[1], 500 - (156 + 60));
}

TEST_F(PurchaseRulesTest, RefusedPurchasesChangeNothing)
{
    struct Case {
        const char* why;
        PurchaseRequest request;
        int prestige;
        bool fillSlots;
    };
    const Case cases[] = {
        {"prestige one short of 206", Request(EQ_VALUE_12, 0, 1, ATTACHMENT_CAV), 205, false},
        {"no free unit slot", Request(EQ_VALUE_12, 0), 5000, true},
        {"equipment 0", Request(0, 0), 5000, false},
        {"equipment past the catalogue", Request(1000, 0), 5000, false},
        {"player slot 4", Request(EQ_VALUE_12, 4), 5000, false},
        {"player slot 65535", Request(EQ_VALUE_12, 0xFFFF), 5000, false},
        {"grade 3", Request(EQ_VALUE_12, 0, 3), 5000, false},
    };
    auto before = std::make_unique<GameState>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Reset();
        SetUp();
        gPrestige[0] = uint16_t(c.prestige);
        if (c.fillSlots)
            for (int i = 0; i < MAX_UNITS_PER_PLAYER; ++i)
                Place(0, i, EQ_TANK);
        *before = gGameState;
        const int objects = AllocatedObjects();
        EXPECT_EQ(BuyUnit(c.request), -1);
        EXPECT_EQ(std::memcmp(before.get(), &gGameState, sizeof(GameState)), 0);
        EXPECT_EQ(AllocatedObjects(), objects);
    }
    // The exact price is enough.
    Reset();
    SetUp();
    gPrestige[0] = 206;
    EXPECT_GE(BuyUnit(Request(EQ_VALUE_12, 0, 1, ATTACHMENT_CAV)), 0);
    EXPECT_EQ(gPrestige[0], 0);
}

TEST_F(PurchaseRulesTest, CodesPastTheTableAreNotCarried)
{
    gPrestige[0] = 1000;
    const int16_t ix = BuyUnit(Request(EQ_VALUE_12, 0, 0, 200, ATTACHMENT_CSU));
    ASSERT_GE(ix, 0);
    EXPECT_EQ(gUnits[0][ix].attachments[0], 0);
    EXPECT_EQ(gUnits[0][ix].attachments[1], ATTACHMENT_CSU);
    EXPECT_EQ(CheckLoadedUnit(gUnits[0][ix]), nullptr);
}

} // namespace
