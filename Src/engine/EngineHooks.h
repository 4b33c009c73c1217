// What the engine calls of the layers above it. The modal loops hand the messages they
// do not take to the main window procedures; the frame code restores lost surfaces and
// scrolls at the screen's edges as the main loop does; an explosion redraws the map
// screen; a mode switch tells the screens; the waits serve the network. The shell and
// the network fill in their parts at start-up (InstallLayers); an entry left empty does
// nothing and returns 0.
#pragma once
#include <cstdint>

#include "engine/DirectDraw.h"

struct WindowMessage;

struct EngineHooks {
    // The shell's.
    int32_t (*mainWndProc)(const WindowMessage& message) = nullptr;
    int32_t (*defaultWndProc)(const WindowMessage& message) = nullptr;
    DDResult (*restoreLostSurfaces)() = nullptr;
    uint8_t (*checkEdgeScroll)() = nullptr;
    void (*drawMainScreen)() = nullptr;
    void (*clearScreenBars)() = nullptr;
    // A modal loop's pass: a window left open does not keep a turn whose time is up.
    void (*serveModalTimeUp)() = nullptr;
    // The orderly shut-down and the fatal exit; neither returns into the caller's step.
    void (*endGame)(int line, const char* file) = nullptr;
    // The player's wish to end the program (the window's close, the quit key): it ends
    // it, or returns true when the program goes on (the player chose to stay in the game
    // in play); false when no program runs that it could end.
    bool (*requestQuit)(int line, const char* file) = nullptr;
    void (*exitError)(const char* text) = nullptr;
    // Runs at the start of every mode switch with the mode about to be entered (the
    // shell closes the deployment panel however a deployment ends).
    void (*gameModeSwitching)(int32_t nextMode) = nullptr;

    // The network's.
    // A modal loop waits with no message of its own: what came in from the other
    // machines is played meanwhile.
    void (*serveNetworkWhileWaiting)() = nullptr;
    // The chat window's picture copied over the map again (the map screen's redraw).
    void (*blitChatWindow)() = nullptr;

    // Test seam (and the benchmarks'): called after every pass of the main loop and of
    // the dialog loops (the headless player feeds its script from here).
    void (*mainLoopPassDone)() = nullptr;
};
extern EngineHooks gEngineHooks;

int32_t CallMainWndProc(const WindowMessage& message);
int32_t CallDefaultWndProc(const WindowMessage& message);
// DD_OK when nothing is installed.
DDResult CallRestoreLostSurfaces();
uint8_t CallCheckEdgeScroll();
void CallDrawMainScreen();
void CallClearScreenBars();
void CallServeModalTimeUp();
void CallEndGame(int line, const char* file);
// The installed request; true when the program goes on. Otherwise (nothing installed,
// or no program running) the orderly shut-down when there is one, then the quit message
// for the loop that owns the program's end, and false.
bool CallRequestQuit(int line, const char* file);
// The fatal exit: the installed one, else the text on standard error and an abort.
[[noreturn]] void CallExitError(const char* text);
void CallServeNetworkWhileWaiting();
void CallBlitChatWindow();
void CallGameModeSwitching(int32_t nextMode);
void CallMainLoopPassDone();
