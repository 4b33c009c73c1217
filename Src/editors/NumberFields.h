// The numeric fields of the editor dialogs: each read as a whole decimal number and
// taken only inside the range its stored field holds and the game can use.
#pragma once
#include <span>
#include <string>

class Dialog;

// The numbers a field may hold, the same on every editor screen that sets it.
struct NumberRange {
    long low, high;
};
// A scenario's total turns: the settings screen's arrows stop at these, and the scenario
// dialog takes no other; every turn a scenario names (a turn limit, a trigger, a
// replacement's arrival) lies within them.
constexpr NumberRange TOTAL_TURNS_RANGE{1, 30};
// A unit's strength, which is also its full strength, as a designer sets it; a unit
// stronger than that comes only from the game's own replacements.
constexpr NumberRange UNIT_STRENGTH_RANGE{1, 10};
// A player's army budget (the prestige his slot starts with) and his base air mission
// points, as the sides screen gives them.
constexpr NumberRange ARMY_BUDGET_RANGE{0, 30000};
constexpr NumberRange BASE_AIR_POINTS_RANGE{0, 95};

struct DialogNumberField {
    int id;            // the edit control
    std::string label; // as the dialog names the field
    long low, high;
    // Why the range ends where it does, when the field alone does not say it (another
    // field bounds it): said after the range.
    std::string why = {};
    // An empty box stands for 0 (a field left empty for "none").
    bool emptyIsZero = false;
};

// Checks the fields in order. Null when every one holds a number in its range;
// otherwise the refusal ("<label> must be a number from <low> to <high>." with the why
// after the range), valid until the next call, and *badField is the field's id (0 when
// all are good).
const char* CheckDialogNumbers(const Dialog& dialog, std::span<const DialogNumberField> fields,
                               int* badField);
// Checks the fields, and on a refusal shows it in a message box over the dialog and
// puts the focus on the field. True when refused.
bool RefuseDialogNumbers(Dialog& dialog, std::span<const DialogNumberField> fields);
// A field's number once it has been checked; an empty box or text that is not a
// number gives 0.
long DialogNumber(const Dialog& dialog, int id);
