// The session below the screens: the network player table (who sits in which slot, this
// machine's own id, the host's) and the transport's session part: the connection, the
// typed address and the session list.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/Network.h"
#include "protocol/comm.h"

constexpr int PLAYER_NAME_SIZE = 30; // at most 29 characters and the terminator

#pragma pack(push, 1)
struct MultiPlayerRecord {
    uint8_t used;                // 0
    int32_t playerID;            // 1 the transport's id of the player in this slot
    char name[PLAYER_NAME_SIZE]; // 5 zero-terminated
};
#pragma pack(pop)
static_assert(sizeof(MultiPlayerRecord) == 35);
static_assert(offsetof(MultiPlayerRecord, name) == 5);

extern MultiPlayerRecord gMultiPlayerTable[NET_SLOTS];
extern int32_t gMyPlayerId;   // this machine's player id, 0 none
extern int32_t gHostPlayerId; // the host's player id: the only sender of the host's types

constexpr int NAME_LIST_SIZE = 10;
constexpr int PROVIDER_COUNT = 4;

struct NameListEntry {
    char name[NET_NAME_SIZE];
    NetSessionDesc session; // a session's description (its instance identifies it)
    int connection;         // a connection's index in the transport
};
extern NameListEntry gNameList[NAME_LIST_SIZE];
extern int16_t gNameCount;
extern const char* const gProviderNames[PROVIDER_COUNT];

void ClearNameList();
bool GetServiceProvider(int index);
bool EnumConnections();
// Points the chosen connection at the typed address (no port).
bool BuildTcpAddress(const char* address);
bool EnumSessions();
// The last EnumSessions could not ask at all: the typed address names no machine.
extern uint8_t gSessionQueryFailed;
void SortNameList();
// The interface line that tells the player why a join was refused.
int16_t JoinRefusalLine(NetFailure why);
// True while the transport has a session open.
bool NetworkOpen();
// The lobby object of the original platform builds addresses; ours needs none, so it
// only reports that the network layer is there.
int CreateLobby();
