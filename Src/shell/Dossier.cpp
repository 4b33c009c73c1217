// The dossier screen: one player's record, or a high-score entry's copy, with its medals.
#include "shell/Dossier.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/CampaignProgress.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Mapdraw.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "engine/PanelWell.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"
#include "rules/GameState.h"
#include "shell/Highscore.h"
#include "shell/Init.h"
#include "shell/Mainmenu.h"

namespace {

constexpr int PANEL_IMAGE = 0;
constexpr int PANEL_X = 242, PANEL_Y = 54, PANEL_BLEND = 60;
constexpr int AREA_LEFT = 265, AREA_RIGHT = 531;
constexpr int NAME_TOP = 87, NAME_BOTTOM = 102;
constexpr int COLUMN_X[4] = {306, 355, 404, 453};
constexpr int COLUMN_WIDTH = 43, FIGURE_HEIGHT = 13;
constexpr int KILL_ROW_Y[2] = {207, 240}, LOSS_ROW_Y[2] = {310, 343};
// The category icons of the kills and of the losses sit above their figures, centred on
// the column.
constexpr int KILL_ICON_Y[2] = {191, 224}, LOSS_ICON_Y[2] = {294, 327};
constexpr int MEDAL_SHAPE_FIRST = 11; // button shapes 11..13: medal kinds 0..2
constexpr int LEADER_NAME_ENTRY_CHARS = 20;

// The medal places: two rows of nine, 30 pixels apart.
constexpr HotspotRow kMedalRow{.first = HotspotEdges(265, 383, 294, 441),
                               .stepX = 30,
                               .flags = HOTSPOT_INACTIVE,
                               .shape = MEDAL_SHAPE_FIRST,
                               .calls = {.hover = DossierHover}};
constexpr HotspotRow kSecondMedalRow{.first = HotspotEdges(265, 448, 294, 506),
                                     .stepX = 30,
                                     .flags = HOTSPOT_INACTIVE,
                                     .shape = MEDAL_SHAPE_FIRST,
                                     .calls = {.hover = DossierHover}};

// Hotspot edges are inclusive, while the blit's right and bottom are exclusive, hence the added 1:
// the name field 265..531 is copied as 265..532. Without a saved screen nothing is restored.
void RestorePanelRect(int left, int top, int right, int bottom)
{
    if (!gSavedScreenSurface) return;
    PixelRect r{left, top, right + 1, bottom + 1};
    BltToBack(gSavedScreenSurface, &r, &r, nullptr, 0);
}

// Category c uses image c + 1. The icon is centred in the 43-pixel column: one 31 pixels wide
// starts (43 - 31) / 2 = 6 pixels in. A missing image is skipped.
void DrawCategoryIcon(int c, int x, int y)
{
    int32_t w = 0, h = 0;
    if (!GetShapeImageSize(&gShapesInspunit, c + 1, &w, &h)) return;
    DrawShape(&gBackView, &gShapesInspunit, c + 1, x + (COLUMN_WIDTH - w) / 2, y);
}

} // namespace

DossierRecord* gShownDossier = &gDossiers[0];
int16_t gShownHighScore = -1;
uint8_t gDossierSlotMedal[DOSSIER_MEDAL_SLOTS];

// The order must match DossierEntry, since the code reaches entries by those numbers: the name,
// nine and nine medal places, rename, done and the full-screen entry make 22, and the end mark
// follows.
HotspotRecord gDossierButtons[DOSSIER_ENTRIES + 1] = {
    MakeHotspot(HOTSPOT_PRE_DRAW | HOTSPOT_VISIBLE | HOTSPOT_INACTIVE,
                HotspotEdges(AREA_LEFT, 87, AREA_RIGHT, 103), -1, -1,
                {.preDraw = RestoreDossierHotspotBackground}),
    kMedalRow[0],
    kMedalRow[1],
    kMedalRow[2],
    kMedalRow[3],
    kMedalRow[4],
    kMedalRow[5],
    kMedalRow[6],
    kMedalRow[7],
    kMedalRow[8],
    kSecondMedalRow[0],
    kSecondMedalRow[1],
    kSecondMedalRow[2],
    kSecondMedalRow[3],
    kSecondMedalRow[4],
    kSecondMedalRow[5],
    kSecondMedalRow[6],
    kSecondMedalRow[7],
    kSecondMedalRow[8],
    MakeHotspot(HOTSPOT_VISIBLE | HOTSPOT_ACTIVE, HotspotEdges(472, 507, 498, 533), 95,
                TEXT_RENAME_HELP, {.click = RenameDossierLeader, .hover = DossierHover}),
    MakeHotspot(HOTSPOT_VISIBLE | HOTSPOT_ACTIVE, HotspotEdges(516, 507, 542, 533), 98,
                TEXT_BACK_TO_PREVIOUS, {.click = LeaveDossierScreen, .hover = DossierHover}),
    MakeHotspot(HOTSPOT_ACTIVE, HOTSPOT_FULL_SCREEN, -1, -1,
                {.rightClick = LeaveDossierScreen, .hover = DossierHover}),
    HOTSPOT_TABLE_END,
};

// gRedrawAll is set before the backdrop is drawn because DrawDossierBackdrop hands it to
// RefreshMapView. Selecting the record afterwards only sets flags and shapes; the drawing waits
// for DrawDossierScreen.
void InitDossierScreen()
{
    SetHotspotList(gDossierButtons);
    gRedrawAll = 1;
    DrawDossierBackdrop();
    SelectDossierRecord();
}

// Chooses between a high-score copy and the player's own record, then lays out the medal places to
// suit. gShownDossier ends up pointing at a record in both cases.
void SelectDossierRecord()
{
    DossierRecord* shown = nullptr;
    // An entry outside 0..4, or one without a copy, leaves the pointer null, and the current
    // player's own record is shown instead.
    if (gShownHighScore >= 0 && gShownHighScore <= 4) shown = HighScoreDossier(gShownHighScore);
    const bool own = !shown;
    if (own) {
        // A player number outside the dossier array falls back to record 0.
        const int p = gCurrentPlayer >= 0 && gCurrentPlayer < DOSSIER_COUNT ? gCurrentPlayer : 0;
        shown = &gDossiers[p];
    }
    gShownDossier = shown;
    SetListButtonActive(gDossierButtons, DE_RENAME, own);
    // The places are hidden first, so medals of the record shown before do not stay behind.
    // Outside a campaign they remain hidden.
    for (int n = DE_MEDAL_FIRST; n <= DE_MEDAL_LAST; ++n)
        gDossierButtons[n].flags &= uint16_t(~HOTSPOT_VISIBLE);
    if (!gCampaignGame) return;
    int slot = 0;
    // Medals won are packed to the front without gaps. If medals 0 and 2 are won and 1 is empty,
    // they take slots 0 and 1, which are entries 1 and 2.
    for (int m = 0; m < DOSSIER_MEDALS && slot < DOSSIER_MEDAL_SLOTS; ++m) {
        const uint8_t state = shown->medalStates[m];
        if (state >= MEDAL_EMPTY) continue;
        HotspotRecord& e = gDossierButtons[DE_MEDAL_FIRST + slot];
        // The state picks the button shape: state 0 gives 11 and state 2 gives 13.
        e.buttonShape = int16_t(MEDAL_SHAPE_FIRST + state);
        e.flags |= HOTSPOT_VISIBLE;
        // Keeps the medal's index, not its state, because DossierHover looks up the medal's name
        // with it.
        gDossierSlotMedal[slot] = uint8_t(m);
        ++slot;
    }
}

void DrawDossierBackdrop()
{
    if (gLastGameMode == MODE_HIGH_SCORES) {
        // The start backdrop, less the menu's bottom band: the panel reaches down over
        // its place, and the band's channel has no buttons here.
        DrawShape(&gBackView, &gShapesStart, START_BACKDROP_BANDLESS_IMAGE, 0, 0);
    } else {
        RefreshMapView(gRedrawAll, 0);
        DrawAnimationLayer();
    }
    // The plain screen is saved first, and the panel and its well are then drawn into the saved
    // copy, not the back buffer. They appear when DrawDossierScreen restores that copy, and later
    // partial restores bring back the panel as well.
    SaveScreenBackground();
    DrawShapeImageBlended(&gSavedScreenView, &gShapesAirset, PANEL_IMAGE, PANEL_X, PANEL_Y,
                          PANEL_BLEND);
    static constexpr PanelWellRect kWells[] = {{258, 64, 565, 538}};
    DrawPanelWells(&gSavedScreenView, kWells);
    gRedrawBackground = 1;
}

void DrawDossierScreen()
{
    // Draws once for each time the flag is raised; the flag is cleared at the end.
    if (!gRedrawBackground) return;
    const DossierRecord& d = *gShownDossier;
    RestoreScreenBackground();
    SetTextColour(TEXT_COLOUR_GREEN);
    char name[DOSSIER_NAME_BYTES];
    // The precision bounds how much is read, so a name field filled to its end without a
    // terminator is still printed correctly.
    std::snprintf(name, sizeof name, "%.*s", DOSSIER_NAME_BYTES - 1, d.leaderName);
    PrintInBoxCentered(AREA_LEFT, NAME_TOP, AREA_RIGHT, NAME_BOTTOM, &gBackView, "%s", name);
    PrintInBoxCentered(AREA_LEFT, 167, AREA_RIGHT, 182, &gBackView, "%s",
                       GuiText(TEXT_ENEMY_UNITS_DESTROYED));
    PrintInBoxCentered(AREA_LEFT, 270, AREA_RIGHT, 285, &gBackView, "%s",
                       GuiText(TEXT_OWN_UNITS_LOST));
    for (int c = 0; c < DOSSIER_CATEGORIES; ++c) {
        // Categories run four to a row: category 5 falls in column 1 of the second row, at x 355,
        // with its kills at y 240 and its losses at y 343.
        const int x = COLUMN_X[c % 4], row = c / 4;
        // The icons first: the figures stay readable where a large icon reaches them.
        DrawCategoryIcon(c, x, KILL_ICON_Y[row]);
        DrawCategoryIcon(c, x, LOSS_ICON_Y[row]);
        PrintInBoxCentered(x, KILL_ROW_Y[row], x + COLUMN_WIDTH - 1,
                           KILL_ROW_Y[row] + FIGURE_HEIGHT - 1, &gBackView, "%d", int(d.kills[c]));
        PrintInBoxCentered(x, LOSS_ROW_Y[row], x + COLUMN_WIDTH - 1,
                           LOSS_ROW_Y[row] + FIGURE_HEIGHT - 1, &gBackView, "%d", int(d.losses[c]));
    }
    PrintInBoxCentered(AREA_LEFT, 367, AREA_RIGHT, 382, &gBackView, "%s", GuiText(TEXT_MEDALS));
    for (int r = 0; r < 3; ++r) {
        PrintInBoxRight(294, 107 + 16 * r, 321, 121 + 16 * r, &gBackView, "%d",
                        int(d.resultCounts[r]));
        PrintXY(357, 107 + 16 * r, &gBackView, "%s", GuiText(TEXT_RESULT_FIRST + r));
    }
    SetTextColour(TEXT_COLOUR_DEFAULT);
    DrawHotspotTable(gDossierButtons);
    gRedrawBackground = 0;
}

// Acts only when the mouse has moved to another entry. The button left behind is redrawn to lose
// its highlight, then the new entry shows its help or its medal's name.
void DossierHover()
{
    const int16_t now = gActiveButton;
    const int16_t before = gLastActiveButton;
    if (now == before) return;
    if (before == DE_RENAME || before == DE_DONE) RedrawHotspot(before);
    if (now < DE_MEDAL_FIRST || now > DE_DONE) HideFloatingText();
    if (now == DE_RENAME || now == DE_DONE) {
        DrawHotspotHighlight();
        ShowHotspotHelp();
    } else if (now >= DE_MEDAL_FIRST && now <= DE_MEDAL_LAST &&
               (gDossierButtons[now].flags & HOTSPOT_VISIBLE)) {
        // Entry numbers start at 1 for the medals, so entry 1 reads slot 0, and the slot gives the
        // medal's index in the record.
        const char* medal = gShownDossier->medalNames[gDossierSlotMedal[now - 1]];
        char text[DOSSIER_NAME_BYTES];
        std::snprintf(text, sizeof text, "%.*s", DOSSIER_NAME_BYTES - 1, medal);
        int32_t w = 0, h = 0;
        GetShapeImageSize(&gShapesAirset, PANEL_IMAGE, &w, &h);
        // Centres the name over the panel picture, at least 2 pixels from the screen's edge. With
        // a picture 320 wide and a text 100 wide, x is 242 + 160 - 50 = 352.
        ShowFloatingText(std::max(2, PANEL_X + int(w) / 2 - GetTextWidth(text) / 2), 67, 0, text);
    } else {
        HideFloatingText();
    }
    gLastActiveButton = now;
}

void RestoreDossierHotspotBackground(int16_t index)
{
    if (index < 0 || index >= DOSSIER_ENTRIES) return;
    const HotspotRect& r = gDossierButtons[index].rect;
    RestorePanelRect(r.left, r.top, r.right, r.bottom);
}

// Passed to InputText as its drawing function. The old text is wiped from the saved screen first,
// since a shorter entry would otherwise leave letters beside it; a null text shows just the
// cursor.
void DrawDossierNameEntry(const char* text)
{
    RestoreDossierHotspotBackground(DE_NAME);
    SetTextColour(TEXT_COLOUR_GREEN);
    PrintInBoxCentered(AREA_LEFT, NAME_TOP, AREA_RIGHT, NAME_BOTTOM, &gBackView, "%s_",
                       text ? text : "");
    SetTextColour(TEXT_COLOUR_DEFAULT);
}

void RenameDossierLeader()
{
    // A high-score copy cannot be renamed, whatever state the button is in.
    if (gShownHighScore != -1) return;
    // The campaign's name field holds up to 20 characters, not always terminated.
    char start[LEADER_NAME_ENTRY_CHARS + 1];
    std::snprintf(start, sizeof start, "%.*s", LEADER_NAME_ENTRY_CHARS,
                  gCampaignState.leaderNameEntry);
    // The record is fixed before the entry begins, so the new name goes to the one that was shown
    // then.
    DossierRecord* shown = gShownDossier;
    InputText(LEADER_NAME_ENTRY_CHARS, 0, start, DrawDossierNameEntry);
    // A cancelled or empty entry leaves the old name in place. Otherwise the whole field is zeroed
    // first, so no bytes of a longer old name remain after the new one.
    if (!gTextEntryCancelled && gTextEntryBuffer[0] && shown) {
        std::memset(shown->leaderName, 0, sizeof shown->leaderName);
        std::snprintf(shown->leaderName, sizeof shown->leaderName, "%.*s", LEADER_NAME_ENTRY_CHARS,
                      gTextEntryBuffer);
    }
    gRedrawBackground = 1;
    // Comes last because the held-back click may lead to another screen; the redraw request is
    // already made by then.
    ReplayDeferredClick();
}

void LeaveDossierScreen()
{
    gRedrawAll = 1;
    RestoreLastGameMode();
    InvalidateScreen(1);
}

// A change to the record's fields that alters its size stops the build here.
static_assert(sizeof(DossierRecord) == DOSSIER_RECORD_BYTES);
