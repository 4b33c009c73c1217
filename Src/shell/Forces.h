// The forces roster (MODE_FORCES): the current player's units in a fixed order, ten at a
// time, with a detail panel for the chosen unit and a row of commands. It opens from
// the main bar, after a game loads and, in a campaign's later scenarios, as the
// start-of-scenario review, during which strength can be bought above the normal
// maximum and disbanding refunds the unit's worth.
//
// The module also holds the display order that the place table and the upgrade list
// use (SortUnitsForDisplay), a unit's worth and the price of a strength point.
#pragma once
#include <array>
#include <cstdint>

#include "engine/Hotspot.h"
#include "engine/InterfaceShapes.h"
#include "engine/ScreenState.h"
#include "gamefile/Savegame.h"
#include "rules/Place.h"
#include "rules/PurchaseRules.h"
#include "rules/Unit.h"

// --- Data ---------------------------------------------------------------------------

// The roster: entries of (unit index, sort key), unused ones filled with -1 bytes.
extern PlaceEntry gForcesList[MAX_UNITS_PER_PLAYER];
extern int16_t gForcesListCount;
extern int16_t gForcesListTop; // the entry shown in row 0
constexpr int FORCES_ROWS = 10;

extern int16_t gSelectedUnitIx;    // the unit in the detail panel, -1 none
extern uint8_t gUnitWorkCopyValid; // gUnitWorkCopy holds that unit
extern UnitRecord gUnitWorkCopy;   // the unit the roster or the purchase screen works on
// Per equipment class, the first index of a sorted list that holds a unit of that
// class, -1 none; written by SortUnitsForDisplay, read by the upgrade list.
constexpr int CLASS_FIRST_ROW_CLASSES = 22;
extern int16_t gClassFirstRow[CLASS_FIRST_ROW_CLASSES];

// The roster's entries, by role.
enum ForcesEntry : int16_t {
    FE_GRADE_BADGES = 0,        // 0 the chosen unit, 1..10 the rows
    FE_LEADER_BADGES = 11,      // 11..21
    FE_ATTACHMENT1_BADGES = 22, // 22..32
    FE_ATTACHMENT2_BADGES = 33, // 33..43
    FE_CHOSEN_BOX = 44,
    FE_ROW_FIRST = 45, // 45..54
    FE_COUNTRY = 55,
    FE_DETAIL_FIRST = 56, // 56..71: the 4 x 4 detail badges
    FE_TRANSPORT = 56,
    FE_TARGET_TYPE = 57,
    FE_MOVE_MODE = 61,
    FE_ABILITY_FIRST = 72, // 72..75
    FE_SCROLL_UP = 76,
    FE_SCROLL_DOWN = 77,
    FE_STRENGTH_UP = 78,
    FE_STRENGTH_DOWN = 79,
    FE_AIR_SUPREMACY = 80,
    FE_DOSSIER = 81,
    FE_INSPECT = 82,
    FE_SHOW_ON_MAP = 83,
    FE_PURCHASE = 84,
    FE_UPGRADE = 85,
    FE_RENAME = 86,
    FE_DONE = 87,
    FE_DISBAND = 88,
    FE_OPTIONS = 89,
    FE_SCREEN = 90,
    FORCES_ENTRIES = 91,
};
extern std::array<HotspotRecord, FORCES_ENTRIES + 1> gForcesButtons;

// Screen elements of the panel.
constexpr int ELEMENT_FORCES_NAME = 77;     // 77 name, 78 class, 79 equipment, 80 strength
constexpr int ELEMENT_FORCES_READOUTS = 82; // 82..95
constexpr int ELEMENT_FORCES_PRESTIGE = 96;
constexpr int ELEMENT_ROW_NAME = 57;  // + row
constexpr int ELEMENT_ROW_EQUIP = 67; // + row
constexpr int ELEMENT_BUTTON_BACK = 267;

// --- Rules --------------------------------------------------------------------------

// The roster position of a unit's class: tank 0, antitank 1, artillery 2, recon 3, air
// defence 4, flak 5, infantry 6, helicopter 7; -1 for a class outside the roster.
int ForcesClassOrder(int equipClass);
// The price of one strength point bought above the maximum in the review.
uint16_t StrengthPointCost(const UnitRecord* unit);
// The roster's list of the current player's units; everyUnit (the editor's list) takes
// every unit that is not free, whatever its arrival turn or flags.
void SortForcesRoster(bool everyUnit = false);
// The roster of play lists the unit and offers it for disbanding: a unit in use of the
// player on turn, arrived with the scenario's start, of a class the roster shows.
bool MayDisbandUnit(const UnitRecord* unit);
// Pages the list by ten rows (not past its end, not before 0); false when the top
// stays where it was.
bool StepForcesListTop(bool down);
// The same for any list shown a page of rows at a time from top.
bool StepListTop(int16_t& top, int count, int page, bool down);

// --- Screen -------------------------------------------------------------------------

void InitForcesScreen();
void DrawForcesScreen();
void DrawForcesBackdrop();
void SelectActiveUnitInRoster();
void UpdateForcesRosterRows();
void UpdateForcesUnitPanel();
void UpdateForcesStrengthButtons(const UnitRecord* unit);
void DrawUnitDetails();
void ForcesCommandButton();
void SelectForcesRosterRow();
void ScrollForcesRosterUp();
void ScrollForcesRosterDown();
void ShowForcesUnitOnMap();
void ForcesRightClick();
void ForcesDoneCommand();
void OpenForcesOptionsMenu();
void RenameForcesUnit();
void DrawForcesRenameEntry(const char* text);
void DrawForcesElement(int16_t index);
void RestoreForcesHotspotBackground(int16_t index);
void ForcesHover();

// --- The roster's drawing, shared with the editor's forces and leader screens ---------
// Those screens lay out the chosen unit's panel as the roster does; where its entries
// sit in a screen's table:
struct RosterPanel {
    int16_t box;     // the chosen unit's box
    int16_t country; // the flag's zone
    int16_t detail;  // the 16 detail badges, then the 4 ability icons
};
constexpr RosterPanel kRosterPanel{FE_CHOSEN_BOX, FE_COUNTRY, FE_DETAIL_FIRST};

// The callbacks of a screen laid out as the roster.
struct RosterLayoutFns {
    HotspotDrawFn restore; // pre-draw of the boxes, badges and arrows
    HotspotDrawFn draw;    // post-draw of the boxes and arrows
    HotspotFn rowClick, scrollUp, scrollDown, hover;
};
// Entries 0..FE_SCROLL_DOWN of a table, in the roster's numbering and places.
void PlaceRosterLayout(HotspotRecord* t, const RosterLayoutFns& fns);

// The unit of a hover badge's box: member 0 the work copy, 1..10 the rows shown.
const UnitRecord* RosterBoxUnit(int member);
// Row 0..9 of a table in the roster's layout: the unit's box, name and equipment, or
// the two lines cleared for an empty row.
void DrawRosterRow(const HotspotRecord* table, int row);
// The saved backdrop back under an entry's picture; a detail badge's 2 pixels wider.
void RestoreRosterEntryBack(const HotspotRecord& h, bool detailBadge);
// The flag zone's text and the equipment badges of the unit (null: the empty forms),
// each badge's place restored first.
void SetRosterBadges(HotspotRecord* t, const RosterPanel& p, const UnitRecord* unit,
                     HotspotDrawFn restore);
// The work copy's flag, names, strength line and readouts, or all of them cleared.
void DrawRosterDetails(HotspotRecord* table, const RosterPanel& p);
void PrintRosterStrengthLine(const UnitRecord* unit);
void OverprintRosterStrengthLine();
// The current player's prestige in its element.
void PrintRosterPrestigeLine();
// A hover text in the middle of the top bar; null or empty hides it.
void ShowRosterTopBarText(const char* text);

// The roster's hover: a badge zone names its unit's grade, leader or attachment, a box
// its unit; a detail badge flashes; a framed button is lit; a field gets the row light
// and no help; a hidden place shows the screen's help; the rest their own help line.
struct RosterHoverSpec {
    HotspotRecord* table;
    int count; // entries before the end mark
    RosterPanel panel;
    int groupSize; // badge zones per group: 11 with rows (box and rows), 1 without
    int rowFirst, rows;
    int screen; // the whole-screen entry
    bool (*framed)(int entry);
    bool (*field)(int entry);   // may be null
    bool frameInactive = false; // a framed entry is lit when greyed too
};
void RosterHover(const RosterHoverSpec& spec);

// --- The review, the display order and a unit's worth, which the rules read.
struct PlaceEntry;
struct UnitRecord;
// Sets the keys of a list of gCurrentPlayer's units and sorts it by them (equal keys
// keep their order), then fills gClassFirstRow.
void SortUnitsForDisplay(PlaceEntry* list, int count);
