// Covers Src/protocol/Remote.cpp (the validators).
// Every message type's fields are checked before its handler runs: a message with one
// bad field is numbered and receipted like any other, then voided, and changes nothing.
// The game is the default scenario with the peer seated in slot 1, whose turn it is.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "data/Equip.h"
#include "data/Files.h"
#include "data/Scenario.h"
#include "data/Text.h"
#include "data/ScenarioList.h"
#include "engine/Gui.h"
#include "engine/Modal.h"
#include "gamefile/Scenario.h"
#include "shell/Scenscrn.h"
#include "rules/Random.h"
#include "network/Mpscreen.h"
#include "network/NetFixture.h"
#include "shell/Chat.h"
#include "platform/Kernel.h"
#include "rules/GameState.h"
#include "rules/Rating.h"
#include "rules/Unitmove.h"
#include "rules/Hex.h"
#include "rules/Place.h"
#include "rules/PurchaseRules.h"
#include "rules/Spotting.h"
#include "rules/Supply.h"
#include "data/Map.h"
#include "support/BadFields.h"
#include "support/MachineState.h"
#include "support/RulesActions.h"
#include "support/TestSupport.h"
#include "support/World.h"

namespace {

class Validation : public NetFixture {
  protected:
    static void SetUpTestSuite() { sReady = LoadDataSet(); }
    static void TearDownTestSuite() { ReleaseDataSet(); }
    void SetUp() override
    {
        NetFixture::SetUp();
        ASSERT_TRUE(sReady);
        ASSERT_TRUE(LoadWorldScenario());
        // The world's scenario is being played, as after a start: its actions count.
        NoteScenarioStarted();
        gScenarioResult = 255;
        gCurrentPlayer = 1;
        gGameMode = MODE_MAIN_MAP;
        HostWithPeer();
    }
    void TearDown() override
    {
        gCurrentPlayer = -1;
        NoteScenarioLeft();
        NetFixture::TearDown();
    }

    // The peer's ground unit furthest east, made ready to move, and the first hex of its
    // movement map, row by row inside the map's edge, that `ok` takes; false when the
    // peer has no such unit or the unit no such hex.
    template <typename Ok> static bool EastMover(UnitRecord*& mover, int& tx, int& ty, Ok ok)
    {
        UnitRecord* east = nullptr;
        for (UnitRecord& u : gUnits[1])
            if (u.status == UNIT_STATUS_ON_MAP && IsGroundUnit(u) && (!east || u.x > east->x))
                east = &u;
        if (!east) return false;
        east->flags |= UNIT_FLAG_MAY_ACT | UNIT_FLAG_MAY_FIRE;
        ResetMovePoints(east);
        FillMoveMaps(east, 255, 255);
        tx = ty = -1;
        for (int y = 1; y < gMapRows - 1 && tx < 0; ++y)
            for (int x = 1; x < gMapColumns - 1 && tx < 0; ++x)
                if (GetHexMoveValue(x, y) != 255 && ok(*east, x, y)) {
                    tx = x;
                    ty = y;
                }
        mover = tx >= 0 ? east : nullptr;
        return mover != nullptr;
    }

    static inline bool sReady = false;
};

TEST_F(Validation, OneBadFieldVoidsTheMessageAfterItsReceipt)
{
    int32_t number = 0;
    for (const BadField& c : BadFields()) {
        const MachineState before = CaptureMachine();
        const MultiPlayerRecord table1 = gMultiPlayerTable[1];
        const uint32_t faults = gNetDropStats.fieldFaults;
        PeerSendMessage(c.type, c.payload.data(), int(c.payload.size()), ++number);
        ReceiveMessages();
        EXPECT_EQ(gNetDropStats.fieldFaults, faults + 1) << c.what;
        EXPECT_EQ(FirstDifference(before, CaptureMachine()), -1) << c.what;
        EXPECT_EQ(std::memcmp(&table1, &gMultiPlayerTable[1], sizeof table1), 0) << c.what;
        EXPECT_EQ(gLastReceived[1], number) << c.what;
        const std::vector<Wire> w = PeerRead();
        EXPECT_EQ(Count(w, MSG_RECEIPT), 1) << c.what;
        EXPECT_TRUE(NetworkOpen()) << c.what;
    }
    EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
}

TEST_F(Validation, AGoodMessageStillPlaysAfterTheBadOnes)
{
    int32_t number = 0;
    for (const BadField& c : BadFields())
        PeerSendMessage(c.type, c.payload.data(), int(c.payload.size()), ++number);
    PeerChat("still here", ++number);
    ReceiveMessages();
    ASSERT_GT(gChatIx, 0);
    EXPECT_STREQ(gChatLines[gChatIx - 1].text, "still here");
}

// Sends one message from the peer in slot 1 and plays it.
class Checks : public Validation {
  protected:
    template <typename T> void Send(int type, const T& m)
    {
        PeerSendMessage(type, &m, sizeof m, ++number);
        ReceiveMessages();
    }
    // The message was voided after its receipt and left the machine as it was.
    template <typename T>::testing::AssertionResult Voided(int type, const T& m)
    {
        const MachineState before = CaptureMachine();
        const uint32_t faults = gNetDropStats.fieldFaults;
        Send(type, m);
        if (gNetDropStats.fieldFaults != faults + 1)
            return ::testing::AssertionFailure() << "played";
        if (const long at = FirstDifference(before, CaptureMachine()); at >= 0)
            return ::testing::AssertionFailure() << "changed " << GameStateMemberAt(at);
        return ::testing::AssertionSuccess();
    }
    // A unit bought for the peer's slot as its purchase message would buy it.
    int16_t BuyWaiting(int equipment)
    {
        PurchaseRequest r = gDefaultPurchaseRequest;
        r.equipment = uint16_t(equipment);
        r.player = 1;
        r.fromMessage = 1;
        return BuyUnit(r);
    }
    int32_t number = 0;
};

// Slot 1's own infantry, as the scenario gives it.
constexpr int EQ_EAST_INFANTRY = 47;

// A record in use whose own player and index are not its place: every handler that
// names a unit refuses it, since the rules would act on the record it says it is.
TEST_F(Checks, ARecordOutOfItsPlaceNamesNoUnit)
{
    struct Stray {
        uint8_t player;
        int16_t unitIx;
    };
    for (const Stray s : {Stray{0, 0}, Stray{1, 1}}) {
        UnitRecord& stray = gUnits[1][99];
        stray = gUnits[1][2];
        stray.player = s.player;
        stray.unitIx = s.unitIx;
        SCOPED_TRACE(testing::Message() << "record 99 says " << int(s.player) << "/" << s.unitIx);
        EXPECT_TRUE(Voided(MSG_SELL_UNIT, SellUnitMsg{1, 99, 0}));
        EXPECT_TRUE(Voided(MSG_DESTROY_UNIT, DestroyUnitMsg{1, 99, 0}));
        EXPECT_TRUE(Voided(MSG_MOVE_UNIT, MoveUnitMsg{1, 99, 3, 3}));
        EXPECT_TRUE(Voided(MSG_SET_ACTIVE_UNIT, SetActiveUnitMsg{1, 99, 0}));
        EXPECT_TRUE(Voided(MSG_PICKUP_UNIT, UnitRefMsg{1, 99}));
    }
    gUnits[1][99] = UnitRecord{};
}

// A sale gives back what the unit is worth by the rules, whatever the message says.
TEST_F(Checks, ASaleRefundsWhatTheRulesGive)
{
    const int16_t ix = BuyWaiting(EQ_EAST_INFANTRY);
    ASSERT_GE(ix, 0);
    const UnitRecord& u = gUnits[1][ix];
    ASSERT_EQ(int(u.status), UNIT_STATUS_WAITING);
    // A fresh unit at full strength, grade 0, without attachments: ten times the value.
    const int worth = 10 * int(gEquipment[EQ_EAST_INFANTRY].value);
    ASSERT_GT(worth, 0);
    for (int refund : {worth + 1000, worth - 1, 0, 30000})
        EXPECT_TRUE(Voided(MSG_SELL_UNIT, SellUnitMsg{1, ix, int16_t(refund)})) << refund;
    const int prestige = gPrestige[1];
    Send(MSG_SELL_UNIT, SellUnitMsg{1, ix, int16_t(worth)});
    EXPECT_EQ(int(u.status), UNIT_STATUS_FREE);
    EXPECT_EQ(int(gPrestige[1]), prestige + worth);
}

// Replacements bring the men the rules allow, with the experience they dilute to.
TEST_F(Checks, ReplacementsBringWhatTheRulesAllow)
{
    UnitRecord* u = nullptr;
    for (UnitRecord& v : gUnits[1])
        if (v.status == UNIT_STATUS_ON_MAP && IsGroundUnit(v) && v.maxStrength == 10 &&
            GetMaxStrength(&v) == 10 && GetUnitGrade(&v) == 0 && !v.attachments[0] &&
            !v.attachments[1] && FindAdjacentEnemy(v.x, v.y, &v) == 0 &&
            GetHexTerrain(v.x, v.y) != TERRAIN_SAND) {
            u = &v;
            break;
        }
    ASSERT_TRUE(u);
    // Infantry at 6 of 10 with no earlier replacements takes 4 men; at grade 0 they
    // dilute experience 300 to 300 x 6 / 10 = 180, level 1.
    u->strength = 6;
    u->replacements = 0;
    u->experience = 300;
    u->level = 3;
    u->flags &= ~(UNIT_FLAG_DONE | UNIT_FLAG_ATTACKED | UNIT_FLAG_MOVED | UNIT_FLAG_FREE_ACTION);
    ResetMovePoints(u);
    const int16_t ix = u->unitIx;
    struct Lie {
        uint8_t added;
        int16_t experience, cost;
    };
    for (const Lie l :
         {Lie{24, 180, 0}, Lie{20, 180, 0}, Lie{5, 180, 0}, Lie{4, 300, 0}, Lie{4, 180, 5}})
        EXPECT_TRUE(Voided(MSG_REPLACEMENTS, ReplacementsMsg{1, l.added, l.experience, ix, l.cost}))
            << int(l.added) << " men, experience " << l.experience << ", cost " << l.cost;
    Send(MSG_REPLACEMENTS, ReplacementsMsg{1, 4, 180, ix, 0});
    EXPECT_EQ(int(u->strength), 10);
    EXPECT_EQ(int(u->experience), 180);
    EXPECT_EQ(int(u->level), 1);
    EXPECT_EQ(int(u->replacements), 1);
    EXPECT_TRUE(u->flags & UNIT_FLAG_DONE);
    // Done now: a second helping is refused.
    EXPECT_TRUE(Voided(MSG_REPLACEMENTS, ReplacementsMsg{1, 0, 180, ix, 0}));
}

// Taking a move back restores the move this machine played, and nothing else.
TEST_F(Checks, AnAbortRestoresOnlyTheMoveItNames)
{
    // What each side sees as play begins: a move that shows nothing new may be taken back.
    UpdateEnemySpotted(0);
    UpdateEnemySpotted(1);
    // The unit furthest east, far from the west's units: its step shows it nothing new.
    UnitRecord* mover = nullptr;
    int tx = -1, ty = -1;
    ASSERT_TRUE(EastMover(mover, tx, ty, [](const UnitRecord& u, int x, int y) {
        return HexDistance(x, y, u.x, u.y) == 1 &&
               !(gHexMap[y][x].hexFlags & HexTriggerZone(u.side));
    }));
    const int16_t ix = mover->unitIx;
    Send(MSG_SET_ACTIVE_UNIT, SetActiveUnitMsg{1, ix, 0});
    const UnitRecord before = *mover;
    Send(MSG_MOVE_UNIT, MoveUnitMsg{1, ix, int16_t(tx), int16_t(ty)});
    ASSERT_EQ(int(mover->x), tx);
    ASSERT_TRUE(gUndoAvailable) << "the move revealed something";

    // The snapshot the mover's machine took, by hand from the record before the move.
    AbortMoveMsg abort{};
    abort.player = 1;
    abort.unitIx = ix;
    abort.undo.currentEquip = before.currentEquip;
    abort.undo.equipIds[0] = before.equipIds[0];
    abort.undo.equipIds[1] = before.equipIds[1];
    abort.undo.x = before.x;
    abort.undo.y = before.y;
    abort.undo.movePoints = before.movePoints;
    abort.undo.entrenchLevel = before.entrenchLevel;
    abort.undo.entrenchPoints = before.entrenchPoints;
    abort.undo.flags = before.flags;
    abort.undo.objectFacing = before.facing;

    AbortMoveMsg elsewhere = abort; // a start hex the unit never stood on
    elsewhere.undo.x = uint16_t(before.x + 3);
    AbortMoveMsg rested = abort; // more points back than the unit had
    rested.undo.movePoints = 99;
    AbortMoveMsg freed = abort; // flags the unit never had: free of its turn's end
    freed.undo.flags = (abort.undo.flags | UNIT_FLAG_HOLD) ^ UNIT_FLAG_DONE;
    AbortMoveMsg seized = abort; // a capture the move never made, with a rewritten hex
    seized.undo.captured = 1;
    seized.undo.capturedX = 3;
    seized.undo.capturedY = 3;
    seized.undo.capturedBefore = gHexMap[3][3];
    seized.undo.capturedBefore.hexFlags ^= HEX_SUPPLY;
    seized.undo.capturePrestige = -500;
    AbortMoveMsg other = abort; // another unit sent back with this one's snapshot
    other.unitIx = int16_t(ix == 2 ? 3 : 2);
    AbortMoveMsg turned = abort; // facing another way than it stood
    turned.undo.objectFacing = int16_t((before.facing + 5) & 15);
    const std::pair<const char*, AbortMoveMsg> lies[] = {
        {"elsewhere", elsewhere}, {"rested", rested}, {"freed", freed},
        {"seized", seized},       {"other", other},   {"turned", turned}};
    for (const auto& [what, m] : lies)
        EXPECT_TRUE(Voided(MSG_ABORT_MOVE, m)) << what;
    EXPECT_EQ(int(mover->x), tx);

    Send(MSG_ABORT_MOVE, abort);
    EXPECT_EQ(int(mover->x), int(before.x));
    EXPECT_EQ(int(mover->y), int(before.y));
    EXPECT_EQ(int(mover->movePoints), int(before.movePoints));
    EXPECT_FALSE(gUndoAvailable);
    // Once taken back, the same message takes back nothing.
    EXPECT_TRUE(Voided(MSG_ABORT_MOVE, abort));
}

// A placement goes through the placement test, for a unit that waits to be placed.
TEST_F(Checks, APlacementMustPassThePlacementTest)
{
    const int16_t ix = BuyWaiting(EQ_EAST_INFANTRY);
    ASSERT_GE(ix, 0);
    UnitRecord* u = &gUnits[1][ix];
    gTurnNumber = 2;
    gEditorDeploy = 0;
    int badX = -1, badY = -1, goodX = -1, goodY = -1;
    for (int y = 1; y < gMapRows - 1; ++y)
        for (int x = 1; x < gMapColumns - 1; ++x) {
            if (!IsPlaceableHex(x, y, u)) continue;
            const bool ok = CanPlaceUnit(x, y, u);
            if (!ok && badX < 0) badX = x, badY = y;
            if (ok && goodX < 0) goodX = x, goodY = y;
        }
    ASSERT_GE(badX, 0);
    ASSERT_GE(goodX, 0);
    EXPECT_TRUE(Voided(MSG_PLACE_UNIT, PlaceUnitMsg{int16_t(badX), int16_t(badY), 1, ix, 1, 0}));
    EXPECT_EQ(int(u->status), UNIT_STATUS_WAITING);
    Send(MSG_PLACE_UNIT, PlaceUnitMsg{int16_t(goodX), int16_t(goodY), 1, ix, 0, 0});
    EXPECT_EQ(int(u->status), UNIT_STATUS_ON_MAP);
    EXPECT_EQ(int(u->x), goodX);
    EXPECT_EQ(int(u->y), goodY);
    // On the map now: a second placement would move it.
    EXPECT_TRUE(Voided(MSG_PLACE_UNIT, PlaceUnitMsg{int16_t(goodX), int16_t(goodY), 1, ix, 0, 0}));
}

// A clock whose rests run a hook: the rests of an animation inside a message's play are
// where the interface pumps the network again (a prompt, the chat entry).
class PumpingClock : public ManualClock {
  public:
    void SleepMs(uint32_t ms) override
    {
        ManualClock::SleepMs(ms);
        if (hook && !inHook) {
            inHook = true;
            hook();
            inHook = false;
        }
    }
    std::function<void()> hook;
    bool inHook = false;
};

// A pump inside a message's play plays receipts only: the peer's next message waits for
// the outer pump, so that no message is played inside another.
TEST_F(Validation, APumpInsideAMessagesPlayTakesOnlyReceipts)
{
    // One of the peer's units and a hex it can reach.
    UnitRecord* mover = nullptr;
    int tx = -1, ty = -1;
    ASSERT_TRUE(EastMover(mover, tx, ty, [](const UnitRecord& u, int x, int y) {
        return HexDistance(x, y, u.x, u.y) >= 2;
    }));
    PumpingClock clock;
    PlatformServices services = platform.Services();
    services.clock = &clock;
    SetPlatformServices(services);
    gFogOfWar = 0; // the move is seen, and so animated

    // Owed a receipt for a line of this machine's; then the peer moves, answers the
    // line and chats.
    MessageChat("mine", gMyPlayerSlot, 5, 0);
    const std::vector<Wire> mine = PeerRead();
    ASSERT_EQ(Count(mine, MSG_CHAT), 1);
    const int32_t owed = mine.back().header.number;
    auto cached = [owed] {
        for (const SendCacheEntry& e : gSendCache)
            if (e.inUse && e.number == owed) return true;
        return false;
    };
    ASSERT_TRUE(cached());
    const MoveUnitMsg move{1, mover->unitIx, int16_t(tx), int16_t(ty)};
    PeerSendMessage(MSG_MOVE_UNIT, &move, sizeof move, 1);
    PeerReceipt(owed);
    PeerChat("after the move", 2);

    int nested = 0;
    bool chatInside = false, receiptInside = true;
    clock.hook = [&] {
        ++nested;
        ReceiveMessages();
        chatInside |= gChatIx > 0;
        receiptInside &= !cached();
    };
    ReceiveMessages();
    clock.hook = nullptr;
    ASSERT_GT(nested, 0) << "the move's play never rested";
    EXPECT_FALSE(chatInside) << "the chat was played inside the move";
    EXPECT_TRUE(receiptInside) << "the receipt waited for the outer pump";
    EXPECT_EQ(mover->x, tx);
    EXPECT_EQ(mover->y, ty);
    ReceiveMessages();
    ASSERT_EQ(gChatIx, 1);
    EXPECT_STREQ(gChatLines[0].text, "after the move");
    SetPlatformServices(platform.Services());
    gFogOfWar = 1;
}

// A player who quits during a game ends it for his side; the notice that he left stands
// over the result screen it brought, not hidden under it.
TEST_F(Validation, AQuitInAGameIsToldOverTheResult)
{
    PlayerQuitMsg quit{1, 0};
    PeerSendMessage(MSG_PLAYER_QUIT, &quit, sizeof quit, 1);
    ReceiveMessages();
    EXPECT_EQ(gGameMode, MODE_MESSAGE_BOX);
    EXPECT_EQ(gLastGameMode, MODE_SCORE) << "the result is not under the notice";
    EXPECT_EQ(std::string(gMessageText), std::string("Peer ") + GuiText(446) + " ");
    EXPECT_TRUE(NetworkOpen()) << "a quit of the game alone keeps the session";
}

// An action of a game that has ended here (its result came, or the player left it for
// the game room) is receipted and changes nothing; once a game goes on, actions play.
TEST_F(Validation, AnActionOfAGameThatEndedHereChangesNothing)
{
    struct Case {
        const char* why;
        void (*end)();
    };
    static const Case kCases[] = {
        {"the result came", [] { gScenarioResult = 0; }},
        {"left for the room", [] { NoteScenarioLeft(); }},
    };
    const uint8_t dice[DICE_BLOCK_SIZE] = {};
    int32_t number = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        c.end();
        const MachineState before = CaptureMachine();
        const int32_t mode = gGameMode;
        const uint32_t dropped = gNetDropStats.endedGame;
        PeerSendMessage(MSG_END_OF_TURN, dice, sizeof dice, ++number);
        ReceiveMessages();
        EXPECT_EQ(gNetDropStats.endedGame, dropped + 1);
        EXPECT_EQ(gGameMode, mode) << "a screen of the ended game opened";
        EXPECT_EQ(FirstDifference(before, CaptureMachine()), -1) << "the turn moved on";
        EXPECT_EQ(gLastReceived[1], number);
        EXPECT_EQ(Count(PeerRead(), MSG_RECEIPT), 1);
        NoteScenarioStarted();
        gScenarioResult = 255;
    }
    // The same end of turn in a game going on passes the turn.
    PeerSendMessage(MSG_END_OF_TURN, dice, sizeof dice, ++number);
    ReceiveMessages();
    EXPECT_NE(int(gCurrentPlayer), 1);
}

// The host's start: refused while a scenario slot is not held; then the seed goes
// before the start, the start's table is the one the host plays from (no computer
// player or active slot left from an earlier game), and fog of war is on. Esc starts
// only from the game room.
TEST_F(Validation, TheHostStartsFromOneTableWithTheSeedFirst)
{
    BuildScenarioList(2);
    ASSERT_TRUE(SelectMultiScenarioByName("dunmere.scn"));
    const int16_t selected = gSelectedScenario;
    gPlayerTable[1].computer = 1; // left from a game against the computer
    gPlayerTable[3].active = 1;
    gFogOfWar = 0;

    gMultiPlayerTable[1].used = 0;
    EXPECT_FALSE(StartMPlayGame()) << "slot 1 of the scenario is held by nobody";
    gMultiPlayerTable[1].used = 1;
    EXPECT_TRUE(PeerRead().empty());
    // Esc away from the game room does nothing.
    ASSERT_NE(MultiPlayTopPanel(), PANEL_GAME_ROOM);
    StartMPlayGameCommand();
    EXPECT_TRUE(PeerRead().empty());
    EXPECT_EQ(gSelectedScenario, selected);

    gPanelStack[0] = PANEL_GAME_ROOM;
    gPanelTop = 0;
    StartMPlayGameCommand();
    gPanelTop = -1;
    const std::vector<Wire> sent = PeerRead();
    std::vector<int> types;
    for (const Wire& w : sent)
        types.push_back(w.header.type);
    ASSERT_EQ(types, (std::vector<int>{MSG_SET_SEED, MSG_START}));
    int32_t seed;
    ASSERT_EQ(sent[0].payload.size(), sizeof seed);
    std::memcpy(&seed, sent[0].payload.data(), sizeof seed);
    EXPECT_EQ(seed, gRandomSeed);
    ASSERT_EQ(sent[1].payload.size(), size_t(START_TABLE_SIZE) + std::strlen("dunmere.scn"));
    EXPECT_EQ(std::string(sent[1].payload.begin() + START_TABLE_SIZE, sent[1].payload.end()),
              "dunmere.scn");
    PlayerRecord table[4];
    std::memcpy(table, sent[1].payload.data(), sizeof table);
    EXPECT_EQ(std::memcmp(table, gPlayerTable, sizeof table), 0);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(table[slot].computer, 0) << slot;
    EXPECT_EQ(table[0].active, 1);
    EXPECT_EQ(table[1].active, 1);
    EXPECT_EQ(table[3].active, 0);
    EXPECT_EQ(gFogOfWar, 1);
    EXPECT_GE(gCurrentPlayer, 0) << "play has begun";
    EXPECT_EQ(gScenarioCount, 0) << "the room's list is freed";
}

} // namespace
