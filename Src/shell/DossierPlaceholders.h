// What the dossier screen needs of the high-score table, which is built apart. The
// stand-in in DossierPlaceholders.cpp is weak, so the table's own definition replaces it.
#pragma once

struct DossierRecord;

// The dossier copy kept in high-score entry 0..4, or null when there is none.
DossierRecord* HighScoreDossier(int entry);
