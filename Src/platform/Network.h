// The network layer: sessions found by name, players with ids and short names,
// guaranteed ordered datagrams to one player or to all, and the notices of players
// created and destroyed and of the session lost, all through one receive call.
//
// The contract every backend keeps:
// - player ids are non-zero, unique in the session and the same on every machine; 0 is
//   "all players" as a destination and the system as a sender;
// - a send to all reaches every other player, never the sender; one sender's messages
//   arrive in the order they were sent; a relayed message keeps its originator's id;
// - a player-created notice arrives before that player's first message, a
//   player-destroyed notice (a leave or a time-out) after its last; a vanished peer is
//   reported within 10 seconds;
// - a packet larger than NET_MAX_PACKET is discarded and the layer goes on;
// - a peer whose frames break the layer's own format, or that floods the queue
//   beyond its share, is dropped alone: a seated one as if it had left, a stranger
//   without a word to anyone; a seat is taken only by a well-formed join;
// - Close flushes what was sent before it and then leaves gracefully; it may be called
//   from code that runs inside the caller's own receive loop;
// - the link is serviced on a thread of the layer's own, so that a main thread busy for
//   seconds does not time anyone out; messages reach the caller only in Receive.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

constexpr int NET_MAX_PACKET = 2000;       // the receive buffer of the protocol
constexpr int NET_MAX_SESSION_PLAYERS = 4; // a session holds at most this many players
constexpr int32_t NET_ALL_PLAYERS = 0;     // destination: every other player
constexpr int32_t NET_SYSTEM_SENDER = 0;   // sender of the system notices
constexpr int NET_NAME_SIZE = 32;          // short names and session names, terminated
constexpr int NET_INSTANCE_SIZE = 16;      // a session's instance identifier

// What a system notice tells; the values are the game's own message numbers.
enum NetSystemKind : int32_t {
    NET_SYS_PLAYER_CREATED = 3,
    NET_SYS_PLAYER_DESTROYED = 5,
    NET_SYS_SESSION_LOST = 49,
    NET_SYS_HOST = 257,
};

// One received message: data from a player (from != 0), or a system notice.
struct NetMessage {
    int32_t from = 0;                   // the originating player, 0 for a system notice
    int32_t to = 0;                     // the addressed player, 0 for all
    int32_t systemKind = 0;             // a NetSystemKind for a notice
    int32_t playerId = 0;               // the player a notice is about
    char shortName[NET_NAME_SIZE] = {}; // a created player's short name, terminated
    uint16_t length = 0;
    uint8_t data[NET_MAX_PACKET];
};

// The description a session query answers with, as the wire carries it between copies.
struct NetSessionDesc {
    uint8_t instance[NET_INSTANCE_SIZE] = {};
    char name[NET_NAME_SIZE] = {};
    uint8_t maxPlayers = 0;
    uint8_t currentPlayers = 0;
    // 1 while the host's players are in a game (no one joins then), else 0. A copy that
    // does not know the byte sends 0 here, as it sends its padding.
    uint8_t inPlay = 0;
    uint8_t spare = 0;
    int32_t hostPlayerId = 0; // the host's player, once it has one (0 before)
};
static_assert(sizeof(NetSessionDesc) == 56 && offsetof(NetSessionDesc, hostPlayerId) == 52);

// Why the last OpenCreate or OpenJoin failed, where the layer can tell.
enum class NetFailure : uint8_t {
    None,
    PortInUse, // hosting: another program (another copy hosting) holds the port
    Full,      // joining: every seat of the session is taken
    InPlay,    // joining: the session's game has begun
    Other,
};

enum class NetResult { Ok, NoMessages, Error };

// Whether a joiner's datagram is sound enough to pass on to the other players; it runs
// on the layer's own thread, so it must look at nothing but its arguments.
using NetRelayCheck = bool (*)(const uint8_t* data, int length);

// The values a test or a local run may change before opening anything. Every run of
// this program uses loopback unless a player types another address.
struct NetworkSettings {
    uint16_t port = 28641;                         // sessions are hosted and found here
    char broadcastAddress[64] = "127.255.255.255"; // where the local-network query goes
    uint32_t peerTimeoutMs = 6000;                 // a silent peer is dropped after this
    uint32_t connectTimeoutMs = 4000;              // join handshake, player creation
    uint32_t queryTimeoutMs = 120;                 // one session query blocks this long
    // A host drops a connection that holds no player this long after it began: a
    // handshake nobody finishes, or a peer that never asks for a seat.
    uint32_t joinWindowMs = 5000;
    // What one peer's messages may hold of the receive queue before that peer is
    // dropped: each message counts its bytes and NET_QUEUE_ENTRY_COST.
    uint32_t queueLimitBytes = 1u << 20;
    // The host passes a joiner's datagram on to the others only when this holds; none
    // passes everything. The host's own copy is delivered either way.
    NetRelayCheck relayCheck = nullptr;
};
constexpr uint32_t NET_QUEUE_ENTRY_COST = 64;

class NetworkTransport {
  public:
    virtual ~NetworkTransport() = default;

    // The connections offered; a name containing "TCP" finds sessions at a typed
    // address, one containing "IPX" stands for the local network (broadcast).
    virtual int ConnectionCount() const = 0;
    virtual const char* ConnectionName(int index) const = 0;
    // Chooses a connection; everything open before is closed.
    virtual bool InitializeConnection(int index) = 0;
    // The host name or address (no port) the chosen connection looks for sessions at.
    virtual bool SetAddress(const char* address) = 0;

    // The sessions of this game the connection finds now, up to max of them; the
    // query is bounded by settings.queryTimeoutMs. -1 on failure.
    virtual int EnumSessions(NetSessionDesc* out, int max) = 0;
    // Hosts a session; this machine relays every message.
    virtual bool OpenCreate(const char* sessionName, int maxPlayers) = 0;
    // Joins a session found by the last EnumSessions; synchronous.
    virtual bool OpenJoin(const uint8_t instance[NET_INSTANCE_SIZE]) = 0;
    virtual bool GetSessionDesc(NetSessionDesc& out) = 0;
    // The local player; synchronous, so the id is known when it returns. Refused when
    // the session is full.
    virtual bool CreatePlayer(const char* shortName, int32_t& id) = 0;
    virtual bool DestroyPlayer(int32_t id) = 0;

    virtual bool Send(int32_t from, int32_t to, const void* data, int length) = 0;
    virtual NetResult Receive(NetMessage& out) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // The host tells whether its players are in a game: session queries say so, and a
    // join is refused meanwhile (NetFailure::InPlay).
    virtual void SetSessionInPlay(bool inPlay) = 0;

    NetworkSettings settings;
    NetFailure lastFailure = NetFailure::None;
};

// The transport the game uses; none until the program or a test sets one.
extern NetworkTransport* gNetTransport;
void SetNetworkTransport(NetworkTransport* transport);

// The ENet backend over UDP (Src/platform/enet/), for the game and the network tests.
std::unique_ptr<NetworkTransport> CreateEnetTransport();
