// Covers Src/ai/AiOrders.cpp.
// The orders the computer opponent gives its units: refits, airfields, objective
// garrisons and reserves, the mover of an objective, and the dispatch to target hexes.
#include "support/AiWorldTest.h"

#include <vector>

using namespace ai_plan_catalogue;

// Makes two calls on the same units, with an airfield added in between, so a difference in the
// fighter's order can only come from the field. Refit starts between 3 and 5 missing strength
// points: strength 5 of 10 is marked, strength 7 is not.
TEST_F(AiPlanTest, ResetOrdersSendsDamagedUnitsToRefitButNotAircraftWithoutAirfield)
{
    World().Player(2, 0, COUNTRY_CHINA);
    UnitRecord& fighter = Unit(0, 0, EQ_AI_FIGHTER, 3, 3);
    fighter.strength = 2;
    UnitRecord& battered = Unit(0, 1, EQ_AI_INFANTRY, 4, 4);
    battered.strength = 5; // 5 points to take
    UnitRecord& scratched = Unit(0, 2, EQ_AI_INFANTRY, 5, 4);
    scratched.strength = 7; // only 3
    // A leftover order, so that AI_ORDER_NONE below proves the reset cleared it and is not just
    // the default value.
    scratched.aiOrder = AI_ORDER_TARGET;
    UnitRecord& waiting = Waiting(0, 3, EQ_AI_TANK);
    waiting.strength = 3;
    UnitRecord& ally = Unit(2, 0, EQ_AI_INFANTRY, 6, 4);
    ally.aiOrder = AI_ORDER_OBJECTIVE;
    UnitRecord& enemy = Unit(1, 0, EQ_AI_ENEMY_TANK, 8, 8);
    // Planted for the opposite reason: this order has to survive, since side 1's units are not
    // part of player 0's reset.
    enemy.aiOrder = AI_ORDER_TARGET;

    ResetAiUnitOrders(0);
    EXPECT_EQ(int(fighter.aiOrder), AI_ORDER_NONE);
    EXPECT_EQ(int(battered.aiOrder), AI_ORDER_REINFORCE);
    EXPECT_EQ(int(scratched.aiOrder), AI_ORDER_NONE);
    EXPECT_EQ(int(waiting.aiOrder), AI_ORDER_REINFORCE);
    // A person's allied units are the garrison pool again; the enemy's are not ours.
    EXPECT_EQ(int(ally.aiOrder), AI_ORDER_NONE);
    EXPECT_EQ(int(enemy.aiOrder), AI_ORDER_TARGET);

    // The fighter still has strength 2. What changes is that it now has somewhere to go, and the
    // field's hex becomes its order's target.
    OwnAirfield(8, 3, 0);
    ResetAiUnitOrders(0);
    EXPECT_EQ(int(fighter.aiOrder), AI_ORDER_REINFORCE);
    EXPECT_EQ(int(fighter.aiTargetX), 8);
    EXPECT_EQ(int(fighter.aiTargetY), 3);
}

// The plane stands at (2,3), with fields at (3,3) and (9,3). A field whose air layer is free beats
// a nearer one that is taken; distance decides between equals, so two taken fields give the nearer
// again.
TEST_F(AiPlanTest, AirfieldChoiceRanksFreeFieldsThenDistance)
{
    // Field A one hex from the aircraft, field B seven.
    struct Case {
        const char* what;
        int strict;
        bool airTakenA, airTakenB, groundTakenA;
        int owner;
        // Doubles as the expected result: a nonzero column means a return of 1 and row 3, while 0
        // means a return of 0 and a target left at (0,0).
        int expectedX; // 0: none found
    };
    const Case cases[] = {
        {"both free: the nearer", 0, false, false, false, 0, 3},
        {"the nearer's air layer taken", 0, true, false, false, 0, 9},
        {"every air layer taken: still the nearer", 0, true, true, false, 0, 3},
        {"strict and a unit on the nearer's ground", 1, false, false, true, 0, 9},
        {"not strict: the ground does not matter", 0, false, false, true, 0, 3},
        {"the enemy's fields", 0, false, false, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Units and airfields are global state. Units are wiped for each case, while the two
        // fields stay and just have their owner rewritten by the calls below.
        ClearUnits();
        OwnAirfield(3, 3, c.owner);
        OwnAirfield(9, 3, c.owner);
        UnitRecord& plane = Unit(0, 0, EQ_AI_FIGHTER, 2, 3);
        // Zeroed so the enemy-field case can show that a failed search writes no target.
        plane.aiTargetX = plane.aiTargetY = 0;
        if (c.airTakenA) Unit(0, 1, EQ_AI_FIGHTER, 3, 3);
        if (c.airTakenB) Unit(0, 2, EQ_AI_FIGHTER, 9, 3);
        if (c.groundTakenA) Unit(0, 3, EQ_AI_INFANTRY, 3, 3);
        EXPECT_EQ(FindAirfieldForUnit(&plane, c.strict), c.expectedX ? 1 : 0);
        EXPECT_EQ(int(plane.aiTargetX), c.expectedX);
        EXPECT_EQ(int(plane.aiTargetY), c.expectedX ? 3 : 0);
    }
}

// Each case feeds one unit's load, strength and standing order to the marking. Damage outranks low
// ammunition, and a garrison gives up its objective for an empty load but not for a merely low
// one.
TEST_F(AiPlanTest, RefitMarksUnitsLowOnAmmunition)
{
    // The threshold is this value itself, not half of it: with 6 here, a load of 5 is marked for
    // resupply and a load of 6 is not.
    gEquipment[EQ_AI_INFANTRY].maxAmmo = 6;
    struct Case {
        const char* what;
        int ammo, strength;
        uint8_t order;
        bool limited, riding;
        uint8_t expected;
    };
    const Case cases[] = {
        {"below half a load", 5, 10, AI_ORDER_NONE, true, false, AI_ORDER_RESUPPLY},
        {"half a load", 6, 10, AI_ORDER_NONE, true, false, AI_ORDER_NONE},
        {"low and damaged", 2, 5, AI_ORDER_NONE, true, false, AI_ORDER_REINFORCE},
        {"empty garrison", 0, 10, AI_ORDER_OBJECTIVE, true, false, AI_ORDER_RESUPPLY},
        {"low garrison keeps its order", 2, 10, AI_ORDER_OBJECTIVE, true, false,
         AI_ORDER_OBJECTIVE},
        {"unlimited ammunition", 0, 10, AI_ORDER_NONE, false, false, AI_ORDER_NONE},
        {"on its transport: its own load counts", 2, 10, AI_ORDER_NONE, true, true,
         AI_ORDER_RESUPPLY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearUnits();
        UnitRecord& u = Unit(0, 0, EQ_AI_INFANTRY, 5, 5);
        if (c.riding) Rides(u, EQ_AI_TRUCK);
        // Set after Rides(), so the case's load is what the unit carries when it is marked,
        // whatever mounting did to the record.
        u.ammo = uint8_t(c.ammo);
        u.strength = uint8_t(c.strength);
        u.aiOrder = c.order;
        gLimitedAmmo = c.limited ? 1 : 0;
        // Called directly and not through ResetAiUnitOrders, which drops standing orders; the
        // garrison cases need c.order as input.
        MarkAiUnitsForRefit(0);
        EXPECT_EQ(int(u.aiOrder), c.expected);
    }
}

// Two objectives compete for the infantry standing on the first. It is held back when its
// objective is worth more than the drawing one and it weighs enough on that ground; either
// condition failing releases it. The recon, one hex from the drawing objective, is the fallback
// that shows the infantry was passed over.
TEST_F(AiPlanTest, GarrisonOfAWorthierObjectiveStaysWhereItIsStrong)
{
    struct Case {
        const char* what;
        const uint8_t* holdWeights;
        int holdValue, drawValue;
        bool infantryDrawn;
    };
    const Case cases[] = {
        {"value 3 in a town: stays", gAiWeightsClose, 3, 2, false},
        {"value 3 in the open, where it weighs 2: drawn", gAiWeightsOpen, 3, 2, true},
        {"a value-2 town for a value-3 objective: drawn", gAiWeightsClose, 2, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearUnits();
        gAiObjectiveCount = 0;
        // Needs 0 units, so the infantry is held by the objective's value and ground, not by an
        // open request.
        Objective(0, 3, 3, c.holdValue, 0, c.holdWeights);
        AiObjective& draw = Objective(1, 5, 3, c.drawValue, 1, gAiWeightsClose);
        UnitRecord& infantry = Unit(0, 0, EQ_AI_INFANTRY, 3, 3);
        UnitRecord& recon = Unit(0, 1, EQ_AI_RECON, 6, 3);
        AssignUnitsToObjective(&draw, 0, 1);
        ASSERT_EQ(draw.unitsAssigned, 1);
        UnitRecord* expected = c.infantryDrawn ? &infantry : &recon;
        UnitRecord* other = c.infantryDrawn ? &recon : &infantry;
        EXPECT_EQ(draw.units[0], expected);
        EXPECT_EQ(int(expected->aiOrder), AI_ORDER_OBJECTIVE);
        EXPECT_EQ(int(expected->aiTargetX), 5);
        EXPECT_EQ(int(expected->aiTargetY), 3);
        // When the infantry stays, nothing marks it as a garrison: it keeps AI_ORDER_NONE and is
        // simply not drawn.
        EXPECT_EQ(int(other->aiOrder), AI_ORDER_NONE);
    }
}

// Three places are filled in two passes with different weights. The expected order in units[] is
// the order of choice, so a change to either pass or to a tie-break shows up as a different index.
TEST_F(AiPlanTest, ObjectiveUnitsByOwnWeightsThenFilledUp)
{
    World().Player(2, 0, COUNTRY_CHINA);
    // A spare catalogue entry of the same class as EQ_AI_AIR_DEF but with range 5, so that range
    // alone separates the two air defence units.
    EquipRecord& longAd = DefineMover(56, CLASS_AIR_DEFENSE, COUNTRY_CHINA, MOVE_MODE_TRACKED, 3);
    longAd.range = 5;
    AiObjective& o = Objective(0, 5, 5, 3, 3);
    UnitRecord& tankBeside = Unit(0, 0, EQ_AI_TANK, 4, 4);
    UnitRecord& tankOnHex = Unit(0, 1, EQ_AI_TANK, 5, 5);
    UnitRecord& allyInfantry = Unit(2, 0, EQ_AI_INFANTRY, 6, 6);
    UnitRecord& enemy = Unit(1, 0, EQ_AI_ENEMY_TANK, 6, 4);
    UnitRecord& farAd = Unit(0, 2, 56, 7, 7); // reaches far: weighs as artillery
    UnitRecord& nearAd = Unit(0, 3, EQ_AI_AIR_DEF, 8, 8);
    UnitRecord& outside = Unit(0, 4, EQ_AI_AIR_DEF, 9, 5); // four columns off

    AssignObjectiveUnits(0);
    // Own weights first, one unit, the one on the hex winning the tie; then the fill
    // table: air defence 5, infantry 2.
    ASSERT_EQ(o.unitsAssigned, 3);
    EXPECT_EQ(o.units[0], &tankOnHex);
    // Chosen from three columns away although the long-range unit is nearer, so weight goes before
    // distance. The same type four columns off is out of reach of the search.
    EXPECT_EQ(o.units[1], &nearAd);
    EXPECT_EQ(o.units[2], &allyInfantry);
    for (UnitRecord* u : {&tankOnHex, &nearAd, &allyInfantry}) {
        EXPECT_EQ(int(u->aiOrder), AI_ORDER_OBJECTIVE);
        EXPECT_EQ(int(u->aiTargetX), 5);
        EXPECT_EQ(int(u->aiTargetY), 5);
    }
    // Left out in turn for losing the tie to the tank on the hex, for being on the other side, for
    // weighing as artillery, and for standing too far away.
    for (UnitRecord* u : {&tankBeside, &enemy, &farAd, &outside})
        EXPECT_EQ(int(u->aiOrder), AI_ORDER_NONE);
}

// Calls the reserve step without AssignObjectiveUnits before it, so objective A is still short and
// B's garrison is exactly what is written here. The objectives lie ten columns apart, which keeps
// each group of candidates out of reach of the other objective.
TEST_F(AiPlanTest, ReservesComeFromWithinOneMove)
{
    World().Map(22, 10);
    // Objective A lacks its unit: anything that weighs and arrives in one move.
    AiObjective& a = Objective(0, 5, 5, 2, 1);
    UnitRecord& slowInfantry = Unit(0, 0, EQ_AI_INFANTRY, 9, 5); // 4 away, 3 points
    UnitRecord& tank = Unit(0, 1, EQ_AI_TANK, 8, 5);             // 3 away, 6 points
    UnitRecord& truck = Unit(0, 2, EQ_AI_TRUCK, 6, 5);           // weighs nothing
    // Objective B is held by weak infantry: only a unit weighing 4 or more is drawn.
    AiObjective& b = Objective(1, 15, 5, 2, 1);
    UnitRecord& holder = Unit(0, 3, EQ_AI_INFANTRY, 15, 5);
    holder.aiOrder = AI_ORDER_OBJECTIVE;
    // A garrison entered by hand has to agree in three places: the unit's order, the units[] entry
    // and the count.
    b.units[0] = &holder;
    b.unitsAssigned = 1;
    // One hex from B and able to arrive, but below the weight of 4 on open ground, so the antitank
    // two hexes away is taken instead.
    UnitRecord& nearTank = Unit(0, 4, EQ_AI_TANK, 14, 5);
    UnitRecord& antitank = Unit(0, 5, EQ_AI_ANTITANK, 17, 5);

    AssignReserveUnits(0);
    ASSERT_EQ(a.unitsAssigned, 1);
    EXPECT_EQ(a.units[0], &tank);
    EXPECT_EQ(int(tank.aiOrder), AI_ORDER_OBJECTIVE);
    EXPECT_EQ(int(tank.aiTargetX), 5);
    // The count goes past unitsNeeded, which is 1: a weak garrison gets a stronger unit added at
    // index 1 and the holder keeps index 0.
    ASSERT_EQ(b.unitsAssigned, 2);
    EXPECT_EQ(b.units[1], &antitank);
    EXPECT_EQ(int(antitank.aiTargetX), 15);
    for (UnitRecord* u : {&slowInfantry, &truck, &nearTank})
        EXPECT_EQ(int(u->aiOrder), AI_ORDER_NONE);
}

// The result is an index into the list passed in, not a unit number, and 255 means that no unit
// qualifies. Lists may hold destroyed units and allies, so each entry has to be checked before its
// weight counts.
TEST_F(AiPlanTest, ObjectiveMoverIsTheHeaviestOwnUnitThatArrives)
{
    World().Player(2, 0, COUNTRY_CHINA);
    UnitRecord& gone = Unit(0, 0, EQ_AI_ANTITANK, 5, 6);
    gone.status = UNIT_STATUS_FREE; // destroyed earlier in the turn
    UnitRecord& allyAt = Unit(2, 0, EQ_AI_ANTITANK, 6, 5);
    UnitRecord& infantry = Unit(0, 1, EQ_AI_INFANTRY, 5, 7);
    UnitRecord& tank = Unit(0, 2, EQ_AI_TANK, 3, 5);
    UnitRecord& stuck = Unit(0, 3, EQ_AI_ANTITANK, 9, 8);
    stuck.movePoints = 1;
    // Status was changed directly on the record, so the map is rebuilt to match before paths over
    // it are judged.
    RebuildUnitMap();
    UnitRecord* list[] = {&gone, &allyAt, &infantry, &tank, &stuck};
    EXPECT_EQ(PickObjectiveMover(list, gAiWeightsOpen, 5, nullptr, 5, 5), 3);
    // With the count cut to 3, the list ends before the tank at index 3, and the infantry at index
    // 2 is the best left.
    EXPECT_EQ(PickObjectiveMover(list, gAiWeightsOpen, 3, nullptr, 5, 5), 2);

    // The occupant of the hex does not block the way in, and cannot replace itself.
    ClearUnits();
    UnitRecord& occupant = Unit(0, 0, EQ_AI_ANTITANK, 5, 5);
    UnitRecord& relief = Unit(0, 1, EQ_AI_TANK, 3, 5);
    UnitRecord* garrison[] = {&occupant, &relief};
    EXPECT_EQ(PickObjectiveMover(garrison, gAiWeightsOpen, 2, &occupant, 5, 5), 1);
    // Same tank, same hex, but no occupant named: the unit standing there now blocks the way.
    // Callers relieving a garrison must pass the occupant.
    EXPECT_EQ(PickObjectiveMover(garrison + 1, gAiWeightsOpen, 1, nullptr, 5, 5), 255);
}

// Land units and ships share one target list. Ships in slot order get targets 1, 3, 1, 3, the
// sequence running on from the submarines to the destroyer. Target 1 also goes to the second
// infantry, so a target given to a land unit stays open to ships.
TEST_F(AiPlanTest, DispatchRunsTheTargetCursorOnAndShipsAlternateNavalTargets)
{
    World().Map(20, 20);
    World().Player(2, 0, COUNTRY_CHINA);
    struct Case {
        const char* what;
        bool naval;
    };
    for (const Case c : {Case{"two naval targets", true}, Case{"no naval target", false}}) {
        SCOPED_TRACE(c.what);
        // Without this, ships would carry their target orders from the first case into the second,
        // which expects them to have none.
        ClearUnits();
        const int16_t targets[4][2] = {{2, 2}, {10, 2}, {2, 10}, {10, 10}};
        gAiTargetCount = 4;
        for (int i = 0; i < 4; ++i) {
            gAiTargetHexes[i] = AiTargetHex{};
            gAiTargetHexes[i].x = targets[i][0];
            gAiTargetHexes[i].y = targets[i][1];
            gAiTargetHexes[i].naval = c.naval && (i == 1 || i == 3);
        }
        UnitRecord& inf0 = Unit(0, 0, EQ_AI_INFANTRY, 3, 3);
        UnitRecord& inf1 = Unit(0, 1, EQ_AI_INFANTRY, 4, 4);
        UnitRecord& sub0 = Unit(0, 2, EQ_AI_SUBMARINE, 10, 3);
        UnitRecord& sub1 = Unit(0, 3, EQ_AI_SUBMARINE, 11, 3);
        UnitRecord& sub2 = Unit(0, 4, EQ_AI_SUBMARINE, 12, 3);
        UnitRecord& destroyer = Unit(0, 5, EQ_AI_DESTROYER, 10, 12);
        UnitRecord& busy = Unit(0, 6, EQ_AI_INFANTRY, 2, 3);
        busy.aiOrder = AI_ORDER_OBJECTIVE;
        // An allied unit on the target does not take it off the list: inf0 is still sent to (2,2).
        UnitRecord& ally = Unit(2, 0, EQ_AI_INFANTRY, 2, 2); // on the first target

        CountAiUnitClasses(0);
        // Four infantry units are on the map for side 0; the one with an order and the ally's are
        // left out of the count.
        EXPECT_EQ(gAiFreeClassCounts[CLASS_INFANTRY], 2);
        EXPECT_EQ(gAiFreeClassCounts[CLASS_SUBMARINE], 3);
        DispatchUnitsToTargetHexes(0);

        // Land classes take every target in turn; ships only the naval ones.
        auto at = [](const UnitRecord& u) { return std::vector<int>{u.aiTargetX, u.aiTargetY}; };
        EXPECT_EQ(int(inf0.aiOrder), AI_ORDER_TARGET);
        EXPECT_EQ(at(inf0), (std::vector<int>{2, 2}));
        EXPECT_EQ(at(inf1), (std::vector<int>{10, 2}));
        EXPECT_EQ(int(ally.aiOrder), AI_ORDER_NONE);
        EXPECT_EQ(int(busy.aiOrder), AI_ORDER_OBJECTIVE);
        if (c.naval) {
            EXPECT_EQ(at(sub0), (std::vector<int>{10, 2}));
            EXPECT_EQ(at(sub1), (std::vector<int>{10, 10}));
            EXPECT_EQ(at(sub2), (std::vector<int>{10, 2}));
            EXPECT_EQ(at(destroyer), (std::vector<int>{10, 10}));
            for (const UnitRecord* u : {&sub0, &sub1, &sub2, &destroyer})
                EXPECT_EQ(int(u->aiOrder), AI_ORDER_TARGET);
            // Dispatch draws the free counts down as it sends units, from 3 to 0 here, so later
            // readers see what is still unassigned.
            EXPECT_EQ(gAiFreeClassCounts[CLASS_SUBMARINE], 0);
        } else {
            for (const UnitRecord* u : {&sub0, &sub1, &sub2, &destroyer})
                EXPECT_EQ(int(u->aiOrder), AI_ORDER_NONE);
        }
    }
}

// Class numbers come from equipment records and index fixed tables, so values outside them must
// yield 0 and not a read past the end. A null weight table is held to the same rule.
TEST_F(AiPlanTest, ClassesOutsideTheTablesWeighNothingAndAreNotCounted)
{
    for (int c : {-1, 0, 22, 200})
        EXPECT_EQ(AiClassWeight(gAiWeightsOpen, c), 0) << "class " << c;
    EXPECT_EQ(AiClassWeight(nullptr, CLASS_INFANTRY), 0);
    DefineMover(57, 200, COUNTRY_CHINA, MOVE_MODE_TRACKED, 3); // a class no table knows
    UnitRecord& odd = Unit(0, 0, 57, 5, 5);
    Unit(0, 1, EQ_AI_INFANTRY, 6, 5);
    CountAiUnitClasses(0);
    EXPECT_EQ(gAiFreeClassCounts[CLASS_INFANTRY], 1);
    // The unknown class is skipped altogether, not gathered under CLASS_NONE.
    EXPECT_EQ(gAiFreeClassCounts[CLASS_NONE], 0);
    // Nor does it join a garrison.
    AiObjective& o = Objective(0, 5, 5, 3, 3);
    // The odd unit stands on the objective's own hex and two of the three places stay open, yet it
    // is not taken: zero weight rules a unit out even when nobody else is available.
    AssignObjectiveUnits(0);
    EXPECT_EQ(o.unitsAssigned, 1);
    EXPECT_EQ(int(odd.aiOrder), AI_ORDER_NONE);
}
