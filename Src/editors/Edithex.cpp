/*
 * Marks supply, victory, ownership and deployment hexes on the map for one player at a time.
 * InitHexEditor installs the button table and the shade callback; the layer buttons then go
 * through ShowLayer, which stores the layer and redraws the map from a freshly loaded picture. A
 * map click runs from HexEditClick to ApplyHexEdit, which writes the hex's flag word at once, and
 * ShadeHexEditLayer works out the marks anew. gHexEditLayer and gHexEditPlayer are shared by both
 * paths, deciding what a click changes and what the shading shows.
 */
#include "editors/Edithex.h"

#include "data/Scenario.h"
#include "data/TextLines.h"
#include "editors/Hexdata.h"
#include "editors/editmenu.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/HexDraw.h"
#include "engine/Mapdraw.h"
#include "engine/Mapview.h"
#include "engine/Shape.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Victory.h"
#include "shell/Init.h"
#include "shell/Kolvar97.h"
#include "shell/Loadsave.h"
#include "shell/Mainscrn.h"
#include "shell/Session.h"

// Keeps its value after the screen is left, so the next visit opens on the same player.
uint8_t gHexEditPlayer = 0;
// The grid setting found on entry; the screen turns the grid on for itself, and
// HexEditOptionsButton puts this value back.
uint8_t gHexEditSavedGrid = 0;

namespace {

// Indexes into gHexEditButtons, so the table's order and these numbers must change together.
// Column button k is entry 3 + k: the view button is Column(6), entry 9.
enum : int {
    NEXT_PLAYER = 0,
    PREV_PLAYER = 1,
    FLAG = 2,
    LAYER_FIRST = 3,
    LAYER_LAST = 6,
    VIEW = 9,
    MAP_AREA = 14,
};

constexpr int16_t FACE_OWNERSHIP = 331, FACE_PRESTIGE = 332;
constexpr int16_t PICTURE_SUPPLY = 73, PICTURE_VICTORY = 178;
constexpr int FLAG_IMAGE = 6; // "oldescen.s16" 6..9: the players' pennants

constexpr HotspotRecord Entry(uint16_t flags, int l, int t, int r, int b, int16_t shape,
                              int16_t text, HotspotFn click)
{
    return MakeHotspot(flags, HotspotEdges(l, t, r, b), shape, text,
                       {.preDraw = HexEditButtonPreDraw,
                        .postDraw = DrawHexEditPlayerFlag,
                        .click = click,
                        .hover = ShowHotspotHelp});
}
// The screen's column of buttons, 33 pixels apart from y 85; each has its own action.
constexpr HotspotRow kColumn{.first = HotspotEdges(610, 85, 634, 109), .stepY = 33};
constexpr HotspotRecord Column(int k, int16_t shape, int16_t text, HotspotFn click,
                               uint16_t flags = HOTSPOT_BUTTON)
{
    const HotspotRect r = kColumn.Rect(k);
    return Entry(flags, r.left, r.top, r.right, r.bottom, shape, text, click);
}

// Counts active players wherever they stand in the table, while the next and previous buttons step
// through 0..count-1. Stepping therefore relies on the active players filling the front of the
// table.
int ActivePlayers()
{
    int n = 0;
    for (int p = 0; p < SCENARIO_PLAYERS; ++p)
        if (gPlayerTable[p].active) ++n;
    return n;
}

void SetSelected(int entry, bool on)
{
    SetHotspotSelected(gHexEditButtons[entry], on);
}

void ChangeHexEditLayer(int entry)
{
    for (int e = LAYER_FIRST; e <= LAYER_LAST; ++e) {
        SetSelected(e, e == entry);
        RedrawHotspot(int16_t(e));
    }
    SetSelected(VIEW, gStrategicView != 0);
    RedrawHotspot(VIEW);
}

void ShowLayer(int16_t layer)
{
    // Choosing the layer already shown does nothing, so a caller that needs a full redraw must
    // first set gHexEditLayer to some other value, as InitHexEditor does.
    if (gHexEditLayer == layer) return;
    // Layers count from 1 and buttons from LAYER_FIRST: layer 3 lights entry 3 + 3 - 1 = 5.
    ChangeHexEditLayer(LAYER_FIRST + layer - 1);
    // Stored before the map is redrawn because ShadeHexEditLayer reads it.
    gHexEditLayer = layer;
    LoadMapPicture(gMapPictureIndex); // the same picture comes back unshaded
    if (gHexGridOn) DrawHexGrid(0);
    DrawMapObjects(1, 1);
    InvalidateScreen(1);
}

void SetPlayer(int p)
{
    gCurrentPlayer = int16_t(p);
    // Must precede the flag's redraw, since DrawHexEditPlayerFlag picks the pennant from this
    // variable and not from gCurrentPlayer.
    gHexEditPlayer = uint8_t(p);
    RedrawHotspot(FLAG);
    RedrawAfterHexEdit(true);
}

// Takes away owner, nation, supply, victory and deployment together, whichever layer asked for it.
// The side bits are left as they were, so they mean something only while the hex has an owner.
uint32_t Cleared(uint32_t flags)
{
    flags &= ~(HEX_SUPPLY | HEX_OWNER_MASK | HEX_VICTORY | HEX_DEPLOY_MASK);
    return SetHexNation(flags, 0);
}

// Gives the hex to the player with his first nation and his side's low bit in both side flags.
// Supply, victory and deployment bits pass through untouched, which lets callers add one to the
// argument beforehand.
uint32_t Claimed(uint32_t flags, int p)
{
    flags = SetHexOwner(flags, p);
    flags = SetHexNation(flags, gScenarioPlayers[p].nations[0] & HEX_NATION_MASK);
    flags &= ~(HEX_SIDE | HEX_START_SIDE);
    if (GetPlayerSide(p) & 1) flags |= HEX_SIDE | HEX_START_SIDE;
    return flags;
}

} // namespace

HotspotRecord gHexEditButtons[HEX_EDIT_ENTRIES + 1] = {
    Entry(HOTSPOT_BUTTON, 613, 31, 637, 41, 110, TEXT_NEXT_PLAYER, HexEditNextPlayer),
    Entry(HOTSPOT_BUTTON, 613, 63, 637, 76, 109, TEXT_PREVIOUS_PLAYER, HexEditPrevPlayer),
    Entry(HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW | HOTSPOT_POST_DRAW, 608, 43, 635, 63, 40, -1,
          nullptr),
    Column(0, PICTURE_SUPPLY, 251, HexEditLayer1Button),
    Column(1, PICTURE_VICTORY, 252, HexEditLayer2Button),
    Column(2, FACE_OWNERSHIP, 253, HexEditLayer3Button),
    Column(3, FACE_DEPLOY_HEXES, 254, HexEditLayer4Button),
    Column(4, 81, 255, HexEditPurchaseButton),
    Column(5, FACE_CREATE_ARMY, 256, HexEditUnitEditorButton),
    Column(6, 75, 48, HexEditViewButton),
    Column(7, 78, 257, HexEditDeployButton),
    Column(8, FACE_PRESTIGE, 258, HexEditPrestigeBucketsButton),
    Column(9, FACE_BACK, 259, HexEditScenarioEditorButton),
    Column(10, 83, 49, HexEditOptionsButton),
    MapAreaHotspot(HOTSPOT_ACTIVE, HexEditClick, HexEditRightClick, DrawStatusLine),
    HOTSPOT_TABLE_END,
};

// Toggles one layer's mark on a hex and stores the result. The return value tells whether owner or
// nation changed, not whether anything did: a new deployment mark on an unowned hex is written,
// yet gives false.
bool ApplyHexEdit(int layer, int p, int x, int y)
{
    HexRecord* h = HexAt(x, y);
    if (!h || p < 0 || p >= SCENARIO_PLAYERS) return false;
    const uint32_t before = h->hexFlags;
    const int owner = HexOwner(before);
    const bool other = owner >= 0 && owner != p;
    uint32_t f = before;
    switch (layer) {
    case HEX_LAYER_SUPPLY:
        // Another player's hex takes two clicks: the first clears it, the second claims it with
        // supply. Removing supply from one's own hex also drops its ownership and any victory
        // mark.
        f = (before & HEX_SUPPLY) || other ? Cleared(before) : Claimed(before | HEX_SUPPLY, p);
        break;
    case HEX_LAYER_VICTORY:
        f = (before & HEX_VICTORY) || other ? Cleared(before) : Claimed(before | HEX_VICTORY, p);
        break;
    case HEX_LAYER_OWNER:
        // Any owner is removed, the edited player included, so taking over a hex needs a second
        // click here too.
        f = owner >= 0 ? Cleared(before) : Claimed(before, p);
        break;
    case HEX_LAYER_DEPLOY:
        // A hex owned by the opposing side is cleared instead of marked. Otherwise the mark
        // toggles without touching ownership, and a mark of any player counts as set: with player
        // 2's mark present, player 0's first click removes it and the second sets his own.
        if (owner >= 0 && ((before & HEX_SIDE) != 0) != ((GetPlayerSide(p) & 1) != 0))
            f = Cleared(before);
        else
            f = SetHexDeployPlayer(before, HexDeployPlayer(before) >= 0 ? -1 : p);
        break;
    default:
        return false;
    }
    h->hexFlags = f;
    return HexOwner(f) != owner || HexNation(f) != HexNation(before);
}

void InitHexEditor()
{
    // Coming back from these modes keeps the screen as it was. A full set-up would reset the layer
    // and save the grid this screen switched on as if it were the user's setting.
    if (gLastGameMode == MODE_WAIT || gLastGameMode == MODE_TEXT_ENTRY) return;
    gInEditor = 1;
    gFogOfWar = 0;
    SetHotspotList(gHexEditButtons);
    SetShadeCallback(ShadeHexEditLayer);
    if (gHexEditPlayer >= SCENARIO_PLAYERS) gHexEditPlayer = 0;
    gCurrentPlayer = gHexEditPlayer;
    gNumPlayersInGame = uint8_t(ActivePlayers());
    DrawMapObjects(0, 1);
    // A value that matches no layer, so that ShowLayer does not return early in the call below.
    gHexEditLayer = 5;
    gActiveButton = 5;
    HexEditLayer3Button();
    // Read before the grid is forced on, otherwise the user's own setting would be lost.
    gHexEditSavedGrid = gHexGridOn;
    if (!gHexGridOn) ToggleHexGridButton();
    // Both back buffers take the shaded map afresh: the screen before may have drawn
    // over either of them.
    gBufferScrollX[0] = gBufferScrollX[1] = -1;
    gRedrawBackground = 1;
    gRedrawAll = 1;
    InvalidateScreen(1);
}

void DrawHexEditScreen()
{
    if (gRedrawBackground) {
        DrawScreenBars();
        gRedrawBackground = 0;
    }
    if (gStrategicView)
        DrawStrategicMap();
    else
        RefreshMapView(gRedrawAll, 1);
    DrawAnimationLayer();
}

void HexEditButtonPreDraw(int16_t) {}

void DrawHexEditPlayerFlag(int16_t entry)
{
    if (entry != FLAG || gHexEditButtons[FLAG].buttonShape < 0) return;
    const HotspotRect& r = gHexEditButtons[FLAG].rect;
    DrawShape(&gBackView, &gShapesOldescen, FLAG_IMAGE + (gHexEditPlayer & 3), r.left + 10,
              r.top + 6);
}

void HexEditNextPlayer()
{
    // A count of zero is treated as one, which keeps the player at 0. With three players, next
    // from 2 gives 0 and previous from 0 gives 2.
    const int n = gNumPlayersInGame > 0 ? gNumPlayersInGame : 1;
    SetPlayer(gCurrentPlayer + 1 >= n ? 0 : gCurrentPlayer + 1);
}

void HexEditPrevPlayer()
{
    const int n = gNumPlayersInGame > 0 ? gNumPlayersInGame : 1;
    SetPlayer(gCurrentPlayer - 1 < 0 ? n - 1 : gCurrentPlayer - 1);
}

void HexEditLayer1Button()
{
    ShowLayer(HEX_LAYER_SUPPLY);
}
void HexEditLayer2Button()
{
    ShowLayer(HEX_LAYER_VICTORY);
}
void HexEditLayer3Button()
{
    ShowLayer(HEX_LAYER_OWNER);
}
void HexEditLayer4Button()
{
    ShowLayer(HEX_LAYER_DEPLOY);
}

// Passes 1 for hexes that carry the current layer's mark and 0 for the others. Victory compares
// sides, so players of one side see the same marks, while ownership and deployment compare the
// player number itself.
void ShadeHexEditLayer()
{
    const int p = gHexEditPlayer;
    for (int y = 0; y < gMapRows; ++y)
        for (int x = 0; x < gMapColumns; ++x) {
            const HexRecord* h = HexAt(x, y);
            if (!h) continue;
            bool mark = false;
            switch (gHexEditLayer) {
            case HEX_LAYER_SUPPLY:
                mark = IsFriendlyHex(x, y, p, true) != 0;
                break;
            case HEX_LAYER_VICTORY:
                mark = GetVictoryHexSide(x, y) == GetPlayerSide(p);
                break;
            case HEX_LAYER_OWNER:
                mark = HexOwner(h->hexFlags) == p;
                break;
            case HEX_LAYER_DEPLOY:
                mark = HexDeployPlayer(h->hexFlags) == p;
                break;
            default:
                break;
            }
            ShadeHex(x, y, mark ? 1 : 0);
        }
}

void HexEditViewButton()
{
    ToggleStrategicMap();
    gRedrawBackground = 1;
    InvalidateScreen(1);
    SetSelected(VIEW, gStrategicView != 0);
    RedrawHotspot(VIEW);
}

void HexEditPurchaseButton()
{
    SetGameMode(MODE_EDITOR_PURCHASE, 1);
}
void HexEditUnitEditorButton()
{
    SetGameMode(MODE_EDIT_UNIT, 1);
}
void HexEditDeployButton()
{
    SetGameMode(MODE_EDIT_DEPLOY, 1);
}
void HexEditPrestigeBucketsButton()
{
    SetGameMode(MODE_EDIT_PLAYER_VALUES, 1);
}

void HexEditScenarioEditorButton()
{
    gFogOfWar = 1;
    SetGameMode(MODE_EDIT_SCENARIO, 1);
}

void HexEditOptionsButton()
{
    gFogOfWar = 1;
    // Put back before leaving so the options menu meets the user's grid setting; InitHexEditor
    // saves it again and turns the grid on when this screen is next set up.
    gHexGridOn = gHexEditSavedGrid;
    gReturnMode = MODE_EDIT_HEX;
    SetGameMode(MODE_OPTIONS_MENU, 1);
}

void HexEditClick()
{
    // On the strategic map a click edits nothing: it scrolls to the chosen place and, if that
    // succeeds, returns to the hex view.
    if (gStrategicView) {
        if (MiniMapToMapScroll(gMouseX, gMouseY)) {
            ToggleStrategicMap();
            gRedrawAll = 1;
        }
        return;
    }
    int x = -1, y = -1;
    if (!ScreenToHex(gMouseX, gMouseY, x, y) || !IsHexOnMap(x, y)) return;
    if (ApplyHexEdit(gHexEditLayer, gHexEditPlayer, x, y)) RedrawAfterHexEdit(true);
    // Done whatever ApplyHexEdit returned, because supply, victory and deployment marks can change
    // while owner and nation stay the same.
    DrawMapObjects(0, 1);
    gRedrawAll = 1;
    InvalidateScreen(1);
}

void HexEditRightClick() {}
