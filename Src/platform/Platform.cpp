// The platform set the program runs on, and the clock read through it.
#include "platform/Platform.h"

PlatformServices gPlatform;

void SetPlatformServices(const PlatformServices& services)
{
    gPlatform = services;
}

uint32_t timeGetTime()
{
    return gPlatform.clock ? gPlatform.clock->NowMs() : 0;
}
