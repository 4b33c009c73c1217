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

void LoadErrorForPlayer(char* out, size_t size, const char* prefix)
{
    if (!out || size == 0) return;
    const char* from = gLastLoadError;
    const size_t skip = prefix ? std::strlen(prefix) : 0;
    if (skip && std::strncmp(from, prefix, skip) == 0) from += skip;
    size_t n = 0;
    // A word that holds a separator is a path: only what follows its last separator is
    // copied.
    while (*from && n + 1 < size) {
        const char* end = from;
        while (*end && *end != ' ' && *end != '"')
            ++end;
        const char* word = from;
        for (const char* c = from; c < end; ++c)
            if (*c == '/' || *c == '\\') word = c + 1;
        for (const char* c = word; c < end && n + 1 < size; ++c)
            out[n++] = *c;
        from = end;
        if (*from && n + 1 < size) out[n++] = *from++;
    }
    out[n] = 0;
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
