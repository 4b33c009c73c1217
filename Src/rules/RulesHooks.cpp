/*
 * Defines the one shared hook table, which begins with the header's defaults.
 */
#include "rules/RulesHooks.h"

RulesHooks gRulesHooks;
