// The purchase screen: buying units during play (MODE_PURCHASE), changing the equipment and
// attachments of one of the player's units (MODE_UPGRADE) and buying forces in the scenario
// editor (MODE_EDITOR_PURCHASE), all on one button table.
//
// Left: the nation with its arrows, the grade buttons and the seven class tabs. Middle:
// ten equipment rows in two columns, the attachment buttons under them. Right of them:
// the candidate's detail panel (its box, names, price, badges and readouts) with the buy
// or upgrade button. Far right: the unit list (bought units waiting, or the units that
// may be upgraded) with disband and done.
#pragma once
#include <cstdint>

#include "data/Equip.h"
#include "engine/Hotspot.h"
#include "rules/Unit.h"
#include "shell/Forces.h"

// Entries of gPurchaseButtons.
enum PurchaseEntry : int16_t {
    PB_FLAG = 0,
    PB_PREV_NATION = 1,
    PB_NEXT_NATION = 2,
    PB_GRADE_FIRST = 3, // grades 0, 1, 2
    PB_TAB_FIRST = 6,   // seven class tabs
    PB_ROW_NATION_FIRST = 13,
    PB_EQUIP_ROW_FIRST = 23,
    PB_CONFIRM = 33,
    PB_EQUIP_UP = 34,
    PB_EQUIP_DOWN = 35,
    PB_CANDIDATE_FLAG = 36,
    PB_BADGE_FIRST = 37, // 4 x 4 detail badges
    PB_BADGE_TRANSPORT = 37,
    PB_BADGE_TARGET = 38,
    PB_BADGE_MOVE = 42,
    PB_ABILITY_FIRST = 53,
    PB_ATTACH_FIRST = 57, // attachments 1..9
    PB_GRADE_BADGE_FIRST = 66,
    PB_LEADER_BADGE_FIRST = 73,
    PB_ATTACH1_BADGE_FIRST = 80,
    PB_ATTACH2_BADGE_FIRST = 87,
    PB_CANDIDATE_BOX = 94,
    PB_UNIT_ROW_FIRST = 95,
    PB_DISBAND = 101,
    PB_DONE = 102,
    PB_UNITS_UP = 103,
    PB_UNITS_DOWN = 104,
    PB_SCREEN = 105,
    PB_ENTRIES = 106,
};
constexpr int PURCHASE_TABS = 7;
constexpr int PURCHASE_EQUIP_ROWS = 10;
constexpr int PURCHASE_UNIT_ROWS = 6;
constexpr int PURCHASE_BADGES = 16;
constexpr int PURCHASE_ABILITIES = 4;
constexpr int PURCHASE_ATTACHMENTS = 9;

extern HotspotRecord gPurchaseButtons[PB_ENTRIES + 1];
// The class of each tab, and the order a free tab is looked for.
extern const uint8_t gPurchaseClassTabs[PURCHASE_TABS];
extern const uint8_t gPurchaseTabOrder[PURCHASE_TABS];

// Screen state (one screen at a time).
extern uint8_t gPurchaseReturnMode; // the mode done returns to
extern int32_t gPurchaseCountry;    // whose equipment is listed
extern uint8_t gPurchaseNationSlot; // its index among the player's five nations
extern int32_t gPurchaseClass;      // the class listed
extern uint8_t gPurchaseClassTab;   // its tab
extern int16_t gEquipListTop;       // the list index in equipment row 0
extern int16_t gClassBuyableCounts[CLASS_COUNT];
extern int16_t gPurchasedListTop;   // the place-table index in unit row 0
extern int16_t gPurchaseUnit;       // unit of the list chosen, -1 none
extern uint16_t gPurchaseEquipment; // equipment chosen from the list, 0 none
extern int16_t gPurchaseGrade;      // grade chosen, -1 on the upgrade screen
// The candidate (gUnitWorkCopy, shared with the forces roster): the unit that would be
// bought, or a copy of the unit to upgrade.
extern uint8_t gCandidateIsUnit; // a copy of an existing unit
extern uint8_t gCandidateIsNew;  // a new unit of gPurchaseEquipment
extern int16_t gAttachmentPriceTotal;

// The message of the last refusal shown in the bottom bar, empty when none.
extern char gPurchaseMessage[128];

// Screen operations.
void OpenPurchaseScreen();
// The upgrade screen for one of the current player's units (null: the list's first).
void OpenUpgradeScreen(UnitRecord* unit);
void EnterPurchaseScreen();
void DrawPurchaseScreen();
void LeavePurchaseScreen();

// Callbacks of the table.
void DrawPurchaseFrame(int16_t index);
void DrawPurchaseElement(int16_t index);
void PurchaseHover();
void SelectPurchaseNation();
void SelectPurchaseGrade();
void SelectPurchaseClass();
void SelectPurchaseEquipment();
void ConfirmPurchase();
void ScrollEquipmentListUp();
void ScrollEquipmentListDown();
void ToggleAttachmentButton();
void SelectPurchasedRow();
void DisbandUnit();
void ScrollPurchasedListUp();
void ScrollPurchasedListDown();

// The steps the callbacks share.
void DrawPurchaseBackdrop();
int GetCandidatePrice(int equipment, int factorIndex);
void UpdateAttachmentButtons();
void UpdateGradeButtons();
void UpdatePurchaseClassTabs();
bool ValidatePurchaseClass();
void CountBuyableByClass();
void RebuildPurchaseList();
void UpdateEquipmentRows(bool clearSelection);
void UpdatePurchasedRows(bool clearSelection);
void FindListUnitOfClass(bool select);
void PreparePurchaseCandidate(int how);
void UpdatePurchaseDetails();
void DrawPurchaseDetails();
void BuildUpgradeList(int player);
void SelectUpgradeUnit();
void ScrollPurchasedListTo(int16_t unitIx);
uint8_t UpgradeUnit(uint16_t equipment);
