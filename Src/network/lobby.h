// The set-up screen's sessions: hosting, joining by name and entry, the system notices
// and closing, over the protocol's transport (protocol/Session.h).
#pragma once
#include <cstdint>

#include "platform/Network.h"
#include "protocol/Session.h"

extern char gPlayerName[264];
extern char gSessionName[260];
extern char gTcpAddress[260];
extern uint8_t gSessionInstance[NET_INSTANCE_SIZE];
extern uint32_t gSessionRefreshTime;
// The session row the player clicked: its instance, so that of two sessions of one
// name the clicked one is joined.
extern uint8_t gSelectedSessionInstance[NET_INSTANCE_SIZE];
extern uint8_t gSelectedSessionKnown;

bool JoinSessionIx(int index);
bool JoinSessionByName(const char* name);
bool CreateNewSession();
void RefreshSessionList();
void HandleSystemMessage(const NetMessage& message);
void CloseNetworkSession();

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
