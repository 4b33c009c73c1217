// The frame of a computer turn: the action budget that never wraps, the slots that get
// no turn, and the landing of units that ride a transport before planning.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ai/Ai.h"
#include "data/Equip.h"
#include "data/Map.h"
#include "rules/Hex.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "support/AiMatch.h"
#include "support/MachineState.h"
#include "support/UnitFixture.h"

TEST(AiTurn, TheActionBudgetStopsAtZero)
{
    // Two steps may each take an action between two tests: the second must not wrap
    // the budget round to 65535 and reopen every guarded phase.
    struct Case {
        uint16_t before, spends, after;
    } cases[] = {{10000, 1, 9999}, {2, 2, 0}, {1, 2, 0}, {0, 1, 0}, {0, 3, 0}};
    for (const Case& c : cases) {
        gAiActionBudget = c.before;
        for (int i = 0; i < c.spends; ++i)
            SpendAiAction();
        EXPECT_EQ(gAiActionBudget, c.after) << c.before << " less " << c.spends;
    }
}

TEST(AiTurn, AnInactiveSlotOrANetworkGameGetsNoTurn)
{
    std::string why;
    ASSERT_TRUE(StartMatch("dunmere.scn", 99u, MATCH_PASSIVE, MATCH_COMPUTER, &why)) << why;
    gPlayerTable[2].active = 0;
    for (int16_t slot : {int16_t(2), int16_t(-1), int16_t(4), int16_t(1)}) {
        SCOPED_TRACE(slot);
        gNetworkGame = slot == 1 ? 1 : 0;
        gAiActionBudget = 7;
        gActiveUnit = 3;
        const uint32_t dice = gRandomState;
        const MachineState before = CaptureMachine();
        RunAiTurn(slot);
        EXPECT_EQ(gActiveUnit, -1);
        gActiveUnit = 3;
        EXPECT_EQ(FirstDifference(before, CaptureMachine()), -1);
        EXPECT_EQ(gRandomState, dice) << "no die was rolled";
        EXPECT_EQ(gAiActionBudget, 7) << "the action phases did not start";
    }
    gNetworkGame = 0;
}

TEST(AiTurn, AnActiveSlotGetsTheFullBudget)
{
    std::string why;
    ASSERT_TRUE(StartMatch("kaldvik.scn", 5u, MATCH_COMPUTER, MATCH_PASSIVE, &why)) << why;
    gAiActionBudget = 0;
    gAiBudgetStart = 0;
    RunAiTurn(0);
    EXPECT_EQ(gAiBudgetStart, AI_ACTION_BUDGET);
    EXPECT_GT(gAiActionBudget, 0) << "an opening turn cannot need ten thousand actions";
}

// A unit aboard a sea transport off a coast lands before planning; one that has moved
// this turn, or stands on its own equipment, stays as it is.
TEST(AiTurn, UnitsAboardATransportLandOnTheFirstLandingHex)
{
    std::string why;
    ASSERT_TRUE(StartMatch("dunmere.scn", 3u, MATCH_PASSIVE, MATCH_COMPUTER, &why)) << why;
    constexpr int COMPUTER = 1;
    for (auto& player : gUnits)
        for (UnitRecord& u : player)
            u = UnitRecord{};
    // Two bays of one hex of water, each with clear land all round.
    for (int y = 8; y <= 16; ++y)
        for (int x = 8; x <= 16; ++x)
            gMapHexes[y][x].terrain = TERRAIN_CLEAR;
    gMapHexes[10][10].terrain = TERRAIN_OCEAN;
    gMapHexes[14][14].terrain = TERRAIN_OCEAN;
    RebuildUnitMap();
    const uint8_t nation = gScenarioPlayers[COMPUTER].nations[0];
    int infantry = -1, ship = -1;
    for (int i = 1; i < gEquipmentCount; ++i) {
        const EquipRecord& e = gEquipment[i];
        if (infantry < 0 && e.equipClass == CLASS_INFANTRY && e.transportType != 0) infantry = i;
        if (ship < 0 && e.equipClass == CLASS_SEA_TRANSPORT) ship = i;
    }
    ASSERT_GT(infantry, 0);
    ASSERT_GT(ship, 0);
    auto aboard = [&](int ix, int x, int y) -> UnitRecord& {
        UnitRecord& u = PutUnit(COMPUTER, ix, infantry, x, y);
        u.country = nation;
        u.equipIds[1] = uint16_t(ship);
        SetUnitCurrentEquip(u, uint16_t(ship));
        u.flags = UNIT_FLAG_MAY_ACT | UNIT_FLAG_MAY_FIRE;
        return u;
    };
    UnitRecord& lands = aboard(0, 10, 10);
    UnitRecord& moved = aboard(1, 14, 14);
    moved.flags |= UNIT_FLAG_MOVED;
    UnitRecord& ashore = PutUnit(COMPUTER, 2, infantry, 12, 12);
    const UnitRecord ashoreBefore = ashore;
    const uint8_t pool = gScenarioPlayers[COMPUTER].seaTransports;

    AiDisembarkUnits(COMPUTER);
    EXPECT_EQ(int(lands.currentEquip), infantry) << "still aboard";
    EXPECT_EQ(int(lands.equipIds[1]), 0);
    EXPECT_EQ(HexDistance(lands.x, lands.y, 10, 10), 1) << "landed beside the bay";
    EXPECT_EQ(int(gMapHexes[lands.y][lands.x].terrain), int(TERRAIN_CLEAR));
    EXPECT_EQ(int(gScenarioPlayers[COMPUTER].seaTransports), int(AddByte(pool, 1)))
        << "ship given back";
    EXPECT_EQ(int(moved.currentEquip), ship) << "a unit that moved this turn cannot land";
    EXPECT_EQ(std::memcmp(&ashore, &ashoreBefore, sizeof ashore), 0);
    EXPECT_EQ(CheckMatchState(), "");
}
