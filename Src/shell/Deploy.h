// The deployment panel: the form the main map screen takes while a player puts waiting
// units on the map. A 180-pixel side panel at the right edge lists the units that wait,
// six rows at a time, beside a column of buttons; the map to its left takes the placing
// clicks. One init and one button table serve deployment during play (MODE_DEPLOY) and
// the scenario editor's two deployment modes (47 and 50). The placement rules
// themselves live in rules/Place.h.
#pragma once
#include <cstdint>

#include "engine/Hotspot.h"
#include "engine/InterfaceShapes.h"
#include "engine/ScreenState.h"
#include "rules/Unit.h"

// Entries of gDeployButtons.
enum DeployEntry : int {
    DEPLOY_MAP = 0,
    DEPLOY_NEXT_PLAYER = 1,
    DEPLOY_EDIT_MODE = 2,
    DEPLOY_BUY = 3,
    DEPLOY_AIR_LAYER = 4,
    DEPLOY_STRATEGIC = 5,
    DEPLOY_HEX_GRID = 6,
    DEPLOY_DONE = 7,
    DEPLOY_GRADE_BADGE = 8,   // 8..13, one per list row
    DEPLOY_LEADER_BADGE = 14, // 14..19
    DEPLOY_ATTACHMENT_1 = 20, // 20..25
    DEPLOY_ATTACHMENT_2 = 26, // 26..31
    DEPLOY_ROW = 32,          // 32..37, the list rows
    DEPLOY_LIST_UP = 38,
    DEPLOY_LIST_DOWN = 39,
    DEPLOY_BACKDROP = 40,
    DEPLOY_ENTRIES = 41,
};

// Where the panel picture stands, and the map viewport's right edge while it shows.
constexpr int DEPLOY_PANEL_X = 620;
constexpr int DEPLOY_PANEL_Y = 22;
constexpr int DEPLOY_PANEL_RIGHT = 799;
constexpr int DEPLOY_PANEL_BOTTOM = 571;

extern HotspotRecord gDeployButtons[DEPLOY_ENTRIES + 1];
extern uint8_t gDeployPanelOpen;
// The main screen's panel bits while the deployment panel hides them.
extern int16_t gSavedPanelFlags;
// The unit placed last during this deployment, -1 none: it becomes the active unit
// when deployment ends in play.
extern int16_t gLastPlacedUnit;

// Init of MODE_DEPLOY, MODE_EDIT_DEPLOY and MODE_EDIT_HEX_DEPLOY (the mode switch passes
// gCurrentPlayer).
void InitDeployScreen(int16_t player);
void ToggleDeployPanel();
void DeployMapClick();
// The done button; also Esc in MODE_DEPLOY.
void EndDeployment();
// The mode switch's part when a placement mode is left for `nextMode`: the panel closes
// (the main screen's panels back, the map view whole again) unless the unit screen or an
// overlay is opened over the placement, which come back into it as it was.
void CloseDeployPanelForMode(int32_t nextMode);
// A new run of the program starts with the panel closed and nothing saved under it.
void ResetDeployPanel();
void ScrollDeployListUp();
void ScrollDeployListDown();
void DrawDeployListRow(int16_t index);
void RestoreDeployHotspotBackground(int16_t index);
void DeployPanelHover();
// Button 5, also the key S in MODE_DEPLOY.
void DeployToggleHexView();
void ShowDeployRowUnitInfo();
// Button 3, also the key R in MODE_DEPLOY.
void DeployBuyButton();
// The list row 0..5 of an entry of the five six-entry groups 8..37; 0 for any other.
int DeployRowOfHotspot(int index);

// The main bar's deploy test: whether the current player has units waiting to be
// placed by hand. Rebuilds gPlaceTable for that player, except while a deployment
// panel is using the table.
bool HasUnitsToDeploy();
// Why the deployment refuses `unit` on hex (x, y), or, for x < 0, on every hex of the
// map; null when it may be put down there (somewhere). The text is the player's.
const char* DeployRefusal(UnitRecord* unit, int x, int y);

// --- The deployment panel's list, filled again by the rules.
// The six rows and the buy button from gPlaceTable.
void FillDeployList();
