// Covers Src/shell/Mainscrn.cpp and Src/shell/Winner.cpp (hot-seat play).
// Hot-seat play on the main map: the real program, with the scenario started as the
// scenario screen starts it with both sides at this machine, plays
// three full turns of both sides of the default scenario by clicks on the map and on the
// end-turn button. After every action the shared game state is kept; the same actions are
// then done by calls into the rules from the same start with the same generator state,
// and the two must agree byte for byte after every action.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Equip.h"
#include "data/Files.h"
#include "data/Text.h"
#include "engine/Gui.h"
#include "engine/Mapview.h"
#include "platform/Kernel.h"
#include "platform/Window.h"
#include "rules/Combat.h"
#include "rules/Hex.h"
#include "rules/Phase.h"
#include "rules/Random.h"
#include "rules/Spotting.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"
#include "shell/Winner.h"
#include "support/HeadlessPlayer.h"
#include "support/HotSeatStart.h"
#include "support/MachineState.h"
#include "support/MapPoint.h"
#include "support/RulesActions.h"
#include "support/TestSupport.h"

namespace {

// The main bar's end-of-turn button.
constexpr int END_TURN_X = 774, END_TURN_Y = 449;
constexpr int TURNS = 3;
constexpr int ACTIONS_PER_SIDE = 4;

enum ActionKind { ACTION_NONE, ACTION_MOVE, ACTION_ATTACK, ACTION_END_TURN };
struct Action {
    ActionKind kind = ACTION_NONE;
    int player = -1, unitIx = -1;
    int targetPlayer = -1, target = -1;
    int x = -1, y = -1; // the hex clicked second: the move's end or the defender's hex
};

// What the player on turn does next: the first of its ground units that may attack an
// adjacent enemy it sees does so; else the first that may still move closes in on the
// nearest enemy. ACTION_NONE when no unit has anything to do.
Action ChooseAction()
{
    Action a;
    const int p = gCurrentPlayer;
    if (p < 0 || p >= MAX_PLAYERS) return a;
    for (UnitRecord& u : gUnits[p]) {
        if (u.status != UNIT_STATUS_ON_MAP || !IsGroundUnit(u)) continue;
        if (const UnitRecord* e = AdjacentTarget(u))
            return {ACTION_ATTACK, p, u.unitIx, e->player, e->unitIx, e->x, e->y};
    }
    for (UnitRecord& u : gUnits[p]) {
        if (u.status != UNIT_STATUS_ON_MAP || !IsGroundUnit(u) || !(u.flags & UNIT_FLAG_MAY_ACT) ||
            (u.flags & UNIT_FLAG_MOVED))
            continue;
        int bx, by;
        if (HexTowardNearestEnemy(u, true, bx, by))
            return {ACTION_MOVE, p, u.unitIx, -1, -1, bx, by};
    }
    return a;
}

// The rules' state outside the shared record that the actions read.
struct LocalState {
    uint32_t randomState;
    uint8_t viewerSide;
    int16_t viewerPlayer;
};

} // namespace

TEST(HotSeat, ThreeTurnsByClicksAgreeWithTheRulesDrivenByCalls)
{
    HeadlessPlayer player("HotSeat");
    MachineState start{};
    LocalState local{};
    std::vector<Action> actions;
    std::vector<MachineState> after;
    Action current;
    // The between-turns screen picks its tip by the dice: the calls roll them alike.
    int16_t tips = 0;

    // The reinforcement prompt at a turn's start has one button: the player reads it and
    // goes on with a click anywhere on it.
    player.OnPresent([&] {
        if (gGameMode == MODE_PROMPT && player.platform().window.queue.empty())
            player.platform().window.PushClick(400, 300);
    });

    player.Wait(10).Do([] { gRandomState = 20261215; }).Do([] { StartHotSeatScenario(); }).Wait(20);
    player.Do([&] {
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP) << "the scenario does not start";
        start = CaptureMachine();
        local = {gRandomState, gViewerSide, gViewerPlayer};
        tips = gTipCount;
    });
    player.Capture("turn-1-start");
    for (int turn = 1; turn <= TURNS; ++turn)
        for (int side = 0; side < 2; ++side) {
            for (int k = 0; k <= ACTIONS_PER_SIDE; ++k) {
                player.Do([&, k] {
                    current = k < ACTIONS_PER_SIDE ? ChooseAction() : Action{ACTION_END_TURN};
                });
                // Select the unit unless it is already the selection (a click on the
                // selected unit's own hex would let it go).
                player.ClickWhere([&](int& sx, int& sy) {
                    if (current.kind != ACTION_MOVE && current.kind != ACTION_ATTACK) return false;
                    if (gActiveUnit == current.unitIx && gCurrentPlayer == current.player)
                        return false;
                    const UnitRecord* u = GetUnit(current.player, current.unitIx);
                    if (!u) return false;
                    EXPECT_TRUE(HexScreenPoint(u->x, u->y, sx, sy)) << u->x << "," << u->y;
                    return true;
                });
                player.Wait(3);
                player.ClickWhere([&](int& sx, int& sy) {
                    if (current.kind == ACTION_END_TURN) {
                        sx = END_TURN_X;
                        sy = END_TURN_Y;
                        return true;
                    }
                    if (current.kind == ACTION_NONE) return false;
                    EXPECT_TRUE(HexScreenPoint(current.x, current.y, sx, sy))
                        << current.x << "," << current.y;
                    return true;
                });
                player.Wait(30);
                // A new turn opens with the between-turns screen: a click goes on.
                player.ClickWhere([](int& sx, int& sy) {
                    sx = 400;
                    sy = 300;
                    return gGameMode == MODE_WINNER;
                });
                player.Wait(5);
                player.Do([&] {
                    actions.push_back(current);
                    after.push_back(CaptureMachine());
                });
                if (k == 1 && turn == 2) player.Capture("turn-2-side-" + std::to_string(side));
            }
        }
    player.Capture("turn-4-start");
    player.Run();
    ASSERT_FALSE(player.scriptRanOut() &&
                 after.size() != size_t(TURNS * 2 * (ACTIONS_PER_SIDE + 1)))
        << "the script stopped after " << after.size() << " actions";
    ASSERT_EQ(gTurnNumber, TURNS + 1) << "three full turns were not played";
    int moves = 0, attacks = 0;
    for (const Action& a : actions) {
        moves += a.kind == ACTION_MOVE;
        attacks += a.kind == ACTION_ATTACK;
    }
    EXPECT_GE(moves, 6) << "the armies must move for the test to mean anything";

    // The same actions by calls, from the same start and generator state.
    TempDir user;
    KernelSetFolders(DatasetDir(), user.path());
    const std::string catalogue = GamePath(DatasetDir() + "equip97.eqp");
    ASSERT_TRUE(InitDataPaths() && LoadEquipmentFile(catalogue.c_str()));
    RestoreMachine(start);
    gRandomState = local.randomState;
    gViewerSide = local.viewerSide;
    gViewerPlayer = local.viewerPlayer;
    gDiceRecord = gDiceReplay = 0;
    gGameMode = MODE_MAIN_MAP;
    gTipCount = tips;
    for (size_t i = 0; i < actions.size(); ++i) {
        const Action& a = actions[i];
        UnitRecord* u = a.player >= 0 ? GetUnit(a.player, a.unitIx) : nullptr;
        switch (a.kind) {
        case ACTION_MOVE:
            EXPECT_TRUE(MoveByCalls(u, a.x, a.y)) << "action " << i;
            break;
        case ACTION_ATTACK:
            // The player selects the attacker first, as the first click does.
            EXPECT_TRUE(SetUnitActive(a.player, a.unitIx, KEEP_VIEW, MADE_HERE)) << "action " << i;
            EXPECT_TRUE(AttackByCalls(u, GetUnit(a.targetPlayer, a.target))) << "action " << i;
            break;
        case ACTION_END_TURN:
            EndPlayerTurn(MADE_HERE);
            // The click on the between-turns screen: back to the map, which hands the
            // player its first arrival.
            if (gGameMode == MODE_WINNER) FullScreenButton();
            break;
        case ACTION_NONE:
            break;
        }
        // What a move's animation writes into a unit, and the rules by calls do not run,
        // is taken from the clicked game: the facing its sprite turned to step by step.
        MachineState now = CaptureMachine();
        for (int p = 0; p < MAX_PLAYERS; ++p)
            for (int u = 0; u < MAX_UNITS_PER_PLAYER; ++u)
                now.game.units[p][u].facing = after[i].game.units[p][u].facing;
        const long at = FirstDifference(after[i], now);
        ASSERT_EQ(at, -1) << "action " << i << " (kind " << a.kind << ", player " << a.player
                          << ", unit " << a.unitIx << " to " << a.x << "," << a.y
                          << ") differs first in " << GameStateMemberAt(at) << ": "
                          << int(reinterpret_cast<const uint8_t*>(&after[i])[at]) << " by clicks, "
                          << int(reinterpret_cast<const uint8_t*>(&now)[at]) << " by calls";
    }
    KernelSetFolders("", "");
    RecordProperty("attacks", attacks);
}
