#include "data/LoadError.h"

#include <cstdarg>
#include <cstdio>

char gLastLoadError[512] = "";

int LoadFail(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(gLastLoadError, sizeof gLastLoadError, format, args);
    va_end(args);
    DebugPrintf("ERROR : %s\n", gLastLoadError);
    return 0;
}

void ClearLoadError() { gLastLoadError[0] = 0; }
