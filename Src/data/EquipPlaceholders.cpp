// Stand-ins for the file dialogs and the start-up services that the equipment
// import calls, until their own modules are built. Each does what a game without a
// screen needs now, and each is weak, so the real module's definition takes its
// place as soon as it is linked.
#include "data/EquipPlaceholders.h"

#include <cstdio>
#include <cstring>

#include "data/Files.h"
#include "engine/Shape.h"

#define PLACEHOLDER __attribute__((weak))
