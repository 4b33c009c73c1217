// Stand-ins for what the fire passes, retreat and hex capture call in modules that are
// not built yet. Each is weak, so the real module's definition takes its place as soon
// as it is linked. They do what a local game needs now: waits, animations, messages and
// screen updates do nothing (so tests on the null platform run at full speed), and a
// retreat moves the unit at once.
#include "rules/FirepassPlaceholders.h"

#include "rules/GameState.h"
#include "rules/Unitmove.h"

#define PLACEHOLDER __attribute__((weak))

PLACEHOLDER char gScratchText[SCRATCH_TEXT_SIZE] = {};

