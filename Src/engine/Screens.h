// What the rules and the data files reach of the game shell: the screens they open or
// bring up to date, the pointer and frame clock of the main loop, the interface shape
// sets start-up loads, the forces roster's display order, the start screens' texts and
// the version text. Each is defined by its shell module (named in each block); it is
// declared here, in the engine, so that the rules and the files never include a header
// of the shell. The shell's own headers include this one.
#pragma once
#include <cstdint>

#include "gamefile/Savegame.h"

struct PlaceEntry;
struct ShapeSet;
struct UnitRecord;

// --- The main loop (shell/Kolvar97) --------------------------------------------------------
// The pointer of the last mouse move, in screen pixels (i32, as the map code reads it).
extern int32_t gMouseX, gMouseY;
extern int32_t gMouseButtonDown, gRightButtonDown;
extern uint32_t gFrameTime;

// --- Start-up (shell/Init): the unit shapes and the interface shape sets -------------------
uint8_t LoadUnitShapes();
// The interface shape sets, named after their files.
extern ShapeSet gShapesButton2;
extern ShapeSet gShapesStart;
extern ShapeSet gShapesMouse;
extern ShapeSet gShapesFire;
extern ShapeSet gShapesExplode;
extern ShapeSet gShapesHex;
extern ShapeSet gShapesOlduInfo;
extern ShapeSet gShapesPurchase;
extern ShapeSet gShapesFlags1;
extern ShapeSet gShapesBrief;
extern ShapeSet gShapesDossier;
extern ShapeSet gShapesOldneqp;
extern ShapeSet gShapesCareer;
extern ShapeSet gShapesLoadsave;
extern ShapeSet gShapesDialog;
extern ShapeSet gShapesOldescen;
extern ShapeSet gShapesMgScen;
extern ShapeSet gShapesInfoicn2;
extern ShapeSet gShapesMainbar;
extern ShapeSet gShapesAudio;
extern ShapeSet gShapesAirset;
extern ShapeSet gShapesGamefunc;
extern ShapeSet gShapesAirslct;
extern ShapeSet gShapesInspunit;
extern ShapeSet gShapesDeploy;
extern ShapeSet gShapesVicflags;
extern ShapeSet gShapesLeaders;
extern ShapeSet gShapesStrngm;
extern ShapeSet gShapesEdplshdn;
extern ShapeSet gShapesScendesc;
extern ShapeSet gShapesEdbutton;

// --- The main map screen (shell/Mainscrn) --------------------------------------------------
extern uint8_t gAirLayer;       // the map shows the air layer
void UpdateMainBarButtons();
// Forgets the hex described, so that the status line is drawn afresh.
void RefreshStatusLine();

// --- Map clicks (shell/Mapclick) -----------------------------------------------------------
void MapRightClick();
// Cuts the roads of every bridge that the map-object state marks as blown, for a game
// whose map was just read again from its map file (a saved game's load).
void RestoreBlownBridges();

// --- The deployment panel (shell/Deploy) ---------------------------------------------------
// The six rows and the buy button from gPlaceTable.
void FillDeployList();

// --- The forces roster (shell/Forces): the review, the display order, a unit's worth -------
// Sets the keys of a list of gCurrentPlayer's units and sorts it by them (equal keys
// keep their order), then fills gClassFirstRow.
void SortUnitsForDisplay(PlaceEntry* list, int count);

// --- The unit information screen (shell/Unitscrn) ------------------------------------------
// Set by the campaign reward before it opens this screen for the free unit; cleared
// when the screen closes.
extern uint8_t gRewardUnitShown;
// Shows the unit (nothing without one).
void OpenUnitScreen(UnitRecord* unit);

// --- The between-turns and score screens (shell/Winner) ------------------------------------
// Mode 14 for the player now on turn; with autoContinue, or in a network game when
// that player is not this machine's, the screen goes on by itself after a second.
void OpenWinnerScreen(int autoContinue);
void OpenScoreScreen(int value);
// The campaign's last briefing step: no list is shown, the prepared scenario starts.
void ShowNewEquipment(uint8_t country, int16_t fromYear, int16_t fromMonth, int16_t toYear,
                      int16_t toMonth);

// --- High scores (shell/Highscore) ---------------------------------------------------------
// A won campaign: player 0's dossier and nation go in when they rank.
void AddHighScore();

// --- The start screens (shell/Mainmenu, shell/Start) ---------------------------------------
// The text file last read by LoadLocalizedTextFile; its user frees it.
extern char* gLocalizedText;
uint8_t LoadLocalizedTextFile(const char* name);

// --- Settings and version text (shell/Settings) --------------------------------------------
