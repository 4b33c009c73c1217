// A shim between a joiner and its host, over loopback: the joiner talks to the shim's
// front port and the shim passes every datagram on to the host's port and back. It can
// drop some, send some twice and hold some back for a while, so that they arrive late
// and out of order, and it can be cut: while cut it passes nothing either way, as a
// link that went silent. The network's guaranteed delivery must make up for it all.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <random>
#include <thread>
#include <vector>

// Out of every hundred datagrams: how many a shim drops, holds back for 5..44 ms, and
// passes on twice (the rest pass once, at once).
struct LinkFaults {
    int drop = 0, hold = 0, twice = 0;
};

class LinkShim {
  public:
    LinkShim(uint16_t front, uint16_t back, LinkFaults faults = {}) : backPort(back), faults(faults)
    {
        frontSocket = Bound(front);
        backSocket = Bound(0);
        thread = std::thread([this] { Run(); });
    }
    ~LinkShim()
    {
        stop = true;
        thread.join();
        close(frontSocket);
        close(backSocket);
    }
    LinkShim(const LinkShim&) = delete;
    LinkShim& operator=(const LinkShim&) = delete;

    // While set, every datagram is lost, those held back included.
    std::atomic<bool> cut{false};
    std::atomic<int> dropped{0}, doubled{0}, held{0};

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
    static void SendTo(int socket, const sockaddr_in& to, const std::vector<uint8_t>& bytes)
    {
        sendto(socket, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
               sizeof to);
    }
    void Pass(int socket, const sockaddr_in& to, std::vector<uint8_t> bytes)
    {
        if (cut) return;
        const int roll = int(rng() % 100);
        if (roll < faults.drop) {
            ++dropped;
            return;
        }
        if (roll < faults.drop + faults.hold) {
            ++held;
            const auto due =
                std::chrono::steady_clock::now() + std::chrono::milliseconds(5 + rng() % 40);
            holding.push_back({due, socket, to, std::move(bytes)});
            return;
        }
        SendTo(socket, to, bytes);
        if (roll < faults.drop + faults.hold + faults.twice) {
            ++doubled;
            SendTo(socket, to, bytes);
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
            if (cut) holding.clear();
            const auto now = std::chrono::steady_clock::now();
            for (auto it = holding.begin(); it != holding.end();) {
                if (it->due > now) {
                    ++it;
                    continue;
                }
                SendTo(it->socket, it->to, it->bytes);
                it = holding.erase(it);
            }
        }
    }
    uint16_t backPort;
    LinkFaults faults;
    int frontSocket = -1, backSocket = -1;
    std::atomic<bool> stop{false};
    std::thread thread;
    std::mt19937 rng{20261216};
    std::deque<Held> holding;
};
