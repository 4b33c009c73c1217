// The listeners of the rules' events and the kind of the attack being made.
#include "rules/Events.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

RulesListener* gRulesListeners[MAX_RULES_LISTENERS] = {};

namespace {

AttackKind gAttackKind = ATTACK_BY_RULES;

} // namespace

void AddRulesListener(RulesListener* listener)
{
    if (!listener) return;
    for (RulesListener*& slot : gRulesListeners)
        if (slot == listener) return;
    for (RulesListener*& slot : gRulesListeners) {
        if (!slot) {
            slot = listener;
            return;
        }
    }
    // A listener left out would miss every event without a word: the table is too small
    // for the layers installed, which is the program's own fault, found at start-up.
    std::fprintf(stderr, "Varnholt: more than %d listeners to the rules\n", MAX_RULES_LISTENERS);
    std::abort();
}

void RemoveRulesListener(RulesListener* listener)
{
    // The others keep their order.
    int kept = 0;
    for (RulesListener* slot : gRulesListeners)
        if (slot && slot != listener) gRulesListeners[kept++] = slot;
    while (kept < MAX_RULES_LISTENERS)
        gRulesListeners[kept++] = nullptr;
}

int PathSlotsAnimating()
{
    int most = 0;
    for (RulesListener* listener : gRulesListeners)
        if (listener) most = std::max(most, listener->PathSlotsAnimating());
    return most;
}

RulesListenersOff::RulesListenersOff()
{
    for (int i = 0; i < MAX_RULES_LISTENERS; ++i) {
        saved_[i] = gRulesListeners[i];
        gRulesListeners[i] = nullptr;
    }
}

RulesListenersOff::~RulesListenersOff()
{
    for (int i = 0; i < MAX_RULES_LISTENERS; ++i)
        gRulesListeners[i] = saved_[i];
}

AttackKindScope::AttackKindScope(AttackKind kind) : saved_(gAttackKind)
{
    gAttackKind = kind;
}

AttackKindScope::~AttackKindScope()
{
    gAttackKind = saved_;
}

AttackKind TakeAttackKind()
{
    const AttackKind kind = gAttackKind;
    gAttackKind = ATTACK_BY_RULES;
    return kind;
}
