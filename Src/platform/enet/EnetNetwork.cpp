// The network layer over ENet (UDP). A session is a star: the host's ENet host accepts
// the joiners, hands out player ids, relays every message with its originator's id and
// tells everyone of players joining and leaving. One reliable channel keeps each
// sender's order. A thread of the layer's own services ENet, so that links stay up
// while the game's main thread is busy; received messages wait in a queue that only
// Receive, on the main thread, empties.
//
// Frames inside the ENet packets (our own):
//   DATA          u8 1, i32 from, i32 to, payload
//   CREATE        u8 2, name[32]                      joiner -> host
//   CREATED       u8 3, i32 id                        host -> joiner; id 0: refused
// A host refuses a connection at once by a disconnect whose data says why: 1 the session
// is full, 2 its game has begun.
//   NOTICE        u8 5, i32 kind, i32 player, name[32]
//   DESTROY       u8 6, i32 id                        joiner -> host
//   SESSION       u8 7, NetSessionDesc                host -> joiner on connect
// Session query, outside ENet on the same port: "VHQ?" and the answer "VHQ!" + desc.
//
// A host takes outside input from anyone who can reach its port, so it keeps three
// limits: frames outside the format above drop the peer that sent them; a connection
// that holds no player after settings.joinWindowMs is dropped, and the oldest such one
// makes room for a new request when every peer slot is taken, so forged handshakes
// cannot close the room; and the query is answered only when it is exactly "VHQ?",
// at most QUERY_BURST at once and QUERY_RATE a second to one address.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <enet/time.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "platform/Network.h"

namespace {

enum FrameKind : uint8_t {
    FRAME_DATA = 1,
    FRAME_CREATE = 2,
    FRAME_CREATED = 3,
    FRAME_NOTICE = 5,
    FRAME_DESTROY = 6,
    FRAME_SESSION = 7,
};
constexpr uint8_t QUERY[4] = {'V', 'H', 'Q', '?'};
constexpr uint8_t ANSWER[4] = {'V', 'H', 'Q', '!'};
constexpr size_t DATA_HEADER = 9;
constexpr size_t CREATE_LENGTH = 1 + NET_NAME_SIZE;
constexpr size_t DESTROY_LENGTH = 5;
// Peer slots a host keeps beyond its joiners, for connections still in their handshake.
constexpr size_t JOIN_ROOM = 16;
// Answers to session queries: per source address, and for all addresses together; the
// table of addresses is bounded as well.
constexpr double QUERY_BURST = 16, QUERY_RATE = 8;
constexpr double QUERY_BURST_ALL = 64, QUERY_RATE_ALL = 32;
constexpr size_t QUERY_ADDRESSES = 64;
// The link of the queue allowance a joiner's messages (all from the host) count against.
constexpr int32_t HOST_LINK = -1;
// The network thread sleeps at most this long between passes when nothing arrives and
// nothing is sent: ENet's resends, pings and time-outs need a pass now and then.
constexpr int SERVICE_SLICE_MS = 5;
constexpr uint32_t CLOSE_FLUSH_MS = 1500;
// The longest wait before an unanswered message goes again (or the round trip, when that
// is longer). ENet doubles the wait at each resend, so after an outage of a few seconds
// the next try could come only after the peer's time-out: the link would be dropped
// although it works again.
constexpr enet_uint32 RESEND_CAP_MS = 1000;
// The data of a host's disconnect that refuses a connection at once.
constexpr uint32_t REFUSED_FULL = 1, REFUSED_IN_PLAY = 2;

class EnetTransport;
// The transport whose host the network thread is servicing: the query intercept runs
// inside ENet's service call and answers for it.
thread_local EnetTransport* tServicing = nullptr;

bool gEnetReady = false;
std::mutex gEnetInitMutex;

bool InitEnet()
{
    std::lock_guard<std::mutex> lock(gEnetInitMutex);
    if (!gEnetReady) gEnetReady = enet_initialize() == 0;
    return gEnetReady;
}

void CopyName(char* out, const char* name)
{
    // Cut to the field and zero-padded, as the wire form holds it.
    const char* text = name ? name : "";
    std::memset(out, 0, NET_NAME_SIZE);
    std::memcpy(out, text, strnlen(text, NET_NAME_SIZE - 1));
}

struct FoundSession {
    NetSessionDesc desc;
    ENetAddress address;
};

// A name a joiner may take: terminated inside its field, not empty, no control bytes.
bool SoundName(const uint8_t* field)
{
    if (field[0] == 0 || field[NET_NAME_SIZE - 1] != 0) return false;
    for (int i = 0; i < NET_NAME_SIZE && field[i]; ++i)
        if (field[i] < 0x20 || field[i] == 0x7f) return false;
    return true;
}

// A datagram that asks for a new connection: addressed to no peer, its first command
// a connect.
bool IsConnectRequest(const uint8_t* data, size_t length)
{
    if (length < 4) return false;
    const uint16_t word = uint16_t(data[0] << 8 | data[1]);
    const uint16_t peerId =
        word & uint16_t(~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK));
    if (peerId != ENET_PROTOCOL_MAXIMUM_PEER_ID) return false;
    const size_t command = (word & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? 4 : 2;
    return length > command &&
           (data[command] & ENET_PROTOCOL_COMMAND_MASK) == ENET_PROTOCOL_COMMAND_CONNECT;
}

// A token bucket: up to burst at once, refilled at rate a second.
struct Allowance {
    double tokens = 0;
    std::chrono::steady_clock::time_point last;

    void Refill(std::chrono::steady_clock::time_point now, double burst, double rate)
    {
        const double seconds = std::chrono::duration<double>(now - last).count();
        tokens = std::min(burst, tokens + seconds * rate);
        last = now;
    }
};

class EnetTransport : public NetworkTransport {
  public:
    EnetTransport() : wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~EnetTransport() override
    {
        Close();
        if (wake_ >= 0) close(wake_);
    }

    int ConnectionCount() const override { return 2; }
    const char* ConnectionName(int index) const override
    {
        switch (index) {
        case 0:
            return "Internet TCP/IP (UDP)";
        case 1:
            return "Local network (IPX-style broadcast, UDP)";
        default:
            return "";
        }
    }
    bool InitializeConnection(int index) override
    {
        Close();
        if (index < 0 || index >= ConnectionCount() || !InitEnet()) return false;
        connection_ = index;
        address_.clear();
        return true;
    }
    bool SetAddress(const char* address) override
    {
        if (connection_ < 0 || !address) return false;
        address_ = address;
        return true;
    }

    int EnumSessions(NetSessionDesc* out, int max) override;
    bool OpenCreate(const char* sessionName, int maxPlayers) override;
    bool OpenJoin(const uint8_t instance[NET_INSTANCE_SIZE]) override;
    bool GetSessionDesc(NetSessionDesc& out) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!host_) return false;
        out = desc_;
        return true;
    }
    bool CreatePlayer(const char* shortName, int32_t& id) override;
    bool DestroyPlayer(int32_t id) override;
    void SetSessionInPlay(bool inPlay) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (isHost_) desc_.inPlay = inPlay ? 1 : 0;
    }
    bool Send(int32_t from, int32_t to, const void* data, int length) override;
    NetResult Receive(NetMessage& out) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (incoming_.empty()) return host_ ? NetResult::NoMessages : NetResult::Error;
        Incoming& in = incoming_.front();
        out.from = in.from;
        out.to = in.to;
        out.systemKind = in.systemKind;
        out.playerId = in.playerId;
        std::memcpy(out.shortName, in.shortName, sizeof out.shortName);
        out.length = uint16_t(in.data.size());
        if (!in.data.empty()) std::memcpy(out.data, in.data.data(), in.data.size());
        if (in.link != 0) {
            auto it = queued_.find(in.link);
            if (it != queued_.end() && (it->second -= Cost(in.data.size())) == 0) queued_.erase(it);
        }
        incoming_.pop_front();
        return NetResult::Ok;
    }
    void Close() override;
    // Open until Close, even after the link failed: the notice of the loss is still to
    // be received.
    bool IsOpen() const override { return host_ != nullptr; }

  private:
    // Runs on the network thread.
    void Service();
    void HandleConnect(ENetPeer* peer);
    void HandleDisconnect(ENetPeer* peer);
    void HandlePacket(ENetPeer* peer, const uint8_t* data, size_t length);
    void HostPacket(ENetPeer* peer, const uint8_t* data, size_t length);
    void JoinerPacket(ENetPeer* peer, const uint8_t* data, size_t length);
    // Host: ends a peer's connection at once; a seated one leaves as on a disconnect.
    void DropPeer(ENetPeer* peer);
    void FreeSeat(ENetPeer* peer, int32_t id);
    // Host: drops the connections that hold no player past the join window.
    void TrackPeers();
    // Keeps each peer's resends at most RESEND_CAP_MS apart.
    void CapResendWaits();
    // A peer is dropped only after peerTimeoutMs without an answer; ENet's own rule
    // would drop it at half that once its resends had backed off.
    void SetTimeout(ENetPeer* peer) const
    {
        enet_peer_timeout(peer, 0, settings.peerTimeoutMs, settings.peerTimeoutMs);
    }
    // Host: a connection request came and every peer slot is taken: the oldest
    // connection without a player goes, handshakes before joined links.
    void MakeRoom();
    bool Seated(ENetPeer* peer) const
    {
        auto it = peers_.find(peer);
        return it != peers_.end() && it->second != 0;
    }
    bool AllowAnswer(enet_uint32 address);
    // Network thread: a message for Receive, counted against link's allowance (0: none);
    // false, and nothing queued, when the allowance is spent.
    bool QueueData(int32_t link, int32_t from, int32_t to, const uint8_t* payload, size_t length);
    static size_t Cost(size_t length) { return length + NET_QUEUE_ENTRY_COST; }
    void SendFrame(ENetPeer* peer, const std::vector<uint8_t>& frame);
    void Broadcast(const std::vector<uint8_t>& frame, ENetPeer* except);
    void QueueNotice(int32_t kind, int32_t player, const char* name);
    std::vector<uint8_t> NoticeFrame(int32_t kind, int32_t player, const char* name);
    void RelayData(int32_t from, int32_t to, const uint8_t* payload, size_t length,
                   ENetPeer* origin);
    int PlayerCount() const;
    static int Intercept(ENetHost* host, ENetEvent* event);

    void StartThread();
    void Post(std::vector<uint8_t> frame) // main thread: a frame for the host (joiner)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            outgoing_.push_back({nullptr, std::move(frame), 0});
        }
        Wake();
    }
    // The network thread goes out at once with what was queued, rather than at the end
    // of its sleep.
    void Wake()
    {
        if (wake_ < 0) return;
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(wake_, &one, sizeof one);
    }
    // Sleeps until a datagram arrives, Wake is called or the slice is over.
    void Sleep()
    {
        pollfd fds[2] = {{int(host_->socket), POLLIN, 0}, {wake_, POLLIN, 0}};
        const int n = poll(fds, wake_ >= 0 ? 2 : 1, SERVICE_SLICE_MS);
        if (n > 0 && wake_ >= 0 && (fds[1].revents & POLLIN)) {
            uint64_t count;
            [[maybe_unused]] const ssize_t r = read(wake_, &count, sizeof count);
        }
    }

    struct Outgoing {
        ENetPeer* peer; // joiner: the host; host: unused
        std::vector<uint8_t> frame;
        int32_t to; // host: destination of a data frame
    };
    // A received message as it waits: only the bytes it holds.
    struct Incoming {
        int32_t from = 0, to = 0, systemKind = 0, playerId = 0;
        char shortName[NET_NAME_SIZE] = {};
        int32_t link = 0; // the allowance it counts against, 0 none
        std::vector<uint8_t> data;
    };
    // When a host's peer slot was first seen in use, and by which connection.
    struct SlotUse {
        bool known = false;
        enet_uint32 connectId = 0;
        enet_uint32 since = 0;
    };

    int connection_ = -1;
    std::string address_;
    std::vector<FoundSession> found_;

    ENetHost* host_ = nullptr;
    ENetPeer* server_ = nullptr; // a joiner's link to the host
    bool isHost_ = false;
    NetSessionDesc desc_;
    std::atomic<int32_t> myId_{0};
    std::atomic<int> joined_{0}; // joiners holding a player id (the network thread keeps it)
    int32_t nextId_ = 1;
    std::map<ENetPeer*, int32_t> peers_;       // host: joiners and their player ids (0 none yet)
    std::vector<SlotUse> slots_;               // host: by peer slot
    std::map<enet_uint32, Allowance> answers_; // host: query answers by source address
    Allowance answersAll_;

    int wake_ = -1; // an eventfd: the main thread's nudge to the network thread
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> lost_{false};
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Incoming> incoming_;
    std::map<int32_t, size_t> queued_; // bytes waiting in incoming_, by link
    std::deque<Outgoing> outgoing_;
    bool sessionKnown_ = false; // a joiner has the host's description
    int32_t createdId_ = -1;    // a joiner's answer to CREATE: -1 none yet, 0 refused
    uint32_t refusal_ = 0;      // a joiner's refused connection: the host's reason
};

int EnetTransport::Intercept(ENetHost* host, ENetEvent*)
{
    EnetTransport* self = tServicing;
    const bool hosting = self && self->isHost_ && self->host_ == host;
    if (host->receivedDataLength < 3 || std::memcmp(host->receivedData, QUERY, 3) != 0) {
        if (hosting && IsConnectRequest(host->receivedData, host->receivedDataLength))
            self->MakeRoom();
        return 0;
    }
    // Ours, not ENet's: a query of another size, or an answer, is never answered.
    if (!hosting || host->receivedDataLength != sizeof QUERY ||
        std::memcmp(host->receivedData, QUERY, sizeof QUERY) != 0 ||
        !self->AllowAnswer(host->receivedAddress.host))
        return 1;
    uint8_t answer[sizeof ANSWER + sizeof(NetSessionDesc)];
    std::memcpy(answer, ANSWER, sizeof ANSWER);
    NetSessionDesc d;
    {
        std::lock_guard<std::mutex> lock(self->mutex_);
        d = self->desc_;
    }
    d.currentPlayers = uint8_t(self->PlayerCount());
    std::memcpy(answer + sizeof ANSWER, &d, sizeof d);
    ENetBuffer buffer{answer, sizeof answer};
    enet_socket_send(host->socket, &host->receivedAddress, &buffer, 1);
    return 1;
}

bool EnetTransport::AllowAnswer(enet_uint32 address)
{
    const auto now = std::chrono::steady_clock::now();
    auto it = answers_.find(address);
    if (it == answers_.end()) {
        if (answers_.size() >= QUERY_ADDRESSES) {
            // The addresses whose allowance is whole again are forgotten.
            for (auto a = answers_.begin(); a != answers_.end();) {
                a->second.Refill(now, QUERY_BURST, QUERY_RATE);
                a = a->second.tokens >= QUERY_BURST ? answers_.erase(a) : std::next(a);
            }
            if (answers_.size() >= QUERY_ADDRESSES) return false;
        }
        it = answers_.emplace(address, Allowance{QUERY_BURST, now}).first;
    }
    Allowance& mine = it->second;
    mine.Refill(now, QUERY_BURST, QUERY_RATE);
    answersAll_.Refill(now, QUERY_BURST_ALL, QUERY_RATE_ALL);
    if (mine.tokens < 1 || answersAll_.tokens < 1) return false;
    mine.tokens -= 1;
    answersAll_.tokens -= 1;
    return true;
}

int EnetTransport::EnumSessions(NetSessionDesc* out, int max)
{
    if (connection_ < 0 || !InitEnet()) return -1;
    const char* target = connection_ == 0 ? address_.c_str() : settings.broadcastAddress;
    if (!target[0]) target = settings.broadcastAddress;
    ENetAddress to;
    if (enet_address_set_host_ip(&to, target) != 0 && enet_address_set_host(&to, target) != 0)
        return -1;
    to.port = settings.port;
    ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (s == ENET_SOCKET_NULL) return -1;
    enet_socket_set_option(s, ENET_SOCKOPT_BROADCAST, 1);
    enet_socket_set_option(s, ENET_SOCKOPT_NONBLOCK, 1);
    ENetBuffer query{const_cast<uint8_t*>(QUERY), sizeof QUERY};
    found_.clear();
    int n = 0;
    if (enet_socket_send(s, &to, &query, 1) >= 0) {
        const auto end =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(settings.queryTimeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            enet_uint32 wait = ENET_SOCKET_WAIT_RECEIVE;
            if (enet_socket_wait(s, &wait, 10) < 0 || !(wait & ENET_SOCKET_WAIT_RECEIVE)) continue;
            uint8_t reply[sizeof ANSWER + sizeof(NetSessionDesc)];
            ENetBuffer buffer{reply, sizeof reply};
            ENetAddress from;
            const int got = enet_socket_receive(s, &from, &buffer, 1);
            if (got != int(sizeof reply) || std::memcmp(reply, ANSWER, sizeof ANSWER) != 0)
                continue;
            FoundSession f;
            std::memcpy(&f.desc, reply + sizeof ANSWER, sizeof f.desc);
            f.desc.name[NET_NAME_SIZE - 1] = 0;
            f.address = from;
            bool seen = false;
            for (const FoundSession& g : found_)
                seen |= std::memcmp(g.desc.instance, f.desc.instance, NET_INSTANCE_SIZE) == 0;
            if (seen) continue;
            found_.push_back(f);
            if (n < max) out[n++] = f.desc;
        }
    }
    enet_socket_destroy(s);
    return n;
}

// Another socket holds the UDP port: a bind of our own to it is refused as in use.
bool PortTaken(uint16_t port)
{
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = htons(port);
    const bool taken =
        bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && errno == EADDRINUSE;
    close(s);
    return taken;
}

bool EnetTransport::OpenCreate(const char* sessionName, int maxPlayers)
{
    lastFailure = NetFailure::None;
    if (connection_ < 0 || host_ || maxPlayers < 1 || maxPlayers > NET_MAX_SESSION_PLAYERS)
        return false;
    ENetAddress address;
    address.host = ENET_HOST_ANY;
    address.port = settings.port;
    // Room for the joiners and for connections in progress; a joiner beyond the maximum
    // is told no rather than left without an answer.
    host_ = enet_host_create(&address, size_t(maxPlayers - 1) + JOIN_ROOM, 1, 0, 0);
    if (!host_) {
        lastFailure = PortTaken(settings.port) ? NetFailure::PortInUse : NetFailure::Other;
        return false;
    }
    host_->intercept = Intercept;
    slots_.assign(host_->peerCount, SlotUse{});
    answers_.clear();
    answersAll_ = Allowance{QUERY_BURST_ALL, std::chrono::steady_clock::now()};
    isHost_ = true;
    desc_ = NetSessionDesc{};
    std::random_device rd;
    for (uint8_t& b : desc_.instance)
        b = uint8_t(rd());
    CopyName(desc_.name, sessionName);
    desc_.maxPlayers = uint8_t(maxPlayers);
    nextId_ = 1;
    lost_ = false;
    StartThread();
    return true;
}

bool EnetTransport::OpenJoin(const uint8_t instance[NET_INSTANCE_SIZE])
{
    lastFailure = NetFailure::Other;
    if (connection_ < 0 || host_) return false;
    const FoundSession* target = nullptr;
    for (const FoundSession& f : found_)
        if (std::memcmp(f.desc.instance, instance, NET_INSTANCE_SIZE) == 0) target = &f;
    if (!target) return false;
    host_ = enet_host_create(nullptr, 1, 1, 0, 0);
    if (!host_) return false;
    server_ = enet_host_connect(host_, &target->address, 1, 0);
    if (!server_) {
        enet_host_destroy(host_);
        host_ = nullptr;
        return false;
    }
    SetTimeout(server_);
    isHost_ = false;
    sessionKnown_ = false;
    refusal_ = 0;
    lost_ = false;
    StartThread();
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, std::chrono::milliseconds(settings.connectTimeoutMs),
                      [this] { return sessionKnown_ || lost_.load(); });
    const bool ok = sessionKnown_ && !lost_;
    const uint32_t refusal = refusal_;
    lock.unlock();
    if (!ok) {
        Close();
        lastFailure = refusal == REFUSED_IN_PLAY ? NetFailure::InPlay
                      : refusal == REFUSED_FULL  ? NetFailure::Full
                                                 : NetFailure::Other;
        return false;
    }
    lastFailure = NetFailure::None;
    return true;
}

bool EnetTransport::CreatePlayer(const char* shortName, int32_t& id)
{
    if (!host_) return false;
    if (isHost_) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (myId_ != 0) return false;
        id = nextId_++;
        myId_ = id;
        desc_.hostPlayerId = myId_;
        return true;
    }
    std::vector<uint8_t> frame(1 + NET_NAME_SIZE, 0);
    frame[0] = FRAME_CREATE;
    CopyName(reinterpret_cast<char*>(&frame[1]), shortName);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        createdId_ = -1;
    }
    Post(std::move(frame));
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, std::chrono::milliseconds(settings.connectTimeoutMs),
                      [this] { return createdId_ >= 0 || lost_.load(); });
    if (createdId_ <= 0) {
        // Refused: the seats filled, or the game began, since the connection was taken.
        if (createdId_ == 0) lastFailure = desc_.inPlay ? NetFailure::InPlay : NetFailure::Full;
        return false;
    }
    id = createdId_;
    myId_ = id;
    return true;
}

bool EnetTransport::DestroyPlayer(int32_t id)
{
    if (!host_ || id == 0 || id != myId_) return false;
    if (isHost_) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            outgoing_.push_back({nullptr, NoticeFrame(NET_SYS_PLAYER_DESTROYED, id, nullptr), -1});
        }
        Wake();
    } else {
        std::vector<uint8_t> frame(5);
        frame[0] = FRAME_DESTROY;
        std::memcpy(&frame[1], &id, 4);
        Post(std::move(frame));
    }
    myId_ = 0;
    return true;
}

bool EnetTransport::Send(int32_t from, int32_t to, const void* data, int length)
{
    if (!host_ || lost_ || length < 0 || myId_ == 0) return false;
    std::vector<uint8_t> frame(DATA_HEADER + size_t(length));
    frame[0] = FRAME_DATA;
    const int32_t me = myId_;
    std::memcpy(&frame[1], &me, 4);
    std::memcpy(&frame[5], &to, 4);
    if (length) std::memcpy(&frame[DATA_HEADER], data, size_t(length));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        outgoing_.push_back({nullptr, std::move(frame), to});
    }
    Wake();
    return true;
}

void EnetTransport::Close()
{
    if (thread_.joinable()) {
        stop_ = true;
        Wake();
        thread_.join();
    }
    stop_ = false;
    if (host_) enet_host_destroy(host_);
    host_ = nullptr;
    server_ = nullptr;
    isHost_ = false;
    myId_ = 0;
    peers_.clear();
    slots_.clear();
    answers_.clear();
    joined_ = 0;
    std::lock_guard<std::mutex> lock(mutex_);
    incoming_.clear();
    queued_.clear();
    outgoing_.clear();
    lost_ = false;
}

void EnetTransport::StartThread()
{
    stop_ = false;
    thread_ = std::thread([this] { Service(); });
}

int EnetTransport::PlayerCount() const
{
    return (myId_ != 0 ? 1 : 0) + joined_.load();
}

void EnetTransport::SendFrame(ENetPeer* peer, const std::vector<uint8_t>& frame)
{
    if (!peer) return;
    ENetPacket* packet = enet_packet_create(frame.data(), frame.size(), ENET_PACKET_FLAG_RELIABLE);
    if (packet && enet_peer_send(peer, 0, packet) != 0) enet_packet_destroy(packet);
}

void EnetTransport::Broadcast(const std::vector<uint8_t>& frame, ENetPeer* except)
{
    for (const auto& p : peers_)
        if (p.first != except && p.second != 0) SendFrame(p.first, frame);
}

std::vector<uint8_t> EnetTransport::NoticeFrame(int32_t kind, int32_t player, const char* name)
{
    std::vector<uint8_t> frame(9 + NET_NAME_SIZE, 0);
    frame[0] = FRAME_NOTICE;
    std::memcpy(&frame[1], &kind, 4);
    std::memcpy(&frame[5], &player, 4);
    if (name) CopyName(reinterpret_cast<char*>(&frame[9]), name);
    return frame;
}

void EnetTransport::QueueNotice(int32_t kind, int32_t player, const char* name)
{
    Incoming m;
    m.systemKind = kind;
    m.playerId = player;
    if (name) CopyName(m.shortName, name);
    std::lock_guard<std::mutex> lock(mutex_);
    incoming_.push_back(std::move(m));
}

bool EnetTransport::QueueData(int32_t link, int32_t from, int32_t to, const uint8_t* payload,
                              size_t length)
{
    std::lock_guard<std::mutex> lock(mutex_);
    size_t& held = queued_[link];
    if (held + Cost(length) > settings.queueLimitBytes) {
        if (held == 0) queued_.erase(link);
        return false;
    }
    held += Cost(length);
    Incoming m;
    m.from = from;
    m.to = to;
    m.link = link;
    m.data.assign(payload, payload + length);
    incoming_.push_back(std::move(m));
    return true;
}

void EnetTransport::RelayData(int32_t from, int32_t to, const uint8_t* payload, size_t length,
                              ENetPeer* origin)
{
    std::vector<uint8_t> frame(DATA_HEADER + length);
    frame[0] = FRAME_DATA;
    std::memcpy(&frame[1], &from, 4);
    std::memcpy(&frame[5], &to, 4);
    if (length) std::memcpy(&frame[DATA_HEADER], payload, length);
    for (const auto& p : peers_)
        if (p.first != origin && p.second != 0 && (to == NET_ALL_PLAYERS || to == p.second))
            SendFrame(p.first, frame);
}

void EnetTransport::HandleConnect(ENetPeer* peer)
{
    if (!isHost_) return;
    SetTimeout(peer);
    uint8_t maxPlayers, inPlay;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        maxPlayers = desc_.maxPlayers;
        inPlay = desc_.inPlay;
    }
    // Only players hold seats: a connection that has not asked for one yet reserves
    // nothing, so strangers cannot fill the room. A game under way takes no one.
    if (inPlay || PlayerCount() >= maxPlayers) {
        // The joiner is told at once, and why.
        enet_peer_disconnect(peer, inPlay ? REFUSED_IN_PLAY : REFUSED_FULL);
        return;
    }
    peers_[peer] = 0;
    std::vector<uint8_t> frame(1 + sizeof(NetSessionDesc));
    frame[0] = FRAME_SESSION;
    NetSessionDesc d;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        d = desc_;
    }
    d.currentPlayers = uint8_t(PlayerCount());
    std::memcpy(&frame[1], &d, sizeof d);
    SendFrame(peer, frame);
}

void EnetTransport::HandleDisconnect(ENetPeer* peer)
{
    if (!isHost_) {
        if (peer == server_) {
            server_ = nullptr;
            QueueNotice(NET_SYS_SESSION_LOST, 0, nullptr);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                lost_ = true;
            }
            changed_.notify_all();
        }
        return;
    }
    auto it = peers_.find(peer);
    if (it == peers_.end()) return;
    const int32_t id = it->second;
    peers_.erase(it);
    if (id != 0) FreeSeat(peer, id);
}

void EnetTransport::FreeSeat(ENetPeer* peer, int32_t id)
{
    --joined_;
    QueueNotice(NET_SYS_PLAYER_DESTROYED, id, nullptr);
    Broadcast(NoticeFrame(NET_SYS_PLAYER_DESTROYED, id, nullptr), peer);
}

void EnetTransport::DropPeer(ENetPeer* peer)
{
    auto it = peers_.find(peer);
    if (it != peers_.end()) {
        const int32_t id = it->second;
        peers_.erase(it);
        if (id != 0) FreeSeat(peer, id);
    }
    const size_t slot = size_t(peer - host_->peers);
    if (slot < slots_.size()) slots_[slot] = SlotUse{};
    // A link that never finished its handshake gets nothing back: its source may be
    // forged.
    if (peer->state == ENET_PEER_STATE_CONNECTED)
        enet_peer_disconnect_now(peer, 0);
    else
        enet_peer_reset(peer);
}

void EnetTransport::TrackPeers()
{
    const enet_uint32 now = enet_time_get();
    for (size_t i = 0; i < host_->peerCount && i < slots_.size(); ++i) {
        ENetPeer* p = &host_->peers[i];
        SlotUse& use = slots_[i];
        if (p->state == ENET_PEER_STATE_DISCONNECTED) {
            use = SlotUse{};
            continue;
        }
        if (!use.known || use.connectId != p->connectID) use = SlotUse{true, p->connectID, now};
        // A zombie's disconnect is still to be dispatched.
        if (p->state == ENET_PEER_STATE_ZOMBIE || Seated(p)) continue;
        if (enet_uint32(now - use.since) >= settings.joinWindowMs) DropPeer(p);
    }
}

void EnetTransport::CapResendWaits()
{
    for (size_t i = 0; i < host_->peerCount; ++i) {
        ENetPeer* p = &host_->peers[i];
        if (p->state != ENET_PEER_STATE_CONNECTED || enet_list_empty(&p->sentReliableCommands))
            continue;
        const enet_uint32 cap = std::max(RESEND_CAP_MS, p->roundTripTime);
        for (ENetListIterator it = enet_list_begin(&p->sentReliableCommands);
             it != enet_list_end(&p->sentReliableCommands); it = enet_list_next(it)) {
            auto* command = reinterpret_cast<ENetOutgoingCommand*>(it);
            if (command->roundTripTimeout <= cap) continue;
            command->roundTripTimeout = cap;
            // ENet looks at a peer's resends only once its next time-out is due.
            const enet_uint32 due = command->sentTime + cap;
            if (ENET_TIME_LESS(due, p->nextTimeout)) p->nextTimeout = due;
        }
    }
}

void EnetTransport::MakeRoom()
{
    ENetPeer* oldest = nullptr;
    bool oldestJoined = true;
    enet_uint32 oldestSince = 0;
    const enet_uint32 now = enet_time_get();
    for (size_t i = 0; i < host_->peerCount; ++i) {
        ENetPeer* p = &host_->peers[i];
        if (p->state == ENET_PEER_STATE_DISCONNECTED) return; // there is room
        if (p->state == ENET_PEER_STATE_ZOMBIE || Seated(p)) continue;
        const bool joined = p->state == ENET_PEER_STATE_CONNECTED;
        const enet_uint32 since = i < slots_.size() && slots_[i].known ? slots_[i].since : now;
        if (!oldest || (oldestJoined && !joined) ||
            (joined == oldestJoined && enet_uint32(now - since) > enet_uint32(now - oldestSince))) {
            oldest = p;
            oldestJoined = joined;
            oldestSince = since;
        }
    }
    if (oldest) DropPeer(oldest);
}

void EnetTransport::HandlePacket(ENetPeer* peer, const uint8_t* data, size_t length)
{
    if (isHost_)
        HostPacket(peer, data, length);
    else
        JoinerPacket(peer, data, length);
}

void EnetTransport::HostPacket(ENetPeer* peer, const uint8_t* data, size_t length)
{
    auto it = peers_.find(peer);
    if (it == peers_.end()) return DropPeer(peer);
    const int32_t seat = it->second;
    // What a joiner may send: anything else, or any of these out of shape, drops it.
    switch (length ? data[0] : 0) {
    case FRAME_DATA: {
        if (length < DATA_HEADER || seat == 0) return DropPeer(peer);
        int32_t from, to;
        std::memcpy(&from, data + 1, 4);
        std::memcpy(&to, data + 5, 4);
        if (from != seat) return DropPeer(peer);
        // A packet larger than the protocol's buffer is discarded; the link goes on.
        const size_t size = length - DATA_HEADER;
        if (size > size_t(NET_MAX_PACKET)) return;
        const uint8_t* payload = data + DATA_HEADER;
        if ((to == NET_ALL_PLAYERS || to == myId_) && !QueueData(seat, seat, to, payload, size))
            return DropPeer(peer); // it floods faster than the game reads
        if (!settings.relayCheck || settings.relayCheck(payload, int(size)))
            RelayData(seat, to, payload, size, peer);
        return;
    }
    case FRAME_CREATE: {
        // One seat a connection, asked for once, with a name a player could have typed.
        if (length != CREATE_LENGTH || seat != 0 || !SoundName(data + 1)) return DropPeer(peer);
        char name[NET_NAME_SIZE];
        std::memcpy(name, data + 1, NET_NAME_SIZE);
        int32_t id = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!desc_.inPlay && PlayerCount() < desc_.maxPlayers) id = nextId_++;
        }
        std::vector<uint8_t> reply(5);
        reply[0] = FRAME_CREATED;
        std::memcpy(&reply[1], &id, 4);
        if (id != 0) {
            it->second = id;
            ++joined_;
            Broadcast(NoticeFrame(NET_SYS_PLAYER_CREATED, id, name), peer);
            QueueNotice(NET_SYS_PLAYER_CREATED, id, name);
        }
        SendFrame(peer, reply);
        return;
    }
    case FRAME_DESTROY: {
        int32_t id = 0;
        if (length == DESTROY_LENGTH) std::memcpy(&id, data + 1, 4);
        if (length != DESTROY_LENGTH || seat == 0 || id != seat) return DropPeer(peer);
        it->second = 0;
        FreeSeat(peer, id);
        return;
    }
    default:
        return DropPeer(peer);
    }
}

void EnetTransport::JoinerPacket(ENetPeer* peer, const uint8_t* data, size_t length)
{
    if (length < 1 || peer != server_) return;
    switch (data[0]) {
    case FRAME_DATA: {
        // A packet larger than the protocol's buffer is discarded; the link goes on.
        if (length < DATA_HEADER || length - DATA_HEADER > size_t(NET_MAX_PACKET)) return;
        int32_t from, to;
        std::memcpy(&from, data + 1, 4);
        std::memcpy(&to, data + 5, 4);
        if (QueueData(HOST_LINK, from, to, data + DATA_HEADER, length - DATA_HEADER)) return;
        // The host floods faster than the game reads: the session is given up.
        enet_peer_disconnect_now(server_, 0);
        HandleDisconnect(server_);
        return;
    }
    case FRAME_CREATED: {
        if (length < 5) return;
        int32_t id;
        std::memcpy(&id, data + 1, 4);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            createdId_ = std::max(0, id);
        }
        changed_.notify_all();
        return;
    }
    case FRAME_NOTICE: {
        if (length < 9 + NET_NAME_SIZE) return;
        int32_t kind, player;
        std::memcpy(&kind, data + 1, 4);
        std::memcpy(&player, data + 5, 4);
        char name[NET_NAME_SIZE];
        std::memcpy(name, data + 9, NET_NAME_SIZE);
        name[NET_NAME_SIZE - 1] = 0;
        if (kind == NET_SYS_PLAYER_CREATED || kind == NET_SYS_PLAYER_DESTROYED)
            QueueNotice(kind, player, name);
        return;
    }
    case FRAME_SESSION: {
        if (length < 1 + sizeof(NetSessionDesc)) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            std::memcpy(&desc_, data + 1, sizeof desc_);
            desc_.name[NET_NAME_SIZE - 1] = 0;
            sessionKnown_ = true;
        }
        changed_.notify_all();
        return;
    }
    default:
        return;
    }
}

void EnetTransport::Service()
{
    tServicing = this;
    bool closing = false;
    uint32_t closeStart = 0;
    for (;;) {
        std::deque<Outgoing> out;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            out.swap(outgoing_);
        }
        for (Outgoing& o : out) {
            if (!isHost_) {
                SendFrame(server_, o.frame);
                continue;
            }
            if (o.frame[0] == FRAME_NOTICE) {
                Broadcast(o.frame, nullptr);
                continue;
            }
            // The host's own data: to everyone, or to the one player addressed.
            for (const auto& p : peers_)
                if (p.second != 0 && (o.to == NET_ALL_PLAYERS || o.to == p.second))
                    SendFrame(p.first, o.frame);
        }
        if (stop_ && !closing) {
            // Whatever was sent before the close goes first; then a graceful leave.
            closing = true;
            closeStart = enet_time_get();
            enet_host_flush(host_);
            if (server_) enet_peer_disconnect_later(server_, 0);
            for (const auto& p : peers_)
                enet_peer_disconnect_later(p.first, 0);
        }
        // Everything that has arrived, without waiting: each pass also sends what ENet
        // has queued, the relays included.
        ENetEvent event;
        while (enet_host_service(host_, &event, 0) > 0) {
            switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                HandleConnect(event.peer);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                if (!isHost_ && event.peer == server_) {
                    std::lock_guard<std::mutex> lock(mutex_);
                    if (!sessionKnown_) refusal_ = event.data;
                }
                if (!closing)
                    HandleDisconnect(event.peer);
                else
                    peers_.erase(event.peer);
                if (closing && event.peer == server_) server_ = nullptr;
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                if (!closing)
                    HandlePacket(event.peer, event.packet->data, event.packet->dataLength);
                enet_packet_destroy(event.packet);
                break;
            default:
                break;
            }
        }
        if (isHost_ && !closing) TrackPeers();
        CapResendWaits();
        if (closing &&
            ((peers_.empty() && !server_) || enet_time_get() - closeStart > CLOSE_FLUSH_MS))
            return;
        bool queued;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queued = !outgoing_.empty();
        }
        if (!queued) Sleep();
    }
}

} // namespace

std::unique_ptr<NetworkTransport> CreateEnetTransport()
{
    return std::make_unique<EnetTransport>();
}
