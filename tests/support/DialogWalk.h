// What the editors' walks click: a dialog control by its id, a field typed over, and
// the column of buttons of the hex data screen and of the map editor.
#pragma once
#include <functional>

#include "platform/Dialog.h"
#include "platform/Window.h"
#include "support/HeadlessPlayer.h"

// The point a player clicks on the control of the dialog on top: a check box or radio
// button on its box, anything else in its middle; none while no such control is up.
inline std::function<bool(int&, int&)> Control(int id)
{
    return [id](int& x, int& y) {
        const Dialog* d = TopDialog();
        const DialogControl* c = d ? d->Item(id) : nullptr;
        if (!c) return false;
        x = d->clientLeft + c->x + (c->kind == DLGC_CHECK || c->kind == DLGC_RADIO ? 5 : c->w / 2);
        y = d->clientTop + c->y + 7;
        return true;
    };
}

// Clears what a field holds (it holds fewer than 24 characters) and types text.
inline void Retype(HeadlessPlayer& player, int id, const char* text)
{
    player.ClickWhere(Control(id)).Key(KEY_END);
    for (int i = 0; i < 24; ++i)
        player.Key(KEY_BACKSPACE);
    player.Type(text);
}

// The x of the button column: the hex data screen's at the right edge, the map
// editor's beside its map; ButtonY(k) is button k from the top in either.
constexpr int HEX_DATA_BUTTON_X = 774;
constexpr int MAP_EDITOR_BUTTON_X = 621;
inline int ButtonY(int k)
{
    return 42 + 30 * k;
}
