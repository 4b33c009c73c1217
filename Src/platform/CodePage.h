// Windows-1252, the code page of every text of the game, and UTF-8, the encoding of
// the machine's text (typed characters, the font library). The one conversion both
// the window layer and the font layer use; it lives in this header because the two
// are parts of different libraries.
//
// The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand
// for the C1 controls of the same number, as the Windows conversion has it, so that
// every byte converts to UTF-8 and back unchanged. A character the code page does not
// hold, and a malformed or overlong UTF-8 sequence (with its continuation bytes),
// becomes one '?'.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace codepage {

// The code points of Windows-1252 bytes 0x80..0x9F; 0 marks the undefined bytes.
inline constexpr uint16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

} // namespace codepage

// The character a Windows-1252 byte stands for.
inline uint32_t Cp1252CodePoint(uint8_t byte)
{
    if (byte >= 0x80 && byte < 0xA0 && codepage::kHigh[byte - 0x80] != 0)
        return codepage::kHigh[byte - 0x80];
    return byte;
}

// The Windows-1252 byte of a character, or '?' when the code page has none.
inline uint8_t Cp1252FromCodePoint(uint32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return uint8_t(cp);
    if (cp < 0xA0) return codepage::kHigh[cp - 0x80] == 0 ? uint8_t(cp) : uint8_t('?');
    for (int i = 0; i < 32; ++i)
        if (codepage::kHigh[i] == cp) return uint8_t(0x80 + i);
    return '?';
}

inline void AppendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// The character of the UTF-8 sequence at text[i] (i < length) and, in *next, where
// the next one starts; -1 for a malformed or overlong sequence, whose continuation
// bytes *next then passes too.
inline int32_t DecodeUtf8(const char* text, size_t length, size_t i, size_t* next)
{
    const uint8_t lead = uint8_t(text[i]);
    size_t n;
    uint32_t cp;
    if (lead < 0x80) {
        *next = i + 1;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        n = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        n = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        n = 4;
        cp = lead & 0x07;
    } else {
        n = 0;
        cp = 0;
    }
    bool valid = n != 0 && i + n <= length;
    for (size_t k = 1; valid && k < n; ++k) {
        const uint8_t c = uint8_t(text[i + k]);
        valid = (c & 0xC0) == 0x80;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms are refused, so that no sequence sneaks in a control byte.
    static constexpr uint32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (valid && cp < kMinimum[n]) valid = false;
    if (valid) {
        *next = i + n;
        return int32_t(cp);
    }
    size_t j = i + 1;
    while (j < length && (uint8_t(text[j]) & 0xC0) == 0x80)
        ++j;
    *next = j;
    return -1;
}
