// The air supremacy screen (MODE_AIR_SUPREMACY), opened from the forces roster during the
// start-of-scenario review: the player of slot 0 buys or sells air supremacy for his
// side in steps of 5 % with a slider, paying each step's "Air Cost" in prestige. The
// accounting is relative to the scenario's starting supremacy, so selling back down to
// it returns everything that was paid.
#pragma once
#include <array>
#include <cstdint>

#include "engine/Hotspot.h"

enum AirSupremacyEntry : int16_t {
    AS_KNOB = 0,
    AS_TRACK = 1,
    AS_EXIT = 2,
    AS_SCREEN = 3,
    AIR_SUPREMACY_ENTRIES = 4,
};
extern std::array<HotspotRecord, AIR_SUPREMACY_ENTRIES + 1> gAirSupremacyButtons;

// The lowest and highest mouse y the knob's centre may take.
extern int16_t gSupremacySliderBottom;
extern int16_t gSupremacySliderTop;

// The slider's scale runs from y 153 (100 %) down to 405; the knob is 26 pixels high
// and its centre lies 13 below its top.
constexpr int SUPREMACY_SCALE_TOP = 153;
constexpr int SUPREMACY_SCALE_BOTTOM = 431;
constexpr int SUPREMACY_ROW_PIXELS = 12;
constexpr int SUPREMACY_KNOB_CENTRE = 13;

// The supremacy of the shown side at the scenario's start.
int StartSupremacyOfShownSide();

void InitAirSupremacyScreen();
void DrawAirSupremacyScreen(uint8_t full);
void DrawAirSupremacyBackdrop();
void DrawAirSupremacyInfo();
void ShowAirSupremacyValues();
void ShowSupremacyRows();
void ShowSupremacyRow(int row);
// The 5 % row 0..20 the knob's top stands in.
int SliderRowAtMouse();
// Sets gAirSupremacy from the knob's row.
void GetSliderSupremacy();
void SetSupremacyFromSlider();
void AirSupremacyDragHover();
void DrawSupremacySlider(int16_t entry);
void AirSupremacyScreenHover();
void LeaveAirSupremacyScreen();
