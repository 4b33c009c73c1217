// How the floating label stands on the screen, for the walks that look at it.
#pragma once
#include "engine/Cursor.h"
#include "engine/Draw.h"
#include "engine/TextDraw.h"
#include "shell/Kolvar97.h"

// Whether the shown label keeps clear of the attack cursor round the pointer, so that
// neither hides the other.
inline bool LabelClearOfAttackCursor()
{
    const FloatingText& f = gFloatingTexts[0];
    if (!f.active) return false;
    const int top = gMouseY - ATTACK_CURSOR_HEIGHT / 2, bottom = gMouseY + ATTACK_CURSOR_HEIGHT / 2;
    const int left = gMouseX - ATTACK_CURSOR_WIDTH / 2, right = gMouseX + ATTACK_CURSOR_WIDTH / 2;
    return f.y + f.height <= top || f.y > bottom || f.x + f.width <= left || f.x > right;
}

// Whether the shown label stands on a plate: every pixel of its box is opaque, so
// nothing of the screen under it shows between the letters.
inline bool LabelOnPlate()
{
    const FloatingText& f = gFloatingTexts[0];
    if (!f.active || !gLabelSurface || f.width < 8 || f.height < 8) return false;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            if (gLabelSurface->row(y)[x] == gColourKey) return false;
    return true;
}
