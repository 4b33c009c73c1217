// Lock-step: a machine that plays the default scenario records the dice of every action;
// a second machine, started from the same snapshot with a generator of its own, replays
// each action with its recorded dice block, as a received message does. After every
// action the two shared states must be equal byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "GameDriver.h"
#include "data/Equip.h"
#include "engine/Gui.h"
#include "engine/Mapobj.h"
#include "engine/MapobjPlaceholders.h"
#include "platform/Platform.h"
#include "data/Scenario.h"
#include "data/Victory.h"
#include "rules/Combat.h"
#include "rules/CombatPlaceholders.h"
#include "rules/Firepass.h"
#include "rules/FirepassPlaceholders.h"
#include "rules/Leader.h"
#include "rules/Phase.h"
#include "rules/PhasePlaceholders.h"
#include "rules/PlacePlaceholders.h"
#include "rules/Random.h"
#include "rules/Spotting.h"
#include "rules/Transport.h"
#include "rules/Unitmove.h"

namespace {

// What the acting machine of a network game sends, as far as the rules send it: the
// player's own action, and the attacks, trigger events, air-defence fire and move
// undos that the rules send of their own accord, each with the dice it rolled.
enum SentKind {
    SENT_MOVE,
    SENT_ATTACK,
    SENT_TRIGGER,
    SENT_HIDDEN_ADA,
    SENT_ABORT_MOVE,
    SENT_END_TURN
};
struct Sent {
    SentKind kind;
    int player, unitIx;
    int targetPlayer, target;
    int x, y;
    int range, ambush, verbose;
    int flag; // the player's own attack click; the trigger's dice follow; a recon flight;
              // a reaction to the move
    int16_t dice[DICE_TABLE_SIZE];
    MoveUndoSnapshot undo;
};
std::vector<Sent>* gOutbox = nullptr;
bool gOwnAttackPending = false;

Sent Envelope(SentKind kind, int player, int unitIx)
{
    Sent m{};
    m.kind = kind;
    m.player = player;
    m.unitIx = unitIx;
    std::memcpy(m.dice, gDiceTable, sizeof m.dice);
    m.undo = gMoveUndo;
    return m;
}

// The map screen's init belongs to the interface: its hand-over of a turn's first
// arrival selects a unit, which in a game reaches the other machines as a message of its
// own that these drivers do not play. The machines here play the rules without it.
struct WithoutMapScreenInit {
    GameModeEntry kept = gGameModeTable[MODE_MAIN_MAP];
    WithoutMapScreenInit() { gGameModeTable[MODE_MAIN_MAP].init = nullptr; }
    ~WithoutMapScreenInit() { gGameModeTable[MODE_MAIN_MAP] = kept; }
};

} // namespace

// The messages the rules send, kept while a test listens (the game's network layer
// stands here).
void MessageAttackUnit(const UnitRecord* attacker, const UnitRecord* defender, int range,
                       uint8_t ambush, uint8_t verbose)
{
    if (!gOutbox) return;
    Sent m = Envelope(SENT_ATTACK, attacker->player, attacker->unitIx);
    m.targetPlayer = defender->player;
    m.target = defender->unitIx;
    m.range = range;
    m.ambush = ambush;
    m.verbose = verbose;
    m.flag = gOwnAttackPending;
    gOwnAttackPending = false;
    gOutbox->push_back(m);
}
void MessageGoodTrigger(int x, int y, const UnitRecord* unit, int diceFollow)
{
    if (!gOutbox) return;
    Sent m = Envelope(SENT_TRIGGER, unit->player, unit->unitIx);
    m.x = x;
    m.y = y;
    m.flag = diceFollow;
    gOutbox->push_back(m);
}
void MessageFireHiddenADA(int player, int unitIx, int recon)
{
    if (!gOutbox) return;
    Sent m = Envelope(SENT_HIDDEN_ADA, player, unitIx);
    m.flag = recon;
    gOutbox->push_back(m);
}
void MessageAbortMove(int player, int unitIx)
{
    if (gOutbox) gOutbox->push_back(Envelope(SENT_ABORT_MOVE, player, unitIx));
}
// Only the animated move sends itself; the moves by calls are put in the outbox by the
// test.
void MessageMoveUnit(int player, int unitIx, int x, int y)
{
    if (!gOutbox) return;
    Sent m = Envelope(SENT_MOVE, player, unitIx);
    m.x = x;
    m.y = y;
    gOutbox->push_back(m);
}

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

// A network game of two machines, each with its own local slot and so its own viewer:
// the first acts for every slot and sends what it did, the second plays the messages
// with the dice they carry and a generator of its own. Moves run into hidden units
// (ambushes), cross trigger hexes, meet reaction fire and defensive fire, retreats and
// captures follow from the attacks, some moves are taken back, and every slot ends its
// turns. After every action the shared states are equal byte for byte.
class NetworkLockStep : public Determinism {
  protected:
    static void LoadDice(const Sent& m)
    {
        std::memcpy(gDiceTable, m.dice, sizeof gDiceTable);
        gDiceIndex = 0;
        gDiceReplay = 1;
        gDiceRecord = 0;
    }

    // The receiving machine's playback of one message.
    static void Play(const Sent& m)
    {
        UnitRecord* u = GetUnit(m.player, m.unitIx);
        switch (m.kind) {
        case SENT_MOVE:
            if (sAnimated) {
                // A person's selection arrives before the move, as a message of its own.
                if (m.flag) SetUnitActive(m.player, m.unitIx, false, true);
                FillMoveMaps(u, 255, 255);
                MoveUnitComplete(u, m.x, m.y, false, true);
            } else {
                Move(u, m.x, m.y, true);
            }
            break;
        case SENT_ATTACK:
            LoadDice(m);
            if (m.flag == 1) {
                Attack(u, GetUnit(m.targetPlayer, m.target), true);
            } else if (m.flag == 2) {
                ReactionAttack(u, GetUnit(m.targetPlayer, m.target), true);
            } else {
                PerformAttack(u, GetUnit(m.targetPlayer, m.target), uint16_t(m.range),
                              uint8_t(m.ambush), 0, uint8_t(m.verbose), 0, 1);
            }
            break;
        case SENT_TRIGGER:
            if (m.flag) LoadDice(m);
            RunCaptureTrigger(m.x, m.y, u, true);
            break;
        case SENT_HIDDEN_ADA:
            LoadDice(m);
            FireHiddenADA(m.flag, true);
            break;
        case SENT_ABORT_MOVE:
            gMoveUndo = m.undo;
            UndoMove(u, true);
            break;
        case SENT_END_TURN:
            LoadDice(m);
            EndTurn(true);
            break;
        }
        gDiceRecord = gDiceReplay = 0;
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
                   GetUnitPath(hx, hy, u.x, u.y, &u, false) == PATH_COMPLETE;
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
                   GetUnitPath(hx, hy, u.x, u.y, &u, false) == PATH_HIDDEN_ENEMY;
        });
        FillMoveMaps(&u, 255, 255);
        if (!found) return false;
        a.x = x;
        a.y = y;
        return true;
    }

    // The move entry point up to the reactions it draws.
    static bool MoveWithoutReactions(UnitRecord* unit, int x, int y)
    {
        if (!SetUnitActive(unit->player, unit->unitIx, false, false)) return false;
        FillMoveMaps(unit, 255, 255);
        if (GetHexMoveValue(x, y) == 255) return false;
        SaveUndoState(unit);
        MoveUnit(unit->player, unit->unitIx, x, y, false, false, true);
        EndUnitAction(unit, true, false);
        return true;
    }

    // A move shown as the map screen shows it (slot 0, the person's: the unit is selected
    // first) or as the computer's turn shows it (slot 1: a fresh movement map, then the
    // move); the move sends itself and draws its ambush and reactions. Of the attacks it
    // drew, the last one from each unit that became spent for reactions is its reaction.
    // False when the hex is out of reach.
    static bool AnimatedMove(UnitRecord* unit, int x, int y, std::vector<Sent>* outbox)
    {
        const bool person = unit->player == 0;
        if (person && !SetUnitActive(unit->player, unit->unitIx, false, false)) return false;
        FillMoveMaps(unit, 255, 255);
        if (GetHexMoveValue(x, y) == 255) return false;
        bool spentBefore[MAX_PLAYERS][MAX_UNITS_PER_PLAYER];
        for (int p = 0; p < MAX_PLAYERS; ++p)
            for (int i = 0; i < MAX_UNITS_PER_PLAYER; ++i)
                spentBefore[p][i] = gUnits[p][i].flags & UNIT_FLAG_SUPPORT_FIRED;
        const size_t from = outbox->size();
        MoveUnitComplete(unit, x, y, true, false);
        if (outbox->size() == from) return false;
        (*outbox)[from].flag = person; // the selection went before the move
        for (size_t k = outbox->size(); k-- > from + 1;) {
            Sent& m = (*outbox)[k];
            if (m.kind != SENT_ATTACK) continue;
            const UnitRecord& r = gUnits[m.targetPlayer][m.target];
            if (!(r.flags & UNIT_FLAG_SUPPORT_FIRED) || spentBefore[m.targetPlayer][m.target])
                continue;
            m.flag = 2;
            spentBefore[m.targetPlayer][m.target] = true;
        }
        return true;
    }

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
    static inline bool sAnimated = false;

    // The acting machine is slot `acting`, the receiving one the other slot; with
    // `animated` every move is the shown move of the map screen, the second slot's played
    // as the computer's.
    void PlayOnTwoMachines(bool animated, int acting)
    {
        sAnimated = animated;
        const WithoutMapScreenInit withoutInit;
        StartScenarioPlay(true, 0);
        // The first turn's between-turns screen is clicked away: play is on the map.
        if (gGameMode == MODE_WINNER) gGameMode = MODE_MAIN_MAP;
        // Trigger hexes everywhere the enemy holds, for the whole game; reaction leaders on
        // both sides; options away from their defaults.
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
        const MachineState start = CaptureMachine();

        std::vector<Sent> outbox;
        std::vector<size_t> actionEnds;
        std::vector<MachineState> after;
        int own[6] = {};    // by SentKind: the player's actions
        int nested[6] = {}; // by SentKind: what the rules sent of their own accord
        int moves = 0, captures = 0;
        JoinAs(acting);
        if (animated) {
            int shown = 0;
            for (const UnitRecord& u : gUnits[0])
                shown += u.status == UNIT_STATUS_ON_MAP && IsObject(u.mapObject);
            ASSERT_GT(shown, 0) << "a shown move needs the units' sprites";
        }
        gOutbox = &outbox;
        auto close = [&](size_t from) {
            for (size_t i = from + 1; i < outbox.size(); ++i)
                ++nested[outbox[i].kind];
            actionEnds.push_back(outbox.size());
            after.push_back(CaptureMachine());
        };
        auto owners = [] {
            int n = 0;
            for (int y = 0; y < HEX_MAP_ROWS; ++y)
                for (int x = 0; x < HEX_MAP_COLUMNS; ++x)
                    n += HexOwner(gHexMap[y][x].hexFlags) * (x + 1) * (y + 1);
            return n;
        };
        while (gTurnNumber <= 8 && gScenarioResult == RESULT_NONE) {
            for (int round = 0; round < 2; ++round)
                for (UnitRecord& u : gUnits[gCurrentPlayer]) {
                    if (u.status != UNIT_STATUS_ON_MAP || !IsGround(u)) continue;
                    Action a;
                    if (!ChooseAction(u, a)) continue;
                    if (a.kind == ACTION_MOVE && !PreferAmbush(u, a)) PreferEnemyHex(u, a);
                    const int before = owners();
                    const size_t from = outbox.size();
                    if (a.kind == ACTION_ATTACK) {
                        gOwnAttackPending = true;
                        if (!Attack(&u, GetUnit(a.targetPlayer, a.target))) {
                            gOwnAttackPending = false;
                            continue;
                        }
                        gOwnAttackPending = false;
                        ASSERT_GT(outbox.size(), from) << "the attack sent itself";
                        // The player's own attack is the first message it sent.
                        ++own[SENT_ATTACK];
                        close(from);
                    } else if (animated) {
                        if (!AnimatedMove(&u, a.x, a.y, &outbox)) continue;
                        ASSERT_GT(outbox.size(), from) << "the shown move sent itself";
                        ++own[SENT_MOVE];
                        close(from);
                    } else {
                        Sent m = Envelope(SENT_MOVE, u.player, u.unitIx);
                        m.x = a.x;
                        m.y = a.y;
                        outbox.push_back(m);
                        if (!MoveWithoutReactions(&u, a.x, a.y)) {
                            outbox.pop_back();
                            continue;
                        }
                        // The attacks the move draws from here are reactions.
                        const size_t reactionsFrom = outbox.size();
                        TriggerReactionCombat(&u);
                        for (size_t k = reactionsFrom; k < outbox.size(); ++k)
                            outbox[k].flag = 2;
                        ++own[SENT_MOVE];
                        close(from);
                        // Every third move that may still be taken back is.
                        if (++moves % 3 == 0 && gUndoAvailable && u.status == UNIT_STATUS_ON_MAP) {
                            const size_t undoFrom = outbox.size();
                            ASSERT_TRUE(UndoMove(&u, false));
                            ASSERT_EQ(outbox.size(), undoFrom + 1);
                            ++own[SENT_ABORT_MOVE];
                            actionEnds.push_back(outbox.size());
                            after.push_back(CaptureMachine());
                        }
                    }
                    captures += owners() != before;
                    if (gScenarioResult != RESULT_NONE) break;
                }
            outbox.push_back(Envelope(SENT_END_TURN, gCurrentPlayer, 0));
            const size_t from = outbox.size() - 1;
            EndTurn();
            // The end of a turn rolls the weather: its dice go with the message.
            std::memcpy(outbox[from].dice, gDiceTable, sizeof gDiceTable);
            ++own[SENT_END_TURN];
            close(from);
        }
        gOutbox = nullptr;
        // The game must have met what the test is about.
        EXPECT_GE(own[SENT_ATTACK], 3);
        if (!animated) EXPECT_GE(own[SENT_ABORT_MOVE], 1) << "undo";
        int reactions = 0;
        for (const Sent& m : outbox)
            reactions += m.kind == SENT_ATTACK && m.flag == 2;
        EXPECT_GE(reactions, 1) << "reaction fire";
        int ambushes = 0;
        for (const Sent& m : outbox)
            ambushes += m.kind == SENT_ATTACK && m.ambush;
        EXPECT_GE(ambushes, 1) << "ambush";
        EXPECT_GE(nested[SENT_TRIGGER], 1) << "trigger";
        EXPECT_GE(captures, 1);
        EXPECT_GE(own[SENT_END_TURN], 4) << "turns of every slot";

        // The second machine: another local slot, its own local options and generator.
        ResetLocalState(999);
        RestoreMachine(start);
        JoinAs(1 - acting);
        size_t next = 0;
        for (size_t i = 0; i < actionEnds.size(); ++i) {
            for (; next < actionEnds[i]; ++next)
                Play(outbox[next]);
            const long at = FirstDifference(after[i], CaptureMachine());
            ASSERT_EQ(at, -1) << "action " << i << " (message " << next - 1 << ", kind "
                              << outbox[next - 1].kind << ", player " << outbox[next - 1].player
                              << ") differs first in " << GameStateMemberAt(at);
        }
    }
};

TEST_F(NetworkLockStep, TwoMachinesWithTheirOwnViewersStayEqual)
{
    PlayOnTwoMachines(false, 0);
}

// The moves shown as the map screen and the computer show them, each watched by the side
// that makes it on one machine and by the other side on the other.
TEST_F(NetworkLockStep, AnimatedMovesWatchedFromEitherSideStayEqual)
{
    Clock* const clock = gPlatform.clock;
    gPlatform.clock = nullptr; // no clock: each shown move goes straight to its end
    for (int acting : {0, 1}) {
        SCOPED_TRACE(acting ? "acting machine on side 1" : "acting machine on side 0");
        if (acting) SetUp();
        PlayOnTwoMachines(true, acting);
        if (HasFatalFailure()) break;
    }
    gPlatform.clock = clock;
    sAnimated = false;
}

} // namespace
