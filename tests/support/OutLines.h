// The output file of a program the network tests start (the test peer, the hostile peer,
// a scripted copy of the game): one fact a line, flushed at once, so that the test reads
// what happened so far even of a copy it has to kill.
#pragma once
#include <cstdarg>
#include <cstdio>

inline FILE* gOut = nullptr;

void Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline void Line(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vfprintf(gOut, format, args);
    va_end(args);
    std::fputc('\n', gOut);
    std::fflush(gOut);
}
