// Interface text lines used as formats, checked before use.
#include "engine/TextFormat.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// The letter a conversion counts as, or 0 for one the program never passes.
char ConversionClass(char c)
{
    switch (c) {
    case 'd':
    case 'i':
        return 'd';
    case 'u':
        return 'u';
    case 'x':
    case 'X':
        return 'x';
    case 'c':
        return 'c';
    case 's':
        return 's';
    default:
        return 0;
    }
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool CheckTextFormat(const char* line, const char* conversions)
{
    if (!line || !conversions) return false;
    const char* want = conversions;
    for (const char* p = line; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0", *p))
            ++p;
        while (IsDigit(*p))
            ++p;
        if (*p == '.') {
            ++p;
            while (IsDigit(*p))
                ++p;
        }
        // '$' after digits is a positional argument and '*' takes an argument of
        // its own; neither ever matches what a caller passes.
        const char kind = ConversionClass(*p);
        if (!kind || *want != kind) return false;
        ++want;
    }
    return *want == '\0';
}

const char* CheckedTextFormat(const char* line, const char* conversions, const char* fallback)
{
    return CheckTextFormat(line, conversions) ? line : fallback;
}

int FormatTextLine(char* out, size_t size, const char* line, const char* conversions,
                   const char* fallback, ...)
{
    if (!out || size == 0) return 0;
    const char* format = CheckedTextFormat(line, conversions, fallback);
    va_list args;
    va_start(args, fallback);
    // The format is checked above against the conversions the caller passes.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int n = std::vsnprintf(out, size, format, args);
#pragma GCC diagnostic pop
    va_end(args);
    return n;
}
