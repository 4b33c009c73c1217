/*
 * Defines a weak-linkage marker; at link time an ordinary definition overrides a marked one.
 */
#include "data/ScenarioPlaceholders.h"

#include "data/Map.h"
#include "data/Scenario.h"
#include "data/Victory.h"
#include "rules/GameState.h"
#include "rules/Unit.h"

#define PLACEHOLDER __attribute__((weak))




