// The game-message protocol: envelope, numbering, receipts and the caches.
#include "protocol/comm.h"

#include <algorithm>
#include <cstring>
#include <deque>

#include "ground/Debug.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "protocol/ProtocolHooks.h"
#include "protocol/Remote.h"
#include "protocol/Session.h"
#include "rules/GameState.h"

int32_t gLastSentMessage = 0;
int32_t gLastReceived[NET_SLOTS] = {};
SendCacheEntry gSendCache[SEND_CACHE_SIZE];
SendCacheEntry gReceiveCache[RECEIVE_CACHE_ENTRIES];
ReceiptEntry gReceiptTable[RECEIPT_TABLE_SIZE];
uint8_t gReceiveBuffer[RECEIVE_BUFFER_SIZE];
NetDropStats gNetDropStats;

namespace {

// While a received message is being played, a pump that runs inside its handler (an
// animation, a prompt) plays receipts only; everything else waits here, in order, for
// the outer pump, so that no message is played inside another.
int gPlayDepth = 0;
std::deque<NetMessage> gKept;
constexpr size_t KEPT_LIMIT = 64;
// Messages from a player no table names yet (a seated player's message that reached a
// new joiner ahead of the host's table): kept until a table names the sender.
std::deque<NetMessage> gWaiting;
constexpr size_t WAITING_LIMIT = 32;
// One pump call takes at most this many messages, so that a flood cannot hold the main
// loop; the rest comes on the next pass.
constexpr int PUMP_LIMIT = 256;
// The sender of the message being evaluated: receipts and resend requests are credited
// to the slot that holds this id, never to a slot named in the payload.
int32_t gEvaluatedSender = 0;

bool IsUnnumbered(int type)
{
    return type == MSG_RECEIPT || type == MSG_RESEND || type == MSG_INC_COUNTER;
}

void HeaderFault(const char* why, int32_t sender)
{
    ++gNetDropStats.headerFaults;
    DebugLog("Network: datagram from player %d dropped: %s\n", int(sender), why);
}

void EvaluateDatagram(const uint8_t* datagram, int length, int32_t senderId, bool fromCache);

void ProcessMessage(const NetMessage& m)
{
    if (m.from == NET_SYSTEM_SENDER)
        gProtocolHooks.systemMessage(m);
    else
        EvaluateGameMessage(m.data, m.length, m.from);
}

bool IsReceiptDatagram(const NetMessage& m)
{
    if (m.from == NET_SYSTEM_SENDER || m.length < 2) return false;
    int16_t type;
    std::memcpy(&type, m.data, sizeof type);
    return type == MSG_RECEIPT;
}

void Wait(const NetMessage& m)
{
    if (gWaiting.size() >= WAITING_LIMIT) {
        ++gNetDropStats.waitingDropped;
        DebugLog("Network: message from unknown player %d dropped\n", int(m.from));
        return;
    }
    gWaiting.push_back(m);
}

// Plays the kept successors of a sender's last number, in number order.
void PlayKeptSuccessors(int32_t senderId, uint8_t slot)
{
    while (slot < NET_SLOTS && NetworkOpen() && gMultiPlayerTable[slot].playerID == senderId &&
           HaveStoredMessage(senderId, gLastReceived[slot] + 1))
        PlayStoredMessage(senderId, gLastReceived[slot] + 1);
}

void EvaluateDatagram(const uint8_t* datagram, int length, int32_t senderId, bool fromCache)
{
    // The envelope first: nothing of a malformed datagram is read beyond what it holds.
    if (!datagram) return;
    if (length < MESSAGE_HEADER_SIZE || length > RECEIVE_BUFFER_SIZE)
        return HeaderFault("bad length", senderId);
    GameMessageHeader h;
    std::memcpy(&h, datagram, sizeof h);
    if (h.size < 0 || MESSAGE_HEADER_SIZE + int(h.size) != length)
        return HeaderFault("bad payload size", senderId);
    const uint8_t* payload = datagram + MESSAGE_HEADER_SIZE;
    if (MessageChecksum(h.size, payload) != h.checksum) return HeaderFault("checksum", senderId);

    const int32_t outerSender = gEvaluatedSender;
    gEvaluatedSender = senderId;
    struct RestoreSender {
        int32_t id;
        ~RestoreSender() { gEvaluatedSender = id; }
    } restore{outerSender};

    const uint8_t slot = SlotOfPlayer(senderId);
    if (h.type == MSG_RECEIPT || h.type == MSG_RESEND) {
        if (ValidateGameMessage(h.type, payload, h.size, slot, senderId) != 0) {
            ++gNetDropStats.fieldFaults;
            return;
        }
        DispatchGameMessage(h.type, h.size, payload);
        return;
    }

    if (slot == NO_SLOT) {
        // Only the host may speak to a machine that does not know it yet (its table);
        // anyone else waits until a table names them.
        if (senderId != gHostPlayerId || gHostPlayerId == 0) {
            if (!fromCache) {
                NetMessage m;
                m.from = senderId;
                m.length = uint16_t(length);
                std::memcpy(m.data, datagram, size_t(length));
                Wait(m);
            }
            return;
        }
    } else {
        if (h.number <= gLastReceived[slot]) {
            ++gNetDropStats.duplicates;
            return;
        }
        if (h.number > gLastReceived[slot] + 1) {
            // Ahead of a missing one: kept, receipted once kept, and the missing numbers
            // asked for again. It is played when its turn comes.
            if (fromCache) return;
            if (!HaveStoredMessage(senderId, h.number) &&
                !StoreReceivedMessage(senderId, h.type, length, h.number, datagram)) {
                ++gNetDropStats.waitingDropped;
                return;
            }
            MessageReceipt(gMyPlayerSlot, h.number, senderId);
            int asked = 0;
            for (int32_t n = gLastReceived[slot] + 1; n < h.number && asked < RECEIVE_CACHE_SIZE;
                 ++n, ++asked)
                if (!HaveStoredMessage(senderId, n)) {
                    MessageResend(n, senderId);
                    ++gNetDropStats.resendsAsked;
                }
            return;
        }
        gLastReceived[slot] = h.number;
    }

    // A kept message was receipted when it was kept.
    if (h.type != MSG_SET_ALL_PLAYERS && !fromCache)
        MessageReceipt(gMyPlayerSlot, h.number, senderId);
    const int fault = ValidateGameMessage(h.type, payload, h.size, slot, senderId);
    if (fault != 0) {
        ++gNetDropStats.fieldFaults;
        DebugLog("Network: message %d of type %d from player %d voided: field %d\n", int(h.number),
                 int(h.type), int(senderId), fault);
    } else if (IsGamePlayMessage(h.type) && !ScenarioGoesOn()) {
        // An action of a game that has ended here (the player left it for the room, or
        // its result came) changes nothing: not the room, not the next game.
        ++gNetDropStats.endedGame;
        DebugLog("Network: message %d of type %d from player %d dropped: no game goes on here\n",
                 int(h.number), int(h.type), int(senderId));
    } else {
        ++gPlayDepth;
        DispatchGameMessage(h.type, h.size, payload);
        --gPlayDepth;
    }
    if (h.type == MSG_SET_ALL_PLAYERS) {
        // Receipted with the slot the table has just given this machine.
        if (!fromCache) MessageReceipt(gMyPlayerSlot, h.number, senderId);
        ReplayWaitingMessages();
    }
    gProtocolHooks.messageEvaluated();
    if (slot != NO_SLOT) PlayKeptSuccessors(senderId, slot);
}

} // namespace

int32_t MessageChecksum(int size, const uint8_t* payload)
{
    uint32_t sum = 0;
    for (int i = 0; i < size; ++i)
        sum += uint32_t(int32_t(int8_t(payload[i])));
    return int32_t(sum);
}

bool DatagramEnvelopeSound(const uint8_t* datagram, int length)
{
    if (!datagram || length < MESSAGE_HEADER_SIZE || length > RECEIVE_BUFFER_SIZE) return false;
    GameMessageHeader h;
    std::memcpy(&h, datagram, sizeof h);
    return h.size >= 0 && MESSAGE_HEADER_SIZE + int(h.size) == length &&
           MessageChecksum(h.size, datagram + MESSAGE_HEADER_SIZE) == h.checksum;
}

int BuildDatagram(uint8_t* out, int type, int size, int32_t number, uint8_t senderSlot,
                  const void* payload)
{
    GameMessageHeader h;
    h.type = int16_t(type);
    h.size = int16_t(size);
    h.checksum = MessageChecksum(size, static_cast<const uint8_t*>(payload));
    h.number = number;
    h.senderSlot = senderSlot;
    std::memcpy(out, &h, sizeof h);
    if (size) std::memcpy(out + MESSAGE_HEADER_SIZE, payload, size_t(size));
    return MESSAGE_HEADER_SIZE + size;
}

uint8_t SlotOfPlayer(int32_t playerId)
{
    if (playerId == 0) return NO_SLOT;
    for (int s = 0; s < NET_SLOTS; ++s)
        if (gMultiPlayerTable[s].used && gMultiPlayerTable[s].playerID == playerId)
            return uint8_t(s);
    return NO_SLOT;
}

void SendMessageBuffer(int32_t destination, int length, const uint8_t* datagram)
{
    if (!NetworkOpen()) return;
    gNetTransport->Send(gMyPlayerId, destination, datagram, length);
}

void SendGameMessage(int32_t destination, int type, int size, int32_t number, bool keepNumber,
                     const void* payload)
{
    if (size < 0 || size > MAX_MESSAGE_PAYLOAD) return;
    if (!keepNumber)
        number = IsUnnumbered(type) ? 0 : NextMessageNumber(destination, type, size, payload);
    // The send-cache wait may have seen the session end: nobody is left to tell.
    if (!NetworkOpen()) return;
    uint8_t datagram[MESSAGE_BUFFER_SIZE] = {};
    const int length = BuildDatagram(datagram, type, size, number, gMyPlayerSlot, payload);
    SendMessageBuffer(destination, length, datagram);
    if (type != MSG_RECEIPT && type != MSG_RESEND) AddReceipt(destination, number);
    if (!IsUnnumbered(type) && number > gLastSentMessage) gLastSentMessage = number;
}

int32_t NextMessageNumber(int32_t destination, int type, int size, const void* payload)
{
    int32_t candidate = gLastSentMessage;
    for (const ReceiptEntry& r : gReceiptTable)
        if (r.number >= candidate) candidate = r.number;
    const int32_t number = candidate + 1;
    StoreInSendCache(destination, type, size, number, payload);
    gLastSentMessage = number;
    return number;
}

void StoreInSendCache(int32_t destination, int type, int size, int32_t number, const void* payload)
{
    auto freeEntry = [] {
        for (SendCacheEntry& e : gSendCache)
            if (!e.inUse) return &e;
        return static_cast<SendCacheEntry*>(nullptr);
    };
    SendCacheEntry* e = freeEntry();
    // All in use: wait for receipts, pumping the window and the network, and give up
    // after the last wait. A freed entry is taken at once. A session that ends meanwhile
    // (a peer lost, the host gone) owes nothing any more: the wait ends there and the
    // message is not kept, so that the player is not held in this loop.
    for (int wait = 0; !e && wait < SEND_CACHE_WAITS && NetworkOpen(); ++wait) {
        const uint32_t start = timeGetTime();
        while (!e && NetworkOpen() && ClockElapsed(start, timeGetTime()) < SEND_CACHE_WAIT_MS) {
            gProtocolHooks.pumpWindow();
            ReceiveMessages();
            e = freeEntry();
            if (!e && gPlatform.clock) gPlatform.clock->SleepMs(1);
        }
    }
    if (!NetworkOpen()) return;
    if (!e) {
        gProtocolHooks.fatalExit("We Can Not Get a Receipt \n");
        return;
    }
    e->inUse = 1;
    e->playerId = destination;
    e->number = number;
    e->size = int16_t(size);
    e->type = int16_t(type);
    if (size) std::memcpy(e->data, payload, size_t(size));
}

ReceiptEntry* GetReceiptIndex(int32_t destination, int32_t number)
{
    for (ReceiptEntry& r : gReceiptTable)
        if (r.pending && r.number == number) return &r;
    for (ReceiptEntry& r : gReceiptTable) {
        if (r.pending) continue;
        r.pending = 1;
        r.number = number;
        bool owed = false;
        for (int s = 0; s < NET_SLOTS; ++s) {
            const MultiPlayerRecord& p = gMultiPlayerTable[s];
            const bool owes =
                destination == NET_ALL_PLAYERS
                    ? (s != gMyPlayerSlot && s < gProtocolHooks.sessionPlayers() && p.used)
                    : (p.used && p.playerID == destination);
            r.got[s] = owes ? 0 : 1;
            owed |= owes;
        }
        if (!owed) {
            r.pending = 0;
            ClearSendCache(number);
        }
        return &r;
    }
    return nullptr;
}

void AddReceipt(int32_t destination, int32_t number)
{
    GetReceiptIndex(destination, number);
}

void ClearSendCache(int32_t number)
{
    for (SendCacheEntry& e : gSendCache)
        if (e.inUse && e.number == number) e.inUse = 0;
}

bool StoreReceivedMessage(int32_t senderId, int type, int length, int32_t number,
                          const uint8_t* datagram)
{
    if (length < 0 || length > RECEIVE_BUFFER_SIZE) return false;
    // Each sender has twenty entries of its own: one that sends numbers out of order
    // fills only its own, and the others' messages are still kept.
    int held = 0;
    SendCacheEntry* entry = nullptr;
    for (SendCacheEntry& e : gReceiveCache) {
        if (e.inUse)
            held += e.playerId == senderId;
        else if (!entry)
            entry = &e;
    }
    if (held >= RECEIVE_CACHE_SIZE || !entry) return false;
    entry->inUse = 1;
    entry->playerId = senderId;
    entry->type = int16_t(type);
    entry->size = int16_t(length);
    entry->number = number;
    std::memcpy(entry->data, datagram, size_t(length));
    return true;
}

bool HaveStoredMessage(int32_t senderId, int32_t number)
{
    for (const SendCacheEntry& e : gReceiveCache)
        if (e.inUse && e.playerId == senderId && e.number == number) return true;
    return false;
}

bool PlayStoredMessage(int32_t senderId, int32_t number)
{
    for (SendCacheEntry& e : gReceiveCache) {
        if (!e.inUse || e.playerId != senderId || e.number != number) continue;
        // Freed before it is played: its play may keep or play further messages.
        uint8_t datagram[RECEIVE_BUFFER_SIZE];
        const int length = e.size;
        std::memcpy(datagram, e.data, size_t(length));
        e.inUse = 0;
        EvaluateDatagram(datagram, length, senderId, true);
        return true;
    }
    return false;
}

void MessageReceipt(int slot, int32_t number, int32_t destination)
{
    ReceiptMsg m{uint8_t(slot), number};
    SendGameMessage(destination, MSG_RECEIPT, sizeof m, 0, false, &m);
}

bool PlayReceipt(int size, const uint8_t* payload)
{
    ReceiptMsg m;
    std::memcpy(&m, payload, sizeof m);
    if (m.slot >= NET_SLOTS) return false;
    // The receipt's own slot byte can be stale after a swap: the sender's id decides.
    const uint8_t slot = SlotOfPlayer(gEvaluatedSender);
    if (slot == NO_SLOT) return false;
    for (ReceiptEntry& r : gReceiptTable) {
        if (!r.pending || r.number != m.number) continue;
        r.got[slot] = 1;
        if (r.got[0] && r.got[1] && r.got[2] && r.got[3]) {
            r.pending = 0;
            ClearSendCache(m.number);
        }
    }
    return true;
}

void MessageResend(int32_t number, int32_t destination)
{
    ResendMsg m{number, gMyPlayerSlot};
    SendGameMessage(destination, MSG_RESEND, sizeof m, 0, false, &m);
}

bool ResendMessage(int32_t number, int requesterSlot)
{
    if (requesterSlot < 0 || requesterSlot >= NET_SLOTS) return false;
    for (const SendCacheEntry& e : gSendCache) {
        if (!e.inUse || e.number != number) continue;
        SendGameMessage(gMultiPlayerTable[requesterSlot].playerID, e.type, e.size, number, true,
                        e.data);
        return true;
    }
    return false;
}

bool PlayResend(int size, const uint8_t* payload)
{
    ResendMsg m;
    std::memcpy(&m, payload, sizeof m);
    // Sent back to whoever asked, whatever slot the request names.
    const uint8_t slot = SlotOfPlayer(gEvaluatedSender);
    if (slot == NO_SLOT) return false;
    return ResendMessage(m.number, slot);
}

void EvaluateGameMessage(const uint8_t* datagram, int length, int32_t senderId)
{
    EvaluateDatagram(datagram, length, senderId, false);
}

void ReceiveMessages()
{
    if (!NetworkOpen()) {
        gKept.clear();
        return;
    }
    NetMessage m;
    if (gPlayDepth > 0) {
        // Inside a message's play: receipts only (a send-cache wait needs them).
        for (int n = 0; n < PUMP_LIMIT && gKept.size() < KEPT_LIMIT && NetworkOpen(); ++n) {
            if (gNetTransport->Receive(m) != NetResult::Ok) break;
            if (IsReceiptDatagram(m))
                ProcessMessage(m);
            else
                gKept.push_back(m);
        }
        return;
    }
    int n = 0;
    while (!gKept.empty() && NetworkOpen() && gPlayDepth == 0) {
        m = gKept.front();
        gKept.pop_front();
        ProcessMessage(m);
        ++n;
    }
    for (; n < PUMP_LIMIT && NetworkOpen(); ++n) {
        if (gNetTransport->Receive(m) != NetResult::Ok) break;
        ProcessMessage(m);
    }
}

void ReplayWaitingMessages()
{
    std::deque<NetMessage> waiting;
    waiting.swap(gWaiting);
    while (!waiting.empty()) {
        const NetMessage m = waiting.front();
        waiting.pop_front();
        if (SlotOfPlayer(m.from) == NO_SLOT && m.from != gHostPlayerId)
            gWaiting.push_back(m);
        else if (NetworkOpen())
            EvaluateGameMessage(m.data, m.length, m.from);
    }
}

void ResetMessageState()
{
    gLastSentMessage = 0;
    std::memset(gLastReceived, 0, sizeof gLastReceived);
    for (SendCacheEntry& e : gSendCache)
        e.inUse = 0;
    for (SendCacheEntry& e : gReceiveCache)
        e.inUse = 0;
    std::memset(gReceiptTable, 0, sizeof gReceiptTable);
    gKept.clear();
    gWaiting.clear();
    gEvaluatedSender = 0;
}

void ForgetPlayerMessages(int32_t playerId)
{
    for (SendCacheEntry& e : gReceiveCache)
        if (e.inUse && e.playerId == playerId) e.inUse = 0;
    gWaiting.erase(std::remove_if(gWaiting.begin(), gWaiting.end(),
                                  [playerId](const NetMessage& m) { return m.from == playerId; }),
                   gWaiting.end());
}
