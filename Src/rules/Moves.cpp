// The moves and the retreat after combat: the rules' half, and the events that show the
// unit's picture moving. See Moves.h.
#include "rules/Moves.h"

#include <initializer_list>

#include "rules/Events.h"
#include "rules/Firepass.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Phase.h"
#include "rules/Random.h"
#include "rules/Spotting.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"

namespace {

// The unit gActiveUnit names, on the map or not.
UnitRecord* ActiveUnit()
{
    return GetUnit(gCurrentPlayer, gActiveUnit);
}

// The move maps follow the unit now selected, and the display draws the map's pictures
// over them.
void RefillMoveMaps()
{
    if (UnitRecord* selected = ActiveUnit()) FillMoveMaps(selected, 255, 255);
    NotifyDisplay(&DisplayEvents::MoveOver);
}

} // namespace

uint8_t MoveUnitComplete(UnitRecord* unit, int column, int row, MessageSending sendMessage,
                         MessageOrigin fromMessage)
{
    // Only the flags: the table itself is shared state that the next recorded action
    // resets, and a machine replaying this move never touches it.
    if (fromMessage == MADE_HERE) {
        gDiceRecord = 0;
        gDiceReplay = 0;
    }
    if (!unit) return 0;
    if (unit->x == column && unit->y == row) return 1;
    const int player = unit->player;
    gActiveUnit = unit->unitIx;
    SaveUndoState(unit);
    gUndoAvailable = 1;
    gUndoRefusal = UNDO_NO_MOVE;
    if (!MoveUnit(player, unit->unitIx, column, row, FIND_PATH, ANIMATE,
                  fromMessage == FROM_MESSAGE ? RETRY_WITH_ACTIVE : NO_MAP_RETRY))
        return 0;
    {
        // A move its end brings about (a retreat from an ambush) runs inside this one.
        const MoveUnderWay underWay;
        // The facing the rules gave the move's end: the turns of the animation write into
        // the unit, and a hurried one stops them half way.
        const int16_t facing = unit->facing;
        NotifyDisplay(&DisplayEvents::UnitPictureTakenUp, unit);
        NotifyDisplay(&DisplayEvents::UnitMoveShown, unit);
        unit->facing = facing;
        if (sendMessage == SEND_MESSAGE)
            NotifySenders(&SenderEvents::UnitMoveMade, player, int(unit->unitIx), column, row);
        EndUnitAction(unit, true, fromMessage);
        NotifyDisplay(&DisplayEvents::UnitPictureSetDown, unit, false);
    }
    if (unit->status != UNIT_STATUS_ON_MAP) return 0;
    RefillMoveMaps();
    // A replayed move was answered by reaction fire on the machine that made it.
    if (fromMessage == MADE_HERE) {
        if (UnitRecord* selected = ActiveUnit()) TriggerReactionCombat(selected, fromMessage);
    }
    return 1;
}

uint8_t MoveUnitNoShow(UnitRecord* unit, int column, int row, MessageOrigin fromMessage)
{
    if (!unit) return 0;
    if (unit->x == column && unit->y == row) return 1;
    gActiveUnit = unit->unitIx;
    NotifyDisplay(&DisplayEvents::UnitPictureTakenUp, unit);
    SaveUndoState(unit);
    gUndoAvailable = 1;
    gUndoRefusal = UNDO_NO_MOVE;
    if (MoveUnit(unit->player, unit->unitIx, column, row, FIND_PATH, ANIMATE,
                 fromMessage == FROM_MESSAGE ? RETRY_WITH_ACTIVE : NO_MAP_RETRY)) {
        const MoveUnderWay underWay;
        NotifyDisplay(&DisplayEvents::UnitMoveNotShown, unit);
        EndUnitAction(unit, true, fromMessage);
    }
    NotifyDisplay(&DisplayEvents::UnitPictureSetDown, unit, false);
    return 0;
}

void AnimateRetreat(UnitRecord* unit, int column, int row)
{
    if (!unit) return;
    UnitRecord* table = GetUnit(unit->player, unit->unitIx);
    if (!table || !IsHexInGrid(column, row)) return;
    NotifyDisplay(&DisplayEvents::UnitPictureTakenUp, table);
    const bool moved =
        table->status == UNIT_STATUS_ON_MAP && MoveUnit(table->player, table->unitIx, column, row,
                                                        DIRECT_STEP, ANIMATE, NO_MAP_RETRY) != 0;
    // The facing the rules gave the retreat's end, whatever its animation leaves.
    const int16_t facing = table->facing;
    // Without a free path slot the unit still gives way: the rules need it on the hex.
    table->x = uint16_t(column);
    table->y = uint16_t(row);
    NotifyDisplay(&DisplayEvents::UnitRetreatShown, table, column, row, moved);
    for (UnitRecord* u : {unit, table}) {
        u->x = uint16_t(column);
        u->y = uint16_t(row);
        u->entrenchLevel = 0;
        u->entrenchPoints = 0;
        if (moved) u->facing = facing;
    }
    NotifyDisplay(&DisplayEvents::UnitPictureSetDown, table, moved);
    RefillMoveMaps();
}
