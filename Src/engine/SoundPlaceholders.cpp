// Stand-ins for the settings record and the fatal-error exit until their modules are
// built: the settings hold their defaults, the exit reports and ends the process with a
// failure code. Each is weak, so the real module's definition takes its place.
#include <cstdio>
#include <cstdlib>

#include "engine/SoundPlaceholders.h"

#define PLACEHOLDER __attribute__((weak))

PLACEHOLDER SettingsRecord gSettings = {100, 100, 127, 127, 1, 1, 0, 1, {}};

PLACEHOLDER void ExitError(const char* text)
{
    std::fprintf(stderr, "Varnholt: %s\n", text ? text : "");
    std::exit(1);
}
