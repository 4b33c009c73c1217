// The air supremacy screen (MODE_AIR_SUPREMACY): a slider over the side's supremacy, the six
// missions whose refunds it scales, and what the change has cost so far.
#include "shell/Airsup.h"

#include <algorithm>

#include "data/Scenario.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "engine/Draw.h"
#include "engine/Elements.h"
#include "engine/Gui.h"
#include "engine/Mapdraw.h"
#include "engine/Mapview.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"
#include "rules/Airmission.h"
#include "rules/Airpower.h"
#include "rules/GameState.h"
#include "rules/Rating.h"
#include "shell/Init.h"
#include "shell/Kolvar97.h"
#include "shell/Mainscrn.h"

// Both limits are set once by InitAirSupremacyScreen and then clamp the mouse in
// SetSupremacyFromSlider. Screen y grows downwards, so the bottom limit is the larger number and
// stands for the lower supremacy.
int16_t gSupremacySliderBottom = 0;
int16_t gSupremacySliderTop = 0;

namespace {

constexpr int PANEL_IMAGE = 0, EMPTY_BAR_IMAGE = 1, FULL_BAR_IMAGE = 2, SCALE_IMAGE = 3,
              INFO_IMAGE = 4;
constexpr int PANEL_X = 218, PANEL_Y = 44;
constexpr int INFO_X = 236, INFO_Y = 69;
constexpr int SCALE_X = 493;
// KNOB_HEIGHT is twice SUPREMACY_KNOB_CENTRE; the two must change together, or the knob no longer
// sits centred on the mouse.
constexpr int KNOB_LEFT = 491, KNOB_RIGHT = 516, KNOB_HEIGHT = 26;
constexpr int FLAG_CENTRE_X = 503, TOP_FLAG_Y = 115, BOTTOM_FLAG_Y = 453;
// The flags stand clear of the air-point figures under the top one and over the
// bottom one.
constexpr int TOP_FLAG_BOTTOM = 134;
constexpr int ROW_ICON_X = 226, ROW_ICON_Y = 172, ROW_TEXT_X = 296, ROW_NAME_Y = 175,
              ROW_COST_Y = 189, ROW_STEP = 42;
constexpr int MISSION_ROWS = 6;
// Indexed by screen row, so the order must match gSupremacyMissionList; kMissionIcon below is
// indexed by mission type instead.
constexpr int16_t kMissionNameText[MISSION_ROWS] = {473, 474, 475, 477, 478, 479};
// The icon of each mission type, dark; the lit one is 7 further on.
constexpr int kMissionIcon[8] = {7, 7, 10, 11, 5, 6, 9, 8};
constexpr int LIT_ICON_OFFSET = 7;
// These index gScreenElements. The rectangles of ELEMENT_PERCENT and ELEMENT_KNOB_BACK are
// rewritten before each use here.
constexpr int ELEMENT_PERCENT = 245, ELEMENT_PRESTIGE = 246, ELEMENT_PAID = 247,
              ELEMENT_POINTS_0 = 248, ELEMENT_POINTS_1 = 249, ELEMENT_KNOB_BACK = 250;
constexpr int MODE_AIR_MISSION_SCREEN = MODE_AIR_MISSIONS;

// Keeps the side within 0 and 1, because callers index airCost with it and take 1 minus it as the
// opposing side.
int ShownSide()
{
    return gSupremacyScreenSide > 1 ? 0 : gSupremacyScreenSide;
}

int StepCost()
{
    return gScenarioHeader.airCost[ShownSide()];
}

// The saved backdrop, then image n of the set drawn into the rectangle (inclusive)
// with its corner at (x, y): the visible part of a picture larger than the place.
void DrawClipped(const ShapeSet* set, int n, int x, int y, int left, int top, int right, int bottom)
{
    // An empty rectangle draws nothing.
    if (right < left || bottom < top) return;
    SurfaceView part;
    SetBackSurfaceView(&part, left, top, right, bottom);
    // The view's origin is its own corner, so the picture's position is made relative to it. With
    // x 236 and left 269 the image starts at -33, and its parts stay in register however the
    // rectangle is cut.
    DrawShape(&part, set, n, x - left, y - top);
}

// Draws nothing for a nation outside 1 to NO_SIDE_NATION - 1 or when the image has no size. With
// bottomAligned the flag ends on TOP_FLAG_BOTTOM and topY is ignored: a flag 24 high starts at 134
// - 24 + 1 = 111.
void DrawFlag(int nation, int topY, bool bottomAligned)
{
    if (nation <= 0 || nation >= NO_SIDE_NATION) return;
    int32_t w = 0, h = 0;
    if (!GetShapeImageSize(&gShapesFlags1, nation + 19, &w, &h)) return;
    const int y = bottomAligned ? TOP_FLAG_BOTTOM - h + 1 : topY;
    DrawShape(&gBackView, &gShapesFlags1, nation + 19, FLAG_CENTRE_X - w / 2, y);
}

// Moves the knob's hotspot rectangle, which is the only record of its place: drawing and
// SliderRowAtMouse both read it. The bottom is inclusive, so top 153 gives bottom 178.
void PlaceKnob(int top)
{
    HotspotRect& r = gAirSupremacyButtons[AS_KNOB].rect;
    r.top = int16_t(top);
    r.bottom = int16_t(top + KNOB_HEIGHT - 1);
}

} // namespace

// The order must follow AirSupremacyEntry, since the handlers address entries by those numbers.
// The knob's rectangle is only a starting value that PlaceKnob overwrites. The knob has no click
// handler and moves through its hover handler while the button is down.
std::array<HotspotRecord, AIR_SUPREMACY_ENTRIES + 1> gAirSupremacyButtons = {{
    MakeHotspot(HOTSPOT_PRE_DRAW | HOTSPOT_VISIBLE | HOTSPOT_ACTIVE,
                HotspotEdges(KNOB_LEFT, 153, KNOB_RIGHT, 178), 105, -1,
                {.preDraw = DrawSupremacySlider, .hover = AirSupremacyDragHover}),
    MakeHotspot(HOTSPOT_ACTIVE, HotspotEdges(KNOB_LEFT, 153, KNOB_RIGHT, 431), -1, -1,
                {.preDraw = DrawSupremacySlider,
                 .click = SetSupremacyFromSlider,
                 .hover = AirSupremacyDragHover}),
    MakeHotspot(HOTSPOT_PRE_DRAW | HOTSPOT_BLINK_PHASE | HOTSPOT_VISIBLE | HOTSPOT_ACTIVE,
                HotspotEdges(KNOB_LEFT, 491, KNOB_RIGHT, 516), 88, TEXT_CLOSE,
                {.preDraw = DrawSupremacySlider,
                 .click = LeaveAirSupremacyScreen,
                 .hover = AirSupremacyScreenHover}),
    MakeHotspot(HOTSPOT_ACTIVE, HOTSPOT_FULL_SCREEN, -1, -1,
                {.rightClick = LeaveAirSupremacyScreen, .hover = AirSupremacyScreenHover}),
    HOTSPOT_TABLE_END,
}};

// The scenario stores side 1's share and side 0 holds the rest: a start of 60 gives side 1 60 and
// side 0 40. Capping at 100 keeps side 0 from going negative.
int StartSupremacyOfShownSide()
{
    const int s = std::min<int>(gScenarioHeader.startAirSupremacy, 100);
    return ShownSide() == 1 ? s : 100 - s;
}

void InitAirSupremacyScreen()
{
    SetHotspotList(gAirSupremacyButtons.data());
    DrawAirSupremacyBackdrop();
    // The side must be settled before the lines below, which work out missions, limits and knob
    // place from it.
    gSupremacyScreenSide = IsValidPlayer(0) ? gPlayerTable[0].side : 0;
    if (gSupremacyScreenSide > 1) gSupremacyScreenSide = 0;
    for (uint8_t type : gSupremacyMissionList)
        gSupremacyMissionAvailable[type] = AirMissionAllowed(gSupremacyScreenSide, type);
    const int current = GetAirSupremacy(gSupremacyScreenSide);
    // The knob never starts below the lowest place it may take: a side that lost
    // supremacy since the start can buy back up, but sells no lower than it stands.
    gSupremacySliderBottom =
        int16_t(std::max(SupremacySliderY(StartSupremacyOfShownSide()), SupremacySliderY(current)) +
                SUPREMACY_KNOB_CENTRE);
    PlaceKnob(SupremacySliderY(current));
    // SupremacySliderY gives the knob's top, while the limits apply to its centre, hence the added
    // offset.
    gSupremacySliderTop =
        int16_t(SupremacySliderY(MaxAffordableSupremacyRow()) + SUPREMACY_KNOB_CENTRE);
}

void DrawAirSupremacyBackdrop()
{
    RefreshMapView(gRedrawAll, 0);
    DrawAnimationLayer();
    SaveScreenBackground();
    // Blended into the saved copy after the save, so RestoreScreenBackground brings the panel back
    // with the map and it is never blended twice over itself.
    DrawShapeImageBlended(&gSavedScreenView, &gShapesAirset, PANEL_IMAGE, PANEL_X, PANEL_Y, 60);
}

void DrawAirSupremacyScreen(uint8_t full)
{
    // The fixed parts are drawn only on a full redraw; the rows, bar, figures and buttons below
    // are refreshed on every call.
    if (full) {
        ClearScreenBars();
        RestoreScreenBackground();
        DrawShape(&gBackView, &gShapesAirset, INFO_IMAGE, INFO_X, INFO_Y);
        DrawShape(&gBackView, &gShapesAirset, SCALE_IMAGE, SCALE_X, SUPREMACY_SCALE_TOP);
        DrawFlag(GetSideNation(gSupremacyScreenSide), TOP_FLAG_Y, true);
        DrawFlag(GetSideNation(1 - ShownSide()), BOTTOM_FLAG_Y, false);
        SetTextColour(TEXT_COLOUR_GREEN);
        for (int row = 0; row < MISSION_ROWS; ++row) {
            const int type = gSupremacyMissionList[row];
            PrintXY(ROW_TEXT_X, ROW_NAME_Y + ROW_STEP * row, &gBackView, "%s",
                    GuiText(kMissionNameText[row]));
            PrintXY(ROW_TEXT_X, ROW_COST_Y + ROW_STEP * row, &gBackView, "%s%d", GuiText(TEXT_COST),
                    int(gAirMissionCosts[type]));
        }
        PrintInBoxRight(305, 73, 472, 86, &gBackView, "%s", GuiText(TEXT_PRESTIGE));
        PrintInBoxRight(305, 90, 472, 103, &gBackView, "%s", GuiText(TEXT_COST));
        SetTextColour(TEXT_COLOUR_DEFAULT);
    }
    ShowSupremacyRows();
    DrawAirSupremacyInfo();
    ShowAirSupremacyValues();
    DrawHotspotTable(gAirSupremacyButtons.data());
    gRedrawBackground = 0;
}

void ShowSupremacyRows()
{
    for (int row = 0; row < MISSION_ROWS; ++row)
        ShowSupremacyRow(row);
}

void ShowSupremacyRow(int row)
{
    if (row < 0 || row >= MISSION_ROWS) return;
    const int type = gSupremacyMissionList[row];
    const int icon = kMissionIcon[type] + (gSupremacyMissionAvailable[type] ? LIT_ICON_OFFSET : 0);
    DrawShape(&gBackView, &gShapesAirset, icon, ROW_ICON_X, ROW_ICON_Y + ROW_STEP * row);
}

// Also serves the air mission screen, where the box lies 63 pixels further right and shows the
// current player's side.
void DrawAirSupremacyInfo()
{
    int side = gSupremacyScreenSide;
    int left = 236, right = 300, textLeft = 248, textRight = 289;
    if (gGameMode == MODE_AIR_MISSION_SCREEN) {
        if (IsValidPlayer(gCurrentPlayer)) side = gPlayerTable[gCurrentPlayer].side;
        left = 299;
        right = 363;
        textLeft = 311;
        textRight = 352;
    }
    const int s = GetAirSupremacy(side);
    // The bar is 65 pixels wide: 50 % gives 236 + 32 = 268, so the full part covers 236 to 268 and
    // the empty part 269 to 300. At 100 % the sum is 301 and is held to 300.
    const int x = std::min(right, left + (right + 1 - left) * s / 100);
    constexpr int BAR_TOP = 100, BAR_BOTTOM = 109;
    if (x > left)
        DrawClipped(&gShapesAirset, FULL_BAR_IMAGE, left, BAR_TOP, left, BAR_TOP, x, BAR_BOTTOM);
    if (x + 1 < right)
        DrawClipped(&gShapesAirset, EMPTY_BAR_IMAGE, left, BAR_TOP, x + 1, BAR_TOP, right,
                    BAR_BOTTOM);
    const ScreenElement& e = gScreenElements[ELEMENT_PERCENT];
    // Only the horizontal place depends on the screen; the element's own y values are kept.
    SetScreenElementRect(ELEMENT_PERCENT, textLeft, e.y1, textRight, e.y2);
    SetTextColour(TEXT_COLOUR_GREEN);
    PrintInElement(ELEMENT_PERCENT, "%d%%", s);
    SetTextColour(TEXT_COLOUR_DEFAULT);
}

void ShowAirSupremacyValues()
{
    const int s = GetAirSupremacy(ShownSide());
    // Worked out from the start value rather than summed up, so it cannot drift. Start 45, now 60
    // and cost 10 give 15 * 10 / 5 = 30; below the start it is negative.
    const int paid = (s - StartSupremacyOfShownSide()) * StepCost() / SUPREMACY_STEP;
    SetTextColour(TEXT_COLOUR_GREEN);
    PrintInElement(ELEMENT_PRESTIGE, "%d", int(gPrestige[0]));
    PrintInElement(ELEMENT_PAID, "%d", paid);
    PrintInElement(ELEMENT_POINTS_0, "%d", int(GetAirMissionBasePoints(0)));
    PrintInElement(ELEMENT_POINTS_1, "%d", int(GetAirMissionBasePoints(1)));
    SetTextColour(TEXT_COLOUR_DEFAULT);
}

// Reads the knob's rectangle, not the mouse, so PlaceKnob must have run first. Top 287 lies in 285
// to 297, which is row 9.
int SliderRowAtMouse()
{
    const int top = gAirSupremacyButtons[AS_KNOB].rect.top;
    for (int r = 0; r <= SUPREMACY_ROWS; ++r) {
        const int from =
            std::clamp(SUPREMACY_SCALE_TOP + (SUPREMACY_ROWS - r) * SUPREMACY_ROW_PIXELS,
                       SUPREMACY_SCALE_TOP, SUPREMACY_SCALE_BOTTOM);
        const int to =
            std::clamp(from + SUPREMACY_ROW_PIXELS, SUPREMACY_SCALE_TOP, SUPREMACY_SCALE_BOTTOM);
        // Neighbouring rows share their border pixel and the lower row wins: top 165 gives 19, not
        // 20.
        if (top >= from && top <= to) return r;
    }
    return 0;
}

void GetSliderSupremacy()
{
    const int r = SliderRowAtMouse();
    // gAirSupremacy holds side 1's share, so side 0's row is turned round: row 12 stores 60 for
    // side 1 and 40 for side 0.
    gAirSupremacy = uint8_t(ShownSide() == 1 ? SUPREMACY_STEP * r : 100 - SUPREMACY_STEP * r);
}

// Moves the knob to the mouse, takes the new supremacy from its row and settles the difference at
// once. It runs again and again during a drag, so prestige changes only when the step does.
void SetSupremacyFromSlider()
{
    gActiveButton = AS_KNOB;
    DrawSupremacySlider(AS_KNOB); // the old place of the knob shows the scale again
    const int y = std::clamp<int>(gMouseY, gSupremacySliderTop, gSupremacySliderBottom);
    PlaceKnob(y - SUPREMACY_KNOB_CENTRE);
    const int side = ShownSide();
    // Must be read before GetSliderSupremacy overwrites the value it is compared with.
    const int before = GetAirSupremacy(side) / SUPREMACY_STEP;
    GetSliderSupremacy();
    const int after = GetAirSupremacy(side) / SUPREMACY_STEP;
    if (before != after) {
        const int cost = StepCost();
        // Going from 45 % to 60 % is step 9 to 12, so three step costs are charged; the way back
        // refunds the same three.
        if (after > before)
            ChangePrestige(uint16_t((after - before) * cost), 0, 1);
        else
            ChangePrestige(uint16_t((before - after) * cost), 0, 0);
        for (int row = 0; row < 6; ++row) {
            const uint8_t type = gSupremacyMissionList[row];
            const uint8_t now = AirMissionAllowed(gSupremacyScreenSide, type);
            // Only rows whose availability flipped are redrawn.
            if (now == gSupremacyMissionAvailable[type]) continue;
            gSupremacyMissionAvailable[type] = now;
            ShowSupremacyRow(row);
        }
        DrawAirSupremacyInfo();
        ShowAirSupremacyValues();
    }
    RedrawHotspot(AS_KNOB);
}

void AirSupremacyDragHover()
{
    if (gMouseButtonDown) {
        SetSupremacyFromSlider();
        return;
    }
    AirSupremacyScreenHover();
}

// Wipes the area around the knob, three pixels wider each side and one higher and lower, and puts
// the scale back there. It uses the knob's current rectangle, so it has to run before PlaceKnob
// moves it.
void DrawSupremacySlider(int16_t entry)
{
    if (entry != AS_KNOB) return;
    const HotspotRect& r = gAirSupremacyButtons[AS_KNOB].rect;
    SetScreenElementRect(ELEMENT_KNOB_BACK, r.left - 3, r.top - 1, r.right + 3, r.bottom + 1);
    DrawElement(ELEMENT_KNOB_BACK);
    DrawClipped(&gShapesAirset, SCALE_IMAGE, SCALE_X, SUPREMACY_SCALE_TOP, r.left - 3, r.top - 1,
                r.right + 3, r.bottom + 1);
}

void AirSupremacyScreenHover()
{
    const int16_t now = gActiveButton;
    const int16_t before = gLastActiveButton;
    // Nothing is redrawn while the mouse stays on the same entry.
    if (now == before) return;
    if (before == AS_EXIT) RedrawHotspot(AS_EXIT);
    if (now == AS_EXIT) DrawHotspotHighlight();
    ShowHotspotHelp();
    gLastActiveButton = now;
}

// Nothing needs booking here, as each slider move has already been paid or refunded.
void LeaveAirSupremacyScreen()
{
    gRedrawAll = 1;
    SetGameMode(MODE_FORCES, 1);
}
