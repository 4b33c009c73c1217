// What the engine calls of the layers above it. The modal loops hand the messages they
// do not take to the main window procedures; the frame code restores lost surfaces and
// scrolls at the screen's edges as the main loop does; an explosion redraws the map
// screen; a mode switch tells the screens; the waits serve the network. The shell and
// the network fill in their parts at start-up (InstallLayers); until then an entry does
// nothing and returns 0 (DD_OK), but for the two whose comments say otherwise.
#pragma once
#include <cstdint>

#include "engine/DirectDraw.h"

struct WindowMessage;

// The two defaults that do not do nothing. The orderly shut-down when there is one
// (endGame), then the quit message for the loop that owns the program's end; false, for
// no program runs that could go on.
bool QuitWithNoProgramRunning(int line, const char* file);
// The fatal exit with no program to end: the text on standard error, then an abort.
[[noreturn]] void ExitOnStandardError(const char* text);

struct EngineHooks {
    // The shell's.
    int32_t (*mainWndProc)(const WindowMessage& message) = [](const WindowMessage&) {
        return int32_t{0};
    };
    int32_t (*defaultWndProc)(const WindowMessage& message) = [](const WindowMessage&) {
        return int32_t{0};
    };
    DDResult (*restoreLostSurfaces)() = [] { return DD_OK; };
    uint8_t (*checkEdgeScroll)() = [] { return uint8_t{0}; };
    void (*drawMainScreen)() = [] {};
    void (*clearScreenBars)() = [] {};
    // A modal loop's pass: a window left open does not keep a turn whose time is up.
    void (*serveModalTimeUp)() = [] {};
    // The orderly shut-down and the fatal exit; neither returns into the caller's step.
    void (*endGame)(int line, const char* file) = [](int, const char*) {};
    // The player's wish to end the program (the window's close, the quit key): it ends
    // it, or returns true when the program goes on (the player chose to stay in the game
    // in play); false when no program runs that it could end. Its default is not empty:
    // QuitWithNoProgramRunning.
    bool (*requestQuit)(int line, const char* file) = QuitWithNoProgramRunning;
    // The fatal exit with its text. Its default is not empty: ExitOnStandardError.
    void (*exitError)(const char* text) = ExitOnStandardError;
    // Runs at the start of every mode switch with the mode about to be entered (the
    // shell closes the deployment panel however a deployment ends).
    void (*gameModeSwitching)(int32_t nextMode) = [](int32_t) {};

    // The network's.
    // A modal loop waits with no message of its own: what came in from the other
    // machines is played meanwhile.
    void (*serveNetworkWhileWaiting)() = [] {};
    // The chat window's picture copied over the map again (the map screen's redraw).
    void (*blitChatWindow)() = [] {};

    // Test seam (and the benchmarks'): called after every pass of the main loop and of
    // the dialog loops (the headless player feeds its script from here).
    void (*mainLoopPassDone)() = [] {};
};
extern EngineHooks gEngineHooks;
