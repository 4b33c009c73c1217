// The checked reading of the editor dialogs' numeric fields.
#include "editors/NumberFields.h"

#include <cstdio>

#include "platform/Dialog.h"

// Checks dialog fields in order and stops at the first that fails, so one refusal is reported at a
// time. RefuseDialogNumbers wraps that check with the message box and the focus change, and
// DialogNumber reads the values afterwards without any range check.
const char* CheckDialogNumbers(const Dialog& dialog, std::span<const DialogNumberField> fields,
                               int* badField)
{
    static char refusal[256];
    for (const DialogNumberField& f : fields) {
        bool ok = false;
        const long value = dialog.GetInt(f.id, &ok);
        // An empty box passes here whatever the range; text such as "abc" still falls through to
        // the refusal.
        if (!ok && f.emptyIsZero && dialog.Text(f.id).empty()) continue;
        if (ok && value >= f.low && value <= f.high) continue;
        if (badField) *badField = f.id;
        std::snprintf(refusal, sizeof refusal, "%s must be a number from %ld to %ld%s%s.",
                      f.label.c_str(), f.low, f.high, f.why.empty() ? "" : ": ", f.why.c_str());
        return refusal;
    }
    if (badField) *badField = 0;
    return nullptr;
}

bool RefuseDialogNumbers(Dialog& dialog, std::span<const DialogNumberField> fields)
{
    int bad = 0;
    const char* why = CheckDialogNumbers(dialog, fields, &bad);
    if (!why) return false;
    RunMessageDialog("Error", why, false);
    dialog.SetFocus(bad);
    return true;
}

long DialogNumber(const Dialog& dialog, int id)
{
    return dialog.GetInt(id);
}
