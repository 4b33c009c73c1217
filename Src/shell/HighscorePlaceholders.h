// What the high-score table needs of modules built alongside it, by the forms those
// modules give. Weak stand-ins in HighscorePlaceholders.cpp; each goes when its
// module is linked.
#pragma once
#include <cstdint>

// --- Dossier -----------------------------------------------------------------------
// Player slot's dossier (gDossiers) as its stored bytes, DOSSIER_RECORD_BYTES long.
void CopyPlayerDossier(int player, uint8_t* out);
