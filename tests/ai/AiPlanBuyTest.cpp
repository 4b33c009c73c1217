// Covers Src/ai/AiBuy.cpp.
// The computer opponent's deployment and purchases: where its waiting units go, which
// equipment it prefers, and what it buys for its supply objectives and where it puts it.
#include "support/AiWorldTest.h"

namespace {

using namespace ai_plan_catalogue;

constexpr int EQ_CHEAP_TANK = 58;

// What a new unit of the computer carries: neither the right to act nor movement.
void ExpectNoActionGranted(const UnitRecord& u)
{
    EXPECT_EQ(u.flags & (UNIT_FLAG_MAY_ACT | UNIT_FLAG_MAY_FIRE), 0u);
    EXPECT_EQ(int(u.movePoints), 0);
}

} // namespace

class AiBuyTest : public AiPlanTest {
  protected:
    void SetUp() override
    {
        AiPlanTest::SetUp();
        gScenarioHeader.year = 5;
        gScenarioHeader.month = 5;
        gScenarioPlayers[0].stance = STANCE_DEFENSIVE;
        // The unit catalogue's own Chinese infantry is kept out of the computer's lists.
        gEquipment[EQ_CHINESE_INFANTRY].flags |= EQUIP_NO_AI_BUY;
        gDiceReplay = 1; // rolls come from the table, so a test sees each one
        gDiceIndex = 0;
    }
    void TearDown() override
    {
        gDiceReplay = 0;
        gDiceIndex = 0;
        AiPlanTest::TearDown();
    }

    // A supply objective of the computer player at (x, y).
    static AiObjective& SupplyObjective(int x, int y, int value, int needed,
                                        const uint8_t* weights = gAiWeightsOpen)
    {
        World().Own(x, y, 0, WITH_SUPPLY_BIT, WITH_START_SIDE_BIT);
        AiObjective& o = Objective(0, x, y, value, needed, weights);
        o.supplyHex = 1;
        return o;
    }
};

TEST_F(AiBuyTest, DeploysOnTheLastPlaceableHexAndGrantsNoAction)
{
    // The placeable hexes are the supply hex (4, 4) and its six neighbours; the last in
    // column order is (5, 4), then (5, 3).
    World().Own(4, 4, 0, WITH_SUPPLY_BIT, WITH_START_SIDE_BIT);
    UnitRecord& first = Waiting(0, 0, EQ_AI_INFANTRY);
    UnitRecord& later = Waiting(0, 1, EQ_AI_INFANTRY, 3);
    UnitRecord& second = Waiting(0, 2, EQ_AI_TANK);
    AiDeployReserves(0);
    EXPECT_EQ(int(first.status), UNIT_STATUS_ON_MAP);
    EXPECT_EQ(int(first.x), 5);
    EXPECT_EQ(int(first.y), 4);
    EXPECT_EQ(int(second.x), 5);
    EXPECT_EQ(int(second.y), 3);
    EXPECT_EQ(int(later.status), UNIT_STATUS_WAITING);
    ExpectNoActionGranted(first);
    ExpectNoActionGranted(second);
    EXPECT_EQ(int(gUnitMap[4][5].groundUnit), 0);

    // Nowhere to go: it keeps waiting.
    World().Own(4, 4, 1, WITH_SUPPLY_BIT, WITH_START_SIDE_BIT);
    UnitRecord& stranded = Waiting(0, 3, EQ_AI_INFANTRY);
    AiDeployUnit(&stranded);
    EXPECT_EQ(int(stranded.status), UNIT_STATUS_WAITING);
}

TEST_F(AiBuyTest, BetterEquipmentByClassRating)
{
    struct Stats {
        uint8_t groundDefense, softAttack, hardAttack, airAttack, closeCombat, move, spotting,
            range;
    };
    struct Case {
        const char* what;
        uint8_t equipClass;
        int stance;
        Stats current, candidate;
        bool candidateWins;
    };
    // clang-format off
    const Case cases[] = {
        // Defence counts twice when defensive: 4·2+1 = 9 beats 1·2+6 = 8 ...
        {"infantry, defensive", CLASS_INFANTRY, 0, {4, 0, 0, 0, 1, 0, 0, 0}, {1, 0, 0, 0, 6, 0, 0, 0}, false},
        // ... and once when offensive: 5 loses to 7.
        {"infantry, offensive", CLASS_INFANTRY, 1, {4, 0, 0, 0, 1, 0, 0, 0}, {1, 0, 0, 0, 6, 0, 0, 0}, true},
        {"infantry counts hard attack", CLASS_INFANTRY, 1, {0, 0, 3, 0, 3, 0, 0, 0}, {0, 9, 0, 0, 5, 0, 0, 0}, false},
        // Tanks: soft + 2 hard (+ 2 move when offensive): 8 vs 12, then 16 vs 14.
        {"tank, defensive", CLASS_TANK, 0, {0, 2, 3, 0, 0, 4, 0, 0}, {0, 4, 4, 0, 0, 1, 0, 0}, true},
        {"tank, offensive", CLASS_TANK, 1, {0, 2, 3, 0, 0, 4, 0, 0}, {0, 4, 4, 0, 0, 1, 0, 0}, false},
        // Recon: move + 8 spotting: 16 vs 18.
        {"recon", CLASS_RECON, 1, {0, 0, 0, 0, 0, 8, 1, 0}, {0, 0, 0, 0, 0, 2, 2, 0}, true},
        {"antitank", CLASS_ANTI_TANK, 1, {0, 9, 3, 0, 0, 0, 0, 0}, {0, 0, 4, 0, 0, 0, 0, 0}, true},
        // Artillery: hard + 2 range: 7 vs 8; air defence: air + 2 range: 9 vs 8.
        {"artillery", CLASS_ARTILLERY, 1, {0, 0, 5, 0, 0, 0, 0, 1}, {0, 0, 2, 0, 0, 0, 0, 3}, true},
        {"air defence", CLASS_AIR_DEFENSE, 1, {0, 0, 0, 5, 0, 0, 0, 2}, {0, 0, 0, 8, 0, 0, 0, 0}, false},
        {"fighter", CLASS_FIGHTER, 1, {0, 9, 9, 5, 0, 0, 0, 0}, {0, 0, 0, 4, 0, 0, 0, 0}, false},
        {"helicopter", CLASS_HELICOPTER, 1, {0, 0, 4, 9, 0, 0, 0, 0}, {0, 0, 5, 0, 0, 0, 0, 0}, true},
        {"tactical bomber", CLASS_TACTICAL_BOMBER, 1, {0, 9, 4, 0, 0, 0, 0, 0}, {0, 0, 5, 0, 0, 0, 0, 0}, true},
        {"any other class: soft attack", CLASS_DESTROYER, 1, {0, 3, 9, 0, 0, 0, 0, 0}, {0, 4, 0, 0, 0, 0, 0, 0}, true},
        {"equal: the candidate", CLASS_TANK, 0, {1, 2, 3, 0, 0, 0, 0, 0}, {1, 4, 2, 0, 0, 0, 0, 0}, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto define = [&](int number, const Stats& s) {
            EquipRecord& e = DefineEquip(number, c.equipClass, COUNTRY_CHINA);
            e.groundDefense = s.groundDefense;
            e.softAttack = s.softAttack;
            e.hardAttack = s.hardAttack;
            e.airAttack = s.airAttack;
            e.closeCombat = s.closeCombat;
            e.move = s.move;
            e.spotting = s.spotting;
            e.range = s.range;
        };
        define(60, c.current);
        define(61, c.candidate);
        EXPECT_EQ(PickBetterEquipment(61, 60, c.stance), c.candidateWins ? 61 : 60);
    }
    // An index outside the catalogue is missing.
    EXPECT_EQ(PickBetterEquipment(-1, 60, 0), 60);
    EXPECT_EQ(PickBetterEquipment(61, 1000, 0), 61);
    EXPECT_EQ(PickBetterEquipment(1000, -5, 1), -1);
}

TEST_F(AiBuyTest, WeakGarrisonGetsAntitankFirstThenInfantryOnTheFirstFreeNeighbour)
{
    // The antitank gun cannot move, so once bought it adds nothing to the rating and the
    // next pass buys again. The hex above the objective is water, closed to infantry.
    gEquipment[EQ_AI_ANTITANK].move = 0;
    World().Terrain(5, 4, TERRAIN_OCEAN);
    AiObjective& o = SupplyObjective(5, 5, 2, 1);
    gPrestige[0] = 350; // an antitank gun (200) and infantry (150)

    AiBuyUnits(0);

    EXPECT_EQ(gPrestige[0], 0);
    EXPECT_EQ(gDiceIndex, 0); // the garrison's weakness chose both classes
    const UnitRecord& gun = gUnits[0][0];
    const UnitRecord& infantry = gUnits[0][1];
    EXPECT_EQ(int(gun.equipIds[0]), EQ_AI_ANTITANK);
    EXPECT_EQ(int(gun.status), UNIT_STATUS_ON_MAP);
    EXPECT_EQ(int(gun.x), 5);
    EXPECT_EQ(int(gun.y), 5);
    EXPECT_EQ(int(infantry.equipIds[0]), EQ_AI_INFANTRY);
    EXPECT_EQ(int(infantry.status), UNIT_STATUS_ON_MAP);
    EXPECT_EQ(int(infantry.x), 6); // direction 1 from the odd column 5
    EXPECT_EQ(int(infantry.y), 5);
    EXPECT_EQ(int(gUnits[0][2].status), UNIT_STATUS_FREE);
    for (const UnitRecord* u : {&gun, &infantry}) {
        EXPECT_EQ(int(u->aiOrder), AI_ORDER_OBJECTIVE);
        EXPECT_EQ(int(u->aiTargetX), int(u->x));
        EXPECT_EQ(int(u->aiTargetY), int(u->y));
        EXPECT_EQ(int(u->country), COUNTRY_CHINA);
        ExpectNoActionGranted(*u);
    }
    ASSERT_EQ(o.unitsAssigned, 2);
    EXPECT_EQ(o.units[0], &gun);
    EXPECT_EQ(o.units[1], &infantry);
}

TEST_F(AiBuyTest, CloseTerrainGetsInfantryAndTheOuterRingIsSkipped)
{
    World().Terrain(0, 5, TERRAIN_CITY);
    AiObjective& o = SupplyObjective(0, 5, 2, 1, gAiWeightsClose);
    gPrestige[0] = 150;
    AiBuyUnits(0);
    // (0, 5) and its upper neighbour lie on the outer ring; direction 1 from the even
    // column 0 is (1, 4).
    const UnitRecord& u = gUnits[0][0];
    EXPECT_EQ(int(u.equipIds[0]), EQ_AI_INFANTRY);
    EXPECT_EQ(int(u.status), UNIT_STATUS_ON_MAP);
    EXPECT_EQ(int(u.x), 1);
    EXPECT_EQ(int(u.y), 4);
    EXPECT_EQ(o.unitsAssigned, 1);
}

TEST_F(AiBuyTest, StrongGarrisonBuysByStanceAndDie)
{
    // A second tank as good as the first (rating 12 offensive, 0 defensive) but cheaper.
    EquipRecord& cheap =
        DefineMover(EQ_CHEAP_TANK, CLASS_TANK, COUNTRY_CHINA, MOVE_MODE_TRACKED, 6);
    cheap.value = 25;
    struct Case {
        int stance, roll;
        int expectedEquip;
    };
    const Case cases[] = {
        {0, 1, EQ_AI_ANTITANK},  {0, 3, EQ_AI_ARTILLERY}, {0, 6, EQ_AI_INFANTRY},
        {0, 8, EQ_CHEAP_TANK},   {0, 10, EQ_AI_AIR_DEF},  {1, 2, EQ_CHEAP_TANK},
        {1, 7, EQ_AI_ARTILLERY}, {1, 9, EQ_AI_ANTITANK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stance " << c.stance << " roll " << c.roll);
        ClearUnits();
        gScenarioPlayers[0].stance = uint8_t(c.stance);
        // A value-3 objective that needs three units, held by a ready antitank unit.
        AiObjective& o = SupplyObjective(5, 5, 3, 3);
        UnitRecord& holder = Unit(0, 0, EQ_AI_ANTITANK, 5, 5);
        o.units[0] = &holder;
        o.unitsAssigned = 1;
        gPrestige[0] = 300; // one purchase; what is left buys nothing the later rolls pick
        for (int16_t& d : gDiceTable)
            d = 1;
        gDiceTable[0] = int16_t(c.roll);
        gDiceIndex = 0;
        AiBuyUnits(0);
        const UnitRecord& bought = gUnits[0][1];
        EXPECT_EQ(int(bought.equipIds[0]), c.expectedEquip);
        EXPECT_EQ(int(bought.status), UNIT_STATUS_ON_MAP);
        EXPECT_EQ(int(bought.x), 5); // the hex above the held objective
        EXPECT_EQ(int(bought.y), 4);
        EXPECT_EQ(int(gUnits[0][2].status), UNIT_STATUS_FREE);
    }
}

TEST_F(AiBuyTest, NothingIsBoughtWithoutPrestigeOrForAHeldObjective)
{
    AiObjective& o = SupplyObjective(5, 5, 2, 1);
    gPrestige[0] = 0;
    AiBuyUnits(0);
    EXPECT_EQ(int(gUnits[0][0].status), UNIT_STATUS_FREE);

    // Held by a strong unit that is enough: no purchase.
    gPrestige[0] = 1000;
    UnitRecord& holder = Unit(0, 0, EQ_AI_ANTITANK, 5, 5);
    o.units[0] = &holder;
    o.unitsAssigned = 1;
    AiBuyUnits(0);
    EXPECT_EQ(int(gUnits[0][1].status), UNIT_STATUS_FREE);
    EXPECT_EQ(gPrestige[0], 1000);

    // Not a supply hex: no purchase either.
    holder.status = UNIT_STATUS_FREE;
    o.supplyHex = 0;
    AiBuyUnits(0);
    EXPECT_EQ(int(gUnits[0][1].status), UNIT_STATUS_FREE);
    EXPECT_EQ(gPrestige[0], 1000);
}
