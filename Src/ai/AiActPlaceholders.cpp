// Stand-in for the turn's action budget, which the attack and movement passes spend.
// It is weak, so the turn module's definition takes its place as soon as it is linked.
#include <cstdint>

#include "ai/Ai.h"

#define PLACEHOLDER __attribute__((weak))

PLACEHOLDER uint16_t gAiActionBudget = 0;

// The budget never wraps: with nothing left it stays at 0.
PLACEHOLDER void SpendAiAction()
{
    if (gAiActionBudget != 0) --gAiActionBudget;
}
