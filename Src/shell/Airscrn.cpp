// The air mission screen (MODE_AIR_MISSIONS): the four mission rows with their costs, planned
// counts and experience, the air points left and committed, and the Fly, Clear and
// Exit buttons, all over the map view behind a translucent panel.
#include "shell/Airscrn.h"

#include <algorithm>
#include <cstdio>

#include "data/Scenario.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "engine/Draw.h"
#include "engine/Elements.h"
#include "engine/Gui.h"
#include "engine/Mapdraw.h"
#include "engine/Mapview.h"
#include "engine/PanelWell.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"
#include "rules/Airpower.h"
#include "rules/GameState.h"
#include "shell/Airsup.h"
#include "shell/Init.h"
#include "shell/Kolvar97.h"
#include "shell/Mainscrn.h"

namespace {

constexpr int PANEL_IMAGE = 0, INFO_IMAGE = 4;
constexpr int PANEL_X = 264, PANEL_Y = 48;
constexpr int INFO_X = 299, INFO_Y = 73;
// Pixels between rows, shared by hotspots and texts so that they stay aligned: row 3 has its
// button top at 167 + 3 * 68 = 371 and its name at 379.
constexpr int ROW_STEP = 68;
constexpr int NAME_X = 398, NAME_Y = 175, COST_Y = 189;
// The count elements are numbered by row, 251 to 254 for rows 0 to 3.
constexpr int ELEMENT_COUNT_FIRST = 251, ELEMENT_POINTS_LEFT = 256, ELEMENT_POINTS_COMMITTED = 257,
              ELEMENT_WEATHER = 258;
constexpr int16_t SHAPE_LEVEL_FIRST = 186, SHAPE_FLY = 271, SHAPE_LESS = 109, SHAPE_MORE = 110,
                  SHAPE_CLEAR = 71, SHAPE_EXIT = 88;
// The highest level picture: shapes run from SHAPE_LEVEL_FIRST for level 0 to SHAPE_LEVEL_FIRST +
// 6.
constexpr int MAX_LEVEL_BOX = 6;

// The name of each mission type on the screen; types 0 and 7 have none.
constexpr int16_t kMissionNameText[AIR_MISSION_TYPES] = {-1, 475, 478, 479, 473, 474, 477, -1};

// Guards the places that index the player tables with gCurrentPlayer.
bool PlayerOk()
{
    return IsValidPlayer(gCurrentPlayer);
}

// Translates a screen row, 0..AIR_MISSION_ROWS - 1, to a mission type. Counts, costs and
// experience are indexed by type, hotspots and the selection by row; mixing them up would address
// another mission.
int RowType(int row)
{
    return gAirMissionButtonTypes[row];
}

int Planned(int type)
{
    return PlayerOk() ? gPlayerTable[gCurrentPlayer].missionsPlanned[type] : 0;
}

// Reads back what UpdateAirMissionButtons last set in the hotspot flags, so the answer is as fresh
// as that call.
bool MissionButtonEnabled(int row)
{
    const uint16_t f = gAirMissionButtons[size_t(AM_MISSION_FIRST + row)].flags;
    return (f & HOTSPOT_ACTIVE) && !(f & HOTSPOT_INACTIVE);
}

// The selection, the points, the action buttons and the counts after a change.
void RefreshAfterChange()
{
    HighlightSelectedMissionButton();
    // The points come before the action buttons and the texts, which read gAirPointsLeft and
    // gAirPointsCommitted. UpdateAirMissionButtons is left out on purpose of the selection: it
    // would choose a row anew and override the player's.
    ComputeAirPointsLeft();
    UpdateAirMissionActionButtons();
    ShowAirPointsLeft();
    ShowAllAirMissionCounts();
    for (int row = 0; row < AIR_MISSION_ROWS; ++row)
        RedrawHotspot(int16_t(AM_MISSION_FIRST + row));
    RedrawAirMissionActionButtons();
}

// The four mission rows, ROW_STEP apart: each row's mission button, the less and more
// arrows of its count and its level box.
constexpr HotspotRow kMissionButtons{
    .first = HotspotEdges(299, 167, 363, 207),
    .stepY = ROW_STEP,
    .flags = HOTSPOT_VISIBLE | HOTSPOT_ACTIVE,
    .calls = {.click = SelectAirMissionButton, .hover = AirMissionScreenHover}};
constexpr HotspotRow kLessButtons{
    .first = HotspotEdges(274, 197, 290, 205),
    .stepY = ROW_STEP,
    .flags = HOTSPOT_VISIBLE | HOTSPOT_ACTIVE,
    .shape = SHAPE_LESS,
    .text = TEXT_LESS,
    .calls = {.click = ChangeAirMissionCount, .hover = AirMissionScreenHover}};
constexpr HotspotRow kMoreButtons{
    .first = HotspotEdges(274, 168, 290, 176),
    .stepY = ROW_STEP,
    .flags = HOTSPOT_VISIBLE | HOTSPOT_ACTIVE,
    .shape = SHAPE_MORE,
    .text = TEXT_MORE,
    .calls = {.click = ChangeAirMissionCount, .hover = AirMissionScreenHover}};
// No click handler, only hover. The shape given here is a starting value that
// UpdateAirMissionButtons replaces with the player's level.
constexpr HotspotRow kLevelBoxes{.first = HotspotEdges(368, 175, 386, 192),
                                 .stepY = ROW_STEP,
                                 .flags = HOTSPOT_VISIBLE | HOTSPOT_ACTIVE,
                                 .shape = SHAPE_LEVEL_FIRST,
                                 .calls = {.hover = AirMissionScreenHover}};

constexpr HotspotRecord ActionButton(int left, int16_t shape, int16_t text, HotspotFn click)
{
    return MakeHotspot(HOTSPOT_VISIBLE | HOTSPOT_ACTIVE, HotspotEdges(left, 499, left + 25, 524),
                       shape, text, {.click = click, .hover = AirMissionScreenHover});
}

} // namespace

// The order must match the AM_* indices: gActiveButton is an index into this table, and the
// handlers get their row by subtracting the first index of a group. The full-screen entry lets a
// right click leave from anywhere.
std::array<HotspotRecord, AIR_MISSION_ENTRIES + 1> gAirMissionButtons = {{
    kMissionButtons.Button(0, 266, 473),
    kMissionButtons.Button(1, 267, 474),
    kMissionButtons.Button(2, 268, 475),
    kMissionButtons.Button(3, 270, 477),
    ActionButton(520, SHAPE_FLY, TEXT_FLY, FlySelectedAirMission),
    kLessButtons[0],
    kLessButtons[1],
    kLessButtons[2],
    kLessButtons[3],
    kMoreButtons[0],
    kMoreButtons[1],
    kMoreButtons[2],
    kMoreButtons[3],
    kLevelBoxes[0],
    kLevelBoxes[1],
    kLevelBoxes[2],
    kLevelBoxes[3],
    ActionButton(299, SHAPE_CLEAR, TEXT_CLEAR, ClearAirMissionCounts),
    ActionButton(338, SHAPE_EXIT, TEXT_CLOSE, LeaveAirMissionScreen),
    MakeHotspot(HOTSPOT_ACTIVE, HOTSPOT_FULL_SCREEN, -1, -1,
                {.rightClick = LeaveAirMissionScreen, .hover = AirMissionScreenHover}),
    HOTSPOT_TABLE_END,
}};

// Prepares the background and the button states once on entry; DrawAirMissionScreen then only
// restores and draws over them.
void InitAirMissionScreen()
{
    SetHotspotList(gAirMissionButtons.data());
    RefreshMapView(gRedrawAll, 0);
    DrawAnimationLayer();
    // The map must be drawn before it is saved, and the panel is blended into the saved copy, not
    // the screen. Each redraw restores that copy, so the translucent panel is not blended over
    // itself again.
    SaveScreenBackground();
    DrawShapeImageBlended(&gSavedScreenView, &gShapesAirset, PANEL_IMAGE, PANEL_X, PANEL_Y, 60);
    // The mission rows and the buttons under them stand in one well, so that no map
    // line or unit shows through their words; the blend stays in the panel's margins.
    static constexpr PanelWellRect kWells[] = {{270, 117, 596, 529}};
    DrawPanelWells(&gSavedScreenView, kWells);
    // This chooses the selected row, which the highlight and the Fly button depend on; the points
    // must also be known before the action buttons are set.
    UpdateAirMissionButtons(gCurrentPlayer);
    HighlightSelectedMissionButton();
    ComputeAirPointsLeft();
    UpdateAirMissionActionButtons();
}

// Restoring the background wipes the old texts, so it has to come before the drawing that follows.
void DrawAirMissionScreen()
{
    ClearScreenBars();
    RestoreScreenBackground();
    DrawShape(&gBackView, &gShapesAirset, INFO_IMAGE, INFO_X, INFO_Y);
    DrawAirSupremacyInfo();
    SetTextColour(TEXT_COLOUR_GREEN);
    for (int row = 0; row < AIR_MISSION_ROWS; ++row) {
        // The row's type must be one with a name; the table holds -1 for types 0 and 7.
        const int type = RowType(row);
        PrintXY(NAME_X, NAME_Y + ROW_STEP * row, &gBackView, "%s", GuiText(kMissionNameText[type]));
        PrintXY(NAME_X, COST_Y + ROW_STEP * row, &gBackView, "%s   %d", GuiText(TEXT_COST),
                int(gAirMissionCosts[type]));
    }
    PrintInBoxRight(312, 76, 506, 89, &gBackView, "%s", GuiText(TEXT_POINTS_LEFT));
    PrintInBoxRight(312, 93, 506, 106, &gBackView, "%s", GuiText(TEXT_POINTS_COMMITTED));
    if (gWeather > 1) {
        SetTextColour(TEXT_COLOUR_BONUS);
        PrintInElement(ELEMENT_WEATHER, "%s", GuiText(TEXT_BAD_WEATHER));
    }
    ShowAirPointsLeft();
    ShowAllAirMissionCounts();
    SetTextColour(TEXT_COLOUR_DEFAULT);
    DrawHotspotTable(gAirMissionButtons.data());
    gRedrawBackground = 0;
}

// Sets which missions can be flown, their level boxes and the starting selection; returns 1 if at
// least one can be flown. The first flyable row with a planned mission is selected, else the first
// flyable row: if rows 1 and 3 can fly and only row 3 has a count, row 3 is chosen.
uint8_t UpdateAirMissionButtons(int16_t player)
{
    if (!IsValidPlayer(player)) return 0;
    int firstEnabled = -1, firstPlanned = -1;
    for (int row = 0; row < AIR_MISSION_ROWS; ++row) {
        const int type = RowType(row);
        const bool on = CanFlyAirMission(nullptr, type, player);
        SetListButtonActive(gAirMissionButtons.data(), int16_t(AM_MISSION_FIRST + row), on);
        if (on && firstEnabled < 0) firstEnabled = row;
        if (on && firstPlanned < 0 && gPlayerTable[player].missionsPlanned[type] > 0)
            firstPlanned = row;
        // One level per 100 experience, capped: 250 gives level 2, 730 gives 7 and is cut to 6.
        const int level =
            std::min<int>(gPlayerTable[player].missionExperience[type] / 100, MAX_LEVEL_BOX);
        gAirMissionButtons[size_t(AM_LEVEL_FIRST + row)].buttonShape =
            int16_t(SHAPE_LEVEL_FIRST + level);
    }
    const int selected = firstPlanned >= 0 ? firstPlanned : firstEnabled;
    // 255 means no selection. It equals no row, so nothing is highlighted and the Fly button stays
    // off.
    gAirMissionSelected = uint8_t(selected >= 0 ? selected : 255);
    return firstEnabled >= 0 ? 1 : 0;
}

void HighlightSelectedMissionButton()
{
    for (int row = 0; row < AIR_MISSION_ROWS; ++row) {
        HotspotRecord& h = gAirMissionButtons[size_t(AM_MISSION_FIRST + row)];
        if (row == gAirMissionSelected)
            h.flags |= HOTSPOT_SELECTED;
        else
            h.flags &= ~HOTSPOT_SELECTED;
    }
}

// Derives both totals from the planned counts without touching the player's pool. With 100 points
// and three missions at 30 each, 90 are committed and 10 left. The sum covers all mission types,
// not just the four on screen.
void ComputeAirPointsLeft()
{
    int committed = 0;
    for (int type = 0; type < AIR_MISSION_TYPES; ++type)
        committed += Planned(type) * gAirMissionCosts[type];
    gAirPointsCommitted = uint16_t(std::min(committed, 0xFFFF));
    const int pool = PlayerOk() ? gScenarioPlayers[gCurrentPlayer].airPoints : 0;
    // Never goes negative: a plan costing more than the pool leaves 0. The comparison uses the
    // full sum, not the value capped for storage.
    gAirPointsLeft = int16_t(pool < committed ? 0 : pool - committed);
}

void UpdateAirMissionActionButtons()
{
    HotspotRecord* t = gAirMissionButtons.data();
    SetListButtonActive(t, AM_CLEAR, gAirPointsCommitted > 0);
    bool fly = false;
    if (gAirMissionSelected < AIR_MISSION_ROWS) {
        const int type = RowType(gAirMissionSelected);
        // A planned mission is already paid for within the committed points, so it may fly even
        // with 0 left. With none planned, the points left must cover one, because
        // FlySelectedAirMission will then plan it.
        fly = Planned(type) > 0 || gAirPointsLeft >= gAirMissionCosts[type];
    }
    SetListButtonActive(t, AM_FLY, fly);
}

// Prints the stored totals, so ComputeAirPointsLeft must have run since the last change.
void ShowAirPointsLeft()
{
    SetTextColour(TEXT_COLOUR_GREEN);
    PrintInElement(ELEMENT_POINTS_LEFT, "%d", int(gAirPointsLeft));
    PrintInElement(ELEMENT_POINTS_COMMITTED, "%d", int(gAirPointsCommitted));
    SetTextColour(TEXT_COLOUR_DEFAULT);
}

void ShowAllAirMissionCounts()
{
    for (int row = 0; row < AIR_MISSION_ROWS; ++row)
        ShowAirMissionCount(row);
}

void ShowAirMissionCount(int row)
{
    if (row < 0 || row >= AIR_MISSION_ROWS) return;
    SetTextColour(TEXT_COLOUR_GREEN);
    PrintInElement(ELEMENT_COUNT_FIRST + row, "%d", Planned(RowType(row)));
    SetTextColour(TEXT_COLOUR_DEFAULT);
}

// The handlers take no argument and read gActiveButton themselves. Entries without a click
// handler, such as the level boxes, are ignored.
void AirMissionScreenClick()
{
    if (gActiveButton < 0 || gActiveButton >= AIR_MISSION_ENTRIES) return;
    if (HotspotFn click = gAirMissionButtons[size_t(gActiveButton)].click) click();
}

void AirMissionScreenHover()
{
    const int16_t now = gActiveButton;
    const int16_t before = gLastActiveButton;
    // Work is done only when the pointer moves to another entry. Each path below must therefore
    // store the new entry in gLastActiveButton, or the same change would be handled again.
    if (now == before) return;
    // Entries from the first mission button through Fly, plus Clear and Exit, have a highlight;
    // the old one is redrawn plain before the new one is lit.
    const auto highlights = [](int16_t e) {
        return (e >= AM_MISSION_FIRST && e <= AM_FLY) || e == AM_CLEAR || e == AM_EXIT;
    };
    if (highlights(before)) RedrawHotspot(before);
    if (highlights(now)) DrawHotspotHighlight();
    // A level box shows the experience number in place of the usual help text, hence the early
    // return.
    if (now >= AM_LEVEL_FIRST && now < AM_LEVEL_FIRST + AIR_MISSION_ROWS) {
        const int type = RowType(now - AM_LEVEL_FIRST);
        const int experience =
            PlayerOk() ? gPlayerTable[gCurrentPlayer].missionExperience[type] : 0;
        char line[160];
        std::snprintf(line, sizeof line, "%s %d", GuiText(TEXT_GRADE_AND_EXPERIENCE), experience);
        // Blanks the strip at the top first, so that a longer earlier text does not show beside
        // this one. The line is centred on x = 400: a width of 120 starts it at 340.
        FillRectPixel(0, 0, 800, 21, TextColourToPixel16(TEXT_COLOUR_BLACK));
        ShowFloatingText(400 - GetTextWidth(line) / 2, 5, 0, line);
        gLastActiveButton = now;
        return;
    }
    ShowHotspotHelp();
    gLastActiveButton = now;
}

void LeaveAirMissionScreen()
{
    // The panel has covered the map, so a full redraw is requested before the mode changes.
    gRedrawAll = 1;
    SetGameMode(MODE_MAIN_MAP, 1);
}

void SelectAirMissionButton()
{
    if (gActiveButton < AM_MISSION_FIRST || gActiveButton >= AM_MISSION_FIRST + AIR_MISSION_ROWS)
        return;
    gAirMissionSelected = uint8_t(gActiveButton - AM_MISSION_FIRST);
    RefreshAfterChange();
}

// Serves both arrows of all rows and tells them apart by the index of the active button. The
// clicked row also becomes the selection, even when its count could not change.
void ChangeAirMissionCount()
{
    if (!PlayerOk()) return;
    const int16_t e = gActiveButton;
    const bool more = e >= AM_PLUS_FIRST && e < AM_PLUS_FIRST + AIR_MISSION_ROWS;
    const bool less = e >= AM_MINUS_FIRST && e < AM_MINUS_FIRST + AIR_MISSION_ROWS;
    if (!more && !less) return;
    const int row = more ? e - AM_PLUS_FIRST : e - AM_MINUS_FIRST;
    const int type = RowType(row);
    uint16_t& planned = gPlayerTable[gCurrentPlayer].missionsPlanned[type];
    // Taking away needs no enabled mission, so a count can still be lowered when the mission
    // cannot be flown. Adding needs both an enabled mission and its cost: with 25 points left and
    // a cost of 30 the count stays.
    if (less) {
        if (planned > 0) --planned;
    } else if (MissionButtonEnabled(row) && gAirPointsLeft >= gAirMissionCosts[type]) {
        ++planned;
    }
    gAirMissionSelected = uint8_t(row);
    RefreshAfterChange();
}

void FlySelectedAirMission()
{
    if (!PlayerOk() || gAirMissionSelected >= AIR_MISSION_ROWS) return;
    const int type = RowType(gAirMissionSelected);
    uint16_t& planned = gPlayerTable[gCurrentPlayer].missionsPlanned[type];
    // Lets the player fly without using the arrows first. The Fly button is enabled for a zero
    // count only if the points left cover one mission.
    if (planned == 0) planned = 1;
    StartAirMission(gCurrentPlayer, type, nullptr, MADE_HERE);
}

void ClearAirMissionCounts()
{
    if (!PlayerOk()) return;
    // Clears every mission type, so that the committed points drop to 0. The selected row is kept.
    for (uint16_t& planned : gPlayerTable[gCurrentPlayer].missionsPlanned)
        planned = 0;
    RefreshAfterChange();
}

// Redraws the two buttons whose state UpdateAirMissionActionButtons changes; Exit does not depend
// on the points.
void RedrawAirMissionActionButtons()
{
    RedrawHotspot(AM_FLY);
    RedrawHotspot(AM_CLEAR);
}
