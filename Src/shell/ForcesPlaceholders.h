// What the forces roster calls in modules that are not built yet, declared by the
// names and forms those modules will give them. The stand-ins in
// ForcesPlaceholders.cpp are weak, so each module's own definition replaces its
// stand-in once linked; when a module's header exists, it replaces the block here.
#pragma once
#include <cstdint>

struct UnitRecord;

// --- Purchase screen: built --------------------------------------------------------
#include "shell/Purchscrn.h"

// --- Dossier -----------------------------------------------------------------------
// The high-score entry the dossier shows; -1 the player's own.
extern int16_t gShownHighScore;
