// Shows the player what the rules did.
#include "engine/RulesDisplay.h"

#include <algorithm>
#include <cstdio>

#include "data/Text.h"
#include "data/TextLines.h"
#include "engine/Cursor.h"
#include "engine/Draw.h"
#include "engine/Elements.h"
#include "engine/Gui.h"
#include "engine/HexDraw.h"
#include "engine/InterfaceShapes.h"
#include "engine/Mapdraw.h"
#include "engine/Mapobj.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "engine/Shape.h"
#include "engine/Sound.h"
#include "engine/TextDraw.h"
#include "rules/Combat.h"
#include "rules/Events.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Spotting.h"
#include "rules/Unit.h"

namespace {

// Screen elements of the combat read-out on the main map screen.
constexpr int READOUT_ATTACKER = 1;
constexpr int READOUT_CENTRE = 2;
constexpr int READOUT_DEFENDER = 3;

// Promotion sounds, by the side of the promoted unit.
constexpr int SOUND_PROMOTION_SIDE_0 = 4;
constexpr int SOUND_PROMOTION_SIDE_1 = 3;

// The sound of a turn that another machine passed to this one.
constexpr int SOUND_TURN_ARRIVED = 2;

constexpr int SOUND_TRIGGER = 5;

// A line the text table does not have prints as an empty string, since a null must not reach the
// %s.
void ShowText(int element, int table, int line)
{
    const char* text = GetText(table, line);
    PrintInElement(element, "%s", text ? text : "");
}

// Holds no data of its own: what it needs between two events lives in shared records such as
// gMoveUndo and gMapObjects. The handlers act at once, and several hold the rules up with
// WaitSeconds so that the player can read a line before the next event replaces it.
class RulesDisplay final : public DisplayEvents {
  public:
    void UnitTurnsToFace(UnitRecord* unit, const UnitRecord* other) override
    {
        RotateUnitToTarget(unit, other);
    }
    void CombatAnnounced(const UnitRecord* attacker, const UnitRecord* defender, int text) override
    {
        PrintInElement(READOUT_CENTRE, "%s", GuiText(text));
        PrintInElement(READOUT_DEFENDER, "%s", ShownUnitName(defender));
        PrintInElement(READOUT_ATTACKER, "%s", GetUnitName(attacker));
        WaitSeconds(1, 1);
    }
    void CombatBegins() override
    {
        DrawElement(READOUT_ATTACKER);
        DrawElement(READOUT_DEFENDER);
        DrawElement(READOUT_CENTRE);
    }
    void AmbushSprung(int text) override
    {
        PrintInElement(READOUT_CENTRE, "%s", GuiText(text));
        WaitSeconds(1, 1);
    }
    void UnitOpensFire(UnitRecord* firer, const UnitRecord* target, int medium) override
    {
        // The map is scrolled before anything is turned or animated, so that both units are in
        // view when the shot is shown. The screen is invalidated only when the scroll reports a
        // change.
        if (ScrollToShowPair(firer->mapObject, target->mapObject)) InvalidateScreen(1);
        // Two units of one hex: the one that fires is the one drawn.
        if (firer->x == target->x && firer->y == target->y) {
            MarkHexUnit(firer->x, firer->y, medium);
            DrawMapObjects(0, 1);
        }
        // The firer is turned to its target before the firing animation starts, so the shot is
        // shown in the new direction.
        RotateUnitToTarget(firer, target);
        AnimateFiring(firer->mapObject);
    }
    void CombatLossesTaken(int slot) override { ShowCombatSlotStrength(slot); }
    void AttackerSpent() override
    {
        PrintInElement(READOUT_CENTRE, "%s", GuiText(TEXT_ATTACKER_SPENT));
        DrawElement(READOUT_ATTACKER);
        DrawElement(READOUT_DEFENDER);
        WaitSeconds(1, 1);
    }
    // The overrun defender's whole strength is shown as its losses, with suppression fixed at 0.
    // The line has the same form as the one ShowCombatSlotStrength prints.
    void DefenderOverrun(int strength) override
    {
        DrawElement(READOUT_CENTRE);
        PrintInElement(READOUT_DEFENDER, "%s=%d, %s=%d", GuiText(TEXT_LOSSES), strength,
                       GuiText(TEXT_SUPPRESSION), 0);
    }
    void FireExchanged() override { WaitSeconds(1, 1); }
    void DefenderRetreatFailed() override { WaitSeconds(1, 1); }
    void CombatPredicted(const UnitRecord* defender, int attackerLosses,
                         int defenderLosses) override
    {
        ShowCombatPrediction(defender, attackerLosses, defenderLosses);
    }
    void AttackEnded() override
    {
        DrawElement(READOUT_ATTACKER);
        DrawElement(READOUT_DEFENDER);
        DrawElement(READOUT_CENTRE);
        RequestScreenUpdate(gAirLayer);
        InvalidateScreen(1);
    }

    // The text goes to the centre read-out. The attacker's read-out is redrawn on every pass, the
    // defender's only when bothReadouts is set.
    void FirePassFired(int text, bool bothReadouts) override
    {
        ShowText(READOUT_CENTRE, TEXT_GUI, text);
        DrawElement(READOUT_ATTACKER);
        if (bothReadouts) DrawElement(READOUT_DEFENDER);
    }
    void FirePassOver() override { WaitSeconds(1, 1); }
    // The attacker's read-out is redrawn whether or not a battery fired; the counter-battery line
    // appears only when one did.
    void CounterBatteryLooked(bool fired) override
    {
        if (fired) ShowText(READOUT_CENTRE, TEXT_MISC, MISC_COUNTER_BATTERY);
        DrawElement(READOUT_ATTACKER);
    }
    void UnitDestroyedInRetreat() override
    {
        ShowText(READOUT_DEFENDER, TEXT_GUI, TEXT_DESTROYED_IN_RETREAT);
    }
    void HiddenAirDefenceOver() override { InvalidateScreen(1); }
    void UnitsFaceEachOther(UnitRecord* moved, UnitRecord* reacting) override
    {
        RotateToFaceEachOther(moved, reacting);
    }
    void HexCaptured(int x, int y) override
    {
        // The marker is drawn from the hex record, which holds the new owner.
        RestoreObjectBackBuffers();
        // The order matters: shading and the marker belong to the map beneath the units, so they
        // are painted after the objects' backgrounds are put back and before the objects are drawn
        // again. Drawn later, the marker would lie over the units.
        ShadeAllHexes();
        DrawHexMarker(x, y);
        DrawMapObjects(1, 1);
    }
    void TriggerSprung() override { PlaySoundEffect(SOUND_TRIGGER, 0); }
    void TriggerAnnounced(int text) override
    {
        // The line is copied through a bounded print, so a text longer than gScratchText is cut,
        // and a missing one becomes an empty message.
        const char* line = GetText(TEXT_GUI, text);
        std::snprintf(gScratchText, sizeof(gScratchText), "%s", line ? line : "");
        ShowTimedMessage(gScratchText, 3, 1);
    }

    void UnitExplodes(const UnitRecord* unit) override { AnimateExplosion(unit->mapObject); }
    void UnitRemoved(const UnitRecord* unit) override { DrawMapObjects(0, 1); }
    // Keeps the object's pixel position, the display's share of the undo record; UndoStateRestored
    // puts it back. For a unit without a map object nothing is written, and the fields keep their
    // earlier values.
    void UndoStateSaved(const UnitRecord* unit) override
    {
        if (!IsObject(unit->mapObject)) return;
        gMoveUndo.objectX = gMapObjects[unit->mapObject].x;
        gMoveUndo.objectY = gMapObjects[unit->mapObject].y;
    }
    void UndoStateRestored(const UnitRecord* unit) override
    {
        // The backgrounds are put back before the object's x and y change, while the object still
        // stands where it was last drawn. This happens even for a unit that has no map object.
        RestoreObjectBackBuffers();
        if (!IsObject(unit->mapObject)) return;
        MapObject& o = gMapObjects[unit->mapObject];
        o.x = gMoveUndo.objectX;
        o.y = gMoveUndo.objectY;
        // The facing is read from the unit record and not from gMoveUndo, so the record must
        // already hold the restored facing when this event arrives.
        SetSpriteFacing(unit->mapObject, unit->facing);
    }
    void UnitActionEnds(bool afterMove) override
    {
        DrawMapObjects(0, 1);
        if (afterMove) InvalidateScreen(1);
    }

    void UnitLanded(const UnitRecord* unit) override
    {
        if (!IsObject(unit->mapObject)) return;
        MapObject& o = gMapObjects[unit->mapObject];
        // A still object is drawn only while it is in the animation list.
        const bool animated = o.flags & OBJECT_MOVING;
        // The object joins the animation list only for the length of this change. One that was
        // already moving is neither added nor taken out, so its running animation goes on.
        if (!animated) ActivateSprite(unit->mapObject, 0);
        o.x = int16_t(HexToPixelX(unit->x));
        // The pixel row needs the hex column as well as the hex row, which is why both coordinates
        // are passed here and only x above.
        o.y = int16_t(HexToPixelY(unit->x, unit->y));
        if (!animated) DeactivateSprite(unit->mapObject);
    }
    // Reads gMoveUndo, so the record must still describe the move being taken back. If that move
    // captured a hex, its marker is drawn again under the units; otherwise redrawing the objects
    // is enough.
    void MoveTakenBack(const UnitRecord* unit) override
    {
        ScrollToObject(unit->mapObject, false);
        if (gMoveUndo.captured) {
            RestoreObjectBackBuffers();
            DrawHexMarker(gMoveUndo.capturedX, gMoveUndo.capturedY);
            DrawMapObjects(1, 1);
        } else {
            DrawMapObjects(0, 1);
        }
        InvalidateScreen(0);
    }

    // The count of running moves serves directly as the new slot's index, which finds a free slot
    // as long as the running ones fill the slots from 0 upwards: with two running in 0 and 1, the
    // new move gets 2.
    void UnitMoveStarts(UnitRecord* unit, int route) override
    {
        // The first display slot after the moves still shown; with every one of them
        // running, the last gives way.
        const int slot = std::min<int>(CountActivePathSlots(), MOVE_SLOT_COUNT - 1);
        BuildUnitMovePath(unit, route, slot);
    }

    void UnitPromotedToLeader(const UnitRecord* unit) override
    {
        // Side 0 has its own sound; any other side value plays the second one.
        PlaySoundEffect(unit->side == 0 ? SOUND_PROMOTION_SIDE_0 : SOUND_PROMOTION_SIDE_1, 0);
    }

    void StartReviewBegins() override { SetGameMode(MODE_FORCES, 1); }
    void TurnCameToThisMachine() override { PlaySoundEffect(SOUND_TURN_ARRIVED, 0); }
    void UnitSelected(const UnitRecord* unit, bool scrollTo) override
    {
        if (scrollTo) ScrollToObject(unit->mapObject, false);
        DrawMapObjects(0, 1);
    }
    void UnitWithdrawn(const UnitRecord* unit) override
    {
        // The sprite leaves the animation list first, then loses its show-moving flag, and only
        // then are the objects redrawn, so the redraw already sees the unit as withdrawn. The
        // index is checked before the flag is written because a unit may have no map object.
        DeactivateSprite(unit->mapObject);
        if (IsObject(unit->mapObject)) gMapObjects[unit->mapObject].flags &= ~OBJECT_SHOW_MOVING;
        DrawMapObjects(0, 1);
    }
};

} // namespace

// Slot 1 is shown in the defender's read-out and every other slot in the attacker's. A slot that
// GetCombatSlot does not know prints nothing, and that early return also guards the table lookup
// below.
void ShowCombatSlotStrength(int slot)
{
    const CombatSlot* s = GetCombatSlot(slot);
    if (!s) return;
    const int element = slot == 1 ? READOUT_DEFENDER : READOUT_ATTACKER;
    PrintInElement(element, "%s=%d, %s=%d", GuiText(TEXT_LOSSES), s->lossesTaken,
                   GuiText(TEXT_SUPPRESSION), s->suppressionTaken);
    // How far left of the element's x1 the flag is drawn, by slot: with x1 at 200, slot 1 puts its
    // flag at 130 and slot 0 at 170.
    static constexpr int kFlagOffset[COMBAT_SLOT_COUNT] = {30, 70, 20};
    const ScreenElement& e = gScreenElements[element];
    // Countries count from 1 and the flag shapes from 0, so country 1 takes shape 0. Country 0 has
    // no flag and draws none.
    if (s->unit.country > 0)
        DrawShape(&gBackView, &gShapesFlags1, s->unit.country - 1, e.x1 - kFlagOffset[slot],
                  e.y1 + 2);
}

// The listener is built on the first call and lasts until the program ends, so callers may keep
// the reference and must not delete it.
DisplayEvents& DisplayRulesListener()
{
    static RulesDisplay display;
    return display;
}
