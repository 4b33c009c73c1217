// The unit information screen (MODE_UNIT_INFO): a translucent panel over the map showing one
// unit (gUnitScreenUnit) with its roster box, flag, names, strength, its ratings as the
// rules compute them, its badges and abilities, and the buttons air transport,
// resupply, reinforce, rename, inspect and close. Its resupply, reinforce and air
// transport actions are also the commands Alt+S, Alt+R and Alt+E.
#pragma once
#include <cstdint>

#include "engine/Hotspot.h"
#include "engine/InterfaceShapes.h"
#include "engine/ScreenState.h"

struct UnitRecord;

constexpr int UNIT_SCREEN_ENTRIES = 34;
// The entries of gUnitScreenButtons.
enum UnitScreenEntry {
    US_AIR_TRANSPORT = 0,
    US_RESUPPLY = 1,
    US_REINFORCE = 2,
    US_RENAME = 3,
    US_INSPECT = 4,
    US_CLOSE = 5,
    US_NAME_BLOCK = 6,
    US_GRADE_BADGE = 7,
    US_LEADER_BADGE = 8,
    US_FIRST_ATTACHMENT = 9,
    US_SECOND_ATTACHMENT = 10,
    US_UNIT_BOX = 11,
    US_FLAG = 12,
    US_TRANSPORT_BADGE = 13,
    US_TARGET_BADGE = 14,
    US_MOVE_MODE_BADGE = 18,
    US_FIRST_ABILITY = 29,
    US_BACKDROP = 33,
};

// The mode's hotspot table: 34 entries and the end mark.
extern HotspotRecord gUnitScreenButtons[UNIT_SCREEN_ENTRIES + 1];
// The unit the screen shows.
extern UnitRecord* gUnitScreenUnit;
// 1 while a rename begun from a screen opened over the main map runs, so that the
// screen entered again after the text entry keeps its buttons.
extern uint8_t gRenamePending;

void EnterUnitScreen();
void DrawUnitScreen();
// The close button and every right click.
void CloseUnitScreen();

// The buttons; each works on gUnitScreenUnit.
void UnitScreenActionClick();
void ResupplyClick();
void ReinforceClick();
void RenameUnitClick();
void InspectUnitClick();

// The unit belongs to the player on turn, no air mission is being flown or aimed, and
// the rules allow it; false for no unit. They gate the buttons and Alt+S, Alt+R.
bool UnitCanResupply(const UnitRecord* unit);
// Why the unit's resupply (or reinforcement), or its air transport, cannot be had now: the
// line of the greyed button's help and of the key's notice.
void FormatSupplyRefusal(const UnitRecord* u, bool reinforce, char* out, size_t size);
void FormatAirTransportRefusal(const UnitRecord* u, char* out, size_t size);
bool UnitCanReinforce(const UnitRecord* unit);

// Drawing and hover callbacks.
void DrawUnitScreenBackdrop();
void DrawUnitScreenButton(int16_t entry);
void DrawUnitScreenButtonFace(int16_t entry);
void UnitScreenHover();
void DrawRenameInput(const char* text);

// --- What the campaign reward opens.
// Set by the campaign reward before it opens this screen for the free unit; cleared
// when the screen closes.
extern uint8_t gRewardUnitShown;
// Shows the unit (nothing without one).
void OpenUnitScreen(UnitRecord* unit);
