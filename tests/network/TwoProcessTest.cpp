// Covers Src/network with Src/platform/enet (two processes).
// Two copies of the game in two processes over loopback with the ENet network: one
// hosts, one joins by address. They play a network game and must agree byte for byte
// after every action; a copy killed mid-game sends the other to the start menu.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "data/Text.h"
#include "network/GameCopy.h"
#include "network/LinkShim.h"
#include "support/BadFields.h"
#include "support/TestSupport.h"

#ifndef VARNHOLT_NET_PEER
#define VARNHOLT_NET_PEER "net_peer"
#endif
#ifndef VARNHOLT_NET_HOSTILE
#define VARNHOLT_NET_HOSTILE "net_hostile"
#endif

namespace {

// The test peer: one copy of a network game, hosting or joining at a port.
struct Peer : ChildProcess {
    void Start(const char* role, uint16_t port, const char* turns, bool hold,
               bool repertoire = false)
    {
        const std::string p = std::to_string(port);
        std::vector<const char*> args = {VARNHOLT_NET_PEER,   role,        p.c_str(),
                                         user.path().c_str(), out.c_str(), turns};
        if (hold) args.push_back("hold");
        if (repertoire) args.push_back("repertoire");
        Run(args);
    }
};

bool WaitForStart(Peer& a, Peer& b, int seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (a.Has("started") && b.Has("started")) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The digests of two copies, line by line: they must match and be enough to mean something.
void ExpectSameDigests(const Peer& host, const Peer& joiner, size_t atLeast)
{
    const std::vector<std::string> hd = Starting(host.Lines(), "digest"),
                                   jd = Starting(joiner.Lines(), "digest");
    ASSERT_GE(hd.size(), atLeast) << "too few actions were played";
    ASSERT_EQ(hd.size(), jd.size());
    for (size_t i = 0; i < hd.size(); ++i)
        ASSERT_EQ(hd[i], jd[i]) << "the copies differ after action " << i + 1;
}

// The message types of the game's own actions, each of which the host's copy must have
// sent: everything with a sender but the game room's (set player, set scenario, swap,
// time limit), the resend and the two that nothing sends (supply, counter).
constexpr uint32_t kActionTypes = 1u << 0 | 1u << 1 | 1u << 2 | 1u << 3 | 1u << 4 | 1u << 5 |
                                  1u << 6 | 1u << 7 | 1u << 9 | 1u << 10 | 1u << 11 | 1u << 12 |
                                  1u << 13 | 1u << 14 | 1u << 15 | 1u << 17 | 1u << 19 | 1u << 22 |
                                  1u << 25 | 1u << 27 | 1u << 28 | 1u << 29 | 1u << 30 | 1u << 31;

TEST(TwoProcesses, PlayFiveTurnsAndAgreeAfterEveryAction)
{
    const uint16_t port = FreePort();
    Peer host, joiner;
    // The host plays every kind of action on its first turn, then both play on.
    host.Start("host", port, "5", false, true);
    joiner.Start("join", port, "5", false, true);
    EXPECT_EQ(host.Wait(240), 0);
    EXPECT_EQ(joiner.Wait(30), 0);
    const std::vector<std::string> h = host.Lines(), j = joiner.Lines();
    ExpectSameDigests(host, joiner, 40);
    for (const std::string& skipped : Starting(h, "skipped"))
        ADD_FAILURE() << "the host found no chance to " << skipped.substr(8);
    const std::vector<std::string> types = Starting(h, "types");
    ASSERT_EQ(types.size(), 1u);
    const uint32_t sent = uint32_t(std::stoul(types[0].substr(6), nullptr, 16));
    EXPECT_EQ(sent & kActionTypes, kActionTypes)
        << std::hex << "missing 0x" << (kActionTypes & ~sent);
    EXPECT_FALSE(Starting(h, "turn 5").empty());
    const std::vector<std::string> hr = Starting(h, "result"), jr = Starting(j, "result");
    ASSERT_EQ(hr.size(), 1u);
    ASSERT_EQ(jr.size(), 1u);
    EXPECT_EQ(hr[0], jr[0]);
    EXPECT_NE(hr[0], "result 255 2") << "the game did not end";
    // Both copies hurried their own moves, which the other watched in full.
    for (const std::vector<std::string>* lines : {&h, &j}) {
        const std::vector<std::string> hurried = Starting(*lines, "hurried");
        ASSERT_EQ(hurried.size(), 1u);
        EXPECT_GT(std::stoi(hurried[0].substr(8)), 0);
    }
}

TEST(TwoProcesses, AgreeThroughALinkThatDropsDoublesAndReorders)
{
    const uint16_t hostPort = FreePort(), shimPort = FreePort();
    // Of every hundred datagrams 8 are lost, 12 come late and 5 come twice.
    LinkShim link(shimPort, hostPort, {8, 12, 5});
    Peer host, joiner;
    host.Start("host", hostPort, "2", false);
    joiner.Start("join", shimPort, "2", false);
    EXPECT_EQ(host.Wait(240), 0);
    EXPECT_EQ(joiner.Wait(30), 0);
    ExpectSameDigests(host, joiner, 8);
    EXPECT_GT(link.dropped, 0);
    EXPECT_GT(link.doubled, 0);
    EXPECT_GT(link.held, 0);
    const std::vector<std::string> hr = Starting(host.Lines(), "result"),
                                   jr = Starting(joiner.Lines(), "result");
    ASSERT_EQ(hr.size(), 1u);
    ASSERT_EQ(jr, hr);
}

// A joiner that speaks the wire format with ill intent: bad fields, broken envelopes,
// datagrams over the buffer and a flood. The host drops it all as it should, its game
// unchanged, and then plays the joiner's good line and answers it.
TEST(TwoProcesses, AHostilePeerIsDroppedAndTheGamePlaysOn)
{
    const uint16_t port = FreePort();
    Peer host, hostile;
    host.Start("watch", port, "1", false);
    const std::string p = std::to_string(port);
    hostile.Run({VARNHOLT_NET_HOSTILE, p.c_str(), hostile.out.c_str()});
    EXPECT_EQ(hostile.Wait(180), 0);
    EXPECT_EQ(host.Wait(60), 0);
    const std::vector<std::string> h = host.Lines(), j = hostile.Lines();
    ASSERT_TRUE(hostile.Has("sent fields")) << (j.empty() ? "" : j.back());
    unsigned fields = 0, header = 0, oversize = 0, flood = 0;
    ASSERT_EQ(std::sscanf(Starting(j, "sent")[0].c_str(),
                          "sent fields %u header %u oversize %u flood %u", &fields, &header,
                          &oversize, &flood),
              4);
    EXPECT_EQ(fields, BadFields().size());
    // Half the flood repeats a number already played, half is scraps shorter than a
    // header; the oversize ones never reach the game.
    const std::vector<std::string> drops = Starting(h, "drops");
    ASSERT_EQ(drops.size(), 1u) << (h.empty() ? "" : h.back());
    EXPECT_EQ(drops[0], "drops header " + std::to_string(header + flood / 2) + " field " +
                            std::to_string(fields) + " duplicate " + std::to_string(flood / 2));
    const std::vector<std::string> before = Starting(h, "digest before"),
                                   after = Starting(h, "digest after");
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(before[0].substr(14), after[0].substr(13));
    EXPECT_TRUE(host.Has("played on"));
    EXPECT_TRUE(hostile.Has("answered"));
}

// Three and four copies meet in one session: each gets its own slot, all start the same
// scenario for that many players from the same state, and when the host leaves the
// session every other copy is told so and ends.
TEST(TwoProcesses, ThreeAndFourCopiesStartTheSameGameAndPartWhenTheHostLeaves)
{
    for (int players : {3, 4}) {
        SCOPED_TRACE(testing::Message() << players << " copies");
        const uint16_t port = FreePort();
        const std::string p = std::to_string(port), count = "players=" + std::to_string(players);
        std::vector<std::unique_ptr<Peer>> copies;
        for (int i = 0; i < players; ++i) {
            copies.push_back(std::make_unique<Peer>());
            Peer& c = *copies.back();
            c.Run({VARNHOLT_NET_PEER, i == 0 ? "host" : "join", p.c_str(), c.user.path().c_str(),
                   c.out.c_str(), "1", count.c_str()});
        }
        for (auto& c : copies)
            EXPECT_EQ(c->Wait(120), 0);
        std::set<std::string> slots, starts;
        for (int i = 0; i < players; ++i) {
            const std::vector<std::string> lines = copies[size_t(i)]->Lines();
            const std::vector<std::string> started = Starting(lines, "started"),
                                           digest = Starting(lines, "digest start");
            ASSERT_EQ(started.size(), 1u) << "copy " << i;
            ASSERT_EQ(digest.size(), 1u) << "copy " << i;
            slots.insert(started[0]);
            starts.insert(digest[0]);
            if (i == 0) {
                EXPECT_EQ(started[0], "started slot 0");
                EXPECT_EQ(Starting(lines, "result left").size(), 1u);
            } else {
                const std::vector<std::string> lost = Starting(lines, "lost");
                ASSERT_EQ(lost.size(), 1u) << "copy " << i;
                EXPECT_EQ(lost[0], "lost Host " + InterfaceText(446) + " ");
            }
        }
        EXPECT_EQ(slots.size(), size_t(players)) << "two copies share a slot";
        EXPECT_EQ(starts.size(), 1u) << "the copies start from different games";
    }
}

// A host and a joiner meet in a game of a larger scenario; the host leaves it and hosts a
// game of a smaller one, which a copy that played no game before joins. The two must
// hold the same game from its start and after every action, the slots the larger
// game's units and sight took among it.
TEST(TwoProcesses, AGameAfterALargerOneAgreesWithACopyThatJoinsOnlyForIt)
{
    const uint16_t port = FreePort();
    const std::string p = std::to_string(port);
    Peer host, older, newer;
    host.Run({VARNHOLT_NET_PEER, "host", p.c_str(), host.user.path().c_str(), host.out.c_str(), "2",
              "first=kaldvik.scn"});
    older.Run({VARNHOLT_NET_PEER, "join", p.c_str(), older.user.path().c_str(), older.out.c_str(),
               "1", "meet"});
    EXPECT_EQ(older.Wait(90), 0);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!host.Has("first left") && host.Running() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(host.Has("first left")) << (host.Lines().empty() ? "" : host.Lines().back());
    // Both had the larger game alike.
    const std::vector<std::string> first = Starting(host.Lines(), "first game"),
                                   met = Starting(older.Lines(), "digest start");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(met.size(), 1u);
    EXPECT_EQ(first[0].substr(11), met[0].substr(13));

    newer.Start("join", port, "2", false);
    EXPECT_EQ(host.Wait(240), 0);
    EXPECT_EQ(newer.Wait(30), 0);
    ExpectSameDigests(host, newer, 4);
    const std::vector<std::string> hr = Starting(host.Lines(), "result"),
                                   nr = Starting(newer.Lines(), "result");
    ASSERT_EQ(hr.size(), 1u);
    EXPECT_EQ(nr, hr);
}

// Both copies start a game and wait; one is killed, and the other must reach the start
// menu with the notice.
void KillOneAndExpect(bool killHost, const std::string& notice)
{
    const uint16_t port = FreePort();
    Peer host, joiner;
    host.Start("host", port, "5", true);
    joiner.Start("join", port, "5", true);
    ASSERT_TRUE(WaitForStart(host, joiner, 60));
    Peer& killed = killHost ? host : joiner;
    Peer& left = killHost ? joiner : host;
    killed.Kill();
    EXPECT_EQ(left.Wait(30), 0);
    const std::vector<std::string> lost = Starting(left.Lines(), "lost");
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0], "lost " + notice);
}

TEST(TwoProcesses, AKilledJoinerSendsTheHostToTheStartMenu)
{
    // The player who left, by name.
    KillOneAndExpect(false, InterfaceText(326) + " Joiner " + InterfaceText(446) + " ");
}

TEST(TwoProcesses, AKilledHostSendsTheJoinerToTheStartMenu)
{
    KillOneAndExpect(true, InterfaceText(327));
}

} // namespace
