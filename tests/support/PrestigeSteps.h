// The prestige buttons that the scenario screen and the campaign screen share: the same
// steps of 25 for slots 0 and 1, at each screen's own place.
#pragma once
#include <gtest/gtest.h>

#include "rules/GameState.h"
#include "support/HeadlessPlayer.h"

// The four buttons' centres: x, and the y of slot 0's up and down and slot 1's up and down.
struct PrestigeButtons {
    int x, up0, down0, up1, down1;
};

// Queues the walk over the buttons from 100 %: up to 500, one more wraps to 0, one down
// wraps to 500; slot 1's buttons change slot 1 alone (down to 75, then up twice to 125).
inline void StepThePrestige(HeadlessPlayer& player, const PrestigeButtons& b)
{
    for (int i = 0; i < 16; ++i)
        player.Click(b.x, b.up0).Wait(1);
    player.Wait(2).Do([] { EXPECT_EQ(gPrestigeMod[0], 500); });
    player.Click(b.x, b.up0).Wait(2).Do([] { EXPECT_EQ(gPrestigeMod[0], 0); });
    player.Click(b.x, b.down0).Wait(2).Do([] { EXPECT_EQ(gPrestigeMod[0], 500); });
    player.Click(b.x, b.down1).Wait(2).Do([] {
        EXPECT_EQ(gPrestigeMod[1], 75);
        EXPECT_EQ(gPrestigeMod[0], 500) << "slot 1's button changed slot 0";
    });
    player.Click(b.x, b.up1).Click(b.x, b.up1).Wait(2).Do([] { EXPECT_EQ(gPrestigeMod[1], 125); });
}
