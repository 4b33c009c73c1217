// Sessions and players over the network layer: the connection, the typed address, the
// session list, hosting, joining by name and entry, the system notices and closing.
#pragma once
#include <cstdint>

#include "platform/Network.h"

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
extern char gPlayerName[264];
extern char gSessionName[260];
extern char gTcpAddress[260];
extern uint8_t gSessionInstance[NET_INSTANCE_SIZE];
extern uint32_t gSessionRefreshTime;
// The session row the player clicked: its instance, so that of two sessions of one
// name the clicked one is joined.
extern uint8_t gSelectedSessionInstance[NET_INSTANCE_SIZE];
extern uint8_t gSelectedSessionKnown;

void ClearNameList();
bool GetServiceProvider(int index);
bool EnumConnections();
// Points the chosen connection at the typed address (no port).
bool BuildTcpAddress(const char* address);
bool EnumSessions();
void SortNameList();
bool JoinSessionIx(int index);
bool JoinSessionByName(const char* name);
bool CreateNewSession();
void RefreshSessionList();
void HandleSystemMessage(const NetMessage& message);
void CloseNetworkSession();
// True while the transport has a session open.
bool NetworkOpen();

// The lobby object of the original platform builds addresses; ours needs none, so it
// only reports that the network layer is there.
int CreateLobby();
// 0 when a lobby started the program with a session arranged; this platform has no
// lobby, so the answer is always "not started by a lobby".
uint8_t ConnectUsingLobby();
