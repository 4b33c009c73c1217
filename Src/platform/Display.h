// What the game needs of a display: show an 800 × 600 5-6-5 frame, whole or by the
// rectangles that changed. The game draws only into memory surfaces; the device just
// presents the front buffer. No display-mode change: the SDL device scales the frame
// into its full-screen desktop window.
#pragma once
#include <memory>
#include <span>

#include "platform/Blit.h"
#include "platform/Surface.h"

struct DisplayDevice {
    virtual ~DisplayDevice() = default;
    // Opens the device for frames of width × height; false when it cannot.
    virtual bool Open(int width, int height) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Shows frame. changed lists the rectangles that differ from the last present
    // (within the frame); empty means the whole frame.
    virtual void Present(const Surface& frame, std::span<const PixelRect> changed) = 0;
};

// Where a frame of frameW × frameH is shown in a window of windowW × windowH: the
// largest whole-number scale that fits, centred; when not even scale 1 fits, the largest
// rectangle of the frame's aspect that fits, centred. Width or height of 0 when the
// window has no area.
struct PresentRect {
    int x, y, w, h;
    bool operator==(const PresentRect&) const = default;
};
PresentRect ComputePresentRect(int windowW, int windowH, int frameW = 800, int frameH = 600);

// A window pixel mapped into the frame shown in present, clamped to 0..frameW - 1 and
// 0..frameH - 1: the borders around the picture count as its nearest edge, so the edge
// pixels (0 and 799, 0 and 599) are always reachable.
struct ScreenPoint {
    int x, y;
    bool operator==(const ScreenPoint&) const = default;
};
ScreenPoint MapWindowToScreen(int windowX, int windowY, const PresentRect& present,
                              int frameW = 800, int frameH = 600);
// The window pixel at the centre of frame pixel (x, y): where the pointer is put when
// the game places it.
ScreenPoint MapScreenToWindow(int x, int y, const PresentRect& present, int frameW = 800,
                              int frameH = 600);
