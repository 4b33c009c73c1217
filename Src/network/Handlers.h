// The network layer's handlers of the received game messages, which the protocol calls
// (its playMessage hook) once a message is validated.
#pragma once
#include <cstdint>

// Plays a validated message of that type on this machine; false when it was not played.
bool PlayNetworkMessage(int type, int size, const uint8_t* payload);
