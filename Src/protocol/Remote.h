// The payload of every game-message type, its sender, its validator and its handler.
// A rule action that changes the shared game calls its sender unless it is playing a
// received message; the handler calls the same entry point with from-message set.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "protocol/comm.h"
#include "rules/CallFlags.h"
#include "rules/Events.h"
#include "rules/PurchaseRules.h"
#include "rules/Random.h"
#include "rules/Spotting.h"

struct UnitRecord;

constexpr int DICE_BLOCK_SIZE = DICE_TABLE_SIZE * 2; // 400
constexpr int START_TABLE_SIZE = 224;                // four 56-byte player records
constexpr int START_NAME_MAX = 19;                   // scenario file name characters

#pragma pack(push, 1)
struct MoveUnitMsg {
    int16_t player, unitIx, x, y;
};
struct AttackUnitMsg {
    uint8_t attackerPlayer;        // 0
    int16_t attackerIx;            // 1
    uint8_t defenderPlayer;        // 3
    int16_t defenderIx;            // 4
    int16_t dice[DICE_TABLE_SIZE]; // 6
    int16_t range;                 // 406
    uint8_t ambush;                // 408
    uint8_t verbose;               // 409
    uint8_t kind;                  // 410 AttackKind
};
struct ChangeMountMsg {
    uint8_t player;
    int16_t unitIx;
    uint8_t slot; // 0 own, 1 transport
    int16_t equipment;
};
struct DisembarkMsg {
    uint8_t player;
    int16_t unitIx, x, y;
};
struct UnitRefMsg { // embark, supply, pick up
    uint8_t player;
    int16_t unitIx;
};
struct PurchaseMsg {
    int16_t equipment;
    int16_t player;
    uint8_t attachment1, attachment2, flag4;
    int16_t grade;
};
struct PlaceUnitMsg {
    int16_t x, y;     // 0
    uint8_t player;   // 4
    int16_t unitIx;   // 5
    uint8_t skipTest; // 7 the sender's skip-test argument (not read)
    uint8_t facing;   // 8 the facing the unit is placed with, 0..15
};
struct ReplacementsMsg {
    uint8_t player;
    uint8_t strengthAdded;
    int16_t experience;
    int16_t unitIx;
    int16_t cost;
};
struct DestroyUnitMsg {
    uint8_t player;
    int16_t unitIx;
    uint8_t destroyed;
};
struct SetActiveUnitMsg {
    uint8_t player;
    int16_t unitIx;
    uint8_t redraw;
};
struct AbortMoveMsg {
    uint8_t player;
    int16_t unitIx;
    MoveUndoSnapshot undo;
};
struct SetPlayerMsg {
    uint8_t slot;
    uint8_t count;
    int32_t playerId;
    int32_t lastSent;
    char name[30];
};
struct SetAllPlayersEntry {
    int32_t used;
    int32_t playerId;
    int32_t number;
    char name[30];
};
struct SetAllPlayersMsg {
    int16_t lastSentLow;
    SetAllPlayersEntry entries[4];
};
struct SetScenarioMsg {
    char fileName[30];
};
struct ChatMsg {
    char text[100];
    uint8_t kind;
    uint8_t senderSlot;
};
struct ResendMsg {
    int32_t number;
    uint8_t requesterSlot;
};
struct SellUnitMsg {
    uint8_t player;
    int16_t unitIx;
    int16_t refund;
};
struct SwapPlayersMsg {
    uint8_t slotA, slotB;
};
struct SetPrestigeModMsg {
    uint8_t slot;
    int32_t percentage;
};
struct PlayerQuitMsg {
    uint8_t slot;
    int32_t leavesSession;
};
struct TimeLimitMsg {
    uint16_t minutes;
};
struct ReceiptMsg {
    uint8_t slot;
    int32_t number;
};
struct AirMissionMsg {
    uint8_t player;                // 0
    int32_t mission;               // 1 AirMissionType 1..7
    int16_t x, y;                  // 5 target
    int16_t cargoIx;               // 9 carried unit, -1 none
    uint8_t airLayer;              // 11 the sender's gAirLayer
    int16_t dice[DICE_TABLE_SIZE]; // 12
    int16_t entryX, entryY;        // 412 where the aircraft entered the map
    int16_t exitX, exitY;          // 416 where it left
};
struct FireHiddenAdaMsg {
    int16_t player;
    int16_t unitIx;
    uint8_t flag;
    int16_t dice[DICE_TABLE_SIZE];
};
struct TriggerMsg {
    int16_t player, unitIx, x, y;
    uint8_t ownDice;
    int16_t dice[DICE_TABLE_SIZE];
};
struct DemolishBridgeMsg {
    uint8_t player;
    int16_t unitIx;
    int16_t column, row;
};
struct InRoomMsg {
    uint8_t slot; // the sender's own slot
};
#pragma pack(pop)

static_assert(sizeof(MoveUnitMsg) == 8);
static_assert(sizeof(AttackUnitMsg) == 411 && offsetof(AttackUnitMsg, range) == 406);
static_assert(sizeof(ChangeMountMsg) == 6);
static_assert(sizeof(DisembarkMsg) == 7);
static_assert(sizeof(UnitRefMsg) == 3);
static_assert(sizeof(PurchaseMsg) == 9 && offsetof(PurchaseMsg, grade) == 7);
static_assert(sizeof(PlaceUnitMsg) == 9 && offsetof(PlaceUnitMsg, facing) == 8);
static_assert(sizeof(ReplacementsMsg) == 8);
static_assert(sizeof(DestroyUnitMsg) == 4);
static_assert(sizeof(SetActiveUnitMsg) == 4);
static_assert(sizeof(AbortMoveMsg) == 39);
static_assert(sizeof(SetPlayerMsg) == 40 && offsetof(SetPlayerMsg, name) == 10);
static_assert(sizeof(SetAllPlayersEntry) == 42);
static_assert(sizeof(SetAllPlayersMsg) == 170);
static_assert(sizeof(SetScenarioMsg) == 30);
static_assert(sizeof(ChatMsg) == 102);
static_assert(sizeof(ResendMsg) == 5);
static_assert(sizeof(SellUnitMsg) == 5);
static_assert(sizeof(SwapPlayersMsg) == 2);
static_assert(sizeof(SetPrestigeModMsg) == 5);
static_assert(sizeof(PlayerQuitMsg) == 5);
static_assert(sizeof(TimeLimitMsg) == 2);
static_assert(sizeof(ReceiptMsg) == 5);
static_assert(sizeof(AirMissionMsg) == 420 && offsetof(AirMissionMsg, entryX) == 412);
static_assert(sizeof(FireHiddenAdaMsg) == 405);
static_assert(sizeof(TriggerMsg) == 409);
static_assert(sizeof(DemolishBridgeMsg) == 7);
static_assert(sizeof(InRoomMsg) == 1);

// Whose a message type may be.
enum MessageOwner : uint8_t {
    OWNER_ANY = 0, // any seated player (chat, quit, receipts)
    OWNER_ACTOR,   // the sender's own slot: the player field must be the sender's slot
    OWNER_HOST,    // the host alone
    OWNER_NOBODY,  // no sender may send it (no handler)
};

// The payload sizes a message type may have: one for a type of fixed fields, a range for
// the start message (its table, then the scenario's file name).
struct MessageSize {
    int16_t least, most;
};

// One message type: its payload size, whose it may be, and the validator run before its
// handler. The dispatch checks the size and the owner before the validator reads a byte.
struct MessageTypeInfo {
    GameMessageType type;
    MessageSize size;
    MessageOwner owner;
    // 0 when every field is in range; otherwise the number of the first bad field.
    int (*validate)(const uint8_t* payload, int size, uint8_t senderSlot);
    constexpr bool Filled() const
    {
        return validate != nullptr && size.least >= 0 && size.least <= size.most;
    }
};
// By type (protocol/MessageTable.h builds it from rows that name their types).
extern const std::array<MessageTypeInfo, GAME_MESSAGE_TYPES> gMessageTypes;

// Runs the ownership test, the size test and the validator of one message; 0 when it
// may be played.
int ValidateGameMessage(int type, const uint8_t* payload, int size, uint8_t senderSlot,
                        int32_t senderId);
// The handler of a validated message: the receipt and the resend request are the
// protocol's own; every other type is played by the hook the network layer installs.
bool DispatchGameMessage(int type, int size, const uint8_t* payload);

// What the handlers share with the validators. A packed payload's fields, copied out
// (never reached through a reference).
template <typename T> T ReadPayload(const uint8_t* payload)
{
    T v;
    std::memcpy(&v, payload, sizeof v);
    return v;
}
// The record a message names when it holds a unit, else nullptr.
UnitRecord* LiveUnit(int player, int ix);
// Terminates wire text of size bytes at its last byte into out; true when it is a bare
// file name.
bool BareName(const char* field, size_t size, char* out);
// A player's action in a game (a move, a purchase, an end of turn): it belongs to the
// game going on and is played only while one does.
bool IsGamePlayMessage(int type);

// Senders.
void SendStartMessage(const char* fileName);
void MessageMoveUnit(int player, int unitIx, int x, int y);
void MessageEndTurn();
void MessageAttackUnit(const UnitRecord* attacker, const UnitRecord* defender, int range,
                       CombatAmbush ambush, CombatVerbosity verbose, AttackKind kind);
void MessageSetSeed(int32_t seed);
void MessageChangeMount(const UnitRecord* unit, int slot, int equipment);
void MessageDisembark(const UnitRecord* unit, int x, int y);
void MessageEmbark(const UnitRecord* unit);
void MessagePurchase(PurchaseRequest request);
void MessagePlaceUnit(int x, int y, const UnitRecord* unit, PlacementTest skipTest);
void MessagePickUpUnit(const UnitRecord* unit);
void MessageReplacements(const UnitRecord* unit, int strengthAdded, int cost);
void MessageDestroyUnit(const UnitRecord* unit, MoveAnimation animate);
void MessageSetUnitActive(int player, int unitIx, ViewScroll scroll);
void MessageAbortMove(int player, int unitIx);
void MessageSetPlayer(int slot, int32_t id, const char* name, int32_t number);
void MessageSetAllPlayers();
void MessageSetScenario(const char* fileName);
void MessageChat(const char* text, int senderSlot, int kind, int destination);
void MessageSellUnit(int player, int unitIx, int refund);
void MessageSwapPlayers(int slotA, int slotB);
void MessageSetPrestige(int slot, int32_t percentage);
void MessagePlayerQuit(int slot, int leavesSession);
void MessageTimeLimit(int minutes);
void MessageAirMission(int player, int type, int cargoIx, int x, int y);
void MessageFireHiddenADA(int player, int unitIx, int recon);
void MessageGoodTrigger(int x, int y, const UnitRecord* unit, int diceFollow);
void MessageDemolishBridge(const UnitRecord* unit, int column, int row);
void MessageInRoom(int slot);
