// Bodies of the stand-ins declared in UnitscrnPlaceholders.h; each goes when its own
// module is built. Weak, so the real definition takes its place once linked.
#include "shell/UnitscrnPlaceholders.h"

#define PLACEHOLDER __attribute__((weak))
