// Covers Src/rules (a whole scenario played by calls).
// The default scenario played from its first turn to its end by calls alone: deployment,
// moves along computed paths, boarding and landing, attacks with recorded and with
// scripted dice, the fire passes, a retreat, an advance and a capture, leaders,
// resupply and replacements, air points, the undo of a move, the turn sequence with its
// weather and calendar, and the result of a scenario played to its last turn.
//
// The scenario: slot 0 (the west, side 1) holds the river's left bank with the ford town
// at (14, 13); slot 1 (the east, side 0) attacks from the right bank. Odd columns sit
// half a hex lower, so from an odd column the right-hand neighbours are (x+1, y) and
// (x+1, y+1), from an even column (x+1, y-1) and (x+1, y).
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

#include "data/Equip.h"
#include "data/Files.h"
#include "data/Scenario.h"
#include "engine/Gui.h"
#include "gamefile/Scenario.h"
#include "rules/Airpower.h"
#include "rules/Combat.h"
#include "rules/Hex.h"
#include "rules/Leader.h"
#include "rules/Phase.h"
#include "rules/Place.h"
#include "rules/Random.h"
#include "rules/Rating.h"
#include "rules/Spotting.h"
#include "rules/Supply.h"
#include "rules/Transport.h"
#include "support/RulesActions.h"
#include "support/WorldTest.h"
#include "rules/Victory.h"

namespace {

constexpr int WEST = 0, EAST = 1;           // player slots
constexpr int WEST_SIDE = 1, EAST_SIDE = 0; // their sides
constexpr int COUNTRY_RU = 2;
// Catalogue numbers of the scenario's units.
constexpr int EQ_INFANTRY = 1, EQ_M1A1 = 7, EQ_M113 = 16, EQ_M109 = 19;
constexpr int EQ_MOTOR_RIFLES = 47, EQ_SAPPERS = 50, EQ_T80U = 54;
constexpr int EQ_SPETSNAZ = 49, EQ_RANGERS = 3, EQ_T90 = 55, EQ_M1A2 = 8;

class Playthrough : public DataSetWorldTest {
  protected:
    // The next rolls are taken from this list, as a received action replays them.
    static void ScriptDice(std::initializer_list<int16_t> rolls)
    {
        ResetDiceTable();
        int i = 0;
        for (int16_t r : rolls)
            gDiceTable[i++] = r;
        gDiceReplay = 1;
        gDiceRecord = 0;
    }
    static void Repeat(std::vector<int16_t>& out, int count, int16_t roll)
    {
        for (int i = 0; i < count; ++i)
            out.push_back(roll);
    }
    static void ScriptDice(const std::vector<int16_t>& rolls)
    {
        ResetDiceTable();
        for (size_t i = 0; i < rolls.size() && i < DICE_TABLE_SIZE; ++i)
            gDiceTable[i] = rolls[i];
        gDiceReplay = 1;
        gDiceRecord = 0;
    }
    // An attack played back with the scripted dice, as its message would be.
    static uint8_t ScriptedAttack(UnitRecord* a, UnitRecord* d)
    {
        const int range = HexDistance(a->x, a->y, d->x, d->y);
        EXPECT_TRUE(CanAttack(a, d, range, ATTACKING, NO_AMBUSH, NOT_CLOSE_COMBAT));
        const uint8_t done = PerformAttack(a, d, uint16_t(range), NO_AMBUSH, RESOLVE, VERBOSE,
                                           REPLAY_DICE, FROM_MESSAGE);
        EndUnitAction(a, false, FROM_MESSAGE);
        return done;
    }
    // The fewest natural 20s (each kills one point and suppresses one, the suppression
    // halved over the whole fire) that leave a unit of `dice` shots with none.
    static int KillsToSuppress(int dice)
    {
        int kills = 0;
        while (kills + kills / 2 < dice)
            ++kills;
        return kills;
    }
    static uint32_t Flags(int x, int y) { return gHexMap[y][x].hexFlags; }
    static int DayOfTurn(int turn) { return 12 + (turn - 1) / 2; } // day turns 1, 3, 5 ...
};

// The whole scenario in its steps, each a turn of one side; what a step finds out
// about the units that later steps use is kept here.
class PlaythroughSteps : public Playthrough {
  protected:
    void StartOfPlay()
    {
        airPointsAtLoad = gScenarioPlayers[WEST].airPoints;
        {
            SCOPED_TRACE("load: the pool is the base and three four-sided dice");
            EXPECT_GE(airPointsAtLoad, gScenarioPlayers[WEST].baseAirPoints + 3);
            EXPECT_LE(airPointsAtLoad, gScenarioPlayers[WEST].baseAirPoints + 12);
        }

        StartScenarioPlay(true, 0);
        ASSERT_EQ(gTurnNumber, 1);
        ASSERT_EQ(gCurrentPlayer, WEST);
        EXPECT_EQ(gScenarioResult, RESULT_NONE);
        EXPECT_EQ(gViewerSide, WEST_SIDE);
        EXPECT_EQ(gNightTurn, 0);
        for (const UnitRecord& u : gUnits[WEST])
            if (u.status == UNIT_STATUS_ON_MAP) {
                EXPECT_EQ(+u.movePoints, GetMaxMovePoints(&u)) << "unit " << u.unitIx;
                EXPECT_TRUE(u.flags & UNIT_FLAG_MAY_ACT);
            }
    }

    void WestTurnOne()
    {
        rifles = FindUnit(WEST, EQ_INFANTRY);
        ASSERT_TRUE(rifles);
        ASSERT_EQ(+rifles->x, 14) << "the first infantry holds the ford, riding its carrier";
        UnitRecord* hallowmere = nullptr;
        for (UnitRecord& u : gUnits[WEST])
            if (u.status == UNIT_STATUS_ON_MAP && u.x == 9 && u.y == 4) hallowmere = &u;
        ASSERT_TRUE(hallowmere);
        {
            SCOPED_TRACE("deployment: a unit taken off the map and put down again");
            ASSERT_TRUE(PickUpUnit(hallowmere, MADE_HERE));
            EXPECT_EQ(+hallowmere->status, UNIT_STATUS_WAITING);
            EXPECT_EQ(+hallowmere->x, OFF_MAP_COLUMN);
            RebuildUnitMap();
            BuildPlaceTable(WEST);
            ASSERT_EQ(gPlaceCount, 1);
            EXPECT_EQ(+gPlaceTable[0].unitIx, +hallowmere->unitIx);

            // (6, 16) is one of the west's deployment hexes, far from any supply hex.
            ASSERT_EQ(HexDeployPlayer(Flags(6, 16)), WEST);
            gGameMode = MODE_DEPLOY;
            gEditorDeploy = 0;
            EXPECT_FALSE(CanPlaceUnit(6, 16, hallowmere)) << "during play only near supply";
            gEditorDeploy = 1;
            EXPECT_TRUE(CanPlaceUnit(6, 16, hallowmere)) << "at the first deployment";
            EXPECT_FALSE(CanPlaceUnit(0, 16, hallowmere)) << "never on the outer ring";
            gEditorDeploy = 0;
            // Port Carrow is a supply hex of the west.
            ASSERT_TRUE(CanPlaceUnit(3, 21, hallowmere));
            ASSERT_TRUE(PlaceUnit(3, 21, hallowmere, TEST_PLACEMENT, NO_MESSAGE, SPOT_AROUND));
            RemoveFromPlaceTable(hallowmere->unitIx);
            gGameMode = MODE_MAIN_MAP;
            EXPECT_EQ(gPlaceCount, 0);
            EXPECT_EQ(+hallowmere->status, UNIT_STATUS_ON_MAP);
            EXPECT_TRUE(IsUnitVisible(hallowmere)) << "the viewer's own unit";
            EXPECT_EQ(UnitAt(3, 21), hallowmere);
        }
        {
            SCOPED_TRACE("embarking at the port and landing beside it");
            const int pool = gScenarioPlayers[WEST].seaTransports;
            ASSERT_GT(pool, 0);
            ASSERT_TRUE(EmbarkUnit(hallowmere, MADE_HERE));
            ASSERT_NE(+hallowmere->equipIds[1], 0);
            EXPECT_EQ(gEquipment[hallowmere->equipIds[1]].equipClass, CLASS_SEA_TRANSPORT);
            EXPECT_EQ(+hallowmere->currentEquip, +hallowmere->equipIds[1]);
            EXPECT_EQ(+gScenarioPlayers[WEST].seaTransports, pool - 1);
            EXPECT_EQ(+hallowmere->movePoints, gEquipment[hallowmere->equipIds[1]].move);

            // Around (3, 21) only (3, 20) and (2, 21) are land the infantry can enter; the
            // port itself holds the unit.
            ASSERT_TRUE(FindDisembarkHexes(hallowmere));
            std::set<std::pair<int, int>> landing;
            for (int i = 0; i < gDisembarkHexCount; ++i)
                landing.insert({gDisembarkHexes[i].x, gDisembarkHexes[i].y});
            EXPECT_EQ(landing, (std::set<std::pair<int, int>>{{3, 20}, {2, 21}}));
            EXPECT_FALSE(DisembarkUnit(hallowmere, 4, 21, MADE_HERE)) << "the sea is no landing";
            ASSERT_TRUE(DisembarkUnit(hallowmere, 3, 20, MADE_HERE));
            EXPECT_EQ(+hallowmere->x, 3);
            EXPECT_EQ(+hallowmere->y, 20);
            EXPECT_EQ(+hallowmere->equipIds[1], 0);
            EXPECT_EQ(+hallowmere->currentEquip, +hallowmere->equipIds[0]);
            EXPECT_EQ(+gScenarioPlayers[WEST].seaTransports, pool);
            EXPECT_TRUE(hallowmere->flags & UNIT_FLAG_DONE);
            EXPECT_FALSE(hallowmere->flags & UNIT_FLAG_MAY_FIRE);
            EXPECT_EQ(UnitAt(3, 20), hallowmere);
            EXPECT_EQ(UnitAt(3, 21), nullptr);
        }

        m109 = FindUnit(WEST, EQ_M109);
        ASSERT_TRUE(m109);
        {
            SCOPED_TRACE("the artillery moves along its computed path to (12, 13)");
            ASSERT_TRUE(SetUnitActive(WEST, m109->unitIx, KEEP_VIEW, MADE_HERE));
            const int startX = m109->x, startY = m109->y;
            const int v = GetHexMoveValue(12, 13);
            ASSERT_NE(v, 255) << "the road leads there";
            EXPECT_EQ(GetHexMoveValue(startX, startY), +m109->movePoints);
            ASSERT_EQ(GetUnitPath(12, 13, startX, startY, m109, NO_MAP_RETRY), PATH_COMPLETE);
            const int slot = m109->pathSlot;
            const int steps = gUnitPathLength[slot];
            ASSERT_GE(steps, 1);
            EXPECT_EQ(+gUnitPathHexes[slot][0].x, 12);
            EXPECT_EQ(+gUnitPathHexes[slot][0].y, 13);
            EXPECT_EQ(+gUnitPathHexes[slot][steps].x, startX);
            EXPECT_EQ(+gUnitPathHexes[slot][steps].y, startY);
            // Each step is a neighbour of the next, and the points left never rise towards
            // the end of the move.
            for (int i = 0; i < steps; ++i) {
                const UnitPathHex& a = gUnitPathHexes[slot][i];
                const UnitPathHex& b = gUnitPathHexes[slot][i + 1];
                EXPECT_EQ(HexDistance(a.x, a.y, b.x, b.y), 1) << "step " << i;
                EXPECT_LE(gUnitMap[a.y][a.x].moveValue & MOVE_POINTS_MASK,
                          gUnitMap[b.y][b.x].moveValue & MOVE_POINTS_MASK);
            }
            ASSERT_TRUE(MoveByCalls(m109, 12, 13));
            EXPECT_EQ(+m109->x, 12);
            EXPECT_EQ(+m109->y, 13);
            EXPECT_EQ(+m109->movePoints, v > 1 ? v - 1 : 0);
            EXPECT_TRUE(m109->flags & UNIT_FLAG_MOVED);
            EXPECT_FALSE(m109->flags & UNIT_FLAG_MAY_ACT);
            EXPECT_EQ(UnitAt(12, 13), m109);
        }

        UnitRecord* reserveTank = nullptr;
        for (UnitRecord& u : gUnits[WEST])
            if (u.status == UNIT_STATUS_ON_MAP && u.equipIds[0] == EQ_M1A1 && u.x == 10)
                reserveTank = &u;
        ASSERT_TRUE(reserveTank);
        {
            SCOPED_TRACE("a move away from the enemy is taken back");
            const UnitRecord before = *reserveTank;
            ASSERT_TRUE(SetUnitActive(WEST, reserveTank->unitIx, KEEP_VIEW, MADE_HERE));
            int tx = 0, ty = 0;
            ASSERT_TRUE(NearestReachable(5, 9, tx, ty, [&](int x, int y) {
                return HexDistance(x, y, before.x, before.y) == 1;
            }));
            ASSERT_TRUE(MoveByCalls(reserveTank, tx, ty));
            ASSERT_EQ(+reserveTank->x, tx);
            ASSERT_EQ(gUndoAvailable, 1) << "the move showed no new enemy";
            ASSERT_TRUE(UndoMove(reserveTank, MADE_HERE));
            EXPECT_EQ(gUndoAvailable, 0);
            EXPECT_EQ(+reserveTank->x, +before.x);
            EXPECT_EQ(+reserveTank->y, +before.y);
            EXPECT_EQ(+reserveTank->movePoints, +before.movePoints);
            EXPECT_EQ(+reserveTank->flags, +before.flags);
            EXPECT_EQ(+reserveTank->entrenchLevel, +before.entrenchLevel);
            EXPECT_EQ(GetHexMoveValue(before.x, before.y), +before.movePoints);
        }
        {
            SCOPED_TRACE("air points are spent");
            SpendAirMissionPoints(WEST, 5); // cost 10
            EXPECT_EQ(+gScenarioPlayers[WEST].airPoints, airPointsAtLoad - 10);
            EXPECT_EQ(+gPlayerTable[WEST].airPointsSpent, 10);
        }
        {
            SCOPED_TRACE("a promotion fails, its points grow, and the next attempt succeeds");
            reserveTank->leaderPoints = 30;
            ScriptDice({41, 7});
            PromoteLeader(reserveTank, 0, 0);
            EXPECT_EQ(+reserveTank->leaderSlot, 0) << "chance 40 against a roll of 41";
            EXPECT_EQ(+reserveTank->leaderPoints, 37);
            // Chance 47: roll 47 succeeds; then the name (US names start at line 373) and the
            // power: 23 + 8 = 31, reaction fire, which a tank may have.
            ScriptDice({47, 5, 23});
            PromoteLeader(reserveTank, 0, 0);
            gDiceReplay = 0;
            ASSERT_EQ(+reserveTank->leaderSlot, 1);
            const LeaderRecord& l = gLeaders[WEST][0];
            EXPECT_TRUE(l.leaderFlags & LEADER_IN_USE);
            EXPECT_EQ(+l.power, 31);
            EXPECT_EQ(+l.classPower, 2);
            EXPECT_EQ(+l.leaderName, 377);
            EXPECT_TRUE(UnitLeaderHasAbility(reserveTank, 31));
        }

        leadTank = FindUnit(WEST, EQ_M1A1);
        ASSERT_TRUE(leadTank);
        ASSERT_EQ(+leadTank->x, 11);
        eastRifles = FindUnit(EAST, EQ_MOTOR_RIFLES);
        ASSERT_TRUE(eastRifles);
        ASSERT_EQ(+eastRifles->x, 16);
        ASSERT_EQ(+eastRifles->y, 13);
        {
            SCOPED_TRACE("the lead tank drives over the ford and suppresses the riflemen");
            ASSERT_TRUE(MoveByCalls(leadTank, 15, 13));
            ASSERT_EQ(+leadTank->x, 15);
            ASSERT_EQ(+leadTank->y, 13);
            const uint16_t tankExperience = leadTank->experience;
            const int tankAmmo = leadTank->ammo;
            const int rifleStrength = eastRifles->strength;
            ASSERT_EQ(rifleStrength, 10);
            // No eastern unit can join: the artillery stands beyond its range and nothing
            // patrols. The carrier fires back first (ten shots that miss), then the tank's
            // ten: seven kills and their suppression leave no shots; a coin for the retreat.
            std::vector<int16_t> dice;
            Repeat(dice, 10, 1);
            const int kills = KillsToSuppress(10);
            Repeat(dice, kills, 20);
            Repeat(dice, 10 - kills, 1);
            dice.push_back(1);
            ScriptDice(dice);
            ASSERT_EQ(ScriptedAttack(leadTank, eastRifles), 1);
            EXPECT_EQ(gDiceIndex, 21);
            EXPECT_EQ(gDiceReplay, 0);
            EXPECT_EQ(gDiceRecord, 0);
            EXPECT_EQ(+eastRifles->strength, rifleStrength - kills);
            EXPECT_EQ(+eastRifles->experience, 2 * kills) << "two points per point lost";
            EXPECT_EQ(+eastRifles->attacksReceived, 1);
            // Straight away from the attacker: up and right of (16, 13).
            EXPECT_EQ(+eastRifles->x, 17);
            EXPECT_EQ(+eastRifles->y, 12);
            EXPECT_EQ(+leadTank->x, 15) << "no advance without the leader power";
            EXPECT_EQ(+leadTank->strength, 10);
            EXPECT_GT(+leadTank->experience, tankExperience);
            EXPECT_EQ(+leadTank->ammo, tankAmmo - 2);
            EXPECT_TRUE(leadTank->flags & UNIT_FLAG_ATTACKED);
            EXPECT_TRUE(leadTank->flags & UNIT_FLAG_DONE) << "it had moved";
            EXPECT_FALSE(leadTank->flags & UNIT_FLAG_MAY_FIRE);
        }

        const int westCityEntrenched = [&] {
            for (const UnitRecord& u : gUnits[WEST])
                if (u.status == UNIT_STATUS_ON_MAP && u.x == 12 && u.y == 8) return int(u.unitIx);
            return -1;
        }();
        ASSERT_GE(westCityEntrenched, 0);
        const int brackenfordLevel = gUnits[WEST][westCityEntrenched].level;
        EndTurnByCalls();
        ASSERT_EQ(gCurrentPlayer, EAST);
        ASSERT_EQ(gTurnNumber, 1);
        {
            SCOPED_TRACE("the west's turn end dug in the infantry that stayed in Brackenford");
            // Rate 3 × (city 3 + 1) + level: level 1 at 4 points, the rest kept.
            const UnitRecord& u = gUnits[WEST][westCityEntrenched];
            EXPECT_EQ(+u.entrenchLevel, 1);
            EXPECT_EQ(+u.entrenchPoints, 3 * 4 + brackenfordLevel - 4);
        }
    }

    void EastTurnOne()
    {
        {
            SCOPED_TRACE("the riflemen, clear of the enemy, take replacements");
            ASSERT_EQ(FindAdjacentEnemy(eastRifles->x, eastRifles->y, eastRifles), 0);
            ASSERT_TRUE(CanReinforceUnit(eastRifles));
            const int ammoBefore = eastRifles->ammo;
            ReinforceUnit(eastRifles, MADE_HERE);
            EXPECT_EQ(+eastRifles->strength, 10) << "seven points, nothing spent before";
            EXPECT_EQ(+eastRifles->replacements, 1);
            // Grade 0 recruits: (14 × 3 + 0) / 10.
            EXPECT_EQ(+eastRifles->experience, (2 * 7 * 3) / 10);
            EXPECT_EQ(+eastRifles->level, 0);
            EXPECT_TRUE(eastRifles->flags & UNIT_FLAG_DONE);
            EXPECT_GE(+eastRifles->ammo, ammoBefore);
            EXPECT_FALSE(CanReinforceUnit(eastRifles)) << "its turn is used";
        }

        UnitRecord* t80 = FindUnit(EAST, EQ_T80U);
        ASSERT_TRUE(t80);
        {
            SCOPED_TRACE("a tank attacks the ford with recorded dice; the west's guns join");
            ASSERT_TRUE(MoveByCalls(t80, 16, 13));
            ASSERT_EQ(+t80->x, 16);
            ASSERT_EQ(HexDistance(m109->x, m109->y, 16, 13), 4) << "the guns' range";
            const int gunAmmo = m109->ammo;
            const int tankAmmo = t80->ammo;
            ASSERT_TRUE(AttackByCalls(t80, leadTank));
            EXPECT_EQ(gDiceRecord, 0);
            EXPECT_EQ(gDiceReplay, 0);
            // The guns: five shots (halved, three hexes from the tank they defend); the tank
            // defends with ten; the attacker with what the guns left it.
            EXPECT_GE(gDiceIndex, 15);
            EXPECT_LE(gDiceIndex, 26);
            for (int i = 0; i < gDiceIndex && i < 15; ++i) {
                EXPECT_GE(gDiceTable[i], 1);
                EXPECT_LE(gDiceTable[i], 20);
            }
            EXPECT_TRUE(m109->flags & UNIT_FLAG_SUPPORT_FIRED);
            EXPECT_GE(UnitSightLevel(*m109), 3);
            EXPECT_EQ(+m109->ammo, gunAmmo - 2);
            EXPECT_TRUE(t80->flags & UNIT_FLAG_ATTACKED);
            EXPECT_TRUE(t80->flags & UNIT_FLAG_DONE);
            EXPECT_LE(+t80->strength, 10);
            if (t80->status == UNIT_STATUS_ON_MAP) {
                EXPECT_EQ(+t80->ammo, tankAmmo - 2);
            }
            EXPECT_EQ(+leadTank->attacksReceived, 1);
        }

        sappers = FindUnit(EAST, EQ_SAPPERS);
        ASSERT_TRUE(sappers);
        {
            SCOPED_TRACE("the sappers wade into the river: a first step that spends all");
            ASSERT_TRUE(MoveByCalls(sappers, 15, 12));
            EXPECT_EQ(+sappers->x, 15);
            EXPECT_EQ(+sappers->y, 12);
            EXPECT_EQ(+sappers->movePoints, 0);
            EXPECT_TRUE(sappers->flags & UNIT_FLAG_MOVED);
        }
        {
            SCOPED_TRACE("a leader with a preset power is given to the sappers");
            PromoteLeader(sappers, 26, 0);
            ASSERT_EQ(+sappers->leaderSlot, 1);
            EXPECT_EQ(+gLeaders[EAST][0].power, 26);
            EXPECT_EQ(+gLeaders[EAST][0].classPower, 1);
            EXPECT_TRUE(UnitLeaderHasAbility(sappers, 26));
        }

        EndTurnByCalls();
        {
            SCOPED_TRACE("turn 2: a night turn keeps the date; spent air points come back");
            ASSERT_EQ(gTurnNumber, 2);
            ASSERT_EQ(gCurrentPlayer, WEST);
            EXPECT_EQ(gNightTurn, 1);
            EXPECT_EQ(+gScenarioHeader.day, 12);
            EXPECT_EQ(+gScenarioHeader.month, 5);
            // 10 spent × 55 % supremacy of the west's side.
            EXPECT_EQ(+gScenarioPlayers[WEST].airPoints, airPointsAtLoad - 10 + 5);
            EXPECT_EQ(+gPlayerTable[WEST].airPointsSpent, 0);
        }
    }

    void WestTurnTwo()
    {
        {
            SCOPED_TRACE("the guns are resupplied");
            ASSERT_TRUE(CanResupplyUnit(m109));
            const int maxAmmo = 2 * GetMaxAmmo(m109);
            ASSERT_LT(+m109->ammo, maxAmmo);
            ResupplyUnit(m109, MADE_HERE);
            EndUnitAction(m109, false, MADE_HERE);
            EXPECT_EQ(+m109->ammo, maxAmmo);
            EXPECT_TRUE(m109->flags & UNIT_FLAG_DONE);
            EXPECT_FALSE(m109->flags & UNIT_FLAG_MAY_ACT);
        }
        EndTurnByCalls();
        ASSERT_EQ(gCurrentPlayer, EAST);
    }

    void EastTurnTwo()
    {
        {
            SCOPED_TRACE("the sappers storm the ford town, it retreats, and they take it");
            ASSERT_EQ(+rifles->x, 14);
            ASSERT_EQ(+rifles->y, 13);
            ASSERT_EQ(+rifles->currentEquip, EQ_M113);
            ASSERT_EQ(+gEquipment[EQ_M113].closeCombat, 0) << "the carrier cannot fire back";
            ASSERT_EQ(UnitAt(13, 13), nullptr);
            ASSERT_EQ(+m109->strength, 10);
            ASSERT_EQ(+m109->suppression, 0);
            const int defenderStrength = rifles->strength;
            const uint32_t before = Flags(14, 13);
            ASSERT_EQ(HexOwner(before), WEST);
            ASSERT_TRUE(before & HEX_VICTORY);
            ASSERT_TRUE(before & HEX_SUPPLY);
            const int prestige = gPrestige[EAST];
            // The guns two hexes from the town fire first: five shots, all missing. The
            // carrier has no close-combat rating; the sappers' ten shots suppress it fully.
            std::vector<int16_t> dice;
            Repeat(dice, 5, 1);
            const int kills = KillsToSuppress(defenderStrength);
            Repeat(dice, kills, 20);
            Repeat(dice, sappers->strength - kills, 1);
            dice.push_back(1);
            ScriptDice(dice);
            ASSERT_EQ(ScriptedAttack(sappers, rifles), 1);
            EXPECT_EQ(gDiceIndex, int(dice.size()));
            EXPECT_TRUE(m109->flags & UNIT_FLAG_SUPPORT_FIRED);
            EXPECT_EQ(+rifles->strength, defenderStrength - kills);
            // Away from (15, 12): down and left of (14, 13).
            EXPECT_EQ(+rifles->x, 13);
            EXPECT_EQ(+rifles->y, 13);
            EXPECT_EQ(+sappers->x, 14) << "the leader power carries the attacker into the town";
            EXPECT_EQ(+sappers->y, 13);
            const uint32_t after = Flags(14, 13);
            EXPECT_EQ(HexOwner(after), EAST);
            EXPECT_EQ(HexSide(after), EAST_SIDE);
            EXPECT_EQ(HexNation(after), COUNTRY_RU);
            EXPECT_TRUE(after & HEX_CAPTURED);
            // First capture of a supply and victory hex: 25 + 25.
            EXPECT_EQ(gPrestige[EAST], prestige + 50);
            EXPECT_EQ(CheckVictory(), RESULT_NONE) << "one of four objectives";
        }
    }

    // Turns 3 to 22 and the end.
    void TurnsThreeToTheEnd()
    {
        struct Arrival {
            int player, equipment, turn, x, y;
        };
        const Arrival arrivals[] = {
            {EAST, EQ_SPETSNAZ, 3, 25, 4},
            {WEST, EQ_RANGERS, 4, 1, 10},
            {EAST, EQ_T90, 5, 23, 8},
            {WEST, EQ_M1A2, 6, 2, 17},
        };
        std::set<int> weathers;
        while (gScenarioResult == RESULT_NONE) {
            EndTurnsUntil(WEST);
            if (gScenarioResult != RESULT_NONE) break;
            SCOPED_TRACE(testing::Message() << "turn " << gTurnNumber);
            EXPECT_EQ(gNightTurn, gTurnNumber % 2 == 0);
            EXPECT_EQ(+gScenarioHeader.day, DayOfTurn(gTurnNumber));
            EXPECT_EQ(+gScenarioHeader.month, 5);
            // May in a cool temperate climate: never snow; a spell of fair weather is fair
            // throughout, a bad one overcast or rain.
            weathers.insert(gWeather);
            EXPECT_NE(gWeather, WEATHER_SNOW);
            EXPECT_EQ(gWeather == WEATHER_FAIR, gBadWeatherKind == 0);
            EXPECT_GE(gWeatherCounter, 0);
            EXPECT_LE(gWeatherCounter, 15);
            for (const Arrival& a : arrivals) {
                if (a.turn != gTurnNumber) continue;
                UnitRecord* u = FindUnit(a.player, a.equipment, UNIT_STATUS_ON_MAP);
                ASSERT_TRUE(u) << "equipment " << a.equipment << " arrives";
                EXPECT_EQ(+u->x, +a.x);
                EXPECT_EQ(+u->y, +a.y);
                EXPECT_EQ(+gArrivedReinforcements[a.player].pending, 1);
                EXPECT_EQ(+gArrivedReinforcements[a.player].units[0], +u->unitIx);
            }
            ASSERT_LE(gTurnNumber, 22);
        }
        EXPECT_FALSE(weathers.empty());
        {
            SCOPED_TRACE("past the last turn the attacker has not taken its objectives");
            EXPECT_EQ(gTurnNumber, 23);
            EXPECT_EQ(+gScenarioHeader.day, DayOfTurn(23));
            EXPECT_EQ(gScenarioResult, RESULT_LOSS);
            EXPECT_EQ(gWinningSide, EAST_SIDE);
            EXPECT_EQ(gGameMode, MODE_SCORE);
        }
    }

    int airPointsAtLoad = 0;
    UnitRecord* rifles = nullptr;
    UnitRecord* m109 = nullptr;
    UnitRecord* leadTank = nullptr;
    UnitRecord* eastRifles = nullptr;
    UnitRecord* sappers = nullptr;
};

TEST_F(PlaythroughSteps, TheScenarioIsPlayedFromItsFirstTurnToItsEnd)
{
    ASSERT_NO_FATAL_FAILURE(StartOfPlay());
    ASSERT_NO_FATAL_FAILURE(WestTurnOne());
    ASSERT_NO_FATAL_FAILURE(EastTurnOne());
    ASSERT_NO_FATAL_FAILURE(WestTurnTwo());
    ASSERT_NO_FATAL_FAILURE(EastTurnTwo());
    TurnsThreeToTheEnd();
}

// A scenario takes the slots its players name, and only those: a slot an earlier
// scenario used plays no more, and the end of the turns passes it by.
TEST_F(Playthrough, ALoadedScenarioLeavesNoSlotOfAnEarlierOneActive)
{
    int unused = -1;
    for (int p = 0; p < MAX_PLAYERS && unused < 0; ++p)
        if (!gPlayerTable[p].active) unused = p;
    ASSERT_GE(unused, 0) << "the scenario must leave a slot unused";
    gPlayerTable[unused].active = 1;
    gPlayerTable[unused].side = 1;
    // Loaded over the state in memory, as the game loads one scenario after another.
    char path[MAX_PATH_CHARS];
    MakeScenarioPath("dunmere.scn", path);
    ASSERT_EQ(LoadScenarioFile(path, false, true), 1);
    EXPECT_EQ(gPlayerTable[unused].active, 0);
}

} // namespace
