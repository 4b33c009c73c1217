// The Create Army dialog of the scenario editor.
#include "editors/Createarmy.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/Equip.h"
#include "data/Parse.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "editors/editmenu.h"
#include "editors/Filedlg.h"
#include "editors/NumberFields.h"
#include "editors/Vocabulary.h"
#include "ground/Debug.h"
#include "engine/Dialogs.h"
#include "engine/Draw.h"
#include "engine/Mapdraw.h"
#include "engine/Modal.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Rating.h"
#include "rules/Spotting.h"
#include "rules/Unitmove.h"

// Runs the scenario editor's dialog for building each player's army: it fills the lists, and adds,
// deletes, renames and re-equips units directly in gUnits. CreateArmyDlgProc receives each message
// and works through shared globals: gCurrentPlayer, gActiveUnit and gCurrentEquipIx hold what is
// chosen, gCreateArmyListMap ties list rows to unit slots, and gEquipComboMap ties combo rows to
// equipment. Opening must run InitCreateArmyDialog first, since it builds both maps before rows
// are looked up. Edits check the number fields, change the unit, then redraw the list and the
// budget.
CreateArmyListEntry gCreateArmyListMap[MAX_PLAYERS][CREATE_ARMY_UNITS];
// Runs the clearing loop during static initialization. Zero-filled entries would read as row 0
// showing unit 0, so empty has to be -1 in both members before a lookup happens.
static const bool sCreateArmyListCleared = [] {
    for (auto& player : gCreateArmyListMap)
        for (auto& e : player)
            e = {-1, -1};
    return true;
}();

CreateArmyFilter gCreateArmyFilter;

namespace {

constexpr int ATTACHMENT_NAMES = ATTACHMENT_NAME_COUNT;
// Rows of the leader combo: "None", the 35 powers 9 to 43, and the random entry, 1 + 35 + 1 = 37.
// It must stay in step with the rows InitCreateArmyDialog adds.
constexpr int LEADER_ROWS = 37;
constexpr int RANDOM_POWER = 127;
constexpr int MAX_UNIT_LEVEL = 6; // the highest level a unit read from a file keeps

// A code beyond a list shows as its row 0, "All" or "None".
const char* CountryName(int code)
{
    return VocabularyName(gCountryNames, COUNTRY_NAME_COUNT, code, gCountryNames[0]);
}
const char* ClassName(int code)
{
    return VocabularyName(gClassNames, CLASS_NAME_COUNT, code, gClassNames[0]);
}
const char* AttachmentName(int code)
{
    return VocabularyName(gAttachmentNames, ATTACHMENT_NAME_COUNT, code, gAttachmentNames[0]);
}
const char* MiscText(int line)
{
    const char* t = GetText(TEXT_MISC, line);
    return t ? t : "";
}
const char* EquipName(int equipment)
{
    // The number can come from a unit record, so it is range-checked before it indexes gEquipment.
    // The text line is then found by the entry's own index member, not by the equipment number.
    if (equipment < 0 || equipment >= MAX_EQUIPMENT) return "";
    const char* t = GetText(TEXT_EQUIP, gEquipment[equipment].index);
    return t ? t : "";
}

bool PlayerInRange(int player)
{
    return player >= 0 && player < MAX_PLAYERS;
}

// Returns null when no unit is chosen (gActiveUnit is -1) or an index is out of range. It does not
// look at the status, so a caller that needs a slot in use tests that itself, as the double click
// does.
UnitRecord* ActiveUnitRecord()
{
    if (!PlayerInRange(gCurrentPlayer) || gActiveUnit < 0 || gActiveUnit >= MAX_UNITS_PER_PLAYER)
        return nullptr;
    return &gUnits[gCurrentPlayer][gActiveUnit];
}

// A unit with a null or empty name still gets a visible text, so each listed unit has a row to
// click.
std::string UnitListName(const UnitRecord& unit)
{
    const char* name = GetUnitName(&unit);
    return name && *name ? std::string(name) : std::string("no unit name\n");
}

// Rebuilds the list from the player's map entries and writes the row AddItem returns back into
// each entry. Empty entries are skipped, so rows stay contiguous even where deletions left gaps:
// entries with units 4, none, 7 become rows 0 and 1.
void FillUnitRows(Dialog& d, int player)
{
    d.ResetItems(CA_UNITS);
    d.ResetItems(CA_INFO);
    for (CreateArmyListEntry& e : gCreateArmyListMap[player]) {
        if (e.unit < 0 || e.unit >= MAX_UNITS_PER_PLAYER) continue;
        e.row = int16_t(d.AddItem(CA_UNITS, UnitListName(gUnits[player][e.unit])));
    }
}

// The loaded map's size, or the whole grid while no map is loaded.
int MapExtent(int size, int grid)
{
    // A size of 0 or one larger than the grid falls back to the grid, so the caller never allows a
    // coordinate beyond it.
    return size > 0 && size <= grid ? size : grid;
}

// A field the game would not keep refuses the Add or Replace: the user is told the
// field and its range, and the field gets the focus.
bool FieldsRefused(Dialog& d)
{
    int bad = 0;
    const char* why = CheckCreateArmyFields(d, &bad);
    if (!why) return false;
    RunMessageDialog("Error", why, false);
    d.SetFocus(bad);
    return true;
}

// A slot plays only with a first nation, as the loader and the tab bar take it: units
// made for any other would be saved with the scenario and never play. Its button can
// still be chosen, so that units an older file gave it can be seen and deleted.
bool PlayerInScenario(int player)
{
    return gPlayerTable[player].active && gScenarioPlayers[player].nations[0] != 0;
}

// Tests everything that can refuse the unit before the list is touched: nation, free slot,
// equipment, then the fields. The new row's number goes into the spec, and the list is rebuilt
// afterwards with that row selected.
void Add(Dialog& d)
{
    if (!PlayerInScenario(gCurrentPlayer)) {
        char why[128];
        std::snprintf(why, sizeof why,
                      "Player %d is not in the scenario: give him a nation on the sides screen "
                      "first, then add his units.",
                      gCurrentPlayer + 1);
        RunMessageDialog("Error", why, false);
        return;
    }
    if (FindFreeUnitSlot(gCurrentPlayer) == -1) return;
    // Nothing to add while the equipment list is empty.
    if (gEquipComboCount <= 0) return;
    if (FieldsRefused(d)) return;
    const int row = d.AddItem(CA_UNITS, EquipName(gCurrentEquipIx));
    UnitSpawnSpec spec{};
    spec.equipment = gCurrentEquipIx;
    spec.player = gCurrentPlayer;
    spec.scenario = 1;
    spec.grade = 0;
    spec.listRow = int16_t(row);
    const int16_t unit = CreateUnit(spec);
    if (unit == -1) return;
    // Must be set before the fields are stored, because StoreCreateArmyUnitFields writes to
    // whichever unit is active.
    gActiveUnit = unit;
    StoreCreateArmyUnitFields(d);
    RefillCreateArmyUnitList(d, gCurrentPlayer, row);
    ShowCreateArmyBudget(d);
}

} // namespace

// Returns null when all fields are acceptable, otherwise the text to show, with badField telling
// which control to focus. StoreCreateArmyUnitFields narrows the numbers without testing them, so
// this check has to come first.
const char* CheckCreateArmyFields(const Dialog& d, int* badField)
{
    // The scenario loader keeps levels 0..6; the strength is the one the unit editor
    // gives; a replacement arrives within the scenario's turns, on its hex, which must
    // lie on the map.
    char turnsWhy[64];
    std::snprintf(turnsWhy, sizeof turnsWhy, "no later than the scenario's %d Total Turns",
                  int(gScenarioHeader.totalTurns));
    const DialogNumberField unit[] = {
        {CA_LEVEL, "Exp Level", 0, MAX_UNIT_LEVEL},
        {CA_STRENGTH, "Under Strength", UNIT_STRENGTH_RANGE.low, UNIT_STRENGTH_RANGE.high},
        // Left empty, the unit is no replacement.
        {CA_TURN, "Replacement Turn", 0, gScenarioHeader.totalTurns, turnsWhy, true},
    };
    if (const char* why = CheckDialogNumbers(d, unit, badField)) return why;
    // The hex is only read for a unit that arrives as a replacement.
    if (DialogNumber(d, CA_TURN) == 0) return nullptr;
    // Coordinates count from 0, so the highest allowed is one less than the size: a map of 40
    // columns accepts X from 0 to 39.
    const DialogNumberField hex[] = {
        {CA_X, "X", 0, MapExtent(gMapColumns, HEX_MAP_COLUMNS) - 1},
        {CA_Y, "Y", 0, MapExtent(gMapRows, HEX_MAP_ROWS) - 1},
    };
    return CheckDialogNumbers(d, hex, badField);
}

// Row 0 is no leader, rows 1 to 35 give powers 9 to 43, and row 36 or more gives the random
// marker: row 1 gives 9, row 35 gives 43, row 36 reaches 44 and so gives 127. A negative row,
// nothing selected, gives -1.
int LeaderPowerOfRow(int row)
{
    if (row <= 0) return row == 0 ? 0 : -1;
    if (row + 8 >= 44) return RANDOM_POWER;
    return row + 8;
}

// The inverse of LeaderPowerOfRow: 9 gives row 1, 43 gives row 35, 127 gives row 36. A power the
// combo does not offer, such as 5 or 50, gives -1.
int RowOfLeaderPower(int power)
{
    if (power == 0) return 0;
    if (power == RANDOM_POWER) return LEADER_ROWS - 1;
    if (power >= 9 && power <= 43) return power - 8;
    return -1;
}

void OpenCreateArmyDialog()
{
    FlipToGDI();
    const uint8_t shown = ShowMouseCursor();
    RunDialogById(116, CreateArmyDlgProc, nullptr);
    // The cursor is hidden again only when ShowMouseCursor reported a nonzero result, so the state
    // from before the dialog comes back.
    if (shown) HideMouseCursor();
    // Units may have been created, removed or given a new hex in the dialog, so the unit map is
    // rebuilt before the map objects are drawn.
    RebuildUnitMap();
    DrawMapObjects(0, 1);
    ForceScreenRedraw();
    // A modal box swallows the release of the button that opened it.
    ClearMouseButtons();
}

namespace {

// Deleting a whole army asks first, over the dialog, when the player has any unit.
bool ConfirmDeleteArmy(int player)
{
    bool any = false;
    for (const UnitRecord& u : gUnits[player])
        any = any || u.status != UNIT_STATUS_FREE;
    // An army with no units skips the question and counts as confirmed. Otherwise only the result
    // 1 lets the deletion go on.
    return !any || RunMessageDialog("Delete Army", GuiText(TEXT_DELETE_ARMY), true) == 1;
}

} // namespace

bool CreateArmyDlgProc(Dialog& d, DialogMessage message, int id, int notify)
{
    if (message == DLG_INIT) {
        InitCreateArmyDialog(d);
        return true;
    }
    const bool player = PlayerInRange(gCurrentPlayer);
    // The player buttons have consecutive ids, so the offset from CA_PLAYER_0 is the player
    // number. Pressing the current player's button again changes nothing and keeps the chosen
    // unit.
    if (id >= CA_PLAYER_0 && id < CA_PLAYER_0 + MAX_PLAYERS) {
        const int p = id - CA_PLAYER_0;
        if (p != gCurrentPlayer) ShowCreateArmyPlayer(d, p);
        return true;
    }
    switch (id) {
    case CA_UNITS: {
        const int r = GetListSelection(d, CA_UNITS);
        if (notify == DN_SELCHANGE && r >= 0) {
            gActiveUnit = UnitOfCreateArmyRow(r);
            if (gActiveUnit >= 0) ShowCreateArmyUnitFields(d, gActiveUnit);
        }
        if (notify == DN_DBLCLK && player)
            if (const UnitRecord* u = ActiveUnitRecord(); u && u->status != UNIT_STATUS_FREE)
                ShowUnitDebugInfo(u, false);
        break;
    }
    case CA_ADD:
        if (player) Add(d);
        break;
    case CA_DELETE:
        if (player) {
            DeleteCreateArmyUnit(d);
            ShowCreateArmyBudget(d);
            // The slot just freed can be taken by a later Add, so the old index must not stay
            // active.
            gActiveUnit = -1;
        }
        break;
    case CA_DELETE_ARMY:
        if (player && ConfirmDeleteArmy(gCurrentPlayer)) {
            DeleteCreateArmyArmy(d, gCurrentPlayer);
            ShowCreateArmyBudget(d);
        }
        break;
    case CA_RENAME: {
        if (!player) break;
        const int r = GetListSelection(d, CA_UNITS);
        if (r < 0 || !ActiveUnitRecord()) {
            RunMessageDialog("Error", "Select a unit in the list first, then rename it.", false);
            break;
        }
        RenameCreateArmyUnit(gCurrentPlayer, gActiveUnit);
        // Renaming leaves the map entries in place, so row r still belongs to the same unit after
        // the refill and can be selected again.
        RefillCreateArmyUnitList(d, gCurrentPlayer, r);
        break;
    }
    case CA_REPLACE: {
        if (!player) break;
        const int r = GetListSelection(d, CA_UNITS);
        // Only a row with a unit, and only with an equipment shown to give it.
        if (r < 0 || !ActiveUnitRecord() || gEquipComboCount <= 0) break;
        // Checked before SetUnitEquipment, so a refused field leaves the unit wholly unchanged.
        if (FieldsRefused(d)) break;
        SetUnitEquipment(gCurrentPlayer, gActiveUnit, gCurrentEquipIx);
        StoreCreateArmyUnitFields(d);
        RefillCreateArmyUnitList(d, gCurrentPlayer, r);
        ShowCreateArmyBudget(d);
        break;
    }
    case CA_EQUIPMENT: {
        if (notify != DN_SELCHANGE) break;
        const int row = GetComboSelection(d, CA_EQUIPMENT);
        if (row < 0 || row >= gEquipComboCount) break;
        gCurrentEquipIx = gEquipComboMap[row];
        // Choosing an equipment replaces whatever level was typed with that equipment's own.
        d.SetInt(CA_LEVEL, gEquipment[gCurrentEquipIx].experience);
        break;
    }
    case CA_NATION:
    case CA_CLASS: {
        if (notify != DN_SELCHANGE) break;
        const int r = GetComboSelection(d, id);
        if (r < 0) break;
        if (id == CA_NATION) {
            // Row 0 stands for no filter; any other row number is itself the code compared with
            // the equipment. The name tables must therefore keep the order of the country and
            // class codes.
            gEquipAllNations = r == 0 ? 1 : 0;
            gEquipNationFilter = int16_t(r == 0 ? -1 : r);
        } else {
            gEquipAllClasses = r == 0 ? 1 : 0;
            gEquipClassFilter = int16_t(r == 0 ? 0 : r);
        }
        FillEquipmentCombo(d);
        SelectEquipmentComboRow(d, 1);
        break;
    }
    case CA_QUIT:
        d.End(0);
        break;
    default:
        // Esc and the close box (DLG_IDCANCEL) leave the dialog open: only QUIT closes it.
        break;
    }
    return true;
}

void InitCreateArmyDialog(Dialog& d)
{
    gCurrentEquipIx = 1;
    gActiveUnit = -1;
    FillEquipmentCombo(d);
    for (const char* name : gCountryNames)
        d.AddItem(CA_NATION, name);
    for (const char* name : gClassNames)
        d.AddItem(CA_CLASS, name);
    // Both attachment combos list the codes in order from 0, so a row number is the code stored in
    // the unit.
    for (int a = 0; a < ATTACHMENT_NAMES; ++a) {
        d.AddItem(CA_ATTACH_1, AttachmentName(a));
        d.AddItem(CA_ATTACH_2, AttachmentName(a));
    }
    // The order of these rows is what LeaderPowerOfRow and RowOfLeaderPower count on: "None"
    // first, then 9 upward, the random entry last.
    d.AddItem(CA_LEADER, "None");
    for (int power = 9; power <= 43; ++power)
        d.AddItem(CA_LEADER, GuiText(TEXT_POWER_BASE + power));
    d.AddItem(CA_LEADER, MiscText(MISC_RANDOM_POWER));
    SelectEquipmentComboRow(d, 1);
    if (gEquipComboCount > 0) d.SetInt(CA_LEVEL, gEquipment[gCurrentEquipIx].experience);
    d.SetInt(CA_STRENGTH, 10);
    for (int id : {CA_LEADER, CA_NATION, CA_CLASS, CA_ATTACH_1, CA_ATTACH_2})
        d.SetSelection(id, 0);
    // The dialog opens on the editor's current player, shown as chosen; without one it
    // takes the first.
    if (!PlayerInRange(gCurrentPlayer)) gCurrentPlayer = 0;
    // Needs a valid gCurrentPlayer, because it ends by showing that player's units; hence the
    // range test just before.
    BuildCreateArmyListMap(d);
    d.CheckRadio(CA_PLAYER_0, CA_PLAYER_0 + MAX_PLAYERS - 1, CA_PLAYER_0 + gCurrentPlayer);
    ShowCreateArmyPlayerNames(d);
    ShowCreateArmyBudget(d);
}

// Packs each player's used slots to the front of his map row: used slots 0, 2 and 5 become entries
// 0, 1 and 2. List rows are filled in only for the current player; the others keep -1 until
// ShowCreateArmyPlayer shows them.
void BuildCreateArmyListMap(Dialog& d)
{
    for (auto& player : gCreateArmyListMap)
        for (auto& e : player)
            e = {-1, -1};
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        int next = 0;
        for (int u = 0; u < MAX_UNITS_PER_PLAYER; ++u)
            if (gUnits[p][u].status != UNIT_STATUS_FREE)
                gCreateArmyListMap[p][next++] = {-1, int16_t(u)};
    }
    ShowCreateArmyPlayer(d, gCurrentPlayer);
}

void ShowCreateArmyPlayer(Dialog& d, int player)
{
    if (!PlayerInRange(player)) return;
    gCurrentPlayer = int16_t(player);
    // gActiveUnit is a slot within one player's units, so it means nothing once the player
    // changes.
    gActiveUnit = -1;
    FillUnitRows(d, player);
    ShowCreateArmyUnitInfo(d);
}

// Unlike ShowCreateArmyPlayer, this keeps the active unit and selects the given row again, for use
// after an edit to that unit.
void RefillCreateArmyUnitList(Dialog& d, int player, int row)
{
    if (!PlayerInRange(player)) return;
    FillUnitRows(d, player);
    d.SetSelection(CA_UNITS, row);
    ShowCreateArmyUnitInfo(d);
}

// Searches for the row instead of indexing by it, because a deletion leaves an empty entry and
// later rows no longer match their positions. Returns -1 when no unit has the row.
int16_t UnitOfCreateArmyRow(int row)
{
    if (!PlayerInRange(gCurrentPlayer)) return -1;
    for (const CreateArmyListEntry& e : gCreateArmyListMap[gCurrentPlayer])
        if (e.row == row && e.unit >= 0 && e.unit < MAX_UNITS_PER_PLAYER) return e.unit;
    return -1;
}

// Works from the selected list row, not from gActiveUnit. The row is read before the item is
// erased and the selection dropped, since the map is still numbered by it.
void DeleteCreateArmyUnit(Dialog& d)
{
    const int r = GetListSelection(d, CA_UNITS);
    if (r < 0 || !PlayerInRange(gCurrentPlayer)) return;
    DialogControl* list = d.Item(CA_UNITS);
    if (list && r < int(list->items.size())) list->items.erase(list->items.begin() + r);
    // The row deleted leaves no selection behind.
    d.SetSelection(CA_UNITS, -1);
    for (CreateArmyListEntry& e : gCreateArmyListMap[gCurrentPlayer]) {
        if (e.row == r) {
            if (e.unit >= 0 && e.unit < MAX_UNITS_PER_PLAYER)
                RemoveUnit(&gUnits[gCurrentPlayer][e.unit], NO_ANIMATION, THIS_MACHINE_ONLY);
            e = {-1, -1};
        } else if (e.row > r) {
            // Later rows move up by one with the erased item: after deleting row 1 of 0 to 3, the
            // units on rows 2 and 3 are on 1 and 2.
            --e.row;
        }
    }
    ShowCreateArmyUnitInfo(d);
}

// Walks the unit slots themselves rather than the map, so units without a list entry are removed
// too.
void DeleteCreateArmyArmy(Dialog& d, int player)
{
    if (!PlayerInRange(player)) return;
    for (UnitRecord& u : gUnits[player])
        if (u.status != UNIT_STATUS_FREE) RemoveUnit(&u, NO_ANIMATION, THIS_MACHINE_ONLY);
    d.ResetItems(CA_UNITS);
    d.ResetItems(CA_INFO);
    for (CreateArmyListEntry& e : gCreateArmyListMap[player])
        e = {-1, -1};
    gActiveUnit = -1;
}

void ClearEquipmentCombo(Dialog& d)
{
    if (gEquipComboCount > 0) {
        d.ResetItems(CA_EQUIPMENT);
        gEquipComboCount = 0;
    }
}

void FillEquipmentCombo(Dialog& d)
{
    ClearEquipmentCombo(d);
    d.ResetItems(CA_EQUIPMENT);
    // Starts at 1, so equipment 0 is never offered. Text and map entry are added together, which
    // keeps combo row r and gEquipComboMap[r] on the same equipment.
    for (int i = 1; i < gEquipmentCount && i < MAX_EQUIPMENT; ++i) {
        const EquipRecord& e = gEquipment[i];
        if (!(e.flags & EQUIP_DEFINED)) continue;
        if (!gEquipAllNations && e.country != gEquipNationFilter) continue;
        if (!gEquipAllClasses && e.equipClass != gEquipClassFilter) continue;
        // Matches beyond the map's capacity are left out of both the combo and the map, each with
        // a debug line.
        if (gEquipComboCount >= EQUIP_COMBO_ROWS) {
            DebugOutput("gNumDialog is greater than MAX EQUIP\n");
            continue;
        }
        d.AddItem(CA_EQUIPMENT, EquipName(i));
        gEquipComboMap[gEquipComboCount++] = int16_t(i);
    }
}

// Returns -1 when the current equipment is not among the rows shown, for example because a filter
// excludes it.
int16_t FindEquipmentComboRow()
{
    for (int r = 0; r < gEquipComboCount; ++r)
        if (gEquipComboMap[r] == gCurrentEquipIx) return int16_t(r);
    return -1;
}

// Clamps the row to the list and makes its equipment current: row 1 in a one-row list becomes 0,
// and -1 also becomes 0. In an empty list the selection is cleared.
void SelectEquipmentComboRow(Dialog& d, int row)
{
    if (row >= gEquipComboCount) row = gEquipComboCount - 1;
    if (row < 0) row = 0;
    // An empty list keeps the current equipment: nothing is shown to replace it with.
    if (gEquipComboCount > 0) gCurrentEquipIx = gEquipComboMap[row];
    d.SetSelection(CA_EQUIPMENT, gEquipComboCount > 0 ? row : -1);
}

void ShowCreateArmyUnitFields(Dialog& d, int unitIx)
{
    if (!PlayerInRange(gCurrentPlayer) || unitIx < 0 || unitIx >= MAX_UNITS_PER_PLAYER) return;
    const UnitRecord& u = gUnits[gCurrentPlayer][unitIx];
    d.SetInt(CA_STRENGTH, u.maxStrength);
    d.SetInt(CA_LEVEL, u.level);
    d.SetSelection(CA_ATTACH_1, u.attachments[0] < ATTACHMENT_NAMES ? u.attachments[0] : 0);
    d.SetSelection(CA_ATTACH_2, u.attachments[1] < ATTACHMENT_NAMES ? u.attachments[1] : 0);
    d.SetSelection(CA_LEADER, RowOfLeaderPower(u.presetLeaderPower));
    if (u.arrivalTurn != 0) {
        d.SetInt(CA_TURN, u.arrivalTurn);
        d.SetInt(CA_X, u.x);
        d.SetInt(CA_Y, u.y);
    } else {
        for (int id : {CA_TURN, CA_X, CA_Y})
            d.SetInt(id, 0);
    }
    // Set before the search, because FindEquipmentComboRow looks for the current equipment. Later,
    // SelectEquipmentComboRow sets it again from the row finally selected.
    gCurrentEquipIx = int16_t(u.equipIds[0]);
    int16_t r = FindEquipmentComboRow();
    if (r == -1 && gCurrentEquipIx >= 0 && gCurrentEquipIx < MAX_EQUIPMENT) {
        // The filters are tested against the unit's own equipment, the one sought.
        const EquipRecord& own = gEquipment[gCurrentEquipIx];
        // Only a filter that hides the unit's equipment is opened to "All"; one that already
        // matches stays. With the nation filter on 3 and a unit of nation 5, the nation list goes
        // to row 0 while a fitting class filter remains.
        if (!gEquipAllNations && own.country != gEquipNationFilter) {
            gEquipAllNations = 1;
            gEquipNationFilter = -1;
            d.SetSelection(CA_NATION, 0);
        }
        if (!gEquipAllClasses && own.equipClass != gEquipClassFilter) {
            gEquipAllClasses = 1;
            gEquipClassFilter = 0;
            d.SetSelection(CA_CLASS, 0);
        }
        FillEquipmentCombo(d);
        r = FindEquipmentComboRow();
    }
    SelectEquipmentComboRow(d, r);
    ShowCreateArmyUnitInfo(d);
}

void StoreCreateArmyUnitFields(Dialog& d)
{
    UnitRecord* u = ActiveUnitRecord();
    if (!u) return;
    const int a1 = d.Selection(CA_ATTACH_1), a2 = d.Selection(CA_ATTACH_2);
    u->attachments[0] = uint8_t(a1 >= 0 && a1 < ATTACHMENT_NAMES ? a1 : 0);
    u->attachments[1] = uint8_t(a2 >= 0 && a2 < ATTACHMENT_NAMES ? a2 : 0);
    const int power = LeaderPowerOfRow(d.Selection(CA_LEADER));
    // No selection is stored as 0, the same as "None".
    u->presetLeaderPower = uint8_t(power < 0 ? 0 : power);
    u->strength = u->maxStrength = uint8_t(DialogNumber(d, CA_STRENGTH));
    const uint8_t level = uint8_t(DialogNumber(d, CA_LEVEL));
    u->level = u->bestLevel = level;
    // Experience is kept in hundreds per level and the grade flag follows from the level: level 3
    // stores 300 and sets UNIT_FLAG_GRADE_1, level 1 stores 100 and clears it. UNIT_FLAG_GRADE_2
    // is cleared in either case.
    u->experience = uint16_t(level * 100);
    u->flags &= ~UNIT_FLAG_GRADE_2;
    if (level >= 2)
        u->flags |= UNIT_FLAG_GRADE_1;
    else
        u->flags &= ~UNIT_FLAG_GRADE_1;
    u->arrivalTurn = uint8_t(DialogNumber(d, CA_TURN));
    // Without an arrival turn the hex fields were not checked, so the unit's position is left as
    // it was.
    if (u->arrivalTurn != 0) {
        u->x = uint16_t(DialogNumber(d, CA_X));
        u->y = uint16_t(DialogNumber(d, CA_Y));
    }
}

// Describes the unit of the selected list row, which need not be the active one. With no row
// selected the box is just emptied.
void ShowCreateArmyUnitInfo(Dialog& d)
{
    d.ResetItems(CA_INFO);
    const int r = GetListSelection(d, CA_UNITS);
    if (r < 0) return;
    const int16_t unit = UnitOfCreateArmyRow(r);
    if (unit < 0) return;
    const UnitRecord& u = gUnits[gCurrentPlayer][unit];
    const int equip = int(u.equip) < MAX_EQUIPMENT ? int(u.equip) : 0;
    char line[96];
    d.AddItem(CA_INFO, UnitListName(u));
    d.AddItem(CA_INFO, CountryName(u.country));
    d.AddItem(CA_INFO, EquipName(equip));
    d.AddItem(CA_INFO, ClassName(gEquipment[equip].equipClass));
    std::snprintf(line, sizeof line, "%s %d", MiscText(MISC_STRENGTH), int(u.strength));
    d.AddItem(CA_INFO, line);
    std::snprintf(line, sizeof line, "%s %d", MiscText(MISC_LEVEL), int(u.level));
    d.AddItem(CA_INFO, line);
}

void ShowCreateArmyPlayerNames(Dialog& d)
{
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        const int nation = gScenarioPlayers[p].nations[0];
        d.SetText(CA_PLAYER_0 + p, nation == 0 ? "None" : CountryName(nation));
    }
}

void ShowCreateArmyBudget(Dialog& d)
{
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        // The text of an inactive player's budget control is left untouched.
        if (!gPlayerTable[p].active) continue;
        char text[32];
        std::snprintf(text, sizeof text, "%d/%d", int(SumPlayerUnitValue(p, 2)),
                      int(gScenarioPlayers[p].startPrestige));
        d.SetText(CA_BUDGET_0 + p, text);
    }
}

// Sets the three equipment members to the same number, and the country follows the new equipment.
// Out-of-range arguments change nothing.
void SetUnitEquipment(int player, int unitIx, int equipment)
{
    if (!PlayerInRange(player) || unitIx < 0 || unitIx >= MAX_UNITS_PER_PLAYER || equipment < 0 ||
        equipment >= MAX_EQUIPMENT)
        return;
    UnitRecord& u = gUnits[player][unitIx];
    const EquipRecord& e = gEquipment[equipment];
    u.equipIds[0] = u.currentEquip = uint16_t(equipment);
    u.equip = uint32_t(equipment);
    // nameIndex counts equipment names unless the flag marks it as a scenario text line, so a
    // renamed unit keeps its name when its equipment is replaced.
    if (!(u.flags & UNIT_FLAG_SCENARIO_NAME)) u.nameIndex = e.index;
    // GetMaxAmmo is given the unit itself, so this comes after the new equipment is written.
    u.ammo = uint8_t(2 * GetMaxAmmo(&u));
    u.country = e.country;
}

void RenameCreateArmyUnit(int player, int unitIx)
{
    if (!PlayerInRange(player) || unitIx < 0 || unitIx >= MAX_UNITS_PER_PLAYER) return;
    char* text = TextInputDialog();
    if (!text) return;
    // A fresh slot of 20 bytes each time: the old name's buffer may be shorter.
    const int16_t slot = StoreTextLine(TEXT_SCENARIO_UNITS, -1, text, 20);
    // The text belongs to this function and is freed before the slot is tested, so a failed store
    // releases it too. The unit's old name stays in that case.
    std::free(text);
    if (slot < 0) return;
    UnitRecord& u = gUnits[player][unitIx];
    // The index and UNIT_FLAG_SCENARIO_NAME must change together, since the flag decides which
    // text list the index refers to.
    u.nameIndex = slot;
    u.flags |= UNIT_FLAG_SCENARIO_NAME;
    u.flags &= ~UNIT_FLAG_USER_NAME;
}
