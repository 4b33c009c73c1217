// Covers Src/ai/AiPlan.cpp, Src/ai/AiOrders.cpp and Src/ai/AiBuy.cpp on the data set's scenarios.
// The computer opponent's planning on the scenarios of the data set, for either side at
// the start of play: what it builds holds together (objectives of its own side in value
// order, garrisons of its side, orders only for its own units and allies, targets that
// exist), and it buys only beside its supply objectives.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ai/Ai.h"
#include "data/Equip.h"
#include "data/Scenario.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Victory.h"
#include "support/HeadlessPlayer.h"
#include "support/HotSeatStart.h"

namespace {

// The steps return nothing here and hand their results on through the global gAi tables and
// gUnits, which is where CheckPlan reads them afterwards.
void PlanFor(int player)
{
    // The planning of a computer turn, in its order.
    AiDeployReserves(player);
    BuildThreatMap(player);
    ResetAiUnitOrders(player);
    BuildAiObjectives(player);
    RateObjectiveThreats(player);
    SetObjectiveForces(player);
    AssignObjectiveUnits(player);
    AiBuyUnits(player);
    AssignReserveUnits(player);
    MarkAiUnitsForRefit(player);
    BuildAiTargetHexes(player);
    PruneAiTargetHexes(player);
    CountAiUnitClasses(player);
    DispatchUnitsToTargetHexes(player);
}

// A target counts if it is in any one of three lists; which list it came from, and whether it
// suits the unit, is not judged.
bool IsTargetHex(int x, int y)
{
    for (int i = 0; i < gAiTargetCount; ++i)
        if (gAiTargetHexes[i].x == x && gAiTargetHexes[i].y == y) return true;
    for (int i = 0; i < gAiObjectiveCount; ++i) // a garrison sent on as reserve
        if (gAiObjectives[i].x == x && gAiObjectives[i].y == y) return true;
    for (int i = 0; i < gAirfieldCount; ++i)
        if (gAirfieldList[i].x == x && gAirfieldList[i].y == y) return true;
    return false;
}

bool NextToSupplyObjective(int x, int y)
{
    for (int i = 0; i < gAiObjectiveCount; ++i) {
        const AiObjective& o = gAiObjectives[i];
        // Distance 0 passes too, so a unit standing on the supply hex itself counts as beside it.
        if (o.supplyHex && HexDistance(x, y, o.x, o.y) <= 1) return true;
    }
    return false;
}

void CheckPlan(int player)
{
    const int side = gPlayerTable[player].side;
    // Planning changes gUnits in place, so this copy is what later tells a bought unit from an old
    // one and a changed enemy order from a kept one.
    UnitRecord before[MAX_PLAYERS][MAX_UNITS_PER_PLAYER];
    std::memcpy(before, gUnits, sizeof before);
    PlanFor(player);

    // The counts are asserted, not merely expected, because the loops below index fixed arrays
    // with them; a failure leaves CheckPlan at once.
    ASSERT_LE(gAiObjectiveCount, AI_MAX_OBJECTIVES);
    EXPECT_GT(gAiObjectiveCount, 0) << "every side holds flag hexes at the start";
    for (int i = 0; i < gAiObjectiveCount; ++i) {
        const AiObjective& o = gAiObjectives[i];
        SCOPED_TRACE(testing::Message() << "objective " << i << " at " << o.x << "," << o.y);
        // Rated again after the whole planning, so the stored value must still agree with the
        // board that the purchases and orders left.
        EXPECT_EQ(o.value, RateObjectiveHex(o.x, o.y, player, 1));
        // Equal neighbours are allowed: values 30, 20, 20 pass, 20, 30 fails.
        if (i > 0) {
            EXPECT_LE(o.value, gAiObjectives[i - 1].value);
        }
        ASSERT_LE(o.unitsAssigned, AI_OBJECTIVE_UNITS);
        for (int k = 0; k < o.unitsAssigned; ++k) {
            ASSERT_NE(o.units[k], nullptr);
            // The side is compared, not the player, since an ally's unit may hold the objective.
            EXPECT_EQ(int(o.units[k]->side), side);
        }
    }
    ASSERT_LE(gAiEnemyThreatCount, AI_THREAT_HEXES);
    ASSERT_LE(gAiOwnThreatCount, AI_THREAT_HEXES);
    for (int i = 0; i < gAiEnemyThreatCount; ++i)
        EXPECT_GT(gAiEnemyThreatHexes[i].strength, 2);
    ASSERT_LE(gAiTargetCount, AI_MAX_TARGETS);
    for (int i = 0; i < gAiTargetCount; ++i)
        EXPECT_EQ(gAiTargetHexes[i].nearestUnits + gAiTargetHexes[i].sameWayUnits, 0);

    for (int p = 0; p < MAX_PLAYERS; ++p)
        for (int ix = 0; ix < MAX_UNITS_PER_PLAYER; ++ix) {
            const UnitRecord& u = gUnits[p][ix];
            const UnitRecord& was = before[p][ix];
            SCOPED_TRACE(testing::Message() << "unit " << p << "/" << ix);
            // An inactive player of the same side falls in this branch too, so its orders must
            // also stay unchanged.
            if (p != player && !(gPlayerTable[p].active && gPlayerTable[p].side == side)) {
                // The enemy's units keep whatever their own planning gave them.
                EXPECT_EQ(int(u.aiOrder), int(was.aiOrder));
                EXPECT_EQ(int(u.aiTargetX), int(was.aiTargetX));
                EXPECT_EQ(int(u.aiTargetY), int(was.aiTargetY));
                continue;
            }
            // What remains here besides the player is an active ally, whose orders planning may
            // change, so nothing is checked for it.
            if (p != player) continue;
            if (u.aiOrder == AI_ORDER_TARGET) {
                EXPECT_TRUE(IsTargetHex(u.aiTargetX, u.aiTargetY))
                    << u.aiTargetX << "," << u.aiTargetY;
            }
            // A slot free before and on the map now was filled during this planning; such a unit
            // may neither act nor fire yet.
            if (was.status == UNIT_STATUS_FREE && u.status == UNIT_STATUS_ON_MAP) {
                EXPECT_TRUE(NextToSupplyObjective(u.x, u.y)) << "bought at " << u.x << "," << u.y;
                EXPECT_EQ(u.flags & (UNIT_FLAG_MAY_ACT | UNIT_FLAG_MAY_FIRE), 0u);
            }
        }
    // Without a target hex there is nowhere to dispatch to, so units may then stay counted as
    // free.
    if (gAiTargetCount > 0) {
        for (int c = CLASS_INFANTRY; c < CLASS_SUBMARINE; ++c)
            EXPECT_EQ(gAiFreeClassCounts[c], 0) << "class " << c << " left undispatched";
    }
}

// Both players plan in the same started scenario, the second on the board the first one left;
// CheckPlan takes a new copy for each.
void PlanScenario(const char* name, const char* file)
{
    HeadlessPlayer player(name);
    int planned = 0;
    player.Wait(10).Do([file] { ASSERT_TRUE(StartHotSeatScenario(file)); });
    for (int p = 0; p < 2; ++p)
        player.Do([p, &planned] {
            ++planned;
            SCOPED_TRACE(testing::Message() << "player " << p);
            gPlayerTable[p].computer = 1;
            CheckPlan(p);
            // Reached even when an ASSERT in CheckPlan fails, as that returns from CheckPlan only.
            gPlayerTable[p].computer = 0;
        });
    player.Close().Run();
    // Guards against steps that never ran, which would otherwise pass without a single check.
    EXPECT_EQ(planned, 2);
}

} // namespace

TEST(AiPlanScenario, Dunmere)
{
    PlanScenario("AiPlanDunmere", "dunmere.scn");
}

TEST(AiPlanScenario, Kaldvik)
{
    PlanScenario("AiPlanKaldvik", "kaldvik.scn");
}

TEST(AiPlanScenario, Sarrat)
{
    PlanScenario("AiPlanSarrat", "sarrat.scn");
}

TEST(AiPlanScenario, Serelau)
{
    PlanScenario("AiPlanSerelau", "serelau.scn");
}
