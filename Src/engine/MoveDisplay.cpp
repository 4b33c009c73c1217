// Shows the moves and the air missions the rules make, and keeps the units' pictures.
// See MoveDisplay.h.
#include "engine/MoveDisplay.h"

#include <cstdint>

#include "data/Equip.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/HexDraw.h"
#include "engine/Mapdraw.h"
#include "engine/Mapobj.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "engine/ScreenState.h"
#include "engine/Shape.h"
#include "engine/Sound.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "rules/Events.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Spotting.h"
#include "rules/Unit.h"

namespace {

// The smallest map object a unit gets, whatever the size of its icon.
constexpr int UNIT_OBJECT_MIN_WIDTH = 80;
constexpr int UNIT_OBJECT_MIN_HEIGHT = 60;

// A mission aircraft enters and leaves by the hexes this far inside the view's corners.
constexpr int CORNER_INSET = 60;

// Moves shown inside one another at most; deeper ones are shown without their picture
// taken up.
constexpr int MAX_NESTED_MOVES = 16;

bool UnitIsVisible(const UnitRecord* unit)
{
    return UnitSightLevel(*unit) > 1 || !gFogOfWar;
}

void PutOnHex(MapObject& o, int column, int row)
{
    int px, py;
    HexToPixel(column, row, px, py);
    o.x = int16_t(px);
    o.y = int16_t(py);
}

void ShowGuiText(int line)
{
    const char* text = GetText(TEXT_GUI, line);
    ShowTimedMessage(text ? text : "", 1, 1);
}

void RedrawAfterMission()
{
    DrawMapObjects(0, 1);
    gRedrawAll = 1;
    InvalidateScreen(1);
}

// Runs the sprites of the moves prepared so far to their end, as a move does.
void AnimatePreparedMoves()
{
    if (!gPlatform.clock) return;
    gAnimationBusy = 1;
    gTurboMove = 0;
    while (StepMovingSprites()) {
        if (gTurboMove) break;
        // Asked to quit, the flight is not waited out.
        if (PumpPendingMessages()) break;
        gFrameTime = timeGetTime();
    }
    gAnimationBusy = 0;
}

class MoveDisplay final : public DisplayEvents, public RulesQuestions {
  public:
    // --- The units' pictures ---------------------------------------------------------------
    int16_t UnitPictureWanted(const UnitRecord* unit, int shape) override
    {
        int32_t width = 0, height = 0;
        GetShapeImageSize(UnitShapeSet(shape), 0, &width, &height);
        if (width < UNIT_OBJECT_MIN_WIDTH) width = UNIT_OBJECT_MIN_WIDTH;
        if (height < UNIT_OBJECT_MIN_HEIGHT) height = UNIT_OBJECT_MIN_HEIGHT;
        const int16_t object = CreateObjectBackBuffer(width, height);
        if (object < 0) return -1;
        MapObject& o = gMapObjects[object];
        o.player = unit->player;
        o.unitIx = unit->unitIx;
        o.kind = OBJECT_KIND_UNIT;
        o.shape = int16_t(shape);
        return object;
    }
    void UnitPictureSetUp(const UnitRecord* unit) override
    {
        MapObject* o = UnitObject(unit);
        if (!o) return;
        o->facing = unit->facing;
        o->hotX = int16_t(o->width / 2);
        o->hotY = int16_t(o->height / 2);
    }
    void UnitIconChanged(const UnitRecord* unit, int shape) override
    {
        MapObject* o = UnitObject(unit);
        if (!o || o->shape == shape) return;
        o->shape = int16_t(shape);
        int32_t width, height;
        if (GetShapeImageSize(UnitShapeSet(shape), ImageOfFacing(o->facing), &width, &height)) {
            o->hotX = int16_t(width / 2);
            o->hotY = int16_t(height / 2);
        }
    }
    void UnitPictureReleased(const UnitRecord* unit) override
    {
        ReleaseObjectBackBuffer(unit->mapObject);
    }
    void UnitPictureOnHex(const UnitRecord* unit) override
    {
        if (IsObject(unit->mapObject)) PutOnHex(gMapObjects[unit->mapObject], unit->x, unit->y);
    }

    // --- Moves --------------------------------------------------------------------------------
    void UnitPictureTakenUp(const UnitRecord* unit) override
    {
        TakenUp taken{unit->mapObject, false, false};
        MapObject* o = UnitObject(unit);
        if (o && !(o->flags & OBJECT_MOVING)) {
            ActivateSprite(taken.object, 0);
            // With the animation list full the picture stays at rest.
            taken.registered = o->flags & OBJECT_MOVING;
        }
        if (depth_ < MAX_NESTED_MOVES) taken_[depth_] = taken;
        ++depth_;
    }
    void UnitMoveShown(const UnitRecord* unit) override
    {
        MapObject* o = UnitObject(unit);
        if (!o) return;
        const int object = unit->mapObject;
        // The facing the rules gave the move's end: the turns on the way write into the
        // unit, and a hurried move stops them half way.
        const int16_t facing = unit->facing;
        const EquipRecord* equip = UnitEquip(unit);
        const int sound = equip ? equip->moveSound + 1000 : -1;
        int channel = -1;
        gAnimationBusy = 1;
        o->flags &= ~OBJECT_BACKGROUND_SAVED;
        if (sound >= 0 && UnitIsVisible(unit)) channel = PlaySoundEffect(sound, 1);
        gTurboMove = 0;
        o->flags |= OBJECT_ALT_SHAPE;
        // Without a clock nothing could ever step: the move finishes at once.
        if (!gPlatform.clock) gTurboMove = 1;
        bool hurried = false;
        while (StepMovingSprites()) {
            if (gTurboMove) {
                PutOnHex(*o, unit->x, unit->y);
                hurried = true;
                break;
            }
            // Asked to quit, the program ends without waiting out the move: the move is
            // finished at once on the next step.
            if (PumpPendingMessages()) gTurboMove = 1;
            gFrameTime = timeGetTime();
            if (channel < 0 && sound >= 0 && UnitIsVisible(unit))
                channel = PlaySoundEffect(sound, 1);
        }
        if (channel >= 0) StopSoundChannel(channel);
        o->flags &= ~OBJECT_ALT_SHAPE;
        gAnimationBusy = 0;
        SetSpriteFacing(object, facing);
        // The hurried path is dropped once the move's action is over.
        if (TakenUp* taken = Innermost()) taken->hurried = hurried;
    }
    void UnitMoveNotShown(const UnitRecord* unit) override
    {
        const int object = unit->mapObject;
        // Not shown: the sprite goes straight to the end of its path.
        const int slot = FindPathSlotOfObject(object);
        if (MapObject* o = UnitObject(unit); o && slot < MOVE_SLOT_COUNT) {
            PutOnHex(*o, unit->x, unit->y);
            ClearPathSlot(slot);
        }
        SetSpriteFacing(object, unit->facing);
    }
    void UnitRetreatShown(const UnitRecord* unit, int column, int row, bool moved) override
    {
        MapObject* o = UnitObject(unit);
        const int object = unit->mapObject;
        gAnimationBusy = 1;
        if (o) o->flags &= ~OBJECT_BACKGROUND_SAVED;
        const int slot = o ? FindPathSlotOfObject(object) : MOVE_SLOT_COUNT;
        if (moved && gPlatform.clock) {
            // A pending quit ends every wait at once and the clock then stands still, so
            // the steps would never come due: the retreat is finished at once instead.
            bool quit = false;
            while (StepMovingSprites()) {
                quit = PumpPendingMessages() != 0;
                if (quit) break;
                WaitMilliseconds(15, 1);
                gFrameTime = timeGetTime();
            }
            if (quit && slot < MOVE_SLOT_COUNT) ClearPathSlot(slot);
        } else if (slot < MOVE_SLOT_COUNT) {
            // Nothing to wait on: the path is not run, the sprite goes to its end.
            ClearPathSlot(slot);
        }
        if (o) PutOnHex(*o, column, row);
        gAnimationBusy = 0;
    }
    void UnitPictureSetDown(const UnitRecord* unit, bool turned) override
    {
        const TakenUp* innermost = Innermost();
        const TakenUp taken = innermost ? *innermost : TakenUp{unit->mapObject, false, false};
        if (depth_ > 0) --depth_;
        if (taken.hurried) ClearPathSlot(FindPathSlotOfObject(taken.object));
        if (turned) SetSpriteFacing(taken.object, unit->facing);
        if (taken.registered) DeactivateSprite(taken.object);
    }
    void MoveOver() override
    {
        DrawMapObjects(0, 1);
        gRedrawAll = 1;
    }

    // --- Air missions -------------------------------------------------------------------------
    bool AirMissionsBarred() override
    {
        // The unit screen opened from the deployment.
        return gGameMode == MODE_UNIT_INFO && gLastGameMode == MODE_DEPLOY;
    }
    bool HexNearViewCorner(bool bottomRight, int& column, int& row) override
    {
        int x, y;
        const bool found =
            bottomRight ? ScreenToHex(gViewRight - CORNER_INSET, gViewBottom - CORNER_INSET, x, y)
                        : ScreenToHex(gViewLeft + CORNER_INSET, gViewTop + CORNER_INSET, x, y);
        if (!found) return false;
        column = x;
        row = y;
        return true;
    }
    void AirMissionTargetAsked() override
    {
        SetGameMode(MODE_AIR_MISSION_TARGET, 1);
        RedrawAfterMission();
    }
    void AirMissionFlightBegins() override { SetGameMode(MODE_AIR_MISSION_FLIGHT, 1); }
    void AirMissionOver(bool toPlanning, bool hadAircraft) override
    {
        SetGameMode(toPlanning ? MODE_AIR_MISSIONS : MODE_MAIN_MAP, 1);
        if (hadAircraft) RedrawAfterMission();
    }
    void ReconFlown() override { RedrawAfterMission(); }
    void MissionAircraftFliesIn(const UnitRecord* aircraft) override
    {
        if (IsObject(aircraft->mapObject))
            gMapObjects[aircraft->mapObject].flags |= OBJECT_NO_SCROLL;
    }
    void HelicopterRunsAway(const UnitRecord* helicopter) override
    {
        if (IsObject(helicopter->mapObject))
            gMapObjects[helicopter->mapObject].flags |= OBJECT_SHOW_MOVING;
    }
    void HelicopterFlies(const UnitRecord* helicopter) override
    {
        ShowGuiText(TEXT_HELICOPTER_FLEES);
        const int object = helicopter->mapObject;
        if (!IsObject(object)) return;
        ActivateSprite(object, 0);
        AnimatePreparedMoves();
        DeactivateSprite(object);
        PutOnHex(gMapObjects[object], helicopter->x, helicopter->y);
    }
    void AirTransportTurnsBack() override { ShowGuiText(TEXT_TRANSPORT_TURNS_BACK); }

  private:
    // A picture a move took up: whether the move put it into the animation list, and
    // whether a click hurried the move.
    struct TakenUp {
        int16_t object;
        bool registered;
        bool hurried;
    };
    TakenUp* Innermost()
    {
        return depth_ > 0 && depth_ <= MAX_NESTED_MOVES ? &taken_[depth_ - 1] : nullptr;
    }

    TakenUp taken_[MAX_NESTED_MOVES] = {};
    int depth_ = 0;
};

} // namespace

namespace {

// Made on first use: the layers are installed while the program's globals are set up.
MoveDisplay& TheMoveDisplay()
{
    static MoveDisplay display;
    return display;
}

} // namespace

DisplayEvents& MoveDisplayListener()
{
    return TheMoveDisplay();
}

RulesQuestions& DisplayAnswers()
{
    return TheMoveDisplay();
}
