#include "platform/Window.h"

namespace {

// The code points of Windows-1252 bytes 0x80..0x9F; 0 where the code page has none.
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

uint8_t CodePointToCp1252(uint32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return uint8_t(cp);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] != 0 && kCp1252High[i] == cp) return uint8_t(0x80 + i);
    return '?';
}

} // namespace

int Utf8ToCp1252(std::string_view utf8, uint8_t* out, int outSize)
{
    int written = 0;
    size_t i = 0;
    while (i < utf8.size() && written < outSize) {
        const uint8_t lead = uint8_t(utf8[i]);
        int length;
        uint32_t cp;
        if (lead < 0x80) {
            length = 1;
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            cp = lead & 0x07;
        } else {
            out[written++] = '?';
            ++i;
            continue;
        }
        bool valid = i + size_t(length) <= utf8.size();
        for (int k = 1; valid && k < length; ++k) {
            const uint8_t c = uint8_t(utf8[i + size_t(k)]);
            if ((c & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms are refused, so that no sequence sneaks in a control byte.
        static constexpr uint32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (valid && cp < kMinimum[length]) valid = false;
        if (!valid) {
            out[written++] = '?';
            ++i;
            // Skip the continuation bytes of the broken sequence.
            while (i < utf8.size() && (uint8_t(utf8[i]) & 0xC0) == 0x80)
                ++i;
            continue;
        }
        out[written++] = CodePointToCp1252(cp);
        i += size_t(length);
    }
    return written;
}
