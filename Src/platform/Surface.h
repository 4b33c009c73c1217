// A drawing surface: 16-bit 5-6-5 pixels in memory. Every surface of the game lives
// in memory; the display layer only presents the front buffer. The blitter that
// works on these (keyed, mirrored, stretched, filled) sits beside this header.
#pragma once
#include <cstdint>
#include <vector>

struct Surface {
    int width = 0;
    int height = 0;
    int pitch = 0;                  // bytes per row
    std::vector<uint16_t> pixels;   // height rows of pitch / 2 pixels
    bool hasColorKey = false;       // source colour key of this surface
    uint16_t colorKey = 0xF81F;     // transparent pixel: full red and full blue

    uint16_t* row(int y) { return pixels.data() + size_t(y) * size_t(pitch / 2); }
    const uint16_t* row(int y) const { return pixels.data() + size_t(y) * size_t(pitch / 2); }
};

constexpr uint16_t COLOR_KEY_565 = 0xF81F;
