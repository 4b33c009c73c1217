#include "support/RulesActions.h"

#include "rules/Combat.h"
#include "rules/Firepass.h"
#include "rules/Hex.h"
#include "rules/Phase.h"
#include "rules/Place.h"
#include "rules/Spotting.h"
#include "rules/Unitmove.h"

bool MoveByCalls(UnitRecord* unit, int x, int y, bool fromMessage)
{
    if (!SetUnitActive(unit->player, unit->unitIx, false, fromMessage)) return false;
    FillMoveMaps(unit, 255, 255);
    if (GetHexMoveValue(x, y) == 255) return false;
    SaveUndoState(unit);
    MoveUnit(unit->player, unit->unitIx, x, y, false, false, true);
    EndUnitAction(unit, true, fromMessage);
    // Reaction fire is an attack of its own, which the acting machine records and sends.
    TriggerReactionCombat(unit, fromMessage);
    return true;
}

bool AttackByCalls(UnitRecord* attacker, UnitRecord* defender, bool fromMessage)
{
    const int range = HexDistance(attacker->x, attacker->y, defender->x, defender->y);
    if (!CanAttack(attacker, defender, range, 1, 0, 0)) return false;
    if (!PerformAttack(attacker, defender, uint16_t(range), 0, 0, 1, !fromMessage, fromMessage))
        return false;
    if (attacker->status == UNIT_STATUS_ON_MAP) EndUnitAction(attacker, false, fromMessage);
    return true;
}
