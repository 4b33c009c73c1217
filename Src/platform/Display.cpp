// Where the frame sits in the window, and mouse positions between window and frame.
#include "platform/Display.h"

#include <algorithm>
#include <cstring>

PresentRect ComputePresentRect(int windowW, int windowH, int frameW, int frameH)
{
    if (windowW <= 0 || windowH <= 0 || frameW <= 0 || frameH <= 0) return {0, 0, 0, 0};
    int w, h;
    if (int64_t(windowW) * frameH <= int64_t(windowH) * frameW) {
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
    // of or below it as its last; inside, the frame pixel under the window pixel's
    // centre, so that the pointer put on a frame pixel reads back as that pixel at any
    // scale. The picture's last window pixel is always the frame's last pixel: in a
    // window smaller than the frame the mapping alone might not reach it.
    auto map = [](int pos, int origin, int size, int frame) {
        if (pos <= origin) return 0;
        if (pos >= origin + size - 1) return frame - 1;
        return int(std::min<int64_t>((2 * int64_t(pos - origin) + 1) * frame / (2 * int64_t(size)),
                                     frame - 1));
    };
    return {map(windowX, present.x, present.w, frameW), map(windowY, present.y, present.h, frameH)};
}

ScreenPoint MapScreenToWindow(int x, int y, const PresentRect& present, int frameW, int frameH)
{
    if (frameW <= 0 || frameH <= 0) return {0, 0};
    return {present.x + int((int64_t(2 * x + 1) * present.w) / (2 * int64_t(frameW))),
            present.y + int((int64_t(2 * y + 1) * present.h) / (2 * int64_t(frameH)))};
}

std::vector<ScaleStep> ComputeScaleSteps(int frameSize, int presentSize)
{
    std::vector<ScaleStep> steps(size_t(std::max(presentSize, 0)));
    if (frameSize <= 0 || presentSize <= 0) return steps;
    const int64_t f = frameSize, n = presentSize;
    for (int64_t o = 0; o < n; ++o) {
        ScaleStep& step = steps[size_t(o)];
        if (n < f) {
            // Reduced: each window pixel shows the frame pixel under its centre.
            step = {int(((2 * o + 1) * f) / (2 * n)), 256};
            continue;
        }
        // In units of 1/n of a frame pixel the window pixel covers o*f .. (o+1)*f, and
        // frame pixel a covers a*n .. (a+1)*n; the window pixel is at most one frame
        // pixel wide, so it reaches into the next one at most.
        const int64_t a = (o * f) / n;
        const int64_t inFirst = std::min((a + 1) * n, (o + 1) * f) - o * f;
        const int weight = inFirst >= f ? 256 : int((inFirst * 256 + f / 2) / f);
        step = {int(a), std::min(weight, 256)};
    }
    return steps;
}

namespace {

// p weighted w / 256, q the rest, channel by channel (8 bits each, red and blue
// together in one product, green in another).
inline uint32_t Mix(uint32_t p, uint32_t q, uint32_t w)
{
    const uint32_t rb = (((p & 0xFF00FFu) * w + (q & 0xFF00FFu) * (256 - w)) >> 8) & 0xFF00FFu;
    const uint32_t g = (((p & 0x00FF00u) * w + (q & 0x00FF00u) * (256 - w)) >> 8) & 0x00FF00u;
    return rb | g;
}

// 5-6-5 to 8-8-8 with each channel's top bits repeated below it, so that white stays
// white and a picture read back and cut to 5-6-5 again gives the same pixels.
const uint32_t* Rgb565To888()
{
    static const std::vector<uint32_t> table = [] {
        std::vector<uint32_t> t(65536);
        for (uint32_t c = 0; c < 65536; ++c) {
            const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
            t[c] = ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
        }
        return t;
    }();
    return table.data();
}

} // namespace

void ScaledPicture::Resize(int frameW, int frameH, int w, int h)
{
    m_frameW = frameW;
    m_frameH = frameH;
    width = std::max(w, 0);
    height = std::max(h, 0);
    m_columns = ComputeScaleSteps(frameW, width);
    m_rows = ComputeScaleSteps(frameH, height);
    pixels.assign(size_t(width) * size_t(height), 0);
}

PixelRect ScaledPicture::Update(const uint16_t* frame, int framePitch, const PixelRect& changed)
{
    if (width <= 0 || height <= 0 || m_frameW <= 0 || m_frameH <= 0) return {0, 0, 0, 0};
    // The window pixels whose footprint meets the changed rectangle, one more on each
    // side where the division rounds (drawing a pixel again gives the same colour).
    auto reach = [](int from, int to, int frame, int shown, int& lo, int& hi) {
        lo = std::max(int(int64_t(from) * shown / frame) - 1, 0);
        hi = std::min(int((int64_t(to) * shown + frame - 1) / frame) + 1, shown);
    };
    int x0, x1, y0, y1;
    reach(changed.left, changed.right, m_frameW, width, x0, x1);
    reach(changed.top, changed.bottom, m_frameH, height, y0, y1);
    if (x0 >= x1 || y0 >= y1) return {0, 0, 0, 0};

    const uint32_t* rgb = Rgb565To888();
    const int cols = x1 - x0;
    // Each frame row the area needs, scaled across first; the rows below are then
    // mixed from two of those.
    const int firstRow = m_rows[size_t(y0)].first;
    const int lastRow = std::min(m_rows[size_t(y1 - 1)].first + 1, m_frameH - 1);
    m_across.resize(size_t(lastRow - firstRow + 1) * size_t(cols));
    for (int fy = firstRow; fy <= lastRow; ++fy) {
        const uint16_t* src = frame + size_t(fy) * size_t(framePitch);
        uint32_t* out = m_across.data() + size_t(fy - firstRow) * size_t(cols);
        for (int x = x0; x < x1; ++x) {
            const ScaleStep s = m_columns[size_t(x)];
            const int next = std::min(s.first + 1, m_frameW - 1);
            out[x - x0] = Mix(rgb[src[s.first]], rgb[src[next]], uint32_t(s.weight));
        }
    }
    for (int y = y0; y < y1; ++y) {
        const ScaleStep s = m_rows[size_t(y)];
        const uint32_t* upper = m_across.data() + size_t(s.first - firstRow) * size_t(cols);
        uint32_t* out = pixels.data() + size_t(y) * size_t(width) + size_t(x0);
        if (s.weight >= 256 || s.first + 1 > lastRow) {
            std::memcpy(out, upper, size_t(cols) * sizeof(uint32_t));
            continue;
        }
        const uint32_t* lower = upper + cols;
        for (int x = 0; x < cols; ++x)
            out[x] = Mix(upper[x], lower[x], uint32_t(s.weight));
    }
    return {x0, y0, x1, y1};
}
