// The reason the last load or import was refused, as loaders report it.
#include "data/LoadError.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

char gLastLoadError[512] = "";

namespace {
char gLoadDamage[512] = "";
}

int LoadFail(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(gLastLoadError, sizeof gLastLoadError, format, args);
    va_end(args);
    DebugPrintf("ERROR : %s\n", gLastLoadError);
    return 0;
}

void ClearLoadError()
{
    gLastLoadError[0] = 0;
}

namespace {

bool IsPathSeparator(char c)
{
    return c == '/' || c == '\\';
}

// The name after a path's last separator.
const char* NamePart(const char* path)
{
    const char* name = path;
    for (const char* c = path; *c; ++c)
        if (IsPathSeparator(*c)) name = c + 1;
    return name;
}

} // namespace

void TextForPlayer(const char* text, char* out, size_t size, const char* prefix, const char* named)
{
    if (!out || size == 0) return;
    const char* from = text ? text : "";
    const size_t skip = prefix ? std::strlen(prefix) : 0;
    if (skip && std::strncmp(from, prefix, skip) == 0) from += skip;
    size_t n = 0;
    // A word that holds a separator is a path: only what follows its last separator is
    // copied, unless the word ends in one, naming a folder as the message means it.
    while (*from && n + 1 < size) {
        const char* end = from;
        while (*end && *end != ' ' && *end != '"')
            ++end;
        const char* word = from;
        if (end == from || !IsPathSeparator(end[-1]))
            for (const char* c = from; c < end; ++c)
                if (IsPathSeparator(*c)) word = c + 1;
        for (const char* c = word; c < end && n + 1 < size; ++c)
            out[n++] = *c;
        from = end;
        if (*from && n + 1 < size) out[n++] = *from++;
    }
    out[n] = 0;
    const char* name = named ? NamePart(named) : "";
    const size_t length = std::strlen(name);
    if (length && std::strncmp(out, name, length) == 0 && out[length] == ':') {
        size_t rest = length + 1;
        while (out[rest] == ' ')
            ++rest;
        std::memmove(out, out + rest, std::strlen(out + rest) + 1);
    }
}

void LoadErrorForPlayer(char* out, size_t size, const char* prefix, const char* named)
{
    TextForPlayer(gLastLoadError, out, size, prefix, named);
}

void NoteLoadDamage(const char* format, ...)
{
    char text[sizeof gLoadDamage];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    DebugPrintf("damaged: %s\n", text);
    if (!gLoadDamage[0]) std::snprintf(gLoadDamage, sizeof gLoadDamage, "%s", text);
}

void ClearLoadDamage()
{
    gLoadDamage[0] = 0;
}

bool TakeLoadDamage(char* out, size_t size)
{
    if (!gLoadDamage[0]) return false;
    if (out && size) std::snprintf(out, size, "%s", gLoadDamage);
    gLoadDamage[0] = 0;
    return true;
}
