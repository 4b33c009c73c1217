#include "engine/Debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

bool gDebugTrace = std::getenv("VARNHOLT_TRACE") != nullptr;
std::string gLastDebugMessage;
int gDebugMessageCount = 0;
DebugMessageBoxFn gDebugMessageBox = nullptr;

static void Trace(const char* format, va_list args)
{
    if (!gDebugTrace) return;
    std::vfprintf(stderr, format, args);
}

void DebugPrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Trace(format, args);
    va_end(args);
}

void DebugLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Trace(format, args);
    va_end(args);
}

void DebugOutput(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Trace(format, args);
    va_end(args);
}

void ShowDebugMessage(const char* format, ...)
{
    char text[1500];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    DebugPrintf("%s", text);
    gLastDebugMessage = text;
    ++gDebugMessageCount;
    if (gDebugMessageBox) gDebugMessageBox("Debug Message", text);
}
