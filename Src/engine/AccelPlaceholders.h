// What the key commands call in modules that are not built yet, declared by the names
// and forms those modules give them. Each stand-in in AccelPlaceholders.cpp is weak and
// does nothing (or answers no), so a key whose screen is not built yet does nothing;
// the screen's own definition replaces it once linked.
#pragma once
#include <cstdint>

struct UnitRecord;

// --- Map screen state ---------------------------------------------------------------
extern int32_t gReturnMode; // where the save and load screens return
extern UnitRecord* gInspectUnitPtr;
extern UnitRecord* gUnitScreenUnit;
extern int16_t gLastPlacedUnit; // the unit placed last in this deployment, -1 none

// --- Main bar, options panel, unit actions --------------------------------------------
bool UnitCanResupply(const UnitRecord* unit);
bool UnitCanReinforce(const UnitRecord* unit);
void UnitScreenActionClick();
void ResupplyClick();
void ReinforceClick();
uint8_t QuickSave();

// --- Deployment ---------------------------------------------------------------------
void PlayerEditorDeployCommand();

// --- Lists scrolled by Up and Down ----------------------------------------------------
void ScrollSaveListUp();
void ScrollSaveListDown();

// --- Esc by screen ------------------------------------------------------------------
#include "shell/Purchscrn.h"
void LeaveLoadSaveScreen();
void LeaveGameOptionsMenu();
void LeaveDossierScreen();
#include "shell/Highscore.h"
void StartMPlayGameCommand();
void InspectUnitDone();
void LeaveCampaignScreen();
void ForcesDoneCommand();
void CloseUnitScreen();
void LeaveAirSupremacyScreen();
#include "editors/Editscen.h"
#include "editors/Loadmap.h"
void PlayerEditorExitCommand();
#include "editors/Editconf.h"
#include "editors/Editside.h"
void ForcesEditorExit();
void LeaderScreenExit();
