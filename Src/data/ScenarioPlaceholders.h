// Stand-ins for what the map and scenario files call in modules that are not built
// yet, declared by the names those modules will give them. The bodies in
// ScenarioPlaceholders.cpp are weak, so a module's own definition replaces its
// stand-in as soon as it is linked; when a module's header exists, it replaces the
// matching block here.
#pragma once
#include <cstdint>


// --- File dialogs ------------------------------------------------------------------
#include "editors/Filedlg.h"

// --- Input and the wait cursor -----------------------------------------------------

// --- Campaign progress -------------------------------------------------------------
// The label index of the current campaign scenario; 0 for the first.

// --- Victory and the tables derived from a loaded scenario: data/Victory.h ----------
// (bodies here until the module's own are linked)
