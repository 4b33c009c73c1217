// The attachment point of a game-message recorder.
#include "protocol/Replay.h"

// No recorder is attached: the hooks stay where one would go and do nothing.
void ReplayTurnHook() {}

void RecordMessage(int, int, const void*) {}

bool FlushReplayFile()
{
    return false;
}
