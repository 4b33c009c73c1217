// The Create Army dialog (dialog 116): fills the four player slots of the scenario in
// the editor with units of the catalogue, lists one player's units at a time, and sets
// the selected unit's strength, level, attachments, future leader power and arrival.
// Every change goes straight into the unit table; there is no cancel.
#pragma once
#include <cstdint>

#include "platform/Dialog.h"
#include "rules/Unit.h"

// Links a row of the dialog's unit list to a unit; -1 in a field means unused, an
// entry is free when its unit is -1.
struct CreateArmyListEntry {
    int16_t row;
    int16_t unit;
};
constexpr int CREATE_ARMY_UNITS = MAX_UNITS_PER_PLAYER;
extern CreateArmyListEntry gCreateArmyListMap[MAX_PLAYERS][CREATE_ARMY_UNITS];

constexpr int EQUIP_COMBO_ROWS = 1000;
// The equipment list of the dialog (control 1015) and the nation and class filter that
// chose its rows. It lasts from one opening of the dialog to the next.
struct CreateArmyFilter {
    int16_t comboMap[EQUIP_COMBO_ROWS] = {}; // the equipment number of each row
    int16_t comboCount = 0;                  // rows 0 .. comboCount - 1 are listed
    uint8_t allNations = 1;                  // no nation filter
    int16_t nationFilter = -1;               // the country listed; -1 with no filter
    uint8_t allClasses = 1;                  // no class filter
    int16_t classFilter = 0;                 // the class listed; 0 with no filter
};
extern CreateArmyFilter gCreateArmyFilter;
inline auto& gEquipComboMap = gCreateArmyFilter.comboMap;
inline auto& gEquipComboCount = gCreateArmyFilter.comboCount;
// The equipment that Add and Replace use is gCurrentEquipIx, the one the equipment
// import also works through (data/Parse.h).
inline auto& gEquipAllNations = gCreateArmyFilter.allNations;
inline auto& gEquipNationFilter = gCreateArmyFilter.nationFilter;
inline auto& gEquipAllClasses = gCreateArmyFilter.allClasses;
inline auto& gEquipClassFilter = gCreateArmyFilter.classFilter;

// Control numbers of dialog 116.
enum CreateArmyControl : int {
    CA_UNITS = 1102,
    CA_INFO = 1101,
    CA_RENAME = 1113,
    CA_DELETE = 1105,
    CA_NATION = 1017,
    CA_CLASS = 1019,
    CA_PLAYER_0 = 3000,
    CA_BUDGET_0 = 50,
    CA_LEADER = 1021,
    CA_ATTACH_1 = 1018,
    CA_ATTACH_2 = 1020,
    CA_LEVEL = 1145,
    CA_STRENGTH = 1143,
    CA_TURN = 1140,
    CA_X = 1144,
    CA_Y = 1142,
    CA_EQUIPMENT = 1015,
    CA_ADD = 1104,
    CA_REPLACE = 1115,
    CA_DELETE_ARMY = 1111,
    CA_QUIT = 1056,
};

void OpenCreateArmyDialog();
bool CreateArmyDlgProc(Dialog& dialog, DialogMessage message, int id, int notify);
void InitCreateArmyDialog(Dialog& dialog);
void BuildCreateArmyListMap(Dialog& dialog);
void ShowCreateArmyPlayer(Dialog& dialog, int player);
void RefillCreateArmyUnitList(Dialog& dialog, int player, int row);
int16_t UnitOfCreateArmyRow(int row);
void DeleteCreateArmyUnit(Dialog& dialog);
void DeleteCreateArmyArmy(Dialog& dialog, int player);
void FillEquipmentCombo(Dialog& dialog);
void ClearEquipmentCombo(Dialog& dialog);
int16_t FindEquipmentComboRow();
void SelectEquipmentComboRow(Dialog& dialog, int row);
void ShowCreateArmyUnitFields(Dialog& dialog, int unit);
void StoreCreateArmyUnitFields(Dialog& dialog);
void ShowCreateArmyUnitInfo(Dialog& dialog);
void ShowCreateArmyPlayerNames(Dialog& dialog);
void ShowCreateArmyBudget(Dialog& dialog);
void SetUnitEquipment(int player, int unit, int equipment);
void RenameCreateArmyUnit(int player, int unit);
// Why the unit fields cannot be given to a unit (a value the scenario loader would not
// keep as it is), naming the field and its range, and that field's id; null when
// they can.
const char* CheckCreateArmyFields(const Dialog& dialog, int* badField);

// The leader power a row of the power list stands for, and back: row 0 is none, rows
// 1..35 the powers 9..43, row 36 the power drawn at random (127). -1: no row.
int LeaderPowerOfRow(int row);
int RowOfLeaderPower(int power);
