// The scenario editor's forces and leader screens.
#include "editors/Editforce.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "data/Equip.h"
#include "data/Scenario.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "engine/Draw.h"
#include "engine/Elements.h"
#include "engine/Gui.h"
#include "engine/InterfaceShapes.h"
#include "engine/Mapdraw.h"
#include "engine/Modal.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"
#include "rules/GameState.h"
#include "rules/Leader.h"
#include "rules/Rating.h"
#include "rules/Unit.h"
#include "shell/Forces.h"
#include "shell/Unitcard.h"

// Drives two screens that edit one chosen unit of gCurrentPlayer, the roster of forces and the
// list of leader powers. gSelectedUnitIx names the unit in the unit table, and gUnitWorkCopy is
// the copy that the panels draw from. An edit goes into the table record first and then through
// Changed, which renews the copy; strength edits also recompute gPrestige. Both screens hand an
// EditScreen, with their table and the entries to redraw, to the same stepping, renaming and
// drawing functions. Their Init functions set up lists and flags with drawing suspended, and
// DrawScreen then paints everything in one go.
int16_t gForcesSelectedRow = -1;
// Entry 0 is no leader and entry 1 the random one; from entry 2 on come the powers that suit the
// chosen unit, in rising order.
int32_t gLeaderPowerList[LEADER_POWER_LIST];
int16_t gLeaderPowerCount = 0;
// The power preset for the chosen unit, as a value and not as a place in the list. The row that
// holds it is drawn as selected.
int16_t gLeaderPowerCurrent = 0;
// The list index shown in the first row.
int16_t gLeaderListTop = 0;

namespace {

constexpr int MAX_LEVEL = 6;
constexpr int EXPERIENCE_PER_LEVEL = 100;
constexpr int MAX_NAME_CHARS = 20;
// One byte more than the longest name, for the ending zero.
constexpr int NAME_SLOT_BYTES = MAX_NAME_CHARS + 1;
// These bounds allow 35 powers, so with the two fixed entries gLeaderPowerList needs room for 37.
constexpr int FIRST_DRAWN_POWER = 9, LAST_DRAWN_POWER = 43;
// The strength pictures stand in blocks of this size, one block after another for the players.
constexpr int STRENGTH_IMAGES_PER_PLAYER = 66;

// Pictures of "mg_scen.s16": the row light, the frame of the value boxes.
constexpr int IMAGE_FRAME = 5;
// Elements: the name box's text; the labels over the panel and the list.
constexpr int ELEMENT_NAME_BOX = 152;
constexpr int VALUES_LABEL_X = 138, VALUES_LABEL_Y = 489;
constexpr int LIST_LABEL_X = 326, LIST_LABEL_Y = 58;

constexpr uint16_t BUTTON = HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW;
// A value box is drawn but inactive: it shows its number, and the arrows beside it do the work.
constexpr uint16_t VALUE_BOX =
    HOTSPOT_VISIBLE | HOTSPOT_INACTIVE | HOTSPOT_PRE_DRAW | HOTSPOT_POST_DRAW;

HotspotRecord Entry(uint16_t flags, int left, int top, int right, int bottom, int shape, int text,
                    HotspotDrawFn pre, HotspotDrawFn post, HotspotFn click, HotspotFn rightClick,
                    HotspotFn hover)
{
    return MakeHotspot(flags, HotspotEdges(left, top, right, bottom), shape, text,
                       {.preDraw = pre,
                        .postDraw = post,
                        .click = click,
                        .rightClick = rightClick,
                        .hover = hover});
}

// The value buttons of the command row, the same on both screens: strength up and
// down, its box, experience up and down, its box, the name and the exit.
struct ValueButtons {
    HotspotFn strengthUp, strengthDown, experienceUp, experienceDown, rename, exit;
};

void PlaceValueButtons(HotspotRecord* t, int first, const ValueButtons& b, HotspotDrawFn pre,
                       HotspotDrawFn post, HotspotFn hover)
{
    // The eight entries go in a row from first, and both screens name them by position. Changing
    // the order here means changing the entry numbers of both screens as well.
    t[first + 0] =
        Entry(BUTTON, 472, 508, 488, 516, 110, 510, pre, post, b.strengthUp, nullptr, hover);
    t[first + 1] =
        Entry(BUTTON, 472, 524, 488, 532, 109, 511, pre, post, b.strengthDown, nullptr, hover);
    t[first + 2] =
        Entry(VALUE_BOX, 442, 508, 468, 534, -1, 191, pre, post, nullptr, nullptr, hover);
    t[first + 3] =
        Entry(BUTTON, 525, 508, 541, 516, 110, 566, pre, post, b.experienceUp, nullptr, hover);
    t[first + 4] =
        Entry(BUTTON, 525, 524, 541, 532, 109, 567, pre, post, b.experienceDown, nullptr, hover);
    t[first + 5] =
        Entry(VALUE_BOX, 495, 508, 521, 534, -1, 192, pre, post, nullptr, nullptr, hover);
    // Unlike the value boxes the name can be clicked, to rename the unit, and it still needs the
    // post-draw step that prints the name.
    t[first + 6] = Entry(BUTTON | HOTSPOT_POST_DRAW, 126, 508, 390, 534, 155, 432, pre, post,
                         b.rename, nullptr, hover);
    t[first + 7] = Entry(BUTTON, 553, 508, 579, 534, 98, 110, pre, post, b.exit, nullptr, hover);
}

HotspotRecord EndMark()
{
    return Entry(HOTSPOT_END, 0, 0, 0, 0, -1, -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

std::array<HotspotRecord, FORCES_EDITOR_ENTRIES + 1> BuildForcesEditorButtons()
{
    std::array<HotspotRecord, FORCES_EDITOR_ENTRIES + 1> t{};
    // The shared roster layout goes in first, and the entries of this screen alone are then set at
    // their own numbers.
    PlaceRosterLayout(t.data(), {RestoreForcesButtonBack, DrawForcesEditorItem, SelectForcesUnit,
                                 ForcesListScrollUp, ForcesListScrollDown, ForcesEditorHover});
    t[FX_LEADER] =
        Entry(BUTTON, 409, 508, 435, 534, 150, TEXT_LEADER_BUTTON, RestoreForcesButtonBack, nullptr,
              OpenLeaderScreen, nullptr, ForcesEditorHover);
    PlaceValueButtons(t.data(), FX_STRENGTH_UP,
                      {ForcesStrengthUp, ForcesStrengthDown, ForcesExperienceUp,
                       ForcesExperienceDown, RenameForcesEditorUnit, ForcesEditorExit},
                      RestoreForcesButtonBack, DrawForcesEditorItem, ForcesEditorHover);
    // Covers the whole screen without a picture, and its right click leaves the screen.
    t[FX_SCREEN] = Entry(HOTSPOT_ACTIVE, 0, 0, 800, 600, -1, 534, nullptr, nullptr, nullptr,
                         ForcesEditorExit, ForcesEditorHover);
    t[FORCES_EDITOR_ENTRIES] = EndMark();
    return t;
}

// The leader screen takes the chosen unit's part of the roster's layout: its four
// badge zones, its box, the flag zone, the detail badges and the ability icons.
std::array<HotspotRecord, LEADER_SCREEN_ENTRIES + 1> BuildLeaderScreenButtons()
{
    // The roster is laid out a second time in a scratch table, with the leader screen's callbacks,
    // and only the wanted entries are copied. The chosen unit's panel thus keeps the same places
    // on both screens.
    std::array<HotspotRecord, FORCES_EDITOR_ENTRIES + 1> roster{};
    PlaceRosterLayout(roster.data(), {RestoreLeaderButtonBack, DrawLeaderScreenItem, nullptr,
                                      nullptr, nullptr, LeaderScreenHover});
    std::array<HotspotRecord, LEADER_SCREEN_ENTRIES + 1> t{};
    // The roster's entries come in groups of 11, so the four badge zones are its entries 0, 11, 22
    // and 33.
    for (int group = 0; group < 4; ++group)
        t[size_t(LE_BADGES + group)] = roster[size_t(group * 11)];
    t[LE_BOX] = roster[FE_CHOSEN_BOX];
    t[LE_COUNTRY] = roster[FE_COUNTRY];
    for (int k = 0; k < 20; ++k)
        t[size_t(LE_DETAIL_FIRST + k)] = roster[size_t(FE_DETAIL_FIRST + k)];
    // Row k starts at 73 + 29 * k and is 26 pixels high, which leaves a gap of 3 to the next.
    LayHotspotRow(&t[LE_ROW_FIRST], LEADER_ROWS,
                  {.first = HotspotEdges(314, 73, 575, 99),
                   .stepY = 29,
                   .flags = BUTTON | HOTSPOT_POST_DRAW,
                   .shape = 155,
                   .text = TEXT_LEADER_BUTTON,
                   .calls = {.preDraw = RestoreLeaderButtonBack,
                             .postDraw = DrawLeaderScreenItem,
                             .click = SelectLeaderPower,
                             .hover = LeaderScreenHover}});
    t[LE_SCROLL_UP] = Entry(BUTTON, 583, 73, 608, 98, 110, -1, RestoreLeaderButtonBack, nullptr,
                            LeaderListScrollUp, nullptr, nullptr);
    t[LE_SCROLL_DOWN] = Entry(BUTTON, 583, 439, 608, 464, 109, -1, RestoreLeaderButtonBack, nullptr,
                              LeaderListScrollDown, nullptr, nullptr);
    PlaceValueButtons(t.data(), LE_STRENGTH_UP,
                      {LeaderStrengthUp, LeaderStrengthDown, LeaderExperienceUp,
                       LeaderExperienceDown, RenameLeaderScreenUnit, LeaderScreenExit},
                      RestoreLeaderButtonBack, DrawLeaderScreenItem, LeaderScreenHover);
    t[LE_SCREEN] = Entry(HOTSPOT_ACTIVE, 0, 0, 800, 600, -1, TEXT_LEADER_BUTTON, nullptr, nullptr,
                         nullptr, LeaderScreenExit, LeaderScreenHover);
    t[LEADER_SCREEN_ENTRIES] = EndMark();
    return t;
}

// What the value buttons of the shown screen redraw.
struct EditScreen {
    // Also tells which screen is up: Redraw compares it with the installed table.
    HotspotRecord* table;
    RosterPanel panel;
    int16_t strengthBox, experienceBox, nameBox;
    HotspotDrawFn restore;
};

// Declared ahead because the shared functions need them, while their definitions need the tables
// that come later.
const EditScreen& ForcesScreen();
const EditScreen& LeaderScreen();

bool LeaderShown()
{
    return gHotspotTable == gLeaderScreenButtons;
}

const EditScreen& Shown()
{
    return LeaderShown() ? LeaderScreen() : ForcesScreen();
}

void Redraw(const EditScreen& s, int entry)
{
    // Does nothing unless this screen's table is the installed one, so an update cannot paint over
    // another screen.
    if (gHotspotTable == s.table) DrawHotspot(s.table, int16_t(entry));
}

// Gives the live record in the unit table, not the copy. It is null when nothing is chosen and
// also when the chosen slot has become free, so handlers ask for it at each action and do not keep
// the pointer.
UnitRecord* ChosenUnit()
{
    if (!gUnitWorkCopyValid || gSelectedUnitIx < 0) return nullptr;
    UnitRecord* u = GetUnit(gCurrentPlayer, gSelectedUnitIx);
    return u && u->status != UNIT_STATUS_FREE ? u : nullptr;
}

// A button that could not act says why in the top bar.
void Refuse(int line)
{
    ShowRosterTopBarText(GuiText(line));
}

// After a change to the unit: the copy follows it, and the unit card shows it.
void Changed(UnitRecord* unit)
{
    // Has to follow each edit of the record, as the boxes are drawn from the copy and would go on
    // showing the old values.
    gUnitWorkCopy = *unit;
    gInspectUnitPtr = unit;
}

void StrengthChanged(const EditScreen& s, UnitRecord* unit)
{
    Changed(unit);
    // The prestige is worked out before its line is printed below, because the changed strength
    // changes the worth of the army.
    RecomputeEditorPrestige(gCurrentPlayer);
    Redraw(s, s.strengthBox);
    Redraw(s, s.panel.box);
    PrintRosterStrengthLine(&gUnitWorkCopy);
    PrintRosterPrestigeLine();
}

void StepStrength(bool up)
{
    UnitRecord* unit = ChosenUnit();
    if (!unit) return Refuse(TEXT_NO_UNIT_CHOSEN);
    const EditScreen& s = Shown();
    if (up) {
        // Each level allows one point above the normal maximum: a unit with a normal maximum of 10
        // at level 2 can go up to 12.
        if (unit->maxStrength >= GetMaxStrength(unit) + unit->level)
            return Refuse(TEXT_STRENGTH_AT_TOP);
        // The point must be covered by what is left of the player's budget. Nothing is deducted
        // here; StrengthChanged recomputes the rest from the whole army.
        if (gPrestige[gCurrentPlayer] < int32_t(StrengthPointCost(unit)))
            return Refuse(TEXT_STRENGTH_TOO_DEAR);
        unit->maxStrength = uint8_t(unit->maxStrength + 1);
        // The present strength rises along with the maximum and never passes it: 10 of 10 becomes
        // 11 of 11, and 4 of 10 becomes 5 of 11.
        unit->strength = uint8_t(std::min<int>(unit->strength + 1, unit->maxStrength));
    } else {
        // The maximum stays at 1 or more.
        if (unit->maxStrength < 2) return Refuse(TEXT_STRENGTH_AT_BOTTOM);
        unit->maxStrength = uint8_t(unit->maxStrength - 1);
        // A damaged unit loses a point as well, down to 0 at the lowest: 4 of 10 becomes 3 of 9.
        unit->strength = uint8_t(std::max(0, unit->strength - 1));
    }
    StrengthChanged(s, unit);
}

void StepExperience(bool up)
{
    UnitRecord* unit = ChosenUnit();
    if (!unit) return Refuse(TEXT_NO_UNIT_CHOSEN);
    const EditScreen& s = Shown();
    if (up && unit->level >= MAX_LEVEL) return Refuse(TEXT_EXPERIENCE_AT_TOP);
    if (!up && unit->level == 0) return Refuse(TEXT_EXPERIENCE_AT_BOTTOM);
    unit->level = uint8_t(up ? unit->level + 1 : unit->level - 1);
    // The experience is set to the start of the new level, so points gathered within the old one
    // are dropped: level 3 gives 300.
    unit->experience = uint16_t(unit->level * EXPERIENCE_PER_LEVEL);
    Changed(unit);
    Redraw(s, s.experienceBox);
    Redraw(s, s.panel.box);
    // Only the forces screen has a list row that shows the unit.
    if (!LeaderShown()) RedrawSelectedForcesRow();
    // Strength above the normal maximum is bought by experience: less experience takes
    // it back down to what the new level allows.
    const int limit = GetMaxStrength(unit) + unit->level;
    // With a normal maximum of 10, a unit of strength 13 that goes from level 3 to level 2 is cut
    // to 12. The prestige is then recomputed too, as points paid for are gone.
    if (!up && unit->maxStrength > limit) {
        unit->maxStrength = uint8_t(limit);
        unit->strength = uint8_t(std::min<int>(unit->strength, limit));
        StrengthChanged(s, unit);
    }
}

void Rename(TextEntryCallback back)
{
    UnitRecord* unit = ChosenUnit();
    if (!unit) return Refuse(TEXT_NO_UNIT_CHOSEN);
    // Refers to a static object, so it stays valid while the entry runs.
    const EditScreen& s = Shown();
    const char* name = GetUnitName(unit);
    InputText(MAX_NAME_CHARS, 0, name ? name : "", back);
    unit = ChosenUnit(); // the entry's loop runs the screens meanwhile
    // Esc or an empty entry keeps the old name.
    if (unit && !gTextEntryCancelled && gTextEntryBuffer[0]) {
        // The unit's own line of the scenario's names is replaced by a fresh buffer of
        // the full size (a line loaded from a file holds only its own length); a number
        // outside the table is no line of the unit's.
        const bool own = (unit->flags & UNIT_FLAG_SCENARIO_NAME) && unit->nameIndex >= 0 &&
                         unit->nameIndex < TEXT_TABLE_LINES;
        const int16_t line = StoreTextLine(TEXT_SCENARIO_UNITS, own ? unit->nameIndex : -1,
                                           gTextEntryBuffer, NAME_SLOT_BYTES);
        // A negative line means that the name found no place, and the unit then keeps its index
        // and flags.
        if (line >= 0) {
            unit->nameIndex = line;
            // The two flags say where the name is to be looked up. Setting one without clearing
            // the other would leave it open which table nameIndex belongs to.
            unit->flags = (unit->flags | UNIT_FLAG_SCENARIO_NAME) & ~UNIT_FLAG_USER_NAME;
            Changed(unit);
        }
    }
    // Another screen may have come up while the entry ran; the name is printed only if this one is
    // still installed. This also runs after Esc, to clear the typed text and its cursor from the
    // box.
    if (gHotspotTable == s.table) {
        Redraw(s, s.nameBox);
        const UnitRecord* shown = gUnitWorkCopyValid ? &gUnitWorkCopy : nullptr;
        const char* now = shown ? GetUnitName(shown) : nullptr;
        SetTextColour(TEXT_COLOUR_GREEN);
        PrintInElement(ELEMENT_FORCES_NAME, "%s", now ? now : "");
        SetTextColour(TEXT_COLOUR_DEFAULT);
        if (!LeaderShown()) RedrawSelectedForcesRow();
    }
    // Comes last, since the click that ended the entry may choose another unit or leave the
    // screen.
    ReplayDeferredClick();
}

void DrawRenameBack(const EditScreen& s, const char* text)
{
    const HotspotRecord& h = s.table[s.nameBox];
    // The entry calls this with the current text, so the background and the face are laid down
    // afresh to remove the text drawn before. The bar after the text is the cursor.
    RestoreRosterEntryBack(h, false);
    DrawButtonShapeAt(&gBackView, h.buttonShape, h.rect.left, h.rect.top);
    SetTextColour(TEXT_COLOUR_GREEN);
    PrintXY(h.rect.left + 10, h.rect.top + 5, &gBackView, "%s|", text ? text : "");
    SetTextColour(TEXT_COLOUR_DEFAULT);
}

// The value boxes and the name box, the same on both screens.
bool DrawValueItem(const EditScreen& s, int entry)
{
    // Returns true for an entry it knows, even if there was no unit to show, and false for the
    // others.
    const HotspotRecord& h = s.table[entry];
    const UnitRecord* u = gUnitWorkCopyValid ? &gUnitWorkCopy : nullptr;
    if (entry == s.strengthBox || entry == s.experienceBox) {
        DrawShape(&gBackView, &gShapesMgScen, IMAGE_FRAME, h.rect.left, h.rect.top);
        // Without a chosen unit the box stays an empty frame.
        if (!u) return true;
        if (entry == s.strengthBox) {
            // Player 2 with strength 10 gets picture 2 * 66 + 10 = 142. A strength of 66 or more
            // would run into the next player's block, so no picture is drawn for it.
            if (u->maxStrength < STRENGTH_IMAGES_PER_PLAYER && IsValidPlayer(gCurrentPlayer))
                DrawShape(&gBackView, &gShapesStrngm,
                          gCurrentPlayer * STRENGTH_IMAGES_PER_PLAYER + u->maxStrength,
                          h.rect.left + 7, h.rect.top + 10);
        } else {
            // A level above 6 has no picture of its own and shows that of level 6.
            DrawShape(&gBackView, &gShapesInfoicn2, std::min<int>(u->level, MAX_LEVEL),
                      h.rect.left + 7, h.rect.top + 4);
        }
        return true;
    }
    if (entry == s.nameBox) {
        const char* name = u ? GetUnitName(u) : nullptr;
        if (name && *name) {
            const ScreenElement& e = gScreenElements[ELEMENT_NAME_BOX];
            SetTextColour(TEXT_COLOUR_GREEN);
            PrintInBoxCentered(e.x1, e.y1, e.x2, e.y2, &gBackView, "%s", name);
            SetTextColour(TEXT_COLOUR_DEFAULT);
        }
        return true;
    }
    if (entry == s.panel.box) {
        if (u) DrawUnitRosterBox(u, &h);
        return true;
    }
    return false;
}

// The chosen unit's box, flag zone and badges, then its values, as the roster sets them.
void UpdatePanel(const EditScreen& s)
{
    const bool valid = gUnitWorkCopyValid != 0;
    SetListButtonActive(s.table, s.panel.box, valid);
    // The name can be clicked only while the unit is still in the table; the unit's box needs no
    // more than the copy.
    SetListButtonActive(s.table, s.nameBox, valid && ChosenUnit());
    SetRosterBadges(s.table, s.panel, valid ? &gUnitWorkCopy : nullptr, s.restore);
}

void DrawValues(const EditScreen& s)
{
    Redraw(s, s.panel.box);
    for (int k = 0; k < 20; ++k)
        Redraw(s, s.panel.detail + k);
    // The details are drawn without going through Redraw, so the test for the installed table is
    // made here.
    if (gHotspotTable == s.table) DrawRosterDetails(s.table, s.panel);
}

void DrawScreen(const EditScreen& s)
{
    // Runs only when a full paint was asked for, which the Init functions do after setting up the
    // entries.
    if (!gRedrawBackground) return;
    RestoreScreenBackground();
    DrawHotspotTable(s.table);
    gRedrawBackground = 0;
    DrawRosterDetails(s.table, s.panel);
    PrintRosterPrestigeLine();
    SetTextColour(TEXT_COLOUR_GREEN);
    PrintXY(VALUES_LABEL_X, VALUES_LABEL_Y, &gBackView, "%s", GuiText(TEXT_FORCES_VALUES));
    if (s.table == gLeaderScreenButtons)
        PrintXY(LIST_LABEL_X, LIST_LABEL_Y, &gBackView, "%s", GuiText(TEXT_LEADER_LIST));
    SetTextColour(TEXT_COLOUR_DEFAULT);
}

void RestoreBack(const EditScreen& s, int entry)
{
    // The distance from the first detail entry. It is negative for entries before that one, and of
    // the 20 detail entries only the first 16 pass true.
    const int d = entry - s.panel.detail;
    RestoreRosterEntryBack(s.table[entry], d >= 0 && d < 16);
}

// This test and the three after it sort the entries for RosterHover. The framed ones are the small
// square boxes and buttons of the command row, the fields are the wide name box and, on the leader
// screen, the list rows.
bool ForcesFramed(int e)
{
    return e == FX_LEADER || e == FX_STRENGTH_BOX || e == FX_EXPERIENCE_BOX || e == FX_EXIT;
}
bool ForcesField(int e)
{
    return e == FX_NAME;
}
bool LeaderFramed(int e)
{
    return e == LE_STRENGTH_BOX || e == LE_EXPERIENCE_BOX || e == LE_EXIT;
}
bool LeaderField(int e)
{
    return e == LE_NAME || (e >= LE_ROW_FIRST && e < LE_ROW_FIRST + LEADER_ROWS);
}

bool AfterOverlay()
{
    // True when the screen returns from a wait or a text entry, and its lists and choice must then
    // stay as they were.
    return gLastGameMode == MODE_WAIT || gLastGameMode == MODE_TEXT_ENTRY;
}

int PowerTextLine(int power)
{
    // The texts of the powers follow one another, so power 9 is line TEXT_POWER_BASE + 9. The
    // random preset lies outside that run and has its own line.
    if (power == 0) return TEXT_POWER_BASE;
    if (power == LEADER_PRESET_RANDOM) return TEXT_RANDOM_LEADER;
    return TEXT_POWER_BASE + power;
}

} // namespace

// Both tables must be defined above kTablesFilled. Initialisers in one source file run from top to
// bottom, and one running later could wipe the entries copied in.
HotspotRecord gForcesEditorButtons[FORCES_EDITOR_ENTRIES + 1];
HotspotRecord gLeaderScreenButtons[LEADER_SCREEN_ENTRIES + 1];

namespace {

// The tables are filled once, before the first screen uses them.
[[maybe_unused]] const bool kTablesFilled = [] {
    const auto forces = BuildForcesEditorButtons();
    std::copy(forces.begin(), forces.end(), gForcesEditorButtons);
    const auto leader = BuildLeaderScreenButtons();
    std::copy(leader.begin(), leader.end(), gLeaderScreenButtons);
    return true;
}();

const EditScreen& ForcesScreen()
{
    // Built on the first call and shared from then on. The values must stand in the order of the
    // fields of EditScreen.
    static const EditScreen s{gForcesEditorButtons, kRosterPanel, FX_STRENGTH_BOX,
                              FX_EXPERIENCE_BOX,    FX_NAME,      RestoreForcesButtonBack};
    return s;
}

const EditScreen& LeaderScreen()
{
    static const EditScreen s{gLeaderScreenButtons,
                              {LE_BOX, LE_COUNTRY, LE_DETAIL_FIRST},
                              LE_STRENGTH_BOX,
                              LE_EXPERIENCE_BOX,
                              LE_NAME,
                              RestoreLeaderButtonBack};
    return s;
}

} // namespace

// --- Rules -------------------------------------------------------------------------------

void RecomputeEditorPrestige(int player)
{
    if (!IsValidPlayer(player)) return;
    const int32_t budget = gScenarioPlayers[player].startPrestige;
    const int32_t value = SumPlayerUnitValue(player, 2);
    // What the army leaves of the starting prestige. A budget of 500 and units worth 420 leave 80;
    // units worth 600 leave 0 and not -100.
    gPrestige[player] = value > budget ? 0 : budget - value;
}

bool EnsureLeaderSlot()
{
    // Tells whether the chosen unit has or could get a leader, and leaves nothing changed. A unit
    // that already has one passes at once, before its class is looked at.
    const UnitRecord* unit = ChosenUnit();
    if (!unit) return false;
    if (GetUnitLeader(unit)) return true;
    const EquipRecord* own = GetEquip(unit->equipIds[0]);
    if (!own) return false;
    // Forts, these air classes, naval units and equipment marked EQUIP_CSB are turned down.
    switch (own->equipClass) {
    case CLASS_FORT:
    case CLASS_FIGHTER:
    case CLASS_TACTICAL_BOMBER:
    case CLASS_AIR_TRANSPORT:
        return false;
    default:
        break;
    }
    if (IsNavalClass(own->equipClass) || (own->flags & EQUIP_CSB)) return false;
    const int16_t slot = AllocLeader(gCurrentPlayer);
    if (slot < 0) return false;
    // The slot was taken only to learn whether one is free. It is given back at once, and
    // SelectLeaderPower takes one for good when a power is picked.
    FreeLeader(gCurrentPlayer, slot);
    return true;
}

void BuildForcesList()
{
    SortForcesRoster(true);
}

void BuildLeaderPowerList()
{
    std::fill(std::begin(gLeaderPowerList), std::end(gLeaderPowerList), 0);
    gLeaderPowerList[0] = 0;
    gLeaderPowerList[1] = LEADER_PRESET_RANDOM;
    gLeaderPowerCount = 2;
    const UnitRecord* u = gUnitWorkCopyValid ? &gUnitWorkCopy : nullptr;
    // Stays 0 for no leader and for the random one, as both stand at the head of the list.
    int currentAt = 0;
    // Without a chosen unit the loop does not run, and the list holds just its two fixed entries.
    for (int power = FIRST_DRAWN_POWER; power <= LAST_DRAWN_POWER && u; ++power) {
        if (!AbilitySuitsUnit(power, u)) continue;
        if (power == u->presetLeaderPower) currentAt = gLeaderPowerCount;
        gLeaderPowerList[gLeaderPowerCount++] = power;
    }
    gLeaderPowerCurrent = u ? int16_t(u->presetLeaderPower) : 0;
    // The list opens with the unit's power in view. The top goes no further than count minus
    // LEADER_ROWS, so the last page is full, and a list shorter than a page starts at 0.
    gLeaderListTop = int16_t(std::max(0, std::min(currentAt, gLeaderPowerCount - LEADER_ROWS)));
}

// --- The forces screen ----------------------------------------------------------------------

void InitForcesEditor()
{
    // Drawing is held back while flags and lists change, so the Redraw calls below do not show a
    // half-built screen; the whole is painted once afterwards.
    gHotspotDrawSuspended = 1;
    SetHotspotList(gForcesEditorButtons);
    if (!AfterOverlay()) DrawEditorBackdrop();
    // Back from the leader screen or an entry, the list keeps its page and its unit.
    if (gLastGameMode != MODE_EDIT_LEADERS && !AfterOverlay()) {
        // Opened afresh, the screen sorts the roster again and starts with no unit chosen. The old
        // index could belong to another player's unit.
        BuildForcesList();
        gSelectedUnitIx = -1;
        gForcesSelectedRow = -1;
        gForcesListTop = 0;
        gUnitWorkCopyValid = 0;
    } else if (gUnitWorkCopyValid && !ChosenUnit()) {
        // The kept unit may have left the table in the meantime; its copy is then dropped so that
        // the panel does not show it.
        gUnitWorkCopyValid = 0;
        gSelectedUnitIx = -1;
    }
    // Done on each entry because the army or the budget may have been changed on other screens.
    RecomputeEditorPrestige(gCurrentPlayer);
    UpdateForcesEditorPanel();
    UpdateForcesListButtons();
    gRedrawBackground = 1;
    gHotspotDrawSuspended = 0;
    InvalidateScreen(1);
}

void DrawForcesEditor()
{
    DrawScreen(ForcesScreen());
}

void DrawEditorBackdrop()
{
    DrawForcesBackdrop();
}

void UpdateForcesListButtons()
{
    for (int row = 0; row < FORCES_ROWS; ++row) {
        HotspotRecord& h = gForcesEditorButtons[FE_ROW_FIRST + row];
        // RosterBoxUnit counts the list rows from 1. A null result means an empty row, which is
        // switched off.
        const UnitRecord* u = RosterBoxUnit(row + 1);
        SetListButtonActive(gForcesEditorButtons, int16_t(FE_ROW_FIRST + row), u != nullptr);
        SetHotspotSelected(h, u && u->unitIx == gSelectedUnitIx);
        Redraw(ForcesScreen(), FE_ROW_FIRST + row);
    }
}

void UpdateForcesEditorPanel()
{
    const EditScreen& s = ForcesScreen();
    UpdatePanel(s);
    // Tested anew for each unit, since it depends on the unit's class and on whether the player
    // has a free leader slot.
    const bool lead = ChosenUnit() && EnsureLeaderSlot();
    SetListButtonActive(gForcesEditorButtons, FX_LEADER, lead);
    // The help text gives the reason only when a unit is chosen and cannot lead. With no unit the
    // usual text stays.
    gForcesEditorButtons[FX_LEADER].textId =
        int16_t(lead || !ChosenUnit() ? TEXT_LEADER_BUTTON : TEXT_CANNOT_LEAD);
    DrawEditedUnitValues();
    for (int e : {FX_NAME, FX_LEADER, FX_STRENGTH_BOX, FX_EXPERIENCE_BOX})
        Redraw(s, e);
}

void DrawEditedUnitValues()
{
    DrawValues(ForcesScreen());
}

void RestoreForcesButtonBack(int16_t entry)
{
    if (entry < 0 || entry >= FORCES_EDITOR_ENTRIES) return;
    RestoreBack(ForcesScreen(), entry);
}

void DrawForcesEditorItem(int16_t entry)
{
    // List rows have their own drawing; the other entries go to DrawValueItem, which ignores those
    // it does not know.
    if (entry >= FE_ROW_FIRST && entry < FE_ROW_FIRST + FORCES_ROWS) {
        DrawRosterRow(gForcesEditorButtons, entry - FE_ROW_FIRST);
        return;
    }
    if (entry >= 0 && entry < FORCES_EDITOR_ENTRIES) DrawValueItem(ForcesScreen(), entry);
}

void ForcesEditorHover()
{
    static const RosterHoverSpec kSpec{gForcesEditorButtons,
                                       FORCES_EDITOR_ENTRIES,
                                       kRosterPanel,
                                       11,
                                       FE_ROW_FIRST,
                                       FORCES_ROWS,
                                       FX_SCREEN,
                                       ForcesFramed,
                                       ForcesField,
                                       true};
    RosterHover(kSpec);
}

int ForcesHotspotToSlot(int entry)
{
    // The roster repeats groups of 11 entries, so the remainder is the place within the group:
    // entry 25 gives 3. Entries past the last list row give -1.
    return entry >= 0 && entry <= FE_ROW_FIRST + FORCES_ROWS - 1 ? entry % 11 : -1;
}

void SelectForcesUnit()
{
    const int row = gActiveButton - FE_ROW_FIRST;
    if (row < 0 || row >= FORCES_ROWS) return;
    const UnitRecord* u = RosterBoxUnit(row + 1);
    // An empty row or a click on the unit already chosen changes nothing.
    if (!u || u->unitIx == gSelectedUnitIx) return;
    // Kept as a place in the whole list and not on the screen, so it stays right when the list is
    // scrolled.
    gForcesSelectedRow = int16_t(gForcesListTop + row);
    gSelectedUnitIx = u->unitIx;
    // The index, the copy and its valid flag are set together before the updates below, which read
    // all three.
    gUnitWorkCopy = *u;
    gUnitWorkCopyValid = 1;
    UpdateForcesListButtons();
    UpdateForcesEditorPanel();
}

void ForcesListScrollUp()
{
    // The rows are redrawn only if the top really moved, not at the ends of the list.
    if (StepForcesListTop(false)) UpdateForcesListButtons();
}

void ForcesListScrollDown()
{
    if (StepForcesListTop(true)) UpdateForcesListButtons();
}

void OpenLeaderScreen()
{
    UnitRecord* unit = ChosenUnit();
    if (!unit) return Refuse(TEXT_NO_UNIT_CHOSEN);
    // Asked again at the click, and the reason for a refusal goes to the top bar.
    if (!EnsureLeaderSlot()) return Refuse(TEXT_CANNOT_LEAD);
    gInspectUnitPtr = unit;
    SetGameMode(MODE_EDIT_LEADERS, 1);
}

void ForcesStrengthUp()
{
    StepStrength(true);
}

void ForcesStrengthDown()
{
    StepStrength(false);
}

void ForcesExperienceUp()
{
    StepExperience(true);
}

void ForcesExperienceDown()
{
    StepExperience(false);
}

void RedrawSelectedForcesRow()
{
    // With the unit at place 12 of the list and the top at 10, row 2 is redrawn. If the unit is
    // scrolled out of view, or none is chosen, nothing is done.
    const int row = gForcesSelectedRow - gForcesListTop;
    if (gForcesSelectedRow >= 0 && row >= 0 && row < FORCES_ROWS)
        Redraw(ForcesScreen(), FE_ROW_FIRST + row);
}

void RenameForcesEditorUnit()
{
    Rename(DrawForcesRenameBack);
}

void DrawForcesRenameBack(const char* text)
{
    DrawRenameBack(ForcesScreen(), text);
}

void ForcesEditorExit()
{
    SetGameMode(MODE_EDIT_PLAYERS, 1);
}

// --- The leader screen ----------------------------------------------------------------------

void InitLeaderScreen()
{
    gHotspotDrawSuspended = 1;
    SetHotspotList(gLeaderScreenButtons);
    // After a rename or a wait, the list, its scroll position and the panel are still right and
    // only need painting. On a real opening they are built from the chosen unit, the list before
    // the rows that show it.
    if (!AfterOverlay()) {
        DrawEditorBackdrop();
        BuildLeaderPowerList();
        UpdateLeaderScreenPanel();
        UpdateLeaderListRows();
    }
    gRedrawBackground = 1;
    gHotspotDrawSuspended = 0;
    InvalidateScreen(1);
}

void DrawLeaderScreen()
{
    DrawScreen(LeaderScreen());
}

void UpdateLeaderScreenPanel()
{
    const EditScreen& s = LeaderScreen();
    UpdatePanel(s);
    DrawLeaderUnitValues();
    for (int e : {LE_NAME, LE_STRENGTH_BOX, LE_EXPERIENCE_BOX})
        Redraw(s, e);
}

void UpdateLeaderListRows()
{
    for (int k = 0; k < LEADER_ROWS; ++k) {
        const int at = gLeaderListTop + k;
        // A short list leaves rows over at the bottom, and those are switched off. The test also
        // comes before the list is read for the selected mark.
        const bool shown = at < gLeaderPowerCount;
        HotspotRecord& h = gLeaderScreenButtons[LE_ROW_FIRST + k];
        SetListButtonActive(gLeaderScreenButtons, int16_t(LE_ROW_FIRST + k), shown);
        SetHotspotSelected(h, shown && gLeaderPowerList[at] == gLeaderPowerCurrent);
        Redraw(LeaderScreen(), LE_ROW_FIRST + k);
    }
}

void DrawLeaderUnitValues()
{
    DrawValues(LeaderScreen());
}

void RestoreLeaderButtonBack(int16_t entry)
{
    if (entry < 0 || entry >= LEADER_SCREEN_ENTRIES) return;
    RestoreBack(LeaderScreen(), entry);
}

void DrawLeaderScreenItem(int16_t entry)
{
    if (entry >= LE_ROW_FIRST && entry < LE_ROW_FIRST + LEADER_ROWS) {
        const int at = gLeaderListTop + entry - LE_ROW_FIRST;
        // A row past the end of the list has no power to name.
        if (at >= gLeaderPowerCount) return;
        const int power = gLeaderPowerList[at];
        const HotspotRect& r = gLeaderScreenButtons[entry].rect;
        // The chosen row has a light face and needs dark text.
        SetTextColour(power == gLeaderPowerCurrent ? TEXT_COLOUR_DARK_GREEN : TEXT_COLOUR_GREEN);
        PrintInBoxCentered(r.left + 10, r.top + 6, r.right - 10, r.bottom - 4, &gBackView, "%s",
                           GuiText(PowerTextLine(power)));
        SetTextColour(TEXT_COLOUR_DEFAULT);
        return;
    }
    if (entry >= 0 && entry < LEADER_SCREEN_ENTRIES) DrawValueItem(LeaderScreen(), entry);
}

void LeaderScreenHover()
{
    // The -1 and 0 in the row fields say that this screen has no roster list to follow; its power
    // rows count as fields instead.
    static const RosterHoverSpec kSpec{gLeaderScreenButtons,
                                       LEADER_SCREEN_ENTRIES,
                                       {LE_BOX, LE_COUNTRY, LE_DETAIL_FIRST},
                                       1,
                                       -1,
                                       0,
                                       LE_SCREEN,
                                       LeaderFramed,
                                       LeaderField,
                                       true};
    RosterHover(kSpec);
}

void SelectLeaderPower()
{
    // The clicked row counts from the list's top: with the top at 5, the third row is entry 7.
    const int at = gLeaderListTop + gActiveButton - LE_ROW_FIRST;
    if (gActiveButton < LE_ROW_FIRST || at < 0 || at >= gLeaderPowerCount) return;
    const int v = gLeaderPowerList[at];
    // Picking the power that is already set does nothing, so no leader is allocated or freed
    // needlessly.
    if (v == gLeaderPowerCurrent) return;
    UnitRecord* unit = ChosenUnit();
    if (!unit) return Refuse(TEXT_NO_UNIT_CHOSEN);
    if (v != 0) {
        LeaderRecord* leader = GetUnitLeader(unit);
        if (!leader) {
            const int16_t slot = AllocLeader(gCurrentPlayer);
            // The unit has not been touched at this point, so a refusal leaves it as it was.
            if (slot < 0) return Refuse(TEXT_NO_LEADER_FREE);
            // The unit counts its slots from 1 and uses 0 for no leader: slot 0 is stored as 1.
            // FreeLeader below gets the number with the 1 taken off again.
            unit->leaderSlot = uint8_t(slot + 1);
            leader = GetUnitLeader(unit);
        }
        if (!leader) return;
        const EquipRecord* e = UnitEquip(unit);
        leader->classPower = GetClassLeaderPower(e ? e->equipClass : -1);
        // A random leader has no drawn power yet. The leader record gets the first drawable one,
        // 9, as a valid value, while presetLeaderPower keeps the random mark.
        leader->power = uint8_t(v == LEADER_PRESET_RANDOM ? FIRST_DRAWN_POWER : v);
        unit->presetLeaderPower = uint8_t(v);
    } else {
        unit->presetLeaderPower = 0;
        // The slot is freed before the unit forgets its number. Clearing it first would leave the
        // leader taken with no unit pointing to it.
        if (unit->leaderSlot) FreeLeader(gCurrentPlayer, unit->leaderSlot - 1);
        unit->leaderSlot = 0;
    }
    gLeaderPowerCurrent = int16_t(v);
    // The copy is renewed before the rows and the unit's box are redrawn, because the box is drawn
    // from it.
    Changed(unit);
    UpdateLeaderListRows();
    Redraw(LeaderScreen(), LE_BOX);
}

void LeaderListScrollUp()
{
    if (StepListTop(gLeaderListTop, gLeaderPowerCount, LEADER_ROWS, false)) UpdateLeaderListRows();
}

void LeaderListScrollDown()
{
    if (StepListTop(gLeaderListTop, gLeaderPowerCount, LEADER_ROWS, true)) UpdateLeaderListRows();
}

void LeaderStrengthUp()
{
    StepStrength(true);
}

void LeaderStrengthDown()
{
    StepStrength(false);
}

void LeaderExperienceUp()
{
    StepExperience(true);
}

void LeaderExperienceDown()
{
    StepExperience(false);
}

void RenameLeaderScreenUnit()
{
    Rename(DrawLeaderRenameBack);
}

void DrawLeaderRenameBack(const char* text)
{
    DrawRenameBack(LeaderScreen(), text);
}

void LeaderScreenExit()
{
    // InitForcesEditor recognises the return from this mode and keeps the list's page and the
    // chosen unit.
    SetGameMode(MODE_EDIT_FORCES, 1);
}
