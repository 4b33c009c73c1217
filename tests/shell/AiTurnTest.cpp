// The frame of a computer turn: the action budget that never wraps, the slots that get
// no turn, and the landing of units that ride a transport before planning.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ai/Ai.h"
#include "ai/AiHooks.h"
#include "data/Equip.h"
#include "data/Map.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Random.h"
#include "rules/Unitmove.h"
#include "support/AiMatch.h"
#include "support/MachineState.h"
#include "support/World.h"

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

// The fifteen action phases run in their order, the two attack passes of phase 12 one
// after the other. A scenario decided during a phase ends the turn after it, except after
// phases 1 and 7, which have no check: the next phase still runs. A budget spent in a
// phase skips every guarded phase after it.
TEST(AiTurn, TheActionPhasesRunInOrderAndStopAtTheirChecks)
{
    std::string why;
    ASSERT_TRUE(StartMatch("dunmere.scn", 3u, MATCH_PASSIVE, MATCH_COMPUTER, &why)) << why;
    gCurrentPlayer = 1; // the computer's slot on turn, as the main loop calls it
    const MachineState start = CaptureMachine();
    const uint32_t dice = gRandomState;

    static std::vector<int> seen;
    static int decideIn, spendIn;
    struct Case {
        const char* why;
        int decide, spend;
        std::vector<int> phases;
    };
    auto upTo = [](int last) {
        std::vector<int> v;
        for (int p = 1; p <= last; ++p) {
            v.push_back(p);
            if (p == 12 && last > 12) v.push_back(12);
        }
        return v;
    };
    const Case cases[] = {
        {"nothing stops the turn", 0, 0, upTo(15)},
        {"decided in phase 1: phase 2 still runs", 1, 0, upTo(2)},
        {"decided in phase 3", 3, 0, upTo(3)},
        {"decided in phase 7: phase 8 still runs", 7, 0, upTo(8)},
        {"decided in the first attack pass of phase 12", 12, 0, upTo(12)},
        {"decided in the last phase", 15, 0, upTo(15)},
        {"the budget spent in phase 1", 0, 1, upTo(1)},
        {"the budget spent in phase 7: no check, and phase 8 is guarded", 0, 7, upTo(7)},
        {"the budget spent in phase 14", 0, 14, upTo(14)},
    };
    gAiHooks.actionPhaseBegins = [](int phase) {
        seen.push_back(phase);
        if (phase == decideIn) gScenarioResult = 0;
        if (phase == spendIn) gAiActionBudget = 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RestoreMachine(start);
        gRandomState = dice;
        seen.clear();
        decideIn = c.decide;
        spendIn = c.spend;
        RunAiTurn(1);
        EXPECT_EQ(seen, c.phases);
    }
    gAiHooks.actionPhaseBegins = AiHooks{}.actionPhaseBegins;
    RestoreMachine(start);
}
