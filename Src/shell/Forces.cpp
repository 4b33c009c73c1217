// The forces roster (MODE_FORCES) and the rules it owns: the display order of a player's
// units, a unit's worth and the price of a strength point.
#include "shell/Forces.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/Equip.h"
#include "data/Scenario.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "engine/Draw.h"
#include "engine/Elements.h"
#include "engine/Gui.h"
#include "engine/Mapdraw.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "engine/PanelWell.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"
#include "engine/TextFormat.h"
#include "rules/GameState.h"
#include "rules/Leader.h"
#include "rules/Phase.h"
#include "rules/PurchaseRules.h"
#include "rules/Rating.h"
#include "rules/Spotting.h"
#include "rules/Supply.h"
#include "rules/Unitmove.h"
#include "rules/Victory.h"
#include "shell/Dossier.h"
#include "shell/Init.h"
#include "shell/Loadsave.h"
#include "shell/Mainmenu.h"
#include "shell/Mainscrn.h"
#include "shell/Purchscrn.h"
#include "shell/Unitcard.h"
#include "shell/UnitPanel.h"

// The roster in display order: the first gForcesListCount entries are in use. SortForcesRoster
// fills the rest with 0xFF bytes, which makes their unitIx -1.
PlaceEntry gForcesList[MAX_UNITS_PER_PLAYER];
int16_t gForcesListCount = 0;
// The list index shown in the first row. ClampTop and StepListTop keep it from going below 0 or
// scrolling past the last full page.
int16_t gForcesListTop = 0;
// The chosen unit's index among the current player's units, -1 for none. ChosenUnit turns it into
// the live record.
int16_t gSelectedUnitIx = -1;
uint8_t gUnitWorkCopyValid = 0;
// A copy of the chosen unit that the panel draws from, meaningful while gUnitWorkCopyValid is set.
// Code that alters the live record must alter this too, as ChangeStrength and RenameForcesUnit do,
// or the panel shows old values.
UnitRecord gUnitWorkCopy{};
// The first list row of a class, by equipment class, -1 where the list has none.
// SortUnitsForDisplay fills it; SortForcesRoster leaves it alone.
int16_t gClassFirstRow[CLASS_FIRST_ROW_CLASSES];

namespace {

// The backdrop of the roster: the purchase screen's centre panel, laid at 60 % over
// the map.
constexpr int BACKDROP_IMAGE = 2;
constexpr int BACKDROP_X = 105, BACKDROP_Y = 38;
constexpr int FLAG_X = 121, FLAG_Y = 66;
constexpr int ELEMENT_FLAG = 81;
constexpr int MAX_NAME_CHARS = 20;
constexpr int NAME_SLOT_BYTES = MAX_NAME_CHARS + 1;
constexpr int ROSTER_NATIONS = 5;

// The chosen unit's box and the ten rows, and where the four hover badges of a box
// sit on it: grade, leader, first and second attachment.
constexpr int CHOSEN_BOX_X = 151, CHOSEN_BOX_Y = 106;
constexpr int ROW_X[2] = {320, 463};
constexpr int ROW_Y = 65, ROW_STEP = 88;
constexpr int BOX_W = 117, BOX_H = 55;
constexpr int BADGE_W = 18, BADGE_H = 17;
// Offsets from a box's top left corner, in the order of the badge groups that PlaceRosterLayout
// lays out and RosterHover reads back.
constexpr int BADGE_OFFSET[4][2] = {{4, 6}, {4, 31}, {95, 6}, {95, 31}};

// The detail badges: a 4 x 4 grid of cells; the fixed ones carry a rating picture and
// its help text (the transport, target-type and move-mode badges are set per unit).
constexpr int DETAIL_X = 119, DETAIL_Y = 221, DETAIL_W = 44, DETAIL_H = 53;
constexpr int ABILITY_POS[4][2] = {{174, 454}, {218, 454}, {130, 454}, {262, 454}};

// The command row at y 508.
struct CommandButton {
    int16_t entry, x, shape, text;
    HotspotFn click;
};
constexpr int COMMAND_Y = 508;
// Show-on-map and upgrade both stand at x 426. SetButtonsForReview hides one of them, so the two
// are not offered together.
constexpr CommandButton kCommands[] = {
    {FE_STRENGTH_UP, 146, 273, 510, ForcesCommandButton},
    {FE_STRENGTH_DOWN, 186, 272, 511, ForcesCommandButton},
    {FE_AIR_SUPREMACY, 226, 105, 505, ForcesCommandButton},
    {FE_DOSSIER, 346, 79, 54, ForcesCommandButton},
    {FE_INSPECT, 386, 100, 491, ForcesCommandButton},
    {FE_SHOW_ON_MAP, 426, 94, 64, ForcesCommandButton},
    {FE_PURCHASE, 466, 81, 107, ForcesCommandButton},
    {FE_UPGRADE, 426, 93, 66, ForcesCommandButton},
    {FE_RENAME, 506, 95, 432, RenameForcesUnit},
    {FE_DONE, 553, 98, 110, ForcesDoneCommand},
    {FE_DISBAND, 306, 92, 67, ForcesCommandButton},
    {FE_OPTIONS, 266, 83, 49, OpenForcesOptionsMenu},
};

constexpr uint16_t BOX_FLAGS = HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW | HOTSPOT_POST_DRAW;
constexpr uint16_t BUTTON_FLAGS =
    HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW | HOTSPOT_POST_DRAW;

// An entry by its top left corner and its size, as this screen's layout gives them.
constexpr HotspotRecord SizedEntry(uint16_t flags, int left, int top, int width, int height,
                                   int16_t shape, int16_t text, HotspotDrawFn pre,
                                   HotspotDrawFn post, HotspotFn click, HotspotFn right,
                                   HotspotFn hover)
{
    return MakeHotspot(
        flags, HotspotSized(left, top, width, height), shape, text,
        {.preDraw = pre, .postDraw = post, .click = click, .rightClick = right, .hover = hover});
}

// Rows run left to right, then down: row 3 is in the right column of the second line, at x 463 and
// y 65 + 88 = 153.
constexpr void RowCorner(int row, int& x, int& y)
{
    x = ROW_X[row % 2];
    y = ROW_Y + ROW_STEP * (row / 2);
}

// Blanks the whole table first, so an entry that no later step fills stays invisible and without
// callbacks. The shared layout, the command row, the full-screen entry and the end mark then
// overwrite their own places.
std::array<HotspotRecord, FORCES_ENTRIES + 1> BuildForcesButtons()
{
    std::array<HotspotRecord, FORCES_ENTRIES + 1> t{};
    for (auto& e : t)
        e = SizedEntry(0, 0, 0, 1, 1, -1, -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    PlaceRosterLayout(t.data(),
                      {RestoreForcesHotspotBackground, DrawForcesElement, SelectForcesRosterRow,
                       ScrollForcesRosterUp, ScrollForcesRosterDown, ForcesHover});
    for (const CommandButton& c : kCommands)
        t[size_t(c.entry)] = SizedEntry(BUTTON_FLAGS, c.x, COMMAND_Y, 25, 25, c.shape, c.text,
                                        RestoreForcesHotspotBackground, DrawForcesElement, c.click,
                                        nullptr, ForcesHover);
    t[FE_SCREEN] = SizedEntry(HOTSPOT_ACTIVE, 0, 0, 800, 600, -1, TEXT_FORCES_HELP, nullptr,
                              nullptr, nullptr, ForcesRightClick, ForcesHover);
    t[FORCES_ENTRIES] =
        SizedEntry(HOTSPOT_END, 0, 0, 1, 1, -1, -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    return t;
}

// The live record, not the work copy. The index is looked up again at each call, so callers that
// let a dialog run should call it again afterwards.
UnitRecord* ChosenUnit()
{
    return gSelectedUnitIx >= 0 ? GetUnit(gCurrentPlayer, gSelectedUnitIx) : nullptr;
}

bool RosterShown()
{
    return gHotspotTable == gForcesButtons.data();
}

// Draws just while this table is the installed one; a state change made for the roster must not
// paint over another screen.
void Redraw(int entry)
{
    if (RosterShown()) DrawHotspot(gForcesButtons.data(), int16_t(entry));
}

// Sets visibility and activity afresh and drops the pressed and pass-through marks, so an entry
// hidden by HideEntry becomes an ordinary one again. Other flags, such as HOTSPOT_SELECTED,
// survive.
void SetEntryState(int entry, bool visible, bool active)
{
    HotspotRecord& h = gForcesButtons[size_t(entry)];
    uint16_t f = h.flags & uint16_t(~(HOTSPOT_VISIBLE | HOTSPOT_ACTIVE | HOTSPOT_INACTIVE |
                                      HOTSPOT_PASS_THROUGH | HOTSPOT_PRESSED));
    if (visible) f |= HOTSPOT_VISIBLE;
    f |= active ? HOTSPOT_ACTIVE : HOTSPOT_INACTIVE;
    h.flags = f;
}

// A command that shares its place with another: not drawn, and the mouse goes on to
// the entry under it.
void HideEntry(int entry)
{
    SetEntryState(entry, false, false);
    gForcesButtons[size_t(entry)].flags |= HOTSPOT_PASS_THROUGH;
}

} // namespace

// Gives the unit in a box: member 0 is the chosen unit's copy, and members from 1 on are the rows.
// With gForcesListTop at 10, member 3 reads list entry 12. An empty row or no choice gives null.
const UnitRecord* RosterBoxUnit(int member)
{
    if (member == 0) return gUnitWorkCopyValid ? &gUnitWorkCopy : nullptr;
    const int entry = gForcesListTop + member - 1;
    if (entry < 0 || entry >= gForcesListCount) return nullptr;
    return GetUnit(gCurrentPlayer, gForcesList[entry].unitIx);
}

namespace {

const UnitRecord* RowUnit(int row)
{
    return RosterBoxUnit(row + 1);
}

// The place of the country among the player's nations, or 5 when it is not listed, which sorts
// such units after the listed nations of the same class.
int NationIndex(int player, int country)
{
    if (!IsValidPlayer(player)) return ROSTER_NATIONS;
    for (int n = 0; n < ROSTER_NATIONS; ++n)
        if (gScenarioPlayers[player].nations[n] == country) return n;
    return ROSTER_NATIONS;
}

// Goes by the unit's first equipment slot. A missing catalogue entry gives -1, the same answer as
// a class without a place in the roster.
int OwnClassOrder(const UnitRecord& u)
{
    const EquipRecord* own = GetEquip(u.equipIds[0]);
    return own ? ForcesClassOrder(own->equipClass) : -1;
}

// With 23 units and ten rows the largest top is 13. A list shorter than one page gives a negative
// limit, which the outer max turns into 0.
int ClampTop(int top)
{
    return std::max(0, std::min(top, int(gForcesListCount) - FORCES_ROWS));
}

} // namespace

void ShowRosterTopBarText(const char* text)
{
    if (!text || !*text) {
        HideFloatingText();
        return;
    }
    // The bar is blacked out before the new text goes up, so a shorter text leaves nothing of a
    // longer one. The text is centred on x 400: one 200 pixels wide starts at 300, and a very wide
    // one starts at 2.
    FillRectPixel(0, 0, SCREEN_WIDTH, 21, TextColourToPixel16(TEXT_COLOUR_BLACK));
    ShowFloatingText(std::max(2, 400 - GetTextWidth(text) / 2), 5, 0, text);
}

namespace {

bool IsCommand(int entry)
{
    return entry >= FE_STRENGTH_UP && entry <= FE_OPTIONS;
}

// The line gives the strength now and the strength replacements could bring it to: strength 7 with
// 2 replacements available shows 7 and 9.
void FormatForcesStrengthLine(const UnitRecord* unit, char* line, size_t size)
{
    UnitRecord probe = *unit; // the replacement count may lower a stale maximum
    const int strength = unit->strength;
    const int reachable = strength + ComputeReplacements(&probe);
    // The line comes from the language file: it is a format only when it holds exactly
    // the two numbers passed.
    FormatTextLine(line, size, GuiText(TEXT_STRENGTH_FORMAT), "dd", "Strength %d (%d)", strength,
                   reachable);
    // The line shares its row with the roster's names: a wording too long for the panel
    // gives way to the short form.
    const ScreenElement& e = gScreenElements[ELEMENT_FORCES_NAME + 3];
    if (GetTextWidth(line) > e.x2 - e.x1)
        std::snprintf(line, size, "Strength %d (%d)", strength, reachable);
}

} // namespace

// With no unit the element is drawn without text, in place of the old line.
void PrintRosterStrengthLine(const UnitRecord* unit)
{
    if (!unit) {
        DrawElement(ELEMENT_FORCES_NAME + 3);
        return;
    }
    char line[96];
    FormatForcesStrengthLine(unit, line, sizeof line);
    SetTextColour(TEXT_COLOUR_GREEN);
    PrintInElement(ELEMENT_FORCES_NAME + 3, "%s", line);
    SetTextColour(TEXT_COLOUR_DEFAULT);
}

// The strength line's last rows (its shadow and descenders) reach into the badges'
// first row: a badge repainted from the saved screen takes them away, so the line is
// printed again over it, as it stood, without its background.
void OverprintRosterStrengthLine()
{
    if (!gUnitWorkCopyValid) return;
    const UnitRecord* unit = &gUnitWorkCopy;
    char line[96];
    FormatForcesStrengthLine(unit, line, sizeof line);
    const ScreenElement& e = gScreenElements[ELEMENT_FORCES_NAME + 3];
    SetTextColour(TEXT_COLOUR_BLACK);
    // The shadow goes one pixel right and down and is printed first, so the green text lies on top
    // of it.
    PrintXY(e.x1 + 1, e.y1 + 1, &gBackView, "%s", line);
    SetTextColour(TEXT_COLOUR_GREEN);
    PrintXY(e.x1, e.y1, &gBackView, "%s", line);
    SetTextColour(TEXT_COLOUR_DEFAULT);
}

void PrintRosterPrestigeLine()
{
    // An invalid current player shows 0, so gPrestige is not read outside its range.
    const int prestige = IsValidPlayer(gCurrentPlayer) ? gPrestige[gCurrentPlayer] : 0;
    SetTextColour(TEXT_COLOUR_GREEN);
    PrintInElement(ELEMENT_FORCES_PRESTIGE, "%s : %d", GuiText(TEXT_PRESTIGE), prestige);
    SetTextColour(TEXT_COLOUR_DEFAULT);
}

namespace {

// Switches the command row between the review before a scenario and the roster during play.
// Strength, air supremacy and upgrade belong to the review; show-on-map belongs to play. The
// remaining screen buttons are grey where their screen is not built.
void SetButtonsForReview()
{
    const bool review = gScenarioStartReview != 0;
    for (int e : {FE_STRENGTH_UP, FE_STRENGTH_DOWN, FE_AIR_SUPREMACY, FE_UPGRADE}) {
        if (review)
            SetEntryState(e, true, true);
        else
            HideEntry(e);
    }
    if (review) {
        HideEntry(FE_SHOW_ON_MAP);
        // The upgrade screen belongs to the purchase screens; until they exist the button
        // stays grey rather than leading nowhere.
        SetEntryState(FE_UPGRADE, true, ScreenBuilt(MODE_UPGRADE));
    } else {
        SetEntryState(FE_SHOW_ON_MAP, true, true);
    }
    SetEntryState(FE_DOSSIER, true, ScreenBuilt(MODE_DOSSIER));
    SetEntryState(FE_PURCHASE, true, ScreenBuilt(MODE_PURCHASE));
    SetEntryState(FE_OPTIONS, true, ScreenBuilt(MODE_OPTIONS_MENU));
    SetEntryState(FE_DONE, true, true);
}

void Disband()
{
    // Player and unit index are noted before the question is asked, and the record is fetched
    // again by them afterwards. A unit that is free by then is neither refunded nor removed.
    const int player = gCurrentPlayer;
    const int ix = gSelectedUnitIx;
    if (!ChosenUnit()) return;
    if (AskYesNo(GuiText(TEXT_DISBAND_QUESTION), 1)) {
        UnitRecord* unit = GetUnit(player, ix);
        // The copy is dropped before the unit goes, so nothing can draw the removed unit from it.
        gUnitWorkCopyValid = 0;
        if (unit && unit->status != UNIT_STATUS_FREE) {
            // Only the review refunds, and never for a unit the campaign gave.
            if (gScenarioStartReview && !(unit->flags & UNIT_FLAG_REWARD))
                ChangePrestige(ComputeUnitWorth(unit), player, 0);
            // A unit on the map goes as a destroyed one does, and its side may have lost
            // with it; a unit that waits to deploy goes quietly, since its side may have
            // nothing on the map yet.
            RemoveUnit(unit, unit->status == UNIT_STATUS_ON_MAP ? ANIMATE : NO_ANIMATION,
                       MADE_HERE);
            // When the removal has decided the scenario, the roster is left as it is, without a
            // refresh over whatever follows.
            if (gScenarioResult != RESULT_NONE) return;
        }
        gSelectedUnitIx = -1;
        // SortForcesRoster sets the top back to 0, so the scroll position is saved across it and
        // then clamped to the shorter list: with 23 units a top of 13 becomes 12 after one is
        // disbanded.
        const int top = gForcesListTop;
        SortForcesRoster();
        gForcesListTop = int16_t(ClampTop(top));
        UpdateForcesRosterRows();
        UpdateForcesUnitPanel();
    }
    InvalidateScreen(1);
}

// Buys or returns one strength point of the chosen unit, in the review only and not for a reward
// unit. The limits must agree with UpdateForcesStrengthButtons, which decides when the two buttons
// are active.
void ChangeStrength(bool up)
{
    UnitRecord* unit = ChosenUnit();
    if (!unit || (unit->flags & UNIT_FLAG_REWARD) || !gScenarioStartReview) return;
    const int player = gCurrentPlayer;
    // Price and base are worked out before the record changes, so the point is priced on the unit
    // as it stood.
    const int cost = StrengthPointCost(unit);
    const int base = GetMaxStrength(unit);
    if (up) {
        // The button is greyed when the purse is short; the test stays so that no path
        // gives a point for less than its price.
        if (unit->strength >= base + unit->level || gPrestige[player] < cost) return;
        unit->strength = uint8_t(unit->strength + 1);
        unit->maxStrength = unit->strength;
        ChangePrestige(uint16_t(cost), player, 1);
    } else {
        // Points are returned only down to the base, so a player cannot sell the strength the unit
        // came with.
        if (unit->strength <= base) return;
        unit->strength = uint8_t(unit->strength - 1);
        unit->maxStrength = unit->strength;
        ChangePrestige(uint16_t(cost), player, 0);
    }
    // Brings the panel's copy up to date before the line and the buttons are redrawn from the new
    // values.
    gUnitWorkCopy = *unit;
    UpdateForcesStrengthButtons(unit);
}

} // namespace

// Fills the part of the table that the roster's layout defines, with the caller's own callbacks,
// so another table with the same entry numbers can use it. Command buttons, the full-screen entry
// and the end mark are left to the caller.
void PlaceRosterLayout(HotspotRecord* t, const RosterLayoutFns& fns)
{
    // The badge zones come in four groups of eleven: the chosen box, then the ten rows. Group 2,
    // member 3 is entry 25; its row corner is (320, 153), and the offset {95, 6} puts the zone at
    // (415, 159).
    for (int group = 0; group < 4; ++group)
        for (int member = 0; member <= FORCES_ROWS; ++member) {
            int x = CHOSEN_BOX_X, y = CHOSEN_BOX_Y;
            if (member > 0) RowCorner(member - 1, x, y);
            t[size_t(group * 11 + member)] =
                SizedEntry(0, x + BADGE_OFFSET[group][0], y + BADGE_OFFSET[group][1], BADGE_W,
                           BADGE_H, -1, -1, nullptr, nullptr, nullptr, nullptr, fns.hover);
        }
    t[FE_CHOSEN_BOX] = SizedEntry(BOX_FLAGS, CHOSEN_BOX_X, CHOSEN_BOX_Y, 118, 56, 219, -1,
                                  fns.restore, fns.draw, nullptr, nullptr, fns.hover);
    // The rows take clicks, but start without HOTSPOT_ACTIVE; UpdateForcesRosterRows activates the
    // ones that hold a unit.
    for (int row = 0; row < FORCES_ROWS; ++row) {
        int x = 0, y = 0;
        RowCorner(row, x, y);
        t[size_t(FE_ROW_FIRST + row)] =
            SizedEntry(BOX_FLAGS, x, y, BOX_W, BOX_H, 219, -1, fns.restore, fns.draw, fns.rowClick,
                       nullptr, fns.hover);
    }
    t[FE_COUNTRY] =
        SizedEntry(0, 121, 66, 21, 14, -1, -1, fns.restore, nullptr, nullptr, nullptr, fns.hover);
    // Fills the grid four to a line: badge 6 stands at x 119 + 2 * 44 = 207 and y 221 + 53 = 274.
    for (int k = 0; k < 16; ++k)
        t[size_t(FE_DETAIL_FIRST + k)] =
            SizedEntry(HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW, DETAIL_X + DETAIL_W * (k % 4),
                       DETAIL_Y + DETAIL_H * (k / 4), DETAIL_W, DETAIL_H, kDetailBadgeShape[k],
                       kDetailBadgeText[k], fns.restore, nullptr, nullptr, nullptr, fns.hover);
    // The ability places are not in order from left to right: the first two stand in the middle,
    // the third at the left and the fourth at the right.
    for (int k = 0; k < 4; ++k)
        t[size_t(FE_ABILITY_FIRST + k)] =
            SizedEntry(0, ABILITY_POS[k][0], ABILITY_POS[k][1], 20, 20, -1, -1, fns.restore,
                       nullptr, nullptr, nullptr, fns.hover);
    t[FE_SCROLL_UP] = SizedEntry(BUTTON_FLAGS, 583, 67, 26, 26, 110, -1, fns.restore, fns.draw,
                                 fns.scrollUp, nullptr, nullptr);
    t[FE_SCROLL_DOWN] = SizedEntry(BUTTON_FLAGS, 583, 461, 26, 26, 109, -1, fns.restore, fns.draw,
                                   fns.scrollDown, nullptr, nullptr);
}

std::array<HotspotRecord, FORCES_ENTRIES + 1> gForcesButtons = BuildForcesButtons();

// --- Rules ---------------------------------------------------------------------------

int ForcesClassOrder(int equipClass)
{
    // The result is the tens digit of the sort key. Classes not listed give -1, which keeps their
    // units out of the forces roster and makes MayDisbandUnit refuse them.
    switch (equipClass) {
    case CLASS_TANK:
        return 0;
    case CLASS_ANTI_TANK:
        return 1;
    case CLASS_ARTILLERY:
        return 2;
    case CLASS_RECON:
        return 3;
    case CLASS_AIR_DEFENSE:
        return 4;
    case CLASS_FLAK:
        return 5;
    case CLASS_INFANTRY:
        return 6;
    case CLASS_HELICOPTER:
        return 7;
    default:
        return -1;
    }
}

// Sorts the list in place by class, then by nation, and notes where each class begins. It works
// for the current player's units; entries without a unit keep the key they came with.
void SortUnitsForDisplay(PlaceEntry* list, int count)
{
    if (!list || count <= 0) return;
    for (int i = 0; i < count; ++i) {
        if (list[i].unitIx < 0) continue;
        const UnitRecord* u = GetUnit(gCurrentPlayer, list[i].unitIx);
        if (!u) continue;
        // Class order 2 with nation index 3 gives 23, and the same class with an unlisted nation
        // gives 25. A class without an order gives -10 to -5, so those units come first.
        const int key = OwnClassOrder(*u) * 10 + NationIndex(gCurrentPlayer, u->country);
        // The key may be negative but is stored in an unsigned byte: -10 is kept as 246. The
        // comparison below must cast it back to int8_t to read -10 again.
        list[i].sortKey = uint8_t(int8_t(key));
    }
    // A bubble sort that swaps only on a strictly greater key, so units of the same class and
    // nation keep the order they came in.
    for (int pass = count - 1; pass >= 1; --pass)
        for (int i = 0; i < pass; ++i)
            if (int8_t(list[i].sortKey) > int8_t(list[i + 1].sortKey))
                std::swap(list[i], list[i + 1]);
    // Done after the sort, because the rows recorded here are positions in the finished order.
    std::fill(std::begin(gClassFirstRow), std::end(gClassFirstRow), int16_t(-1));
    for (int i = 0; i < count; ++i) {
        const UnitRecord* u =
            list[i].unitIx >= 0 ? GetUnit(gCurrentPlayer, list[i].unitIx) : nullptr;
        const EquipRecord* e = u ? UnitEquip(u) : nullptr;
        // The class byte comes from the catalogue file: one past the table is skipped.
        if (!e || e->equipClass >= CLASS_FIRST_ROW_CLASSES) continue;
        if (gClassFirstRow[e->equipClass] < 0) gClassFirstRow[e->equipClass] = int16_t(i);
    }
}

// The price is twice the value of the first equipment slot, adjusted for the unit's grade: a value
// of 12 enters the adjustment as 24. A leader with POWER_CHEAP_UPGRADE makes it 0, as do a null
// unit and missing equipment.
uint16_t StrengthPointCost(const UnitRecord* unit)
{
    if (!unit || UnitLeaderHasAbility(unit, POWER_CHEAP_UPGRADE)) return 0;
    const EquipRecord* own = GetEquip(unit->equipIds[0]);
    if (!own) return 0;
    // A negative result is raised to 0 before the cast, since it would wrap to a very large price
    // in 16 bits.
    return uint16_t(std::max<int>(0, ApplyGradePrice(GetUnitGrade(unit), 2 * own->value)));
}

// Accepts units of the current player that are in use, have arrivalTurn 0 and belong to a class
// the roster orders. SortForcesRoster uses the same test to decide which units it lists.
bool MayDisbandUnit(const UnitRecord* unit)
{
    return unit && IsValidPlayer(gCurrentPlayer) && unit->player == gCurrentPlayer &&
           unit->status != UNIT_STATUS_FREE && unit->arrivalTurn == 0 && OwnClassOrder(*unit) >= 0;
}

// Rebuilds the list from the player's units and scrolls back to the top. With everyUnit set, the
// disband and scenario-unit tests are skipped, but a unit whose class has no order is still left
// out.
void SortForcesRoster(bool everyUnit)
{
    gForcesListTop = 0;
    gForcesListCount = 0;
    std::memset(gForcesList, 0xFF, sizeof gForcesList);
    const int player = gCurrentPlayer;
    if (!IsValidPlayer(player)) return;
    for (int i = 0; i < MAX_UNITS_PER_PLAYER; ++i) {
        const UnitRecord& u = gUnits[player][i];
        if (u.status == UNIT_STATUS_FREE) continue;
        if (!everyUnit && !MayDisbandUnit(&u)) continue;
        // During the review the units flagged as the scenario's own are not listed.
        if (!everyUnit && gScenarioStartReview && (u.flags & UNIT_FLAG_SCENARIO)) continue;
        const int order = OwnClassOrder(u);
        if (order < 0) continue;
        const uint8_t key = uint8_t(order * 10 + NationIndex(player, u.country));
        int at = 0;
        // Passing over equal keys puts a new unit behind those of its class and nation, so ties
        // stay in unit order: into keys 5, 5, 23 another 5 goes at index 2.
        while (at < gForcesListCount && gForcesList[at].sortKey <= key)
            ++at;
        // Moves the tail from the back, so no entry is overwritten before it has been copied.
        for (int k = gForcesListCount; k > at; --k)
            gForcesList[k] = gForcesList[k - 1];
        gForcesList[at] = PlaceEntry{int16_t(i), key};
        ++gForcesListCount;
    }
}

// --- Screen --------------------------------------------------------------------------

void InitForcesScreen()
{
    // Holds hotspot drawing back while the table is half set up. Both ways out of this function
    // must lift it again, or the screen's entries would stay undrawn.
    gHotspotDrawSuspended = 1;
    SetHotspotList(gForcesButtons.data());
    DrawForcesBackdrop();
    gForcesButtons[FE_SCREEN].textId = gScenarioStartReview ? TEXT_REVIEW_HELP : TEXT_FORCES_HELP;
    // After MODE_WAIT the list, the choice and the buttons are left as they are, and no full
    // redraw is asked for here.
    if (gLastGameMode == MODE_WAIT) {
        gHotspotDrawSuspended = 0;
        return;
    }
    // Back from the rename entry or the disband question, and from the dossier or the
    // inspect-unit screen that only looked, the roster keeps its place and its chosen
    // unit; a unit that has gone meanwhile is no longer chosen.
    const bool keepsChoice = gLastGameMode == MODE_TEXT_ENTRY || gLastGameMode == MODE_PROMPT ||
                             gLastGameMode == MODE_DOSSIER || gLastGameMode == MODE_INSPECT_UNIT;
    if (!keepsChoice) {
        // The list must be built first, because the active unit is searched for in it.
        SortForcesRoster();
        SelectActiveUnitInRoster();
        SetButtonsForReview();
    } else if (const UnitRecord* u = ChosenUnit(); !u || u->status == UNIT_STATUS_FREE) {
        gSelectedUnitIx = -1;
        gUnitWorkCopyValid = 0;
    }
    // Runs for a kept choice too, since activity and badges depend on the unit's present state.
    UpdateForcesUnitPanel();
    UpdateForcesRosterRows();
    gRedrawBackground = 1;
    gHotspotDrawSuspended = 0;
}

void DrawForcesBackdrop()
{
    RefreshMapView(true, 0);
    DrawAnimationLayer();
    ClearScreenBars();
    DrawShapeBlended(&gBackView, &gShapesPurchase, BACKDROP_IMAGE, BACKDROP_X, BACKDROP_Y);
    // The detail column, the roster's rows and the button row sit on one well.
    static constexpr PanelWellRect kWells[] = {{114, 42, 611, 543}};
    DrawPanelWells(&gBackView, kWells);
    // Saved last, so the copy holds the map with the panel and well on it. Later restores under
    // badges and text take their background from here.
    SaveScreenBackground();
}

void DrawForcesScreen()
{
    if (!gRedrawBackground) return;
    RestoreScreenBackground();
    DrawHotspotTable(gForcesButtons.data());
    // Cleared before the details are drawn: DrawRosterDetails returns at once while the flag is
    // set.
    gRedrawBackground = 0;
    DrawUnitDetails();
    PrintRosterPrestigeLine();
}

// Starts without a choice, and picks the active unit just when the roster is opened from the main
// map outside the review. An active unit that is not in the list leaves nothing chosen.
void SelectActiveUnitInRoster()
{
    gSelectedUnitIx = -1;
    gForcesListTop = 0;
    gUnitWorkCopyValid = 0;
    if (gActiveUnit < 0 || gLastGameMode != MODE_MAIN_MAP || gScenarioStartReview) return;
    for (int i = 0; i < gForcesListCount; ++i) {
        if (gForcesList[i].unitIx != gActiveUnit) continue;
        const UnitRecord* u = GetUnit(gCurrentPlayer, gActiveUnit);
        if (!u) return;
        gSelectedUnitIx = gActiveUnit;
        // The unit becomes the first row where enough units follow it. At index 18 of 23 the top
        // is clamped to 13, and the unit shows in the sixth row.
        gForcesListTop = int16_t(ClampTop(i));
        gUnitWorkCopy = *u;
        gUnitWorkCopyValid = 1;
        return;
    }
}

// Brings the rows into line with the list after a scroll, a sort or a new choice. Empty rows stay
// visible but inactive, so drawing them clears the names they held.
void UpdateForcesRosterRows()
{
    for (int row = 0; row < FORCES_ROWS; ++row) {
        HotspotRecord& h = gForcesButtons[size_t(FE_ROW_FIRST + row)];
        const UnitRecord* u = RowUnit(row);
        SetEntryState(FE_ROW_FIRST + row, true, u != nullptr);
        if (u && u->unitIx == gSelectedUnitIx)
            h.flags |= HOTSPOT_SELECTED;
        else
            h.flags &= uint16_t(~HOTSPOT_SELECTED);
        Redraw(FE_ROW_FIRST + row);
    }
}

// Refreshes what depends on the chosen unit: help texts, badges, button states, strength and
// details. Call it after changing the choice or the work copy.
void UpdateForcesUnitPanel()
{
    const bool valid = gUnitWorkCopyValid != 0;
    const UnitRecord* unit = valid ? &gUnitWorkCopy : nullptr;
    SetEntryState(FE_CHOSEN_BOX, true, valid);
    auto& t = gForcesButtons;
    t[FE_DISBAND].textId = valid && gScenarioStartReview && !(unit->flags & UNIT_FLAG_REWARD)
                               ? TEXT_DISBAND_REFUND_HELP
                               : TEXT_DISBAND_HELP;
    SetRosterBadges(t.data(), kRosterPanel, unit, RestoreForcesHotspotBackground);

    const UnitRecord* chosen = ChosenUnit();
    // Commands need both the copy and a live record; the box and the badges need the copy alone.
    const bool have = valid && chosen;
    // Skipped in the review, since SetEntryState would make the hidden show-on-map button visible
    // again over the upgrade button that shares its place.
    if (!gScenarioStartReview)
        SetEntryState(FE_SHOW_ON_MAP, true, have && chosen->status == UNIT_STATUS_ON_MAP);
    SetEntryState(FE_DISBAND, true, have);
    SetEntryState(FE_RENAME, true, have);
    SetEntryState(FE_INSPECT, true, have && ScreenBuilt(MODE_INSPECT_UNIT));
    if (gScenarioStartReview) SetEntryState(FE_UPGRADE, true, ScreenBuilt(MODE_UPGRADE));
    UpdateForcesStrengthButtons(have ? chosen : nullptr);
    Redraw(FE_CHOSEN_BOX);
    for (int e = FE_DETAIL_FIRST; e <= FE_OPTIONS; ++e)
        Redraw(e);
    // After the badges, whose places the readouts share.
    DrawUnitDetails();
}

// Outside the review the two buttons are left hidden, and just the strength and prestige lines are
// printed. A null unit greys both buttons.
void UpdateForcesStrengthButtons(const UnitRecord* unit)
{
    const bool review = gScenarioStartReview != 0;
    bool up = false, down = false;
    if (review && unit && !(unit->flags & UNIT_FLAG_REWARD)) {
        const int base = GetMaxStrength(unit);
        down = unit->strength > base;
        // One more point may be bought up to base plus level, if prestige covers it. With base 10,
        // level 2, strength 11, a price of 24 and 30 prestige, both buttons are active.
        up = unit->strength < base + unit->level && IsValidPlayer(gCurrentPlayer) &&
             gPrestige[gCurrentPlayer] >= StrengthPointCost(unit);
    }
    if (review) {
        SetEntryState(FE_STRENGTH_UP, true, up);
        SetEntryState(FE_STRENGTH_DOWN, true, down);
        Redraw(FE_STRENGTH_UP);
        Redraw(FE_STRENGTH_DOWN);
    }
    if (gRedrawBackground) return; // the whole screen is drawn next
    PrintRosterStrengthLine(unit);
    PrintRosterPrestigeLine();
}

void DrawUnitDetails()
{
    DrawRosterDetails(gForcesButtons.data(), kRosterPanel);
}

void SetRosterBadges(HotspotRecord* t, const RosterPanel& p, const UnitRecord* unit,
                     HotspotDrawFn restore)
{
    // Countries count from 1 and their names from text 0, so country 3 takes text 2. Without a
    // unit or country there is no text.
    t[p.country].textId = unit && unit->country > 0 ? int16_t(unit->country - 1) : int16_t(-1);
    // Badges that go empty must not leave the last unit's picture behind.
    for (int k = 0; k < 20; ++k)
        restore(int16_t(p.detail + k));
    // The detail entries are handed over as starting places at offsets 0, 1, 5 and 16; the last is
    // the first ability badge.
    SetEquipmentBadges(&t[p.detail], &t[p.detail + 1], &t[p.detail + 5], &t[p.detail + 16],
                       unit ? UnitEquip(unit) : nullptr);
}

// Draws flag, names, strength and readouts from the work copy, or clears them when nothing is
// chosen. The table and panel passed in say whose badges to repaint.
void DrawRosterDetails(HotspotRecord* table, const RosterPanel& p)
{
    if (gRedrawBackground) return; // drawn after the backdrop
    const UnitRecord* unit = gUnitWorkCopyValid ? &gUnitWorkCopy : nullptr;
    DrawElement(ELEMENT_FLAG);
    if (!unit) {
        for (int e = ELEMENT_FORCES_NAME; e <= ELEMENT_FORCES_NAME + 3; ++e)
            DrawElement(e);
        PrintUnitReadouts(nullptr, ELEMENT_FORCES_READOUTS);
        // The cleared readouts took the backdrop back over the badges' edges.
        if (gHotspotTable == table)
            for (int b = p.detail; b < p.detail + 16; ++b)
                DrawHotspot(table, int16_t(b));
        return;
    }
    // The flag images start at 0 for country 1. Country 0 has no flag, and its element has just
    // been cleared.
    if (unit->country > 0) DrawShape(&gBackView, &gShapesFlags1, unit->country - 1, FLAG_X, FLAG_Y);
    SetTextColour(TEXT_COLOUR_GREEN);
    const char* name = GetUnitName(unit);
    PrintInElement(ELEMENT_FORCES_NAME, "%s", name ? name : "");
    PrintInElement(ELEMENT_FORCES_NAME + 1, "%s", GetClassName(UnitEquip(unit)));
    PrintInElement(ELEMENT_FORCES_NAME + 2, "%s", GetUnitEquipName(unit));
    SetTextColour(TEXT_COLOUR_DEFAULT);
    PrintRosterStrengthLine(unit);
    PrintUnitReadouts(unit, ELEMENT_FORCES_READOUTS);
}

// The post-draw function of the boxes, rows and buttons alike. Entries other than the chosen box
// and the rows need nothing beyond their shape, so they fall through.
void DrawForcesElement(int16_t index)
{
    if (index == FE_CHOSEN_BOX) {
        if (gUnitWorkCopyValid) DrawUnitRosterBox(&gUnitWorkCopy, &gForcesButtons[FE_CHOSEN_BOX]);
        return;
    }
    if (index < FE_ROW_FIRST || index >= FE_ROW_FIRST + FORCES_ROWS) return;
    DrawRosterRow(gForcesButtons.data(), index - FE_ROW_FIRST);
}

// The unit comes from the roster's list whichever table is passed; the table supplies the box's
// position. For an empty row the name and equipment elements are drawn bare, which removes the
// former unit's text.
void DrawRosterRow(const HotspotRecord* table, int row)
{
    const UnitRecord* u = RowUnit(row);
    if (!u) {
        DrawElement(ELEMENT_ROW_NAME + row);
        DrawElement(ELEMENT_ROW_EQUIP + row);
        return;
    }
    DrawUnitRosterBox(u, &table[FE_ROW_FIRST + row]);
    SetTextColour(TEXT_COLOUR_GREEN);
    const char* name = GetUnitName(u);
    PrintInElement(ELEMENT_ROW_NAME + row, "%s", name ? name : "");
    PrintInElement(ELEMENT_ROW_EQUIP + row, "%s", GetUnitEquipName(u));
    SetTextColour(TEXT_COLOUR_DEFAULT);
}

void RestoreForcesHotspotBackground(int16_t index)
{
    if (index < 0 || index >= FORCES_ENTRIES) return;
    // The detail badges, but not the four ability badges, get the wider margin.
    RestoreRosterEntryBack(gForcesButtons[size_t(index)],
                           index >= FE_DETAIL_FIRST && index < FE_ABILITY_FIRST);
}

void RestoreRosterEntryBack(const HotspotRecord& h, bool detailBadge)
{
    // The backdrop comes back under the entry's picture only: a detail badge's place is
    // larger than its picture and holds its readout below it.
    int right = h.rect.right, bottom = h.rect.bottom;
    // GetButtonShape takes the address and may change the number, so it works on a copy and the
    // entry keeps its own shape.
    int16_t image = h.buttonShape;
    int32_t w = 0, ht = 0;
    if (const ShapeSet* set = GetButtonShape(&image);
        set && GetShapeImageSize(set, image + gButtonNormalOffset, &w, &ht)) {
        // Edges are inclusive: a picture 30 pixels wide at x 119 ends at 148. Without a picture
        // the entry's whole rectangle is restored.
        right = std::min<int>(right, h.rect.left + w - 1);
        bottom = std::min<int>(bottom, h.rect.top + ht - 1);
    }
    const int margin = detailBadge ? 2 : 0;
    // One screen element serves for all these restores, so its rectangle must be set right before
    // it is drawn.
    SetScreenElementRect(ELEMENT_BUTTON_BACK, h.rect.left - margin, h.rect.top - margin,
                         right + margin, bottom + margin);
    DrawElement(ELEMENT_BUTTON_BACK);
}

// The shared click handler of the command row, which tells the buttons apart by gActiveButton. The
// tests for review, built screens and a chosen unit are repeated here, so a call while the button
// is grey does nothing.
void ForcesCommandButton()
{
    switch (gActiveButton) {
    case FE_STRENGTH_UP:
    case FE_STRENGTH_DOWN:
        ChangeStrength(gActiveButton == FE_STRENGTH_UP);
        break;
    case FE_AIR_SUPREMACY:
        if (!gScenarioStartReview) break;
        gRedrawAll = 1;
        SetGameMode(MODE_AIR_SUPREMACY, 1);
        break;
    case FE_DOSSIER:
        if (!ScreenBuilt(MODE_DOSSIER)) break;
        gRedrawAll = 1;
        // Without this the dossier could open on the high-score copy it showed last.
        gShownHighScore = -1;
        SetGameMode(MODE_DOSSIER, 1);
        break;
    case FE_INSPECT:
        if (!ScreenBuilt(MODE_INSPECT_UNIT) || !ChosenUnit()) break;
        gRedrawAll = 1;
        // The inspect screen gets the live record, not the panel's copy.
        gInspectUnitPtr = ChosenUnit();
        SetGameMode(MODE_INSPECT_UNIT, 1);
        break;
    case FE_SHOW_ON_MAP:
        ShowForcesUnitOnMap();
        break;
    case FE_PURCHASE:
        if (!ScreenBuilt(MODE_PURCHASE)) break;
        gRedrawAll = 1;
        OpenPurchaseScreen();
        break;
    case FE_UPGRADE:
        if (!ScreenBuilt(MODE_UPGRADE)) break;
        gRedrawAll = 1;
        OpenUpgradeScreen(ChosenUnit());
        break;
    case FE_DISBAND:
        Disband();
        break;
    default:
        break;
    }
}

// A click on an empty row or on the unit already chosen changes nothing. Otherwise index, copy and
// valid flag are set together before the rows and the panel are redrawn.
void SelectForcesRosterRow()
{
    const int row = gActiveButton - FE_ROW_FIRST;
    if (row < 0 || row >= FORCES_ROWS) return;
    const UnitRecord* u = RowUnit(row);
    if (!u || u->unitIx == gSelectedUnitIx) return;
    gSelectedUnitIx = u->unitIx;
    gUnitWorkCopy = *u;
    gUnitWorkCopyValid = 1;
    UpdateForcesRosterRows();
    UpdateForcesUnitPanel();
}

// Moves a list by one page and stops at its ends. With 23 entries and pages of 10, going down
// gives 0, 10, 13 and then false; going up from 13 gives 3, 0 and then false. False means nothing
// moved, so callers skip the redraw.
bool StepListTop(int16_t& top, int count, int page, bool down)
{
    int next = top + (down ? page : -page);
    if (down && next + page > count) next = count - page;
    next = std::max(0, next);
    if (next == top) return false;
    top = int16_t(next);
    return true;
}

bool StepForcesListTop(bool down)
{
    return StepListTop(gForcesListTop, gForcesListCount, FORCES_ROWS, down);
}

void ScrollForcesRosterUp()
{
    if (StepForcesListTop(false)) UpdateForcesRosterRows();
}

void ScrollForcesRosterDown()
{
    if (StepForcesListTop(true)) UpdateForcesRosterRows();
}

void ShowForcesUnitOnMap()
{
    UnitRecord* unit = ChosenUnit();
    // If the unit cannot be made active, the roster stays open and nothing else changes.
    if (!unit || !SetUnitActive(gCurrentPlayer, unit->unitIx, SCROLL_TO_UNIT, MADE_HERE)) return;
    const EquipRecord* e = UnitEquip(unit);
    const bool air = e && e->medium == MEDIUM_AIR;
    // The map must show the layer the unit is on, so an air unit turns the air layer on and
    // another turns it off. A full redraw is asked for only when the layer changes.
    if (air != (gAirLayer != 0)) {
        gAirLayer = air ? 1 : 0;
        gRedrawAll = 1;
    }
    FillMoveMaps(unit, 255, 255);
    SetGameMode(MODE_MAIN_MAP, 1);
}

void ForcesRightClick()
{
    // In the review a right click does nothing, because the done command would start the first
    // turn.
    if (!gScenarioStartReview) ForcesDoneCommand();
}

// During play this simply returns to the map. In the review it ends the review and starts the
// scenario.
void ForcesDoneCommand()
{
    if (!gScenarioStartReview) {
        SetGameMode(MODE_MAIN_MAP, 1);
        return;
    }
    // The review flag is cleared and the weather, turn number and first-turn flag are set before
    // NewTurn runs, so the turn starts with the scenario already in play.
    gScenarioStartReview = 0;
    gRedrawAll = 1;
    RollStartWeather();
    gTurnNumber = 1;
    gFirstTurnPending = 1;
    NewTurn(true, 0);
}

void OpenForcesOptionsMenu()
{
    if (!ScreenBuilt(MODE_OPTIONS_MENU)) return;
    // Names the roster as the screen the options menu returns to.
    gReturnMode = MODE_FORCES;
    gRedrawAll = 1;
    SetGameMode(MODE_OPTIONS_MENU, 1);
}

void RenameForcesUnit()
{
    UnitRecord* unit = ChosenUnit();
    if (!unit) return;
    const char* name = GetUnitName(unit);
    InputText(MAX_NAME_CHARS, 0, name ? name : "", DrawForcesRenameEntry);
    unit = ChosenUnit(); // the entry's loop may have run the whole game meanwhile
    if (unit && !gTextEntryCancelled && gTextEntryBuffer[0]) {
        // A unit that already has a name from the player offers its own line for reuse; otherwise
        // -1 says it has none yet. The line of a name it did not get from the player is thus not
        // overwritten.
        const int line = (unit->flags & UNIT_FLAG_USER_NAME) ? unit->nameIndex : -1;
        const int16_t stored =
            StoreTextLine(TEXT_UNIT_NAMES, line, gTextEntryBuffer, NAME_SLOT_BYTES);
        // A negative result means the text was not stored, and the unit keeps its old name.
        if (stored >= 0) {
            unit->nameIndex = stored;
            unit->flags |= UNIT_FLAG_USER_NAME;
            // The copy is changed only if it still belongs to the renamed unit, since the choice
            // may have moved on during the entry.
            if (gUnitWorkCopyValid && gUnitWorkCopy.unitIx == unit->unitIx) {
                gUnitWorkCopy.nameIndex = stored;
                gUnitWorkCopy.flags |= UNIT_FLAG_USER_NAME;
            }
        }
    }
    // The entry may have ended with another screen showing, and the roster must not draw over
    // that.
    if (gGameMode == MODE_FORCES) {
        const UnitRecord* shown = ChosenUnit();
        const char* now = shown ? GetUnitName(shown) : nullptr;
        SetTextColour(TEXT_COLOUR_GREEN);
        PrintInElement(ELEMENT_FORCES_NAME, "%s", now ? now : "");
        SetTextColour(TEXT_COLOUR_DEFAULT);
        UpdateForcesRosterRows();
    }
    // Last, so that a click that ended the entry acts on the renamed unit's screen.
    ReplayDeferredClick();
}

void DrawForcesRenameEntry(const char* text)
{
    SetTextColour(TEXT_COLOUR_GREEN);
    PrintInElementWithCursor(ELEMENT_FORCES_NAME, text);
    SetTextColour(TEXT_COLOUR_DEFAULT);
}

void ForcesHover()
{
    // Eleven is the size of a badge group, the chosen box and ten rows, and must match the layout
    // in PlaceRosterLayout. The null stands for text fields, which this screen does not have.
    static constexpr RosterHoverSpec kSpec{
        gForcesButtons.data(), FORCES_ENTRIES, kRosterPanel, 11,     FE_ROW_FIRST,
        FORCES_ROWS,           FE_SCREEN,      IsCommand,    nullptr};
    RosterHover(kSpec);
}

// The hover handler for screens with the roster's layout, steered by the spec. It first undoes the
// look of the entry left behind, then lights the new one and chooses the text for the top bar.
void RosterHover(const RosterHoverSpec& s)
{
    const int now = gActiveButton;
    const int before = gLastActiveButton;
    if (now == before || now < 0 || now >= s.count) return;
    HotspotRecord* t = s.table;
    const bool shown = gHotspotTable == t;
    const auto redraw = [&](int e) {
        if (shown) DrawHotspot(t, int16_t(e));
    };
    // Twenty entries: the sixteen detail badges and the four ability badges after them.
    const auto badge = [&](int e) { return e >= s.panel.detail && e < s.panel.detail + 20; };
    const auto field = [&](int e) { return s.field && s.field(e); };
    if (before >= 0 && before < s.count) {
        HotspotRecord& left = t[before];
        // The pressed look is taken off before the redraw. The redraw restores the badge's
        // background, which cuts into the strength line, so that line is printed over it again.
        if (badge(before) && (left.flags & HOTSPOT_PRESSED)) {
            left.flags &= uint16_t(~HOTSPOT_PRESSED);
            redraw(before);
            if (shown) OverprintRosterStrengthLine();
        } else if ((s.framed(before) || field(before)) && (left.flags & HOTSPOT_VISIBLE)) {
            redraw(before);
        }
    }
    char text[128] = "";
    if (now < 4 * s.groupSize) {
        // A box's badge zones: grade, leader, first and second attachment.
        const int group = now / s.groupSize, member = now % s.groupSize;
        if (const UnitRecord* u = RosterBoxUnit(member)) {
            bool named = false;
            if (group == 0)
                named = FormatGradeText(u, text, sizeof text);
            else if (group == 1)
                named = FormatLeaderPowers(u, text, sizeof text);
            else
                named = FormatAttachmentName(u, group - 2, text, sizeof text);
            // A box without a grade, leader or attachment text to show names the unit instead; an
            // empty box leaves the text empty and hides the bar's text.
            if (!named) {
                const char* name = GetUnitName(u);
                std::snprintf(text, sizeof text, "%s", name ? name : "");
            }
        }
        ShowRosterTopBarText(text);
        gLastActiveButton = int16_t(now);
        return;
    }
    if (now == s.panel.box || (now >= s.rowFirst && now < s.rowFirst + s.rows)) {
        const UnitRecord* u = RosterBoxUnit(now == s.panel.box ? 0 : now - s.rowFirst + 1);
        const char* name = u ? GetUnitName(u) : nullptr;
        ShowRosterTopBarText(name);
        gLastActiveButton = int16_t(now);
        return;
    }
    HotspotRecord& h = t[now];
    const bool visible = (h.flags & HOTSPOT_VISIBLE) != 0;
    // A badge is lit by its pressed look and then goes on to the ordinary help at the end. Without
    // a chosen unit it is not lit and takes the screen's own help below.
    if (badge(now) && visible && gUnitWorkCopyValid) {
        h.flags |= HOTSPOT_PRESSED;
        redraw(now);
        if (shown) OverprintRosterStrengthLine();
    } else if (field(now)) {
        // A field is lit and says nothing: its own text tells what it holds.
        if (visible && shown) DrawShape(&gBackView, &gShapesMgScen, 1, h.rect.left, h.rect.top);
        ShowRosterTopBarText(nullptr);
        gLastActiveButton = int16_t(now);
        return;
    } else if (s.framed(now) && visible) {
        // An inactive button gets a frame only if the spec asks for it, but its help is shown
        // either way.
        if ((h.flags & HOTSPOT_ACTIVE) || s.frameInactive) DrawHotspotHighlight();
    } else if (!visible || badge(now)) {
        // The country entry and the full-screen entry have texts of their own, so they go on to
        // the ordinary help although they are not visible.
        if (now != s.panel.country && now != s.screen) {
            // A hidden or empty place shows the screen's own help.
            ShowRosterTopBarText(GuiText(t[s.screen].textId));
            gLastActiveButton = int16_t(now);
            return;
        }
    }
    ShowHotspotHelp();
}
