// Compiled, never linked, by the tree checks: the rules' flags must refuse a flag in
// another flag's slot and a bare number in a flag's slot. As it stands the file compiles;
// with SWAPPED_FLAGS or BARE_NUMBERS defined it must not.
#include "rules/Combat.h"
#include "rules/Spotting.h"

uint8_t AttackAsCalled(UnitRecord* attacker, UnitRecord* defender)
{
#if defined(SWAPPED_FLAGS)
    // The prediction where the ambush goes, the dice where the verbosity goes.
    return PerformAttack(attacker, defender, 1, PREDICT, NO_AMBUSH, RECORD_DICE, VERBOSE,
                         MADE_HERE);
#else
    return PerformAttack(attacker, defender, 1, NO_AMBUSH, PREDICT, VERBOSE, RECORD_DICE,
                         MADE_HERE);
#endif
}

void RemoveAsCalled(UnitRecord* unit)
{
#if defined(BARE_NUMBERS)
    RemoveUnit(unit, 1, 1);
#else
    RemoveUnit(unit, ANIMATE, FROM_MESSAGE);
#endif
}
