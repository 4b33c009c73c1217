// Diagnostics. The debug sinks receive every error and trace text of the program.
// Once the game has opened its log (OpenDebugLog, at start-up), each text goes to
// "varnholt.log" in the user's data folder, started afresh each run, so a player can
// see why something failed. Standard error gets them only while VARNHOLT_TRACE is set
// in the environment or a test sets gDebugTrace: the terminal is kept for what a user
// must act on (ReportToUser).
// Nothing the game does depends on what was logged.
#pragma once
#include <cstdint>
#include <string>

#if defined(__GNUC__)
#define VARNHOLT_PRINTF(a, b) __attribute__((format(printf, a, b)))
#else
#define VARNHOLT_PRINTF(a, b)
#endif

// The two sinks: they never fail. A text longer than the sink's buffer (1500
// characters) is cut.
void DebugPrintf(const char* format, ...) VARNHOLT_PRINTF(1, 2);
void DebugLog(const char* format, ...) VARNHOLT_PRINTF(1, 2);
// The developer trace (the debugger output of a Windows build): the same sink.
void DebugOutput(const char* format, ...) VARNHOLT_PRINTF(1, 2);

// A condition a developer must see: the text goes to the debug sink and to the
// message box of the platform layer, captioned "Debug Message".
void ShowDebugMessage(const char* format, ...) VARNHOLT_PRINTF(1, 2);

// Opens hostPath (truncating it) as the log. False, with a note on standard error, when
// the file cannot be made; the traces then go nowhere unless gDebugTrace is set.
bool OpenDebugLog(const std::string& hostPath);
// The log at its usual place: "varnholt.log" in the user's data folder.
bool OpenDebugLog();
void CloseDebugLog();

// Standard error is written while set: by VARNHOLT_TRACE or a test.
extern bool gDebugTrace;
// The text of the last ShowDebugMessage, and how many there were; tests read them.
extern std::string gLastDebugMessage;
extern int gDebugMessageCount;

// The message box behind ShowDebugMessage; the platform layer installs its own.
using DebugMessageBoxFn = void (*)(const char* caption, const char* text);
extern DebugMessageBoxFn gDebugMessageBox;
