// The calls of the engine into the layers above it.
#include "engine/EngineHooks.h"

#include <cstdio>
#include <cstdlib>

#include "platform/Platform.h"

EngineHooks gEngineHooks;

bool QuitWithNoProgramRunning(int line, const char* file)
{
    gEngineHooks.endGame(line, file);
    if (gPlatform.window) gPlatform.window->PostQuit(0);
    return false;
}

void ExitOnStandardError(const char* text)
{
    std::fprintf(stderr, "Varnholt: %s\n", text);
    std::abort();
}
