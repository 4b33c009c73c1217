// The deployment panel's half of placing units.
#include "shell/DeployPlace.h"

#include <cstdint>

#include "data/Equip.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/HexDraw.h"
#include "engine/Hotspot.h"
#include "engine/Mapdraw.h"
#include "engine/Mapobj.h"
#include "rules/Events.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Phase.h"
#include "rules/Place.h"
#include "rules/Unit.h"
#include "shell/Deploy.h"
#include "shell/Forces.h"
#include "shell/Mapclick.h"

namespace {

// The two editor deployment modes count here too. SelectPlaceListRow uses this wider test, while
// the right click treats play and the editor apart.
bool IsDeployMode(int32_t mode)
{
    return mode == MODE_DEPLOY || mode == MODE_EDIT_DEPLOY || mode == MODE_EDIT_HEX_DEPLOY;
}

bool IsEditorDeployMode(int32_t mode)
{
    return mode == MODE_EDIT_DEPLOY || mode == MODE_EDIT_HEX_DEPLOY;
}

// Checks the number against the table installed at the moment, so a screen with a missing or
// shorter table gives false. A true answer means gHotspotTable may be indexed with it.
bool IsListRowEntry(int entry)
{
    return gHotspotTable && entry >= PLACE_LIST_FIRST_ENTRY &&
           entry < PLACE_LIST_FIRST_ENTRY + PLACE_LIST_ROWS && entry < gHotspotCount;
}

// The map shows the layer of the selected unit; the panel's air-layer button follows.
void LayerFollowsSelection()
{
    // With nothing selected, or a unit without equipment, the layer stays as the player left it.
    const UnitRecord* unit = GetUnit(gCurrentPlayer, gPlaceSelected);
    const EquipRecord* e = unit ? UnitEquip(unit) : nullptr;
    if (!e) return;
    const bool air = e->medium == MEDIUM_AIR;
    if (air == (gAirLayer != 0)) return;
    // ToggleMapViewFlag presses whichever button gActiveButton names. The air-layer entry stands
    // in for that call, then the clicked row's number comes back for the code that still reads it.
    const int16_t saved = gActiveButton;
    gActiveButton = PLACE_AIR_LAYER_BUTTON;
    ToggleMapViewFlag();
    gActiveButton = saved;
}

class DeployPlace final : public ScreenEvents {
  public:
    // Leaves at most one row marked. A row number outside the list, such as -1, matches no row and
    // so clears the old mark.
    void PlaceRowHighlighted(int row) override
    {
        for (int r = 0; r < PLACE_LIST_ROWS; ++r) {
            const int hotspot = PLACE_LIST_FIRST_ENTRY + r;
            if (!IsListRowEntry(hotspot)) continue;
            HotspotRecord& h = gHotspotTable[hotspot];
            if (r == row) {
                h.flags |= HOTSPOT_SELECTED;
                RedrawHotspot(int16_t(hotspot));
            } else if (h.flags & HOTSPOT_SELECTED) {
                h.flags &= ~HOTSPOT_SELECTED;
                RedrawHotspot(int16_t(hotspot));
            }
        }
    }
    void PlaceListShrunk() override
    {
        // The rows are filled from the shrunken table first; then the map layer follows whichever
        // unit is selected now.
        FillDeployList();
        LayerFollowsSelection();
    }
};

} // namespace

PlacePanel ShownDeployPanel()
{
    if (gGameMode == MODE_DEPLOY) return PLACE_PANEL_PLAY;
    return IsEditorDeployMode(gGameMode) ? PLACE_PANEL_EDITOR : PLACE_PANEL_NONE;
}

bool EditingScreenShown()
{
    // A question over an editor's screen leaves that screen shown under it.
    const int32_t screen = ShownScreenMode();
    return screen == MODE_MAP_CHOOSER || screen >= MODE_EDIT_SCENARIO;
}

void SelectPlaceListRow()
{
    const int entry = gActiveButton;
    if (entry < 0 || entry >= gHotspotCount || !IsListRowEntry(entry)) return;
    HotspotRecord& h = gHotspotTable[entry];
    // A second click on the marked row takes the selection back: the flag goes, and gPlaceSelected
    // becomes -1 before the map is redrawn without it.
    if (h.flags & HOTSPOT_SELECTED) {
        h.flags &= ~HOTSPOT_SELECTED;
        gPlaceSelected = -1;
        RedrawHotspot(int16_t(entry));
        DrawMapObjects(0, 1);
        // The shading changed in the map picture only; the view shows it at the next
        // frame, so the card's frame and the map's shading always agree.
        InvalidateScreen(0);
        return;
    }
    HighlightPlaceRow(entry - PLACE_LIST_FIRST_ENTRY);
    if (IsDeployMode(gGameMode)) {
        LayerFollowsSelection();
        DrawMapObjects(0, 1);
        InvalidateScreen(0);
    }
}

void PlaceMapRightClick()
{
    if (gAnimationBusy) return;
    int x = 0, y = 0;
    if (!ScreenToHex(gMouseX, gMouseY, x, y)) return;
    int16_t player = -1, unitIx = -1;
    if (!PickUnitAtHex(x, y, true, false, &player, &unitIx)) return;
    UnitRecord* unit = GetUnit(player, unitIx);
    if (!unit) return;

    if (gGameMode == MODE_DEPLOY) {
        MapRightClick();
    } else if (!IsEditorDeployMode(gGameMode)) {
        return;
    } else if (!gPlaceEditMode) {
        // The facing steps round and wraps: with a gFacingCount of 8, facing 7 is followed by 0.
        gDeployFacing = uint8_t((gDeployFacing + 1) % gFacingCount);
        SetSpriteFacing(unit->mapObject, gDeployFacing);
        DrawMapObjects(0, 1);
    } else {
        // In edit mode the click takes one entrenchment level away, stopping at 0, and the label
        // shows the result.
        if (unit->entrenchLevel > 0) --unit->entrenchLevel;
        ShowUnitLabel(unit, false);
    }
}

void NextPlacePlayer()
{
    // An out-of-range current player becomes -1, so the first slot tried is (-1 + 1 + MAX_PLAYERS)
    // % MAX_PLAYERS = 0. From a valid player the search ends when it comes back round to that
    // player.
    const int from = gCurrentPlayer >= 0 && gCurrentPlayer < MAX_PLAYERS ? gCurrentPlayer : -1;
    for (int step = 1; step <= MAX_PLAYERS; ++step) {
        const int slot = (from + step + MAX_PLAYERS) % MAX_PLAYERS;
        if (slot == from) break;
        if (gPlayerTable[slot].active != 1) continue;
        gCurrentPlayer = int16_t(slot);
        gActiveUnit = FindNextUnit();
        break;
    }
    // The table is rebuilt even when no other active player was found.
    BuildPlaceTable(gCurrentPlayer);
    InvalidateScreen(1);
}

void TogglePlaceEditMode()
{
    gPlaceEditMode = uint8_t(1 - gPlaceEditMode);
    ToggleButton(gActiveButton);
}

void ToggleMapViewFlag()
{
    gAirLayer = gAirLayer ? 0 : 1;
    ToggleButton(gActiveButton);
    RequestScreenUpdate();
}

void HexDataDeployButton()
{
    SetGameMode(MODE_EDIT_HEX_DEPLOY, 1);
}

void InstallDeployPlace()
{
    // Static, because the rules keep the listener's address after this function returns.
    static DeployPlace listener;
    AddRulesListener(&listener);
}
