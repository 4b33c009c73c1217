// The game-message protocol: the 13-byte envelope, per-sender numbering, the checksum,
// receipts and the send cache that keeps a message until every other player has it,
// the receive cache of messages that came ahead of their turn, the evaluation of one
// received datagram and the receive pump that every waiting loop polls.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/Network.h"
#include "rules/GameState.h"

#pragma pack(push, 1)
struct GameMessageHeader {
    int16_t type;       // 0  GameMessageType
    int16_t size;       // 2  payload bytes behind the header
    int32_t checksum;   // 4  sum of the payload bytes as signed 8-bit values
    int32_t number;     // 8  the sender's message number; 0 for receipts and resends
    uint8_t senderSlot; // 12 the sender's own slot, 255 none (receivers go by the id)
};
#pragma pack(pop)
static_assert(sizeof(GameMessageHeader) == 13);
static_assert(offsetof(GameMessageHeader, checksum) == 4);
static_assert(offsetof(GameMessageHeader, senderSlot) == 12);

enum GameMessageType : int16_t {
    MSG_START = 0,
    MSG_MOVE_UNIT = 1,
    MSG_END_OF_TURN = 2,
    MSG_ATTACK_UNIT = 3,
    MSG_SET_SEED = 4,
    MSG_CHANGE_MOUNT = 5,
    MSG_DISEMBARK = 6,
    MSG_EMBARK = 7,
    MSG_SUPPLY = 8,
    MSG_PURCHASE = 9,
    MSG_PLACE_UNIT = 10,
    MSG_PICKUP_UNIT = 11,
    MSG_REPLACEMENTS = 12,
    MSG_DESTROY_UNIT = 13,
    MSG_SET_ACTIVE_UNIT = 14,
    MSG_ABORT_MOVE = 15,
    MSG_SET_PLAYER = 16,
    MSG_SET_ALL_PLAYERS = 17,
    MSG_SET_SCENARIO = 18,
    MSG_CHAT = 19,
    MSG_INC_COUNTER = 20,
    MSG_RESEND = 21,
    MSG_SELL_UNIT = 22,
    MSG_SWAP_PLAYERS = 23,
    MSG_SET_PRESTIGE_MOD = 24,
    MSG_PLAYER_QUIT = 25,
    MSG_TIME_LIMIT = 26,
    MSG_RECEIPT = 27,
    MSG_AIR_MISSION = 28,
    MSG_FIRE_HIDDEN_ADA = 29,
    MSG_TRIGGER = 30,
    MSG_DEMOLISH_BRIDGE = 31,
    // A player's machine is back in the game room after a game (the host starts the next
    // only when every seat is): payload the sender's own slot.
    MSG_IN_ROOM = 32,
};
constexpr int GAME_MESSAGE_TYPES = 33;

constexpr int MESSAGE_HEADER_SIZE = int(sizeof(GameMessageHeader));
constexpr int MESSAGE_BUFFER_SIZE = 1000; // the sender's zeroed buffer
constexpr int MAX_MESSAGE_PAYLOAD = MESSAGE_BUFFER_SIZE - MESSAGE_HEADER_SIZE; // 987
constexpr int RECEIVE_BUFFER_SIZE = NET_MAX_PACKET;                            // 2000
// The most payload a received datagram can carry.
constexpr int MAX_RECEIVED_PAYLOAD = RECEIVE_BUFFER_SIZE - MESSAGE_HEADER_SIZE;
constexpr int SEND_CACHE_SIZE = 20;
constexpr int RECEIVE_CACHE_SIZE = 20; // entries each sender may fill
constexpr int RECEIPT_TABLE_SIZE = 20;
constexpr int NET_SLOTS = 4;
// The receive cache holds twenty entries for each of the four senders there can be.
constexpr int RECEIVE_CACHE_ENTRIES = RECEIVE_CACHE_SIZE * NET_SLOTS;
// The send-cache wait: this many waits of WAIT_MS each before the program gives up.
constexpr int SEND_CACHE_WAITS = 100;
constexpr uint32_t SEND_CACHE_WAIT_MS = 2000;

struct SendCacheEntry {
    int32_t inUse;    // nonzero: occupied
    int32_t playerId; // destination (send cache) or sender (receive cache)
    int16_t type;
    int16_t size; // payload bytes; the whole datagram's length in the receive cache
    int32_t number;
    uint8_t data[RECEIVE_BUFFER_SIZE];
};

struct ReceiptEntry {
    int32_t pending;        // receipts are still awaited
    int32_t got[NET_SLOTS]; // 1: that slot owes no receipt or has sent it
    int32_t number;
};

extern int32_t gLastSentMessage;         // the highest number this machine has sent
extern int32_t gLastReceived[NET_SLOTS]; // the highest number played in order, by slot
extern SendCacheEntry gSendCache[SEND_CACHE_SIZE];
extern SendCacheEntry gReceiveCache[RECEIVE_CACHE_ENTRIES];
extern ReceiptEntry gReceiptTable[RECEIPT_TABLE_SIZE];
extern uint8_t gReceiveBuffer[RECEIVE_BUFFER_SIZE];

// Counts of what the evaluation refused, for the log and the tests.
struct NetDropStats {
    uint32_t headerFaults = 0;   // short, bad size, checksum: no receipt
    uint32_t fieldFaults = 0;    // numbered and receipted, then voided
    uint32_t duplicates = 0;     // a number already played
    uint32_t waitingDropped = 0; // queues full: dropped without a receipt
    uint32_t resendsAsked = 0;
    uint32_t endedGame = 0; // a game's action with no game going on here: receipted, dropped
};
extern NetDropStats gNetDropStats;

int32_t MessageChecksum(int size, const uint8_t* payload);
// The envelope tests every receiver makes first: a header, a size that is the rest of
// the datagram, the checksum. Looks at nothing else, so the network layer's own thread
// may run it before a host passes a datagram on.
bool DatagramEnvelopeSound(const uint8_t* datagram, int length);
// Writes the envelope and the payload into out (room for 13 + size bytes); the length.
int BuildDatagram(uint8_t* out, int type, int size, int32_t number, uint8_t senderSlot,
                  const void* payload);
void SendGameMessage(int32_t destination, int type, int size, int32_t number, bool keepNumber,
                     const void* payload);
void SendMessageBuffer(int32_t destination, int length, const uint8_t* datagram);
int32_t NextMessageNumber(int32_t destination, int type, int size, const void* payload);
void StoreInSendCache(int32_t destination, int type, int size, int32_t number, const void* payload);
void AddReceipt(int32_t destination, int32_t number);
ReceiptEntry* GetReceiptIndex(int32_t destination, int32_t number);
void ClearSendCache(int32_t number);
bool StoreReceivedMessage(int32_t senderId, int type, int length, int32_t number,
                          const uint8_t* datagram);
bool PlayStoredMessage(int32_t senderId, int32_t number);
bool HaveStoredMessage(int32_t senderId, int32_t number);
void MessageReceipt(int slot, int32_t number, int32_t destination);
bool PlayReceipt(int size, const uint8_t* payload);
void MessageResend(int32_t number, int32_t destination);
bool ResendMessage(int32_t number, int requesterSlot);
bool PlayResend(int size, const uint8_t* payload);

void ReceiveMessages();
void EvaluateGameMessage(const uint8_t* datagram, int length, int32_t senderId);

// Empties the numbering, both caches, the receipt table and every queue of waiting
// messages: the state a fresh session starts from.
void ResetMessageState();
// The slot whose record holds that player id, NO_SLOT when none does.
uint8_t SlotOfPlayer(int32_t playerId);
// A table naming new players has arrived: messages from them that came first are
// evaluated now, in the order they came.
void ReplayWaitingMessages();
// A player has gone: what it sent that still waits for a table or for its turn in the
// receive cache is dropped.
void ForgetPlayerMessages(int32_t playerId);
