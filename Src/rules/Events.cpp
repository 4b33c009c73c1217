// The listeners of the rules' events, the answer to their questions, and the kind of the
// attack being made.
#include "rules/Events.h"

#include <cstdio>
#include <cstdlib>

ListenerTable<SenderEvents> gSenderListeners;
ListenerTable<DisplayEvents> gDisplayListeners;
ListenerTable<ScreenEvents> gScreenListeners;

namespace {

AttackKind gAttackKind = ATTACK_BY_RULES;

// The defaults of a machine that shows nothing.
RulesQuestions gNoAnswer;
RulesQuestions* gRulesAnswer = nullptr;

} // namespace

template <class Events> void ListenerTable<Events>::Add(Events* listener)
{
    if (!listener) return;
    for (Events*& slot : listeners)
        if (slot == listener) return;
    for (Events*& slot : listeners) {
        if (!slot) {
            slot = listener;
            return;
        }
    }
    // The table is too small for the layers installed, which is the program's own fault,
    // found at start-up.
    std::fprintf(stderr, "Varnholt: more than %d listeners to the rules for one audience\n",
                 MAX_LISTENERS_PER_AUDIENCE);
    std::abort();
}

template <class Events> void ListenerTable<Events>::Remove(Events* listener)
{
    int kept = 0;
    for (Events* slot : listeners)
        if (slot && slot != listener) listeners[kept++] = slot;
    while (kept < MAX_LISTENERS_PER_AUDIENCE)
        listeners[kept++] = nullptr;
}

template struct ListenerTable<SenderEvents>;
template struct ListenerTable<DisplayEvents>;
template struct ListenerTable<ScreenEvents>;

void InstallRulesQuestions(RulesQuestions* answer)
{
    gRulesAnswer = answer;
}

RulesQuestions& AskDisplay()
{
    return gRulesAnswer ? *gRulesAnswer : gNoAnswer;
}

RulesListenersOff::RulesListenersOff()
    : senders_(gSenderListeners), display_(gDisplayListeners), screens_(gScreenListeners),
      answer_(gRulesAnswer)
{
    gSenderListeners = {};
    gDisplayListeners = {};
    gScreenListeners = {};
    gRulesAnswer = nullptr;
}

RulesListenersOff::~RulesListenersOff()
{
    gSenderListeners = senders_;
    gDisplayListeners = display_;
    gScreenListeners = screens_;
    gRulesAnswer = answer_;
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
