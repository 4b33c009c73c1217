// What the hex data screen's walks click: a dialog control by its id, the screen's
// button column, and a number field typed over.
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

// The screen's column of buttons at the right edge, button k from the top.
constexpr int BUTTON_X = 774;
inline int ButtonY(int k)
{
    return 42 + 30 * k;
}
