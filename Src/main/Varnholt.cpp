// The game's entry point: the SDL platform set, then the whole program.
#include "platform/Platform.h"
#include "shell/Kolvar97.h"

int main()
{
    PlatformSet platform = CreateSdlPlatformSet();
    return RunVarnholt(platform.Services());
}
