// The network's costs: one game message from its send to its last receipt over
// loopback with the ENet network, the messages and bytes of a whole turn of 100 units,
// the receive pump with nothing to receive, and a host under a flood of junk and forged
// connection requests: its processor time meanwhile and how long a real joiner then
// takes to join.
//
// The machine under test is this process's game; the other endpoints are copies of the
// network layer on threads of their own, each pumping its link in a loop and answering
// every numbered message with its receipt, as a peer's evaluation does.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "network/ChildProcess.h"
#include "network/Mplay.h"
#include "protocol/Remote.h"
#include "protocol/comm.h"
#include "network/lobby.h"
#include "platform/Network.h"
#include "platform/Platform.h"
#include "platform/null/NullNetwork.h"
#include "platform/null/NullPlatform.h"
#include "rules/Unit.h"

namespace {

uint16_t gNextPort = 29400;

// A peer that only answers: every numbered message gets its receipt at once.
class Answerer {
  public:
    explicit Answerer(uint16_t port) : net(CreateEnetTransport())
    {
        net->settings.port = port;
        net->settings.queryTimeoutMs = 300;
    }
    bool Join(int slot)
    {
        NetSessionDesc found[4];
        if (!net->InitializeConnection(0) || !net->SetAddress("127.0.0.1")) return false;
        if (net->EnumSessions(found, 4) < 1 || !net->OpenJoin(found[0].instance)) return false;
        if (!net->CreatePlayer("answerer", id)) return false;
        mySlot = uint8_t(slot);
        thread = std::thread([this] { Run(); });
        return true;
    }
    ~Answerer()
    {
        stop = true;
        if (thread.joinable()) thread.join();
        net->Close();
    }

    std::unique_ptr<NetworkTransport> net;
    int32_t id = 0;
    uint8_t mySlot = 0;

  private:
    void Run()
    {
        NetMessage m;
        while (!stop) {
            if (net->Receive(m) != NetResult::Ok) {
                std::this_thread::yield();
                continue;
            }
            if (m.from == 0 || m.length < MESSAGE_HEADER_SIZE) continue;
            GameMessageHeader h;
            std::memcpy(&h, m.data, sizeof h);
            if (h.number <= 0) continue;
            ReceiptMsg r{mySlot, h.number};
            uint8_t d[MESSAGE_HEADER_SIZE + sizeof r];
            net->Send(id, m.from, d, BuildDatagram(d, MSG_RECEIPT, sizeof r, 0, mySlot, &r));
        }
    }
    std::atomic<bool> stop{false};
    std::thread thread;
};

bool SendCacheEmpty()
{
    for (const SendCacheEntry& e : gSendCache)
        if (e.inUse) return false;
    return true;
}

void BM_MessageToLastReceipt(benchmark::State& state)
{
    const int endpoints = int(state.range(0));
    NullPlatform platform;
    SetPlatformServices(platform.Services());
    const uint16_t port = gNextPort++;
    std::unique_ptr<NetworkTransport> host = CreateEnetTransport();
    host->settings.port = port;
    SetNetworkTransport(host.get());
    gKeepNetSession = 0;
    ResetMultiPlayState();
    gNumPlayersInGame = uint8_t(endpoints);
    if (!GetServiceProvider(0) || !CreateNewSession()) {
        state.SkipWithError("cannot host");
        return;
    }
    gNetworkGame = 1;
    std::vector<std::unique_ptr<Answerer>> peers;
    for (int i = 1; i < endpoints; ++i) {
        peers.push_back(std::make_unique<Answerer>(port));
        if (!peers.back()->Join(i)) {
            state.SkipWithError("cannot join");
            return;
        }
    }
    // Seat them all, and let the table's receipts come in.
    while (!AllMultiPlayersJoined() || !SendCacheEmpty())
        ReceiveMessages();
    for (auto _ : state) {
        MessageChat("ping", gMyPlayerSlot, 5, 0);
        while (!SendCacheEmpty())
            ReceiveMessages();
    }
    peers.clear();
    CloseNetworkSession();
    SetNetworkTransport(nullptr);
    gNetworkGame = 0;
    ResetMultiPlayState();
    SetPlatformServices({});
}
BENCHMARK(BM_MessageToLastReceipt)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ComputeStatistics("median",
                        [](const std::vector<double>& v) {
                            std::vector<double> s = v;
                            std::sort(s.begin(), s.end());
                            return s[s.size() / 2];
                        })
    ->DisplayAggregatesOnly(true);

// A whole turn of 100 units on the in-process network with a seated peer that answers
// every message with its receipt: each unit is selected and moved, every fourth attacks
// as well, and the turn ends. Counted: what reaches the peer, envelopes included.
void BM_TurnOf100Units(benchmark::State& state)
{
    NullPlatform platform;
    SetPlatformServices(platform.Services());
    NullNetHub hub;
    std::unique_ptr<NullNetEndpoint> mine = hub.CreateEndpoint(), peer = hub.CreateEndpoint();
    SetNetworkTransport(mine.get());
    gKeepNetSession = 0;
    ResetMultiPlayState();
    gNumPlayersInGame = 2;
    NetSessionDesc found[1];
    int32_t peerId = 0;
    if (!GetServiceProvider(0) || !CreateNewSession() || !peer->InitializeConnection(0) ||
        peer->EnumSessions(found, 1) != 1 || !peer->OpenJoin(found[0].instance) ||
        !peer->CreatePlayer("peer", peerId)) {
        state.SkipWithError("cannot seat the peer");
        return;
    }
    gNetworkGame = 1;
    uint64_t messages = 0, bytes = 0;
    // The peer's side: everything that reached it is counted and receipted, and the
    // receipts are played here.
    auto answer = [&] {
        NetMessage m;
        while (peer->Receive(m) == NetResult::Ok) {
            if (m.from == NET_SYSTEM_SENDER || m.length < MESSAGE_HEADER_SIZE) continue;
            ++messages;
            bytes += m.length;
            GameMessageHeader h;
            std::memcpy(&h, m.data, sizeof h);
            if (h.number <= 0) continue;
            ReceiptMsg r{1, h.number};
            uint8_t d[MESSAGE_HEADER_SIZE + sizeof r];
            peer->Send(peerId, m.from, d, BuildDatagram(d, MSG_RECEIPT, sizeof r, 0, 1, &r));
        }
        ReceiveMessages();
    };
    ReceiveMessages();
    answer();
    if (SlotOfPlayer(peerId) != 1) {
        state.SkipWithError("the peer has no slot");
        return;
    }
    UnitRecord a{}, d{};
    a.player = 0;
    d.player = 1;
    for (auto _ : state) {
        messages = bytes = 0;
        for (int i = 0; i < 100; ++i) {
            a.unitIx = int16_t(i);
            MessageSetUnitActive(0, i, KEEP_VIEW);
            answer();
            MessageMoveUnit(0, i, i % 30, i % 20);
            answer();
            if (i % 4 == 0) {
                MessageAttackUnit(&a, &d, 1, NO_AMBUSH, VERBOSE, ATTACK_BY_RULES);
                answer();
            }
        }
        MessageEndTurn();
        answer();
    }
    state.counters["messages"] = double(messages);
    state.counters["bytes"] = double(bytes);
    CloseNetworkSession();
    peer->Close();
    SetNetworkTransport(nullptr);
    gNetworkGame = 0;
    ResetMultiPlayState();
    SetPlatformServices({});
}
BENCHMARK(BM_TurnOf100Units)->Unit(benchmark::kMicrosecond);

void BM_ReceiveMessagesEmpty(benchmark::State& state)
{
    NullNetHub hub;
    std::unique_ptr<NullNetEndpoint> mine = hub.CreateEndpoint();
    SetNetworkTransport(mine.get());
    mine->InitializeConnection(0);
    mine->OpenCreate("bench", 2);
    for (auto _ : state)
        ReceiveMessages();
    SetNetworkTransport(nullptr);
}
BENCHMARK(BM_ReceiveMessagesEmpty)->Unit(benchmark::kNanosecond);

void BM_ReceiveMessagesEmptyEnet(benchmark::State& state)
{
    std::unique_ptr<NetworkTransport> net = CreateEnetTransport();
    net->settings.port = gNextPort++;
    SetNetworkTransport(net.get());
    if (!net->InitializeConnection(0) || !net->OpenCreate("bench", 2)) {
        state.SkipWithError("cannot host");
        return;
    }
    for (auto _ : state)
        ReceiveMessages();
    net->Close();
    SetNetworkTransport(nullptr);
}
BENCHMARK(BM_ReceiveMessagesEmptyEnet)->Unit(benchmark::kNanosecond);

#ifdef VARNHOLT_NET_HOSTILE
// Processor time of this whole process so far, in milliseconds.
double ProcessCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
            double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0);
}

// A joiner of the layer alone, at the game's own settings; its link is serviced by the
// layer's thread and nothing else runs for it.
std::unique_ptr<NetworkTransport> JoinAt(uint16_t port, const char* name, double* handshakeMs)
{
    std::unique_ptr<NetworkTransport> net = CreateEnetTransport();
    net->settings.port = port;
    NetSessionDesc found[4];
    int32_t id = 0;
    if (!net->InitializeConnection(0) || !net->SetAddress("127.0.0.1") ||
        net->EnumSessions(found, 4) < 1)
        return nullptr;
    const auto start = std::chrono::steady_clock::now();
    if (!net->OpenJoin(found[0].instance) || !net->CreatePlayer(name, id)) return nullptr;
    if (handshakeMs)
        *handshakeMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
    return net;
}

// A room of three with one joiner seated, its host's game reading every millisecond as
// the main loop would; the hostile program sends 10 connection requests it never
// finishes and 3000 junk datagrams (a third of them session queries) from a process of
// its own, so what this process spends is the host's (and its idle seated joiner's)
// work. The reported time is the real joiner's join that follows, from its session query
// (which listens for the game's whole 120 ms) to its seat; the counters give the
// handshake and seat alone, and this process's processor time over the flood's run and
// over a quiet run of the same length after it.
void BM_JoinAfterAFlood(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    double floodCpu = 0, quietCpu = 0, floodMs = 0, handshakeMs = 0;
    for (auto _ : state) {
        const uint16_t port = FreePort();
        std::unique_ptr<NetworkTransport> host = CreateEnetTransport();
        host->settings.port = port;
        int32_t hostId = 0;
        if (!host->InitializeConnection(0) || !host->OpenCreate("bench", 3) ||
            !host->CreatePlayer("host", hostId)) {
            state.SkipWithError("cannot host");
            return;
        }
        std::atomic<bool> stop{false};
        std::thread pump([&] {
            auto m = std::make_unique<NetMessage>();
            while (!stop) {
                while (host->Receive(*m) == NetResult::Ok) {
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        std::unique_ptr<NetworkTransport> seated = JoinAt(port, "seated", nullptr);
        if (!seated) {
            stop = true;
            pump.join();
            state.SkipWithError("cannot seat the first joiner");
            return;
        }
        // The flood, timed, and a quiet stretch as long before it for comparison.
        ChildProcess flood;
        const std::string p = std::to_string(port);
        const auto floodStart = Clock::now();
        const double cpu0 = ProcessCpuMs();
        flood.Run({VARNHOLT_NET_HOSTILE, p.c_str(), flood.out.c_str(), "flood"});
        const int code = flood.Wait(30);
        const double cpu1 = ProcessCpuMs();
        const auto floodEnd = Clock::now();
        floodMs += std::chrono::duration<double, std::milli>(floodEnd - floodStart).count();
        floodCpu += cpu1 - cpu0;
        if (code != 0) {
            stop = true;
            pump.join();
            state.SkipWithError("the flood did not run");
            return;
        }
        const double cpu2 = ProcessCpuMs();
        std::this_thread::sleep_for(floodEnd - floodStart);
        quietCpu += ProcessCpuMs() - cpu2;

        const auto joinStart = Clock::now();
        double handshake = 0;
        const bool joined = JoinAt(port, "joiner", &handshake) != nullptr;
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - joinStart).count());
        handshakeMs += handshake;
        stop = true;
        pump.join();
        if (!joined) {
            state.SkipWithError("the real joiner could not join");
            return;
        }
    }
    const double n = double(state.iterations());
    state.counters["host_cpu_ms_flood"] = floodCpu / n;
    state.counters["host_cpu_ms_quiet"] = quietCpu / n;
    state.counters["flood_ms"] = floodMs / n;
    state.counters["handshake_ms"] = handshakeMs / n;
    state.counters["host_cpu_pct_flood"] = floodMs > 0 ? 100.0 * floodCpu / floodMs : 0;
}
BENCHMARK(BM_JoinAfterAFlood)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK_MAIN();
