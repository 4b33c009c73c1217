// Typed text from the window, turned into the game's code page.
#include "platform/Window.h"

#include "platform/CodePage.h"

int Utf8ToCp1252(std::string_view utf8, uint8_t* out, int outSize)
{
    int written = 0;
    size_t i = 0;
    while (i < utf8.size() && written < outSize) {
        size_t next = i;
        const int32_t cp = DecodeUtf8(utf8.data(), utf8.size(), i, &next);
        out[written++] = cp < 0 ? uint8_t('?') : Cp1252FromCodePoint(uint32_t(cp));
        i = next;
    }
    return written;
}
