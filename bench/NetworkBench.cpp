// The network's costs: one game message from its send to its last receipt over
// loopback with the ENet network, the messages and bytes of a whole turn of 100 units,
// and the receive pump with nothing to receive.
//
// The machine under test is this process's game; the other endpoints are copies of the
// network layer on threads of their own, each pumping its link in a loop and answering
// every numbered message with its receipt, as a peer's evaluation does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "network/Mplay.h"
#include "network/Remote.h"
#include "network/comm.h"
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
    ->ComputeStatistics("median", [](const std::vector<double>& v) {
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
            MessageSetUnitActive(0, i, false);
            answer();
            MessageMoveUnit(0, i, i % 30, i % 20);
            answer();
            if (i % 4 == 0) {
                MessageAttackUnit(&a, &d, 1, 0, 1);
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

} // namespace

BENCHMARK_MAIN();
