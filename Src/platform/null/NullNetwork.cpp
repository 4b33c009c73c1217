// The null network: an in-process hub with the real layer's contract.
#include "platform/null/NullNetwork.h"

#include <algorithm>
#include <cstring>

namespace {

// Carries messages between endpoints by copying them straight into the receivers' queues, so a
// packet has arrived by the time Send returns. An endpoint picks a connection, creates or joins a
// session held by the hub, then creates a player, without which it cannot send. Sessions hold
// plain pointers to their members and endpoints hold one to their session, so Close has to undo
// both sides. Once the host has left, joining, creating players and sending are refused.
void CopyName(char* out, const char* name)
{
    std::strncpy(out, name ? name : "", NET_NAME_SIZE - 1);
    // strncpy writes no terminator when the name fills the space, so the last byte is set by hand.
    out[NET_NAME_SIZE - 1] = 0;
}

NetMessage Notice(int32_t kind, int32_t playerId, const char* name)
{
    NetMessage m;
    m.systemKind = kind;
    m.playerId = playerId;
    if (name) CopyName(m.shortName, name);
    return m;
}

} // namespace

std::unique_ptr<NullNetEndpoint> NullNetHub::CreateEndpoint()
{
    return std::make_unique<NullNetEndpoint>(this);
}

void NullNetHub::Vanish(NullNetEndpoint* endpoint)
{
    endpoint->Close();
}

NullNetHub& DefaultNullNetHub()
{
    static NullNetHub hub;
    return hub;
}

NullNetEndpoint::~NullNetEndpoint()
{
    // Leaving here matters because the session's member list holds a plain pointer to this object.
    Close();
}

const char* NullNetEndpoint::ConnectionName(int index) const
{
    switch (index) {
    case 0:
        return "In-process TCP/IP";
    case 1:
        return "In-process IPX (local network)";
    default:
        return "";
    }
}

bool NullNetEndpoint::InitializeConnection(int index)
{
    Close();
    if (index < 0 || index >= ConnectionCount()) return false;
    connection = index;
    address.clear();
    return true;
}

bool NullNetEndpoint::SetAddress(const char* typed)
{
    if (connection < 0 || typed == nullptr) return false;
    address = typed;
    return true;
}

int NullNetEndpoint::EnumSessions(NetSessionDesc* out, int max)
{
    constexpr char NOWHERE[] = ".invalid";
    // sizeof counts the terminator, so n0 is 8; for "host.invalid", 12 characters long, the
    // compare starts at 4.
    const size_t n0 = sizeof NOWHERE - 1;
    if (connection < 0) return -1;
    if (connection == 0 && address.size() >= n0 &&
        address.compare(address.size() - n0, n0, NOWHERE) == 0)
        return -1;
    int n = 0;
    for (const auto& s : hub->sessions) {
        // Sessions that are full or in play are listed too; a closed one, or one past max, is
        // skipped.
        if (!s->open || n >= max) continue;
        out[n] = s->desc;
        out[n].currentPlayers = 0;
        for (const NullNetEndpoint* e : s->members)
            out[n].currentPlayers = uint8_t(out[n].currentPlayers + e->players.size());
        ++n;
    }
    return n;
}

bool NullNetEndpoint::OpenCreate(const char* sessionName, int maxPlayers)
{
    if (connection < 0 || session || maxPlayers < 1 || maxPlayers > NET_MAX_SESSION_PLAYERS)
        return false;
    auto s = std::make_unique<NullNetHub::Session>();
    const uint32_t instance = hub->nextInstance++;
    std::memcpy(s->desc.instance, &instance, sizeof instance);
    CopyName(s->desc.name, sessionName);
    s->desc.maxPlayers = uint8_t(maxPlayers);
    s->host = this;
    s->members.push_back(this);
    // The pointer stays good after the move and when the vector grows, since only the owning
    // unique_ptr changes place.
    session = s.get();
    hub->sessions.push_back(std::move(s));
    return true;
}

bool NullNetEndpoint::OpenJoin(const uint8_t instance[NET_INSTANCE_SIZE])
{
    // Stands for a missing connection, a session already held or an unknown instance, unless a
    // closer reason is found below.
    lastFailure = NetFailure::Other;
    if (connection < 0 || session) return false;
    for (const auto& s : hub->sessions) {
        if (!s->open || std::memcmp(s->desc.instance, instance, NET_INSTANCE_SIZE) != 0) continue;
        // Players are counted, not endpoints, so two endpoints may both join for one free place;
        // CreatePlayer counts again and refuses the second.
        size_t players = 0;
        for (const NullNetEndpoint* e : s->members)
            players += e->players.size();
        if (s->desc.inPlay || players >= s->desc.maxPlayers) {
            lastFailure = s->desc.inPlay ? NetFailure::InPlay : NetFailure::Full;
            return false;
        }
        lastFailure = NetFailure::None;
        s->members.push_back(this);
        session = s.get();
        return true;
    }
    return false;
}

bool NullNetEndpoint::GetSessionDesc(NetSessionDesc& out)
{
    if (!session) return false;
    out = session->desc;
    if (session->host && !session->host->players.empty())
        out.hostPlayerId = session->host->players.front();
    return true;
}

bool NullNetEndpoint::CreatePlayer(const char* shortName, int32_t& id)
{
    if (!session || !session->open) return false;
    size_t players = 0;
    for (const NullNetEndpoint* e : session->members)
        players += e->players.size();
    if (players >= session->desc.maxPlayers) {
        lastFailure = NetFailure::Full;
        return false;
    }
    // Ids start at 1 and are not reused within a session, which leaves 0 free to mean no player in
    // Send.
    id = session->nextPlayerId++;
    this->players.push_back(id);
    for (NullNetEndpoint* e : session->members)
        if (e != this) e->Deliver(Notice(NET_SYS_PLAYER_CREATED, id, shortName));
    return true;
}

bool NullNetEndpoint::DestroyPlayer(int32_t id)
{
    if (!session) return false;
    auto it = std::find(players.begin(), players.end(), id);
    if (it == players.end()) return false;
    players.erase(it);
    for (NullNetEndpoint* e : session->members)
        if (e != this) e->Deliver(Notice(NET_SYS_PLAYER_DESTROYED, id, nullptr));
    return true;
}

bool NullNetEndpoint::Send(int32_t from, int32_t to, const void* data, int length)
{
    if (!session || !session->open || length < 0) return false;
    // Recorded before the size and sender checks, so sent also holds packets that reach nobody.
    if (keepSent) {
        const auto* p = static_cast<const uint8_t*>(data);
        sent.emplace_back(p, p + length);
    }
    // An oversize packet leaves but is discarded where it arrives.
    if (length > NET_MAX_PACKET) return true;
    // Like the real host, the hub stamps the sender it knows: an endpoint speaks only
    // as one of its own players.
    if (std::find(players.begin(), players.end(), from) == players.end())
        from = players.empty() ? 0 : players.front();
    // A sender id that is not its own was replaced by its first player: with players 3 and 4, from
    // 7 turns into 3. Only an endpoint without players gets here with 0.
    if (from == 0) return false;
    NetMessage m;
    m.from = from;
    m.to = to;
    m.length = uint16_t(length);
    if (length) std::memcpy(m.data, data, size_t(length));
    // As on the real star, the host passes a joiner's datagram on to the others only
    // when its check lets it.
    const NullNetEndpoint* host = session->host;
    const bool relayed = !host || host == this || !host->settings.relayCheck ||
                         host->settings.relayCheck(static_cast<const uint8_t*>(data), length);
    bool reached = false;
    for (NullNetEndpoint* e : session->members) {
        // A joiner's packet that the check refuses still reaches the host; only the other joiners
        // miss it.
        if (e == this || (!relayed && e != host)) continue;
        if (to != NET_ALL_PLAYERS &&
            std::find(e->players.begin(), e->players.end(), to) == e->players.end())
            continue;
        e->Deliver(m);
        reached = true;
    }
    if (reached) {
        ++hub->datagramsSent;
        hub->bytesSent += uint64_t(length);
    }
    // True says that the packet left, not that anyone got it; the counters above rise once per
    // Send, however many endpoints it reached.
    return true;
}

NetResult NullNetEndpoint::Receive(NetMessage& out)
{
    // After the host has left, session is still set here, so the loss notice can be read and
    // NoMessages follows it.
    if (!session && queue.empty()) return NetResult::Error;
    if (queue.empty()) return NetResult::NoMessages;
    out = queue.front();
    queue.pop_front();
    return NetResult::Ok;
}

void NullNetEndpoint::Close()
{
    if (!session) {
        queue.clear();
        return;
    }
    NullNetHub::Session* s = session;
    session = nullptr;
    // Off the list first, so the notices below go to the others alone.
    s->members.erase(std::remove(s->members.begin(), s->members.end(), this), s->members.end());
    if (s->host == this) {
        // The host relays everything: without it the others have no session.
        s->host = nullptr;
        s->open = false;
        for (NullNetEndpoint* e : s->members)
            e->Deliver(Notice(NET_SYS_SESSION_LOST, 0, nullptr));
    } else {
        for (int32_t id : players)
            for (NullNetEndpoint* e : s->members)
                e->Deliver(Notice(NET_SYS_PLAYER_DESTROYED, id, nullptr));
    }
    players.clear();
    queue.clear();
    // The last member out frees the session. Until then joiners whose host has left still point to
    // it, so it must not go with the host.
    if (s->members.empty()) {
        auto& all = hub->sessions;
        all.erase(std::remove_if(
                      all.begin(), all.end(),
                      [s](const std::unique_ptr<NullNetHub::Session>& p) { return p.get() == s; }),
                  all.end());
    }
}
