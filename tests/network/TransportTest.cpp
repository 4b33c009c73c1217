// Covers Src/platform/enet/EnetNetwork.cpp.
// The ENet network layer against strangers, in one process over loopback: a host and
// joiners of the layer itself, and peers that speak ENet or bare UDP with ill intent:
// frames out of shape, handshakes nobody finishes, a flood, queries for reflection.
// Whatever they do, the players' own session goes on and a real joiner still gets in.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <enet/enet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "network/ChildProcess.h"
#include "network/LinkShim.h"
#include "protocol/comm.h"
#include "platform/Network.h"

#ifndef VARNHOLT_NET_HOSTILE
#define VARNHOLT_NET_HOSTILE "net_hostile"
#endif

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

bool Eventually(int ms, const std::function<bool()>& done)
{
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Everything a transport has received by now.
std::vector<NetMessage> Drain(NetworkTransport& net)
{
    std::vector<NetMessage> out;
    auto m = std::make_unique<NetMessage>();
    while (net.Receive(*m) == NetResult::Ok)
        out.push_back(*m);
    return out;
}

std::unique_ptr<NetworkTransport> Host(uint16_t port, int players, int32_t* idOut = nullptr)
{
    std::unique_ptr<NetworkTransport> net = CreateEnetTransport();
    net->settings.port = port;
    int32_t id = 0;
    if (!net->InitializeConnection(0) || !net->OpenCreate("Room", players) ||
        !net->CreatePlayer("Host", id))
        return nullptr;
    if (idOut) *idOut = id;
    return net;
}

std::unique_ptr<NetworkTransport> Joiner(uint16_t port, const char* name, int32_t* idOut = nullptr)
{
    std::unique_ptr<NetworkTransport> net = CreateEnetTransport();
    net->settings.port = port;
    net->settings.queryTimeoutMs = 200;
    NetSessionDesc found[4];
    int32_t id = 0;
    if (!net->InitializeConnection(0) || !net->SetAddress("127.0.0.1") ||
        net->EnumSessions(found, 4) < 1 || !net->OpenJoin(found[0].instance) ||
        !net->CreatePlayer(name, id))
        return nullptr;
    if (idOut) *idOut = id;
    return net;
}

// A peer that speaks ENet but not as this game's layer does: it connects, reads what
// the host says and sends whatever frames a test gives it.
class Stranger {
  public:
    explicit Stranger(uint16_t port)
    {
        enet_initialize();
        host = enet_host_create(nullptr, 1, 1, 0, 0);
        ENetAddress to;
        enet_address_set_host_ip(&to, "127.0.0.1");
        to.port = port;
        peer = enet_host_connect(host, &to, 1, 0);
    }
    ~Stranger()
    {
        if (peer && !gone) enet_peer_reset(peer);
        enet_host_destroy(host);
    }
    // Services the link for up to ms or until the condition holds.
    bool Pump(int ms, const std::function<bool()>& done)
    {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (Clock::now() > end) return false;
            ENetEvent e;
            while (enet_host_service(host, &e, 2) > 0) {
                if (e.type == ENET_EVENT_TYPE_CONNECT) connected = true;
                if (e.type == ENET_EVENT_TYPE_DISCONNECT) gone = true;
                if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                    frames.emplace_back(e.packet->data, e.packet->data + e.packet->dataLength);
                    enet_packet_destroy(e.packet);
                }
            }
        }
        return true;
    }
    // Connected, with the host's description of the session.
    bool Greeted()
    {
        return Pump(3000, [this] { return connected && !frames.empty(); }) && frames[0][0] == 7;
    }
    void Send(const Bytes& frame)
    {
        ENetPacket* p = enet_packet_create(frame.data(), frame.size(), ENET_PACKET_FLAG_RELIABLE);
        enet_peer_send(peer, 0, p);
        enet_host_flush(host);
    }
    bool DroppedWithin(int ms)
    {
        return Pump(ms, [this] { return gone; });
    }

    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool connected = false, gone = false;
    std::vector<Bytes> frames;
};

Bytes CreateFrame(const std::string& name, size_t nameField = NET_NAME_SIZE)
{
    Bytes f(1 + nameField, 0);
    f[0] = 2;
    std::memcpy(&f[1], name.data(), std::min(name.size(), nameField));
    return f;
}

Bytes IdFrame(uint8_t kind, int32_t id)
{
    Bytes f(5);
    f[0] = kind;
    std::memcpy(&f[1], &id, 4);
    return f;
}

Bytes DataFrame(int32_t from, const Bytes& payload)
{
    Bytes f(9 + payload.size(), 0);
    f[0] = 1;
    std::memcpy(&f[1], &from, 4);
    if (!payload.empty()) std::memcpy(&f[9], payload.data(), payload.size());
    return f;
}

int CountNotices(const std::vector<NetMessage>& got, int32_t kind)
{
    int n = 0;
    for (const NetMessage& m : got)
        n += m.from == NET_SYSTEM_SENDER && m.systemKind == kind;
    return n;
}

TEST(Transport, AStrangersMalformedFramesDropItAloneAndNeverTakeASeat)
{
    const uint16_t port = FreePort();
    std::unique_ptr<NetworkTransport> host = Host(port, 3);
    ASSERT_TRUE(host);
    int32_t aId = 0;
    std::unique_ptr<NetworkTransport> a = Joiner(port, "Astrid", &aId);
    ASSERT_TRUE(a);
    ASSERT_TRUE(
        Eventually(2000, [&] { return CountNotices(Drain(*host), NET_SYS_PLAYER_CREATED) == 1; }));

    struct Case {
        const char* what;
        Bytes frame;
    };
    const Case cases[] = {
        {"an empty frame", {}},
        {"a kind the layer does not have", {9, 1, 2, 3}},
        {"a join cut short", CreateFrame("Mallory", NET_NAME_SIZE - 1)},
        {"a join longer than its field", CreateFrame("Mallory", NET_NAME_SIZE + 1)},
        {"a join whose name is not terminated", CreateFrame(std::string(NET_NAME_SIZE, 'M'))},
        {"a join without a name", CreateFrame("")},
        {"a join with a control byte", CreateFrame("Mal\x1b[2Jlory")},
        {"data before a seat", DataFrame(aId, {1, 2, 3})},
        {"a leave without a seat", IdFrame(6, aId)},
        {"a host's answer sent to the host", IdFrame(3, 7)},
        {"a host's notice sent to the host", Bytes(1 + 8 + NET_NAME_SIZE, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stranger s(port);
        ASSERT_TRUE(s.Greeted());
        s.Send(c.frame);
        EXPECT_TRUE(s.DroppedWithin(3000));
    }
    // Nobody was told of anything, and the seated joiner goes on.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(Drain(*host).empty());
    EXPECT_TRUE(Drain(*a).empty());
    ASSERT_TRUE(a->IsOpen());

    // A well-formed join takes the free seat; a leave in another's name then drops that
    // peer alone, and the others are told it left.
    {
        Stranger s(port);
        ASSERT_TRUE(s.Greeted());
        s.Send(CreateFrame("Mallory"));
        ASSERT_TRUE(s.Pump(3000, [&] { return s.frames.size() >= 2; }));
        ASSERT_EQ(s.frames[1].size(), 5u);
        int32_t seat = 0;
        std::memcpy(&seat, &s.frames[1][1], 4);
        ASSERT_NE(seat, 0);
        s.Send(IdFrame(6, aId));
        EXPECT_TRUE(s.DroppedWithin(3000));
        std::vector<NetMessage> toHost, toA;
        ASSERT_TRUE(Eventually(2000, [&] {
            for (const NetMessage& m : Drain(*host))
                toHost.push_back(m);
            for (const NetMessage& m : Drain(*a))
                toA.push_back(m);
            return toHost.size() >= 2 && toA.size() >= 2;
        }));
        for (const std::vector<NetMessage>* got : {&toHost, &toA}) {
            ASSERT_EQ(got->size(), 2u);
            EXPECT_EQ((*got)[0].systemKind, NET_SYS_PLAYER_CREATED);
            EXPECT_STREQ((*got)[0].shortName, "Mallory");
            EXPECT_EQ((*got)[1].systemKind, NET_SYS_PLAYER_DESTROYED);
            EXPECT_EQ((*got)[1].playerId, seat);
        }
    }
    // The seat is free again, and the joiner's link still carries its messages.
    EXPECT_TRUE(Joiner(port, "Bertil"));
    const Bytes hello = {'h', 'i'};
    ASSERT_TRUE(a->Send(aId, NET_ALL_PLAYERS, hello.data(), int(hello.size())));
    std::vector<NetMessage> got;
    ASSERT_TRUE(Eventually(2000, [&] {
        for (const NetMessage& m : Drain(*host))
            if (m.from == aId) got.push_back(m);
        return !got.empty();
    }));
    EXPECT_EQ(got[0].length, 2);
}

TEST(Transport, HandshakesThatNeverBecomePlayersLeaveRoomForARealJoiner)
{
    const uint16_t port = FreePort();
    std::unique_ptr<NetworkTransport> host = Host(port, 2);
    ASSERT_TRUE(host);
    // Connection requests whose senders never answer, as from forged addresses: more
    // than every peer slot the host has.
    enet_initialize();
    ENetAddress to;
    enet_address_set_host_ip(&to, "127.0.0.1");
    to.port = port;
    for (int i = 0; i < 40; ++i) {
        ENetHost* forger = enet_host_create(nullptr, 1, 1, 0, 0);
        ASSERT_TRUE(forger);
        enet_host_connect(forger, &to, 1, 0);
        enet_host_flush(forger);
        enet_host_destroy(forger);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto start = Clock::now();
    EXPECT_TRUE(Joiner(port, "Astrid"));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
}

TEST(Transport, AConnectionThatAsksForNoSeatIsDroppedAfterTheJoinWindow)
{
    const uint16_t port = FreePort();
    std::unique_ptr<NetworkTransport> host = CreateEnetTransport();
    host->settings.port = port;
    host->settings.joinWindowMs = 300;
    int32_t id = 0;
    ASSERT_TRUE(host->InitializeConnection(0) && host->OpenCreate("Room", 2) &&
                host->CreatePlayer("Host", id));
    Stranger idle(port);
    ASSERT_TRUE(idle.Greeted());
    const auto start = Clock::now();
    EXPECT_TRUE(idle.DroppedWithin(3000));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(200));
    // A joiner that takes its seat in time keeps it past the window.
    std::unique_ptr<NetworkTransport> a = Joiner(port, "Astrid");
    ASSERT_TRUE(a);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_TRUE(a->IsOpen());
    EXPECT_EQ(CountNotices(Drain(*a), NET_SYS_SESSION_LOST), 0);
    EXPECT_EQ(CountNotices(Drain(*host), NET_SYS_PLAYER_DESTROYED), 0);
}

TEST(Transport, APeerThatFloodsBeyondItsShareOfTheQueueIsDroppedAlone)
{
    const uint16_t port = FreePort();
    std::unique_ptr<NetworkTransport> host = CreateEnetTransport();
    host->settings.port = port;
    host->settings.queueLimitBytes = 32768;
    int32_t id = 0;
    ASSERT_TRUE(host->InitializeConnection(0) && host->OpenCreate("Room", 3) &&
                host->CreatePlayer("Host", id));
    int32_t aId = 0, floodId = 0;
    std::unique_ptr<NetworkTransport> a = Joiner(port, "Astrid", &aId);
    std::unique_ptr<NetworkTransport> flood = Joiner(port, "Flood", &floodId);
    ASSERT_TRUE(a && flood);
    // The host's game reads nothing meanwhile, as when it loads a scenario.
    const Bytes payload(100, 0x42);
    for (int i = 0; i < 2000 && flood->IsOpen(); ++i)
        flood->Send(floodId, NET_ALL_PLAYERS, payload.data(), int(payload.size()));
    bool lost = false;
    ASSERT_TRUE(Eventually(10000, [&] {
        lost |= CountNotices(Drain(*flood), NET_SYS_SESSION_LOST) > 0;
        return lost;
    }));
    std::vector<NetMessage> got = Drain(*host);
    int fromFlood = 0;
    for (const NetMessage& m : got)
        fromFlood += m.from == floodId;
    // 32768 bytes at 100 + 64 a message: 199 of them.
    EXPECT_EQ(fromFlood, 199);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().systemKind, NET_SYS_PLAYER_DESTROYED);
    EXPECT_EQ(got.back().playerId, floodId);
    // The other joiner was told it left, and nothing else changed for it.
    bool told = false;
    ASSERT_TRUE(Eventually(2000, [&] {
        for (const NetMessage& m : Drain(*a))
            told |= m.systemKind == NET_SYS_PLAYER_DESTROYED && m.playerId == floodId;
        return told;
    }));
    EXPECT_TRUE(a->IsOpen());
    const Bytes hello = {'h', 'i'};
    ASSERT_TRUE(a->Send(aId, id, hello.data(), int(hello.size())));
    ASSERT_TRUE(Eventually(2000, [&] {
        for (const NetMessage& m : Drain(*host))
            if (m.from == aId) return true;
        return false;
    }));
}

TEST(Transport, TheHostPassesOnOnlyDatagramsWhoseEnvelopeIsSound)
{
    const uint16_t port = FreePort();
    std::unique_ptr<NetworkTransport> host = CreateEnetTransport();
    host->settings.port = port;
    host->settings.relayCheck = DatagramEnvelopeSound;
    int32_t id = 0;
    ASSERT_TRUE(host->InitializeConnection(0) && host->OpenCreate("Room", 3) &&
                host->CreatePlayer("Host", id));
    int32_t bId = 0;
    std::unique_ptr<NetworkTransport> a = Joiner(port, "Astrid");
    std::unique_ptr<NetworkTransport> b = Joiner(port, "Bertil", &bId);
    ASSERT_TRUE(a && b);
    const uint8_t text[5] = {'h', 'e', 'l', 'l', 'o'};
    Bytes good(MESSAGE_HEADER_SIZE + sizeof text);
    BuildDatagram(good.data(), MSG_CHAT, sizeof text, 1, 1, text);
    Bytes cut(good.begin(), good.end() - 1), summed = good, scrap(good.begin(), good.begin() + 5);
    summed.back() ^= 1;
    const Bytes sent[] = {scrap, cut, summed, good};
    for (const Bytes& d : sent)
        ASSERT_TRUE(b->Send(bId, NET_ALL_PLAYERS, d.data(), int(d.size())));
    std::vector<NetMessage> toA, toHost;
    ASSERT_TRUE(Eventually(3000, [&] {
        for (const NetMessage& m : Drain(*a))
            if (m.from == bId) toA.push_back(m);
        for (const NetMessage& m : Drain(*host))
            if (m.from == bId) toHost.push_back(m);
        return !toA.empty() && toHost.size() >= 4;
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (const NetMessage& m : Drain(*a))
        if (m.from == bId) toA.push_back(m);
    // The host's own game sees everything and judges it itself.
    EXPECT_EQ(toHost.size(), 4u);
    ASSERT_EQ(toA.size(), 1u);
    EXPECT_EQ(Bytes(toA[0].data, toA[0].data + toA[0].length), good);
}

// A bare UDP socket on loopback that asks the session query as a reflector would.
class Asker {
  public:
    explicit Asker(uint16_t port)
    {
        fd = socket(AF_INET, SOCK_DGRAM, 0);
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(port);
    }
    ~Asker() { close(fd); }
    void Ask(const Bytes& query)
    {
        sendto(fd, query.data(), query.size(), 0, reinterpret_cast<const sockaddr*>(&to),
               sizeof to);
    }
    // The answers that come within ms.
    int Answers(int ms)
    {
        int n = 0;
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            const int left = int(
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
            if (left <= 0) return n;
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, left) <= 0) continue;
            uint8_t buffer[256];
            if (recv(fd, buffer, sizeof buffer, 0) >= 4 && std::memcmp(buffer, "VHQ!", 4) == 0) ++n;
        }
    }
    int fd;
    sockaddr_in to{};
};

TEST(Transport, TheSessionQueryIsAnsweredOnlyInShapeAndAtABoundedRate)
{
    const uint16_t port = FreePort();
    std::unique_ptr<NetworkTransport> host = Host(port, 2);
    ASSERT_TRUE(host);
    Asker asker(port);
    const Bytes query = {'V', 'H', 'Q', '?'};
    Bytes longer = query, padded = query;
    longer.push_back('!');
    padded.resize(60, 0);
    for (const Bytes& q : {Bytes(query.begin(), query.begin() + 3), longer, padded})
        asker.Ask(q);
    EXPECT_EQ(asker.Answers(300), 0);
    for (int i = 0; i < 100; ++i)
        asker.Ask(query);
    // A burst of 16 answers for one address, then 8 a second.
    const int answered = asker.Answers(500);
    EXPECT_GE(answered, 16);
    EXPECT_LE(answered, 16 + 8);
    // A game that asks as games do still finds the session.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(Joiner(port, "Astrid"));
}

// The issue's own flood, from a process of its own: 10 handshakes nobody finishes and
// 3000 junk datagrams at a room of three with one seat taken. The seated joiner is not
// disturbed, the queries get their bounded answers, and a real joiner takes the last seat.
TEST(Transport, AFloodOfJunkAndForgedRequestsLeavesTheRoomOpenToARealJoiner)
{
    const uint16_t port = FreePort();
    std::unique_ptr<NetworkTransport> host = Host(port, 3);
    ASSERT_TRUE(host);
    std::unique_ptr<NetworkTransport> a = Joiner(port, "Astrid");
    ASSERT_TRUE(a);
    ChildProcess flood;
    const std::string p = std::to_string(port);
    flood.Run({VARNHOLT_NET_HOSTILE, p.c_str(), flood.out.c_str(), "flood"});
    ASSERT_EQ(flood.Wait(30), 0);
    const std::vector<std::string> said = Starting(flood.Lines(), "flood");
    ASSERT_EQ(said.size(), 1u);
    int junk = 0, forged = 0, answers = -1, spanMs = -1;
    ASSERT_EQ(std::sscanf(said[0].c_str(), "flood junk %d forged %d answers %d span %d", &junk,
                          &forged, &answers, &spanMs),
              4);
    EXPECT_EQ(junk, 3000);
    EXPECT_EQ(forged, 10);
    // One address: the burst of 16 and what 8 a second refill while the queries came and
    // were listened for (at least the half second of listening).
    EXPECT_GE(spanMs, 500);
    EXPECT_GE(answers, 1);
    EXPECT_LE(answers, 16 + 1 + spanMs * 8 / 1000);
    const auto start = Clock::now();
    std::unique_ptr<NetworkTransport> b = Joiner(port, "Bertil");
    EXPECT_TRUE(b);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
    EXPECT_TRUE(a->IsOpen());
    EXPECT_EQ(CountNotices(Drain(*a), NET_SYS_SESSION_LOST), 0);
}

} // namespace

namespace {

// A refused host or join says why: a second host at a port in use; a join to a full
// session and to one whose game has begun, which the session query tells beforehand;
// the same session takes its joiner again once its game is over.
TEST(Transport, RefusalsSayWhyAndTheQueryTellsAGameUnderWay)
{
    const uint16_t port = FreePort();
    std::unique_ptr<NetworkTransport> host = Host(port, 2);
    ASSERT_TRUE(host);

    std::unique_ptr<NetworkTransport> second = CreateEnetTransport();
    second->settings.port = port;
    ASSERT_TRUE(second->InitializeConnection(0));
    EXPECT_FALSE(second->OpenCreate("Room Too", 2));
    EXPECT_EQ(second->lastFailure, NetFailure::PortInUse);

    std::unique_ptr<NetworkTransport> late = CreateEnetTransport();
    late->settings.port = port;
    late->settings.queryTimeoutMs = 200;
    ASSERT_TRUE(late->InitializeConnection(0) && late->SetAddress("127.0.0.1"));
    NetSessionDesc found[4];

    host->SetSessionInPlay(true);
    ASSERT_EQ(late->EnumSessions(found, 4), 1);
    EXPECT_EQ(int{found[0].inPlay}, 1);
    EXPECT_EQ(int{found[0].currentPlayers}, 1);
    EXPECT_FALSE(late->OpenJoin(found[0].instance)) << "a game under way takes no one";
    EXPECT_EQ(late->lastFailure, NetFailure::InPlay);

    host->SetSessionInPlay(false);
    ASSERT_EQ(late->EnumSessions(found, 4), 1);
    EXPECT_EQ(int{found[0].inPlay}, 0);
    std::unique_ptr<NetworkTransport> joiner = Joiner(port, "Bo");
    ASSERT_TRUE(joiner) << "over, the session takes its joiner again";

    ASSERT_TRUE(Eventually(
        2000, [&] { return late->EnumSessions(found, 4) == 1 && found[0].currentPlayers == 2; }));
    EXPECT_FALSE(late->OpenJoin(found[0].instance));
    EXPECT_EQ(late->lastFailure, NetFailure::Full);
}

// A link that goes silent for less than the peer time-out keeps its player, and what was
// sent meanwhile arrives once it speaks again; silent for good, the player is dropped
// on both sides, and not before the time-out. ENet backs its resends off and, by its own
// rule, drops a peer at half the time-out once they have backed off enough.
TEST(Transport, ALinkSilentForAWhileKeepsItsPlayerAndOneSilentForGoodLosesHim)
{
    const uint16_t hostPort = FreePort(), shimPort = FreePort();
    LinkShim link(shimPort, hostPort);
    int32_t hostId = 0, aId = 0;
    std::unique_ptr<NetworkTransport> host = Host(hostPort, 2, &hostId);
    ASSERT_TRUE(host);
    std::unique_ptr<NetworkTransport> a = Joiner(shimPort, "Astrid", &aId);
    ASSERT_TRUE(a);
    const uint32_t timeoutMs = host->settings.peerTimeoutMs;
    ASSERT_EQ(a->settings.peerTimeoutMs, timeoutMs);
    // Everything each side has received, kept as it comes.
    std::vector<NetMessage> toHost, toA;
    auto take = [&] {
        for (NetMessage& m : Drain(*host))
            toHost.push_back(m);
        for (NetMessage& m : Drain(*a))
            toA.push_back(m);
    };
    auto has = [](const std::vector<NetMessage>& got, int32_t from, uint8_t tag) {
        for (const NetMessage& m : got)
            if (m.from == from && m.length == 1 && m.data[0] == tag) return true;
        return false;
    };
    const uint8_t hello = 1, during = 2, after = 3;
    ASSERT_TRUE(a->Send(aId, NET_ALL_PLAYERS, &hello, 1));
    ASSERT_TRUE(Eventually(3000, [&] { return take(), has(toHost, aId, hello); }));

    link.cut = true;
    ASSERT_TRUE(a->Send(aId, NET_ALL_PLAYERS, &during, 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs * 2 / 3));
    link.cut = false;
    EXPECT_TRUE(Eventually(3000, [&] { return take(), has(toHost, aId, during); }))
        << "sent while the link was silent";
    ASSERT_TRUE(host->Send(hostId, aId, &after, 1));
    EXPECT_TRUE(Eventually(3000, [&] { return take(), has(toA, hostId, after); }));
    EXPECT_TRUE(a->IsOpen());
    EXPECT_EQ(CountNotices(toA, NET_SYS_SESSION_LOST), 0);
    EXPECT_EQ(CountNotices(toHost, NET_SYS_PLAYER_DESTROYED), 0);

    link.cut = true;
    const auto start = Clock::now();
    Clock::duration lostAfter{}, droppedAfter{};
    EXPECT_TRUE(Eventually(int(timeoutMs) * 2, [&] {
        take();
        if (lostAfter == Clock::duration{} && CountNotices(toA, NET_SYS_SESSION_LOST) > 0)
            lostAfter = Clock::now() - start;
        if (droppedAfter == Clock::duration{} && CountNotices(toHost, NET_SYS_PLAYER_DESTROYED) > 0)
            droppedAfter = Clock::now() - start;
        return lostAfter != Clock::duration{} && droppedAfter != Clock::duration{};
    })) << "a silent link must be dropped on both sides";
    const auto least = std::chrono::milliseconds(timeoutMs * 5 / 6);
    EXPECT_GE(lostAfter, least) << "the joiner gave the host up early";
    EXPECT_GE(droppedAfter, least) << "the host gave the joiner up early";
}

} // namespace
