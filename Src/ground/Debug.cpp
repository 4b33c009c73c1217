// Diagnostics: the log file, the debug sinks and the debug boxes.
#include "ground/Debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <unistd.h>

#include "platform/Kernel.h"

bool gDebugTrace = std::getenv("VARNHOLT_TRACE") != nullptr;
std::string gLastDebugMessage;
int gDebugMessageCount = 0;
DebugMessageBoxFn gDebugMessageBox = nullptr;

namespace {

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
    DebugPrintf("%s", text);
    gLastDebugMessage = text;
    ++gDebugMessageCount;
    if (gDebugMessageBox) gDebugMessageBox("Debug Message", text);
}

bool OpenDebugLog(const std::string& hostPath)
{
    std::lock_guard<std::mutex> hold(gLogLock);
    if (gLogFile) std::fclose(gLogFile);
    gLogFile = nullptr;
    // A link, a FIFO or a device in the log's place is refused rather than followed,
    // written through or waited on.
    const int fd = KernelOpenPlainForWriting(hostPath);
    if (fd >= 0) {
        gLogFile = fdopen(fd, "w");
        if (!gLogFile)
            close(fd);
        else if (ftruncate(fd, 0) != 0) {
            std::fclose(gLogFile);
            gLogFile = nullptr;
        }
    }
    if (!gLogFile) {
        std::fprintf(stderr, "cannot write the log %s (%s)\n", hostPath.c_str(),
                     fd < 0 ? KernelLastError() : "it cannot be emptied");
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
    gLogFile = nullptr;
}
