#include "gamefile/Hooks.h"

GameFileHooks gGameFileHooks;
