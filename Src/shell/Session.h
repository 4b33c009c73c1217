// What the game's screens ask of a network session, and the session facts they share
// with it. The network fills the table in at start-up (InstallNetworkSession); until
// then every entry does nothing: no session is open, nothing is sent, no lobby started
// the program.
#pragma once
#include <cstdint>

extern uint8_t gKeepNetSession; // the set-up screen opens at the game room, session kept
extern uint8_t gSessionLost;    // the session has ended
// The session's players (2..4); in the hex-property editor, the number of active slots
// its player buttons cycle below.
extern uint8_t gNumPlayersInGame;

struct NetworkSession {
    // The main loop: what came in is played; the set-up screen's session list is kept
    // fresh while it shows.
    void (*receiveMessages)() = [] {};
    void (*refreshSessionList)() = [] {};
    // The transport has a session open.
    bool (*open)() = [] { return false; };
    // Closes the session; what is still to go out goes first.
    void (*close)() = [] {};
    // A lobby or launcher's start: 0 the session stands, 1 no lobby started the
    // program, 2 refused, with the interface line that says why in refusalLine (0 none).
    uint8_t (*connectUsingLobby)(int16_t& refusalLine) = [](int16_t& refusalLine) {
        refusalLine = 0;
        return uint8_t{1};
    };

    // What the screens' own actions tell the other machines.
    void (*sendPlayerQuit)(int slot, int leavesSession) = [](int, int) {};
    void (*sendChat)(const char* text, int senderSlot, int kind,
                     int destination) = [](const char*, int, int, int) {};

    // The map screen's chat window: the lines drawn into its surface, and that surface
    // copied over the map.
    void (*drawChatWindow)() = [] {};
    void (*blitChatWindow)() = [] {};
};

extern NetworkSession gNetworkSession;
void InstallNetworkSession(const NetworkSession& session);
