// Diagnostics: the log file, the debug sinks and the debug boxes.
#include "engine/Debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "network/Mplay.h"
#include "platform/Kernel.h"
#include "rules/Random.h"

// Turns printf-style calls into bounded texts and writes them to stderr while tracing is on and to
// the log file while one is open. DebugPrintf, DebugLog and DebugOutput share one formatting path
// that ends in Emit; ShowDebugMessage and NetLog format their text first and then send it down the
// same path. Opening, closing and writing the log take one lock, so the file cannot be closed in
// the middle of a write. The trace flag starts on if the environment variable exists, whatever its
// value.
bool gDebugTrace = std::getenv("VARNHOLT_TRACE") != nullptr;
std::string gLastDebugMessage;
int gDebugMessageCount = 0;
DebugMessageBoxFn gDebugMessageBox = nullptr;

namespace {

// The buffers add one char for the terminator, so a text of 1600 characters is cut to its first
// 1500.
constexpr size_t DEBUG_TEXT_CHARS = 1500;

// The sinks may be reached from a worker (a load on its own thread), so the file and
// the two streams are written under one lock, a whole text at a time.
std::mutex gLogLock;
std::FILE* gLogFile = nullptr;

void Emit(const char* text)
{
    std::lock_guard<std::mutex> hold(gLogLock);
    if (gDebugTrace) {
        std::fputs(text, stderr);
        std::fflush(stderr);
    }
    if (gLogFile) {
        std::fputs(text, gLogFile);
        std::fflush(gLogFile);
    }
}

VARNHOLT_PRINTF(1, 0) void FormatAndEmit(const char* format, va_list args)
{
    if (!gDebugTrace && !gLogFile) return;
    char text[DEBUG_TEXT_CHARS + 1];
    std::vsnprintf(text, sizeof text, format, args); // cuts an overlong text
    Emit(text);
}

} // namespace

void DebugPrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatAndEmit(format, args);
    va_end(args);
}

void DebugLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatAndEmit(format, args);
    va_end(args);
}

void DebugOutput(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatAndEmit(format, args);
    va_end(args);
}

void ShowDebugMessage(const char* format, ...)
{
    char text[DEBUG_TEXT_CHARS + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // The finished text goes through "%s", so a percent sign in it is not read as a conversion a
    // second time.
    DebugPrintf("%s", text);
    gLastDebugMessage = text;
    // Recorded and counted even with both sinks off and no box installed.
    ++gDebugMessageCount;
    if (gDebugMessageBox) gDebugMessageBox("Debug Message", text);
}

void NetLog(int skip, const char* format, ...)
{
    if (skip != 0 || !gNetworkGame) return;
    char text[DEBUG_TEXT_CHARS + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    DebugLog("%s", text);
}

void OutputError(DDResult result, int line, const char* file)
{
    char name[48];
    if (const char* known = DDResultName(result))
        std::snprintf(name, sizeof name, "%s\n", known);
    else
        std::snprintf(name, sizeof name, "Confused = %i ", int(result));
    DebugPrintf("OutputError : %s at %d from %s", name, line, file);
}

bool OpenDebugLog(const std::string& hostPath)
{
    std::lock_guard<std::mutex> hold(gLogLock);
    if (gLogFile) std::fclose(gLogFile);
    gLogFile = std::fopen(hostPath.c_str(), "w");
    if (!gLogFile) {
        // Written to stderr directly: a sink would take gLogLock again in Emit, and this thread
        // already holds that non-recursive mutex.
        std::fprintf(stderr, "cannot write the log %s\n", hostPath.c_str());
        return false;
    }
    return true;
}

bool OpenDebugLog()
{
    return OpenDebugLog(KernelUserDir() + "varnholt.log");
}

void CloseDebugLog()
{
    std::lock_guard<std::mutex> hold(gLogLock);
    if (gLogFile) std::fclose(gLogFile);
    // Null keeps Emit and a second close away from the closed file.
    gLogFile = nullptr;
}
