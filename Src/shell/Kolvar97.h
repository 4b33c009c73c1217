// The program's spine: the entry that both the SDL game and the headless test player
// call, the refusal of a second copy, the main loop, the window procedures, the
// orderly shut-down and the fatal exit.
#pragma once
#include <atomic>
#include <cstdint>

#include "data/TextLines.h"
#include "engine/DirectDraw.h"
#include "engine/InterfaceShapes.h"
#include "engine/ScreenState.h"
#include "platform/Platform.h"
#include "platform/Window.h"

// Exit codes of the process.
constexpr int EXIT_QUIT = 0;           // an orderly quit, or a second copy that stood down
constexpr int EXIT_FATAL_ERROR = 1;    // ExitError during play
constexpr int EXIT_STARTUP_FAILED = 2; // start-up could not finish (the message says why)

// How the program ends from deep inside a call (endgame, InitFail, ExitError): thrown,
// and caught only by RunVarnholt, which then returns the code. So the end is the same
// for the game and for a test that runs the program in its own process.
struct ProgramExit {
    int code;
};

extern uint32_t gLastMessage; // the type of the last window message seen

// Runs the whole program on a platform set: the check for a running copy, start-up,
// the main loop and shut-down. Returns the process exit code. The SDL game's main and
// the headless test player both come through here.
int RunVarnholt(const PlatformServices& platform);

// 1 when no other copy runs (this one now holds the lock), 0 when one does.
uint8_t ActivateRunningInstance();
// Start-up, the main loop and its end; the exit code.
int WinMain();
// What the main loop does when a computer turn has returned: the next slot's turn.
void PassOnComputerTurn();
// Called on every pass of the modal loops: once the turn's time is up on the machine on
// turn, the prompt, entry or wait that is open closes, so that the main loop ends the turn.
void ServeModalTimeUp();

// The window procedures: MainWndProc routes by mode; DefaultWndProc is the shared
// handling.
int32_t MainWndProc(const WindowMessage& message);
int32_t DefaultWndProc(const WindowMessage& message);
void HandleMouseHover(uint32_t message);
uint8_t CheckEdgeScroll();
DDResult RestoreLostSurfaces();

// Orderly shut-down: settings written, clock thread joined, network closed, sound off,
// display and every loaded file released; then the program ends with code 0. Returns
// at once when the display is already gone.
void endgame(int line, const char* file);
// The player asks to end the program (the window's close, Ctrl+Q, F12 in a movie).
// While a scenario is in play with progress no save holds, or the editors' work is at
// risk, a question comes first and the window stays until it is answered; a yes leaves the game as
// the game menu's exit does. Otherwise, and on a yes, endgame. Returns when the player chose to
// stay. During a long load the question waits for the load to finish.
void RequestProgramEnd(int line, const char* file);
// The game menu's exit, once it was agreed to: the others are told, then endgame.
void LeaveForDesktop(int line, const char* file);
// A scenario is in play here, and ending the program now would lose some of it.
bool GameInPlayUnsaved();
// The editors' work would be lost: the scenario in memory is theirs (an editor screen
// shows, or the scenario editor was left with it kept) and has edits no file holds.
// RequestProgramEnd then asks the editors' question, the game's otherwise.
bool EditorWorkAtRisk();
// The question before the program ends by the player's wish: TEXT_EDITOR_WORK_END with
// the editors' work at risk, else the game's own.
int ProgramEndQuestion();
extern uint8_t gQuitQuestionOpen; // the question of RequestProgramEnd is up
// endgame, then the program ends with EXIT_FATAL_ERROR; the text goes to standard error.
[[noreturn]] void ExitError(const char* text);

// A line for the person at the machine on standard error, "Varnholt: " first.
void ReportToUser(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Counts of the main loop, for the tests and the idle benchmark.
struct MainLoopStats {
    uint64_t passes = 0;      // passes of the main loop
    uint64_t idleWaits = 0;   // passes that found nothing to do and waited
    uint64_t fullFrames = 0;  // full redraws started by the loop
    uint64_t smallFrames = 0; // cursor and dirty-rectangle frames
};
extern MainLoopStats gMainLoopStats;
