// Map objects, their save-under surfaces, the movement path slots and the stepping of
// moving sprites. See Mapobj.h.
#include "engine/Mapobj.h"

#include <cstdlib>
#include <cstring>

#include "data/Equip.h"
#include "engine/DirectDraw.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Mapdraw.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "engine/ScreenState.h"
#include "engine/Shape.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Phase.h"
#include "rules/Spotting.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"

// Keeps a table of map objects, each with its own surface that holds the map pixels under it, and
// moves unit sprites over the map along paths worked out beforehand. BuildUnitMovePath turns the
// hexes of a route into small pixel steps in a path slot. ActivateSprite lists the object as
// moving, StepMovingSprites then plays the steps against gFrameTime, and DeactivateSprite puts the
// object back among the resting ones. An object counts as moving through both its OBJECT_MOVING
// flag and its entry in gAnimObjects, so the two must change together. What the viewer may see is
// kept with the object, apart from the unit's own spotted level.
MapObject gMapObjects[MAX_MAP_OBJECTS];
// Entries are indices into gMapObjects, with -1 for a free one. ActivateSprite keeps entry 0 for
// the current sprite and hands out the rest in order.
int16_t gAnimObjects[ANIM_OBJECT_SLOTS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
MovePathSlot gMovePaths[MOVE_SLOT_COUNT];
// The next step to play in each path slot. A slot is finished once this reaches its step count,
// and a negative value makes StepMovingSprites end the path without moving the sprite further.
int16_t gPathStepIndex[MOVE_SLOT_COUNT];
uint8_t gAnimationBusy = 0;
uint8_t gTurboMove = 0;

MapObject* UnitObject(const UnitRecord* unit)
{
    // Releasing an object leaves the unit's mapObject as it was, so a valid index alone is not
    // enough and the allocated flag is tested as well.
    if (!unit || !IsObject(unit->mapObject)) return nullptr;
    MapObject& o = gMapObjects[unit->mapObject];
    return (o.flags & OBJECT_ALLOCATED) ? &o : nullptr;
}

// The image drawn for a facing: 0..8 as stored, 9..15 the mirror of 16 - facing.
int ImageOfFacing(int facing)
{
    // Facing 12, for example, uses image 4.
    return facing <= 8 ? facing : 16 - facing;
}

namespace {

// The image and hot spot of an object after its facing changed; with toUnit the unit's
// own facing follows, as it does for the turns the rules make on every machine.
void ApplyFacing(MapObject& o, int facing, bool toUnit)
{
    o.facing = int16_t(facing);
    int32_t w = 0, h = 0;
    // The images of a set can differ in size, so the hot spot is set again to the middle of the
    // new image. If no size can be had, the old hot spot stays.
    if (o.kind == OBJECT_KIND_UNIT &&
        GetShapeImageSize(UnitShapeSet(o.shape), ImageOfFacing(facing), &w, &h)) {
        o.hotX = int16_t(w / 2);
        o.hotY = int16_t(h / 2);
    }
    if (!toUnit) return;
    if (UnitRecord* u = ObjectUnit(o)) u->facing = int16_t(facing);
}

int ViewportWidth()
{
    // Both edges belong to the viewport, hence the added one: edges 0 and 639 give 640.
    return gViewRight - gViewLeft + 1;
}
int ViewportHeight()
{
    return gViewBottom - gViewTop + 1;
}

bool ShowsEveryLevel(const UnitRecord* unit)
{
    return unit->side == gViewerSide || !gFogOfWar;
}

// The level a move shows in a hex: the moving side's own units work out their spotted
// state there, changing nothing (only the end of the move spots); others keep what is
// known of them.
uint8_t LevelAlongPath(UnitRecord* unit, int px, int py)
{
    if (ShowsEveryLevel(unit)) return 4;
    if (gCurrentPlayer >= 0 && gCurrentPlayer < MAX_PLAYERS &&
        unit->side == gPlayerTable[gCurrentPlayer].side) {
        int column = 0, row = 0;
        // The low four bits of the spot state are the level. A pixel outside every hex falls
        // through to the level already known.
        if (PixelToHex(px, py, column, row))
            return uint8_t(PeekUnitSpotState(unit, column, row, true, false) & 0x0F);
    }
    return uint8_t(UnitSightLevel(*unit));
}

void SetObjectRects(MapObject& o)
{
    const int margin = o.kind == OBJECT_KIND_UNIT ? UNIT_OBJECT_MARGIN : 0;
    // Every stored rectangle gets the current position, so none left from an earlier move is used
    // when the sprite is next drawn.
    for (auto& r : o.drawnArea) {
        r[0] = o.x - o.hotX - margin;
        r[1] = o.y - o.hotY - margin;
        r[2] = o.x - o.hotX + o.width + margin;
        r[3] = o.y - o.hotY + o.height + margin;
    }
}

} // namespace

UnitRecord* ObjectUnit(const MapObject& o)
{
    if (o.kind != OBJECT_KIND_UNIT) return nullptr;
    return GetUnit(o.player, o.unitIx);
}

const ShapeSet* UnitShapeSet(int shape)
{
    if (shape < 0 || shape >= MAX_UNIT_SHAPES) return nullptr;
    const ShapeSet* set = &gUnitShapes[shape];
    return set->images && set->count ? set : nullptr;
}

// --- The object table -------------------------------------------------------------------

void ClearMapObjects()
{
    for (int i = 0; i < MAX_MAP_OBJECTS; ++i) {
        // The surface has to go before the entry is overwritten, since the entry holds the pointer
        // needed to release it.
        if (gMapObjects[i].surface) DDReleaseSurface(gMapObjects[i].surface);
        gMapObjects[i] = MapObject{};
    }
    for (auto& a : gAnimObjects)
        a = -1;
    for (int s = 0; s < MOVE_SLOT_COUNT; ++s)
        ClearPathSlot(s);
}

// Takes the first unallocated entry and returns its index. The result is -1 for an empty size, a
// full table or a surface that could not be created; in the last case the entry has been reset but
// stays free.
int16_t CreateObjectBackBuffer(int width, int height)
{
    if (width <= 0 || height <= 0) return -1;
    for (int i = 0; i < MAX_MAP_OBJECTS; ++i) {
        MapObject& o = gMapObjects[i];
        if (o.flags & OBJECT_ALLOCATED) continue;
        if (o.surface) DDReleaseSurface(o.surface);
        o = MapObject{};
        Surface* surface = nullptr;
        if (DDCreateSurface(width, height, SURFACE_MEMORY_SYSTEM, &surface) != DD_OK || !surface)
            return -1;
        o.surface = surface;
        o.flags = OBJECT_ALLOCATED;
        o.width = width;
        o.height = height;
        return int16_t(i);
    }
    return -1;
}

void ReleaseObjectBackBuffer(int index)
{
    if (!IsObject(index)) return;
    MapObject& o = gMapObjects[index];
    if (o.surface) DDReleaseSurface(o.surface);
    o.surface = nullptr;
    // Only these flags, the surface and the animation entry are dropped. Position, size and unit
    // numbers stay in the record until the entry is used again, so readers must test
    // OBJECT_ALLOCATED first.
    o.flags &= ~(OBJECT_ALLOCATED | OBJECT_DRAWN);
    if (o.flags & OBJECT_MOVING) {
        o.flags &= ~OBJECT_MOVING;
        for (auto& a : gAnimObjects)
            if (a == index) a = -1;
    }
}

uint8_t SaveObjectBackBuffer(int x, int y, int index)
{
    if (!IsObject(index) || !gMapSurface) return 0;
    MapObject& o = gMapObjects[index];
    if (!o.surface) return 0;
    if (x < 0) x = 0;
    // The copy has the fixed size of the object's surface, so near an edge the area is shifted
    // inwards, not cut. A 60 pixel wide object saved at x -10 is saved from 0 to 60.
    if (x + o.width > MAP_SURFACE_LIMIT) x = MAP_SURFACE_LIMIT - o.width;
    if (y < 0) y = 0;
    if (y + o.height > MAP_SURFACE_LIMIT) y = MAP_SURFACE_LIMIT - o.height;
    if (x < 0 || y < 0) return 0; // larger than the map itself
    PixelRect area{x, y, x + o.width, y + o.height};
    if (DDBltFast(o.surface, 0, 0, gMapSurface, &area, BLTFAST_WAIT) != DD_OK) return 0;
    // The shifted area is recorded, and only after a successful copy, because the restore must
    // write to the place the pixels came from and not to the object's position.
    o.savedArea[0] = area.left;
    o.savedArea[1] = area.top;
    o.savedArea[2] = area.right;
    o.savedArea[3] = area.bottom;
    return 1;
}

void SaveObjectBackBuffers()
{
    for (int i = 0; i < MAX_MAP_OBJECTS; ++i) {
        MapObject& o = gMapObjects[i];
        if ((o.flags & OBJECT_ALLOCATED) && o.surface &&
            SaveObjectBackBuffer(o.x - o.width / 2, o.y - o.height / 2, i))
            o.flags |= OBJECT_BACKGROUND_SAVED;
        else
            o.flags &= ~OBJECT_BACKGROUND_SAVED;
    }
}

void RestoreObjectBackBuffer(int index)
{
    if (!IsObject(index) || !gMapSurface) return;
    MapObject& o = gMapObjects[index];
    if (!o.surface) return;
    PixelRect all{0, 0, o.savedArea[2] - o.savedArea[0], o.savedArea[3] - o.savedArea[1]};
    // An entry that has not been saved since it was created has an empty area and leaves the map
    // alone.
    if (all.right <= 0 || all.bottom <= 0) return;
    DDBltFast(gMapSurface, o.savedArea[0], o.savedArea[1], o.surface, &all, BLTFAST_WAIT);
}

void RestoreObjectBackBuffers()
{
    // In reverse order of saving, so that overlapping objects put back the clean map.
    for (int i = MAX_MAP_OBJECTS - 1; i >= 0; --i)
        if ((gMapObjects[i].flags & OBJECT_BACKGROUND_SAVED) && gMapObjects[i].surface)
            RestoreObjectBackBuffer(i);
}

// --- Facing -----------------------------------------------------------------------------------

int16_t RotToTarget(const UnitRecord* unit, const UnitRecord* other)
{
    // The -1 is no facing, so callers check both units before they turn a sprite by the result.
    if (!unit || !other) return -1;
    int x0, y0, x1, y1;
    HexToPixel(unit->x, unit->y, x0, y0);
    HexToPixel(other->x, other->y, x1, y1);
    return gFacingFrame[DirectionToTarget(x0, y0, x1, y1)];
}

void SetSpriteFacing(int object, int frame)
{
    if (!IsObject(object)) return;
    // The picture alone: the unit's facing is shared game state, which a turn shown on
    // this machine only must not change.
    ApplyFacing(gMapObjects[object], frame >= gFacingCount || frame < 0 ? 0 : frame, false);
}

void TurnSpriteOneStep(int object, int frame)
{
    // Goes one place round the circle of 16 facings, the shorter way. From 14 to 2, 2 is less than
    // 14 - 8, so the facing rises through 15 and 0 to 1 and 2. At exactly eight apart it moves
    // straight towards the wanted number without wrapping. Called when the facing already matches,
    // it would turn away by one, so callers compare first. The unit's own facing changes too.
    if (!IsObject(object)) return;
    MapObject& o = gMapObjects[object];
    int f = o.facing;
    if (frame < f)
        f = frame < f - 8 ? f + 1 : f - 1;
    else
        f = f + 8 < frame ? f - 1 : f + 1;
    if (f < 0) f = 15;
    if (f > 15) f = 0;
    ApplyFacing(o, f, true);
}

// --- Animation list ----------------------------------------------------------------------------

void SetUnitVisibility(int object, int level)
{
    if (!IsObject(object)) return;
    MapObject& o = gMapObjects[object];
    UnitRecord* u = ObjectUnit(o);
    if (!u) return;
    // The level a move shows depends on who watches (the mover's own side sees it whole):
    // it is kept with the picture. Written into the unit's spotted level it would let a
    // move reveal the unit to its enemy and make two machines disagree.
    o.shownLevel = uint8_t(level & 0x0F);
    // Below level 2 an enemy unit is hidden under fog. Clearing OBJECT_REVEALED also means that
    // the view scrolls to it again when it next comes into sight.
    if (gFogOfWar && level < 2 && u->side != gViewerSide) {
        o.flags &= ~OBJECT_REVEALED;
        return;
    }
    if (!(o.flags & OBJECT_REVEALED)) {
        ScrollToObject(object, false);
        o.flags |= OBJECT_REVEALED;
    }
}

void ActivateSprite(int object, int current)
{
    if (!IsObject(object)) return;
    MapObject& o = gMapObjects[object];
    if (current) {
        // The sprite that held entry 0 must lose its flag, or it would count as moving without
        // being listed. If it is the same object, the flag is set again just below.
        if (IsObject(gAnimObjects[0])) gMapObjects[gAnimObjects[0]].flags &= ~OBJECT_MOVING;
        gAnimObjects[0] = int16_t(object);
        o.flags |= OBJECT_MOVING;
    } else {
        int free = -1;
        // An object that is already listed is not looked for and would get a second entry, so
        // callers test OBJECT_MOVING before they activate.
        for (int i = 1; i < ANIM_OBJECT_SLOTS && free < 0; ++i)
            if (gAnimObjects[i] == -1) free = i;
        // With no free entry the sprite stays at rest: marked moving but unlisted, it
        // would be drawn neither at rest nor by the animation layer.
        if (free < 0) return;
        gAnimObjects[free] = int16_t(object);
        o.flags |= OBJECT_MOVING;
        o.flags &= ~OBJECT_FOG_HIDDEN;
    }
    SetObjectRects(o);
    if (UnitRecord* u = ObjectUnit(o)) {
        // Clearing the flag first makes SetUnitVisibility treat a visible unit as newly revealed
        // and scroll to it at the start of its animation.
        o.flags &= ~OBJECT_REVEALED;
        SetUnitVisibility(object, UnitSightLevel(*u));
    }
    DrawMapObjects(0, 1);
}

void DeactivateSprite(int object)
{
    if (!IsObject(object)) return;
    for (auto& a : gAnimObjects)
        if (a == object) a = -1;
    // The saved background dates from before the object was put to rest here. Without its flag the
    // redraw below does not paste those pixels back, and saves new ones for the present position.
    gMapObjects[object].flags &= ~(OBJECT_MOVING | OBJECT_BACKGROUND_SAVED);
    DrawMapObjects(0, 0);
}

// --- Path slots ----------------------------------------------------------------------------------

void ClearPathSlot(int slot)
{
    if (slot < 0 || slot >= MOVE_SLOT_COUNT) return;
    // With no steps and index 0 the slot counts as finished, so StepMovingSprites passes over it.
    gMovePaths[slot].object = -1;
    gMovePaths[slot].steps = 0;
    gPathStepIndex[slot] = 0;
}

int FindPathSlotOfObject(int object)
{
    for (int s = 0; s < MOVE_SLOT_COUNT; ++s)
        if (gMovePaths[s].object == object) return s;
    // MOVE_SLOT_COUNT means not found and must be checked before it is used as an index. Asking
    // for object -1 finds the first cleared slot.
    return MOVE_SLOT_COUNT;
}

uint8_t CountActivePathSlots()
{
    uint8_t n = 0;
    // Stops at the first slot with no steps left, so the result is also the index of that slot.
    while (n < MOVE_SLOT_COUNT && gMovePaths[n].steps > 0 &&
           gPathStepIndex[n] < gMovePaths[n].steps)
        ++n;
    return n;
}

// Appends a straight run to the slot, whose object must be set beforehand. The axis with more
// whole steps advances by one full step each time, and the other follows in fractions. A run
// shorter than one step on both axes adds nothing.
void BuildMovePathSegment(int slot, int x0, int y0, int x1, int y1)
{
    if (slot < 0 || slot >= MOVE_SLOT_COUNT) return;
    MovePathSlot& p = gMovePaths[slot];
    if (!IsObject(p.object)) return;
    UnitRecord* unit = ObjectUnit(gMapObjects[p.object]);
    if (!unit) return;

    const bool recompute = !ShowsEveryLevel(unit) && gCurrentPlayer >= 0 &&
                           gCurrentPlayer < MAX_PLAYERS &&
                           unit->side == gPlayerTable[gCurrentPlayer].side;
    uint8_t level = LevelAlongPath(unit, x0, y0);
    int column = -1, row = -1;
    if (recompute) PixelToHex(x0, y0, column, row);

    const uint8_t frame = uint8_t(gFacingFrame[DirectionToTarget(x0, y0, x1, y1)]);
    const int sx = (x1 - x0) / MOVE_STEP_PIXELS;
    const int sy = (y1 - y0) / MOVE_STEP_PIXELS;
    if (sx == 0 && sy == 0) return;
    const int stepX = sx < 0 ? -MOVE_STEP_PIXELS : MOVE_STEP_PIXELS;
    const int stepY = sy < 0 ? -MOVE_STEP_PIXELS : MOVE_STEP_PIXELS;
    const bool majorX = std::abs(sy) < std::abs(sx);
    const int major = majorX ? std::abs(sx) : std::abs(sy);
    const int minor = majorX ? std::abs(sy) : std::abs(sx);
    const int n = p.steps;
    // A run that does not fit is left out whole, so the step arrays are not overrun.
    if (n < 0 || n + major > MOVE_PATH_STEPS - 1) return;

    int x = x0, y = y0;
    int acc = 0;
    for (int i = 0; i < major; ++i) {
        int dx = 0, dy = 0;
        (majorX ? dx : dy) = majorX ? stepX : stepY;
        acc += minor * 256;
        // The minor axis moves once more than a quarter of a step has built up. With 10 major
        // steps and 1 minor, acc grows by 256 and must pass 640, so the third step moves the minor
        // axis by 768/2560 of a step.
        if (4 * acc > major * 256) {
            const int off = acc * (majorX ? stepY : stepX) / (major * 256);
            (majorX ? dy : dx) = off;
            acc = 0;
        }
        x += dx;
        y += dy;
        if (recompute) {
            int c, r;
            // The level is worked out again only on entering another hex; the steps within one hex
            // share it.
            if (PixelToHex(x, y, c, r) && (c != column || r != row)) {
                column = c;
                row = r;
                level = LevelAlongPath(unit, x, y);
            }
        }
        p.dx[n + i] = int8_t(dx);
        p.dy[n + i] = int8_t(dy);
        p.frame[n + i] = frame;
        p.level[n + i] = level;
    }
    p.steps = int16_t(n + major);

    // The pixels the whole steps leave over, one at a time, spread over the slot.
    const int count = p.steps;
    for (int axis = 0; axis < 2; ++axis) {
        // Whole steps and rounded fractions fall short of the target, and this is the difference.
        // Without it the error would add up from run to run and the sprite would end beside its
        // hex.
        const int missing = axis == 0 ? x1 - x : y1 - y;
        const int r = std::abs(missing);
        const int sign = missing < 0 ? -1 : 1;
        for (int k = 0; k < r; ++k) {
            // The slot's earlier runs take their share too. With 40 steps and 3 pixels missing the
            // spacing is 13, and steps 0, 12 and 25 get one pixel each.
            int at = k * (count / r) - 1;
            if (at < 0) at = 0;
            int8_t& d = axis == 0 ? p.dx[at] : p.dy[at];
            d = int8_t(d + sign);
        }
    }
}

void BuildMovePathSegmentIfMoved(int slot, int x0, int y0, int x1, int y1)
{
    if (x0 != x1 || y0 != y1) BuildMovePathSegment(slot, x0, y0, x1, y1);
}

void BuildHexMoveSegment(int slot, int fromColumn, int fromRow, int toColumn, int toRow)
{
    int x0, y0, x1, y1;
    HexToPixel(fromColumn, fromRow, x0, y0);
    HexToPixel(toColumn, toRow, x1, y1);
    BuildMovePathSegmentIfMoved(slot, x0, y0, x1, y1);
}

void BuildUnitMovePath(UnitRecord* unit, int route, int slot)
{
    if (!unit || unit->status != UNIT_STATUS_ON_MAP || route < 0 || route >= MOVE_PATH_SLOTS ||
        slot < 0 || slot >= MOVE_SLOT_COUNT)
        return;
    ClearPathSlot(slot);
    if (!UnitObject(unit)) return;
    gMovePaths[slot].object = unit->mapObject;
    const UnitPathHex* hexes = gUnitPathHexes[route];
    int last = gUnitPathLength[route];
    // The stored length is used as the index of the last entry, so it is held below the array
    // size.
    if (last >= MOVE_PATH_ENTRIES) last = MOVE_PATH_ENTRIES - 1;
    int column = unit->x, row = unit->y;
    // The route is stored backwards: the highest entry is the first hex to enter and entry 0 the
    // destination.
    for (int i = last; i >= 0; --i) {
        BuildHexMoveSegment(slot, column, row, hexes[i].x, hexes[i].y);
        column = hexes[i].x;
        row = hexes[i].y;
        // Three hexes on one hex line make one straight run.
        if (i - 2 >= 0) {
            // The mask is cleared first so that a nonzero value can only come from this call.
            gHexDirectionMask = 0;
            HexDirection(hexes[i].x, hexes[i].y, hexes[i - 2].x, hexes[i - 2].y);
            // Skips the middle hex: with entries 5, 4 and 3 in line, the next run goes from 5
            // straight to 3. BuildMovePathSegment still works out the level of the hex passed
            // over, since it follows the pixels.
            if (gHexDirectionMask) --i;
        }
    }
}

// Advances each path by at most one turn or step per call. Returns 0 when no unit has steps left,
// 1 when the remaining ones are waiting for their delay, and 2 when at least one stepped or
// turned.
int StepMovingSprites()
{
    int result = 0;
    for (int s = 0; s < MOVE_SLOT_COUNT; ++s) {
        MovePathSlot& p = gMovePaths[s];
        if (gPathStepIndex[s] >= p.steps) continue;
        if (gPathStepIndex[s] < 0) {
            gPathStepIndex[s] = p.steps;
            continue;
        }
        if (!IsObject(p.object)) continue;
        MapObject& o = gMapObjects[p.object];
        if (o.kind != OBJECT_KIND_UNIT) continue;
        if (result < 1) result = 1;
        const uint32_t since = gFrameTime - o.lastStepTime;
        // Uses the distance between the two times whichever is later. If the last step is stamped
        // 1000 and the frame time is 990, the unsigned difference wraps, and negating it gives 10.
        const uint32_t elapsed = int32_t(since) < 0 ? 0u - since : since;
        if (elapsed < MOVE_STEP_DELAY_MS) continue;
        result = 2;
        o.lastStepTime = gFrameTime;
        // The frames of a move or a retreat are the pumps' small frames, which copy only
        // the changed rectangles and draw no sprites: the sprite that stepped or turned is
        // shown by a full frame.
        gRedrawAll = 1;
        const int i = gPathStepIndex[s];
        if (o.facing != p.frame[i]) {
            TurnSpriteOneStep(p.object, p.frame[i]);
            // A turn uses up the delay but not the path step, so a sprite three facings off stands
            // for three delays before it moves on.
            continue;
        }
        const int dx = p.dx[i], dy = p.dy[i];
        o.x = int16_t(o.x + dx);
        o.y = int16_t(o.y + dy);
        SetUnitVisibility(p.object, p.level[i]);
        const bool follow = (o.flags & OBJECT_MOVING) && (o.flags & OBJECT_REVEALED) &&
                            !(o.flags & OBJECT_SHOW_MOVING);
        // The margins are 60 pixels at the sides and 40 at top and bottom, and count only in the
        // direction of travel, so a sprite moving away from an edge does not drag the view.
        const bool nearEdge =
            (dx > 0 && o.x > gScrollX + ViewportWidth() - 60) || (dx < 0 && o.x < gScrollX + 60) ||
            (dy > 0 && o.y > gScrollY + ViewportHeight() - 40) || (dy < 0 && o.y < gScrollY + 40);
        if (follow && nearEdge) {
            // Scrolling by the sprite's own step keeps it at the same place on the screen until
            // the map edge stops the view.
            gScrollX = int16_t(gScrollX + dx);
            gScrollY = int16_t(gScrollY + dy);
            ClampScrollPosition();
        }
        ++gPathStepIndex[s];
    }
    return result;
}

void RotateUnitToTarget(UnitRecord* unit, const UnitRecord* other)
{
    MapObject* o = UnitObject(unit);
    if (!o || !other) return;
    if (ScrollToObject(unit->mapObject, false)) InvalidateScreen(1);
    // Units in the same hex have no direction between them.
    if (unit->x == other->x && unit->y == other->y) return;
    // A sprite that was already moving belongs to its caller's animation, so only one activated
    // here is put back to rest at the end.
    const bool registered = !(o->flags & OBJECT_MOVING);
    if (registered) ActivateSprite(unit->mapObject, 0);
    const int16_t frame = RotToTarget(unit, other);
    // The shorter way round takes at most eight turns. The guard ends the loop if the facing does
    // not settle while messages are handled.
    for (int guard = 0; o->facing != frame && guard < 16; ++guard) {
        TurnSpriteOneStep(unit->mapObject, frame);
        PumpPendingMessages();
    }
    if (registered) DeactivateSprite(unit->mapObject);
}

void RotateToFaceEachOther(UnitRecord* attacker, UnitRecord* defender)
{
    MapObject* a = UnitObject(attacker);
    MapObject* d = UnitObject(defender);
    if (!a || !d) return;
    // TurnSpriteOneStep writes the units' facings, so these are noted here and put back after the
    // loop. The sprites keep their new facing.
    const int16_t keepA = attacker->facing, keepD = defender->facing;
    const uint8_t sightA = attacker->sight, sightD = defender->sight;
    const bool regA = !(a->flags & OBJECT_MOVING);
    if (regA) ActivateSprite(attacker->mapObject, 0);
    const bool regD = !(d->flags & OBJECT_MOVING);
    if (regD) ActivateSprite(defender->mapObject, 0);
    const EquipRecord* equip = UnitEquip(attacker);
    // When the attacker is artillery or air defense only the attacker turns. An attacker without
    // equipment data counts as direct combat, and both turn.
    const bool defenderTurns =
        !equip || (equip->equipClass != CLASS_ARTILLERY && equip->equipClass != CLASS_AIR_DEFENSE);
    const int16_t frameA = RotToTarget(attacker, defender);
    const int16_t frameD = RotToTarget(defender, attacker);
    // This turn runs only on the machine where the action happens (reaction fire and
    // ambushes are not replayed as turns), so it shows on the sprites alone: the units'
    // facings and shown levels are shared game state and must stay as every machine
    // has them.
    bool turned = true;
    // Both sprites turn in the same pass, one facing each, with 25 ms between passes. The loop
    // ends after a pass in which neither had to turn.
    for (int guard = 0; turned && guard < 16; ++guard) {
        gAnimationBusy = 2;
        PumpPendingMessages();
        turned = false;
        if (a->facing != frameA) {
            TurnSpriteOneStep(attacker->mapObject, frameA);
            turned = true;
        }
        if (defenderTurns && d->facing != frameD) {
            TurnSpriteOneStep(defender->mapObject, frameD);
            turned = true;
        }
        if (turned) WaitMilliseconds(25, 0);
    }
    attacker->facing = keepA;
    defender->facing = keepD;
    attacker->sight = sightA;
    defender->sight = sightD;
    gAnimationBusy = 0;
    if (regA) DeactivateSprite(attacker->mapObject);
    if (regD) DeactivateSprite(defender->mapObject);
    InvalidateScreen(1);
}
