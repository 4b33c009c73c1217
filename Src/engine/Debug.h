// Diagnostics. The debug sinks receive every error and trace text of the program;
// they write nothing unless a test or a developer switches the trace on.
#pragma once
#include <string>

#if defined(__GNUC__)
#define VARNHOLT_PRINTF(a, b) __attribute__((format(printf, a, b)))
#else
#define VARNHOLT_PRINTF(a, b)
#endif

void DebugPrintf(const char* format, ...) VARNHOLT_PRINTF(1, 2);
void DebugLog(const char* format, ...) VARNHOLT_PRINTF(1, 2);
void DebugOutput(const char* format, ...) VARNHOLT_PRINTF(1, 2);

// A condition a developer must see: the text goes to the debug sink and to the
// message box of the platform layer, captioned "Debug Message".
void ShowDebugMessage(const char* format, ...) VARNHOLT_PRINTF(1, 2);

// When set (VARNHOLT_TRACE in the environment, or a test), the sinks write to stderr.
extern bool gDebugTrace;
// The text of the last ShowDebugMessage, and how many there were; tests read them.
extern std::string gLastDebugMessage;
extern int gDebugMessageCount;

// The message box behind ShowDebugMessage; the platform layer installs its own.
using DebugMessageBoxFn = void (*)(const char* caption, const char* text);
extern DebugMessageBoxFn gDebugMessageBox;
