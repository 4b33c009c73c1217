// The protocol's hook record.
#include "protocol/ProtocolHooks.h"

ProtocolHooks gProtocolHooks;
