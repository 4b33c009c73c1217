/*
 * Sets up one machine running the game's own network code and a scripted peer, both on the same
 * in-process hub. The game's state is global, so it is reset before and after each test. A test
 * first hosts or joins, which fills in the peer's id, then alternates sends from the peer,
 * ReceiveMessages on the machine, and PeerRead to see what came back.
 */
#include "network/NetFixture.h"

#include "data/ScenarioList.h"
#include "engine/Gui.h"
#include "network/Mplay.h"
#include "network/Mpscreen.h"
#include "rules/Random.h"
#include "shell/Scenscrn.h"
#include "shell/Chat.h"

void NetFixture::SetUp()
{
    SetPlatformServices(platform.Services());
    SetNetworkTransport(mine.get());
    gKeepNetSession = 0;
    ResetMultiPlayState();
    gNetDropStats = {};
    gChatIx = 0;
    gChatOffset = 0;
    std::memset(gChatLines, 0, sizeof gChatLines);
    std::strcpy(gPlayerName, "Mine");
    std::strcpy(gSessionName, "Varnholt Session");
    gSelectedSessionKnown = 0;
}

void NetFixture::TearDown()
{
    // Closing comes first, while the endpoint is still the transport; the fixture owns that
    // endpoint and destroys it after this method.
    CloseNetworkSession();
    SetNetworkTransport(nullptr);
    gKeepNetSession = 0;
    ResetMultiPlayState();
    gNetworkGame = 0;
    gChatIx = 0;
    // A test that opened the set-up screen leaves no panel and no list behind.
    gPanelTop = -1;
    FreeScenarioList();
    gSelectedScenario = -1;
    SetPlatformServices({});
}

void NetFixture::HostWithPeer(int players)
{
    ASSERT_TRUE(GetServiceProvider(0));
    // Set before the session is created, because it limits who can join: with 2 the peer takes the
    // last seat, so a test adding a third endpoint passes 3 or more.
    gNumPlayersInGame = uint8_t(players);
    ASSERT_TRUE(CreateNewSession());
    // The game room is open: from here the machine sends.
    gNetworkGame = 1;
    ASSERT_TRUE(peer->InitializeConnection(0));
    NetSessionDesc found[4];
    ASSERT_GE(peer->EnumSessions(found, 4), 1);
    ASSERT_TRUE(peer->OpenJoin(found[0].instance));
    ASSERT_TRUE(peer->CreatePlayer("Peer", peerId));
    ReceiveMessages();
    ASSERT_EQ(int32_t(gMultiPlayerTable[1].playerID), peerId);
    const std::vector<Wire> welcome = PeerRead();
    ASSERT_EQ(Count(welcome, MSG_SET_ALL_PLAYERS), 1);
    // The peer answers what the host sent it, as its own machine would.
    for (const Wire& w : welcome)
        if (w.header.number > 0) PeerReceipt(w.header.number);
    // Takes in those receipts, so the test starts with an empty send cache.
    ReceiveMessages();
}

void NetFixture::JoinPeerSession(const char* name)
{
    ASSERT_TRUE(peer->InitializeConnection(0));
    ASSERT_TRUE(peer->OpenCreate(name, 2));
    ASSERT_TRUE(peer->CreatePlayer("Peer", peerId));
    ASSERT_TRUE(GetServiceProvider(0));
    ASSERT_TRUE(JoinSessionByName(name));
    gNetworkGame = 1;
    EXPECT_EQ(gHostPlayerId, peerId);
    peer->queue.clear(); // the machine's player-created notice
    SetAllPlayersMsg table{};
    // The host's own entry carries the number this message takes.
    table.entries[0] = {1, peerId, 1, "Peer"};
    table.entries[1] = {1, gMyPlayerId, 0, "Mine"};
    // The table uses up number 1, so the peer's next numbered message in a test must be 2.
    PeerSendMessage(MSG_SET_ALL_PLAYERS, &table, sizeof table, 1);
    ReceiveMessages();
    ASSERT_EQ(gMyPlayerSlot, 1);
    PeerRead();
}

std::vector<uint8_t> NetFixture::Datagram(int type, const void* payload, int size, int32_t number,
                                          uint8_t senderSlot)
{
    std::vector<uint8_t> d(size_t(MESSAGE_HEADER_SIZE + size));
    BuildDatagram(d.data(), type, size, number, senderSlot, payload);
    return d;
}

void NetFixture::PeerSend(const std::vector<uint8_t>& datagram, int32_t to)
{
    peer->Send(peerId, to, datagram.data(), int(datagram.size()));
}

void NetFixture::PeerChat(const char* text, int32_t number, int kind)
{
    ChatMsg m{};
    std::strncpy(m.text, text, sizeof m.text - 1);
    m.kind = uint8_t(kind);
    // Looked up in the machine's current table, so it follows a swap, while the datagram header
    // keeps the default slot 1.
    m.senderSlot = SlotOfPlayer(peerId);
    PeerSendMessage(MSG_CHAT, &m, sizeof m, number);
}

void NetFixture::PeerReceipt(int32_t number, uint8_t slot)
{
    ReceiptMsg m{slot, number};
    // Receipts go out as number 0, outside the numbered sequence, and to the machine alone.
    PeerSendMessage(MSG_RECEIPT, &m, sizeof m, 0, gMyPlayerId);
}

std::vector<Wire> NetFixture::PeerRead()
{
    std::vector<Wire> out;
    NetMessage m;
    while (peer->Receive(m) == NetResult::Ok) {
        // The length check also keeps the header copy and the payload range below within the
        // received bytes; a bare header gives an empty payload.
        if (m.from == NET_SYSTEM_SENDER || m.length < MESSAGE_HEADER_SIZE) continue;
        Wire w;
        std::memcpy(&w.header, m.data, sizeof w.header);
        w.payload.assign(m.data + MESSAGE_HEADER_SIZE, m.data + m.length);
        w.from = m.from;
        w.to = m.to;
        out.push_back(w);
    }
    return out;
}

int NetFixture::Count(const std::vector<Wire>& w, int type)
{
    int n = 0;
    for (const Wire& x : w)
        n += x.header.type == type;
    return n;
}
