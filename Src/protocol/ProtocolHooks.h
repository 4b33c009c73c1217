// What the protocol asks of the layers above it: the network layer plays the messages
// that change the game or the room, hears the transport's notices and keeps the window
// answering while a send waits; the installer fills the record (main/Layers.cpp).
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>

struct NetMessage;
struct UnitRecord;

struct ProtocolHooks {
    // Plays a validated message of a type the protocol does not play itself (all but the
    // receipt, the resend request and the counter); false when it was not played.
    bool (*playMessage)(int type, int size, const uint8_t* payload) = [](int, int, const uint8_t*) {
        return false;
    };
    // A notice of the transport: a player came or went, the session was lost, this
    // machine became the host.
    void (*systemMessage)(const NetMessage& message) = [](const NetMessage&) {};
    // A received message has been evaluated: the screen is drawn anew.
    void (*messageEvaluated)() = [] {};
    // The send-cache wait keeps the window answering.
    void (*pumpWindow)() = [] {};
    // The players the session holds (2 to 4), whose receipts a message to all awaits.
    int (*sessionPlayers)() = [] { return 0; };
    // Whether the roster's disbanding may take that unit: a received disbanding is
    // played only where this machine's roster would offer it. Not "do nothing": without
    // the roster's rule, none is taken.
    bool (*mayDisbandUnit)(const UnitRecord* unit) = [](const UnitRecord*) { return false; };
    // The program cannot go on (no receipt came for a full send cache). Not "do
    // nothing": the text on standard error, then abort.
    void (*fatalExit)(const char* text) = [](const char* text) {
        std::fputs(text, stderr);
        std::abort();
    };
};
extern ProtocolHooks gProtocolHooks;
