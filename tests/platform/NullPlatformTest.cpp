// The null set that the other tests drive: the scripted window, the manual clock, and
// the clock arithmetic across the 32-bit wrap.
#include <gtest/gtest.h>

#include "platform/null/NullPlatform.h"

namespace {

// Scripted input goes in through the Push calls and comes back out of PeekMessage as ordinary
// window messages. WaitMessage rests by moving a ManualClock forward, so a test can state to the
// millisecond how long a rest took. The last test drives that clock over the end of its 32-bit
// range.
TEST(NullWindow, ScriptComesOutInOrderAfterTheStartingActivation)
{
    NullWindowSystem window;
    // This click is queued before Create, yet the activation has to come out ahead of it.
    window.PushClick(900, -4);
    ASSERT_TRUE(window.Create("Varnholt", 800, 600));
    window.PushText("a\xE9");
    window.PostQuit(0);

    WindowMessage m;
    ASSERT_TRUE(window.PeekMessage(m, false));
    EXPECT_EQ(m.type, WM_ACTIVATE) << "peek leaves it waiting";
    const WindowMessageType expected[] = {WM_ACTIVATE, WM_MOUSE_MOVE, WM_LEFT_DOWN, WM_LEFT_UP,
                                          WM_CHAR,     WM_CHAR,       WM_QUIT};
    for (WindowMessageType type : expected) {
        ASSERT_TRUE(window.PeekMessage(m, true));
        EXPECT_EQ(m.type, type);
        if (type == WM_LEFT_DOWN) {
            EXPECT_EQ(m.x, 799) << "scripted positions are clamped like real ones";
            EXPECT_EQ(m.y, 0);
        }
        if (type == WM_CHAR && m.character != 'a') {
            EXPECT_EQ(m.character, 0xE9);
        }
    }
    EXPECT_FALSE(window.PeekMessage(m, true));
}

TEST(NullWindow, RestsOnTheManualClockUntilAMessageOrAWake)
{
    NullPlatform null;
    NullWindowSystem& window = null.window;
    null.clock.now = 100;
    EXPECT_FALSE(window.WaitMessage(16));
    EXPECT_EQ(null.clock.NowMs(), 116u) << "an empty queue rests the whole timeout";

    window.PushKey('a');
    EXPECT_TRUE(window.WaitMessage(16));
    EXPECT_EQ(null.clock.NowMs(), 116u) << "a waiting message ends the rest at once";
    window.queue.clear();

    // No rest is running yet, so the wake has to be remembered: the first wait uses it up, and the
    // second rests its full 16 ms, from 116 to 132.
    window.Wake();
    EXPECT_FALSE(window.WaitMessage(16));
    EXPECT_EQ(null.clock.NowMs(), 116u) << "a wake given before the rest ends it";
    EXPECT_FALSE(window.WaitMessage(16));
    EXPECT_EQ(null.clock.NowMs(), 132u) << "and only that one";
}

TEST(Clock, IntervalsHoldAcrossTheWrap)
{
    ManualClock clock;
    clock.now = 0xFFFFFFF0u;
    const uint32_t start = clock.NowMs();
    // 0xFFFFFFF0 + 0x20 wraps to 0x10, and the unsigned difference 0x10 - 0xFFFFFFF0 still gives
    // 0x20.
    clock.Advance(0x20);
    EXPECT_EQ(clock.NowMs(), 0x10u);
    EXPECT_EQ(ClockElapsed(start, clock.NowMs()), 0x20u);
    EXPECT_TRUE(ClockReached(clock.NowMs(), start + 0x1F));
    EXPECT_FALSE(ClockReached(clock.NowMs(), start + 0x21));
    clock.SleepMs(5);
    EXPECT_EQ(clock.NowMs(), 0x15u) << "a wait on the manual clock passes at once";

    SetPlatformServices({nullptr, nullptr, &clock});
    EXPECT_EQ(timeGetTime(), 0x15u);
    // The services were given the address of a local clock, so they are cleared before it goes out
    // of scope.
    SetPlatformServices({});
    EXPECT_EQ(timeGetTime(), 0u);
}

} // namespace
