// A hostile peer for the network tests: it joins a game as any copy would, over the ENet
// network, and once the game has started sends what a broken or hostile machine might:
// one message per type with a bad field, datagrams cut short or with a wrong size or
// checksum, datagrams larger than the protocol's buffer, and a flood of repeats and
// scraps. Then one good chat line; the host must play it and answer.
//
//   net_hostile PORT OUTFILE
//   net_hostile PORT OUTFILE flood
//
// OUTFILE gets "joined slot S", "sent fields F header H oversize O flood N",
// "answered" when the host's answer came, or "error ..." lines.
//
// The flood mode never joins: from sockets of its own it sends 10 connection requests
// whose handshake it never finishes, as from forged addresses, and 3000 junk datagrams,
// a third of them session queries (of the right size or not), then listens for half a
// second and writes "flood junk J forged F answers A span MS" (A: the query answers it
// got; MS: the milliseconds from its first query to the end of its listening).
#include <enet/enet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "network/Mplay.h"
#include "protocol/Remote.h"
#include "protocol/comm.h"
#include "platform/Network.h"
#include "support/BadFields.h"
#include "support/OutLines.h"

namespace {

using Clock = std::chrono::steady_clock;

class Hostile {
  public:
    explicit Hostile(uint16_t port) : net(CreateEnetTransport()) { net->settings.port = port; }

    bool Join()
    {
        if (!net->InitializeConnection(0) || !net->SetAddress("127.0.0.1")) return false;
        const auto end = Clock::now() + std::chrono::seconds(30);
        NetSessionDesc found[4];
        while (Clock::now() < end) {
            if (net->EnumSessions(found, 4) > 0 && net->OpenJoin(found[0].instance))
                return net->CreatePlayer("Hostile", myId);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    // Answers what comes as a copy of the game would at the wire: a receipt for every
    // numbered message, the slot from the host's table. True when done() holds in time.
    template <typename Done> bool PumpUntil(int seconds, Done done)
    {
        const auto end = Clock::now() + std::chrono::seconds(seconds);
        while (!done()) {
            if (Clock::now() > end || !net->IsOpen()) return false;
            NetMessage m;
            if (net->Receive(m) != NetResult::Ok) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            if (m.from == NET_SYSTEM_SENDER) {
                if (m.systemKind == NET_SYS_SESSION_LOST) return false;
                continue;
            }
            if (m.length < MESSAGE_HEADER_SIZE) continue;
            GameMessageHeader h;
            std::memcpy(&h, m.data, sizeof h);
            const uint8_t* payload = m.data + MESSAGE_HEADER_SIZE;
            if (h.type == MSG_SET_ALL_PLAYERS && h.size == int(sizeof(SetAllPlayersMsg))) {
                SetAllPlayersMsg t;
                std::memcpy(&t, payload, sizeof t);
                for (int s = 0; s < NET_SLOTS; ++s)
                    if (t.entries[s].used && t.entries[s].playerId == myId) slot = uint8_t(s);
            }
            if (h.type == MSG_START) started = true;
            if (h.type == MSG_CHAT && h.size == int(sizeof(ChatMsg))) {
                ChatMsg c;
                std::memcpy(&c, payload, sizeof c);
                c.text[sizeof c.text - 1] = 0;
                lastChat = c.text;
            }
            if (h.number > 0) {
                ReceiptMsg r{slot, h.number};
                SendRaw(Datagram(MSG_RECEIPT, &r, sizeof r, 0), m.from);
            }
        }
        return true;
    }

    std::vector<uint8_t> Datagram(int type, const void* payload, int size, int32_t number) const
    {
        std::vector<uint8_t> d(size_t(MESSAGE_HEADER_SIZE + size));
        BuildDatagram(d.data(), type, size, number, slot, payload);
        return d;
    }
    void SendRaw(const std::vector<uint8_t>& d, int32_t to = NET_ALL_PLAYERS)
    {
        net->Send(myId, to, d.data(), int(d.size()));
    }
    void SendNumbered(int type, const void* payload, int size)
    {
        SendRaw(Datagram(type, payload, size, ++number));
    }

    std::unique_ptr<NetworkTransport> net;
    int32_t myId = 0;
    uint8_t slot = NO_SLOT;
    int32_t number = 0;
    bool started = false;
    std::string lastChat;
};

// The flood mode: nothing but loopback, and it stops by itself.
int Flood(uint16_t port)
{
    constexpr int FORGED = 10, JUNK = 3000;
    if (enet_initialize() != 0) {
        Line("error enet");
        return 3;
    }
    ENetAddress to;
    enet_address_set_host_ip(&to, "127.0.0.1");
    to.port = port;
    int forged = 0;
    for (int i = 0; i < FORGED; ++i) {
        // A request is sent and the socket closed: the host's answer reaches nobody.
        ENetHost* h = enet_host_create(nullptr, 1, 1, 0, 0);
        if (!h) continue;
        if (enet_host_connect(h, &to, 1, 0)) {
            enet_host_flush(h);
            ++forged;
        }
        enet_host_destroy(h);
    }
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    std::mt19937 rng(4711);
    int junk = 0;
    const auto firstQuery = Clock::now();
    for (int i = 0; i < JUNK; ++i, ++junk) {
        std::vector<uint8_t> d;
        if (i % 3 == 0) {
            d = {'V', 'H', 'Q', '?'};
            if (i % 2) d.resize(4 + rng() % 60, 0);
        } else {
            d.resize(1 + rng() % 1200);
            for (uint8_t& b : d)
                b = uint8_t(rng());
        }
        sendto(fd, d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    }
    int answers = 0;
    const auto end = Clock::now() + std::chrono::milliseconds(500);
    while (Clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        uint8_t buffer[256];
        if (recv(fd, buffer, sizeof buffer, 0) >= 4 && std::memcmp(buffer, "VHQ!", 4) == 0)
            ++answers;
    }
    close(fd);
    // How long the host had to refill its answers: from the first query to the end of
    // listening (a loaded machine stretches the sending).
    const auto spanMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - firstQuery).count();
    Line("flood junk %d forged %d answers %d span %d", junk, forged, answers, int(spanMs));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: net_hostile PORT OUTFILE\n");
        return 2;
    }
    gOut = std::fopen(argv[2], "w");
    if (!gOut) return 2;
    if (argc > 3 && std::strcmp(argv[3], "flood") == 0) return Flood(uint16_t(std::atoi(argv[1])));
    Hostile h(uint16_t(std::atoi(argv[1])));
    if (!h.Join()) {
        Line("error join");
        return 3;
    }
    if (!h.PumpUntil(60, [&] { return h.started && h.slot < NET_SLOTS; })) {
        Line("error no start");
        return 4;
    }
    Line("joined slot %d", int(h.slot));

    // One bad field per type, each numbered in turn: the host receipts and voids them.
    const std::vector<BadField> table = BadFields();
    for (const BadField& c : table)
        h.SendNumbered(c.type, c.payload.data(), int(c.payload.size()));

    // Envelope faults: dropped unnumbered, without a receipt.
    ChatMsg chat{};
    std::strcpy(chat.text, "never shown");
    chat.kind = 5;
    chat.senderSlot = h.slot;
    const std::vector<uint8_t> good = h.Datagram(MSG_CHAT, &chat, sizeof chat, h.number + 1);
    int header = 0;
    auto fault = [&](std::vector<uint8_t> d) {
        h.SendRaw(d);
        ++header;
    };
    fault({});                                                    // nothing at all
    fault(std::vector<uint8_t>(good.begin(), good.begin() + 12)); // shorter than the header
    fault(std::vector<uint8_t>(good.begin(), good.end() - 1));    // the payload cut short
    {
        std::vector<uint8_t> d = good;
        d.push_back(0); // a byte more than the size says
        fault(d);
    }
    {
        std::vector<uint8_t> d = good;
        const int16_t negative = -5;
        std::memcpy(&d[2], &negative, 2);
        fault(d);
    }
    {
        std::vector<uint8_t> d = good;
        d[MESSAGE_HEADER_SIZE] ^= 0x01; // the checksum no longer matches
        fault(d);
    }
    // Larger than the protocol's buffer: the network discards them before the game.
    int oversize = 0;
    for (size_t n : {size_t(NET_MAX_PACKET + 1), size_t(4000), size_t(60000)}) {
        std::vector<uint8_t> d(n, 0x5A);
        const int16_t size = int16_t(std::min<size_t>(n - MESSAGE_HEADER_SIZE, 30000));
        std::memcpy(&d[2], &size, 2);
        h.SendRaw(d);
        ++oversize;
    }
    // The flood: repeats of the last good number and scraps shorter than a header.
    std::mt19937 rng(4711);
    const std::vector<uint8_t> repeat = h.Datagram(MSG_CHAT, &chat, sizeof chat, h.number);
    int flood = 0;
    for (int i = 0; i < 3000; ++i, ++flood) {
        if (i % 2 == 0) {
            h.SendRaw(repeat);
        } else {
            std::vector<uint8_t> scrap(rng() % MESSAGE_HEADER_SIZE);
            for (uint8_t& b : scrap)
                b = uint8_t(rng());
            h.SendRaw(scrap);
        }
    }
    Line("sent fields %zu header %d oversize %d flood %d", table.size(), header, oversize, flood);

    // A good line last: the host plays it and answers.
    std::strcpy(chat.text, "still here");
    h.SendNumbered(MSG_CHAT, &chat, sizeof chat);
    if (!h.PumpUntil(120, [&] { return h.lastChat == "seen still here"; })) {
        Line("error no answer");
        return 5;
    }
    Line("answered");
    h.net->Close();
    return 0;
}
