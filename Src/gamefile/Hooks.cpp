/*
 * Holds the one hook table and forwards noted load damage through it.
 */
#include "gamefile/Hooks.h"

#include "data/LoadError.h"

GameFileHooks gGameFileHooks;

void TellLoadDamage()
{
    char text[512];
    if (TakeLoadDamage(text, sizeof text)) gGameFileHooks.loadDamaged(text);
}
