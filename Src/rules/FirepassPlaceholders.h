// What the fire passes, retreat and hex capture call in modules that are not built
// yet, declared by the names and forms those modules give them (the same forms the
// other rules modules already declare). The bodies in FirepassPlaceholders.cpp are
// weak, so each module's own definition replaces its stand-in as soon as it is
// linked; when a module's header exists, it replaces the matching block here.
#pragma once
#include <cstdint>

struct UnitRecord;

// --- Turn state, options and player slots ---------------------------------------------
// This machine's player slot in a network game, 255 none.
extern uint8_t gMyPlayerSlot;
// Prestige percentage per slot, applied to every prestige award.

// --- Campaign progress: built ----------------------------------------------------------
#include "data/CampaignProgress.h"

// --- Removal, dossier ------------------------------------------------------------------
#include "shell/Dossier.h"

// --- Map view, map objects and animation ---------------------------------------------
void RotateToFaceEachOther(UnitRecord* attacker, UnitRecord* defender);

// --- Modal overlays, sound, main bar -------------------------------------------------
constexpr int SCRATCH_TEXT_SIZE = 1500;
extern char gScratchText[SCRATCH_TEXT_SIZE];

// --- Network senders -------------------------------------------------------------------
void MessageFireHiddenADA(int player, int unitIx, int recon);
void MessageGoodTrigger(int x, int y, const UnitRecord* unit, int diceFollow);
