// The unit card (the inspect-unit screen): one unit's flag, names, value, campaign
// history and kills by category on the air panel over the map.
#include "shell/Unitcard.h"

#include <cstdio>
#include <cstring>

#include "data/CampaignProgress.h"
#include "data/Equip.h"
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
#include "rules/Combat.h"
#include "rules/Dossier.h"
#include "rules/GameState.h"
#include "rules/Leader.h"
#include "rules/Rating.h"
#include "rules/Unit.h"
#include "shell/Init.h"
#include "shell/Mainscrn.h"
#include "shell/UnitPanel.h"
#include "shell/Unitscrn.h"

UnitRecord* gInspectUnitPtr = nullptr;

namespace {

// The panel picture (image 0 of airset.s16), blended at 60 % over the map.
constexpr int PANEL_IMAGE = 0, PANEL_X = 231, PANEL_Y = 46, PANEL_PERCENT = 60;
// The large flag stands centred on this column with its top on this row.
constexpr int FLAG_CENTRE_X = 291, FLAG_TOP = 95, FLAG_IMAGE_BASE = 19;
// The box highlight of infoicn2.s16 laid over the unit box while a badge is pointed at.
constexpr int BOX_HIGHLIGHT_IMAGE = 32, BOX_X = 333, BOX_Y = 95;
// The help texts float centred on the panel at this row.
constexpr int HELP_Y = 60;
// The identity lines: class, equipment, unit name and value, one every 13 pixels.
constexpr int NAME_X = 336, NAME_Y = 158, LINE_STEP = 13;
// The history: the heading, then one line per level reached, its mark and its title.
constexpr int HISTORY_HEADING_X = 336, HISTORY_HEADING_Y = 232;
constexpr int HISTORY_Y = 252, HISTORY_STEP = 16, HISTORY_MARK_X = 299, HISTORY_TITLE_X = 316;
constexpr int HISTORY_MARK_IMAGE = 0;
// The ledger round the heading and the six history lines, and its rules.
constexpr int LEDGER_LEFT = 288, LEDGER_TOP = 226, LEDGER_RIGHT = 550, LEDGER_BOTTOM = 352;
constexpr uint16_t LEDGER_RULE = Rgb565(0x3A, 0x42, 0x32);
// Text stays this far inside the panel's right edge, clear of its frame.
constexpr int PANEL_MARGIN = 14;
// The kills: the heading over two rows of four category icons, each with its count in
// a 37 x 13 box 27 pixels below the icon's top.
constexpr int KILLS_HEADING[4] = {280, 378, 497, 390};
constexpr int CATEGORY_X[4] = {268, 336, 404, 472}, CATEGORY_Y[2] = {393, 433};
constexpr int COUNT_W = 37, COUNT_H = 13, COUNT_BELOW = 27;
// inspunit.s16: image c + 1 the icon of a category with kills, c + 9 the dimmed one.
constexpr int ICON_WITH_KILLS = 1, ICON_WITHOUT_KILLS = 9;

constexpr int TEXT_COUNTRY_BASE = -1; // a country's name is interface text country - 1

// The unit box's background: the saved screen under the entry.
void RestoreSavedUnder(int16_t index)
{
    if (index < 0 || index >= INSPECT_ENTRIES || !gSavedScreenSurface) return;
    const HotspotRect& r = gInspectButtons[index].rect;
    PixelRect p{r.left, r.top, r.right + 1, r.bottom + 1};
    BltToBack(gSavedScreenSurface, &p, &p, nullptr, 0);
}

constexpr HotspotRecord Area(uint16_t flags, int16_t l, int16_t t, int16_t r, int16_t b,
                             int16_t text)
{
    return MakeHotspot(flags, HotspotEdges(l, t, r, b), -1, text, {.hover = InspectUnitHover});
}

constexpr HotspotRecord Category(int c)
{
    const int16_t l = int16_t(CATEGORY_X[c % 4]), t = int16_t(CATEGORY_Y[c / 4]);
    // The seventh area reaches further right than its neighbours.
    const int16_t r = int16_t(c == 6 ? 441 : l + 37);
    return Area(HOTSPOT_INACTIVE, l, t, r, int16_t(t + 25), int16_t(TEXT_FIRST_CATEGORY + c));
}

constexpr HotspotRecord Button(int16_t l, int16_t t, int16_t shape, int16_t text, HotspotFn click)
{
    return MakeHotspot(
        HOTSPOT_BUTTON, HotspotSized(l, t, 26, 26), shape, text,
        {.preDraw = RestoreInspectHotspotBackground, .click = click, .hover = InspectUnitHover});
}

bool InRange(int v, int lo, int hi)
{
    return v >= lo && v <= hi;
}

int PanelWidth()
{
    int32_t w = 0, h = 0;
    GetShapeImageSize(&gShapesAirset, PANEL_IMAGE, &w, &h);
    return int(w);
}

void SetFlagArea(const UnitRecord* u)
{
    HotspotRecord& flag = gInspectButtons[IE_FLAG];
    int32_t w = 0, h = 0;
    if (u && u->country &&
        GetShapeImageSize(&gShapesFlags1, u->country + FLAG_IMAGE_BASE, &w, &h)) {
        flag.rect = {int16_t(FLAG_CENTRE_X - w / 2), FLAG_TOP, int16_t(FLAG_CENTRE_X + w / 2),
                     int16_t(FLAG_TOP + h)};
        flag.textId = int16_t(u->country + TEXT_COUNTRY_BASE);
        flag.flags = HOTSPOT_INACTIVE;
    } else {
        // No flag, no help: the area is off the screen.
        flag.rect = {-1, -1, -1, -1};
        flag.textId = -1;
        flag.flags = 0;
    }
}

void SetBadgeAreas(const UnitRecord* u)
{
    HotspotRecord* t = gInspectButtons;
    const LeaderRecord* leader = u ? GetUnitLeader(u) : nullptr;
    t[IE_LEADER].textId =
        !leader ? -1 : int16_t(leader->power ? TEXT_POWER_BASE + leader->power : TEXT_LEADER);
    for (int slot = 0; slot < 2; ++slot) {
        const int code = u ? u->attachments[slot] : 0;
        t[IE_FIRST_ATTACHMENT + slot].textId = code > ATTACHMENT_NONE && code < ATTACHMENT_COUNT
                                                   ? int16_t(TEXT_ATTACHMENT_BASE + code)
                                                   : -1;
    }
}

void DrawFlag(const UnitRecord* u)
{
    if (!u->country) return;
    int32_t w = 0, h = 0;
    const int image = u->country + FLAG_IMAGE_BASE;
    if (!GetShapeImageSize(&gShapesFlags1, image, &w, &h)) return;
    DrawShape(&gBackView, &gShapesFlags1, image, FLAG_CENTRE_X - w / 2, FLAG_TOP);
}

void DrawIdentity(const UnitRecord* u)
{
    int y = NAME_Y;
    PrintXY(NAME_X, y, &gBackView, "%s", GetClassName(GetEquip(u->currentEquip)));
    y += LINE_STEP;
    PrintXY(NAME_X, y, &gBackView, "%s", GetUnitEquipName(u));
    y += LINE_STEP;
    // A reward unit has no name of its own yet.
    if (!gRewardUnitShown) {
        PrintXY(NAME_X, y, &gBackView, "%s", GetUnitName(u));
        y += LINE_STEP;
    }
    const int value = int(UnitBaseCombatValue(u)) * int(u->maxStrength);
    PrintXY(NAME_X, y, &gBackView, "%s %d", GuiText(TEXT_COST), value);
}

// A title cut to what fits between its column and the panel's inner edge, so that a
// long one neither runs over the map nor into the line below.
void FitTitle(const InspectHistoryLine& line, char* out, size_t size)
{
    std::snprintf(out, size, "%.*s", line.length, line.title);
    const int room = PANEL_X + PanelWidth() - PANEL_MARGIN - HISTORY_TITLE_X;
    for (size_t n = std::strlen(out); n > 0 && GetTextWidth(out) > room; --n)
        out[n - 1] = 0;
}

void DrawHistory(const UnitRecord* u)
{
    InspectHistoryLine lines[INSPECT_HISTORY_LINES];
    const int n = InspectHistory(u, lines);
    for (int i = 0; i < n; ++i) {
        const int y = HISTORY_Y + HISTORY_STEP * i;
        DrawShape(&gBackView, &gShapesInspunit, HISTORY_MARK_IMAGE, HISTORY_MARK_X, y);
        char title[INSPECT_TITLE_CHARS + 1];
        FitTitle(lines[i], title, sizeof title);
        PrintXY(HISTORY_TITLE_X, y, &gBackView, "%s", title);
    }
    if (n > 0)
        PrintXY(HISTORY_HEADING_X, HISTORY_HEADING_Y, &gBackView, "%s", GuiText(TEXT_HISTORY));
}

void DrawKills(const UnitRecord* u)
{
    PrintInBoxCentered(KILLS_HEADING[0], KILLS_HEADING[1], KILLS_HEADING[2] + 1,
                       KILLS_HEADING[3] + 1, &gBackView, "%s", GuiText(TEXT_KILLS_BY_CATEGORY));
    for (int c = 0; c < DOSSIER_CATEGORIES; ++c) {
        const int x = CATEGORY_X[c % 4], y = CATEGORY_Y[c / 4];
        const int kills = u->kills[c];
        const int image = c + (kills > 0 ? ICON_WITH_KILLS : ICON_WITHOUT_KILLS);
        int32_t w = 0, h = 0;
        // The icon stands over the middle of its count.
        if (GetShapeImageSize(&gShapesInspunit, image, &w, &h))
            DrawShape(&gBackView, &gShapesInspunit, image, x + (COUNT_W - int(w)) / 2, y);
        PrintInBoxCentered(x, y + COUNT_BELOW, x + COUNT_W, y + COUNT_BELOW + COUNT_H, &gBackView,
                           "%d", kills);
    }
}

// The help text of an entry: the grade and the leader's powers come from the unit, the
// rest from the text table. False for none.
bool HelpText(int entry, char* out, size_t size)
{
    const HotspotRecord& h = gInspectButtons[entry];
    if (h.textId < 0 || (h.flags & HOTSPOT_PASS_THROUGH)) return false;
    const UnitRecord* u = gInspectUnitPtr;
    if (entry == IE_GRADE) return u && FormatGradeText(u, out, size);
    if (entry == IE_LEADER && u && GetUnitLeader(u)) return FormatLeaderPowers(u, out, size);
    const char* text = GetText(TEXT_GUI, h.textId);
    if (!text || !*text) return false;
    std::snprintf(out, size, "%s", text);
    return true;
}

} // namespace

HotspotRecord gInspectButtons[INSPECT_ENTRIES + 1] = {
    Area(0, -1, -1, -1, -1, -1),
    Area(HOTSPOT_INACTIVE, 337, 101, 355, 118, TEXT_GRADE_AND_EXPERIENCE),
    Area(HOTSPOT_INACTIVE, 337, 126, 355, 143, TEXT_LEADER),
    Area(HOTSPOT_INACTIVE, 428, 101, 446, 118, -1),
    Area(HOTSPOT_INACTIVE, 428, 126, 446, 143, -1),
    MakeHotspot(HOTSPOT_DRAWN_BUTTON, HotspotEdges(333, 95, 450, 150), -1, TEXT_DETAILS,
                {.preDraw = RestoreSavedUnder,
                 .postDraw = DrawInspectUnitBox,
                 .click = OpenInspectedUnitDetails,
                 .hover = InspectUnitHover}),
    Category(0),
    Category(1),
    Category(2),
    Category(3),
    Category(4),
    Category(5),
    Category(6),
    Category(7),
    Button(439, 496, 80, TEXT_DETAILS, OpenInspectedUnitDetails),
    Button(481, 496, 98, TEXT_BACK_TO_PREVIOUS, InspectUnitDone),
    MakeHotspot(HOTSPOT_ACTIVE, HOTSPOT_FULL_SCREEN, -1, TEXT_SCREEN,
                {.rightClick = InspectUnitDone, .hover = InspectUnitHover}),
    HOTSPOT_TABLE_END,
};

int InspectHistory(const UnitRecord* unit, InspectHistoryLine out[INSPECT_HISTORY_LINES])
{
    if (!unit || !out || !gCampaignGame || unit->player != 0 || (unit->flags & UNIT_FLAG_SCENARIO))
        return 0;
    if (unit->unitIx < 0 || unit->unitIx >= MAX_UNITS_PER_PLAYER) return 0;
    int n = 0;
    for (uint8_t scenario : gCampaignState.levelReached[unit->unitIx]) {
        // A campaign save carries these bytes as they were written: one that names no
        // campaign scenario is passed over.
        if (scenario == 0 || scenario > INSPECT_HISTORY_SCENARIOS) continue;
        const char* title = gCampaignState.scenarioTitles[scenario - 1];
        // A title copied at its full length has no end mark.
        out[n].title = title;
        out[n].length = int(strnlen(title, INSPECT_TITLE_CHARS));
        ++n;
    }
    return n;
}

void InitInspectUnitScreen()
{
    SetHotspotList(gInspectButtons);
    // Nothing of this table is highlighted yet, whatever the screen before showed.
    gLastActiveButton = -1;
    gRedrawAll = 1;
    DrawInspectBackdrop();
    // Back from the timed wait or the text entry the areas are as they were; without a
    // unit they are emptied, so that nothing of a unit shown before is offered.
    if (gLastGameMode == MODE_WAIT || gLastGameMode == MODE_TEXT_ENTRY) return;
    SetFlagArea(gInspectUnitPtr);
    SetBadgeAreas(gInspectUnitPtr);
}

void DrawInspectBackdrop()
{
    RefreshMapView(gRedrawAll, 0);
    DrawAnimationLayer();
    DrawShapeImageBlended(&gBackView, &gShapesAirset, PANEL_IMAGE, PANEL_X, PANEL_Y, PANEL_PERCENT);
    // The help line; the flag, box, lines, battle record and kills; the two buttons.
    static constexpr PanelWellRect kWells[] = {
        {248, 55, 553, 79}, {248, 86, 553, 476}, {430, 488, 515, 529}};
    DrawPanelWells(&gBackView, kWells);
    // The battle record's page: a sunken ledger of its six lines, ruled under each, so
    // that a unit with a short record (or none, outside a campaign) shows an open page
    // rather than a gap in the panel.
    static constexpr PanelWellRect kLedger[] = {
        {LEDGER_LEFT, LEDGER_TOP, LEDGER_RIGHT, LEDGER_BOTTOM}};
    DrawPanelWells(&gBackView, kLedger);
    for (int i = 0; i < INSPECT_HISTORY_LINES; ++i) {
        const int y = HISTORY_Y + HISTORY_STEP * i + HISTORY_STEP - 2;
        FillRectPixel(HISTORY_MARK_X, y, LEDGER_RIGHT - 8, y + 1, LEDGER_RULE);
    }
    SaveScreenBackground();
    gRedrawBackground = 1;
}

void DrawInspectUnitScreen()
{
    if (!gRedrawBackground) return;
    ClearScreenBars();
    RestoreScreenBackground();
    gRedrawBackground = 0;
    const UnitRecord* u = gInspectUnitPtr;
    if (u) {
        DrawFlag(u);
        SetTextColour(TEXT_COLOUR_GREEN);
        DrawIdentity(u);
        DrawHistory(u);
        DrawKills(u);
        SetTextColour(TEXT_COLOUR_DEFAULT);
    }
    // Without a unit the buttons still lead back.
    DrawHotspotTable(gInspectButtons);
}

void InspectUnitDone()
{
    RestoreLastGameMode();
    InvalidateScreen(1);
}

void OpenInspectedUnitDetails()
{
    UnitRecord* u = gInspectUnitPtr;
    if (!u) return;
    // The unit information screen then returns to the screen under this one.
    if (!gRewardUnitShown) gGameMode = gLastGameMode;
    gUnitScreenUnit = u;
    SetGameMode(MODE_UNIT_INFO, 1);
}

void DrawInspectUnitBox(int16_t index)
{
    if (index != IE_UNIT_BOX || !gInspectUnitPtr) return;
    DrawUnitRosterBox(gInspectUnitPtr, &gInspectButtons[IE_UNIT_BOX]);
}

void RestoreInspectHotspotBackground(int16_t index)
{
    if (index < 0 || index >= INSPECT_ENTRIES || !gSavedScreenSurface) return;
    const HotspotRect& r = gInspectButtons[index].rect;
    // The highlight frame reaches past the button: the panel as it was blended over the
    // map, a little wider than the button.
    PixelRect p{r.left - 2, r.top - 2, r.right + 7, r.bottom + 1};
    BltToBack(gSavedScreenSurface, &p, &p, nullptr, 0);
}

void InspectUnitHover()
{
    const int now = gActiveButton, before = gLastActiveButton;
    if (now == before || now < 0 || now >= gHotspotCount) return;
    const bool beforeInBox = InRange(before, IE_GRADE, IE_UNIT_BOX);
    const bool nowInBox = InRange(now, IE_GRADE, IE_UNIT_BOX);

    if (beforeInBox && !nowInBox)
        RedrawHotspot(IE_UNIT_BOX);
    else if (before == IE_DETAILS || before == IE_DONE)
        RedrawHotspot(int16_t(before));

    if (nowInBox && !beforeInBox)
        DrawShape(&gBackView, &gShapesInfoicn2, BOX_HIGHLIGHT_IMAGE, BOX_X, BOX_Y);
    else if (now == IE_DETAILS || now == IE_DONE)
        DrawHotspotHighlight();

    char text[FLOATING_TEXT_LENGTH];
    if (HelpText(now, text, sizeof text))
        ShowFloatingText(PANEL_X + PanelWidth() / 2 - GetTextWidth(text) / 2, HELP_Y, 0, text);
    else
        HideFloatingText();
    gLastActiveButton = int16_t(now);
}
