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
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/Text.h"
#include "support/BadFields.h"
#include "support/TestSupport.h"

#ifndef VARNHOLT_NET_PEER
#define VARNHOLT_NET_PEER "net_peer"
#endif
#ifndef VARNHOLT_NET_HOSTILE
#define VARNHOLT_NET_HOSTILE "net_hostile"
#endif

namespace {

// A UDP port nobody holds right now on loopback.
uint16_t FreePort()
{
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    close(s);
    return ntohs(a.sin_port);
}

struct Peer {
    pid_t pid = -1;
    TempDir user;
    std::string out = user.file("peer.out");

    void Start(const char* role, uint16_t port, const char* turns, bool hold)
    {
        const std::string p = std::to_string(port);
        std::vector<const char*> args = {VARNHOLT_NET_PEER, role, p.c_str(),
                                         user.path().c_str(), out.c_str(), turns};
        if (hold) args.push_back("hold");
        Run(args);
    }
    void Run(std::vector<const char*> args)
    {
        args.push_back(nullptr);
        pid = fork();
        if (pid == 0) {
            execv(args[0], const_cast<char* const*>(args.data()));
            _exit(127);
        }
    }
    // The exit code, or -1 when it had to be killed after the bound.
    int Wait(int seconds)
    {
        if (pid <= 0) return -1;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        int status = 0;
        while (std::chrono::steady_clock::now() < end) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        Kill();
        return -1;
    }
    void Kill()
    {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::ifstream in(out);
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
        return lines;
    }
    bool Has(const std::string& prefix) const
    {
        for (const std::string& l : Lines())
            if (l.rfind(prefix, 0) == 0) return true;
        return false;
    }
    ~Peer() { Kill(); }
};

std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

bool WaitForStart(Peer& a, Peer& b, int seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (a.Has("started") && b.Has("started")) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The interface texts as the data set has them, for the notices the copies show.
std::string InterfaceLine(int line)
{
    std::ifstream in(VARNHOLT_CONTENT "/text/gui026/network.txt");
    const std::string key = std::to_string(line) + "\t";
    for (std::string l; std::getline(in, l);)
        if (l.rfind(key, 0) == 0) return l.substr(key.size());
    return "?";
}


// A shim between the joiner and the host, for this test only: it passes every datagram
// on, but drops some, sends some twice and holds some back for a while, so that they
// arrive late and out of order. The network's guaranteed delivery must make up for it.
class LossyLink {
  public:
    LossyLink(uint16_t front, uint16_t back) : backPort(back)
    {
        frontSocket = Bound(front);
        backSocket = Bound(0);
        thread = std::thread([this] { Run(); });
    }
    ~LossyLink()
    {
        stop = true;
        thread.join();
        close(frontSocket);
        close(backSocket);
    }
    int dropped = 0, doubled = 0, held = 0;

  private:
    struct Held {
        std::chrono::steady_clock::time_point due;
        int socket;
        sockaddr_in to;
        std::vector<uint8_t> bytes;
    };
    static int Bound(uint16_t port)
    {
        const int s = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        return s;
    }
    void Pass(int socket, const sockaddr_in& to, std::vector<uint8_t> bytes)
    {
        const int roll = int(rng() % 100);
        if (roll < 8) {
            ++dropped;
            return;
        }
        if (roll < 20) {
            ++held;
            const auto due = std::chrono::steady_clock::now() +
                             std::chrono::milliseconds(5 + rng() % 40);
            holding.push_back({due, socket, to, std::move(bytes)});
            return;
        }
        sendto(socket, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
               sizeof to);
        if (roll < 25) {
            ++doubled;
            sendto(socket, bytes.data(), bytes.size(), 0,
                   reinterpret_cast<const sockaddr*>(&to), sizeof to);
        }
    }
    void Run()
    {
        sockaddr_in host{};
        host.sin_family = AF_INET;
        host.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        host.sin_port = htons(backPort);
        sockaddr_in client{};
        bool knowClient = false;
        std::vector<uint8_t> buffer(65536);
        while (!stop) {
            pollfd fds[2] = {{frontSocket, POLLIN, 0}, {backSocket, POLLIN, 0}};
            poll(fds, 2, 2);
            for (int i = 0; i < 2; ++i) {
                if (!(fds[i].revents & POLLIN)) continue;
                sockaddr_in from{};
                socklen_t n = sizeof from;
                const ssize_t got = recvfrom(fds[i].fd, buffer.data(), buffer.size(), 0,
                                             reinterpret_cast<sockaddr*>(&from), &n);
                if (got < 0) continue;
                std::vector<uint8_t> bytes(buffer.begin(), buffer.begin() + got);
                if (i == 0) {
                    client = from;
                    knowClient = true;
                    Pass(backSocket, host, std::move(bytes));
                } else if (knowClient) {
                    Pass(frontSocket, client, std::move(bytes));
                }
            }
            const auto now = std::chrono::steady_clock::now();
            for (auto it = holding.begin(); it != holding.end();) {
                if (it->due > now) {
                    ++it;
                    continue;
                }
                sendto(it->socket, it->bytes.data(), it->bytes.size(), 0,
                       reinterpret_cast<const sockaddr*>(&it->to), sizeof it->to);
                it = holding.erase(it);
            }
        }
    }
    uint16_t backPort;
    int frontSocket = -1, backSocket = -1;
    std::atomic<bool> stop{false};
    std::thread thread;
    std::mt19937 rng{20261216};
    std::deque<Held> holding;
};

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

TEST(TwoProcesses, PlayFiveTurnsAndAgreeAfterEveryAction)
{
    const uint16_t port = FreePort();
    Peer host, joiner;
    host.Start("host", port, "5", false);
    joiner.Start("join", port, "5", false);
    EXPECT_EQ(host.Wait(240), 0);
    EXPECT_EQ(joiner.Wait(30), 0);
    const std::vector<std::string> h = host.Lines(), j = joiner.Lines();
    ExpectSameDigests(host, joiner, 15);
    EXPECT_FALSE(Starting(h, "turn 5").empty());
    const std::vector<std::string> hr = Starting(h, "result"), jr = Starting(j, "result");
    ASSERT_EQ(hr.size(), 1u);
    ASSERT_EQ(jr.size(), 1u);
    EXPECT_EQ(hr[0], jr[0]);
    EXPECT_NE(hr[0], "result 255 2") << "the game did not end";
}

TEST(TwoProcesses, AgreeThroughALinkThatDropsDoublesAndReorders)
{
    const uint16_t hostPort = FreePort(), shimPort = FreePort();
    LossyLink link(shimPort, hostPort);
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
    ASSERT_EQ(std::sscanf(Starting(j, "sent")[0].c_str(), "sent fields %u header %u oversize %u flood %u",
                          &fields, &header, &oversize, &flood), 4);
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
    // The slot that left, counted from 1.
    KillOneAndExpect(false, InterfaceLine(326) + " 2 ");
}

TEST(TwoProcesses, AKilledHostSendsTheJoinerToTheStartMenu)
{
    KillOneAndExpect(true, InterfaceLine(327));
}

} // namespace
