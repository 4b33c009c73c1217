// The headless player reads a one-button prompt and closes it with a click, as a player
// does with the turn's notices. Tests only; no part of the game.
#pragma once
#include "engine/Gui.h"
#include "support/HeadlessPlayer.h"

inline void ClosePromptsWithAClick(HeadlessPlayer& player)
{
    player.OnPresent([&player] {
        if (gGameMode == MODE_PROMPT && player.platform().window.queue.empty())
            player.platform().window.PushClick(400, 300);
    });
}
