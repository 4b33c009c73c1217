// Covers Src/rules (lock-step play) with Src/network/Remote.cpp.
// Lock-step: a machine that plays the default scenario records the dice of every action;
// a second machine, started from the same snapshot with a generator of its own, replays
// each action with its recorded dice block, as a received message does. After every
// action the two shared states must be equal byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/Equip.h"
#include "data/LoadError.h"
#include "data/Scenario.h"
#include "engine/Gui.h"
#include "engine/Mapobj.h"
#include "network/Mplay.h"
#include "protocol/Remote.h"
#include "protocol/comm.h"
#include "platform/null/NullNetwork.h"
#include "platform/null/NullPlatform.h"
#include "rules/Combat.h"
#include "rules/Firepass.h"
#include "rules/Hex.h"
#include "rules/Leader.h"
#include "rules/Moves.h"
#include "rules/Phase.h"
#include "rules/Random.h"
#include "rules/Spotting.h"
#include "rules/Transport.h"
#include "rules/Unitmove.h"
#include "support/MachineState.h"
#include "support/RulesActions.h"
#include "support/WorldTest.h"
#include "rules/Victory.h"

namespace {

// The map screen's init belongs to the interface: its hand-over of a turn's first
// arrival selects a unit, which in a game reaches the other machines as a message of its
// own that these drivers do not play. The machines here play the rules without it.
struct WithoutMapScreenInit {
    GameModeEntry kept = gGameModeTable[MODE_MAIN_MAP];
    WithoutMapScreenInit() { gGameModeTable[MODE_MAIN_MAP].init = nullptr; }
    ~WithoutMapScreenInit() { gGameModeTable[MODE_MAIN_MAP] = kept; }
};

enum ActionKind { ACTION_MOVE, ACTION_ATTACK, ACTION_END_TURN };

// One action as its message carries it: who acts, where or on whom, and the dice table.
struct Action {
    ActionKind kind;
    int player, unitIx;
    int x, y;                 // move target
    int targetPlayer, target; // attack target
    int16_t dice[DICE_TABLE_SIZE];
};

class Determinism : public DataSetWorldTest {
  protected:
    static void Perform(Action& a, MessageOrigin fromMessage)
    {
        if (fromMessage == FROM_MESSAGE && a.kind != ACTION_MOVE) {
            // The playback of a message that carries dice.
            std::memcpy(gDiceTable, a.dice, sizeof gDiceTable);
            gDiceIndex = 0;
            gDiceReplay = 1;
            gDiceRecord = 0;
        }
        UnitRecord* u = GetUnit(a.player, a.unitIx);
        switch (a.kind) {
        case ACTION_MOVE:
            MoveByCalls(u, a.x, a.y, fromMessage);
            break;
        case ACTION_ATTACK:
            AttackByCalls(u, GetUnit(a.targetPlayer, a.target), fromMessage);
            break;
        case ACTION_END_TURN:
            EndTurnByCalls(fromMessage);
            break;
        }
        if (fromMessage == MADE_HERE) std::memcpy(a.dice, gDiceTable, sizeof a.dice);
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
                if (d == 1 && CanAttack(&u, &e, 1, ATTACKING, NO_AMBUSH, NOT_CLOSE_COMBAT)) {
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
                   GetUnitPath(hx, hy, u.x, u.y, &u, NO_MAP_RETRY) == PATH_COMPLETE;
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
    const WithoutMapScreenInit withoutInit;
    StartScenarioPlay(true, 0);
    // The first turn's between-turns screen is clicked away: play is on the map.
    if (gGameMode == MODE_WINNER) gGameMode = MODE_MAIN_MAP;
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
                Perform(a, MADE_HERE);
                attacks += a.kind == ACTION_ATTACK;
                actions.push_back(a);
                after.push_back(CaptureMachine());
            }
        Action end{};
        end.kind = ACTION_END_TURN;
        Perform(end, MADE_HERE);
        actions.push_back(end);
        after.push_back(CaptureMachine());
    }
    ASSERT_GE(attacks, 3) << "the armies must meet for the test to mean anything";

    // The second machine: the same start, another generator.
    RestoreMachine(start);
    gRandomState = 999;
    gDiceRecord = gDiceReplay = 0;
    for (size_t i = 0; i < actions.size(); ++i) {
        Perform(actions[i], FROM_MESSAGE);
        const MachineState now = CaptureMachine();
        const long at = FirstDifference(after[i], now);
        ASSERT_EQ(at, -1) << "action " << i << " (kind " << actions[i].kind << ", player "
                          << actions[i].player << ", unit " << actions[i].unitIx
                          << ") differs first in " << GameStateMemberAt(at);
    }
}

// A network game of two machines, each with its own local slot and so its own viewer,
// joined by the in-process network: the first acts for every slot (as the player on turn
// there) and sends what it did through the game's own senders; the second receives the
// datagrams and plays them through the game's own evaluation and handlers, with the dice
// they carry and a generator of its own. Moves run into hidden units (ambushes), cross
// trigger hexes, meet reaction fire and defensive fire, retreats and captures follow
// from the attacks, some moves are taken back, and every slot ends its turns. After
// every action the shared states are equal byte for byte. Played shown, the moves step
// their sprites as the screen does, the second slot's come as the computer's do, and
// the first passes hexes a recon unit screens; the acting machine plays on either slot.
class NetworkLockStep : public Determinism {
  protected:
    void SetUp() override
    {
        Determinism::SetUp();
        gNetDropStats = {}; // the drops counted are this game's own
        ASSERT_TRUE(acting->InitializeConnection(0));
        ASSERT_TRUE(receiving->InitializeConnection(0));
        ASSERT_TRUE(acting->OpenCreate("lock-step", NET_MAX_SESSION_PLAYERS));
        // One player id per slot on the acting machine: each slot's actions come from
        // the player of that slot, as they would from its own machine.
        for (int s = 0; s < MAX_PLAYERS - 1; ++s)
            ASSERT_TRUE(acting->CreatePlayer("acting", ids[s]));
        NetSessionDesc found[1];
        ASSERT_EQ(receiving->EnumSessions(found, 1), 1);
        ASSERT_TRUE(receiving->OpenJoin(found[0].instance));
        ASSERT_TRUE(receiving->CreatePlayer("receiving", receiverId));
        acting->queue.clear();
        receiving->queue.clear();
    }
    void TearDown() override
    {
        SetNetworkTransport(nullptr);
        ResetMultiPlayStateForTest();
        Determinism::TearDown();
    }
    static void ResetMultiPlayStateForTest()
    {
        gKeepNetSession = 0;
        ResetMultiPlayState();
        gNetworkGame = 0;
    }

    // The acting machine speaks as the player of that slot: its id, its own numbering.
    void ActAs(int slot)
    {
        if (slot == actingSlot) return;
        if (actingSlot >= 0) lastSent[actingSlot] = gLastSentMessage;
        actingSlot = slot;
        gLastSentMessage = lastSent[slot];
        std::memset(gReceiptTable, 0, sizeof gReceiptTable);
        gMyPlayerId = ids[slot];
    }
    // The acting machine's session on its slot: nobody owes it receipts, so nothing
    // waits.
    void BeActing(int slot)
    {
        ResetMultiPlayStateForTest();
        SetNetworkTransport(acting.get());
        gNumPlayersInGame = slot + 1;
        gMultiPlayerTable[slot].used = 1;
        gMultiPlayerTable[slot].playerID = ids[slot];
        gHostPlayerId = ids[slot];
        actingSlot = -1;
        std::memset(lastSent, 0, sizeof lastSent);
    }
    // The receiving machine's session: every slot's player known; its own id sits in the
    // slot the game leaves empty, and its viewer is set by JoinAs.
    void BeReceiving()
    {
        ResetMultiPlayStateForTest();
        SetNetworkTransport(receiving.get());
        gNumPlayersInGame = MAX_PLAYERS;
        for (int s = 0; s < MAX_PLAYERS - 1; ++s) {
            gMultiPlayerTable[s].used = 1;
            gMultiPlayerTable[s].playerID = ids[s];
        }
        gMultiPlayerTable[MAX_PLAYERS - 1].used = 1;
        gMultiPlayerTable[MAX_PLAYERS - 1].playerID = receiverId;
        gMyPlayerId = receiverId;
        gHostPlayerId = ids[0];
    }

    static int16_t TypeOf(const NetMessage& m)
    {
        int16_t type;
        std::memcpy(&type, m.data, sizeof type);
        return type;
    }
    static AttackUnitMsg AttackOf(const NetMessage& m)
    {
        AttackUnitMsg a;
        std::memcpy(&a, m.data + MESSAGE_HEADER_SIZE, sizeof a);
        return a;
    }

    // A move that may end on a hex the enemy holds goes there instead: a capture, and
    // the trigger the test put on it.
    static void PreferEnemyHex(UnitRecord& u, Action& a)
    {
        FillMoveMaps(&u, 255, 255);
        int x = 0, y = 0;
        const bool found = NearestReachable(a.x, a.y, x, y, [&](int hx, int hy) {
            const uint32_t f = gHexMap[hy][hx].hexFlags;
            return (hx != u.x || hy != u.y) && HexOwner(f) >= 0 && HexSide(f) != u.side &&
                   GetUnitPath(hx, hy, u.x, u.y, &u, NO_MAP_RETRY) == PATH_COMPLETE;
        });
        FillMoveMaps(&u, 255, 255);
        if (!found) return;
        a.x = x;
        a.y = y;
    }

    // A move whose way runs into a hidden enemy goes that way: the move stops before the
    // enemy and the enemy springs its ambush. The unit makes for the hex just beyond the
    // enemy it is closest to.
    static bool PreferAmbush(UnitRecord& u, Action& a)
    {
        FillMoveMaps(&u, 255, 255);
        int x = 0, y = 0;
        const bool found = NearestReachable(u.x, u.y, x, y, [&](int hx, int hy) {
            return (hx != u.x || hy != u.y) &&
                   GetUnitPath(hx, hy, u.x, u.y, &u, NO_MAP_RETRY) == PATH_HIDDEN_ENEMY;
        });
        FillMoveMaps(&u, 255, 255);
        if (!found) return false;
        a.x = x;
        a.y = y;
        return true;
    }

    // The move click: the unit selected, then moved by the game's own move entry point,
    // which sends the move and draws ambushes and reaction fire.
    static bool ClickMove(UnitRecord* unit, int x, int y)
    {
        if (!SetUnitActive(unit->player, unit->unitIx, KEEP_VIEW, MADE_HERE)) return false;
        FillMoveMaps(unit, 255, 255);
        if (GetHexMoveValue(x, y) == 255) return false;
        MoveUnitComplete(unit, x, y, SEND_MESSAGE, MADE_HERE);
        return true;
    }

    // The move as the computer's turn makes it: a fresh movement map, then the shown
    // move, which sends itself; no unit is selected first.
    static bool ComputerMove(UnitRecord* unit, int x, int y)
    {
        FillMoveMaps(unit, 255, 255);
        if (GetHexMoveValue(x, y) == 255) return false;
        MoveUnitComplete(unit, x, y, SEND_MESSAGE, MADE_HERE);
        return true;
    }

    // The game both machines play: the default scenario past its first between-turns
    // screen, with trigger hexes everywhere the enemy holds, for the whole game, reaction
    // leaders on both sides and options away from their defaults.
    static void StartGame()
    {
        StartScenarioPlay(true, 0);
        if (gGameMode == MODE_WINNER) gGameMode = MODE_MAIN_MAP;
        for (int y = 0; y < gMapRows; ++y)
            for (int x = 0; x < gMapColumns; ++x) {
                const uint32_t f = gHexMap[y][x].hexFlags;
                if (HexOwner(f) >= 0) gHexMap[y][x].hexFlags = f | HexTriggerZone(1 - HexSide(f));
            }
        gScenarioHeader.triggerEndTurn[0] = gScenarioHeader.triggerEndTurn[1] = 50;
        for (int p = 0; p < MAX_PLAYERS; ++p)
            if (gPlayerTable[p].active) GiveReactionLeaders(p, 4);
        gWeatherEffects = 0;
        gPrestigeMod[0] = 150;
    }

    // A screen for the first move: a unit of the slot on turn that can reach a hex three
    // or more hexes away over empty hexes, the hexes on its way seen by the enemy and
    // screened by the slot's recon unit, which the enemy has not found (its own hex is
    // unseen). The end hex is left alone: only there do the rules look. The move comes
    // back with the recon unit as its target; false without a recon unit or such a move.
    static bool ArrangeScreen(Action& move)
    {
        const int s = gPlayerTable[gCurrentPlayer].side;
        UnitRecord* recon = nullptr;
        for (UnitRecord& u : gUnits[gCurrentPlayer])
            if (u.status == UNIT_STATUS_ON_MAP && CurrentEquipClass(&u) == CLASS_RECON) recon = &u;
        if (!recon) return false;
        for (UnitRecord& u : gUnits[gCurrentPlayer]) {
            if (&u == recon || u.status != UNIT_STATUS_ON_MAP || !IsGround(u) ||
                !(u.flags & UNIT_FLAG_MAY_ACT))
                continue;
            auto clearWay = [&](int x, int y) {
                if (!PlainTarget(u, x, y) || UnitAt(x, y) ||
                    GetUnitPath(x, y, u.x, u.y, &u, NO_MAP_RETRY) != PATH_COMPLETE ||
                    gUnitPathLength[u.pathSlot] < 3)
                    return false;
                const UnitPathHex* path = gUnitPathHexes[u.pathSlot];
                for (int i = 1; i < gUnitPathLength[u.pathSlot]; ++i)
                    if (UnitAt(path[i].x, path[i].y) ||
                        (path[i].x == recon->x && path[i].y == recon->y))
                        return false;
                return true;
            };
            FillMoveMaps(&u, 255, 255);
            int x = 0, y = 0;
            if (!NearestReachable(u.x, u.y, x, y, clearWay)) continue;
            GetUnitPath(x, y, u.x, u.y, &u, NO_MAP_RETRY);
            const UnitPathHex* path = gUnitPathHexes[u.pathSlot];
            for (int i = 1; i < gUnitPathLength[u.pathSlot]; ++i) {
                SpotCell* cell = GetSpotCell(path[i].x, path[i].y);
                cell->spot[1 - s] = std::max<uint8_t>(cell->spot[1 - s], 6);
                cell->cover[s] = 6;
                cell->coverPlayer = recon->player;
                cell->coverUnit = uint8_t(recon->unitIx);
            }
            GetSpotCell(x, y)->cover[s] = 0;
            GetSpotCell(recon->x, recon->y)->spot[1 - s] = 0;
            SetUnitSightLevel(*recon, 1);
            move = Action{};
            move.kind = ACTION_MOVE;
            move.player = u.player;
            move.unitIx = u.unitIx;
            move.x = x;
            move.y = y;
            move.targetPlayer = recon->player;
            move.target = recon->unitIx;
            return true;
        }
        return false;
    }
    void PlayOnTwoMachines(int actingOn, bool shown);

    // A machine of the network game: its own slot, and so its own viewer.
    static void JoinAs(int slot)
    {
        gNetworkGame = 1;
        gMyPlayerSlot = uint8_t(slot);
        SetViewerSide(gCurrentPlayer);
    }

    // Gives the first units of a slot a leader who fires at an enemy moving next to it.
    static void GiveReactionLeaders(int player, int count)
    {
        for (UnitRecord& u : gUnits[player]) {
            if (count == 0) return;
            if (u.status != UNIT_STATUS_ON_MAP || !IsGround(u) || u.leaderSlot) continue;
            const int16_t slot = AllocLeader(player);
            if (slot < 0) return;
            gLeaders[player][slot].power = 31;
            u.leaderSlot = uint8_t(slot + 1);
            --count;
        }
    }

    NullNetHub hub;
    std::unique_ptr<NullNetEndpoint> acting = hub.CreateEndpoint();
    std::unique_ptr<NullNetEndpoint> receiving = hub.CreateEndpoint();
    int32_t ids[MAX_PLAYERS - 1] = {};
    int32_t receiverId = 0;
    int actingSlot = -1;
    int32_t lastSent[MAX_PLAYERS] = {};
};

// The acting machine joins as slot `actingOn`, the receiving one as the other slot.
// With `shown`, a clock runs, so every move steps its sprite hex by hex as the screen
// shows it, and slot 1 moves as the computer's turn moves (no selection first); else
// the moves are the person's, finished at once.
void NetworkLockStep::PlayOnTwoMachines(int actingOn, bool shown)
{
    const WithoutMapScreenInit withoutInit;
    NullPlatform platform;
    const PlatformServices kept = gPlatform;
    if (shown) SetPlatformServices(platform.Services());
    struct Restore {
        PlatformServices services;
        ~Restore() { SetPlatformServices(services); }
    } restore{kept};
    // Each machine starts the game afresh, with sprites of its own.
    Action screened{};
    auto startGame = [&](uint32_t seed) {
        ResetLocalGameState(seed);
        ClearMapObjects();
        ASSERT_TRUE(LoadWorldScenario()) << gLastLoadError;
        StartGame();
        if (shown) {
            ASSERT_TRUE(ArrangeScreen(screened)) << "no move passes a screen";
        }
    };
    startGame(12345);
    if (HasFatalFailure()) return;
    ASSERT_LT(gCurrentPlayer, MAX_PLAYERS - 1);
    const MachineState start = CaptureMachine();

    std::vector<size_t> actionEnds;
    std::vector<MachineState> after;
    int ownAttacks = 0, undos = 0, turnEnds = 0, moves = 0, captures = 0;
    BeActing(actingOn);
    JoinAs(actingOn);
    if (shown) {
        int sprites = 0;
        for (const UnitRecord& u : gUnits[0])
            sprites += u.status == UNIT_STATUS_ON_MAP && IsObject(u.mapObject);
        ASSERT_GT(sprites, 0) << "a shown move needs the units' sprites";
    }
    auto close = [&] {
        actionEnds.push_back(receiving->queue.size());
        after.push_back(CaptureSharedMachine());
    };
    auto owners = [] {
        int n = 0;
        for (int y = 0; y < HEX_MAP_ROWS; ++y)
            for (int x = 0; x < HEX_MAP_COLUMNS; ++x)
                n += HexOwner(gHexMap[y][x].hexFlags) * (x + 1) * (y + 1);
        return n;
    };
    if (shown) {
        // The move past the screen first: its look along the way finds nobody.
        ActAs(gCurrentPlayer);
        ASSERT_TRUE(ClickMove(GetUnit(screened.player, screened.unitIx), screened.x, screened.y));
        close();
        EXPECT_LT(UnitSightLevel(*GetUnit(screened.targetPlayer, screened.target)), 3)
            << "the move past the screen found the recon unit";
    }
    while (gTurnNumber <= 8 && gScenarioResult == RESULT_NONE) {
        ASSERT_LT(gCurrentPlayer, MAX_PLAYERS - 1);
        ActAs(gCurrentPlayer);
        for (int round = 0; round < 2; ++round)
            for (UnitRecord& u : gUnits[gCurrentPlayer]) {
                if (u.status != UNIT_STATUS_ON_MAP || !IsGround(u)) continue;
                Action a;
                if (!ChooseAction(u, a)) continue;
                if (a.kind == ACTION_MOVE && !PreferAmbush(u, a)) PreferEnemyHex(u, a);
                const int before = owners();
                const size_t from = receiving->queue.size();
                if (a.kind == ACTION_ATTACK) {
                    if (!AttackByCalls(&u, GetUnit(a.targetPlayer, a.target))) continue;
                    ASSERT_GT(receiving->queue.size(), from) << "the attack sent itself";
                    ++ownAttacks;
                    close();
                } else {
                    const bool computer = shown && u.player == 1;
                    if (!(computer ? ComputerMove(&u, a.x, a.y) : ClickMove(&u, a.x, a.y)))
                        continue;
                    close();
                    // Every third move that may still be taken back is (the computer
                    // never takes one back).
                    if (++moves % 3 == 0 && !computer && gUndoAvailable &&
                        u.status == UNIT_STATUS_ON_MAP) {
                        const size_t undoFrom = receiving->queue.size();
                        ASSERT_TRUE(UndoMove(&u, MADE_HERE));
                        ASSERT_EQ(receiving->queue.size(), undoFrom + 1);
                        ++undos;
                        close();
                    }
                }
                captures += owners() != before;
                if (gScenarioResult != RESULT_NONE) break;
            }
        EndTurnByCalls();
        ++turnEnds;
        close();
    }
    // The game must have met what the test is about.
    int byType[GAME_MESSAGE_TYPES] = {};
    int reactions = 0, ambushes = 0;
    for (const NetMessage& m : receiving->queue) {
        const int16_t type = TypeOf(m);
        ASSERT_GE(type, 0);
        ASSERT_LT(type, GAME_MESSAGE_TYPES);
        ++byType[type];
        if (type != MSG_ATTACK_UNIT) continue;
        reactions += AttackOf(m).kind == ATTACK_REACTION;
        ambushes += AttackOf(m).ambush;
    }
    EXPECT_GE(ownAttacks, 3);
    EXPECT_GE(undos, 1) << "undo";
    EXPECT_GE(reactions, 1) << "reaction fire";
    EXPECT_GE(ambushes, 1) << "ambush";
    EXPECT_GE(byType[MSG_TRIGGER], 1) << "trigger";
    EXPECT_GE(captures, 1);
    EXPECT_GE(turnEnds, 4) << "turns of every slot";
    EXPECT_EQ(byType[MSG_END_OF_TURN], turnEnds);

    // The second machine: the same start, then another local slot, its own local
    // options and generator.
    startGame(12345);
    if (HasFatalFailure()) return;
    ASSERT_EQ(FirstDifference(start, CaptureMachine()), -1) << "the two machines start alike";
    ResetLocalGameState(999);
    RestoreMachine(start);
    BeReceiving();
    // Its viewer is the other slot's, as on the machine of that slot's player.
    JoinAs(1 - actingOn);
    std::vector<NetMessage> wire(receiving->queue.begin(), receiving->queue.end());
    receiving->queue.clear();
    size_t next = 0;
    for (size_t i = 0; i < actionEnds.size(); ++i) {
        for (; next < actionEnds[i]; ++next)
            EvaluateGameMessage(wire[next].data, wire[next].length, wire[next].from);
        const long at = FirstDifference(after[i], CaptureSharedMachine());
        ASSERT_EQ(at, -1) << "action " << i << " (message " << next - 1 << ", type "
                          << TypeOf(wire[next - 1]) << ") differs first in "
                          << GameStateMemberAt(at);
    }
    EXPECT_EQ(gNetDropStats.fieldFaults, 0u);
}

TEST_F(NetworkLockStep, TwoMachinesWithTheirOwnViewersStayEqual)
{
    PlayOnTwoMachines(0, false);
}

// A shown move works out, hex by hex, what its counter shows to the machine's viewer;
// the mover's side sees it whole, the enemy only what its spotting gives. None of that
// may reach the shared game, or the machine whose viewer is the enemy's (where a look
// into a hex a recon unit screens would find the recon) drifts from the mover's own.
TEST_F(NetworkLockStep, ShownMovesStayEqualWithTheActingMachineOnSlot0)
{
    PlayOnTwoMachines(0, true);
}

TEST_F(NetworkLockStep, ShownMovesStayEqualWithTheActingMachineOnSlot1)
{
    PlayOnTwoMachines(1, true);
}

} // namespace
