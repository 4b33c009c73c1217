// The null network: an in-process hub that holds sessions and carries messages
// between the endpoints of one process with the same contract as the real layer
// (ids, ordering, no loop-back, notices, size limit). Protocol tests play several
// machines, or a hand-driven peer, against it.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/Network.h"

class NullNetEndpoint;

class NullNetHub {
  public:
    struct Session {
        NetSessionDesc desc;
        NullNetEndpoint* host = nullptr;
        std::vector<NullNetEndpoint*> members; // endpoints joined, host first
        int32_t nextPlayerId = 1;
        bool open = true;
    };

    // A fresh endpoint on this hub; the hub outlives it.
    std::unique_ptr<NullNetEndpoint> CreateEndpoint();
    // Removes an endpoint as a machine that vanished would: the others are told its
    // player is gone (its host's leave ends the session for them).
    void Vanish(NullNetEndpoint* endpoint);

    std::vector<std::unique_ptr<Session>> sessions;
    uint32_t nextInstance = 1;
    uint64_t datagramsSent = 0; // every Send that reached at least one endpoint
    uint64_t bytesSent = 0;
};

class NullNetEndpoint : public NetworkTransport {
  public:
    explicit NullNetEndpoint(NullNetHub* hub) : hub(hub) {}
    ~NullNetEndpoint() override;

    int ConnectionCount() const override { return 2; }
    const char* ConnectionName(int index) const override;
    bool InitializeConnection(int index) override;
    bool SetAddress(const char* address) override;
    int EnumSessions(NetSessionDesc* out, int max) override;
    bool OpenCreate(const char* sessionName, int maxPlayers) override;
    bool OpenJoin(const uint8_t instance[NET_INSTANCE_SIZE]) override;
    bool GetSessionDesc(NetSessionDesc& out) override;
    bool CreatePlayer(const char* shortName, int32_t& id) override;
    bool DestroyPlayer(int32_t id) override;
    bool Send(int32_t from, int32_t to, const void* data, int length) override;
    NetResult Receive(NetMessage& out) override;
    void Close() override;
    bool IsOpen() const override { return session != nullptr; }
    void SetSessionInPlay(bool inPlay) override
    {
        if (session && session->host == this) session->desc.inPlay = inPlay ? 1 : 0;
    }

    // Puts a message into this endpoint's queue as if it came over the link.
    void Deliver(const NetMessage& message) { queue.push_back(message); }

    NullNetHub* hub;
    NullNetHub::Session* session = nullptr;
    int connection = -1;
    // The typed address; names under the reserved ".invalid" domain resolve to no
    // machine, as they never do on a real network.
    std::string address;
    std::vector<int32_t> players;           // the ids this endpoint created
    std::deque<NetMessage> queue;           // what Receive hands out, in order
    std::vector<std::vector<uint8_t>> sent; // every datagram this endpoint sent, for tests
    bool keepSent = false;
};

// The hub the null platform's own transport hangs on.
NullNetHub& DefaultNullNetHub();
