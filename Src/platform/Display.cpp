// Where the frame sits in the window, and mouse positions between window and frame.
#include "platform/Display.h"

#include <algorithm>

PresentRect ComputePresentRect(int windowW, int windowH, int frameW, int frameH)
{
    if (windowW <= 0 || windowH <= 0 || frameW <= 0 || frameH <= 0) return {0, 0, 0, 0};
    const int scale = std::min(windowW / frameW, windowH / frameH);
    int w, h;
    if (scale >= 1) {
        w = frameW * scale;
        h = frameH * scale;
    } else if (int64_t(windowW) * frameH <= int64_t(windowH) * frameW) {
        // The window is narrower than the frame's aspect: the width decides.
        w = windowW;
        h = int(int64_t(windowW) * frameH / frameW);
    } else {
        h = windowH;
        w = int(int64_t(windowH) * frameW / frameH);
    }
    return {(windowW - w) / 2, (windowH - h) / 2, w, h};
}

ScreenPoint MapWindowToScreen(int windowX, int windowY, const PresentRect& present, int frameW,
                              int frameH)
{
    if (present.w <= 0 || present.h <= 0) return {0, 0};
    // Window pixels left of or above the picture count as its first pixel, those right
    // of or below it as its last; inside, floor of the scaled position. The picture's
    // last window pixel is always the frame's last pixel: in a window smaller than the
    // frame the floor alone would never reach it.
    auto map = [](int pos, int origin, int size, int frame) {
        if (pos <= origin) return 0;
        if (pos >= origin + size - 1) return frame - 1;
        return int(std::min<int64_t>(int64_t(pos - origin) * frame / size, frame - 1));
    };
    return {map(windowX, present.x, present.w, frameW), map(windowY, present.y, present.h, frameH)};
}

ScreenPoint MapScreenToWindow(int x, int y, const PresentRect& present, int frameW, int frameH)
{
    if (frameW <= 0 || frameH <= 0) return {0, 0};
    return {present.x + int((int64_t(2 * x + 1) * present.w) / (2 * int64_t(frameW))),
            present.y + int((int64_t(2 * y + 1) * present.h) / (2 * int64_t(frameH)))};
}
