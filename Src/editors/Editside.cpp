// The scenario editor's sides screen.
#include "editors/Editside.h"

#include <algorithm>
#include <cstdio>

#include "data/Scenario.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "editors/Editconf.h"
#include "editors/editmenu.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Modal.h"
#include "engine/PanelWell.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"
#include "rules/GameState.h"
#include "rules/Spotting.h"
#include "shell/Init.h"
#include "shell/Scenscrn.h"

// Edits which players take part in the scenario, with their nations, sides, base air points and
// starting prestige. Clicks arrive through gActiveButton; each handler subtracts the first entry
// number of its group to find the player, then writes straight into the scenario's player records,
// gPlayerTable or both. The flags in gSidesButtons are derived from that data by the Update
// functions, gathered in Refresh, and drawing reads the same data back. The nation picked in the
// palette is held in gPaletteNation, 0 meaning none, until a click on a nation slot applies it.
uint8_t gPaletteNation = 0;

namespace {

// Entry numbers of gSidesButtons, each the first or last of a group. Handlers, drawing and hover
// all do arithmetic on them, so they must match the order of the table's rows: ten tabs, twenty
// palette entries, four counts, eight sides, twenty slots, then six columns of four and OK at 86.
enum : int {
    PALETTE_NONE = 10,
    PALETTE_LAST = 29,
    COUNT_FIRST = 30,
    SIDE_FIRST = 34,
    SLOT_FIRST = 42,
    SLOT_LAST = 61,
    AIR_UP = 62,
    AIR_DOWN = 66,
    AIR_BOX = 70,
    BUDGET_UP = 74,
    BUDGET_DOWN = 78,
    BUDGET_BOX = 82,
    OK_BUTTON = 86,
};

// The slot and side arithmetic also writes this count as a literal 4 (i % 4, i / 4, 4 * k), so it
// can't be changed here alone.
constexpr int PLAYERS = 4;
constexpr int PALETTE_NATIONS = 19; // the United Nations is not offered
// Pictures of "mg_scen.s16" the hover lays over an entry.
constexpr int HOVER_FLAG = 2;
constexpr int HOVER_AIR = 4;
constexpr int HOVER_BUDGET = 6;

constexpr uint16_t REPEAT = HOTSPOT_BUTTON | HOTSPOT_REPEAT;
constexpr uint16_t DRAWN = HOTSPOT_BUTTON | HOTSPOT_POST_DRAW;

constexpr int16_t kPaletteColumns[9] = {175, 231, 287, 343, 399, 455, 512, 569, 626};
constexpr int16_t kSlotColumns[SCENARIO_NATIONS] = {259, 317, 357, 397, 437};

// The nation palette and the players' table reach past the backdrop's panel onto its
// map and emblem; each stands in a dark well so that nothing of the backdrop shows
// between its boxes.
constexpr PanelWellRect kSidesWells[] = {{112, 153, 666, 229}, {108, 238, 668, 437}};

// An entry's ground: the backdrop, and inside a well the well's own ground.
void RestoreSidesGround(int16_t index)
{
    // The shared restore comes first and paints the backdrop over the whole entry; the part inside
    // a well is then filled again with the well's ground. Without the second step a redrawn entry
    // would leave a patch of backdrop in the well.
    RestoreHotspotBackground(index);
    if (!gHotspotTable || index < 0 || index >= gHotspotCount) return;
    const HotspotRect& r = gHotspotTable[index].rect;
    for (const PanelWellRect& w : kSidesWells) {
        // Clips the entry to the well's inside, one pixel in from each edge, so that the fill
        // leaves the border alone. An entry wholly outside the well gives left > right or top >
        // bottom and is skipped.
        const int left = std::max<int>(r.left, w.left + 1), top = std::max<int>(r.top, w.top + 1);
        const int right = std::min<int>(r.right, w.right - 1);
        const int bottom = std::min<int>(r.bottom, w.bottom - 1);
        if (left <= right && top <= bottom)
            FillRectPixel(left, top, right + 1, bottom + 1, PANEL_WELL_GROUND);
    }
}

constexpr HotspotRecord Entry(uint16_t flags, int l, int t, int r, int b, int16_t shape,
                              int16_t text, HotspotFn click)
{
    return MakeHotspot(flags, HotspotEdges(l, t, r, b), shape, text,
                       {.preDraw = RestoreSidesGround,
                        .postDraw = DrawSidesScreenItem,
                        .click = click,
                        .hover = SidesScreenHover});
}
// Palette entry 10 + v for value v (0 none, 1..19 the nations).
constexpr HotspotRecord Palette(int v)
{
    // Two rows of ten: values 0 and 10 stand in the leftmost column at 119, the others take theirs
    // from kPaletteColumns. Value 13 gives row 1, column 2, so left 287 and top 196. For 0 and 10
    // the column comes out as -1, which is why left is chosen before the array is indexed.
    const int row = v < 10 ? 0 : 1;
    const int column = v < 10 ? v - 1 : v - 11;
    const int left = (v == 0 || v == 10) ? 119 : kPaletteColumns[column];
    const int top = row == 0 ? 159 : 196;
    return Entry(v == 0 ? HOTSPOT_BUTTON : DRAWN, left, top, left + 34, top + 27, 167,
                 int16_t(v == 0 ? 31 : v - 1), SelectPaletteNation);
}
// Top of player p's row: 281, 322, 363 and 404 for players 0 to 3.
constexpr int RowTop(int p)
{
    return 281 + 41 * p;
}
constexpr HotspotRecord Side(int i)
{
    // Two entries for each player, side 0 and then side 1: i = 5 is player 2, side 1.
    // SetPlayerSideButton decodes the click the same way.
    const int p = i / 2, side = i % 2;
    const int left = side == 0 ? 172 : 207;
    return Entry(HOTSPOT_BUTTON, left, RowTop(p), left + 26, RowTop(p) + 27, int16_t(181 + side),
                 int16_t(363 + side), SetPlayerSideButton);
}
constexpr HotspotRecord Slot(int i)
{
    // Slots run down the players first and then across: i = 4 * s + p, so i = 6 is player 2's
    // second slot. Drawing, clicks and redraws all depend on this order.
    const int p = i % 4, s = i / 4;
    const int left = kSlotColumns[s];
    return Entry(DRAWN, left, RowTop(p), left + 34, RowTop(p) + 27, 167,
                 int16_t(s == 0 ? 365 : 366), SetPlayerNationSlot);
}
// The columns of the players' numbers, one row for each player: an arrow up or down,
// or the box between them.
constexpr HotspotRow ArrowColumn(int left, bool up, int16_t text, HotspotFn click)
{
    return {.first = HotspotEdges(left, RowTop(0) + 9, left + 16, RowTop(0) + 19),
            .stepY = RowTop(1) - RowTop(0),
            .flags = REPEAT,
            .shape = up ? 110 : 109,
            .text = text,
            .calls = {.preDraw = RestoreSidesGround,
                      .postDraw = DrawSidesScreenItem,
                      .click = click,
                      .hover = SidesScreenHover}};
}
constexpr HotspotRow BoxColumn(int left, int right, int16_t shape, int16_t text)
{
    return {.first = HotspotEdges(left, RowTop(0), right, RowTop(0) + 27),
            .stepY = RowTop(1) - RowTop(0),
            .flags = DRAWN,
            .shape = shape,
            .text = text,
            .calls = {.preDraw = RestoreSidesGround,
                      .postDraw = DrawSidesScreenItem,
                      .hover = SidesScreenHover}};
}
constexpr HotspotRow kAirPointsUp = ArrowColumn(478, true, 558, PlayerAirPointsUpButton);
constexpr HotspotRow kAirPointsDown = ArrowColumn(542, false, 559, PlayerAirPointsDownButton);
constexpr HotspotRow kAirPointsBox = BoxColumn(498, 538, 154, 560);
constexpr HotspotRow kBudgetUp = ArrowColumn(561, true, 561, PlayerArmyBudgetUpButton);
constexpr HotspotRow kBudgetDown = ArrowColumn(643, false, 562, PlayerArmyBudgetDownButton);
constexpr HotspotRow kBudgetBox = BoxColumn(581, 640, 184, 563);

bool gTabsFilled = false;

ScenarioPlayer& Player(int p)
{
    return gScenarioPlayers[p];
}

bool Active(int p)
{
    return p >= 0 && p < PLAYERS && gPlayerTable[p].active;
}

// Redraws only when the flags really changed, so a full refresh after a small change repaints few
// entries. With redraw false only the table is updated, for use before the whole screen is drawn.
void SetFlag(int entry, uint16_t flag, bool on, bool redraw)
{
    HotspotRecord& e = gSidesButtons[entry];
    const uint16_t before = e.flags;
    e.flags = on ? uint16_t(e.flags | flag) : uint16_t(e.flags & ~flag);
    if (redraw && e.flags != before) RedrawHotspot(int16_t(entry));
}

void SetActive(int entry, bool on, bool redraw)
{
    HotspotRecord& e = gSidesButtons[entry];
    const uint16_t before = e.flags;
    // The active and inactive flags are kept as opposites: setting one clears the other, so an
    // entry never leaves here with both or neither.
    e.flags = on ? uint16_t((e.flags | HOTSPOT_ACTIVE) & ~HOTSPOT_INACTIVE)
                 : uint16_t((e.flags | HOTSPOT_INACTIVE) & ~HOTSPOT_ACTIVE);
    if (redraw && e.flags != before) RedrawHotspot(int16_t(entry));
}

void UpdateTabs(bool redraw)
{
    // The tab flags are set for the whole bar in one call, so they are copied beforehand and
    // compared afterwards to find the tabs that need a redraw.
    uint16_t before[EDITOR_TAB_COUNT];
    for (int i = 0; i < EDITOR_TAB_COUNT; ++i)
        before[i] = gSidesButtons[i].flags;
    UpdateEditorTabs(gSidesButtons, false);
    if (redraw)
        for (int i = 0; i < EDITOR_TAB_COUNT; ++i)
            if (gSidesButtons[i].flags != before[i]) RedrawHotspot(int16_t(i));
}

void UpdateNationPaletteButtons(bool redraw)
{
    for (int e = PALETTE_NONE; e <= PALETTE_LAST; ++e)
        SetFlag(e, HOTSPOT_SELECTED, e == PALETTE_NONE + gPaletteNation, redraw);
}

void UpdateOkButton(bool redraw)
{
    // OK needs the first player to be in play with a nation in his first slot. As the slots are
    // kept packed to the left, an empty first slot means that he has no nation set through this
    // screen.
    SetActive(OK_BUTTON, Active(0) && Player(0).nations[0] != 0, redraw);
}

void UpdatePlayerCountButtons(bool redraw)
{
    // The count shown is the highest active slot plus one, not the number of active players: with
    // players 0 and 2 active the third button is selected. With none active last stays 0 and the
    // first button is selected.
    int last = 0;
    for (int p = PLAYERS - 1; p >= 0; --p)
        if (Active(p)) {
            last = p;
            break;
        }
    for (int p = 0; p < PLAYERS; ++p) {
        SetFlag(COUNT_FIRST + p, HOTSPOT_SELECTED, p == last, redraw);
        SetActive(AIR_BOX + p, Active(p), redraw);
        SetActive(BUDGET_BOX + p, Active(p), redraw);
    }
    UpdateOkButton(redraw);
    SyncPlayerAttributes();
}

void UpdateSideButtons(bool redraw)
{
    for (int p = 0; p < PLAYERS; ++p)
        for (int side = 0; side < 2; ++side) {
            // A player who is out of play has both side buttons inactive and unselected, whatever
            // side his record still holds.
            const int e = SIDE_FIRST + 2 * p + side;
            SetActive(e, Active(p), redraw);
            SetFlag(e, HOTSPOT_SELECTED, Active(p) && Player(p).side == side, redraw);
        }
}

void UpdatePlayerNationSlots(bool redraw)
{
    for (int i = 0; i < PLAYERS * SCENARIO_NATIONS; ++i)
        SetActive(SLOT_FIRST + i, Active(i % 4), redraw);
    UpdateOkButton(redraw);
}

void Refresh(bool redraw)
{
    UpdateTabs(redraw);
    UpdateNationPaletteButtons(redraw);
    UpdatePlayerCountButtons(redraw);
    UpdateSideButtons(redraw);
    UpdatePlayerNationSlots(redraw);
}

// A dropped player leaves no trace on the map: his units go, and the hexes he owns
// lose their nation, owner, supply, victory and zone marks.
void DropPlayer(int p)
{
    // Only the nations are cleared in the player's record; his side, air points and starting
    // prestige stay and show again if the slot is brought back.
    for (uint8_t& n : Player(p).nations)
        n = 0;
    // The active unit is let go before any unit is removed, so that it can't go on naming one that
    // is gone.
    gActiveUnit = -1;
    for (UnitRecord& u : gUnits[p])
        if (u.status != UNIT_STATUS_FREE) RemoveUnit(&u, NO_ANIMATION, THIS_MACHINE_ONLY);
    constexpr uint32_t CLEARED = HEX_NATION_MASK | HEX_OWNER_MASK | HEX_SUPPLY | HEX_VICTORY |
                                 HEX_REACTION_ZONE_0 | HEX_REACTION_ZONE_1 | HEX_TRIGGER_ZONE_0 |
                                 HEX_TRIGGER_ZONE_1;
    bool changed = false;
    for (int y = 0; y < gMapRows && y < HEX_MAP_ROWS; ++y)
        for (int x = 0; x < gMapColumns && x < HEX_MAP_COLUMNS; ++x) {
            HexRecord& h = gHexMap[y][x];
            // The owner field holds the player number plus one, with 0 for a hex nobody owns:
            // dropping player 2 matches the value 3. The other marks are cleared only on hexes he
            // owns.
            if (((h.hexFlags & HEX_OWNER_MASK) >> 5) != uint32_t(p + 1)) continue;
            h.hexFlags &= ~CLEARED;
            changed = true;
        }
    // The map is reloaded once after the sweep, and not at all when he owned no hex.
    if (changed) ReloadEditorMap();
}

// Fewer players drop the slots from n on: asked first when one of them has units or
// owns hexes.
bool ConfirmDroppingPlayers(int n)
{
    // n is the number of players kept, so the search starts at slot n and with n = 4 finds nothing
    // to lose. Only units and owned hexes count: a player who merely has nations chosen is dropped
    // without a question.
    bool loses = false;
    for (int p = n; p < PLAYERS; ++p) {
        if (!gPlayerTable[p].active) continue;
        for (const UnitRecord& u : gUnits[p])
            loses = loses || u.status != UNIT_STATUS_FREE;
        for (int y = 0; y < gMapRows && y < HEX_MAP_ROWS; ++y)
            for (int x = 0; x < gMapColumns && x < HEX_MAP_COLUMNS; ++x)
                loses =
                    loses || ((gHexMap[y][x].hexFlags & HEX_OWNER_MASK) >> 5) == uint32_t(p + 1);
    }
    if (!loses) return true;
    const bool yes = AskYesNo(GuiText(TEXT_DROP_PLAYERS), 1) != 0;
    // The screen comes back whole from under the question, whatever the answer.
    InvalidateScreen(1);
    return yes;
}

} // namespace

// The order must follow the entry enum above. The button for one player starts inactive, and the
// updates change only its selected flag, so it shows the state without becoming clickable. The
// last entry covers the full screen and only carries the hover.
HotspotRecord gSidesButtons[SIDES_ENTRIES + 1] = {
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
    Palette(0),
    Palette(1),
    Palette(2),
    Palette(3),
    Palette(4),
    Palette(5),
    Palette(6),
    Palette(7),
    Palette(8),
    Palette(9),
    Palette(10),
    Palette(11),
    Palette(12),
    Palette(13),
    Palette(14),
    Palette(15),
    Palette(16),
    Palette(17),
    Palette(18),
    Palette(19),
    Entry(HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW | HOTSPOT_INACTIVE, 119, RowTop(0), 146,
          RowTop(0) + 27, 170, 362, SetPlayerCountButton),
    Entry(HOTSPOT_BUTTON, 119, RowTop(1), 146, RowTop(1) + 27, 171, 362, SetPlayerCountButton),
    Entry(HOTSPOT_BUTTON, 119, RowTop(2), 146, RowTop(2) + 27, 172, 362, SetPlayerCountButton),
    Entry(HOTSPOT_BUTTON, 119, RowTop(3), 146, RowTop(3) + 27, 173, 362, SetPlayerCountButton),
    Side(0),
    Side(1),
    Side(2),
    Side(3),
    Side(4),
    Side(5),
    Side(6),
    Side(7),
    Slot(0),
    Slot(1),
    Slot(2),
    Slot(3),
    Slot(4),
    Slot(5),
    Slot(6),
    Slot(7),
    Slot(8),
    Slot(9),
    Slot(10),
    Slot(11),
    Slot(12),
    Slot(13),
    Slot(14),
    Slot(15),
    Slot(16),
    Slot(17),
    Slot(18),
    Slot(19),
    kAirPointsUp[0],
    kAirPointsUp[1],
    kAirPointsUp[2],
    kAirPointsUp[3],
    kAirPointsDown[0],
    kAirPointsDown[1],
    kAirPointsDown[2],
    kAirPointsDown[3],
    kAirPointsBox[0],
    kAirPointsBox[1],
    kAirPointsBox[2],
    kAirPointsBox[3],
    kBudgetUp[0],
    kBudgetUp[1],
    kBudgetUp[2],
    kBudgetUp[3],
    kBudgetDown[0],
    kBudgetDown[1],
    kBudgetDown[2],
    kBudgetDown[3],
    kBudgetBox[0],
    kBudgetBox[1],
    kBudgetBox[2],
    kBudgetBox[3],
    Entry(HOTSPOT_BUTTON, 633, 480, 658, 505, 98, 535, SidesOkButton),
    MakeHotspot(HOTSPOT_INACTIVE, HOTSPOT_FULL_SCREEN, -1, -1, {.hover = SidesScreenHover}),
    HOTSPOT_TABLE_END,
};

void InitSidesScreen()
{
    // The tab bar is filled in at run time over the ten placeholders. The table outlives the
    // screen, so once is enough.
    if (!gTabsFilled) {
        FillEditorTabBar(gSidesButtons, EDITOR_TAB_SIDES, RestoreHotspotBackground,
                         SidesScreenButtons, SidesScreenHover);
        gTabsFilled = true;
    }
    gInEditor = 1;
    SetHotspotList(gSidesButtons);
    // Coming back from a wait or a text entry keeps the chosen palette nation and the flags as
    // they were; any other way in starts with no nation chosen and the flags worked out again.
    if (gLastGameMode == MODE_WAIT || gLastGameMode == MODE_TEXT_ENTRY) return;
    gPaletteNation = 0;
    RefreshSidesScreen();
}

void RefreshSidesScreen()
{
    Refresh(false);
}

void RefreshSidesAfterChange()
{
    Refresh(true);
}

void DrawSidesScreen()
{
    // Works from back to front: backdrop, wells, headings, then the entries, as each layer covers
    // the one before. The redraw request is cleared last.
    if (!gRedrawBackground) return;
    DrawShape(&gBackView, &gShapesStart, 0, 0, 0);
    DrawPanelWells(&gBackView, kSidesWells);
    static constexpr int kHeadings[6][2] = {{114, 244}, {183, 244}, {258, 244},
                                            {381, 244}, {592, 244}, {491, 244}};
    for (int i = 0; i < 6; ++i)
        DrawShape(&gBackView, &gShapesEdplshdn, i, kHeadings[i][0], kHeadings[i][1]);
    DrawHotspotTable(gSidesButtons);
    gRedrawBackground = 0;
}

void DrawSidesScreenItem(int16_t entry)
{
    const HotspotRecord& h = gSidesButtons[entry];
    SetTextColour(TEXT_COLOUR_GREEN);
    // The "none" entry is left out and gets no flag. Flag pictures count from 0 and nations from
    // 1, so entry 11, nation 1, draws picture 0.
    if (entry > PALETTE_NONE && entry <= PALETTE_LAST) {
        DrawShape(&gBackView, &gShapesFlags1, entry - PALETTE_NONE - 1, h.rect.left + 6,
                  h.rect.top + 6);
    } else if (entry >= SLOT_FIRST && entry <= SLOT_LAST) {
        // Undoes the layout of Slot: entry 48 gives i = 6, which is player 2 and slot 1.
        const int i = entry - SLOT_FIRST, p = i % 4, s = i / 4;
        const int nation = Player(p).nations[s];
        // A nation past the flags (a file's value) shows no flag.
        if (Active(p) && nation >= 1 && nation <= 20)
            DrawShape(&gBackView, &gShapesFlags1, nation - 1, h.rect.left + 6, h.rect.top + 6);
    } else if ((entry >= AIR_BOX && entry < AIR_BOX + PLAYERS) ||
               (entry >= BUDGET_BOX && entry < BUDGET_BOX + PLAYERS)) {
        // The air boxes, 70 to 73, come before the budget boxes, 82 to 85, so one comparison tells
        // them apart. An inactive player's box stays without a number.
        const bool air = entry < BUDGET_BOX;
        const int p = air ? entry - AIR_BOX : entry - BUDGET_BOX;
        if (Active(p))
            PrintInBoxCentered(h.rect.left + 7, h.rect.top + 6, h.rect.right - 7, h.rect.bottom - 5,
                               &gBackView, "%d",
                               air ? int(Player(p).baseAirPoints) : int(Player(p).startPrestige));
    }
    SetTextColour(TEXT_COLOUR_DEFAULT);
}

void SidesScreenHover()
{
    const int16_t now = gActiveButton;
    // Nothing is done while the pointer stays on the same entry. A value equal to gHotspotCount is
    // let through: it has no record, so h is null below and the help is called without an entry.
    if (now == gLastActiveButton || now < 0 || now > gHotspotCount) return;
    const int16_t before = gLastActiveButton;
    // Redrawing the entry just left wipes the picture or highlight laid over it. The arrows are
    // skipped because the hover lays nothing on them; an entry given a hover picture below must be
    // covered here too.
    if ((before >= 0 && before <= SLOT_LAST) || (before >= AIR_BOX && before < AIR_BOX + PLAYERS) ||
        (before >= BUDGET_BOX && before <= OK_BUTTON))
        RedrawHotspot(before);
    const HotspotRecord* h = now < gHotspotCount ? &gHotspotTable[now] : nullptr;
    if (h) {
        int image = -1;
        // The order of the tests matters: tabs are taken here, so the next test can read "up to
        // PALETTE_LAST" as the palette alone.
        if (now < PALETTE_NONE || (now >= COUNT_FIRST && now < SLOT_FIRST) || now == OK_BUTTON)
            DrawHotspotHighlight();
        else if (now <= PALETTE_LAST || (now >= SLOT_FIRST && now <= SLOT_LAST))
            image = HOVER_FLAG;
        else if (now >= AIR_BOX && now < AIR_BOX + PLAYERS)
            image = HOVER_AIR;
        else if (now >= BUDGET_BOX && now < BUDGET_BOX + PLAYERS)
            image = HOVER_BUDGET;
        if (image >= 0) DrawShape(&gBackView, &gShapesMgScen, image, h->rect.left, h->rect.top);
    }
    ShowEditorHelp(h, now);
}

void SelectPaletteNation()
{
    const int v = gActiveButton - PALETTE_NONE;
    if (v < 0 || v > PALETTE_NATIONS) return;
    gPaletteNation = uint8_t(v);
    UpdateNationPaletteButtons(true);
}

void SetPlayerNationSlot()
{
    const int i = gActiveButton - SLOT_FIRST;
    if (i < 0 || i >= PLAYERS * SCENARIO_NATIONS) return;
    const int p = i % 4;
    int s = i / 4;
    if (!Active(p)) return;
    uint8_t* nations = Player(p).nations;
    // A player's nations stay packed from slot 0. An empty slot sends the new nation left to the
    // first free place after the last nation: with {1, 0, 0, 0, 0}, a click on slot 3 fills slot
    // 1. A filled slot is overwritten where it stands.
    if (gPaletteNation != 0) {
        if (nations[s] == 0)
            while (s > 0 && nations[s - 1] == 0)
                --s;
        nations[s] = gPaletteNation;
    } else if (nations[s] != 0) {
        // Clearing closes the gap: slot 1 of {1, 5, 7, 0, 0} cleared gives {1, 7, 0, 0, 0}.
        for (int k = s; k + 1 < SCENARIO_NATIONS; ++k)
            nations[k] = nations[k + 1];
        nations[SCENARIO_NATIONS - 1] = 0;
    }
    // The whole row is redrawn because a nation isn't part of an entry's flags, so the refresh
    // below wouldn't notice that it moved. The refresh is still needed for OK, which depends on
    // the first slot.
    for (int k = 0; k < SCENARIO_NATIONS; ++k)
        RedrawHotspot(int16_t(SLOT_FIRST + p + 4 * k));
    RefreshSidesAfterChange();
}

void SetPlayerSideButton()
{
    const int i = gActiveButton - SIDE_FIRST;
    if (i < 0 || i >= 2 * PLAYERS) return;
    const int p = i / 2, side = i % 2;
    if (!Active(p)) return;
    // The side is kept both in the scenario's player record and in gPlayerTable and must be
    // written to both. The stance follows the new side's offense setting in the scenario header.
    Player(p).side = uint8_t(side);
    gPlayerTable[p].side = uint8_t(side);
    gPlayerTable[p].stance = gScenarioHeader.offense[side];
    UpdateSideButtons(true);
}

void SetPlayerCountButton()
{
    const int n = gActiveButton - COUNT_FIRST + 1;
    if (n < 1 || n > PLAYERS) return;
    // Asked before anything is written, so a refusal leaves every player as he was.
    if (!ConfirmDroppingPlayers(n)) return;
    for (int p = 0; p < PLAYERS; ++p) {
        // Slots below n are all switched on, which also fills a gap left between active players.
        // Only a slot that was active is dropped, so an unused one costs no sweep of the map.
        if (p < n) {
            gPlayerTable[p].active = 1;
        } else if (gPlayerTable[p].active) {
            gPlayerTable[p].active = 0;
            DropPlayer(p);
        }
    }
    RefreshSidesAfterChange();
    // The boxes of the slots that came or went show their numbers or none.
    for (int p = 0; p < PLAYERS; ++p) {
        RedrawHotspot(int16_t(AIR_BOX + p));
        RedrawHotspot(int16_t(BUDGET_BOX + p));
        for (int k = 0; k < SCENARIO_NATIONS; ++k)
            RedrawHotspot(int16_t(SLOT_FIRST + p + 4 * k));
    }
}

int16_t AirPointsUp(int16_t points)
{
    // Drops the remainder to reach a multiple of the step, then adds one step. Past 99, or from a
    // negative value, it wraps to 0.
    const int next = points - points % AIR_POINTS_STEP + AIR_POINTS_STEP;
    return int16_t(next > 99 || points < 0 ? 0 : next);
}

int16_t AirPointsDown(int16_t points)
{
    // The counterpart going down: a result below 0 wraps to MAX_BASE_AIR_POINTS, so a click at 0
    // gives the maximum, and a value above 99 is brought to that maximum too.
    const int next = points - points % AIR_POINTS_STEP - AIR_POINTS_STEP;
    return int16_t(next < 0 || points > 99 ? MAX_BASE_AIR_POINTS : next);
}

// On 32 bits: a budget above 30000 from a file goes to 0 as "above 30000 gives 0" says,
// where 16 bits would wrap it negative.
int32_t ArmyBudgetUp(int32_t budget)
{
    // The sum is done in 64 bits because a budget near the top of 32 bits would overflow when the
    // step is added. The range test comes before the value is narrowed again.
    const int64_t next = int64_t(budget) - budget % ARMY_BUDGET_STEP + ARMY_BUDGET_STEP;
    return next > MAX_ARMY_BUDGET || budget < 0 ? 0 : int32_t(next);
}

int32_t ArmyBudgetDown(int32_t budget)
{
    // Below 0 wraps to the maximum, and a budget above the maximum goes straight to it rather than
    // one step down.
    const int64_t next = int64_t(budget) - budget % ARMY_BUDGET_STEP - ARMY_BUDGET_STEP;
    return next < 0 || budget > MAX_ARMY_BUDGET ? MAX_ARMY_BUDGET : int32_t(next);
}

namespace {

// The player of an arrow of a column of four.
int ArrowPlayer(int first)
{
    // The updates switch off the number boxes of an inactive player but not his arrows, so the
    // check for an active player has to be made here. The result is -1 when there is no player to
    // change.
    const int p = gActiveButton - first;
    return p >= 0 && p < PLAYERS && Active(p) ? p : -1;
}

} // namespace

void PlayerAirPointsUpButton()
{
    const int p = ArrowPlayer(AIR_UP);
    if (p < 0) return;
    // The value isn't part of any flags, so its box is redrawn directly; the other three arrow
    // handlers do the same.
    Player(p).baseAirPoints = AirPointsUp(Player(p).baseAirPoints);
    RedrawHotspot(int16_t(AIR_BOX + p));
}

void PlayerAirPointsDownButton()
{
    const int p = ArrowPlayer(AIR_DOWN);
    if (p < 0) return;
    Player(p).baseAirPoints = AirPointsDown(Player(p).baseAirPoints);
    RedrawHotspot(int16_t(AIR_BOX + p));
}

void PlayerArmyBudgetUpButton()
{
    const int p = ArrowPlayer(BUDGET_UP);
    if (p < 0) return;
    Player(p).startPrestige = ArmyBudgetUp(Player(p).startPrestige);
    RedrawHotspot(int16_t(BUDGET_BOX + p));
}

void PlayerArmyBudgetDownButton()
{
    const int p = ArrowPlayer(BUDGET_DOWN);
    if (p < 0) return;
    Player(p).startPrestige = ArmyBudgetDown(Player(p).startPrestige);
    RedrawHotspot(int16_t(BUDGET_BOX + p));
}

void SidesOkButton()
{
    // The players screen is opened on the first player. Nothing needs storing first, as each click
    // has already written its change into the scenario.
    gCurrentPlayer = 0;
    SetGameMode(MODE_EDIT_PLAYERS, 1);
}

void SidesScreenButtons()
{
    EditorTabBarClick(EDITOR_TAB_SIDES, nullptr);
}

void SidesExitCommand()
{
    // Acts as a click on the leave tab: the tab handler reads gActiveButton, so it must be set
    // before the call.
    gActiveButton = EDITOR_TAB_LEAVE;
    SidesScreenButtons();
}
