// Text from data and from other players reaches the layout, the code-page
// conversions and the format checker unfiltered. The first byte picks a wrap width;
// the rest is the text. Every line the layout gives must lie inside the text, and
// drawing must stay inside its clip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/TextFormat.h"
#include "platform/Font.h"
#include "platform/Surface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool fontOpen = FontOpen(FONT_SYSTEM_PATH);
    if (size < 1) return 0;
    const int width = int(data[0]) * 4 - 20;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::vector<FontLine> lines;
    const int n = FontWrapText(text.data(), text.size(), width, FONT_WORD_WRAP, lines);
    if (n != int(lines.size())) std::abort();
    if (n != FontCountLines(text.data(), text.size(), width, FONT_WORD_WRAP)) std::abort();
    for (const FontLine& line : lines)
        if (line.start > text.size() || line.length > text.size() - line.start) std::abort();

    const std::string utf8 = Cp1252ToUtf8(text.data(), text.size());
    if (Utf8ToCp1252(utf8.data(), utf8.size()) != text) std::abort();
    (void)Utf8ToCp1252(text.data(), text.size());
    (void)CheckTextFormat(text.c_str(), "dd");

    if (fontOpen) {
        Surface s;
        s.Allocate(64, 48);
        const size_t drawn = text.size() < 600 ? text.size() : 600;
        FontDrawText(s, FontRect{-8, -5, width, 60}, FontClip{3, 2, 60, 40}, text.data(), drawn,
                     FONT_WORD_WRAP | (data[0] & FONT_ALIGN_MASK), 0xFFFF);
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                if (s.row(y)[x] && (x < 3 || x > 60 || y < 2 || y > 40)) std::abort();
    }
    return 0;
}
