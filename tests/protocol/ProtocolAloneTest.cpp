// The protocol played alone: this program links the protocol library and the libraries
// below it only, with the null platform's in-process hub for the wire. No layer above
// is installed: the protocol's hooks are the test's own, which record what the
// protocol hands up (the messages it validated, the transport's notices).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/Platform.h"
#include "platform/null/NullNetwork.h"
#include "platform/null/NullPlatform.h"
#include "protocol/MessageTable.h"
#include "protocol/ProtocolHooks.h"
#include "protocol/Remote.h"
#include "protocol/Session.h"
#include "protocol/comm.h"
#include "rules/GameState.h"

namespace {

// A payload of the wrong size is field 100, a sender that may not send it field 101.
constexpr int FIELD_SIZE = 100;
constexpr int FIELD_OWNER = 101;

struct Played {
    int type;
    std::vector<uint8_t> payload;
};
std::vector<Played> gPlayed;
std::vector<NetMessage> gNotices;

void ResetProtocolState()
{
    ResetMessageState();
    gNetDropStats = {};
    for (MultiPlayerRecord& r : gMultiPlayerTable)
        r = MultiPlayerRecord{};
    gMyPlayerId = gHostPlayerId = 0;
    gMyPlayerSlot = NO_SLOT;
    gNetworkGame = 0;
    gProtocolHooks = ProtocolHooks{};
    gPlayed.clear();
    gNotices.clear();
}

// This machine hosts a session of two over the protocol's transport and a peer joins it
// at the wire; the test seats the peer in slot 1 as the network layer would on its
// notice.
class ProtocolAlone : public ::testing::Test {
  protected:
    void SetUp() override
    {
        SetPlatformServices(platform.Services());
        SetNetworkTransport(mine.get());
        ResetProtocolState();
        gProtocolHooks.playMessage = [](int type, int size, const uint8_t* payload) {
            gPlayed.push_back({type, {payload, payload + size}});
            return true;
        };
        gProtocolHooks.systemMessage = [](const NetMessage& m) { gNotices.push_back(m); };
        gProtocolHooks.sessionPlayers = [] { return 2; };
    }
    void TearDown() override
    {
        if (gNetTransport) gNetTransport->Close();
        SetNetworkTransport(nullptr);
        ResetProtocolState();
        SetPlatformServices({});
    }

    void HostWithPeer()
    {
        ASSERT_TRUE(GetServiceProvider(0));
        ASSERT_TRUE(gNetTransport->OpenCreate("Alone", 2));
        ASSERT_TRUE(NetworkOpen());
        ASSERT_TRUE(gNetTransport->CreatePlayer("Host", gMyPlayerId));
        gHostPlayerId = gMyPlayerId;
        gMyPlayerSlot = 0;
        gMultiPlayerTable[0] = {1, gMyPlayerId, "Host"};
        gNetworkGame = 1;

        ASSERT_TRUE(peer->InitializeConnection(0));
        NetSessionDesc found[2];
        ASSERT_EQ(peer->EnumSessions(found, 2), 1);
        ASSERT_TRUE(peer->OpenJoin(found[0].instance));
        ASSERT_TRUE(peer->CreatePlayer("Peer", peerId));
        ReceiveMessages();
        ASSERT_EQ(gNotices.size(), 1u);
        ASSERT_EQ(gNotices[0].systemKind, NET_SYS_PLAYER_CREATED);
        ASSERT_EQ(gNotices[0].playerId, peerId);
        gMultiPlayerTable[1] = {1, peerId, "Peer"};
        PeerRead();
    }

    std::vector<uint8_t> Datagram(int type, const void* payload, int size, int32_t number)
    {
        std::vector<uint8_t> d(size_t(MESSAGE_HEADER_SIZE + size));
        BuildDatagram(d.data(), type, size, number, 1, payload);
        return d;
    }
    void PeerSend(const std::vector<uint8_t>& d)
    {
        peer->Send(peerId, NET_ALL_PLAYERS, d.data(), int(d.size()));
    }
    void PeerChat(const char* text, int32_t number)
    {
        ChatMsg m{};
        std::strncpy(m.text, text, sizeof m.text - 1);
        m.kind = 5;
        m.senderSlot = 1;
        PeerSend(Datagram(MSG_CHAT, &m, sizeof m, number));
    }
    // The headers of what this machine sent the peer since the last call.
    std::vector<GameMessageHeader> PeerRead()
    {
        std::vector<GameMessageHeader> out;
        NetMessage m;
        while (peer->Receive(m) == NetResult::Ok) {
            if (m.from == NET_SYSTEM_SENDER || m.length < MESSAGE_HEADER_SIZE) continue;
            GameMessageHeader h;
            std::memcpy(&h, m.data, sizeof h);
            out.push_back(h);
        }
        return out;
    }
    static int Count(const std::vector<GameMessageHeader>& w, int type)
    {
        int n = 0;
        for (const GameMessageHeader& h : w)
            n += h.type == type;
        return n;
    }
    // The chat texts the protocol handed up, in order.
    static std::vector<std::string> ChatsPlayed()
    {
        std::vector<std::string> out;
        for (const Played& p : gPlayed)
            if (p.type == MSG_CHAT) out.push_back(ReadPayload<ChatMsg>(p.payload.data()).text);
        return out;
    }

    NullPlatform platform;
    NullNetHub hub;
    std::unique_ptr<NullNetEndpoint> mine = hub.CreateEndpoint();
    std::unique_ptr<NullNetEndpoint> peer = hub.CreateEndpoint();
    int32_t peerId = 0;
};

TEST(Checksum, SumsSignedBytes)
{
    const uint8_t cancel[] = {0x01, 0xFF};
    EXPECT_EQ(MessageChecksum(2, cancel), 0);
    const uint8_t mixed[] = {0x7F, 0x80, 0x05}; // 127 - 128 + 5
    EXPECT_EQ(MessageChecksum(3, mixed), 4);
    EXPECT_EQ(MessageChecksum(0, nullptr), 0);
}

TEST(Envelope, ABuiltDatagramReadsBackAsItWasWritten)
{
    const uint8_t payload[] = {0x10, 0xF0, 0x03};
    uint8_t d[MESSAGE_HEADER_SIZE + sizeof payload];
    ASSERT_EQ(BuildDatagram(d, MSG_TIME_LIMIT, 3, 0x01020304, 2, payload), 16);
    // type 26, size 3, checksum 16 - 16 + 3, number, slot: little-endian as on the wire
    const uint8_t header[] = {26, 0, 3, 0, 3, 0, 0, 0, 0x04, 0x03, 0x02, 0x01, 2};
    EXPECT_EQ(std::memcmp(d, header, sizeof header), 0);
    EXPECT_EQ(std::memcmp(d + MESSAGE_HEADER_SIZE, payload, sizeof payload), 0);
    EXPECT_TRUE(DatagramEnvelopeSound(d, sizeof d));
    EXPECT_FALSE(DatagramEnvelopeSound(d, sizeof d - 1));
    d[MESSAGE_HEADER_SIZE] ^= 1;
    EXPECT_FALSE(DatagramEnvelopeSound(d, sizeof d));
}

TEST(MessageTable, EachTypeTakesExactlyTheSizeOfItsFields)
{
    // The fields' sizes added by hand; the start message is its 224-byte table and a
    // file name of at least one character.
    const int sizes[GAME_MESSAGE_TYPES] = {0, 8, 400, 411, 4,  6,  7,   3,   3,   9, 9,
                                           3, 8, 4,   4,   39, 40, 170, 30,  102, 1, 5,
                                           5, 2, 5,   5,   2,  5,  420, 405, 409, 7, 1};
    ResetProtocolState();
    gHostPlayerId = gMyPlayerId = 5; // the sender hosts and sits in slot 0
    gMultiPlayerTable[0] = {1, 5, "Host"};
    std::vector<uint8_t> junk(MAX_RECEIVED_PAYLOAD + 1, 0);
    for (int type = 0; type < GAME_MESSAGE_TYPES; ++type) {
        const MessageSize s = gMessageTypes[type].size;
        if (type == MSG_START) {
            EXPECT_EQ(s.least, 225);
        } else {
            EXPECT_EQ(s.least, sizes[type]) << type;
            EXPECT_EQ(s.most, sizes[type]) << type;
        }
        EXPECT_EQ(ValidateGameMessage(type, junk.data(), s.least - 1, 0, 5), FIELD_SIZE) << type;
        EXPECT_EQ(ValidateGameMessage(type, junk.data(), s.most + 1, 0, 5), FIELD_SIZE) << type;
    }
    ResetProtocolState();
}

// The check the message tables are built through: a list of rows that leaves a type
// out, names one twice, names none or holds a row with nothing to run is refused, and
// the order of the rows is no part of it.
TEST(MessageTable, ARowListIsSoundOnlyWithOneFilledRowForEachType)
{
    struct Row {
        int type;
        bool filled;
        constexpr bool Filled() const { return filled; }
    };
    struct Case {
        const char* what;
        std::vector<Row> rows;
        MessageTableFault fault;
    };
    std::vector<Row> all;
    for (int type = GAME_MESSAGE_TYPES - 1; type >= 0; --type)
        all.push_back({type, true}); // backwards: the rows' order is theirs
    auto with = [&all](auto change) {
        std::vector<Row> rows = all;
        change(rows);
        return rows;
    };
    const std::vector<Case> cases = {
        {"every type once, in any order", all, MessageTableFault::TABLE_SOUND},
        {"a type left out", with([](auto& r) { r.pop_back(); }), MessageTableFault::TYPE_MISSING},
        {"a row moved onto another's type", with([](auto& r) { r[3].type = r[4].type; }),
         MessageTableFault::TYPE_TWICE},
        {"a row more", with([](auto& r) {
             r.push_back({MSG_CHAT, true});
         }),
         MessageTableFault::TYPE_TWICE},
        {"a row of no type", with([](auto& r) { r[0].type = GAME_MESSAGE_TYPES; }),
         MessageTableFault::ROW_TYPE_UNKNOWN},
        {"a row of a negative type", with([](auto& r) { r[0].type = -1; }),
         MessageTableFault::ROW_TYPE_UNKNOWN},
        {"an empty row", with([](auto& r) { r[7].filled = false; }), MessageTableFault::ROW_EMPTY},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindMessageTableFault(c.rows.data(), c.rows.size()), c.fault) << c.what;
}

TEST(MessageTable, ValidatorsRefuseTheFirstBadField)
{
    ResetProtocolState();
    gHostPlayerId = 5;
    gMultiPlayerTable[0] = {1, 5, "Host"};
    gMultiPlayerTable[1] = {1, 6, "Guest"};
    struct Case {
        const char* what;
        int type;
        std::vector<uint8_t> payload;
        uint8_t slot;
        int32_t sender;
        int field;
    };
    auto bytes = [](const auto& m) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&m);
        return std::vector<uint8_t>(p, p + sizeof m);
    };
    std::vector<uint8_t> start(START_TABLE_SIZE + 4, 0);
    std::memcpy(start.data() + START_TABLE_SIZE, "../x", 4);
    std::vector<uint8_t> goodStart(START_TABLE_SIZE + 5, 0);
    std::memcpy(goodStart.data() + START_TABLE_SIZE, "a.scn", 5);
    const std::vector<Case> cases = {
        {"a move for a slot past the table", MSG_MOVE_UNIT, bytes(MoveUnitMsg{4, 0, 0, 0}), 1, 6,
         1},
        {"a move for another's slot", MSG_MOVE_UNIT, bytes(MoveUnitMsg{0, 0, 0, 0}), 1, 6,
         FIELD_OWNER},
        {"a seed from a guest", MSG_SET_SEED, bytes(int32_t(7)), 1, 6, FIELD_OWNER},
        {"a seed from the host", MSG_SET_SEED, bytes(int32_t(7)), 0, 5, 0},
        {"an hour's time limit", MSG_TIME_LIMIT, bytes(TimeLimitMsg{60}), 0, 5, 1},
        {"a time limit of 59 minutes", MSG_TIME_LIMIT, bytes(TimeLimitMsg{59}), 0, 5, 0},
        {"a resend of number 0", MSG_RESEND, bytes(ResendMsg{0, 1}), 1, 6, 1},
        {"a receipt for slot 4", MSG_RECEIPT, bytes(ReceiptMsg{4, 1}), 1, 6, 1},
        {"a chat signed by another slot", MSG_CHAT, bytes(ChatMsg{"hi", 5, 0}), 1, 6, FIELD_OWNER},
        {"a chat of a joiner without a slot yet", MSG_CHAT, bytes(ChatMsg{"hi", 5, NO_SLOT}), 1, 6,
         0},
        {"a prestige of 501 percent", MSG_SET_PRESTIGE_MOD, bytes(SetPrestigeModMsg{1, 501}), 0, 5,
         2},
        {"a quit that is neither", MSG_PLAYER_QUIT, bytes(PlayerQuitMsg{1, 2}), 1, 6, 2},
        {"back in the room for another", MSG_IN_ROOM, bytes(InRoomMsg{0}), 1, 6, FIELD_OWNER},
        {"a scenario outside the folder", MSG_START, start, 0, 5, 2},
        {"a scenario of the folder", MSG_START, goodStart, 0, 5, 0},
        {"a start from a guest", MSG_START, goodStart, 1, 6, FIELD_OWNER},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            ValidateGameMessage(c.type, c.payload.data(), int(c.payload.size()), c.slot, c.sender),
            c.field)
            << c.what;
    ResetProtocolState();
}

TEST_F(ProtocolAlone, AHostedSessionPlaysTheJoinersMessageOnceAndReceiptsIt)
{
    HostWithPeer();
    PeerChat("hello", 1);
    ReceiveMessages();
    EXPECT_EQ(ChatsPlayed(), std::vector<std::string>{"hello"});
    EXPECT_EQ(gLastReceived[1], 1);
    const std::vector<GameMessageHeader> w = PeerRead();
    ASSERT_EQ(Count(w, MSG_RECEIPT), 1);

    // What this machine sends the peer waits in the send cache for the peer's receipt.
    ChatMsg m{"back", 5, 0};
    SendGameMessage(NET_ALL_PLAYERS, MSG_CHAT, sizeof m, 0, false, &m);
    const std::vector<GameMessageHeader> sent = PeerRead();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].number, 1);
    EXPECT_TRUE(gSendCache[0].inUse);
    ReceiptMsg r{1, 1};
    PeerSend(Datagram(MSG_RECEIPT, &r, sizeof r, 0));
    ReceiveMessages();
    for (const SendCacheEntry& e : gSendCache)
        EXPECT_FALSE(e.inUse);
    // The receipt is the protocol's own: nothing of it is handed up.
    EXPECT_EQ(gPlayed.size(), 1u);
}

TEST_F(ProtocolAlone, AMessageWithABadChecksumIsDroppedWithoutReceipt)
{
    HostWithPeer();
    ChatMsg m{"hello", 5, 1};
    std::vector<uint8_t> d = Datagram(MSG_CHAT, &m, sizeof m, 1);
    d[MESSAGE_HEADER_SIZE] ^= 0x01; // the payload no longer matches its checksum
    PeerSend(d);
    ReceiveMessages();
    EXPECT_TRUE(gPlayed.empty());
    EXPECT_EQ(Count(PeerRead(), MSG_RECEIPT), 0);
    EXPECT_EQ(gLastReceived[1], 0);

    PeerChat("hello", 1);
    ReceiveMessages();
    EXPECT_EQ(ChatsPlayed(), std::vector<std::string>{"hello"});
    EXPECT_EQ(Count(PeerRead(), MSG_RECEIPT), 1);
}

TEST_F(ProtocolAlone, MalformedEnvelopesAreDroppedBeforeAnythingIsRead)
{
    HostWithPeer();
    ChatMsg m{"x", 5, 1};
    const std::vector<uint8_t> good = Datagram(MSG_CHAT, &m, sizeof m, 1);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"shorter than the header", {good.begin(), good.begin() + 12}});
    cases.push_back({"payload cut short", {good.begin(), good.end() - 1}});
    std::vector<uint8_t> negative = good;
    negative[2] = 0xFF; // size -1
    negative[3] = 0xFF;
    cases.push_back({"negative size", negative});
    std::vector<uint8_t> huge = good;
    huge[2] = 0x10; // size 10000: far past the datagram
    huge[3] = 0x27;
    cases.push_back({"size beyond the datagram", huge});
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    cases.push_back({"bytes beyond the size", longer});
    for (const Case& c : cases) {
        PeerSend(c.bytes);
        ReceiveMessages();
        EXPECT_TRUE(gPlayed.empty()) << c.what;
        EXPECT_EQ(Count(PeerRead(), MSG_RECEIPT), 0) << c.what;
    }
    EXPECT_EQ(gNetDropStats.headerFaults, cases.size());
    // The pump goes on: the good one still plays.
    PeerSend(good);
    ReceiveMessages();
    EXPECT_EQ(gPlayed.size(), 1u);
}

TEST_F(ProtocolAlone, AMessageOfTheWrongSizeIsReceiptedThenVoided)
{
    HostWithPeer();
    // A chat one byte short: its envelope is sound, its size not the chat's.
    ChatMsg m{"short", 5, 1};
    PeerSend(Datagram(MSG_CHAT, &m, sizeof m - 1, 1));
    ReceiveMessages();
    EXPECT_TRUE(gPlayed.empty());
    EXPECT_EQ(gNetDropStats.fieldFaults, 1u);
    EXPECT_EQ(Count(PeerRead(), MSG_RECEIPT), 1);
    EXPECT_EQ(gLastReceived[1], 1);
}

TEST_F(ProtocolAlone, ASecondCopyOfANumberIsDroppedAndNotReceipted)
{
    HostWithPeer();
    PeerChat("once", 1);
    PeerChat("once", 1);
    ReceiveMessages();
    EXPECT_EQ(gPlayed.size(), 1u);
    EXPECT_EQ(Count(PeerRead(), MSG_RECEIPT), 1);
    EXPECT_EQ(gNetDropStats.duplicates, 1u);
}

TEST_F(ProtocolAlone, AMessageAheadOfItsPredecessorWaitsAndPlaysInNumberOrder)
{
    HostWithPeer();
    PeerChat("one", 1);
    PeerChat("three", 3);
    ReceiveMessages();
    ASSERT_EQ(gPlayed.size(), 1u);
    const std::vector<GameMessageHeader> w = PeerRead();
    // The early one is kept and receipted; the missing one is asked for.
    EXPECT_EQ(Count(w, MSG_RECEIPT), 2);
    EXPECT_EQ(Count(w, MSG_RESEND), 1);
    PeerChat("two", 2);
    ReceiveMessages();
    EXPECT_EQ(ChatsPlayed(), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(gLastReceived[1], 3);
    // The kept copy was played once: a late duplicate of it does nothing.
    PeerChat("three", 3);
    ReceiveMessages();
    EXPECT_EQ(gPlayed.size(), 3u);
}

TEST(Sessions, TheProviderIsFoundByACaseSensitiveName)
{
    NullNetHub hub;
    std::unique_ptr<NullNetEndpoint> e = hub.CreateEndpoint();
    SetNetworkTransport(e.get());
    EXPECT_TRUE(GetServiceProvider(0));
    EXPECT_EQ(e->connection, 0);
    EXPECT_TRUE(GetServiceProvider(1));
    EXPECT_EQ(e->connection, 1);
    EXPECT_FALSE(GetServiceProvider(3)); // no "Modem"
    EXPECT_FALSE(GetServiceProvider(4));
    SetNetworkTransport(nullptr);
}

TEST(Sessions, TheListHoldsTenSortedWithoutRegardToCase)
{
    NullNetHub hub;
    std::vector<std::unique_ptr<NullNetEndpoint>> hosts;
    const char* names[] = {"kilo",  "Alpha", "juliet",  "Bravo", "lima",  "charlie",
                           "Delta", "echo",  "Foxtrot", "golf",  "Hotel", "india"};
    int32_t id = 0;
    for (const char* n : names) {
        hosts.push_back(hub.CreateEndpoint());
        ASSERT_TRUE(hosts.back()->InitializeConnection(0));
        ASSERT_TRUE(hosts.back()->OpenCreate(n, 2));
        ASSERT_TRUE(hosts.back()->CreatePlayer("h", id));
    }
    std::unique_ptr<NullNetEndpoint> me = hub.CreateEndpoint();
    SetNetworkTransport(me.get());
    ASSERT_TRUE(GetServiceProvider(0));
    ASSERT_TRUE(EnumSessions());
    ASSERT_EQ(gNameCount, NAME_LIST_SIZE);
    // The first ten found (kilo .. golf), in order of name whatever the case.
    const char* expected[] = {"Alpha",   "Bravo", "charlie", "Delta", "echo",
                              "Foxtrot", "golf",  "juliet",  "kilo",  "lima"};
    for (int i = 0; i < NAME_LIST_SIZE; ++i)
        EXPECT_STREQ(gNameList[i].name, expected[i]);
    SetNetworkTransport(nullptr);
}

} // namespace
