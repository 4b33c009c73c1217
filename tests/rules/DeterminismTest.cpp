// Lock-step: a machine that plays the default scenario records the dice of every action;
// a second machine, started from the same snapshot with a generator of its own, replays
// each action with its recorded dice block, as a received message does. After every
// action the two shared states must be equal byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "GameDriver.h"
#include "data/Equip.h"
#include "data/Scenario.h"
#include "data/Victory.h"
#include "rules/Combat.h"
#include "rules/Leader.h"
#include "rules/Phase.h"
#include "rules/Random.h"
#include "rules/Unitmove.h"

namespace {

enum ActionKind { ACTION_MOVE, ACTION_ATTACK, ACTION_END_TURN };

// One action as its message carries it: who acts, where or on whom, and the dice table.
struct Action {
    ActionKind kind;
    int player, unitIx;
    int x, y;                 // move target
    int targetPlayer, target; // attack target
    int16_t dice[DICE_TABLE_SIZE];
};

class Determinism : public GameDriver {
  protected:
    static void Perform(Action& a, bool fromMessage)
    {
        if (fromMessage && a.kind != ACTION_MOVE) {
            // The playback of a message that carries dice.
            std::memcpy(gDiceTable, a.dice, sizeof gDiceTable);
            gDiceIndex = 0;
            gDiceReplay = 1;
            gDiceRecord = 0;
        }
        UnitRecord* u = GetUnit(a.player, a.unitIx);
        switch (a.kind) {
        case ACTION_MOVE:
            Move(u, a.x, a.y, fromMessage);
            break;
        case ACTION_ATTACK:
            Attack(u, GetUnit(a.targetPlayer, a.target), fromMessage);
            break;
        case ACTION_END_TURN:
            EndTurn(fromMessage);
            break;
        }
        if (!fromMessage) std::memcpy(a.dice, gDiceTable, sizeof a.dice);
    }

    static bool IsGround(const UnitRecord& u)
    {
        const EquipRecord* e = UnitEquip(&u);
        return e && e->equipClass < CLASS_FIGHTER && e->move > 0;
    }

    // A hex the unit may end a move on without meeting what only the acting machine
    // would act on: a hidden enemy on the way (an ambush is an attack of its own), a
    // trigger hex (its event is a message of its own) or a reacting enemy next to it.
    static bool PlainTarget(const UnitRecord& u, int x, int y)
    {
        if (gHexMap[y][x].hexFlags & HexTriggerZone(u.side)) return false;
        for (int p = 0; p < MAX_PLAYERS; ++p)
            for (const UnitRecord& e : gUnits[p])
                if (e.status == UNIT_STATUS_ON_MAP && e.side != u.side &&
                    HexDistance(e.x, e.y, x, y) <= 1 && UnitLeaderHasAbility(&e, 31))
                    return false;
        return true;
    }

    // What the acting player does next with one unit: attack an adjacent enemy it may
    // attack, or else close in on the nearest enemy; false when it does nothing.
    static bool ChooseAction(UnitRecord& u, Action& a)
    {
        a = Action{};
        a.player = u.player;
        a.unitIx = u.unitIx;
        UnitRecord* nearest = nullptr;
        int best = 1 << 30;
        for (int p = 0; p < MAX_PLAYERS; ++p)
            for (UnitRecord& e : gUnits[p]) {
                if (e.status != UNIT_STATUS_ON_MAP || e.side == u.side || !IsGround(e)) continue;
                const int d = HexDistance(u.x, u.y, e.x, e.y);
                if (d == 1 && CanAttack(&u, &e, 1, 1, 0, 0)) {
                    a.kind = ACTION_ATTACK;
                    a.targetPlayer = p;
                    a.target = e.unitIx;
                    return true;
                }
                if (d < best) {
                    best = d;
                    nearest = &e;
                }
            }
        if (!nearest || !(u.flags & UNIT_FLAG_MAY_ACT) || (u.flags & UNIT_FLAG_MOVED)) return false;
        FillMoveMaps(&u, 255, 255);
        int x = 0, y = 0;
        const bool found = NearestReachable(nearest->x, nearest->y, x, y, [&](int hx, int hy) {
            return (hx != u.x || hy != u.y) && PlainTarget(u, hx, hy) &&
                   GetUnitPath(hx, hy, u.x, u.y, &u, false) == PATH_COMPLETE;
        });
        FillMoveMaps(&u, 255, 255);
        if (!found) return false;
        a.kind = ACTION_MOVE;
        a.x = x;
        a.y = y;
        return true;
    }
};

TEST_F(Determinism, ASecondMachineReplayingTheRecordedDiceStaysEqual)
{
    StartScenarioPlay(true, 0);
    const MachineState start = CaptureMachine();

    // The acting machine plays six turns: every ground unit of the slot on turn acts
    // once or twice, then the slot ends its turn.
    std::vector<Action> actions;
    std::vector<MachineState> after;
    int attacks = 0;
    while (gTurnNumber <= 6 && gScenarioResult == RESULT_NONE) {
        for (int round = 0; round < 2; ++round)
            for (UnitRecord& u : gUnits[gCurrentPlayer]) {
                if (u.status != UNIT_STATUS_ON_MAP || !IsGround(u)) continue;
                Action a;
                if (!ChooseAction(u, a)) continue;
                Perform(a, false);
                attacks += a.kind == ACTION_ATTACK;
                actions.push_back(a);
                after.push_back(CaptureMachine());
            }
        Action end{};
        end.kind = ACTION_END_TURN;
        Perform(end, false);
        actions.push_back(end);
        after.push_back(CaptureMachine());
    }
    ASSERT_GE(attacks, 3) << "the armies must meet for the test to mean anything";

    // The second machine: the same start, another generator.
    RestoreMachine(start);
    gRandomState = 999;
    gDiceRecord = gDiceReplay = 0;
    for (size_t i = 0; i < actions.size(); ++i) {
        Perform(actions[i], true);
        const MachineState now = CaptureMachine();
        const long at = FirstDifference(after[i], now);
        ASSERT_EQ(at, -1) << "action " << i << " (kind " << actions[i].kind << ", player "
                          << actions[i].player << ", unit " << actions[i].unitIx
                          << ") differs first in " << GameStateMemberAt(at);
    }
}

} // namespace
