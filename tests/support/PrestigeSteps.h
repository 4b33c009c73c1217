// The prestige buttons that the scenario screen and the campaign screen share: the same
// steps of 25 for slots 0 and 1, at each screen's own place.
#pragma once
#include <gtest/gtest.h>

#include "engine/Cursor.h"
#include "platform/null/NullPlatform.h"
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

// Holds a button down for `repeats` of the clock's auto-repeat, then lets it go.
inline void HoldButton(HeadlessPlayer& player, int x, int y, int repeats)
{
    // The button's press or release where the pointer rests on it.
    const auto button = [&player, x, y](decltype(WindowMessage::type) type) {
        player.Do([&player, x, y, type] {
            NullWindowSystem& w = player.platform().window;
            w.PushMouseMove(x, y);
            WindowMessage m = w.queue.back();
            m.type = type;
            w.queue.push_back(m);
        });
    };
    button(WM_LEFT_DOWN);
    player.Wait(1);
    for (int i = 0; i < repeats; ++i)
        player.Do([] { gRepeatPress = 1; }).Wait(1);
    button(WM_LEFT_UP);
    player.Wait(2);
}

// Queues the held walk from slot 0 at 500 % and slot 1 at 125 % (where StepThePrestige
// leaves them): the press on slot 0's up arrow goes round to 0, and held it climbs back
// to 500 and stops there; slot 1's down arrow held falls to 0 and stops there.
inline void HoldThePrestige(HeadlessPlayer& player, const PrestigeButtons& b)
{
    HoldButton(player, b.x, b.up0, 30);
    player.Do([] { EXPECT_EQ(gPrestigeMod[0], 500) << "a held arrow went round"; });
    HoldButton(player, b.x, b.down1, 12);
    player.Do([] {
        EXPECT_EQ(gPrestigeMod[1], 0) << "a held arrow went round";
        EXPECT_EQ(gPrestigeMod[0], 500);
    });
    // The next press goes round, as a single press always does.
    player.Click(b.x, b.down1).Wait(2).Do([] { EXPECT_EQ(gPrestigeMod[1], 500); });
    player.Click(b.x, b.up1).Wait(2).Do([] { EXPECT_EQ(gPrestigeMod[1], 0); });
}
