// Where a recorder of game messages would attach. Nothing is recorded.
#pragma once
#include <cstdint>

void ReplayTurnHook();
void RecordMessage(int type, int size, const void* payload);
bool FlushReplayFile();
