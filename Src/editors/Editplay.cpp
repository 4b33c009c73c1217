// The scenario editor's player screen and its hex tools.
#include "editors/Editplay.h"

#include <cstdio>

#include "data/Equip.h"
#include "data/Map.h"
#include "data/Scenario.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "editors/Editforce.h"
#include "editors/Editmap.h"
#include "editors/Editscen.h"
#include "editors/editmenu.h"
#include "engine/Cursor.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/HexDraw.h"
#include "engine/Mapdraw.h"
#include "engine/Mapobj.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"
#include "gamefile/Scenario.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"
#include "shell/Init.h"
#include "shell/Kolvar97.h"
#include "shell/Loadsave.h"
#include "shell/Mainscrn.h"
#include "shell/Unitscrn.h"

// Runs the scenario editor's map screen for one player, gCurrentPlayer. The hotspot table
// gPlayerEditorButtons is both layout and dispatch: handlers compare gActiveButton with indexes
// into it. InitPlayerEditor installs the table and resets the view, and UpdatePlayerEditorButtons
// derives button flags from the globals. A map click passes through PlayerEditorMapClick to
// ApplyPlayerEditorTool, which edits gHexMap and reports whether the map must be reloaded.
// Handlers mostly change globals and request a redraw, which DrawPlayerEditorScreen carries out.
// ValidateScenario must return 0 before Next opens the save screen.
int32_t gPlayerEditTool = TOOL_NONE;
// An index into the current player's nations array, not a nation number; CurrentNation turns it
// into one.
int16_t gPlayerEditorNationSlot = 0;
// Remembers whether the hex grid was on while the whole-map view is up. TogglePlayerEditorView
// writes it on the way in and reads it on the way out.
uint8_t gSavedHexGridOn = 0;

namespace {

// Indexes into gPlayerEditorButtons, which must keep the same order; entries 0 to 9 are the tab
// bar. A tool's number is its entry - TOOL_FIRST + 1, so NATION_BUTTON, inside the tool range, is
// also the ownership tool: 13 - 12 + 1 = 2, TOOL_OWNERSHIP.
enum : int {
    NATION_NEXT = 10,
    NATION_PREVIOUS = 11,
    TOOL_FIRST = 12,
    NATION_BUTTON = 13,
    TOOL_LAST = 16,
    AIR_VIEW = 17,
    WHOLE_MAP = 18,
    FORCES = 19,
    PURCHASE = 20,
    DEPLOY = 21,
    NEXT = 22,
    MAP_AREA = 23,
};

constexpr int HOVER_FLAG = 2; // the flag button's hover frame in "mg_scen.s16"

constexpr HotspotRecord Button(int16_t top, int16_t shape, int16_t text, HotspotFn click,
                               uint16_t flags = HOTSPOT_BUTTON, int16_t left = 762,
                               int16_t right = 787)
{
    return MakeHotspot(
        flags, HotspotEdges(left, top, right, top + 25), shape, text,
        {.preDraw = PlayerEditorButtonBack, .click = click, .hover = PlayerEditorHover});
}

// The button table lives as long as the program, so its tab entries are filled on the first visit
// only.
bool gTabsFilled = false;

// The flags of a hex the tools take away with its ownership.
constexpr uint32_t OWNERSHIP_BITS = HEX_OWNER_MASK | HEX_NATION_MASK | HEX_REACTION_ZONE_0 |
                                    HEX_REACTION_ZONE_1 | HEX_TRIGGER_ZONE_0 | HEX_TRIGGER_ZONE_1;

// Terrain on which an unowned hex takes neither a victory nor a supply mark. A hex that already
// has an owner is not tested against it.
bool Refused(int terrain)
{
    return terrain == TERRAIN_OCEAN || terrain == TERRAIN_ESCARPMENT ||
           terrain == TERRAIN_IMPASSABLE_RIVER || terrain == TERRAIN_LAKE;
}

// Terrain that may be owned without carrying a mark. Other hexes lose their owner when their last
// victory or supply mark is lifted, and the ownership tool cannot claim them while unowned.
bool KeyTerrain(int terrain)
{
    return terrain == TERRAIN_CITY || terrain == TERRAIN_AIRFIELD || terrain == TERRAIN_PORT;
}

int CurrentNation()
{
    // A slot outside the array falls back to the first nation. The result may still be 0, which
    // stands for no nation.
    const int slot = gPlayerEditorNationSlot >= 0 && gPlayerEditorNationSlot < SCENARIO_NATIONS
                         ? gPlayerEditorNationSlot
                         : 0;
    return gScenarioPlayers[gCurrentPlayer].nations[slot] & HEX_NATION_MASK;
}

int CurrentSide()
{
    return gPlayerTable[gCurrentPlayer].side & 1;
}

// The claim of a hex for the current player: owner, both side bits, the nation.
uint32_t Claim(uint32_t flags)
{
    flags = SetHexOwner(flags, gCurrentPlayer);
    // Both side bits are cleared before they are set; otherwise a hex taken from side 1 by a
    // player of side 0 would still count for side 1 in ValidateScenario.
    flags &= ~(HEX_SIDE | HEX_START_SIDE);
    if (CurrentSide()) flags |= HEX_SIDE | HEX_START_SIDE;
    return SetHexNation(flags, CurrentNation());
}

// Keeps HOTSPOT_ACTIVE and HOTSPOT_INACTIVE opposite, so that exactly one of them is set, and sets
// the selected bit independently of them.
void SetTabFlags(int tab, bool active, bool selected)
{
    HotspotRecord& e = gPlayerEditorButtons[tab];
    uint16_t f = e.flags;
    f = active ? uint16_t((f | HOTSPOT_ACTIVE) & ~HOTSPOT_INACTIVE)
               : uint16_t((f | HOTSPOT_INACTIVE) & ~HOTSPOT_ACTIVE);
    f = selected ? uint16_t(f | HOTSPOT_SELECTED) : uint16_t(f & ~HOTSPOT_SELECTED);
    e.flags = f;
}

void SetSelected(int entry, bool on)
{
    SetHotspotSelected(gPlayerEditorButtons[entry], on);
}

// Before every switch of screen the whole-map view and the grid go off.
void LeaveViews()
{
    // The order matters: leaving the whole-map view may switch the grid back on from
    // gSavedHexGridOn, so the grid is tested only afterwards.
    if (gStrategicView) TogglePlayerEditorView();
    if (gHexGridOn) ToggleHexGrid();
}

// A mark that was taken away is still painted into the map picture, so reload draws the map again
// from its file; a new mark can simply be drawn on top.
void RedrawMapMarks(bool reload)
{
    if (reload) {
        ReloadEditorMap();
    } else {
        // The objects are lifted off first, so the markers land on the bare map, and the
        // backgrounds are saved again before the objects return. Without that save, the next
        // restore would put back a background lacking the new markers.
        RestoreObjectBackBuffers();
        DrawAllHexMarkers();
        SaveObjectBackBuffers();
        DrawMapObjects(0, 1);
    }
    gRedrawAll = 1;
    InvalidateScreen(1);
    // No hex on the map has column -1, so the next hover cannot match the remembered hex and
    // writes the status line afresh.
    gStatusLineHexX = -1;
}

} // namespace

// The position of each entry is its number in the enum above, so inserting or moving one means
// renumbering there. The first ten are placeholders until InitPlayerEditor fills the tab bar.
HotspotRecord gPlayerEditorButtons[PLAYER_EDITOR_ENTRIES + 1] = {
    EDITOR_TAB_PLACE,
    EDITOR_TAB_PLACE,
    EDITOR_TAB_PLACE,
    EDITOR_TAB_PLACE,
    EDITOR_TAB_PLACE,
    EDITOR_TAB_PLACE,
    EDITOR_TAB_PLACE,
    EDITOR_TAB_PLACE,
    EDITOR_TAB_PLACE,
    EDITOR_TAB_PLACE,
    MakeHotspot(HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, HotspotEdges(762, 74, 778, 82), 109, 199,
                {.click = StepPlayerEditorNation,
                 .rightClick = StepPlayerEditorNation,
                 .hover = PlayerEditorHover}),
    MakeHotspot(HOTSPOT_BUTTON, HotspotEdges(762, 32, 778, 40), 110, 198,
                {.preDraw = PlayerEditorButtonBack,
                 .click = StepPlayerEditorNation,
                 .rightClick = StepPlayerEditorNation,
                 .hover = PlayerEditorHover}),
    Button(93, 178, 530, SelectPlayerEditorTool),
    MakeHotspot(HOTSPOT_BUTTON | HOTSPOT_POST_DRAW, HotspotEdges(754, 44, 788, 70), 167, 366,
                {.preDraw = PlayerEditorButtonBack,
                 .postDraw = DrawPlayerEditorNation,
                 .click = SelectPlayerEditorTool,
                 .hover = PlayerEditorHover}),
    Button(129, 73, 531, SelectPlayerEditorTool),
    Button(165, 114, 137, SelectPlayerEditorTool),
    Button(201, 179, 532, SelectPlayerEditorTool),
    Button(273, 76, 47, PlayerEditorAirViewButton),
    Button(309, 75, 48, PlayerEditorUnitViewButton),
    Button(382, 120, TEXT_FORCES_BUTTON, PlayerEditorForcesButton),
    Button(417, 81, 45, PlayerEditorPurchaseButton),
    Button(453, 78, 243, PlayerEditorDeployCommand),
    Button(527, 98, 535, PlayerEditorNextButton),
    MapAreaHotspot(HOTSPOT_ACTIVE, PlayerEditorMapClick, PlayerEditorRightClick,
                   PlayerEditorMapHover),
    HOTSPOT_TABLE_END,
};

// Runs on entering the mode and again from ShowPlayerInEditor when only the player changes. The
// hotspot list is installed in either case; the rest depends on the mode that came before.
void InitPlayerEditor()
{
    if (!gTabsFilled) {
        FillEditorTabBar(gPlayerEditorButtons, EDITOR_TAB_PLAYER_0, PlayerEditorButtonBack,
                         PlayerEditorButtons, PlayerEditorHover);
        gTabsFilled = true;
    }
    gInEditor = 1;
    SetHotspotList(gPlayerEditorButtons);
    SetShadeCallback(ShadeAllCallback);
    // A scenario loaded from the load screen is, with its map, the one on disk.
    if (gLastGameMode == MODE_LOAD_GAME && gScenarioJustLoaded) {
        gScenarioJustLoaded = 0;
        BeginEditorWorkAfresh();
    }
    // Coming back from a wait or a text entry, the screen goes on where it was; the rebuild would
    // throw the chosen nation back to the first slot.
    if (gLastGameMode != MODE_WAIT && gLastGameMode != MODE_TEXT_ENTRY) {
        RebuildUnitMap();
        gPlayerEditorNationSlot = 0;
        if (gCurrentPlayer < 0 || gCurrentPlayer > 3) gCurrentPlayer = 0;
        RecomputeEditorPrestige(gCurrentPlayer);
        UpdatePlayerEditorButtons();
        if (!gHexGridOn) {
            gHexGridOn = 1;
            DrawHexGrid(1);
        } else {
            // The grid was left on (a game played with it, another editor): the counters
            // of the units just rebuilt are drawn all the same.
            DrawMapObjects(0, 1);
        }
        // By now the grid is on, so the toggle out of the whole-map view finds nothing to restore
        // and does not flip it a second time.
        if (gStrategicView) TogglePlayerEditorView();
    }
    InvalidateScreen(1);
}

void UpdatePlayerEditorButtons()
{
    // With TOOL_SUPPLY, 3, entry 12 + 3 - 1 = 14 is selected. TOOL_NONE gives 11, which lies
    // outside the loop, so no tool is lit.
    for (int e = TOOL_FIRST; e <= TOOL_LAST; ++e)
        SetSelected(e, e == TOOL_FIRST + gPlayerEditTool - 1);
    for (int p = 0; p < 4; ++p) {
        // A player's tab opens only if he is in the game and has a first nation. The current
        // player's own tab is shown selected but inactive, since it leads nowhere new.
        const bool usable = gPlayerTable[p].active && gScenarioPlayers[p].nations[0] != 0;
        if (p == gCurrentPlayer)
            SetTabFlags(4 + p, false, true);
        else
            SetTabFlags(4 + p, usable, false);
    }
    SetSelected(WHOLE_MAP, gStrategicView != 0);
    SetSelected(AIR_VIEW, gAirLayer != 0);
    gNextEditorMode = NextEditorMode();
    // Next works when it leads to saving, or when the following player's tab is active: for player
    // 0 that is tab 5. The bound keeps player 3 from reading entry 8, which is no player tab. The
    // tab flags must be set by the loop above before this reads them.
    const bool next = gNextEditorMode == MODE_SAVE_SCENARIO ||
                      (gCurrentPlayer + 5 < 8 &&
                       (gPlayerEditorButtons[gCurrentPlayer + 5].flags & HOTSPOT_ACTIVE));
    HotspotRecord& n = gPlayerEditorButtons[NEXT];
    n.flags = next ? uint16_t((n.flags | HOTSPOT_ACTIVE) & ~HOTSPOT_INACTIVE)
                   : uint16_t((n.flags | HOTSPOT_INACTIVE) & ~HOTSPOT_ACTIVE);
}

void DrawPlayerEditorScreen()
{
    gRedrawBackground = 0;
    if (gStrategicView)
        DrawStrategicMap();
    else
        RefreshMapView(gRedrawAll, 0);
    DrawMainBar();
    // The top bar names the key that loads a scenario back into the editor.
    PrintInElement(1, "%s", GuiText(TEXT_PLAYER_EDITOR_LOAD_KEY));
    DrawAnimationLayer();
}

void PlayerEditorButtonBack(int16_t entry)
{
    RestoreMainHotspotBackground(entry);
}

void PlayerEditorHover()
{
    const int16_t now = gActiveButton;
    // An index equal to gHotspotCount passes this test on purpose of the lines below: h stays
    // null, nothing is highlighted and the help text is hidden.
    if (now == gLastActiveButton || now < 0 || now > gHotspotCount) return;
    const int16_t before = gLastActiveButton;
    // Redrawing the entry just left wipes its highlight. The two nation arrows and the map area
    // are passed over because they are never highlighted.
    if ((before >= 0 && before <= 9) || (before >= TOOL_FIRST && before <= NEXT))
        RedrawHotspot(before);
    const HotspotRecord* h = now < gHotspotCount ? &gHotspotTable[now] : nullptr;
    if (h && now != MAP_AREA) {
        if (now == NATION_BUTTON)
            DrawShape(&gBackView, &gShapesMgScen, HOVER_FLAG, h->rect.left, h->rect.top);
        else if (now != NATION_NEXT && now != NATION_PREVIOUS && (h->flags & HOTSPOT_ACTIVE))
            DrawHotspotHighlight();
    }
    const char* help = h && now != MAP_AREA ? GuiText(h->textId) : "";
    if (*help) {
        const int w = GetTextWidth(help);
        int x, y;
        // Tabs carry their help centred below them; the buttons at the right edge carry it to
        // their left. For a button at 762, 93 to 118 and a text 60 wide, x is 762 - 15 - 60 = 687
        // and y is 105 - 6 = 99.
        if (now < 10) {
            x = (h->rect.left + h->rect.right) / 2 - w / 2;
            y = h->rect.bottom + 5;
        } else {
            x = h->rect.left - 15 - w;
            y = (h->rect.top + h->rect.bottom) / 2 - 6;
        }
        // The help floats over the map: on a plate, so it reads over any terrain.
        ShowFloatingTextOnPlate(x < 2 ? 2 : x, y < 2 ? 2 : y, help);
    } else {
        HideFloatingText();
    }
    gLastActiveButton = now;
    gStatusLineHexX = -1;
}

void PlayerEditorMapHover()
{
    // Called first so that the button just left loses its highlight and help. On a change of entry
    // it also resets gStatusLineHexX, so the status line is written even if the mouse returns to
    // the same hex.
    PlayerEditorHover();
    int x = -1, y = -1;
    const bool on =
        gStrategicView ? MiniMapToHex(gMouseX, gMouseY, x, y) : ScreenToHex(gMouseX, gMouseY, x, y);
    if (!on || !IsHexOnMap(x, y)) {
        gStatusLineHexX = -1;
        gStatusLineDirty = 1;
        return;
    }
    // The mouse moves many times within one hex; the lines are printed only when the hex changes
    // or the remembered one was reset to -1.
    if (x == gStatusLineHexX && y == gStatusLineHexY) return;
    HideFloatingText();
    gStatusLineHexX = int16_t(x);
    gStatusLineHexY = int16_t(y);
    int16_t player = -1, unit = -1;
    if (PickUnitAtHex(x, y, false, true, &player, &unit)) {
        ShowUnitLabel(GetUnit(player, unit), false);
    } else {
        DrawElement(4);
        DrawElement(5);
        PrintInElement(6, "%s %d",
                       GetText(TEXT_MISC, MISC_UNIT_VALUE) ? GetText(TEXT_MISC, MISC_UNIT_VALUE)
                                                           : "",
                       int(SumPlayerUnitValue(gCurrentPlayer, 2)));
    }
    const HexRecord& hex = gHexMap[y][x];
    // The hex's own name from the scenario text is preferred. An index out of range, an empty line
    // or hidden units lead to the terrain's name instead.
    const int line = HexNameLine(hex);
    const char* name = line >= 0 && line < TEXT_TABLE_LINES && !gHideUnits
                           ? GetText(TEXT_SCENARIO, line)
                           : nullptr;
    if (!name || !*name) name = TerrainName(GetHexTerrain(x, y));
    PrintInElement(2, " %s (%d,%d)", name, x, y);
    const int nation = gScenarioPlayers[gCurrentPlayer].nations[0];
    PrintInElement(3, "%s", nation >= 1 && nation <= 20 ? GuiText(nation - 1) : "");
    // The hex line fills the whole top bar: the load key's line goes back over its left.
    PrintInElement(1, "%s", GuiText(TEXT_PLAYER_EDITOR_LOAD_KEY));
    SetTextColour(TEXT_COLOUR_DEFAULT);
}

void PlayerEditorRightClick()
{
    // On the whole map a right click does what a left click does: it scrolls to the spot and
    // returns to the normal view. A click that hits no spot changes nothing.
    if (gStrategicView) {
        if (MiniMapToMapScroll(gMouseX, gMouseY)) TogglePlayerEditorView();
        return;
    }
    int x = -1, y = -1;
    int16_t player = -1, unit = -1;
    if (ScreenToHex(gMouseX, gMouseY, x, y) && PickUnitAtHex(x, y, false, true, &player, &unit)) {
        OpenUnitScreen(GetUnit(player, unit));
        return;
    }
    DrawMapObjects(0, 1);
    InvalidateScreen(1);
    gStatusLineHexX = -1;
    DrawStatusLine();
}

// Victory and supply follow one pattern: a hex of another or no owner is claimed and marked, an
// own hex without the mark gets it, and an own hex with it loses it. The work is done on a copy of
// the flags, so a case that breaks out early writes them back unchanged.
bool ApplyPlayerEditorTool(int tool, int x, int y)
{
    if (!IsHexOnMap(x, y)) return false;
    HexRecord& hex = gHexMap[y][x];
    uint32_t f = hex.hexFlags;
    const int terrain = GetHexTerrain(x, y);
    const int owner = HexOwner(f);
    const int me = gCurrentPlayer;
    const int nation = CurrentNation();
    bool reload = false;
    switch (tool) {
    case TOOL_VICTORY:
        if (owner == -1 && Refused(terrain)) break;
        if (owner != me) {
            // A hex claimed from someone else starts with this mark alone. On a hex the player
            // already owns, victory and supply may stand together.
            f = (Claim(f) & ~HEX_SUPPLY) | HEX_VICTORY;
        } else if (!(f & HEX_VICTORY)) {
            f = SetHexNation(f | HEX_VICTORY, nation);
        } else {
            f &= ~HEX_VICTORY;
            if (!(f & HEX_SUPPLY)) {
                reload = true;
                if (!KeyTerrain(terrain)) f &= ~OWNERSHIP_BITS;
            }
        }
        break;
    case TOOL_OWNERSHIP:
        if (owner == -1) {
            // Only here does key terrain limit the tool: a hex that already has an owner can be
            // taken over on any terrain.
            if (KeyTerrain(terrain)) f = Claim(f);
        } else if (owner != me || HexNation(f) != nation) {
            f = Claim(f);
        } else if (!(f & (HEX_VICTORY | HEX_SUPPLY))) {
            // A hex with a victory or supply mark keeps its owner; those marks have to be lifted
            // with their own tools first.
            f &= ~OWNERSHIP_BITS;
            reload = true;
        }
        break;
    case TOOL_SUPPLY:
        if (owner == -1 && Refused(terrain)) break;
        if (owner != me) {
            f = (Claim(f) | HEX_SUPPLY) & ~HEX_VICTORY;
        } else if (!(f & HEX_SUPPLY)) {
            f = SetHexNation(f | HEX_SUPPLY, nation);
        } else {
            f &= ~HEX_SUPPLY;
            reload = true;
            // The owner stays if a victory mark still needs one or if the terrain can be owned by
            // itself.
            if (!(f & HEX_VICTORY) && !KeyTerrain(terrain)) f &= ~OWNERSHIP_BITS;
        }
        break;
    case TOOL_ENTRENCH: {
        int16_t player = -1, unit = -1;
        if (!PickUnitAtHex(x, y, false, true, &player, &unit)) break;
        UnitRecord* u = GetUnit(player, unit);
        const EquipRecord* e = u ? GetEquip(int(u->equip)) : nullptr;
        // Classes from CLASS_FIGHTER upward do not entrench, so the click leaves them alone.
        if (!u || !e || e->equipClass >= CLASS_FIGHTER) break;
        // Steps 0, 1, 2, 3, 4, 5 and then back to 0; a stored level above 5 also returns to 0.
        u->entrenchLevel = uint8_t(u->entrenchLevel >= 5 ? 0 : u->entrenchLevel + 1);
        break;
    }
    case TOOL_TRIGGER: {
        // The zone belongs to a side, so players of one side share the bit. Setting it needs a hex
        // with an owner, whoever that is; clearing it does not.
        const uint32_t bit = CurrentSide() ? HEX_TRIGGER_ZONE_1 : HEX_TRIGGER_ZONE_0;
        if (f & bit) {
            f &= ~bit;
            reload = true;
        } else if (owner != -1) {
            f |= bit;
        }
        break;
    }
    default:
        break;
    }
    hex.hexFlags = f;
    return reload;
}

void PlayerEditorMapClick()
{
    if (gStrategicView) {
        if (MiniMapToMapScroll(gMouseX, gMouseY)) TogglePlayerEditorView();
        return;
    }
    int x = -1, y = -1;
    if (!ScreenToHex(gMouseX, gMouseY, x, y) || !IsHexOnMap(x, y)) return;
    if (gPlayerEditTool == TOOL_NONE) return;
    // The map's border hexes take no marks.
    if (x == 0 || y == 0 || x == gMapColumns - 1 || y >= gMapRows - 2) return;
    RedrawMapMarks(ApplyPlayerEditorTool(gPlayerEditTool, x, y));
    // The redraw has reset the remembered hex, so this call writes the status line again for the
    // hex just changed.
    PlayerEditorMapHover();
}

void SelectPlayerEditorTool()
{
    const int entry = gActiveButton;
    if (entry < TOOL_FIRST || entry > TOOL_LAST) return;
    const int before = gPlayerEditTool;
    // The old tool's button is released before the new one is pressed. Clicking the tool in use
    // drops it instead: entry 15 with tool 4 active gives 15 - 12 + 1 = 4, and the tool becomes
    // TOOL_NONE.
    if (before != TOOL_NONE && before != entry - TOOL_FIRST + 1) {
        SetSelected(TOOL_FIRST + before - 1, false);
        RedrawHotspot(int16_t(TOOL_FIRST + before - 1));
    }
    if (before == entry - TOOL_FIRST + 1) {
        gPlayerEditTool = TOOL_NONE;
        SetSelected(entry, false);
    } else {
        gPlayerEditTool = entry - TOOL_FIRST + 1;
        SetSelected(entry, true);
    }
    RedrawHotspot(int16_t(entry));
}

void StepPlayerEditorNation()
{
    const uint8_t* nations = gScenarioPlayers[gCurrentPlayer].nations;
    const int16_t before = gPlayerEditorNationSlot;
    int slot = before;
    // Stepping forward treats the first empty slot as the end of the list. With nations in slots 0
    // and 1 only, next from 1 returns to 0, and previous from 0 searches down from the last slot
    // and finds 1.
    if (gActiveButton == NATION_NEXT) {
        ++slot;
        if (slot >= SCENARIO_NATIONS || nations[slot] == 0) slot = 0;
    } else {
        --slot;
        if (slot < 0) {
            slot = 0;
            for (int s = SCENARIO_NATIONS - 1; s > 0; --s)
                if (nations[s] != 0) {
                    slot = s;
                    break;
                }
        }
    }
    gPlayerEditorNationSlot = int16_t(slot);
    if (slot != before) RedrawHotspot(NATION_BUTTON);
}

void DrawPlayerEditorNation(int16_t entry)
{
    const HotspotRecord& h = gPlayerEditorButtons[entry];
    const int nation = CurrentNation();
    // Flag shapes count from 0 and nations from 1; a number outside 1 to 20 draws no flag.
    if (nation >= 1 && nation <= 20)
        DrawShape(&gBackView, &gShapesFlags1, nation - 1, h.rect.left + 6, h.rect.top + 6);
}

void PlayerEditorAirViewButton()
{
    gAirLayer = gAirLayer ? 0 : 1;
    SetSelected(AIR_VIEW, gAirLayer != 0);
    DrawMapObjects(0, 1);
    gRedrawAll = 1;
    InvalidateScreen(1);
}

void PlayerEditorUnitViewButton()
{
    TogglePlayerEditorView();
}

void TogglePlayerEditorView()
{
    if (gStrategicView) gBufferScrollX[0] = gBufferScrollX[1] = -1;
    gStrategicView = gStrategicView ? 0 : 1;
    if (!gStrategicView) {
        // The grid returns only if it was on when the whole map opened and is still off; a plain
        // toggle could switch it the wrong way.
        if (gSavedHexGridOn && !gHexGridOn) ToggleHexGrid();
        DrawMapObjects(0, 1);
        SetSelected(WHOLE_MAP, false);
    } else {
        // Saved before the toggle below, which changes gHexGridOn.
        gSavedHexGridOn = gHexGridOn;
        if (gHexGridOn) ToggleHexGrid();
        SetSelected(WHOLE_MAP, true);
    }
    gRedrawAll = 1;
    InvalidateScreen(1);
}

void PlayerEditorForcesButton()
{
    SetGameMode(MODE_EDIT_FORCES, 1);
}

void PlayerEditorPurchaseButton()
{
    SetGameMode(MODE_EDITOR_PURCHASE, 1);
}

void PlayerEditorDeployCommand()
{
    SetGameMode(MODE_EDIT_DEPLOY, 1);
}

// Rebuilds this screen for another player without leaving it.
static void ShowPlayerInEditor(int16_t player)
{
    // Set before InitPlayerEditor, which reads it for the prestige, the tabs and the Next button.
    gCurrentPlayer = player;
    gDirtyOverflow = 1;
    SetCursorShape(0);
    HideFloatingText();
    InitPlayerEditor();
    InvalidateScreen(1);
}

void PlayerEditorNextButton()
{
    // UpdatePlayerEditorButtons worked out this mode and enabled the button only if the next
    // player's tab was active, so the player number can simply go up by one.
    if (gNextEditorMode == MODE_EDIT_PLAYERS) {
        ShowPlayerInEditor(int16_t(gCurrentPlayer + 1));
        return;
    }
    // An incomplete scenario does not reach the save screen: the message names the first thing
    // lacking and the editor stays as it was.
    const int16_t problem = ValidateScenario();
    if (problem != 0) {
        std::snprintf(gTextBuffer, sizeof gTextBuffer, "%s", GuiText(problem));
        ShowMessage(gTextBuffer);
        return;
    }
    LeaveViews();
    SetGameMode(MODE_SAVE_SCENARIO, 1);
}

void PlayerEditorLoadCommand()
{
    // The scenario loaded there replaces the one in memory.
    if (!ConfirmLosingEditorWork(TEXT_OPEN_OTHER_SCENARIO)) return;
    // Lowered before the load screen opens, so leaving that screen without loading does not make
    // InitPlayerEditor take the scenario in memory for a freshly loaded one.
    gScenarioJustLoaded = 0;
    LeaveViews();
    gReturnMode = MODE_EDIT_PLAYERS;
    SetGameMode(MODE_LOAD_GAME, 1);
}

void PlayerEditorButtons()
{
    const int tab = gActiveButton;
    if (tab >= EDITOR_TAB_PLAYER_0 && tab < EDITOR_TAB_PLAYER_0 + 4) {
        // Another player's tab rebuilds this screen for him without leaving it.
        ShowPlayerInEditor(int16_t(tab - EDITOR_TAB_PLAYER_0));
        return;
    }
    EditorTabBarClick(-1, LeaveViews);
}

void PlayerEditorExitCommand()
{
    // The exit key poses as a click on the leave tab, so key and tab share one path, LeaveViews
    // included.
    gActiveButton = EDITOR_TAB_LEAVE;
    PlayerEditorButtons();
}

// The checks run in a fixed order and the first failure is returned, so a scenario with several
// gaps reports them one at a time as each is filled.
int16_t ValidateScenario()
{
    if (gMapPictureIndex == -1) return 369;
    const int name = gScenarioHeader.nameText;
    const char* title =
        name >= 0 && name < TEXT_TABLE_LINES ? GetText(TEXT_SCENARIO, name) : nullptr;
    if (!title || !*title) return 370;
    bool sideHas[2] = {false, false};
    for (const PlayerRecord& p : gPlayerTable)
        if (p.active && p.side < 2) sideHas[p.side] = true;
    if (!sideHas[0] || !sideHas[1]) return 371;
    for (int p = 0; p < 4; ++p)
        if (gPlayerTable[p].active && gScenarioPlayers[p].nations[0] == 0) return 372;
    for (int p = 0; p < 4; ++p) {
        if (!gPlayerTable[p].active) continue;
        // arrivals starts true and a single waiting unit with arrival turn 0 turns it false; a
        // player with no waiting units passes.
        bool any = false, onMap = false, arrivals = true;
        for (const UnitRecord& u : gUnits[p]) {
            if (u.status == UNIT_STATUS_FREE) continue;
            any = true;
            if (u.status == UNIT_STATUS_ON_MAP) onMap = true;
            if (u.status == UNIT_STATUS_WAITING && u.arrivalTurn == 0) arrivals = false;
        }
        if (!any) return 373;
        // Tested before the arrivals, so a player whose units are all waiting hears first that
        // none is on the map.
        if (!onMap) return 376;
        if (!arrivals) return 374;
    }
    bool victory[2] = {false, false};
    for (int x = 0; x < gMapColumns && x < HEX_MAP_COLUMNS && !(victory[0] && victory[1]); ++x)
        for (int y = 0; y < gMapRows && y < HEX_MAP_ROWS; ++y) {
            const uint32_t f = gHexMap[y][x].hexFlags;
            // The side comes from the hex's HEX_SIDE bit, as Claim sets it, not from the owner's
            // entry in gPlayerTable. Victory hexes without an owner count for neither side.
            if (HexOwner(f) != -1 && (f & HEX_VICTORY)) victory[(f & HEX_SIDE) ? 1 : 0] = true;
        }
    if (!victory[0] || !victory[1]) return 375;
    return 0;
}
