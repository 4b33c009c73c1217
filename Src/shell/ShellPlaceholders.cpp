// Stand-ins for what start-up, the main loop and the start screens call in modules
// that are not built yet. Each does what the game needs at this stage: no
// movies, no network. Each is weak, so the real module's definition takes its
// place as soon as it is linked.
#include "shell/ShellPlaceholders.h"

#include "engine/Gui.h"
#include "shell/Settings.h"

#define PLACEHOLDER __attribute__((weak))


