// Every message type's fields are checked before its handler runs: a message with one
// bad field is numbered and receipted like any other, then voided, and changes nothing.
// The game is the default scenario with the peer seated in slot 1, whose turn it is.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "data/Equip.h"
#include "data/Files.h"
#include "data/Scenario.h"
#include "engine/Gui.h"
#include "shell/Scenscrn.h"
#include "rules/Random.h"
#include "network/Mpscreen.h"
#include "data/Victory.h"
#include "network/NetFixture.h"
#include "shell/Mapclick.h"
#include "platform/Kernel.h"
#include "rules/GameState.h"
#include "rules/Rating.h"
#include "rules/Unitmove.h"
#include "rules/Hex.h"
#include "support/BadFields.h"
#include "support/MachineState.h"
#include "support/RulesActions.h"
#include "support/TestSupport.h"

namespace {

class Validation : public NetFixture {
  protected:
    static void SetUpTestSuite()
    {
        sUser = new TempDir;
        KernelSetFolders(DatasetDir(), sUser->path());
        const std::string catalogue = GamePath(DatasetDir() + "equip97.eqp");
        sReady = InitDataPaths() && LoadEquipmentFile(catalogue.c_str());
    }
    static void TearDownTestSuite()
    {
        KernelSetFolders("", "");
        delete sUser;
    }
    void SetUp() override
    {
        NetFixture::SetUp();
        ASSERT_TRUE(sReady);
        char path[MAX_PATH_CHARS];
        gGameState = GameState{};
        ASSERT_TRUE(LoadScenarioFile(MakeScenarioPath("dunmere.scn", path), false, true));
        gCurrentPlayer = 1;
        gGameMode = MODE_MAIN_MAP;
        HostWithPeer();
    }
    void TearDown() override
    {
        gCurrentPlayer = -1;
        NetFixture::TearDown();
    }
    static TempDir* sUser;
    static bool sReady;
};
TempDir* Validation::sUser = nullptr;
bool Validation::sReady = false;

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
    for (UnitRecord& u : gUnits[1]) {
        if (u.status != UNIT_STATUS_ON_MAP || !IsGroundUnit(u)) continue;
        u.flags |= UNIT_FLAG_MAY_ACT | UNIT_FLAG_MAY_FIRE;
        ResetMovePoints(&u);
        FillMoveMaps(&u, 255, 255);
        for (int y = 1; y < gMapRows - 1 && tx < 0; ++y)
            for (int x = 1; x < gMapColumns - 1 && tx < 0; ++x)
                if (HexDistance(x, y, u.x, u.y) >= 2 && GetHexMoveValue(x, y) != 255) {
                    tx = x;
                    ty = y;
                }
        if (tx >= 0) {
            mover = &u;
            break;
        }
    }
    ASSERT_TRUE(mover);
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
