// The unit card (MODE_INSPECT_UNIT, the inspect-unit screen): a panel over the map that
// shows one unit's identity, its value, its campaign history and its kills by category.
// It opens for gInspectUnitPtr from the forces roster, the key B and the unit information
// screen; its box and its details button lead on to the unit information screen, done
// goes back to the screen before.
#pragma once
#include <cstdint>

#include "engine/Hotspot.h"

struct UnitRecord;

constexpr int INSPECT_ENTRIES = 17;
enum InspectEntry : int16_t {
    IE_FLAG = 0,
    IE_GRADE = 1,
    IE_LEADER = 2,
    IE_FIRST_ATTACHMENT = 3,
    IE_SECOND_ATTACHMENT = 4,
    IE_UNIT_BOX = 5,
    IE_FIRST_CATEGORY = 6, // the eight kill categories 6..13
    IE_LAST_CATEGORY = 13,
    IE_DETAILS = 14,
    IE_DONE = 15,
    IE_SCREEN = 16,
};

// The history lines the screen shows: one per experience level a campaign unit
// reached, naming the campaign scenario it was reached in.
constexpr int INSPECT_HISTORY_LINES = 6;
// A history byte names campaign scenario byte - 1; 0 is no entry.
constexpr int INSPECT_HISTORY_SCENARIOS = 50;
// A campaign scenario's title holds at most this many characters.
constexpr int INSPECT_TITLE_CHARS = 300;

extern HotspotRecord gInspectButtons[INSPECT_ENTRIES + 1];
// The unit shown; nothing is drawn without one.
extern UnitRecord* gInspectUnitPtr;

// The titles of the history lines the screen shows for the unit, in order (pointers
// into the campaign state, each with its length, at most 300): the lines of a unit of
// player slot 0 in a campaign that did not come with the scenario. The count returned
// is 0 for any other unit and never above six; a history byte of 0 or above 50 gives
// no line.
struct InspectHistoryLine {
    const char* title;
    int length;
};
int InspectHistory(const UnitRecord* unit, InspectHistoryLine out[INSPECT_HISTORY_LINES]);

void InitInspectUnitScreen();
void DrawInspectUnitScreen();
// Done, Esc and a right click: back to the screen before.
void InspectUnitDone();
// The box and the details button: the unit information screen, which then returns
// past this one.
void OpenInspectedUnitDetails();
void InspectUnitHover();
void DrawInspectUnitBox(int16_t index);
void RestoreInspectHotspotBackground(int16_t index);
void DrawInspectBackdrop();
