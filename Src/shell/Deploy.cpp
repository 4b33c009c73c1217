// The deployment panel: its button table, the list of waiting units, its map clicks,
// its hover texts and its end. What may be placed where is the placement rules' own
// business (rules/Place.h); the panel calls them and shows their result.
#include "shell/Deploy.h"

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
#include "engine/Mapdraw.h"
#include "engine/Mapobj.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"
#include "engine/TextFormat.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Phase.h"
#include "rules/Place.h"
#include "rules/Rating.h"
#include "rules/Spotting.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"
#include "shell/DeployPlace.h"
#include "shell/Init.h"
#include "shell/Kolvar97.h"
#include "shell/Mainmenu.h"
#include "shell/Mainscrn.h"
#include "shell/Purchscrn.h"
#include "shell/UnitPanel.h"
#include "shell/Unitscrn.h"

// Lets a player put waiting units on the map from a side panel that takes part of the map view
// while it is open. InitDeployScreen builds the place table and opens the panel, and
// FillDeployList turns the page starting at gPlaceTop into row flags. A map click then places the
// unit in gPlaceSelected or picks a placed one up again, and DeployRefusal words the reason when a
// hex or the whole map will not take it. EndDeployment closes the panel before it changes the
// mode. ToggleDeployPanel works in open and close pairs, because it parks gPanelFlags in
// gSavedPanelFlags between them.
uint8_t gDeployPanelOpen = 0;
// Holds gPanelFlags from the opening of the panel to its closing; outside that span the value
// means nothing. The casts on both sides only carry the 16 bits through a signed type.
int16_t gSavedPanelFlags = 0;
// The unitIx of the unit placed last, -1 for none. Picking that unit up again clears it, so
// EndDeployment does not try to activate a unit that is back in the list.
int16_t gLastPlacedUnit = -1;

namespace {

constexpr uint16_t BUTTON_FLAGS =
    HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW | HOTSPOT_BLINK_PHASE;
// Rows start inactive and not visible; FillDeployList swaps ACTIVE and INACTIVE as a pair,
// depending on whether a unit stands behind the row.
constexpr uint16_t ROW_FLAGS = HOTSPOT_INACTIVE | HOTSPOT_PRE_DRAW | HOTSPOT_POST_DRAW;
// The list rows are 72 pixels apart.
constexpr int ROW_PITCH = 72;
// The row highlight: an image of "infoicn2.s16" laid over the row box.
constexpr int ROW_HIGHLIGHT_IMAGE = 32;
constexpr int BAR_COLOUR = 7;
constexpr uint8_t ENTRENCH_MAX = 5;

// Without a right-click handler the left one serves both mouse buttons, which is the case for all
// the buttons in the table below.
constexpr HotspotRecord Button(int l, int t, int r, int b, int16_t shape, int16_t text,
                               HotspotFn click, HotspotFn right = nullptr)
{
    return MakeHotspot(BUTTON_FLAGS, HotspotEdges(l, t, r, b), shape, text,
                       {.preDraw = RestoreDeployHotspotBackground,
                        .click = click,
                        .rightClick = right ? right : click,
                        .hover = DeployPanelHover});
}

// A badge has no picture and no click of its own. It gives the hover code a finer index inside a
// row box, so that the text can tell which badge is under the pointer.
constexpr HotspotRecord Badge(int l, int t, int r, int b)
{
    return MakeHotspot(HOTSPOT_INACTIVE, HotspotEdges(l, t, r, b), -1, -1,
                       {.hover = DeployPanelHover});
}

// Row i is the first box moved down by i times stepY: row 5 runs from 68 + 360 = 428 to 123 + 360
// = 483, which encloses its badges at 434 and 459.
constexpr HotspotRow kRows{.first = HotspotEdges(633, 68, 750, 123),
                           .stepY = ROW_PITCH,
                           .flags = ROW_FLAGS,
                           .shape = 219,
                           .calls = {.preDraw = RestoreDeployHotspotBackground,
                                     .postDraw = DrawDeployListRow,
                                     .click = SelectPlaceListRow,
                                     .rightClick = ShowDeployRowUnitInfo,
                                     .hover = DeployPanelHover}};

void DeployMapHover();

bool InPlacementMode()
{
    return gGameMode == MODE_DEPLOY || gGameMode == MODE_EDIT_DEPLOY ||
           gGameMode == MODE_EDIT_HEX_DEPLOY;
}

// The editor's modes relax the rules of play: hover texts give no refusal, and a click may pick up
// a unit that was not placed in this deployment.
bool InEditorPlacement()
{
    return gGameMode == MODE_EDIT_DEPLOY || gGameMode == MODE_EDIT_HEX_DEPLOY;
}

// The flag argument may hold several bits joined by |; they are set or cleared together and the
// entry's other bits stay.
void SetFlag(int entry, uint16_t flag, bool on)
{
    if (on)
        gDeployButtons[entry].flags |= flag;
    else
        gDeployButtons[entry].flags &= uint16_t(~flag);
}

void RedrawIfShown(int entry)
{
    // RedrawHotspot takes an index into the installed table, so with another table installed the
    // same number would mean a different entry.
    if (gHotspotTable == gDeployButtons) RedrawHotspot(int16_t(entry));
}

// The unit of a list row, null for an empty row.
UnitRecord* RowUnit(int row)
{
    const int i = gPlaceTop + row;
    // The index is checked against the units held and against the table's size, as either may be
    // the smaller. With gPlaceTop 6, row 2 asks for entry 8 and is empty when only 8 units wait.
    if (row < 0 || row >= PLACE_LIST_ROWS || i < 0 || i >= gPlaceCount || i >= PLACE_TABLE_SIZE)
        return nullptr;
    return GetUnit(gCurrentPlayer, gPlaceTable[i].unitIx);
}

void DrawPanelPicture()
{
    if (!gBackSurface) return;
    SurfaceView panel;
    SetBackSurfaceView(&panel, DEPLOY_PANEL_X, DEPLOY_PANEL_Y, DEPLOY_PANEL_RIGHT,
                       DEPLOY_PANEL_BOTTOM);
    DrawShape(&panel, &gShapesDeploy, 0, 0, 0);
}

// The top bar cleared of the status line and of any help shown there.
void ClearDeployTopBar()
{
    if (!gBackSurface) return;
    // The fill has to come first: the two bar images are drawn over it, the second at x 796 to
    // close the right end.
    FillRectPixel(0, 0, 800, 21, TextColourToPixel16(BAR_COLOUR));
    DrawShape(&gBackView, &gShapesMainbar, 0, 0, 0);
    DrawShape(&gBackView, &gShapesMainbar, 1, 800 - 4, 0);
}

bool IsPanelButton(int entry)
{
    // Works only while the button entries stay next to each other in the table, from
    // DEPLOY_NEXT_PLAYER to DEPLOY_DONE.
    return entry >= DEPLOY_NEXT_PLAYER && entry <= DEPLOY_DONE;
}

bool IsRowPart(int entry)
{
    // Covers the four blocks of badges and the row boxes behind them, which must follow each other
    // without a gap.
    return entry >= DEPLOY_GRADE_BADGE && entry < DEPLOY_ROW + PLACE_LIST_ROWS;
}

// What the pointer leaves behind: a button loses its highlight; a row loses its
// highlight when the pointer moves out of it.
void LeaveEntry(int before, int now)
{
    // The entry left behind may be -1 or lie outside the installed table, so it is checked before
    // it is used as an index.
    if (before < 0 || before >= gHotspotCount) return;
    if (IsPanelButton(before)) {
        if (gDeployButtons[before].flags & HOTSPOT_ACTIVE) RedrawHotspot(int16_t(before));
    } else if (IsRowPart(before)) {
        const int row = DeployRowOfHotspot(before);
        // Going from a badge to its own row box, or to another badge of that row, keeps the
        // highlight. Only leaving the row redraws the box, which wipes the highlight image.
        if (!IsRowPart(now) || DeployRowOfHotspot(now) != row)
            RedrawHotspot(int16_t(DEPLOY_ROW + row));
    }
}

void DeployMapHover()
{
    const int16_t now = gActiveButton;
    const int16_t before = gLastActiveButton;
    if (now != before) {
        LeaveEntry(before, now);
        // Takes away the text a list row may have put up, since the map has no hover text of that
        // kind.
        HideFloatingText();
        gLastActiveButton = now;
    }
    // Runs on each call, even while the pointer stays on the map entry, because the pointer can
    // move to another hex without the entry changing.
    DrawStatusLine();
}

// The text over a row's unit: its name, or what the badge under the pointer stands for.
// A unit that no hex of the map takes says so under its name.
bool RowHoverText(int entry, UnitRecord* unit, char* out, size_t size)
{
    out[0] = 0;
    // The tests rely on the table order of grade, leader, first attachment, second attachment, row
    // box. Each one needs only the start of the next block, since the earlier blocks have already
    // returned.
    if (entry < DEPLOY_LEADER_BADGE) return FormatGradeText(unit, out, size);
    if (entry < DEPLOY_ATTACHMENT_1) return FormatLeaderPowers(unit, out, size);
    if (entry < DEPLOY_ATTACHMENT_2) return FormatAttachmentName(unit, 0, out, size);
    if (entry < DEPLOY_ROW) return FormatAttachmentName(unit, 1, out, size);
    const char* name = GetUnitName(unit);
    // The -1 coordinates ask about the whole map, so a reason appears only when no hex at all
    // would take the unit.
    const char* why =
        InPlacementMode() && !InEditorPlacement() ? DeployRefusal(unit, -1, -1) : nullptr;
    // A missing name becomes one space, so the text is not empty and the caller still shows the
    // plate. With a reason the result has two lines, the name and then the reason.
    std::snprintf(out, size, "%s%s%s", name && *name ? name : " ", why ? "\n" : "", why ? why : "");
    return true;
}

// The width of the widest line of a text that may run over several lines.
int WidestLine(const char* text)
{
    int widest = 0;
    char line[FLOATING_TEXT_LENGTH];
    while (*text) {
        const char* end = std::strchr(text, '\n');
        // A line too long for the buffer is measured by the part that fits. For "AB\nCDE" the
        // first pass measures 2 characters and the second, finding no line break, measures the
        // last 3 and ends the loop.
        const size_t n = std::min(end ? size_t(end - text) : std::strlen(text), sizeof line - 1);
        std::memcpy(line, text, n);
        line[n] = 0;
        widest = std::max(widest, GetTextWidth(line));
        if (!end) break;
        text = end + 1;
    }
    return widest;
}

// The refusal beside the pointer, where the player looks after his click.
void ShowRefusalAtPointer(const char* why)
{
    if (!why || !*why) return;
    const int width = GetTextWidth(why);
    // Centres the text on the pointer but keeps it in the view: with gViewRight 600 and a width of
    // 100, x stays within 2..498. The inner max stops the upper bound from falling below 2, which
    // std::clamp requires.
    const int x = std::clamp(gMouseX - width / 2, 2, std::max(2, gViewRight - width - 2));
    const int y = std::max(gViewTop + 2, gMouseY - 34);
    ShowFloatingTextOnPlate(x, y, why);
}

// Takes a deployable unit of the current player off the map again and selects it in
// the list, which shows it in its last row.
void PickUpAgain(UnitRecord* unit)
{
    // When the pick-up fails, the list, the selection and the map are left as they are.
    if (!PickUpUnit(unit, MADE_HERE)) return;
    if (gLastPlacedUnit == unit->unitIx) gLastPlacedUnit = -1;
    // The picked-up unit is the table's last entry: the list's last page shows it in
    // its last filled row.
    gPlaceTop = int16_t(std::max(0, gPlaceCount - PLACE_LIST_ROWS));
    FillDeployList();
    // Searching from the bottom finds the last filled row. With 8 units gPlaceTop is 2 and row 5
    // shows entry 7; with 3 units it is 0 and row 2 shows entry 2.
    for (int e = DEPLOY_ROW + PLACE_LIST_ROWS - 1; e >= DEPLOY_ROW; --e) {
        if (!(gDeployButtons[e].flags & HOTSPOT_ACTIVE)) continue;
        SetFlag(e, HOTSPOT_SELECTED, false);
        // SelectPlaceListRow takes no argument and works on gActiveButton, so the row is put there
        // for the call and the entry under the pointer is put back afterwards.
        const int16_t saved = gActiveButton;
        gActiveButton = int16_t(e);
        SelectPlaceListRow();
        gActiveButton = saved;
        break;
    }
    RebuildUnitMap();
    DrawMapObjects(0, 1);
    InvalidateScreen(1);
}

} // namespace

// The DEPLOY_ constants are indices into this table, so an entry cannot move without them. The
// badges stand in blocks of six, one per row from top to bottom, in the same order as the row
// boxes; DeployRowOfHotspot depends on that.
HotspotRecord gDeployButtons[DEPLOY_ENTRIES + 1] = {
    MapAreaHotspot(HOTSPOT_ACTIVE, DeployMapClick, PlaceMapRightClick, DeployMapHover),
    Button(762, 71, 787, 96, 69, 39, NextPlacePlayer),
    Button(762, 428, 787, 453, 71, 137, TogglePlaceEditMode),
    Button(762, 140, 787, 165, 81, 45, DeployBuyButton),
    Button(762, 212, 787, 237, 76, 47, ToggleMapViewFlag),
    Button(762, 284, 787, 309, 75, 48, DeployToggleHexView),
    Button(762, 356, 787, 381, 82, 55, ToggleHexGridButton),
    Button(762, 527, 787, 552, 98, 115, EndDeployment),
    Badge(637, 74, 655, 91),
    Badge(637, 146, 655, 163),
    Badge(637, 218, 655, 235),
    Badge(637, 290, 655, 307),
    Badge(637, 362, 655, 379),
    Badge(637, 434, 655, 451),
    Badge(637, 99, 655, 116),
    Badge(637, 171, 655, 188),
    Badge(637, 243, 655, 260),
    Badge(637, 315, 655, 332),
    Badge(637, 387, 655, 404),
    Badge(637, 459, 655, 476),
    Badge(728, 74, 746, 91),
    Badge(728, 146, 746, 163),
    Badge(728, 218, 746, 235),
    Badge(728, 290, 746, 307),
    Badge(728, 362, 746, 379),
    Badge(728, 434, 746, 451),
    Badge(728, 99, 746, 116),
    Badge(728, 171, 746, 188),
    Badge(728, 243, 746, 260),
    Badge(728, 315, 746, 332),
    Badge(728, 387, 746, 404),
    Badge(728, 459, 746, 476),
    kRows[0],
    kRows[1],
    kRows[2],
    kRows[3],
    kRows[4],
    kRows[5],
    MakeHotspot(HOTSPOT_ACTIVE, HotspotEdges(686, 42, 702, 50), 110, 108,
                {.click = ScrollDeployListUp, .hover = DeployPanelHover}),
    MakeHotspot(HOTSPOT_ACTIVE, HotspotEdges(686, 497, 702, 505), 109, 109,
                {.click = ScrollDeployListDown, .hover = DeployPanelHover}),
    MapAreaHotspot(HOTSPOT_INACTIVE, nullptr, nullptr, DeployPanelHover),
    HOTSPOT_TABLE_END,
};

int DeployRowOfHotspot(int index)
{
    // An entry outside the rows also gives 0, the same as the first row, so a caller that must
    // tell them apart checks IsRowPart first.
    if (index < DEPLOY_GRADE_BADGE || index >= DEPLOY_ROW + PLACE_LIST_ROWS) return 0;
    // Each block holds one entry per row, so the remainder is the row. The leader badge of row 2
    // lies 6 + 2 = 8 entries after the first grade badge, and 8 % 6 is 2.
    return (index - DEPLOY_GRADE_BADGE) % PLACE_LIST_ROWS;
}

void InitDeployScreen(int16_t player)
{
    if (gPanelFlags & PANEL_FULL_MAP) ToggleFullMapPanel();
    SetHotspotList(gDeployButtons);
    // The hex grid button is out of use while the strategic view is on. ACTIVE and INACTIVE are
    // opposites and have to be changed together.
    SetFlag(DEPLOY_HEX_GRID, HOTSPOT_ACTIVE, !gStrategicView);
    SetFlag(DEPLOY_HEX_GRID, HOTSPOT_INACTIVE, gStrategicView != 0);
    SetFlag(DEPLOY_STRATEGIC, HOTSPOT_SELECTED, gStrategicView != 0);
    SetFlag(DEPLOY_HEX_GRID, HOTSPOT_SELECTED, gHexGridOn != 0);
    SetFlag(DEPLOY_AIR_LAYER, HOTSPOT_SELECTED, gAirLayer != 0);
    SetShadeCallback(ShadeUnitReach);

    // The unit screen and the prompt come back into the deployment as it was; the
    // unit screen covered the panel, so its picture goes back under the entries.
    if (gLastGameMode == MODE_UNIT_INFO || gLastGameMode == MODE_PROMPT) {
        if (gDeployPanelOpen && gLastGameMode == MODE_UNIT_INFO) DrawPanelPicture();
        return;
    }

    // The table must be built before the panel opens, because ToggleDeployPanel fills the list
    // from it. The check on gDeployPanelOpen matters as well: a toggle on an open panel would
    // close it.
    BuildPlaceTable(player);
    if (!gDeployPanelOpen) ToggleDeployPanel();
    if (gPlaceCount > 0) ScrollToFirstMatchingHex(GetUnit(player, gPlaceTable[0].unitIx));

    gLastPlacedUnit = -1;
    gPlaceTop = 0;
    if (gPlaceCount > 0) {
        // Selects the first waiting unit as a click on the top row would, so that a map click can
        // place it at once.
        gActiveButton = DEPLOY_ROW;
        SelectPlaceListRow();
    }
    // With gPlaceTop already 0 this does not scroll; it refills the rows so that they show the new
    // selection.
    ScrollDeployListUp();
}

void ToggleDeployPanel()
{
    // The next-player and edit-mode buttons belong to the hex data screen's deployment. In the
    // other modes they are hidden and marked to be passed through.
    const bool editorButtons = gGameMode == MODE_EDIT_HEX_DEPLOY;
    for (int e : {DEPLOY_NEXT_PLAYER, DEPLOY_EDIT_MODE}) {
        SetFlag(e, HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, editorButtons);
        SetFlag(e, HOTSPOT_INACTIVE | HOTSPOT_PASS_THROUGH, !editorButtons);
    }
    const bool opening = !gDeployPanelOpen;
    if (opening) {
        // The flags are saved before they are cleared. Opening twice without a close would save
        // the cleared value and lose the real one.
        gSavedPanelFlags = int16_t(gPanelFlags);
        gPanelFlags = 0;
    } else {
        for (int e = DEPLOY_ROW; e <= DEPLOY_LIST_DOWN; ++e)
            SetFlag(e, HOTSPOT_VISIBLE, false);
        for (int e = DEPLOY_BUY; e <= DEPLOY_DONE; ++e)
            SetFlag(e, HOTSPOT_VISIBLE, false);
    }
    if (opening) DrawPanelPicture();

    // An open panel ends the map view at the panel's left edge; closing gives the view the panel's
    // width back.
    SetMapViewport(gViewLeft, gViewTop, opening ? DEPLOY_PANEL_X : DEPLOY_PANEL_RIGHT, gViewBottom,
                   1);
    if (gBackSurface) {
        if (CheckEdgeScroll()) {
            if (gRedrawAll) gBufferScrollX[0] = gBufferScrollX[1] = -1;
            DrawScreen();
        } else {
            RedrawChatOverlay();
            DrawCursorOverlay();
            CopyDirtyRects(0);
        }
    }
    // Has to follow SetMapViewport, so that the map's click area ends where the view now ends and
    // does not reach under the panel's entries.
    gDeployButtons[DEPLOY_MAP].rect.right = gViewRight;

    if (opening) {
        for (int e = DEPLOY_ROW; e <= DEPLOY_LIST_DOWN; ++e)
            SetFlag(e, HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, true);
        // Only VISIBLE is set for these buttons. Whether one can be used is decided elsewhere:
        // FillDeployList does it for buying, InitDeployScreen for the hex grid.
        for (int e = DEPLOY_BUY; e <= DEPLOY_DONE; ++e)
            SetFlag(e, HOTSPOT_VISIBLE, true);
        gDeployPanelOpen = 1;
        // The loop above made all the rows active; this call takes that back for rows without a
        // unit and marks the selected one.
        FillDeployList();
    } else {
        for (int e = DEPLOY_ROW; e <= DEPLOY_LIST_DOWN; ++e)
            SetFlag(e, HOTSPOT_ACTIVE, false);
        gPanelFlags = uint16_t(gSavedPanelFlags);
        gDeployPanelOpen = 0;
    }
    InvalidateScreen(0);
}

void FillDeployList()
{
    for (int row = 0; row < PLACE_LIST_ROWS; ++row) {
        const int e = DEPLOY_ROW + row;
        SetFlag(e, HOTSPOT_SELECTED, false);
        const UnitRecord* u = RowUnit(row);
        if (u) {
            SetFlag(e, HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, true);
            SetFlag(e, HOTSPOT_INACTIVE, false);
            // The selection is matched by unit and not by row, so it follows its unit through the
            // pages and shows on no row while that unit is off the page.
            SetFlag(e, HOTSPOT_SELECTED, u->unitIx == gPlaceSelected);
        } else {
            SetFlag(e, HOTSPOT_ACTIVE, false);
            SetFlag(e, HOTSPOT_INACTIVE, true);
        }
    }
    // Buying needs the purchase screen, which the hex data screen's deployment never
    // offers.
    const bool buy = gGameMode != MODE_EDIT_HEX_DEPLOY && ScreenBuilt(MODE_PURCHASE);
    SetFlag(DEPLOY_BUY, HOTSPOT_ACTIVE, buy);
    SetFlag(DEPLOY_BUY, HOTSPOT_INACTIVE, !buy);
    InvalidateScreen(0);
}

void ScrollDeployListUp()
{
    // Moves a whole page but stops at the top: from 8 to 2, then to 0.
    gPlaceTop = int16_t(std::max(0, gPlaceTop - PLACE_LIST_ROWS));
    FillDeployList();
}

void ScrollDeployListDown()
{
    if (gPlaceTop + PLACE_LIST_ROWS >= gPlaceCount) return;
    gPlaceTop = int16_t(gPlaceTop + PLACE_LIST_ROWS);
    // Keeps the last page full. With 14 units the top goes 0, 6, then 12, which is pulled back to
    // 8; at 8 the check above ends further scrolling.
    if (gPlaceTop + PLACE_LIST_ROWS >= gPlaceCount)
        gPlaceTop = int16_t(std::max(0, gPlaceCount - PLACE_LIST_ROWS));
    FillDeployList();
}

void DrawDeployListRow(int16_t index)
{
    if (index < DEPLOY_ROW || index >= DEPLOY_ROW + PLACE_LIST_ROWS) return;
    // An empty row draws nothing, which leaves the panel background restored by its preDraw
    // callback.
    if (const UnitRecord* u = RowUnit(index - DEPLOY_ROW))
        DrawUnitRosterBox(u, &gDeployButtons[index]);
}

void RestoreDeployHotspotBackground(int16_t index)
{
    if (index < 0 || index >= DEPLOY_ENTRIES || !gBackSurface) return;
    const HotspotRect& r = gDeployButtons[index].rect;
    // The strip is a little wider than the entry, 2 pixels on the left and 6 on the right, but is
    // kept inside the panel so that no panel picture lands on the map.
    const int left = std::max(DEPLOY_PANEL_X, r.left - 2);
    const int right = std::min(DEPLOY_PANEL_RIGHT, r.right + 6);
    SurfaceView part;
    SetBackSurfaceView(&part, left, r.top, right, r.bottom);
    // The whole panel picture is drawn with an offset that brings the matching part under the
    // strip. For a button at x 762 the strip starts at 760, so the picture starts 760 -
    // DEPLOY_PANEL_X pixels to its left.
    DrawShape(&part, &gShapesDeploy, 0, DEPLOY_PANEL_X - left, DEPLOY_PANEL_Y - r.top);
}

void DeployPanelHover()
{
    const int now = gActiveButton;
    const int before = gLastActiveButton;
    // Nothing is redrawn while the pointer stays on the same entry.
    if (now == before || now < 0 || now >= gHotspotCount) return;
    LeaveEntry(before, now);

    if (IsPanelButton(now)) {
        if (gDeployButtons[now].flags & HOTSPOT_ACTIVE) DrawHotspotHighlight();
        ShowHotspotHelp();
    } else if (IsRowPart(now)) {
        const int row = DeployRowOfHotspot(now);
        const HotspotRecord& box = gDeployButtons[DEPLOY_ROW + row];
        // The highlight is drawn only on entering the row; moving between its badges changes just
        // the text.
        if (!IsRowPart(before) || DeployRowOfHotspot(before) != row) {
            DrawShape(&gBackView, &gShapesInfoicn2, ROW_HIGHLIGHT_IMAGE, box.rect.left,
                      box.rect.top);
            ClearDeployTopBar();
        }
        UnitRecord* u = RowUnit(row);
        if ((box.flags & HOTSPOT_ACTIVE) && u) {
            char text[FLOATING_TEXT_LENGTH];
            if (RowHoverText(now, u, text, sizeof text) && text[0]) {
                // Puts the text left of the row, ending 15 pixels before the box. For row 0 and a
                // width of 100 that gives x = 633 - 15 - 100 = 518 and y = 68 + 27 - 5 = 90.
                const int x = box.rect.left - 15 - WidestLine(text);
                const int y = box.rect.top + (box.rect.bottom - box.rect.top) / 2 - 5;
                ShowFloatingTextOnPlate(std::max(5, x), std::max(5, y), text);
            } else {
                // A badge with nothing to tell must also remove the text of the part the pointer
                // came from.
                HideFloatingText();
            }
        } else {
            ShowHotspotHelp();
        }
    } else {
        if (now != DEPLOY_MAP) ClearDeployTopBar();
        ShowHotspotHelp();
    }
    // Written last, because the comparisons above need the previous entry.
    gLastActiveButton = int16_t(now);
}

void DeployMapClick()
{
    if (gAnimationBusy) return;
    if (gStrategicView) {
        // In the strategic view a click places nothing: one that hits the small map scrolls there
        // and returns to the normal view, and the buttons follow the new state.
        if (MiniMapToMapScroll(gMouseX, gMouseY)) {
            ToggleStrategicMap();
            SetFlag(DEPLOY_STRATEGIC, HOTSPOT_SELECTED, gStrategicView != 0);
            SetFlag(DEPLOY_HEX_GRID, HOTSPOT_ACTIVE, !gStrategicView);
            SetFlag(DEPLOY_HEX_GRID, HOTSPOT_INACTIVE, gStrategicView != 0);
            gRedrawAll = 1;
        }
        return;
    }
    int x = 0, y = 0;
    if (!ScreenToHex(gMouseX, gMouseY, x, y)) return;

    int16_t player = -1, unitIx = -1;
    if (PickUnitAtHex(x, y, true, false, &player, &unitIx)) {
        UnitRecord* clicked = GetUnit(player, unitIx);
        if (clicked && InEditorPlacement() && gPlaceEditMode) {
            // Works on a unit of either side, since the owner is not checked in this branch; a
            // level of 5 stays at 5.
            if (clicked->entrenchLevel < ENTRENCH_MAX) ++clicked->entrenchLevel;
            ShowUnitLabel(clicked, false);
        } else if (clicked && player == gCurrentPlayer) {
            const EquipRecord* e = UnitEquip(clicked);
            const bool air = e && e->medium == MEDIUM_AIR;
            // With a unit selected, a click on an own unit of the other layer counts as a placing
            // click, so an aircraft can go over a hex that holds a ground unit. With nothing
            // selected the click goes to the unit itself.
            const bool offLayer = air != (gAirLayer != 0);
            if (!(gPlaceSelected >= 0 && offLayer)) {
                // A unit that stood on the map before this deployment began stays.
                if ((clicked->flags & UNIT_FLAG_DEPLOYING) || InEditorPlacement())
                    PickUpAgain(clicked);
                // A click on an own unit ends here even when that unit has to stay, so it does not
                // go on to place the selected one.
                return;
            }
        }
    }

    if (gPlaceSelected < 0) return;
    UnitRecord* u = GetUnit(gCurrentPlayer, gPlaceSelected);
    const EquipRecord* e = u ? UnitEquip(u) : nullptr;
    if (!u || !e) return;
    // Ground units never stand in open water, in any of the three modes.
    if (GetHexTerrain(x, y) == TERRAIN_OCEAN && e->equipClass < CLASS_FIGHTER) {
        ShowRefusalAtPointer(DeployRefusal(u, x, y));
        return;
    }
    // The unit takes the deployment facing only when it is placed: a refused hex leaves
    // the waiting unit as every other machine holds it.
    const int16_t facing = u->facing;
    // Saved before ReadyUnitForPlacing runs and put back with the facing when the hex refuses the
    // unit.
    const uint32_t flags = u->flags;
    const uint8_t movePoints = u->movePoints;
    u->facing = gDeployFacing;
    ReadyUnitForPlacing(u, !InEditorPlacement());
    // In play the unit looks round it at once, as every machine that plays its message
    // has it look: the shared spotting must not wait for the end of the deployment.
    const bool inPlay = !InEditorPlacement();
    if (!PlaceUnit(x, y, u, TEST_PLACEMENT, SEND_MESSAGE, inPlay ? SPOT_AROUND : NO_SPOTTING)) {
        u->facing = facing;
        u->flags = flags;
        u->movePoints = movePoints;
        // Asked after the old values are back, so the reason is worked out for the waiting unit as
        // it was. Without a reason nothing is shown.
        ShowRefusalAtPointer(DeployRefusal(u, x, y));
        return;
    }
    if (inPlay) SpotAroundPlayerUnits(gCurrentPlayer);
    gLastPlacedUnit = u->unitIx;
    RemoveFromPlaceTable(u->unitIx);
    // The unit map is rebuilt before the objects are drawn, so both take in the new unit.
    RebuildUnitMap();
    DrawMapObjects(0, 1);
    // The counter went into the map picture only: the view is copied out again, or the
    // unit stays unseen until something else redraws the map.
    InvalidateScreen(1);
}

void EndDeployment()
{
    // Units that no hex takes stay off the map; the player is told which and why
    // before the panel closes on them.
    if (gGameMode == MODE_DEPLOY && IsValidPlayer(gCurrentPlayer) &&
        !gPlayerTable[gCurrentPlayer].computer) {
        int stranded = 0;
        const char* why = nullptr;
        for (int i = 0; i < gPlaceCount && i < PLACE_TABLE_SIZE; ++i)
            if (const char* w =
                    DeployRefusal(GetUnit(gCurrentPlayer, gPlaceTable[i].unitIx), -1, -1)) {
                ++stranded;
                // Keeps the first reason found while the count goes on: two units with different
                // reasons give a count of 2 and the text of the first.
                why = why ? why : w;
            }
        if (stranded) {
            char text[PROMPT_TEXT_CHARS + 1];
            FormatTextLine(text, sizeof text, GuiText(TEXT_UNITS_STAY_OFF_MAP), "ds",
                           "%d unit(s) stay off the map: %s", stranded, why);
            ShowRefusal(text);
        }
    }
    gEditorDeploy = 0;
    // Closed while the placement mode is still set, because ToggleDeployPanel reads gGameMode for
    // the editor's buttons, and gPanelFlags is then restored before the next mode starts.
    if (gDeployPanelOpen) ToggleDeployPanel();
    switch (gGameMode) {
    case MODE_EDIT_DEPLOY:
        SetGameMode(MODE_EDIT_PLAYERS, 1);
        break;
    case MODE_EDIT_HEX_DEPLOY:
        SetGameMode(MODE_EDIT_HEX_DATA, 1);
        break;
    default:
        SetGameMode(MODE_MAIN_MAP, 1);
        break;
    }

    const int player = gCurrentPlayer;
    SpotAroundPlayerUnits(player);

    // Tests the mode as SetGameMode left it, not the one the deployment ran in.
    if (gGameMode == MODE_MAIN_MAP) {
        UnitRecord* placed = gLastPlacedUnit >= 0 ? GetUnit(player, gLastPlacedUnit) : nullptr;
        // If the last placed unit cannot be made active, the branch below falls back to the unit
        // already selected.
        if (placed && SetUnitActive(player, gLastPlacedUnit, SCROLL_TO_UNIT, MADE_HERE)) {
            const EquipRecord* e = UnitEquip(placed);
            // Switches to the layer of the unit just activated, so an aircraft placed last opens
            // the map on the air layer.
            gAirLayer = e && e->moveMode == MOVE_MODE_AIR ? 1 : 0;
            FillMoveMaps(placed, 255, 255);
            DrawMapObjects(0, 1);
            RequestScreenUpdate();
            UpdateMainBarButtons();
            InvalidateScreen(1);
        } else if (UnitRecord* active = SelectedUnit()) {
            FillMoveMaps(active, 255, 255);
            DrawMapObjects(0, 1);
            InvalidateScreen(1);
        }
    } else {
        DrawMapObjects(0, 1);
        InvalidateScreen(1);
    }
}

// Expects gGameMode to still hold the mode being left, with nextMode the one to come.
void CloseDeployPanelForMode(int32_t nextMode)
{
    if (!gDeployPanelOpen || !InPlacementMode()) return;
    // The unit screen and overlays come back to the deployment, so the panel stays open for them;
    // InitDeployScreen depends on this when it returns early.
    if (nextMode == MODE_UNIT_INFO || IsOverlayMode(nextMode)) return;
    ToggleDeployPanel();
}

// Unlike a normal close, this drops the saved panel flags and does not write them back to
// gPanelFlags.
void ResetDeployPanel()
{
    // A run that ended with the panel open had given the panel its part of the map view.
    if (gDeployPanelOpen) SetMapViewport(gViewLeft, gViewTop, DEPLOY_PANEL_RIGHT, gViewBottom, 0);
    gDeployPanelOpen = 0;
    gSavedPanelFlags = 0;
    gLastPlacedUnit = -1;
}

void DeployToggleHexView()
{
    // Must come first, since the button flags below are taken from the new value of
    // gStrategicView.
    ToggleStrategicMap();
    SetFlag(DEPLOY_STRATEGIC, HOTSPOT_SELECTED, gStrategicView != 0);
    SetFlag(DEPLOY_HEX_GRID, HOTSPOT_ACTIVE, !gStrategicView);
    SetFlag(DEPLOY_HEX_GRID, HOTSPOT_INACTIVE, gStrategicView != 0);
    SetFlag(DEPLOY_HEX_GRID, HOTSPOT_SELECTED, gHexGridOn != 0);
    RedrawIfShown(DEPLOY_STRATEGIC);
    RedrawIfShown(DEPLOY_HEX_GRID);
}

void ShowDeployRowUnitInfo()
{
    // The pointer may be on a badge or on the row box; both lead to the same row.
    HighlightPlaceRow(DeployRowOfHotspot(gActiveButton));
    if (InPlacementMode()) DrawMapObjects(0, 1);
    // An empty row may leave no selection, and then no unit screen opens.
    if (gPlaceSelected >= 0) OpenUnitScreen(GetUnit(gCurrentPlayer, gPlaceSelected));
}

void DeployBuyButton()
{
    // Without a purchase screen the panel stays: closing it would leave the map with
    // no way back into the deployment.
    if (gGameMode == MODE_EDIT_HEX_DEPLOY || !ScreenBuilt(MODE_PURCHASE)) return;
    if (gDeployPanelOpen) ToggleDeployPanel();
    OpenPurchaseScreen();
}

// Gives the reason a unit cannot be placed, or null when it can or has no equipment record. A
// negative x asks about the whole map; otherwise the checks run from the most specific reason to
// the general one about the zone.
const char* DeployRefusal(UnitRecord* unit, int x, int y)
{
    const EquipRecord* e = unit ? UnitEquip(unit) : nullptr;
    if (!e) return nullptr;
    // Helicopters do not count here, and an aircraft unit counts only while its current equipment
    // is its first. Anything else gets the general texts and not the airfield ones.
    const bool aircraft = IsAirClass(e->equipClass) && e->equipClass != CLASS_HELICOPTER &&
                          unit->currentEquip == unit->equipIds[0];
    const bool ship = IsNavalClass(e->equipClass);
    if (x < 0) {
        const int columns = MapColumnCount(), rows = MapRowCount();
        // Stops at the first hex that takes the unit, so the full cost falls only on a unit that
        // fits nowhere: a map of 40 by 30 then takes 1200 calls.
        for (int hy = 0; hy < rows; ++hy)
            for (int hx = 0; hx < columns; ++hx)
                if (CanPlaceUnit(hx, hy, unit)) return nullptr;
        return GuiText(aircraft ? TEXT_NO_AIRFIELD : ship ? TEXT_NO_SEA_HEX : TEXT_NO_DEPLOY_HEX);
    }
    if (CanPlaceUnit(x, y, unit)) return nullptr;
    // Must stand before the unit map is read, because x and y index it directly.
    if (!IsHexOnMap(x, y)) return GuiText(TEXT_NOT_IN_ZONE);
    const UnitMapCell& cell = gUnitMap[y][x];
    // Looks only at the unit's own layer, so a ground unit in the hex does not make it taken for
    // an aircraft. A value of MAX_PLAYERS or more means that nobody holds it.
    const uint8_t holder = e->medium == MEDIUM_AIR ? cell.airPlayer : cell.groundPlayer;
    if (holder < MAX_PLAYERS) return GuiText(TEXT_HEX_TAKEN);
    if (GetMoveCost(GetHexTerrain(x, y), e->moveMode, gGroundCondition) == MOVE_COST_IMPASSABLE)
        return GuiText(ship ? TEXT_SHIPS_ON_WATER : TEXT_CANNOT_STAND);
    if (aircraft) return GuiText(TEXT_AIRCRAFT_ON_AIRFIELD);
    return GuiText(TEXT_NOT_IN_ZONE);
}

bool HasUnitsToDeploy()
{
    if (!IsValidPlayer(gCurrentPlayer)) return false;
    // Outside placement the table may be out of date and is built anew, which overwrites its
    // contents. During placement it is the live list behind the panel and is only counted.
    if (!InPlacementMode()) BuildPlaceTable(gCurrentPlayer);
    return gPlaceCount > 0;
}
