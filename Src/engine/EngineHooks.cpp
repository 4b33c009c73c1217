// The calls of the engine into the layers above it.
#include "engine/EngineHooks.h"

#include <cstdio>
#include <cstdlib>

#include "platform/Platform.h"

EngineHooks gEngineHooks;

int32_t CallMainWndProc(const WindowMessage& message)
{
    return gEngineHooks.mainWndProc ? gEngineHooks.mainWndProc(message) : 0;
}

int32_t CallDefaultWndProc(const WindowMessage& message)
{
    return gEngineHooks.defaultWndProc ? gEngineHooks.defaultWndProc(message) : 0;
}

DDResult CallRestoreLostSurfaces()
{
    return gEngineHooks.restoreLostSurfaces ? gEngineHooks.restoreLostSurfaces() : DD_OK;
}

uint8_t CallCheckEdgeScroll()
{
    return gEngineHooks.checkEdgeScroll ? gEngineHooks.checkEdgeScroll() : 0;
}

void CallDrawMainScreen()
{
    if (gEngineHooks.drawMainScreen) gEngineHooks.drawMainScreen();
}

void CallClearScreenBars()
{
    if (gEngineHooks.clearScreenBars) gEngineHooks.clearScreenBars();
}

void CallServeModalTimeUp()
{
    if (gEngineHooks.serveModalTimeUp) gEngineHooks.serveModalTimeUp();
}

void CallEndGame(int line, const char* file)
{
    if (gEngineHooks.endGame) gEngineHooks.endGame(line, file);
}

bool CallRequestQuit(int line, const char* file)
{
    if (gEngineHooks.requestQuit && gEngineHooks.requestQuit(line, file)) return true;
    if (gEngineHooks.endGame) gEngineHooks.endGame(line, file);
    if (gPlatform.window) gPlatform.window->PostQuit(0);
    return false;
}

void CallExitError(const char* text)
{
    if (gEngineHooks.exitError) gEngineHooks.exitError(text);
    std::fprintf(stderr, "Varnholt: %s\n", text);
    std::abort();
}

void CallServeNetworkWhileWaiting()
{
    if (gEngineHooks.serveNetworkWhileWaiting) gEngineHooks.serveNetworkWhileWaiting();
}

void CallBlitChatWindow()
{
    if (gEngineHooks.blitChatWindow) gEngineHooks.blitChatWindow();
}

void CallGameModeSwitching(int32_t nextMode)
{
    if (gEngineHooks.gameModeSwitching) gEngineHooks.gameModeSwitching(nextMode);
}

void CallMainLoopPassDone()
{
    if (gEngineHooks.mainLoopPassDone) gEngineHooks.mainLoopPassDone();
}
