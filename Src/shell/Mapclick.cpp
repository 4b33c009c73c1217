// Clicks on the main map.
#include "shell/Mapclick.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/Equip.h"
#include "data/Map.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "engine/Cursor.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/HexDraw.h"
#include "engine/Hotspot.h"
#include "engine/MapLoad.h"
#include "engine/Mapobj.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"
#include "engine/TextFormat.h"
#include "rules/Airmission.h"
#include "rules/Bridge.h"
#include "rules/Combat.h"
#include "rules/Events.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Moves.h"
#include "rules/Phase.h"
#include "rules/Random.h"
#include "rules/Rating.h"
#include "rules/Firepass.h"
#include "rules/Spotting.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"
#include "shell/Kolvar97.h"
#include "shell/Mainscrn.h"
#include "shell/Unitscrn.h"

uint8_t gBridgeDemolitionArmed = 0;
namespace {

// The cursor frames of "mouse.s16" that the map clicks show.

bool IsAirUnit(const UnitRecord* unit)
{
    const EquipRecord* e = UnitEquip(unit);
    return e && e->medium == MEDIUM_AIR;
}

// The unit of the other layer on the hex of the last PickUnitAtHex call.
UnitRecord* OtherLayerUnit(const UnitRecord* unit)
{
    if (!unit) return nullptr;
    UnitRecord* other = IsAirUnit(unit) ? gHexGroundUnit : gHexAirUnit;
    return other == unit ? nullptr : other;
}

UnitRecord* PickedUnit(int x, int y, bool honourSelection)
{
    int16_t player = -1, ix = -1;
    if (!PickUnitAtHex(x, y, honourSelection, false, &player, &ix)) return nullptr;
    return GetUnit(player, ix);
}

bool FogHidden(const UnitRecord* unit)
{
    if (!unit || unit->mapObject < 0 || unit->mapObject >= MAX_MAP_OBJECTS) return false;
    return (gMapObjects[unit->mapObject].flags & OBJECT_FOG_HIDDEN) != 0;
}

// The attack of a click: 1 when it was made and the attacker's action is over.
bool TryAttack(UnitRecord* selected, UnitRecord* target)
{
    const int range = HexDistance(selected->x, selected->y, target->x, target->y);
    if (!CanAttack(selected, target, range, ATTACKING, NO_AMBUSH, NOT_CLOSE_COMBAT)) return false;
    if (IsAirUnit(selected) == IsAirUnit(target)) RotateToFaceEachOther(selected, target);
    // The other machines end the attacker's action after the attack, as this click does.
    uint8_t made = 0;
    {
        AttackKindScope kind(ATTACK_BY_CLICK);
        made = PerformAttack(selected, target, uint16_t(range), NO_AMBUSH, RESOLVE, VERBOSE,
                             RECORD_DICE, MADE_HERE);
    }
    if (!made) return false;
    UpdateMainBarButtons();
    // An attacker that fell to the defender's reply has no action left to end.
    if (selected->status == UNIT_STATUS_ON_MAP) EndUnitAction(selected, false, MADE_HERE);
    return true;
}

void FlyAirMissionAt(int column, int row)
{
    const UnitRecord* aircraft = gAirMissionUnit;
    UnitRecord* target = AirAttackTarget(column, row, aircraft);
    if (!target) {
        DoTheAirMission(column, row, MADE_HERE);
        return;
    }
    const char* mission = GuiText(
        aircraft->airMission == AIR_MISSION_STRIKE ? TEXT_STRIKE_NAME : TEXT_GROUND_ATTACK_NAME);
    char name[64];
    std::snprintf(name, sizeof name, "%s", ShownUnitName(target));
    const int strength = target->strength, attacks = target->attacksReceived;
    if (!DoTheAirMission(column, row, MADE_HERE) || gScenarioResult != 255) return;
    char notice[TEXT_BUFFER_SIZE];
    if (target->status != UNIT_STATUS_ON_MAP)
        FormatTextLine(notice, sizeof notice, GuiText(TEXT_AIR_ATTACK_DESTROYED), "ss",
                       "%s: %s destroyed", mission, name);
    else if (target->strength < strength)
        FormatTextLine(notice, sizeof notice, GuiText(TEXT_AIR_ATTACK_LOSSES), "ssdd",
                       "%s on %s: %d strength lost, %d left", mission, name,
                       strength - target->strength, int(target->strength));
    else if (target->attacksReceived != attacks)
        FormatTextLine(notice, sizeof notice, GuiText(TEXT_AIR_ATTACK_NO_LOSSES), "ss",
                       "%s on %s: no losses", mission, name);
    else
        FormatTextLine(notice, sizeof notice, GuiText(TEXT_AIR_ATTACK_NOT_REACHED), "s",
                       "%s: the aircraft did not reach its target", mission);
    ShowStatusNotice(notice);
}

// Why the selected unit may not attack the target: the first test of CanAttack's (an
// attack of its own, neither an ambush nor close combat) that refuses, in CanAttack's
// order, so the reason given is the one that decided.
const char* AttackRefusal(const UnitRecord* firer, const UnitRecord* target)
{
    const EquipRecord* f = firer->currentEquip ? UnitEquip(firer) : nullptr;
    const EquipRecord* t = target->currentEquip ? UnitEquip(target) : nullptr;
    if (!f || !t || firer->side == target->side) return nullptr;
    if (firer->ammo == 0 && gLimitedAmmo) return GuiText(TEXT_NO_AMMUNITION);
    if (firer->flags & UNIT_FLAG_ATTACKED) return GuiText(TEXT_HAS_FIRED);
    if ((firer->flags & UNIT_FLAG_MOVED) && !UnitHasAttachment(firer, ATTACHMENT_BRIDGE_ENG) &&
        !(f->flags & EQUIP_ENGINEER_4) && GetHexTerrain(firer->x, firer->y) == TERRAIN_RIVER &&
        !HexHasRoad(firer->x, firer->y) && f->medium != MEDIUM_AIR)
        return GuiText(TEXT_IN_RIVER);
    const int range = HexDistance(firer->x, firer->y, target->x, target->y);
    if (range > GetUnitRange(firer)) return GuiText(TEXT_OUT_OF_RANGE);
    if (range == 2 && IsValidCombatPair(firer, target, NO_AMBUSH, 0) &&
        !IsLineOfFireClear(firer->x, firer->y, target->x, target->y, firer->side))
        return GuiText(TEXT_NO_LINE_OF_FIRE);
    // The attack value against the target's kind, and the flag that keeps it for defence.
    struct Against {
        int value;
        uint32_t defenceOnly;
    };
    const Against kAgainst[4] = {{f->softAttack, EQUIP_DEF_SOFT_ATTACK},
                                 {f->hardAttack, EQUIP_DEF_HARD_ATTACK},
                                 {f->airAttack, EQUIP_DEF_AIR_ATTACK},
                                 {f->heliAttack, EQUIP_DEF_HELI_ATTACK}};
    if (t->targetType > TARGET_HELI) return GuiText(TEXT_CANNOT_ATTACK);
    const Against& a = kAgainst[t->targetType];
    if (a.value == 0) return GuiText(TEXT_NO_SOFT_ATTACK + t->targetType);
    if (f->flags & a.defenceOnly) return GuiText(TEXT_DEFENCE_ONLY);
    if (t->equipClass == CLASS_SUBMARINE && GetHexTerrain(target->x, target->y) != TERRAIN_PORT &&
        f->equipClass != CLASS_TAC_BOMBER && f->equipClass != CLASS_DESTROYER)
        return GuiText(TEXT_SUBMARINE);
    return GuiText(TEXT_CANNOT_ATTACK);
}

// Why the selected unit does not go to a hex its movement map does not reach.
const char* MoveRefusal(const UnitRecord* unit, int column, int row)
{
    if (!(unit->flags & UNIT_FLAG_MAY_ACT) || (unit->flags & UNIT_FLAG_DONE))
        return GuiText(TEXT_CANNOT_MOVE_AGAIN);
    const EquipRecord* e = UnitEquip(unit);
    if (e && GetMoveCost(GetHexTerrain(column, row), e->moveMode, gGroundCondition) ==
                 MOVE_COST_IMPASSABLE)
        return GuiText(TEXT_CANNOT_STAND);
    return GuiText(TEXT_OUT_OF_REACH);
}

// A refusal beside the pointer, where the player looks after his click, on a plate so
// that it reads over any map; the next hex the pointer reaches takes it away.
void ShowMapRefusal(const char* why)
{
    if (!why || !*why) return;
    const int width = GetTextWidth(why);
    const int x = std::clamp(gMouseX - width / 2, 2, std::max(2, gViewRight - 40 - width));
    const int y = std::max(gViewTop + 2, gMouseY - 34);
    ShowFloatingTextOnPlate(x, y, why);
}

// The strategic view's click: the normal view centred on the point, when it lies on
// the scaled map.
void JumpFromStrategicView()
{
    if (!MiniMapToMapScroll(gMouseX, gMouseY)) return;
    ToggleStrategicMap();
    UpdateMainBarButtons();
    gRedrawAll = 1;
}

// The blown bridge's picture over the standing one, in the map and in its clean copy
// (so that erasing a marker nearby does not bring the bridge back).
void DrawBlownBridge(int bridge)
{
    const int picture = gMapPictureIndex;
    if (!gMapSurface || picture < 0 || picture >= MAP_OBJECT_PICTURES) return;
    if (uint32_t(bridge) >= gMapObjectShapes.count) return;
    const MapObjectEntry& e = gMapObjectTable[picture][bridge];
    // The map as it is under the sprites, then the hex unshaded: shading keeps a mask of
    // what it darkened, which new pixels under it would not match. In this order, since
    // the sprites' saved backgrounds hold the hex as it was shaded.
    RestoreObjectBackBuffers();
    ShadeHex(e.hexColumn, e.hexRow, 1);
    DrawShapeImage(&gMapView, &gMapObjectShapes, bridge, e.pixelX, e.pixelY, BLT_WAIT | BLT_KEYSRC,
                   nullptr);
    if (gMapBackupSurface) {
        const SurfaceView backup{0, 0, gMapBackupSurface->width - 1, gMapBackupSurface->height - 1,
                                 gMapBackupSurface};
        DrawShapeImage(&backup, &gMapObjectShapes, bridge, e.pixelX, e.pixelY,
                       BLT_WAIT | BLT_KEYSRC, nullptr);
    }
    DrawHexMarker(e.hexColumn, e.hexRow);
    DrawMapObjects(1, 1);
}

// The status line describes the hex under the pointer afresh.
void ForgetStatusLineHex()
{
    gStatusLineHexX = -1;
    gStatusLineHexY = -1;
    gStatusLineDirty = 1;
    DrawStatusLine();
}

} // namespace

// --- Bridges -------------------------------------------------------------------------------

int16_t FindMapObjectAt(int x, int y)
{
    const int picture = gMapRecord.mapPicture;
    if (picture < 0 || picture >= MAP_OBJECT_PICTURES) return -1;
    const int n = int(std::min<uint32_t>(gMapObjectShapes.count, MAP_OBJECTS_PER_PICTURE));
    for (int i = 0; i < n; ++i) {
        const MapObjectEntry& e = gMapObjectTable[picture][i];
        if (e.hexColumn == x && e.hexRow == y) return int16_t(i);
    }
    return -1;
}

int16_t CanDemolishBridge(const UnitRecord* unit, int column, int row)
{
    if (!EngineerMayBlowAt(unit, column, row)) return -1;
    const int16_t bridge = FindMapObjectAt(column, row);
    return BridgeMayBeBlown(bridge) ? bridge : -1;
}

uint8_t DemolishBridge(UnitRecord* unit, int column, int row, MessageOrigin fromMessage)
{
    // The rules' action makes every check: who may blow it, and whether it still stands.
    const int16_t bridge = FindMapObjectAt(column, row);
    if (!BlowBridge(unit, column, row, bridge, fromMessage)) return 0;
    if (fromMessage == MADE_HERE) SetCursorShape(CURSOR_DEMOLITION);
    DrawBlownBridge(bridge);
    return 1;
}

void RestoreBlownBridges()
{
    const int picture = gMapRecord.mapPicture;
    if (picture < 0 || picture >= MAP_OBJECT_PICTURES) return;
    const int n = int(std::min<uint32_t>(gMapObjectShapes.count, MAP_OBJECTS_PER_PICTURE));
    for (int i = 0; i < n; ++i)
        if (gMapObjectState[i])
            CutHexRoads(gMapObjectTable[picture][i].hexColumn, gMapObjectTable[picture][i].hexRow);
}

// --- Map clicks ---------------------------------------------------------------------------

void MapLeftClick()
{
    if (gAnimationBusy) {
        gTurboMove = 1;
        return;
    }
    if (gCombatInProgress || !IsLocalPlayersTurn()) return;
    if (gStrategicView) {
        JumpFromStrategicView();
        return;
    }
    if (gGameMode == MODE_REVEALED_MAP) return;
    int column, row;
    if (!ScreenToHex(gMouseX, gMouseY, column, row) || !IsHexOnMap(column, row)) return;
    if (gGameMode == MODE_AIR_MISSION_TARGET) {
        FlyAirMissionAt(column, row);
        return;
    }

    UnitRecord* selected = SelectedUnit();
    UnitRecord* target = PickedUnit(column, row, true);
    UnitRecord* targetOther = OtherLayerUnit(target);
    if (!target && selected && gBridgeDemolitionArmed) {
        // Once the engineer may act here, the armed click is spent whether or not a
        // bridge stands there.
        if (EngineerMayBlowAt(selected, column, row)) {
            gBridgeDemolitionArmed = 0;
            DemolishBridge(selected, column, row, MADE_HERE);
            DeselectUnit();
            DrawMapObjects(0, 1);
            UpdateMainBarButtons();
            return;
        }
    }
    // An enemy the player sees on the hex that the selected unit may not attack: why, if
    // nothing else comes of the click.
    const char* refusal = nullptr;
    if (target && selected) {
        if (TryAttack(selected, target)) return;
        // The unit of the other layer, when the viewer may see it.
        UnitRecord* other = targetOther;
        if (other && other->side != gViewerSide && gFogOfWar && UnitSightLevel(*other) < 2)
            other = nullptr;
        if (other && TryAttack(selected, other)) return;
        if (target->side != selected->side && !FogHidden(target) &&
            (target->side == gViewerSide || !gFogOfWar || UnitSightLevel(*target) >= 2))
            refusal = AttackRefusal(selected, target);
    }

    // Selecting or moving.
    UnitRecord* found = PickedUnit(column, row, false);
    UnitRecord* foundOther = OtherLayerUnit(found);
    selected = SelectedUnit();
    bool moveWanted = true;
    if (found && IsAirUnit(found) == (gAirLayer != 0) &&
        (!selected || found->side == selected->side))
        moveWanted = false;
    bool moved = false, stoppedShort = false;
    if (moveWanted && selected && !(selected->x == column && selected->y == row)) {
        FillMoveMaps(selected, 255, 255);
        if (GetHexMoveValue(column, row) != 255) {
            moved = MoveUnitComplete(selected, column, row, SEND_MESSAGE, MADE_HERE) != 0;
            // The hex was in reach, yet the unit is not on it: a hidden enemy stopped it
            // on the way (or at its first step, or fought it there). The player is told.
            stoppedShort = selected->x != column || selected->y != row;
        }
        // A hex out of reach with no unit the player sees there: the click was a move.
        else if (!refusal && (!found || FogHidden(found)))
            refusal = MoveRefusal(selected, column, row);
    }
    bool chosen = false;
    if (!moved && found && !FogHidden(found)) {
        if (SameUnit(found, selected)) {
            RebuildUnitMap();
            gActiveUnit = -1;
            DrawMapObjects(0, 1);
            chosen = true;
        } else {
            UnitRecord* picked = nullptr;
            if (SetUnitActive(found->player, found->unitIx, SCROLL_TO_UNIT, MADE_HERE)) {
                picked = found;
            } else if (foundOther && !FogHidden(foundOther) &&
                       SetUnitActive(foundOther->player, foundOther->unitIx, SCROLL_TO_UNIT,
                                     MADE_HERE)) {
                picked = foundOther;
            }
            if (picked) {
                chosen = true;
                if (IsAirUnit(picked) != (gAirLayer != 0)) {
                    gAirLayer = gAirLayer ? 0 : 1;
                    gRedrawAll = 1;
                }
                FillMoveMaps(picked, 255, 255);
                InvalidateScreen(1);
                gStatusLineHexX = -1;
                DrawStatusLine();
            }
        }
    }
    UpdateMainBarButtons();
    if (stoppedShort)
        ShowMapRefusal(GuiText(TEXT_STOPPED_BY_HIDDEN));
    else if (!moved && !chosen)
        ShowMapRefusal(refusal);
}

void MapRightClick()
{
    const bool othersTurn = gNetworkGame && !IsLocalPlayersTurn();
    if (!(gGameMode == MODE_REVEALED_MAP || IsLocalPlayersTurn() || othersTurn)) return;
    if (gCombatInProgress) return;
    if (gAnimationBusy) {
        gTurboMove = 1;
        return;
    }
    if (gStrategicView) {
        JumpFromStrategicView();
        return;
    }
    int column, row;
    if (!ScreenToHex(gMouseX, gMouseY, column, row) || !IsHexOnMap(column, row)) {
        SetCursorShape(CURSOR_ARROW);
        return;
    }
    if (UnitRecord* unit = PickedUnit(column, row, false)) {
        const bool seen = unit->side == gViewerSide || UnitSightLevel(*unit) == 4;
        if (!seen) return;
        OpenUnitScreen(unit);
    } else if (gGameMode == MODE_AIR_MISSION_TARGET) {
        CancelAirMission();
    } else if (IsLocalPlayersTurn() || gGameMode == MODE_REVEALED_MAP) {
        // The selection is shared game state: while another slot is on turn it stays as
        // that player left it.
        if (CanDemolishBridge(SelectedUnit(), column, row) >= 0) {
            SetCursorShape(CURSOR_DEMOLITION_ARMED);
            gBridgeDemolitionArmed = 1;
            return;
        }
        DeselectUnit();
        DrawMapObjects(0, 1);
        UpdateMainBarButtons();
        InvalidateScreen(1);
        ForgetStatusLineHex();
    }
    SetCursorShape(CURSOR_ARROW);
}
