// The screens' side of a computer turn's display (gAiTurnViewHook).
#pragma once

void InstallAiTurnView();
