// The dossier screen (MODE_DOSSIER): one player's record, or the copy a high-score entry
// keeps, with its medals. The records themselves and the bookings the rules make in
// them: rules/Dossier.h.
#pragma once
#include <cstdint>

#include "engine/Hotspot.h"
#include "rules/Dossier.h"

enum DossierEntry : int16_t {
    DE_NAME = 0,
    DE_MEDAL_FIRST = 1, // medal slots 1..18
    DE_MEDAL_LAST = 18,
    DE_RENAME = 19,
    DE_DONE = 20,
    DE_SCREEN = 21,
    DOSSIER_ENTRIES = 22,
};
constexpr int DOSSIER_MEDAL_SLOTS = 18;
extern HotspotRecord gDossierButtons[DOSSIER_ENTRIES + 1];
// The record the screen shows: the current player's own, or a high-score copy.
extern DossierRecord* gShownDossier;
// The high-score entry whose copy the dossier shows; -1 the current player's own.
extern int16_t gShownHighScore;
// The medal state each visible slot 1..18 shows (index slot - 1), in the order won.
extern uint8_t gDossierSlotMedal[DOSSIER_MEDAL_SLOTS];

void InitDossierScreen();
void DrawDossierScreen();
void SelectDossierRecord();
void LeaveDossierScreen();
void RenameDossierLeader();
void DrawDossierNameEntry(const char* text);
void DossierHover();
void RestoreDossierHotspotBackground(int16_t index);
void DrawDossierBackdrop();
