// The session state the handlers, the set-up screen and the game room share over the
// protocol's player table (protocol/Session.h): seating and swapping players, the host's
// role, the seats in the room, the game-room chat.
#pragma once
#include <cstddef>
#include <cstdint>

#include "ground/Debug.h"
#include "protocol/Session.h"
#include "protocol/comm.h"
#include "rules/CallFlags.h"
#include "rules/GameState.h"
#include "shell/Session.h" // gKeepNetSession, gSessionLost, gNumPlayersInGame

struct SurfaceView;

extern uint8_t gIsHost;
extern uint8_t gJoining;  // 1 join, 0 host
extern uint8_t gUseTcpIp; // the TCP/IP connection was chosen
// Network traces: only in a network game and when skip is 0.
void NetLog(int skip, const char* format, ...) VARNHOLT_PRINTF(2, 3);
extern int16_t gSelectedSession;       // the row of the session list chosen, -1 none
extern char gSelectedSessionName[255]; // its name, at most 200 characters; empty none
extern uint8_t gTimeLimitShown;        // the game room's time-limit controls are up
// Text colour of each sender slot's chat lines.
extern const uint8_t gChatColours[NET_SLOTS];

// Marks a slot used by a player; the local player's own record makes it gMyPlayerSlot.
// Unless fromMessage, the host's other machines are told (MSG_SET_PLAYER).
void SetMultiPlayerUsed(int slot, int32_t id, const char* name, MessageOrigin fromMessage);
// Exchanges two used slots with their message numbers; unless fromMessage, tells the
// others.
void SwapMultiPlayer(int slotA, int slotB, MessageOrigin fromMessage);
// The game room is up, alone or under a notice, an entry or a prompt: no game runs.
bool InGameRoom();
// A player who left the game room: the seat is free for another, what that player
// still owed (receipts, kept messages) is forgotten, and the room shows the change.
void FreeMultiPlayerSlot(int slot);
// A notice that must stand over an open text entry ends the entry first, as if cancelled,
// so that the message box closes onto the screen and not onto an entry no loop serves.
void LeaveTextEntryForNotice();
// The first unused slot below gNumPlayersInGame, else 4.
int FindFreeMultiPlayerSlot();
// On the host: every slot below gNumPlayersInGame is used.
bool AllMultiPlayersJoined();

// The notice of the game room when the player of a slot left it, made before the seat is
// freed: his name, that he has left and that the seat is free.
void FormatSeatFreedNotice(char* out, size_t size, int slot);

// Which seats' players stand in the game room. A seat taken in the room is there; a
// game's start takes every seat out of the room, and each player's machine says when it
// is back (MSG_IN_ROOM). The host starts only when every seat is there.
extern uint8_t gSeatInRoom[NET_SLOTS];
void TakeSeatsOutOfRoom();
// This machine is back in the game room after a game: its seat counts as there, and the
// others are told.
void TellBackInRoom();
// Every used seat is in the room; otherwise the first seat that is not, in *away.
bool AllSeatsInRoom(int* away = nullptr);
// The host may start: every seat taken and every player in the room.
bool RoomReadyToStart();
// A fresh start for the set-up screen: unless the session is kept, the table, the own
// slot and id, the counts, the message numbers, both caches and the receipt table.
void ResetMultiPlayState();
// The game room's list: the game's own scenarios for that many players (a scenario of
// this machine's user folder is on no other copy).
void BuildGameRoomScenarioList(int players);
// Selects the game-room scenario whose file name is exactly that; false, with nothing
// selected, when the list has none.
bool SelectMultiScenarioByName(const char* fileName);
// The file name the host last chose, for a joiner whose room opens after it came and
// for the host's room opened again after a game; empty when none was chosen in this
// session.
const char* LastHostScenario();
// The host's own choice, kept for the room of the session's next game.
void NoteHostScenario(const char* fileName);
// The chat kind of a game-room line (the map screen's are of their own kind).
constexpr int CHAT_KIND_GAME_ROOM = 19;
// A game-room chat line (a sender slot outside 0..3 is kept as no sender).
void AddChatLine(const char* text, int slot);
// No chat lines held, none scrolled.
void ClearChatLines();
// Copies a name into a record's field: at most 29 characters, always terminated.
void CopyPlayerName(char (&out)[PLAYER_NAME_SIZE], const char* name);
// Takes the spaces off both ends of a typed name or address, in place.
void TrimSpaces(char* text);
// The name a joiner is seated under in a slot: its own, trimmed; "Player N" for one that
// is blank; and one seated already, compared without regard to case, is told apart by
// " (2)", " (3)" ... (the name cut to leave room), so that every seat of a room reads
// differently.
void MakeSeatName(int slot, const char* wanted, char (&out)[PLAYER_NAME_SIZE]);
// A network game begins on this machine: the chat shows no line of an earlier game, its
// window is closed and nothing blinks or reopens; the host's session tells the network
// that its game is under way.
void BeginNetworkGameChat();
// Whether the host's session takes joiners: not while its game is under way.
void SetSessionInPlay(bool inPlay);

// Fog of war, weather and limited ammunition: every network game is played with them, on
// every machine alike.
void SetNetworkGameOptions();
// The host starts the game room's selected scenario: seeded before the load, the slots
// set up, then the seed and the start message with that table, and play begins. Refused
// (false, nothing sent) without a selected scenario of the list or while a player slot
// of the scenario is not held; a scenario that does not load leaves the room as it was.
bool StartMPlayGame();
// Esc on the set-up screen: Start, under Start's conditions (the game room is up, this
// machine hosts and every player has joined).
void StartMPlayGameCommand();
// Leave in the game room: the others are told this player leaves the session, the room's
// list is freed, the session is closed (the quit goes out first) and not kept, and the
// start menu opens.
void LeaveGameRoom();

// The map screen's chat window: DrawChatWindow draws the lines from gChatOffset (at most
// eleven, each "<name> text" in its sender's colour, outlined) into the keyed chat
// surface; BlitChatWindow copies that surface over the map at the window's place.
void DrawChatWindow();
void BlitChatWindow();
// The chat lines from gChatOffset into a view, at most maxLines and each below the one
// before while it fits: outlined, then in the sender's colour; withNames puts
// "<name> " before each line of a player slot. A line of no slot has no name and one
// fixed colour.
void DrawChatLines(const SurfaceView& area, int maxLines, bool withNames);
