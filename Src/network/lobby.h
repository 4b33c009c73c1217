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
// The last EnumSessions could not ask at all: the typed address names no machine.
extern uint8_t gSessionQueryFailed;
void SortNameList();
bool JoinSessionIx(int index);
// The interface line that tells the player why a join was refused.
int16_t JoinRefusalLine(NetFailure why);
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
// A lobby or launcher that starts the program hands it a session in the environment:
//   VARNHOLT_LOBBY_ROLE     "host" or "join"
//   VARNHOLT_LOBBY_SESSION  the session's name to host, or the address to join at (the
//                           first session of this game found there is joined)
//   VARNHOLT_LOBBY_PLAYER   the player's name (at most 29 characters are kept)
//   VARNHOLT_LOBBY_PLAYERS  the most players the session holds, 2 to 4
// 0 when they are there and the session stands, with this machine's player created;
// 1 when none is set (no lobby started the program); 2 when they are malformed or
// the session cannot be hosted or joined, which is said on standard error, with the
// interface line that tells the player in gLobbyRefusalLine. Nothing stays open unless
// the answer is 0.
uint8_t ConnectUsingLobby();
extern int16_t gLobbyRefusalLine; // 0: nothing to tell
