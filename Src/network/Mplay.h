// The network player table and the session state the protocol, the handlers and the
// sessions share: who sits in which slot, this machine's own slot and id, the host, and
// the game-room chat.
#pragma once
#include <cstddef>
#include <cstdint>

#include "network/comm.h"

constexpr int PLAYER_NAME_SIZE = 30; // at most 29 characters and the terminator

#pragma pack(push, 1)
struct MultiPlayerRecord {
    uint8_t used;                 // 0
    int32_t playerID;             // 1 the transport's id of the player in this slot
    char name[PLAYER_NAME_SIZE];  // 5 zero-terminated
};
#pragma pack(pop)
static_assert(sizeof(MultiPlayerRecord) == 35);
static_assert(offsetof(MultiPlayerRecord, name) == 5);

extern MultiPlayerRecord gMultiPlayerTable[NET_SLOTS];
extern uint8_t gMyPlayerSlot;     // this machine's slot, NO_SLOT until the host's table
extern int32_t gMyPlayerId;       // this machine's player id, 0 none
extern int32_t gHostPlayerId;     // the host's player id: the only sender of the host's types
extern uint8_t gIsHost;
extern uint8_t gNumPlayersInGame; // the session's players (2..4)
extern uint8_t gJoining;          // 1 join, 0 host
extern uint8_t gUseTcpIp;         // the TCP/IP connection was chosen
extern uint8_t gSessionLost;      // the session has ended
extern uint8_t gNetworkGame;      // a network game runs
extern uint8_t gKeepNetSession;   // the set-up screen opens at the game room, session kept
extern int16_t gTimeLimit;        // minutes a network turn may take, 0 no limit
extern int16_t gSelectedSession;  // the row of the session list chosen, -1 none
// Text colour of each sender slot's chat lines.
extern const uint8_t gChatColours[NET_SLOTS];

// Marks a slot used by a player; the local player's own record makes it gMyPlayerSlot.
// Unless fromMessage, the host's other machines are told (MSG_SET_PLAYER).
void SetMultiPlayerUsed(int slot, int32_t id, const char* name, bool fromMessage);
// Exchanges two used slots with their message numbers; unless fromMessage, tells the
// others.
void SwapMultiPlayer(int slotA, int slotB, bool fromMessage);
// The first unused slot below gNumPlayersInGame, else 4.
int FindFreeMultiPlayerSlot();
// On the host: every slot below gNumPlayersInGame is used.
bool AllMultiPlayersJoined();
// A fresh start for the set-up screen: unless the session is kept, the table, the own
// slot and id, the counts, the message numbers, both caches and the receipt table.
void ResetMultiPlayState();
// Selects the game-room scenario whose file name is exactly that; false when the list
// has none.
bool SelectMultiScenarioByName(const char* fileName);
// A game-room chat line (a sender slot outside 0..3 is kept as no sender).
void AddChatLine(const char* text, int slot);
// Copies a name into a record's field: at most 29 characters, always terminated.
void CopyPlayerName(char (&out)[PLAYER_NAME_SIZE], const char* name);
