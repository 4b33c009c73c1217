// A machine of a network game on the in-process network, and a peer the test drives by
// hand at the wire: it builds datagrams (good and bad ones) and reads what the machine
// sends back.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "network/Mplay.h"
#include "protocol/Remote.h"
#include "protocol/comm.h"
#include "network/lobby.h"
#include "platform/Platform.h"
#include "platform/null/NullNetwork.h"
#include "platform/null/NullPlatform.h"

// One datagram the peer received.
struct Wire {
    GameMessageHeader header;
    std::vector<uint8_t> payload;
    int32_t from;
    int32_t to;
};

class NetFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The machine hosts a session of `players` through the game's own calls; the peer
    // joins it and the host's table reaches it. The peer then sits in slot 1.
    void HostWithPeer(int players = 2);
    // The peer hosts and the machine joins by name; the peer then sends its table with
    // the machine in slot 1.
    void JoinPeerSession(const char* name = "Peer Session");

    // A datagram as the wire carries it.
    static std::vector<uint8_t> Datagram(int type, const void* payload, int size, int32_t number,
                                         uint8_t senderSlot = 1);
    void PeerSend(const std::vector<uint8_t>& datagram, int32_t to = NET_ALL_PLAYERS);
    void PeerSendMessage(int type, const void* payload, int size, int32_t number,
                         int32_t to = NET_ALL_PLAYERS)
    {
        PeerSend(Datagram(type, payload, size, number), to);
    }
    void PeerChat(const char* text, int32_t number, int kind = 5);
    void PeerReceipt(int32_t number, uint8_t slot = 1);
    // Everything the machine sent the peer since the last call; system notices skipped.
    std::vector<Wire> PeerRead();
    static int Count(const std::vector<Wire>& w, int type);

    NullPlatform platform;
    NullNetHub hub;
    std::unique_ptr<NullNetEndpoint> mine = hub.CreateEndpoint();
    std::unique_ptr<NullNetEndpoint> peer = hub.CreateEndpoint();
    int32_t peerId = 0;
};
