// Map object drawing, the combat animations, the unit label and the roster boxes. See
// Mapdraw.h.
#include "engine/Mapdraw.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/Equip.h"
#include "data/Files.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "engine/Cursor.h"
#include "engine/EngineHooks.h"
#include "engine/HexDraw.h"
#include "engine/InterfaceShapes.h"
#include "engine/ScreenState.h"
#include "ground/Debug.h"
#include "engine/DirectDraw.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Mapobj.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "engine/Shape.h"
#include "engine/Sound.h"
#include "engine/TextDraw.h"
#include "rules/Combat.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Phase.h"
#include "rules/Rating.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"

// Counters show their badges from the start; the markers key switches them off.
uint8_t gShowUnitMarkers = 1;

namespace {

// Images of the named sets.
constexpr int SELECTION_HEX_IMAGE = 0;      // "hex.s16"
constexpr int UNIDENTIFIED_UNIT_FRAME = 35; // "mouse.s16": a unit seen but not identified
constexpr int CAN_FIRE_IMAGE = 16;          // "olduInfo.s16"
constexpr int BADGES_PER_PLAYER = 66;       // "strngm.s16": three kinds of 22
constexpr int BADGE_KIND = 22;
constexpr int BADGE_MAY_NOT_ACT = 22;
constexpr int BADGE_CAMPAIGN_UNIT = 44;
constexpr int EXPLOSION_FRAMES = 13;
constexpr int32_t ANIMATION_STEP_MS = 25;

// Interface texts naming air missions 1..6; mission 7 has no name of its own.
constexpr int16_t kAirMissionNames[8] = {-1, 475, 478, 479, 473, 474, 477, -1};

// Elements of the bottom bar that the panel label fills.
constexpr int ELEMENT_LABEL_EQUIPMENT = 4;
constexpr int ELEMENT_LABEL_NAME = 5;
constexpr int ELEMENT_LABEL_DETAIL = 6;

const ShapeImage* Image(const ShapeSet* set, int n)
{
    if (!set || !set->images || n < 0 || uint32_t(n) >= set->count) return nullptr;
    return &set->images[n];
}

const char* Text(int table, int line)
{
    const char* t = GetText(table, line);
    return t ? t : "";
}

// Draws an image keyed at (x, y) of the view, mirrored left to right when asked.
// Nothing is marked dirty: callers on the back buffer mark what they drew.
void Blit(const SurfaceView* view, const ShapeSet* set, int n, int x, int y, bool mirrored)
{
    BltEffects fx;
    uint32_t flags = BLT_WAIT | BLT_KEYSRC;
    if (mirrored) {
        fx.fx = BLTFX_MIRROR_LR;
        flags |= BLT_EFFECTS;
    }
    DrawShapeImage(view, set, n, x, y, flags, mirrored ? &fx : nullptr);
}

void MarkViewRect(const SurfaceView* view, int x, int y, int w, int h)
{
    if (view->surface != gBackSurface || w <= 0 || h <= 0) return;
    AddDirtyRect(view->left + x, view->top + y, view->left + x + w - 1, view->top + y + h - 1);
}

// The object's shape follows the unit's equipment: the move icon while it moves, else
// the icon. A new shape puts the hot spot at the middle of its frame 4.
void SyncUnitShape(MapObject& o, const EquipRecord& equip)
{
    const int16_t wanted = (o.flags & OBJECT_ALT_SHAPE) ? equip.moveIconShape : equip.iconShape;
    if (o.shape == wanted) return;
    o.shape = wanted;
    int32_t w = 0, h = 0;
    if (GetShapeImageSize(UnitShapeSet(wanted), 4, &w, &h)) {
        o.hotX = int16_t(w / 2);
        o.hotY = int16_t(h / 2);
    }
}

// The unit of a unit object and the shape set to draw it with, the object's shape first
// brought in line with the unit's equipment; null without a unit, equipment or pictures.
const ShapeSet* UnitObjectShapes(MapObject& o, const UnitRecord*& unit)
{
    unit = ObjectUnit(o);
    const EquipRecord* equip = unit ? UnitEquip(unit) : nullptr;
    if (!equip) return nullptr;
    SyncUnitShape(o, *equip);
    return UnitShapeSet(o.shape);
}

// The counter itself, centred on (x, y) of the view: the unit's frame at its facing,
// frames 9..15 as the mirror of 16 - facing; or the marker of a unit the viewer has
// seen but not identified.
void DrawCounter(const SurfaceView* view, const MapObject& o, const UnitRecord& u,
                 const ShapeSet* set, int level, int x, int y)
{
    if (u.side != gViewerSide && level == 2) {
        set = &gShapesMouse;
        const ShapeImage* img = Image(set, UNIDENTIFIED_UNIT_FRAME);
        if (!img) return;
        Blit(view, set, UNIDENTIFIED_UNIT_FRAME, x - img->width / 2, y - img->height / 2, false);
        MarkViewRect(view, x - img->width / 2, y - img->height / 2, img->width, img->height);
        return;
    }
    const bool mirrored = o.facing > 8;
    const int frame = mirrored ? 16 - o.facing : o.facing;
    const ShapeImage* img = Image(set, frame);
    if (!img) return;
    Blit(view, set, frame, x - img->width / 2, y - img->height / 2, mirrored);
    MarkViewRect(view, x - img->width / 2, y - img->height / 2, img->width, img->height);
}

void DrawMarked(const SurfaceView* view, const ShapeSet* set, int n, int x, int y)
{
    const ShapeImage* img = Image(set, n);
    if (!img) return;
    Blit(view, set, n, x, y, false);
    MarkViewRect(view, x, y, img->width, img->height);
}

// The strength badge: its colour by player, greyed once the current player's unit may
// no longer act, gold-rimmed for a campaign's own scenario unit.
int StrengthBadgeImage(const UnitRecord& u)
{
    int image = u.player * BADGES_PER_PLAYER + std::min<int>(u.strength, BADGE_KIND - 1);
    if (u.player == gCurrentPlayer && !(u.flags & UNIT_FLAG_MAY_ACT))
        image += BADGE_MAY_NOT_ACT;
    else if ((u.flags & UNIT_FLAG_SCENARIO) && u.player == 0 && gCampaignGame)
        image += BADGE_CAMPAIGN_UNIT;
    return image;
}

// Strength badge and leader star around the hot spot (x, y); d lifts them over a
// ground unit's badge in the same hex.
void DrawStrengthAndLeader(const SurfaceView* view, const UnitRecord& u, int x, int y, int d)
{
    if (u.player < MAX_PLAYERS) {
        const int badge = StrengthBadgeImage(u);
        if (const ShapeImage* img = Image(&gShapesStrngm, badge))
            DrawMarked(view, &gShapesStrngm, badge, x + img->xOffset - 30,
                       y + img->yOffset - d - 25);
    }
    if (u.leaderSlot != 0 && u.side < 2)
        DrawMarked(view, &gShapesLeaders, u.side, x + 7, y - d + 17);
}

void DrawCanFireMarker(const SurfaceView* view, int x, int y, int d)
{
    if (const ShapeImage* img = Image(&gShapesOlduInfo, CAN_FIRE_IMAGE))
        DrawMarked(view, &gShapesOlduInfo, CAN_FIRE_IMAGE, x + img->xOffset, y + img->yOffset - d);
}

// An enemy the selected unit could fire at from where it stands.
bool SelectedUnitCanFireAt(const UnitRecord& target)
{
    const UnitRecord* s = SelectedUnit();
    if (!s || s->status != UNIT_STATUS_ON_MAP || !(s->flags & UNIT_FLAG_MAY_FIRE)) return false;
    if (s->side == target.side) return false;
    const int distance = HexDistance(s->x, s->y, target.x, target.y);
    return distance <= GetUnitRange(s) &&
           CanAttack(s, &target, distance, ATTACKING, NO_AMBUSH, NOT_CLOSE_COMBAT);
}

bool IsAirUnit(const UnitRecord& u)
{
    const EquipRecord* e = UnitEquip(&u);
    return e && e->medium == MEDIUM_AIR;
}

// The animated effect's picture and hot spot for a frame: the hot spot puts the frame's
// box on the object's place; mirrored, the image lies at the box's other side.
void SetEffectFrame(MapObject& o, int frame)
{
    o.shape = int16_t(frame);
    const ShapeImage* img = Image(o.shapeSet, frame);
    if (!img) return;
    o.hotX = int16_t(o.mirrored ? img->xOffset + img->width - img->boxWidth / 2
                                : img->boxWidth / 2 - img->xOffset);
    o.hotY = int16_t(img->boxHeight / 2 - img->yOffset);
}

void SetExplosionFrame(MapObject& o, int frame)
{
    o.shape = int16_t(frame);
    if (const ShapeImage* img = Image(o.shapeSet, frame)) {
        o.hotX = int16_t(img->width / 2);
        o.hotY = int16_t(img->height / 2);
    }
}

// The firing frames of an equipment at a facing: a run of `count` frames from `first`.
struct FireRun {
    int first;
    int count;
    bool mirrored;
};

FireRun FiringFrames(const EquipRecord& e, int facing)
{
    int base = 0, count = 10;
    if (e.equipClass == CLASS_INFANTRY) {
        base = 180;
        count = 8;
    } else if (e.equipClass == CLASS_ARTILLERY) {
        base = (e.flags & EQUIP_MLRS) ? 252 : 90;
    }
    const bool mirrored = facing > 8;
    return {base + (mirrored ? 16 - facing : facing) * count, count, mirrored};
}

// A free object for an effect at the unit's place, sized for every frame of the run;
// -1 when none is left.
int16_t MakeEffectObject(const MapObject& unit, const ShapeSet* set, int first, int count,
                         int width, int height)
{
    for (int i = first; i < first + count; ++i)
        if (const ShapeImage* img = Image(set, i)) {
            width = std::max<int>(width, img->width + 1);
            height = std::max<int>(height, img->height + 1);
        }
    const int16_t fx = CreateObjectBackBuffer(width, height);
    if (fx < 0) return -1;
    MapObject& o = gMapObjects[fx];
    o.kind = OBJECT_KIND_EFFECT;
    o.x = unit.x;
    o.y = unit.y;
    o.shapeSet = set;
    o.flags |= OBJECT_REVEALED;
    return fx;
}

bool OverlapsView(const int32_t r[4])
{
    return r[0] < gScrollX + ViewWidth() && r[2] > gScrollX && r[1] < gScrollY + ViewHeight() &&
           r[3] > gScrollY;
}

// The floating label's lines: name, the equipment when it is named otherwise, and the
// ammunition.
int BuildLabelText(const UnitRecord& u, char* out, size_t size, int* nameLines, int* widest)
{
    const char* name = GetUnitName(&u);
    const char* equip = GetUnitEquipName(&u);
    name = name ? name : "";
    equip = equip ? equip : "";
    *nameLines = 1;
    *widest = GetTextWidth(name);
    int n;
    if (std::strcmp(name, equip) != 0 && equip[0]) {
        *nameLines = 2;
        *widest = std::max(*widest, GetTextWidth(equip));
        n = std::snprintf(out, size, "%s\n%s\n%s%d", name, equip, Text(TEXT_MISC, MISC_AMMUNITION),
                          u.ammo / 2);
    } else {
        n = std::snprintf(out, size, "%s\n%s%d", name, Text(TEXT_MISC, MISC_AMMUNITION),
                          u.ammo / 2);
    }
    return n;
}

// What the viewer may read of a unit: all of an own unit, an enemy only once fully
// identified while the fog of war is on.
bool LabelHidden(const UnitRecord& u)
{
    return gFogOfWar && u.side != gViewerSide && UnitSightLevel(u) < 4;
}

// One more line of the hover label, or null: for an own unit of the side on turn that
// has done all or part of its action, what it may still do; for a unit the viewer has
// spotted but not identified (drawn as a question mark), what the mark means.
const char* UnitStateText(const UnitRecord& u)
{
    if (gInEditor) return nullptr;
    if (LabelHidden(u))
        return u.side != gViewerSide && UnitSightLevel(u) == 2 ? Text(TEXT_GUI, TEXT_NOT_IDENTIFIED)
                                                               : nullptr;
    if (int(u.player) != gCurrentPlayer || u.status != UNIT_STATUS_ON_MAP) return nullptr;
    const bool mayMove = (u.flags & UNIT_FLAG_MAY_ACT) && !(u.flags & UNIT_FLAG_DONE);
    const bool mayFire = (u.flags & UNIT_FLAG_MAY_FIRE) != 0;
    const bool noAmmo = gLimitedAmmo && u.ammo == 0;
    int line = -1;
    if (noAmmo)
        line = mayMove ? TEXT_NO_AMMO_MAY_MOVE : TEXT_NO_AMMO_DONE;
    else if (!mayMove && !mayFire)
        line = TEXT_ACTION_OVER;
    else if (!mayFire)
        line = TEXT_FIRED_MAY_MOVE;
    else if (!mayMove)
        line = TEXT_MOVED_MAY_FIRE;
    return line < 0 ? nullptr : Text(TEXT_GUI, line);
}

// A forecast is read beside the attack cursor, which is drawn over it: its label moves
// up until its foot clears the cursor, or below the cursor where the view has no room
// above.
void KeepClearOfAttackCursor(FloatingText& label)
{
    const int cursorTop = gMouseY - ATTACK_CURSOR_HEIGHT / 2;
    const int cursorBottom = gMouseY + ATTACK_CURSOR_HEIGHT / 2;
    if (label.y + label.height <= cursorTop || label.y > cursorBottom) return;
    int y = cursorTop - label.height;
    if (y < gViewTop) y = std::min(cursorBottom + 1, gViewBottom - label.height);
    label.y = int16_t(std::max(y, 2));
}

// The screens whose own picture is the map: the label of a unit belongs there and
// nowhere else. An overlay (a prompt, a message box), a summary drawn over the map (the
// between-turns and score screens) and every other screen show the map, if at all, only
// behind them, and the game state a finished battle leaves must not put a label there.
bool LabelScreen(int32_t mode)
{
    return mode == MODE_MAIN_MAP || mode == MODE_REVEALED_MAP || mode == MODE_AIR_MISSION_TARGET ||
           mode == MODE_DEPLOY || (mode >= MODE_EDIT_SCENARIO && mode <= MODE_EDIT_HEX_DATA);
}

// The map screens' column of buttons down the right edge: a label stays clear of it,
// and a pointer on it is on a button, not on the hex under it.
constexpr int BUTTON_COLUMN_LEFT = 762;
constexpr int BUTTON_COLUMN_GAP = 4;

// The floating label over the hex under the mouse (the unit's own hex when the mouse is
// off the map), kept inside the viewport, clear of the button column. extra, when
// given, is one more line.
void ShowFloatingLabel(const UnitRecord& u, const char* extra)
{
    if (!LabelScreen(gGameMode)) return;
    const bool columnShown = gViewRight >= BUTTON_COLUMN_LEFT;
    if (columnShown && gMouseX >= BUTTON_COLUMN_LEFT - BUTTON_COLUMN_GAP) return;
    char text[FLOATING_TEXT_LENGTH * 2] = "";
    int nameLines = 0, widest = 0;
    // A forecast, or the label of the unit the attack cursor forecasts against.
    const bool forecast = (extra && extra[0]) || gAttackPredictionShown;
    if (!LabelHidden(u)) BuildLabelText(u, text, sizeof text, &nameLines, &widest);
    // Without a forecast to show, the label says what the player cannot tell from the
    // counter: why an own unit does not act, what a question mark stands for.
    if (!extra || !extra[0]) extra = UnitStateText(u);
    if (extra && extra[0]) {
        const size_t used = std::strlen(text);
        std::snprintf(text + used, sizeof text - used, "%s%s", used ? "\n" : "", extra);
        widest = std::max(widest, GetTextWidth(extra));
        ++nameLines;
    }
    if (!text[0]) return;
    int column = u.x, row = u.y;
    int c, r;
    if (ScreenToHex(gMouseX, gMouseY, c, r)) {
        column = c;
        row = r;
    }
    int px, py;
    HexToPixel(column, row, px, py);
    const int width = widest;
    const int height = 10 * (nameLines + 2);
    int x = gViewLeft + px - gScrollX - width / 2;
    int y = gViewTop + py - gScrollY - 40;
    const int right = columnShown ? BUTTON_COLUMN_LEFT - BUTTON_COLUMN_GAP : gViewRight;
    // The outline takes a pixel beyond the letters on each side.
    x = std::max<int>(gViewLeft, std::min(x, right - width - 2));
    y = std::max<int>(gViewTop, std::min(y, gViewBottom - height));
    // The air mission's forecast floats over open map, where nothing else frames it.
    gCursorOverlay.labelBacked = forecast && gGameMode == MODE_AIR_MISSION_TARGET;
    ShowFloatingText(x, y, 0, text);
    gCursorOverlay.labelBacked = 0;
    if (forecast) KeepClearOfAttackCursor(gFloatingTexts[0]);
}

} // namespace

// --- Resting objects --------------------------------------------------------------------

void DrawMapObjects(int noRestore, int shade)
{
    if (!noRestore) RestoreObjectBackBuffers();
    if (shade && gShadeCallback) gShadeCallback();
    SaveObjectBackBuffers();

    for (MapObject& o : gMapObjects) {
        o.flags |= OBJECT_DRAWN;
        bool drawn = !(o.flags & OBJECT_MOVING) && (o.flags & OBJECT_ALLOCATED);
        if (drawn && o.kind == OBJECT_KIND_UNIT) {
            // Hidden units stay hidden, whatever redraws the map objects meanwhile.
            const UnitRecord* u = ObjectUnit(o);
            drawn = !gHideUnits && u && u->status == UNIT_STATUS_ON_MAP &&
                    !((o.flags & OBJECT_FOG_HIDDEN) && gFogOfWar == 1) &&
                    ((gCurrentPlayer != -1 && u->side == gViewerSide) || UnitSightLevel(*u) >= 2 ||
                     gFogOfWar == 0);
        }
        if (!drawn) o.flags &= ~OBJECT_DRAWN;
    }
    // Ground counters first, aircraft over them; effects in both passes.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < MAX_MAP_OBJECTS; ++i) {
            const MapObject& o = gMapObjects[i];
            if (!(o.flags & OBJECT_DRAWN)) continue;
            if (o.kind == OBJECT_KIND_EFFECT) {
                DrawSpriteObject(i);
                continue;
            }
            const UnitRecord* u = ObjectUnit(o);
            const EquipRecord* e = u ? UnitEquip(u) : nullptr;
            if (e && e->medium == pass) DrawUnitObject(i);
        }
}

void DrawUnitObject(int object)
{
    if (!IsObject(object) || !gMapView.surface) return;
    MapObject& o = gMapObjects[object];
    const UnitRecord* u = nullptr;
    const ShapeSet* set = UnitObjectShapes(o, u);
    if (!set) return;

    const UnitRecord* selected = SelectedUnit();
    const bool isSelected = selected == u;
    if (isSelected) Blit(&gMapView, &gShapesHex, SELECTION_HEX_IMAGE, o.x - 29, o.y - 24, false);
    // A bridge an engineer has laid shows as the bridge while it is not the unit in hand.
    if (u->player == gCurrentPlayer && (u->flags & UNIT_FLAG_BRIDGE) && !isSelected)
        if (const ShapeSet* bridge = UnitShapeSet(gBridgeShape)) set = bridge;

    const int level = UnitSightLevel(*u);
    DrawCounter(&gMapView, o, *u, set, level, o.x, o.y);
    if (!gShowUnitMarkers) return;

    const bool known = u->side == gViewerSide || level == 4;
    int d = 0;
    if (IsAirUnit(*u) && u->x < UNIT_MAP_SIZE && u->y < UNIT_MAP_SIZE &&
        gUnitMap[u->y][u->x].groundPlayer < MAX_PLAYERS)
        d = 8;
    if (known) DrawStrengthAndLeader(&gMapView, *u, o.x, o.y, d);
    const bool ownCanFire =
        u->player == gCurrentPlayer && (u->flags & UNIT_FLAG_MAY_FIRE) && !gInEditor && known;
    const bool target = !gInEditor && SelectedUnitCanFireAt(*u);
    if (ownCanFire || target) DrawCanFireMarker(&gMapView, o.x, o.y, d);
}

void DrawSpriteObject(int object)
{
    if (!IsObject(object)) return;
    const MapObject& o = gMapObjects[object];
    if (!(o.flags & OBJECT_DRAWN) || !o.shapeSet || !gMapView.surface) return;
    if (o.flags & OBJECT_TRANSLUCENT)
        DrawShapeBlended(&gMapView, o.shapeSet, o.shape, o.x, o.y);
    else
        DrawShape(&gMapView, o.shapeSet, o.shape, o.x, o.y);
}

// --- Moving objects -----------------------------------------------------------------------

void RestoreUnderAnimatedObject(int object)
{
    if (!IsObject(object) || !gMapSurface || !gBackSurface) return;
    const int32_t* r = gMapObjects[object].drawnArea[gBackBufferIndex & 1];
    if (!OverlapsView(r)) return;
    // The part inside the visible window, in map pixels.
    const int left = std::max<int>(r[0], gScrollX), top = std::max<int>(r[1], gScrollY);
    const int right = std::min<int>(r[2], gScrollX + ViewWidth());
    const int bottom = std::min<int>(r[3], gScrollY + ViewHeight());
    if (left >= right || top >= bottom) return;
    const PixelRect source{left, top, right, bottom};
    const int x = gViewLeft + left - gScrollX, y = gViewTop + top - gScrollY;
    if (DDBltFast(gBackSurface, x, y, gMapSurface, &source, BLTFAST_WAIT) == DD_OK)
        AddDirtyRect(x, y, x + (right - left) - 1, y + (bottom - top) - 1);
}

void DrawAnimatedUnit(int x, int y, int object)
{
    if (!IsObject(object) || !gMapViewportView.surface) return;
    MapObject& o = gMapObjects[object];
    const UnitRecord* u = nullptr;
    const ShapeSet* set = UnitObjectShapes(o, u);
    if (!set) return;
    if ((o.flags & OBJECT_BLINKING) && o.blinkCounter % 14 > 4) return;
    // The level the move shows, which the path sets step by step.
    const int shown = o.shownLevel;
    DrawCounter(&gMapViewportView, o, *u, set, shown, x, y);
    if (!gShowUnitMarkers || (u->side != gViewerSide && shown != 4)) return;
    DrawStrengthAndLeader(&gMapViewportView, *u, x, y, 0);
    if (u->flags & UNIT_FLAG_MAY_FIRE) DrawCanFireMarker(&gMapViewportView, x, y, 0);
}

void DrawAnimatedSprite(int x, int y, int object)
{
    if (!IsObject(object) || !gMapViewportView.surface) return;
    const MapObject& o = gMapObjects[object];
    const ShapeImage* img = Image(o.shapeSet, o.shape);
    if (!img) return;
    if (o.mirrored) {
        Blit(&gMapViewportView, o.shapeSet, o.shape, x, y, true);
        MarkViewRect(&gMapViewportView, x, y, img->width, img->height);
    } else if (o.flags & OBJECT_TRANSLUCENT) {
        DrawShapeBlended(&gMapViewportView, o.shapeSet, o.shape, x, y);
    } else {
        DrawShape(&gMapViewportView, o.shapeSet, o.shape, x, y);
    }
}

void DrawAnimationLayer()
{
    for (int16_t index : gAnimObjects)
        if (IsObject(index) && (gMapObjects[index].flags & OBJECT_MOVING))
            RestoreUnderAnimatedObject(index);
    const int b = gBackBufferIndex & 1;
    for (int16_t index : gAnimObjects) {
        if (!IsObject(index)) continue;
        MapObject& o = gMapObjects[index];
        if (o.kind != OBJECT_KIND_UNIT || !(o.flags & (OBJECT_REVEALED | OBJECT_SHOW_MOVING)))
            continue;
        int32_t* r = o.drawnArea[b];
        r[0] = o.x - o.hotX - UNIT_OBJECT_MARGIN;
        r[1] = o.y - o.hotY - UNIT_OBJECT_MARGIN;
        r[2] = o.x - o.hotX + o.width + UNIT_OBJECT_MARGIN;
        r[3] = o.y - o.hotY + o.height + UNIT_OBJECT_MARGIN;
        if (OverlapsView(r)) DrawAnimatedUnit(o.x - gScrollX, o.y - gScrollY, index);
    }
    for (int16_t index : gAnimObjects) {
        if (!IsObject(index)) continue;
        MapObject& o = gMapObjects[index];
        if (o.kind != OBJECT_KIND_EFFECT || !(o.flags & OBJECT_REVEALED)) continue;
        int32_t* r = o.drawnArea[b];
        r[0] = o.x - o.hotX;
        r[1] = o.y - o.hotY;
        r[2] = o.x - o.hotX + o.width;
        r[3] = o.y - o.hotY + o.height;
        if (OverlapsView(r))
            DrawAnimatedSprite(o.x - o.hotX - gScrollX, o.y - o.hotY - gScrollY, index);
    }
    RedrawChatOverlay();
}

// --- Combat animations ---------------------------------------------------------------------

namespace {

// The equipment of the unit an animation plays on; null when the object holds none.
const EquipRecord* EquipOfUnitObject(int object)
{
    if (!IsObject(object) || !(gMapObjects[object].flags & OBJECT_ALLOCATED)) return nullptr;
    const UnitRecord* u = ObjectUnit(gMapObjects[object]);
    return u ? UnitEquip(u) : nullptr;
}

} // namespace

void AnimateFiring(int object)
{
    const EquipRecord* equip = EquipOfUnitObject(object);
    if (!equip) return;
    MapObject& unitObject = gMapObjects[object];
    const FireRun run = FiringFrames(*equip, unitObject.facing);
    if (!Image(&gShapesFire, run.first)) return;

    const bool startedHere = !(unitObject.flags & OBJECT_MOVING);
    if (startedHere) ActivateSprite(object, 0);
    const int16_t fx = MakeEffectObject(unitObject, &gShapesFire, run.first, run.count, 1, 1);
    if (fx < 0) {
        DebugOutput("ERROR : Ran out of objects for firing, this is bad\n");
        // The unit goes back to rest, or it would be drawn neither at rest nor moving.
        if (startedHere) DeactivateSprite(object);
        return;
    }
    MapObject& effect = gMapObjects[fx];
    effect.mirrored = run.mirrored ? 1 : 0;
    SetEffectFrame(effect, run.first);
    ActivateSprite(fx, 0);
    PlaySoundEffect(equip->fireSound + 2000, 0);
    // Each frame of the run shows for one step; the wait's frames redraw the screen.
    for (int i = 0; i < run.count; ++i) {
        gRedrawAll = 1;
        SetEffectFrame(effect, run.first + i);
        WaitMilliseconds(ANIMATION_STEP_MS, 1);
    }
    ReleaseObjectBackBuffer(fx);
    RequestScreenUpdate();
    if (startedHere) DeactivateSprite(object);
    InvalidateScreen(1);
}

void AnimateExplosion(int object)
{
    const EquipRecord* equip = EquipOfUnitObject(object);
    if (!equip) return;
    MapObject& unitObject = gMapObjects[object];
    const ShapeImage* first = Image(&gShapesExplode, 0);
    if (!first) return;

    const bool startedHere = !(unitObject.flags & OBJECT_MOVING);
    if (startedHere) ActivateSprite(object, 0);
    const int16_t fx =
        MakeEffectObject(unitObject, &gShapesExplode, 0, EXPLOSION_FRAMES,
                         std::max(1, first->boxWidth), std::max(1, first->boxHeight));
    if (fx < 0) {
        DebugOutput("ERROR : Ran out of objects for explosion\n");
        if (startedHere) DeactivateSprite(object);
        return;
    }
    MapObject& effect = gMapObjects[fx];
    SetExplosionFrame(effect, 0);
    ActivateSprite(fx, 0);
    const int channel = PlaySoundEffect(equip->deathSound + 3000, 0);
    // The destroyed unit goes from the picture while it burns.
    unitObject.flags &= ~(OBJECT_REVEALED | OBJECT_DRAWN);
    unitObject.flags |= OBJECT_FOG_HIDDEN;
    for (int round = 0; round < EXPLOSION_FRAMES; ++round) {
        gEngineHooks.drawMainScreen();
        if (round == EXPLOSION_FRAMES - 1) break;
        gRedrawAll = 1;
        SetExplosionFrame(effect, round + 1);
        WaitMilliseconds(ANIMATION_STEP_MS, 1);
    }
    ReleaseObjectBackBuffer(fx);
    gEngineHooks.drawMainScreen();
    UpdateScreen();
    if (startedHere) DeactivateSprite(object);
    InvalidateScreen(1);
    if (channel >= 0) StopSoundChannel(channel);
}

// --- Labels ------------------------------------------------------------------------------

void ShowUnitLabel(UnitRecord* unit, bool inPanel)
{
    if (!unit || unit->status != UNIT_STATUS_ON_MAP) return;
    if (!inPanel && gUnitLabelStyle != 1) {
        ShowFloatingLabel(*unit, nullptr);
        return;
    }
    DrawElement(ELEMENT_LABEL_EQUIPMENT);
    DrawElement(ELEMENT_LABEL_NAME);
    DrawElement(ELEMENT_LABEL_DETAIL);
    if (LabelHidden(*unit)) return;
    const char* name = GetUnitName(unit);
    const char* equipName = GetUnitEquipName(unit);
    PrintInElement(ELEMENT_LABEL_NAME, "%s", name ? name : "");
    PrintInElement(ELEMENT_LABEL_EQUIPMENT, "%s", equipName ? equipName : "");
    const EquipRecord* e = UnitEquip(unit);
    const int mission = unit->airMission;
    const int missionText = mission >= 1 && mission <= 7 ? kAirMissionNames[mission] : -1;
    if (e && e->equipClass == CLASS_TACTICAL_BOMBER && missionText >= 0)
        PrintInElement(ELEMENT_LABEL_DETAIL, "%s", Text(TEXT_GUI, missionText));
    else
        PrintInElement(ELEMENT_LABEL_DETAIL, "%s%d", Text(TEXT_MISC, MISC_AMMUNITION),
                       unit->ammo / 2);
    SetTextColour(TEXT_COLOUR_DEFAULT);
}

void ShowCombatPrediction(const UnitRecord* unit, int losses, int kills)
{
    if (!unit) return;
    std::snprintf(gTextBuffer, sizeof gTextBuffer, "%s", Text(TEXT_MISC, MISC_PREDICTION));
    const size_t used = std::strlen(gTextBuffer);
    std::snprintf(gTextBuffer + used, sizeof gTextBuffer - used, "%s%-3d%s%-3d",
                  Text(TEXT_MISC, MISC_PREDICTED_LOSSES), losses,
                  Text(TEXT_MISC, MISC_PREDICTED_KILLS), kills);
    // The label's line holds what a floating text can; a longer forecast is cut there.
    char line[FLOATING_TEXT_LENGTH];
    std::snprintf(line, sizeof line, "%.*s", int(sizeof line - 1), gTextBuffer);
    ShowFloatingLabel(*unit, line);
}

// --- Roster boxes ----------------------------------------------------------------------------

int AttachmentIcon(int attachment)
{
    static constexpr int8_t kIcons[10] = {0, 8, 9, 11, 10, 12, 13, 14, 15, 16};
    return attachment >= 1 && attachment <= 9 ? kIcons[attachment] : 0;
}

int LevelBadgeImage(int level, int grade)
{
    const int base = grade == 1 ? 186 : grade == 2 ? 210 : 203;
    return base + std::clamp(level, 0, 6) - 186;
}

void DrawUnitRosterBox(const UnitRecord* unit, const HotspotRecord* button)
{
    if (!unit || !button) return;
    const int left = button->rect.left, top = button->rect.top;
    int box = ROSTER_BOX_NORMAL;
    if (button->flags & HOTSPOT_INACTIVE)
        box = ROSTER_BOX_INACTIVE;
    else if (button->flags & (HOTSPOT_SELECTED | HOTSPOT_PRESSED))
        box = ROSTER_BOX_SELECTED;
    DrawShape(&gBackView, &gShapesInfoicn2, box, left, top);
    if (unit->leaderSlot != 0)
        DrawShape(&gBackView, &gShapesInfoicn2, ROSTER_LEADER_STAR, left + 4, top + 31);
    for (int k = 0; k < 2; ++k)
        if (const int icon = AttachmentIcon(unit->attachments[k]))
            DrawShape(&gBackView, &gShapesInfoicn2, icon, left + 95, top + 6 + 25 * k);
    const int grade = (unit->flags & UNIT_FLAG_GRADE_2)   ? 2
                      : (unit->flags & UNIT_FLAG_GRADE_1) ? 1
                                                          : 0;
    DrawUnitBadges(button, UnitEquip(unit), unit->level, grade);
}

void DrawUnitBadges(const HotspotRecord* button, const EquipRecord* equipment, int level, int grade)
{
    if (!button || !equipment) return;
    const int left = button->rect.left, top = button->rect.top, bottom = button->rect.bottom;
    const ShapeSet* set = UnitShapeSet(equipment->iconShape);
    const ShapeImage* frame = Image(set, 4);
    const ShapeImage* frame0 = Image(set, 0);
    if (frame && frame0) {
        const int x = left + frame0->xOffset + 8;
        int y = bottom - frame->height - (equipment->equipClass == CLASS_HELICOPTER ? 20 : 10);
        if (y - 4 < top) y = bottom - frame->height - 4;
        DrawShape(&gBackView, set, 4, x, y);
    }
    DrawShape(&gBackView, &gShapesInfoicn2, LevelBadgeImage(level, grade), left + 4, top + 6);
}
