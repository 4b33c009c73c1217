// Covers Src/protocol/comm.cpp with the network layer above it.
// The game-message protocol on the in-process network as the game plays it: hosting
// and joining through the set-up screen's calls, receipts, resends, the send cache, and
// the sessions that frame them. The protocol alone is tested in tests/protocol.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/ScenarioList.h"
#include "data/Text.h"
#include "engine/Gui.h"
#include "engine/Modal.h"
#include "network/Mpscreen.h"
#include "network/NetFixture.h"
#include "platform/Clock.h"
#include "shell/Gameopts.h"
#include "shell/Chat.h"
#include "shell/Scenscrn.h"

namespace {

using Protocol = NetFixture;

int ChatLinesHeld()
{
    return gChatIx;
}

TEST_F(Protocol, HostingSeatsTheJoinerAndTellsItEverything)
{
    HostWithPeer();
    EXPECT_EQ(gMyPlayerSlot, 0);
    EXPECT_TRUE(gIsHost);
    EXPECT_TRUE(AllMultiPlayersJoined());
    EXPECT_STREQ(gMultiPlayerTable[1].name, "Peer");
    // Every receipt came back: nothing waits in the send cache.
    for (const SendCacheEntry& e : gSendCache)
        EXPECT_FALSE(e.inUse);
}

TEST_F(Protocol, AResendRequestGetsTheCachedMessageWithItsNumber)
{
    HostWithPeer();
    MessageChat("are you there", 0, 5, 0);
    const std::vector<Wire> first = PeerRead();
    ASSERT_EQ(first.size(), 1u);
    const int32_t number = first[0].header.number;
    ResendMsg r{number, 1};
    PeerSendMessage(MSG_RESEND, &r, sizeof r, 0, gMyPlayerId);
    ReceiveMessages();
    const std::vector<Wire> again = PeerRead();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].header.type, MSG_CHAT);
    EXPECT_EQ(int32_t(again[0].header.number), number);
    EXPECT_EQ(again[0].to, peerId);
    EXPECT_EQ(again[0].payload, first[0].payload);
}

TEST_F(Protocol, ReceiptsAreCreditedToTheSenderAfterASwap)
{
    HostWithPeer();
    // One message owed before the swap, one after.
    MessageChat("before", 0, 5, 0);
    SwapMultiPlayer(0, 1, MADE_HERE);
    EXPECT_EQ(gMyPlayerSlot, 1);
    EXPECT_EQ(int32_t(gMultiPlayerTable[0].playerID), peerId);
    MessageChat("after", 1, 5, 0);
    std::vector<Wire> w = PeerRead();
    ASSERT_EQ(w.size(), 3u); // chat, swap, chat
    // The peer still names its old slot in the receipts: its id decides.
    for (const Wire& x : w)
        PeerReceipt(x.header.number, 1);
    ReceiveMessages();
    for (const SendCacheEntry& e : gSendCache)
        EXPECT_FALSE(e.inUse) << "message " << e.number << " still waits";
    for (const ReceiptEntry& r : gReceiptTable)
        EXPECT_FALSE(r.pending);
}

TEST_F(Protocol, AFullSendCacheWaitsForAReceipt)
{
    HostWithPeer();
    for (int i = 0; i < SEND_CACHE_SIZE; ++i)
        MessageChat("unanswered", 0, 5, 0);
    std::vector<Wire> w = PeerRead();
    ASSERT_EQ(w.size(), size_t(SEND_CACHE_SIZE));
    for (const SendCacheEntry& e : gSendCache)
        ASSERT_TRUE(e.inUse);
    // The 21st send cannot go until a receipt frees an entry: one is on its way.
    PeerReceipt(w[0].header.number);
    const uint32_t before = platform.clock.now;
    MessageChat("twenty-first", 0, 5, 0);
    EXPECT_EQ(Count(PeerRead(), MSG_CHAT), 1);
    int inUse = 0;
    for (const SendCacheEntry& e : gSendCache)
        inUse += e.inUse != 0;
    EXPECT_EQ(inUse, SEND_CACHE_SIZE);
    EXPECT_LT(platform.clock.now - before, SEND_CACHE_WAIT_MS);
}

// A session that ends while every send-cache entry waits for its receipt: the waiting
// send gives up at once, nothing stays cached, and the player is at the start menu with
// the notice of who went (the joiner that left, or the host).
TEST_F(Protocol, ASessionLostDuringTheSendCacheWaitEndsTheWaitAtOnce)
{
    struct Case {
        bool machineHosts;
        std::string notice;
    };
    // The player who left named between texts 326 and 446; text 327 alone.
    for (const Case& c : {Case{true, std::string(GuiText(326)) + " Peer " + GuiText(446) + " "},
                          Case{false, GuiText(327)}}) {
        SCOPED_TRACE(c.machineHosts ? "the joiner left" : "the host left");
        if (c.machineHosts) {
            HostWithPeer();
        } else {
            peer = hub.CreateEndpoint();
            ResetMultiPlayState();
            JoinPeerSession();
        }
        gGameMode = MODE_MAIN_MAP;
        for (int i = 0; i < SEND_CACHE_SIZE; ++i)
            MessageChat("unanswered", gMyPlayerSlot, 5, 0);
        ASSERT_EQ(Count(PeerRead(), MSG_CHAT), SEND_CACHE_SIZE);
        peer->Close();
        std::strcpy(gMessageText, "none");
        const uint32_t before = platform.clock.now;
        EXPECT_NO_THROW(MessageChat("into the void", gMyPlayerSlot, 5, 0));
        EXPECT_LT(platform.clock.now - before, SEND_CACHE_WAIT_MS);
        EXPECT_FALSE(NetworkOpen());
        EXPECT_TRUE(gSessionLost);
        for (const SendCacheEntry& e : gSendCache)
            EXPECT_FALSE(e.inUse) << "message " << e.number << " is still kept";
        for (const ReceiptEntry& r : gReceiptTable)
            EXPECT_FALSE(r.pending);
        EXPECT_TRUE(gGameMode == MODE_START_MENU || gLastGameMode == MODE_START_MENU);
        EXPECT_EQ(std::string(gMessageText), c.notice);
    }
}

TEST_F(Protocol, AMessageToAllWithNobodyElseSeatedCompletesAtOnce)
{
    ASSERT_TRUE(GetServiceProvider(0));
    gNumPlayersInGame = 2;
    ASSERT_TRUE(CreateNewSession());
    gNetworkGame = 1;
    MessageChat("alone", 0, 5, 0);
    for (const SendCacheEntry& e : gSendCache)
        EXPECT_FALSE(e.inUse);
}

TEST_F(Protocol, TheTableIsReceiptedWithTheSlotItAssigns)
{
    JoinPeerSession();
    // JoinPeerSession read the receipt away; send a second table moving this machine.
    SetAllPlayersMsg table{};
    table.entries[0] = {1, peerId, 2, "Peer"};
    table.entries[2] = {1, gMyPlayerId, 0, "Mine"};
    PeerSendMessage(MSG_SET_ALL_PLAYERS, &table, sizeof table, 2);
    ReceiveMessages();
    EXPECT_EQ(gMyPlayerSlot, 2);
    const std::vector<Wire> w = PeerRead();
    ASSERT_EQ(Count(w, MSG_RECEIPT), 1);
    ReceiptMsg r;
    std::memcpy(&r, w[0].payload.data(), sizeof r);
    EXPECT_EQ(r.slot, 2);
    EXPECT_EQ(int32_t(r.number), 2);
}

TEST_F(Protocol, ASecondSessionInOneRunNumbersFromOneAgain)
{
    HostWithPeer();
    for (int i = 0; i < 5; ++i)
        MessageChat("first session", 0, 5, 0);
    PeerRead();
    CloseNetworkSession();
    peer->Close();
    // Back through the set-up screen: a fresh start.
    ResetMultiPlayState();

    JoinPeerSession("Second");
    MessageChat("hello again", gMyPlayerSlot, 5, 0);
    const std::vector<Wire> w = PeerRead();
    ASSERT_EQ(Count(w, MSG_CHAT), 1);
    EXPECT_EQ(int32_t(w.back().header.number), 1);
    // The host's next message after its table plays too.
    PeerChat("welcome", 2);
    ReceiveMessages();
    EXPECT_STREQ(gChatLines[gChatIx - 1].text, "welcome");
}

TEST_F(Protocol, AnUnknownPlayerWaitsUntilATableNamesIt)
{
    ASSERT_TRUE(GetServiceProvider(0));
    gNumPlayersInGame = 3;
    ASSERT_TRUE(CreateNewSession());
    gNetworkGame = 1;
    // A second endpoint plays a player the machine does not know yet.
    std::unique_ptr<NullNetEndpoint> third = hub.CreateEndpoint();
    ASSERT_TRUE(third->InitializeConnection(0));
    NetSessionDesc found[1];
    ASSERT_EQ(third->EnumSessions(found, 1), 1);
    ASSERT_TRUE(third->OpenJoin(found[0].instance));
    int32_t thirdId = 0;
    ASSERT_TRUE(third->CreatePlayer("Third", thirdId));
    ChatMsg m{};
    std::strcpy(m.text, "early");
    m.kind = 5;
    m.senderSlot = NO_SLOT;
    const std::vector<uint8_t> d = Datagram(MSG_CHAT, &m, sizeof m, 1, NO_SLOT);
    // Its chat comes ahead of the notice that it joined.
    NetMessage early;
    early.from = thirdId;
    early.length = uint16_t(d.size());
    std::memcpy(early.data, d.data(), d.size());
    std::deque<NetMessage> q;
    q.swap(mine->queue);
    mine->Deliver(early);
    for (const NetMessage& n : q)
        mine->Deliver(n);
    ReceiveMessages();
    // The notice seated it; then its chat played.
    EXPECT_EQ(int32_t(gMultiPlayerTable[1].playerID), thirdId);
    EXPECT_EQ(ChatLinesHeld(), 1);
    third->Close();
}

TEST_F(Protocol, ALeavingPlayerSendsEveryoneToTheStartMenu)
{
    HostWithPeer();
    gGameMode = MODE_MAIN_MAP;
    peer->Close();
    ReceiveMessages();
    // The start menu, with the message over it naming the player who left.
    EXPECT_EQ(gLastGameMode, MODE_START_MENU);
    EXPECT_EQ(std::string(gMessageText), std::string(GuiText(326)) + " Peer " + GuiText(446) + " ");
    EXPECT_TRUE(gSessionLost);
    EXPECT_FALSE(NetworkOpen());
}

// A notice that a player nobody seated has gone (a stranger the network let in and out)
// names no seat: the game goes on and nothing is shown.
TEST_F(Protocol, APlayerWithoutASeatLeavesNothingChanged)
{
    HostWithPeer(3);
    gGameMode = MODE_MAIN_MAP;
    gMessageText[0] = 0;
    NetMessage gone;
    gone.systemKind = NET_SYS_PLAYER_DESTROYED;
    gone.playerId = peerId + 40;
    mine->Deliver(gone);
    ReceiveMessages();
    EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
    EXPECT_STREQ(gMessageText, "");
    EXPECT_FALSE(gSessionLost);
    EXPECT_TRUE(NetworkOpen());
}

// Quitting by the options menu tells the others first, with the session kept for them;
// this machine then waits in the game room of the same session.
TEST_F(Protocol, QuittingByTheOptionsMenuSendsTheQuitFirstAndWaitsInTheGameRoom)
{
    HostWithPeer();
    gGameMode = MODE_OPTIONS_MENU;
    gOptionSelected = GO_QUIT_GAME;
    DoGameOption();
    gOptionSelected = -1;
    const std::vector<Wire> sent = PeerRead();
    ASSERT_EQ(Count(sent, MSG_PLAYER_QUIT), 1);
    for (const Wire& w : sent) {
        if (w.header.type != MSG_PLAYER_QUIT) continue;
        PlayerQuitMsg q;
        ASSERT_EQ(w.payload.size(), sizeof q);
        std::memcpy(&q, w.payload.data(), sizeof q);
        EXPECT_EQ(int{q.slot}, 0);
        EXPECT_EQ(int32_t{q.leavesSession}, 0);
    }
    EXPECT_EQ(gGameMode, MODE_MULTIPLAYER);
    EXPECT_EQ(MultiPlayTopPanel(), PANEL_GAME_ROOM);
    EXPECT_TRUE(NetworkOpen());
    EXPECT_TRUE(gKeepNetSession);
    EXPECT_EQ(int{gMultiPlayerTable[1].used}, 1) << "the session's table is kept";
}

// Leaving the game room tells the others this player leaves the session, closes it and
// keeps nothing of it for the next visit.
TEST_F(Protocol, LeavingTheGameRoomLeavesTheSessionAndKeepsNothing)
{
    HostWithPeer();
    gKeepNetSession = 1; // back in the room after a game
    gGameMode = MODE_MULTIPLAYER;
    LeaveGameRoom();
    const std::vector<Wire> sent = PeerRead();
    ASSERT_EQ(Count(sent, MSG_PLAYER_QUIT), 1);
    PlayerQuitMsg q;
    std::memcpy(&q, sent.back().payload.data(), sizeof q);
    EXPECT_EQ(int{q.slot}, 0);
    EXPECT_EQ(int32_t{q.leavesSession}, 1);
    EXPECT_FALSE(NetworkOpen());
    EXPECT_FALSE(gKeepNetSession);
    EXPECT_FALSE(gNetworkGame);
    EXPECT_EQ(gGameMode, MODE_START_MENU);
    // The next visit starts afresh.
    ResetMultiPlayState();
    EXPECT_FALSE(gMultiPlayerTable[0].used);
    EXPECT_EQ(gMyPlayerSlot, NO_SLOT);
}

// The host seats every joiner under a name of its own: one already seated (case aside,
// spaces around it dropped) is told apart by a number, a blank one is the seat's
// "Player N", and every machine gets those names in the host's table.
TEST_F(Protocol, TheHostSeatsJoinersUnderNamesThatReadDifferently)
{
    // The word the data set gives a blank seat's name.
    char word[] = "Player";
    char* const before = gTextTables[TEXT_GUI][873];
    gTextTables[TEXT_GUI][873] = word;
    HostWithPeer(4);
    std::vector<std::unique_ptr<NullNetEndpoint>> more;
    for (const char* name : {"  mine  ", "   "}) {
        more.push_back(hub.CreateEndpoint());
        NetSessionDesc found[1];
        int32_t id = 0;
        ASSERT_TRUE(more.back()->InitializeConnection(0));
        ASSERT_EQ(more.back()->EnumSessions(found, 1), 1);
        ASSERT_TRUE(more.back()->OpenJoin(found[0].instance));
        ASSERT_TRUE(more.back()->CreatePlayer(name, id));
        ReceiveMessages();
    }
    EXPECT_STREQ(gMultiPlayerTable[0].name, "Mine");
    EXPECT_STREQ(gMultiPlayerTable[1].name, "Peer");
    EXPECT_STREQ(gMultiPlayerTable[2].name, "mine (2)");
    EXPECT_STREQ(gMultiPlayerTable[3].name, "Player 4");
    // The last table the peer got names them so.
    SetAllPlayersMsg table{};
    for (const Wire& w : PeerRead())
        if (w.header.type == MSG_SET_ALL_PLAYERS)
            std::memcpy(&table, w.payload.data(), sizeof table);
    EXPECT_STREQ(table.entries[2].name, "mine (2)");
    EXPECT_STREQ(table.entries[3].name, "Player 4");

    // A name as long as a record holds is cut to leave room for its mark.
    const std::string longest(PLAYER_NAME_SIZE - 1, 'a');
    CopyPlayerName(gMultiPlayerTable[0].name, longest.c_str());
    char seat[PLAYER_NAME_SIZE];
    MakeSeatName(1, std::string(PLAYER_NAME_SIZE - 1, 'A').c_str(), seat);
    EXPECT_EQ(std::string(seat), std::string(PLAYER_NAME_SIZE - 5, 'A') + " (2)");
    gTextTables[TEXT_GUI][873] = before;
}

TEST_F(Protocol, ASessionWithAFullTableRefusesAnotherJoiner)
{
    HostWithPeer(2);
    std::unique_ptr<NullNetEndpoint> third = hub.CreateEndpoint();
    ASSERT_TRUE(third->InitializeConnection(0));
    NetSessionDesc found[1];
    ASSERT_EQ(third->EnumSessions(found, 1), 1);
    EXPECT_FALSE(third->OpenJoin(found[0].instance));
}

// One sender that numbers ahead of a gap that never fills takes its own twenty entries
// of the receive cache and no more: another player's message ahead of its own gap is
// still kept, receipted, and played once that gap fills.
TEST_F(Protocol, OneSenderOutOfOrderFillsOnlyItsOwnShareOfTheReceiveCache)
{
    HostWithPeer(3);
    std::unique_ptr<NullNetEndpoint> third = hub.CreateEndpoint();
    ASSERT_TRUE(third->InitializeConnection(0));
    NetSessionDesc found[1];
    ASSERT_EQ(third->EnumSessions(found, 1), 1);
    ASSERT_TRUE(third->OpenJoin(found[0].instance));
    int32_t thirdId = 0;
    ASSERT_TRUE(third->CreatePlayer("Third", thirdId));
    ReceiveMessages();
    ASSERT_EQ(int32_t(gMultiPlayerTable[2].playerID), thirdId);
    PeerRead();

    // The peer skips its number 1 and sends 2 .. 22: twenty are kept, the last dropped.
    for (int32_t n = 2; n <= 22; ++n)
        PeerChat("never played", n);
    ReceiveMessages();
    EXPECT_EQ(gNetDropStats.waitingDropped, 1u);
    EXPECT_EQ(Count(PeerRead(), MSG_RECEIPT), 20);

    // The third player skips its number 1 too: its 2 is kept and receipted all the same.
    auto thirdChat = [&](const char* text, int32_t number) {
        ChatMsg m{};
        std::strncpy(m.text, text, sizeof m.text - 1);
        m.kind = 5;
        m.senderSlot = 2;
        const std::vector<uint8_t> d = Datagram(MSG_CHAT, &m, sizeof m, number, 2);
        third->Send(thirdId, NET_ALL_PLAYERS, d.data(), int(d.size()));
    };
    auto receipts = [&] {
        int n = 0;
        NetMessage m;
        while (third->Receive(m) == NetResult::Ok) {
            GameMessageHeader h;
            if (m.from == NET_SYSTEM_SENDER || m.length < MESSAGE_HEADER_SIZE) continue;
            std::memcpy(&h, m.data, sizeof h);
            n += h.type == MSG_RECEIPT;
        }
        return n;
    };
    receipts();
    thirdChat("second", 2);
    ReceiveMessages();
    EXPECT_EQ(gNetDropStats.waitingDropped, 1u);
    EXPECT_EQ(receipts(), 1);
    EXPECT_EQ(ChatLinesHeld(), 0);
    thirdChat("first", 1);
    ReceiveMessages();
    ASSERT_EQ(ChatLinesHeld(), 2);
    EXPECT_STREQ(gChatLines[0].text, "first");
    EXPECT_STREQ(gChatLines[1].text, "second");
    EXPECT_EQ(gLastReceived[2], 2);
}

// The lobby's four facts in the environment for one test, taken away after it.
class LobbyFacts {
  public:
    LobbyFacts(const char* role, const char* session, const char* player, const char* players)
    {
        const char* values[4] = {role, session, player, players};
        for (int i = 0; i < 4; ++i)
            if (values[i]) setenv(kNames[i], values[i], 1);
    }
    ~LobbyFacts()
    {
        for (const char* n : kNames)
            unsetenv(n);
    }

  private:
    static constexpr const char* kNames[4] = {"VARNHOLT_LOBBY_ROLE", "VARNHOLT_LOBBY_SESSION",
                                              "VARNHOLT_LOBBY_PLAYER", "VARNHOLT_LOBBY_PLAYERS"};
};

using Lobby = NetFixture;

TEST_F(Lobby, WithoutItsFactsTheProgramStartsAsUsual)
{
    EXPECT_EQ(ConnectUsingLobby(), 1);
    EXPECT_FALSE(NetworkOpen());
}

TEST_F(Lobby, MalformedFactsAreToldAndLeaveNothingOpen)
{
    const std::string tooLong(40, 's');
    struct Case {
        const char *role, *session, *player, *players, *why;
    } const cases[] = {
        {"host", "Game", "Ann", nullptr, "the count is missing"},
        {"watch", "Game", "Ann", "2", "neither host nor join"},
        {"host", "", "Ann", "2", "no session"},
        {"host", tooLong.c_str(), "Ann", "2", "a session name over 31 characters"},
        {"join", "127.0.0.1", "", "2", "no player"},
        {"join", "127.0.0.1", "   ", "2", "a name of spaces alone"},
        {"host", "Game", "Ann", "5", "five players"},
        {"host", "Game", "Ann", "1", "one player"},
        {"host", "Game", "Ann", "2x", "not a number"},
        {"host", "Game", "Ann", " 3", "a count with a space before it"},
        {"host", "Game", "Ann", "+3", "a count with a sign"},
        {"host", "Game", "Ann\nBob", "2", "a line break in the name"},
        {"host", "Game\t1", "Ann", "2", "a tab in the session name"},
    };
    gIsHost = 0;
    for (const Case& c : cases) {
        const LobbyFacts facts(c.role, c.session, c.player, c.players);
        testing::internal::CaptureStderr();
        EXPECT_EQ(ConnectUsingLobby(), 2) << c.why;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("lobby"), std::string::npos) << c.why << ": " << said;
        EXPECT_FALSE(NetworkOpen()) << c.why;
        EXPECT_FALSE(gIsHost) << c.why;
        EXPECT_EQ(gLobbyRefusalLine, 962) << c.why;
    }
}

// A lobby's join to a game that has begun, or to a full one, says which.
TEST_F(Lobby, AJoinToAGameUnderWayOrAFullOneSaysWhich)
{
    ASSERT_TRUE(peer->InitializeConnection(0));
    ASSERT_TRUE(peer->OpenCreate("Peer Game", 2));
    ASSERT_TRUE(peer->CreatePlayer("Peer", peerId));
    peer->SetSessionInPlay(true);
    const LobbyFacts facts("join", "127.0.0.1", "Guest", "2");
    testing::internal::CaptureStderr();
    EXPECT_EQ(ConnectUsingLobby(), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("begun"), std::string::npos);
    EXPECT_EQ(gLobbyRefusalLine, 864);
    EXPECT_FALSE(NetworkOpen());

    peer->SetSessionInPlay(false);
    std::unique_ptr<NullNetEndpoint> other = hub.CreateEndpoint();
    NetSessionDesc found[1];
    int32_t id = 0;
    ASSERT_TRUE(other->InitializeConnection(0));
    ASSERT_EQ(other->EnumSessions(found, 1), 1);
    ASSERT_TRUE(other->OpenJoin(found[0].instance) && other->CreatePlayer("Other", id));
    testing::internal::CaptureStderr();
    EXPECT_EQ(ConnectUsingLobby(), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("full"), std::string::npos);
    EXPECT_EQ(gLobbyRefusalLine, 865);
    EXPECT_FALSE(NetworkOpen());
}

TEST_F(Lobby, TheHostsFactsOpenTheSessionWithThisMachineInSlotZero)
{
    const std::string longName(35, 'n');
    const LobbyFacts facts("host", "Lobby Game", longName.c_str(), "3");
    ASSERT_EQ(ConnectUsingLobby(), 0);
    EXPECT_TRUE(gIsHost);
    EXPECT_EQ(gMyPlayerSlot, 0);
    EXPECT_EQ(gNumPlayersInGame, 3);
    EXPECT_EQ(std::string(gPlayerName), std::string(29, 'n'));
    EXPECT_STREQ(gMultiPlayerTable[0].name, gPlayerName);
    ASSERT_TRUE(peer->InitializeConnection(0));
    NetSessionDesc found[2];
    ASSERT_EQ(peer->EnumSessions(found, 2), 1);
    EXPECT_STREQ(found[0].name, "Lobby Game");
    EXPECT_EQ(found[0].maxPlayers, 3);
}

TEST_F(Lobby, AJoinersFactsJoinTheSessionAtTheAddressAndWaitForTheTable)
{
    {
        // Nobody hosts there yet: the search runs out and nothing stays open.
        const LobbyFacts facts("join", "127.0.0.1", "Guest", "2");
        testing::internal::CaptureStderr();
        EXPECT_EQ(ConnectUsingLobby(), 2);
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(NetworkOpen());
        EXPECT_EQ(gLobbyRefusalLine, 964);
    }
    {
        // An address that names no machine will not start to: the search stops at once.
        const LobbyFacts facts("join", "nowhere.invalid", "Guest", "2");
        const uint32_t before = timeGetTime();
        testing::internal::CaptureStderr();
        EXPECT_EQ(ConnectUsingLobby(), 2);
        testing::internal::GetCapturedStderr();
        EXPECT_LT(ClockElapsed(before, timeGetTime()), 1000u);
        EXPECT_FALSE(NetworkOpen());
        EXPECT_EQ(gLobbyRefusalLine, 963);
    }
    ASSERT_TRUE(peer->InitializeConnection(0));
    ASSERT_TRUE(peer->OpenCreate("Peer Game", 2));
    ASSERT_TRUE(peer->CreatePlayer("Peer", peerId));
    const LobbyFacts facts("join", "127.0.0.1", "Guest", "2");
    ASSERT_EQ(ConnectUsingLobby(), 0);
    EXPECT_TRUE(NetworkOpen());
    EXPECT_EQ(mine->session, peer->session);
    EXPECT_FALSE(gIsHost);
    EXPECT_EQ(gMyPlayerSlot, NO_SLOT) << "the slot comes with the host's table";
    EXPECT_EQ(gHostPlayerId, peerId);
    EXPECT_NE(gMyPlayerId, 0);
    EXPECT_STREQ(gPlayerName, "Guest");
}

TEST(Sessions, JoiningByNameMatchesExactlyAndTakesTheClickedEntry)
{
    NullPlatform platform;
    SetPlatformServices(platform.Services());
    NullNetHub hub;
    std::unique_ptr<NullNetEndpoint> a = hub.CreateEndpoint(), b = hub.CreateEndpoint(),
                                     c = hub.CreateEndpoint();
    int32_t id = 0;
    for (NullNetEndpoint* e : {a.get(), b.get()}) {
        ASSERT_TRUE(e->InitializeConnection(0));
        ASSERT_TRUE(e->OpenCreate("Game", 2));
        ASSERT_TRUE(e->CreatePlayer("Host", id));
    }
    SetNetworkTransport(c.get());
    gKeepNetSession = 0;
    ResetMultiPlayState();
    ASSERT_TRUE(GetServiceProvider(0));
    ASSERT_TRUE(EnumSessions());
    ASSERT_EQ(gNameCount, 2);
    // "game" is no "Game": the wait runs out on the manual clock.
    EXPECT_FALSE(JoinSessionByName("game"));
    // Of the two sessions called "Game", the second row clicked is the one joined.
    std::memcpy(gSelectedSessionInstance, b->session->desc.instance, NET_INSTANCE_SIZE);
    gSelectedSessionKnown = 1;
    ASSERT_TRUE(JoinSessionByName("Game"));
    EXPECT_EQ(c->session, b->session);
    EXPECT_EQ(gHostPlayerId, b->players.front());
    gSelectedSessionKnown = 0;
    CloseNetworkSession();
    ResetMultiPlayState();
    SetNetworkTransport(nullptr);
    SetPlatformServices({});
}

TEST(PlayerTable, SlotsAndChatLinesFollowTheirRules)
{
    gKeepNetSession = 0;
    ResetMultiPlayState();
    gNumPlayersInGame = 3;
    gMyPlayerId = 7;
    SetMultiPlayerUsed(0, 7, "A name far longer than the record can hold", FROM_MESSAGE);
    EXPECT_EQ(gMyPlayerSlot, 0);
    EXPECT_EQ(std::strlen(gMultiPlayerTable[0].name), 29u);
    EXPECT_EQ(FindFreeMultiPlayerSlot(), 1);
    SetMultiPlayerUsed(1, 8, "B", FROM_MESSAGE);
    SetMultiPlayerUsed(2, 9, "C", FROM_MESSAGE);
    EXPECT_EQ(FindFreeMultiPlayerSlot(), NET_SLOTS);
    gIsHost = 0;
    EXPECT_FALSE(AllMultiPlayersJoined());
    gIsHost = 1;
    EXPECT_TRUE(AllMultiPlayersJoined());
    // Swapping with an unused slot does nothing.
    SwapMultiPlayer(1, 3, FROM_MESSAGE);
    EXPECT_EQ(int32_t(gMultiPlayerTable[1].playerID), 8);
    gIsHost = 0;

    gChatIx = 0;
    for (int i = 0; i < 26; ++i) {
        char text[8];
        std::snprintf(text, sizeof text, "%d", i);
        AddChatLine(text, i % 5); // slot 4 is nobody
    }
    EXPECT_EQ(gChatIx, 25);
    EXPECT_EQ(gChatOffset, 18);
    EXPECT_STREQ(gChatLines[0].text, "1");
    EXPECT_EQ(gChatLines[3].sender, CHAT_SENDER_NONE); // line "4"

    // A swap moves the players, and the lines they said go with them.
    gChatIx = 0;
    AddChatLine("from B", 1);
    AddChatLine("from C", 2);
    SwapMultiPlayer(1, 2, FROM_MESSAGE);
    EXPECT_STREQ(gMultiPlayerTable[ChatLineSender(gChatLines[0])].name, "B");
    EXPECT_STREQ(gMultiPlayerTable[ChatLineSender(gChatLines[1])].name, "C");
    gChatIx = 0;

    // A scenario name the room's list does not hold selects nothing, not the row before.
    FreeScenarioList();
    gScenarioList[0].fileName = strdup("dunmere.scn");
    gScenarioList[1].fileName = strdup("kjolen.scn");
    gScenarioCount = 2;
    EXPECT_TRUE(SelectMultiScenarioByName("kjolen.scn"));
    EXPECT_EQ(gSelectedScenario, 1);
    EXPECT_FALSE(SelectMultiScenarioByName("elsewhere.scn"));
    EXPECT_EQ(gSelectedScenario, -1);
    FreeScenarioList();
    ResetMultiPlayState();
}

} // namespace
