// The millisecond clock all timing reads: 32 bits that wrap after about 49.7 days, as
// the original's timer does, so intervals are always taken as unsigned differences.
#pragma once
#include <cstdint>

struct Clock {
    virtual ~Clock() = default;
    virtual uint32_t NowMs() = 0;
    // Waits about ms milliseconds (the manual clock just advances).
    virtual void SleepMs(uint32_t ms) = 0;
};

// Milliseconds from `since` to `now`, right across a wrap of the clock.
constexpr uint32_t ClockElapsed(uint32_t since, uint32_t now)
{
    return now - since;
}
// True once `now` has reached `deadline` (at most 2^31 - 1 ms ahead), across a wrap.
constexpr bool ClockReached(uint32_t now, uint32_t deadline)
{
    return int32_t(now - deadline) >= 0;
}

// The chosen set's clock (gPlatform.clock); 0 before a platform set is chosen.
uint32_t timeGetTime();
