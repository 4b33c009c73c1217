// Deployment: the rules that bring waiting units onto the map. The place table lists
// the current player's units that wait to be placed by hand; CanPlaceUnit and
// IsPlaceableHex decide where a unit may go; PlaceUnit and PickUpUnit put units on
// the map and take them off again; ArriveReinforcements brings the scheduled arrivals
// in at the start of a turn. The deployment panel's buttons and list are the shell's
// (shell/DeployPlace.h).
#pragma once
#include <cstddef>
#include <cstdint>

#include "rules/CallFlags.h"
#include "rules/Unit.h"

#pragma pack(push, 1)
// One row of the place table: a unit of the table's player and its sort key
// (class order × 10 + the index of its country among the player's nations).
struct PlaceEntry {
    int16_t unitIx;  // 0 unit index 0..99, -1 empty
    uint8_t sortKey; // 2
};

// The units of one player that arrived at the start of this turn, for the main screen.
struct ArrivedReinforcements {
    uint8_t pending;   // 0 1 when units arrived this turn
    int16_t units[10]; // 1 unit indices in arrival order, zero-filled
};
#pragma pack(pop)
static_assert(sizeof(PlaceEntry) == 3);
static_assert(sizeof(ArrivedReinforcements) == 21);
static_assert(offsetof(ArrivedReinforcements, units) == 1);

constexpr int PLACE_TABLE_SIZE = 100;
constexpr int ARRIVALS_LISTED = 10;
// Where a unit taken off the map stands: outside any map.
constexpr int OFF_MAP_COLUMN = 45;
constexpr int OFF_MAP_ROW = 40;
// The rows of the place table that the deployment list shows at a time.
constexpr int PLACE_LIST_ROWS = 6;

// Entries 0 .. gPlaceCount - 1 are in use and packed at the front; the rest hold -1.
extern PlaceEntry gPlaceTable[PLACE_TABLE_SIZE];
extern int16_t gPlaceCount;
extern int16_t gPlaceTop;      // the entry shown in list row 0
extern int16_t gPlaceSelected; // unit index chosen for placing, -1 none
// While set (the editor's edit mode), clicks on units change their entrenchment.
extern uint8_t gPlaceEditMode;
// The facing the next unit placed in the editor takes, 0 .. gFacingCount - 1.
extern uint8_t gDeployFacing;
extern ArrivedReinforcements gArrivedReinforcements[MAX_PLAYERS];
// gEditorDeploy (rules/GameState.h) relaxes the placement rules: set in the editor's
// deployment modes and for the first deployment of a scenario, clear during play.

// The deployment panel the screen shows: the player's (which marks the units it may pick
// up again and, at a scenario's first deployment, takes the deployment hexes), or one of
// the editor's (which takes any hex IsPlaceableHex takes).
enum PlacePanel : uint8_t {
    PLACE_PANEL_NONE = 0,
    PLACE_PANEL_PLAY = 1,
    PLACE_PANEL_EDITOR = 2,
};
// The panel the screens show (gRulesHooks.shownPlacePanel); PLACE_PANEL_NONE when no
// screen tells.
PlacePanel ShownPlacePanel();

void BuildPlaceTable(int player);
// The part of the placement test that holds in every mode: inside the outer ring, the
// unit's layer free, and terrain the unit's move mode can enter.
bool IsPlaceableHex(int x, int y, UnitRecord* unit);
bool CanPlaceUnit(int x, int y, UnitRecord* unit);
// The placement test for a unit another machine placed in play: whatever this machine
// shows, the hex must be one that machine's deployment panel could have taken.
bool CanPlaceReceivedUnit(int x, int y, UnitRecord* unit);
// Puts a unit on a hex. Fails with nothing changed for a hex off the map (whatever the
// flags), or when the test is asked for and refuses. Flags and movement points are
// the caller's business.
bool PlaceUnit(int x, int y, UnitRecord* unit, PlacementTest skipTest, MessageSending send,
               PlacementSpotting spot);
// A unit about to be put on the map from the place table, on the placing machine and on
// every machine that plays its placement: the acted, moved and seen marks go, it may
// fire and act this turn with its movement points full, and when it is placed in play
// (not in the editor) it carries UNIT_FLAG_DEPLOYING, the mark that lets the panel take
// it up again and that keeps a supply unit from serving as a source on the turn it comes.
void ReadyUnitForPlacing(UnitRecord* unit, bool inPlay);
// The player's units on the map look round them and both sides' enemies are seen
// again: the end of a deployment in play, and each placement from the deployment panel
// in play, on the placing machine as on every machine that plays its message.
void SpotAroundPlayerUnits(int player);
// Takes a unit of gCurrentPlayer off the map into the place table. True when it did;
// a unit that is not on the map, or already listed, is left alone. The caller rebuilds
// the unit map.
bool PickUpUnit(UnitRecord* unit, MessageOrigin fromMessage);
// While a deployment panel shows the table, the selection moves to a neighbour of the
// removed entry and PlaceListShrunk is heard.
void RemoveFromPlaceTable(int unitIx);
// Selects the unit of list row `row` (gPlaceTop + row in the table); PlaceRowHighlighted
// marks the row.
void HighlightPlaceRow(int row);
// The first transport of the class (air or sea) of the country, in catalogue order;
// else that of the United States for side 1 or of China for side 0; -1 none.
int16_t FindTransportEquipment(int country, int side, bool air);
void ArriveReinforcements(int player);
