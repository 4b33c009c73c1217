// A drawing surface: 16-bit 5-6-5 pixels in memory. Every surface of the game lives
// in memory; the display layer only presents the front buffer. The blitter that
// works on these (keyed, mirrored, stretched, filled) sits beside this header.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct Surface {
    int width = 0;
    int height = 0;
    int pitch = 0;                // bytes per row
    std::vector<uint16_t> pixels; // height rows of pitch / 2 pixels
    bool hasColorKey = false;     // source colour key of this surface
    uint16_t colorKey = 0xF81F;   // transparent pixel: full red and full blue
    // Set only to simulate a display loss in tests: every operation on a lost surface
    // reports it until the surface is restored. Memory surfaces are never lost otherwise.
    bool lost = false;

    uint16_t* row(int y) { return pixels.data() + size_t(y) * size_t(pitch / 2); }
    const uint16_t* row(int y) const { return pixels.data() + size_t(y) * size_t(pitch / 2); }

    // Sizes the surface to width × height pixels, rows unpadded, all pixels 0.
    // A negative size gives an empty surface.
    void Allocate(int w, int h)
    {
        width = w > 0 ? w : 0;
        height = h > 0 ? h : 0;
        pitch = width * 2;
        pixels.assign(size_t(width) * size_t(height), 0);
    }
};

constexpr uint16_t COLOR_KEY_565 = 0xF81F;

// A drawing target: inclusive bounds on a surface. Drawing into a view uses
// coordinates relative to its left and top and never writes outside its bounds.
struct SurfaceView {
    int32_t left;
    int32_t top;
    int32_t right;  // inclusive
    int32_t bottom; // inclusive
    Surface* surface;
};
