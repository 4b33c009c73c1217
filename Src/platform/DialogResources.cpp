// The game's dialog templates, read once from the resource text built into the program.
#include <cstdio>

#include "platform/Dialog.h"

namespace {

constexpr const char* DIALOG_RESOURCES =
#include "DialogResourcesText.inc"
    ;

const std::vector<DialogTemplate>& Templates()
{
    static const std::vector<DialogTemplate> templates = [] {
        std::vector<DialogTemplate> out;
        std::string error;
        // The text is part of the program and its test reads it whole; a fault here
        // leaves the game without dialogs rather than with half of them.
        if (!ParseDialogResources(DIALOG_RESOURCES, out, &error))
            std::fprintf(stderr, "Varnholt: dialog resources: %s\n", error.c_str());
        return out;
    }();
    return templates;
}

} // namespace

const DialogTemplate* FindDialogTemplate(int id)
{
    for (const DialogTemplate& t : Templates())
        if (t.id == id) return &t;
    return nullptr;
}

std::string_view DialogResourceText()
{
    return DIALOG_RESOURCES;
}
