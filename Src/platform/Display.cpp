// Where the frame sits in the window, and mouse positions between window and frame.
#include "platform/Display.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Mix over two whole lines of n pixels. Each channel's product fits 16 bits (255 × 256),
// so four pixels at a time in 16-bit lanes give Mix's very result.
void MixLines(const uint32_t* upper, const uint32_t* lower, uint32_t* out, int n, uint32_t w)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i wu = _mm_set1_epi16(short(w)), wl = _mm_set1_epi16(short(256 - w));
    for (; x + 4 <= n; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + x));
        const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + x));
        const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), wu),
                                         _mm_mullo_epi16(_mm_unpacklo_epi8(q, zero), wl));
        const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), wu),
                                         _mm_mullo_epi16(_mm_unpackhi_epi8(q, zero), wl));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8)));
    }
#endif
    for (; x < n; ++x)
        out[x] = Mix(upper[x], lower[x], w);
}

// 5-6-5 to 8-8-8 with each channel's top bits repeated below it, so that white stays
// white and a picture read back and cut to 5-6-5 again gives the same pixels.
inline uint32_t To888(uint32_t c)
{
    const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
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
    pixels.clear();
    // Every column reads its frame pixel and the next, up to one past the frame's last.
    m_line.assign((size_t(std::max(frameW, 0)) + 1) * 4, 0);
    m_columnWeights.clear();
    m_columnAt.clear();
    for (const ScaleStep& s : m_columns) {
        m_columnWeights.insert(m_columnWeights.end(), 4, int16_t(2 * s.weight));
        m_columnAt.push_back(s.first * 4);
    }
    for (std::vector<uint32_t>& row : m_across)
        row.assign(size_t(width), 0);
}

void ScaledPicture::ScaleAcross(const uint16_t* src, int x0, int x1, uint32_t* out)
{
    // The frame pixels the columns take, each in four 16-bit channels (blue, green, red,
    // 0) at its own place in the line, and after the frame's last pixel that pixel
    // again: every column reads its frame pixel and the next, which a column of weight
    // 256 takes nothing of.
    const int first = m_columns[size_t(x0)].first;
    const int end = m_columns[size_t(x1 - 1)].first + 2;
    uint16_t* line = m_line.data();
    int fx = first;
#if defined(__SSE2__)
    // Each channel widened by one high product (the upper 16 bits of 32): a 5-bit
    // channel c at the top of its lane, c << 11, times 264 gives c << 3 | c >> 2, and
    // the 6-bit green in place, c << 5, times 8320 gives c << 2 | c >> 4.
    const __m128i zero = _mm_setzero_si128();
    const __m128i redBits = _mm_set1_epi16(short(0xF800)), greenBits = _mm_set1_epi16(0x07E0);
    const __m128i by5 = _mm_set1_epi16(264), by6 = _mm_set1_epi16(8320);
    for (; fx + 8 <= std::min(end, m_frameW); fx += 8) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + fx));
        const __m128i r8 = _mm_mulhi_epu16(_mm_and_si128(c, redBits), by5);
        const __m128i g8 = _mm_mulhi_epu16(_mm_and_si128(c, greenBits), by6);
        const __m128i b8 = _mm_mulhi_epu16(_mm_slli_epi16(c, 11), by5);
        const __m128i bgLo = _mm_unpacklo_epi16(b8, g8), bgHi = _mm_unpackhi_epi16(b8, g8);
        const __m128i rLo = _mm_unpacklo_epi16(r8, zero), rHi = _mm_unpackhi_epi16(r8, zero);
        __m128i* to = reinterpret_cast<__m128i*>(line + size_t(fx) * 4);
        _mm_storeu_si128(to, _mm_unpacklo_epi32(bgLo, rLo));
        _mm_storeu_si128(to + 1, _mm_unpackhi_epi32(bgLo, rLo));
        _mm_storeu_si128(to + 2, _mm_unpacklo_epi32(bgHi, rHi));
        _mm_storeu_si128(to + 3, _mm_unpackhi_epi32(bgHi, rHi));
    }
#endif
    for (; fx < end; ++fx) {
        const uint32_t c = To888(src[std::min(fx, m_frameW - 1)]);
        uint16_t* to = line + size_t(fx) * 4;
        to[0] = uint16_t(c & 0xFF);
        to[1] = uint16_t((c >> 8) & 0xFF);
        to[2] = uint16_t(c >> 16);
        to[3] = 0;
    }
    // Each channel p of a column's frame pixel and q of the next, p weighted w / 256:
    // (p w + q (256 - w)) / 256 rounded down is q + (p - q) w / 256 rounded down, which
    // one signed high product gives, of (p - q) × 128 and 2 w.
    const int32_t* at = m_columnAt.data() + x0;
    const int16_t* weights = m_columnWeights.data() + size_t(x0) * 4;
    const int n = x1 - x0;
    int x = 0;
#if defined(__SSE2__)
    // Columns i and i + 1 of those from x0.
    auto two = [line](const int32_t* at2, const int16_t* w2) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + at2[0]));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + at2[1]));
        const __m128i p = _mm_unpacklo_epi64(a, b), q = _mm_unpackhi_epi64(a, b);
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w2));
        return _mm_add_epi16(q, _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(p, q), 7), w));
    };
    for (; x + 8 <= n; x += 8, at += 8, weights += 32, out += 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_packus_epi16(two(at, weights), two(at + 2, weights + 8)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4),
                         _mm_packus_epi16(two(at + 4, weights + 16), two(at + 6, weights + 24)));
    }
    for (; x + 4 <= n; x += 4, at += 4, weights += 16, out += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_packus_epi16(two(at, weights), two(at + 2, weights + 8)));
#endif
    for (; x < n; ++x, ++at, weights += 4, ++out) {
        const uint16_t* p = line + *at;
        const int w = weights[0] / 2;
        uint32_t v = 0;
        for (int ch = 0; ch < 3; ++ch)
            v |= uint32_t(p[4 + ch] + (((int(p[ch]) - int(p[4 + ch])) * w) >> 8)) << (8 * ch);
        *out = v;
    }
}

PixelRect ScaledPicture::Reach(const PixelRect& changed) const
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
    return {x0, y0, x1, y1};
}

void ScaledPicture::Draw(const uint16_t* frame, int framePitch, const PixelRect& r, uint32_t* out,
                         int outPitch)
{
    const int x0 = std::max(r.left, 0), x1 = std::min(r.right, width);
    const int y0 = std::max(r.top, 0), y1 = std::min(r.bottom, height);
    if (x0 >= x1 || y0 >= y1 || m_frameW <= 0 || m_frameH <= 0) return;
    out += size_t(y0 - r.top) * size_t(outPitch) + size_t(x0 - r.left);
    const int cols = x1 - x0;
    // Frame rows are scaled across as the rows below first need them, and the last two
    // are kept: window rows go down the frame, each from one frame row or two
    // neighbours, so every frame row is scaled across once.
    int held[2] = {-1, -1};
    auto across = [&](int fy, int keep) -> const uint32_t* {
        for (int i = 0; i < 2; ++i)
            if (held[i] == fy) return m_across[size_t(i)].data();
        const int i = held[0] == keep ? 1 : 0;
        ScaleAcross(frame + size_t(fy) * size_t(framePitch), x0, x1, m_across[size_t(i)].data());
        held[i] = fy;
        return m_across[size_t(i)].data();
    };
    for (int y = y0; y < y1; ++y, out += outPitch) {
        const ScaleStep s = m_rows[size_t(y)];
        const bool mixed = s.weight < 256 && s.first + 1 < m_frameH;
        const uint32_t* upper = across(s.first, s.first + 1);
        if (!mixed) {
            std::memcpy(out, upper, size_t(cols) * sizeof(uint32_t));
            continue;
        }
        const uint32_t* lower = across(s.first + 1, s.first);
        MixLines(upper, lower, out, cols, uint32_t(s.weight));
    }
}

PixelRect ScaledPicture::Update(const uint16_t* frame, int framePitch, const PixelRect& changed)
{
    const PixelRect r = Reach(changed);
    if (r.Width() <= 0) return r;
    if (pixels.size() != size_t(width) * size_t(height))
        pixels.assign(size_t(width) * size_t(height), 0);
    Draw(frame, framePitch, r, pixels.data() + size_t(r.top) * size_t(width) + size_t(r.left),
         width);
    return r;
}
