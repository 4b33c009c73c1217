/*
 * Runs a scrolling screen that edits the current player's units in place. The roster in
 * gForcesList gives the order of the units, gUnitEditorTop picks the first one shown, and RowUnit
 * turns a visible row into its record for drawing, stepping and renaming alike. Clicks arrive
 * through the hotspot table, whose handlers find their row from gActiveButton. Row steps change
 * one unit, while the common steps change a value of the player's and copy it to all his units.
 * InitUnitEditor has to lay the table and sort the roster before the rows can be drawn.
 */
#include "editors/Editunit.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "data/Scenario.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "editors/NumberFields.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Modal.h"
#include "engine/Scrollbar.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"
#include "rules/GameState.h"
#include "rules/Unit.h"
#include "shell/Forces.h"
#include "shell/Init.h"
#include "shell/Kolvar97.h"

// Index into gForcesList of the unit in the first row; row r shows entry gUnitEditorTop + r.
int16_t gUnitEditorTop = 0;

namespace {

// Indices into gUnitEditorButtons. Each per-row block holds ROWS entries, so its first index plus
// the row gives the entry: the strength box of row 2 is 36 + 2 = 38. A change to UNIT_EDITOR_ROWS
// moves all the numbers after the first block, and UNIT_EDITOR_ENTRIES with them (83 + 12 = 95).
enum : int {
    LEVEL_BOX = 0,
    LEVEL_UP = 12,
    LEVEL_DOWN = 24,
    STRENGTH_BOX = 36,
    STRENGTH_UP = 48,
    STRENGTH_DOWN = 60,
    COMMON_LEVEL = 72,
    ALL_LEVEL_UP = 73,
    ALL_LEVEL_DOWN = 74,
    COMMON_STRENGTH = 75,
    ALL_STRENGTH_UP = 76,
    ALL_STRENGTH_DOWN = 77,
    SCROLL_UP = 78,
    SCROLL_DOWN = 79,
    THUMB = 80,
    TRACK = 81,
    OK_BUTTON = 82,
    NAME_FIRST = 83,
};
constexpr int ROWS = UNIT_EDITOR_ROWS;
constexpr int TRACK_TOP = 105, TRACK_BOTTOM = 356;
// The thumb moves, so it has a picture of its own (the arrows are in the backdrop).
constexpr int16_t THUMB_FACE = 333;
constexpr int BACKDROP = 4; // image of "oldescen.s16"
// NAME_ELEMENT is the first of ROWS consecutive text elements, one for each row's name: 160 to
// 171.
constexpr int TITLE_ELEMENT = 157, COMMON_LABEL_ELEMENT = 158, NAME_ELEMENT = 160;
constexpr int NAME_CHARS = 20;
constexpr int MAX_LEVEL = 5, MAX_STRENGTH = int(UNIT_STRENGTH_RANGE.high);

// A box has no click handler; its post-draw call, DrawUnitEditorItem, prints the number over the
// backdrop.
constexpr uint16_t BOX = HOTSPOT_BUTTON | HOTSPOT_POST_DRAW;
constexpr uint16_t REPEAT = HOTSPOT_BUTTON | HOTSPOT_REPEAT;

// Shape -1 is for entries without a picture of their own. The pre-draw call lays the backdrop
// under an entry before anything else is drawn there.
constexpr HotspotRecord Entry(uint16_t flags, int l, int t, int r, int b, int16_t shape = -1,
                              HotspotFn click = nullptr, HotspotFn hover = nullptr)
{
    return MakeHotspot(flags, HotspotEdges(l, t, r, b), shape, -1,
                       {.preDraw = UnitEditorButtonBack,
                        .postDraw = DrawUnitEditorItem,
                        .click = click,
                        .hover = hover});
}

// A column of the unit rows, 25 pixels apart, from its first row's rectangle.
constexpr HotspotRow RowColumn(uint16_t flags, int l, int t, int r, int b,
                               HotspotFn click = nullptr)
{
    return {
        .first = HotspotEdges(l, t, r, b),
        .stepY = 25,
        .flags = flags,
        .calls = {.preDraw = UnitEditorButtonBack, .postDraw = DrawUnitEditorItem, .click = click}};
}

// The pristine layout, built at compile time. The screen works on a copy, because the thumb's
// entry moves with the list, and each opening starts again from this one.
constexpr auto kTable = [] {
    std::array<HotspotRecord, UNIT_EDITOR_ENTRIES + 1> t{};
    LayHotspotRow(&t[LEVEL_BOX], ROWS, RowColumn(BOX, 390, 89, 408, 97));
    LayHotspotRow(&t[LEVEL_UP], ROWS, RowColumn(REPEAT, 365, 86, 389, 96, UnitExperienceUp));
    LayHotspotRow(&t[LEVEL_DOWN], ROWS, RowColumn(REPEAT, 416, 86, 440, 96, UnitExperienceDown));
    LayHotspotRow(&t[STRENGTH_BOX], ROWS, RowColumn(BOX, 481, 89, 499, 97));
    LayHotspotRow(&t[STRENGTH_UP], ROWS,
                  RowColumn(HOTSPOT_BUTTON, 456, 86, 480, 96, UnitStrengthUp));
    LayHotspotRow(&t[STRENGTH_DOWN], ROWS,
                  RowColumn(HOTSPOT_BUTTON, 510, 86, 534, 96, UnitStrengthDown));
    LayHotspotRow(&t[NAME_FIRST], ROWS,
                  RowColumn(HOTSPOT_ACTIVE | HOTSPOT_PRE_DRAW, 77, 89, 342, 96, RenameEditorUnit));
    t[COMMON_LEVEL] = Entry(BOX, 390, 401, 408, 409);
    t[ALL_LEVEL_UP] = Entry(HOTSPOT_BUTTON, 365, 398, 389, 408, -1, AllUnitsExperienceUp);
    t[ALL_LEVEL_DOWN] = Entry(HOTSPOT_BUTTON, 416, 398, 440, 408, -1, AllUnitsExperienceDown);
    t[COMMON_STRENGTH] = Entry(BOX, 481, 401, 499, 409);
    t[ALL_STRENGTH_UP] = Entry(HOTSPOT_BUTTON, 456, 398, 480, 408, -1, AllUnitsStrengthUp);
    t[ALL_STRENGTH_DOWN] = Entry(HOTSPOT_BUTTON, 507, 398, 531, 408, -1, AllUnitsStrengthDown);
    t[SCROLL_UP] = Entry(HOTSPOT_BUTTON, 551, 80, 575, 104, -1, UnitEditorScrollUp);
    t[SCROLL_DOWN] = Entry(HOTSPOT_BUTTON, 551, 357, 575, 381, -1, UnitEditorScrollDown);
    // Thumb and track share both handlers, so a press or a drag is treated alike whichever of the
    // two receives it.
    t[THUMB] = Entry(HOTSPOT_BUTTON | HOTSPOT_KEEP_PRESSED, 551, 105, 575, 129, THUMB_FACE,
                     UnitEditorScrollClick, UnitEditorScrollDrag);
    t[TRACK] =
        Entry(HOTSPOT_ACTIVE, 551, 105, 575, 356, -1, UnitEditorScrollClick, UnitEditorScrollDrag);
    t[OK_BUTTON] = Entry(BOX, 551, 430, 575, 454, 98, UnitEditorExit);
    t[UNIT_EDITOR_ENTRIES] = HOTSPOT_TABLE_END;
    return t;
}();

// What the screen keeps of its own between messages; each opening starts afresh.
struct UnitEditorState {
    int16_t scrollStep = 0; // the scroll bar's thumb (SetScrollThumb)
    int16_t scrollPositions = 0;
    // The row whose name is being typed (the entry's background callback redraws it).
    int renameRow = -1;
};
UnitEditorState gUnitEditor;

bool PlayerOk()
{
    return gCurrentPlayer >= 0 && gCurrentPlayer < SCENARIO_PLAYERS;
}

// The unit of row r, or null when the row holds none.
UnitRecord* RowUnit(int r)
{
    if (!PlayerOk() || r < 0 || r >= ROWS) return nullptr;
    const int entry = gUnitEditorTop + r;
    if (entry < 0 || entry >= gForcesListCount) return nullptr;
    const int ix = gForcesList[entry].unitIx;
    if (ix < 0 || ix >= MAX_UNITS_PER_PLAYER) return nullptr;
    UnitRecord* u = &gUnits[gCurrentPlayer][ix];
    return u->status == UNIT_STATUS_FREE ? nullptr : u;
}

// The name a row shows; empty when the unit's name line is missing.
const char* ShownName(const UnitRecord* u)
{
    const char* name = u ? GetUnitName(u) : nullptr;
    return name ? name : "";
}

// Call this after gUnitEditorTop or the list has changed: it puts the thumb where the top row
// belongs and asks for a full redraw, as all rows show other units.
void RefreshList()
{
    SetScrollThumb(&gUnitEditor.scrollStep, &gUnitEditor.scrollPositions, gForcesListCount, ROWS,
                   TRACK_TOP, TRACK_BOTTOM, THUMB, gUnitEditorTop);
    gRedrawAll = 1;
    InvalidateScreen(1);
}

// Steps the unit in the clicked row. The argument first is the index of the arrow block's first
// entry, so the row is gActiveButton - first: entry 50 with STRENGTH_UP (48) is row 2, and box 38
// is redrawn. An arrow beside an empty row does nothing.
void StepRow(int first, bool level, int (*step)(int))
{
    UnitRecord* u = RowUnit(gActiveButton - first);
    if (!u) return;
    if (level) {
        u->level = uint8_t(step(u->level));
    } else {
        // The box shows the maximum, and the current strength follows it: a unit at 4 of 6 stepped
        // up becomes 7 of 7.
        u->maxStrength = uint8_t(step(u->maxStrength));
        u->strength = u->maxStrength;
    }
    RedrawHotspot(int16_t((level ? LEVEL_BOX : STRENGTH_BOX) + gActiveButton - first));
}

// The player's common level or strength one step on, then given to all his units.
void StepCommon(bool level, int (*step)(int))
{
    if (!PlayerOk()) return;
    ScenarioPlayer& p = gScenarioPlayers[gCurrentPlayer];
    if (level) {
        p.commonExperience = uint8_t(step(p.commonExperience));
        SetAllUnitsExperience(p.commonExperience);
    } else {
        // The units' own values don't matter here. A common strength of 0, not yet given, steps up
        // to 1 and down to MAX_STRENGTH, so 0 never reaches a unit.
        p.commonStrength = uint8_t(step(p.commonStrength));
        SetAllUnitsStrength(p.commonStrength);
    }
}

// InputText calls this with the text so far. The backdrop goes down first, otherwise the letters
// of the longer text before would stay visible. It relies on renameRow, which RenameEditorUnit
// sets only while the entry runs.
void DrawUnitRenameBack(const char* text)
{
    if (gUnitEditor.renameRow < 0 || gUnitEditor.renameRow >= ROWS) return;
    const int16_t entry = int16_t(NAME_FIRST + gUnitEditor.renameRow);
    const HotspotRect& rect = gUnitEditorButtons[entry].rect;
    UnitEditorButtonBack(entry);
    SurfaceView view{rect.left, rect.top, rect.right, rect.top + TEXT_LINE_HEIGHT - 1,
                     gBackView.surface};
    PrintInputText(0, text ? text : "", &view);
}

} // namespace

HotspotRecord gUnitEditorButtons[UNIT_EDITOR_ENTRIES + 1];

int ExperienceStepUp(int level)
{
    return level >= MAX_LEVEL ? 0 : level + 1;
}
int ExperienceStepDown(int level)
{
    return level <= 0 ? MAX_LEVEL : level - 1;
}
int StrengthStepUp(int strength)
{
    return strength >= MAX_STRENGTH ? 1 : strength + 1;
}
int StrengthStepDown(int strength)
{
    return strength <= 1 ? MAX_STRENGTH : strength - 1;
}

bool SetScenarioUnitName(int player, int unitIx, const char* text)
{
    if (player < 0 || player >= SCENARIO_PLAYERS || unitIx < 0 || unitIx >= MAX_UNITS_PER_PLAYER ||
        !text || !*text)
        return false;
    UnitRecord& u = gUnits[player][unitIx];
    // Its own line is rewritten into a fresh buffer (the old one may be shorter than the
    // new name); a line number outside the table takes a new line.
    const int own = (u.flags & UNIT_FLAG_SCENARIO_NAME) && u.nameIndex < TEXT_TABLE_LINES
                        ? int(u.nameIndex)
                        : -1;
    const int16_t line = StoreTextLine(TEXT_SCENARIO_UNITS, own, text, NAME_CHARS + 1);
    // Left before the record is touched, so a full table keeps the old name and flags.
    if (line < 0) return false;
    // Number and flags change together, since the flag tells which names the number counts in.
    u.nameIndex = uint16_t(line);
    u.flags |= UNIT_FLAG_SCENARIO_NAME;
    u.flags &= ~UNIT_FLAG_USER_NAME;
    return true;
}

void InitUnitEditor()
{
    // Coming back from a wait or a text entry is no new opening: the reset below would lose the
    // scroll position and the row being renamed.
    if (gLastGameMode == MODE_WAIT || gLastGameMode == MODE_TEXT_ENTRY) return;
    gUnitEditor = {};
    std::copy(kTable.begin(), kTable.end(), gUnitEditorButtons);
    SetHotspotList(gUnitEditorButtons);
    SortForcesRoster();
    // UnitEditorScrollUp does nothing at 0, so starting from 1 makes it step to the first unit and
    // refresh thumb and screen.
    gUnitEditorTop = 1;
    UnitEditorScrollUp();
}

void DrawUnitEditorScreen()
{
    // If the backdrop can't be drawn, gRedrawBackground stays set and the next call tries again.
    // The backdrop covers the whole screen, so buttons, names and titles must follow it.
    if (!gRedrawBackground || !DrawShape(&gBackView, &gShapesOldescen, BACKDROP, 0, 0)) return;
    DrawHotspotTable(gUnitEditorButtons);
    gRedrawBackground = 0;
    ShowUnitEditorRows();
    SetTextColour(TEXT_COLOUR_DEFAULT);
    PrintInElement(TITLE_ELEMENT, "%s", GuiText(TEXT_UNIT_EDITOR_TITLE));
    PrintInElement(COMMON_LABEL_ELEMENT, "%s", GuiText(TEXT_ALL_UNITS_AT_ONCE));
}

void UnitEditorButtonBack(int16_t entry)
{
    if (entry < 0 || entry >= UNIT_EDITOR_ENTRIES) return;
    const HotspotRect& r = gUnitEditorButtons[entry].rect;
    // Boxes print one font line, taller than the box.
    const int bottom =
        entry == OK_BUTTON ? r.bottom : std::max<int>(r.bottom, r.top + TEXT_LINE_HEIGHT - 1);
    SurfaceView view{r.left, r.top, r.right, bottom, gBackView.surface};
    // The negative offset shifts the full-screen picture so that the part belonging under this
    // entry falls into the small view.
    DrawShape(&view, &gShapesOldescen, BACKDROP, -r.left, -r.top);
    AddDirtyRect(r.left, r.top, r.right + 1, bottom + 1);
}

void ShowUnitEditorRows()
{
    SetTextColour(TEXT_COLOUR_DEFAULT);
    for (int r = 0; r < ROWS; ++r) {
        const UnitRecord* u = RowUnit(r);
        PrintInElement(NAME_ELEMENT + r, "%s", ShownName(u));
    }
}

void DrawUnitEditorItem(int16_t entry)
{
    const HotspotRect& r = gUnitEditorButtons[entry].rect;
    const UnitRecord* u = nullptr;
    // -1 means nothing to print; 0 can't serve, as it is a valid level.
    int value = -1;
    if (entry >= LEVEL_BOX && entry < LEVEL_BOX + ROWS) {
        if ((u = RowUnit(entry - LEVEL_BOX))) value = u->level;
    } else if (entry >= STRENGTH_BOX && entry < STRENGTH_BOX + ROWS) {
        if ((u = RowUnit(entry - STRENGTH_BOX))) value = u->maxStrength;
    } else if (entry == COMMON_LEVEL && PlayerOk()) {
        value = gScenarioPlayers[gCurrentPlayer].commonExperience;
    } else if (entry == COMMON_STRENGTH && PlayerOk()) {
        // 0 until a common strength has been given (a new scenario): nothing to show.
        value = gScenarioPlayers[gCurrentPlayer].commonStrength;
        if (value < 1) value = -1;
    }
    // A row without a unit shows nothing.
    if (value < 0) return;
    SetTextColour(TEXT_COLOUR_DEFAULT);
    PrintXY(r.left, r.top, &gBackView, "%d", value);
}

void UnitExperienceUp()
{
    StepRow(LEVEL_UP, true, ExperienceStepUp);
}
void UnitExperienceDown()
{
    StepRow(LEVEL_DOWN, true, ExperienceStepDown);
}
void UnitStrengthUp()
{
    StepRow(STRENGTH_UP, false, StrengthStepUp);
}
void UnitStrengthDown()
{
    StepRow(STRENGTH_DOWN, false, StrengthStepDown);
}

void AllUnitsExperienceUp()
{
    StepCommon(true, ExperienceStepUp);
}
void AllUnitsExperienceDown()
{
    StepCommon(true, ExperienceStepDown);
}
void AllUnitsStrengthUp()
{
    StepCommon(false, StrengthStepUp);
}
void AllUnitsStrengthDown()
{
    StepCommon(false, StrengthStepDown);
}

void SetAllUnitsExperience(int value)
{
    // Walks the player's whole unit array and not the visible rows, so units scrolled out of sight
    // are changed too. Free slots are left alone.
    if (!PlayerOk()) return;
    for (UnitRecord& u : gUnits[gCurrentPlayer])
        if (u.status != UNIT_STATUS_FREE) u.level = uint8_t(value);
    InvalidateScreen(1);
}

void SetAllUnitsStrength(int value)
{
    if (!PlayerOk()) return;
    for (UnitRecord& u : gUnits[gCurrentPlayer])
        if (u.status != UNIT_STATUS_FREE) u.strength = u.maxStrength = uint8_t(value);
    InvalidateScreen(1);
}

void UnitEditorScrollUp()
{
    if (gUnitEditorTop <= 0) return;
    --gUnitEditorTop;
    RefreshList();
}

void UnitEditorScrollDown()
{
    // Stops when the last unit is in the last row: with 30 units the highest top is 18. A list of
    // 12 or fewer never scrolls.
    if (gUnitEditorTop + ROWS >= gForcesListCount) return;
    ++gUnitEditorTop;
    RefreshList();
}

void UnitEditorScrollClick()
{
    gUnitEditorTop =
        int16_t(ScrollClick(&gUnitEditor.scrollStep, &gUnitEditor.scrollPositions, gForcesListCount,
                            ROWS, TRACK_TOP, TRACK_BOTTOM, THUMB, 1));
    // The thumb settles where the rows shown put it: at the top while the list fits.
    RefreshList();
}

void UnitEditorScrollDrag()
{
    // Installed as the hover handler, so it also runs when the mouse merely passes over; only a
    // held button drags.
    if (!gMouseButtonDown) return;
    int top = gUnitEditorTop;
    DragScrollThumb(&top, &gUnitEditor.scrollStep, &gUnitEditor.scrollPositions, gForcesListCount,
                    ROWS, TRACK_TOP, TRACK_BOTTOM, THUMB, 1);
    // Redraws only when another row has come to the top. RefreshList is not used, because it would
    // set the thumb anew from the top row in the middle of a drag.
    if (top == gUnitEditorTop) return;
    gUnitEditorTop = int16_t(top);
    gRedrawAll = 1;
    InvalidateScreen(1);
}

void UnitEditorExit()
{
    // There is nothing to store on leaving: each edit went straight into the unit or player
    // record.
    SetGameMode(MODE_EDIT_HEX, 1);
}

void RenameEditorUnit()
{
    const int r = gActiveButton - NAME_FIRST;
    const UnitRecord* u = RowUnit(r);
    if (!u) return;
    // Unit index and row are taken before the entry starts, so the name goes to the unit that was
    // clicked whatever gActiveButton holds afterwards.
    const int ix = gForcesList[gUnitEditorTop + r].unitIx;
    char name[NAME_CHARS + 1];
    std::snprintf(name, sizeof name, "%s", ShownName(u));
    gUnitEditor.renameRow = r;
    InputText(NAME_CHARS, 0, name, DrawUnitRenameBack);
    // Cleared on cancel as well, so that DrawUnitRenameBack draws nothing outside an entry.
    gUnitEditor.renameRow = -1;
    if (!gTextEntryCancelled) {
        // An empty text keeps the old name; a click that ended the entry still counts.
        if (gTextEntryBuffer[0]) SetScenarioUnitName(gCurrentPlayer, ix, gTextEntryBuffer);
        ReplayDeferredClick();
    }
    InvalidateScreen(1);
}
